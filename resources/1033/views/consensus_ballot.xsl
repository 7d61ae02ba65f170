<?xml version="1.0" encoding="UTF-8"?>
<!-- The ballot of the current voter. A rating ballot rates every candidate on every
     criterion ("radio_" candidate, criterion and choice GUIDs) and, with weighting, weighs
     each criterion ("weight_" criterion GUID and the weight); a multi-vote ticks candidates
     ("check_" candidate GUID); a group multi-vote types the group's votes per candidate.
     The links cast the ballot, go back to the voter selection or show the results. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" omit-xml-declaration="yes" encoding="UTF-8"/>
  <xsl:variable name="ballot" select="/Package/Consensus"/>
  <xsl:variable name="type" select="$ballot/BallotType"/>
  <xsl:variable name="matrix" select="$ballot/Survey/Sections/Section[1]/Questions/MatrixQuestion[1]"/>
  <xsl:variable name="candidates" select="$matrix/MatrixItems/MatrixItem"/>
  <xsl:variable name="criteria"
                select="$matrix/Questions/ChoiceQuestion[Question/Caption != '#MultiQuestion#']"/>
  <xsl:variable name="voter" select="$ballot/Survey/Respondents/Respondent[@oid = $ballot/CurrentVoter/@id]"/>
  <xsl:template match="/">
    <div id="ballot">
      <h1 id="central_issue"><xsl:value-of select="$ballot/Survey/Sections/Section[1]/Question/Caption"/></h1>
      <!-- A group ballot's one voter only stands for the group. -->
      <p class="intro">Ballot of <span id="current_voter">
          <xsl:choose>
            <xsl:when test="$type = 1">the group</xsl:when>
            <xsl:otherwise><xsl:value-of select="$ballot/CurrentVoter"/></xsl:otherwise>
          </xsl:choose>
        </span></p>
      <xsl:choose>
        <xsl:when test="$type = 2"><xsl:call-template name="rating"/></xsl:when>
        <xsl:when test="$type = 1"><xsl:call-template name="group"/></xsl:when>
        <xsl:otherwise><xsl:call-template name="multi"/></xsl:otherwise>
      </xsl:choose>
      <p class="buttons">
        <a href="button:finished" id="button_finished">Cast ballot</a>
        <xsl:if test="$type != 1"><a href="button:continue" id="button_continue">Choose another voter</a></xsl:if>
        <a href="consensus:ViewResults" id="view_results">View results so far</a>
      </p>
    </div>
  </xsl:template>

  <!-- The comment icon of a candidate or criterion ("img_comments_" its GUID); the view
       keeps its picture and tooltip in step with the comments once the page is loaded. -->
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

  <xsl:template name="multi">
    <p class="intro">Choose <xsl:value-of select="$ballot/VotesPerVoter"/> of the candidates.</p>
    <table id="candidates">
      <tr><th>Candidate</th><th class="point">Vote</th></tr>
      <xsl:for-each select="$candidates">
        <xsl:variable name="row" select="position()"/>
        <tr>
          <td><xsl:value-of select="Caption"/><xsl:text> </xsl:text><xsl:call-template name="icon"><xsl:with-param name="item" select="."/></xsl:call-template></td>
          <td class="point">
            <input type="checkbox" id="check_{@oid}" aria-label="{Caption}">
              <xsl:if test="$voter/Response[$row] = '1'"><xsl:attribute name="checked">checked</xsl:attribute></xsl:if>
            </input>
          </td>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:template>

  <xsl:template name="group">
    <p class="intro">Enter the votes of the group for each candidate.</p>
    <table id="candidates">
      <tr><th>Candidate</th><th class="point">Votes</th></tr>
      <xsl:for-each select="$candidates">
        <tr>
          <td><xsl:value-of select="Caption"/><xsl:text> </xsl:text><xsl:call-template name="icon"><xsl:with-param name="item" select="."/></xsl:call-template></td>
          <td class="point"><input type="text" size="8" maxlength="8" id="{@oid}"/></td>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:template>

  <xsl:template name="rating">
    <xsl:variable name="count" select="count($criteria)"/>
    <xsl:for-each select="$criteria">
      <xsl:variable name="criterion" select="."/>
      <xsl:variable name="column" select="position()"/>
      <h2><xsl:value-of select="Question/Caption"/>
        <xsl:if test="Question/Instructions != ''"> (<xsl:value-of select="Question/Instructions"/>)</xsl:if>
        <xsl:text> </xsl:text><xsl:call-template name="icon"><xsl:with-param name="item" select="."/></xsl:call-template></h2>
      <table id="criterion_{@oid}">
        <tr>
          <th>Candidate</th>
          <th class="point">1 to <xsl:value-of select="count(ChoiceItems/ChoiceItem)"/></th>
        </tr>
        <xsl:for-each select="$candidates">
          <xsl:variable name="candidate" select="@oid"/>
          <xsl:variable name="row" select="position()"/>
          <xsl:variable name="chosen" select="$voter/Response[($row - 1) * $count + $column]"/>
          <tr>
            <td>
              <xsl:value-of select="Caption"/>
              <xsl:if test="$column = 1"><xsl:text> </xsl:text><xsl:call-template name="icon"><xsl:with-param name="item" select="."/></xsl:call-template></xsl:if>
            </td>
            <td class="point" id="votecell_{$candidate}_{$criterion/@oid}">
              <xsl:for-each select="$criterion/ChoiceItems/ChoiceItem">
                <label>
                  <input type="radio" name="rate_{$candidate}_{$criterion/@oid}"
                         id="radio_{$candidate}_{$criterion/@oid}_{@oid}">
                    <xsl:if test="$chosen = position()"><xsl:attribute name="checked">checked</xsl:attribute></xsl:if>
                  </input>
                  <xsl:value-of select="Key"/>
                </label>
              </xsl:for-each>
            </td>
          </tr>
        </xsl:for-each>
      </table>
      <xsl:if test="$ballot/UseWeighting = 'true'">
        <table>
          <tr>
            <td>Weight of this criterion:</td>
            <td id="weightcell_{@oid}">
              <xsl:call-template name="weights">
                <xsl:with-param name="criterion" select="@oid"/>
                <xsl:with-param name="current" select="$voter/CriterionResponse[$column]"/>
              </xsl:call-template>
            </td>
          </tr>
        </table>
      </xsl:if>
    </xsl:for-each>
  </xsl:template>

  <xsl:template name="weights">
    <xsl:param name="criterion"/>
    <xsl:param name="current"/>
    <xsl:param name="weight" select="1"/>
    <label>
      <input type="radio" name="weight_{$criterion}" id="weight_{$criterion}_{$weight}">
        <xsl:if test="$current = $weight"><xsl:attribute name="checked">checked</xsl:attribute></xsl:if>
      </input>
      <xsl:value-of select="$weight"/>
    </label>
    <xsl:if test="$weight &lt; 5">
      <xsl:call-template name="weights">
        <xsl:with-param name="criterion" select="$criterion"/>
        <xsl:with-param name="current" select="$current"/>
        <xsl:with-param name="weight" select="$weight + 1"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
