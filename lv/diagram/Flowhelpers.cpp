#include "lv/diagram/Flowhelpers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <numbers>
#include <sstream>

#include "platform/base/Ascii.h"
#include "platform/base/Saturate.h"
#include "platform/base/TextMetrics.h"
#include "platform/base/Utf.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Matrix.h"
#include "platform/gfx/QtSurface.h"
#include "platform/text/RichLayout.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/RichEdit.h"

void TPolygon::SetPoints(const TPoint* points, int count) {
  m_boundsKnown = false;
  if (!points || count <= 0) {
    m_points.clear();
    return;
  }
  m_points.assign(points, points + count);
}

void TPolygon::Offset(int dx, int dy) {
  m_boundsKnown = false;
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

namespace {

// Whether the point lies on the segment a-b, past a and at most at b.
bool OnSegmentPastStart(TPoint a, TPoint b, TPoint point) {
  const long long dx = static_cast<long long>(b.X) - a.X, dy = static_cast<long long>(b.Y) - a.Y;
  const long long vx = static_cast<long long>(point.X) - a.X, vy = static_cast<long long>(point.Y) - a.Y;
  if (dx * vy - dy * vx != 0) return false;
  const long long along = dx * vx + dy * vy;
  return along > 0 && along <= dx * dx + dy * dy;
}

}  // namespace

// A segment that meets the outline only at one of its corners crosses it there.
bool IntersectSegmentWithPolygon(TPoint a, TPoint b, const TPoint* points, int count, TPoint& crossing) {
  if (!points || count < 2) return false;
  for (int i = 0; i + 1 < count; ++i)
    if (SegmentsIntersect(a, b, points[i], points[i + 1], crossing)) return true;
  if (SegmentsIntersect(a, b, points[0], points[count - 1], crossing)) return true;
  // Through a corner that starts both of its edges (a diamond's left point, met by a
  // connector along the middle) no edge counts the crossing: the corner is it.
  for (int i = 0; i < count; ++i)
    if (OnSegmentPastStart(a, b, points[i])) {
      crossing = points[i];
      return true;
    }
  return false;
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

const TRect& TPolygon::Bounds() const {
  if (m_boundsKnown) return m_bounds;
  TRect r{INT_MAX, INT_MAX, 0, 0};
  for (const TPoint& p : m_points) {
    r.Left = std::min(r.Left, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X);
    r.Bottom = std::max(r.Bottom, p.Y);
  }
  m_bounds = r;
  m_boundsKnown = true;
  return m_bounds;
}

TRect GetPolygonBounds(const TPolygon& polygon) { return polygon.Bounds(); }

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

TRect UnionOf(const TRect& a, const TRect& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

// ---------------------------------------------------------------------------------------
// Rich text through streams

namespace {

// The rest of the stream; false when reading failed, also by an exception of its buffer.
bool ReadRest(std::istream& stream, std::string& bytes) {
  try {
    bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    stream.setstate(std::ios_base::badbit);
    return false;
  }
  return !stream.bad();
}

}  // namespace

bool StreamInRichText(vcl::TCustomRichEdit* edit, std::istream& stream) {
  if (!edit) return false;
  const std::istream::pos_type start = stream.tellg();
  std::string bytes;
  if (ReadRest(stream, bytes) && edit->SetRtfText(bytes)) return true;
  // The same bytes again, as plain text.
  stream.clear();
  if (start != std::istream::pos_type(-1)) stream.seekg(start);
  if (!stream || !ReadRest(stream, bytes)) return false;
  edit->Editor().SetPlainText(platform::FromUtf8(bytes));
  return true;
}

bool StreamOutRichText(vcl::TCustomRichEdit* edit, std::ostream& stream) {
  if (!edit) return false;
  stream << edit->RtfText();
  stream.flush();
  return static_cast<bool>(stream);
}

void LoadRichEditText(std::string_view text, vcl::TCustomRichEdit* edit) {
  if (!edit) return;
  // A read replaces the whole text: only an empty one is set as such.
  if (text.empty()) return edit->Editor().SetPlainText(u"");
  // What StreamInRichText makes of a stream of the text, without the stream and its copies:
  // every shape of a chart being read comes this way.
  if (!edit->SetRtfText(text)) edit->Editor().SetPlainText(platform::FromUtf8(text));
}

std::string GetRichEditText(vcl::TCustomRichEdit* edit) {
  if (!edit) return {};
  std::stringstream stream;
  StreamOutRichText(edit, stream);
  return stream.str();
}

// ---------------------------------------------------------------------------------------
// Header and footer text

// Each part runs from its marker to the next marker present after it, else to the end, in
// whatever order the markers stand (a hand-made or foreign text): no part is printed twice
// and no marker as text.
THeaderFooterParts SplitHeaderFooterText(std::u16string_view text) {
  constexpr size_t kMarker = 4;
  constexpr size_t npos = std::u16string_view::npos;
  const size_t marks[] = {text.find(u"&[l]"), text.find(u"&[c]"), text.find(u"&[r]")};
  auto Part = [&](size_t from) -> std::u16string {
    if (from == npos) return {};
    size_t to = text.size();
    for (size_t mark : marks)
      if (mark != npos && mark > from) to = std::min(to, mark);
    return std::u16string(text.substr(from + kMarker, to - (from + kMarker)));
  };
  THeaderFooterParts parts;
  parts.left = Part(marks[0]);
  parts.centre = Part(marks[1]);
  parts.right = Part(marks[2]);
  return parts;
}

void ReplaceHeaderFooterFields(vcl::TCustomRichEdit* edit, const vcl::TStrings& fields) {
  if (!edit) return;
  for (int i = 0; i < fields.Count(); ++i) {
    const std::u16string name = fields.Names(i);
    if (name.empty()) continue;
    const std::u16string key = u"&[" + platform::AsciiLower(name) + u"]";
    const std::u16string value = fields.Values(name);
    for (int from = 0;;) {
      const int found = edit->FindText(key, from, -1, {});
      if (found < 0) break;
      edit->SetSelStart(found);
      edit->SetSelLength(static_cast<int>(key.size()));
      edit->SetSelText(value);
      from = found + static_cast<int>(value.size());
    }
  }
}

// ---------------------------------------------------------------------------------------
// Bitmaps

namespace {

constexpr int kTwipsPerInch = 1440;
// Bitmaps of rendered text are this many pixels taller than the text, as its last line's
// descent may reach below the measured rectangle.
constexpr int kRenderSlack = 5;

int PixelsToTwipsAt(int pixels, int dpi) { return static_cast<int>(int64_t(pixels) * kTwipsPerInch / dpi); }
int TwipsToPixelsAt(int twips, int dpi) { return static_cast<int>(int64_t(twips) * dpi / kTwipsPerInch); }

// The edit's whole content in screen pixels: its width, and the taller of its height and
// the laid-out text (the range of its vertical scroll bar).
TRect WholeContent(vcl::TCustomRichEdit& edit, const gfx::Surface& reference) {
  const int dpiX = platform::ScreenDpiX(), dpiY = platform::ScreenDpiY();
  constexpr int kUnitsPerInch = 96;
  const int width = edit.Width() * dpiX / kUnitsPerInch;
  const rtf::TwipsRect needed = edit.Editor().RequiredRect(reference, PixelsToTwipsAt(width, dpiX));
  const int height = std::max(edit.Height() * dpiY / kUnitsPerInch, TwipsToPixelsAt(needed.Height(), dpiY));
  return {0, 0, width, height};
}

}  // namespace

void RenderRichEditToBitmap(vcl::TCustomRichEdit* edit, TRect& rect, vcl::TBitmap* bitmap) {
  if (!edit || !bitmap) return;
  const int dpiX = platform::ScreenDpiX(), dpiY = platform::ScreenDpiY();
  const gfx::RecordingSurface reference(gfx::DeviceInfo::Plain(1, 1, dpiX, dpiY), gfx::TextMetricsKind::Font);
  TRect pixels = rect == TRect{0, 0, 0, 0} ? WholeContent(*edit, reference) : rect;
  rtf::FormatRequest request;
  request.rect = {PixelsToTwipsAt(pixels.Left, dpiX), PixelsToTwipsAt(pixels.Top, dpiY),
                  PixelsToTwipsAt(pixels.Right, dpiX), PixelsToTwipsAt(pixels.Bottom, dpiY)};
  request.page = request.rect;
  rtf::RichLayout layout(reference);
  const rtf::FormatResult result = layout.Format(edit->Editor().Text(), request);
  rect = {result.used.left, result.used.top, result.used.right, result.used.bottom};

  const int width = TwipsToPixelsAt(rect.Width(), dpiX);
  const int height = TwipsToPixelsAt(rect.Height(), dpiY) + kRenderSlack;
  gfx::ImageSurface surface(std::max(width, 1), std::max(height, 1), gfx::Color(255, 255, 255), dpiX);
  layout.Render(surface, 0, 0);
  bitmap->SetPixelFormat(vcl::pf24bit);
  bitmap->SetTransparent(true);
  bitmap->SetSize(width, height);
  if (width > 0 && height > 0) bitmap->Canvas().Handle()->BitBlt(0, 0, width, height, surface.ToBitmap(), 0, 0);
}

void StretchBitmapToCanvas(vcl::TCanvas* canvas, const TRect& destination, vcl::TBitmap* bitmap, const TRect& source) {
  if (!canvas || !bitmap || !canvas->HandleAllocated()) return;
  gfx::DeviceContext& dc = *canvas->Handle();
  const gfx::Bitmap pixels = bitmap->Image();
  if (pixels.IsNull()) return;
  const gfx::Rect to{destination.Left, destination.Top, destination.Right, destination.Bottom};
  const gfx::Rect from{source.Left, source.Top, source.Right, source.Bottom};
  dc.SetStretchBltMode(gfx::COLORONCOLOR);
  // Transparent: the white background leaves what lies under it, as ANDing it would.
  if (bitmap->Transparent())
    dc.TransparentBlt(to, pixels, from, gfx::RGB(255, 255, 255));
  else
    dc.StretchBlt(to, pixels, from);
}

TCanvasDCReset::TCanvasDCReset(vcl::TCanvas* canvas) : m_canvas(canvas) {
  if (!canvas || !canvas->HandleAllocated()) return;
  const gfx::DeviceContext& dc = *canvas->Handle();
  m_mapMode = dc.GetMapMode();
  m_windowExt = dc.GetWindowExt();
  m_viewportExt = dc.GetViewportExt();
  m_windowOrg = dc.GetWindowOrg();
  m_viewportOrg = dc.GetViewportOrg();
  m_saved = true;
}

TCanvasDCReset::~TCanvasDCReset() {
  if (!m_saved || !m_canvas->HandleAllocated()) return;
  gfx::DeviceContext& dc = *m_canvas->Handle();
  dc.SetMapMode(m_mapMode);
  dc.SetWindowExtEx(m_windowExt.cx, m_windowExt.cy);
  dc.SetViewportExtEx(m_viewportExt.cx, m_viewportExt.cy);
  dc.SetWindowOrgEx(m_windowOrg.x, m_windowOrg.y);
  dc.SetViewportOrgEx(m_viewportOrg.x, m_viewportOrg.y);
}
