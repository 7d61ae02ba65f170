#pragma once
// Vector paths as GDI+ keeps them (points with point types, figures, Bézier curves), and
// the one deterministic flattening that drawing, bounds and metafiles use: curves become
// polylines by uniform subdivision, computed in double precision, so every machine gets
// the same points.

#include <cstdint>
#include <vector>

#include "platform/gfx/Matrix.h"
#include "platform/gfx/Types.h"

namespace gfx {

enum class FillMode { Alternate = 0, Winding = 1 };

// Point types (PathPointType values).
constexpr uint8_t PathPointTypeStart = 0;
constexpr uint8_t PathPointTypeLine = 1;
constexpr uint8_t PathPointTypeBezier = 3;
constexpr uint8_t PathPointTypePathTypeMask = 0x07;
constexpr uint8_t PathPointTypeCloseSubpath = 0x80;

// The flatness GDI+ uses unless told otherwise, in the units of the flattened points.
constexpr double kDefaultFlatness = 0.25;

// One flattened figure: a polyline, closed or open.
struct Figure {
  std::vector<PointD> points;
  bool closed = false;
  friend bool operator==(const Figure&, const Figure&) = default;
};
using Figures = std::vector<Figure>;

class Pen;

class GraphicsPath {
 public:
  explicit GraphicsPath(FillMode fillMode = FillMode::Alternate) : m_fillMode(fillMode) {}

  FillMode GetFillMode() const { return m_fillMode; }
  void SetFillMode(FillMode mode) { m_fillMode = mode; }
  void Reset();

  // Figures: lines, arcs and curves added one after another join up into one figure
  // (a line runs from the last point to the next start) until the figure is closed or a
  // new one started; ellipses, rectangles and polygons are figures of their own.
  void StartFigure() { m_newFigure = true; }
  void CloseFigure();
  void CloseAllFigures();

  void AddLine(float x1, float y1, float x2, float y2) { AddLine(PointF{x1, y1}, PointF{x2, y2}); }
  void AddLine(PointF a, PointF b);
  void AddLines(const PointF* points, int count);
  // An arc of the ellipse inscribed in the rectangle, from startAngle sweeping sweepAngle
  // degrees (clockwise on a y-down device), angles measured as seen from the centre.
  void AddArc(const RectF& rect, float startAngle, float sweepAngle);
  void AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle) {
    AddArc(RectF{x, y, width, height}, startAngle, sweepAngle);
  }
  void AddBezier(PointF p1, PointF p2, PointF p3, PointF p4);
  // 3n + 1 points: a start and n segments of three.
  void AddBeziers(const PointF* points, int count);
  void AddEllipse(const RectF& rect);
  void AddEllipse(float x, float y, float width, float height) { AddEllipse(RectF{x, y, width, height}); }
  void AddRectangle(const RectF& rect);
  void AddPolygon(const PointF* points, int count);
  void AddPath(const GraphicsPath& other, bool connect);

  void Transform(const Matrix& matrix);
  // Reverses the order of the points: the figures come last to first, each run backwards
  // with its curves, start and closing kept.
  void Reverse();
  // Replaces every curve by line segments no further than `flatness` from the curve,
  // after applying the matrix when one is given.
  void Flatten(const Matrix* matrix = nullptr, float flatness = static_cast<float>(kDefaultFlatness));
  // The smallest rectangle holding the flattened path (after the matrix), widened by half
  // the pen's width when a pen is given. Empty for an empty path.
  void GetBounds(RectF* bounds, const Matrix* matrix = nullptr, const Pen* pen = nullptr) const;

  int GetPointCount() const { return static_cast<int>(m_points.size()); }
  const std::vector<PointF>& GetPathPoints() const { return m_points; }
  const std::vector<uint8_t>& GetPathTypes() const { return m_types; }
  bool GetLastPoint(PointF* point) const;

  // The path as polylines, curves flattened to `flatness` in the path's own units.
  Figures ToFigures(double flatness = kDefaultFlatness) const;

 private:
  // Adds a point joined to the current figure (a line or curve start).
  void Join(PointF p);

  std::vector<PointF> m_points;
  std::vector<uint8_t> m_types;
  FillMode m_fillMode;
  bool m_newFigure = true;
};

// Appends the flattened cubic Bézier (p0 excluded) to `out`: uniform subdivision with as
// many segments as keep the polyline within `flatness` of the curve.
void FlattenBezier(PointD p0, PointD p1, PointD p2, PointD p3, double flatness, std::vector<PointD>& out);

// How dash lengths are measured along a figure: its length, or device pixel steps (the
// larger of the distances across and down, as a one-pixel GDI pen counts its dashes).
enum class DashMeasure { Length, PixelSteps };

// The dashes of the figures as open polylines: `lengths` alternate dash and gap in the
// figures' units, the pattern starting afresh with every figure; a closed figure's
// closing side is dashed too. Solid (the figures, unchanged) when `lengths` is empty or
// not positive, and when the figures would make more than 65536 dashes.
Figures DashFigures(const Figures& figures, const std::vector<double>& lengths,
                    DashMeasure measure = DashMeasure::Length);

// The bounding box of the figures' points.
RectD FiguresBounds(const Figures& figures);

}  // namespace gfx
