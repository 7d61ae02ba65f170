// Square connectors read, pasted and moved among many shapes: a read or a paste routes
// each square connector once, at its end, and leaves every connector, head and caption
// as the plain read does (each connector routed at each of its heads, at its end and at
// each of its joins), on a page past every item; a shape put down or moved outside a batch looks only
// at the connectors near it and leaves what the plain walk over every connector leaves; the
// release of a drag or a nudge routes only what the move can change and leaves what
// routing every square connector again leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "lv/diagram/PathOrthogonal.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

std::string Box(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom);
}

std::string Points(const TPolygon& polygon) {
  std::string text;
  for (int i = 0; i < polygon.Count(); ++i)
    text += " " + std::to_string(polygon.Points()[i].X) + "," + std::to_string(polygon.Points()[i].Y);
  return text;
}

// What a chart holds, one line per item, with its page when asked.
enum class TPage { kWith, kWithout };
std::vector<std::string> State(TFlowChart& chart, TPage page = TPage::kWith) {
  std::vector<std::string> lines;
  if (page == TPage::kWith)
    lines.push_back("page " + std::to_string(chart.PageX()) + "," + std::to_string(chart.PageY()));
  TFlowItems& items = chart.Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    TFlowItem* item = items.GetItem(i);
    std::string line = std::to_string(i) + " " + Box(item->GetBoundsRect());
    if (auto* link = dynamic_cast<TFlowLink*>(item)) {
      line += " type " + std::to_string(link->Type()) + " sites " + std::to_string(link->BeginSite()) + "," +
              std::to_string(link->EndSite()) + " aspects " + std::to_string(link->BeginAspect()) + "," +
              std::to_string(link->EndAspect()) + " points";
      for (int k = 0; k < link->Points().Count(); ++k)
        line += " " + std::to_string(link->Points().Item(k).X) + "," + std::to_string(link->Points().Item(k).Y);
      line += " heads" + Points(link->BeginArrow().Polygon()) + " |" + Points(link->EndArrow().Polygon());
      if (link->GetHasText()) line += " caption " + Box(link->GetTextNode()->GetBoundsRect());
    }
    lines.push_back(line);
  }
  return lines;
}

// The first line in which two states differ, or none.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return a[i] + "\n" + b[i];
  return a.size() == b.size() ? "" : "sizes " + std::to_string(a.size()) + " " + std::to_string(b.size());
}

class RouteHolds : public vcltest::VclTest {
 protected:
  void TearDown() override {
    DiagramShortcuts() = true;
    VclTest::TearDown();
  }

  static std::unique_ptr<TFlowChart> NewChart() {
    auto chart = std::make_unique<TFlowChart>(nullptr);
    chart->Grid().SetSnap(false);
    return chart;
  }

  // The same random map for the same seed: shapes of every type, some turned, hidden or
  // grouped, joined by connectors of every kind at every site, pairs joined twice (drawn
  // apart), heads, captions and free ends.
  static void Build(TFlowChart& chart, unsigned seed) {
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    TFlowItems& items = chart.Items();
    std::vector<TFlowNode*> nodes;
    const int count = 8 + pick(50);
    for (int i = 0; i < count; ++i) {
      // Clear of the page's corner: a caption above the page's top is placed by its last
      // place (the centre of a box across 0 rounds towards 0), which a plain read moves
      // through more of.
      const int x = 2000 + pick(12'000), y = 2000 + pick(9000);
      const TRect r{x, y, x + 300 + pick(1500), y + 200 + pick(900)};
      TFlowNode* node = pick(3) ? static_cast<TFlowNode*>(new TFlowShape(&chart, static_cast<TNodeType>(pick(39)), r))
                                : new TFlowNode(&chart, static_cast<TNodeType>(pick(39)), r);
      items.Add(node);
      if (pick(6) == 0) node->SetShapeAngle(90 * (1 + pick(3)));
      if (pick(10) == 0) node->SetVisible(false);
      nodes.push_back(node);
    }
    static constexpr THandleFlag kSites[] = {hfTop, hfRight, hfBottom, hfLeft, hfDeadCenter};
    static constexpr TLinkType kTypes[] = {ltOrthogonal, ltOrthogonal, ltOrthogonal, ltLine, ltLightningBolt};
    for (int i = 0; i < count + count / 2; ++i) {
      TFlowNode* a = nodes[static_cast<size_t>(pick(count))];
      TFlowNode* b = nodes[static_cast<size_t>(pick(count))];
      if (a == b) continue;
      const TLinkType type = kTypes[pick(5)];
      for (int twice = pick(5) == 0 ? 2 : 1; twice > 0; --twice) {
        auto* link = new TFlowLink(&chart, type, a, kSites[pick(5)], b, kSites[pick(5)], true);
        items.Add(link);
        link->EndArrow().SetType(static_cast<TFlowArrowType>(pick(10)));
        link->BeginArrow().SetType(static_cast<TFlowArrowType>(pick(4)));
        if (pick(3) == 0) link->GetTextNode()->SetText("Label");
      }
    }
    auto* free = new TFlowLink(&chart, ltOrthogonal, TRect{500, 500, 9000, 7000}, false);
    items.Add(free);
    if (count > 4) {
      auto* group = new TFlowGroup(&chart);
      items.Add(group);
      nodes[1]->SetGroup(group);
      nodes[2]->SetGroup(group);
    }
  }

  // The map of the seed, as saved.
  static std::string Built(unsigned seed) {
    auto source = NewChart();
    Build(*source, seed);
    std::string text;
    source->Items().SaveToXml(text, /*reset=*/true);
    return text;
  }

  static int SquareConnectors(TFlowChart& chart) {
    int n = 0;
    for (int i = 0; i < chart.Links().GetCount(); ++i)
      n += static_cast<const TFlowLink*>(chart.Links().GetItem(i))->Type() == ltOrthogonal;
    return n;
  }
};

TEST_F(RouteHolds, AReadAndAPasteRouteEachSquareConnectorOnceAndLeaveWhatThePlainReadLeaves) {
  for (unsigned seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string text = Built(seed);
    auto quick = NewChart(), plain = NewChart();
    for (const bool paste : {false, true}) {
      SCOPED_TRACE(paste ? "pasted" : "read");
      uint64_t routes[2] = {};
      for (TFlowChart* chart : {quick.get(), plain.get()}) {
        DiagramShortcuts() = chart == quick.get();
        std::string scratch;
        chart->Items().SaveToXml(scratch, /*reset=*/true);  // both pastes at the first offset
        const uint64_t before = chart->RoutesFound();
        // The paste goes onto the map just read: its routes go round those shapes too.
        ASSERT_TRUE(chart->Items().LoadFromXml(text, paste));
        routes[chart == plain.get()] = chart->RoutesFound() - before;
      }
      DiagramShortcuts() = true;
      // The plain read grows the page over the routes it finds before the ends are joined
      // too; the held one only over the routes that stay.
      ASSERT_EQ(FirstDifference(State(*quick, TPage::kWithout), State(*plain, TPage::kWithout)), "");
      EXPECT_LE(quick->PageX(), plain->PageX());
      EXPECT_LE(quick->PageY(), plain->PageY());
      // Only the document's connectors are read; a paste finds each of them once as well.
      const int square = SquareConnectors(*quick) / (paste ? 2 : 1);
      EXPECT_EQ(routes[0], static_cast<uint64_t>(square));
      // The plain read routes a connector at each head it reads, at its end and at each
      // join: three times at least.
      EXPECT_GE(routes[1], 3u * square);
    }
  }
}

// A map of `count` shapes in a row, each joined to the next by a square connector, and a
// shape that is put down away from them or across one of them.
TEST_F(RouteHolds, AShapePutDownLooksOnlyAtTheConnectorsNearItWhateverTheMapsSize) {
  for (const int count : {20, 400}) {
    SCOPED_TRACE(std::to_string(count) + " shapes");
    auto chart = NewChart();
    std::vector<TFlowNode*> shapes;
    for (int i = 0; i < count; ++i) {
      shapes.push_back(new TFlowShape(chart.get(), ntRectangle, TRect{i * 2000, 0, i * 2000 + 1000, 700}));
      chart->Items().Add(shapes.back());
    }
    for (int i = 0; i + 1 < count; ++i)
      chart->Items().Add(new TFlowLink(chart.get(), ltOrthogonal, shapes[static_cast<size_t>(i)], hfRight,
                                       shapes[static_cast<size_t>(i + 1)], hfLeft, false));
    const auto add = [&](const TRect& r) {
      const uint64_t checks = chart->RouteChecks(), routes = chart->RoutesFound();
      chart->Items().Add(new TFlowShape(chart.get(), ntRectangle, r));
      return std::pair{chart->RouteChecks() - checks, chart->RoutesFound() - routes};
    };
    // Far below the row: nothing to look at.
    EXPECT_EQ(add({0, 20'000, 900, 20'600}), (std::pair<uint64_t, uint64_t>{0, 0}));
    // Across the connector between the first two shapes: that one goes round it.
    EXPECT_EQ(add({1200, 200, 1700, 500}), (std::pair<uint64_t, uint64_t>{1, 1}));
    const TFlowLink* first = static_cast<TFlowLink*>(chart->Links().GetItem(0));
    EXPECT_GT(first->Points().Count(), 0);
  }
}

TEST_F(RouteHolds, ShapesMovedOneByOneLeaveWhatThePlainWalkLeaves) {
  for (unsigned seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    auto quick = NewChart(), plain = NewChart();
    std::vector<std::string> notices[2];
    for (TFlowChart* chart : {quick.get(), plain.get()}) {
      DiagramShortcuts() = chart == quick.get();
      Build(*chart, seed);
      chart->OnItemChanged = [&notices, chart, plainChart = plain.get()](TFlowChart*, TFlowItem* item,
                                                                         TChangeType kind) {
        notices[chart == plainChart].push_back(std::to_string(chart->Items().IndexOf(item)) + ":" +
                                               std::to_string(kind));
      };
      std::mt19937 random(seed * 7);
      const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
      for (int step = 0; step < 30; ++step) {
        auto* node = static_cast<TFlowNode*>(chart->Nodes().GetItem(pick(chart->Nodes().GetCount())));
        if (pick(2))
          node->SetLeft(2000 + pick(12'000));
        else
          node->SetTop(2000 + pick(9000));
        if (step % 10 == 9) node->SetVisible(!node->GetVisible());
      }
    }
    DiagramShortcuts() = true;
    ASSERT_EQ(FirstDifference(State(*quick), State(*plain)), "");
    ASSERT_EQ(notices[0], notices[1]);
  }
}

// The lines of the diagram as saved, and as routing every square connector again leaves it.
std::pair<std::vector<std::string>, std::vector<std::string>> SavedAndRoutedAgain(TFlowChart& chart) {
  const auto saved = [&chart] {
    std::string xml;
    chart.Items().SaveToXml(xml, /*reset=*/true);
    std::vector<std::string> lines;
    for (size_t at = 0; at < xml.size();) {
      const size_t end = std::min(xml.find('\n', at), xml.size());
      lines.push_back(xml.substr(at, end - at));
      at = end + 1;
    }
    return lines;
  };
  auto before = saved();
  chart.RerouteSquareLinks();
  return {std::move(before), saved()};
}

// Drags the items (the first grabbed) by the handle from its centre, in two steps.
void Drag(TFlowChart& chart, const std::vector<TFlowItem*>& items, THandleFlag handle, TPoint by) {
  chart.Selection().Clear();
  for (TFlowItem* item : items) chart.Selection().Add(item);
  const TRect r = items[0]->GetHandleRect(handle == hfMiddle ? hfDeadCenter : handle);
  TPoint p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  const auto mode = handle == hfMiddle ? TFlowChart::TDragMode::kSelection : TFlowChart::TDragMode::kSelectedNodes;
  chart.BeginTrack(handle, p, mode, items[0], false);
  p = {p.X + by.X / 2, p.Y + by.Y / 2};
  chart.DoTrack(p, false, false);
  p = {p.X + by.X - by.X / 2, p.Y + by.Y - by.Y / 2};
  chart.DoTrack(p, false, false);
  chart.EndTrack(p, false);
}

// Random maps read afresh, then shapes dragged, sized and nudged, a few at a time, with
// a free connector and a group among them; after each release the map is what routing
// every square connector again makes of it.
TEST_F(RouteHolds, ADragsReleaseLeavesWhatRoutingEverySquareConnectorLeaves) {
  for (unsigned seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string text = Built(seed);
    auto chart = NewChart();
    chart->SetSelectionOptions(soMultiSelect);
    ASSERT_TRUE(chart->Items().LoadFromXml(text, /*paste=*/false));
    std::mt19937 random(seed * 11);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<TFlowItem*> movable;
    for (int i = 0; i < chart->Items().GetCount(); ++i)
      if (TFlowItem* item = chart->Items().GetItem(i); !item->Group() && item->GetVisible()) movable.push_back(item);
    for (int step = 0; step < 12; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      std::vector<TFlowItem*> moved;
      for (int n = 1 + pick(3); n > 0; --n) {
        TFlowItem* item = movable[static_cast<size_t>(pick(static_cast<int>(movable.size())))];
        if (std::find(moved.begin(), moved.end(), item) == moved.end()) moved.push_back(item);
      }
      const TPoint by{pick(4001) - 2000, pick(3001) - 1500};
      auto* node = dynamic_cast<TFlowNode*>(moved[0]);
      if (step % 4 == 3 && node && !node->IsGroup()) {
        Drag(*chart, {node}, hfBottomRight, {by.X / 3, by.Y / 3});
      } else if (step % 4 == 1) {
        chart->Selection().Clear();
        for (TFlowItem* item : moved) chart->Selection().Add(item);
        WORD key = static_cast<WORD>(vcl::VK_LEFT + pick(4));
        chart->KeyDown(key, {});
      } else {
        Drag(*chart, moved, hfMiddle, by);
      }
      const auto [saved, routedAgain] = SavedAndRoutedAgain(*chart);
      ASSERT_EQ(FirstDifference(saved, routedAgain), "");
    }
  }
}

// A grid of shapes joined by square connectors along its rows: the release of two shapes
// dragged, and a nudge, route the connectors on them and near them, as many on a grid of
// 8 rows as on one of 24; a press and release that moves nothing routes none.
TEST_F(RouteHolds, ADragsReleaseRoutesOnlyTheConnectorsTheMoveCanChange) {
  std::vector<std::vector<uint64_t>> routes;
  for (const int rows : {8, 24}) {
    SCOPED_TRACE(std::to_string(rows) + " rows");
    auto chart = NewChart();
    chart->SetSelectionOptions(soMultiSelect);
    std::vector<TFlowNode*> shapes;
    for (int i = 0; i < rows * 20; ++i) {
      const int x = 2000 + (i % 20) * 2200, y = 2000 + (i / 20) * 1500;
      shapes.push_back(new TFlowShape(chart.get(), ntRectangle, TRect{x, y, x + 1440, y + 900}));
      chart->Items().Add(shapes.back());
    }
    for (int i = 0; i + 1 < rows * 20; ++i)
      chart->Items().Add(new TFlowLink(chart.get(), ltOrthogonal, shapes[static_cast<size_t>(i)], hfRight,
                                       shapes[static_cast<size_t>(i + 1)], hfLeft, false));
    chart->RerouteSquareLinks();
    const auto released = [&](auto move) {
      const uint64_t before = chart->RoutesFound();
      move();
      return chart->RoutesFound() - before;
    };
    routes.push_back({
        released([&] {
          Drag(*chart, {shapes[45], shapes[46]}, hfMiddle, {0, 750});
        }),
        released([&] {
          Drag(*chart, {shapes[45]}, hfMiddle, {0, 0});
        }),
        released([&] {
          chart->Selection().Clear();
          chart->Selection().Add(shapes[46]);
          WORD key = vcl::VK_DOWN;
          chart->KeyDown(key, {});
        }),
    });
    EXPECT_LT(routes.back()[0], 40u);
    EXPECT_EQ(routes.back()[1], 0u);
    EXPECT_LT(routes.back()[2], 40u);
    const auto [saved, routedAgain] = SavedAndRoutedAgain(*chart);
    EXPECT_EQ(FirstDifference(saved, routedAgain), "");
  }
  EXPECT_EQ(routes[0], routes[1]);
}

// A map whose connectors each run from a shape of a crowded page to a free end far away
// (a crafted file) reads in work that grows with its connectors alone: a route among more
// shapes than a detour is looked for among stays the route above.
TEST_F(RouteHolds, ConnectorsToAFarFreeEndReadInWorkLinearInTheirCount) {
  std::vector<double> perConnector;
  for (const int side : {20, 40}) {
    auto source = NewChart();
    for (int i = 0; i < side * side; ++i) {
      const int x = 3000 + (i % side) * 2200, y = 3000 + (i / side) * 1500;
      auto* shape = new TFlowShape(source.get(), ntRectangle, TRect{x, y, x + 1440, y + 900});
      source->Items().Add(shape);
      auto* link = new TFlowLink(source.get(), ltOrthogonal, TRect{x, y + 450, 10, 10}, false);
      source->Items().Add(link);
      link->AttachBeginNode(shape, hfLeft, nullptr, false);
    }
    std::string text;
    source->Items().SaveToXml(text, /*reset=*/true);
    auto chart = NewChart();
    const uint64_t before = RouteSearchWork();
    ASSERT_TRUE(chart->Items().LoadFromXml(text, false));
    ASSERT_EQ(SquareConnectors(*chart), side * side);
    perConnector.push_back(static_cast<double>(RouteSearchWork() - before) / (side * side));
    // Each connector still starts at its shape and ends at the far end.
    const auto* last = static_cast<const TFlowLink*>(chart->Links().GetItem(side * side - 1));
    EXPECT_EQ(last->EndPoint(), (TPoint{10, 10}));
    EXPECT_GT(last->Points().Count(), 0);
  }
  EXPECT_LT(perConnector[1], 1.5 * perConnector[0] + 50) << perConnector[0] << " then " << perConnector[1];
}

}  // namespace
