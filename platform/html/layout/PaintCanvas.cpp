/*
 * Turns shapes, text and bitmaps given in a caller's coordinates into calls on one surface. Each
 * call carries a draw context made from the canvas's transform and clip, so coordinates pass
 * through unconverted and the context says how to map them. Requests with nothing to show, such as
 * empty shapes or a fully transparent colour, return before the surface is reached. Nested spaces
 * and narrower clips are changed copies that share the surface by pointer, so the surface must
 * outlive them.
 */
#include "platform/html/layout/PaintCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Path.h"

namespace html::layout {

std::vector<gfx::PointD> RectPoints(const gfx::RectD& r) {
  return {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
}

PaintCanvas PaintCanvas::Within(const gfx::Matrix& local) const {
  PaintCanvas c = *this;
  // The local mapping comes first and this canvas's own second; the clip is already in device
  // pixels and needs no change.
  c.toDevice_ = gfx::Matrix::Then(local, toDevice_);
  return c;
}

PaintCanvas PaintCanvas::ClippedTo(const gfx::RectD& rect) const {
  PaintCanvas c = *this;
  gfx::RectD device = toDevice_.MapBounds(rect);
  // Intersecting in device space means a nested clip can only shrink the area, whatever transforms
  // lie between the two.
  c.clip_ = clip_ ? clip_->Intersect(device) : device;
  return c;
}

bool PaintCanvas::Outside(const gfx::RectD& rect) const {
  // Without a clip nothing is reported as outside, not even a rectangle beyond the target's edges.
  if (!clip_) return false;
  gfx::RectD d = toDevice_.MapBounds(rect);
  // Touching edges count as outside: a clip ending at 100 excludes a rectangle starting at 100.
  // The separate empty test catches a zero-width clip at 50 inside a rectangle from 0 to 100,
  // which passes the four edge tests.
  return d.right <= clip_->left || d.left >= clip_->right || d.bottom <= clip_->top || d.top >= clip_->bottom ||
         clip_->IsEmpty();
}

gfx::DrawContext PaintCanvas::Context(bool antialias) const {
  gfx::DrawContext c;
  c.toDevice = toDevice_;
  c.clip = clip_;
  c.antialias = antialias;
  return c;
}

namespace {

gfx::FillStyle Solid(gfx::Color color) {
  gfx::FillStyle s;
  s.color = color;
  return s;
}

}  // namespace

void PaintCanvas::FillRect(const gfx::RectD& r, gfx::Color color) const {
  if (r.IsEmpty() || color.GetA() == 0) return;
  surface_->Fill({gfx::Figure{RectPoints(r), true}}, gfx::FillMode::Alternate, Solid(color), Context());
}

void PaintCanvas::FillPolygon(const std::vector<gfx::PointD>& points, gfx::Color color) const {
  if (points.size() < 3 || color.GetA() == 0) return;
  surface_->Fill({gfx::Figure{points, true}}, gfx::FillMode::Alternate, Solid(color), Context(true));
}

namespace {

gfx::Figures EllipseFigures(const gfx::RectD& r) {
  gfx::GraphicsPath path;
  path.AddEllipse(float(r.left), float(r.top), float(r.Width()), float(r.Height()));
  return path.ToFigures();
}

}  // namespace

void PaintCanvas::FillEllipse(const gfx::RectD& r, gfx::Color color) const {
  if (r.IsEmpty() || color.GetA() == 0) return;
  surface_->Fill(EllipseFigures(r), gfx::FillMode::Alternate, Solid(color), Context(true));
}

void PaintCanvas::StrokeEllipse(const gfx::RectD& r, gfx::Color color, double width) const {
  if (r.IsEmpty() || color.GetA() == 0) return;
  gfx::StrokeStyle s;
  s.color = color;
  s.width = width;
  // The stroke width stays in the caller's units, while the device width has a floor of one pixel:
  // width 1 at scale 0.5 gives 1, width 2 at scale 1.5 gives 3.
  s.deviceWidth = std::max(1.0, width * toDevice_.LinearScale());
  surface_->Stroke(EllipseFigures(r), s, Context(true));
}

void PaintCanvas::StrokeDashed(const std::vector<gfx::PointD>& points, gfx::Color color, double width,
                               const std::vector<float>& pattern, bool closed) const {
  // Zero width has to be stopped here, since the floor on the device width would turn it into a
  // one-pixel line.
  if (points.size() < 2 || color.GetA() == 0 || width <= 0) return;
  gfx::StrokeStyle s;
  s.color = color;
  s.width = width;
  s.deviceWidth = std::max(1.0, width * toDevice_.LinearScale());
  s.dashPattern = pattern;
  s.cap = gfx::LineCap::Flat;
  surface_->Stroke({gfx::Figure{points, closed}}, s, Context());
}

void PaintCanvas::Stroke(const std::vector<gfx::PointD>& points, gfx::Color color, double width, LineStyle style,
                         bool closed) const {
  // Entries count line widths, on then off: a dashed line of width 2 draws 6 units and skips 6. An
  // empty pattern means solid.
  static const std::vector<float> kDot{1, 1}, kDash{3, 3};
  StrokeDashed(points, color, width,
               style == LineStyle::Dotted   ? kDot
               : style == LineStyle::Dashed ? kDash
                                            : std::vector<float>{},
               closed);
}

double PaintCanvas::Pixel() const {
  double scale = toDevice_.LinearScale();
  // At scale 2 a device pixel is 0.5 units; a scale of zero falls back to 1 to avoid the division.
  return scale > 0 ? 1 / scale : 1;
}

// At scale 1 a width of 3 gives 1 and a width of 1 gives 0; thinner lines are held at 0 rather
// than moved outside the box.
double PaintCanvas::LineInset(double width) const { return std::max(0.0, (width - Pixel()) / 2); }

void PaintCanvas::FrameRect(const gfx::RectD& r, gfx::Color color, double width, LineStyle style) const {
  if (r.IsEmpty()) return;
  // Lines name the pixels they light: the outline runs on the box's first and last pixels.
  double near = LineInset(width), far = Pixel() + near;
  // For a box from 0 to 10 at scale 1, width 1 runs the outline from 0 to 9, and width 3 from 1 to
  // 8.
  gfx::RectD in{r.left + near, r.top + near, r.right - far, r.bottom - far};
  Stroke(RectPoints(in), color, width, style, true);
}

void PaintCanvas::Text(const gfx::TextFont& font, std::u16string_view text, gfx::PointD origin, gfx::Color color,
                       std::optional<double> ascent) const {
  if (text.empty() || color.GetA() == 0) return;
  gfx::TextRun run;
  run.font = font;
  run.text = std::u16string(text);
  run.origin = origin;
  // The text is measured only when no ascent was passed, which spares callers that already know it
  // the cost.
  run.ascent = ascent ? *ascent : surface_->MeasureText(font, text).ascent;
  run.color = color;
  surface_->Text(run, Context());
}

void PaintCanvas::Image(const gfx::Bitmap& bitmap, const gfx::RectD& destination) const {
  if (bitmap.IsNull() || destination.IsEmpty()) return;
  gfx::ImageDraw d;
  d.source = gfx::RectD{0, 0, double(bitmap.Width()), double(bitmap.Height())};
  d.destination = destination;
  d.interpolation = gfx::Interpolation::Bilinear;
  surface_->Image(bitmap, d, Context());
}

}  // namespace html::layout
