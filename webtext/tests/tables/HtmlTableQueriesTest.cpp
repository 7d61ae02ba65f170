// Questions to a table's model beyond the grid itself: whole-table and row or column
// coverage, section indices, the free slot lookup and the control of a cell.
#include <gtest/gtest.h>

#include "platform/base/Utf.h"
#include "testkit/TestKit.h"
#include "webtext/tests/tables/TableTestSupport.h"

namespace {

using namespace webtexttest;

// Cell a spans both rows of column 0, while b and d fill column 1. So a alone reaches every row
// but one column, and a with b reaches both rows and both columns yet leaves d out, which is why
// rows and columns can be true while the whole table is false.
TEST(TableQueries, CoverageOfRowsColumnsAndTheWholeTable) {
  TablePage page("<table id=t><tr><td id=a rowspan=2>a</td><td id=b>b</td></tr><tr><td id=d>d</td></tr></table>");
  CTableHelper model(page.Table().get());
  struct Case {
    std::initializer_list<const char16_t*> cells;
    bool all, rows, columns;
  } cases[] = {{{u"a", u"b", u"d"}, true, true, true},
               {{u"a"}, false, true, false},
               {{u"b", u"d"}, false, true, false},
               {{u"a", u"b"}, false, true, true},
               {{}, false, false, false}};
  for (const Case& c : cases) {
    // Cells hands over one reference per cell, so each round has to end with Release.
    TABLECELL_VECTOR cells = page.Cells(c.cells);
    EXPECT_EQ(model.IsEntireTableSelected(cells), c.all) << c.cells.size();
    EXPECT_EQ(model.DoesSelectionCoverAllRows(cells), c.rows) << c.cells.size();
    EXPECT_EQ(model.DoesSelectionCoverAllCols(cells), c.columns) << c.cells.size();
    Release(cells);
  }
  // The cell passed below belongs to the other page. Against a table without rows each coverage
  // question is still expected to be true, since nothing is left uncovered.
  TablePage empty("<table id=t></table>");
  CTableHelper none(empty.Table().get());
  TABLECELL_VECTOR cells = page.Cells({u"a"});
  EXPECT_TRUE(none.IsEntireTableSelected(cells));
  EXPECT_TRUE(none.DoesSelectionCoverAllRows(cells));
  EXPECT_TRUE(none.DoesSelectionCoverAllCols(cells));
  EXPECT_FALSE(none.IsThereMissingCell());
  Release(cells);
}

TEST(TableQueries, RowIndexWithinItsSection) {
  TablePage page(
      "<table id=t clv:datatable=table><thead clv:datatable=header><tr><td>h</td></tr></thead>"
      "<tbody clv:datatable=body><tr><td>1</td></tr><tr><td>2</td></tr><tr><td>3</td></tr></tbody>"
      "<tfoot clv:datatable=footer><tr><td>f</td></tr></tfoot></table>");
  CTableHelper model(page.Table().get());
  // Row numbers run through the sections: 0 is the head, 1 to 3 the body and 4 the foot, so 5 lies
  // past the last row and still has an expected result.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 1}, {4, 3}, {5, 1}};
  for (auto [row, index] : cases) EXPECT_EQ(model.GetRowIndexInSection(row), index) << row;
}

TEST(TableQueries, FreeSlotLookupChecksTheFirstRowsCellCount) {
  // Row 0 has two cells, but the colspan of 3 makes the grid four columns wide. Column 3 therefore
  // fails against a count of two although b covers it, and column 1 passes.
  TablePage page("<table id=t><tr><td id=a>a</td><td id=b colspan=3>b</td></tr><tr><td id=c>c</td></tr></table>");
  // A non-null start value, never dereferenced, proves that the failing call itself writes null.
  IHTMLTableCell* cell = reinterpret_cast<IHTMLTableCell*>(1);
  EXPECT_FALSE(GetTableCell(page.Table().get(), 0, 3, &cell));
  EXPECT_EQ(cell, nullptr);
  // Success can come with a null cell, so a caller has to test the pointer as well as the result.
  EXPECT_TRUE(GetTableCell(page.Table().get(), 1, 1, &cell));  // an empty slot of a ragged row
  EXPECT_EQ(cell, nullptr);
  EXPECT_TRUE(GetTableCell(page.Table().get(), 0, 1, &cell));
  EXPECT_EQ(IdOf(cell), u"b");
  cell->Release();
  EXPECT_FALSE(GetTableCell(page.Table().get(), 2, 0, &cell));
  EXPECT_FALSE(GetTableCell(nullptr, 0, 0, &cell));
}

TEST(TableQueries, ControlOfACellIsAnEditableOne) {
  TablePage page(
      "<table id=t><tr><td id=a><input id=i type=text></td><td id=b><input type=checkbox></td>"
      "<td id=c><select id=s><option>1</select></td><td id=d>plain</td></tr></table>");
  const std::pair<const char16_t*, const char16_t*> cases[] = {{u"a", u"i"}, {u"b", u""}, {u"c", u"s"}, {u"d", u""}};
  for (auto [cellId, controlId] : cases) {
    // Starting from null keeps the release below from touching a stray pointer when the call
    // stores nothing.
    IHTMLControlElement* control = nullptr;
    GetControlFromCell(page.Cell(cellId).get(), &control);
    EXPECT_EQ(IdOf(control), controlId) << platform::ToUtf8(cellId);
    if (control) control->Release();
  }
}

TEST(TableQueries, CheckModelWritesTheGrid) {
  TablePage page("<table id=t><tr><td>a</td><td>b</td></tr></table>");
  CTableHelper model(page.Table().get());
  // The capture has to exist before CheckModel runs, or the lines would be missed.
  lvtest::ScopedDebugOutput output;
  model.CheckModel();
  ASSERT_EQ(output.lines().size(), 4u);
  EXPECT_EQ(output.lines()[0], u"Y size: 1\r\n");
  EXPECT_EQ(output.lines()[1], u"  X size: 2\r\n");
  // Only the prefix is compared, because the pointer values after it differ from run to run.
  EXPECT_EQ(output.lines()[2].rfind(u"    Ptr: ", 0), 0u);
}

}  // namespace
