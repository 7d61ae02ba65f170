// The cell selection of the tables of a page, row heights after a split and data ids.
#include <gtest/gtest.h>

#include "groundwork/EncodingUtil.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/io/HtmlStreams.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tests/tables/TableTestSupport.h"

namespace {

using namespace webtexttest;

// "1" for each listed cell that carries the highlight, "0" for the others.
std::string Lit(const Page& page, std::initializer_list<const char16_t*> ids) {
  std::string marks;
  for (const char16_t* id : ids) {
    // The highlight is looked up in the runtime style, which MSHTML keeps apart from the inline
    // style and does not write to the markup.
    IHTMLStyle* runtime = nullptr;
    page.ById<IHTMLElement2>(id, IID_IHTMLElement2)->get_runtimeStyle(&runtime);
    VARIANT colour;
    platform::VariantInit(&colour);
    runtime->get_backgroundColor(&colour);
    runtime->Release();
    // The type is tested before bstrVal is read, as the union may hold something other than a
    // string, and a BSTR may itself be null.
    marks += colour.vt == VT_BSTR && colour.bstrVal && std::u16string(colour.bstrVal) == u"highlight" ? '1' : '0';
    platform::VariantClear(&colour);
  }
  return marks;
}

// Cell n sits in a table nested in c, and p lies outside every table, so a test can tell one
// table, a nested one and plain text apart.
constexpr std::string_view kTwoTables =
    "<p id=p>text</p><table id=t><tr><td id=a>a</td><td id=b>b</td></tr></table>"
    "<table id=u><tr><td id=c>c<table><tr><td id=n>n</td></tr></table></td></tr></table>";

TEST(TableSelection, SelectAllMarksNestedTablesAndClearingTakesTheFirstCellsTable) {
  EditPage page(kTwoTables);
  SelectAllTableCells(page.doc.get());
  EXPECT_EQ(Lit(page, {u"a", u"b", u"c", u"n"}), "1111");
  // The first selected cell is a, so only its table t goes dark: "1111" becomes "0011".
  ClearTableSelection(page.doc.get());
  EXPECT_EQ(Lit(page, {u"a", u"b", u"c", u"n"}), "0011");
  // The editor's own selection is already without elements here, even though c and n keep their
  // highlight.
  EXPECT_EQ(PeekSelectionList(page.doc.get()).find(u"ELEMENT"), std::u16string::npos);
  // Called with a paragraph outside the tables, this variant still removes the highlights that
  // were left over.
  ClearTableSelection2(page.ById(u"p").get());
  EXPECT_EQ(Lit(page, {u"a", u"b", u"c", u"n"}), "0000");

  // Given a table instead of the document, the call marks that table alone, so a and b stay dark.
  SelectAllTableCells(page.ById(u"u").get());
  EXPECT_EQ(Lit(page, {u"a", u"b", u"c"}), "001");
  SelectAllTableCells(page.ById(u"p").get());  // not a table: nothing
  EXPECT_EQ(Lit(page, {u"a", u"b", u"c"}), "001");
}

TEST(TableSelection, ClearingATextSelectionOnlyEmptiesTheEditorsSelection) {
  EditPage page(kTwoTables);
  SelectAllTableCells(page.ById(u"t").get());
  // The text selection takes the place of the cell selection, but the highlights on a and b are
  // not part of it and survive the clearing.
  page.SelectAllText();
  ClearTableSelection(page.ById(u"p").get());
  EXPECT_EQ(Lit(page, {u"a", u"b"}), "11");
}

TEST(TableSelection, DataIdsOfRowsAndColumns) {
  Page page(
      "<table id=t clv:datatable=table><tr clv:repeatrowindex=1><td clv:dataid="
      "'{11111111-2222-3333-4444-555555555555}'>x</td></tr>"
      "<tr clv:repeatrowindex=2><td>y</td></tr><tr clv:repeatrowindex=2><td>z</td></tr>"
      "<tr><td clv:repeatcolindex=1 clv:dataid='{AAAAAAAA-2222-3333-4444-555555555555}'>c</td>"
      "<td clv:repeatcolindex=4>d</td></tr>"
      "<tr><td clv:repeatcolindex=1 clv:dataid='{BBBBBBBB-2222-3333-4444-555555555555}'>e</td></tr></table>");
  auto table = page.ById<IHTMLTable>(u"t", IID_IHTMLTable);
  // The index is on the row while the id is on a cell inside it, so the lookup has to go from one
  // to the other.
  EXPECT_EQ(GetDataIDFromRow(table.get(), 1), groundwork::StringToGUID(u"{11111111-2222-3333-4444-555555555555}"));
  EXPECT_EQ(GetDataIDFromRow(table.get(), 2), GUID_NULL);  // two rows carry it
  EXPECT_EQ(GetDataIDFromRow(table.get(), 7), GUID_NULL);
  // Two cells carry column index 1, and the id of the later one is expected. Duplicates thus act
  // differently for columns than for rows, where they give GUID_NULL.
  EXPECT_EQ(GetDataIDFromCol(table.get(), 1), groundwork::StringToGUID(u"{BBBBBBBB-2222-3333-4444-555555555555}"));
  // A matching cell without an id gives the same GUID_NULL as an index that is not found.
  EXPECT_EQ(GetDataIDFromCol(table.get(), 4), GUID_NULL);
  EXPECT_EQ(GetDataIDFromRow(nullptr, 1), GUID_NULL);
}

TEST(TableSelection, RowHeightsFollowTheRenderedHeight) {
  TTempBrowser browser(400);
  browser.LoadData(
      "<table id=t><tr id=low style='min-height:10px'><td><div style='height:40px'></div></td></tr>"
      "<tr id=none><td>x</td></tr><tr id=huge style='min-height:1e300px'><td>y</td></tr></table>");
  // Each call finds the row afresh and adopts the found reference, so nothing has to be released
  // by hand.
  auto row = [&](const char16_t* id) {
    IHTMLElement* found = nullptr;
    FindElementByID(id, browser.GetBrowser(), &found);
    return webtext::QueryAs<IHTMLTableRow>(ComPtr<IHTMLElement>::Adopt(found).get(), IID_IHTMLTableRow);
  };
  LONG rendered = 0;
  // The height is read before the pass below, which changes the row's style and could alter the
  // layout.
  webtext::QueryAs<IHTMLElement>(row(u"low").get(), IID_IHTMLElement)->get_offsetHeight(&rendered);
  CHtmlTableAdjustRowHeight adjust;
  IHTMLElement* table = nullptr;
  FindElementByID(u"t", browser.GetBrowser(), &table);
  // The pass also meets the row with a minimum of 1e300px, far beyond the range of a LONG, and has
  // to get through it.
  IterateHtmlTable(ComPtr<IHTMLElement>::Adopt(table).get(), &adjust);
  // The 40px block forces the row above its 10px minimum, so the next check cannot be met by the
  // old value.
  EXPECT_GE(rendered, 40);
  EXPECT_EQ(GetTableRowHeight(row(u"low").get()), rendered);
  EXPECT_EQ(GetTableRowHeight(row(u"none").get()), 0);  // a row without a minimum is left alone
}

}  // namespace
