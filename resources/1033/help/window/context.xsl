<?xml version="1.0" encoding="utf-8"?>
<!-- The related topics of a view's topic XML, as the list of the home page's side frame. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="utf-8"/>
  <xsl:template match="/topic">
    <html>
      <head><title><xsl:value-of select="title"/></title></head>
      <body>
        <ul>
          <xsl:for-each select="body/section[@outputclass='demos']//xref">
            <li><a href="{@href}" target="_top"><xsl:value-of select="."/></a></li>
          </xsl:for-each>
        </ul>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
