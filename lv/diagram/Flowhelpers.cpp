#include "lv/diagram/Flowhelpers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "platform/base/Saturate.h"
#include "platform/gfx/Matrix.h"

void TPolygon::SetPoints(const TPoint* points, int count) {
  if (!points || count <= 0) {
    m_points.clear();
    return;
  }
  m_points.assign(points, points + count);
}

void TPolygon::Offset(int dx, int dy) {
  for (TPoint& p : m_points) {
    p.X += dx;
    p.Y += dy;
  }
}

bool IsPointNearSegment(int tolerance, TPoint a, TPoint b, TPoint point) {
  if (a == b) return false;
  TRect box{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
  // The box grows by the tolerance; its right and bottom edges are outside.
  if (point.X < static_cast<long long>(box.Left) - tolerance ||
      point.X >= static_cast<long long>(box.Right) + tolerance ||
      point.Y < static_cast<long long>(box.Top) - tolerance ||
      point.Y >= static_cast<long long>(box.Bottom) + tolerance)
    return false;
  const double dx = static_cast<double>(b.X) - a.X, dy = static_cast<double>(b.Y) - a.Y;
  const double vx = static_cast<double>(point.X) - a.X, vy = static_cast<double>(point.Y) - a.Y;
  const double length = std::sqrt(dx * dx + dy * dy);
  const double along = (dx * vx + dy * vy) / length;
  const double ox = vx - dx / length * along, oy = vy - dy / length * along;
  return static_cast<long long>(std::sqrt(ox * ox + oy * oy)) <= tolerance;
}

bool SegmentsIntersect(TPoint p1, TPoint p2, TPoint q1, TPoint q2, TPoint& crossing) {
  const double px = static_cast<double>(p2.X) - p1.X, py = static_cast<double>(p2.Y) - p1.Y;
  const double qx = static_cast<double>(q2.X) - q1.X, qy = static_cast<double>(q2.Y) - q1.Y;
  const double denominator = qy * px - qx * py;
  if (denominator == 0) return false;
  const double sx = static_cast<double>(p1.X) - q1.X, sy = static_cast<double>(p1.Y) - q1.Y;
  const double ua = (qx * sy - qy * sx) / denominator;
  const double ub = (px * sy - py * sx) / denominator;
  if (!(ua > 0 && ua <= 1 && ub > 0 && ub <= 1)) return false;
  crossing = TPoint{static_cast<int>(p1.X + ua * px), static_cast<int>(p1.Y + ua * py)};
  return true;
}

bool IntersectSegmentWithPolygon(TPoint a, TPoint b, const TPoint* points, int count, TPoint& crossing) {
  if (!points || count < 2) return false;
  for (int i = 0; i + 1 < count; ++i)
    if (SegmentsIntersect(a, b, points[i], points[i + 1], crossing)) return true;
  return SegmentsIntersect(a, b, points[0], points[count - 1], crossing);
}

void RotatePoints(TPoint centre, TPoint* points, int count, double angle) {
  if (!points || count <= 0) return;
  double c = std::cos(angle), s = std::sin(angle);
  // Whole quarter turns are exact: cos(3 pi / 2) is not quite 0, and truncation would put
  // a turned corner one twip off the turned bounds.
  const double quarters = angle / (std::numbers::pi / 2);
  if (std::fabs(quarters - std::round(quarters)) < 1e-9) {
    static constexpr double kCos[] = {1, 0, -1, 0};
    static constexpr double kSin[] = {0, 1, 0, -1};
    const int q = ((static_cast<int>(std::fmod(std::round(quarters), 4.0)) % 4) + 4) % 4;
    c = kCos[q];
    s = kSin[q];
  }
  // Points far out (from a file) may turn past int's end: they stop there.
  for (int i = count - 1; i >= 0; --i) {
    const double x = static_cast<double>(points[i].X) - centre.X, y = static_cast<double>(points[i].Y) - centre.Y;
    points[i] =
        TPoint{platform::TruncatedInt(centre.X + c * x - s * y), platform::TruncatedInt(centre.Y + s * x + c * y)};
  }
}

void FlipPoints(TPoint* points, int count, bool vertical, bool horizontal, int cx, int cy) {
  if (!points || count <= 0 || (!vertical && !horizontal)) return;
  for (int i = 0; i < count; ++i) {
    if (horizontal) points[i].X = 2 * cx - points[i].X;
    if (vertical) points[i].Y = 2 * cy - points[i].Y;
  }
}

void RotateRectQuarterTurns(TPoint centre, TRect* rect, int degrees) {
  if (!rect || degrees <= 0) return;
  const int turns = degrees == 90 ? 1 : degrees == 180 ? 2 : degrees == 270 ? 3 : 0;
  const long long px = centre.X, py = centre.Y;
  // Taken wide: bounds far out (from a file) stop at int's ends instead of wrapping.
  const auto edge = platform::SaturatedInt;
  for (int i = 0; i < turns; ++i) {
    const TRect r = *rect;
    *rect = TRect{edge(px + py - r.Bottom), edge(py + r.Left - px), edge(px + py - r.Top), edge(py + r.Right - px)};
  }
}

void RotatePath(gfx::GraphicsPath* path, TPoint centre, double angle) {
  if (!path) return;
  gfx::Matrix m;
  m.Translate(centre.X, centre.Y);
  double degrees = angle * 180 / std::numbers::pi;
  if (std::fabs(degrees - std::round(degrees)) < 1e-9) degrees = std::round(degrees);  // quarter turns stay exact
  m.Rotate(degrees);
  m.Translate(-centre.X, -centre.Y);
  path->Transform(m);
}

void FlipPath(gfx::GraphicsPath* path, TPoint centre, bool vertical, bool horizontal) {
  if (!path) return;
  gfx::Matrix m;
  m.Translate(-centre.X, -centre.Y, gfx::MatrixOrder::Append);
  m.Scale(horizontal ? -1 : 1, vertical ? -1 : 1, gfx::MatrixOrder::Append);
  m.Translate(centre.X, centre.Y, gfx::MatrixOrder::Append);
  path->Transform(m);
}

TRect GetPolygonBounds(const TPolygon& polygon) {
  TRect r{INT_MAX, INT_MAX, 0, 0};
  for (int i = 0; i < polygon.Count(); ++i) {
    const TPoint& p = polygon[i];
    r.Left = std::min(r.Left, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X);
    r.Bottom = std::max(r.Bottom, p.Y);
  }
  return r;
}

bool IsPointInPolygon(const TPolygon& polygon, TPoint point) {
  const int n = polygon.Count();
  bool inside = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const TPoint& pi = polygon[i];
    const TPoint& pj = polygon[j];
    if ((pi.Y <= point.Y && point.Y < pj.Y) || (pj.Y <= point.Y && point.Y < pi.Y)) {
      const double x = pi.X + (static_cast<double>(pj.X) - pi.X) * (static_cast<double>(point.Y) - pi.Y) /
                                  (static_cast<double>(pj.Y) - pi.Y);
      if (point.X < x) inside = !inside;
    }
  }
  return inside;
}

void NormalizeRect(TRect& rect) {
  if (rect.Bottom < rect.Top) std::swap(rect.Top, rect.Bottom);
  if (rect.Right < rect.Left) std::swap(rect.Left, rect.Right);
}
