#include "lv/diagram/PathOrthogonal.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>

#include "lv/diagram/FlowItem.h"
#include "platform/base/Saturate.h"

namespace {

using vcl::TPoint;

constexpr int kStub = 360;  // how far a route leaves a shape before it turns
constexpr int kNear = 144;  // within this a point counts as under or beside a shape
constexpr int kGap = 288;   // the narrowest gap a route passes through

// A quarter-turn rotation about the origin, exact in integers (cos and sin are 0 or 1).
TPoint Turn(TPoint p, int degrees) {
  switch (((degrees % 360) + 360) % 360) {
    case 90: return {-p.Y, p.X};
    case 180: return {-p.X, -p.Y};
    case 270: return {p.Y, -p.X};
    default: return p;
  }
}

int Mid(int a, int b) { return a + (b - a) / 2; }

// E faces up and F up too.
void SameSide(const TPathNode& e, const TPathNode& f, std::vector<TPoint>& out) {
  const vcl::TRect& eb = e.Bounds;
  const vcl::TRect& fb = f.Bounds;
  if (e.Point.Y > f.Point.Y && fb.Left - kNear < e.Point.X && e.Point.X < fb.Right + kNear) {
    const int y1 = Mid(fb.Bottom, eb.Top);
    const int x = f.Point.X < e.Point.X ? fb.Right + kStub : fb.Left - kStub;
    out.insert(out.end(), {{e.Point.X, y1}, {x, y1}, {x, f.Point.Y - kStub}, {f.Point.X, f.Point.Y - kStub}});
  } else if (e.Point.Y < f.Point.Y && eb.Left - kNear < f.Point.X && f.Point.X < eb.Right + kNear) {
    const int x = e.Point.X < f.Point.X ? eb.Right + kStub : eb.Left - kStub;
    const int y2 = Mid(eb.Bottom, fb.Top);
    out.insert(out.end(), {{e.Point.X, e.Point.Y - kStub}, {x, e.Point.Y - kStub}, {x, y2}, {f.Point.X, y2}});
  } else {
    const int y = std::min(e.Point.Y, f.Point.Y) - kStub;
    out.insert(out.end(), {{e.Point.X, y}, {f.Point.X, y}});
  }
}

// E faces up, F left.
void AdjacentSides(const TPathNode& e, const TPathNode& f, std::vector<TPoint>& out) {
  const vcl::TRect& eb = e.Bounds;
  const vcl::TRect& fb = f.Bounds;
  const TPoint ep = e.Point, fp = f.Point;
  if (ep.Y - kNear > fp.Y && ep.X + kNear < fp.X) {
    out.push_back({ep.X, fp.Y});
  } else if (ep.X + kNear > fp.X && ep.Y - fb.Bottom > kGap) {
    const int y = ep.Y - (ep.Y - fb.Bottom) / 2;
    out.insert(out.end(), {{ep.X, y}, {fb.Left - kStub, y}, {fb.Left - kStub, fp.Y}});
  } else if (ep.Y - kNear <= fp.Y && fp.X - eb.Right > kGap) {
    const int x = fp.X - (fp.X - eb.Right) / 2;
    out.insert(out.end(), {{ep.X, ep.Y - kStub}, {x, ep.Y - kStub}, {x, fp.Y}});
  } else {
    const int y = std::min(ep.Y, fb.Top) - kStub;
    const int x = std::min(eb.Left, fp.X) - kStub;
    out.insert(out.end(), {{ep.X, y}, {x, y}, {x, fp.Y}});
  }
}

// E faces up, F down.
void OppositeSides(const TPathNode& e, const TPathNode& f, std::vector<TPoint>& out) {
  const vcl::TRect& eb = e.Bounds;
  const vcl::TRect& fb = f.Bounds;
  if (e.Point.Y - f.Point.Y > kGap) {
    const int y = Mid(fb.Bottom, eb.Top);
    out.insert(out.end(), {{e.Point.X, y}, {f.Point.X, y}});
    return;
  }
  const int gapR = fb.Left - eb.Right;
  const int gapL = eb.Left - fb.Right;
  const bool narrow = (gapR < 0 && gapL < 0) || (gapR > 0 && gapR < kGap) || (gapL > 0 && gapL < kGap);
  int x;
  if (narrow)
    x = e.Point.X > f.Point.X ? std::max(eb.Right, fb.Right) + kStub : std::min(eb.Left, fb.Left) - kStub;
  else
    x = f.Point.X > e.Point.X ? eb.Right + gapR / 2 : eb.Left - gapL / 2;
  out.insert(
      out.end(),
      {{e.Point.X, e.Point.Y - kStub}, {x, e.Point.Y - kStub}, {x, f.Point.Y + kStub}, {f.Point.X, f.Point.Y + kStub}});
}

}  // namespace

void TPathNode::SetSide(int side) {
  Side = side;
  const int cx = Bounds.Left + Bounds.Width() / 2, cy = Bounds.Top + Bounds.Height() / 2;
  switch (side) {
    case 0: Point = {cx, Bounds.Top}; break;
    case 1: Point = {Bounds.Right, cy}; break;
    case 2: Point = {cx, Bounds.Bottom}; break;
    case 3: Point = {Bounds.Left, cy}; break;
    default: break;
  }
}

void TPathNode::Rotate(int degrees) {
  const TPoint a = Turn({Bounds.Left, Bounds.Top}, degrees);
  const TPoint b = Turn({Bounds.Right, Bounds.Bottom}, degrees);
  Bounds = {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
  const int steps = (std::abs(degrees) / 90) % 4;
  if (Side >= 0 && Side <= 3) Side = degrees > 0 ? (Side + steps) % 4 : (Side - steps + 4) % 4;
  Update();
}

void RouteOrthogonal(const TPathNode& from, const TPathNode& to, std::vector<TPoint>& points) {
  if (from.Side < 0 || from.Side > 3 || to.Side < 0 || to.Side > 3) return;
  const int d = from.Side - to.Side;
  const bool swapped = d == -1 || d == 3;
  TPathNode e = swapped ? to : from;
  TPathNode f = swapped ? from : to;
  const int turn = -90 * e.Side;
  // The points turn exactly: recomputed as the middle of the turned side, an odd extent
  // would move them by one twip and the turned-back route would miss them.
  const TPoint ePoint = Turn(e.Point, turn), fPoint = Turn(f.Point, turn);
  e.Rotate(turn);
  f.Rotate(turn);
  e.Point = ePoint;
  f.Point = fPoint;
  std::vector<TPoint> bends;
  if (d == 0)
    SameSide(e, f, bends);
  else if (d == 2 || d == -2)
    OppositeSides(e, f, bends);
  else
    AdjacentSides(e, f, bends);
  for (TPoint& p : bends) p = Turn(p, -turn);
  if (swapped) std::reverse(bends.begin(), bends.end());
  points.insert(points.end(), bends.begin(), bends.end());
}

namespace {

using vcl::TRect;

constexpr int kClear = 90;            // how far a route keeps off the boxes it passes
constexpr int kLead = 180;            // how far a route between obstacles leaves a shape before it turns
constexpr int kReach = 1440;          // how far beyond its ends and the plain route a detour may go
constexpr long long kBendCost = 720;  // a bend is worth half an inch of length

// The outward direction of a side, and of a move in that direction.
TPoint Outward(int side) {
  static constexpr TPoint normals[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  return normals[side];
}

TRect Grown(const TRect& r, int by) {
  return {platform::SaturatedInt(int64_t(r.Left) - by), platform::SaturatedInt(int64_t(r.Top) - by),
          platform::SaturatedInt(int64_t(r.Right) + by), platform::SaturatedInt(int64_t(r.Bottom) + by)};
}

bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool SegmentCrosses(TPoint a, TPoint b, const TRect& r) {
  const TRect span{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
  if (span.Top == span.Bottom)
    return r.Top < span.Top && span.Top < r.Bottom && span.Left < r.Right && r.Left < span.Right;
  if (span.Left == span.Right)
    return r.Left < span.Left && span.Left < r.Right && span.Top < r.Bottom && r.Top < span.Bottom;
  return Overlap(span, r);
}

TPoint Led(TPoint p, int side) {
  const TPoint n = Outward(side);
  return {p.X + n.X * kLead, p.Y + n.Y * kLead};
}

// The lines a detour may run along: down the middle of every gap between box edges, through
// both leads, and beside every box (`hugging`: these cost more, so that a route takes the
// middle of a gap where it can); within the reach.
struct TLines {
  std::vector<int> at;
  std::vector<char> hugging;
};

TLines Lines(const std::vector<TRect>& boxes, const std::vector<TRect>& blocks, int lo, int hi, int a, int b,
             bool across) {
  std::vector<int> edges, preferred{a, b, lo, hi}, beside;
  for (const TRect& r : boxes) {
    edges.push_back(across ? r.Left : r.Top);
    edges.push_back(across ? r.Right : r.Bottom);
  }
  for (const TRect& r : blocks) {
    beside.push_back(across ? r.Left : r.Top);
    beside.push_back(across ? r.Right : r.Bottom);
  }
  std::sort(edges.begin(), edges.end());
  for (size_t i = 1; i < edges.size(); ++i)
    if (edges[i] != edges[i - 1]) preferred.push_back(Mid(edges[i - 1], edges[i]));
  TLines lines;
  lines.at = preferred;
  lines.at.insert(lines.at.end(), beside.begin(), beside.end());
  std::erase_if(lines.at, [&](int v) { return v < lo || v > hi; });
  std::sort(lines.at.begin(), lines.at.end());
  lines.at.erase(std::unique(lines.at.begin(), lines.at.end()), lines.at.end());
  for (int v : lines.at) lines.hugging.push_back(std::find(preferred.begin(), preferred.end(), v) == preferred.end());
  return lines;
}

// What a search works in, kept from one search to the next: a route found at each shape
// put down would otherwise take fresh pages for its grid every time. The costs are told
// apart by the search that set them, so that none is cleared.
struct TSearchScratch {
  std::vector<char> open, rightShut, downShut;
  std::vector<long long> cost;
  std::vector<int> from;
  std::vector<uint32_t> setBy;
  uint32_t search = 0;
  std::vector<std::pair<long long, int>> queue;
};

thread_local uint64_t t_routeWork = 0;

TSearchScratch& Scratch() {
  static thread_local TSearchScratch scratch;
  return scratch;
}

// The index of the first line at or past the value, and of the first line past it.
int FirstFrom(const std::vector<int>& lines, int value) {
  return static_cast<int>(std::lower_bound(lines.begin(), lines.end(), value) - lines.begin());
}
int FirstAfter(const std::vector<int>& lines, int value) {
  return static_cast<int>(std::upper_bound(lines.begin(), lines.end(), value) - lines.begin());
}

// The crossings of the lines that lie inside a block, and the steps between neighbouring
// crossings that run through one: a route may neither stop at the one nor take the other.
// The marks are written into the vectors given (a search's scratch), which it borrows.
class TBlockedCrossings {
 public:
  TBlockedCrossings(const std::vector<int>& xs, const std::vector<int>& ys, const std::vector<TRect>& blocks,
                    std::vector<char>& open, std::vector<char>& rightShut, std::vector<char>& downShut)
      : m_nx(static_cast<int>(xs.size())), m_open(open), m_rightShut(rightShut), m_downShut(downShut) {
    const int nx = m_nx, ny = static_cast<int>(ys.size());
    const size_t cells = static_cast<size_t>(nx) * ny;
    open.assign(cells, 1);
    rightShut.assign(cells, 0);
    downShut.assign(cells, 0);
    // Each block marks the lines it covers: the crossings strictly inside it, and the
    // steps right and down that enter or cross it.
    for (const TRect& r : blocks) {
      const int i0 = FirstAfter(xs, r.Left), i1 = FirstFrom(xs, r.Right), j0 = FirstAfter(ys, r.Top),
                j1 = FirstFrom(ys, r.Bottom);
      for (int j = j0; j < j1; ++j) {
        for (int i = i0; i < i1; ++i) open[j * nx + i] = 0;
        for (int i = std::max(i0 - 1, 0); i < i1 && i + 1 < nx; ++i) rightShut[j * nx + i] = 1;
      }
      for (int i = i0; i < i1; ++i)
        for (int j = std::max(j0 - 1, 0); j < j1 && j + 1 < ny; ++j) downShut[j * nx + i] = 1;
    }
  }
  // Whether a route may pass the crossing of column i and row j.
  bool Open(int i, int j) const { return m_open[j * m_nx + i] != 0; }
  // Whether the step from the crossing in the direction `move` (a side) runs through a
  // block; the step's far crossing is on the lines.
  bool Shut(int i, int j, int move) const {
    switch (move) {
      case 0: return m_downShut[(j - 1) * m_nx + i] != 0;
      case 1: return m_rightShut[j * m_nx + i] != 0;
      case 2: return m_downShut[j * m_nx + i] != 0;
      default: return m_rightShut[j * m_nx + i - 1] != 0;
    }
  }

 private:
  int m_nx;
  const std::vector<char>& m_open;
  const std::vector<char>& m_rightShut;
  const std::vector<char>& m_downShut;
};

// The cheapest path on the lines from `s` leaving towards `firstMove` to `t` arriving
// towards `lastMove`, its corners in order (both leads included); empty where none is.
std::vector<TPoint> Search(TPoint s, int firstMove, TPoint t, int lastMove, const std::vector<TRect>& boxes,
                           const std::vector<TRect>& blocks, const TRect& reach) {
  const TLines columns = Lines(boxes, blocks, reach.Left, reach.Right, s.X, t.X, true);
  const TLines rows = Lines(boxes, blocks, reach.Top, reach.Bottom, s.Y, t.Y, false);
  const std::vector<int>& xs = columns.at;
  const std::vector<int>& ys = rows.at;
  const int nx = static_cast<int>(xs.size()), ny = static_cast<int>(ys.size());
  const auto at = [&](int i, int j) { return TPoint{xs[i], ys[j]}; };
  const auto index = [&](int i, int j, int d) { return (j * nx + i) * 4 + d; };
  TSearchScratch& scratch = Scratch();
  t_routeWork += static_cast<uint64_t>(nx) * static_cast<uint64_t>(ny);  // the crossings marked
  const TBlockedCrossings blocked(xs, ys, blocks, scratch.open, scratch.rightShut, scratch.downShut);
  const int si = FirstFrom(xs, s.X), sj = FirstFrom(ys, s.Y), ti = FirstFrom(xs, t.X), tj = FirstFrom(ys, t.Y);
  if (!blocked.Open(si, sj) || !blocked.Open(ti, tj)) return {};

  const size_t cells = static_cast<size_t>(nx) * ny;
  const size_t states = cells * 4;
  if (scratch.setBy.size() < states) scratch.setBy.resize(states, 0);
  if (scratch.cost.size() < states) scratch.cost.resize(states), scratch.from.resize(states);
  if (++scratch.search == 0) {
    std::fill(scratch.setBy.begin(), scratch.setBy.end(), 0);
    scratch.search = 1;
  }
  const uint32_t search = scratch.search;
  const auto costOf = [&](int state) {
    const auto i = static_cast<size_t>(state);
    return scratch.setBy[i] == search ? scratch.cost[i] : LLONG_MAX;
  };
  const auto setCost = [&](int state, long long value, int previous) {
    const auto i = static_cast<size_t>(state);
    scratch.setBy[i] = search;
    scratch.cost[i] = value;
    scratch.from[i] = previous;
  };
  using Entry = std::pair<long long, int>;
  std::vector<Entry>& queue = scratch.queue;
  queue.clear();
  const auto push = [&](Entry e) {
    queue.push_back(e);
    std::push_heap(queue.begin(), queue.end(), std::greater<>());
  };
  // Searched best first by the cost so far and the distance still to go, which no route
  // can undercut.
  const auto toGo = [&](int i, int j) {
    return std::abs(static_cast<long long>(xs[i]) - t.X) + std::abs(static_cast<long long>(ys[j]) - t.Y);
  };
  setCost(index(si, sj, firstMove), 0, -1);
  push({toGo(si, sj), index(si, sj, firstMove)});
  int goal = -1;
  long long best = LLONG_MAX;
  while (!queue.empty()) {
    std::pop_heap(queue.begin(), queue.end(), std::greater<>());
    const auto [bound, state] = queue.back();
    queue.pop_back();
    ++t_routeWork;
    if (bound >= best) break;
    const int d = state % 4, cell = state / 4, i = cell % nx, j = cell / nx;
    const long long c = costOf(state);
    if (bound != c + toGo(i, j)) continue;
    if (i == ti && j == tj && d != (lastMove + 2) % 4) {
      const long long total = c + (d == lastMove ? 0 : kBendCost);
      if (total < best) best = total, goal = state;
    }
    for (int nd = 0; nd < 4; ++nd) {
      if (nd == (d + 2) % 4) continue;
      const TPoint step = Outward(nd);
      const int ni = i + step.X, nj = j + step.Y;
      if (ni < 0 || nj < 0 || ni >= nx || nj >= ny || !blocked.Open(ni, nj) || blocked.Shut(i, j, nd)) continue;
      const TPoint a = at(i, j), b = at(ni, nj);
      const long long length =
          std::abs(static_cast<long long>(b.X) - a.X) + std::abs(static_cast<long long>(b.Y) - a.Y);
      const bool hugging = nd % 2 == 0 ? columns.hugging[i] : rows.hugging[j];
      const long long next = c + length + (hugging ? length / 4 : 0) + (nd == d ? 0 : kBendCost);
      const int to = index(ni, nj, nd);
      if (next < costOf(to)) {
        setCost(to, next, state);
        push({next + toGo(ni, nj), to});
      }
    }
  }
  if (goal < 0) return {};
  std::vector<TPoint> corners;
  for (int state = goal; state >= 0; state = scratch.from[static_cast<size_t>(state)]) {
    const TPoint p = at(state / 4 % nx, state / 4 / nx);
    if (corners.empty() || corners.back() != p) corners.push_back(p);
  }
  std::reverse(corners.begin(), corners.end());
  return corners;
}

// Leaves out the points in line with their neighbours.
std::vector<TPoint> Corners(const std::vector<TPoint>& path) {
  std::vector<TPoint> out;
  for (const TPoint& p : path) {
    if (!out.empty() && out.back() == p) continue;
    if (out.size() >= 2) {
      const TPoint& a = out[out.size() - 2];
      const TPoint& b = out.back();
      if ((a.X == b.X && b.X == p.X) || (a.Y == b.Y && b.Y == p.Y)) out.pop_back();
    }
    out.push_back(p);
  }
  return out;
}

}  // namespace

bool RoutableBox(const TRect& r) {
  constexpr int kExtent = 1 << 28;
  const auto in = [](int v) { return v >= -kExtent && v <= kExtent; };
  return in(r.Left) && in(r.Top) && in(r.Right) && in(r.Bottom);
}

bool PathCrosses(const std::vector<TPoint>& path, const TRect& box) {
  for (size_t k = 1; k < path.size(); ++k)
    if (SegmentCrosses(path[k - 1], path[k], box)) return true;
  return false;
}

void RouteOrthogonalAround(const TPathNode& from, const TPathNode& to, const std::vector<TRect>& obstacles,
                           std::vector<TPoint>& points) {
  RouteOrthogonalAround(
      from, to,
      [&](const TRect&, size_t, std::vector<TRect>& out) { out.insert(out.end(), obstacles.begin(), obstacles.end()); },
      points);
}

void RouteOrthogonalAround(const TPathNode& from, const TPathNode& to, const TObstaclesNear& near,
                           std::vector<TPoint>& points) {
  std::vector<TPoint> plain;
  RouteOrthogonal(from, to, plain);
  if (plain.empty()) return;
  std::vector<TPoint> path{from.Point};
  path.insert(path.end(), plain.begin(), plain.end());
  path.push_back(to.Point);
  // Every test below looks inside the reach only: the plain route and its leads lie in
  // it, and a detour keeps to it.
  TRect reach{std::min(from.Bounds.Left, to.Bounds.Left), std::min(from.Bounds.Top, to.Bounds.Top),
              std::max(from.Bounds.Right, to.Bounds.Right), std::max(from.Bounds.Bottom, to.Bounds.Bottom)};
  for (const TPoint& p : path)
    reach = {std::min(reach.Left, p.X), std::min(reach.Top, p.Y), std::max(reach.Right, p.X),
             std::max(reach.Bottom, p.Y)};
  reach = Grown(reach, kReach);
  // A shape that holds or touches an end cannot be gone round; the plain route handles it.
  const auto isBlock = [&](const TRect& block) { return !Overlap(block, from.Bounds) && !Overlap(block, to.Bounds); };
  const auto keepPlain = [&] { points.insert(points.end(), plain.begin(), plain.end()); };
  // Appends the boxes meeting the area; false when more meet it than a detour is looked
  // for among.
  std::vector<TRect> obstacles;
  const auto ask = [&](const TRect& area) {
    const size_t had = obstacles.size();
    near(area, kMostDetourBoxes, obstacles);
    t_routeWork += obstacles.size() - had;
    return obstacles.size() - had <= kMostDetourBoxes;
  };
  if (DiagramShortcuts()) {
    // Most plain routes cross nothing. Only a shape whose block meets one of the route's
    // segments can cross it, so those alone tell; a crossed route then looks over its
    // whole reach. A long route across a page asks along its segments, not over the box
    // they span.
    for (size_t k = 1; k < path.size(); ++k) {
      const TPoint a = path[k - 1], b = path[k];
      if (!ask(Grown({std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)}, kClear + 1)))
        return keepPlain();
    }
    if (std::none_of(obstacles.begin(), obstacles.end(), [&](const TRect& r) {
          const TRect block = Grown(r, kClear);
          return isBlock(block) && PathCrosses(path, block);
        }))
      return keepPlain();
    obstacles.clear();
  }
  if (!ask(Grown(reach, kClear))) return keepPlain();
  std::vector<TRect> boxes, blocks;
  for (const TRect& r : obstacles) {
    const TRect block = Grown(r, kClear);
    if (!isBlock(block)) continue;
    boxes.push_back(r);
    blocks.push_back(block);
  }
  const auto crossed = [&](const std::vector<TPoint>& p) {
    return std::any_of(blocks.begin(), blocks.end(), [&](const TRect& r) { return PathCrosses(p, r); });
  };
  if (!crossed(path)) return keepPlain();

  const TPoint s = Led(from.Point, from.Side), t = Led(to.Point, to.Side);
  if (crossed({from.Point, s}) || crossed({t, to.Point})) return keepPlain();
  std::erase_if(boxes, [&](const TRect& r) { return !Overlap(r, reach); });
  std::erase_if(blocks, [&](const TRect& r) { return !Overlap(r, reach); });
  // The ends' own shapes are walls too, once the route has left them.
  boxes.push_back(from.Bounds);
  boxes.push_back(to.Bounds);
  blocks.push_back(Grown(from.Bounds, kClear));
  blocks.push_back(Grown(to.Bounds, kClear));
  const auto inBlock = [&](TPoint p) {
    return std::any_of(blocks.begin(), blocks.end(),
                       [&](const TRect& r) { return r.Left < p.X && p.X < r.Right && r.Top < p.Y && p.Y < r.Bottom; });
  };
  if (inBlock(s) || inBlock(t)) return keepPlain();
  const std::vector<TPoint> found = Search(s, from.Side, t, (to.Side + 2) % 4, boxes, blocks, reach);
  if (found.empty()) return keepPlain();
  std::vector<TPoint> full{from.Point};
  full.insert(full.end(), found.begin(), found.end());
  full.push_back(to.Point);
  full = Corners(full);
  if (full.size() <= 2)
    points.insert(points.end(), {s, t});
  else
    points.insert(points.end(), full.begin() + 1, full.end() - 1);
}

TRect RouteArea(const TPathNode& from, const TPathNode& to) {
  // The plain route keeps within a stub of its ends' boxes and points, the reach within
  // kReach of that, and the boxes asked for meet the reach grown by the clearance (edges
  // included): one twip more covers the edges.
  TRect ends{from.Point.X, from.Point.Y, from.Point.X, from.Point.Y};
  const auto take = [&ends](TPoint p) {
    ends = {std::min(ends.Left, p.X), std::min(ends.Top, p.Y), std::max(ends.Right, p.X), std::max(ends.Bottom, p.Y)};
  };
  for (const TPathNode* node : {&from, &to}) {
    take(node->Point);
    take({node->Bounds.Left, node->Bounds.Top});
    take({node->Bounds.Right, node->Bounds.Bottom});
  }
  return RouteAreaNear(ends, 0);
}

uint64_t RouteSearchWork() { return t_routeWork; }

TRect RouteAreaNear(const TRect& ends, int slack) {
  return Grown(ends, platform::SaturatedInt(int64_t{kStub} + kReach + kClear + 2 + std::max(0, slack)));
}
