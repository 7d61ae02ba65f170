// A tree layout pass with its shortcuts (outlines, routes and heads built once per node
// and connector at the end of placing) leaves every node, outline, connector point, site,
// head and caption, the page and the change notices exactly as the plain pass does:
// random trees of shapes of every type, turned, grouped, with captions, heads, connectors
// across the tree and to nodes outside it, in every direction and over repeated passes.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "lv/diagram/TreeLayout.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

// What a pass leaves, as text: one line per item and per change notice.
struct TScene {
  std::unique_ptr<TFlowChart> chart;
  TTreeLayout layout{nullptr};
  std::vector<std::string> notices;

  static std::string Points(const TPoint* points, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += " " + std::to_string(points[i].X) + "," + std::to_string(points[i].Y);
    return text;
  }
  static std::string Box(const TRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom);
  }

  std::vector<std::string> State() const {
    std::vector<std::string> lines{"page " + std::to_string(chart->PageX()) + "," + std::to_string(chart->PageY())};
    TFlowItems& items = chart->Items();
    for (int i = 0; i < items.GetCount(); ++i) {
      TFlowItem* item = items.GetItem(i);
      std::string line = std::to_string(i) + " " + Box(item->GetBoundsRect());
      if (auto* node = dynamic_cast<TFlowNode*>(item)) {
        line += " text " + Box(node->TextRect()) + " hint " + std::to_string(node->LayoutGroupingHint) + " outline" +
                Points(node->Polygon().Points(), node->Polygon().Count());
      } else if (auto* link = dynamic_cast<TFlowLink*>(item)) {
        std::vector<TPoint> points;
        for (int k = 0; k < link->Points().Count(); ++k) points.push_back(link->Points().Item(k));
        const TPoint ends[] = {link->BeginPoint(), link->EndPoint()};
        line += " type " + std::to_string(link->Type()) + " sites " + std::to_string(link->BeginSite()) + "," +
                std::to_string(link->EndSite()) + " ends" + Points(ends, 2) + " points" +
                Points(points.data(), static_cast<int>(points.size()));
        for (const TArrowSettings* head : {&link->BeginArrow(), &link->EndArrow()})
          line += " head " + std::to_string(head->Type()) + Points(head->Polygon().Points(), head->Polygon().Count());
        if (link->GetTextNode()) line += " caption " + Box(link->GetTextNode()->GetBoundsRect());
      }
      lines.push_back(line);
    }
    return lines;
  }
};

class LayoutShortcuts : public vcltest::VclTest {
 protected:
  void TearDown() override {
    DiagramShortcuts() = true;
    VclTest::TearDown();
  }

  // The same random chart for the same seed.
  static std::unique_ptr<TScene> Build(unsigned seed) {
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto scene = std::make_unique<TScene>();
    scene->chart = std::make_unique<TFlowChart>(nullptr);
    TFlowChart* chart = scene->chart.get();
    chart->Grid().SetSnap(false);
    TFlowItems& items = chart->Items();
    std::vector<TFlowNode*> nodes;
    const int count = 5 + pick(60);
    for (int i = 0; i < count; ++i) {
      const auto type = static_cast<TNodeType>(pick(39));
      const TRect box{pick(4000), pick(4000), 0, 0};
      const TRect r{box.Left, box.Top, box.Left + 200 + pick(1500), box.Top + 150 + pick(900)};
      TFlowNode* node = pick(2) ? new TFlowShape(chart, type, r) : new TFlowNode(chart, type, r);
      items.Add(node);
      if (pick(5) == 0) node->SetShapeAngle(90 * (1 + pick(3)));
      if (pick(6) == 0) node->SetShapeFlipHorizontal(true);
      if (pick(12) == 0) node->SetVisible(false);
      nodes.push_back(node);
      if (i == 0) continue;
      static constexpr THandleFlag kSites[] = {hfTop, hfRight, hfBottom, hfLeft, hfDeadCenter};
      TFlowNode* parent = nodes[static_cast<size_t>(pick(i))];
      auto* link =
          new TFlowLink(chart, static_cast<TLinkType>(pick(3)), parent, kSites[pick(5)], node, kSites[pick(5)], true);
      items.Add(link);
      link->EndArrow().SetType(static_cast<TFlowArrowType>(pick(10)));
      if (pick(3) == 0) {
        link->GetTextNode()->SetText("Label");
        link->GetTextNode()->SetPosition(static_cast<TLinkTextPosition>(pick(3)));
      }
    }
    // Connectors across the tree and back up it, and a node outside it tied to the tree.
    for (int i = 0; i < count / 4; ++i) {
      TFlowNode* a = nodes[static_cast<size_t>(pick(count))];
      TFlowNode* b = nodes[static_cast<size_t>(pick(count))];
      if (a != b) items.Add(new TFlowLink(chart, static_cast<TLinkType>(pick(6)), a, hfBottom, b, hfDeadCenter, true));
    }
    auto* outside = new TFlowNode(chart, ntEllipse, TRect{9000, 9000, 10'000, 9600});
    items.Add(outside);
    items.Add(
        new TFlowLink(chart, ltOrthogonal, outside, hfLeft, nodes[static_cast<size_t>(pick(count))], hfTop, true));
    // A group of two nodes of the tree, which moves the slow way.
    if (count > 4 && pick(2)) {
      auto* group = new TFlowGroup(chart);
      items.Add(group);
      nodes[2]->SetGroup(group);
      nodes[3]->SetGroup(group);
    }
    scene->layout.RootNode = nodes[0];
    chart->OnItemChanged = [scene = scene.get()](TFlowChart*, TFlowItem* item, TChangeType kind) {
      scene->notices.push_back(std::to_string(scene->chart->Items().IndexOf(item)) + ":" + std::to_string(kind));
    };
    return scene;
  }
};

TEST_F(LayoutShortcuts, PassesLeaveWhatThePlainPassLeaves) {
  const ELayoutDirection directions[] = {ldHeadLeft,    ldHeadRight,       ldCenterLeftRight, ldTopToBottom,
                                         ldBottomToTop, ldCenterTopBottom, ldOutline};
  for (unsigned seed = 1; seed <= 28; ++seed) {
    std::unique_ptr<TScene> quick = Build(seed), plain = Build(seed);
    const ELayoutDirection d = directions[seed % 7];
    for (TScene* scene : {quick.get(), plain.get()}) {
      scene->layout.LayoutDirection = d;
      scene->layout.OutlineStartLevel = static_cast<int>(seed % 3);
      scene->layout.SetLinkType(seed % 2 ? ltOrthogonal : ltLine);
    }
    // A first pass from where the nodes were made, then passes that move every node again.
    for (const int margin : {720, 1440, 720, 300}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " margin " + std::to_string(margin));
      for (TScene* scene : {quick.get(), plain.get()}) {
        DiagramShortcuts() = scene == quick.get();
        scene->layout.HorzMargin = margin;
        scene->layout.VertMargin = margin / 2;
        scene->layout.Layout(scene->chart.get());
      }
      DiagramShortcuts() = true;
      ASSERT_EQ(quick->State(), plain->State());
      ASSERT_EQ(quick->notices, plain->notices);
    }
    // Placing a subtree alone, outside a batch: nothing is held there.
    TFlowNode* quickRoot = quick->layout.RootNode;
    TFlowNode* plainRoot = plain->layout.RootNode;
    DiagramShortcuts() = true;
    quick->layout.SetPosition(quickRoot, TRect{100, 100, 9000, 9000}, d);
    DiagramShortcuts() = false;
    plain->layout.SetPosition(plainRoot, TRect{100, 100, 9000, 9000}, d);
    DiagramShortcuts() = true;
    ASSERT_EQ(quick->State(), plain->State()) << seed;
    ASSERT_EQ(quick->notices, plain->notices) << seed;
  }
}

}  // namespace
