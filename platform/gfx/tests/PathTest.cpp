// Paths: figures, arcs and curves, transforms, the deterministic flattening, bounds and
// dashes.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/gfx/Path.h"
#include "platform/gfx/Pen.h"

namespace gfx {
namespace {

// The largest distance of a flattened ellipse's points (and segment midpoints) from the
// true ellipse, measured along the radius.
double EllipseError(const Figure& f, double cx, double cy, double a, double b) {
  double worst = 0;
  auto error = [&](PointD p) {
    double dx = (p.x - cx) / a, dy = (p.y - cy) / b;
    double r = std::sqrt(dx * dx + dy * dy);
    // Distance along the ray, scaled back to units (radii are equal for a circle).
    return std::fabs(1 - r) * std::min(a, b);
  };
  for (size_t i = 0; i < f.points.size(); ++i) {
    PointD p = f.points[i], q = f.points[(i + 1) % f.points.size()];
    worst = std::max({worst, error(p), error({(p.x + q.x) / 2, (p.y + q.y) / 2})});
  }
  return worst;
}

TEST(PathTest, FlattenedCurvesStayWithinTheFlatness) {
  for (float radius : {10.0f, 720.0f, 5000.0f}) {
    GraphicsPath path;
    path.AddEllipse(0, 0, 2 * radius, 2 * radius);
    GraphicsPath flat = path;
    flat.Flatten();
    Figures figures = flat.ToFigures();
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_TRUE(figures[0].closed);
    // Bézier quarter circles are themselves off by 0.027 % of the radius.
    EXPECT_LE(EllipseError(figures[0], radius, radius, radius, radius), 0.25 + radius * 0.0003) << radius;
    for (uint8_t type : flat.GetPathTypes()) EXPECT_NE(type & PathPointTypePathTypeMask, PathPointTypeBezier);
  }
  // The same input gives the same points every time: a fixed number of uniform steps.
  std::vector<PointD> a, b;
  FlattenBezier({0, 0}, {100, 300}, {400, -200}, {500, 0}, 0.25, a);
  FlattenBezier({0, 0}, {100, 300}, {400, -200}, {500, 0}, 0.25, b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.back(), (PointD{500, 0}));
  std::vector<PointD> straight;
  FlattenBezier({0, 0}, {1, 0}, {2, 0}, {3, 0}, 0.25, straight);
  EXPECT_EQ(straight, (std::vector<PointD>{{3, 0}}));
}

TEST(PathTest, ArcsRunClockwiseFromTheirTrueAngle) {
  GraphicsPath path;
  path.AddArc(RectF{0, 0, 200, 100}, 0, 90);
  const auto& points = path.GetPathPoints();
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points.front(), (PointF{200, 50}));
  EXPECT_NEAR(points.back().X, 100, 1e-3);
  EXPECT_NEAR(points.back().Y, 100, 1e-3);
  // 45 degrees is the direction seen from the centre, not the ellipse's parameter.
  GraphicsPath diagonal;
  diagonal.AddArc(RectF{0, 0, 200, 100}, 45, 10);
  PointF start = diagonal.GetPathPoints().front();
  EXPECT_NEAR((start.Y - 50) / (start.X - 100), 1.0, 1e-5);
  // A negative sweep runs counter-clockwise.
  GraphicsPath back;
  back.AddArc(RectF{0, 0, 100, 100}, 0, -90);
  EXPECT_NEAR(back.GetPathPoints().back().Y, 0, 1e-3);
}

TEST(PathTest, FiguresJoinUntilClosed) {
  GraphicsPath path;
  path.AddLine(0, 0, 100, 0);
  path.AddLine(100, 50, 0, 50);  // joined by a line from (100, 0)
  path.CloseFigure();
  path.AddLine(200, 0, 300, 0);  // a new figure
  PointF triangle[] = {{0, 100}, {50, 150}, {100, 100}};
  path.AddPolygon(triangle, 3);
  Figures figures = path.ToFigures();
  ASSERT_EQ(figures.size(), 3u);
  EXPECT_EQ(figures[0].points, (std::vector<PointD>{{0, 0}, {100, 0}, {100, 50}, {0, 50}}));
  EXPECT_TRUE(figures[0].closed);
  EXPECT_FALSE(figures[1].closed);
  EXPECT_TRUE(figures[2].closed);

  RectF bounds;
  path.GetBounds(&bounds);
  EXPECT_EQ(bounds, (RectF{0, 0, 300, 150}));
  Pen pen(Color(0xFF000000), 10);
  path.GetBounds(&bounds, nullptr, &pen);
  EXPECT_EQ(bounds, (RectF{-5, -5, 310, 160}));
  GraphicsPath empty;
  empty.GetBounds(&bounds, nullptr, &pen);
  EXPECT_EQ(bounds, (RectF{0, 0, 0, 0}));

  Matrix m;
  m.Translate(10, 20);
  m.Rotate(90);
  path.Transform(m);
  EXPECT_EQ(path.GetPathPoints()[1], (PointF{10, 120}));  // (100, 0) turned to (0, 100), moved
}

TEST(PathTest, FlattenWithAMatrixAndAddPath) {
  GraphicsPath circle;
  circle.AddEllipse(0, 0, 10, 10);
  Matrix zoom;
  zoom.Scale(100, 100);
  GraphicsPath coarse = circle, fine = circle;
  coarse.Flatten();
  fine.Flatten(&zoom);  // flattened after scaling: more points for the larger curve
  EXPECT_GT(fine.GetPointCount(), coarse.GetPointCount());
  RectF bounds;
  fine.GetBounds(&bounds);
  EXPECT_NEAR(bounds.Width, 1000, 0.5);

  GraphicsPath line;
  line.AddLine(0, 0, 10, 0);
  GraphicsPath more;
  more.AddLine(20, 0, 30, 0);
  line.AddPath(more, true);
  EXPECT_EQ(line.ToFigures().size(), 1u);
  line.StartFigure();
  line.AddPath(more, false);
  EXPECT_EQ(line.ToFigures().size(), 2u);
}

TEST(PathTest, ReversingRunsEachFigureBackwards) {
  GraphicsPath path;
  path.AddLine(0, 0, 10, 0);
  path.AddBezier({10, 0}, {20, 0}, {20, 10}, {10, 10});
  path.AddRectangle({100, 100, 5, 5});
  GraphicsPath forward = path;
  path.Reverse();
  const std::vector<PointF> expected = {{100, 105}, {105, 105}, {105, 100}, {100, 100}, {10, 10},
                                        {20, 10},   {20, 0},    {10, 0},    {0, 0}};
  EXPECT_EQ(path.GetPathPoints(), expected);
  // clang-format off
  const std::vector<uint8_t> types = {PathPointTypeStart,  PathPointTypeLine,   PathPointTypeLine,
                                      PathPointTypeLine | PathPointTypeCloseSubpath,
                                      PathPointTypeStart,  PathPointTypeBezier, PathPointTypeBezier,
                                      PathPointTypeBezier, PathPointTypeLine};
  // clang-format on
  EXPECT_EQ(path.GetPathTypes(), types);
  // The curve flattens to the same points, in the other order.
  Figures there = forward.ToFigures(), back = path.ToFigures();
  ASSERT_EQ(back.size(), 2u);
  std::vector<PointD> reversed(there[0].points.rbegin(), there[0].points.rend());
  ASSERT_EQ(back[1].points.size(), reversed.size());
  for (size_t i = 0; i < reversed.size(); ++i) {
    EXPECT_NEAR(back[1].points[i].x, reversed[i].x, 1e-9);
    EXPECT_NEAR(back[1].points[i].y, reversed[i].y, 1e-9);
  }
  path.Reverse();
  EXPECT_EQ(path.GetPathPoints(), forward.GetPathPoints());
  EXPECT_EQ(path.GetPathTypes(), forward.GetPathTypes());
}

TEST(PathTest, DashesFollowThePatternAcrossCorners) {
  Figures square{Figure{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true}};
  Figures dashes = DashFigures(square, {6, 2});
  // 40 units of outline: dashes [0,6] [8,14] [16,22] [24,30] [32,38].
  ASSERT_EQ(dashes.size(), 5u);
  EXPECT_EQ(dashes[0].points, (std::vector<PointD>{{0, 0}, {6, 0}}));
  EXPECT_EQ(dashes[1].points, (std::vector<PointD>{{8, 0}, {10, 0}, {10, 4}}));  // round the corner
  EXPECT_EQ(dashes[4].points, (std::vector<PointD>{{0, 8}, {0, 2}}));            // the closing side
  EXPECT_EQ(DashFigures(square, {}), square);
  EXPECT_EQ(DashFigures(square, {3, 0}), square);
  // A line that would make millions of dashes (a hostile metafile's) stays solid.
  Figures endless{Figure{{{0, 0}, {1e9, 0}}, false}};
  EXPECT_EQ(DashFigures(endless, {1, 1}), endless);
  EXPECT_EQ(DashFigures(Figures{Figure{{{0, 0}, {60000, 0}}, false}}, {1, 1}).size(), 30000u);
}

}  // namespace
}  // namespace gfx
