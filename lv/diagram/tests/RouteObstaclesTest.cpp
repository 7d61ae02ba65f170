// The listing of route obstacles: its answers are the walk's over every box, in order, for
// boxes of every size (some over more cells than the grid keeps them in) and areas from a
// point to the whole page; and a route made while the listing is held sees a shape moved,
// hidden or added during the hold, exactly as a route made without one.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/RouteObstacles.h"
#include "lv/diagram/tests/ChartTest.h"

namespace {

TEST(RouteObstacles, NearAnswersAsTheWalkOverEveryBox) {
  std::mt19937 random(7);
  const auto span = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
  std::vector<TRect> boxes;
  std::vector<const TFlowItem*> owners;
  std::vector<int> tokens(400);
  for (int i = 0; i < 400; ++i) {
    const int x = span(-20000, 60000), y = span(-20000, 60000);
    const int size = i % 40 == 0 ? span(20000, 80000) : span(0, 2000);  // a few cover many cells
    boxes.push_back({x, y, x + size, y + span(0, 1500)});
    owners.push_back(reinterpret_cast<const TFlowItem*>(&tokens[static_cast<size_t>(i)]));
  }
  TRouteObstacles listed;
  listed.Build(owners, boxes);
  for (int q = 0; q < 300; ++q) {
    const int x = span(-30000, 70000), y = span(-30000, 70000);
    const int w = q % 50 == 0 ? 200000 : span(0, 8000), h = q % 50 == 0 ? 200000 : span(0, 8000);
    const TRect area{x, y, x + w, y + h};
    const TFlowItem* begin = owners[static_cast<size_t>(span(0, 399))];
    const TFlowItem* end = owners[static_cast<size_t>(span(0, 399))];
    std::vector<TRect> walked;
    for (size_t i = 0; i < boxes.size(); ++i)
      if (owners[i] != begin && owners[i] != end && BoxesMeet(boxes[i], area)) walked.push_back(boxes[i]);
    std::vector<TRect> near;
    listed.Near(area, begin, end, near);
    ASSERT_EQ(near, walked) << "area " << x << "," << y << " " << w << "x" << h;
  }
}

class HeldObstacles : public lvdiagram_test::ChartTest {};

TEST_F(HeldObstacles, ARouteSeesWhatChangedDuringTheHold) {
  // A square route from the left shape to the right one, with a third shape on its way.
  const auto points = [](const TFlowLink& link) {
    std::vector<TPoint> out;
    for (int i = 0; i < link.Points().Count(); ++i) out.push_back(link.Points().Item(i));
    return out;
  };
  struct TCase {
    const char* what;
    void (*change)(TFlowChart&, TFlowNode& between);
  } const cases[] = {
      {"moved off the way", [](TFlowChart&, TFlowNode& between) { between.SetTop(8000); }},
      {"hidden", [](TFlowChart&, TFlowNode& between) { between.SetVisible(false); }},
      {"another one added",
       [](TFlowChart& chart, TFlowNode&) {
         chart.Items().Add(new TFlowNode(&chart, ntRectangle, TRect{2400, 2000, 3000, 2600}));
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::vector<TPoint>> routes;
    for (const bool held : {false, true}) {
      chart->Items().Clear();
      TFlowNode* left = Node({0, 2000, 1440, 2900});
      TFlowNode* between = Node({2880, 1800, 4320, 3100});
      TFlowNode* right = Node({5760, 2000, 7200, 2900});
      auto* link = new TFlowLink(chart.get(), ltOrthogonal, left, hfRight, right, hfLeft, false);
      chart->Items().Add(link);
      const std::vector<TPoint> before = points(*link);
      const TFlowChart::TObstacleHold hold(held ? chart.get() : nullptr);
      link->UpdatePoints();  // listed now, when held
      ASSERT_EQ(points(*link), before);
      c.change(*chart, *between);
      link->UpdatePoints();
      routes.push_back(points(*link));
      EXPECT_NE(routes.back(), before) << "the change shows in no route";
    }
    EXPECT_EQ(routes[1], routes[0]);
  }
}

}  // namespace
