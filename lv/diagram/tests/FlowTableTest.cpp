// Tables: the layout of a fresh table, even resizing of rows and cells, tests forwarded to
// the cells, dragging and moving edge to edge, and the table's record with its rows and cells.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowInk.h"
#include "lv/diagram/FlowTable.h"
#include "lv/diagram/tests/ChartTest.h"

namespace {

class FlowTables : public lvdiagram_test::ChartTest {
 protected:
  TFlowTable* Table(TRect rect) {
    auto* table = new TFlowTable(chart.get(), rect);
    chart->Items().Add(table);
    return table;
  }
  // Every cell's bounds, row by row.
  static std::vector<std::vector<TRect>> Cells(const TFlowTable& table) {
    std::vector<std::vector<TRect>> rows;
    for (int r = 0; r < table.Rows().GetCount(); ++r) {
      rows.emplace_back();
      for (int c = 0; c < table.Row(r)->Cells().GetCount(); ++c)
        rows.back().push_back(table.Row(r)->Cell(c)->GetBoundsRect());
    }
    return rows;
  }
};

using TGrid = std::vector<std::vector<TRect>>;

TEST_F(FlowTables, AFreshTableHasTwoRowsOfThreeCells) {
  TFlowTable* table = Table({0, 0, 3000, 1000});
  EXPECT_EQ(Cells(*table), (TGrid{{{0, 0, 1000, 501}, {1000, 0, 2000, 501}, {2000, 0, 3000, 501}},
                                  {{0, 502, 1000, 1000}, {1000, 502, 2000, 1000}, {2000, 502, 3000, 1000}}}));
  EXPECT_EQ(table->GetBoundsRect(), (TRect{0, 0, 3000, 1000}));
  EXPECT_EQ(table->Row(1)->GetBoundsRect(), (TRect{0, 502, 3000, 1000}));
  EXPECT_EQ(table->GetLeft(), 0);
  EXPECT_EQ(table->GetWidth(), 3000);
  EXPECT_EQ(table->GetHeight(), 999);
  EXPECT_EQ(table->GetDefaultSize(), (TPoint{3000, 500}));
  EXPECT_EQ(table->Row(0)->GetDefaultSize(), (TPoint{3000, 250}));
  EXPECT_EQ(table->Row(0)->Cell(0)->Type(), ntRectangle);
  EXPECT_EQ(table->Row(0)->ColumnCount(), 3);

  // Only the table is a chart item; its cells have neither ids nor stacking.
  EXPECT_EQ(chart->Items().GetCount(), 1);
  EXPECT_EQ(chart->Tables().GetItem(0), table);
  EXPECT_EQ(table->Row(1)->Cell(2)->UniqueID(), 0);
  EXPECT_EQ(table->Row(1)->Cell(2)->ZOrder(), 0);
  EXPECT_FALSE(table->CanLink());
  EXPECT_EQ(table->GetNearestSite({10, 10}), TPoint{});
  EXPECT_TRUE(table->CanTrack(hfTopLeft));

  // The handles sit around the table as a node's sit around a node.
  TFlowNode node(chart.get(), ntRectangle, {0, 0, 3000, 1000});
  for (int h = hfTopLeft; h <= hfLeft; ++h)
    EXPECT_EQ(table->GetHandleRect(static_cast<THandleFlag>(h)), node.GetHandleRect(static_cast<THandleFlag>(h))) << h;
}

TEST_F(FlowTables, RowsAndCellsResizeEvenly) {
  TFlowTable* table = Table({0, 0, 3000, 1000});
  TFlowTableRow* row = table->Row(0);
  row->SetWidth(3001);
  EXPECT_EQ(row->Cell(0)->GetWidth(), 1001);
  EXPECT_EQ(row->Cell(1)->GetWidth(), 1000);
  EXPECT_EQ(row->Cell(1)->GetLeft(), 1000);  // until the row is laid out again
  row->SetLeft(100);
  EXPECT_EQ(row->Cell(1)->GetLeft(), 1101);
  EXPECT_EQ(row->Cell(2)->GetBoundsRect().Right, 3101);

  // The last row takes the remainder of the height; SetTop stacks the rows again.
  table->SetHeight(1001);
  EXPECT_EQ(table->Row(0)->GetHeight(), 500);
  EXPECT_EQ(table->Row(1)->GetHeight(), 501);
  table->SetTop(40);
  EXPECT_EQ(table->Row(1)->GetTop(), 540);
  EXPECT_EQ(table->GetBoundsRect().Bottom, 1041);

  // A row without cells has nothing to report or resize.
  std::vector<TFlowItem*> cells;
  for (int i = 0; i < row->Cells().GetCount(); ++i) cells.push_back(row->Cells().GetItem(i));
  row->Cells().Clear();
  for (TFlowItem* cell : cells) delete cell;
  EXPECT_EQ(row->GetBoundsRect(), TRect{});
  EXPECT_EQ(row->GetDefaultSize(), TPoint{});
  EXPECT_EQ(row->GetLeft(), 0);
  EXPECT_EQ(row->GetWidth(), 0);
  row->SetWidth(500);
  row->SetLeft(10);
  EXPECT_EQ(row->HitTest({10, 10}), 0);
}

TEST_F(FlowTables, TestsReachTheCells) {
  TFlowTable* table = Table({0, 0, 3000, 1000});
  const struct {
    TPoint at;
    int hit;
    THandleFlag handle;
  } cases[] = {
      {{1200, 100}, 1, hfMiddle},      // inside the second cell of the first row
      {{2500, 800}, 1, hfMiddle},      // the last cell of the second row
      {{1500, 250}, 2, hfDeadCenter},  // a cell's own centre site
      {{5000, 5000}, 0, hfNone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(table->HitTest(c.at), c.hit) << c.at.X << "," << c.at.Y;
    EXPECT_EQ(table->HandleTest(c.at), c.handle) << c.at.X << "," << c.at.Y;
  }
}

TEST_F(FlowTables, TheBottomRightHandleGrowsByEvenShares) {
  TFlowTable* table = Table({0, 0, 3000, 1000});
  table->Track(hfBottomRight, {3000, 1000}, tmBegin, false);
  table->Track(hfBottomRight, {3030, 1020}, tmMove, false);
  EXPECT_EQ(Cells(*table), (TGrid{{{0, 0, 1010, 511}, {1010, 0, 2020, 511}, {2020, 0, 3030, 511}},
                                  {{0, 512, 1010, 1020}, {1010, 512, 2020, 1020}, {2020, 512, 3030, 1020}}}));
  // Steps smaller than the counts change nothing, and they are not saved up.
  table->Track(hfBottomRight, {3032, 1021}, tmMove, false);
  table->Track(hfBottomRight, {3034, 1022}, tmMove, false);
  EXPECT_EQ(table->GetBoundsRect(), (TRect{0, 0, 3030, 1020}));
  table->Track(hfBottomRight, {3034, 1022}, tmEnd, false);

  // The middle moves the whole table.
  table->Track(hfMiddle, {100, 100}, tmBegin, false);
  table->Track(hfMiddle, {150, 80}, tmMove, false);
  table->Track(hfMiddle, {150, 80}, tmEnd, false);
  EXPECT_EQ(table->GetBoundsRect(), (TRect{50, -20, 3080, 1000}));
  EXPECT_EQ(table->Row(1)->Cell(2)->GetBoundsRect(), (TRect{2070, 492, 3080, 1000}));
}

TEST_F(FlowTables, MovesKeepTheCellsEdgeToEdge) {
  TFlowTable* table = Table({100, 100, 3100, 1100});
  // Past the page's corner the table stops at it as a whole: no cell slides under another.
  table->Offset(-300, 50, false);
  EXPECT_EQ(Cells(*table), (TGrid{{{0, 150, 1000, 651}, {1000, 150, 2000, 651}, {2000, 150, 3000, 651}},
                                  {{0, 652, 1000, 1150}, {1000, 652, 2000, 1150}, {2000, 652, 3000, 1150}}}));
  // With the grid snapping, the table's corner snaps and the cells follow it.
  chart->Grid().SetSnap(true);
  const int step = chart->Grid().MinorWidth();
  table->Offset(step + 7, 0, false);
  EXPECT_EQ(table->GetLeft(), step);
  EXPECT_EQ(table->Row(0)->Cell(1)->GetLeft(), step + 1000);
  EXPECT_EQ(table->Row(1)->Cell(2)->GetLeft(), step + 2000);
}

TEST_F(FlowTables, ASavedTableReadsBackWithItsRowsAndCells) {
  TFlowTable* table = Table({0, 0, 3000, 1000});
  table->Tag = 5;
  table->Row(1)->Cell(2)->SetText("plain cell");
  table->Row(0)->Cell(1)->GetBackground().SetColor(static_cast<vcl::TColor>(0x336699));
  table->Track(hfBottomRight, {3000, 1000}, tmBegin, false);
  table->Track(hfBottomRight, {3600, 1400}, tmMove, false);
  const TGrid before = Cells(*table);
  auto* ink = new TFlowInk(chart.get());
  ink->Points().Add(TPoint{1, 2});
  chart->Items().Add(ink);
  std::string saved;
  chart->Items().SaveToXml(saved, true);

  ASSERT_TRUE(chart->Items().LoadFromXml(saved, false));
  ASSERT_EQ(chart->Items().GetCount(), 2);
  ASSERT_EQ(chart->Tables().GetCount(), 1);
  auto* read = static_cast<TFlowTable*>(chart->Tables().GetItem(0));
  EXPECT_EQ(read->Tag, 5);
  EXPECT_EQ(Cells(*read), before);
  EXPECT_EQ(read->Row(1)->Cell(2)->GetPlainText(), u"plain cell");
  EXPECT_EQ(read->Row(0)->Cell(1)->GetBackground().Color(), static_cast<vcl::TColor>(0x336699));
  // The cells still lie edge to edge, and a second save writes the same items.
  read->Offset(100, 0, /*flag=*/false);
  EXPECT_EQ(read->Row(0)->Cell(1)->GetLeft(), read->Row(0)->Cell(0)->GetBoundsRect().Right);
  read->Offset(-100, 0, /*flag=*/false);
  std::string again;
  chart->Items().SaveToXml(again, true);
  EXPECT_EQ(again.substr(again.find("<Table")), saved.substr(saved.find("<Table")));
}

TEST_F(FlowTables, APastedTableIsACopyMovedByThePasteOffset) {
  TFlowTable* table = Table({0, 0, 3000, 1000});
  std::string copied;
  chart->Items().SaveToXml(copied, true);
  ASSERT_TRUE(chart->Items().LoadFromXml(copied, true));
  ASSERT_EQ(chart->Tables().GetCount(), 2);
  auto* pasted = static_cast<TFlowTable*>(chart->Tables().GetItem(1));
  ASSERT_NE(pasted, table);
  const TRect from = table->GetBoundsRect(), to = pasted->GetBoundsRect();
  EXPECT_EQ(to.Left - from.Left, chart->Grid().MajorWidth());
  EXPECT_EQ(to.Top - from.Top, chart->Grid().MajorHeight());
  EXPECT_EQ(pasted->Rows().GetCount(), 2);
  EXPECT_EQ(pasted->Row(0)->Cells().GetCount(), 3);
}

// Records written before tables were kept: the bare base item, which is skipped; rows
// without cells are dropped.
TEST_F(FlowTables, ABareItemRecordAndEmptyRowsReadAsNothing) {
  const std::string bare =
      "<?xml version=\"1.0\"?><Diagram Version=\"2\"><Item ID=\"\" PageID=\"1\" Tag=\"5\"/>"
      "<Table PageID=\"2\"><Row/><Row><Node Left=\"10\" Top=\"20\" Width=\"30\" Height=\"40\"/></Row></Table>"
      "</Diagram>";
  ASSERT_TRUE(chart->Items().LoadFromXml(bare, false));
  ASSERT_EQ(chart->Items().GetCount(), 1);
  auto* read = static_cast<TFlowTable*>(chart->Tables().GetItem(0));
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->Rows().GetCount(), 1);
  EXPECT_EQ(read->GetBoundsRect(), (TRect{10, 20, 40, 60}));
}

}  // namespace
