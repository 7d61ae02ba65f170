// A form typed from the focus it opens with, without a click: the first field has the page's
// focus as well as the caret, so Tab goes on from it and every value typed lands where the
// caret shows and is kept there. Typed through the X server at full speed with every core
// busy, into a new form made from its template and into one reopened from the tree, and
// read back from the saved file.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "lv/dialogs/NewViewDialog.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/testkit/DisplayTestKit.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace opening_focus {

using e2e::Utf8;
using Rows = std::vector<std::vector<std::string>>;

// How the form's view opens: made from its template by File > New > Form, or saved, the
// program started again and its tree node double-clicked.
enum class EOpen { kNew, kReopened };

// A form of the installed templates: the one-value fields in Tab order (rich text among them
// by name), its data table's fields in a row's order, the rows it starts with and how many
// the test types.
struct FormCase {
  const char* name;
  const char16_t* templ;
  const char16_t* node;  // the tree node the new form gets
  EOpen open;
  std::vector<std::string> fields;
  std::vector<std::string> richText;
  const char* table;
  std::vector<std::string> columns;
  int templateRows, typedRows;
};

void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }

// The value typed into a one-value field: its name with a mark of the test; a date field
// takes a date.
std::string FieldValue(const std::string& field) {
  if (field.find("Date") != std::string::npos) return field == "StartDate" ? "2/2/2026" : "7/31/2026";
  return field + " w7";
}
std::string CellValue(int row, int column) { return "R" + std::to_string(row) + "C" + std::to_string(column); }

// The text of `text` from `from` to `close` (to the end without one).
std::string Between(const std::string& text, size_t from, const std::string& close) {
  const size_t end = text.find(close, from);
  return end == std::string::npos ? text.substr(from) : text.substr(from, end - from);
}
// The content of the first element `<Field name="name" ...>` in `xml`; "<none>" without one.
std::string FieldIn(const std::string& xml, const std::string& name) {
  const size_t field = xml.find("<Field name=\"" + name + "\"");
  const size_t close = field == std::string::npos ? field : xml.find('>', field);
  if (close == std::string::npos) return "<none>";
  return xml[close - 1] == '/' ? "" : Between(xml, close + 1, "</Field>");
}

// Opens a form's view as a user does, on a real display.
class FormOpening : public e2e::E2eTest {
 protected:
  void SetUp() override {
    LV_SKIP_OFF_REAL_DISPLAY();
    E2eTest::SetUp();
  }
  // File > New > Form, the template chosen in the list with the keys, and Return.
  void NewForm(const char16_t* templ) {
    std::string chosen = "<the dialog did not open>";
    vcltest::ExpectModal(u"TNewViewDialog", [&](vcl::TCustomForm& form) {
      auto& dialog = static_cast<TNewViewDialog&>(form);
      // The window manager gives the dialog the keyboard in its own time.
      vcltest::WaitOnDisplay([&] { return vcltest::QtFocusedControl() == dialog.lvTemplates; }, "the list's focus");
      for (int i = 0; i < 40; ++i) {
        vcl::TListItem* selected = dialog.lvTemplates->Selected();
        chosen = selected ? Utf8(selected->Caption()) : "<none>";
        if (selected && selected->Caption() == templ) break;
        PressKey(vcl::VK_DOWN);
      }
      PressKey(vcl::VK_RETURN);
    });
    ClickMenuPath(u"File", {u"New", u"Form"});
    ASSERT_EQ(chosen, Utf8(templ));
  }
  // The form's view opened as asked, its first field given the focus the view opens with.
  void OpenForm(const char16_t* templ, const char16_t* node, EOpen open) {
    NewForm(templ);
    if (open == EOpen::kReopened) {
      PressKey('S', vcl::ssCtrl);
      ASSERT_TRUE(Exit());
      Reopen();
      ASSERT_TRUE(vcltest::WaitUntilManaged(Main()));
      DoubleClickTreeNode(node);
    }
    ASSERT_NE(dynamic_cast<THtmlView*>(ActiveView()), nullptr) << "the form shows its page";
    vcltest::WaitOnDisplay([] { return false; }, 1500);  // the view's start-up work runs meanwhile
  }
};

class OpeningFocus : public FormOpening, public testing::WithParamInterface<FormCase> {
 protected:
  void OpenForm() {
    const FormCase& c = GetParam();
    FormOpening::OpenForm(c.templ, c.node, c.open);
  }
  // The typing: each one-value field and Tab, then the rows, Tab between cells; at the end
  // of a row Tab while the form has a row below, Return from its last row on, which adds one.
  vcltest::ScreenTypist Typing() const {
    const FormCase& c = GetParam();
    vcltest::ScreenTypist typist(0);
    for (const std::string& field : c.fields) typist.Type(FieldValue(field)).Key("Tab");
    for (int r = 1; r <= c.typedRows; ++r) {
      for (int col = 1; col <= static_cast<int>(c.columns.size()); ++col) {
        if (col > 1) typist.Key("Tab");
        typist.Type(CellValue(r, col));
      }
      if (r < c.templateRows)
        typist.Key("Tab");
      else if (r < c.typedRows)
        typist.Key("Return");
    }
    return typist;
  }
  // The saved project's form whose table's last cell holds what the test typed last.
  std::string SavedForm() {
    const std::string xml = SavedDocument();
    const FormCase& c = GetParam();
    const std::string mark = ">" + CellValue(c.typedRows, static_cast<int>(c.columns.size())) + "<";
    for (size_t at = xml.find("<Name>data-xml</Name>"); at != std::string::npos;
         at = xml.find("<Name>data-xml</Name>", at + 1)) {
      const size_t data = xml.find("<![CDATA[", at);
      if (data == std::string::npos) break;
      const std::string form = Between(xml, data, "]]>");
      if (form.find(mark) != std::string::npos) return form;
    }
    return {};
  }
  static Rows SavedRows(const std::string& form, const FormCase& c) {
    Rows rows;
    const size_t table = form.find("<DataTable id=\"" + std::string(c.table) + "\"");
    const size_t body = table == std::string::npos ? table : form.find("<Body>", table);
    if (body == std::string::npos) return rows;
    const std::string cells = Between(form, body, "</Body>");
    for (size_t row = cells.find("<Row"); row != std::string::npos; row = cells.find("<Row", row + 1)) {
      const std::string text = Between(cells, row, "</Row>");
      std::vector<std::string>& values = rows.emplace_back();
      for (const std::string& column : c.columns) values.push_back(FieldIn(text, column));
    }
    return rows;
  }
  static std::string Shown(const Rows& rows) {
    std::string all;
    for (const std::vector<std::string>& row : rows) {
      for (const std::string& text : row) all += "[" + text + "]";
      all += "\n";
    }
    return all;
  }
};

TEST_P(OpeningFocus, EveryValueTypedWithoutAClickIsKeptInItsPlace) {
  const FormCase& c = GetParam();
  Start();
  ASSERT_TRUE(vcltest::WaitUntilManaged(Main()));
  OpenForm();
  if (HasFatalFailure()) return;
  {
    vcltest::EveryCoreBusy load;
    EXPECT_TRUE(vcltest::TypeWhileDelivering(Typing(), 1500));
  }
  // (A parameter's test name holds a slash: the picture is named here.)
  vcltest::SaveScreenshot(Main(), "e2e-OpeningFocus-" + std::string(c.name) + "-typed.png");
  PressKey('S', vcl::ssCtrl);
  const std::string form = SavedForm();
  ASSERT_FALSE(form.empty()) << "no saved form holds the last value typed";
  for (const std::string& field : c.fields) {
    const std::string saved = FieldIn(form, field);
    if (std::find(c.richText.begin(), c.richText.end(), field) != c.richText.end())
      EXPECT_NE(saved.find(FieldValue(field)), std::string::npos) << field << ": " << saved;
    else if (field.find("Date") == std::string::npos)
      EXPECT_EQ(saved, FieldValue(field)) << field;
    else
      EXPECT_FALSE(saved.empty()) << field << " keeps its date";
  }
  Rows typed;
  for (int r = 1; r <= c.typedRows; ++r) {
    std::vector<std::string>& row = typed.emplace_back();
    for (int col = 1; col <= static_cast<int>(c.columns.size()); ++col) row.push_back(CellValue(r, col));
  }
  Rows saved = SavedRows(form, c);
  if (saved.size() > typed.size()) saved.resize(typed.size());
  EXPECT_EQ(saved, typed) << "saved:\n" << Shown(SavedRows(form, c));
  EXPECT_TRUE(Exit());
}

const std::vector<std::string> kSipocColumns = {"Supplier", "Input", "ProcessStep", "Output", "Customer"};
const std::vector<std::string> kStakeholderColumns = {"Stakeholder", "Role",     "Influence", "Current",
                                                      "Needed",      "Concerns", "Action"};
const std::vector<std::string> kCharterFields = {"ProjectName",  "ProjectLeader", "Sponsor",          "ProcessOwner",
                                                 "StartDate",    "TargetDate",    "ProblemStatement", "GoalStatement",
                                                 "BusinessCase", "InScope",       "OutOfScope"};
const std::vector<std::string> kCharterRichText = {"ProblemStatement", "GoalStatement", "BusinessCase", "InScope",
                                                   "OutOfScope"};
const std::vector<std::string> kTeamColumns = {"MemberName", "MemberRole", "MemberTime"};

// clang-format off
const FormCase kForms[] = {
    {"NewSipoc", u"SIPOC", u"SIPOC 1", EOpen::kNew, {"ProcessName", "ProcessStart", "ProcessEnd"}, {},
     "67C9AB75-77C6-5DFA-A696-BDB9CDA39E31", kSipocColumns, 6, 20},
    {"ReopenedSipoc", u"SIPOC", u"SIPOC 1", EOpen::kReopened, {"ProcessName", "ProcessStart", "ProcessEnd"}, {},
     "67C9AB75-77C6-5DFA-A696-BDB9CDA39E31", kSipocColumns, 6, 20},
    {"NewStakeholderAnalysis", u"Stakeholder Analysis", u"Stakeholder Analysis", EOpen::kNew, {}, {},
     "D4E3ADE1-F536-57E1-AB9B-E9D10865E71E", kStakeholderColumns, 5, 20},
    {"ReopenedStakeholderAnalysis", u"Stakeholder Analysis", u"Stakeholder Analysis", EOpen::kReopened, {}, {},
     "D4E3ADE1-F536-57E1-AB9B-E9D10865E71E", kStakeholderColumns, 5, 20},
    {"NewCharter", u"Project Charter", u"Project Charter 1", EOpen::kNew, kCharterFields, kCharterRichText,
     "76A5F5E2-F55F-5046-85D2-FC7C4216B928", kTeamColumns, 3, 3},
    {"ReopenedCharter", u"Project Charter", u"Project Charter 1", EOpen::kReopened, kCharterFields, kCharterRichText,
     "76A5F5E2-F55F-5046-85D2-FC7C4216B928", kTeamColumns, 3, 3},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Forms, OpeningFocus, testing::ValuesIn(kForms),
                         [](const testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

// A form whose first field opens holding a value (the template's default, the project's
// name): what is typed at once replaces it, as after Tab into a field, and goes nowhere
// else. The mark must stand alone wherever the saved project holds it.
struct PrefilledCase {
  const char* name;
  const char16_t* templ;
  const char16_t* node;
  EOpen open;
  const char* field;
};
void PrintTo(const PrefilledCase& c, std::ostream* out) { *out << c.name; }

class PrefilledFirstField : public FormOpening, public testing::WithParamInterface<PrefilledCase> {};

TEST_P(PrefilledFirstField, TypingAtOnceReplacesTheValue) {
  const PrefilledCase& c = GetParam();
  Start();
  ASSERT_TRUE(vcltest::WaitUntilManaged(Main()));
  OpenForm(c.templ, c.node, c.open);
  if (HasFatalFailure()) return;
  vcltest::ScreenTypist typist(0);
  typist.Type("Mark01").Key("Tab");
  EXPECT_TRUE(vcltest::TypeWhileDelivering(typist, 1500));
  vcltest::SaveScreenshot(Main(), "e2e-PrefilledFirstField-" + std::string(c.name) + "-typed.png");
  PressKey('S', vcl::ssCtrl);
  const std::string xml = SavedDocument();
  int found = 0;
  for (size_t at = xml.find("Mark01"); at != std::string::npos; at = xml.find("Mark01", at + 1), ++found)
    EXPECT_EQ(xml.substr(at, 7), "Mark01<") << "saved as \"" << Between(xml, at, "<") << "\"";
  EXPECT_GT(found, 0) << "the mark was not saved";
  std::vector<std::string> values;
  const std::string name = "<Field name=\"" + std::string(c.field) + "\"";
  for (size_t at = xml.find(name); at != std::string::npos; at = xml.find(name, at + 1))
    values.push_back(FieldIn(xml.substr(at), c.field));
  EXPECT_NE(std::find(values.begin(), values.end(), "Mark01"), values.end())
      << c.field << " holds " << testing::PrintToString(values);
  EXPECT_TRUE(Exit());
}

// clang-format off
const PrefilledCase kPrefilled[] = {
    {"NewPughMatrix", u"Pugh Matrix", u"Pugh Matrix", EOpen::kNew, "Baseline"},
    {"ReopenedPughMatrix", u"Pugh Matrix", u"Pugh Matrix", EOpen::kReopened, "Baseline"},
    {"NewLessonsLearned", u"Lessons Learned", u"Lessons Learned", EOpen::kNew, "ProjectName"},
    {"ReopenedLessonsLearned", u"Lessons Learned", u"Lessons Learned", EOpen::kReopened, "ProjectName"},
    {"NewCharter", u"Project Charter", u"Project Charter 1", EOpen::kNew, "ProjectName"},
    {"ReopenedCharter", u"Project Charter", u"Project Charter 1", EOpen::kReopened, "ProjectName"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Forms, PrefilledFirstField, testing::ValuesIn(kPrefilled),
                         [](const testing::TestParamInfo<PrefilledCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace opening_focus
