// The symmetric layout: circles and wedges, placement around the root, the shift to the
// margins, nodes of no size and connector graphs that are not trees.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "lv/diagram/SymmetricLayout.h"
#include "lv/diagram/tests/LayoutFixture.h"

using lvlayout_test::LayoutFixture;

namespace {

constexpr double kPi = std::numbers::pi;

class SymmetricLayouts : public LayoutFixture {
 protected:
  static TPoint Centre(const TFlowNode* n) {
    return {n->GetLeft() + n->GetWidth() / 2, n->GetTop() + n->GetHeight() / 2};
  }
  TSymmetricLayout layout{nullptr};
};

TEST_F(SymmetricLayouts, ARootAloneMovesToTheMargins) {
  TFlowNode* root = Node(1000, 500, 7000, 8000);
  layout.RootNode = root;
  layout.Layout(chart.get());
  EXPECT_EQ(TopLeft(root), (TPoint{720, 720}));
  EXPECT_EQ(layout.GetRadius(root), 559);  // half of 1118.03
  EXPECT_EQ(layout.CalcRadius(root, true), 559);
}

TEST_F(SymmetricLayouts, TwoEqualLeavesShareTheCircle) {
  TFlowNode* root = Node(1000, 500);
  TFlowNode* first = Node(600, 400);
  TFlowNode* second = Node(600, 400);
  Link(root, first);
  Link(root, second);
  std::vector<int> radii, distances;
  std::vector<double> angles;
  layout.CalcBody(root, true, radii, angles, distances);
  EXPECT_EQ(radii, (std::vector<int>{360, 360}));
  ASSERT_EQ(angles.size(), 2u);
  EXPECT_DOUBLE_EQ(angles[0], 0.4 * 2 * kPi);
  // 360 / tan(0.4 pi) is 116; one and a half radii beyond the root's 559 is further.
  EXPECT_EQ(distances, (std::vector<int>{1099, 1099}));
  EXPECT_EQ(layout.CalcRadius(root, true), 360 + 1099);

  layout.RootNode = root;
  layout.Layout(chart.get());
  // The first child at 45 degrees plus 0.2 of the circle, clockwise from straight up;
  // the second one gap (0.2 of the circle) beyond the end of the first's wedge.
  const TPoint c = Centre(root);
  const int cx = 720 + 1459, cy = 720 + 1459;  // before the shift to the margins
  for (auto [node, theta] : {std::pair{first, kPi / 4 + 0.4 * kPi}, std::pair{second, kPi / 4 + 1.4 * kPi}}) {
    const int px = static_cast<int>(cx + 1099 * std::sin(theta)), py = static_cast<int>(cy - 1099 * std::cos(theta));
    EXPECT_EQ(node->GetLeft() - root->GetLeft(), (px - 300) - (cx - 500));
    EXPECT_EQ(node->GetTop() - root->GetTop(), (py - 200) - (cy - 250));
  }
  EXPECT_GT(Centre(first).X, c.X);
  EXPECT_GT(Centre(first).Y, c.Y) << "0.65 pi lies right and below";
}

TEST_F(SymmetricLayouts, EveryNodeAndConnectorOfTheChartFollows) {
  TFlowNode* root = Node(1000, 500);
  TFlowNode* child = Node(600, 400);
  Link(root, child);
  Link(child, Node(600, 400));
  TFlowNode* outside = Node(300, 300, 20000, 20000);
  TFlowLink* loose = Link(outside, Node(300, 300, 30000, 30000));
  layout.HorzMargin = 360;
  layout.VertMargin = 500;
  layout.RootNode = root;
  layout.Layout(chart.get());
  int minLeft = INT_MAX, minTop = INT_MAX;
  for (int i = 0; i < chart->Nodes().GetCount(); ++i) {
    auto* n = static_cast<TFlowNode*>(chart->Nodes().GetItem(i));
    minLeft = std::min(minLeft, n->GetLeft());
    minTop = std::min(minTop, n->GetTop());
  }
  EXPECT_EQ(minLeft, 360);
  EXPECT_EQ(minTop, 500);
  EXPECT_EQ(loose->Type(), ltLine);
  EXPECT_EQ(loose->BeginSite(), hfDeadCenter);
  EXPECT_EQ(loose->EndSite(), hfDeadCenter);

  TSymmetricLayout idle(nullptr);
  const TPoint before = TopLeft(outside);
  loose->SetType(ltOrthogonal);
  idle.Layout(chart.get());
  EXPECT_EQ(TopLeft(outside), before) << "no root, no change";
  EXPECT_EQ(loose->Type(), ltOrthogonal);
}

// Nodes of no size give no radius: equal wedges, and a distance of one and a half
// radii beyond the parent instead of a division by a zero tangent.
TEST_F(SymmetricLayouts, NodesOfNoSizeGetEqualWedges) {
  TFlowNode* root = Node(1000, 500);
  for (int i = 0; i < 3; ++i) Link(root, Node(0, 0));
  std::vector<int> radii, distances;
  std::vector<double> angles;
  layout.CalcBody(root, true, radii, angles, distances);
  EXPECT_EQ(radii, (std::vector<int>{0, 0, 0}));
  for (double a : angles) EXPECT_DOUBLE_EQ(a, 0.8 * 2 * kPi / 3);
  EXPECT_EQ(distances, (std::vector<int>{559, 559, 559}));

  // One child of no size among others: no wedge, the plain distance.
  TFlowNode* mixed = Node(0, 0);
  Link(mixed, Node(0, 0));
  Link(mixed, Node(600, 400));
  radii.clear(), angles.clear(), distances.clear();
  layout.CalcBody(mixed, false, radii, angles, distances);
  EXPECT_EQ(radii, (std::vector<int>{0, 360}));
  EXPECT_EQ(angles[0], 0);
  EXPECT_EQ(distances[0], 0);
  EXPECT_EQ(distances[1], 540);

  layout.RootNode = mixed;
  layout.Layout(chart.get());
  for (int i = 0; i < chart->Nodes().GetCount(); ++i) {
    auto* n = static_cast<TFlowNode*>(chart->Nodes().GetItem(i));
    EXPECT_GE(n->GetLeft(), 720);
    EXPECT_LT(n->GetLeft(), 20000);
  }
}

TEST_F(SymmetricLayouts, ACycleOrASharedChildIsMeasuredOnce) {
  const TDiamond d = Diamond({600, 400}, {600, 400}, {600, 400});
  layout.RootNode = d.root;
  layout.Layout(chart.get());
  // The second measures as a leaf: the shared child went to the first, met first.
  std::vector<int> radii, distances;
  std::vector<double> angles;
  layout.CalcBody(d.root, true, radii, angles, distances);
  EXPECT_EQ(radii[1], 360);
  EXPECT_GT(radii[0], 360);
}

}  // namespace

namespace {

// Every level of a radial chain needs a circle two and a half times its child's: a few
// dozen levels pass any page. Nodes stop at the far edge rather than wrap around, and
// keep their sizes.
TEST_F(SymmetricLayouts, ADeepChainStaysOnThePage) {
  std::vector<TFlowNode*> chain{Node(600, 400)};
  for (int i = 0; i < 40; ++i) {
    chain.push_back(Node(600, 400));
    Link(chain[chain.size() - 2], chain.back());
  }
  layout.RootNode = chain[0];
  layout.Layout(chart.get());
  int minLeft = INT_MAX;
  for (TFlowNode* n : chain) {
    EXPECT_EQ(n->GetWidth(), 600);
    EXPECT_EQ(n->GetHeight(), 400);
    EXPECT_LE(std::abs(static_cast<long long>(n->GetLeft())), 1 << 29);
    minLeft = std::min(minLeft, n->GetLeft());
  }
  EXPECT_EQ(minLeft, 720);
}

}  // namespace
