<?xml version="1.0" encoding="UTF-8"?>
<!-- The results: the "overall" table of every candidate in the order of its position, with
     its score on each criterion ("score_" candidate and criterion GUIDs) and its average,
     who has voted, and the link that writes the results back to the form the ballot came
     from when that is possible. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" omit-xml-declaration="yes" encoding="UTF-8"/>
  <xsl:variable name="ballot" select="/Package/Consensus"/>
  <xsl:variable name="type" select="$ballot/BallotType"/>
  <xsl:variable name="matrix" select="$ballot/Survey/Sections/Section[1]/Questions/MatrixQuestion[1]"/>
  <xsl:variable name="criteria" select="$matrix/Questions/*[Question/Score]"/>
  <xsl:template match="/">
    <div id="results">
      <h1 id="central_issue"><xsl:value-of select="$ballot/Survey/Sections/Section[1]/Question/Caption"/></h1>
      <xsl:if test="$ballot/VotingState = 4">
        <p class="intro">Voting goes on: these are the results so far.</p>
      </xsl:if>
      <table id="overall">
        <tr>
          <th>Candidate</th>
          <xsl:if test="$type = 2">
            <xsl:for-each select="$criteria"><th class="point"><xsl:value-of select="Question/Caption"/></th></xsl:for-each>
          </xsl:if>
          <th class="point"><xsl:choose><xsl:when test="$type = 2">Average</xsl:when><xsl:otherwise>Votes</xsl:otherwise></xsl:choose></th>
        </tr>
        <xsl:for-each select="$matrix/MatrixItems/MatrixItem">
          <xsl:sort select="Position" data-type="number"/>
          <xsl:variable name="candidate" select="."/>
          <tr>
            <td><xsl:value-of select="Caption"/></td>
            <xsl:choose>
              <xsl:when test="$type = 2">
                <xsl:for-each select="$criteria">
                  <td class="score" id="score_{$candidate/@oid}_{@oid}">
                    <xsl:value-of select="Question/Score[@id = $candidate/Caption]"/>
                  </td>
                </xsl:for-each>
                <td class="score"><xsl:value-of select="$candidate/Average"/></td>
              </xsl:when>
              <xsl:otherwise>
                <td class="score" id="score_{$candidate/@oid}">
                  <xsl:value-of select="$criteria[1]/Question/Score[@id = $candidate/Caption]"/>
                </td>
              </xsl:otherwise>
            </xsl:choose>
          </tr>
        </xsl:for-each>
      </table>
      <xsl:if test="$type != 1">
        <h2>Voters</h2>
        <table id="voters">
          <xsl:for-each select="$ballot/Survey/Respondents/Respondent[Name != '#GroupRespondent#']">
            <tr>
              <td><xsl:value-of select="Name"/></td>
              <xsl:choose>
                <xsl:when test="Finished = 'true'"><td class="voted">Voted</td></xsl:when>
                <xsl:otherwise><td class="waiting">Not voted yet</td></xsl:otherwise>
              </xsl:choose>
            </tr>
          </xsl:for-each>
        </table>
      </xsl:if>
      <p class="buttons">
        <xsl:if test="$ballot/SyncResults = 1"><a href="button:sync" id="button_sync">Update the form with these results</a></xsl:if>
      </p>
    </div>
  </xsl:template>
</xsl:stylesheet>
