// Orthogonal routes: the cases with known bend points, and for random boxes and sides the
// shape of every route (axis-parallel, leaving and entering perpendicular) and the
// symmetry of routes between adjacent sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "lv/diagram/FlowItem.h"
#include "lv/diagram/PathOrthogonal.h"

using vcl::TPoint;
using vcl::TRect;

namespace {

TPathNode End(TRect box, int side) {
  TPathNode end;
  end.Bounds = box;
  end.SetSide(side);
  return end;
}

std::vector<TPoint> Route(const TPathNode& a, const TPathNode& b) {
  std::vector<TPoint> points;
  RouteOrthogonal(a, b, points);
  return points;
}

TEST(PathOrthogonal, SidesAndTurns) {
  TPathNode end = End({0, 0, 101, 51}, 1);
  EXPECT_EQ(end.Point, (TPoint{101, 25}));
  end.SetSide(7);
  EXPECT_EQ(end.Point, (TPoint{101, 25}));
  end.SetSide(1);
  end.Rotate(-90);  // the right side faces up
  EXPECT_EQ(end.Side, 0);
  EXPECT_EQ(end.Bounds, (TRect{0, -101, 51, 0}));
  EXPECT_EQ(end.Point, (TPoint{25, -101}));
  end.Rotate(270);
  EXPECT_EQ(end.Side, 3);
}

TEST(PathOrthogonal, KnownRoutes) {
  const TRect a{0, 2000, 1000, 2600};
  const struct {
    const char* what;
    TPathNode from, to;
    std::vector<TPoint> bends;
  } cases[] = {
      {"top to a left side up and right", End(a, 0), End({2000, 0, 3000, 600}, 3), {{500, 300}}},
      {"side by side, right to left",
       End({0, 0, 1000, 600}, 1),
       End({2000, 100, 3000, 700}, 3),
       {{1500, 300}, {1500, 400}}},
      {"one above the other, bottom to top",
       End({0, 0, 1000, 600}, 2),
       End({200, 1600, 1200, 2200}, 0),
       {{500, 1100}, {700, 1100}}},
      {"too close, bottom to top",
       End({0, 0, 1000, 600}, 2),
       End({200, 700, 1200, 1300}, 0),
       {{500, 960}, {-360, 960}, {-360, 340}, {700, 340}}},
      {"odd extents stay aligned",
       End({0, 0, 1001, 601}, 3),
       End({2000, 0, 3001, 601}, 0),
       {{-360, 300}, {-360, -360}, {2500, -360}}},
      {"both tops at one height", End({0, 0, 1000, 600}, 0), End({3000, 0, 4000, 600}, 0), {{500, -360}, {3500, -360}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Route(c.from, c.to), c.bends) << c.what;
}

// The outward direction of a side.
TPoint Normal(int side) {
  static const TPoint normals[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  return normals[side];
}

// `next` lies on the normal of the end's side through its point. (Between overlapping
// shapes a route may start inward; it is still perpendicular.)
bool Perpendicular(const TPathNode& end, TPoint next) {
  const TPoint n = Normal(end.Side);
  const int dx = next.X - end.Point.X, dy = next.Y - end.Point.Y;
  return n.X == 0 ? dx == 0 : dy == 0;
}

TEST(PathOrthogonal, RandomRoutesAreOrthogonalAndSymmetric) {
  std::mt19937 random(122);
  std::uniform_int_distribution<int> coordinate(-3000, 3000), extent(3, 2000), side(0, 3);
  for (int i = 0; i < 4000; ++i) {
    const int ax = coordinate(random), ay = coordinate(random), bx = coordinate(random), by = coordinate(random);
    const TPathNode from = End({ax, ay, ax + extent(random), ay + extent(random)}, side(random));
    const TPathNode to = End({bx, by, bx + extent(random), by + extent(random)}, side(random));
    const std::vector<TPoint> bends = Route(from, to);
    ASSERT_GE(bends.size(), 1u);
    ASSERT_LE(bends.size(), 4u);
    std::vector<TPoint> path{from.Point};
    path.insert(path.end(), bends.begin(), bends.end());
    path.push_back(to.Point);
    for (size_t k = 1; k < path.size(); ++k)
      ASSERT_TRUE(path[k].X == path[k - 1].X || path[k].Y == path[k - 1].Y) << "case " << i << " segment " << k;
    EXPECT_TRUE(Perpendicular(from, bends.front())) << "case " << i;
    EXPECT_TRUE(Perpendicular(to, bends.back())) << "case " << i;
    if ((from.Side - to.Side + 4) % 2 == 1) {
      std::vector<TPoint> back = Route(to, from);
      std::reverse(back.begin(), back.end());
      EXPECT_EQ(back, bends) << "case " << i;
    }
  }
}

}  // namespace

namespace {

// A process map's shapes: 1440 x 720 twips, columns 2160 apart, rows 1440.
TRect Cell(int row, int column) { return {column * 2160, row * 1440, column * 2160 + 1440, row * 1440 + 720}; }

std::vector<TPoint> FullPath(const TPathNode& from, const std::vector<TPoint>& bends, const TPathNode& to) {
  std::vector<TPoint> path{from.Point};
  path.insert(path.end(), bends.begin(), bends.end());
  path.push_back(to.Point);
  return path;
}

// Every segment is horizontal or vertical, and the route leaves and enters outward.
void ExpectSquare(const TPathNode& from, const std::vector<TPoint>& path, const TPathNode& to) {
  for (size_t k = 1; k < path.size(); ++k)
    EXPECT_TRUE(path[k].X == path[k - 1].X || path[k].Y == path[k - 1].Y) << "segment " << k << " slants";
  const auto outward = [](const TPathNode& end, TPoint next) {
    const TPoint n = Normal(end.Side);
    return (next.X - end.Point.X) * n.X + (next.Y - end.Point.Y) * n.Y > 0 && Perpendicular(end, next);
  };
  EXPECT_TRUE(outward(from, path[1])) << "does not leave through its side";
  EXPECT_TRUE(outward(to, path[path.size() - 2])) << "does not enter through its side";
}

// Where the plain route would run through the shapes between the ends, the route goes round
// every one of them, square and through the ends' own sides.
TEST(PathOrthogonal, RoutesGoRoundTheShapesBetweenTheirEnds) {
  std::vector<TRect> map;
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 4; ++column) map.push_back(Cell(row, column));
  const struct {
    const char* what;
    TPathNode from, to;
    std::vector<TRect> shapes;
  } cases[] = {
      {"a row down and three columns back, left to right", End(Cell(0, 3), 3), End(Cell(1, 0), 1), map},
      {"along a row past a shape, right to left", End(Cell(0, 0), 1), End(Cell(0, 2), 3), map},
      {"down a column past a shape, bottom to top",
       End(Cell(0, 0), 2),
       End(Cell(2, 0), 0),
       {Cell(1, 0), Cell(1, 1), Cell(2, 1)}},
      {"a row down and three columns on, bottom to left", End(Cell(0, 0), 2), End(Cell(1, 3), 3), map},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TRect> others;
    for (const TRect& r : c.shapes)
      if (r != c.from.Bounds && r != c.to.Bounds) others.push_back(r);
    const auto crossesAny = [&](const std::vector<TPoint>& path) {
      return std::any_of(others.begin(), others.end(), [&](const TRect& r) { return PathCrosses(path, r); });
    };
    ASSERT_TRUE(crossesAny(FullPath(c.from, Route(c.from, c.to), c.to))) << "the case shows nothing";
    std::vector<TPoint> bends;
    RouteOrthogonalAround(c.from, c.to, others, bends);
    ASSERT_FALSE(bends.empty());
    const std::vector<TPoint> path = FullPath(c.from, bends, c.to);
    ExpectSquare(c.from, path, c.to);
    for (const TRect& r : others) EXPECT_FALSE(PathCrosses(path, r)) << "runs through " << r.Left << "," << r.Top;
    EXPECT_FALSE(PathCrosses(path, c.from.Bounds)) << "turns back through its first shape";
    EXPECT_FALSE(PathCrosses(path, c.to.Bounds)) << "comes through its last shape";
  }
}

// A route that passes no other shape is the plain one: between two shapes one above the
// other, one straight segment.
TEST(PathOrthogonal, AClearRouteIsThePlainOne) {
  std::vector<TRect> others;
  for (int column : {0, 1, 3}) others.push_back(Cell(0, column));
  const TPathNode from = End(Cell(0, 2), 2), to = End(Cell(1, 2), 0);
  std::vector<TPoint> bends;
  RouteOrthogonalAround(from, to, others, bends);
  EXPECT_EQ(bends, Route(from, to));
  for (const TPoint& p : FullPath(from, bends, to)) EXPECT_EQ(p.X, 2160 * 2 + 720);
}

// A route asks for the shapes near it, first along itself and then over its reach: for
// random ends and scattered shapes it answers what the route that asks once over its
// whole reach answers.
TEST(PathOrthogonal, AskingAlongTheRouteFirstFindsTheSameRoutes) {
  std::mt19937 random(7);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const auto box = [&] {
    const int x = pick(12000), y = pick(12000);
    return TRect{x, y, x + 300 + pick(1500), y + 200 + pick(900)};
  };
  int detours = 0;
  for (int trial = 0; trial < 600; ++trial) {
    const TPathNode from = End(box(), pick(4)), to = End(box(), pick(4));
    std::vector<TRect> shapes;
    for (int i = pick(40); i > 0; --i) shapes.push_back(box());
    const TObstaclesNear near = [&](const TRect& area, size_t, std::vector<TRect>& out) {
      for (const TRect& r : shapes)
        if (r.Left <= area.Right && area.Left <= r.Right && r.Top <= area.Bottom && area.Top <= r.Bottom)
          out.push_back(r);
    };
    std::vector<TPoint> quick, plain;
    RouteOrthogonalAround(from, to, near, quick);
    DiagramShortcuts() = false;
    RouteOrthogonalAround(from, to, near, plain);
    DiagramShortcuts() = true;
    ASSERT_EQ(quick, plain) << "trial " << trial;
    detours += quick != Route(from, to);
  }
  EXPECT_GT(detours, 50) << "the cases show few detours";
}

}  // namespace
