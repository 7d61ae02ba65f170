#pragma once
// Geometry and drawing shared by the diagram items and the diagram control: node outlines
// as point arrays, hit tests against segments and polygons, rotation and mirroring of
// points, rectangles and vector paths (coordinates in twips); the rich text of labels
// through a rich edit; header and footer text with its fields; a rich edit rendered into
// a bitmap, bitmaps stretched onto a canvas, and a guard over a canvas's mapping.
//
// Null arguments make these routines do nothing or answer false or empty. Stream faults
// during rich-text transfer become false results, never exceptions.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Path.h"
#include "platform/gfx/Types.h"
#include "platform/vcl/Types.h"

namespace vcl {
class TBitmap;
class TCanvas;
class TCustomRichEdit;
class TStrings;
}  // namespace vcl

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
  // For changing the points in place: the bounds are found again afterwards.
  TPoint* Points() {
    m_boundsKnown = false;
    return m_points.data();
  }
  const TPoint& operator[](int i) const { return m_points[static_cast<size_t>(i)]; }
  // The smallest rectangle holding every point, {INT_MAX, INT_MAX, 0, 0} for none; found
  // once per change of the points, since every repaint asks for it.
  const TRect& Bounds() const;

 private:
  std::vector<TPoint> m_points;
  mutable TRect m_bounds;
  mutable bool m_boundsKnown = false;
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
// The smallest rectangle that holds both.
TRect UnionOf(const TRect& a, const TRect& b);

// Rich text through streams. StreamInRichText reads the rest of the stream as rich text;
// when the edit refuses it, the same bytes from the remembered position are read again as
// plain text (UTF-8). True when the last attempt succeeded.
bool StreamInRichText(vcl::TCustomRichEdit* edit, std::istream& stream);
// Writes the edit's content as rich text; false when the stream failed.
bool StreamOutRichText(vcl::TCustomRichEdit* edit, std::ostream& stream);
// Replaces the edit's content by the rich text (plain text as the fallback).
void LoadRichEditText(std::string_view text, vcl::TCustomRichEdit* edit);
// The edit's content as rich text; empty without an edit.
std::string GetRichEditText(vcl::TCustomRichEdit* edit);

// The three parts of a header or footer text, after the markers "&[l]", "&[c]" and
// "&[r]" (their first occurrences), each up to the next of those markers that follows in
// that order. Text before the first marker is dropped; a missing marker gives an empty
// part, and so does a part whose end marker stands before its start marker.
struct THeaderFooterParts {
  std::u16string left, centre, right;
};
THeaderFooterParts SplitHeaderFooterText(std::u16string_view text);
// For each line name=value of the list, in order, every "&[name]" of the edit's text
// (found without regard to case) is replaced by the value; inserted values are not
// searched again. Codes whose name is not listed stay as written.
void ReplaceHeaderFooterFields(vcl::TCustomRichEdit* edit, const vcl::TStrings& fields);

// Lays the edit's content out into the rectangle (screen pixels; (0, 0, 0, 0) is the
// edit's whole content at its width) and draws it into the bitmap, which is sized to the
// rectangle the text needs: 24 bits per pixel, transparent, 5 pixels taller. The rectangle
// that the text needs comes back in twips.
void RenderRichEditToBitmap(vcl::TCustomRichEdit* edit, TRect& rect, vcl::TBitmap* bitmap);
// Draws the source rectangle of the bitmap (pixels, from its top) stretched into the
// destination (logical units of the canvas), by colour on colour; a transparent bitmap
// leaves the destination under its white pixels unchanged.
void StretchBitmapToCanvas(vcl::TCanvas* canvas, const TRect& destination, vcl::TBitmap* bitmap, const TRect& source);

// Saves a canvas's mapping (mode, window and viewport extents and origins) and restores
// it when it goes; a canvas without a device context is left alone.
class TCanvasDCReset {
 public:
  explicit TCanvasDCReset(vcl::TCanvas* canvas);
  ~TCanvasDCReset();
  TCanvasDCReset(const TCanvasDCReset&) = delete;
  TCanvasDCReset& operator=(const TCanvasDCReset&) = delete;

 private:
  vcl::TCanvas* m_canvas;
  bool m_saved = false;
  int m_mapMode = 0;
  gfx::Size m_windowExt, m_viewportExt;
  gfx::Point m_windowOrg, m_viewportOrg;
};
