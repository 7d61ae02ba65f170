/*
 * Turns canvas calls into device context drawing, and reads, converts and writes the pictures such
 * a canvas can show. Pen, brush and font are plain values that Prepare selects into the context
 * just before a drawing step needs them, so changing one between two calls takes effect at the
 * next. A picture travels as a gfx::Bitmap: loading decodes bytes and hands them to SetImage,
 * while drawing and assigning ask the source for Image(). A bitmap whose canvas is in use keeps
 * its current pixels in a surface and copies them back on demand. TPicture owns one graphic and
 * passes its change notices on.
 */
#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/base/Ascii.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/FileOutput.h"
#include "platform/gfx/QtSurface.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/PeerGraphics.h"
#include "platform/vcl/Themes.h"

namespace vcl {

// ---------------------------------------------------------------------------------------
// Pens, brushes, the canvas

void TPen::Assign(const TPersistent& Source) {
  if (auto* pen = dynamic_cast<const TPen*>(&Source)) {
    m_color = pen->m_color;
    m_width = pen->m_width;
    m_style = pen->m_style;
    return;
  }
  TPersistent::Assign(Source);
}

void TBrush::SetColor(TColor color) {
  m_color = color;
  // A clear brush would paint nothing in the new colour. Callers that want both a colour and
  // bsClear must therefore set the style last.
  if (m_style == bsClear) m_style = bsSolid;
}

void TBrush::Assign(const TPersistent& Source) {
  if (auto* brush = dynamic_cast<const TBrush*>(&Source)) {
    m_color = brush->m_color;
    m_style = brush->m_style;
    return;
  }
  TPersistent::Assign(Source);
}

namespace {

// Text is measured on a surface of its own while a canvas is not attached.
gfx::RecordingSurface& MeasuringSurface() {
  // One surface, built at the first measurement and kept for the life of the program, serves the
  // unattached canvases that measure text.
  static gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(1, 1), gfx::TextMetricsKind::Font);
  return surface;
}

gfx::Point P(TPoint p) { return {p.X, p.Y}; }

std::vector<gfx::Point> Points(std::span<const TPoint> points) {
  std::vector<gfx::Point> out;
  out.reserve(points.size());
  for (TPoint p : points) out.push_back(P(p));
  return out;
}

int PenStyleOf(TPenStyle style) {
  switch (style) {
    case psDash: return gfx::PS_DASH;
    case psDot: return gfx::PS_DOT;
    case psDashDot: return gfx::PS_DASHDOT;
    case psDashDotDot: return gfx::PS_DASHDOTDOT;
    case psClear: return gfx::PS_NULL;
    case psInsideFrame: return gfx::PS_INSIDEFRAME;
    default: return gfx::PS_SOLID;
  }
}

gfx::LogBrush BrushOf(const TBrush& brush) {
  gfx::LogBrush b;
  b.color = ColorToRGB(brush.Color());
  switch (brush.Style()) {
    case bsSolid: b.style = gfx::BS_SOLID; break;
    case bsClear: b.style = gfx::BS_NULL; break;
    default:
      b.style = gfx::BS_HATCHED;
      // Hatch numbers count from zero at bsHorizontal, so bsCross, four places further on, gives
      // 4. The hatched styles must stay last and in this order in TBrushStyle.
      b.hatch = static_cast<int>(brush.Style()) - static_cast<int>(bsHorizontal);
      break;
  }
  return b;
}

}  // namespace

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

// The context refers to the surface, so the surface must outlive the attachment or Detach must
// come first. When the units differ from the device's resolution, the window and viewport extents
// set the ratio: 96 units on a 144 dpi device map 96 to 144, so one unit covers 1.5 pixels. When
// they agree the default mapping stays, one unit to a pixel.
void TCanvas::Attach(gfx::Surface& surface, int unitsPerInch) {
  m_dc = std::make_unique<gfx::DeviceContext>(surface);
  m_unitsPerInch = unitsPerInch > 0 ? unitsPerInch : 96;
  const gfx::DeviceInfo& info = surface.Info();
  if (m_unitsPerInch != info.dpiX || m_unitsPerInch != info.dpiY) {
    m_dc->SetMapMode(gfx::MM_ANISOTROPIC);
    m_dc->SetWindowExtEx(m_unitsPerInch, m_unitsPerInch);
    m_dc->SetViewportExtEx(info.dpiX, info.dpiY);
  }
}

// The canvas gets its own copy of the context, so later selections do not alter the caller's
// object. The units per inch are worked back from the horizontal scale: 144 dpi at 1.5 pixels a
// unit gives 96. The absolute value allows for a mirrored mapping, and a zero scale or a null
// context falls back to 96.
void TCanvas::SetHandle(const gfx::DeviceContext* dc) {
  m_dc = dc ? std::make_unique<gfx::DeviceContext>(*dc) : nullptr;
  // The logical units an inch of the device holds under the context's mapping.
  double scale = dc ? std::abs(dc->Mapping().ToDevice().Elements()[0]) : 0;
  m_unitsPerInch = scale > 0 ? int(std::lround(dc->GetDeviceCaps(gfx::LOGPIXELSX) / scale)) : 96;
}

// Unlike SetHandle with null, this keeps m_unitsPerInch, so text measured afterwards still comes
// out in the units of the last attachment.
void TCanvas::Detach() { m_dc.reset(); }

// Selects just the objects the coming call uses. Nothing is cached, so the context follows the
// canvas's pen, brush and font even after it was replaced or restored. Without a context it does
// nothing, which is why callers test m_dc again before they draw.
void TCanvas::Prepare(bool pen, bool brush, bool font) {
  if (!m_dc) return;
  if (pen) {
    gfx::LogPen p;
    p.style = PenStyleOf(m_pen.Style());
    // Widths are device pixels: one logical unit is more than a pixel above 96 dpi.
    int ppi = m_dc->GetDeviceCaps(gfx::LOGPIXELSX);
    // Converts device pixels back to logical units, which the mapping then enlarges again. A width
    // of 2 with 96 units an inch on a 192 dpi device becomes 1 unit, drawn 2 pixels wide. Widths 0
    // and 1 become 0, the thinnest line at whatever scale.
    p.width = m_pen.Width() <= 1 ? 0 : static_cast<int>(std::lround(double(m_pen.Width()) * m_unitsPerInch / ppi));
    p.color = ColorToRGB(m_pen.Color());
    m_dc->SelectPen(p);
  }
  if (brush) m_dc->SelectBrush(BrushOf(m_brush));
  if (font) {
    gfx::LogFont f;
    // Points are 1/72 inch, so 9 points at 96 units an inch give -12. The negative sign asks for
    // the height of the characters, not of the whole line cell.
    f.height = -static_cast<int32_t>(std::lround(m_font.Size() * double(m_unitsPerInch) / 72.0));
    f.weight = (m_font.Style() & fsBold) ? 700 : 400;
    f.italic = (m_font.Style() & fsItalic) != 0;
    f.underline = (m_font.Style() & fsUnderline) != 0;
    f.strikeOut = (m_font.Style() & fsStrikeOut) != 0;
    f.faceName = m_font.Name();
    m_dc->SelectFont(f);
    m_dc->SetTextColor(ColorToRGB(m_font.Color()));
    // The brush serves as the text background here: its colour is painted behind the glyphs unless
    // its style is bsClear.
    m_dc->SetBkMode(m_brush.Style() == bsClear ? gfx::TRANSPARENT : gfx::OPAQUE);
    m_dc->SetBkColor(ColorToRGB(m_brush.Color()));
  }
}

void TCanvas::MoveTo(int x, int y) {
  // The position is kept in the canvas as well, so a MoveTo made while unattached still counts for
  // a later LineTo.
  m_penPos = {x, y};
  if (m_dc) m_dc->MoveToEx(x, y);
}

void TCanvas::LineTo(int x, int y) {
  Prepare(/*pen=*/true, /*brush=*/false, /*font=*/false);
  if (m_dc) {
    // The context may have been attached or exchanged since the last move, so its own current
    // position cannot be relied on and is set again from m_penPos.
    m_dc->MoveToEx(m_penPos.X, m_penPos.Y);
    m_dc->LineTo(x, y);
  }
  m_penPos = {x, y};
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Prepare(/*pen=*/true, /*brush=*/true, /*font=*/false);
  if (m_dc) m_dc->Rectangle(x1, y1, x2, y2);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Prepare(/*pen=*/true, /*brush=*/true, /*font=*/false);
  if (m_dc) m_dc->Ellipse(x1, y1, x2, y2);
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  // Quarter ellipses of x3 by y3 in the corners, eight points each.
  double rx = std::min(std::abs(x3), std::abs(x2 - x1)) / 2.0, ry = std::min(std::abs(y3), std::abs(y2 - y1)) / 2.0;
  std::vector<TPoint> points;
  const double pi = 3.14159265358979323846;
  // Top right, top left, bottom left, bottom right: the order in which a growing angle passes
  // them. Another order would make the polygon cross itself.
  const double centres[4][2] = {{x2 - rx, y1 + ry}, {x1 + rx, y1 + ry}, {x1 + rx, y2 - ry}, {x2 - rx, y2 - ry}};
  for (int corner = 0; corner < 4; ++corner)
    for (int step = 0; step <= 8; ++step) {
      // Corner 0 runs from 0 degrees, the point (x2, y1 + ry), to 90 degrees, the point (x2 - rx,
      // y1). The sine is subtracted because y grows downwards. The straight sides come from the
      // polygon joining the end of one arc to the start of the next.
      double a = (corner * 90 + step * 90.0 / 8) * pi / 180;
      points.push_back({static_cast<int>(std::lround(centres[corner][0] + rx * std::cos(a))),
                        static_cast<int>(std::lround(centres[corner][1] - ry * std::sin(a)))});
    }
  Polygon(points);
}

void TCanvas::Polyline(std::span<const TPoint> points) {
  Prepare(/*pen=*/true, /*brush=*/false, /*font=*/false);
  if (m_dc && !points.empty()) {
    auto p = Points(points);
    m_dc->Polyline(p.data(), static_cast<int>(p.size()));
  }
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  Prepare(/*pen=*/true, /*brush=*/true, /*font=*/false);
  if (m_dc && !points.empty()) {
    auto p = Points(points);
    m_dc->Polygon(p.data(), static_cast<int>(p.size()));
  }
}

void TCanvas::FillRect(const TRect& r) {
  // The brush goes along with the call, so no Prepare is needed and the brush selected in the
  // context is not touched.
  if (m_dc) m_dc->FillRect({r.Left, r.Top, r.Right, r.Bottom}, BrushOf(m_brush));
}

void TCanvas::FrameRect(const TRect& r) {
  // An empty or reversed rectangle has no edges; without this test the strips below would be
  // painted outside it.
  if (!m_dc || r.Right <= r.Left || r.Bottom <= r.Top) return;
  gfx::LogBrush b = BrushOf(m_brush);
  m_dc->FillRect({r.Left, r.Top, r.Right, r.Top + 1}, b);
  m_dc->FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, b);
  m_dc->FillRect({r.Left, r.Top, r.Left + 1, r.Bottom}, b);
  m_dc->FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, b);
}

void TCanvas::TextOut(int x, int y, std::u16string_view text) {
  Prepare(/*pen=*/false, /*brush=*/false, /*font=*/true);
  if (m_dc) m_dc->TextOut(x, y, text);
}

void TCanvas::TextRect(const TRect& r, int x, int y, std::u16string_view text) {
  if (!m_dc) return;
  if (m_brush.Style() != bsClear) FillRect(r);
  // The saved state brings back the clip that was in force before. The restore also undoes the
  // font and colours TextOut selected, which does no harm because Prepare selects them anew for
  // the next text.
  m_dc->SaveDC();
  m_dc->IntersectClipRect(r.Left, r.Top, r.Right, r.Bottom);
  TextOut(x, y, text);
  m_dc->RestoreDC(-1);
}

// Without a context, a temporary canvas with the same font and units is attached to the measuring
// surface and asked instead. Being attached, it takes the first branch, so the recursion ends
// after one step. CaretStops works the same way, which keeps its positions in line with these
// widths.
TPoint TCanvas::TextExtent(std::u16string_view text) {
  if (m_dc) {
    Prepare(/*pen=*/false, /*brush=*/false, /*font=*/true);
    gfx::Size s = m_dc->GetTextExtentPoint(text);
    return {s.cx, s.cy};
  }
  TCanvas measuring;
  measuring.Font().Assign(m_font);
  measuring.Attach(MeasuringSurface(), m_unitsPerInch);
  return measuring.TextExtent(text);
}

int TCanvas::TextWidth(std::u16string_view text) { return TextExtent(text).X; }

std::vector<TCanvas::TCaretStop> TCanvas::CaretStops(std::u16string_view text) {
  if (m_dc) {
    Prepare(/*pen=*/false, /*brush=*/false, /*font=*/true);
    std::vector<TCaretStop> stops;
    for (const gfx::DeviceContext::CaretStop& s : m_dc->GetCaretStops(text)) stops.push_back({s.offset, s.x});
    return stops;
  }
  TCanvas measuring;
  measuring.Font().Assign(m_font);
  measuring.Attach(MeasuringSurface(), m_unitsPerInch);
  return measuring.CaretStops(text);
}
// Empty text still needs a line height, so a tall letter and one with a descender are measured in
// its place.
int TCanvas::TextHeight(std::u16string_view text) { return TextExtent(text.empty() ? u"Wg" : text).Y; }

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
  if (graphic.Empty()) return;
  StretchDraw(Bounds(x, y, graphic.Width(), graphic.Height()), graphic);
}

// The graphic is first offered the chance to draw itself as shapes, which stay sharp at any size.
// If it declines, its pixels are fetched once and scaled into the rectangle, leaving out the
// transparent colour when the graphic is marked transparent.
void TCanvas::StretchDraw(const TRect& r, const TGraphic& graphic) {
  if (!m_dc || graphic.Empty()) return;
  gfx::Rect destination{r.Left, r.Top, r.Right, r.Bottom};
  if (graphic.DrawShapes(*m_dc, destination)) return;
  gfx::Bitmap image = graphic.Image();
  gfx::Rect source{0, 0, image.Width(), image.Height()};
  if (graphic.Transparent())
    m_dc->TransparentBlt(destination, image, source, graphic.TransparentColorRGB());
  else
    m_dc->StretchBlt(destination, image, source);
}

TRect TCanvas::ClipRect() const {
  if (!m_dc) return {};
  gfx::Rect r;
  m_dc->GetClipBox(&r);
  return {r.left, r.top, r.right, r.bottom};
}

// Draws nested frames and leaves the caller's rect as the area inside them: (0, 0, 10, 10) with
// width 2 becomes (2, 2, 8, 8). It stops early once nothing is left to frame. The top and left
// strips end one unit short, so the top-right and bottom-left corners take the bottom colour.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
  TBrushStyle style = canvas.Brush().Style();
  TColor color = canvas.Brush().Color();
  for (int i = 0; i < width && rect.Right > rect.Left && rect.Bottom > rect.Top; ++i) {
    canvas.Brush().SetColor(topColor);
    canvas.FillRect({rect.Left, rect.Top, rect.Right - 1, rect.Top + 1});
    canvas.FillRect({rect.Left, rect.Top, rect.Left + 1, rect.Bottom - 1});
    canvas.Brush().SetColor(bottomColor);
    canvas.FillRect({rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom});
    canvas.FillRect({rect.Right - 1, rect.Top, rect.Right, rect.Bottom});
    rect = {rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
  }
  // The colour goes back first, because SetColor turns a clear brush solid; in the other order a
  // brush that came in clear would leave solid.
  canvas.Brush().SetColor(color);
  canvas.Brush().SetStyle(style);
}

void SunkenBorder(TCanvas& canvas, TRect rect) { StyleServices().DrawElement(canvas, teListFrame, tsNormal, rect); }

// ---------------------------------------------------------------------------------------
// Pictures

namespace {

std::string PathOf(std::u16string_view fileName) { return platform::ToUtf8(fileName); }

// The pixels any picture file may have, however small the file.
constexpr long long kMinPixelBudget = 4LL << 20;

// Picture files are read whole; a file beyond this size is no picture we draw.
constexpr std::size_t kMaxPictureFile = std::size_t(256) << 20;

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  const platform::FileRead read = platform::ReadFileCapped(path, kMaxPictureFile, bytes);
  if (read == platform::FileRead::kTooLarge) throw EInvalidGraphic(u"The picture file is too large");
  if (read != platform::FileRead::kRead)
    throw EInvalidGraphic(u"Cannot open file \"" + platform::FromUtf8(path) + u"\"");
  return bytes;
}

// A dot before the last slash belongs to a folder, so "a.b/file" has no extension. The result
// keeps its dot, and just the ASCII letters are lowered: "Photo.PNG" gives ".png", the form
// GraphicForExtension compares with.
std::u16string LowerExtension(std::u16string_view fileName) {
  size_t dot = fileName.find_last_of(u'.');
  size_t slash = fileName.find_last_of(u"/\\");
  if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && slash > dot)) return {};
  std::u16string ext(fileName.substr(dot));
  for (char16_t& c : ext)
    if (platform::IsAsciiUpper(c)) c = static_cast<char16_t>(c - u'A' + u'a');
  return ext;
}

// Writes the lowest byte first, whatever the byte order of the machine: 54 in four bytes is 36 00
// 00 00 in hexadecimal.
void PutLE(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A bottom-up BI_RGB bitmap file of 16 (five bits a channel), 24 or 32 bits a pixel.
std::vector<std::uint8_t> EncodeBmp(const gfx::Bitmap& image, int bits) {
  const int w = image.Width(), h = image.Height();
  // Rows of a BMP fill whole groups of four bytes. Five pixels of 24 bits take 15 bytes, and the
  // rounding makes that 16.
  const size_t stride = (size_t(w) * bits / 8 + 3) & ~size_t(3);
  const std::uint32_t dataSize = static_cast<std::uint32_t>(stride * h);
  std::vector<std::uint8_t> out;
  out.reserve(54 + dataSize);
  out.push_back('B');
  out.push_back('M');
  // The pixels begin at byte 54, after a file header of 14 bytes and an information header of 40.
  // The fields must follow in exactly this order and width, since readers find them by position.
  PutLE(out, 54 + dataSize, 4);
  PutLE(out, 0, 4);
  PutLE(out, 54, 4);
  PutLE(out, 40, 4);
  PutLE(out, static_cast<std::uint32_t>(w), 4);
  PutLE(out, static_cast<std::uint32_t>(h), 4);
  PutLE(out, 1, 2);
  PutLE(out, static_cast<std::uint32_t>(bits), 2);
  PutLE(out, 0, 4);  // BI_RGB
  PutLE(out, dataSize, 4);
  PutLE(out, 3780, 4);  // 96 dpi in pixels per metre
  PutLE(out, 3780, 4);
  PutLE(out, 0, 4);
  PutLE(out, 0, 4);
  // A positive height in the header means the last row comes first.
  for (int y = h - 1; y >= 0; --y) {
    // Remembers where the row begins so that the padding can be counted from there: one 24-bit
    // pixel is followed by one zero byte.
    size_t start = out.size();
    for (int x = 0; x < w; ++x) {
      gfx::Color c = image.GetPixel(x, y);
      // Transparent pixels of a picture without alpha in the file count as white.
      std::uint32_t a = c.GetA();
      // Blends the channel over white by its alpha. Black at alpha 128 becomes 127, at alpha 0 it
      // becomes 255, and an opaque value is unchanged.
      auto flat = [a](std::uint8_t v) { return static_cast<std::uint32_t>((v * a + 255 * (255 - a)) / 255); };
      std::uint32_t r = flat(c.GetR()), g = flat(c.GetG()), b = flat(c.GetB());
      // Five bits a channel with red on top and the highest bit unused: red 255, green 128, blue 0
      // pack as 31, 16, 0, which is 0x7E00.
      if (bits == 16)
        PutLE(out, (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3), 2);
      else if (bits == 24)
        PutLE(out, b | g << 8 | r << 16, 3);
      else
        PutLE(out, b | g << 8 | r << 16 | 0xFFu << 24, 4);
    }
    while (out.size() - start < stride) out.push_back(0);
  }
  return out;
}

// Formats without an encoding of their own here, the palette ones among them, are written as 24
// bits, so no colour is lost.
int BmpBits(TPixelFormat format) {
  switch (format) {
    case pf15bit:
    case pf16bit: return 16;
    case pf32bit: return 32;
    default: return 24;
  }
}

}  // namespace

bool PictureHeaderSize(const std::vector<std::uint8_t>& bytes, int& width, int& height) {
  return peer::PictureSize(bytes, width, height);
}

void TGraphic::LoadFromBytes(const std::vector<std::uint8_t>& bytes) {
  // A small file may not claim a huge picture: 4 million pixels at least, more only as
  // the file is larger (a kilo-pixel a byte), so a hostile header costs little memory.
  int width = 0, height = 0;
  if (peer::PictureSize(bytes, width, height)) {
    // Widened before multiplying, because two large int dimensions could overflow their product.
    long long pixels = static_cast<long long>(width) * height;
    // A file of 1,000 bytes gets the floor of 4,194,304 pixels; one of 10,000 bytes may claim
    // 10,240,000.
    long long allowed = std::max<long long>(kMinPixelBudget, static_cast<long long>(bytes.size()) * 1024);
    if (width <= 0 || height <= 0 || pixels > allowed) throw EInvalidGraphic(u"The picture is too large");
  }
  // Decoding comes before SetImage, so bytes that fail to decode throw while the old picture is
  // still in place. Listeners hear of the change once the new pixels are set.
  std::optional<gfx::Bitmap> image = gfx::Bitmap::FromBytes(bytes);
  if (!image) throw EInvalidGraphic(u"The file is not a picture that can be read");
  SetImage(std::move(*image));
  Changed();
}

void TGraphic::LoadFromFile(std::u16string_view fileName) { LoadFromBytes(ReadFile(PathOf(fileName))); }

void TGraphic::SaveToFile(std::u16string_view fileName) const {
  // An empty picture fails before WriteFile is called, so an existing file under that name is left
  // alone.
  if (Empty() || !WriteFile(PathOf(fileName)))
    throw EInvalidGraphic(u"Cannot write the picture to \"" + std::u16string(fileName) + u"\"");
}

COLORREF TGraphic::TransparentColorRGB() const {
  // Image() may copy a whole surface, so it is called once and the copy is used for both the size
  // and the pixel.
  gfx::Bitmap image = Image();
  if (image.IsNull()) return 0;
  return image.GetPixel(0, image.Height() - 1).ToCOLORREF();
}

bool TGraphic::DrawShapes(gfx::DeviceContext&, const gfx::Rect&) const { return false; }

void TGraphic::Changed() {
  if (OnChange) OnChange(this);
}

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
  // Members are destroyed in reverse order of declaration, so the surface goes before the canvas.
  // The canvas must let go of its context first, as that context refers to the surface.
  if (m_canvas) m_canvas->Detach();
}

// While a surface exists it holds the current pixels and m_image may lag behind. Code that reads
// pixels from m_image must call this first; the size is the same in both.
void TBitmap::Sync() const {
  if (m_surface) m_image = m_surface->ToBitmap();
}

gfx::Bitmap TBitmap::Image() const {
  Sync();
  return m_image;
}

void TBitmap::SetImage(gfx::Bitmap image) {
  // The context is dropped before the surface it draws on. The canvas object itself survives, so
  // references returned by Canvas() stay valid.
  if (m_canvas) m_canvas->Detach();
  m_surface.reset();
  m_image = std::move(image);
  Quantize();
  // A canvas handed out before goes on drawing on the new pixels.
  if (m_canvas) Canvas();
}

void TBitmap::SetSize(int width, int height) {
  // The overlap is copied from m_image, so what was drawn through the canvas has to be brought
  // there first. An unchanged size returns without a change notice.
  Sync();
  if (width == Width() && height == Height()) return;
  gfx::Bitmap resized(width, height, gfx::Color(255, 255, 255));
  for (int y = 0; y < std::min(height, Height()); ++y)
    for (int x = 0; x < std::min(width, Width()); ++x) resized.SetPixel(x, y, m_image.GetPixel(x, y));
  SetImage(std::move(resized));
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == m_pixelFormat) return;
  Sync();
  m_pixelFormat = format;
  // SetImage discards the surface, so the Sync above is what keeps the canvas's drawing. The new
  // format must already be stored, because SetImage reduces the pixels according to it. Going back
  // to a deeper format does not bring the dropped bits back.
  SetImage(m_image);
  Changed();
}

void TBitmap::Quantize() {
  if (m_image.IsNull() || (m_pixelFormat != pf15bit && m_pixelFormat != pf16bit)) return;
  // Five bits a channel, widened again by repeating the top bits (31 is 255 again).
  auto five = [](std::uint32_t v) {
    std::uint32_t top = v >> 3;
    // 200 has the top bits 25, which widen to 200 | 6 = 206. A value already widened comes out
    // unchanged, so repeated passes do not drift.
    return (top << 3) | (top >> 2);
  };
  std::uint32_t* p = m_image.Bits();
  for (size_t i = 0, n = size_t(m_image.Width()) * m_image.Height(); i < n; ++i) {
    std::uint32_t c = p[i];
    p[i] = (c & 0xFF000000u) | five((c >> 16) & 0xFF) << 16 | five((c >> 8) & 0xFF) << 8 | five(c & 0xFF);
  }
}

TColor TBitmap::TransparentColor() const {
  // The base version is named explicitly: a plain call would reach the override below, which calls
  // this method again without end.
  return m_transparentMode == tmFixed ? m_transparentColor : static_cast<TColor>(TGraphic::TransparentColorRGB());
}

void TBitmap::SetTransparentColor(TColor color) {
  m_transparentColor = color;
  // Passing clDefault returns to automatic mode, where the bottom-left pixel decides.
  m_transparentMode = color == clDefault ? tmAuto : tmFixed;
}

COLORREF TBitmap::TransparentColorRGB() const { return ColorToRGB(TransparentColor()); }

// Creates the canvas and the surface at first use. The current pixels are copied in through a
// separate context, so its state does not reach the canvas. From then on the surface is the place
// where the picture changes, until SetImage replaces it. An empty bitmap returns an unattached
// canvas, on which drawing has no effect; SetImage attaches it once there are pixels.
TCanvas& TBitmap::Canvas() {
  if (!m_canvas) m_canvas = std::make_unique<TCanvas>();
  if (!m_surface && !m_image.IsNull()) {
    m_surface = std::make_unique<gfx::ImageSurface>(Width(), Height(), gfx::Color(0, 0, 0, 0));
    gfx::DeviceContext dc(*m_surface);
    dc.BitBlt(0, 0, Width(), Height(), m_image, 0, 0);
    m_canvas->Attach(*m_surface, 96);
  }
  return *m_canvas;
}

std::vector<std::uint8_t> TBitmap::SaveToBytes() const {
  gfx::Bitmap image = Image();
  if (image.IsNull()) return {};
  return EncodeBmp(image, BmpBits(m_pixelFormat));
}

bool TBitmap::WriteFile(const std::string& path) const { return gfx::WriteFileReplacing(path, SaveToBytes()); }

void TBitmap::Assign(const TPersistent& Source) {
  if (auto* graphic = dynamic_cast<const TGraphic*>(&Source)) {
    if (auto* bitmap = dynamic_cast<const TBitmap*>(&Source)) {
      // The format is taken over before SetImage, which quantizes to it. A source of another class
      // leaves this bitmap's format and transparent colour settings as they were.
      m_pixelFormat = bitmap->m_pixelFormat;
      m_transparentMode = bitmap->m_transparentMode;
      m_transparentColor = bitmap->m_transparentColor;
    }
    SetTransparent(graphic->Transparent());
    SetImage(graphic->Image());
    Changed();
    return;
  }
  TGraphic::Assign(Source);
}

void TStoredImage::Assign(const TPersistent& Source) {
  if (auto* graphic = dynamic_cast<const TGraphic*>(&Source)) {
    SetTransparent(graphic->Transparent());
    // Asking the source for Image() lets any kind of graphic be taken, a metafile arriving here as
    // pixels.
    SetImage(graphic->Image());
    Changed();
    return;
  }
  TGraphic::Assign(Source);
}

void TStoredImage::SetImage(gfx::Bitmap image) { m_image = std::move(image); }

bool TPNGObject::WriteFile(const std::string& path) const { return m_image.Save(path, gfx::ImageFormat::Png); }

// Out-of-range values move to the nearest end: 0 becomes 1 and 150 becomes 100.
void TJPEGImage::SetCompressionQuality(int quality) { m_quality = std::clamp(quality, 1, 100); }

bool TJPEGImage::WriteFile(const std::string& path) const {
  return m_image.Save(path, gfx::ImageFormat::Jpeg, m_quality);
}

// Throwing instead of returning false lets this message reach the caller of SaveToFile in place of
// the general one.
bool TGIFImage::WriteFile(const std::string&) const { throw EInvalidGraphic(u"GIF pictures cannot be saved"); }

std::vector<std::uint8_t> TIcon::SaveToBytes() const {
  // The directory entry has one byte for each dimension, with 0 standing for 256, so nothing
  // larger can be described. The empty result makes WriteFile report failure.
  if (m_image.IsNull() || m_image.Width() > 256 || m_image.Height() > 256) return {};
  const int w = m_image.Width(), h = m_image.Height();
  // The picture as a bottom-up 32-bit DIB (twice the height: the colours and the mask),
  // its AND mask all clear since the alpha carries the transparency.
  const size_t maskStride = ((size_t(w) + 31) / 32) * 4;
  // For a 16 by 16 icon this is 40 + 1024 + 64 = 1128 bytes. It is stored ahead of the data, so it
  // must match what is appended below.
  const std::uint32_t dibSize = static_cast<std::uint32_t>(40 + size_t(w) * h * 4 + maskStride * h);
  std::vector<std::uint8_t> out;
  PutLE(out, 0, 2);
  PutLE(out, 1, 2);  // an icon
  PutLE(out, 1, 2);  // one picture
  out.push_back(static_cast<std::uint8_t>(w == 256 ? 0 : w));
  out.push_back(static_cast<std::uint8_t>(h == 256 ? 0 : h));
  out.push_back(0);
  out.push_back(0);
  PutLE(out, 1, 2);
  PutLE(out, 32, 2);
  PutLE(out, dibSize, 4);
  // The image data starts after the 6-byte icon header and this single 16-byte entry.
  PutLE(out, 22, 4);
  PutLE(out, 40, 4);
  PutLE(out, static_cast<std::uint32_t>(w), 4);
  PutLE(out, static_cast<std::uint32_t>(2 * h), 4);
  PutLE(out, 1, 2);
  PutLE(out, 32, 2);
  // The remaining six header fields, from the compression to the colour counts, are zero:
  // uncompressed pixels without a palette.
  for (int i = 0; i < 6; ++i) PutLE(out, 0, 4);
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) PutLE(out, m_image.GetPixel(x, y).GetValue(), 4);
  out.resize(out.size() + maskStride * h, 0);
  return out;
}

bool TIcon::WriteFile(const std::string& path) const {
  std::vector<std::uint8_t> bytes = SaveToBytes();
  return !bytes.empty() && gfx::WriteFileReplacing(path, bytes);
}

gfx::Bitmap GreyedImage(const gfx::Bitmap& image) {
  // On a light face the grey goes halfway to white; on a dark one a third of the way to
  // the face, so that thin lines stay legible there.
  const int face = ColorBrightness(ColorToRGB(clBtnFace));
  const auto greyed = [face](int r, int g, int b) {
    // The weights add up to 100, so dividing by 200 halves the brightness: black gives 128 and
    // white 255.
    if (face >= 128) return 128 + (r * 30 + g * 59 + b * 11) / 200;
    // With a face of 40, white gives 40 + 215 * 2 / 3 = 183 and black gives 14. The result lies
    // between the face and the pixel's own grey, so it fits a byte.
    return face + ((r * 30 + g * 59 + b * 11) / 100 - face) * 2 / 3;
  };
  gfx::Bitmap grey = image;
  for (int y = 0; y < grey.Height(); ++y)
    for (int x = 0; x < grey.Width(); ++x) {
      gfx::Color c = grey.GetPixel(x, y);
      auto v = static_cast<std::uint8_t>(greyed(c.GetR(), c.GetG(), c.GetB()));
      grey.SetPixel(x, y, gfx::Color(c.GetA(), v, v, v));
    }
  return grey;
}

// Expects the extension in lower case with its dot, as LowerExtension returns it; ".PNG" would
// give null.
std::unique_ptr<TGraphic> GraphicForExtension(std::u16string_view extension) {
  if (extension == u".bmp") return std::make_unique<TBitmap>();
  if (extension == u".png") return std::make_unique<TPNGObject>();
  if (extension == u".jpg" || extension == u".jpeg") return std::make_unique<TJPEGImage>();
  if (extension == u".gif") return std::make_unique<TGIFImage>();
  if (extension == u".ico") return std::make_unique<TIcon>();
  if (extension == u".wmf" || extension == u".emf") return std::make_unique<TMetafile>();
  return nullptr;
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// The old graphic is destroyed here, so pointers from Graphic() and references from Bitmap() end
// with it. The handler looks up the picture's OnChange when it runs, so a listener set later is
// heard too. Clearing the picture also sends a notice.
void TPicture::Take(std::unique_ptr<TGraphic> graphic) {
  m_graphic = std::move(graphic);
  if (m_graphic)
    m_graphic->OnChange = [this](TObject*) {
      if (OnChange) OnChange(this);
    };
  if (OnChange) OnChange(this);
}

void TPicture::SetGraphic(const TGraphic* graphic) {
  if (!graphic) return Take(nullptr);
  std::unique_ptr<TGraphic> copy;
  if (dynamic_cast<const TBitmap*>(graphic))
    copy = std::make_unique<TBitmap>();
  else if (dynamic_cast<const TJPEGImage*>(graphic)) {
    auto jpeg = std::make_unique<TJPEGImage>();
    // Assign carries over pixels and transparency but not the quality, so a copied JPEG would
    // otherwise be saved at the default of 90.
    jpeg->SetCompressionQuality(static_cast<const TJPEGImage*>(graphic)->CompressionQuality());
    copy = std::move(jpeg);
  } else if (dynamic_cast<const TGIFImage*>(graphic))
    copy = std::make_unique<TGIFImage>();
  else if (dynamic_cast<const TIcon*>(graphic))
    copy = std::make_unique<TIcon>();
  else if (dynamic_cast<const TMetafile*>(graphic))
    copy = std::make_unique<TMetafile>();
  else
    copy = std::make_unique<TPNGObject>();
  // The copy is complete before Take releases the old graphic, so passing the picture's own
  // graphic works. Its handler is not connected yet, so listeners get one notice, from Take, and
  // not a second from Assign.
  copy->Assign(*graphic);
  Take(std::move(copy));
}

TBitmap& TPicture::Bitmap() {
  if (auto* bitmap = dynamic_cast<TBitmap*>(m_graphic.get())) return *bitmap;
  // Replacing the graphic sends a change notice, so merely asking for the bitmap can call
  // OnChange.
  Take(std::make_unique<TBitmap>());
  return static_cast<TBitmap&>(*m_graphic);
}

void TPicture::LoadFromFile(std::u16string_view fileName) {
  std::u16string ext = LowerExtension(fileName);
  std::unique_ptr<TGraphic> graphic = GraphicForExtension(ext);
  if (!graphic) throw EInvalidGraphic(u"Unknown picture file extension (" + ext + u")");
  // The file is loaded into a new graphic first; if that throws, Take is not reached and the
  // present picture stays.
  graphic->LoadFromFile(fileName);
  Take(std::move(graphic));
}

void TPicture::SaveToFile(std::u16string_view fileName) const {
  if (!m_graphic) throw EInvalidGraphic(u"The picture is empty");
  // The held graphic's class chooses the writer, so a TPNGObject writes PNG data whatever
  // extension the name has.
  m_graphic->SaveToFile(fileName);
}

void TPicture::Assign(const TPersistent& Source) {
  // An empty source picture passes null on, which clears this one.
  if (auto* picture = dynamic_cast<const TPicture*>(&Source)) return SetGraphic(picture->Graphic());
  if (auto* graphic = dynamic_cast<const TGraphic*>(&Source)) return SetGraphic(graphic);
  TPersistent::Assign(Source);
}

}  // namespace vcl
