<?xml version="1.0" encoding="UTF-8"?>
<!-- The results: the "overall" table of every candidate in the order of its position,
     with its score on each criterion ("score_" candidate and criterion GUIDs) and its
     average; the comment icons of candidates and criteria ("img_comments_" GUID); the
     threshold notice; the two result graphs under their tabs ("graph-block", "tab:" n,
     "graph:" n, filled by the view once the page is loaded); each voter's votes
     ("breakdown_block", and "breakdown" around their table); the comments ("comments_block"); who has voted; and
     the link that writes the results back to the form the ballot came from when that is
     possible.

     In the header row "criteriaLabels" of a rating ballot every criterion has two cells,
     its caption and its comment icon; in the body every criterion has one score cell
     spanning both.
     The rows carry their stripe colour inline: sorting and the threshold colouring read
     it back. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" omit-xml-declaration="yes" encoding="UTF-8"/>
  <xsl:variable name="ballot" select="/Package/Consensus"/>
  <xsl:variable name="type" select="$ballot/BallotType"/>
  <xsl:variable name="matrix" select="$ballot/Survey/Sections/Section[1]/Questions/MatrixQuestion[1]"/>
  <xsl:variable name="criteria" select="$matrix/Questions/*[Question/Score]"/>
  <xsl:variable name="candidates" select="$matrix/MatrixItems/MatrixItem"/>

  <!-- The page is read as HTML, where an empty element written as "<div/>" would stay open:
       elements that may be empty get a comment, except table cells, which the next cell
       closes, and the cells that sorting reads. -->
  <xsl:template name="icon">
    <xsl:param name="item"/>
    <span class="comment" id="img_comments_{$item/@oid}">
      <img alt="" width="16" height="16">
        <xsl:attribute name="src">
          <xsl:choose>
            <xsl:when test="string($item/Comments) != '' or string($item/Question/Comments) != ''">images/comment_edit.gif</xsl:when>
            <xsl:otherwise>images/comment_insert.gif</xsl:otherwise>
          </xsl:choose>
        </xsl:attribute>
      </img>
    </span>
  </xsl:template>

  <xsl:template name="stripe">
    <xsl:param name="index"/>
    <xsl:attribute name="style">
      <xsl:choose>
        <xsl:when test="$index mod 2 = 1">background-color: #ffffff</xsl:when>
        <xsl:otherwise>background-color: #eef3fa</xsl:otherwise>
      </xsl:choose>
    </xsl:attribute>
  </xsl:template>

  <xsl:template name="shown">
    <xsl:param name="show"/>
    <xsl:attribute name="style">
      <xsl:choose>
        <xsl:when test="$show">display: block</xsl:when>
        <xsl:otherwise>display: none</xsl:otherwise>
      </xsl:choose>
    </xsl:attribute>
  </xsl:template>

  <xsl:template match="/">
    <div id="results">
      <h1 id="central_issue"><xsl:value-of select="$ballot/Survey/Sections/Section[1]/Question/Caption"/></h1>
      <xsl:if test="$ballot/VotingState = 4">
        <p class="intro">Voting goes on: these are the results so far.</p>
      </xsl:if>
      <p class="threshold" id="threshold" style="display: none"><span id="threshold_value"><xsl:comment/></span></p>
      <table id="overall">
        <thead>
          <tr id="criteriaLabels">
            <th id="header_candidate">Candidate</th>
            <th id="header_candidate_comments"><xsl:comment/></th>
            <xsl:choose>
              <xsl:when test="$type = 2">
                <xsl:for-each select="$criteria">
                  <td class="point criterion" id="criterion{count(preceding-sibling::*)}"><xsl:value-of select="Question/Caption"/></td>
                  <th class="icon" id="header_comments_{count(preceding-sibling::*)}">
                    <xsl:call-template name="icon"><xsl:with-param name="item" select="."/></xsl:call-template>
                  </th>
                </xsl:for-each>
                <th class="point" id="average">Average</th>
              </xsl:when>
              <xsl:otherwise><th class="point" id="votes">Votes</th></xsl:otherwise>
            </xsl:choose>
          </tr>
        </thead>
        <tbody>
          <xsl:for-each select="$candidates">
            <xsl:sort select="Position" data-type="number"/>
            <xsl:variable name="candidate" select="."/>
            <tr>
              <xsl:call-template name="stripe"><xsl:with-param name="index" select="position()"/></xsl:call-template>
              <td id="candidate{count(preceding-sibling::MatrixItem)}"><xsl:value-of select="Caption"/></td>
              <td class="icon"><xsl:call-template name="icon"><xsl:with-param name="item" select="."/></xsl:call-template></td>
              <xsl:choose>
                <xsl:when test="$type = 2">
                  <xsl:for-each select="$criteria">
                    <td class="score" colspan="2" id="score_{$candidate/@oid}_{@oid}">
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
        </tbody>
      </table>

      <div id="graph-block">
        <div class="tabs" id="tabnav">
          <span id="tab:0" class="active">Scores</span>
          <span id="tab:1">Selected Cell</span>
        </div>
        <div class="graph" id="graph:0"><xsl:comment/></div>
        <div class="graph" id="graph:1" style="display: none"><xsl:comment/></div>
      </div>

      <xsl:if test="$type != 1 and $ballot/Anonymous != 'true'">
        <div id="breakdown_block">
          <xsl:call-template name="shown"><xsl:with-param name="show" select="$ballot/ShowBreakdown = 1"/></xsl:call-template>
          <h2>Individual Results</h2>
          <!-- The view shows and hides "breakdown" as a block: a table made a block would
               lose its table layout, so the table stands inside it. -->
          <div id="breakdown">
            <xsl:call-template name="shown"><xsl:with-param name="show" select="$ballot/ShowBreakdown = 1"/></xsl:call-template>
            <table class="breakdown">
              <!-- A rating ballot heads each candidate's cells with its criteria in a second row. -->
              <tr>
                <th>
                  <xsl:if test="$type = 2"><xsl:attribute name="rowspan">2</xsl:attribute></xsl:if>
                  <xsl:text>Voter</xsl:text>
                </th>
                <xsl:for-each select="$candidates">
                  <th class="point" colspan="{count($criteria)}"><xsl:value-of select="Caption"/></th>
                </xsl:for-each>
              </tr>
              <xsl:if test="$type = 2">
                <tr>
                  <xsl:for-each select="$candidates">
                    <xsl:for-each select="$criteria">
                      <th class="point"><xsl:value-of select="Question/Caption"/></th>
                    </xsl:for-each>
                  </xsl:for-each>
                </tr>
              </xsl:if>
              <xsl:for-each select="$ballot/Survey/Respondents/Respondent[Finished = 'true' and Name != '#GroupRespondent#']">
                <tr>
                  <td><xsl:value-of select="Name"/></td>
                  <xsl:for-each select="Response"><td class="point"><xsl:value-of select="."/></td></xsl:for-each>
                </tr>
              </xsl:for-each>
            </table>
          </div>
        </div>
      </xsl:if>

      <div id="comments_block">
        <xsl:call-template name="shown"><xsl:with-param name="show" select="$ballot/ShowComments = 1"/></xsl:call-template>
        <h2>Comments</h2>
        <xsl:for-each select="$criteria | $candidates">
          <xsl:variable name="text" select="string(Comments | Question/Comments)"/>
          <div class="comments" id="comments_outer_{@oid}">
            <xsl:call-template name="shown"><xsl:with-param name="show" select="$text != ''"/></xsl:call-template>
            <b><xsl:value-of select="Caption | Question/Caption"/></b>
            <span class="comments" id="comments_inner_{@oid}"><xsl:value-of select="$text"/><xsl:comment/></span>
          </div>
        </xsl:for-each>
      </div>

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
      <p class="buttons"><xsl:comment/>
        <xsl:if test="$ballot/SyncResults = 1"><a href="button:sync" id="button_sync">Update the form with these results</a></xsl:if>
      </p>
    </div>
  </xsl:template>
</xsl:stylesheet>
