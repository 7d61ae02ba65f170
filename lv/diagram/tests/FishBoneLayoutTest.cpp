// The fishbone layout: measuring and placing causes around the spine, staggered stacks,
// bones with their sites, bends and decorations, the spine, mirroring, held angles,
// connector graphs that are not trees, and the insertion preview painted while dragging.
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
#include "lv/diagram/tests/ChartTest.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Graphics.h"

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

  // The measured areas: the root's whole arrangement, and a leaf with its slant.
  double width = 0, height = 0;
  layout->CalcArea(root, TFishBoneLayout::dirLeft, TFishBoneLayout::shNone, width, height);
  EXPECT_DOUBLE_EQ(width, 2700 + 300 + 300 + 1200);
  EXPECT_DOUBLE_EQ(height, 2 * 600);
  std::vector<double> widths{1}, heights{1};
  layout->CalcWidthAndHeight({c1, c2}, TFishBoneLayout::dirAbove, TFishBoneLayout::shFalling, widths, heights);
  EXPECT_EQ(widths, (std::vector<double>{1, 1200, 1200})) << "appended";
  EXPECT_EQ(heights, (std::vector<double>{1, 300, 300}));

  // The hints are kept: a second pass finds everything where it was.
  Pass(root);
  EXPECT_EQ(At(c3), (TPoint{660, 360}));
  EXPECT_EQ(At(c2), (TPoint{2160, 1260}));
}

TEST_F(FishBone, TheSpineIsDrawnWhereTheDiagramIsAtEveryZoom) {
  TFlowNode* root = Node(1200, 600);
  Link(root, Node(900, 300));
  Pass(root);
  ASSERT_NE(layout->CenterLine(), nullptr);
  chart->SetBounds(0, 0, 400, 300);
  // The spine runs at y = 960 twips from x = 360; at 15 twips to the pixel, x = 450 is
  // pixel 30 at 100 %, 60 at 200 %.
  const auto dark = [](const gfx::Bitmap& b, int x, int y) { return b.GetPixel(x, y).GetR() < 128; };
  const gfx::Bitmap normal = lvdiagram_test::RenderChart(*chart);
  EXPECT_TRUE(dark(normal, 30, 64));
  chart->SetZoom(200);
  const gfx::Bitmap zoomed = lvdiagram_test::RenderChart(*chart);
  lvdiagram_test::SavePicture(zoomed, "fishbone/spine_200");
  EXPECT_TRUE(dark(zoomed, 60, 128));
  EXPECT_FALSE(dark(zoomed, 60, 64)) << "the spine stays at its page position, not its screen one";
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

TEST_F(FishBone, DecorationsMarkCollapsedAndExpandedNodesAndBonesComeToTheFront) {
  TFlowNode* root = Node(1200, 600);
  TFlowNode* cause = Node(900, 300);
  TFlowNode* sub = Node(600, 300);
  TFlowNode* lone = Node(600, 300);
  TFlowNode* hidden = Node(600, 300);
  TFlowLink* toCause = Link(root, cause);
  TFlowLink* toSub = Link(cause, sub);
  TFlowLink* toLone = Link(cause, lone);
  TFlowLink* toHidden = Link(lone, hidden);
  TFlowLink* toSecond = Link(root, Node(900, 300));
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
  // The bones come to the front depth first: a cause's bones before the next cause's.
  const TFlowItems& items = chart->Items();
  EXPECT_LT(items.IndexOf(toHidden), items.IndexOf(toCause));
  EXPECT_LT(items.IndexOf(toCause), items.IndexOf(toSub));
  EXPECT_LT(items.IndexOf(toSub), items.IndexOf(toLone));
  EXPECT_LT(items.IndexOf(toLone), items.IndexOf(toSecond));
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

// ---------------------------------------------------------------------------------------
// The insertion preview, recorded in page twips (15 to the pixel, 1440 to the inch).

class FishBonePreview : public FishBone {
 protected:
  void SetUp() override {
    FishBone::SetUp();
    canvas.Attach(surface, 1440);
  }
  // What one paint draws: the two segments of each bone as one line, and each box.
  struct TPicture {
    std::vector<std::vector<TPoint>> bones;
    std::vector<TRect> boxes;
  };
  TPicture Paint() {
    surface.Clear();
    layout->OnPostPaint(&canvas, chart.get(), false);
    TPicture picture;
    auto at = [](const gfx::PointD& p) {
      return TPoint{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
    };
    for (const gfx::RecordedCommand& cmd : surface.Commands()) {
      const std::vector<gfx::PointD>& points = cmd.Shape().logical.at(0).points;
      if (cmd.kind == gfx::CommandKind::Fill) {
        EXPECT_EQ(cmd.Shape().fill.color, gfx::Color(75, 200, 0, 0));
        picture.boxes.push_back({at(points[0]).X, at(points[0]).Y, at(points[2]).X, at(points[2]).Y});
      } else if (!cmd.Shape().logical[0].closed) {
        EXPECT_EQ(cmd.Shape().stroke.color, gfx::Color(255, 200, 0, 0));
        EXPECT_DOUBLE_EQ(cmd.Shape().stroke.width, 30);
        EXPECT_TRUE(cmd.antialias);
        if (picture.bones.empty() || picture.bones.back().size() == 3) picture.bones.emplace_back();
        if (picture.bones.back().empty()) picture.bones.back().push_back(at(points.front()));
        picture.bones.back().push_back(at(points.back()));
      } else {
        EXPECT_DOUBLE_EQ(cmd.Shape().stroke.width, 15) << "the box's outline";
      }
    }
    return picture;
  }
  void Drop(TFlowNode* target, TFlowNode* reference, int position) {
    layout->DropTarget = target;
    layout->DropReferenceNode = reference;
    layout->DropPosition = position;
  }
  static TRect Box(int left, int top) { return {left, top, left + 1440, top + 1440}; }

  gfx::RecordingSurface surface{gfx::DeviceInfo::Plain(2000, 2000)};
  vcl::TCanvas canvas;
};

TEST_F(FishBonePreview, NothingIsPaintedWithoutADropTarget) {
  TFlowNode* root = Node(1200, 600);
  Drop(nullptr, root, 2);
  EXPECT_TRUE(Paint().bones.empty());
  EXPECT_TRUE(surface.Commands().empty());
  Drop(root, nullptr, 0);  // a sibling of nothing
  EXPECT_TRUE(Paint().bones.empty());
}

TEST_F(FishBonePreview, BonesAndBoxesWhereTheNewIdeaWouldGo) {
  // The arrangement of three main causes: the root at (3660, 660), c1 above at (2160,
  // 360), its bone arriving at (2610, 660); c2 below. And a cause (1410, 360) above the
  // spine with sub-causes on its left (1260, 960) and right (2760, 960).
  struct TCase {
    const char* what;
    int fixture;                      // 0: three causes, 1: a cause with two sub-causes
    int target, reference, position;  // indices into the fixture's nodes
    std::vector<TPoint> bone;
    TRect box;
  } cases[] = {
      {"a first sub-cause: down the cause's bone, then left",
       0,
       1,
       1,
       2,
       {{2610, 660}, {2760, 810}, {2460, 810}},
       Box(2460 - 1440, 810 - 720)},
      {"a next sub-cause: below the last one on the joining side",
       1,
       1,
       1,
       2,
       {{1860, 660}, {2610, 1410}, {2010, 1410}},
       Box(2010 - 1440, 1410 - 720)},
      {"a main cause before c1: its box ends 20 pixels right of c1",
       0,
       0,
       1,
       0,
       {{3660, 960}, {3480, 960}, {2640, 1800}},
       Box(3060 + 300 - 1440, 360)},
      {"a main cause after c1: its box starts 20 pixels left of c1",
       0,
       0,
       1,
       1,
       {{3660, 960}, {3420, 960}, {2580, 1800}},
       Box(2160 - 300, 360)},
      {"a sub-cause above the left one", 1, 1, 2, 0, {{1860, 660}, {2730, 1530}, {2700, 1530}}, Box(1260, 960 - 150)},
      {"a sub-cause below the left one", 1, 1, 2, 1, {{1860, 660}, {3030, 1830}, {2700, 1830}}, Box(1260, 960 + 150)},
  };
  for (const TCase& c : cases) {
    chart->Items().Clear();
    std::vector<TFlowNode*> nodes{Node(1200, 600)};
    if (c.fixture == 0) {
      for (int i = 0; i < 3; ++i) nodes.push_back(Node(900, 300));
      for (int i = 1; i <= 3; ++i) Link(nodes[0], nodes[static_cast<size_t>(i)]);
    } else {
      nodes.push_back(Node(900, 300));
      nodes.push_back(Node(600, 300));
      nodes.push_back(Node(600, 300));
      Link(nodes[0], nodes[1]);
      Link(nodes[1], nodes[2]);
      Link(nodes[1], nodes[3]);
    }
    Pass(nodes[0]);
    const size_t before = chart->Items().GetCount();
    Drop(nodes[static_cast<size_t>(c.target)], nodes[static_cast<size_t>(c.reference)], c.position);
    const TPicture picture = Paint();
    ASSERT_EQ(picture.bones.size(), 1u) << c.what;
    EXPECT_EQ(picture.bones[0], c.bone) << c.what;
    ASSERT_EQ(picture.boxes.size(), 1u) << c.what;
    EXPECT_EQ(picture.boxes[0], c.box) << c.what;
    EXPECT_EQ(static_cast<size_t>(chart->Items().GetCount()), before) << "the preview changes nothing";
  }
}

TEST_F(FishBonePreview, ABoneThatWouldBendBackIsMovedOut) {
  // A cause whose side is not fixed yet, so close to its root that the bone of a sibling
  // before it would bend back past the root: the bend goes 20 pixels out, the end and the
  // box move by the overlap.
  TFlowNode* root = Node(1200, 600);
  root->SetLeft(3000);
  root->SetTop(1000);
  TFlowNode* cause = Node(900, 300);
  cause->SetLeft(2500);
  chart->Items().Add(new TFlowLink(chart.get(), ltCustom, root, hfLeft, cause, hfBottom, false));
  Drop(root, cause, 0);
  const TPicture picture = Paint();
  ASSERT_EQ(picture.bones.size(), 1u);
  EXPECT_EQ(picture.bones[0], (std::vector<TPoint>{{3000, 1300}, {2700, 1300}, {2560, 1440}}));
  EXPECT_EQ(picture.boxes.at(0), Box(2500 - 420 + 300, 0));
}

TEST_F(FishBonePreview, ALoneRootGetsAFirstBoneAtEveryZoom) {
  TFlowNode* root = Node(1200, 600);
  root->SetLeft(3000);
  root->SetTop(1000);
  Drop(root, root, 2);
  struct TCase {
    int zoom, scrollX, scrollY;
    double deviceWidth;
  } cases[] = {{100, 0, 0, 2}, {200, 300, 150, 4}};
  for (const TCase& c : cases) {
    chart->SetZoom(c.zoom);
    chart->SetScrollX(c.scrollX);
    chart->SetScrollY(c.scrollY);
    const TPicture picture = Paint();
    // From the root's left side 20 pixels left and 15 up, in page twips whatever the zoom.
    ASSERT_EQ(picture.bones.size(), 1u);
    EXPECT_EQ(picture.bones[0], (std::vector<TPoint>{{3000, 1300}, {2925, 1300}, {2700, 1075}}));
    EXPECT_EQ(picture.boxes.at(0), Box(2700 - 720, 1075 - 1440));
    // On the screen the zoom scales the page after the scroll is taken off.
    const gfx::RecordedCommand& first = surface.Commands().at(0);
    EXPECT_DOUBLE_EQ(first.Shape().stroke.deviceWidth, c.deviceWidth) << c.zoom;
    const gfx::PointD device = first.Shape().device.at(0).points.at(0);
    EXPECT_NEAR(device.x, (3000 - c.scrollX) * c.zoom / 100.0 / 15, 1e-6);
    EXPECT_NEAR(device.y, (1300 - c.scrollY) * c.zoom / 100.0 / 15, 1e-6);
  }
}

}  // namespace
