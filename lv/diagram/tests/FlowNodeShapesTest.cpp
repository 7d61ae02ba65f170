// Node outlines: the points of every type, their text areas, quarter turns and mirrors,
// and the details of the value stream icons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowNode.h"
#include "platform/vcl/testkit/VclTestKit.h"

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
      {ntTriangleBottom, {1440, 900}, {{720, 900}, {1440, 0}, {0, 0}}, {180, 0, 1283, 788}},
      {ntPentagon, {1440, 900}, {{0, 300}, {720, 0}, {1440, 300}, {1080, 900}, {360, 900}}, {180, 0, 1260, 900}},
      {ntHexagon, {1440, 900}, {{0, 450}, {360, 0}, {1080, 0}, {1440, 450}, {1080, 900}, {360, 900}}, {180, 0, 1260, 900}},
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
       {{0, 0}, {64, 504}, {324, 504}, {324, 1008}, {129, 1008}, {518, 1008}, {324, 1008}, {324, 504}, {583, 504},
        {648, 0}, {583, 504}, {64, 504}, {0, 0}},
       {0, 0, 648, 1008}},
      {ntVsmSupermarket,
       {432, 1440},
       {{0, 0}, {432, 0}, {432, 1440}, {0, 1440}, {432, 1440}, {432, 950}, {0, 950}, {432, 950}, {432, 475}, {0, 475},
        {432, 475}, {432, 0}, {0, 0}},
       {0, 0, 432, 1440}},
      {ntVsmProcess, {1440, 900}, {{0, 0}, {1440, 0}, {1440, 900}, {0, 900}}, {0, 0, 1440, 900}},
      {ntVsmInformation, {1152, 576}, {{0, 0}, {1152, 0}, {1152, 576}, {0, 576}}, {0, 0, 1152, 576}},
      {ntVsmSignalKanban, {648, 648}, {{0, 0}, {648, 0}, {324, 648}}, {0, 0, 648, 648}},
      {ntVsmProductionKanban, {700, 400}, {{0, 0}, {0, 400}, {700, 400}, {700, 140}, {455, 0}}, {0, 0, 700, 400}},
      {ntVsmWithdrawalKanban, {700, 400}, {{0, 0}, {0, 400}, {700, 400}, {700, 140}, {455, 0}}, {0, 0, 700, 400}},
      {ntVsmBatchesKanban,
       {900, 500},
       {{180, 50}, {90, 50}, {90, 100}, {0, 100}, {0, 500}, {720, 500}, {720, 450}, {810, 450}, {810, 400}, {900, 400},
        {900, 150}, {630, 0}, {180, 0}},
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
  const TNodeType reaching[] = {ntEllipse,        ntRoundRect,     ntTerminator,         ntDelay,
                                ntDisplay,       ntVsmTruck,           ntVsmSequencedPullBall,
                                ntVsmGoSeeScheduling, ntVsmKaizenBurst, ntVsmLoadLeveling, ntVsmFifoSequenceFlow};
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
      {ntDelay, false, false, {0, 0, 1280, 900}},      {ntDelay, true, false, {160, 0, 1440, 900}},
      {ntDocument, false, false, {0, 0, 1440, 600}},   {ntDocument, false, true, {0, 300, 1440, 900}},
      {ntStorage, false, false, {0, 218, 1440, 810}},  {ntStorage, false, true, {0, 90, 1440, 682}},
      {ntDisplay, false, false, {216, 0, 1344, 900}},  {ntDisplay, true, false, {96, 0, 1224, 900}},
      {ntTriangleBottom, false, true, {180, 112, 1283, 900}}, {ntArrowRight, true, false, {240, 225, 1440, 675}},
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
  for (TNodeType type : {ntNone, ntTriangleTop, ntTriangleLeft, ntTriangleRight, ntPreparation}) {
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
