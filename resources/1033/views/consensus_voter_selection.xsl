<?xml version="1.0" encoding="UTF-8"?>
<!-- The voter selection page: every voter as a link that opens the voter's ballot (the
     link holds the voter's GUID, the element id is that GUID), whether the voter has
     voted, and the link to the results so far. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" omit-xml-declaration="yes" encoding="UTF-8"/>
  <xsl:variable name="ballot" select="/Package/Consensus"/>
  <xsl:template match="/">
    <div id="voter_selection">
      <h1 id="central_issue"><xsl:value-of select="$ballot/Survey/Sections/Section[1]/Question/Caption"/></h1>
      <p class="intro">Choose your name to cast your vote.</p>
      <table id="voters">
        <tr><th>Voter</th><th>Status</th></tr>
        <xsl:for-each select="$ballot/Survey/Respondents/Respondent[Name != '#GroupRespondent#']">
          <tr>
            <td><a href="voter:{@oid}" id="{@oid}"><xsl:value-of select="Name"/></a></td>
            <xsl:choose>
              <xsl:when test="Finished = 'true'"><td class="voted">Voted</td></xsl:when>
              <xsl:otherwise><td class="waiting">Not voted yet</td></xsl:otherwise>
            </xsl:choose>
          </tr>
        </xsl:for-each>
      </table>
      <p class="buttons"><a href="consensus:ViewResults" id="view_results">View results so far</a></p>
    </div>
  </xsl:template>
</xsl:stylesheet>
