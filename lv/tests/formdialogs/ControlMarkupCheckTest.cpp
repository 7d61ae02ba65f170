// An outside parser (html5lib) reads the markup the property dialogs build: one control
// element each, with its "clv:" attributes, and texts holding quotes, "&" and "<" read
// back as they were typed.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/formulas/FormulaText.h"
#include "lv/formdialogs/CheckBoxPropertiesDialog.h"
#include "lv/formdialogs/DatePickerPropertiesDialog.h"
#include "lv/formdialogs/FormulaPropertiesDialog.h"
#include "lv/formdialogs/ListBoxPropertiesDialog.h"
#include "lv/formdialogs/TextBoxPropertiesDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "platform/base/Utf.h"
#include "testkit/TestFiles.h"

namespace {

// One parsed control: its tag and its "clv:" attributes.
struct ParsedControl {
  // The element name that follows "control " in the script's output.
  std::string tag;
  // The tests read this with at(), which throws on a missing name, so an attribute the dialog
  // failed to write fails the test.
  std::map<std::string, std::string> attributes;
};

// Takes markup from a dialog to an outside parser and back. Each test fills a dialog without
// showing it, collects its markup and hands it to Parse, which writes one page per markup, runs
// the script over all of them and rebuilds the controls from its line output. Pages come back in
// the order of the markups, so the tests match them by index. Each test calls HaveHtml5lib first
// and returns early without the parser.
class ControlMarkupCheckTest : public lvtest::DataDialogTest {
 protected:
  // The controls the outside parser finds in each markup, page by page.
  static std::vector<std::vector<ParsedControl>> Parse(const std::vector<std::u16string>& markups) {
    const std::string folder = lvtest::FreshFolder("control-markup");
    std::string command = "/usr/bin/python3 " + lvtest::ShellQuoted(lvtest::DataFile("formdialogs/control_markup.py"));
    int page = 0;
    for (const std::u16string& markup : markups) {
      const std::string path = folder + std::to_string(page++) + ".html";
      // The stream is a temporary, closed at the end of this statement, so the page is complete
      // before the script runs. Binary mode keeps the UTF-8 bytes as they are.
      std::ofstream(path, std::ios::binary)
          << "<!DOCTYPE html><html><body>" << platform::ToUtf8(markup) << "</body></html>";
      // All pages go into one run, and the order of these arguments fixes the order of the
      // results.
      command += " " + lvtest::ShellQuoted(path);
    }
    const lvtest::CommandResult result = lvtest::RunCommand(command);
    EXPECT_EQ(result.status, 0) << result.output;
    // One page is open from the start and each "#end" opens the next, so two markups give three
    // entries, the last of them empty and dropped after the loop.
    std::vector<std::vector<ParsedControl>> pages(1);
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
      if (line == "#end") {
        pages.emplace_back();
      } else if (line.rfind("control ", 0) == 0) {
        // The prefix is eight characters long, so "control span" yields "span". The attribute
        // lines that follow belong to this control.
        pages.back().push_back({line.substr(8), {}});
      } else if (const size_t tab = line.find('\t'); tab != std::string::npos && !pages.back().empty()) {
        // "text" is the element's text content; every other name is an attribute.
        pages.back().back().attributes[line.substr(0, tab)] = line.substr(tab + 1);
      }
    }
    // If the script stops before its first "#end", this leaves no pages, and the size checks in
    // the tests stop them before they index anything.
    pages.pop_back();
    return pages;
  }
  static bool HaveHtml5lib() {
    if (lvtest::RunCommand("/usr/bin/python3 -c 'import html5lib'").status == 0) return true;
    lvtest::ReportMissingTool("python3 with html5lib (python3-html5lib)");
    return false;
  }
};

TEST_F(ControlMarkupCheckTest, TheFormulaControlReadsBackWithItsFormulaNameAndFormat) {
  if (!HaveHtml5lib()) return;
  // The formula holds double quotes, apostrophes, "&" and "<", each of which can break or change
  // an attribute value that isn't escaped properly.
  const char16_t* formula = u"CONCATENATE(\"a&b\",\"<c>\",\"'q'\")";
  std::vector<std::u16string> markups;
  for (int dataType : {TFormulaPropertiesDialog::kNumeric, TFormulaPropertiesDialog::kText}) {
    TFormulaPropertiesDialog dialog(vcl::Application);
    dialog.SetControlName(u"Total");
    dialog.cbDataType->SetItemIndex(dataType);
    dialog.mleFormula->SetText(formula);
    dialog.SetControlWidth(u"150px");
    markups.push_back(dialog.GetHtml());
  }
  const auto pages = Parse(markups);
  // A wrong number of pages must end the test here, since the code below indexes both lists.
  ASSERT_EQ(pages.size(), 2u);
  for (size_t i = 0; i < pages.size(); ++i) {
    ASSERT_EQ(pages[i].size(), 1u) << platform::ToUtf8(markups[i]);
    const ParsedControl& control = pages[i][0];
    EXPECT_EQ(control.tag, "span");
    EXPECT_EQ(control.attributes.at("clv:control"), "formula");
    EXPECT_EQ(control.attributes.at("clv:controlname"), "Total");
    // The attribute holds the raw form of the formula rather than the text typed, so the
    // expectation is converted the same way.
    EXPECT_EQ(control.attributes.at("clv:formula"), platform::ToUtf8(FormulaUserToRaw(formula)));
    // Searching from the end but only at position 0 tests for a prefix. A number format is
    // expected for both data types, Text included.
    EXPECT_EQ(control.attributes.at("clv:format").rfind("type:number;", 0), 0u);
  }
  EXPECT_EQ(pages[0][0].attributes.at("clv:datatype"), "decimal");
  EXPECT_EQ(pages[1][0].attributes.at("clv:datatype"), "text");
}

// The proxy escapes the name as an attribute value itself: the dialog escapes only the
// label's text, so neither reads back with its characters escaped twice.
TEST_F(ControlMarkupCheckTest, TheCheckBoxReadsBackWithNameLabelAndValuesAsTyped) {
  if (!HaveHtml5lib()) return;
  TCheckBoxPropertiesDialog dialog(vcl::Application);
  dialog.SetControlName(u"A&B");
  dialog.ebDisplayName->SetText(u"Say \"hi\" & <bye>");
  dialog.ebValueChecked->SetText(u"\"yes\" & <sure>");
  dialog.ebValueUnchecked->SetText(u"no'");
  const std::u16string html = dialog.GetHtml();
  const auto pages = Parse({html});
  ASSERT_EQ(pages.size(), 1u);
  // The input inside the span carries a clv:control of its own, so one check box reads back as two
  // controls, the span first.
  ASSERT_EQ(pages[0].size(), 2u) << "the span and its input: " << platform::ToUtf8(html);
  const ParsedControl& control = pages[0][0];
  EXPECT_EQ(control.tag, "span");
  EXPECT_EQ(control.attributes.at("clv:control"), "check");
  EXPECT_EQ(control.attributes.at("clv:controlname"), "A&B") << platform::ToUtf8(html);
  EXPECT_EQ(control.attributes.at("clv:datatype"), "text");
  EXPECT_EQ(control.attributes.at("clv:value-checked"), "\"yes\" & <sure>");
  EXPECT_EQ(control.attributes.at("clv:value-unchecked"), "no'");
  EXPECT_EQ(control.attributes.at("text"), "Say \"hi\" & <bye>") << platform::ToUtf8(html);
  EXPECT_EQ(pages[0][1].attributes.at("clv:control"), "checkbutton");
}

TEST_F(ControlMarkupCheckTest, TheDateControlReadsBackWithItsQuotedFormat) {
  if (!HaveHtml5lib()) return;
  TDatePickerPropertiesDialog dialog(vcl::Application);
  dialog.ebName->SetText(u"Due");
  // The entry is chosen by position, so the format expected below depends on the order of the
  // list.
  dialog.lbDateFormat->SetItemIndex(5);
  const std::u16string html = dialog.GetHtml();
  const auto pages = Parse({html});
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 1u) << platform::ToUtf8(html);
  EXPECT_EQ(pages[0][0].attributes.at("clv:control"), "date");
  EXPECT_EQ(pages[0][0].attributes.at("clv:controlname"), "Due");
  // The apostrophes around the commas belong to the format and must survive in the attribute,
  // whichever quotes enclose it.
  EXPECT_EQ(pages[0][0].attributes.at("clv:date-format"), "ddd','MMMM dd','yyyy") << platform::ToUtf8(html);
}

// Plain and rotated: a rotated text keeps its value and display text in attributes, a
// plain one shows the display text as content; the custom list is stored unescaped.
TEST_F(ControlMarkupCheckTest, TheTextBoxReadsBackPlainAndRotated) {
  if (!HaveHtml5lib()) return;
  const char16_t* value = u"Say \"hi\" & <bye> 'q'";
  std::vector<std::u16string> markups;
  // The plain box comes first, so page 0 is the plain one and page 1 the rotated one in the checks
  // below.
  for (bool rotate : {false, true}) {
    TTextBoxPropertiesDialog dialog(vcl::Application);
    dialog.ebName->SetText(u"Note");
    dialog.ebDefaultValue->SetText(value);
    dialog.xbRotateText->SetChecked(rotate);
    dialog.quickFill->cbQuickFill->SetItemIndex(2);  // the custom list, outside a repeating row
    // Each line ends in a carriage return, and each end becomes a semicolon, the last one too:
    // three lines are stored as "custom:a&b;<c>;" and then "d" in its quotes with a final
    // semicolon.
    dialog.quickFill->mmQuickFillCustomList->SetText(u"a&b\r<c>\r\"d\"\r");
    markups.push_back(dialog.GetHtml());
  }
  const auto pages = Parse(markups);
  ASSERT_EQ(pages.size(), 2u);
  for (size_t i = 0; i < pages.size(); ++i) {
    ASSERT_EQ(pages[i].size(), 1u) << platform::ToUtf8(markups[i]);
    const ParsedControl& control = pages[i][0];
    EXPECT_EQ(control.tag, "span");
    EXPECT_EQ(control.attributes.at("clv:control"), i == 0 ? "text" : "rotatedtext");
    EXPECT_EQ(control.attributes.at("clv:controlname"), "Note");
    EXPECT_EQ(control.attributes.at("clv:datatype"), "text");
    EXPECT_EQ(control.attributes.at("clv:default-value"), platform::ToUtf8(value)) << platform::ToUtf8(markups[i]);
    EXPECT_EQ(control.attributes.at("clv:quick-fill"), "custom:a&b;<c>;\"d\";");
  }
  EXPECT_EQ(pages[0][0].attributes.at("text"), platform::ToUtf8(value)) << platform::ToUtf8(markups[0]);
  EXPECT_EQ(pages[1][0].attributes.at("clv:display-value"), platform::ToUtf8(value)) << platform::ToUtf8(markups[1]);
  // The rotated box must have no text content, or the value would be there twice.
  EXPECT_EQ(pages[1][0].attributes.at("text"), "");
}

// Every kind of choice control: one control element, its items' texts as typed, and for
// an option group one option button per item.
TEST_F(ControlMarkupCheckTest, TheChoiceControlsReadBackWithTheirItemsAsTyped) {
  if (!HaveHtml5lib()) return;
  const char16_t* item = u"Say \"hi\" & <bye>";
  std::vector<std::u16string> markups;
  // The order must match the kinds array below, and the two that become a select element have to
  // stay ahead of the option group.
  for (const auto kind : {CFormListBoxProxy::eListBox, CFormListBoxProxy::eDropDown, CFormListBoxProxy::eOptionGroup}) {
    TListBoxPropertiesDialog dialog(vcl::Application);
    dialog.SetListType(kind);
    dialog.SetControlName(u"A&B");
    // The cells can be filled only once the row exists; the choice is the text shown and the value
    // is stored apart from it.
    dialog.gvListItems->AddRow();
    dialog.gvListItems->SetCells(TListBoxPropertiesDialog::kColChoice, 0, item);
    dialog.gvListItems->SetCells(TListBoxPropertiesDialog::kColValue, 0, u"v\"<1>");
    markups.push_back(dialog.GetListHtml());
  }
  const auto pages = Parse(markups);
  ASSERT_EQ(pages.size(), 3u);
  const char* kinds[] = {"list", "dropdown", "optiongroup"};
  for (size_t i = 0; i < pages.size(); ++i) {
    // Only emptiness is checked for every kind, since the option group yields more than one
    // control.
    ASSERT_FALSE(pages[i].empty()) << platform::ToUtf8(markups[i]);
    const ParsedControl& control = pages[i][0];
    EXPECT_EQ(control.tag, i < 2 ? "select" : "span");
    EXPECT_EQ(control.attributes.at("clv:control"), kinds[i]);
    EXPECT_EQ(control.attributes.at("clv:controlname"), "A&B") << platform::ToUtf8(markups[i]);
    // With a single item, the control's whole text content is that item's text.
    EXPECT_EQ(control.attributes.at("text"), platform::ToUtf8(item)) << platform::ToUtf8(markups[i]);
  }
  ASSERT_EQ(pages[2].size(), 2u) << "the group and its one button";
  EXPECT_EQ(pages[2][1].attributes.at("clv:control"), "optionbutton");
}

}  // namespace
