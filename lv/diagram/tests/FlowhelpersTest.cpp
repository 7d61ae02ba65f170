// Segment and polygon hit tests, crossings, rotations and mirrors of points, rectangles
// and paths.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

#include "lv/diagram/Flowhelpers.h"

namespace {

TEST(Flowhelpers, PointNearSegment) {
  struct Case {
    TPoint a, b, p;
    int tolerance;
    bool hit;
  };
  const std::vector<Case> cases = {
      {{0, 0}, {100, 0}, {0, 0}, 2, true},       // on the start
      {{0, 0}, {100, 0}, {100, 0}, 2, true},     // on the end
      {{0, 0}, {100, 0}, {50, 1}, 2, true},      // within the tolerance
      {{0, 0}, {100, 0}, {50, 2}, 2, false},     // on the grown box's excluded bottom edge
      {{0, 0}, {100, 0}, {101, 0}, 2, true},     // past the end, inside the grown box
      {{0, 0}, {100, 0}, {102, 0}, 2, false},    // on the line, on the box's excluded right edge
      {{0, 0}, {100, 0}, {0, -2}, 2, true},      // top edge is inside
      {{0, 0}, {0, 0}, {0, 0}, 5, false},        // zero length
      {{0, 0}, {100, 100}, {50, 52}, 2, true},   // diagonal: distance 1.41
      {{0, 0}, {100, 100}, {50, 54}, 2, true},   // distance 2.83 truncates to 2
      {{0, 0}, {100, 100}, {50, 55}, 2, false},  // distance 3.54
  };
  for (const Case& c : cases) EXPECT_EQ(IsPointNearSegment(c.tolerance, c.a, c.b, c.p), c.hit) << c.p.X << "," << c.p.Y;
}

TEST(Flowhelpers, SegmentCrossings) {
  TPoint at{-1, -1};
  EXPECT_TRUE(SegmentsIntersect({0, 0}, {100, 100}, {0, 100}, {100, 0}, at));
  EXPECT_EQ(at, (TPoint{50, 50}));
  at = {-1, -1};
  EXPECT_FALSE(SegmentsIntersect({0, 0}, {100, 0}, {0, 0}, {0, 100}, at));    // shared start
  EXPECT_TRUE(SegmentsIntersect({0, 0}, {100, 0}, {100, 50}, {100, 0}, at));  // ends touch
  EXPECT_EQ(at, (TPoint{100, 0}));
  EXPECT_FALSE(SegmentsIntersect({0, 0}, {100, 0}, {0, 10}, {100, 10}, at));  // parallel

  // A square outline: the segment from outside into its centre ends on the left edge; the
  // closing edge (first to last point) is tested too.
  const TPoint square[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  EXPECT_TRUE(IntersectSegmentWithPolygon({-100, 50}, {50, 50}, square, 4, at));
  EXPECT_EQ(at, (TPoint{0, 50}));
  at = {7, 7};
  EXPECT_FALSE(IntersectSegmentWithPolygon({20, 20}, {50, 50}, square, 4, at));
  EXPECT_EQ(at, (TPoint{7, 7}));
  EXPECT_FALSE(IntersectSegmentWithPolygon({0, 0}, {1, 1}, nullptr, 4, at));
  // A diamond met along its middle: at the left point both edges start, and no edge
  // counts it; the corner itself is the crossing. The right point ends an edge.
  const TPoint diamond[] = {{0, 50}, {100, 0}, {200, 50}, {100, 100}};
  EXPECT_TRUE(IntersectSegmentWithPolygon({-300, 50}, {100, 50}, diamond, 4, at));
  EXPECT_EQ(at, (TPoint{0, 50}));
  EXPECT_TRUE(IntersectSegmentWithPolygon({500, 50}, {100, 50}, diamond, 4, at));
  EXPECT_EQ(at, (TPoint{200, 50}));
}

TEST(Flowhelpers, RotateAndFlipPoints) {
  std::vector<TPoint> points = {{110, 100}, {100, 90}};
  RotatePoints({100, 100}, points.data(), 2, std::numbers::pi / 2);
  // A quarter turn is clockwise on the screen, y growing downward; values truncate.
  EXPECT_EQ(points[0], (TPoint{100, 110}));
  EXPECT_EQ(points[1], (TPoint{110, 100}));
  RotatePoints({0, 0}, nullptr, 2, 1.0);
  FlipPoints(points.data(), 2, false, true, 50, 0);
  EXPECT_EQ(points[0], (TPoint{0, 110}));
  FlipPoints(points.data(), 2, true, false, 0, 50);
  EXPECT_EQ(points[0], (TPoint{0, -10}));
  FlipPoints(points.data(), 2, false, false, 999, 999);
  EXPECT_EQ(points[0], (TPoint{0, -10}));
}

TEST(Flowhelpers, QuarterTurnsOfARectangle) {
  struct Case {
    int degrees;
    TRect expected;
  };
  const TRect start{0, 0, 200, 100};
  const std::vector<Case> cases = {
      {90, {50, -50, 150, 150}},
      {180, {0, 0, 200, 100}},
      {270, {50, -50, 150, 150}},
      {45, start},
      {0, start},
      {-90, start},
  };
  for (const Case& c : cases) {
    TRect r = start;
    RotateRectQuarterTurns({100, 50}, &r, c.degrees);
    EXPECT_EQ(r, c.expected) << c.degrees;
  }
  // Off-centre: a turn moves the box, three turns are the reverse of one.
  TRect one{10, 20, 40, 30}, three = one;
  RotateRectQuarterTurns({0, 0}, &one, 90);
  EXPECT_EQ(one, (TRect{-30, 10, -20, 40}));
  RotateRectQuarterTurns({0, 0}, &three, 270);
  RotateRectQuarterTurns({0, 0}, &three, 180);
  EXPECT_EQ(three, one);
  RotateRectQuarterTurns({0, 0}, nullptr, 90);
}

TEST(Flowhelpers, PathsTurnAndMirrorLikePoints) {
  gfx::GraphicsPath path;
  path.AddLine(110, 100, 100, 90);
  RotatePath(&path, {100, 100}, std::numbers::pi / 2);
  const auto& p = path.GetPathPoints();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_NEAR(p[0].X, 100, 1e-3);
  EXPECT_NEAR(p[0].Y, 110, 1e-3);
  EXPECT_NEAR(p[1].X, 110, 1e-3);
  EXPECT_NEAR(p[1].Y, 100, 1e-3);
  FlipPath(&path, {50, 50}, true, true);
  EXPECT_NEAR(path.GetPathPoints()[0].X, 0, 1e-3);
  EXPECT_NEAR(path.GetPathPoints()[0].Y, -10, 1e-3);
  FlipPath(nullptr, {0, 0}, true, true);
}

TEST(Flowhelpers, Polygons) {
  TPolygon polygon;
  EXPECT_EQ(GetPolygonBounds(polygon), (TRect{INT_MAX, INT_MAX, 0, 0}));
  const TPoint triangle[] = {{0, 0}, {100, 0}, {0, 100}};
  polygon.SetPoints(triangle, 3);
  polygon.Offset(-200, -300);
  EXPECT_EQ(GetPolygonBounds(polygon), (TRect{-200, -300, 0, 0}));  // maxima start at 0
  polygon.Offset(200, 300);
  EXPECT_EQ(GetPolygonBounds(polygon), (TRect{0, 0, 100, 100}));

  struct Case {
    TPoint p;
    bool inside;
  };
  for (const Case& c : std::vector<Case>{{{10, 10}, true},
                                         {{60, 60}, false},
                                         {{0, 50}, true},
                                         {{-1, 50}, false},
                                         {{50, 0}, true},
                                         {{50, 100}, false}})
    EXPECT_EQ(IsPointInPolygon(polygon, c.p), c.inside) << c.p.X << "," << c.p.Y;

  // A self-crossing bow tie: the even-odd rule leaves the middle of each wing inside.
  const TPoint bow[] = {{0, 0}, {100, 100}, {100, 0}, {0, 100}};
  polygon.SetPoints(bow, 4);
  EXPECT_TRUE(IsPointInPolygon(polygon, {10, 50}));
  EXPECT_FALSE(IsPointInPolygon(polygon, {50, 10}));
  polygon.SetPoints(bow, 0);
  EXPECT_EQ(polygon.Count(), 0);
  EXPECT_FALSE(IsPointInPolygon(polygon, {0, 0}));

  TRect r{10, 20, 0, 5};
  NormalizeRect(r);
  EXPECT_EQ(r, (TRect{0, 5, 10, 20}));
}

TEST(Geometry, TurnsFarOutStopAtIntsEnds) {
  TRect r{0, 0, 10, 10};
  RotateRectQuarterTurns({INT_MAX, INT_MAX}, &r, 90);
  EXPECT_EQ(r, (TRect{INT_MAX, 0, INT_MAX, 10}));
  TPoint p[] = {{INT_MAX, INT_MAX}, {10, 0}};
  RotatePoints({0, 0}, p, 2, 0.5);
  EXPECT_EQ(p[0].X, static_cast<int>(std::cos(0.5) * INT_MAX - std::sin(0.5) * INT_MAX));
  EXPECT_EQ(p[0].Y, INT_MAX);
  EXPECT_EQ(p[1], (TPoint{static_cast<int>(10 * std::cos(0.5)), static_cast<int>(10 * std::sin(0.5))}));
}

}  // namespace
