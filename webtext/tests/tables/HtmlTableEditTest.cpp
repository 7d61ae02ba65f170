// The layout table editor: split, merge, insert and select. Every edited table is also
// parsed by html5lib, which must see each row as wide as the model and no empty row.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/base/Utf.h"
#include "webtext/io/SharedUtil.h"
#include "webtext/tests/OutsideTools.h"
#include "webtext/tests/tables/TableTestSupport.h"

namespace {

using namespace webtexttest;
using TSplit = CTableHelper::TSplit;
using TInsert = CTableHelper::TInsert;

// Splitting a into three turns the single column into three. Row 0 gets two new cells, b spans all
// three columns to keep the rows equally wide, and the width of 90 is shared as 30 each.
TEST(TableEdit, SplitIntoColumnsAddsColumnsAndWidensTheColumnsOtherCells) {
  TablePage page(
      "<table id=t><colgroup><col style='width:90px'></colgroup><tr><td id=a>a</td></tr>"
      "<tr><td id=b>b</td></tr></table>");
  CTableHelper(page.Table().get()).SplitCell(page.Cell(u"a").get(), TSplit::kColumns, 3);
  EXPECT_EQ(Now(page), u"a + +|b b b");
  EXPECT_EQ(Widths(page), u"30 30 30");
  ExpectWellFormed(page, 3);
}

// The five columns that w covers are enough for two cells, so no column is added. The odd one
// stays with the original cell: w keeps 3 and the new cell gets 2.
TEST(TableEdit, SplitAWideCellSharesItsSpan) {
  TablePage page(
      "<table id=t><tr><td id=w colspan=5>w</td></tr><tr><td id=a>a</td><td>b</td><td>c</td>"
      "<td>d</td><td>e</td></tr></table>");
  CTableHelper(page.Table().get()).SplitCell(page.Cell(u"w").get(), TSplit::kColumns, 2);
  EXPECT_EQ(Now(page), u"w w w + +|a + + + +");
  ExpectWellFormed(page, 5);
}

// Cell s is the second cell of its row but stands in column 2, because x covers columns 0 and 1.
// The new cell has to land between s and y, which a mix-up of cell index and column would miss.
TEST(TableEdit, SplitPlacesNewCellsRightAfterTheCellPastSpanningCells) {
  TablePage page(
      "<table id=t><tr><td id=x colspan=2>x</td><td id=s>s</td><td id=y>y</td></tr>"
      "<tr><td>1</td><td>2</td><td>3</td><td>4</td></tr></table>");
  CTableHelper(page.Table().get()).SplitCell(page.Cell(u"s").get(), TSplit::kColumns, 2);
  EXPECT_EQ(Now(page), u"x x s + y|+ + + + +");
  ExpectWellFormed(page, 5);
}

// Cell r0c0 covers only one row, so a row is added for its lower half. Cell r0c1 then spans both
// rows, and the table grows from two rows to three.
TEST(TableEdit, SplitIntoRowsAddsARowAndLengthensTheRowsOtherCells) {
  TablePage page(Grid(2, 2));
  CTableHelper(page.Table().get()).SplitCell(page.Cell(u"r0c0").get(), TSplit::kRows, 2);
  EXPECT_EQ(Now(page), u"r0c0 r0c1|+ r0c1|r1c0 r1c1");
  ExpectWellFormed(page, 2);
}

// A span of 4 already has rows to share, so none is added: s keeps rows 0 and 1, and a new cell
// starts in row 2, ahead of the cell that is already there.
TEST(TableEdit, SplitATallCellSharesItsRows) {
  TablePage page(
      "<table id=t><tr><td id=s rowspan=4>s</td><td>1</td></tr><tr><td>2</td></tr>"
      "<tr><td>3</td></tr><tr><td>4</td></tr></table>");
  CTableHelper(page.Table().get()).SplitCell(page.Cell(u"s").get(), TSplit::kRows, 2);
  EXPECT_EQ(Now(page), u"s +|s +|+ +|+ +");
  int rows = 0;
  GetTableCellSpans(page.Cell(u"s").get(), &rows, nullptr);
  EXPECT_EQ(rows, 2);
  ExpectWellFormed(page, 2);
}

TEST(TableEdit, SplitCountsBelowTwoAndRaggedTablesChangeNothing) {
  TablePage page(Grid(2, 2));
  const std::u16string before = Outer(page.ById(u"t").get());
  for (int count : {1, 0, -3})
    CTableHelper(page.Table().get()).SplitCell(page.Cell(u"r0c0").get(), TSplit::kColumns, count);
  // Comparing the whole markup also catches a changed attribute, which the layout text alone would
  // not show.
  EXPECT_EQ(Outer(page.ById(u"t").get()), before);
  // Row 1 is one cell short of row 0. With a slot missing from the grid, even a valid split count
  // of 2 leaves the table alone.
  TablePage ragged("<table id=t><tr><td id=a>a</td><td>b</td></tr><tr><td>c</td></tr></table>");
  const std::u16string raggedBefore = Outer(ragged.ById(u"t").get());
  CTableHelper(ragged.Table().get()).SplitCell(ragged.Cell(u"a").get(), TSplit::kRows, 2);
  EXPECT_EQ(Outer(ragged.ById(u"t").get()), raggedBefore);
}

TEST(TableEdit, MergeABlockKeepsTheTopLeftCellWithEveryContent) {
  TablePage page(Grid(4, 4));
  TABLECELL_VECTOR cells = page.Cells({u"r1c1", u"r1c2", u"r2c1", u"r2c2"});
  CTableHelper(page.Table().get()).MergeCells(cells, nullptr, CTableHelper::TTableKind::kLayout);
  Release(cells);
  EXPECT_EQ(Now(page), u"r0c0 r0c1 r0c2 r0c3|r1c0 r1c1 r1c1 r1c3|r2c0 r1c1 r1c1 r2c3|r3c0 r3c1 r3c2 r3c3");
  // The text of the kept cell stays bare, and each absorbed cell adds its contents in a DIV of its
  // own, row by row. Both spans become 2.
  EXPECT_EQ(Outer(page.ById(u"r1c1").get()),
            u"<TD id=\"r1c1\" rowspan=\"2\" colspan=\"2\">r1c1<DIV>r1c2</DIV><DIV>r2c1</DIV><DIV>r2c2</DIV></TD>");
  // Rows 0 and 3 still have separate cells in columns 1 and 2, so no column is removed and the
  // widths stay.
  EXPECT_EQ(Widths(page), u"30 30 30 30");
  ExpectWellFormed(page, 4);
}

TEST(TableEdit, MergeWholeRowsDeletesTheEmptiedRow) {
  TablePage page(Grid(4, 4));
  TABLECELL_VECTOR cells;
  // The list is filled column by column: r0c0, r1c0, r0c1 and so on. The merge works from the
  // rectangle the cells form and does not need them row by row.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 2; ++r) {
      const std::u16string id = u"r" + Corvanta::IntToStr(r) + u"c" + Corvanta::IntToStr(c);
      // Detach hands the reference over to the list, and the Release after the merge gives it
      // back.
      cells.push_back(page.Cell(id.c_str()).Detach());
    }
  CTableHelper(page.Table().get()).MergeCells(cells, nullptr, CTableHelper::TTableKind::kLayout);
  Release(cells);
  // Cell r0c0 now fills rows 0 and 1 across all four columns, which leaves row 1 without a cell of
  // its own. That row is removed, so four rows become three.
  EXPECT_EQ(GetNumberOfRows(page.Table().get()), 3);
  EXPECT_EQ(Now(page), u"r0c0 r0c0 r0c0 r0c0|r2c0 r2c1 r2c2 r2c3|r3c0 r3c1 r3c2 r3c3");
  ExpectWellFormed(page, 4);
}

// With one cell left, no row or column has anything to separate any more. The grid shrinks to a
// single slot, and the three widths of 30 add up to 90.
TEST(TableEdit, MergeTheWholeTableRemovesColumnsAndRows) {
  TablePage page(Grid(2, 3));
  TABLECELL_VECTOR cells = page.Cells({u"r0c0", u"r0c1", u"r0c2", u"r1c0", u"r1c1", u"r1c2"});
  CTableHelper(page.Table().get()).MergeCells(cells, nullptr, CTableHelper::TTableKind::kLayout);
  Release(cells);
  EXPECT_EQ(Now(page), u"r0c0");
  EXPECT_EQ(Widths(page), u"90");
  ExpectWellFormed(page, 1);
}

// In a data table the kept cell holds on to its own control x. The control y of the absorbed cell
// is dropped, but the plain text beside it is carried over.
TEST(TableEdit, MergeInADataTableKeepsTheFirstControls) {
  TablePage page(
      "<table id=t><tr><td id=a><span clv:control=text id=x>x</span></td>"
      "<td id=b><span clv:control=text id=y>y</span> text</td></tr></table>");
  TABLECELL_VECTOR cells = page.Cells({u"a", u"b"});
  CTableHelper(page.Table().get()).MergeCells(cells, nullptr, CTableHelper::TTableKind::kData);
  Release(cells);
  const std::u16string merged = Outer(page.ById(u"a").get());
  EXPECT_NE(merged.find(u"id=\"x\""), std::u16string::npos);
  EXPECT_EQ(merged.find(u"id=\"y\""), std::u16string::npos);
  EXPECT_NE(merged.find(u"text"), std::u16string::npos);
}

// The two cells are diagonal corners. The rectangle around them has four slots, of which r0c1 and
// r1c0 are not listed, so nothing may change.
TEST(TableEdit, MergeRefusesAnythingButAFullRectangle) {
  TablePage page(Grid(2, 2));
  const std::u16string before = Outer(page.ById(u"t").get());
  TABLECELL_VECTOR cells = page.Cells({u"r0c0", u"r1c1"});
  CTableHelper(page.Table().get()).MergeCells(cells, nullptr, CTableHelper::TTableKind::kLayout);
  Release(cells);
  EXPECT_EQ(Outer(page.ById(u"t").get()), before);
}

TEST(TableEdit, InsertRowsAtTheEdgeAndThroughSpanningCells) {
  TablePage page("<table id=t><tr><td id=a rowspan=2>a</td><td id=b>b</td></tr><tr><td id=c>c</td></tr></table>");
  TABLECELL_VECTOR last = page.Cells({u"c"});
  // Cell a ends in the same row as c, so the new row lies below it. The span of a stays 2, and the
  // row gets two cells of its own.
  CTableHelper(page.Table().get()).InsertRow(last, TInsert::kAfter, 1);
  Release(last);
  EXPECT_EQ(Now(page), u"a b|a c|+ +");
  ExpectWellFormed(page, 2);

  TABLECELL_VECTOR crossed = page.Cells({u"c"});
  // The place before c lies inside a, between its two rows. The span grows from 2 to 2 + 3 = 5,
  // and each new row needs just one cell, for column 1.
  CTableHelper(page.Table().get()).InsertRow(crossed, TInsert::kBefore, 3);
  Release(crossed);
  int rows = 0;
  GetTableCellSpans(page.Cell(u"a").get(), &rows, nullptr);
  EXPECT_EQ(rows, 5);
  EXPECT_EQ(Now(page), u"a b|a +|a +|a +|a c|+ +");
  ExpectWellFormed(page, 2);
}

TEST(TableEdit, InsertColumnNextToSpanningCells) {
  TablePage page(
      "<table id=t><colgroup><col style='width:30px'><col style='width:40px'><col style='width:50px'>"
      "</colgroup><tr><td id=a colspan=2>a</td><td id=x>x</td></tr><tr><td id=b colspan=2>b</td>"
      "<td id=y>y</td></tr><tr><td id=c>c</td><td id=d>d</td><td id=e>e</td></tr></table>");
  TABLECELL_VECTOR cells = page.Cells({u"c"});
  // The new column belongs after column 0, where a and b both cross the boundary. Row 0 gets a new
  // cell behind a, row 1 widens b from 2 to 3, and row 2 gets a cell right after c, so every row
  // covers four slots.
  CTableHelper(page.Table().get()).InsertColumn(cells, TInsert::kAfter, 1);
  Release(cells);
  EXPECT_EQ(Now(page), u"a a + x|b b b y|c + d e");
  // The new column takes the width 30 of the column it was inserted after.
  EXPECT_EQ(Widths(page), u"30 30 40 50");
  ExpectWellFormed(page, 4);
}

TEST(TableEdit, InsertIntoARaggedTableDoesNotFail) {
  TablePage page("<table id=t><tr><td id=a>a</td><td id=b>b</td></tr><tr><td id=c>c</td></tr></table>");
  TABLECELL_VECTOR cells = page.Cells({u"c"});
  CTableHelper(page.Table().get()).InsertRow(cells, TInsert::kAfter, 1);
  // The list from the row insertion is used again, so it is released only after both edits.
  CTableHelper(page.Table().get()).InsertColumn(cells, TInsert::kBefore, 2);
  Release(cells);
  // Only the row count is checked: 2 + 1 = 3, which the column insertion must not alter.
  EXPECT_EQ(GetNumberOfRows(page.Table().get()), 3);
}

TEST(TableEdit, SelectRowsColumnsAndOneCell) {
  EditPage page(Grid(3, 3));
  // The list owns this reference until the last line of the test, since SelectRow and SelectColumn
  // both use it.
  TABLECELL_VECTOR one{page.ById<IHTMLTableCell>(u"r1c1", IID_IHTMLTableCell).Detach()};
  CTableHelper helper(page.ById<IHTMLTable>(u"t", IID_IHTMLTable).get());
  helper.SelectRow(one);
  TABLECELL_VECTOR selected;
  GetSelectedTableCells(selected, page.doc.get(), TCaretCell::kIgnore, TElementCells::kCellsOnly);
  EXPECT_EQ(selected.size(), 3u);
  Release(selected);
  // A new selection replaces the previous one: row 1 and column 1 together would give five cells,
  // not three.
  helper.SelectColumn(one);
  GetSelectedTableCells(selected, page.doc.get(), TCaretCell::kIgnore, TElementCells::kCellsOnly);
  EXPECT_EQ(selected.size(), 3u);
  Release(selected);
  // Cell r2c0 lies in neither row 1 nor column 1, so finding it alone shows that nothing of the
  // earlier selections is left.
  helper.SelectCell(page.ById<IHTMLTableCell>(u"r2c0", IID_IHTMLTableCell).get());
  GetSelectedTableCells(selected, page.doc.get(), TCaretCell::kIgnore, TElementCells::kCellsOnly);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(IdOf(selected[0]), u"r2c0");
  Release(selected);
  helper.SelectTable();
  GetSelectedTableCells(selected, page.doc.get(), TCaretCell::kIgnore, TElementCells::kCellsOnly);
  EXPECT_EQ(selected.size(), 9u);
  Release(selected);
  Release(one);
}

}  // namespace
