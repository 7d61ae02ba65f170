<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8" indent="yes"/>
  <xsl:template match="/Project">
    <Summary title="{@name}">
      <xsl:for-each select="Tools/Tool">
        <xsl:sort select="." order="descending"/>
        <Item n="{position()}"><xsl:value-of select="concat(@id, ':', .)"/></Item>
      </xsl:for-each>
      <Count><xsl:value-of select="count(//Tool)"/></Count>
    </Summary>
  </xsl:template>
</xsl:stylesheet>
