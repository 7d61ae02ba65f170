// Values typed where a user types them: a click on a grid's cell, F2, the text, Enter; saved,
// the program started again, and the values are where they were typed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/htmlview/HtmlView.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/vcl/NxGrid.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"

namespace {

using e2e::Utf8;

struct GridCell {
  const char16_t* node;    // the tree node of the view
  const char16_t* grid;    // the grid's name
  const char16_t* column;  // the column's header
  int row;
  const char16_t* typed;
};

// clang-format off
constexpr GridCell kCells[] = {
    {u"Team Members",     u"gvTeam",  u"E-mail",   0, u"ann.lee@example.com"},
    {u"Tasks",            u"gvTasks", u"Subject",  1, u"Count the stock twice"},
    {u"Process Map Data", u"gvInput", u"Name",     0, u"Stock age"},
    {u"Late Orders",      u"gvGrid",  u"Cause",    1, u"Picked late"},
};
// clang-format on

class Typing : public e2e::E2eTest {
 protected:
  vcl::TNextGrid& Grid(const GridCell& cell) { return vcltest::Find<vcl::TNextGrid>(*ActiveView(), cell.grid); }
  int Column(vcl::TNextGrid& grid, const GridCell& cell) {
    for (int i = 0; i < grid.Columns().Count(); ++i)
      if (grid.Columns()[i]->Header().Caption() == cell.column) return i;
    ADD_FAILURE() << "no column " << Utf8(cell.column);
    return 0;
  }
  // A click on the cell, F2 to edit it, its text replaced by typed keys, Enter.
  void TypeInto(const GridCell& cell) {
    vcl::TNextGrid& grid = Grid(cell);
    const vcl::TRect r = grid.GetCellRect(Column(grid, cell), cell.row);
    const vcl::TPoint middle{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    ClickAt(grid, middle);
    Pump();
    if (!grid.InplaceEditor()) PressKey(vcl::VK_F2);
    PressKey('A', vcl::ssCtrl);
    TypeText(cell.typed);
    PressKey(vcl::VK_RETURN);
  }
  std::u16string Shown(const GridCell& cell) {
    vcl::TNextGrid& grid = Grid(cell);
    return grid.Cells(Column(grid, cell), cell.row);
  }
};

TEST_F(Typing, AValueTypedIntoEachGridIsSavedAndComesBack) {
  Start();
  for (const GridCell& cell : kCells) {
    SCOPED_TRACE(Utf8(cell.node));
    DoubleClickTreeNode(cell.node);
    TypeInto(cell);
    EXPECT_EQ(Shown(cell), cell.typed);
    Screenshot(Utf8(cell.grid));
  }
  Save();
  EXPECT_TRUE(Exit()) << "saved, nothing is left to ask";
  Stop();
  Start();
  for (const GridCell& cell : kCells) {
    SCOPED_TRACE(Utf8(cell.node));
    DoubleClickTreeNode(cell.node);
    EXPECT_EQ(Shown(cell), cell.typed);
  }
  EXPECT_TRUE(Exit());
}

}  // namespace

namespace {

struct FormField {
  const char16_t* node;  // the form's tree node
  const char16_t* id;    // the control's element id
  const char16_t* typed;
};

// A text box and a rich text box of the charter, and text boxes of other forms.
// clang-format off
constexpr FormField kFields[] = {
    {u"Project Charter", u"AD5780DD-A7B6-5920-A6B7-07E3ED09290B", u"Dana Fox"},
    {u"Project Charter", u"22021E59-3E27-5496-8831-D16992C675C5", u"Orders ship late"},
    {u"SIPOC",           u"7AA27567-F180-5C81-899A-1251067B25DA", u"Order to dispatch"},
};
// clang-format on

class FormTyping : public e2e::E2eTest {
 protected:
  vcl::TCppWebBrowser& Page() {
    auto* view = dynamic_cast<THtmlView*>(ActiveView());
    if (!view) throw vcltest::FindError("the active view shows no page");
    return *view->wbBrowser;
  }
  std::u16string FieldText(const FormField& field) {
    auto document = webtext::QueryAs<IHTMLDocument3>(Page().Document(), IID_IHTMLDocument3);
    IHTMLElement* element = nullptr;
    if (document) document->getElementById(ATL::CComBSTR(field.id), &element);
    if (!element) return u"<no field>";
    auto held = platform::ComPtr<IHTMLElement>::Adopt(element);
    std::u16string text;
    GetHTMLNodeText(element, text);
    return text;
  }
};

// A click into the field, its text selected with Ctrl+A and typed over, Tab to leave it.
TEST_F(FormTyping, ATextTypedIntoFormFieldsIsSavedAndComesBack) {
  Start();
  for (const FormField& field : kFields) {
    SCOPED_TRACE(Utf8(field.node) + " " + Utf8(field.id));
    DoubleClickTreeNode(field.node);
    ClickPageElement(Page(), field.id);
    PressKey('A', vcl::ssCtrl);
    TypeText(field.typed);
    PressKey(vcl::VK_TAB);
    EXPECT_NE(FieldText(field).find(field.typed), std::u16string::npos) << Utf8(FieldText(field));
  }
  Screenshot("typed");
  Save();
  EXPECT_TRUE(Exit()) << "saved, nothing is left to ask";
  Stop();
  Start();
  for (const FormField& field : kFields) {
    SCOPED_TRACE(Utf8(field.node) + " " + Utf8(field.id));
    DoubleClickTreeNode(field.node);
    EXPECT_NE(FieldText(field).find(field.typed), std::u16string::npos) << Utf8(FieldText(field));
  }
  EXPECT_TRUE(Exit());
}

}  // namespace
