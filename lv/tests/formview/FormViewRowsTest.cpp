// The row and column icons of the data tables of a fill-out page: the menus they open are
// set for plain and bound tables, and their commands change the data XML and the page
// together as one undo step.

#include <string>
#include <vector>

#include "core/forms/FormDocUtil.h"
#include "groundwork/XPathUtil.h"
#include "lv/formdialogs/AddMultipleRowsOrColsDialog.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/BrowserWindows.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/tables/HtmlTable.h"

namespace {

using platform::ComPtr;

// A plain data table of a key and a value column, and one bound by rows to the items of
// "task" in the mode the test writes over "MODE".
constexpr char kTableForm[] =
    "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>"
    "<table clv:datatable=\"table\" id=\"D1\" clv:controlname=\"Rows\">"
    "<tbody clv:datatable=\"body\"><tr clv:repeatrowindex=\"1\">"
    "<td><span clv:control=\"text\" id=\"K1\" clv:controlname=\"Key\">k</span></td>"
    "<td><span clv:control=\"text\" id=\"V1\" clv:controlname=\"Val\">v</span></td>"
    "</tr></tbody></table>"
    "<table clv:datatable=\"table\" id=\"B1\" clv:controlname=\"Tasks\" clv:datasrc-row=\"/task\" "
    "clv:datamode-row=\"MODE\"><tbody clv:datatable=\"body\"><tr clv:repeatrowindex=\"1\">"
    "<td><span clv:control=\"text\" id=\"N1\" clv:controlname=\"TaskName\" clv:datasrc=\"/task/name\">n</span></td>"
    "</tr></tbody></table></body></html>";

class FormViewRowsTest : public FormViewTest {
 protected:
  // The form with `rows` body rows in D1, whose keys are "r1", "r2", ..., and B1 in `mode`.
  TFormView* Open(int rows, const std::string& mode = "manual") {
    forms.AddTaskType();
    std::string html = kTableForm;
    html.replace(html.find("MODE"), 4, mode);
    form = forms.AddForm(html.c_str());
    for (int i = 1; i < rows; ++i) AddRowToXMLDoc(form->GetDataXmlDoc(), u"D1", i, /*before=*/false, nullptr);
    std::vector<_xmlNode*> keys;
    SimpleDoXPath("/Form/DataTable[@id='D1']/Body/Row/Field[@id='K1']", form->GetDataXmlDoc(), keys);
    for (size_t i = 0; i < keys.size(); ++i) SetNodeValue(keys[i], ("r" + std::to_string(i + 1)).c_str(), true);
    view = static_cast<TFormView*>(CreateFormView(vcl::Application, factory, form));
    view->SetBounds(0, 0, 700, 500);
    view->Show();
    view->InitView();
    return view;
  }
  // Clicks the icon of a table's row or column; the menu that opens chooses `item` ("" none).
  void ClickIcon(const char16_t* table, ETablePainterEvent icon, int index, const char16_t* item) {
    vcltest::ExpectPopup(icon == tpeRowIconClick ? u"pmTableRow" : u"pmTableCol", item);
    view->OnTablePainterClick(5, 5, ById(view, table).get(), icon, index, /*rightClick=*/false);
  }
  // The keys of D1's body rows in the data XML and in the page, in order.
  std::vector<std::string> XmlKeys() const {
    std::vector<_xmlNode*> keys;
    SimpleDoXPath("/Form/DataTable[@id='D1']/Body/Row/Field[@id='K1']", form->GetDataXmlDoc(), keys);
    std::vector<std::string> texts;
    for (_xmlNode* key : keys) texts.push_back(GetNodeValue(key));
    return texts;
  }
  std::vector<std::string> PageKeys() const {
    CHtmlElemFindByAttribute found(u"clv:controlname", u"Key", /*stopAtFirst=*/false);
    IterateHtmlDocDown(ById(view, u"D1").get(), &found);
    std::vector<std::string> texts;
    for (int i = 0; i < found.GetNumberOfElements(); ++i) {
      IHTMLElement* element = nullptr;
      found.GetElement(&element, i);
      auto held = ComPtr<IHTMLElement>::Adopt(element);
      std::u16string text;
      GetHTMLNodeText(held.get(), text);
      texts.push_back(groundwork::ToUtf8(text));
    }
    return texts;
  }
  // The text of the focused control and the repeat index of its row, "r2@2".
  std::string Focused() const {
    ComPtr<IHTMLElement> active;
    view->Document()->get_activeElement(ComOut(active));
    std::u16string text;
    if (active) GetHTMLNodeText(active.get(), text);
    ComPtr<IHTMLElement> up = active;
    while (up && GetHTMLNodeAttributeText(up.get(), u"clv:repeatrowindex").empty()) {
      ComPtr<IHTMLElement> parent;
      up->get_parentElement(ComOut(parent));
      up = parent;
    }
    return groundwork::ToUtf8(text) + "@" +
           (up ? groundwork::ToUtf8(GetHTMLNodeAttributeText(up.get(), u"clv:repeatrowindex")) : "");
  }
  vcl::TMenuItem& Item(const char16_t* name) const { return *view->MenuItem(name); }
  // Deletes from the form the rows of the cells of D1 that hold the controls (by name) of
  // the body rows (1-based), as the context menu does for the selected cells.
  void DeleteRowsOfCells(const std::vector<std::pair<const char16_t*, int>>& places) {
    std::vector<IHTMLTableCell*> cells;
    for (const auto& [name, row] : places) {
      CHtmlElemFindByAttribute found(u"clv:controlname", name, /*stopAtFirst=*/false);
      IterateHtmlDocDown(ById(view, u"D1").get(), &found);
      IHTMLElement* control = nullptr;
      found.GetElement(&control, row - 1);
      IHTMLTableCell* cell = nullptr;
      GetEnclosingTableCell(ComPtr<IHTMLElement>::Adopt(control).get(), &cell);
      if (cell) cells.push_back(cell);
    }
    view->DeleteDataTableLines(TFormView::kDeleteRowsFromForm, cells);
    for (IHTMLTableCell* cell : cells) cell->Release();
  }

  TFormView* view = nullptr;
};

TEST_F(FormViewRowsTest, APlainTableOffersDeletingARowOnlyWhenItHasMoreThanOne) {
  for (int rows : {1, 2}) {
    Open(rows);
    ClickIcon(u"D1", tpeRowIconClick, 1, u"");
    EXPECT_EQ(Item(u"miDeleteRow").Enabled(), rows > 1) << rows;
    EXPECT_TRUE(Item(u"miAddRow").Visible() && Item(u"miAddRow").Enabled());
    EXPECT_EQ(groundwork::ToUtf8(Item(u"miAddMultipleRows").Caption()), "&Multiple Rows...");
    for (const char16_t* hidden : {u"miDeleteRowItemFromProject", u"miSelectExistingRowItem", u"miAddRowWithValue"})
      EXPECT_FALSE(Item(hidden).Visible()) << groundwork::ToUtf8(hidden);
    view->Close();
  }
}

TEST_F(FormViewRowsTest, ThreeRowsAboveRowTwoComeFromTheDialogAndGoWithOneUndo) {
  Open(2);
  vcltest::ExpectModal(u"AddMutipleRowsOrColsDialog", [](vcl::TCustomForm& shown) {
    auto& dialog = static_cast<TAddMutipleRowsOrColsDialog&>(shown);
    dialog.seNumberOf->SetText(u"3");
    dialog.rbBefore->SetChecked(true);
    dialog.btnOK->Click();
  });
  ClickIcon(u"D1", tpeRowIconClick, 2, u"miAddMultipleRows");
  const std::vector<std::string> added = {"r1", "", "", "", "r2"};
  EXPECT_EQ(XmlKeys(), added);
  EXPECT_EQ(PageKeys(), added);
  EXPECT_EQ(Focused(), "@2");
  EXPECT_EQ(view->UndoHistory().GetRecordCount(), 1u);

  view->UndoOrRedo(TFormView::EUndoStep::kUndo);
  EXPECT_EQ(XmlKeys(), (std::vector<std::string>{"r1", "r2"}));
  EXPECT_EQ(PageKeys(), (std::vector<std::string>{"r1", "r2"}));
}

TEST_F(FormViewRowsTest, OneRowOrColumnGoesOnTheChosenSide) {
  struct Case {
    const char16_t* item;
    int index;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {u"miAddRowAbove", 1, {"", "r1", "r2"}},
      {u"miAddRowBelow", 1, {"r1", "", "r2"}},
      {u"miAddRowBelow", 2, {"r1", "r2", ""}},
  };
  for (const Case& c : cases) {
    Open(2);
    ClickIcon(u"D1", tpeRowIconClick, c.index, c.item);
    EXPECT_EQ(XmlKeys(), c.keys) << groundwork::ToUtf8(c.item) << c.index;
    EXPECT_EQ(PageKeys(), c.keys) << groundwork::ToUtf8(c.item) << c.index;
    view->Close();
  }
}

TEST_F(FormViewRowsTest, DeletingTheLastRowLeavesTheFocusInTheRowAbove) {
  Open(2);
  ClickIcon(u"D1", tpeRowIconClick, 2, u"miDeleteRow");
  EXPECT_EQ(XmlKeys(), (std::vector<std::string>{"r1"}));
  EXPECT_EQ(PageKeys(), (std::vector<std::string>{"r1"}));
  EXPECT_EQ(Focused(), "r1@1");
  view->UndoOrRedo(TFormView::EUndoStep::kUndo);
  EXPECT_EQ(XmlKeys(), (std::vector<std::string>{"r1", "r2"}));
}

TEST_F(FormViewRowsTest, ABoundTableOffersWhatItsModeAndTypeAllow) {
  struct Case {
    const char* mode;
    bool addEnabled, deleteEnabled, selectShown;
  };
  const Case cases[] = {{"all", true, false, false}, {"manual", true, true, true}, {"filter", false, false, false}};
  for (const Case& c : cases) {
    Open(1, c.mode);
    // One row that shows an item, so that it is not the empty placeholder row.
    SetHTMLNodeAttribute(ById(view, u"N1").get(), u"clv:dataid", u"{6B29FC40-CA47-1067-B31D-00DD010662DA}");
    ClickIcon(u"B1", tpeRowIconClick, 1, u"");
    EXPECT_EQ(Item(u"miAddRow").Enabled(), c.addEnabled) << c.mode;
    EXPECT_EQ(Item(u"miDeleteRow").Enabled(), c.deleteEnabled) << c.mode;
    EXPECT_EQ(Item(u"miSelectExistingRowItem").Visible(), c.selectShown) << c.mode;
    EXPECT_TRUE(Item(u"miDeleteRowItemFromProject").Visible()) << c.mode;
    EXPECT_EQ(groundwork::ToUtf8(Item(u"miAddRow").Caption()), "&Create New Task");
    EXPECT_EQ(groundwork::ToUtf8(Item(u"miDeleteRow").Caption()), "&Delete Task from Table");
    EXPECT_EQ(groundwork::ToUtf8(Item(u"miSelectExistingRowItem").Caption()), "&Select Existing Tasks");
    EXPECT_EQ(groundwork::ToUtf8(Item(u"miAddMultipleRows").Caption()), "&Multiple...");
    view->Close();
  }
}

TEST_F(FormViewRowsTest, TheRowKeysAddARowBelowAndDeleteTheRow) {
  Open(2);
  webtext::QueryAs<IHTMLElement2>(ById(view, u"K1").get(), IID_IHTMLElement2)->focus();
  vcl::TWinControl& server = *view->wbBrowser->ServerWindow();
  auto press = [&](WORD key) {
    vcl::input::KeyDown(server, key, vcl::ssCtrl);
    vcl::input::KeyUp(server, key, vcl::ssCtrl);
  };
  press(vcl::VK_INSERT);
  EXPECT_EQ(XmlKeys(), (std::vector<std::string>{"r1", "", "r2"}));
  EXPECT_EQ(PageKeys(), (std::vector<std::string>{"r1", "", "r2"}));
  EXPECT_EQ(Focused(), "@2");
  press(vcl::VK_DELETE);
  EXPECT_EQ(XmlKeys(), (std::vector<std::string>{"r1", "r2"}));
  EXPECT_EQ(PageKeys().size(), 2u);
}

// The page loses exactly the rows the data XML loses, however the selection is spread.
TEST_F(FormViewRowsTest, TheContextMenusDeleteTakesTheSelectedRowsOnceEach) {
  struct Case {
    std::vector<std::pair<const char16_t*, int>> cells;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {{{u"Key", 1}, {u"Key", 3}}, {"r2", "r4"}},
      {{{u"Key", 2}, {u"Val", 2}}, {"r1", "r3", "r4"}},
      {{{u"Val", 4}, {u"Key", 2}, {u"Key", 1}}, {"r3"}},
      {{{u"Key", 1}, {u"Key", 2}, {u"Key", 3}, {u"Key", 4}}, {""}},  // one row stays, emptied
  };
  for (const Case& c : cases) {
    Open(4);
    DeleteRowsOfCells(c.cells);
    EXPECT_EQ(XmlKeys(), c.keys) << c.cells.size();
    EXPECT_EQ(PageKeys(), c.keys) << c.cells.size();
    EXPECT_EQ(view->UndoHistory().GetRecordCount(), 1u);
    view->Close();
  }
}

// A plain table with a repeating value column beside its key column.
constexpr char kColumnsForm[] =
    "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>"
    "<table clv:datatable=\"table\" id=\"D1\" clv:controlname=\"Grid\" border=\"1\">"
    "<colgroup><col style=\"width:80px\"><col clv:repeatcol=\"true\" style=\"width:80px\"></colgroup>"
    "<tbody clv:datatable=\"body\"><tr clv:repeatrowindex=\"1\">"
    "<td><span clv:control=\"text\" id=\"K1\" clv:controlname=\"Key\">key</span></td>"
    "<td clv:repeatcolindex=\"1\"><span clv:control=\"text\" id=\"C1\" clv:controlname=\"Cell\">cell</span></td>"
    "</tr></tbody></table></body></html>";

TEST_F(FormViewRowsTest, AColumnAddedOnTheRightCopiesTheRepeatingColumn) {
  form = forms.AddForm(kColumnsForm);
  view = static_cast<TFormView*>(CreateFormView(vcl::Application, factory, form));
  view->SetBounds(0, 0, 700, 500);
  view->Show();
  view->InitView();
  ASSERT_EQ(GetNumberOfRepeatingColumnsFromXMLDoc(form->GetDataXmlDoc(), u"D1"), 1);
  ClickIcon(u"D1", tpeColIconClick, 1, u"miAddColAfter");
  EXPECT_EQ(GetNumberOfRepeatingColumnsFromXMLDoc(form->GetDataXmlDoc(), u"D1"), 2);
  CHtmlElemFindByAttribute cells(u"clv:controlname", u"Cell", /*stopAtFirst=*/false);
  IterateHtmlDocDown(ById(view, u"D1").get(), &cells);
  EXPECT_EQ(cells.GetNumberOfElements(), 2);
  EXPECT_EQ(view->UndoHistory().GetRecordCount(), 1u);
  view->UpdateScrollBars(true);
  EXPECT_NE(vcltest::SaveScreenshot(*view, "form-table-column-added.png"), "");
}

// A bound table whose new row was shown at once is not rebuilt by the refresh that its new
// item's shared data asks for next; the refresh after that rebuilds. The table a row icon
// was clicked on stays the live one through every rebuild.
TEST_F(FormViewRowsTest, ARowShownInABoundTableSkipsOnlyTheNextRefresh) {
  Open(1);
  auto refresh = [&] {
    ComPtr<IHTMLElement> shown = ById(view, u"B1");
    view->RefreshDataTable(shown.get(), TFormView::ECaret::kLeave, TFormView::EUndoHistory::kKeep);
    return !webtext::SameObject(shown.get(), ById(view, u"B1").get());
  };
  auto clickedIsLive = [&] { return webtext::SameObject(view->ClickedTable(), ById(view, u"B1").get()); };
  // The first item takes the place of the empty row; the second is added to the page.
  ClickIcon(u"B1", tpeRowIconClick, 1, u"miAddRowBelow");
  refresh();
  ClickIcon(u"B1", tpeRowIconClick, 1, u"miAddRowBelow");
  ASSERT_EQ(GetNumberOfRepeatingRowsFromXMLDoc(form->GetDataXmlDoc(), u"B1"), 2);
  CDataTableHelper grid(webtext::QueryAs<IHTMLTable>(ById(view, u"B1").get(), IID_IHTMLTable).get());
  EXPECT_EQ(grid.GetRowCountInSection(CDataTableHelper::tsBody), 2);
  EXPECT_FALSE(refresh()) << "skipped";
  EXPECT_TRUE(clickedIsLive());
  EXPECT_TRUE(refresh()) << "rebuilt";
  EXPECT_TRUE(clickedIsLive());
  EXPECT_TRUE(refresh()) << "rebuilt again";
  EXPECT_TRUE(clickedIsLive());
}

}  // namespace
