// The data table editor: header and footer rows, columns through repeating rows, and the
// repeating column's marks.
#include <gtest/gtest.h>

#include "webtext/dom/HtmlAttributes.h"
#include "webtext/tests/tables/TableTestSupport.h"

namespace {

using namespace webtexttest;
using TInsert = CDataTableHelper::TInsert;

// Two columns in three sections, each cell's text equal to its id so that a layout string shows
// where it ended up. The body's only row is the repeating row and column 1 is the repeating
// column.
constexpr std::string_view kData =
    "<table id=t clv:datatable=table><colgroup><col style='width:30px'><col style='width:40px' "
    "clv:repeatcol=true></colgroup>"
    "<tbody clv:datatable=header><tr><td id=h0>h0</td><td id=h1 clv:repeatcolindex=1>h1</td></tr></tbody>"
    "<tbody clv:datatable=body><tr id=data clv:repeatrowindex=1><td id=b0>b0</td>"
    "<td id=b1 clv:repeatcolindex=1>b1</td></tr></tbody>"
    "<tbody clv:datatable=footer><tr><td id=f0>f0</td><td id=f1 clv:repeatcolindex=1>f1</td></tr></tbody></table>";

TEST(DataTable, RowsGoIntoTheHeaderOrTheFooter) {
  // In a layout, "|" parts the rows, a space parts the cells and "+" is a new cell. A row inserted
  // next to the repeating body row never joins the body: placed before b0 it becomes the header's
  // last row, placed after b0 the footer's first. The body count therefore stays 1 in every case.
  struct Case {
    const char16_t* cell;
    TInsert place;
    int header, body, footer;
    const char16_t* layout;
  } cases[] = {
      {u"b0", TInsert::kBefore, 2, 1, 1, u"h0 h1|+ +|b0 b1|f0 f1"},
      {u"b0", TInsert::kAfter, 1, 1, 2, u"h0 h1|b0 b1|+ +|f0 f1"},
      {u"f0", TInsert::kAfter, 1, 1, 2, u"h0 h1|b0 b1|f0 f1|+ +"},
      {u"h0", TInsert::kBefore, 2, 1, 1, u"+ +|h0 h1|b0 b1|f0 f1"},
  };
  for (const Case& c : cases) {
    // Each insertion changes the table, so every case starts from a page of its own.
    TablePage page(kData);
    TABLECELL_VECTOR cells = page.Cells({c.cell});
    CDataTableHelper(page.Table().get()).InsertRow(cells, c.place, 1);
    Release(cells);
    // A second helper counts the rows, so the numbers come from the changed table and not from
    // anything the first helper may have kept.
    CDataTableHelper after(page.Table().get());
    EXPECT_EQ(after.GetRowCountInSection(CDataTableHelper::tsHeader), c.header);
    EXPECT_EQ(after.GetRowCountInSection(CDataTableHelper::tsBody), c.body);
    EXPECT_EQ(after.GetRowCountInSection(CDataTableHelper::tsFooter), c.footer);
    EXPECT_EQ(Now(page), c.layout);
    ExpectWellFormed(page, 2);
  }
}

TEST(DataTable, NewRowCellsOfTheRepeatingColumnAreMarked) {
  TablePage page(kData);
  TABLECELL_VECTOR cells = page.Cells({u"f0"});
  CDataTableHelper(page.Table().get()).InsertRow(cells, TInsert::kAfter, 1);
  Release(cells);
  IHTMLTableRow* row = nullptr;
  // Header, body and old footer are rows 0, 1 and 2, which makes the new row number 3. Its cell in
  // column 1 must carry the repeating mark like the cells above it, and its cell in column 0 must
  // not.
  GetTableRow(page.Table().get(), 3, &row);
  TABLECELL_VECTOR added;
  FillTableCellVector(added, row);
  row->Release();
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(AttrOrAbsent(added[1], u"clv:repeatcolindex"), u"1");
  EXPECT_EQ(AttrOrAbsent(added[0], u"clv:repeatcolindex"), u"<absent>");
  Release(added);
}

TEST(DataTable, OnlyABodyGetsAHeaderBeforeAndAFooterAfter) {
  TablePage page(
      "<table id=t clv:datatable=table><tbody clv:datatable=body><tr clv:repeatrowindex=1>"
      "<td id=b>b</td></tr></tbody></table>");
  TABLECELL_VECTOR cells = page.Cells({u"b"});
  // There is no header to take the row, so one is made for it. An empty footer comes into being as
  // well.
  CDataTableHelper(page.Table().get()).InsertRow(cells, TInsert::kBefore, 1);
  Release(cells);
  CDataTableHelper after(page.Table().get());
  EXPECT_EQ(after.GetRowCountInSection(CDataTableHelper::tsHeader), 1);
  EXPECT_EQ(after.GetRowCountInSection(CDataTableHelper::tsFooter), 0);
  // A row count of 0 does not tell an empty footer from a missing one, so the section itself is
  // fetched.
  IHTMLTableSection* footer = nullptr;
  after.GetTableSection(CDataTableHelper::tsFooter, &footer);
  ASSERT_NE(footer, nullptr);
  footer->Release();
  EXPECT_EQ(Now(page), u"+|b");
}

TEST(DataTable, AHeaderCellSpanningBothHeaderRowsGrowsOnce) {
  TablePage page(
      "<table id=t clv:datatable=table><tbody clv:datatable=header><tr><td id=s rowspan=2 "
      "colspan=2>s</td><td id=a>a</td></tr><tr><td id=c>c</td></tr></tbody>"
      "<tbody clv:datatable=body><tr clv:repeatrowindex=1><td>x</td><td>y</td><td>z</td></tr></tbody>"
      "<tbody clv:datatable=footer></tbody></table>");
  TABLECELL_VECTOR cells = page.Cells({u"a"});
  // The new row falls between the two header rows, inside the span of s, so s must grow from 2 to
  // 3 rows instead of the row getting cells beneath it. As s covers two columns, growing it once
  // for each would give 4.
  CDataTableHelper(page.Table().get()).InsertRow(cells, TInsert::kAfter, 1);
  Release(cells);
  int rows = 0;
  GetTableCellSpans(page.Cell(u"s").get(), &rows, nullptr);
  EXPECT_EQ(rows, 3);
  ExpectWellFormed(page, 3);
}

TEST(DataTable, ColumnsPutATextBoxIntoRepeatingRows) {
  TablePage page(kData);
  TABLECELL_VECTOR cells = page.Cells({u"b0"});
  CDataTableHelper(page.Table().get()).InsertColumn(cells, TInsert::kAfter, 1);
  Release(cells);
  EXPECT_EQ(Now(page), u"h0 + h1|b0 + b1|f0 + f1");
  TABLECELL_VECTOR data;
  IHTMLTableRow* row = nullptr;
  // Row 1 is the repeating row and its cell 1 is the new one between b0 and b1. The layout shows
  // "+" for it as for the new header and footer cells, so only its markup reveals that it holds a
  // text box.
  GetTableRow(page.Table().get(), 1, &row);
  FillTableCellVector(data, row);
  row->Release();
  const std::u16string box = Outer(webtext::QueryAs<IHTMLElement>(data[1], IID_IHTMLElement).get());
  EXPECT_NE(box.find(u"__TempControlID__"), std::u16string::npos);
  EXPECT_NE(box.find(u"100%"), std::u16string::npos);
  Release(data);
  ExpectWellFormed(page, 3);
}

TEST(DataTable, RepeatingMarksAndDeletionChecks) {
  TablePage page(kData);
  CDataTableHelper helper(page.Table().get());
  // Starting at -1 proves that the column number is really written.
  int column = -1;
  EXPECT_TRUE(helper.HasRepeatCol(&column));
  EXPECT_EQ(column, 1);
  EXPECT_EQ(helper.GetNumberOfRepeatCols(), 1);
  // b0 is in the repeating row, h1 in the repeating column and h0 in neither. Being in either one
  // counts as the repeat section, but only the repeating row is protected from deletion here.
  TABLECELL_VECTOR data = page.Cells({u"b0"}), plain = page.Cells({u"h0"}), repeat = page.Cells({u"h1"});
  EXPECT_FALSE(helper.CanDeleteRow(data));
  EXPECT_TRUE(helper.CanDeleteRow(plain));
  EXPECT_TRUE(helper.IsRepeatSectionSelected(data));
  EXPECT_TRUE(helper.IsRepeatSectionSelected(repeat));
  EXPECT_FALSE(helper.IsRepeatSectionSelected(plain));
  // An empty selection is a valid argument and permits no deletion.
  TABLECELL_VECTOR none;
  EXPECT_FALSE(helper.CanDeleteRow(none));
  EXPECT_FALSE(helper.CanDeleteColumn(none));
  Release(data);
  Release(plain);
  Release(repeat);

  // The two methods read the mark differently: with the value TRUE in capitals HasRepeatCol
  // answers false, while the count still includes the column.
  TablePage upper("<table id=t><colgroup><col clv:repeatcol=TRUE></colgroup><tr><td>x</td></tr></table>");
  CDataTableHelper upperHelper(upper.Table().get());
  EXPECT_FALSE(upperHelper.HasRepeatCol(nullptr));
  EXPECT_EQ(upperHelper.GetNumberOfRepeatCols(), 1);
}

}  // namespace
