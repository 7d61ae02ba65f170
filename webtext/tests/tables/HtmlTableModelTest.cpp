// The grid model of a table: cells over the slots they span, ragged rows, hidden cells,
// the selection rectangle and the row and column deletion checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "webtext/tables/HtmlTable.h"
#include "webtext/tests/tables/TableTestSupport.h"

namespace {

using namespace webtexttest;

// Whether the columns placed from the visible cells' spans alone are the columns of the
// cells' first slots in the model's grid (-1 where the grid left a cell out).
void ExpectFirstSlotColumnsOfTheModel(const TablePage& page, const std::string& markup) {
  CTableHelper model(page.Table().get());
  TABLECELL_2DVECTOR rows;
  FillTableCellVector(rows, page.Table().get());
  std::vector<CTableHelperBase::CellSpans> spans;
  std::vector<std::size_t> rowStarts;
  TABLECELL_VECTOR visible;
  for (const TABLECELL_VECTOR& row : rows) {
    rowStarts.push_back(spans.size());
    for (IHTMLTableCell* cell : row) {
      if (IsHiddenCell(cell)) continue;
      CTableHelperBase::CellSpans cellSpans;
      GetTableCellSpans(cell, &cellSpans.rowSpan, &cellSpans.colSpan);
      spans.push_back(cellSpans);
      visible.push_back(cell);
    }
  }
  const std::vector<int> columns = CTableHelperBase::FirstSlotColumns(spans, rowStarts);
  ASSERT_EQ(columns.size(), visible.size()) << markup;
  for (std::size_t i = 0; i < visible.size(); ++i) {
    int row = 0, column = 0;
    model.FindTableCell(visible[i], &row, &column, nullptr, nullptr);
    EXPECT_EQ(columns[i], column) << markup << " cell " << i;
  }
  for (TABLECELL_VECTOR& row : rows) Release(row);
}

TEST(TableModel, CellsStandAtEveryPositionTheyCover) {
  struct Case {
    const char* markup;
    const char16_t* layout;
    bool missing;
  };
  const Case cases[] = {
      {"<tr><td id=A rowspan=2></td><td id=B></td></tr><tr><td id=D></td></tr>", u"A B|A D", false},
      {"<tr><td id=A></td><td id=B></td><td id=C></td></tr><tr><td id=D></td><td id=E></td></tr>", u"A B C|D E -",
       true},
      {"<tr><td id=A colspan=2></td><td id=B></td></tr><tr><td id=D></td><td id=E></td><td id=F></td></tr>",
       u"A A B|D E F", false},
      // A hidden cell takes no column; the next visible cell moves into its place.
      {"<tr><td id=A></td><td id=H style='display:none'></td><td id=B></td></tr>", u"A B", false},
      // Spans reaching past the grid are cut; a slot taken from above keeps its cell, and the
      // cells that find no free slot from their position on are left out.
      {"<tr><td id=A rowspan=9 colspan=2></td></tr><tr><td id=D></td><td id=E></td><td id=F></td></tr>", u"A A -|A A D",
       true},
      {"<tr><td id=A></td><td id=B rowspan=2></td></tr><tr><td id=D colspan=2></td></tr>", u"A B|D B", false},
      // A span of 0 rows covers one; a cell that finds every slot from its position on
      // taken is left out.
      {"<tr><td id=A rowspan=3></td><td id=B rowspan=0></td><td id=C></td></tr><tr><td id=D colspan=3></td></tr>"
       "<tr><td id=E></td><td id=F rowspan=2></td></tr><tr><td id=G></td><td id=H></td><td id=I></td></tr>",
       u"A B C|A D D|A E F|G H F", false},
      {"", u"", false},
  };
  for (const Case& c : cases) {
    TablePage page(std::string("<table id=t>") + c.markup + "</table>");
    CTableHelper model(page.Table().get());
    EXPECT_EQ(Layout(model), c.layout) << c.markup;
    EXPECT_EQ(model.IsThereMissingCell(), c.missing) << c.markup;
    ExpectFirstSlotColumnsOfTheModel(page, c.markup);
  }
}

TEST(TableModel, FindsCellsAndRefusesPositionsOutsideTheGrid) {
  TablePage page(
      "<table id=t><tr><td id=a></td><td id=b></td><td id=c></td><td id=d></td></tr>"
      "<tr><td id=e></td><td id=big rowspan=2 colspan=3></td></tr><tr><td id=f></td></tr></table>"
      "<table><tr><td id=other></td></tr></table>");
  CTableHelper model(page.Table().get());
  int row = 9, column = 9, rows = 9, columns = 9;
  model.FindTableCell(page.Cell(u"big").get(), &row, &column, &rows, &columns);
  EXPECT_EQ((std::vector<int>{row, column, rows, columns}), (std::vector<int>{1, 1, 2, 3}));
  model.FindTableCell(page.Cell(u"other").get(), &row, &column, nullptr, nullptr);
  EXPECT_EQ(row, -1);
  EXPECT_EQ(column, -1);

  IHTMLTableCell* untouched = reinterpret_cast<IHTMLTableCell*>(1);
  for (auto [r, c] : std::vector<std::pair<int, int>>{{-1, 0}, {3, 0}, {0, -1}, {0, 4}}) {
    model.GetTableCell(r, c, &untouched);
    EXPECT_EQ(untouched, reinterpret_cast<IHTMLTableCell*>(1)) << r << "," << c;
  }
  EXPECT_TRUE(model.IsSameCell(1, 1, 2, 3));
  EXPECT_FALSE(model.IsSameCell(0, 0, 5, 0));
}

TEST(TableModel, HoldsAReferencePerSlotAndLendsItsGrid) {
  TablePage page("<table id=t><tr><td id=a colspan=2 rowspan=2></td></tr><tr></tr></table>");
  ComPtr<IHTMLTableCell> a = page.Cell(u"a");
  const LONG before = RefCountOf(a.get());
  {
    CTableHelper owner(page.Table().get());
    EXPECT_EQ(RefCountOf(a.get()), before + 4);
    {
      CTableHelper borrower(page.Table().get());
      borrower.SetCurrentTableCells(page.Table().get(), owner.GetCurrentTableCells());
      EXPECT_EQ(RefCountOf(a.get()), before + 4);  // the borrower's own model is gone
      EXPECT_EQ(Layout(borrower), u"a a|a a");
    }
    EXPECT_EQ(RefCountOf(a.get()), before + 4);
    EXPECT_EQ(Layout(owner), u"a a|a a");
  }
  EXPECT_EQ(RefCountOf(a.get()), before);
}

TEST(TableModel, ColumnSpansAreBoundedAsBrowsersBoundThem) {
  TablePage page(
      "<table id=t><tr><td id=a colspan=2147483647></td><td colspan=99999999></td></tr>"
      "<tr><td rowspan=2147483647></td></tr></table>");
  CTableHelper model(page.Table().get());
  int rows = 0, columns = 0;
  model.GetTableSize(&rows, &columns);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 2 * CTableHelperBase::kMaxColSpan);
  int span = 0;
  model.FindTableCell(page.Cell(u"a").get(), nullptr, nullptr, nullptr, &span);
  EXPECT_EQ(span, CTableHelperBase::kMaxColSpan);

  // A grid beyond the bound on slots is not built.
  std::string markup = "<table id=t><tr><td colspan=1000></td><td colspan=1000></td></tr>";
  for (int i = 0; i < 1000; ++i) markup += "<tr><td></td></tr>";
  TablePage huge(markup + "</table>");
  CTableHelper empty(huge.Table().get());
  empty.GetTableSize(&rows, &columns);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(columns, 0);
}

TEST(TableModel, SelectionRectangleAndDeletionChecks) {
  // a b c
  // d E E      E spans two columns and two rows
  // f E E
  // g h i
  TablePage page(
      "<table id=t><tr><td id=a></td><td id=b></td><td id=c></td></tr>"
      "<tr><td id=d></td><td id=E colspan=2 rowspan=2></td></tr><tr><td id=f></td></tr>"
      "<tr><td id=g></td><td id=h></td><td id=i></td></tr></table>");
  CTableHelper model(page.Table().get());
  struct Case {
    std::initializer_list<const char16_t*> cells;
    bool square;
    int top, rows, left, columns;
    bool deleteRow;
  };
  const Case cases[] = {
      {{u"a", u"g"}, true, 0, 2, 0, 1, false},       // rows need not be next to each other; rows 0 and 1 would go
      {{u"a", u"E"}, false, 0, 3, 0, 3, true},       // not a full rectangle, but no cell is cut
      {{u"d", u"E", u"f"}, true, 1, 2, 0, 3, true},  // both of E's rows go
      {{u"d"}, true, 1, 1, 0, 1, false},             // E reaches out of row 1 downwards
      {{u"f"}, true, 2, 1, 0, 1, false},             // E reaches into row 2 from above
      {{u"h", u"i"}, true, 3, 1, 1, 2, true},        // the last row
      {{u"a", u"b", u"c"}, true, 0, 1, 0, 3, true},
      {{}, true, 0, 0, 0, 0, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    TABLECELL_VECTOR cells = page.Cells(c.cells);
    int top = -1, rows = -1, left = -1, columns = -1;
    EXPECT_EQ(model.IsSelectionSquare(cells, &top, &rows, &left, &columns), c.square) << "case " << i;
    EXPECT_EQ((std::vector<int>{top, rows, left, columns}), (std::vector<int>{c.top, c.rows, c.left, c.columns}))
        << "case " << i;
    EXPECT_EQ(model.CanDeleteRow(cells), c.deleteRow) << "case " << i;
    EXPECT_EQ(model.CanDeleteColumn(cells), c.columns > 0) << "case " << i;
    Release(cells);
  }
}

TEST(TableModel, ContainingTableAndSpans) {
  TablePage page(
      "<table id=t><tr><td id=a rowspan=3 colspan=2><table><tr><td id=in></td></tr></table></td></tr></table>");
  IHTMLTable* table = nullptr;
  GetContainingTable(page.Cell(u"a").get(), &table);
  ComPtr<IHTMLTable> held = ComPtr<IHTMLTable>::Adopt(table);
  EXPECT_TRUE(webtext::SameObject(table, page.Table().get()));
  IHTMLTable* inner = nullptr;
  GetContainingTable(page.Cell(u"in").get(), &inner);
  ComPtr<IHTMLTable> heldInner = ComPtr<IHTMLTable>::Adopt(inner);
  EXPECT_NE(inner, nullptr);
  EXPECT_FALSE(webtext::SameObject(inner, table));
  int rows = 0, columns = 0;
  GetTableCellSpans(page.Cell(u"a").get(), &rows, &columns);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(columns, 2);
  GetTableCellSpans(nullptr, &rows, nullptr);
  EXPECT_EQ(rows, 3);
}

}  // namespace
