// The page's elements as a screen reader gets them from the browser's server window: text,
// links and form fields in document order, each field named by its label, its title or
// the text before it, with its value and state; pressing a link clicks it; headings with
// their levels and tables holding their rows and cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"

using namespace vcl;
using namespace vcltest;

namespace {

class PageAccessibility : public VclTest {
 protected:
  void Show(const std::string& markup) {
    form = new TForm(Application);
    form->SetBounds(0, 0, 600, 400);
    browser = new TCppWebBrowser(form);
    browser->SetParent(form);
    browser->SetAlign(alClient);
    form->Show();
    browser->Browser().Load(markup, u"res://lumivane/page.htm", true);
  }
  IAccessibleParts& Parts() { return *browser->ServerWindow()->AccessibleParts(); }
  TForm* form = nullptr;
  TCppWebBrowser* browser = nullptr;
};

TEST_F(PageAccessibility, TextLinksAndFieldsComeInDocumentOrderWithTheirNamesValuesAndStates) {
  Show(
      "<body><h1>Order</h1><p>Customer: <input id=c value='Ann'></p>"
      "<label for=q>Quantity</label><input id=q value='3'>"
      "<input type=checkbox id=g checked title='Gift wrap'>"
      "<input type=password id=p value='secret'>"
      "<select id=s><option>Air</option><option selected>Sea</option></select>"
      "<span contenteditable=true id=n>Leave at the door</span>"
      "<a href='next.htm'>Next page</a><span onclick='go()'>Help</span>"
      "<input type=hidden value=x><script>function go() {}</script></body>");
  struct Row {
    TAccessibleRole role;
    std::u16string name, value;
    unsigned states;  // that must be set
  };
  const std::vector<Row> expected = {
      {arHeading, u"Order", u"", asNone},  // holds its text
      {arStaticText, u"Order", u"", asNone},
      {arStaticText, u"Customer:", u"", asNone},
      {arEdit, u"Customer", u"Ann", asEditable | asFocusable},  // the text before it
      {arStaticText, u"Quantity", u"", asNone},
      {arEdit, u"Quantity", u"3", asEditable},                   // its label
      {arCheckBox, u"Gift wrap", u"", asChecked | asCheckable},  // its title
      {arEdit, u"", u"", asPassword},                            // never the password's text; no text before it
      {arComboBox, u"", u"Sea", asHasPopup},
      {arEdit, u"", u"Leave at the door", asEditable},
      {arLink, u"Next page", u"", asFocusable},
      {arLink, u"Help", u"", asNone},  // clickable by its handler
  };
  ASSERT_EQ(Parts().PartCount(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    const TAccessibleInfo part = Parts().Part(static_cast<int>(i));
    SCOPED_TRACE("part " + std::to_string(i) + " " + platform::ToUtf8(part.name));
    EXPECT_EQ(part.role, expected[i].role);
    EXPECT_EQ(platform::ToUtf8(part.name), platform::ToUtf8(expected[i].name));
    EXPECT_EQ(platform::ToUtf8(part.value), platform::ToUtf8(expected[i].value));
    EXPECT_EQ(part.states & expected[i].states, expected[i].states);
    EXPECT_GT(part.bounds.Width(), 0);
  }
}

TEST_F(PageAccessibility, FocusingAFieldMakesItTheFocusedPartAndPressingALinkClicksIt) {
  Show("<body><input id=a><input id=b><a href='#' onclick='document.title=\"clicked\"'>Go</a></body>");
  EXPECT_EQ(Parts().FocusedPart(), -1);
  EXPECT_EQ(Parts().FocusedBounds(), std::nullopt) << "the page itself has the focus";
  ASSERT_TRUE(Parts().DoPartAction(1, aaFocus));
  EXPECT_EQ(Parts().FocusedPart(), 1);
  EXPECT_EQ(Parts().FocusedBounds(), Parts().Part(1).bounds);
  EXPECT_TRUE(Parts().Part(1).states & asFocused);
  EXPECT_FALSE(Parts().DoPartAction(0, aaPress)) << "a text field is not pressed";
  ASSERT_TRUE(Parts().DoPartAction(2, aaPress));
  EXPECT_EQ(platform::ToUtf8(browser->LocationName()), "clicked");
}

// The page's structure: headings by tag or role with their levels, a table's rows and cells
// at their columns (spans counted), its header cells, a layout table left out, and a
// clickable element named by its label and of the role it says.
TEST_F(PageAccessibility, HeadingsAndTablesHoldWhatLiesInThemAndALabelNamesAButton) {
  Show(
      "<body><h2>Tasks</h2><div role=heading aria-level=3>Late</div>"
      "<table id=t><tr><th>Subject</th><th>Owner</th></tr>"
      "<tr><td colspan=2><a href='#'>Plan</a></td></tr><tr><th>Due</th><td>May</td></tr></table>"
      "<table role=presentation><tr><td>Laid out</td></tr></table>"
      "<span onclick='f()' role=button title=Collapse aria-label='Collapse Tasks'>^</span>"
      "<script>function f() {}</script></body>");
  IAccessibleParts& parts = Parts();
  auto find = [&](TAccessibleRole role, std::u16string_view name) {
    for (int i = 0; i < parts.PartCount(); ++i)
      if (parts.Part(i).role == role && parts.Part(i).name == name) return i;
    return -1;
  };
  const int h2 = find(arHeading, u"Tasks"), h3 = find(arHeading, u"Late");
  ASSERT_GE(h2, 0);
  ASSERT_GE(h3, 0);
  EXPECT_EQ(parts.Part(h2).level, 2);
  EXPECT_EQ(parts.Part(h3).level, 3);
  ASSERT_EQ(parts.ChildPartCount(h2), 1);
  EXPECT_EQ(parts.Part(parts.ChildPart(h2, 0)).role, arStaticText) << "the heading holds its text";

  int table = -1;
  for (int i = 0; i < parts.PartCount() && table < 0; ++i)
    if (parts.Part(i).role == arTable) table = i;
  ASSERT_GE(table, 0);
  int rows = 0, columns = 0;
  ASSERT_TRUE(parts.PartTableSize(table, rows, columns));
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(columns, 2);
  EXPECT_EQ(parts.ChildPartCount(table), 3) << "the table holds its rows";
  struct Cell {
    int row, column;
    TAccessibleRole role;
    std::u16string name;
  };
  for (const Cell& c : {Cell{0, 0, arColumnHeader, u"Subject"}, Cell{0, 1, arColumnHeader, u"Owner"},
                        Cell{1, 0, arCell, u"Plan"}, Cell{1, 1, arCell, u"Plan"},  // one cell over both columns
                        Cell{2, 0, arRowHeader, u"Due"}, Cell{2, 1, arCell, u"May"}}) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    const int cell = parts.PartTableCell(table, c.row, c.column);
    ASSERT_GE(cell, 0);
    EXPECT_EQ(parts.Part(cell).role, c.role);
    EXPECT_EQ(platform::ToUtf8(parts.Part(cell).name), platform::ToUtf8(c.name));
    EXPECT_EQ(parts.ParentPart(parts.ParentPart(cell)), table) << "a cell lies in a row of its table";
    int row = -1, column = -1;
    EXPECT_TRUE(parts.CellOf(cell, row, column));
    EXPECT_EQ(row, c.row);
  }
  const int link = find(arLink, u"Plan");
  ASSERT_GE(link, 0);
  EXPECT_EQ(parts.ParentPart(link), parts.PartTableCell(table, 1, 0)) << "the cell holds its link";
  EXPECT_EQ(parts.PartTableCell(table, 3, 0), -1);

  int tables = 0;
  for (int i = 0; i < parts.PartCount(); ++i) tables += parts.Part(i).role == arTable ? 1 : 0;
  EXPECT_EQ(tables, 1) << "a table of role presentation only lays out";
  EXPECT_EQ(parts.ParentPart(find(arStaticText, u"Laid out")), -1);

  const int toggle = find(arPushButton, u"Collapse Tasks");
  ASSERT_GE(toggle, 0) << "named by its label, a button by its role";
  EXPECT_TRUE(parts.Part(toggle).actions & aaPress);
}

}  // namespace
