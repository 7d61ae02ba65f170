/*
 * Checks steps 54 to 57, which turn plain text into HTML, thin out non-breaking blanks and adjust
 * brainstorm shapes and one document name. Builders place a text where a step looks for it: in a
 * task's comments or in a custom data value described by a catalog entry. Their arguments are
 * pasted into the XML as they are, so callers pass text that is already escaped.
 */
#include <gtest/gtest.h>

#include "upgrade/tests/StepTestSupport.h"

namespace {

using namespace upgradetest;

std::string TaskComment(const std::string& text) {
  return "<TaskDocument><Tasks><Task><Comments>" + text + "</Comments></Task></Tasks></TaskDocument>";
}

// Type and name together link a catalog entry to a data item, and the control type tells whether
// its values count as memo text.
std::string Catalog(const std::string& type, const std::string& name, const char* control) {
  return "<CustomCatalogItems><CustomCatalogItem><ItemType>" + type +
         "</ItemType><CatalogPropertys><CatalogProperty>"
         "<Name>" +
         name + "</Name><ControlType>" + control +
         "</ControlType></CatalogProperty></CatalogPropertys>"
         "</CustomCatalogItem></CustomCatalogItems>";
}

std::string DataItem(const std::string& type, const std::string& name, const std::string& value) {
  return "<DataDocument><CustomDataItems><CustomDataItem><ItemType>" + type +
         "</ItemType><CustomDataPropertys>"
         "<CustomDataProperty><Name>" +
         name + "</Name><Value>" + value +
         "</Value></CustomDataProperty>"
         "</CustomDataPropertys></CustomDataItem></CustomDataItems></DataDocument>";
}

TEST(UpgradeSteps54To57Test, PlainTextBecomesHtml) {
  // The left side is XML source, the right side the text read back. Stored "x&lt;y" is the text
  // x<y, which comes out encoded as HTML. The carriage return is written as &#13; because an XML
  // parser would normalise a literal one away, and the pair gives a single break. Text that
  // already contains an entity, as in the seventh row, is left alone, including its bare "<".
  const std::vector<std::pair<std::string, std::string>> texts = {
      // clang-format off
      {"x&lt;y", "x&lt;y"},           {"AT&amp;T", "AT&amp;T"},    {"a-b", "a&minus;b"},
      {"a  b", "a&nbsp; b"},         {"a b", "a b"},             {"l1&#13;\nl2", "l1<br/>l2"},
      {"&amp;amp; &lt;", "&amp; <"}, {"", ""},
      // clang-format on
  };
  for (const auto& [stored, expected] : texts)
    RunStepCases({{"task comment", 54, TaskComment(stored), {{"//Task/Comments", expected}}}});
  // Just the value whose catalog entry has control type 4 is converted. The type name contains
  // both kinds of quote, so a lookup cannot simply put it between quotes in an XPath. The last
  // task is outside a TaskDocument and keeps its text.
  RunStepCases({
      {"memo values only",
       54,
       Catalog("T'\"", "Memo", "4") + Catalog("T'\"", "Line", "1") + DataItem("T'\"", "Memo", "a&lt;b") +
           DataItem("T'\"", "Line", "a&lt;b") + DataItem("Other", "Memo", "a&lt;b") +
           "<Task><Comments>x&lt;y</Comments></Task>",
       {{"//DataDocument[1]//Value", "a&lt;b"},
        {"//DataDocument[2]//Value", "a<b"},
        {"//DataDocument[3]//Value", "a<b"},
        {"/Package/Task/Comments", "x<y"}}},
  });
}

TEST(UpgradeSteps54To57Test, SingleBlanksAndNames) {
  // An &nbsp; becomes a blank unless a blank or another &nbsp; follows it. In "a&nbsp;&nbsp;b" the
  // first is followed by the second and stays, while the second is followed by b and changes,
  // giving "a&nbsp; b".
  const std::vector<std::pair<std::string, std::string>> blanks = {
      {"a&nbsp;b", "a b"},
      {"a&nbsp;", "a "},
      {"a&nbsp;&nbsp;b", "a&nbsp; b"},
      {"a&nbsp; b", "a&nbsp; b"},
      {"a&nbsp;&nbsp; b", "a&nbsp;&nbsp; b"},
      {"plain", "plain"},
      {"&nbsp;", " "},
  };
  for (const auto& [text, expected] : blanks) EXPECT_EQ(Upgrade::RestoreSingleBlanks(text), expected) << text;
  // In step 55 a shape loses its vertical sizing when its Tag is 1 and it has no background image;
  // the second shape has an image and the third another Tag. Step 57 compares the name with exact
  // case, so "data store" is kept.
  RunStepCases({
      {"free text", 56, TaskComment("a&amp;nbsp;b"), {{"//Task/Comments", "a b"}}},
      {"brainstorm shapes",
       55,
       Storage("Brainstorm", "diagram-xml",
               "<g><Shape SizeableY='-1' Tag='1'/><Shape SizeableY='-1' Tag='1'><Background><Image><Data/></Image>"
               "</Background></Shape><Shape SizeableY='-1' Tag='2'/></g>"),
       {{"//Shape[1]/@SizeableY", "0", "//Data"},
        {"//Shape[2]/@SizeableY", "-1", "//Data"},
        {"//Shape[3]/@SizeableY", "-1", "//Data"}}},
      {"data store",
       57,
       "<Project><DataDocument><DataDocument><Document><Name>Data Store</Name></Document></DataDocument></DataDocument>"
       "</Project>",
       {{"//Document/Name", "Process Map Data"}}},
      {"data store in another case",
       57,
       "<Project><DataDocument><DataDocument><Document><Name>data store</Name></Document></DataDocument></DataDocument>"
       "</Project>",
       {{"//Document/Name", "data store"}}},
  });
}

}  // namespace
