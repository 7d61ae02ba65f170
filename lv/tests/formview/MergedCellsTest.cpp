// Column grouping of data tables: run spans, hierarchy across grouped columns, empty
// values, tables whose data disagrees with the page, and undoing the merge.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/htmlview/MergedCells.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "webtext/dom/HtmlTable.h"

namespace {

using formviewtest::N;
using formviewtest::Page;
using formviewtest::Walk;
using formviewtest::Xml;
using platform::ComPtr;
using Grouping = CHtmlApplyColGrouping::EGrouping;

// A data table "T" with two grouped text columns "g1", "g2" and a plain column "p"; the
// page shows `shown` in every cell, the data XML holds the values given per column.
std::string TablePage(size_t rows) {
  std::string markup = "<table id=T clv:datatable=table><tbody clv:datatable=body>";
  for (size_t r = 0; r < rows; ++r) {
    const std::string merge = r == 0 ? " clv:merge-cells=true" : "";
    markup += "<tr clv:repeatrowindex=" + std::to_string(r + 1) + ">";
    for (const char* id : {"g1", "g2", "p"})
      markup += std::string("<td><span clv:control=text id=") + id + (std::string(id) == "p" ? "" : merge) +
                ">shown</span></td>";
    markup += "</tr>";
  }
  return markup + "</tbody></table>";
}

std::string TableData(const std::vector<const char*>& g1, const std::vector<const char*>& g2) {
  std::string xml = "<Form><DataTable id='T'><Body>";
  for (size_t r = 0; r < g1.size(); ++r)
    xml += std::string("<Row><Field id='g1'>") + g1[r] + "</Field><Field id='g2'>" + (r < g2.size() ? g2[r] : "") +
           "</Field><Field id='p'>x</Field></Row>";
  return xml + "</Body></DataTable></Form>";
}

ComPtr<IHTMLTable> TableOf(const Page& page) { return page.ById<IHTMLTable>(u"T", IID_IHTMLTable); }

// One column's state: each cell's row span, or "-" when hidden.
std::string Spans(const Page& page, int column) {
  BodyCellGrid grid(TableOf(page).get());
  std::string spans;
  for (int r = 0; r < grid.Rows(); ++r) {
    IHTMLTableCell* cell = grid.At(r, column);
    spans += (r ? " " : "") + (IsHiddenCell(cell) ? std::string("-") : std::to_string(GetCellRowSpan(cell)));
  }
  return spans;
}

std::string Values(const Page& page, int column) {
  BodyCellGrid grid(TableOf(page).get());
  std::string values;
  for (int r = 0; r < grid.Rows(); ++r) values += (r ? " " : "") + N(GetCellValueText(grid.At(r, column)));
  return values;
}

TEST(MergeEqualCells, RunsSpanAndLaterColumnsKeepEarlierBoundaries) {
  Page page(TablePage(5));
  auto data = Xml(TableData({"A", "A", "B", "B", "B"}, {"X", "X", "X", "Y", "Y"}));
  MergeEqualCells(TableOf(page).get(), data.get());
  EXPECT_EQ(Spans(page, 0), "2 - 3 - -");
  EXPECT_EQ(Spans(page, 1), "2 - 1 2 -");
  EXPECT_EQ(Spans(page, 2), "1 1 1 1 1");

  // Merging again after the values changed re-shows what is no longer merged.
  auto changed = Xml(TableData({"A", "C", "C", "B", "B"}, {"X", "X", "X", "X", "X"}));
  MergeEqualCells(TableOf(page).get(), changed.get());
  EXPECT_EQ(Spans(page, 0), "1 2 - 2 -");
  EXPECT_EQ(Spans(page, 1), "1 2 - 2 -");
}

TEST(MergeEqualCells, EmptyValuesAndMismatchedDataStayApart) {
  Page page(TablePage(4));
  auto data = Xml(TableData({"", "", "A", "A"}, {"X", "X", "X", "X"}));
  MergeEqualCells(TableOf(page).get(), data.get());
  EXPECT_EQ(Spans(page, 0), "1 1 2 -");
  EXPECT_EQ(Spans(page, 1), "1 1 2 -");

  // During an edit the data XML may hold fewer rows than the page: nothing is regrouped.
  auto shorter = Xml(TableData({"B", "B", "B"}, {"X", "X", "X"}));
  MergeEqualCells(TableOf(page).get(), shorter.get());
  EXPECT_EQ(Spans(page, 0), "1 1 2 -");
}

TEST(UnmergeCells, EveryCellShowsAgainWithItsRunsValue) {
  Page page(TablePage(5));
  auto data = Xml(TableData({"A", "A", "B", "B", "B"}, {"X", "X", "X", "Y", "Y"}));
  CHtmlApplyColGrouping apply(data.get(), Grouping::kApply);
  Walk(page, apply);
  // The hidden cells' controls still show what the page was rendered with; the top cell
  // of each run shows the run's value.
  BodyCellGrid grid(TableOf(page).get());
  SetCellValueText(grid.At(0, 0), u"A");
  SetCellValueText(grid.At(2, 0), u"B");
  CHtmlApplyColGrouping remove(nullptr, Grouping::kRemove);
  Walk(page, remove);
  EXPECT_EQ(Spans(page, 0), "1 1 1 1 1");
  EXPECT_EQ(Spans(page, 1), "1 1 1 1 1");
  EXPECT_EQ(Values(page, 0), "A A B B B");
  EXPECT_EQ(Values(page, 1), "shown shown shown shown shown");
}

TEST(MergedCells, CellValueControls) {
  Page page(
      "<table><tr><td id=A><span clv:control=rotatedtext clv:value=r></span><span clv:control=text>t</span></td>"
      "<td id=B><span clv:control=rotatedtext clv:value=r clv:merge-cells=true></span></td>"
      "<td id=C><span clv:control=check>c</span></td></tr></table>");
  EXPECT_EQ(GetCellValueText(page.ById(u"A").get()), u"t");  // text before rotated text
  EXPECT_EQ(GetCellValueText(page.ById(u"B").get()), u"r");
  EXPECT_TRUE(IsGroupedColumnCell(page.ById(u"B").get()));
  EXPECT_FALSE(IsGroupedColumnCell(page.ById(u"C").get()));
  SetCellValueText(page.ById(u"B").get(), u"new");
  EXPECT_EQ(GetCellValueText(page.ById(u"B").get()), u"new");
  SetCellValueText(page.ById(u"C").get(), u"ignored");
  EXPECT_EQ(formviewtest::TextOf(page, u"C"), "c");
}

}  // namespace
