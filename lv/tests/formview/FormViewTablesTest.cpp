// The Table menu of a design page and the sorting of a data table: inserting asks only for
// the room a table has left, new data-table columns get real control names, and a sort is
// one undo step only when something is sorted.

#include <set>
#include <string>
#include <vector>

#include "core/forms/FormDocUtil.h"
#include "groundwork/XPathUtil.h"
#include "lv/formdialogs/InsertTableDialogs.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

namespace {

using platform::ComPtr;

// Answers the insert dialog with two lines after the caret's and records what it offered.
class TAnsweringFormView : public TFormView {
 public:
  using TFormView::TFormView;
  bool AskTableInsert(ELine line, int maximum, TTableInsert& insert) override {
    offered.push_back(maximum);
    insert.count = 2;
    return true;
  }
  std::vector<int> offered;
};

// A layout table of `rows` rows of one cell ("L1" holds the caret) and a data table of
// `rows` body rows whose cells hold a text box ("T1" in the first).
std::string TablesPage(int rows) {
  std::string layout = "<table id=\"LT\">", data;
  for (int i = 0; i < rows; ++i) {
    layout += i ? "<tr><td>x</td></tr>" : "<tr><td><span id=\"L1\">x</span></td></tr>";
    data += "<tr clv:repeatrowindex=\"1\"><td><span clv:control=\"text\" id=\"T" + std::to_string(i + 1) +
            "\" clv:controlname=\"Key" + std::to_string(i + 1) + "\">k</span></td></tr>";
  }
  return "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>" + layout +
         "</table><table clv:datatable=\"table\" id=\"D1\" clv:controlname=\"Rows\">"
         "<tbody clv:datatable=\"body\">" +
         data + "</tbody></table></body></html>";
}

class FormViewTablesTest : public FormViewTest {
 protected:
  TAnsweringFormView* OpenDesign(int rows) {
    const std::string html = TablesPage(rows);
    form = forms.AddForm(html.c_str());
    form->GetPropertyMap()->SetValue(kFormDesignModeKey, u"-1");
    view = vcl::New<TAnsweringFormView>(vcl::Application, form, factory);
    view->SetBounds(0, 0, 700, 500);
    view->Show();
    view->InitView();
    return view;
  }
  static void CaretIn(THtmlView* view, const char16_t* id) {
    ComPtr<IHTMLTxtRange> range;
    CreateTxtRange(ById(view, id).get(), ComOut(range));
    range->collapse(VARIANT_FALSE);
    range->select();
  }
  void Command(TFormView::ETableCommand command) {
    vcl::TComponent sender(nullptr);
    sender.SetTag(command);
    view->OnTableCommandClick(&sender);
  }
  int RowsOf(const char16_t* id) const {
    CTableHelper grid(webtext::QueryAs<IHTMLTable>(ById(view, id).get(), IID_IHTMLTable).get());
    int rows = 0, columns = 0;
    grid.GetTableSize(&rows, &columns);
    return rows;
  }

  TAnsweringFormView* view = nullptr;
};

TEST(FormViewTableRoom, ATableTakesRowsAndColumnsUpToItsKindsLimit) {
  struct Case {
    ELine line;
    TFormView::ETableKind kind;
    int current, room;
  };
  using K = TFormView::ETableKind;
  const Case cases[] = {
      {ELine::kRow, K::kLayout, 30, 70},   {ELine::kRow, K::kData, 5, 15},      {ELine::kColumn, K::kData, 4, 56},
      {ELine::kColumn, K::kLayout, 4, 46}, {ELine::kRow, K::kData, 20, 0},      {ELine::kRow, K::kData, 25, -5},
      {ELine::kRow, K::kLayout, 100, 0},   {ELine::kColumn, K::kLayout, 50, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TFormView::InsertRoom(c.line, c.kind, c.current), c.room) << c.current;
}

TEST_F(FormViewTablesTest, InsertingRowsOffersTheRoomLeftAndNothingWhenThereIsNone) {
  struct Case {
    int rows;
    const char16_t* caret;
    const char16_t* table;
    std::vector<int> offered;
    int rowsAfter;
  };
  const Case cases[] = {
      {30, u"L1", u"LT", {70}, 32},
      {99, u"L1", u"LT", {1}, 100},  // the answer of two is cut to the room
      {100, u"L1", u"LT", {}, 100},  // full: no dialog, no rows
  };
  for (const Case& c : cases) {
    OpenDesign(c.rows);
    CaretIn(view, c.caret);
    Command(TFormView::kInsertRows);
    EXPECT_EQ(view->offered, c.offered) << c.rows;
    EXPECT_EQ(RowsOf(c.table), c.rowsAfter) << c.rows;
    view->Close();
  }
}

// The plain view asks the real dialogs: three rows above the caret's; Cancel adds none.
TEST_F(FormViewTablesTest, InsertingRowsAsksTheRowsDialogAndCancelAddsNothing) {
  const std::string html = TablesPage(4);
  form = forms.AddForm(html.c_str());
  form->GetPropertyMap()->SetValue(kFormDesignModeKey, u"-1");
  TFormView* plain = vcl::New<TFormView>(vcl::Application, form, factory);
  plain->SetBounds(0, 0, 700, 500);
  plain->Show();
  plain->InitView();
  auto rows = [&] {
    CTableHelper grid(webtext::QueryAs<IHTMLTable>(ById(plain, u"LT").get(), IID_IHTMLTable).get());
    int r = 0, c = 0;
    grid.GetTableSize(&r, &c);
    return r;
  };
  auto insert = [&] {
    CaretIn(plain, u"L1");
    vcl::TComponent sender(nullptr);
    sender.SetTag(TFormView::kInsertRows);
    plain->OnTableCommandClick(&sender);
  };
  vcltest::ExpectModal(u"InsertTableRowOrColumnDialog", [](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TInsertTableRowOrColumnDialog&>(form);
    dialog.seNumberOf->SetValue(3);
    dialog.rbBefore->SetChecked(true);
    dialog.btnOk->Click();
  });
  insert();
  EXPECT_EQ(rows(), 7);
  vcltest::ExpectModalResult(u"InsertTableRowOrColumnDialog", vcl::mrCancel);
  insert();
  EXPECT_EQ(rows(), 7);
  EXPECT_EQ(vcltest::PendingScripts(), 0);
  plain->Close();
}

TEST_F(FormViewTablesTest, TheControlsOfNewDataTableColumnsGetRealNames) {
  OpenDesign(2);
  const std::u16string placeholder = CDataTableHelper::kTempControlName;
  for (const char16_t* id : {u"T1", u"T2"})
    SetHTMLNodeAttribute(ById(view, id).get(), u"clv:controlname", placeholder.c_str());
  view->NameNewColumnControls(ById(view, u"D1").get());
  std::set<std::string> names;
  for (const char16_t* id : {u"T1", u"T2"}) {
    const std::string name = groundwork::ToUtf8(GetHTMLNodeAttributeText(ById(view, id).get(), u"clv:controlname"));
    EXPECT_EQ(name.rfind("Control", 0), 0u) << name;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 2u);
}

// Sorting from the sort icon of a cell, in a fill-out page.
class FormViewSortTest : public FormViewTest {
 protected:
  std::vector<std::string> Keys() const {
    std::vector<_xmlNode*> keys;
    SimpleDoXPath("/Form/DataTable[@id='D1']/Body/Row/Field[@id='K1']", form->GetDataXmlDoc(), keys);
    std::vector<std::string> texts;
    for (_xmlNode* key : keys) texts.push_back(GetNodeValue(key));
    return texts;
  }
};

TEST_F(FormViewSortTest, TheSortIconSortsTheColumnAsOneUndoStep) {
  form = forms.AddForm(formviewtest::kFormHtml);
  for (int i = 1; i < 3; ++i) AddRowToXMLDoc(form->GetDataXmlDoc(), u"D1", i, /*before=*/false, nullptr);
  std::vector<_xmlNode*> keys;
  SimpleDoXPath("/Form/DataTable[@id='D1']/Body/Row/Field[@id='K1']", form->GetDataXmlDoc(), keys);
  const char* values[] = {"b", "c", "a"};
  for (size_t i = 0; i < keys.size(); ++i) SetNodeValue(keys[i], values[i], /*escape=*/true);
  auto* view = static_cast<TFormView*>(CreateFormView(vcl::Application, factory, form));
  view->SetBounds(0, 0, 700, 500);
  view->Show();
  view->InitView();
  ComPtr<IHTMLElement> key = ById(view, u"K1");
  IHTMLTableCell* cell = nullptr;
  GetEnclosingTableCell(key.get(), &cell);
  auto held = ComPtr<IHTMLTableCell>::Adopt(cell);

  view->SaveActiveElementValue();  // what the focused control holds is stored first
  const size_t before = view->UndoHistory().GetRecordCount();
  vcltest::ExpectPopup(u"pmSort", u"miDataTableSortDescending");
  view->OnTablePainterClick(5, 5, held.get(), tpeSortIconClick, 0, /*rightClick=*/false);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"c", "b", "a"}));
  ASSERT_EQ(view->UndoHistory().GetRecordCount(), before + 1);
}

}  // namespace
