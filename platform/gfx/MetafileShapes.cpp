/*
 * Turns one recorded command into the geometry or pixels a metafile record needs. Figures stay in
 * device pixels while dashes are cut and ends extended, and only then pass through the Scaler, so
 * those steps work in whole pixels rather than metafile units. Nothing is kept between calls.
 */
#include "platform/gfx/MetafileShapes.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Mapping.h"

namespace gfx::metafile {

int32_t Scaler::operator()(double v) const {
  // Clamping happens while the value is still a double, so a huge coordinate cannot overflow the
  // cast. With factor 15 and limit 32767, 10.5 gives 158 and 3000 gives 32767.
  return static_cast<int32_t>(std::clamp<double>(std::round(v * m_factor), -m_limit, m_limit));
}

namespace {

std::vector<Point> ToPoints(const std::vector<PointD>& points, const Scaler& scale) {
  std::vector<Point> out;
  out.reserve(points.size());
  for (const PointD& p : points) {
    Point q = scale(p);
    // Neighbours that round to the same unit are merged, so a tiny figure may shrink to a single
    // point.
    if (out.empty() || !(out.back() == q)) out.push_back(q);
  }
  return out;
}

// Moves an open figure's end one pixel step on (to the right for a figure on one point).
void ExtendByOnePixel(Figure& f) {
  PointD end = f.points.back();
  PointD step{1, 0};
  // Searches backwards for the last point that differs from the end, since repeated end points
  // give no direction.
  for (size_t i = f.points.size() - 1; i-- > 0;)
    if (!(f.points[i] == end)) {
      step = PixelStep(f.points[i], end);
      break;
    }
  f.points.back() = {end.x + step.x, end.y + step.y};
}

}  // namespace

Shapes ShapesOf(const RecordedCommand& c, const Scaler& scale) {
  const RecordedShape& shape = c.Shape();
  Shapes shapes;
  Figures figures = shape.device;
  if (c.kind == CommandKind::Stroke && !shape.stroke.dashPattern.empty()) {
    std::vector<double> lengths;
    // Pattern entries are multiples of the stroke width: 3 and 1 at width 2 become 6 and 2 pixels.
    for (float l : shape.stroke.dashPattern) lengths.push_back(l * shape.stroke.deviceWidth);
    figures = DashFigures(figures, lengths);
  } else if (c.kind == CommandKind::Stroke && shape.stroke.deviceWidth <= 1 && shape.stroke.cap != LineCap::Flat) {
    // A one-pixel stroke lights its open figures' last points (Surface.h); a metafile's
    // player leaves a polyline's last point out, so it is written one pixel further on.
    for (Figure& f : figures)
      if (!f.closed && !f.points.empty()) ExtendByOnePixel(f);
  }
  for (const Figure& f : figures) {
    std::vector<Point> points = ToPoints(f.points, scale);
    bool closed = f.closed || c.kind == CommandKind::Fill;
    // One point left after merging makes neither a line nor a polygon.
    if (points.size() < 2) continue;
    (closed ? shapes.closed : shapes.open).push_back(std::move(points));
  }
  return shapes;
}

std::optional<Dib> DibOf(const RecordedCommand& c, const Scaler& scale) {
  const RecordedPicture& picture = c.Picture();
  const RectD& s = picture.image.source;
  int left = std::clamp(static_cast<int>(std::floor(s.left)), 0, picture.bitmap.Width());
  int top = std::clamp(static_cast<int>(std::floor(s.top)), 0, picture.bitmap.Height());
  // Using left as the lower bound keeps the width from going negative; a source wholly outside the
  // bitmap comes out empty.
  int right = std::clamp(static_cast<int>(std::ceil(s.right)), left, picture.bitmap.Width());
  int bottom = std::clamp(static_cast<int>(std::ceil(s.bottom)), top, picture.bitmap.Height());
  if (right == left || bottom == top) return std::nullopt;
  Dib dib;
  dib.width = right - left;
  dib.height = bottom - top;
  // Rounds up to a multiple of four: 5 pixels take 15 bytes, padded to 16.
  int stride = (dib.width * 3 + 3) & ~3;
  dib.pixels.assign(size_t(stride) * dib.height, 0);
  for (int y = 0; y < dib.height; ++y) {
    uint8_t* row = dib.pixels.data() + size_t(dib.height - 1 - y) * stride;
    for (int x = 0; x < dib.width; ++x) {
      Color p = picture.bitmap.GetPixel(left + x, top + y);
      bool keyed =
          picture.image.transparent && (p.GetValue() & 0xFFFFFF) == (picture.image.transparent->GetValue() & 0xFFFFFF);
      int a = keyed ? 0 : p.GetA();
      // Blends with white, adding 127 to round to nearest: black at alpha 128 gives 127.
      auto over = [a](int v) { return static_cast<uint8_t>((v * a + 255 * (255 - a) + 127) / 255); };
      row[x * 3] = over(p.GetB());
      row[x * 3 + 1] = over(p.GetG());
      row[x * 3 + 2] = over(p.GetR());
    }
  }
  RectD d = FiguresBounds({picture.deviceQuad});
  dib.topLeft = scale(PointD{d.left, d.top});
  dib.bottomRight = scale(PointD{d.right, d.bottom});
  return dib;
}

Rect BoundsOf(const RecordedCommand& c, const Scaler& scale) {
  RectD b = FiguresBounds(c.Shape().device);
  return {scale(b.left), scale(b.top), scale(b.right), scale(b.bottom)};
}

}  // namespace gfx::metafile
