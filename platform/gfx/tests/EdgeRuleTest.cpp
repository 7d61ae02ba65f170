// The edge rules of the two levels, probed on the pixels: the device-context level's
// rectangles, ellipses and lines leave out their right and bottom edges and their end
// points, as GDI's do; the GDI+-like level's drawn rectangle includes its far edges. The
// same routine is read from a picture, from a PDF page rendered by poppler's pdftoppm,
// and from the recording surface's records and a WMF.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/MetafileSurface.h"
#include "platform/gfx/QtSurface.h"
#include "platform/gfx/tests/ScreenPdf.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace gfx {
namespace {

// The page of the routine: 5 x 4 inches at 96 dpi.
constexpr int kWidth = 480;
constexpr int kHeight = 384;

const COLORREF kPen = RGB(0, 0, 0);
const COLORREF kBrush = RGB(255, 0, 0);

void DrawEdgeRoutine(Surface& surface) {
  DeviceContext dc(surface);
  dc.SelectPen({PS_SOLID, 0, kPen});
  dc.SelectBrush({BS_SOLID, kBrush, 0});
  dc.Rectangle(48, 96, 192, 192);
  dc.Ellipse(240, 96, 384, 192);
  dc.MoveToEx(0, 48);
  dc.LineTo(288, 48);  // horizontal
  dc.MoveToEx(432, 48);
  dc.LineTo(432, 192);  // vertical
  dc.MoveToEx(0, 240);
  dc.LineTo(96, 336);  // diagonal
  dc.MoveToEx(460, 10);
  dc.LineTo(461, 10);                // one pixel
  dc.SelectPen({PS_DASH, 0, kPen});  // 18 on, 6 off
  dc.MoveToEx(0, 360);
  dc.LineTo(96, 360);  // ends where a fifth dash would start
  dc.MoveToEx(200, 360);
  dc.LineTo(284, 360);  // ends inside its fourth dash
  Graphics g(dc);
  g.DrawRectangle(Pen(Color(255, 0, 0, 0), 1), RectF{240, 240, 144, 72});
}

enum class Ink { White, Pen, Brush, Other };

// What a pixel shows, with room for the smoothing of a PDF renderer.
Ink InkOf(Color c) {
  int r = c.GetR(), g = c.GetG(), b = c.GetB();
  if (r > 200 && g > 200 && b > 200) return Ink::White;
  if (r < 100 && g < 100 && b < 100) return Ink::Pen;
  if (r > 200 && g < 60 && b < 60) return Ink::Brush;
  return Ink::Other;
}

struct Probe {
  int x, y;
  Ink ink;
  const char* what;
};

// Inside, on and past each edge.
const Probe kProbes[] = {
    // Rectangle(48, 96, 192, 192): columns 48..191, rows 96..191.
    {48, 140, Ink::Pen, "rectangle, left edge"},
    {47, 140, Ink::White, "rectangle, left of it"},
    {49, 140, Ink::Brush, "rectangle, inside the left edge"},
    {191, 140, Ink::Pen, "rectangle, last column"},
    {192, 140, Ink::White, "rectangle, its right edge"},
    {190, 140, Ink::Brush, "rectangle, inside the last column"},
    {120, 96, Ink::Pen, "rectangle, top edge"},
    {120, 95, Ink::White, "rectangle, above it"},
    {120, 191, Ink::Pen, "rectangle, last row"},
    {120, 192, Ink::White, "rectangle, its bottom edge"},
    {120, 190, Ink::Brush, "rectangle, inside the last row"},
    {191, 191, Ink::Pen, "rectangle, last corner pixel"},
    {192, 192, Ink::White, "rectangle, its bottom-right corner"},
    // Ellipse(240, 96, 384, 192): its box's edges in the middle of each side.
    {312, 143, Ink::Brush, "ellipse, centre"},
    // Lines from (0, 48) to (288, 48), (432, 48) to (432, 192), (0, 240) to (96, 336).
    {0, 48, Ink::Pen, "horizontal line, start"},
    {287, 48, Ink::Pen, "horizontal line, last pixel"},
    {288, 48, Ink::White, "horizontal line, end point"},
    {144, 47, Ink::White, "horizontal line, above"},
    {144, 49, Ink::White, "horizontal line, below"},
    {432, 48, Ink::Pen, "vertical line, start"},
    {432, 191, Ink::Pen, "vertical line, last pixel"},
    {432, 192, Ink::White, "vertical line, end point"},
    {431, 120, Ink::White, "vertical line, left of it"},
    {433, 120, Ink::White, "vertical line, right of it"},
    {0, 240, Ink::Pen, "diagonal line, start"},
    {48, 288, Ink::Pen, "diagonal line, middle"},
    {95, 335, Ink::Pen, "diagonal line, last pixel"},
    {96, 336, Ink::White, "diagonal line, end point"},
    {460, 10, Ink::Pen, "line of one step, its pixel"},
    {461, 10, Ink::White, "line of one step, end point"},
    {459, 10, Ink::White, "line of one step, before it"},
    // Dashes of 18 with gaps of 6 from x = 0 to 96 and from 200 to 284.
    {0, 360, Ink::Pen, "dashed line, first dash"},
    {17, 360, Ink::Pen, "dashed line, end of the first dash"},
    {18, 360, Ink::White, "dashed line, first gap"},
    {24, 360, Ink::Pen, "dashed line, second dash"},
    {89, 360, Ink::Pen, "dashed line, end of the last dash"},
    {90, 360, Ink::White, "dashed line, last gap"},
    {96, 360, Ink::White, "dashed line, end point past the last dash"},
    {283, 360, Ink::Pen, "dashed line cut in a dash, last pixel"},
    {284, 360, Ink::White, "dashed line cut in a dash, end point"},
    // Graphics::DrawRectangle(240, 240, 144, 72): its outline on columns 240 and 384.
    {240, 270, Ink::Pen, "GDI+ rectangle, left edge"},
    {384, 270, Ink::Pen, "GDI+ rectangle, right edge included"},
    {385, 270, Ink::White, "GDI+ rectangle, right of it"},
    {300, 312, Ink::Pen, "GDI+ rectangle, bottom edge included"},
    {300, 313, Ink::White, "GDI+ rectangle, below it"},
};

// How many pixels of the kind the rectangle [x0, x1) x [y0, y1) holds.
int Count(const Bitmap& b, Ink ink, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += InkOf(b.GetPixel(x, y)) == ink;
  return n;
}

void ExpectEdges(const Bitmap& b, const std::string& backEnd) {
  ASSERT_EQ(b.Width(), kWidth) << backEnd;
  ASSERT_EQ(b.Height(), kHeight) << backEnd;
  for (const Probe& p : kProbes)
    EXPECT_EQ(InkOf(b.GetPixel(p.x, p.y)), p.ink) << backEnd << ": " << p.what << " at " << p.x << "," << p.y;
  // The ellipse touches every side of the box's pixels [240, 384) x [96, 192) and no
  // pixel past them.
  EXPECT_GT(Count(b, Ink::Pen, 240, 96, 241, 192), 0) << backEnd << ": ellipse, left column";
  EXPECT_GT(Count(b, Ink::Pen, 383, 96, 384, 192), 0) << backEnd << ": ellipse, last column";
  EXPECT_GT(Count(b, Ink::Pen, 240, 96, 384, 97), 0) << backEnd << ": ellipse, top row";
  EXPECT_GT(Count(b, Ink::Pen, 240, 191, 384, 192), 0) << backEnd << ": ellipse, last row";
  auto inked = [&](int x, int y) { return InkOf(b.GetPixel(x, y)) != Ink::White; };
  int past = 0;
  for (int x = 239; x <= 384; ++x) past += inked(x, 95) + inked(x, 192);
  for (int y = 96; y < 192; ++y) past += inked(239, y) + inked(384, y);
  EXPECT_EQ(past, 0) << backEnd << ": ellipse, pixels past its box";
}

TEST(EdgeRuleTest, PictureShowsGdiEdgesOnTheDeviceLevelAndGdiPlusEdgesOnGraphics) {
  ImageSurface image(kWidth, kHeight);
  DrawEdgeRoutine(image);
  ExpectEdges(image.ToBitmap(), "picture");
}

// Little-endian 16-bit words, as a WMF record holds them.
std::vector<uint8_t> Words(std::initializer_list<int> words) {
  std::vector<uint8_t> bytes;
  for (int w : words) bytes.insert(bytes.end(), {uint8_t(w & 0xFF), uint8_t((w >> 8) & 0xFF)});
  return bytes;
}

bool Holds(const std::vector<uint8_t>& file, const std::vector<uint8_t>& part) {
  return std::search(file.begin(), file.end(), part.begin(), part.end()) != file.end();
}

TEST(EdgeRuleTest, RecordsAndMetafilesHoldTheGeometryThePixelsShow) {
  RecordingSurface recording(DeviceInfo::Plain(kWidth, kHeight));
  DrawEdgeRoutine(recording);
  const auto& c = recording.Commands();
  ASSERT_EQ(c.size(), 11u);
  // The rectangle: the pen runs on the box's last pixels, and the brush fills up to it.
  EXPECT_EQ(c[0].Shape().device[0].points, (std::vector<PointD>{{48, 96}, {191, 96}, {191, 191}, {48, 191}}));
  EXPECT_EQ(c[1].Shape().device[0].points, (std::vector<PointD>{{48, 96}, {191, 96}, {191, 191}, {48, 191}}));
  EXPECT_TRUE(c[1].Shape().device[0].closed);
  EXPECT_EQ(FiguresBounds(c[3].Shape().device), (RectD{240, 96, 383, 191}));
  // One-pixel lines run from their first pixel to their last, square-ended.
  EXPECT_EQ(c[4].Shape().device[0].points, (std::vector<PointD>{{0, 48}, {287, 48}}));
  EXPECT_EQ(c[4].Shape().stroke.cap, LineCap::Square);
  EXPECT_DOUBLE_EQ(c[4].Shape().stroke.deviceWidth, 1);
  EXPECT_EQ(c[6].Shape().device[0].points, (std::vector<PointD>{{0, 240}, {95, 335}}));
  EXPECT_EQ(c[7].Shape().device[0].points, (std::vector<PointD>{{460, 10}, {460, 10}}));
  // Dashes arrive cut, each from its first pixel to its last.
  EXPECT_TRUE(c[8].Shape().stroke.dashPattern.empty());
  EXPECT_EQ(c[8].Shape().device, (Figures{{{{0, 360}, {17, 360}}, false},
                                          {{{24, 360}, {41, 360}}, false},
                                          {{{48, 360}, {65, 360}}, false},
                                          {{{72, 360}, {89, 360}}, false}}));
  EXPECT_EQ(c[9].Shape().device.back().points, (std::vector<PointD>{{272, 360}, {283, 360}}));
  // GDI+'s outline runs on the rectangle's own edges.
  EXPECT_EQ(c[10].Shape().device[0].points, (std::vector<PointD>{{240, 240}, {384, 240}, {384, 312}, {240, 312}}));

  // A WMF at 15 units per pixel: the outline as it is, the lines reaching one pixel
  // further, to the end point that a player leaves out.
  MetafileSurface metafile(kWidth, kHeight);
  DrawEdgeRoutine(metafile);
  std::vector<uint8_t> wmf = metafile.WmfBytes();
  EXPECT_TRUE(Holds(wmf, Words({0x0324, 4, 720, 1440, 2865, 1440, 2865, 2865, 720, 2865})));  // META_POLYGON
  EXPECT_TRUE(Holds(wmf, Words({0x0325, 2, 0, 720, 4320, 720})));                             // META_POLYLINE
  EXPECT_TRUE(Holds(wmf, Words({0x0325, 2, 6900, 150, 6915, 150})));
  EXPECT_TRUE(Holds(wmf, Words({0x0325, 2, 0, 5400, 270, 5400})));  // the first dash, 18 pixels
}

TEST(EdgeRuleTest, PdfPageRenderedByPopplerShowsTheSameEdges) {
  if (!lvtest::RequireTool("pdftoppm")) return;
  std::string pdf = lvtest::HomeDir() + "edges.pdf";
  {
    PdfSurface surface(ScreenPdf(pdf, 5, 4));
    ASSERT_TRUE(surface.IsValid());
    ASSERT_EQ(surface.Info().width, kWidth);
    DrawEdgeRoutine(surface);
    ASSERT_TRUE(surface.Finish());
  }
  std::string stem = lvtest::HomeDir() + "edges";
  lvtest::CommandResult rendered = lvtest::RunCommand("pdftoppm -r 96 -png -singlefile " + lvtest::ShellQuoted(pdf) +
                                                      " " + lvtest::ShellQuoted(stem));
  ASSERT_EQ(rendered.status, 0) << "pdftoppm failed";
  std::optional<Bitmap> page = Bitmap::Load(stem + ".png");
  ASSERT_TRUE(page.has_value());
  ExpectEdges(*page, "PDF through pdftoppm");
}

}  // namespace
}  // namespace gfx
