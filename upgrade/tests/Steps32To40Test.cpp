/*
 * Checks upgrade steps 32 to 40, plus nested inputs for steps 2 and 13. The first group edits
 * diagrams, forms and stylesheets inside storages; the second edits the outer document, where
 * storages, survey comments and brainstorm styles are removed or rewritten. Removal depends on
 * references held elsewhere in the document, so those inputs contain both used and unused items.
 * The last test nests matching nodes inside each other, so that an edit of the outer one takes the
 * inner one away.
 */
#include <gtest/gtest.h>

#include "upgrade/tests/StepTestSupport.h"

namespace {

using namespace upgradetest;

std::string Diagram(const std::string& body) { return Storage("Flowchart", "diagram-xml", "<g>" + body + "</g>"); }

TEST(UpgradeSteps32To40Test, StorageEdits) {
  // Step 32 groups graphics by Key and Placement and joins their tags with "|". The placement
  // value holds both kinds of quote, so it cannot be written as a single XPath literal, and absent
  // and empty attributes fall into the same group: x and y become "x|y". Step 38 appends just the
  // declarations that are missing and ignores case when looking for them, so "Overflow: auto"
  // keeps its value. Step 39 drops padding-left from table cells in either case of the tag, while
  // a div keeps it.
  RunStepCases({
      {"data graphics merged",
       32,
       Diagram("<Shape ID='1'><DataGraphics><DataGraphic Tag='cost' Key='lean' Placement='a&quot;&apos;' Label='l'/>"
               "<DataGraphic Tag='cycletime' Key='lean' Placement='a&quot;&apos;' Value='v'/>"
               "<DataGraphic Tag='vact' Key='lean' Placement='b'/><DataGraphic Tag='x'/>"
               "<DataGraphic Tag='y' Key='' Placement=''/></DataGraphics></Shape>"),
       {{"//DataGraphic", "#3", "//Data"},
        {"//DataGraphic[1]/@Tag", "cost|cycletime", "//Data"},
        {"//DataGraphic[2]/@Tag", "vact", "//Data"},
        {"//DataGraphic[3]/@Tag", "x|y", "//Data"},
        {"//@Label | //@Value", "#0", "//Data"}}},
      // Graphics of every shape with the same ID are merged into the first, those nested in
      // a merged graphic with it; a shape in a namespace is no "Shape" to look up.
      {"data graphics merged across shapes",
       32,
       Diagram("<Shape ID='7'><DataGraphics><DataGraphic Tag='a' Key='k' Placement='p'/></DataGraphics></Shape>"
               "<Shape ID='8'><DataGraphics><DataGraphic Tag='b' Key='k' Placement='p'/></DataGraphics></Shape>"
               "<n:Shape xmlns:n='urn:n' ID='9'><DataGraphics><DataGraphic Tag='c' Key='k' Placement='p'/>"
               "<DataGraphic Tag='f' Key='k' Placement='p'/></DataGraphics></n:Shape>"
               "<Shape ID='7'><DataGraphics><DataGraphic Tag='d' Key='k' Placement='p'><Shape ID='7'><DataGraphics>"
               "<DataGraphic Tag='e' Key='k' Placement='p'/></DataGraphics></Shape></DataGraphic>"
               "</DataGraphics></Shape>"),
       {{"//DataGraphic", "#4", "//Data"},
        {"//Shape[@ID='7']//DataGraphic/@Tag", "a|d|e", "//Data"},
        {"//Shape[@ID='8']//DataGraphic/@Tag", "b", "//Data"},
        {"//*[local-name()='Shape' and namespace-uri()='urn:n']//DataGraphic", "#2", "//Data"}}},
      {"empty-data filters",
       33,
       Storage("Form", "nodata-xml", "<d><DataTable filter-row-manual='r' filter-col-manual=''/><DataTable/></d>") +
           Storage("Form", "data-xml", "<d><DataTable filter-row-manual='r'/></d>"),
       {{"//DataTable[1]/@filter-row-manual", "", "//Storage[Name='nodata-xml']/Data"},
        {"//DataTable[2]/@*", "#0", "//Storage[Name='nodata-xml']/Data"},
        {"//DataTable/@filter-row-manual", "r", "//Storage[Name='data-xml']/Data"}}},
      {"formula controls get a text",
       36,
       Form("<f clv:control='formula'/><g clv:control='formula'><xsl:text>x</xsl:text></g>"),
       {{"//f/xsl:text", " ", kStylesheet}, {"//g/xsl:text", "#1", kStylesheet}}},
      {"section body height",
       37,
       Form("<a clv:control='optionalsectionbody'/><b clv:control='optionalsectionbody' style='LINE-HEIGHT:2'/>"),
       {{"//a/@style", ";height:100%;", kStylesheet}, {"//b/@style", "LINE-HEIGHT:2", kStylesheet}}},
      {"text control declarations",
       38,
       Form("<a clv:control='text'/><b clv:control='text' style='Overflow: auto; word-wrap: normal'/>"),
       {{"//a/@style", " ;DISPLAY: inline-block ;OVERFLOW: hidden ;WHITE-SPACE: normal ;WORD-WRAP: break-word",
         kStylesheet},
        {"//b/@style", "Overflow: auto; word-wrap: normal ;DISPLAY: inline-block ;WHITE-SPACE: normal", kStylesheet}}},
      {"cell padding",
       39,
       Form("<TD style='color:red;Padding-Left: 4px;width:2'/><td style='width:1;padding-left:3px'/>"
            "<div style='padding-left:1px;'/>"),
       {{"//TD/@style", "color:red;width:2", kStylesheet},
        {"//td/@style", "width:1;", kStylesheet},
        {"//div/@style", "padding-left:1px;", kStylesheet}}},
  });
}

// The count of 9 matches no case below, so a correct count afterwards proves that the step has
// written it.
std::string Forms(const std::string& storages) {
  return "<Form><Document><Storages count='9'>" + storages + "</Storages></Document></Form>";
}

// The name is inserted unescaped, but the text sits in CDATA and may contain markup.
std::string Named(const std::string& name, const std::string& text = "") {
  return "<Storage><Name>" + name + "</Name><Data><![CDATA[" + text + "]]></Data></Storage>";
}

TEST(UpgradeSteps32To40Test, ProjectEdits) {
  // Seven storages go in and just "orphan" is removed, which gives 6. "pic" stays because the form
  // data refers to it, "{a}" because the stylesheet spells its braces as the two
  // TempCurlyBracketOptn markers around "a", and the empty name stays too. Without a data-xml
  // storage nothing is removed, not even "orphan", but the count is still corrected from 9 to 2.
  // In step 35 each break element in a matrix comment turns into a carriage return and line feed.
  RunStepCases({
      {"unnamed storages removed",
       34,
       Forms(Named("data-xml", "<d ref='pic'/>") +
             Named("contents-xslt",
                   "TempCurlyBracketOptn-2D707CDF-D668-4d89-9E3F-38F5FC8C9E98a"
                   "TempCurlyBracketOptn-078EEB87-52EA-436d-92E6-DCFDF55F778A") +
             Named("pic") + Named("{a}") + Named("orphan") + Named("") + Named("nodata-xml")),
       {{"//Storage", "#6"},
        {"//Storages/@count", "6"},
        {"//Storage[Name='orphan']", "#0"},
        {"//Storage[Name='{a}']", "#1"}}},
      {"count without data storage",
       34,
       Forms(Named("contents-xslt") + Named("orphan")),
       {{"//Storage", "#2"}, {"//Storages/@count", "2"}}},
      {"line breaks in matrix comments",
       35,
       "<Consensus><Survey><Sections><Section><Questions><MatrixQuestion><MatrixItems><MatrixItem>"
       "<Comments>a&lt;br/&gt;b&lt;br/&gt;</Comments></MatrixItem><MatrixItem><Comments>plain &amp; x</Comments>"
       "</MatrixItem></MatrixItems></MatrixQuestion></Questions></Section></Sections></Survey></Consensus>",
       {{"//MatrixItem[1]/Comments", "a\r\nb\r\n"}, {"//MatrixItem[2]/Comments", "plain & x"}}},
  });
}

// Styles 1 and 2, named by identifiers, are the ones to be retired; "Critical to" and "Input" are
// their replacements. Each has its own id and oid, so a check can tell which style a reference
// ends up at.
std::string Brainstorm(const std::string& ideas) {
  return "<Brainstorm><Document><Styles count='4'>"
         "<Style id='1' oid='{76580D32-0000}'><Name>{76580D32-73C5-4C54-9165-A6C61BE3B9B2}</Name></Style>"
         "<Style id='2' oid='{7B6A7DD4-0000}'><Name>{7B6A7DD4-6020-4B96-8125-7DB1856A8158}</Name></Style>"
         "<Style id='3' oid='{CRIT}'><Name>Critical to</Name></Style>"
         "<Style id='4' oid='{INPUT}'><Name>Input</Name></Style></Styles>"
         "<Ideas>" +
         ideas + "</Ideas></Document></Brainstorm>";
}

// Builds an idea whose style reference has id 9, which belongs to none of the four styles, so a
// moved reference shows in its id as well as in its oid.
std::string Idea(const char* ideaType, const char* styleType, const char* oid) {
  return std::string("<Idea><Type>") + ideaType + "</Type><Style><Type>" + styleType + "</Type><Style id='9' oid='" +
         oid + "'/></Style></Idea>";
}

TEST(UpgradeSteps32To40Test, BrainstormStylesRetired) {
  // An idea of type 2 moves to "Critical to" and one of type 0 to "Input", after which both
  // retired styles go and the count falls from 4 to 2. In the second case the idea with style type
  // 1 cannot move, so the style it uses stays while the unused one goes, leaving 3. Where no
  // retired style exists the step leaves even the count of 7 untouched, although there is one
  // style.
  RunStepCases({
      {"references moved, styles removed",
       40,
       Brainstorm(Idea("2", "0", "{76580D32-0000}") + Idea("0", "0", "{7B6A7DD4-0000}")),
       {{"//Styles/Style", "#2"},
        {"//Styles/@count", "2"},
        {"//Idea[1]/Style/Style/@oid", "{CRIT}"},
        {"//Idea[1]/Style/Style/@id", "3"},
        {"//Idea[2]/Style/Style/@oid", "{INPUT}"}}},
      {"a reference that cannot move keeps its style",
       40,
       Brainstorm(Idea("2", "1", "{76580D32-0000}") + Idea("2", "0", "{76580D32-0000}")),
       {{"//Styles/Style", "#3"},
        {"//Styles/@count", "3"},
        {"//Style[Name='{76580D32-73C5-4C54-9165-A6C61BE3B9B2}']", "#1"},
        {"//Idea[1]/Style/Style/@oid", "{76580D32-0000}"},
        {"//Idea[2]/Style/Style/@oid", "{CRIT}"}}},
      {"none of the retired styles",
       40,
       "<Brainstorm><Document><Styles count='7'><Style><Name>Input</Name></Style></Styles></Document></Brainstorm>",
       {{"//Styles/@count", "7"}}},
  });
}

TEST(UpgradeSteps32To40Test, NestedSelectionsAreSafe) {
  // Hostile nesting: selected nodes inside selected nodes that a step removes or replaces.
  const StepRun tags(2,
                     "<SlideDocument><Document><Styles><Style><Tag><SlideDocument><Document><Styles><Style><Tag/>"
                     "</Style></Styles></Document></SlideDocument></Tag></Style></Styles></Document></SlideDocument>");
  // The outer Tag contains a complete slide document with a Tag of its own. Removing the outer one
  // takes the inner one along, so a step that selects both first must cope with a node whose
  // ancestor is already gone.
  tags.Verify({"//Tag", "#0"}, "step 2");
  const StepRun priorities(13,
                           "<Tasks><Task><Priority><Tasks><Task><Priority>1</Priority></Task></Tasks></Priority>"
                           "</Task></Tasks>");
  // One Priority remains because the inner one was part of the outer one's old content.
  priorities.Verify({"//Priority", "#1"}, "step 13");
  // Here a retired style contains a whole brainstorm with another retired style. No idea refers to
  // either, so neither is held back by a reference.
  const StepRun brainstorm(40,
                           "<Brainstorm><Document><Styles count='1'><Style oid='o'>"
                           "<Name>{76580D32-73C5-4C54-9165-A6C61BE3B9B2}</Name><Brainstorm><Document><Styles>"
                           "<Style><Name>{76580D32-73C5-4C54-9165-A6C61BE3B9B2}</Name></Style></Styles></Document>"
                           "</Brainstorm></Style></Styles></Document></Brainstorm>");
  // Both levels must be gone: a leftover inner style would be counted too.
  brainstorm.Verify({"//Style", "#0"}, "step 40");
}

}  // namespace
