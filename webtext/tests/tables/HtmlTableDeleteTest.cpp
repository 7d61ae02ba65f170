// The layout table editor's deletions, ghost column repair and sizes; the edited tables
// are parsed by html5lib as well.
#include <gtest/gtest.h>

#include "webtext/tests/tables/TableTestSupport.h"

namespace {

using namespace webtexttest;

// Cell w covers columns 1 and 2 of row 0, while m and n both stand in column 1. Deleting that one
// column must therefore shrink w from two columns to one and take m and n out of the other rows.
TEST(TableDelete, MiddleColumnNarrowsASpanningCellAndActsOnEveryRow) {
  TablePage page(
      "<table id=t><colgroup><col style='width:30px'><col style='width:40px'><col style='width:50px'>"
      "</colgroup><tr><td id=a>a</td><td id=w colspan=2>w</td></tr><tr><td id=b>b</td><td id=m>m</td>"
      "<td id=c>c</td></tr><tr><td id=d>d</td><td id=n>n</td><td id=e>e</td></tr></table>");
  TABLECELL_VECTOR cells = page.Cells({u"m", u"n"});
  CTableHelper(page.Table().get()).DeleteColumn(cells);
  Release(cells);
  EXPECT_EQ(Now(page), u"a w|b c|d e");
  // The col element goes with its column: of 30, 40 and 50 the middle one is dropped, and the
  // others keep their widths.
  EXPECT_EQ(Widths(page), u"30 50");
  ExpectWellFormed(page, 2);
}

// Cell w covers columns 0 to 2 and the deletion takes columns 1 and 2, so its span falls from 3 to
// 1 and the cell itself stays.
TEST(TableDelete, ColumnsInsideAWideCellLeaveItOneColumn) {
  TablePage page(
      "<table id=t><tr><td id=w colspan=3>w</td></tr><tr><td id=a>a</td><td id=b>b</td>"
      "<td id=c>c</td></tr></table>");
  TABLECELL_VECTOR cells = page.Cells({u"b", u"c"});
  CTableHelper(page.Table().get()).DeleteColumn(cells);
  Release(cells);
  EXPECT_EQ(Now(page), u"w|a");
  ExpectWellFormed(page, 1);
}

// Cells b and c make up column 1. Without it row 1 holds no cell of its own, only the lower half
// of a, so the row is removed as well.
TEST(TableDelete, ARowLeftWithoutCellsOfItsOwnGoes) {
  TablePage page(
      "<table id=t><tr><td id=a rowspan=2>a</td><td id=b>b</td></tr><tr><td id=c>c</td></tr>"
      "<tr><td id=d>d</td><td id=e>e</td></tr></table>");
  TABLECELL_VECTOR cells = page.Cells({u"b", u"c"});
  CTableHelper(page.Table().get()).DeleteColumn(cells);
  Release(cells);
  EXPECT_EQ(Now(page), u"a|d");
  int rows = 0;
  GetTableCellSpans(page.Cell(u"a").get(), &rows, nullptr);
  // The span has to shrink from 2 to 1 with the removed row, or a would reach down into the row of
  // d.
  EXPECT_EQ(rows, 1);
  ExpectWellFormed(page, 1);
}

TEST(TableDelete, RowsThatACellCrossesStay) {
  TablePage page(
      "<table id=t><tr><td id=a rowspan=2>a</td><td id=b>b</td></tr><tr><td id=c>c</td></tr>"
      "<tr><td id=d>d</td><td id=e>e</td></tr></table>");
  TABLECELL_VECTOR crossed = page.Cells({u"c"});
  CTableHelper helper(page.Table().get());
  // Row 1 is c's row, and a reaches into it from row 0, so the row cannot go alone.
  EXPECT_FALSE(helper.CanDeleteRow(crossed));
  // DeleteRow makes the same check itself: called despite the refusal, it leaves all three rows in
  // place.
  helper.DeleteRow(crossed);
  Release(crossed);
  EXPECT_EQ(GetNumberOfRows(page.Table().get()), 3);

  // No cell from above reaches into the last row, so this deletion goes through.
  TABLECELL_VECTOR last = page.Cells({u"d"});
  CTableHelper(page.Table().get()).DeleteRow(last);
  Release(last);
  EXPECT_EQ(Now(page), u"a b|a c");
  ExpectWellFormed(page, 2);
}

// When the selection covers every row, the table element itself is removed and not left behind
// empty, so the surrounding box ends up with no children.
TEST(TableDelete, EveryRowTakesTheTable) {
  TablePage page("<div id=box><table id=t><tr><td id=a>a</td></tr><tr><td id=b>b</td></tr></table></div>");
  TABLECELL_VECTOR cells = page.Cells({u"a", u"b"});
  CTableHelper(page.Table().get()).DeleteRow(cells);
  Release(cells);
  EXPECT_EQ(Outer(page.ById(u"box").get()), u"<DIV id=\"box\"></DIV>");
}

// Three of the four cells of row 0 are selected, which is not a whole row. The cells stay in the
// grid with their ids and lose only their contents.
TEST(TableDelete, CutOfSomeCellsOfARowOnlyClearsThem) {
  TablePage page(Grid(2, 4));
  TABLECELL_VECTOR cells = page.Cells({u"r0c0", u"r0c1", u"r0c2"});
  CTableHelper(page.Table().get()).DeleteSelection(cells);
  Release(cells);
  EXPECT_EQ(Now(page), u"r0c0 r0c1 r0c2 r0c3|r1c0 r1c1 r1c2 r1c3");
  EXPECT_EQ(Outer(page.ById(u"r0c1").get()), u"<TD id=\"r0c1\"></TD>");

  // Now all four cells of row 1 are selected, so the same call deletes the row and one of the two
  // rows remains.
  TABLECELL_VECTOR row = page.Cells({u"r1c0", u"r1c1", u"r1c2", u"r1c3"});
  CTableHelper(page.Table().get()).DeleteSelection(row);
  Release(row);
  EXPECT_EQ(GetNumberOfRows(page.Table().get()), 1);
}

TEST(TableDelete, GhostColumnLosesTheCellsOfTheLongerRows) {
  struct Case {
    const char* markup;
    const char16_t* after;
  } cases[] = {
      {"<table id=t><tr><td id=a>a</td><td id=g>g</td></tr><tr><td id=b>b</td></tr></table>", u"a|b"},
      {"<table id=t><tr><td id=a colspan=2>a</td></tr><tr><td id=b>b</td></tr></table>", u"a a|b -"},
      {"<table id=t><tr><td id=a>a</td><td>x</td><td>y</td></tr><tr><td id=b>b</td></tr></table>", u"a + +|b - -"},
  };
  // In the expected layouts "+" is a cell without an id and "-" a slot that no cell covers. The
  // first table loses g, the second keeps a's span of 2, and the third, whose rows differ by two
  // cells, stays as it is.
  for (const Case& c : cases) {
    TablePage page(c.markup);
    CTableHelper(page.Table().get()).FixGhostColumn();
    EXPECT_EQ(Now(page), c.after) << c.markup;
  }
}

TEST(TableDelete, WidthsAndHeightsOfTheSelection) {
  TablePage page(
      "<table id=t><colgroup><col style='width:100px'><col style='width:50px'><col style='width:51px'>"
      "</colgroup><tr><td id=a>a</td><td id=b>b</td><td id=c>c</td></tr></table>");
  TABLECELL_VECTOR cells = page.Cells({u"a", u"b", u"c"});
  CTableHelper helper(page.Table().get());
  EXPECT_EQ(helper.GetColumnWidth(cells), 100);
  // The total is kept and shared evenly: 100 + 50 + 51 = 201, and 201 / 3 = 67.
  helper.DistributeColumnWidths(cells);
  EXPECT_EQ(Widths(page), u"67 67 67");
  TABLECELL_VECTOR two = page.Cells({u"b", u"c"});
  // A width of 5 is raised to 20 for both selected columns, and column 0 keeps its 67.
  helper.SetColumnWidth(two, 5);
  EXPECT_EQ(Widths(page), u"67 20 20");
  TABLECELL_VECTOR none;
  // An empty selection still yields a width, here the 67 that column 0 has after the two changes
  // above.
  EXPECT_EQ(helper.GetColumnWidth(none), 67);
  Release(cells);
  Release(two);
}

}  // namespace
