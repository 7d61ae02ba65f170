/*
 * Implements GDI-style drawing on a Surface: calls take logical coordinates, the current mapping
 * turns them into device coordinates, and the surface fills, strokes and draws text and images.
 * Shape calls meet in Paint, which applies the selected pen, brush, fill mode and clip; Rectangle
 * and Ellipse get there through PaintBox. Text and bitmaps bypass Paint and go to the surface in
 * logical units with a transform. The setters and Select calls only change m_state, which later
 * drawing calls read, so their order matters. The clip is held in device pixels, the current
 * position in logical units.
 */
#include "platform/gfx/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gfx/Font.h"

namespace gfx {

namespace {

// Flattening tolerance of curves in device pixels.
constexpr double kDeviceFlatness = 0.25;

Figure RectangleFigure(double l, double t, double r, double b) {
  return Figure{{{l, t}, {r, t}, {r, b}, {l, b}}, true};
}

// Out-of-range hatch numbers go to the nearest valid one, so 9 becomes DiagonalCross. The cast
// works because HatchStyle is numbered like the HS_* constants.
HatchStyle HatchOf(int hatch) { return static_cast<HatchStyle>(std::clamp(hatch, HS_HORIZONTAL, HS_DIAGCROSS)); }

}  // namespace

// Lengths alternate between dash and gap, so PS_DASH repeats every 24 pixels. Solid, inside-frame
// and unknown styles give an empty pattern, which means an unbroken line. Paint asks for it only
// with one-pixel pens.
std::vector<float> GdiDashPattern(int penStyle) {
  switch (penStyle) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

DeviceContext::DeviceContext(Surface& surface) : m_surface(surface) {
  const DeviceInfo& info = surface.Info();
  m_state.mapping = DeviceMapping(info.dpiX, info.dpiY);
}

// Sizes in millimetres are derived from pixels and dpi: 960 pixels at 96 dpi are 10 inches, so
// 254. The physical page values are reported for printers only, and an unknown index gives 0.
int DeviceContext::GetDeviceCaps(int index) const {
  const DeviceInfo& info = m_surface.Info();
  switch (index) {
    case HORZRES: return info.width;
    case VERTRES: return info.height;
    case LOGPIXELSX: return info.dpiX;
    case LOGPIXELSY: return info.dpiY;
    case HORZSIZE: return static_cast<int>(std::lround(info.width * 25.4 / info.dpiX));
    case VERTSIZE: return static_cast<int>(std::lround(info.height * 25.4 / info.dpiY));
    case PHYSICALWIDTH: return info.printer ? info.physicalWidth : 0;
    case PHYSICALHEIGHT: return info.printer ? info.physicalHeight : 0;
    case PHYSICALOFFSETX: return info.printer ? info.offsetX : 0;
    case PHYSICALOFFSETY: return info.printer ? info.offsetY : 0;
    default: return 0;
  }
}

// The old origin is read before the new one is stored, and a null pointer skips it. The other
// origin and extent setters follow the same order.
bool DeviceContext::SetWindowOrgEx(int x, int y, Point* previous) {
  if (previous) *previous = m_state.mapping.WindowOrg();
  m_state.mapping.SetWindowOrg({x, y});
  return true;
}

bool DeviceContext::SetViewportOrgEx(int x, int y, Point* previous) {
  if (previous) *previous = m_state.mapping.ViewportOrg();
  m_state.mapping.SetViewportOrg({x, y});
  return true;
}

bool DeviceContext::OffsetViewportOrgEx(int dx, int dy, Point* previous) {
  if (previous) *previous = m_state.mapping.ViewportOrg();
  m_state.mapping.OffsetViewportOrg(dx, dy);
  return true;
}

// The result is the mapping's own answer to the new extent; the previous extent is handed out even
// if that answer is false.
bool DeviceContext::SetWindowExtEx(int cx, int cy, Size* previous) {
  if (previous) *previous = m_state.mapping.WindowExt();
  return m_state.mapping.SetWindowExt({cx, cy});
}

bool DeviceContext::SetViewportExtEx(int cx, int cy, Size* previous) {
  if (previous) *previous = m_state.mapping.ViewportExt();
  return m_state.mapping.SetViewportExt({cx, cy});
}

void DeviceContext::LPtoDP(Point* points, int count) const {
  for (int i = 0; i < count; ++i) points[i] = m_state.mapping.LPtoDP(points[i]);
}

void DeviceContext::DPtoLP(Point* points, int count) const {
  for (int i = 0; i < count; ++i) points[i] = m_state.mapping.DPtoLP(points[i]);
}

// The logical box is converted to device pixels before it is stored, so later mapping changes do
// not move the clip. An existing clip can only shrink here; SelectClipRgn is the way to widen or
// remove it.
int DeviceContext::IntersectClipRect(int left, int top, int right, int bottom) {
  RectD device = m_state.mapping.ToDevice().MapBounds({double(left), double(top), double(right), double(bottom)});
  m_state.clip = m_state.clip ? m_state.clip->Intersect(device) : device.Intersect(device);
  return m_state.clip->IsEmpty() ? NULLREGION : SIMPLEREGION;
}

// Replaces the clip instead of narrowing it, and takes device pixels, so the mapping plays no
// part. Null removes the clip.
int DeviceContext::SelectClipRgn(const Rect* deviceRect) {
  if (!deviceRect) {
    m_state.clip.reset();
    return SIMPLEREGION;
  }
  RectD r{double(deviceRect->left), double(deviceRect->top), double(deviceRect->right), double(deviceRect->bottom)};
  m_state.clip = r.Intersect(r);
  return m_state.clip->IsEmpty() ? NULLREGION : SIMPLEREGION;
}

// Without a clip the whole surface counts. The box is mapped back to logical units and rounded
// outwards, so that it covers the clip entirely: edges at 2.3 and 7.1 become 2 and 8. If the
// mapping cannot be inverted, the output is left unwritten; for an empty clip it is still filled
// in.
int DeviceContext::GetClipBox(Rect* logical) const {
  const DeviceInfo& info = m_surface.Info();
  RectD device = m_state.clip.value_or(RectD{0, 0, double(info.width), double(info.height)});
  Matrix back = m_state.mapping.ToDevice();
  if (!back.Invert()) return ERROR_REGION;
  RectD r = back.MapBounds(device);
  *logical = {static_cast<int32_t>(std::floor(r.left)), static_cast<int32_t>(std::floor(r.top)),
              static_cast<int32_t>(std::ceil(r.right)), static_cast<int32_t>(std::ceil(r.bottom))};
  return device.IsEmpty() ? NULLREGION : SIMPLEREGION;
}

// Each of these returns the value it replaces, so a caller can restore it later by passing it
// back, as FillRect does with the brush and the pen.
LogPen DeviceContext::SelectPen(const LogPen& pen) { return std::exchange(m_state.pen, pen); }
LogBrush DeviceContext::SelectBrush(const LogBrush& brush) { return std::exchange(m_state.brush, brush); }
LogFont DeviceContext::SelectFont(const LogFont& font) { return std::exchange(m_state.font, font); }
COLORREF DeviceContext::SetTextColor(COLORREF color) { return std::exchange(m_state.textColor, color); }
COLORREF DeviceContext::SetBkColor(COLORREF color) { return std::exchange(m_state.bkColor, color); }
int DeviceContext::SetBkMode(int mode) { return std::exchange(m_state.bkMode, mode); }
int DeviceContext::SetTextAlign(int align) { return std::exchange(m_state.textAlign, align); }
int DeviceContext::SetStretchBltMode(int mode) { return std::exchange(m_state.stretchMode, mode); }
int DeviceContext::SetPolyFillMode(int mode) { return std::exchange(m_state.polyFillMode, mode); }

void DeviceContext::DrawElement(const ElementInfo& element, const ElementPainter& painter) {
  m_surface.Element(element, painter, Context());
}

// Pairs the mapping with the clip for calls that pass logical coordinates. Paint must not use it:
// its figures are already in device pixels and would be mapped twice.
DrawContext DeviceContext::Context() const {
  DrawContext context;
  context.toDevice = m_state.mapping.ToDevice();
  context.clip = m_state.clip;
  return context;
}

PointD DeviceContext::ToDevicePixel(int x, int y) const {
  return DevicePoint(m_state.mapping.ToDevice(), {double(x), double(y)}, EdgeRule::Gdi);
}

RectD DeviceContext::ToDeviceBox(int left, int top, int right, int bottom) const {
  return DeviceBox(m_state.mapping.ToDevice(), {double(left), double(top), double(right), double(bottom)},
                   EdgeRule::Gdi);
}

// Scales the logical width and never goes below one pixel: width 0 gives 1, and width 2 at a scale
// of 3 gives 6. Paint relies on this minimum to tell thin pens from wide ones.
double DeviceContext::PenDeviceWidth() const {
  return std::max(1.0, m_state.pen.width * m_state.mapping.ToDevice().LinearScale());
}

// Fills first and strokes second, so that the pen lies over the edge of the fill. An empty list
// skips its half: lines pass no fill and FillRect passes no outline.
void DeviceContext::Paint(const Figures& fill, const Figures& outline) {
  // Shapes arrive on whole device pixels (EdgeRule::Gdi): the back end takes them as they
  // are, so its pixels and a recording's figures agree.
  DrawContext context;
  context.clip = m_state.clip;
  const DeviceInfo& info = m_surface.Info();
  const LogBrush& brush = m_state.brush;
  if (!fill.empty() && brush.style != BS_NULL) {
    FillStyle style;
    style.color = Color::FromCOLORREF(brush.color);
    if (brush.style == BS_HATCHED) {
      style.type = BrushType::Hatch;
      style.hatch = HatchOf(brush.hatch);
      // In transparent mode the background keeps its colour but gets alpha 0, so what was drawn
      // before shows between the hatch lines.
      style.background =
          m_state.bkMode == OPAQUE ? Color::FromCOLORREF(m_state.bkColor) : Color::FromCOLORREF(m_state.bkColor, 0);
      style.hatchScale = HatchScale(info.dpiX, info.printer);
    }
    m_surface.Fill(fill, m_state.polyFillMode == WINDING ? FillMode::Winding : FillMode::Alternate, style, context);
  }
  const LogPen& pen = m_state.pen;
  if (outline.empty() || pen.style == PS_NULL) return;
  StrokeStyle style;
  style.color = Color::FromCOLORREF(pen.color);
  style.width = style.deviceWidth = PenDeviceWidth();
  // Wide pens are stroked solid with round ends and corners: the dash pattern is not set on this
  // branch, so PS_DASH and its relatives affect one-pixel pens only.
  if (style.deviceWidth > 1.0) {
    style.cap = LineCap::Round;
    style.join = LineJoin::Round;
    m_surface.Stroke(outline, style, context);
    return;
  }
  // One-pixel pens: the pixels themselves, cut into GDI's dashes and without the end
  // points, drawn with square ends that light the first and the last of them.
  style.dashPattern = GdiDashPattern(pen.style);
  Figures pixels = GdiThinStroke(outline, style.dashPattern);
  style.cap = LineCap::Square;
  style.join = LineJoin::Miter;
  if (!pixels.empty()) m_surface.Stroke(pixels, style, context);
}

// Draws a rectangle or an ellipse into a box given in device pixels. An empty box draws nothing,
// not even an outline.
void DeviceContext::PaintBox(const RectD& box, bool ellipse) {
  if (box.IsEmpty()) return;
  // The outline runs on the last pixels inside the box; an inside-frame pen wider than a
  // pixel moves in further, so that all of its width stays inside.
  RectD outline = OutlineBox(box, EdgeRule::Gdi);
  double width = PenDeviceWidth();
  if (m_state.pen.style == PS_INSIDEFRAME && width > 1) {
    // The inset is capped at half the box, so that the outline cannot turn inside out. For a 10 x
    // 4 box and a pen 6 wide it is min(3, 5, 2) = 2, which collapses the outline to a line through
    // the middle.
    double half = std::min({width / 2, box.Width() / 2, box.Height() / 2});
    outline = {box.left + half, box.top + half, box.right - half, box.bottom - half};
  }
  Figures figures;
  if (ellipse) {
    GraphicsPath path;
    // The curve is built from the outline, not the box, and then flattened to line segments, since
    // Paint takes figures only.
    path.AddEllipse(RectF{float(outline.left), float(outline.top), float(outline.Width()), float(outline.Height())});
    figures = path.ToFigures(kDeviceFlatness);
  } else {
    figures = {RectangleFigure(outline.left, outline.top, outline.right, outline.bottom)};
  }
  // A rectangle's fill covers the whole box; under a pen it ends on the outline's last
  // pixels, so that fill and outline follow the same right-and-bottom rule and no player
  // of a metafile draws the fill past the outline. An ellipse is filled inside its
  // outline: the outline's coordinates name pixels, the fill's are areas, whose pixel
  // centres lie half a pixel further on.
  const RectD& filled = m_state.pen.style == PS_NULL ? box : outline;
  Figures fill{RectangleFigure(filled.left, filled.top, filled.right, filled.bottom)};
  // Replaces the rectangular fill made just above; the stroke below still gets the unshifted
  // figures.
  if (ellipse) fill = MapFigures(figures, Matrix(1, 0, 0, 1, 0.5, 0.5));
  Paint(fill, figures);
}

// The position is stored unmapped, so a mapping change before the next LineTo also moves the point
// where that line starts.
bool DeviceContext::MoveToEx(int x, int y, Point* previous) {
  if (previous) *previous = m_state.position;
  m_state.position = {x, y};
  return true;
}

// The segment has to be built before the position is overwritten, as it starts from the old one.
// The position moves on even when the pen is PS_NULL and nothing is drawn.
bool DeviceContext::LineTo(int x, int y) {
  Figures figures{Figure{{ToDevicePixel(m_state.position.x, m_state.position.y), ToDevicePixel(x, y)}, false}};
  m_state.position = {x, y};
  Paint({}, figures);
  return true;
}

bool DeviceContext::Rectangle(int left, int top, int right, int bottom) {
  PaintBox(ToDeviceBox(left, top, right, bottom), false);
  return true;
}

bool DeviceContext::Ellipse(int left, int top, int right, int bottom) {
  PaintBox(ToDeviceBox(left, top, right, bottom), true);
  return true;
}

Figure DeviceContext::DeviceFigure(const Point* points, int count, bool closed) const {
  Figure figure;
  figure.closed = closed;
  for (int i = 0; i < count; ++i) figure.points.push_back(ToDevicePixel(points[i].x, points[i].y));
  return figure;
}

// The same figure serves as fill and outline. Two points are enough: they enclose no area, but the
// pen still draws the line.
bool DeviceContext::Polygon(const Point* points, int count) {
  if (!points || count < 2) return false;
  Figures figures{DeviceFigure(points, count, true)};
  Paint(figures, figures);
  return true;
}

bool DeviceContext::PolyPolygon(const Point* points, const int* counts, int polygons) {
  if (!points || !counts || polygons < 1) return false;
  Figures figures;
  for (int i = 0; i < polygons; ++i) {
    if (counts[i] >= 2) figures.push_back(DeviceFigure(points, counts[i], true));
    // Moves on past skipped polygons too, or the following ones would start at the wrong point.
    // With counts 3, 1, 4 they start at points 0, 3 and 4, and the single point is left out. A
    // negative count does not step backwards.
    points += std::max(0, counts[i]);
  }
  if (figures.empty()) return false;
  // All polygons go into one call, so the fill mode works across them: with alternate filling, one
  // inside another leaves a hole.
  Paint(figures, figures);
  return true;
}

// Open and without a fill, so the brush has no effect. Unlike LineTo it neither reads nor moves
// the current position.
bool DeviceContext::Polyline(const Point* points, int count) {
  if (!points || count < 2) return false;
  Paint({}, {DeviceFigure(points, count, false)});
  return true;
}

bool DeviceContext::FillRect(const Rect& rect, const LogBrush& brush) {
  RectD box = ToDeviceBox(rect.left, rect.top, rect.right, rect.bottom);
  if (box.IsEmpty()) return true;
  // Paint takes its brush from the state, so the given one is selected for this call and the
  // caller's own brush and pen are put back afterwards.
  LogBrush saved = SelectBrush(brush);
  LogPen pen = SelectPen(LogPen{PS_NULL, 0, 0});
  Paint({RectangleFigure(box.left, box.top, box.right, box.bottom)}, {});
  SelectPen(pen);
  SelectBrush(saved);
  return true;
}

// Turns the selected LogFont into a font with an em size in logical units. Family and style are
// set first because the positive-height case measures the font. A weight of 600 or more counts as
// bold.
TextFont DeviceContext::ResolvedFont() const {
  const LogFont& lf = m_state.font;
  TextFont font;
  font.family = lf.faceName;
  font.resolved = FontFamily(lf.faceName).Resolved();
  font.style = (lf.weight >= 600 ? FontStyleBold : 0) | (lf.italic ? FontStyleItalic : 0) |
               (lf.underline ? FontStyleUnderline : 0) | (lf.strikeOut ? FontStyleStrikeout : 0);
  if (lf.height < 0) {
    font.emSize = -lf.height;
  } else if (lf.height > 0) {
    // A positive height means the whole cell, not the em. The cell is measured at em size 1 and
    // the height divided by it: if the cell is 1.2, a height of 24 gives an em size of 20. Without
    // a usable measurement the height itself is taken.
    font.emSize = 1;
    double cell = m_surface.MeasureText(font, {}).Height();
    font.emSize = cell > 0 ? lf.height / cell : lf.height;
  } else {
    // Height 0 selects 12 points. At 96 dpi that is 16 device pixels, and dividing by the vertical
    // scale gives logical units: 8 at a scale of 2. A scale of 0 is replaced by 1 to avoid
    // dividing by zero.
    double scale = std::fabs(m_state.mapping.ToDevice().Elements()[3]);
    font.emSize = 12.0 * m_state.mapping.DpiY() / 72.0 / (scale > 0 ? scale : 1);
  }
  return font;
}

Size DeviceContext::GetTextExtentPoint(std::u16string_view text) const {
  TextExtent extent = m_surface.MeasureText(ResolvedFont(), text);
  return {static_cast<int32_t>(std::lround(extent.width)), static_cast<int32_t>(std::lround(extent.Height()))};
}

// Measures with the same resolved font as TextOut, so that the stops match the drawn text.
// Positions are in logical units from the start of the text, each rounded to a whole number.
std::vector<DeviceContext::CaretStop> DeviceContext::GetCaretStops(std::u16string_view text) const {
  std::vector<TextBoundary> boundaries;
  m_surface.MeasureBoundaries(ResolvedFont(), text, boundaries);
  std::vector<CaretStop> stops;
  stops.reserve(boundaries.size());
  for (const TextBoundary& b : boundaries)
    stops.push_back({static_cast<int>(b.offset), static_cast<int>(std::lround(b.before))});
  return stops;
}

// Places the text in two steps: the alignment gives an offset from the reference point in logical
// units, then a transform of its own scales, turns and moves the run to that point on the device.
bool DeviceContext::TextOut(int x, int y, std::u16string_view text) {
  if (text.empty()) return true;
  TextRun run;
  run.font = ResolvedFont();
  run.text = std::u16string(text);
  run.color = Color::FromCOLORREF(m_state.textColor);
  TextExtent extent = m_surface.MeasureText(run.font, text);
  run.ascent = extent.ascent;
  // Glyphs stand upright whatever the axes' directions: the run is laid out in unflipped
  // logical units from the reference point and turned by the escapement.
  double left = 0, top = 0;
  // The alignment values share bits: TA_CENTER is 6 and contains TA_RIGHT, which is 2. So the
  // field is masked out and compared as a whole; testing single bits would take centred text for
  // right-aligned. TA_BASELINE and TA_BOTTOM overlap in the same way below.
  int horizontal = m_state.textAlign & TA_CENTER;
  if (horizontal == TA_CENTER)
    left = -extent.width / 2;
  else if (horizontal == TA_RIGHT)
    left = -extent.width;
  int vertical = m_state.textAlign & TA_BASELINE;
  if (vertical == TA_BASELINE)
    top = -extent.ascent;
  else if (vertical == TA_BOTTOM)
    top = -extent.Height();
  run.origin = {left, top};

  const DeviceMapping& mapping = m_state.mapping;
  Matrix toDevice = mapping.ToDevice();
  const auto& m = toDevice.Elements();
  DrawContext context;
  context.clip = m_state.clip;
  // Only the size of the scale is kept. With an upward y axis the factor m[3] is negative and
  // would draw the glyphs upside down.
  context.toDevice = Matrix(std::fabs(m[0]), 0, 0, std::fabs(m[3]), 0, 0);
  // In floating point: a font read from a file may carry any escapement, INT_MIN included.
  context.toDevice.Rotate(-static_cast<double>(m_state.font.escapement) / 10.0, MatrixOrder::Append);
  // The reference point goes through the full mapping, signs and origins included. The move is
  // appended after scaling and rotation, so the run turns about this point. Escapement counts
  // tenths of a degree: 900 turns the run by -90.
  PointD at = toDevice.Map({double(x), double(y)});
  context.toDevice.Translate(at.x, at.y, MatrixOrder::Append);
  // The box behind the text is filled before the glyphs, or it would cover them. It uses the same
  // context, so it turns along with the escapement.
  if (m_state.bkMode == OPAQUE) {
    FillStyle background;
    background.color = Color::FromCOLORREF(m_state.bkColor);
    m_surface.Fill({RectangleFigure(left, top, left + extent.width, top + extent.Height())}, FillMode::Alternate,
                   background, context);
  }
  m_surface.Text(run, context);
  return true;
}

// Common path of the bitmap calls. The source is in bitmap pixels and the destination in logical
// units, which Context() maps to the device. A null bitmap or an empty source draws nothing and
// returns false.
bool DeviceContext::Blit(const Rect& destination, const Bitmap& bitmap, const Rect& source, Interpolation interpolation,
                         std::optional<Color> transparent) {
  if (bitmap.IsNull() || source.IsEmpty()) return false;
  ImageDraw draw;
  draw.source = {double(source.left), double(source.top), double(source.right), double(source.bottom)};
  draw.destination = {double(destination.left), double(destination.top), double(destination.right),
                      double(destination.bottom)};
  draw.interpolation = interpolation;
  draw.transparent = transparent;
  m_surface.Image(bitmap, draw, Context());
  return true;
}

bool DeviceContext::PlayPicture(const RecordingSurface& picture, const Rect& destination) {
  const DeviceInfo& frame = picture.Info();
  // Only a zero destination size is refused. A negative one passes and gives a negative scale
  // below, which mirrors the picture.
  if (frame.width <= 0 || frame.height <= 0 || destination.Width() == 0 || destination.Height() == 0) return false;
  Matrix toTarget(double(destination.Width()) / frame.width, 0, 0, double(destination.Height()) / frame.height,
                  destination.left, destination.top);
  // Appended, so a point goes from the picture's frame to logical units first and then to the
  // device. A frame 200 wide played into a width of 100 is scaled by 0.5 before the mapping
  // applies.
  toTarget.Multiply(m_state.mapping.ToDevice(), MatrixOrder::Append);
  picture.Replay(m_surface, toTarget, m_state.clip);
  return true;
}

// HALFTONE is the one mode that smooths; any other value takes the nearest pixel.
bool DeviceContext::StretchBlt(const Rect& destination, const Bitmap& bitmap, const Rect& source) {
  return Blit(destination, bitmap, source,
              m_state.stretchMode == HALFTONE ? Interpolation::Halftone : Interpolation::NearestNeighbor, std::nullopt);
}

// Nearest-neighbour sampling keeps the source colours unblended, so pixels of the transparent
// colour can still be matched exactly.
bool DeviceContext::TransparentBlt(const Rect& destination, const Bitmap& bitmap, const Rect& source,
                                   COLORREF transparent) {
  return Blit(destination, bitmap, source, Interpolation::NearestNeighbor, Color::FromCOLORREF(transparent));
}

// Width and height serve both sides, as logical units in the destination and as pixels in the
// bitmap. The copy is therefore one to one only under a mapping of scale 1; at scale 2, ten source
// pixels cover twenty on the device.
bool DeviceContext::BitBlt(int x, int y, int width, int height, const Bitmap& bitmap, int sourceX, int sourceY) {
  return Blit({x, y, x + width, y + height}, bitmap, {sourceX, sourceY, sourceX + width, sourceY + height},
              Interpolation::NearestNeighbor, std::nullopt);
}

}  // namespace gfx
