// Hidden table cells.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "webtext/tables/HtmlTable.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using webtexttest::Page;

// Cell s gets display:none from a stylesheet rule, yet the expected answer is false. The same
// holds for a cell whose inline style sets something else, for one with no style and for a null
// pointer.
TEST(HtmlTable, OnlyTheCellsOwnInlineStyleHidesIt) {
  Page page(
      "<style>.gone{display:none}</style><table><tr><td id=h style='display:none'>a</td>"
      "<td id=v style='color:red'>b</td><td id=s class=gone>c</td><td id=n>d</td></tr></table>");
  EXPECT_TRUE(IsHiddenCell(page.ById<IHTMLTableCell>(u"h", IID_IHTMLTableCell).get()));
  EXPECT_FALSE(IsHiddenCell(page.ById<IHTMLTableCell>(u"v", IID_IHTMLTableCell).get()));
  EXPECT_FALSE(IsHiddenCell(page.ById<IHTMLTableCell>(u"s", IID_IHTMLTableCell).get()));
  EXPECT_FALSE(IsHiddenCell(page.ById<IHTMLTableCell>(u"n", IID_IHTMLTableCell).get()));
  EXPECT_FALSE(IsHiddenCell(nullptr));
}

}  // namespace

namespace {

// Logs every callback with the indices the walker set.
struct TableLog : CHtmlTableAccess {
  std::string log;
  // The running count starts at 0 and so does not meet -1: by default no cell stops the walk.
  int stopAtCell = -1;
  int cells = 0;
  // Copies each UTF-16 unit into one char, which is right for ASCII section names only.
  static std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }
  bool OnTableSectionFound(IHTMLTableSection*) override {
    log += "S" + Narrow(m_sectionName) + std::to_string(m_sectionIndex) + " ";
    return true;
  }
  bool OnTableRowFound(IHTMLTableRow*) override {
    log += "r" + std::to_string(m_rowIndex) + " ";
    return true;
  }
  bool OnTableCellFound(IHTMLTableCell*) override {
    log += "c" + std::to_string(m_cellIndex) + " ";
    // The old count is compared, so stopAtCell is the zero-based number of a cell over the whole
    // walk, not within its row. With 0, the first cell is logged and then answers false.
    return cells++ != stopAtCell;
  }
  bool OnTableRowEnd() override {
    log += "/r ";
    return true;
  }
  bool OnTableSectionEnd() override {
    log += "/S ";
    return true;
  }
  void OnTableEnd() override { log += "end"; }
};

constexpr const char* kSections =
    "<table id=t><thead><tr><td>h</td></tr></thead><tbody><tr><td>a</td><td>b</td></tr></tbody>"
    "<tbody><tr><td style='display:none'>x</td><td>c</td></tr><tr><td>d</td></tr></tbody>"
    "<tfoot><tr><td>f</td></tr></tfoot></table><p id=p></p>";

TEST(HtmlTable, WalksBySectionsOrByRows) {
  Page page(kSections);
  TableLog bySections;
  IterateHtmlTable(page.ById(u"t").get(), &bySections);
  // Row numbers restart in each section, and the footer carries index 1 like the second body, so
  // only name and index together tell these sections apart. The hidden cell x is still offered, as
  // c0 of SBody1.
  EXPECT_EQ(bySections.log,
            "SHeader0 r0 c0 /r /S SBody0 r0 c0 c1 /r /S SBody1 r0 c0 c1 /r r1 c0 /r /S SFooter1 r0 c0 /r /S end");

  TableLog byRows;
  IterateHtmlTable2(page.ById(u"t").get(), &byRows);
  // The walk by rows numbers the five rows from 0 to 4 across sections. It announces no section
  // start, yet OnTableSectionEnd still comes once before OnTableEnd.
  EXPECT_EQ(byRows.log, "r0 c0 /r r1 c0 c1 /r r2 c0 /r r3 c0 /r r4 c0 /r /S end");

  TableLog stopped;
  stopped.stopAtCell = 0;
  IterateHtmlTable(page.ById(u"t").get(), &stopped);
  // A false answer ends the walk at once: neither the row, the section nor the table gets its end
  // callback.
  EXPECT_EQ(stopped.log, "SHeader0 r0 c0 ");

  TableLog notTable;
  IterateHtmlTable(page.ById(u"p").get(), &notTable);
  IterateHtmlTable2(page.ById(u"p").get(), &notTable);
  // For an element that is no table not even OnTableEnd is called.
  EXPECT_EQ(notTable.log, "");
}

TEST(HtmlTable, GathersSections) {
  Page page(kSections);
  CHtmlGetTableSections all;
  IterateHtmlTable(page.ById(u"t").get(), &all);
  EXPECT_EQ(all.GetNumberOfSections(), 4);

  // An HTML parser puts a tbody around rows written directly in a table, hence the one section.
  Page plain("<table id=t><tr><td>a</td></tr></table>");
  CHtmlGetTableSections one;
  IterateHtmlTable(plain.ById(u"t").get(), &one);
  ASSERT_EQ(one.GetNumberOfSections(), 1);
  IHTMLTableSection* section = nullptr;
  one.GetSection(0, &section);
  ASSERT_NE(section, nullptr);
  section->Release();
  // A non-null marker that is only compared, never dereferenced. It shows that an index past the
  // end or below zero leaves the out pointer alone.
  IHTMLTableSection* untouched = reinterpret_cast<IHTMLTableSection*>(&one);
  one.GetSection(1, &untouched);
  one.GetSection(-1, &untouched);
  EXPECT_EQ(untouched, reinterpret_cast<IHTMLTableSection*>(&one));
}

TEST(HtmlTable, CollectsGroupLabelFields) {
  Page page(
      "<table id=t><tr><td><span><input id=r1 grouplabel=row></span></td><td><input id=c1 grouplabel=col></td>"
      "<td><input id=x grouplabel=Row><input id=r2 grouplabel=row></td><td><input id=r1b grouplabel=row>"
      "</td></tr><tr><td><input type=checkbox id=cb grouplabel=row></td><td><input id=r1 grouplabel=row></td>"
      "</tr></table>");
  CHtmlTableGroupLabelInfo info;
  IterateHtmlTable(page.ById(u"t").get(), &info);
  // Only the first text input of a cell counts, compared exactly; ids are kept once.
  EXPECT_EQ(info.m_rowLabels, (std::set<std::u16string>{u"r1", u"r1b"}));
  EXPECT_EQ(info.m_colLabels, (std::set<std::u16string>{u"c1"}));
}

}  // namespace
