// The outline layout: rows in pre-order, indented by level, over trees and over connector
// graphs that are not trees.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "lv/diagram/OutlineLayout.h"
#include "lv/diagram/tests/LayoutFixture.h"

using lvlayout_test::LayoutFixture;

namespace {

// GoogleTest builds a new fixture for each test, so layout starts every test without a RootNode.
class OutlineLayouts : public LayoutFixture {
 protected:
  TOutlineLayout layout{nullptr};
};

TEST_F(OutlineLayouts, ListsTheTreeAsIndentedRows) {
  TFlowNode* root = Node(1000, 300, 5000, 5000);
  TFlowNode* a = Node(800, 300);
  TFlowNode* a1 = Node(800, 300);
  TFlowNode* b = Node(800, 300);
  Link(root, a);
  Link(a, a1);
  Link(root, b);
  TFlowNode* other = Node(500, 500, 9000, 9000);
  // This pair has no connector to the root's tree, so it shows what the layout does outside the
  // tree.
  TFlowLink* outside = Link(other, Node(500, 500));
  layout.RootNode = root;
  layout.Layout(chart.get());
  EXPECT_EQ(TopLeft(root), (TPoint{720, 720}));
  // Left is 720 plus 360 per level; top is the previous row's top plus its height plus 360: 720 +
  // 300 + 360 = 1380.
  EXPECT_EQ(TopLeft(a), (TPoint{1080, 1380}));
  EXPECT_EQ(TopLeft(a1), (TPoint{1440, 2040}));
  EXPECT_EQ(TopLeft(b), (TPoint{1080, 2700}));
  EXPECT_EQ(TopLeft(other), (TPoint{9000, 9000}));
  EXPECT_EQ(outside->Type(), ltNone) << "every connector of the chart, in the tree or not";
  // The result is where the next row would start: a and a1 each take 300 + 360, so 0 + 2 * 660 =
  // 1320.
  EXPECT_EQ(layout.PlaceNode(a, 0, 0), 1320);
}

TEST_F(OutlineLayouts, NoRootChangesNothing) {
  TFlowNode* a = Node(800, 300, 4000, 4000);
  TFlowLink* link = Link(a, Node(800, 300));
  layout.Layout(chart.get());
  EXPECT_EQ(TopLeft(a), (TPoint{4000, 4000}));
  EXPECT_EQ(link->Type(), ltLine);
}

TEST_F(OutlineLayouts, ACycleOrASharedChildGivesEachNodeOneRow) {
  // The diamond is closed by default, so following connectors without noting placed nodes would go
  // round forever.
  const TDiamond d = Diamond({800, 300}, {800, 300}, {800, 300});
  layout.RootNode = d.root;
  layout.Layout(chart.get());
  EXPECT_EQ(TopLeft(d.root), (TPoint{720, 720}));
  EXPECT_EQ(TopLeft(d.first), (TPoint{1080, 1380}));
  EXPECT_EQ(TopLeft(d.shared), (TPoint{1440, 2040})) << "under the parent met first";
  // Fourth row, since shared comes before it: 720 + 3 * 660 = 2700.
  EXPECT_EQ(TopLeft(d.second), (TPoint{1080, 2700}));
}

TEST_F(OutlineLayouts, RandomTreesComeInPreOrderIndentedByParent) {
  std::mt19937 random(123);
  for (int count : {1, 50, 200}) {
    chart->Items().Clear();
    const std::vector<TFlowNode*> nodes = RandomTree(random, count);
    // RootNode still holds the previous round's root until this line, so it must be set before
    // Layout.
    layout.RootNode = nodes[0];
    layout.Layout(chart.get());
    // The pre-order of the tree, walked by recursion over the connectors.
    std::vector<TFlowNode*> order;
    std::function<void(TFlowNode*)> walk = [&](TFlowNode* n) {
      order.push_back(n);
      for (int i = 0; i < n->Links().GetCount(); ++i) {
        auto* link = static_cast<TFlowLink*>(n->Links().GetItem(i));
        // Skipping connectors that end at n keeps the walk from returning to the parent; with no
        // cycles in RandomTree, the recursion ends.
        if (link->GetBeginNode() == n) walk(link->GetEndNode());
      }
    };
    walk(nodes[0]);
    ASSERT_EQ(order.size(), nodes.size());
    // Heights are random, so each step depends on the node above; a single node has no pairs to
    // compare.
    for (size_t i = 1; i < order.size(); ++i)
      EXPECT_EQ(order[i]->GetTop(), order[i - 1]->GetTop() + order[i - 1]->GetHeight() + 360) << i;
    for (int i = 0; i < chart->Links().GetCount(); ++i) {
      auto* link = static_cast<TFlowLink*>(chart->Links().GetItem(i));
      EXPECT_EQ(link->GetEndNode()->GetLeft(), link->GetBeginNode()->GetLeft() + 360);
    }
  }
}

}  // namespace
