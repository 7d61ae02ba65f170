/*
 * Checks upgrade steps 22 to 31, most of which edit documents embedded in storages, such as
 * stylesheets, form data and diagrams. Small builders wrap a fragment in the surrounding elements
 * a step looks for, and the checks then query inside the embedded document. Inputs pair a node
 * that must change with similar ones that must not. Step 30 works on the outer document and is
 * also run twice.
 */
#include <gtest/gtest.h>

#include "upgrade/tests/StepTestSupport.h"

namespace {

using namespace upgradetest;

// The root element declares the clv prefix, without which attributes such as clv:datasrc-row in
// the body would not parse.
std::string FormData(const std::string& body) {
  return Storage("Form", "data-xml", "<d " + kClv + ">" + body + "</d>");
}

// The body goes into a CDATA section, so it can hold plain markup but must not contain "]]>"
// itself.
std::string Slide(const std::string& body) {
  return "<SlideDocument><Slides><Slide><Storages><Storage><Name>slide-xml</Name><Data><![CDATA[" + body +
         "]]></Data></Storage></Storages></Slide></Slides></SlideDocument>";
}

TEST(UpgradeSteps22To31Test, StorageEdits) {
  // Several rules rest on near misses. Step 26 takes off one slash, so "/a//" becomes "/a/", yet a
  // lone "/" stays. Step 27 matches tags by exact case: cost gets the key lean, Cost gets none,
  // dpmo has its old key overwritten, and xvariable moves to Key while Tag becomes name. Step 29
  // fills an empty or absent icon, but an icon attribute without the prefix prevents that. Step 31
  // fills in a missing line type in scatter plots and leaves bar charts alone. In the last case
  // the unparsable first stylesheet keeps its text and the second is still upgraded.
  RunStepCases({
      {"selectable shapes of slides only",
       22,
       Slide("<g><Shape Selectable='0'/><Shape Selectable='1'/><Shape/></g>") +
           Storage("Flowchart", "diagram-xml", "<g><Shape Selectable='0'/></g>"),
       {{"//Shape[@Selectable='-1']", "#1", "//Storage[Name='slide-xml']/Data"},
        {"//Shape[@Selectable='1']", "#1", "//Storage[Name='slide-xml']/Data"},
        {"//Shape[@Selectable='0']", "#1", "//Storage[Name='diagram-xml']/Data"}}},
      {"style blocks replaced by the form style",
       23,
       Form("<head><style type='text/css'>old</style></head><body><style type='text/css'>two</style></body>"),
       {{"//*[@type='text/css']", "#1", kStylesheet},
        {"//head/*[last()]", "span.textbox { padding: 2px; }", kStylesheet},
        {"//body/*", "#0", kStylesheet}}},
      {"no style block", 23, Form("<p/>"), {{"//p", "#1", kStylesheet}}},
      {"formula text retired",
       25,
       Form("<f clv:formula='a' clv:formula-xpath-to-data='x'>text<b>kept</b>more</f><g clv:formula='b'>t</g>"),
       {{"//f/@*[local-name()='formula-xpath-to-data']", "#0", kStylesheet},
        {"//f/text()", "#0", kStylesheet},
        {"//f/b", "kept", kStylesheet},
        {"//g/text()", "#0", kStylesheet}}},
      {"trailing slash of row sources",
       26,
       FormData("<r clv:datasrc-row='/a//'/><s clv:datasrc-row='/'/><t clv:datasrc-row='/b'/>"),
       {{"//r/@clv:datasrc-row", "/a/", "//Data"},
        {"//s/@clv:datasrc-row", "/", "//Data"},
        {"//t/@clv:datasrc-row", "/b", "//Data"}}},
      {"data graphic keys",
       27,
       Storage("Flowchart", "diagram-xml",
               "<g><DataGraphic Tag='cost'/><DataGraphic Tag='Cost'/><DataGraphic Tag='dpmo' Key='old'/>"
               "<DataGraphic Tag='xvariable'/><DataGraphic/></g>"),
       {{"//DataGraphic[1]/@Key", "lean", "//Data"},
        {"//DataGraphic[2]/@Key", "#0", "//Data"},
        {"//DataGraphic[3]/@Key", "process", "//Data"},
        {"//DataGraphic[4]/@Key", "xvariable", "//Data"},
        {"//DataGraphic[4]/@Tag", "name", "//Data"},
        {"//DataGraphic[5]/@*", "#0", "//Data"}}},
      {"controls not editable",
       28,
       Form("<a clv:control='text'/><b clv:control='richtext'/><c clv:control='date'/><d clv:control='x'/>"),
       {{"//*[@contenteditable='false']", "#3", kStylesheet}}},
      {"section icons",
       29,
       Form("<s clv:control='optionalsection' clv:opt-section-icon=''/><t clv:control='optionalsection'/>"
            "<u clv:control='optionalsection' opt-section-icon='blue'/>"),
       {{"//s/@clv:opt-section-icon", "orange-arrow", kStylesheet},
        {"//t/@clv:opt-section-icon", "orange-arrow", kStylesheet},
        {"//u/@clv:opt-section-icon", "#0", kStylesheet}}},
      {"reference line types",
       31,
       Form("<c clv:graphtype='scatter-plot'><r clv:component='x-ref-line'><v:line/></r>"
            "<r clv:component='y-ref-line'><v:line clv:type='mean'/></r></c>"
            "<c clv:graphtype='bar'><r clv:component='x-ref-line'><v:line/></r></c>"),
       {{"//c[1]/r[1]/v:line/@clv:type", "value", kStylesheet},
        {"//c[1]/r[2]/v:line/@clv:type", "mean", kStylesheet},
        {"//c[2]//v:line/@*", "#0", kStylesheet}}},
      {"a broken stylesheet leaves the other storages",
       28,
       Storage("Form", "contents-xslt", "<broken>") + Form("<a clv:control='text'/>"),
       {{"//Data", "<broken>"}, {"//a/@contenteditable", "false", "(//Storage[Name='contents-xslt'])[2]/Data"}}},
  });
}

TEST(UpgradeSteps22To31Test, CommentsAddedOnce) {
  // Four questions at different depths: two directly in the section, one in the matrix question
  // and one in a choice question nested inside it. Just the second has Comments.
  const std::string survey =
      "<Consensus><Survey><Section><Question/><Question><Comments>c</Comments></Question><Questions><MatrixQuestion>"
      "<Question/><Questions><ChoiceQuestion><Question/></ChoiceQuestion></Questions></MatrixQuestion></Questions>"
      "</Section></Survey></Consensus>";
  const StepRun run(30, survey);
  // This second pass must find Comments everywhere and add nothing.
  Upgrade::GetUpgradeCaseHandler(30)(run.Doc(), nullptr);
  // Four questions, one Comments each: three added and one kept.
  run.Verify({"//Comments", "#4"}, "step 30");
  // The existing text must survive, which a replaced element would lose.
  run.Verify({"//Section/Question[2]/Comments", "c"}, "step 30");
  // Step 24 changes nothing.
  const StepRun nothing(24, survey);
  run.Verify({"//Comments", "#4"}, "step 24");
  // The one original Comments is still alone, so step 24 has not added the fields that step 30
  // does.
  nothing.Verify({"//Comments", "#1"}, "step 24");
}

}  // namespace
