#include "lv/diagram/PathOrthogonal.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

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
