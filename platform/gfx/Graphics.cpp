/*
 * Draws shapes, pictures and text given in world coordinates onto a Surface. Paths are flattened
 * to figures, and Fill and Stroke turn the brush or pen into a style and pass both on with a
 * DrawContext, which carries the world-to-device transform and the clip; the figures themselves
 * stay in world units. Text takes two steps: LayOut breaks and measures the lines and places their
 * box, then DrawLayout positions each line in it. Page settings, transform, clip and quality modes
 * live in m_state and are read at each call, so a change affects only later drawing.
 */
#include "platform/gfx/Graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/QtSurface.h"

namespace gfx {

namespace {

// The largest gap, in device pixels, allowed between a curve and the segments that replace it.
constexpr double kDeviceFlatness = 0.25;

// The one figure of the points, in the thread's buffer that keeps its storage from call to
// call: a surface reads the figures during the call it is given them in and keeps no
// reference to them, and draws nothing through a Graphics of its own meanwhile.
const Figures& PointFigures(const PointF* points, int count, bool closed) {
  // Each call overwrites the figure of the one before, so a result must be used before the next
  // call on the same thread.
  thread_local Figures figures(1);
  Figure& figure = figures.front();
  figure.closed = closed;
  figure.points.resize(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) figure.points[static_cast<size_t>(i)] = {points[i].X, points[i].Y};
  return figures;
}

GraphicsPath RectanglePath(const RectF& r) {
  GraphicsPath path;
  path.AddRectangle(r);
  return path;
}

GraphicsPath EllipsePath(const RectF& r) {
  GraphicsPath path;
  path.AddEllipse(r);
  return path;
}

// Breaks at CR, LF or the pair CR LF, which counts once. There is at least one line, even for
// empty text, and blank lines are kept: "a", CR LF, LF, "b" gives "a", "", "b".
std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

// Nearest-neighbour is passed on as it is; the other interpolation modes become bilinear.
ImageDraw PlacedImage(const RectF& source, const RectF& destination, InterpolationMode mode) {
  ImageDraw draw;
  draw.source = {source.X, source.Y, source.GetRight(), source.GetBottom()};
  draw.destination = {destination.X, destination.Y, destination.GetRight(), destination.GetBottom()};
  draw.interpolation =
      mode == InterpolationMode::NearestNeighbor ? Interpolation::NearestNeighbor : Interpolation::Bilinear;
  return draw;
}

}  // namespace

// The device context's clip is kept as a base that SetClip can narrow but not widen.
Graphics::Graphics(DeviceContext& dc)
    : m_surface(dc.GetSurface()), m_mapping(dc.Mapping()), m_baseClip(dc.DeviceClip()) {
  m_state.clip = m_baseClip;
}

Graphics::Graphics(Surface& surface) : m_surface(surface), m_mapping(surface.Info().dpiX, surface.Info().dpiY) {}

void Graphics::SetPageUnit(Unit unit) {
  // World is ignored as a page unit, and the earlier unit stays.
  if (unit != Unit::World) m_state.page.pageUnit = unit;
}

void Graphics::SetPageScale(float scale) {
  // Zero and negative scales are ignored; the scale is later a factor of a divisor in
  // Font::EmInPageUnits.
  if (scale > 0) m_state.page.pageScale = scale;
}

void Graphics::TranslateTransform(float dx, float dy, MatrixOrder order) {
  m_state.page.world.Translate(dx, dy, order);
}
void Graphics::ScaleTransform(float sx, float sy, MatrixOrder order) { m_state.page.world.Scale(sx, sy, order); }
void Graphics::RotateTransform(float degrees, MatrixOrder order) { m_state.page.world.Rotate(degrees, order); }
void Graphics::MultiplyTransform(const Matrix& matrix, MatrixOrder order) {
  m_state.page.world.Multiply(matrix, order);
}

// Replaces the current clip, unlike IntersectClip, which narrows it. The clip is a device
// rectangle fixed at the time of the call: later transform changes do not move it, and under a
// rotation it is the bounding box of the turned rectangle.
void Graphics::SetClip(const RectF& rect) {
  RectD device = WorldToDevice().MapBounds({rect.X, rect.Y, rect.GetRight(), rect.GetBottom()});
  m_state.clip = m_baseClip ? m_baseClip->Intersect(device) : device.Intersect(device);
}

void Graphics::IntersectClip(const RectF& rect) {
  RectD device = WorldToDevice().MapBounds({rect.X, rect.Y, rect.GetRight(), rect.GetBottom()});
  m_state.clip = m_state.clip ? m_state.clip->Intersect(device) : device.Intersect(device);
}

DrawContext Graphics::Context() const {
  DrawContext context;
  context.toDevice = WorldToDevice();
  context.clip = m_state.clip;
  context.antialias = m_state.smoothing == SmoothingMode::AntiAlias || m_state.smoothing == SmoothingMode::HighQuality;
  // Text is smoothed unless one of the two single-bit hints is set, independently of the smoothing
  // mode for shapes.
  context.antialiasText = m_state.textHint != TextRenderingHint::SingleBitPerPixel &&
                          m_state.textHint != TextRenderingHint::SingleBitPerPixelGridFit;
  return context;
}

// Paths are flattened before the transform is applied, so the tolerance is converted to world
// units: at a scale of 10 it is 0.025. A transform that collapses everything to scale 0 would
// divide by zero and takes the plain constant.
double Graphics::DeviceFlatness() const {
  double scale = WorldToDevice().LinearScale();
  return scale > 0 ? kDeviceFlatness / scale : kDeviceFlatness;
}

void Graphics::Fill(const Brush& brush, const Figures& figures, FillMode mode) {
  FillStyle style;
  style.type = brush.GetType();
  style.color = brush.GetColor();
  style.background = brush.GetBackgroundColor();
  style.hatch = brush.GetHatchStyle();
  if (style.type == BrushType::Null || figures.empty()) return;
  // A hatch with fully transparent lines is still drawn when its background is visible; a solid
  // brush has only the one colour to go by.
  if (style.color.GetA() == 0 && (style.type == BrushType::Solid || style.background.GetA() == 0)) return;
  const DeviceInfo& info = m_surface.Info();
  if (style.type == BrushType::Hatch) style.hatchScale = HatchScale(info.dpiX, info.printer);
  m_surface.Fill(figures, mode, style, Context());
}

void Graphics::Stroke(const Pen& pen, const Figures& figures) {
  if (pen.GetColor().GetA() == 0 || figures.empty()) return;
  DrawContext context = Context();
  StrokeStyle style;
  style.color = pen.GetColor();
  style.width = pen.GetWidth();
  // Never thinner than one device pixel: a width of 2 at scale 3 gives 6, while 0.1 at scale 3
  // gives 1. The unscaled width is passed beside it.
  style.deviceWidth = std::max(1.0, pen.GetWidth() * context.toDevice.LinearScale());
  style.dashPattern = pen.GetDashPattern();
  style.alignment = pen.GetAlignment();
  style.cap = pen.GetLineCap();
  style.join = pen.GetLineJoin();
  m_surface.Stroke(figures, style, context);
}

void Graphics::FillPath(const Brush& brush, const GraphicsPath& path) {
  Figures figures = path.ToFigures(DeviceFlatness());
  // Filling closes every figure.
  for (Figure& f : figures) f.closed = true;
  Fill(brush, figures, path.GetFillMode());
}

void Graphics::DrawPath(const Pen& pen, const GraphicsPath& path) { Stroke(pen, path.ToFigures(DeviceFlatness())); }

void Graphics::FillPolygon(const Brush& brush, const PointF* points, int count, FillMode mode) {
  // Fewer than three points enclose no area, whereas an outline needs only two.
  if (points && count >= 3) Fill(brush, PointFigures(points, count, true), mode);
}

void Graphics::DrawPolygon(const Pen& pen, const PointF* points, int count) {
  if (points && count >= 2) Stroke(pen, PointFigures(points, count, true));
}

void Graphics::DrawLine(const Pen& pen, float x1, float y1, float x2, float y2) {
  PointF points[] = {{x1, y1}, {x2, y2}};
  Stroke(pen, PointFigures(points, 2, false));
}

void Graphics::DrawLines(const Pen& pen, const PointF* points, int count) {
  if (points && count >= 2) Stroke(pen, PointFigures(points, count, false));
}

void Graphics::FillRectangle(const Brush& brush, const RectF& r) { FillPath(brush, RectanglePath(r)); }
// Outlines run on the shape's own edges, the far ones included (EdgeRule::GdiPlus).
RectF Graphics::Outline(const RectF& r) {
  RectD box = OutlineBox({r.X, r.Y, r.GetRight(), r.GetBottom()}, EdgeRule::GdiPlus);
  return RectF{float(box.left), float(box.top), float(box.Width()), float(box.Height())};
}

void Graphics::DrawRectangle(const Pen& pen, const RectF& r) { DrawPath(pen, RectanglePath(Outline(r))); }
void Graphics::FillEllipse(const Brush& brush, const RectF& r) { FillPath(brush, EllipsePath(r)); }
void Graphics::DrawEllipse(const Pen& pen, const RectF& r) { DrawPath(pen, EllipsePath(Outline(r))); }

void Graphics::DrawArc(const Pen& pen, const RectF& r, float startAngle, float sweepAngle) {
  GraphicsPath path;
  path.AddArc(r, startAngle, sweepAngle);
  DrawPath(pen, path);
}

void Graphics::DrawBezier(const Pen& pen, PointF p1, PointF p2, PointF p3, PointF p4) {
  GraphicsPath path;
  path.AddBezier(p1, p2, p3, p4);
  DrawPath(pen, path);
}

void Graphics::DrawBeziers(const Pen& pen, const PointF* points, int count) {
  GraphicsPath path;
  path.AddBeziers(points, count);
  DrawPath(pen, path);
}

void Graphics::DrawImage(const Bitmap& bitmap, const RectF& destination) {
  DrawImage(bitmap, destination, RectF{0, 0, float(bitmap.Width()), float(bitmap.Height())});
}

void Graphics::DrawImage(const Bitmap& bitmap, const RectF& destination, const RectF& source) {
  // Only a size of exactly zero is refused; a negative width or height is passed on to the
  // surface.
  if (bitmap.IsNull() || source.IsEmptyArea() || destination.Width == 0 || destination.Height == 0) return;
  m_surface.Image(bitmap, PlacedImage(source, destination, m_state.interpolation), Context());
}

void Graphics::DrawImage(const ImageSurface& picture, const RectF& destination) {
  const DeviceInfo& info = picture.Info();
  // A Qt surface can take the image surface directly. Other back ends get a bitmap copy through
  // the overload above, which makes its own checks for empty areas.
  auto* target = dynamic_cast<QtSurface*>(&m_surface);
  if (!target) {
    DrawImage(picture.ToBitmap(), destination);
    return;
  }
  const RectF source{0, 0, static_cast<float>(info.width), static_cast<float>(info.height)};
  if (source.IsEmptyArea() || destination.Width == 0 || destination.Height == 0) return;
  target->Image(picture, PlacedImage(source, destination, m_state.interpolation), Context());
}

void Graphics::DrawImage(const RecordingSurface& picture, const RectF& destination) {
  const DeviceInfo& frame = picture.Info();
  if (frame.width <= 0 || frame.height <= 0 || destination.Width == 0 || destination.Height == 0) return;
  // Maps the picture's pixels to the destination first and to the device second, so the world
  // transform must be appended. For a frame 200 pixels wide drawn 100 wide at X = 10, pixel 40
  // lands at 10 + 40 * 0.5 = 30 in world units.
  Matrix toTarget(destination.Width / frame.width, 0, 0, destination.Height / frame.height, destination.X,
                  destination.Y);
  toTarget.Multiply(WorldToDevice(), MatrixOrder::Append);
  picture.Replay(m_surface, toTarget, m_state.clip);
}

// Carries both the requested and the substituted family name, with the em size converted to the
// page units that the layout is measured in.
TextFont Graphics::Resolve(const Font& font) const {
  TextFont resolved;
  resolved.family = font.GetFamilyName();
  resolved.resolved = font.GetResolvedFamily();
  resolved.style = font.GetStyle();
  resolved.emSize = font.EmInPageUnits(m_state.page.pageUnit, m_state.page.pageScale, m_mapping.DpiY());
  return resolved;
}

// Shared by measuring and drawing, so both see the same line breaks. With `pointOrigin` the
// rectangle gives only a position: nothing wraps, and alignment works about the point.
Graphics::Layout Graphics::LayOut(std::u16string_view text, const Font& font, const RectF& layout, bool pointOrigin,
                                  const StringFormat* format) const {
  Layout result;
  result.font = Resolve(font);
  // Measuring empty text yields the font's ascent and line height, which every line shares.
  result.metrics = m_surface.MeasureText(result.font, {});
  StringFormat defaults;
  const StringFormat& f = format ? *format : defaults;
  bool wrap = !pointOrigin && layout.Width > 0 && !(f.GetFormatFlags() & StringFormatFlagsNoWrap);
  auto measure = [&](std::u16string_view s) { return m_surface.MeasureText(result.font, s).width; };
  for (const std::u16string& paragraph : SplitLines(text)) {
    if (!wrap || measure(paragraph) <= layout.Width) {
      result.lines.push_back({paragraph, measure(paragraph)});
      continue;
    }
    // Greedy breaking at spaces; a word longer than the line stands alone.
    std::u16string line;
    size_t pos = 0;
    // The test includes pos equal to the size, so a trailing space yields one last empty word and
    // is kept on the line. After the last word pos is size + 1, which ends the loop.
    while (pos <= paragraph.size()) {
      size_t end = paragraph.find(u' ', pos);
      if (end == std::u16string::npos) end = paragraph.size();
      std::u16string word = paragraph.substr(pos, end - pos);
      std::u16string candidate = line.empty() ? word : line + u' ' + word;
      // In a width that holds seven equal characters, "one two three" becomes "one two" and
      // "three". The test for an empty line keeps an overlong first word from pushing a blank line
      // ahead of itself.
      if (!line.empty() && measure(candidate) > layout.Width) {
        result.lines.push_back({line, measure(line)});
        line = word;
      } else {
        line = candidate;
      }
      pos = end + 1;
    }
    result.lines.push_back({line, measure(line)});
  }
  double widest = 0;
  for (const Line& l : result.lines) widest = std::max(widest, l.width);
  double height = result.lines.size() * result.metrics.Height();
  // With start 10, room 100 and extent 40, Center gives 40 and Far 70. Unbounded, the text is
  // centred on the start or ends at it: -10 and -30. Text larger than its room gets a negative
  // shift and sticks out before the start.
  auto place = [](StringAlignment a, double start, double room, double extent, bool bounded) {
    if (a == StringAlignment::Near) return start;
    double shift = bounded ? room - extent : -extent;
    return a == StringAlignment::Center ? start + shift / 2 : start + shift;
  };
  bool boundedX = !pointOrigin && layout.Width > 0;
  bool boundedY = !pointOrigin && layout.Height > 0;
  double left = place(f.GetAlignment(), layout.X, layout.Width, widest, boundedX);
  double top = place(f.GetLineAlignment(), layout.Y, layout.Height, height, boundedY);
  // The box encloses the text, not the layout rectangle, and can be larger than it when a word is
  // too wide or there are too many lines.
  result.box = {left, top, left + widest, top + height};
  return result;
}

// The result is the placed box, so its X and Y already include the alignment and may differ from
// the layout's corner.
RectF Graphics::MeasureString(std::u16string_view text, const Font& font, const RectF& layout,
                              const StringFormat* format) const {
  Layout l = LayOut(text, font, layout, false, format);
  return RectF{float(l.box.left), float(l.box.top), float(l.box.Width()), float(l.box.Height())};
}

RectF Graphics::MeasureString(std::u16string_view text, const Font& font, PointF origin,
                              const StringFormat* format) const {
  Layout l = LayOut(text, font, RectF{origin.X, origin.Y, 0, 0}, true, format);
  return RectF{float(l.box.left), float(l.box.top), float(l.box.Width()), float(l.box.Height())};
}

void Graphics::DrawLayout(const Layout& layout, const StringFormat* format, const Brush& brush) {
  if (brush.GetType() == BrushType::Null || brush.GetColor().GetA() == 0) return;
  StringFormat defaults;
  StringAlignment alignment = (format ? *format : defaults).GetAlignment();
  DrawContext context = Context();
  double y = layout.box.top;
  for (const Line& line : layout.lines) {
    if (!line.text.empty()) {
      TextRun run;
      run.font = layout.font;
      run.text = line.text;
      run.ascent = layout.metrics.ascent;
      run.color = brush.GetColor();
      double x = layout.box.left;
      if (alignment == StringAlignment::Center)
        x += (layout.box.Width() - line.width) / 2;
      else if (alignment == StringAlignment::Far)
        x += layout.box.Width() - line.width;
      run.origin = {x, y};
      m_surface.Text(run, context);
    }
    // Outside the test for empty text, so a blank line still takes up its height.
    y += layout.metrics.Height();
  }
}

void Graphics::DrawString(std::u16string_view text, const Font& font, const RectF& layout, const StringFormat* format,
                          const Brush& brush) {
  bool clip =
      layout.Width > 0 && layout.Height > 0 && !(format && (format->GetFormatFlags() & StringFormatFlagsNoClip));
  std::optional<RectD> saved = m_state.clip;
  // Must come before DrawLayout, which reads the clip into its context. The clip applies only when
  // the rectangle has both a width and a height, and the saved one is put back afterwards so that
  // the caller's clip is unchanged.
  if (clip) IntersectClip(layout);
  DrawLayout(LayOut(text, font, layout, false, format), format, brush);
  m_state.clip = saved;
}

void Graphics::DrawString(std::u16string_view text, const Font& font, PointF origin, const StringFormat* format,
                          const Brush& brush) {
  // The zero-sized rectangle only carries the origin; no clip is added for text drawn at a point.
  DrawLayout(LayOut(text, font, RectF{origin.X, origin.Y, 0, 0}, true, format), format, brush);
}

}  // namespace gfx
