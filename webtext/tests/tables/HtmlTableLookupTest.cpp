// The table lookups, cell lists and the page's cell selection.
#include <gtest/gtest.h>

#include "webtext/dom/HtmlAttributes.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using namespace webtexttest;

// Gives back the reference that the list holds on each cell, so the entries must not be null.
// Clearing the list lets a test fill it again, and a second call does nothing.
void Release(TABLECELL_VECTOR& cells) {
  for (IHTMLTableCell* cell : cells) cell->Release();
  cells.clear();
}

// Asks for the element interface first, so rows, cells and other interfaces can all be passed. An
// object that is not an element gives an empty string.
std::u16string Id(IUnknown* object) {
  auto element = webtext::QueryAs<IHTMLElement>(object, IID_IHTMLElement);
  ATL::CComBSTR id;
  if (element) element->get_id(&id.m_str);
  return webtext::BstrText(id);
}

// Table t has 1 header row, 4 body rows and 2 footer rows. Tables u and w carry near misses of its
// mark: a capital letter and a trailing space.
constexpr std::string_view kDataTable =
    "<table id=t clv:datatable=table><thead clv:datatable=header><tr><td id=h>H</td></tr></thead>"
    "<tbody clv:datatable=body><tr id=r0 clv:repeatrowindex=0><td id=a>a</td><td>b</td></tr>"
    "<tr id=r3 clv:repeatrowindex=3><td id=c clv:repeatcolindex=2>c</td></tr>"
    "<tr id=rn clv:repeatrowindex=-2><td id=n>n</td></tr><tr id=rx clv:repeatrowindex=ab><td>x</td></tr>"
    "</tbody><tfoot clv:datatable=footer><tr><td>F</td></tr><tr><td>G</td></tr></tfoot></table>"
    "<table id=u clv:datatable=Table><tr><td id=v>v</td></tr></table>"
    "<table id=w clv:datatable='table '><tr><td>w</td></tr></table>";

TEST(HtmlTableLookupTest, DataTablesAndRepeatingRowsReadTheExactMarkup) {
  Page page(kDataTable);
  // The mark is compared exactly, so neither "Table" nor "table " makes a data table.
  EXPECT_TRUE(IsDataTable(page.ById<IHTMLTable>(u"t", IID_IHTMLTable).get()));
  EXPECT_FALSE(IsDataTable(page.ById<IHTMLTable>(u"u", IID_IHTMLTable).get()));
  EXPECT_FALSE(IsDataTable(page.ById<IHTMLTable>(u"w", IID_IHTMLTable).get()));
  EXPECT_FALSE(IsDataTable(nullptr));
  // Only a number above zero makes a repeating row: 3 does, while 0, -2 and ab do not.
  const std::pair<const char16_t*, bool> rows[] = {{u"r0", false}, {u"r3", true}, {u"rn", false}, {u"rx", false}};
  for (auto [id, repeating] : rows)
    EXPECT_EQ(IsRepeatingRow(page.ById<IHTMLTableRow>(id, IID_IHTMLTableRow).get()), repeating);
  EXPECT_TRUE(IsRepeatingCol(page.ById<IHTMLTableCell>(u"c", IID_IHTMLTableCell).get()));
  EXPECT_FALSE(IsRepeatingCol(page.ById<IHTMLTableCell>(u"a", IID_IHTMLTableCell).get()));

  // Any non-empty repeat index counts as a data row here, "0" and letters included.
  TABLECELL_2DVECTOR grid;
  FillTableCellVectorFromBody(grid, page.ById<IHTMLTable>(u"t", IID_IHTMLTable).get());
  // The checks below index into the grid, so a wrong row count has to end the test here.
  ASSERT_EQ(grid.size(), 4u);
  EXPECT_EQ(grid[0].size(), 2u);
  EXPECT_EQ(Id(grid[0][0]), u"a");
  EXPECT_EQ(Id(grid[2][0]), u"n");
  for (auto& row : grid) Release(row);

  CHtmlTableRowCount counts;
  IterateHtmlTable(page.ById(u"t").get(), &counts);
  EXPECT_EQ(counts.m_headerRows, 1);
  EXPECT_EQ(counts.m_bodyRows, 4);
  EXPECT_EQ(counts.m_footerRows, 2);
  // Table u has a row but no marked header, body or footer, and its row is counted under none of
  // the three.
  CHtmlTableRowCount none;
  IterateHtmlTable(page.ById(u"u").get(), &none);
  EXPECT_EQ(none.m_headerRows + none.m_bodyRows + none.m_footerRows, 0);
}

TEST(HtmlTableLookupTest, RowsSectionsAndCountsAroundACell) {
  Page page(kDataTable);
  auto table = page.ById<IHTMLTable>(u"t", IID_IHTMLTable);
  auto cell = page.ById<IHTMLTableCell>(u"c", IID_IHTMLTableCell);
  IHTMLTableRow* row = nullptr;
  // The row comes back with a reference that the caller has to release, as does the section below.
  GetContainingTableRow(cell.get(), &row);
  EXPECT_EQ(Id(row), u"r3");
  IHTMLTableSection* section = nullptr;
  GetContainingTableSection(cell.get(), &section);
  std::u16string role;
  GetHTMLNodeAttribute(webtext::QueryAs<IHTMLElement>(section, IID_IHTMLElement).get(), u"clv:datatable", role);
  EXPECT_EQ(role, u"body");
  EXPECT_EQ(GetNumberOfCells(row), 1);
  row->Release();
  section->Release();
  // Rows are counted across all sections: 1 + 4 + 2 = 7.
  EXPECT_EQ(GetNumberOfRows(table.get()), 7);
  EXPECT_EQ(GetNumberOfRows(nullptr), 0);
  IHTMLTableRow* second = nullptr;
  // Row indexes start at 0 with the header row, so index 1 is the first body row.
  GetTableRow(table.get(), 1, &second);
  EXPECT_EQ(Id(second), u"r0");
  second->Release();
  IHTMLTableRow* outside = nullptr;
  // Valid indexes run from 0 to 6. Both 7, one past the end, and -1 leave the pointer null.
  GetTableRow(table.get(), 7, &outside);
  GetTableRow(table.get(), -1, &outside);
  EXPECT_EQ(outside, nullptr);
  TABLEROW_VECTOR rows;
  FillTableRowVector(rows, table.get());
  EXPECT_EQ(rows.size(), 7u);
  for (IHTMLTableRow* r : rows) r->Release();
}

TEST(HtmlTableLookupTest, CloneCopiesPresentationButNotUnitSpansOrZeroAlignment) {
  Page page(
      "<table><tr><td id=s align=0 bgcolor=#ff0000 valign=top rowspan=1 colspan=1 repeatcolindex=4 "
      "style='color:blue'>s</td><td id=w colspan=3 rowspan=2 align=right>w</td></tr>"
      "<tr><td id=t align=left colspan=2 rowspan=2>t</td><td id=x>x</td></tr></table>");
  auto source = page.ById<IHTMLTableCell>(u"s", IID_IHTMLTableCell);
  auto target = page.ById<IHTMLTableCell>(u"t", IID_IHTMLTableCell);
  // Both span flags are given, yet the source has spans of 1, which are skipped, so t keeps its
  // own 2.
  CloneTableCell(source.get(), target.get(), kCloneRowSpan | kCloneColSpan | kCloneRepeatColIndex);
  LONG span = 0;
  target->get_colSpan(&span);
  EXPECT_EQ(span, 2);  // a span of 1 is never written
  ATL::CComBSTR align;
  target->get_align(&align.m_str);
  // The source's align of 0 is not copied either, so the earlier value of the target survives.
  EXPECT_EQ(webtext::BstrText(align), u"left");
  std::u16string value;
  auto element = webtext::QueryAs<IHTMLElement>(target.get(), IID_IHTMLElement);
  GetHTMLNodeAttribute(element.get(), u"bgcolor", value);
  EXPECT_EQ(value, u"#ff0000");
  // The repeat index is copied because its flag is among those passed.
  GetHTMLNodeAttribute(element.get(), u"repeatcolindex", value);
  EXPECT_EQ(value, u"4");
  GetHTMLNodeAttribute(element.get(), u"style", value);
  EXPECT_NE(value.find(u"blue"), std::u16string::npos);

  auto wide = page.ById<IHTMLTableCell>(u"w", IID_IHTMLTableCell);
  auto plain = page.ById<IHTMLTableCell>(u"x", IID_IHTMLTableCell);
  // Only the column span is asked for. The plain cell takes the 3 from w but not its row span of
  // 2.
  CloneTableCell(wide.get(), plain.get(), kCloneColSpan);
  plain->get_colSpan(&span);
  EXPECT_EQ(span, 3);
  plain->get_rowSpan(&span);
  EXPECT_EQ(span, 1);  // not asked for
}

TEST(HtmlTableLookupTest, SelectedCellsAndTheCaretCell) {
  EditPage page("<p id=p>outside</p><table id=t><tr><td id=a>alpha</td><td id=b>beta</td></tr></table>");
  TABLECELL_VECTOR cells;
  // The caret stands in the paragraph outside the table, so even the options that accept a caret
  // or an enclosing cell find nothing.
  SetRelativeSelectionRangePos(page.ById(u"p").get(), 2, 0);
  GetSelectedTableCells(cells, page.doc.get(), TCaretCell::kTake, TElementCells::kEnclosingCell);
  EXPECT_TRUE(cells.empty());
  EXPECT_FALSE(IsInsideTable(page.doc.get()));

  SetRelativeSelectionRangePos(page.ById(u"b").get(), 2, 0);
  EXPECT_TRUE(IsInsideTable(page.doc.get()));
  // The caret is inside b, but no cell is selected as such. With kIgnore the list stays empty, and
  // with kTake the caret's cell b is returned.
  GetSelectedTableCells(cells, page.doc.get(), TCaretCell::kIgnore, TElementCells::kCellsOnly);
  EXPECT_TRUE(cells.empty());
  GetSelectedTableCells(cells, page.doc.get(), TCaretCell::kTake, TElementCells::kCellsOnly);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(Id(cells[0]), u"b");
  // The same cell through another interface of its element.
  EXPECT_TRUE(
      IsTableCellSelected(cells, webtext::QueryAs<IHTMLTableCell>(page.ById(u"b").get(), IID_IHTMLTableCell).get()));
  // The list holds only b, so another cell of the same row is not found, and neither is null.
  EXPECT_FALSE(IsTableCellSelected(cells, page.ById<IHTMLTableCell>(u"a", IID_IHTMLTableCell).get()));
  EXPECT_FALSE(IsTableCellSelected(cells, nullptr));
  EXPECT_TRUE(IsSelectedTxtInElement(page.ById(u"b").get()));
  EXPECT_FALSE(IsSelectedTxtInElement(page.ById(u"p").get()));

  // The list keeps the detached references until the Release at the end of the test.
  TABLECELL_VECTOR both{page.ById<IHTMLTableCell>(u"a", IID_IHTMLTableCell).Detach()};
  both.push_back(page.ById<IHTMLTableCell>(u"b", IID_IHTMLTableCell).Detach());
  SetSelectedTableCells(both, page.doc.get());
  EXPECT_TRUE(IsTableCellsSelected(page.doc.get()));
  TABLECELL_VECTOR listed;
  // This is a real selection of cells and not a caret, so kIgnore now lists both.
  GetSelectedTableCells(listed, page.doc.get(), TCaretCell::kIgnore, TElementCells::kCellsOnly);
  EXPECT_EQ(listed.size(), 2u);
  Release(listed);
  Release(both);
  Release(cells);
}

}  // namespace
