<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns="http://www.w3.org/1999/xhtml"
    xmlns:clv="http://schemas.corvanta.com/clv/2005"
    xmlns:v="urn:schemas-microsoft-com:vml">
  <xsl:output method="xml" indent="yes" encoding="UTF-8"/>
  <xsl:variable name="metric" select="/metrics/metric[@selected='true']"/>

  <xsl:template match="/metrics">
    <HTML>
      <HEAD>
        <TITLE>Form</TITLE>
        <STYLE type="text/css">
          BODY { font-family: Arial, sans-serif; font-size: 10pt; margin: 8px; }
          TD { padding: 2px 4px; border: 1px solid #808080; }
          .heading { font-size: 14pt; font-weight: bold; }
          SPAN.textbox, SPAN.datepicker { display: inline-block; min-width: 3em; min-height: 1.2em; }
          SPAN.datepicker { padding-right: 16px; }
          v\:* { behavior: url(#default#VML); }
        </STYLE>
      </HEAD>
      <BODY>
        <TABLE><TR><TD class="heading">Y Metrics</TD></TR></TABLE>
        <TABLE><TR><TD>
          <DIV id="MetricGraph" clv:control="graph"
               style="width: 600px; height: 400px; border: 1px solid black; overflow: hidden"></DIV>
        </TD></TR></TABLE>
        <DIV id="TableTitle"><xsl:value-of select="$metric/@name"/></DIV>
        <TABLE id="0FB80A3E-B6E1-440D-ABBC-EE8C38923E4E" clv:datatable="table" clv:controlname="MetricTable"
               clv:sort="disabled" style="table-layout: fixed; border-collapse: collapse">
          <COLGROUP>
            <COL width="160"/>
            <COL width="120"/>
            <xsl:for-each select="$metric/variable"><COL width="120" clv:repeatcol="true"/></xsl:for-each>
          </COLGROUP>
          <TBODY clv:datatable="header">
            <TR>
              <TD></TD>
              <TD>Date</TD>
              <xsl:for-each select="$metric/variable">
                <TD clv:repeatcolindex="{position()}">
                  <SPAN id="variable|{@id}" class="textbox" clv:control="text" clv:datatype="text" clv:format=""
                        contenteditable="true"><xsl:value-of select="@name"/></SPAN>
                </TD>
              </xsl:for-each>
            </TR>
            <xsl:for-each select="$metric/measurement[@type='static']">
              <TR>
                <TD><SPAN id="name|{@id}" class="textbox" clv:control="text" clv:datatype="text"
                          contenteditable="true"><xsl:value-of select="@name"/></SPAN></TD>
                <TD style="background-color: silver"></TD>
                <xsl:apply-templates select="item"/>
              </TR>
            </xsl:for-each>
          </TBODY>
          <TBODY clv:datatable="body">
            <xsl:for-each select="$metric/measurement[@type='dynamic']">
              <TR clv:repeatrowindex="{position()}">
                <TD style="background-color: silver"></TD>
                <TD><SPAN id="date|{@id}" class="datepicker" clv:control="date" clv:date-format="ddddd"
                          contenteditable="true"><xsl:value-of select="@date"/></SPAN></TD>
                <xsl:apply-templates select="item"/>
              </TR>
            </xsl:for-each>
          </TBODY>
        </TABLE>
      </BODY>
    </HTML>
  </xsl:template>

  <xsl:template match="item">
    <TD clv:repeatcolindex="{position()}">
      <SPAN id="{../@id}|{@id}" class="textbox" clv:control="text" clv:datatype="decimal" clv:format=""
            contenteditable="true"><xsl:value-of select="@value"/></SPAN>
    </TD>
  </xsl:template>
</xsl:stylesheet>
