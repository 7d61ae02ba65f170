/*
 * Runs upgrade steps 1 to 11 on small XML fragments and checks the resulting document with XPath
 * queries. A case names the step, gives the input and lists query and expected value pairs; an
 * expected "#n" means the number of matching nodes, other values mean text. A third entry in a
 * check names the Data element whose embedded document is queried instead of the outer one. Step
 * 11 also gets its handler called a second time on the same document, to show that repeating it
 * adds nothing.
 */
#include <gtest/gtest.h>

#include "testkit/TestLocale.h"
#include "upgrade/tests/StepTestSupport.h"

namespace {

using namespace upgradetest;

// Shared input of steps 2, 3, 8 and 10: one tagged style and one default property, with both count
// attributes at 1. The expected counts below depend on these numbers, so an added style or
// property here changes several cases.
const std::string kSlide =
    "<SlideDocument><Document><Styles count='1'><Style><Name>Annotation</Name><Tag>t</Tag></Style></Styles>"
    "<PropertyMap valid='true'><PropertyMap><Propertys count='1'><Property><Name>\\Defaults\\Title</Name>"
    "<Value>Title</Value></Property></Propertys></PropertyMap></PropertyMap></Document></SlideDocument>";

TEST(UpgradeSteps1To11Test, DatesBecomeTextInTheUserTimeFormat) {
  // Pins the time format, since the converted text follows the user's locale and would otherwise
  // differ between machines.
  const lvtest::ScopedUserLocale locale("en-US");
  // A day number turns into a date plus the time from its fraction: 38930.25 is 2006-08-01 and a
  // quarter of a day, so 6:00:00 AM. Text that is already a date, zero, an empty element, "abc"
  // and -200000 must come through unchanged.
  RunStepCases({
      {"day numbers",
       1,
       "<Summary><Created>38930.25</Created><Modified>2006-08-01</Modified><Start>0</Start><End/></Summary>"
       "<TaskDocument><Tasks><Task><DueDate>abc</DueDate><StartDate>-200000</StartDate></Task></Tasks></TaskDocument>"
       "<DataDocument><Inputs><Input><StatusDate>38930.5</StatusDate></Input></Inputs></DataDocument>",
       {{"//Summary/Created", "2006-08-01 6:00:00 AM"},
        {"//Summary/Modified", "2006-08-01"},
        {"//Summary/Start", "0"},
        {"//Summary/End", ""},
        {"//Task/DueDate", "abc"},
        {"//Task/StartDate", "-200000"},
        {"//Input/StatusDate", "2006-08-01 12:00:00 PM"}}},
  });
  // The same day number now gives 06:00:00 without AM or PM, while the date part keeps its
  // year-month-day order. As locals, the two overrides are destroyed in reverse order, the German
  // one first.
  const lvtest::ScopedUserLocale german("de-DE");
  RunStepCases({{"German time",
                 1,
                 "<Summary><Created>38930.25</Created></Summary>",
                 {{"//Summary/Created", "2006-08-01 06:00:00"}}}});
}

TEST(UpgradeSteps1To11Test, StepsOneToFive) {
  // Existing content decides what is added. Scope stays first and single while the new fields
  // follow it, with Metrics second and DefectDefinition fourth. In step 3 the count goes from 1 to
  // 3, because a Title is appended even though one exists. In step 5 the style block has rules for
  // textbox and richedit, so just the datepicker rule is appended. The stylesheet that does not
  // declare clv keeps its plain datasrc value.
  RunStepCases({
      {"summary fields after the existing ones",
       1,
       "<ProjectSummary><ProjectSummary><Scope>s</Scope></ProjectSummary></ProjectSummary>",
       {{"//ProjectSummary/ProjectSummary/*[1]", "s"},
        {"//ProjectSummary/ProjectSummary/Scope", "#1"},
        {"//ProjectSummary/ProjectSummary/*[4][self::DefectDefinition]", "#1"},
        {"//ProjectSummary/ProjectSummary/*[2][self::Metrics]", "#1"}}},
      {"tool type sources",
       1,
       Storage("Form", "data-xml", "<d><Field datasrc='/tool/tooltype'/><Field datasrc='/x'/></d>") +
           Storage("Form", "contents-xslt",
                   "<xsl:stylesheet " + kClv + "><p clv:datasrc='/tool/tooltype'/></xsl:stylesheet>"),
       {{"//Field[@datasrc='/tool/type']", "#1", "//Storage[Name='data-xml']/Data"},
        {"//Field[@datasrc='/x']", "#1", "//Storage[Name='data-xml']/Data"},
        {"//*[@clv:datasrc='/tool/type']", "#1", "//Storage[Name='contents-xslt']/Data"}}},
      {"stylesheet without clv is only rewritten",
       1,
       Storage("Form", "contents-xslt", "<s><p datasrc='/tool/tooltype'/></s>"),
       {{"//p[@datasrc='/tool/tooltype']", "#1", "//Storage[Name='contents-xslt']/Data"}}},
      {"tags go, no style resource",
       2,
       kSlide,
       {{"//Style/Tag", "#0"}, {"//Styles/@count", "1"}, {"//Styles/Style", "#1"}}},
      {"annotation and a second title",
       3,
       kSlide,
       {{"//Propertys/@count", "3"},
        {"//Property[Name='\\Defaults\\Title']", "#2"},
        {"//Property[Name='\\Defaults\\Annotation']/Value", "Annotation"},
        {"//Property[Name='\\Defaults\\Annotation']/@id", "11111111"},
        {"//Property[3]/@id", "22222222"}}},
      {"no slide document", 3, "<Other/>", {{"//Property", "#0"}}},
      {"option buttons disabled",
       4,
       Storage("Form", "contents-xslt",
               "<xsl:stylesheet " + kClv + "><i clv:control='optionbutton'/></xsl:stylesheet>"),
       {{"//i/@disabled", "disabled", "//Storage[Name='contents-xslt']/Data"}}},
      {"classes and missing rules",
       5,
       Storage("Form", "contents-xslt",
               "<xsl:stylesheet " + kClv +
                   "><style type='text/css'>span.textbox{} div.richedit{}</style>"
                   "<a clv:control='text'/><b clv:control='richtext'/><c clv:control='date'/></xsl:stylesheet>") +
           Storage("MetricDocument", "METRICSXSLT",
                   "<xsl:stylesheet " + kClv + "><a clv:control='text'/></xsl:stylesheet>"),
       {{"//a/@class", "textbox", "//Storage[Name='contents-xslt']/Data"},
        {"//b/@class", "richedit", "//Storage[Name='contents-xslt']/Data"},
        {"//c/@class", "datepicker", "//Storage[Name='contents-xslt']/Data"},
        {"//style", "span.textbox{} div.richedit{}span.datepicker { padding: 2px; }\n",
         "//Storage[Name='contents-xslt']/Data"},
        {"//a/@class", "textbox", "//Storage[Name='METRICSXSLT']/Data"}}},
  });
}

TEST(UpgradeSteps1To11Test, StepsSixToEleven) {
  // The value "Annotation" occurs under two properties, so the test can tell a rename tied to the
  // property's name from a blanket replacement of values.
  const std::string renamed =
      "<SlideDocument><Document><Styles><Style><Name>Annotation</Name></Style></Styles><PropertyMap><PropertyMap>"
      "<Propertys count='2'><Property><Name>Other</Name><Value>Annotation</Value></Property>"
      "<Property><Name>\\Defaults\\Annotation</Name><Value>Annotation</Value></Property></Propertys>"
      "</PropertyMap></PropertyMap></Document></SlideDocument>";
  // Step 6 adds Shape to two properties, hence the count of 3. Step 7 compares the whole Type
  // value: 7 becomes 19 and 70 stays, and a diagram held as escaped text instead of CDATA is left
  // as it was. Step 9 builds a financial record of seven fields when there is none, but leaves an
  // existing one without even a valid attribute; it also renames the SPELLING storage and strips
  // its Data of attributes and content.
  RunStepCases({
      {"text box, the renamed property's own value",
       6,
       renamed,
       {{"//Style/Name", "Text Box"},
        {"//Property[Name='Other']/Value", "Annotation"},
        {"//Property[Name='\\Defaults\\Text Box']/Value", "Text Box"},
        {"//Property[Name='\\Defaults\\Shape']/Value", "Shape"},
        {"//Property[Name='\\Defaults\\Shape']/@id", "33333333"},
        {"//Propertys/@count", "3"}}},
      {"shape type",
       7,
       Storage("Flowchart", "diagram-xml", "<g><Shape Type='7'/><Shape Type='70'/></g>"),
       {{"//Shape[@Type='19']", "#1", "//Storage/Data"}, {"//Shape[@Type='70']", "#1", "//Storage/Data"}}},
      {"diagram in a plain text node",
       7,
       "<Flowchart><Document><Storages><Storage><Name>diagram-xml</Name><Data>&lt;Shape Type='7'/&gt;</Data>"
       "</Storage></Storages></Document></Flowchart>",
       {{"//Data", "<Shape Type='7'/>"}}},
      {"line default", 8, kSlide, {{"//Property[Name='\\Defaults\\Line']/@id", "44444444"}}},
      {"financial record and spelling",
       9,
       "<Project><Name>p</Name></Project><Storage><Name>SPELLING</Name><Data a='1'><![CDATA[w]]></Data></Storage>",
       {{"//Project/ProjectFinancial/@valid", "true"},
        {"//ProjectFinancial/ProjectFinancial/@id", "15451111"},
        {"//ProjectFinancial/ProjectFinancial/@classtype", "C9D1209E-6B40-4265-A8CA-EA76F98CD8EE"},
        {"//ProjectFinancial/ProjectFinancial/*", "#7"},
        {"//ProjectFinancial/ProjectFinancial/*[7][self::ImplCostsFinal]", "#1"},
        {"//Storage/Name", "skipwords-txt"},
        {"//Storage/Data/@*", "#0"},
        {"//Storage/Data/node()", "#0"}}},
      {"existing financial record",
       9,
       "<Project><ProjectFinancial><Kept/></ProjectFinancial></Project>",
       {{"//ProjectFinancial/*", "#1"}, {"//ProjectFinancial/@valid", "#0"}}},
      {"freehand default", 10, kSlide, {{"//Property[Name='\\Defaults\\Freehand']/@id", "55555555"}}},
  });
  // Step 11 run twice adds each "Source" once.
  const StepRun run(11,
                    "<Section><Question/></Section><ChoiceQuestion><Question><Source/></Question></ChoiceQuestion>"
                    "<Consensus/>");
  // Fetches the handler by step number and applies it directly to the document that the
  // constructor has already upgraded.
  Upgrade::GetUpgradeCaseHandler(11)(run.Doc(), nullptr);
  // One Source was there from the start and Section/Question gains one, so a total of three leaves
  // room for a single further addition. A second pass that added again would raise the number.
  run.Verify({"//Source", "#3"}, "step 11");
  run.Verify({"//Section/Question/Source", "#1"}, "step 11");
}

}  // namespace
