// Ink strokes: bounds and handles, hit tests against the polyline, moving, stretching and
// recording, the pen and the "Ink" element.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowInk.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/tests/ChartTest.h"

namespace {

class FlowInks : public lvdiagram_test::ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    chart->OnItemChanged = [this](TFlowChart*, TFlowItem*, TChangeType kind) { changes.push_back(kind); };
  }
  TFlowInk* Stroke(const std::vector<TPoint>& points) {
    auto* ink = new TFlowInk(chart.get(), TRect{1, 2, 3, 4});
    ink->Points().Add(points);
    chart->Items().Add(ink);
    return ink;
  }
  static std::vector<TPoint> PointsOf(const TFlowInk& ink) {
    std::vector<TPoint> points;
    for (int i = 0; i < ink.Points().Count(); ++i) points.push_back(ink.Points().Item(i));
    return points;
  }
  // One drag: press at `from`, then a move to each point, then release at the last.
  static void Drag(TFlowInk& ink, THandleFlag handle, TPoint from, const std::vector<TPoint>& moves) {
    ink.Track(handle, from, tmBegin, false);
    for (TPoint p : moves) ink.Track(handle, p, tmMove, false);
    ink.Track(handle, moves.empty() ? from : moves.back(), tmEnd, false);
  }
  std::vector<TChangeType> changes;
};

TEST_F(FlowInks, BoundsAndHandlesFollowThePoints) {
  TFlowInk* ink = Stroke({});
  EXPECT_EQ(ink->GetBoundsRect(), (TRect{INT_MAX, INT_MAX, 0, 0}));
  EXPECT_EQ(ink->GetDefaultSize(), (TPoint{1440, 1440}));
  EXPECT_EQ(ink->GetClientRect(), TRect{});
  EXPECT_EQ(ink->GetNearestSite({500, 500}), TPoint{});
  EXPECT_FALSE(ink->CanLink());
  EXPECT_EQ(ink->Pen().Color(), vcl::clBlack);
  EXPECT_EQ(ink->Pen().Style(), vcl::psSolid);
  EXPECT_EQ(ink->Pen().Width(), 1);

  ink->Points().Add(std::vector<TPoint>{{300, 900}, {100, 200}, {700, 400}});
  EXPECT_EQ(ink->GetBoundsRect(), (TRect{100, 200, 700, 900}));
  // The handles sit exactly where a node of the same bounds has them, in both styles.
  TFlowNode node(chart.get(), ntRectangle, {100, 200, 700, 900});
  for (const THandleStyle style : {hsSquares, hsEdges}) {
    chart->Handles().SetStyle(style);
    for (int h = hfTopLeft; h <= hfLeft; ++h)
      EXPECT_EQ(ink->GetHandleRect(static_cast<THandleFlag>(h)), node.GetHandleRect(static_cast<THandleFlag>(h))) << h;
  }

  // Nothing clamps a move past the page's corner, and the bounds stay the true extent.
  ink->Offset(-1000, -1000, true);
  EXPECT_EQ(PointsOf(*ink), (std::vector<TPoint>{{-700, -100}, {-900, -800}, {-300, -600}}));
  EXPECT_EQ(ink->GetBoundsRect(), (TRect{-900, -800, -300, -100}));
}

TEST_F(FlowInks, HitsTheLineAndTheHandles) {
  TFlowInk* ink = Stroke({{0, 1000}, {2000, 1000}, {2000, 3000}});
  // Handle size 90 at zoom 100: a tolerance of 90 around each segment.
  const struct {
    TPoint at;
    THandleFlag handle;
    int hit;
  } cases[] = {
      {{1000, 1089}, hfMiddle, 1},
      {{1000, 1090}, hfNone, 0},
      {{2040, 1500}, hfMiddle, 1},
      // beyond half a handle outside the bounds nothing is near the line
      // clang-format off
      {{2080, 1500}, hfNone, 0},     {{1000, 2000}, hfNone, 0}, {{0, 3000}, hfBottomLeft, 2},
      {{1000, 990}, hfTop, 2},       {{-44, 956}, hfTopLeft, 2}, {{2040, 2000}, hfRight, 2},
      // clang-format on
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ink->HandleTest(c.at), c.handle) << c.at.X << "," << c.at.Y;
    EXPECT_EQ(ink->HitTest(c.at), c.hit) << c.at.X << "," << c.at.Y;
  }
  // At zoom 200 the tolerance halves.
  chart->SetZoom(200);
  EXPECT_EQ(ink->HandleTest({1000, 1044}), hfMiddle);
  EXPECT_EQ(ink->HandleTest({1000, 1046}), hfNone);
  chart->SetZoom(100);
  // A stroke that may not move is hit, but not offered for a move.
  ink->Moveable = false;
  EXPECT_EQ(ink->HandleTest({500, 1000}), hfHit);
  EXPECT_EQ(ink->HitTest({500, 1000}), 1);

  // One point is no line: only the handles piled on it are hit.
  TFlowInk* dot = Stroke({{5000, 5000}});
  EXPECT_EQ(dot->HitTest({5000, 5000}), 2);
  EXPECT_EQ(dot->HitTest({5100, 5000}), 0);
}

TEST_F(FlowInks, DragsMoveStretchAndRecord) {
  TFlowInk* ink = Stroke({{0, 0}, {1000, 500}, {400, 100}});
  Drag(*ink, hfBottomRight, {1000, 500}, {{2000, 1000}});
  EXPECT_EQ(PointsOf(*ink), (std::vector<TPoint>{{0, 0}, {2000, 1000}, {800, 200}}));
  EXPECT_TRUE(ink->Modified);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), ctBounds);

  // To the nearest twip: x 800 about the right edge 2000 by (2000 - 1) / 2000 gives 800.6.
  Drag(*ink, hfLeft, {0, 500}, {{1, 500}});
  EXPECT_EQ(PointsOf(*ink), (std::vector<TPoint>{{1, 0}, {2000, 1000}, {801, 200}}));

  // Past the right edge the step is refused and the remembered point stays, so the next
  // accepted step stretches by the whole way from it.
  ink->Track(hfLeft, {1, 500}, tmBegin, false);
  ink->Track(hfLeft, {2500, 500}, tmMove, false);
  EXPECT_EQ(ink->GetBoundsRect(), (TRect{1, 0, 2000, 1000}));
  ink->Track(hfLeft, {1000, 500}, tmMove, false);
  EXPECT_EQ(ink->GetBoundsRect(), (TRect{1000, 0, 2000, 1000}));
  ink->Track(hfLeft, {1000, 500}, tmEnd, false);

  // The whole stroke moves with the middle; each step from the last.
  Drag(*ink, hfMiddle, {1500, 500}, {{1510, 520}, {1500, 560}});
  EXPECT_EQ(ink->GetBoundsRect(), (TRect{1000, 60, 2000, 1060}));

  // A corner turning the box inside out is refused as a whole.
  const std::vector<TPoint> before = PointsOf(*ink);
  Drag(*ink, hfTopLeft, {1000, 60}, {{2100, 0}});
  EXPECT_EQ(PointsOf(*ink), before);

  // The chart records a new stroke by dragging its end.
  auto* fresh = new TFlowInk(chart.get());
  chart->Items().Add(fresh);
  Drag(*fresh, hfEnd, {10, 10}, {{20, 15}, {30, 40}});
  EXPECT_EQ(PointsOf(*fresh), (std::vector<TPoint>{{20, 15}, {30, 40}}));
}

TEST_F(FlowInks, FlatStrokesAndFixedSizes) {
  // A horizontal stroke has no height to scale: its y stays, even through a corner.
  TFlowInk* flat = Stroke({{0, 500}, {1000, 500}});
  Drag(*flat, hfTop, {500, 500}, {{500, 100}});
  EXPECT_EQ(PointsOf(*flat), (std::vector<TPoint>{{0, 500}, {1000, 500}}));
  Drag(*flat, hfTopRight, {1000, 500}, {{1500, 400}});
  EXPECT_EQ(PointsOf(*flat), (std::vector<TPoint>{{0, 500}, {1500, 500}}));

  flat->SizeableX = false;
  const struct {
    THandleFlag handle;
    bool trackable;
  } cases[] = {{hfNone, true}, {hfMiddle, true}, {hfTopLeft, false}, {hfRight, false}, {hfTop, false}, {hfEnd, false}};
  for (const auto& c : cases) EXPECT_EQ(flat->CanTrack(c.handle), c.trackable) << c.handle;
}

TEST_F(FlowInks, PenChangesRepaintOnce) {
  TFlowInk* ink = Stroke({{0, 0}, {10, 10}});
  changes.clear();
  vcl::TPen pen;
  pen.SetColor(0x0000FF);
  pen.SetStyle(vcl::psDash);
  pen.SetWidth(45);
  ink->SetPen(pen);
  EXPECT_EQ(changes, (std::vector<TChangeType>{ctAppearance}));
  EXPECT_EQ(ink->Pen().Width(), 45);
  ink->Pen().SetColor(0x00FF00);
  EXPECT_EQ(changes, (std::vector<TChangeType>{ctAppearance, ctAppearance}));

  TFlowItem* copy = ink->Clone();
  ASSERT_NE(dynamic_cast<TFlowInk*>(copy), nullptr);
  EXPECT_EQ(static_cast<TFlowInk*>(copy)->Points().Count(), 0);
  EXPECT_EQ(copy->Chart(), chart.get());
  delete copy;
}

TEST_F(FlowInks, TheInkElementRoundTrips) {
  TFlowInk* ink = Stroke({{10, 20}, {-30, 40}, {INT_MAX, INT_MIN}});
  vcl::TPen pen;
  pen.SetColor(0x123456);
  pen.SetStyle(vcl::psDot);
  pen.SetWidth(30);
  ink->SetPen(pen);
  ink->Tag = 7;
  TDiagramElement element;
  ink->SaveToXml(element);
  EXPECT_EQ(element.Name, "Ink");
  ASSERT_EQ(element.Children.size(), 2u);
  EXPECT_EQ(element.Children[0]->Name, "Pen");
  EXPECT_EQ(element.Children[1]->Name, "Points");

  TFlowInk back(chart.get());
  back.LoadFromXml(element);
  EXPECT_EQ(PointsOf(back), PointsOf(*ink));
  EXPECT_EQ(back.Pen().Color(), 0x123456);
  EXPECT_EQ(back.Pen().Style(), vcl::psDot);
  EXPECT_EQ(back.Pen().Width(), 30);
  EXPECT_EQ(back.Tag, 7);
  EXPECT_FALSE(back.Loading());
}

TEST_F(FlowInks, DocumentsKeepStrokesAndSkipTables) {
  // Names in any case; points read whatever their children are called and append; a pen
  // style out of range reads as solid; an "Item" (a table) is skipped.
  const std::string text =
      "<Diagram NextID=\"4\">"
      "<ink PageID=\"2\"><PEN Color=\"255\" Style=\"9\" Width=\"15\"/>"
      "<Points><Point X=\"5\" Y=\"6\"/><P X=\"2147483647\" Y=\"-2147483648\"/><Point/></Points></ink>"
      "<Item PageID=\"3\"/>"
      "<Ink PageID=\"4\"/>"
      "</Diagram>";
  ASSERT_TRUE(chart->Items().LoadFromXml(text, false));
  ASSERT_EQ(chart->Items().GetCount(), 2);
  auto* ink = dynamic_cast<TFlowInk*>(chart->Items().GetItem(0));
  ASSERT_NE(ink, nullptr);
  EXPECT_EQ(ink->UniqueID(), 2);
  EXPECT_EQ(PointsOf(*ink), (std::vector<TPoint>{{5, 6}, {INT_MAX, INT_MIN}, {0, 0}}));
  EXPECT_EQ(ink->Pen().Color(), 255);
  EXPECT_EQ(ink->Pen().Style(), vcl::psSolid);
  EXPECT_EQ(ink->Pen().Width(), 15);
  // A bare element keeps the constructor's pen and has no points.
  auto* bare = dynamic_cast<TFlowInk*>(chart->Items().GetItem(1));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->Pen().Width(), 1);
  EXPECT_EQ(bare->Points().Count(), 0);

  // Saved and loaded again, the strokes are the same; a paste moves points at int's end
  // no further than int reaches.
  std::string saved;
  chart->Items().SaveToXml(saved, true);
  TFlowChart other(nullptr);
  ASSERT_TRUE(other.Items().LoadFromXml(saved, false));
  ASSERT_EQ(other.Items().GetCount(), 2);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(PointsOf(*static_cast<TFlowInk*>(other.Items().GetItem(i))),
              PointsOf(*static_cast<TFlowInk*>(chart->Items().GetItem(i))));
  other.Items().SaveToXml(saved, true);
  ASSERT_TRUE(other.Items().LoadFromXml(saved, true));
  auto* pasted = dynamic_cast<TFlowInk*>(other.Items().GetItem(2));
  ASSERT_NE(pasted, nullptr);
  const int dx = other.Grid().MajorWidth(), dy = other.Grid().MajorHeight();
  EXPECT_EQ(PointsOf(*pasted), (std::vector<TPoint>{{5 + dx, 6 + dy}, {INT_MAX, INT_MIN + dy}, {dx, dy}}));
}

}  // namespace

namespace {

TEST_F(FlowInks, AGroupFollowsItsStrokes) {
  TFlowInk* ink = Stroke({{1000, 1000}, {2000, 1500}});
  auto* node = new TFlowNode(chart.get(), ntRectangle, TRect{0, 0, 500, 500});
  chart->Items().Add(node);
  auto* group = new TFlowGroup(chart.get());
  group->Members().Add(node);
  group->Members().Add(ink);
  chart->Items().Add(group);
  EXPECT_EQ(group->GetBoundsRect(), (TRect{0, 0, 2000, 1500}));
  Drag(*ink, hfMiddle, {1500, 1200}, {{2500, 2200}});
  EXPECT_EQ(group->GetBoundsRect(), (TRect{0, 0, 3000, 2500}));
  Drag(*ink, hfEnd, {3000, 2500}, {{4000, 3000}});
  EXPECT_EQ(group->GetBoundsRect(), (TRect{0, 0, 4000, 3000}));
}

}  // namespace
