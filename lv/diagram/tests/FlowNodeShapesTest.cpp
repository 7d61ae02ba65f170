// Node outlines: the points of every type, their text areas, quarter turns and mirrors,
// and the details of the value stream icons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowNode.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

using namespace vcltest;

namespace {

std::vector<TPoint> Points(const TFlowNode& node) {
  return {node.Polygon().Points(), node.Polygon().Points() + node.Polygon().Count()};
}

class NodeShapes : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    chart = std::make_unique<TFlowChart>(nullptr);
  }
  void TearDown() override {
    chart.reset();
    VclTest::TearDown();
  }
  // A node of the type in the box, its outline built.
  std::unique_ptr<TFlowNode> Node(TNodeType type, TRect box) {
    auto node = std::make_unique<TFlowNode>(chart.get(), type, box);
    node->UpdatePolygon();
    return node;
  }
  std::unique_ptr<TFlowChart> chart;
};

TEST_F(NodeShapes, StraightOutlinesAndTheirTextAreas) {
  struct TCase {
    TNodeType type;
    TPoint size;
    std::vector<TPoint> points;
    TRect text;
  };
  const TCase cases[] = {
      {ntRectangle, {1440, 900}, {{0, 0}, {1440, 0}, {1440, 900}, {0, 900}}, {0, 0, 1440, 900}},
      {ntDiamond, {1440, 900}, {{0, 450}, {720, 0}, {1440, 450}, {720, 900}}, {0, 0, 1440, 900}},
      {ntTriangleTop, {1440, 900}, {{720, 0}, {1440, 900}, {0, 900}}, {180, 112, 1283, 900}},
      {ntTriangleBottom, {1440, 900}, {{720, 900}, {1440, 0}, {0, 0}}, {180, 0, 1283, 788}},
      {ntTriangleLeft, {1440, 900}, {{0, 450}, {1440, 0}, {1440, 900}}, {180, 112, 1440, 802}},
      {ntTriangleRight, {1440, 900}, {{1440, 450}, {0, 900}, {0, 0}}, {0, 112, 1260, 802}},
      {ntPentagon, {1440, 900}, {{0, 300}, {720, 0}, {1440, 300}, {1080, 900}, {360, 900}}, {180, 0, 1260, 900}},
      {ntHexagon,
       {1440, 900},
       {{0, 450}, {360, 0}, {1080, 0}, {1440, 450}, {1080, 900}, {360, 900}},
       {180, 0, 1260, 900}},
      {ntOctogon,
       {1440, 900},
       {{0, 300}, {480, 0}, {960, 0}, {1440, 300}, {1440, 600}, {960, 900}, {480, 900}, {0, 600}},
       {180, 0, 1260, 900}},
      {ntData, {1440, 900}, {{360, 0}, {1440, 0}, {1080, 900}, {0, 900}}, {270, 0, 1170, 900}},
      {ntData, {1000, 900}, {{250, 0}, {1000, 0}, {750, 900}, {0, 900}}, {187, 0, 812, 900}},
      {ntArrowRight,
       {1440, 900},
       {{0, 225}, {960, 225}, {960, 0}, {1440, 450}, {960, 900}, {960, 675}, {0, 675}},
       {0, 225, 1200, 675}},
      {ntVsmInventory, {648, 648}, {{324, 0}, {648, 648}, {0, 648}, {324, 0}}, {0, 0, 648, 648}},
      {ntVsmSupplierOrCustomer,
       {1000, 800},
       {{0, 200}, {0, 800}, {1000, 800}, {1000, 0}, {660, 200}, {660, 0}, {330, 200}, {330, 0}},
       {0, 0, 1000, 800}},
      {ntVsmKanbanPost,
       {648, 1008},
       // clang-format off
       {{0, 0}, {64, 504}, {324, 504}, {324, 1008}, {129, 1008}, {518, 1008}, {324, 1008}, {324, 504}, {583, 504},
        {648, 0}, {583, 504}, {64, 504}, {0, 0}},
       // clang-format on
       {0, 0, 648, 1008}},
      {ntVsmSupermarket,
       {432, 1440},
       // clang-format off
       {{0, 0}, {432, 0}, {432, 1440}, {0, 1440}, {432, 1440}, {432, 950}, {0, 950}, {432, 950}, {432, 475}, {0, 475},
        {432, 475}, {432, 0}, {0, 0}},
       // clang-format on
       {0, 0, 432, 1440}},
      {ntVsmProcess, {1440, 900}, {{0, 0}, {1440, 0}, {1440, 900}, {0, 900}}, {0, 0, 1440, 900}},
      {ntVsmInformation, {1152, 576}, {{0, 0}, {1152, 0}, {1152, 576}, {0, 576}}, {0, 0, 1152, 576}},
      {ntVsmSignalKanban, {648, 648}, {{0, 0}, {648, 0}, {324, 648}}, {0, 0, 648, 648}},
      {ntVsmProductionKanban, {700, 400}, {{0, 0}, {0, 400}, {700, 400}, {700, 140}, {455, 0}}, {0, 0, 700, 400}},
      {ntVsmWithdrawalKanban, {700, 400}, {{0, 0}, {0, 400}, {700, 400}, {700, 140}, {455, 0}}, {0, 0, 700, 400}},
      {ntVsmBatchesKanban,
       {900, 500},
       // clang-format off
       {{180, 50}, {90, 50}, {90, 100}, {0, 100}, {0, 500}, {720, 500}, {720, 450}, {810, 450}, {810, 400}, {900, 400},
        {900, 150}, {630, 0}, {180, 0}},
       // clang-format on
       {0, 0, 900, 500}},
  };
  for (const TCase& c : cases) {
    auto node = Node(c.type, {0, 0, c.size.X, c.size.Y});
    EXPECT_EQ(Points(*node), c.points) << c.type;
    EXPECT_EQ(node->TextRect(), c.text) << c.type;
    // An icon twice the size has every point at twice its offset, up to truncation.
    if (c.type < ntVsmInventory) continue;
    auto twice = Node(c.type, {0, 0, 2 * c.size.X, 2 * c.size.Y});
    ASSERT_EQ(twice->Polygon().Count(), node->Polygon().Count());
    for (int i = 0; i < node->Polygon().Count(); ++i) {
      EXPECT_NEAR(twice->Polygon()[i].X, 2 * node->Polygon()[i].X, 1) << c.type;
      EXPECT_NEAR(twice->Polygon()[i].Y, 2 * node->Polygon()[i].Y, 1) << c.type;
    }
  }
  EXPECT_EQ(Node(ntVsmKaizenBurst, {0, 0, 1728, 1080})->Polygon().Count(), 34);
}

// Is there an outline point within one twip of p?
bool HasPointNear(const TFlowNode& node, TPoint p) {
  for (const TPoint& q : Points(node))
    if (std::abs(q.X - p.X) <= 1 && std::abs(q.Y - p.Y) <= 1) return true;
  return false;
}

TEST_F(NodeShapes, CurvedOutlinesReachTheirBoxAndFollowTheirCurves) {
  // Which box edges the outline reaches; curves are flattened within a quarter twip before
  // truncation.
  // clang-format off
  const TNodeType reaching[] = {ntEllipse,        ntRoundRect,     ntTerminator,         ntDelay,
                                ntDisplay,       ntVsmTruck,           ntVsmSequencedPullBall,
                                ntVsmGoSeeScheduling, ntVsmKaizenBurst, ntVsmLoadLeveling, ntVsmFifoSequenceFlow};
  // clang-format on
  for (TNodeType type : reaching) {
    auto node = Node(type, {100, 200, 1540, 1100});
    const TRect b = GetPolygonBounds(node->Polygon());
    EXPECT_NEAR(b.Left, 100, 1) << type;
    EXPECT_NEAR(b.Top, 200, 1) << type;
    EXPECT_NEAR(b.Right, 1540, 2) << type;
    EXPECT_NEAR(b.Bottom, 1100, 1) << type;
  }
  // The ellipse: every point within 1.25 twips of the true curve.
  auto ellipse = Node(ntEllipse, {0, 0, 1440, 900});
  EXPECT_GT(ellipse->Polygon().Count(), 16);
  for (const TPoint& p : Points(*ellipse)) {
    const double dx = (p.X - 720) / 720.0, dy = (p.Y - 450) / 450.0;
    EXPECT_LE(std::fabs(std::sqrt(dx * dx + dy * dy) - 1) * 450, 1.25) << p.X << "," << p.Y;
  }
  // Rounded corners of 720 x 500 boxes: the straight edges stop a radius short of the corners.
  auto round = Node(ntRoundRect, {0, 0, 2000, 1000});
  for (TPoint p : {TPoint{360, 0}, TPoint{1640, 0}, TPoint{2000, 250}, TPoint{2000, 750}, TPoint{1640, 1000},
                   TPoint{360, 1000}, TPoint{0, 750}, TPoint{0, 250}})
    EXPECT_TRUE(HasPointNear(*round, p)) << p.X << "," << p.Y;
  // End caps a quarter of the width deep below 1440, 360 deep from there.
  auto narrow = Node(ntTerminator, {0, 0, 1000, 540});
  EXPECT_TRUE(HasPointNear(*narrow, {250, 0}) && HasPointNear(*narrow, {750, 540}));
  EXPECT_TRUE(HasPointNear(*narrow, {0, 270}) && HasPointNear(*narrow, {1000, 270}));
  auto wide = Node(ntTerminator, {0, 0, 3000, 540});
  EXPECT_TRUE(HasPointNear(*wide, {360, 0}) && HasPointNear(*wide, {2640, 540}));
  // The delay's curve bulges exactly to the right edge at its middle.
  auto delay = Node(ntDelay, {0, 0, 1440, 900});
  EXPECT_TRUE(HasPointNear(*delay, {960, 0}) && HasPointNear(*delay, {960, 900}));
  EXPECT_TRUE(HasPointNear(*delay, {1440, 450}));
}

TEST_F(NodeShapes, MirroredShapesMoveTheirTextToTheOtherSide) {
  struct TCase {
    TNodeType type;
    bool horizontal, vertical;
    TRect text;
  };
  const TCase cases[] = {
      // clang-format off
      {ntDelay, false, false, {0, 0, 1280, 900}},      {ntDelay, true, false, {160, 0, 1440, 900}},
      {ntDocument, false, false, {0, 0, 1440, 600}},   {ntDocument, false, true, {0, 300, 1440, 900}},
      {ntStorage, false, false, {0, 218, 1440, 810}},  {ntStorage, false, true, {0, 90, 1440, 682}},
      {ntDisplay, false, false, {216, 0, 1344, 900}},  {ntDisplay, true, false, {96, 0, 1224, 900}},
      {ntTriangleBottom, false, true, {180, 112, 1283, 900}}, {ntArrowRight, true, false, {240, 225, 1440, 675}},
      {ntTriangleTop, false, true, {180, 0, 1283, 788}},      {ntTriangleLeft, true, false, {0, 112, 1260, 802}},
      {ntTriangleRight, true, false, {180, 112, 1440, 802}},
      // clang-format on
      {ntArrowRight, false, true, {0, 225, 1200, 675}},  // a top-bottom mirror keeps the arrow pointing right
  };
  for (const TCase& c : cases) {
    auto node = Node(c.type, {0, 0, 1440, 900});
    node->SetShapeFlipHorizontal(c.horizontal);
    node->SetShapeFlipVertical(c.vertical);
    EXPECT_EQ(node->TextRect(), c.text) << c.type;
  }
  // Mirrored left to right, the arrow points left.
  auto arrow = Node(ntArrowRight, {0, 0, 1440, 900});
  arrow->SetShapeFlipHorizontal(true);
  EXPECT_EQ(arrow->Polygon()[3], (TPoint{0, 450}));
}

TEST_F(NodeShapes, AQuarterTurnTurnsTheOutlineAndTheBounds) {
  auto node = Node(ntRectangle, {0, 0, 1440, 900});
  node->SetShapeAngle(90);
  EXPECT_EQ(node->GetBoundsRect(), (TRect{270, -270, 1170, 1170}));
  EXPECT_EQ(Points(*node), (std::vector<TPoint>{{270, 1170}, {270, -270}, {1170, -270}, {1170, 1170}}));
  node->SetShapeAngle(180);
  EXPECT_EQ(node->GetBoundsRect(), (TRect{0, 0, 1440, 900}));
  EXPECT_EQ(Points(*node), (std::vector<TPoint>{{1440, 900}, {0, 900}, {0, 0}, {1440, 0}}));
  node->SetShapeAngle(0);
  EXPECT_EQ(Points(*node), (std::vector<TPoint>{{0, 0}, {1440, 0}, {1440, 900}, {0, 900}}));

  // Upright, the arrow's text sits in its shaft; turned, it turns with it and is not mirrored.
  auto arrow = Node(ntArrowRight, {0, 0, 1440, 900});
  arrow->SetShapeAngle(90);
  EXPECT_EQ(arrow->TextRect(), (TRect{495, -30, 945, 1170}));
  EXPECT_EQ(arrow->Polygon()[3], (TPoint{720, -270}));  // pointing up
  // A detail line turns with its icon.
  auto process = Node(ntVsmProcess, {0, 0, 1440, 900});
  process->SetShapeAngle(90);
  const gfx::Figures details = process->DetailPath().ToFigures();
  ASSERT_EQ(details.size(), 1u);
  EXPECT_NEAR(details[0].points[0].x, 495, 1e-3);
  EXPECT_NEAR(details[0].points[0].y, 1170, 1e-3);
  EXPECT_NEAR(details[0].points[1].y, -270, 1e-3);
}

TEST_F(NodeShapes, EveryTypeTurnsAndMirrorsAsOnePicture) {
  for (int type = ntRectangle; type < kNodeTypeCount; ++type) {
    auto node = Node(static_cast<TNodeType>(type), {100, 200, 1540, 1100});
    if (node->Polygon().Count() == 0) continue;
    const std::vector<TPoint> upright = Points(*node);
    const TPoint c{820, 650};
    for (int angle : {90, 180, 270}) {
      node->SetShapeAngle(angle);
      std::vector<TPoint> expected = upright;
      RotatePoints(c, expected.data(), static_cast<int>(expected.size()), (360 - angle) * std::numbers::pi / 180);
      EXPECT_EQ(Points(*node), expected) << type << " at " << angle;
      if (angle != 180) {
        // The turned bounds hold width and height exchanged about the same centre.
        EXPECT_EQ(node->GetWidth(), 900) << type;
        EXPECT_EQ(node->GetHeight(), 1440) << type;
      }
    }
    node->SetShapeAngle(0);
    EXPECT_EQ(Points(*node), upright) << type;
    EXPECT_EQ(node->GetBoundsRect(), (TRect{100, 200, 1540, 1100})) << type;

    // A mirror, then a quarter turn: the mirrored picture turned.
    node->SetShapeFlipHorizontal(true);
    std::vector<TPoint> mirrored = upright;
    FlipPoints(mirrored.data(), static_cast<int>(mirrored.size()), false, true, c.X, c.Y);
    EXPECT_EQ(Points(*node), mirrored) << type;
    node->SetShapeAngle(90);
    EXPECT_TRUE(node->ShapeFlipVertical() && !node->ShapeFlipHorizontal()) << type;
    RotatePoints(c, mirrored.data(), static_cast<int>(mirrored.size()), 3 * std::numbers::pi / 2);
    EXPECT_EQ(Points(*node), mirrored) << type;
  }
}

TEST_F(NodeShapes, TypesWithoutAnOutlineShowAndHitNothing) {
  for (TNodeType type : {ntNone, ntPreparation}) {
    auto node = Node(type, {0, 0, 1440, 900});
    EXPECT_EQ(node->Polygon().Count(), 0) << type;
    EXPECT_EQ(node->HitTest({400, 300}), 0) << type;
    node->SetType(ntRectangle);
    EXPECT_EQ(node->Polygon().Count(), 4);
    EXPECT_EQ(node->HitTest({400, 300}), 1);
    // Back to a type without an outline: none, not the rectangle's left where it was.
    node->SetType(type);
    node->SetLeft(5000);
    EXPECT_EQ(node->Polygon().Count(), 0);
    EXPECT_EQ(node->HitTest({400, 300}), 0);
  }
}

TEST_F(NodeShapes, IconDetails) {
  // The inventory's letter I: bars min(162, 129.6) wide.
  auto inventory = Node(ntVsmInventory, {0, 0, 648, 648});
  gfx::Figures letter = inventory->DetailPath().ToFigures();
  ASSERT_EQ(letter.size(), 3u);
  EXPECT_NEAR(letter[1].points[1].x - letter[1].points[0].x, 129.6, 1e-3);
  EXPECT_NEAR(letter[0].points[1].y, 583.2, 1e-3);

  auto buffer = Node(ntVsmBufferStock, {0, 0, 432, 1440});
  gfx::Figures shelves = buffer->DetailPath().ToFigures();
  ASSERT_EQ(shelves.size(), 2u);
  EXPECT_NEAR(shelves[0].points[0].y, 480, 1e-3);
  EXPECT_NEAR(shelves[1].points[0].y, 960, 1e-3);

  // The truck's cab wall, and wheels that stay in the box.
  auto truck = Node(ntVsmTruck, {0, 0, 1440, 900});
  gfx::Figures wall = truck->DetailPath().ToFigures();
  ASSERT_EQ(wall.size(), 1u);
  EXPECT_NEAR(wall[0].points[0].x, 950, 1e-3);
  EXPECT_NEAR(wall[0].points[1].y, 675, 1e-3);

  // Batches: the top edges of the two lower cards, apart from the outline.
  auto batches = Node(ntVsmBatchesKanban, {0, 0, 900, 500});
  gfx::Figures edges = batches->DetailPath().ToFigures();
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_NEAR(edges[0].points[0].x, 810, 1e-3);
  EXPECT_NEAR(edges[0].points[0].y, 400, 1e-3);
  EXPECT_NEAR(edges[1].points[3].x, 90, 1e-3);
  EXPECT_NEAR(edges[1].points[3].y, 100, 1e-3);

  // The FIFO lane and the operator paint only their details, yet are hit inside.
  for (TNodeType type : {ntVsmFifoSequenceFlow, ntVsmOperator}) {
    auto node = Node(type, {0, 0, 1600, 1600});
    EXPECT_TRUE(node->OutlineHidden()) << type;
    EXPECT_GT(node->DetailPath().GetPointCount(), 0) << type;
    EXPECT_EQ(node->HitTest({800, 900}), 1) << type;
  }
  EXPECT_GT(Node(ntVsmOperator, {0, 0, 350, 350})->DetailFillPath().GetPointCount(), 0);
  EXPECT_EQ(Node(ntVsmLoadLeveling, {0, 0, 1600, 400})->DetailPath().ToFigures().size(), 4u);
  auto ball = Node(ntVsmSequencedPullBall, {0, 0, 350, 350});
  EXPECT_FALSE(ball->OutlineHidden());
  EXPECT_GT(ball->DetailPath().GetPointCount(), 0);
  // A rebuild starts the details afresh.
  ball->SetType(ntVsmInformation);
  EXPECT_EQ(ball->DetailPath().GetPointCount(), 0);
}

TEST_F(NodeShapes, TheWithdrawalArrowHasItsHeadOnTheRightAndAThinRing) {
  for (const auto& [size, width] : {std::pair{720, 14}, std::pair{100, 4}}) {
    auto node = Node(ntVsmWithdrawal, {0, 0, size, size});
    const std::vector<TPoint> points = Points(*node);
    // The tip is the middle of the right side; the barbs on either side lie nine of the
    // ring's steps (half its width t, as the inner arc's box is t smaller) beyond it.
    size_t tip = 0;
    while (tip < points.size() && points[tip] != TPoint{size, size / 2}) ++tip;
    ASSERT_LT(tip, points.size() - 2) << size;
    const TPoint a = points[tip - 2], outer = points[tip - 1], inner = points[tip + 1], b = points[tip + 2];
    EXPECT_NEAR(std::hypot(a.X - b.X, a.Y - b.Y), width / 2.0, 1.5) << size;
    EXPECT_EQ(outer.X, 10 * a.X - 9 * b.X);
    EXPECT_EQ(inner.Y, 10 * b.Y - 9 * a.Y);
  }
}

}  // namespace

namespace {

// An outside check of the flattening: python recomputes the true curves of an ellipse, the
// quarter-ellipse corners of a rounded rectangle and a terminator, and the Bezier side of a
// delay, and measures how far each outline point lies from the nearest true curve or edge:
// flattened within a quarter twip, then truncated to whole twips.
TEST_F(NodeShapes, FlattenedCurvesStayWithinAQuarterTwipAndTruncation) {
  if (!lvtest::RequireTool("python3")) return;
  struct TShape {
    const char* name;
    TNodeType type;
    TRect box;
  };
  const TShape shapes[] = {{"ellipse", ntEllipse, {0, 0, 1440, 900}},  {"ellipse", ntEllipse, {100, 200, 5000, 333}},
                           {"round", ntRoundRect, {0, 0, 2000, 1000}}, {"round", ntRoundRect, {50, 70, 1000, 800}},
                           {"term", ntTerminator, {0, 0, 3000, 540}},  {"term", ntTerminator, {10, 20, 1000, 600}},
                           {"delay", ntDelay, {0, 0, 1440, 900}},      {"delay", ntDelay, {30, 40, 1000, 700}}};
  std::string text;
  for (const TShape& shape : shapes) {
    auto node = Node(shape.type, shape.box);
    const TRect b = node->GetBoundsRect();
    text += std::string(shape.name) + " " + std::to_string(b.Left) + " " + std::to_string(b.Top) + " " +
            std::to_string(b.Right) + " " + std::to_string(b.Bottom);
    for (const TPoint& p : Points(*node)) text += " " + std::to_string(p.X) + " " + std::to_string(p.Y);
    text += "\n";
  }
  const std::string file = lvtest::FreshPath("outlines.txt");
  lvtest::WriteAll(file, text);
  const std::string script = R"(import sys, math
def arc(cx, cy, rx, ry, a0, a1):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / 400)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / 400))) for i in range(401)]
def line(a, b):
    return [a, b]
def bezier(p0, p1, p2, p3):
    out = []
    for i in range(801):
        t = i / 800; u = 1 - t
        out.append(tuple(u**3 * p0[k] + 3 * u * u * t * p1[k] + 3 * u * t * t * p2[k] + t**3 * p3[k] for k in (0, 1)))
    return out
def seg(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = dx * dx + dy * dy
    t = 0 if n == 0 else max(0, min(1, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / n))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)
worst = 0
for row in open(sys.argv[1]):
    f = row.split(); kind = f[0]; L, T, R, B = map(int, f[1:5]); W, H = R - L, B - T
    pts = list(zip(map(int, f[5::2]), map(int, f[6::2])))
    if kind == 'ellipse':
        curve = arc(L + W / 2, T + H / 2, W / 2, H / 2, 0, 360)
    elif kind == 'round':
        rx = 720 if W >= 1440 else W // 2; ry = 720 if H >= 1440 else H // 2
        corners = [(R - rx, T, 270), (R - rx, B - ry, 0), (L, B - ry, 90), (L, T, 180)]
        curve = []
        for x, y, a in corners: curve += arc(x + rx / 2, y + ry / 2, rx / 2, ry / 2, a, a + 90)
        ends = [(curve[i * 401 + 400], curve[((i + 1) % 4) * 401]) for i in range(4)]
        for a, b in ends: curve += line(a, b)
    elif kind == 'term':
        e = 720 if W >= 1440 else W // 2
        curve = arc(R - e / 2, T + H / 2, e / 2, H / 2, 270, 450) + arc(L + e / 2, T + H / 2, e / 2, H / 2, 90, 270)
        curve += line((R - e / 2, T), (L + e / 2, T)) + line((R - e / 2, B), (L + e / 2, B))
    else:
        l = 480 if W >= 1440 else W // 3; m = 160 if W >= 1440 else W // 9
        curve = bezier((R - l, T), (R + m, T + H // 4), (R + m, T + (H * 3) // 4), (R - l, B))
        curve += line((L, T), (R - l, T)) + line((R - l, B), (L, B)) + line((L, B), (L, T))
    segs = [(curve[i], curve[i + 1]) for i in range(len(curve) - 1)]
    # A point truncated from within a quarter twip of the curve: the middle of its twip lies
    # within 0.25 + sqrt(2) / 2 of the curve (the coordinates here are positive).
    for p in pts:
        d = min(seg((p[0] + 0.5, p[1] + 0.5), a, b) for a, b in segs)
        worst = max(worst, d)
        if d > 0.25 + math.sqrt(0.5) + 1e-9: print('far', kind, p, round(d, 3))
print('worst %.3f' % worst)
)";
  const std::string out = lvtest::RunTool("python3 -c " + lvtest::ShellQuoted(script) + " " + file);
  EXPECT_EQ(out.find("far"), std::string::npos) << out;
  EXPECT_NE(out.find("worst"), std::string::npos) << out;
}

}  // namespace
