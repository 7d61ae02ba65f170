// The copy of selected cells as a table of their own, parsed back by html5lib.
#include <gtest/gtest.h>

#include "platform/base/Utf.h"
#include "webtext/tables/HtmlTableCopy.h"
#include "webtext/tests/OutsideTools.h"
#include "webtext/tests/tables/TableTestSupport.h"

namespace html_table_copy_test {

using namespace webtexttest;

// The copy object visits the cells as the table walk reaches them, so the markup is complete only
// after IterateHtmlTable returns. It is given a pointer to the list, which must outlive it.
std::u16string Copy(const TablePage& page, TABLECELL_VECTOR& cells) {
  CHtmlTableCopy copy(&cells);
  IterateHtmlTable(page.ById(u"t").get(), &copy);
  return copy.GetTableHtml();
}

// Three columns of 40, 50 and 60 pixels, the middle one repeating. In the last row g spans the
// first two columns, so i begins in the third.
constexpr std::string_view kForm =
    "<table id=t border=1><colgroup><col style='width:40px'><col style='width:50px' clv:repeatcol=true>"
    "<col style='width:60px'></colgroup><thead><tr><td id=h0>h0</td><td>h1</td><td>h2</td></tr></thead>"
    "<tbody><tr><td id=a>a</td><td id=b>b</td><td id=c>c</td></tr>"
    "<tr class=second><td id=d>d</td><td id=e>e</td><td id=f>f</td></tr>"
    "<tr><td id=g colspan=2>g</td><td id=i>i</td></tr></tbody></table>";

TEST(TableCopy, SideBySideCellsOfOneBodyRow) {
  TablePage page(kForm);
  // The cells are given right to left but come out in the table's order. Only the COL elements of
  // their two columns are kept, while the head stays as an empty element. The row keeps its class,
  // and rows without a listed cell vanish.
  TABLECELL_VECTOR cells = page.Cells({u"f", u"e"});
  EXPECT_EQ(Copy(page, cells),
            u"<TABLE id=\"t\" border=\"1\"><COLGROUP><COL style=\"width: 50px\" clv:repeatcol=\"true\">"
            u"<COL style=\"width: 60px\" ></COLGROUP><THEAD></THEAD><TBODY><TR class=\"second\">"
            u"<TD id=\"e\">e</TD><TD id=\"f\">f</TD></TR></TBODY></TABLE>");
  Release(cells);
}

// The walk meets the cells in the list's order as a rule; any other order, and cells
// listed twice, give the same copy, each cell once.
TEST(TableCopy, CellsListedTwiceOrOutOfOrderAreCopiedOnceInTheTablesOrder) {
  TablePage page(kForm);
  const std::u16string expected =
      u"<TABLE id=\"t\" border=\"1\"><COLGROUP><COL style=\"width: 40px\" ><COL style=\"width: 50px\" "
      u"clv:repeatcol=\"true\"></COLGROUP><THEAD><TR><TD id=\"h0\">h0</TD></TR></THEAD><TBODY><TR><TD id=\"a\">a</TD>"
      u"<TD id=\"b\">b</TD></TR><TR class=\"second\"><TD id=\"e\">e</TD></TR></TBODY></TABLE>";
  // The cells begin in the first two columns only, so the 60px COL is missing from every copy. The
  // lists differ in order and in repeated cells.
  TABLECELL_VECTOR lists[] = {page.Cells({u"h0", u"a", u"b", u"e"}), page.Cells({u"e", u"b", u"b", u"a", u"e", u"h0"}),
                              page.Cells({u"h0", u"b", u"a", u"e"})};
  for (TABLECELL_VECTOR& cells : lists) {
    EXPECT_EQ(Copy(page, cells), expected) << cells.size();
    Release(cells);
  }
}

TEST(TableCopy, RowsApartSpansAndNoColumnGroup) {
  TablePage page(
      "<table id=t><tr><td id=a colspan=2>a</td></tr><tr><td id=b>b</td></tr>"
      "<tr><td id=c>c</td><td id=d>d</td></tr></table>");
  // The middle row has no listed cell and is dropped. The colspan of a is kept although the row of
  // d has one cell. Without a column group in the source none is written.
  TABLECELL_VECTOR cells = page.Cells({u"d", u"a"});
  const std::u16string html = Copy(page, cells);
  EXPECT_EQ(html,
            u"<TABLE id=\"t\"><TBODY><TR><TD id=\"a\" colspan=\"2\">a</TD></TR><TR><TD id=\"d\">d</TD></TR>"
            u"</TBODY></TABLE>");
  Release(cells);
}

TEST(TableCopy, EmptyListAndCellsOfANestedTable) {
  TablePage page("<table id=t><tr><td id=a>a<table><tr><td id=n>n</td></tr></table></td></tr></table>");
  TABLECELL_VECTOR none;
  // With no cells to copy, even the table's own attributes are left out.
  EXPECT_EQ(Copy(page, none), u"<TABLE><TBODY></TBODY></TABLE>");
  // The walk covers the cells of t itself. A listed cell that belongs to a table inside one of
  // them is not copied as a cell of its own.
  TABLECELL_VECTOR nested = page.Cells({u"n"});
  CHtmlTableCopy copy(&nested);
  IterateHtmlTable(page.ById(u"t").get(), &copy);
  EXPECT_EQ(copy.GetTableHtml().find(u"<TD id=\"n\""), std::u16string::npos);
  Release(nested);
}

// A ">" inside a quoted attribute value belongs to the value, not to the end of the tag.
TEST(TableCopy, StartTagsKeepValuesThatHoldAngleBrackets) {
  TablePage page(
      "<table id=t title='a>b' summary=\"x > y\"><tbody title='s>t'><tr title='r>s' class=k>"
      "<td id=a>a</td><td id=b>b</td></tr></tbody></table>");
  TABLECELL_VECTOR cells = page.Cells({u"a", u"b"});
  const std::u16string html = Copy(page, cells);
  EXPECT_EQ(html,
            u"<TABLE id=\"t\" title=\"a>b\" summary=\"x > y\"><TBODY title=\"s>t\">"
            u"<TR title=\"r>s\" class=\"k\"><TD id=\"a\">a</TD><TD id=\"b\">b</TD></TR></TBODY></TABLE>");
  Release(cells);
  const std::u16string unquoted = u"<TR a=b>c";
  // The result is the index of the closing ">": in "<TR a=b>" that is 7. In the second tag the ">"
  // inside the quotes is passed over, and the apostrophe in it's opens no quoted value, so the end
  // is found at 20.
  EXPECT_EQ(StartTagEnd(unquoted, 0), 7u);
  EXPECT_EQ(StartTagEnd(u"<TR title=\"x>y\" it's>", 0), 20u);

  // The checks above have already run; only the reading back by html5lib depends on the tool being
  // there.
  if (!HaveHtml5lib()) return;
  auto result = RunHtml5lib("html5lib_tables.py", {platform::ToUtf8(html)});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output,
            "table [('id', 't'), ('summary', 'x > y'), ('title', 'a>b')]\n"
            "row 2 2 ['a', 'b'] [('class', 'k'), ('title', 'r>s')]\n#end\n");
}

// The column group holds the widths of the grid columns where the copied cells begin: a
// cell pushed right by a span from above takes the width of the column it lands in, a
// hidden cell takes none. The same holds for a table whose rows collection the walk does
// not follow (a second head).
TEST(TableCopy, ColumnWidthsAreThoseOfTheGridColumnsWhereCellsBegin) {
  const std::string cols =
      "<colgroup><col style='width:10px'><col style='width:20px'><col style='width:30px'>"
      "<col style='width:40px'></colgroup>";
  // In the second row a still covers column 0 and the hidden h takes no column. So d lands in
  // column 1 (20px) and e begins in column 2 (30px). The 40px column is covered by e, but no
  // copied cell begins there.
  const std::string rows =
      "<tbody><tr><td id=a rowspan=2>a</td><td id=b colspan=2>b</td><td id=c>c</td></tr>"
      "<tr><td id=h style='display:none'>h</td><td id=d>d</td><td id=e colspan=2>e</td></tr></tbody>";
  // The same rows are tried without a head and after two heads, and the widths must come out
  // alike.
  for (const std::string& head : {std::string(), std::string("<thead><tr><td>x</td></tr></thead><thead><tr><td "
                                                             "colspan=4>y</td></tr></thead>")}) {
    TablePage page("<table id=t>" + cols + head + rows + "</table>");
    TABLECELL_VECTOR cells = page.Cells({u"d", u"e", u"h"});
    const std::u16string html = Copy(page, cells);
    const std::size_t start = html.find(u"<COLGROUP>"), end = html.find(u"</COLGROUP>");
    ASSERT_NE(end, std::u16string::npos) << platform::ToUtf8(html);
    EXPECT_EQ(html.substr(start, end - start), u"<COLGROUP><COL style=\"width: 20px\" ><COL style=\"width: 30px\" >")
        << head;
    EXPECT_NE(html.find(u"<TD id=\"h\""), std::u16string::npos) << "a hidden cell is copied all the same";
    Release(cells);
  }
}

TEST(TableCopy, CopiedFormParsesWithEveryRowWhole) {
  if (!HaveHtml5lib()) return;
  TablePage page(kForm);
  // The order is mixed on purpose, and the row of d, e and f is left out altogether.
  TABLECELL_VECTOR cells = page.Cells({u"i", u"a", u"b", u"c", u"g"});
  auto result = RunHtml5lib("html5lib_tables.py", {platform::ToUtf8(Copy(page, cells))});
  ASSERT_EQ(result.status, 0) << result.output;
  // Each row line gives the number of cells, then of columns. The last row has 2 cells over 3
  // columns because g spans two, so it is as wide as the first.
  EXPECT_EQ(result.output,
            "table [('border', '1'), ('id', 't')]\n"
            "row 3 3 ['a', 'b', 'c'] []\nrow 2 3 ['g', 'i'] []\n#end\n");
  Release(cells);
}

}  // namespace html_table_copy_test
