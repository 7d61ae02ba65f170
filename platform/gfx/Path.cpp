/*
 * Keeps a path as two parallel arrays, points and point types, and turns it into polylines, dashes
 * and bounding boxes. Shapes are appended through Join, which reads m_newFigure to decide whether
 * a point begins a figure or continues the current one; AddPath instead copies another path's
 * arrays in. ToFigures is where curves become line segments, by way of FlattenBezier, and both
 * Flatten and GetBounds build on it. DashFigures and FiguresBounds work on the resulting figures
 * alone. Arithmetic is done in double, while the stored path points are float.
 */
#include "platform/gfx/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/gfx/Pen.h"

namespace gfx {

namespace {

constexpr double kPi = std::numbers::pi;
// Enough segments for any curve the canvas meets, and a bound for degenerate input.
constexpr int kMaxBezierSegments = 1024;
// The most dashes one stroke is cut into.
constexpr double kMaxDashes = 1 << 16;

PointF ToF(PointD p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }
PointD ToD(PointF p) { return {p.X, p.Y}; }

double Length(double x, double y) { return std::sqrt(x * x + y * y); }

}  // namespace

void FlattenBezier(PointD p0, PointD p1, PointD p2, PointD p3, double flatness, std::vector<PointD>& out) {
  // The polyline through n uniform steps stays within max|B''| / (8 n^2) of the curve, and
  // |B''| <= 6 max(|p0 - 2 p1 + p2|, |p1 - 2 p2 + p3|).
  double m = std::max(Length(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                      Length(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
  // The negated comparison also catches NaN, which would otherwise pass into the division below.
  if (!(flatness > 0)) flatness = kDefaultFlatness;
  // Solving 6m / (8 n^2) <= flatness for n gives sqrt(0.75 m / flatness). With m = 100 and
  // flatness 0.25 that is sqrt(300) = 17.3, so 18 segments; evenly spaced control points on a line
  // give m = 0 and a single segment.
  double estimate = std::ceil(std::sqrt(0.75 * m / flatness));
  // Infinite or NaN coordinates must not reach the cast to int, which would be undefined, so they
  // take the maximum count.
  int n = std::isfinite(estimate) ? static_cast<int>(std::clamp(estimate, 1.0, double(kMaxBezierSegments)))
                                  : kMaxBezierSegments;
  for (int i = 1; i < n; ++i) {
    double t = double(i) / n;
    double u = 1 - t;
    double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    out.push_back({b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y});
  }
  // The end point is appended as given, not evaluated at t = 1, so the next segment starts from
  // exactly the same point.
  out.push_back(p3);
}

Figures DashFigures(const Figures& figures, const std::vector<double>& lengths, DashMeasure measure) {
  double period = 0;
  for (double l : lengths) {
    // One entry that is zero, negative or NaN makes the whole stroke solid; the cutting loop below
    // relies on positive entries to advance.
    if (!(l > 0)) return figures;
    period += l;
  }
  if (lengths.empty() || !(period > 0)) return figures;
  // A figure far longer than the picture it lies in would be cut into dashes without end:
  // beyond the bound it stays solid.
  double total = 0;
  for (const Figure& f : figures)
    for (size_t i = 1; i <= f.points.size(); ++i) {
      if (i == f.points.size() && !f.closed) break;
      PointD a = f.points[i - 1], b = f.points[i % f.points.size()];
      total += measure == DashMeasure::Length ? Length(b.x - a.x, b.y - a.y)
                                              : std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    }
  // The estimate counts pattern entries, gaps as well as dashes: 1000 units under {3, 2} make 1000
  // / 5 * 2 = 400. Written as a negated <=, the test also returns for infinite or NaN totals,
  // which the loop below could not walk.
  if (!(total / period * double(lengths.size()) <= double(kMaxDashes))) return figures;
  Figures dashes;
  for (const Figure& f : figures) {
    std::vector<PointD> points = f.points;
    // Repeating the first point turns the closing side into an ordinary segment.
    if (f.closed && !points.empty()) points.push_back(points.front());
    size_t index = 0;          // entry of the pattern
    double left = lengths[0];  // of that entry
    bool drawing = true;
    if (drawing && !points.empty()) dashes.push_back(Figure{{points[0]}, false});
    for (size_t i = 1; i < points.size(); ++i) {
      PointD a = points[i - 1], b = points[i];
      double length = measure == DashMeasure::Length ? Length(b.x - a.x, b.y - a.y)
                                                     : std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
      double done = 0;
      // `left` carries over from one segment to the next, so dashes bend round corners. A line of
      // length 10 under {3, 2} gives dashes 0-3 and 5-8, and the last gap ends exactly at 10 with
      // left = 0; being strict, the test leaves the next dash to start on the following segment,
      // if there is one. Since left is never negative, a zero-length segment skips the loop and
      // its division by length.
      while (length - done > left) {
        done += left;
        PointD at{a.x + (b.x - a.x) * done / length, a.y + (b.y - a.y) * done / length};
        if (drawing)
          dashes.back().points.push_back(at);
        else
          dashes.push_back(Figure{{at}, false});
        // Dash and gap alternate independently of the index, so a pattern with an odd number of
        // entries swaps roles on each pass: {3} draws 3 and skips 3.
        drawing = !drawing;
        index = (index + 1) % lengths.size();
        left = lengths[index];
      }
      left -= length - done;
      if (drawing) dashes.back().points.push_back(b);
    }
  }
  // A lone point remains where a figure had just one point; it makes no dash.
  std::erase_if(dashes, [](const Figure& f) { return f.points.size() < 2; });
  return dashes;
}

RectD FiguresBounds(const Figures& figures) {
  bool any = false;
  RectD b;
  for (const Figure& f : figures)
    for (const PointD& p : f.points) {
      // Starting from the first point keeps the initial value of the box from stretching the
      // result. With no points that initial value is returned.
      if (!any) {
        b = {p.x, p.y, p.x, p.y};
        any = true;
      }
      b.left = std::min(b.left, p.x);
      b.top = std::min(b.top, p.y);
      b.right = std::max(b.right, p.x);
      b.bottom = std::max(b.bottom, p.y);
    }
  return b;
}

void GraphicsPath::Reset() {
  m_points.clear();
  m_types.clear();
  m_newFigure = true;
}

void GraphicsPath::CloseFigure() {
  // With m_newFigure set there is no current figure, so a figure left open before StartFigure
  // stays open.
  if (!m_types.empty() && !m_newFigure) m_types.back() |= PathPointTypeCloseSubpath;
  m_newFigure = true;
}

void GraphicsPath::CloseAllFigures() {
  for (size_t i = 0; i < m_types.size(); ++i) {
    // A figure ends where the next point is a start or where the array ends.
    bool last = i + 1 == m_types.size() || (m_types[i + 1] & PathPointTypePathTypeMask) == PathPointTypeStart;
    if (last) m_types[i] |= PathPointTypeCloseSubpath;
  }
  m_newFigure = true;
}

bool GraphicsPath::GetLastPoint(PointF* point) const {
  // On an empty path the caller's point is left untouched.
  if (m_points.empty()) return false;
  *point = m_points.back();
  return true;
}

// A point equal to the last one is not stored again, so lines (0,0)-(10,0) and (10,0)-(10,5) make
// three points; were the second to start at (12,0), a connecting line to it would be added.
void GraphicsPath::Join(PointF p) {
  if (m_newFigure || m_points.empty()) {
    m_points.push_back(p);
    m_types.push_back(PathPointTypeStart);
    m_newFigure = false;
  } else if (!(m_points.back() == p)) {
    m_points.push_back(p);
    m_types.push_back(PathPointTypeLine);
  }
}

void GraphicsPath::AddLine(PointF a, PointF b) {
  Join(a);
  m_points.push_back(b);
  m_types.push_back(PathPointTypeLine);
}

void GraphicsPath::AddLines(const PointF* points, int count) {
  if (count <= 0) return;
  Join(points[0]);
  for (int i = 1; i < count; ++i) {
    m_points.push_back(points[i]);
    m_types.push_back(PathPointTypeLine);
  }
}

void GraphicsPath::AddBezier(PointF p1, PointF p2, PointF p3, PointF p4) {
  Join(p1);
  for (PointF p : {p2, p3, p4}) {
    m_points.push_back(p);
    m_types.push_back(PathPointTypeBezier);
  }
}

void GraphicsPath::AddBeziers(const PointF* points, int count) {
  // Valid counts are 4, 7, 10 and so on; others add nothing. Neighbouring segments share a point,
  // which Join stores once.
  if (count < 4 || (count - 1) % 3 != 0) return;
  for (int i = 0; i + 3 < count; i += 3) AddBezier(points[i], points[i + 1], points[i + 2], points[i + 3]);
}

void GraphicsPath::AddArc(const RectF& rect, float startAngle, float sweepAngle) {
  if (rect.Width <= 0 || rect.Height <= 0 || sweepAngle == 0) return;
  double a = rect.Width / 2.0, b = rect.Height / 2.0;
  double cx = rect.X + a, cy = rect.Y + b;
  double sweep = std::clamp(double(sweepAngle), -360.0, 360.0);
  // Angles are those of the ray from the centre; the curve runs on the ellipse's parameter.
  auto parameter = [&](double degrees) {
    double r = degrees * kPi / 180.0;
    // Maps a ray angle to the ellipse's parameter: with a = 2 and b = 1, 45 degrees becomes
    // atan(2), about 63.4 degrees.
    return std::atan2(a * std::sin(r), b * std::cos(r));
  };
  double t0 = parameter(startAngle);
  double sweepRad = sweep * kPi / 180.0;
  double drift = parameter(startAngle + sweep) - t0 - sweepRad;
  // atan2 loses whole turns, and the remainder removes that error: for a 360 degree sweep the raw
  // drift is about -2 pi and becomes about 0, leaving a full turn.
  drift = std::remainder(drift, 2 * kPi);
  double total = sweepRad + drift;
  // At most a quarter turn per curve; the 1e-9 keeps rounding from giving a full ellipse a fifth
  // one.
  int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(total) / (kPi / 2) - 1e-9)));
  double step = total / segments;
  // The control arm length for an arc of `step`, about 0.5523 for a quarter. It is negative for a
  // negative sweep, which points the arms backwards along the tangents as needed.
  double k = 4.0 / 3.0 * std::tan(step / 4);
  auto at = [&](double t) { return PointD{cx + a * std::cos(t), cy + b * std::sin(t)}; };
  auto tangent = [&](double t) { return PointD{-a * std::sin(t), b * std::cos(t)}; };
  for (int i = 0; i < segments; ++i) {
    double s = t0 + step * i, e = (i + 1 == segments) ? t0 + total : s + step;
    PointD p0 = at(s), p3 = at(e), d0 = tangent(s), d3 = tangent(e);
    AddBezier(ToF(p0), ToF({p0.x + k * d0.x, p0.y + k * d0.y}), ToF({p3.x - k * d3.x, p3.y - k * d3.y}), ToF(p3));
  }
}

// A rectangle without positive size leaves the path's points alone: AddArc adds nothing, and
// CloseFigure then finds m_newFigure still set.
void GraphicsPath::AddEllipse(const RectF& rect) {
  StartFigure();
  AddArc(rect, 0, 360);
  CloseFigure();
}

void GraphicsPath::AddRectangle(const RectF& r) {
  // Negative sizes pass here, unlike in AddArc.
  if (r.Width == 0 || r.Height == 0) return;
  PointF corners[] = {{r.X, r.Y}, {r.X + r.Width, r.Y}, {r.X + r.Width, r.Y + r.Height}, {r.X, r.Y + r.Height}};
  AddPolygon(corners, 4);
}

void GraphicsPath::AddPolygon(const PointF* points, int count) {
  if (count < 2) return;
  StartFigure();
  AddLines(points, count);
  CloseFigure();
}

void GraphicsPath::AddPath(const GraphicsPath& other, bool connect) {
  if (other.m_points.empty()) return;
  size_t first = m_points.size();
  bool join = connect && !m_newFigure && !m_points.empty();
  m_points.insert(m_points.end(), other.m_points.begin(), other.m_points.end());
  m_types.insert(m_types.end(), other.m_types.begin(), other.m_types.end());
  // Retyping the copied start as a line draws the connection from the current last point.
  if (join) m_types[first] = (m_types[first] & ~PathPointTypePathTypeMask) | PathPointTypeLine;
  m_newFigure = other.m_newFigure;
}

void GraphicsPath::Reverse() {
  std::vector<PointF> points;
  std::vector<uint8_t> types;
  points.reserve(m_points.size());
  types.reserve(m_types.size());
  size_t end = m_points.size();
  bool lastOpen = false;
  while (end > 0) {
    size_t start = end - 1;
    while (start > 0 && (m_types[start] & PathPointTypePathTypeMask) != PathPointTypeStart) --start;
    const bool closed = (m_types[end - 1] & PathPointTypeCloseSubpath) != 0;
    // Each point takes the type of the segment that now ends at it: the one that began there.
    for (size_t i = end; i-- > start;) {
      points.push_back(m_points[i]);
      // Start, line, curve becomes start, curve, line. The old types are read while new arrays are
      // filled, so nothing is overwritten early.
      types.push_back(i + 1 == end ? PathPointTypeStart : (m_types[i + 1] & PathPointTypePathTypeMask));
    }
    if (closed) types.back() |= PathPointTypeCloseSubpath;
    lastOpen = !closed;
    end = start;
  }
  m_points = std::move(points);
  m_types = std::move(types);
  // The figure that was first is now last; it takes what comes next when it is open.
  m_newFigure = m_points.empty() || !lastOpen || m_newFigure;
}

void GraphicsPath::Transform(const Matrix& matrix) { matrix.TransformPoints(m_points.data(), GetPointCount()); }

Figures GraphicsPath::ToFigures(double flatness) const {
  Figures figures;
  for (size_t i = 0; i < m_points.size(); ++i) {
    uint8_t type = m_types[i] & PathPointTypePathTypeMask;
    if (type == PathPointTypeStart || figures.empty()) {
      figures.emplace_back();
      figures.back().points.push_back(ToD(m_points[i]));
    } else if (type == PathPointTypeBezier && i + 2 < m_points.size()) {
      // The curve starts at the last point already in the figure.
      FlattenBezier(figures.back().points.back(), ToD(m_points[i]), ToD(m_points[i + 1]), ToD(m_points[i + 2]),
                    flatness, figures.back().points);
      // Moves to the curve's end point, which is the one that carries the closing flag tested
      // below.
      i += 2;
    } else {
      figures.back().points.push_back(ToD(m_points[i]));
    }
    if (m_types[i] & PathPointTypeCloseSubpath) figures.back().closed = true;
  }
  return figures;
}

void GraphicsPath::Flatten(const Matrix* matrix, float flatness) {
  if (matrix) Transform(*matrix);
  Figures figures = ToFigures(flatness);
  // Must be read before Reset, which sets m_newFigure.
  bool open = !m_newFigure;
  Reset();
  for (const Figure& f : figures) {
    for (size_t i = 0; i < f.points.size(); ++i) {
      m_points.push_back(ToF(f.points[i]));
      m_types.push_back(i == 0 ? PathPointTypeStart : PathPointTypeLine);
    }
    if (f.closed) m_types.back() |= PathPointTypeCloseSubpath;
  }
  m_newFigure = !open || figures.empty() || figures.back().closed;
}

void GraphicsPath::GetBounds(RectF* bounds, const Matrix* matrix, const Pen* pen) const {
  GraphicsPath copy = *this;
  if (matrix) copy.Transform(*matrix);
  Figures figures = copy.ToFigures(kDefaultFlatness);
  RectD b = FiguresBounds(figures);
  // Applied after the matrix and not scaled by it: a pen of width 4 adds 2 on each side.
  double grow = pen ? pen->GetWidth() / 2.0 : 0.0;
  if (figures.empty()) grow = 0;
  *bounds = {static_cast<float>(b.left - grow), static_cast<float>(b.top - grow),
             static_cast<float>(b.Width() + 2 * grow), static_cast<float>(b.Height() + 2 * grow)};
}

}  // namespace gfx
