#pragma once
// Geometry shared by the diagram items and the diagram control: node outlines as point
// arrays, hit tests against segments and polygons, rotation and mirroring of points,
// rectangles and vector paths. Coordinates are twips.

#include <vector>

#include "platform/gfx/Path.h"
#include "platform/vcl/Types.h"

using vcl::TPoint;
using vcl::TRect;

// The outline of a node: an owned array of points.
class TPolygon {
 public:
  // Replaces the points by a copy; no points or a count <= 0 empty the polygon.
  void SetPoints(const TPoint* points, int count);
  // Moves every point by (dx, dy).
  void Offset(int dx, int dy);

  int Count() const { return static_cast<int>(m_points.size()); }
  const TPoint* Points() const { return m_points.data(); }
  TPoint* Points() { return m_points.data(); }
  const TPoint& operator[](int i) const { return m_points[static_cast<size_t>(i)]; }

 private:
  std::vector<TPoint> m_points;
};

// True when the point lies within the tolerance of the segment from a to b; a segment of
// zero length is never hit.
bool IsPointNearSegment(int tolerance, TPoint a, TPoint b, TPoint point);
// Whether segment p1-p2 crosses q1-q2 (the start points themselves do not count), and where.
bool SegmentsIntersect(TPoint p1, TPoint p2, TPoint q1, TPoint q2, TPoint& crossing);
// The first crossing of the segment a-b with the closed outline of count points.
bool IntersectSegmentWithPolygon(TPoint a, TPoint b, const TPoint* points, int count, TPoint& crossing);
// Rotates the points about the centre by the angle in radians, truncating.
void RotatePoints(TPoint centre, TPoint* points, int count, double angle);
// Mirrors the points: horizontal mirrors x about cx, vertical y about cy.
void FlipPoints(TPoint* points, int count, bool vertical, bool horizontal, int cx, int cy);
// Turns the rectangle clockwise about the centre by exactly 90, 180 or 270 degrees; any
// other angle leaves it as it is.
void RotateRectQuarterTurns(TPoint centre, TRect* rect, int degrees);
// Rotates the path about the centre by the angle in radians.
void RotatePath(gfx::GraphicsPath* path, TPoint centre, double angle);
// Mirrors the path about the centre.
void FlipPath(gfx::GraphicsPath* path, TPoint centre, bool vertical, bool horizontal);
// The smallest and largest x and y; the minima start at INT_MAX and the maxima at 0.
TRect GetPolygonBounds(const TPolygon& polygon);
// Even-odd test of a ray toward increasing x.
bool IsPointInPolygon(const TPolygon& polygon, TPoint point);
// Exchanges the sides of a rectangle so that left <= right and top <= bottom.
void NormalizeRect(TRect& rect);
