// The table selector on a laid-out page: rectangles dragged with the left button, right
// clicks on marked and unmarked cells, and the cells handed in for the next right click.

#include "editsurface/TableSelector.h"
#include "editsurface/tests/LaidOutPage.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/tables/HtmlTable.h"

namespace {

using namespace designertest;
using editsurface::TTableSelectorImpl;
using html::browser::kRightButton;

// Three rows of three cells of 60 by 20 pixels from the page's corner (cell "rc" in row r,
// column c), a span inside cell 11 and a second table below.
constexpr const char* kPage =
    "<html><head><style>td{width:60px;height:20px;padding:0}</style></head><body style='margin:0'>"
    "<table id=t cellspacing=0 cellpadding=0><tr><td id=00>a</td><td id=01>b</td><td id=02>c</td></tr>"
    "<tr><td id=10>d</td><td id=11><span id=in>e</span></td><td id=12>f</td></tr>"
    "<tr><td id=20>g</td><td id=21>h</td><td id=22>i</td></tr></table>"
    "<div style='height:20px'></div><table id=u cellspacing=0 cellpadding=0><tr><td id=u0>x</td></tr></table>"
    "</body></html>";

class TableSelector : public ::testing::Test {
 protected:
  void SetUp() override { RegisterLibrary(); }
  void Open(bool design = false) {
    page = std::make_unique<LaidOutPage>(kPage, design);
    // The view lets the selection hold several cells.
    VARIANT on;
    platform::VariantInit(&on);
    on.vt = VT_BOOL;
    on.boolVal = VARIANT_TRUE;
    auto commands = webtext::QueryAs<IOleCommandTarget>(page->Doc(), IID_IOleCommandTarget);
    commands->Exec(&CGID_MSHTML, IDM_MULTIPLESELECTION, OLECMDEXECOPT_DONTPROMPTUSER, &on, nullptr);
    selector = Create<ITableSelector>(CLSID_TableSelector, IID_ITableSelector);
    ASSERT_EQ(selector->SetDoc(page->Doc(), 0), S_OK);
  }
  TTableSelectorImpl& Impl() { return *static_cast<TTableSelectorImpl*>(selector.get()); }
  // A point inside cell "rc": its middle, moved down by `dy`. (A rectangle between two
  // points of one height covers no cell: a box must overlap it.)
  static POINT Cell(int r, int c, int dy = 0) { return POINT{c * 60 + 30, r * 20 + 10 + dy}; }
  void Press(POINT p, int button = html::browser::kLeftButton) { page->In().MouseDown(p.x, p.y, button); }
  void MoveTo(POINT p) { page->In().MouseMove(p.x, p.y); }
  void Release(POINT p, int button = html::browser::kLeftButton) { page->In().MouseUp(p.x, p.y, button); }
  // The ids of the marked cells, sorted.
  std::vector<std::u16string> Marked() {
    TABLECELL_VECTOR cells;
    GetSelectedTableCells(cells, page->Doc(), TCaretCell::kIgnore, TElementCells::kCellsOnly);
    std::vector<std::u16string> ids;
    for (IHTMLTableCell* cell : cells) {
      ids.push_back(Label(Query<IHTMLElement>(cell, IID_IHTMLElement).get()));
      cell->Release();
    }
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  std::unique_ptr<LaidOutPage> page;
  ComPtr<ITableSelector> selector;
};

using Ids = std::vector<std::u16string>;

// A press and release in one cell marks nothing; a drag into another cell marks the
// rectangle, also after leaving the table and coming back; a cell of another table
// changes nothing. The marks stay after the release.
TEST_F(TableSelector, LeftDragsMarkRectangles) {
  Open();
  Press(Cell(0, 0));
  EXPECT_EQ(Impl().State(), TTableSelectorImpl::TState::kPressed);
  MoveTo(POINT{Cell(0, 0).x + 5, Cell(0, 0).y});
  Release(Cell(0, 0));
  EXPECT_TRUE(Marked().empty());
  EXPECT_EQ(Impl().State(), TTableSelectorImpl::TState::kIdle);

  Press(Cell(0, 0));
  MoveTo(Cell(1, 1));
  EXPECT_EQ(Impl().State(), TTableSelectorImpl::TState::kSelecting);
  EXPECT_EQ(Marked(), (Ids{u"00", u"01", u"10", u"11"}));
  MoveTo(POINT{300, 10});  // off every table
  MoveTo(Cell(2, 2));
  EXPECT_EQ(Marked(), (Ids{u"00", u"01", u"02", u"10", u"11", u"12", u"20", u"21", u"22"}));
  MoveTo(POINT{30, 90});  // the other table's cell
  EXPECT_EQ(Marked().size(), 9u);
  MoveTo(Cell(0, 1, 5));
  EXPECT_EQ(Marked(), (Ids{u"00", u"01"}));
  Release(Cell(0, 1, 5));
  EXPECT_EQ(Marked(), (Ids{u"00", u"01"}));
  Press(Cell(2, 2));  // a new left press clears the marks
  EXPECT_TRUE(Marked().empty());
}

// Right clicks: on a marked cell all marks stay; on an unmarked cell only that cell is
// marked; on an element inside an unmarked cell every mark goes and none is made.
TEST_F(TableSelector, RightClicksKeepOrReplaceTheMarks) {
  struct Case {
    const char* what;
    POINT at;
    Ids marked;
  };
  const Case cases[] = {
      {"marked cell", Cell(0, 1), {u"00", u"01"}},
      {"unmarked cell", Cell(2, 2), {u"22"}},
      {"inside an unmarked cell", POINT{-1, -1}, {}},
  };
  for (const Case& c : cases) {
    Open();
    Press(Cell(0, 0));
    MoveTo(Cell(0, 1, 5));
    Release(Cell(0, 1, 5));
    ASSERT_EQ(Marked().size(), 2u);
    const html::LayoutRect in = page->Box(u"in");
    const POINT at = c.at.x < 0 ? POINT{in.left + 2, in.top + 2} : c.at;  // the span in cell 11
    Press(at, kRightButton);
    Release(at, kRightButton);
    EXPECT_EQ(Marked(), c.marked) << c.what;
  }
}

// With nothing marked a right click on a cell handed in keeps it marked; the cells are used
// once.
TEST_F(TableSelector, HandedInCellsServeTheNextRightClick) {
  Open();
  selector->SetSelectedCell(page->Element(u"12").get());
  selector->SetSelectedCell(page->Element(u"in").get());  // no cell: ignored
  Press(Cell(1, 2), kRightButton);
  Release(Cell(1, 2), kRightButton);
  EXPECT_EQ(Marked(), (Ids{u"12"}));
  EXPECT_EQ(Impl().SelectedCount(), 1u);
  EXPECT_EQ(selector->ClearSelection(), S_OK);
  EXPECT_EQ(Impl().SelectedCount(), 0u);
  EXPECT_EQ(Marked(), (Ids{u"12"}));  // the marks on the page stay
  ClearTableSelection2(page->Element(u"00").get());
  Press(Cell(1, 2), kRightButton);
  EXPECT_TRUE(Marked().empty());  // used once: nothing marked, nothing handed in
}

// In design mode a left press on a form control or a picture is the editor's; the
// selector stays idle. AbortSelection ends a press.
TEST_F(TableSelector, DesignModePressesOnControlsAreTheEditors) {
  Open(/*design=*/true);
  VARIANT kind;
  platform::VariantInit(&kind);
  kind.vt = VT_BSTR;
  kind.bstrVal = platform::SysAllocString(u"text");
  page->Element(u"in")->setAttribute(ATL::CComBSTR(u"clv:control"), kind, 0);
  platform::VariantClear(&kind);
  const html::LayoutRect in = page->Box(u"in");
  Press(POINT{in.left + 1, in.top + 1});
  EXPECT_EQ(Impl().State(), TTableSelectorImpl::TState::kIdle);
  Release(POINT{in.left + 1, in.top + 1});
  Press(Cell(0, 0));
  EXPECT_EQ(Impl().State(), TTableSelectorImpl::TState::kPressed);
  EXPECT_EQ(selector->AbortSelection(), S_OK);
  EXPECT_EQ(Impl().State(), TTableSelectorImpl::TState::kIdle);
}

}  // namespace
