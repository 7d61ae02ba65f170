// The chart's item index answers the visible-item walk exactly as the walk over every
// item does, after each kind of change to what items cover: made plainly, inside the
// chart's update bracket (looked at before and after its end) and inside the node's own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "lv/diagram/tests/ChartTest.h"

namespace {

enum class TBracket { kNone, kChart, kNode };

class ItemIndex : public lvdiagram_test::ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    Build();
  }
  void TearDown() override {
    DiagramShortcuts() = true;
    ChartTest::TearDown();
  }

  // A fresh chart of shapes in rows, each joined to the next.
  void Build() {
    chart = std::make_unique<TFlowChart>(nullptr);
    chart->Grid().SetSnap(false);
    shapes.clear();
    for (int i = 0; i < 60; ++i) {
      const int x = (i % 10) * 3000, y = (i / 10) * 2500;
      auto* shape = new TFlowShape(chart.get(), i % 2 ? ntEllipse : ntRectangle, {x, y, x + 1440, y + 900});
      shape->UpdatePolygon();
      chart->Items().Add(shape);
      shape->SetText("Step " + std::to_string(i));
      shapes.push_back(shape);
    }
    for (int i = 0; i + 1 < 60; ++i) {
      auto* link = new TFlowLink(chart.get(), ltOrthogonal, shapes[i], hfRight, shapes[i + 1], hfLeft, false);
      chart->Items().Add(link);
    }
  }

  // The walk through the index and the plain walk, for areas across the diagram.
  void ExpectSameWalks(const std::string& label) {
    static const TRect kAreas[] = {{0, 0, 24000, 15000},     {2900, 2400, 3100, 2600}, {-5000, -5000, 100, 100},
                                   {40000, 0, 90000, 60000}, {0, 0, 2000000, 2000000}, {15000, 5000, 15000, 5000},
                                   {100, 100, 50, 50}};
    for (const TRect& area : kAreas) {
      std::vector<TFlowItem*> indexed, plain;
      DiagramShortcuts() = true;
      chart->ItemsMeeting(area, indexed);
      DiagramShortcuts() = false;
      chart->ItemsMeeting(area, plain);
      DiagramShortcuts() = true;
      EXPECT_EQ(indexed, plain) << label << " in " << area.Left << "," << area.Top << "," << area.Right << ","
                                << area.Bottom;
    }
  }

  std::vector<TFlowShape*> shapes;
};

TEST_F(ItemIndex, AnswersAsThePlainWalkAfterEveryChange) {
  struct TCase {
    const char* name;
    std::function<void(TFlowChart&, std::vector<TFlowShape*>&)> change;
  };
  const TCase cases[] = {
      {"move", [](TFlowChart& chart, std::vector<TFlowShape*>& shapes) { shapes[11]->Offset(40000, 30000, true); }},
      {"move past the origin",
       [](TFlowChart& chart, std::vector<TFlowShape*>& shapes) { shapes[3]->Offset(-20000, -9000, true); }},
      {"resize", [](TFlowChart& chart, std::vector<TFlowShape*>& shapes) { shapes[12]->SetWidth(60000); }},
      {"resize to nothing", [](TFlowChart& chart, std::vector<TFlowShape*>& shapes) { shapes[13]->SetHeight(0); }},
      {"longer text",
       [](TFlowChart& chart, std::vector<TFlowShape*>& shapes) { shapes[14]->SetText(std::string(400, 'w')); }},
      {"delete", [](TFlowChart& chart, std::vector<TFlowShape*>& shapes) { shapes[15]->Delete(); }},
      {"add",
       [](TFlowChart& chart, std::vector<TFlowShape*>& shapes) {
         auto* shape = new TFlowShape(&chart, ntDiamond, {16000, 4000, 30000, 9000});
         shape->UpdatePolygon();
         chart.Items().Add(shape);
       }},
      {"undo a move",
       [](TFlowChart& chart, std::vector<TFlowShape*>& shapes) {
         const std::string before = shapes[16]->GetStateAsXml();
         shapes[16]->Offset(9000, 9000, true);
         std::vector<TFlowItem*> between;  // measured in between
         chart.ItemsMeeting({0, 0, 1, 1}, between);
         shapes[16]->SetStateAsXml(before);
       }},
      {"undo a delete",
       [](TFlowChart& chart, std::vector<TFlowShape*>& shapes) {
         std::string saved;
         chart.Items().SaveToXml(saved, true);
         shapes[17]->Delete();
         chart.Items().LoadFromXml(saved, false);
       }},
      {"paste",
       [](TFlowChart& chart, std::vector<TFlowShape*>& shapes) {
         std::string saved;
         chart.Items().SaveToXml(saved, true);
         chart.Items().LoadFromXml(saved, true);
       }},
      {"zoom", [](TFlowChart& chart, std::vector<TFlowShape*>& shapes) { chart.SetZoom(35); }},
      {"restack",
       [](TFlowChart& chart, std::vector<TFlowShape*>& shapes) {
         shapes[20]->SendToBack();
         shapes[2]->BringToFront();
         shapes[30]->SendBackward();
       }},
      {"group, which the index does not keep",
       [](TFlowChart& chart, std::vector<TFlowShape*>& shapes) {
         chart.SetSelectionOptions(soMultiSelect);
         chart.Selection().Add(shapes[21]);
         chart.Selection().Add(shapes[22]);
         chart.GroupSelection();
       }},
  };
  for (const TBracket bracket : {TBracket::kNone, TBracket::kChart, TBracket::kNode})
    for (const TCase& c : cases) {
      Build();
      ExpectSameWalks("before");  // the index has measured everything once
      const std::string label = std::string(c.name) + " bracket " + std::to_string(static_cast<int>(bracket));
      if (bracket == TBracket::kChart) chart->BeginUpdate();
      if (bracket == TBracket::kNode) shapes[11]->BeginUpdate(), shapes[12]->BeginUpdate();
      c.change(*chart, shapes);
      if (bracket != TBracket::kNone) ExpectSameWalks(label + " inside");
      if (bracket == TBracket::kChart) chart->EndUpdate();
      // A load replaces the bracketed nodes.
      for (TFlowShape* shape : {shapes[11], shapes[12]})
        if (bracket == TBracket::kNode && chart->Items().Contains(shape)) shape->EndUpdate();
      ExpectSameWalks(label);
    }
}

// A band selects what lies wholly inside it, through the index as through the walk over
// every item: blocks of shapes either way round, the whole diagram, a sliver between
// shapes where only connectors run. Presses land between shapes, in pixels at zoom 100.
TEST_F(ItemIndex, RubberBandsSelectAsThePlainWalk) {
  struct TBand {
    const char* name;
    TPoint from, to;
  };
  const TBand bands[] = {
      {"a block", {100, 80}, {700, 420}},       {"the block the other way", {700, 420}, {100, 80}},
      {"everything", {1990, 1300}, {0, 0}},     {"a sliver over connectors", {98, 10}, {199, 50}},
      {"across cells", {300, 80}, {1500, 900}}, {"nothing", {1200, 1000}, {1900, 1300}},
  };
  const auto select = [&](const TBand& band, bool shortcuts) {
    Build();
    chart->SetBounds(0, 0, 2000, 1400);
    chart->SetSelectionOptions(soMultiSelect);
    DiagramShortcuts() = shortcuts;
    vcl::input::MouseDown(*chart, vcl::TMouseButton::mbLeft, vcl::ssLeft, band.from);
    vcl::input::MouseMove(*chart, vcl::ssLeft, band.to);
    vcl::input::MouseUp(*chart, vcl::TMouseButton::mbLeft, 0, band.to);
    DiagramShortcuts() = true;
    std::vector<int> ids;
    for (TFlowItem* item : Selected()) ids.push_back(item->UniqueID());
    return ids;
  };
  for (const TBand& band : bands) {
    const std::vector<int> plain = select(band, false);
    EXPECT_EQ(select(band, true), plain) << band.name;
    // Every shape at least: connectors out at the rows' ends reach past the band.
    if (std::string(band.name) == "everything") {
      EXPECT_GE(plain.size(), 60u);
    }
  }
}

// Dragging shapes in and out of the window, across cells of the index, and back.
TEST_F(ItemIndex, DragKeepsEveryPixel) {
  chart->SetBounds(0, 0, 640, 400);
  for (int i : {0, 1, 10, 11}) chart->Selection().Add(shapes[static_cast<size_t>(i)]);
  const TRect b = shapes[0]->GetBoundsRect();
  TPoint p{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
  chart->BeginTrack(hfMiddle, p, TFlowChart::TDragMode::kSelection, shapes[0], false);
  EXPECT_EQ(lvdiagram_test::CulledPixelsDiffering(*chart), 0) << "start";
  for (const TPoint step : {TPoint{45, 0}, TPoint{4096, 30}, TPoint{9000, 6000}, TPoint{-13141, -6030}}) {
    p.X += step.X, p.Y += step.Y;
    chart->DoTrack(p, false, false);
    EXPECT_EQ(lvdiagram_test::CulledPixelsDiffering(*chart), 0) << std::to_string(p.X) + "," + std::to_string(p.Y);
  }
  chart->EndTrack(p, false);
  chart->SetZoom(40);
  EXPECT_EQ(lvdiagram_test::CulledPixelsDiffering(*chart), 0) << "zoomed out";
}

// Letting a drawn chart go costs the same per item at any size: the index is dropped whole,
// not searched once per item for the cells and the long connectors it lists it in.
TEST_F(ItemIndex, ClearingADrawnChartLooksAtNoListPerItem) {
  for (const int count : {100, 400}) {
    chart = std::make_unique<TFlowChart>(nullptr);
    chart->Grid().SetSnap(false);
    TFlowShape* first = nullptr;
    for (int i = 0; i < count; ++i) {
      // Packed into a few cells, and each joined to the first by a connector across them all.
      const int x = (i % 20) * 400, y = (i / 20) * 400;
      auto* shape = new TFlowShape(chart.get(), ntRectangle, {x, y, x + 300, y + 300});
      shape->UpdatePolygon();
      chart->Items().Add(shape);
      if (first) chart->Items().Add(new TFlowLink(chart.get(), ltLine, first, hfRight, shape, hfLeft, false));
      first = first ? first : shape;
    }
    std::vector<TFlowItem*> drawn;
    chart->ItemsMeeting({0, 0, 20000, 20000}, drawn);
    ASSERT_GE(drawn.size(), static_cast<size_t>(count));
    const int64_t before = chart->Items().Index().Scanned();
    chart->Items().Clear();
    EXPECT_EQ(chart->Items().GetCount(), 0);
    EXPECT_LE(chart->Items().Index().Scanned() - before, 2 * count) << count << " shapes";
  }
}

}  // namespace
