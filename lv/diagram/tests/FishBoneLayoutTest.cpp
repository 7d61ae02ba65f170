// The fishbone layout: measuring and placing causes around the spine, staggered stacks,
// bones with their sites, bends and decorations, the spine, mirroring, held angles, and
// connector graphs that are not trees.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "lv/diagram/FishBoneLayout.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/testkit/ChartTest.h"

namespace {

class FishBone : public lvdiagram_test::ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    layout = std::make_unique<TFishBoneLayout>(nullptr);
    // Round figures: tan 45 is 1, so every slant is as long as it is high.
    layout->HorzMargin = layout->VertMargin = 360;
    layout->HorzSpacing = layout->VertSpacing = 300;
    layout->Angle = 45;
    layout->Stagger = false;
    chart->SetFlowLayout(layout.get());
  }
  void TearDown() override {
    chart->SetFlowLayout(nullptr);
    layout.reset();
    ChartTest::TearDown();
  }
  TFlowNode* Node(int width, int height) { return ChartTest::Node({0, 0, width, height}); }
  void Pass(TFlowNode* root) {
    layout->RootNode = root;
    layout->Layout(chart.get());
  }
  static TPoint At(const TFlowNode* node) { return {node->GetLeft(), node->GetTop()}; }

  std::unique_ptr<TFishBoneLayout> layout;
};

TEST_F(FishBone, MainCausesAlternateAboveAndBelowTheSpine) {
  TFlowNode* root = Node(1200, 600);
  TFlowNode* c1 = Node(900, 300);
  TFlowNode* c2 = Node(900, 300);
  TFlowNode* c3 = Node(900, 300);
  TFlowLink* l1 = Link(root, c1);
  TFlowLink* l2 = Link(root, c2);
  TFlowLink* l3 = Link(root, c3);
  TFlowNode* late = Node(300, 300);  // drawn above the bones until the pass
  Pass(root);

  // Each leaf needs 900 + 300 / tan 45 across. Above: c1 then c3 outward from the root;
  // below: c2. The spine lies at 360 + 600.
  EXPECT_EQ(At(root), (TPoint{3660, 660}));
  EXPECT_EQ(At(c1), (TPoint{2160, 360}));
  EXPECT_EQ(At(c3), (TPoint{660, 360}));
  EXPECT_EQ(At(c2), (TPoint{2160, 1260}));
  EXPECT_EQ(c1->LayoutGroupingHint, lgHead);
  EXPECT_EQ(c2->LayoutGroupingHint, lgTail);
  EXPECT_EQ(c3->LayoutGroupingHint, lgHead);

  // A bone runs along the spine from the root, then up or down to the cause.
  EXPECT_EQ(l1->Type(), ltCustom);
  EXPECT_EQ(l1->BeginSite(), hfLeft);
  EXPECT_EQ(l1->EndSite(), hfBottom);
  EXPECT_EQ(l2->EndSite(), hfTop);
  ASSERT_EQ(l1->Points().Count(), 1);
  EXPECT_EQ(l1->BeginPoint(), (TPoint{3660, 960}));
  EXPECT_EQ(l1->EndPoint(), (TPoint{2610, 660}));
  EXPECT_EQ(l1->Points().Item(0), (TPoint{2910, 960}));
  EXPECT_EQ(l2->Points().Item(0), (TPoint{2910, 960}));

  const TFlowLink* spine = layout->CenterLine();
  ASSERT_NE(spine, nullptr);
  EXPECT_EQ(spine->Type(), ltLine);
  EXPECT_EQ(spine->BeginPoint(), (TPoint{360, 960}));
  EXPECT_EQ(spine->EndPoint(), (TPoint{3660, 960}));
  EXPECT_FALSE(spine->Selectable);
  EXPECT_EQ(chart->Items().IndexOf(spine), -1) << "the spine is never one of the chart's items";
  // The bones come to the front in the order of the children.
  const TFlowItems& items = chart->Items();
  EXPECT_LT(items.IndexOf(late), items.IndexOf(l1));
  EXPECT_LT(items.IndexOf(l1), items.IndexOf(l2));
  EXPECT_LT(items.IndexOf(l2), items.IndexOf(l3));
  EXPECT_EQ(l3->ZOrder(), items.GetCount());

  // The hints are kept: a second pass finds everything where it was.
  Pass(root);
  EXPECT_EQ(At(c3), (TPoint{660, 360}));
  EXPECT_EQ(At(c2), (TPoint{2160, 1260}));
}

TEST_F(FishBone, StaggerMovesTheFarStackHalfASpacingDown) {
  struct TCase {
    bool stagger;
    TPoint root, cause, left, right;
  } cases[] = {
      {false, {3960, 1260}, {1410, 360}, {1260, 960}, {2760, 960}},
      {true, {4110, 1410}, {1410, 360}, {1260, 960}, {2910, 1110}},
  };
  for (const TCase& c : cases) {
    chart->Items().Clear();
    TFlowNode* root = Node(1200, 600);
    TFlowNode* cause = Node(900, 300);
    TFlowNode* left = Node(600, 300);
    TFlowNode* right = Node(600, 300);
    Link(root, cause);
    TFlowLink* toLeft = Link(cause, left);
    TFlowLink* toRight = Link(cause, right);
    layout->Stagger = c.stagger;
    Pass(root);
    EXPECT_EQ(At(root), c.root) << c.stagger;
    EXPECT_EQ(At(cause), c.cause) << c.stagger;
    EXPECT_EQ(At(left), c.left) << c.stagger;
    EXPECT_EQ(At(right), c.right) << c.stagger;
    // Sub-causes hang off the cause's slanted bone at its own height, then horizontally.
    EXPECT_EQ(toLeft->BeginSite(), hfBottom);
    EXPECT_EQ(toLeft->EndSite(), hfRight);
    EXPECT_EQ(toRight->EndSite(), hfLeft);
    const TPoint from = toLeft->BeginPoint(), to = toLeft->EndPoint();
    EXPECT_EQ(toLeft->Points().Item(0), (TPoint{from.X + (to.Y - from.Y), to.Y}));
    EXPECT_EQ(toRight->Points().Item(0).Y, toRight->EndPoint().Y);
  }
}

TEST_F(FishBone, RootsWithoutChildrenAndPassesWithoutRoot) {
  TFlowNode* root = Node(1200, 600);
  root->SetLeft(5000);
  Pass(nullptr);
  EXPECT_EQ(root->GetLeft(), 5000) << "no root: nothing moves";

  Pass(root);
  EXPECT_EQ(At(root), (TPoint{360, 360}));
  EXPECT_EQ(layout->CenterLine(), nullptr) << "no connector, no spine";

  TFlowNode* hidden = Node(900, 300);
  TFlowLink* link = Link(root, hidden);
  hidden->SetVisible(false);
  Pass(root);
  EXPECT_EQ(At(root), (TPoint{360, 360})) << "hidden children take no room";
  ASSERT_NE(layout->CenterLine(), nullptr) << "a visible connector gets a spine";

  link->SetVisible(false);
  Pass(root);
  EXPECT_EQ(layout->CenterLine(), nullptr);
  link->SetVisible(true);
  Pass(root);
  ASSERT_NE(layout->CenterLine(), nullptr);
  Pass(nullptr);
  EXPECT_NE(layout->CenterLine(), nullptr) << "a pass without a root keeps the spine";
  chart->SetFlowLayout(nullptr);
  EXPECT_EQ(layout->CenterLine(), nullptr) << "the end of the layout's use removes it";
}

TEST_F(FishBone, DecorationsMarkCollapsedAndExpandedNodes) {
  TFlowNode* root = Node(1200, 600);
  TFlowNode* cause = Node(900, 300);
  TFlowNode* sub = Node(600, 300);
  TFlowNode* lone = Node(600, 300);
  TFlowNode* hidden = Node(600, 300);
  TFlowLink* toCause = Link(root, cause);
  TFlowLink* toSub = Link(cause, sub);
  TFlowLink* toLone = Link(cause, lone);
  TFlowLink* toHidden = Link(lone, hidden);
  hidden->SetVisible(false);
  lone->Collapse();
  toHidden->BeginArrow().SetType(atMinusCircle);
  toHidden->BeginArrow().SetForceVisible(true);
  toCause->BeginArrow().SetType(atFilledArrow);
  Pass(root);

  EXPECT_EQ(toCause->BeginArrow().Type(), atNone) << "no mark at the root";
  EXPECT_EQ(toCause->EndArrow().Type(), atNone) << "an expanded child";
  EXPECT_EQ(toSub->BeginArrow().Type(), atMinusCircle) << "an expanded parent below the root";
  EXPECT_EQ(toLone->BeginArrow().Type(), atMinusCircle);
  EXPECT_EQ(toLone->EndArrow().Type(), atPlusCircle) << "a collapsed child";
  EXPECT_EQ(toHidden->BeginArrow().Type(), atNone) << "all children hidden";
  EXPECT_FALSE(toHidden->BeginArrow().ForceVisible());
}

TEST_F(FishBone, HeadLeftMirrorsTheArrangementAndItsSpine) {
  TFlowNode* root = Node(1200, 600);
  TFlowNode* c1 = Node(900, 300);
  TFlowNode* c2 = Node(900, 300);
  TFlowLink* l1 = Link(root, c1);
  Link(root, c2);
  layout->SetLayoutDirection(ldHeadLeft);
  layout->SetLayoutDirection(ldTopToBottom);  // not a fishbone direction: ignored
  EXPECT_EQ(layout->LayoutDirection(), ldHeadLeft);
  Pass(root);
  // Arranged as for the root on the right (root at 2160, both causes at 660, extent 660
  // to 3360), then mirrored about 660 + 3360.
  EXPECT_EQ(At(root), (TPoint{660, 660}));
  EXPECT_EQ(At(c1), (TPoint{2460, 360}));
  EXPECT_EQ(At(c2), (TPoint{2460, 1260}));
  EXPECT_EQ(l1->BeginSite(), hfRight);
  EXPECT_EQ(l1->Points().Item(0), (TPoint{4020 - 1410, 960}));
  // The spine is no item and is not mirrored: it is made shifted by the root's width.
  const TFlowLink* spine = layout->CenterLine();
  ASSERT_NE(spine, nullptr);
  EXPECT_EQ(spine->BeginPoint(), (TPoint{360 + 1200, 960}));
  EXPECT_EQ(spine->EndPoint(), (TPoint{2160 + 1200, 960}));
}

TEST_F(FishBone, AnglesWithoutAUsableTangentAreHeldToTheOpenQuarter) {
  TFlowNode* root = Node(1200, 600);
  TFlowNode* cause = Node(900, 300);
  TFlowNode* sub = Node(600, 300);
  Link(root, cause);
  Link(cause, sub);
  auto arrangement = [&](int angle) {
    layout->Angle = angle;
    Pass(root);
    return std::vector<TPoint>{At(root), At(cause), At(sub)};
  };
  struct TCase {
    int stored, used;
  } cases[] = {{0, 1}, {-30, 1}, {90, 89}, {180, 89}, {360, 89}};
  for (const TCase& c : cases) {
    const std::vector<TPoint> held = arrangement(c.used);
    EXPECT_EQ(arrangement(c.stored), held) << c.stored;
    EXPECT_EQ(layout->Angle, c.stored) << "the stored angle stays as it was";
    EXPECT_EQ(layout->UsedAngle(), c.used);
  }
}

TEST_F(FishBone, CyclesAndSharedChildrenLayOutAsTheTreeOfFirstArrivals) {
  // A -> B -> A: the way back is no child.
  TFlowNode* a = Node(1200, 600);
  TFlowNode* b = Node(900, 300);
  TFlowLink* ab = Link(a, b);
  TFlowLink* ba = Link(b, a);
  ba->BeginArrow().SetType(atMinusCircle);
  Pass(a);
  EXPECT_EQ(b->LayoutGroupingHint, lgHead);
  EXPECT_EQ(ab->EndSite(), hfBottom);
  EXPECT_EQ(ba->BeginArrow().Type(), atNone) << "B has no children of its own";
  EXPECT_EQ(a->LayoutGroupingHint, lgUnspecified) << "the root is no one's child";

  // A diamond lays out as the tree in which D hangs under B alone.
  auto build = [&](bool diamond) {
    chart->Items().Clear();
    TFlowNode* r = Node(1200, 600);
    TFlowNode* p = Node(900, 300);
    TFlowNode* q = Node(900, 300);
    TFlowNode* d = Node(600, 300);
    Link(r, p);
    Link(r, q);
    Link(p, d);
    if (diamond) Link(q, d);
    Pass(r);
    return std::vector<TPoint>{At(r), At(p), At(q), At(d)};
  };
  EXPECT_EQ(build(true), build(false));

  // A long chain closed into a ring: every node once, no recursion to run out of stack.
  chart->Items().Clear();
  std::vector<TFlowNode*> ring;
  chart->Items().SetLoading(true);  // adds without restacking the list each time
  for (int i = 0; i < 5000; ++i) {
    ring.push_back(Node(600, 300));
    if (i > 0) Link(ring[static_cast<size_t>(i) - 1], ring.back());
  }
  Link(ring.back(), ring.front());
  chart->Items().SetLoading(false);
  Pass(ring.front());
  for (TFlowNode* node : ring) EXPECT_LT(node->GetLeft(), INT_MAX);
  EXPECT_EQ(ring[1]->LayoutGroupingHint, lgHead);
}

// Random trees: the slanted segment of every bone meets the horizontal at the angle, the
// other segment is horizontal, and a second pass moves nothing. (Mirrored, an end on the
// top or bottom of a node of odd width sits a twip off the mirror image, as the site is
// the middle of the node's edge.)
TEST_F(FishBone, EveryBoneSlantsAtTheAngle) {
  std::mt19937 random(56);
  const int angles[] = {30, 45, 60, 70, 85};
  for (int round = 0; round < 20; ++round) {
    chart->Items().Clear();
    const int count = 2 + static_cast<int>(random() % 199);
    std::vector<TFlowNode*> nodes;
    std::vector<TFlowLink*> bones;
    chart->Items().SetLoading(true);
    for (int i = 0; i < count; ++i) {
      nodes.push_back(Node(600 + static_cast<int>(random() % 1400), 300 + static_cast<int>(random() % 600)));
      nodes.back()->LayoutGroupingHint = static_cast<EGroupingHint>(random() % 3);
      if (i > 0) bones.push_back(Link(nodes[random() % static_cast<size_t>(i)], nodes.back()));
    }
    chart->Items().SetLoading(false);
    layout->Angle = angles[round % 5];
    layout->Stagger = round % 2 == 0;
    Pass(nodes[0]);
    for (TFlowLink* bone : bones) {
      ASSERT_EQ(bone->Points().Count(), 1);
      const TPoint p0 = bone->BeginPoint(), p1 = bone->Points().Item(0), p2 = bone->EndPoint();
      const bool firstFlat = p0.Y == p1.Y;
      ASSERT_TRUE(firstFlat || p1.Y == p2.Y) << "one segment runs horizontally";
      const TPoint from = firstFlat ? p1 : p0, to = firstFlat ? p2 : p1;
      const double dy = std::abs(to.Y - from.Y), dx = std::abs(to.X - from.X);
      if (dy < 360) continue;
      const double degrees = std::atan2(dy, dx) * 180 / std::numbers::pi;
      EXPECT_NEAR(degrees, layout->Angle, 0.1) << "round " << round;
    }
    std::vector<TPoint> before;
    for (TFlowNode* node : nodes) before.push_back(At(node));
    Pass(nodes[0]);
    for (size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(At(nodes[i]), before[i]) << "round " << round;
  }
}

}  // namespace
