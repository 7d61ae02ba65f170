// Both drawing levels on the recording surface: pens and their dash patterns, hatch
// brushes, text (measured with the fixed metrics, turned, aligned), clipping, pictures,
// and the font substitution; the memory a recording keeps.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/RecordingSurface.h"
#include "testkit/HeapBlocks.h"
#include "testkit/TestKit.h"

namespace gfx {
namespace {

const Color kBlack(255, 0, 0, 0);

void ExpectNear(PointD actual, PointD expected, double tolerance = 1e-6) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(RecordingTest, PensCarryGdiPlusDashPatternsInDevicePixels) {
  struct Case {
    DashStyle style;
    std::vector<float> pattern;
  } cases[] = {
      {DashStyle::Solid, {}},
      {DashStyle::Dash, {3, 1}},
      {DashStyle::Dot, {1, 1}},
      {DashStyle::DashDot, {3, 1, 1, 1}},
      {DashStyle::DashDotDot, {3, 1, 1, 1, 1, 1}},
  };
  RecordingSurface surface(DeviceInfo::Plain(500, 500));
  Graphics g(surface);
  g.ScaleTransform(2, 2);
  for (const Case& c : cases) {
    surface.Clear();
    Pen pen(Color(128, 10, 20, 30), 1.5f);
    pen.SetDashStyle(c.style);
    g.DrawLine(pen, 0, 0, 100, 0);
    ASSERT_EQ(surface.Commands().size(), 1u);
    const RecordedCommand& cmd = surface.Commands()[0];
    EXPECT_EQ(cmd.kind, CommandKind::Stroke);
    EXPECT_EQ(cmd.Shape().stroke.dashPattern, c.pattern) << static_cast<int>(c.style);
    EXPECT_EQ(cmd.Shape().stroke.color, Color(128, 10, 20, 30));  // opacity travels with the colour
    EXPECT_DOUBLE_EQ(cmd.Shape().stroke.width, 1.5);
    EXPECT_DOUBLE_EQ(cmd.Shape().stroke.deviceWidth, 3.0);
    EXPECT_EQ(cmd.Shape().device[0].points.back(), (PointD{200, 0}));
  }
  // Thin pens are one device pixel wide; invisible pens draw nothing.
  surface.Clear();
  g.ResetTransform();
  g.DrawLine(Pen(kBlack, 0.2f), 0, 0, 1, 1);
  g.DrawLine(Pen(Color(0, 0, 0, 0), 5), 0, 0, 1, 1);
  ASSERT_EQ(surface.Commands().size(), 1u);
  EXPECT_DOUBLE_EQ(surface.Commands()[0].Shape().stroke.deviceWidth, 1.0);

  Pen custom(kBlack);
  const float pattern[] = {2, 0};
  EXPECT_FALSE(custom.SetDashPattern(pattern, 2));
  EXPECT_EQ(custom.GetDashStyle(), DashStyle::Solid);
}

TEST(RecordingTest, DevicePensUseGdiPatternsOnlyWhenThin) {
  RecordingSurface surface(DeviceInfo::Plain(500, 500));
  DeviceContext dc(surface);
  dc.SelectPen({PS_DOT, 1, RGB(0, 0, 255)});
  dc.MoveToEx(0, 0);
  dc.LineTo(50, 0);
  dc.SelectPen({PS_DASH, 4, RGB(0, 0, 255)});
  dc.LineTo(50, 50);
  ASSERT_EQ(surface.Commands().size(), 2u);
  // A thin pen's dashes arrive cut into their pixels: 3 on, 3 off, the end point left out.
  const Figures& dots = surface.Commands()[0].Shape().device;
  ASSERT_EQ(dots.size(), 9u);
  EXPECT_EQ(dots[0].points, (std::vector<PointD>{{0, 0}, {2, 0}}));
  EXPECT_EQ(dots[1].points, (std::vector<PointD>{{6, 0}, {8, 0}}));
  EXPECT_EQ(dots[8].points, (std::vector<PointD>{{48, 0}, {49, 0}}));
  EXPECT_TRUE(surface.Commands()[0].Shape().stroke.dashPattern.empty());
  EXPECT_EQ(surface.Commands()[0].Shape().stroke.color, Color(255, 0, 0, 255));
  EXPECT_TRUE(surface.Commands()[1].Shape().stroke.dashPattern.empty());  // wide pens are solid
  EXPECT_EQ(surface.Commands()[1].Shape().device[0].points.front(), (PointD{50, 0}));

  // A line far longer than any device keeps its pattern for the back end rather than
  // becoming millions of dashes.
  surface.Clear();
  dc.SelectPen({PS_DOT, 0, 0});
  dc.MoveToEx(0, 0);
  dc.LineTo(100000000, 0);
  ASSERT_EQ(surface.Commands().size(), 1u);
  EXPECT_EQ(surface.Commands()[0].Shape().device.size(), 1u);
  EXPECT_EQ(surface.Commands()[0].Shape().stroke.dashPattern, (std::vector<float>{3, 3}));
}

TEST(RecordingTest, HatchCellsAndTheirScaleOnPrinters) {
  // Rows of each 8 x 8 cell as bit masks, leftmost pixel in the top bit.
  struct Case {
    HatchStyle style;
    uint8_t rows[8];
  } cases[] = {
      {HatchStyle::Horizontal, {0xFF, 0, 0, 0, 0, 0, 0, 0}},
      {HatchStyle::Vertical, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}},
      {HatchStyle::ForwardDiagonal, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}},
      {HatchStyle::BackwardDiagonal, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},
      {HatchStyle::Cross, {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}},
      {HatchStyle::DiagonalCross, {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}},
  };
  for (const Case& c : cases)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(HatchPixel(c.style, x + 16, y - 8), ((c.rows[y] >> (7 - x)) & 1) != 0)
            << static_cast<int>(c.style) << " at " << x << "," << y;

  DeviceInfo printer = DeviceInfo::Plain(4800, 6600, 600, 600);
  printer.printer = true;
  struct Device {
    DeviceInfo info;
    int scale;
  } devices[] = {{DeviceInfo::Plain(100, 100), 1}, {DeviceInfo::Plain(100, 100, 600, 600), 1}, {printer, 6}};
  for (const Device& d : devices) {
    RecordingSurface surface(d.info);
    Graphics g(surface);
    g.FillRectangle(HatchBrush(HatchStyle::Cross, Color(255, 200, 0, 0), Color(255, 255, 255, 255)), 0, 0, 10, 10);
    ASSERT_EQ(surface.Commands().size(), 1u);
    const FillStyle& fill = surface.Commands()[0].Shape().fill;
    EXPECT_EQ(fill.type, BrushType::Hatch);
    EXPECT_EQ(fill.hatch, HatchStyle::Cross);
    EXPECT_EQ(fill.color, Color(255, 200, 0, 0));
    EXPECT_EQ(fill.background, Color(255, 255, 255, 255));
    EXPECT_EQ(fill.hatchScale, d.scale);
  }
}

TEST(RecordingTest, TextTurnedByMinusNinetyDegreesReadsUpward) {
  // Drawn as rotated labels are: the world moved to the box's bottom-left corner and
  // turned by -90 degrees, the text at (5, 5) of the turned box.
  RecordingSurface surface(DeviceInfo::Plain(400, 400));
  Graphics g(surface);
  RectF box{100, 50, 40, 200};
  g.IntersectClip(box);
  g.TranslateTransform(box.X, box.GetBottom());
  g.RotateTransform(-90);
  Font font(u"Verdana", 12, FontStyleBold, Unit::Pixel);
  g.DrawString(u"Upward", font, PointF{5, 5}, nullptr, SolidBrush(Color(255, 0, 0, 255)));
  ASSERT_EQ(surface.Commands().size(), 1u);
  const RecordedCommand& c = surface.Commands()[0];
  EXPECT_EQ(c.kind, CommandKind::Text);
  EXPECT_EQ(c.Text().run.text, u"Upward");
  EXPECT_DOUBLE_EQ(c.Text().angle, -90);
  ExpectNear(c.Text().deviceOrigin, {105, 245});  // 5 right of the left edge, 5 above the bottom
  EXPECT_DOUBLE_EQ(c.Text().deviceEm, 12);
  EXPECT_EQ(c.Text().run.font.family, u"Verdana");
  EXPECT_EQ(c.Text().run.font.resolved, u"DejaVu Sans");
  EXPECT_EQ(c.Text().run.font.style, FontStyleBold);
  EXPECT_EQ(c.clip, (RectD{100, 50, 140, 250}));
  // The line's end: six units of half an em further along the turned x axis, upward.
  ExpectNear(c.toDevice.Map({c.Text().run.origin.x + 36, c.Text().run.origin.y}), {105, 209});

  // The turned box's size from the measurement: fixed metrics, one em per line.
  RectF measured = g.MeasureString(u"Upward", font, PointF{0, 0});
  EXPECT_EQ(measured, (RectF{0, 0, 36, 12}));
}

TEST(RecordingTest, StringsAreMeasuredAlignedAndWrapped) {
  RecordingSurface surface(DeviceInfo::Plain(1000, 1000));
  Graphics g(surface);
  Font font(u"Tahoma", 7.5f, FontStyleRegular, Unit::Point);  // 10 px at 96 dpi
  StringFormat centred;
  centred.SetAlignment(StringAlignment::Center);
  centred.SetLineAlignment(StringAlignment::Far);
  struct Case {
    std::u16string text;
    RectF layout;
    const StringFormat* format;
    RectF box;
  } cases[] = {
      {u"abcd", {10, 20, 0, 0}, nullptr, {10, 20, 20, 10}},
      {u"ab\ncdef", {0, 0, 0, 0}, nullptr, {0, 0, 20, 20}},
      {u"abcd", {0, 0, 100, 50}, &centred, {40, 40, 20, 10}},
      {u"aaaa bbbb cc", {0, 0, 50, 0}, nullptr, {0, 0, 45, 20}},  // wraps after "aaaa bbbb"
  };
  for (const Case& c : cases)
    EXPECT_EQ(g.MeasureString(c.text, font, c.layout, c.format), c.box) << lvtest::Utf8(c.text);
  StringFormat noWrap(StringFormatFlagsNoWrap);
  EXPECT_EQ(g.MeasureString(u"aaaa bbbb cc", font, RectF{0, 0, 50, 0}, &noWrap), (RectF{0, 0, 60, 10}));

  g.DrawString(u"ab\ncdef", font, RectF{0, 0, 100, 100}, &centred, SolidBrush(kBlack));
  ASSERT_EQ(surface.Commands().size(), 2u);
  ExpectNear(surface.Commands()[0].Text().run.origin, {45, 80});  // centred lines, the block at the bottom
  ExpectNear(surface.Commands()[1].Text().run.origin, {40, 90});
  EXPECT_DOUBLE_EQ(surface.Commands()[0].Text().run.ascent, 8);
}

TEST(RecordingTest, DeviceTextStaysUprightAndFollowsTheEscapement) {
  RecordingSurface surface(DeviceInfo::Plain(1000, 1000));
  DeviceContext dc(surface);
  dc.SetMapMode(MM_TWIPS);  // y upward: glyphs must not be mirrored
  dc.SetViewportOrgEx(0, 500);
  LogFont font;
  font.height = -240;  // 12 pt
  font.escapement = 900;
  font.faceName = u"MS Shell Dlg";
  dc.SelectFont(font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(1, 2, 3));
  dc.TextOut(1440, 1440, u"Hi");
  ASSERT_EQ(surface.Commands().size(), 1u);
  const RecordedCommand& c = surface.Commands()[0];
  EXPECT_GT(c.toDevice.Determinant(), 0);  // not mirrored
  EXPECT_DOUBLE_EQ(c.Text().angle, -90);   // counter-clockwise on the screen
  ExpectNear(c.Text().deviceOrigin, {96, 404});
  EXPECT_NEAR(c.Text().deviceEm, 16, 1e-9);
  EXPECT_EQ(c.Text().run.font.resolved, u"DejaVu Sans");
  EXPECT_EQ(c.Text().run.color, Color(255, 1, 2, 3));
  EXPECT_EQ(dc.GetTextExtentPoint(u"Hi"), (Size{240, 240}));

  // An opaque background fills the text box first; baseline alignment lifts the box.
  surface.Clear();
  font.escapement = 0;
  dc.SelectFont(font);
  dc.SetBkMode(OPAQUE);
  dc.SetTextAlign(TA_BASELINE);
  dc.TextOut(0, 0, u"Hi");
  ASSERT_EQ(surface.Commands().size(), 2u);
  EXPECT_EQ(surface.Commands()[0].kind, CommandKind::Fill);
  ExpectNear(surface.Commands()[1].Text().deviceOrigin, {0, 500 - 0.8 * 16});

  // Any escapement a font record carries turns the text by its angle, the least one
  // included: INT_MIN tenths are -848 tenths once whole turns are taken off.
  const auto angleOf = [&](int32_t escapement) {
    surface.Clear();
    font.escapement = escapement;
    dc.SelectFont(font);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(0, 0, u"Hi");
    return surface.Commands().empty() ? 0.0 : surface.Commands().back().Text().angle;
  };
  EXPECT_NEAR(angleOf(INT32_MIN), angleOf(-848), 1e-6);
  EXPECT_NEAR(angleOf(INT32_MAX), angleOf(848 - 1), 1e-6);
}

TEST(RecordingTest, ShapesPicturesAndClipsOnTheDeviceLevel) {
  RecordingSurface surface(DeviceInfo::Plain(800, 600));
  DeviceContext dc(surface);
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExtEx(1440, 1440);
  dc.SetViewportExtEx(96, 96);
  Rect clip{10, 10, 200, 100};
  dc.SelectClipRgn(&clip);
  dc.SelectBrush({BS_HATCHED, RGB(255, 0, 0), HS_DIAGCROSS});
  dc.SetBkColor(RGB(0, 255, 0));
  dc.SelectPen({PS_NULL, 0, 0});
  dc.Rectangle(0, 0, 1440, 720);
  dc.SelectBrush({BS_NULL, 0, 0});
  dc.SelectPen({PS_SOLID, 30, RGB(0, 0, 0)});
  dc.Ellipse(0, 0, 1440, 1440);
  Bitmap picture(4, 2, Color(255, 9, 9, 9));
  dc.SetStretchBltMode(HALFTONE);
  dc.StretchBlt({0, 0, 1440, 720}, picture, {0, 0, 4, 2});
  dc.TransparentBlt({0, 0, 1440, 720}, picture, {0, 0, 4, 2}, RGB(9, 9, 9));

  const auto& commands = surface.Commands();
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands[0].Shape().fill.type, BrushType::Hatch);
  EXPECT_EQ(commands[0].Shape().fill.background, Color(255, 0, 255, 0));
  EXPECT_EQ(commands[0].Shape().device[0].points, (std::vector<PointD>{{0, 0}, {96, 0}, {96, 48}, {0, 48}}));
  EXPECT_EQ(commands[0].clip, (RectD{10, 10, 200, 100}));
  EXPECT_EQ(commands[1].kind, CommandKind::Stroke);  // the null brush fills nothing
  EXPECT_DOUBLE_EQ(commands[1].Shape().stroke.deviceWidth, 2.0);
  RectD bounds = FiguresBounds(commands[1].Shape().device);  // on the last pixels inside the box
  EXPECT_NEAR(bounds.left, 0, 1e-9);
  EXPECT_NEAR(bounds.right, 95, 1e-9);
  EXPECT_EQ(commands[2].Picture().image.interpolation, Interpolation::Halftone);
  EXPECT_EQ(commands[2].Picture().deviceQuad.points[2], (PointD{96, 48}));
  EXPECT_EQ(commands[3].Picture().image.transparent, Color(255, 9, 9, 9));

  Rect box;
  EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
  EXPECT_EQ(box, (Rect{150, 150, 3000, 1500}));
  EXPECT_EQ(dc.IntersectClipRect(3000, 0, 4000, 100), NULLREGION);
}

TEST(RecordingTest, RecordedPicturesReplayScaledIntoTheirRectangle) {
  RecordingSurface picture(DeviceInfo::Plain(100, 50));
  {
    Graphics g(picture);
    g.IntersectClip(RectF{0, 0, 50, 50});
    g.FillRectangle(SolidBrush(kBlack), 10, 10, 80, 30);
    g.DrawLine(Pen(kBlack, 2), 0, 0, 100, 0);
  }
  RecordingSurface target(DeviceInfo::Plain(500, 500));
  Graphics g(target);
  g.TranslateTransform(100, 0);
  g.DrawImage(picture, RectF{0, 100, 200, 100});  // twice the picture's size
  ASSERT_EQ(target.Commands().size(), 2u);
  const RecordedCommand& fill = target.Commands()[0];
  EXPECT_EQ(fill.Shape().device[0].points, (std::vector<PointD>{{120, 120}, {280, 120}, {280, 180}, {120, 180}}));
  EXPECT_EQ(fill.clip, (RectD{100, 100, 200, 200}));  // the picture's own clip, mapped
  EXPECT_DOUBLE_EQ(target.Commands()[1].Shape().stroke.deviceWidth, 4.0);

  // The device level places it in logical units: here twips on a 96-dpi device.
  target.Clear();
  DeviceContext dc(target);
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExtEx(1440, 1440);
  dc.SetViewportExtEx(96, 96);
  EXPECT_TRUE(dc.PlayPicture(picture, {0, 0, 1500, 750}));  // 100 x 50 pixels, unscaled
  ASSERT_EQ(target.Commands().size(), 2u);
  EXPECT_EQ(target.Commands()[0].Shape().device, picture.Commands()[0].Shape().device);
  EXPECT_FALSE(dc.PlayPicture(picture, {0, 0, 0, 750}));

  // Text in a layout rectangle is clipped to it unless told otherwise.
  target.Clear();
  Font font(u"Verdana", 10, FontStyleRegular, Unit::Pixel);
  g.ResetTransform();
  g.DrawString(u"clipped", font, RectF{0, 0, 20, 10}, nullptr, SolidBrush(kBlack));
  StringFormat noClip(StringFormatFlagsNoClip);
  g.DrawString(u"free", font, RectF{0, 0, 20, 10}, &noClip, SolidBrush(kBlack));
  ASSERT_EQ(target.Commands().size(), 2u);
  EXPECT_EQ(target.Commands()[0].clip, (RectD{0, 0, 20, 10}));
  EXPECT_FALSE(target.Commands().back().clip.has_value());
  EXPECT_FALSE(g.DeviceClip().has_value());
}

// A picture kept of many lines (every shape of a chart keeps its label's) keeps for each
// line only what a line needs: no room for figures, pixels or a themed element. A word of a
// label kept 800 bytes before, a rectangle's fill 960.
TEST(RecordingTest, AKeptCommandHoldsOnlyWhatItsKindDraws) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer's heap keeps its own room around every block";
#endif
  const TextRun word{{u"Tahoma", u"DejaVu Sans", 16, 0}, u"number ", {3, 4}, 12.8, kBlack};
  const Figures box{Figure{{{0, 0}, {40, 0}, {40, 20}, {0, 20}}, true}};
  struct Case {
    const char* name;
    void (*draw)(Surface&, const TextRun&, const Figures&);
    long bound;  // bytes a command keeps
  } cases[] = {
      {"a line of text", [](Surface& s, const TextRun& t, const Figures&) { s.Text(t, {}); }, 480},
      {"a fill", [](Surface& s, const TextRun&, const Figures& f) { s.Fill(f, FillMode::Alternate, {}, {}); }, 640},
  };
  constexpr int kCommands = 500;
  for (const Case& c : cases) {
    RecordingSurface surface(DeviceInfo::Plain(100, 100), TextMetricsKind::Fixed);
    const long before = lvtest::HeapBytesInUse();
    for (int i = 0; i < kCommands; ++i) c.draw(surface, word, box);
    surface.Trim();
    const long bytes = (lvtest::HeapBytesInUse() - before) / kCommands;
    ASSERT_EQ(surface.Commands().size(), size_t(kCommands)) << c.name;
    EXPECT_LT(bytes, c.bound) << c.name;
  }
}

TEST(FontTest, WindowsFacesResolveToTheSubstituteFace) {
  for (const char16_t* face : {u"Verdana", u"verdana", u"Tahoma", u"MS Shell Dlg"})
    EXPECT_EQ(Font(face, 8).GetResolvedFamily(), u"DejaVu Sans");
  EXPECT_EQ(FontFamily::GenericSansSerif().GetName(), u"DejaVu Sans");
  TextFont verdana{u"Verdana", u"DejaVu Sans", 100, 0};
  auto file = FindFontFile(verdana);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->family, "DejaVu Sans");
  // Real metrics scale linearly with the em: the same at every zoom.
  RecordingSurface real(DeviceInfo::Plain(10, 10), TextMetricsKind::Font);
  TextExtent small = real.MeasureText(TextFont{u"Verdana", u"DejaVu Sans", 10, 0}, u"Lumivane");
  TextExtent large = real.MeasureText(TextFont{u"Verdana", u"DejaVu Sans", 1000, 0}, u"Lumivane");
  EXPECT_GT(small.width, 30);
  EXPECT_NEAR(large.width, small.width * 100, 1e-6);
  EXPECT_NEAR(large.Height(), small.Height() * 100, 1e-6);
  // 8 points at 96 dpi.
  EXPECT_DOUBLE_EQ(Font(u"Verdana", 8).EmInPageUnits(Unit::Pixel, 1, 96), 8.0 * 96 / 72);
}

}  // namespace
}  // namespace gfx
