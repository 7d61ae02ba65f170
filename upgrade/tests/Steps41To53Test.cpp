/*
 * Checks two text conversions directly and then upgrade steps 41 to 53 on whole documents. The
 * conversions, for display defaults and filter operators, are tested with tables of strings, and
 * steps 46 and 50 show the same kinds of change inside a document. The other cases mostly add
 * fields, records or attached items where they are missing, and each is paired with existing
 * content that must be kept.
 */
#include <gtest/gtest.h>

#include "upgrade/tests/StepTestSupport.h"

namespace {

using namespace upgradetest;

TEST(UpgradeSteps41To53Test, DisplayDefaultsAndFilterOperators) {
  // Names are grouped under their key, joined by "|" within a group and by "," between groups.
  // Group order does not follow the input: yvariable comes first in the fifth row but last in its
  // result. Unknown names, names in another case and blank entries are dropped. A repeated dpmo is
  // kept twice, while a repeated xvariable gives a single "name".
  const std::vector<std::pair<std::string, std::string>> displays = {
      {"cost,dpmo,vact,xvariable", "lean:cost|vact,process:dpmo,xvariable:name"},
      {"cost,Cost", "lean:cost"},
      {"dpmo,dpmo", "process:dpmo|dpmo"},
      {"xvariable,xvariable", "xvariable:name"},
      {"yvariable,,sequenceid", "process:sequenceid,yvariable:name"},
      {"abc", ""},
      {"", ""},
  };
  for (const auto& [old, grouped] : displays) EXPECT_EQ(Upgrade::ConvertDisplayDefaults(old), grouped) << old;

  // An empty second string means that the text must be refused and left as it is. A mirrored
  // operator keeps its equals sign, so ">=" becomes "<=". Refused are "=", an operator without
  // blanks around it, a missing operand and a longer name such as "Unit Cost".
  const std::vector<std::pair<std::string, std::string>> filters = {
      // clang-format off
      {"Cost > 100", "Cost < 100"}, {"Cost >= 100", "Cost <= 100"}, {"Cost < 1", "Cost > 1"},
      {"Cost <= 1", "Cost >= 1"},   {"Cost = 100", ""},             {"Cost>100", ""},
      {"Cost >", ""},               {"Unit Cost > 100", ""},
      // clang-format on
  };
  for (const auto& [text, mirrored] : filters) {
    // The function edits its argument in place, so it works on a copy and the original stays
    // available for comparison.
    std::string value = text;
    EXPECT_EQ(Upgrade::MirrorFilterOperator(value), !mirrored.empty()) << text;
    // On refusal the string must equal the input, so a partial edit would fail here even if the
    // return value were right.
    EXPECT_EQ(value, mirrored.empty() ? text : mirrored) << text;
  }
}

// Shared by steps 43 to 45: a summary with one field, an empty financial record and no metrics.
// The expected child counts include that one field, so step 43's total of 5 means four additions.
const std::string kProject =
    "<Project><ProjectSummary><ProjectSummary><Division>d</Division></ProjectSummary>"
    "</ProjectSummary><ProjectFinancial><ProjectFinancial/></ProjectFinancial></Project>";

TEST(UpgradeSteps41To53Test, ProjectEdits) {
  // Existing records win over defaults: step 45 creates 29 metrics fields when the element is
  // missing, but leaves an empty one with valid="false" alone. Step 46 converts the property named
  // exactly \Defaults\Display, not Display2, and removes a graphic whose Key is empty but not one
  // without a Key. Step 47 gives a holder to the document that has Storages and skips the other.
  // Step 49 reaches the root task, the team member and the flow activity, not the task inside the
  // project. Step 50 mirrors the row filter, whose mode is "filter", and ignores the column
  // filter, whose mode is "x".
  RunStepCases({
      {"first brainstorm style",
       41,
       "<Brainstorm><Document><Styles><Style><Name>Idea</Name><Type>0</Type><BorderTop>true</BorderTop></Style>"
       "<Style><Name>Affinity</Name><Type>0</Type><BorderTop>true</BorderTop><ArrowBeginSize>1</ArrowBeginSize>"
       "</Style></Styles></Document></Brainstorm>",
       {{"//Style[Name='Affinity']/BorderTop", "false"},
        {"//Style[Name='Affinity']/ArrowBeginSize", "2"},
        {"//Style[Name='Affinity']/ArrowEndSize", "#0"},
        {"//Style[Name='Idea']/BorderTop", "true"}}},
      {"schedule fields",
       42,
       "<Schedule><Schedule><Completion a='1'>c</Completion></Schedule></Schedule>",
       {{"//Schedule/Schedule/*", "#2"}, {"//Completion", "c"}, {"//Schedule/Schedule/*[2][self::ActualStart]", "#1"}}},
      {"summary fields", 43, kProject, {{"//ProjectSummary/ProjectSummary/*", "#5"}, {"//Division", "d"}}},
      {"financial and summary fields",
       44,
       kProject,
       {{"//ProjectFinancial/ProjectFinancial/*", "#2"}, {"//ExtAppRefID", "#1"}}},
      {"project metrics",
       45,
       kProject,
       {{"//Project/ProjectMetrics/@valid", "true"},
        {"//ProjectMetrics/ProjectMetrics/@id", "12345678"},
        {"//ProjectMetrics/ProjectMetrics/*", "#29"},
        {"//ProjectMetrics/ProjectMetrics/*[29][self::PercentDPMOReduction]", "#1"}}},
      {"existing metrics field",
       45,
       "<Project><ProjectMetrics valid='false'/></Project>",
       {{"//ProjectMetrics/*", "#0"}, {"//ProjectMetrics/@valid", "false"}}},
      {"display defaults and empty keys",
       46,
       "<Flowchart><PropertyMap><Propertys><Property><Name>\\Defaults\\Display</Name><Value>cost,dpmo</Value></"
       "Property>"
       "<Property><Name>\\Defaults\\Display2</Name><Value>lean:cost</Value></Property></Propertys></PropertyMap>"
       "<Document><Storages><Storage><Name>diagram-xml</Name><Data><![CDATA[<g><DataGraphic Key=''/><DataGraphic/>"
       "</g>]]></Data></Storage></Storages></Document></Flowchart>",
       {{"//Property[1]/Value", "lean:cost,process:dpmo"},
        {"//Property[2]/Value", "lean:cost"},
        {"//DataGraphic", "#1", "//Data"},
        {"//DataGraphic/@Key", "#0", "//Data"}}},
      {"data item holders",
       47,
       "<Project/><Document><Documents/><Storages/></Document><Document><Documents/></Document>",
       {{"/Package/Project/ProjectDocDataItem/@valid", "true"},
        {"//ProjectDocDataItem/DocumentDataItem/@classtype", "C7BBEA9A-43E7-427e-B632-0A0C47A08CEE"},
        {"//ProjectDocDataItem/DocumentDataItem/AttachedDataItem/@valid", "false"},
        {"//Document[1]/DocumentDataItem/DocumentDataItem/@id", "11111111"},
        {"//Document[2]/DocumentDataItem", "#0"}}},
      {"attached data items",
       48,
       "<Project><ProjectSummary><ProjectSummary/></ProjectSummary><TaskDocument><TaskDocument><Tasks><Task/>"
       "<Task><AttachedDataItem valid='true'/></Task></Tasks></TaskDocument></TaskDocument></Project>",
       {{"//AttachedDataItem[@valid='false']", "#2"}, {"//AttachedDataItem[@valid='true']", "#1"}}},
      {"attached data items at the root",
       49,
       "<Task/><TeamMember/><Flowchart><FlowActivitys><FlowActivity/>"
       "</FlowActivitys></Flowchart><Project><Task/></Project>",
       {{"//AttachedDataItem", "#3"}, {"//Project/Task/*", "#0"}}},
      {"filter operators of form data",
       50,
       Storage("Form", "data-xml",
               "<Form><DataTable datamode-row='filter' filter-row='Cost >= 100' "
               "datamode-col='x' filter-col='A > 1'/></Form>"),
       {{"//DataTable/@filter-row", "Cost <= 100", "//Data"}, {"//DataTable/@filter-col", "A > 1", "//Data"}}},
      {"fields modified",
       51,
       Storage("Form", "data-xml", "<d><Field modified='false'/><Field/></d>"),
       {{"//Field[@modified='true']", "#2", "//Data"}}},
  });
}

TEST(UpgradeSteps41To53Test, BirdsEyeViewProperties) {
  // Builds one numbered window property. The number is part of the property's name, so leaving one
  // out makes a gap in the sequence.
  auto window = [](int n, const char* what, const char* value) {
    return "<Property><Name>\\Desktop\\OpenWindows\\Window" + std::to_string(n) + "\\" + what + "</Name><Value>" +
           value + "</Value></Property>";
  };
  // Window 1 lacks the property and gets it with 0, while window 2 keeps its 1. Number 3 does not
  // exist, so the walk ends there and window 4 gets nothing. Propertys starts without a count and
  // ends at 1, for the one property added.
  RunStepCases({
      {"windows until the first gap",
       52,
       "<Project><Document><PropertyMap><PropertyMap><Propertys>" + window(1, "Maximized", "1") +
           window(2, "Maximized", "0") + window(2, "BirdsEyeViewOpen", "1") + window(4, "Maximized", "1") +
           "</Propertys></PropertyMap></PropertyMap></Document></Project>",
       {{"//Property[Name='\\Desktop\\OpenWindows\\Window1\\BirdsEyeViewOpen']/Value", "0"},
        {"//Property[Name='\\Desktop\\OpenWindows\\Window2\\BirdsEyeViewOpen']/Value", "1"},
        {"//Property[Name='\\Desktop\\OpenWindows\\Window4\\BirdsEyeViewOpen']", "#0"},
        {"//Propertys/@count", "1"}}},
  });
}

}  // namespace
