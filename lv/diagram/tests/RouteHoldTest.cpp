// Square connectors read, pasted and moved among many shapes: a read or a paste routes
// each square connector once, at its end, and leaves every connector, head and caption
// as the plain read does (each connector routed at each of its heads, at its end and at
// each of its joins), on a page past every item; a shape put down or moved outside a batch looks only
// at the connectors near it and leaves what the plain walk over every connector leaves.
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
    std::string text;
    {
      auto source = NewChart();
      Build(*source, seed);
      source->Items().SaveToXml(text, /*reset=*/true);
    }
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

}  // namespace
