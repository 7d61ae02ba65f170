// Column widths in COL elements, row heights and the sharing of spans.
#include <gtest/gtest.h>

#include <climits>

#include "platform/webctl/CppWebBrowser.h"
#include "webtext/io/HtmlStreams.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using namespace webtexttest;

// Lists the width of each COL that GetTableColElements finds, each followed by a space. "-" stands
// for a value that is not a string or is null; an empty width leaves just the space. The elements
// arrive as raw references and are released here, so a caller has nothing to free.
std::u16string ColWidths(IHTMLTable* table) {
  std::vector<IHTMLElement*> columns;
  GetTableColElements(table, columns);
  std::u16string widths;
  for (IHTMLElement* column : columns) {
    IHTMLStyle* style = nullptr;
    column->get_style(&style);
    VARIANT width;
    platform::VariantInit(&width);
    style->get_width(&width);
    widths += (width.vt == VT_BSTR && width.bstrVal ? std::u16string(width.bstrVal) : u"-") + u" ";
    // The text has been copied into the result by now, so the string in the variant can be freed.
    platform::VariantClear(&width);
    style->Release();
    column->Release();
  }
  return widths;
}

TEST(HtmlTableColumnsTest, SharingSpansAndColumnsToAdd) {
  // The total is shared as evenly as possible, with the remainder going to the first parts: 7 over
  // 3 gives 3, 2, 2. No part falls below 1. The result is total minus parts, so 2 over 3 gives 1,
  // 1, 1 and -1, the negative number telling that the total was too small.
  struct Case {
    int total, parts;
    std::vector<int> spans;
    int result;
  } spans[] = {{5, 2, {3, 2}, 3}, {7, 3, {3, 2, 2}, 4}, {2, 3, {1, 1, 1}, -1}, {4, 4, {1, 1, 1, 1}, 0}};
  for (const Case& c : spans) {
    std::vector<int> out;
    EXPECT_EQ(CalcSpan(c.total, c.parts, out), c.result);
    EXPECT_EQ(out, c.spans);
  }
  std::vector<int> additions;
  // Going from 2 columns to 5 takes 3 more, shared over the existing two as 2 and 1, the larger
  // share first.
  EXPECT_EQ(CalcColsToAdd(2, 5, additions), 3);
  EXPECT_EQ(additions, (std::vector<int>{2, 1}));
  additions.clear();
  EXPECT_EQ(CalcColsToAdd(3, 3, additions), 0);
  EXPECT_EQ(additions, (std::vector<int>{0, 0, 0}));
}

TEST(HtmlTableColumnsTest, WidthsReadAsWholePixelsHeldToTheIntRange) {
  Page page(
      "<table id=t><colgroup><col style='width:50%'><col style='width:1in'><col style='width:10.9px'>"
      "<col style='width:1e300px'><col style='width:-1e300px'><col></colgroup><tr><td>x</td></tr></table>");
  auto table = page.ById<IHTMLTable>(u"t", IID_IHTMLTable);
  // A percentage counts as 0, an inch as 96 pixels, and 10.9 is cut to 10, not rounded. Widths
  // beyond int are held at its limits. The sixth COL has no width and the seventh does not exist;
  // both read as 0.
  const int expected[] = {0, 96, 10, INT_MAX, INT_MIN, 0, 0};
  for (int column = 0; column < 7; ++column) EXPECT_EQ(GetTableCellWidth(table.get(), column), expected[column]);
  // Widths below 20 are raised to 20, and the returned number is the width after that. For column
  // 9 the number still comes back, but no COL is changed or added.
  EXPECT_EQ(SetTableCellWidth(table.get(), 0, 5), 20);
  EXPECT_EQ(SetTableCellWidth(table.get(), 1, 20), 20);
  EXPECT_EQ(SetTableCellWidth(table.get(), 2, 21), 21);
  EXPECT_EQ(SetTableCellWidth(table.get(), 9, 3), 20);  // no such column
  EXPECT_EQ(ColWidths(table.get()), u"20px 20px 21px 1e300px -1e300px  ");
  EXPECT_TRUE(HasTableColGroup(table.get()));
  EXPECT_FALSE(HasTableColGroup(nullptr));
}

TEST(HtmlTableColumnsTest, InsertMakesTheGroupAndPlacesTheColumn) {
  Page page(
      "<table id=t><tr><td>a</td><td>b</td></tr></table>"
      "<table id=g><colgroup><col style='width:30px'><col style='width:40px'></colgroup><tr><td>c</td></tr>"
      "</table>");
  auto bare = page.ById<IHTMLTable>(u"t", IID_IHTMLTable);
  IHTMLElement* added = nullptr;
  // The table has neither a COLGROUP nor a column 5. The group is made, the COL goes into it all
  // the same, and the width 3 is raised to 20. The new element is handed out with a reference the
  // test must release.
  InsertTableColElement(bare.get(), 5, TColPlace::kBefore, 3, &added);
  ASSERT_NE(added, nullptr);
  IHTMLElement* group = nullptr;
  added->get_parentElement(&group);
  EXPECT_EQ(webtext::TagName(group), u"COLGROUP");
  IHTMLElement* holder = nullptr;
  group->get_parentElement(&holder);
  // The group must hang directly below the table and not below a section or row.
  EXPECT_TRUE(webtext::SameObject(holder, bare.get()));
  holder->Release();
  group->Release();
  added->Release();
  EXPECT_EQ(ColWidths(bare.get()), u"20px ");

  auto table = page.ById<IHTMLTable>(u"g", IID_IHTMLTable);
  // From 30 40, inserting before column 0 gives 55 30 40. Column 7 does not exist, so 66 goes to
  // the end. Inserting after column 0 then gives 55 21 30 40 66.
  InsertTableColElement(table.get(), 0, TColPlace::kBefore, 55, nullptr);
  InsertTableColElement(table.get(), 7, TColPlace::kAfter, 66, nullptr);
  InsertTableColElement(table.get(), 0, TColPlace::kAfter, 21, nullptr);
  EXPECT_EQ(ColWidths(table.get()), u"55px 21px 30px 40px 66px ");

  RemoveTableColElement(table.get(), 0, TColWidth::kGiveToPrevious);  // column 0 gives nothing
  EXPECT_EQ(ColWidths(table.get()), u"21px 30px 40px 66px ");
  // Column 2 is the 40 here; its width goes to the column before it, so 30 becomes 70. Column 0
  // has no column before it, which is why the 55 above was simply lost.
  RemoveTableColElement(table.get(), 2, TColWidth::kGiveToPrevious);
  EXPECT_EQ(ColWidths(table.get()), u"21px 70px 66px ");
  RemoveTableColElement(table.get(), 2, TColWidth::kDrop);
  // Removing a column that does not exist changes nothing.
  RemoveTableColElement(table.get(), 9, TColWidth::kDrop);
  EXPECT_EQ(ColWidths(table.get()), u"21px 70px ");
}

TEST(HtmlTableColumnsTest, NestedTablesCountForRemovalButEndTheListing) {
  Page page(
      "<table id=t><colgroup><col style='width:30px'></colgroup><tr><td><table><colgroup>"
      "<col style='width:10px'><col style='width:11px'></colgroup><tr><td>in</td></tr></table></td></tr>"
      "</table>");
  auto table = page.ById<IHTMLTable>(u"t", IID_IHTMLTable);
  EXPECT_EQ(ColWidths(table.get()), u"30px ");
  // The index for removal counts nested COL elements too: 0 is the outer one, 1 and 2 are those
  // inside. The listing above stops before them, so an index taken from it and one given here
  // agree only for a table's own leading columns.
  RemoveTableColElement(table.get(), 2, TColWidth::kGiveToPrevious);  // the nested table's second COL
  CHtmlElemFindByTagName all(u"COL", /*stopAtFirst=*/false);
  IterateHtmlDocDOM(page.ById(u"t").get(), &all);
  EXPECT_EQ(all.GetNumberOfElements(), 2);
}

// A table of the document is read from the document's element list, a detached one by
// walking it: both find the same COL elements, none after the table's end or after a
// nested table that follows a COL, and a COL put into a cell after the list was read.
TEST(HtmlTableColumnsTest, ColElementsOfATableInTheDocumentAndOfADetachedCopy) {
  // In the first case the 9px belongs to a table after the end of t. In the second, t has no COL
  // of its own, so the nested 5px is listed, but the next nested table ends the listing before
  // 6px.
  const struct {
    const char* markup;
    const char16_t* widths;
  } cases[] = {
      {"<table id=t><colgroup><col style='width:1px'><col style='width:2px'></colgroup><tr><td id=c>a</td></tr>"
       "</table><p>x</p><table><colgroup><col style='width:9px'></colgroup></table>",
       u"1px 2px "},
      {"<div><table id=t><tr><td id=c><table><colgroup><col style='width:5px'></colgroup></table><table>"
       "<colgroup><col style='width:6px'></colgroup></table></td></tr></table></div><col style='width:8px'>",
       u"5px "},
      {"<table id=t><tr><td id=c>a</td></tr></table>", u""},
  };
  for (const auto& c : cases) {
    Page page(c.markup);
    auto table = page.ById<IHTMLTable>(u"t", IID_IHTMLTable);
    // Each call makes a new deep clone that is in no document. The copy taken after the COL is
    // appended below therefore contains it.
    auto detachedCopy = [&] {
      IHTMLDOMNode* clone = nullptr;
      webtext::QueryAs<IHTMLDOMNode>(table.get(), IID_IHTMLDOMNode)->cloneNode(VARIANT_TRUE, &clone);
      return webtext::QueryAs<IHTMLTable>(ComPtr<IHTMLDOMNode>::Adopt(clone).get(), IID_IHTMLTable);
    };
    EXPECT_EQ(ColWidths(table.get()), c.widths) << c.markup;
    EXPECT_EQ(ColWidths(detachedCopy().get()), c.widths) << c.markup;
    IHTMLElement* raw = nullptr;
    // The widths have already been read once, so a list kept from that reading must not be used
    // again after the document changes.
    ASSERT_EQ(page.doc->createElement(ATL::CComBSTR(u"col"), &raw), S_OK);
    auto col = ComPtr<IHTMLElement>::Adopt(raw);
    IHTMLStyle* style = nullptr;
    col->get_style(&style);
    style->put_cssText(ATL::CComBSTR(u"width:7px"));
    style->Release();
    IHTMLDOMNode* appended = nullptr;
    webtext::QueryAs<IHTMLDOMNode>(page.ById(u"c").get(), IID_IHTMLDOMNode)
        ->appendChild(webtext::QueryAs<IHTMLDOMNode>(col.get(), IID_IHTMLDOMNode).get(), &appended);
    // appendChild hands back a reference of its own; adopting it in a temporary releases it at
    // once.
    ComPtr<IHTMLDOMNode>::Adopt(appended);
    // In the 5px case the new COL comes after the second nested table, where the listing has
    // already ended. In the others it follows as the last one found.
    const std::u16string inCell = std::u16string(c.widths) + (c.widths == std::u16string_view(u"5px ") ? u"" : u"7px ");
    EXPECT_EQ(ColWidths(table.get()), inCell) << c.markup;
    EXPECT_EQ(ColWidths(detachedCopy().get()), inCell) << c.markup;
  }
}

TEST(HtmlTableColumnsTest, CellIndexCountsTheSpansBeforeItInItsRow) {
  Page page("<table><tr><td rowspan=2>r</td><td>x</td></tr><tr><td colspan=3>a</td><td id=b>b</td></tr></table>");
  int column = -1;
  GetTableCellIndex(page.ById<IHTMLTableCell>(u"b", IID_IHTMLTableCell).get(), &column);
  // Only spans in the cell's own row count: the colspan of 3 before b gives 3. The rowspan of r
  // from the row above is left out, though it pushes b to grid column 4.
  EXPECT_EQ(column, 3);
  column = -1;
  // For a null cell the output keeps the value it had.
  GetTableCellIndex(nullptr, &column);
  EXPECT_EQ(column, -1);
}

TEST(HtmlTableColumnsTest, RowHeightKeepsWhatTheContentNeeds) {
  // Row heights come from layout, so the table is loaded into a browser here.
  TTempBrowser browser(400);
  browser.LoadData(
      "<table><tr id=r><td>one line</td></tr><tr id=h style='min-height:1e300px'><td>x</td></tr>"
      "<tr id=e style='min-height:30px'><td>y</td></tr></table>");
  IHTMLElement* found = nullptr;
  ASSERT_TRUE(FindElementByID(u"r", browser.GetBrowser(), &found));
  auto row = webtext::QueryAs<IHTMLTableRow>(ComPtr<IHTMLElement>::Adopt(found).get(), IID_IHTMLTableRow);
  // 5 pixels are too few for a line of text. The call returns the height the row really gets, and
  // reading it afterwards must give the same number.
  const int rendered = SetTableRowHeight(row.get(), 5);
  EXPECT_GT(rendered, 5);
  EXPECT_EQ(GetTableRowHeight(row.get()), rendered);
  // The pointer can be reused because Adopt took over the reference it held before.
  ASSERT_TRUE(FindElementByID(u"h", browser.GetBrowser(), &found));
  auto huge = webtext::QueryAs<IHTMLTableRow>(ComPtr<IHTMLElement>::Adopt(found).get(), IID_IHTMLTableRow);
  EXPECT_EQ(GetTableRowHeight(huge.get()), INT_MAX);
  EXPECT_EQ(GetTableRowHeight(nullptr), 0);
}

TEST(HtmlTableColumnsTest, ClearingEmptiesTheListedCells) {
  Page page("<table><tr><td id=a>a<b>b</b></td><td id=c>c</td></tr></table>");
  // Detach moves the reference into a vector of plain pointers, so it has to be released by hand
  // at the end.
  TABLECELL_VECTOR cells{page.ById<IHTMLTableCell>(u"a", IID_IHTMLTableCell).Detach()};
  ClearContentsOfSelectedCells(cells);
  // Clearing takes out child elements as well as text but keeps the cell and its attributes. The
  // cell that was not listed stays as it was.
  EXPECT_EQ(Outer(page.ById(u"a").get()), u"<TD id=\"a\"></TD>");
  EXPECT_EQ(Outer(page.ById(u"c").get()), u"<TD id=\"c\">c</TD>");
  cells[0]->Release();
}

}  // namespace
