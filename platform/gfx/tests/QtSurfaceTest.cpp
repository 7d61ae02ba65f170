// The Qt back ends' own behaviour, read from the pixels: pen alignment, hatches on
// printers, turned text, pictures, the widget hook and printers writing to a file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QPainterPath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/TextMetrics.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/QtCanvas.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/gfx/tests/ScreenPdf.h"
#include "testkit/FileSizeLimit.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace gfx {
namespace {

const Color kWhite(255, 255, 255, 255);
const Color kBlack(255, 0, 0, 0);

// Pixels of the colour within the rectangle [x0, x1) x [y0, y1).
int Count(const Bitmap& b, Color c, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += b.GetPixel(x, y) == c;
  return n;
}

TEST(QtSurfaceTest, InsetPensStayInsideTheOutline) {
  ImageSurface image(100, 100);
  Graphics g(image);
  Pen pen(kBlack, 10);
  pen.SetAlignment(PenAlignment::Inset);
  g.DrawRectangle(pen, RectF{20, 20, 60, 60});
  Pen centred(kBlack, 10);
  g.DrawRectangle(centred, RectF{0, 0, 0, 0});  // empty: nothing
  Bitmap b = image.ToBitmap();
  EXPECT_EQ(Count(b, kBlack, 0, 0, 100, 20), 0);  // nothing outside
  EXPECT_EQ(b.GetPixel(22, 50), kBlack);          // the band inside the left edge
  EXPECT_EQ(b.GetPixel(29, 50), kBlack);
  EXPECT_EQ(b.GetPixel(31, 50), kWhite);
  EXPECT_EQ(b.GetPixel(18, 50), kWhite);

  // The device level's inside frame keeps the whole pen within the rectangle's pixels.
  ImageSurface device(100, 100);
  DeviceContext dc(device);
  dc.SelectPen({PS_INSIDEFRAME, 10, RGB(0, 0, 0)});
  dc.SelectBrush({BS_NULL, 0, 0});
  dc.Rectangle(20, 20, 80, 80);
  b = device.ToBitmap();
  for (int x : {20, 29, 70, 79}) EXPECT_EQ(b.GetPixel(x, 50), kBlack) << x;
  for (int x : {19, 30, 69, 80}) EXPECT_EQ(b.GetPixel(x, 50), kWhite) << x;
}

TEST(QtSurfaceTest, DashesAndHatchesInDevicePixels) {
  ImageSurface image(200, 40);
  Graphics g(image);
  Pen pen(kBlack, 2);
  pen.SetDashStyle(DashStyle::Dash);  // 6 on, 2 off
  g.DrawLine(pen, 0, 5, 200, 5);
  Bitmap b = image.ToBitmap();
  for (int x : {1, 4, 9, 12, 17}) EXPECT_EQ(b.GetPixel(x, 5), kBlack) << x;
  for (int x : {7, 15, 23}) EXPECT_EQ(b.GetPixel(x, 5), kWhite) << x;

  // On a printer at 192 dpi the hatch cell is twice as large: lines 16 pixels apart.
  QImage sheet(64, 64, QImage::Format_ARGB32);
  sheet.fill(Qt::white);
  {
    QPainter painter(&sheet);
    DeviceInfo info = DeviceInfo::Plain(64, 64, 192, 192);
    info.printer = true;
    PainterSurface printer(painter, info);
    Graphics(printer).FillRectangle(HatchBrush(HatchStyle::Horizontal, kBlack, kWhite), 0, 0, 64, 64);
  }
  for (int y = 0; y < 64; ++y) EXPECT_EQ(sheet.pixelColor(10, y) == QColor(Qt::black), y % 16 < 2) << y;
}

TEST(QtSurfaceTest, TurnedTextRunsUpwardInsideItsBox) {
  ImageSurface image(100, 200);
  Graphics g(image);
  g.SetTextRenderingHint(TextRenderingHint::SingleBitPerPixel);
  g.TranslateTransform(20, 190);
  g.RotateTransform(-90);
  g.DrawString(u"IIIIIIII", Font(u"Verdana", 20, FontStyleBold, Unit::Pixel), PointF{5, 5}, nullptr,
               SolidBrush(kBlack));
  Bitmap b = image.ToBitmap();
  // The letters stand in the column right of x = 25, from y = 185 upward.
  int inColumn = Count(b, kBlack, 25, 0, 50, 186);
  EXPECT_GT(inColumn, 100);
  EXPECT_EQ(Count(b, kBlack, 0, 0, 24, 200), 0);
  EXPECT_EQ(Count(b, kBlack, 0, 187, 100, 200), 0);
  EXPECT_EQ(Count(b, kBlack, 0, 0, 100, 60), 0);  // eight letters are far shorter than 130 px
}

// Text is laid out once per surface and then drawn from that layout: a run drawn again, in
// another style or family between, draws the pixels it draws on a fresh surface.
TEST(QtSurfaceTest, TextDrawnAgainDrawsAsOnAFreshSurface) {
  const auto draw = [](Graphics& g, const Font& font, float y) {
    g.DrawString(u"Wide words", font, PointF{4, y}, nullptr, SolidBrush(kBlack));
  };
  const Font regular(u"Verdana", 14, FontStyleRegular, Unit::Pixel), bold(u"Verdana", 14, FontStyleBold, Unit::Pixel),
      serif(u"Times New Roman", 14, FontStyleRegular, Unit::Pixel);
  ImageSurface fresh(120, 90);
  {
    Graphics g(fresh);
    draw(g, regular, 0);
    draw(g, bold, 30);
    draw(g, serif, 60);
  }
  ImageSurface again(120, 90);
  {
    Graphics g(again);
    // Twice: a run is kept once it is drawn again.
    for (int pass = 0; pass < 2; ++pass)
      for (const Font* font : {&serif, &bold, &regular}) draw(g, *font, 0);
    again.ToBitmap();  // nothing but the runs' layouts stays from these
    Graphics(again).FillRectangle(SolidBrush(kWhite), 0, 0, 120, 90);
    draw(g, regular, 0);
    draw(g, bold, 30);
    draw(g, serif, 60);
  }
  const Bitmap a = fresh.ToBitmap(), b = again.ToBitmap();
  int differing = 0;
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x) differing += a.GetPixel(x, y) != b.GetPixel(x, y);
  EXPECT_EQ(differing, 0);
  EXPECT_GT(Count(a, kWhite, 0, 0, 120, 90), 0);
  EXPECT_LT(Count(a, kWhite, 0, 30, 120, 60), Count(a, kWhite, 0, 0, 120, 30));  // bold is darker
}

// A run is kept to be drawn again only once it is drawn a second time: a page's words are
// drawn at every paint, while each key typed into a field draws its text anew, and that
// text, drawn once, is not kept.
TEST(QtSurfaceTest, ARunIsKeptOnceDrawnAgain) {
  const Font font(u"Verdana", 14, FontStyleRegular, Unit::Pixel);
  ImageSurface surface(300, 40);
  Graphics g(surface);
  std::u16string typed;
  for (int key = 0; key < 100; ++key) {
    typed.push_back(char16_t(u'a' + key % 26));
    g.DrawString(typed, font, PointF{4, 4}, nullptr, SolidBrush(kBlack));
  }
  EXPECT_EQ(surface.KeptTextChars(), 0u);
  g.DrawString(u"Words", font, PointF{4, 4}, nullptr, SolidBrush(kBlack));
  EXPECT_EQ(surface.KeptTextChars(), 0u);
  g.DrawString(u"Words", font, PointF{4, 4}, nullptr, SolidBrush(kBlack));
  EXPECT_EQ(surface.KeptTextChars(), 5u);
  g.DrawString(u"Words", font, PointF{4, 4}, nullptr, SolidBrush(kBlack));
  EXPECT_EQ(surface.KeptTextChars(), 5u);
}

// Pixels where two pictures of one size differ.
int Differing(const Bitmap& a, const Bitmap& b) {
  int n = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
  return n;
}

// A polygon is filled from its points rather than as a path, and lights the pixels its
// outline filled as a path lights: rectangles too, which the engine, handed one from its
// top-left corner on clockwise, would fill by another rasterizer with other edge pixels.
// Its outline, stroked a pixel wide, lights the pixels of the points mapped by Qt's own
// transform, under every kind of transform.
TEST(QtSurfaceTest, PolygonsFillAndStrokeThePixelsOfTheirOutlinesDrawnByQt) {
  const std::vector<std::vector<PointF>> polygons = {
      {{10.3f, 10.6f}, {60.2f, 10.6f}, {60.2f, 40.1f}, {10.3f, 40.1f}},                   // from the top-left
      {{10.3f, 10.6f}, {60.2f, 10.6f}, {60.2f, 40.1f}, {10.3f, 40.1f}, {10.3f, 10.6f}},   // closed again
      {{60.2f, 40.1f}, {10.3f, 40.1f}, {10.3f, 10.6f}, {60.2f, 10.6f}},                   // from another corner
      {{10.3f, 10.6f}, {10.3f, 40.1f}, {60.2f, 40.1f}, {60.2f, 10.6f}},                   // anticlockwise
      {{5.5f, 50.25f}, {70.75f, 52.5f}, {33.1f, 90.9f}},                                  // a head
      {{20, 5}, {50.4f, 5}, {65.2f, 30.7f}, {50.4f, 56.3f}, {20, 56.3f}, {5.1f, 30.7f}},  // a hexagon
  };
  struct Placement {
    float scale, dx, dy, degrees;
  };
  const Placement placements[] = {
      {1, 0, 0, 0}, {1, 3.25f, 7.5f, 0}, {0.37f, 3.2f, 7.9f, 0}, {1.9f, -4.6f, -2.3f, 0}, {0.8f, 60, 20, 17}};
  const Color ink(255, 20, 120, 200);
  for (const Placement& at : placements) {
    for (size_t i = 0; i < polygons.size(); ++i) {
      const std::vector<PointF>& polygon = polygons[i];
      const int count = static_cast<int>(polygon.size());
      for (bool stroke : {false, true}) {
        ImageSurface ours(140, 190);
        Graphics g(ours);
        g.SetSmoothingMode(SmoothingMode::AntiAlias);
        g.TranslateTransform(at.dx, at.dy);
        g.RotateTransform(at.degrees);
        g.ScaleTransform(at.scale, at.scale);
        if (stroke)
          g.DrawPolygon(Pen(ink, 0.1f), polygon.data(), count);  // a pixel wide at every scale
        else
          g.FillPolygon(SolidBrush(ink), polygon.data(), count);
        // The same outline drawn by Qt at the points the drawing level maps it to: filled
        // as a path, stroked with a cosmetic pen on the pixels' centres.
        const Matrix device = g.WorldToDevice();
        const auto& m = device.Elements();
        QTransform map(m[0], m[1], m[2], m[3], m[4], m[5]);
        if (stroke) map *= QTransform::fromTranslate(0.5, 0.5);
        QPolygonF points;
        for (const PointF& p : polygon) points << map.map(QPointF(p.X, p.Y));
        QImage image(140, 190, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
          QPainter painter(&image);
          painter.setRenderHint(QPainter::Antialiasing);
          if (stroke) {
            QPen pen(QColor(20, 120, 200), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.drawPolygon(points);
          } else {
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);
            path.addPolygon(points);
            path.closeSubpath();
            painter.fillPath(path, QColor(20, 120, 200));
          }
        }
        const Bitmap a = ours.ToBitmap(), b = FromQImage(image);
        EXPECT_EQ(Differing(a, b), 0) << "polygon " << i << (stroke ? " stroked" : " filled") << " at scale "
                                      << at.scale << ", turned " << at.degrees;
        EXPECT_LT(Count(a, kWhite, 0, 0, 140, 190), 140 * 190) << i;
      }
    }
  }
}

// A run kept in a picture keeps its laid-out glyphs for the surface it was replayed on:
// replayed again, on a second surface, on one made after the first is gone and back on
// the first, it draws the pixels the runs drew when drawn straight.
TEST(QtSurfaceTest, TextsOfAPictureReplayedDrawAsDrawnStraight) {
  const auto draw = [](Graphics& g) {
    const Font regular(u"Verdana", 14, FontStyleRegular, Unit::Pixel),
        serif(u"Times New Roman", 14, FontStyleRegular, Unit::Pixel);
    g.DrawString(u"Wide words", regular, PointF{4, 2}, nullptr, SolidBrush(kBlack));
    g.DrawString(u"Wide words", serif, PointF{4, 30}, nullptr, SolidBrush(kBlack));
    g.DrawString(u"other", regular, PointF{10.5f, 60.25f}, nullptr, SolidBrush(Color(255, 200, 0, 0)));
  };
  ImageSurface straight(120, 90);
  {
    Graphics g(straight);
    draw(g);
  }
  RecordingSurface picture(DeviceInfo::Plain(120, 90), TextMetricsKind::Font);
  {
    Graphics g(picture);
    draw(g);
  }
  const Bitmap expected = straight.ToBitmap();
  const auto replayed = [&](ImageSurface& on) {
    Graphics(on).FillRectangle(SolidBrush(kWhite), 0, 0, 120, 90);
    picture.Replay(on, Matrix(), std::nullopt);
    return Differing(on.ToBitmap(), expected);
  };
  auto first = std::make_unique<ImageSurface>(120, 90);
  ImageSurface second(120, 90);
  EXPECT_EQ(replayed(*first), 0);
  EXPECT_EQ(replayed(*first), 0);
  EXPECT_EQ(replayed(second), 0);
  EXPECT_EQ(replayed(*first), 0);
  first.reset();
  ImageSurface later(120, 90);
  EXPECT_EQ(replayed(later), 0);
  EXPECT_EQ(replayed(second), 0);
  EXPECT_LT(Count(expected, kWhite, 0, 0, 120, 90), 120 * 90 - 100);
}

TEST(QtSurfaceTest, PicturesStretchAndDropTheirTransparentColour) {
  Bitmap picture(2, 1);
  picture.SetPixel(0, 0, Color(255, 255, 0, 0));
  picture.SetPixel(1, 0, Color(255, 0, 255, 0));
  ImageSurface image(40, 20);
  DeviceContext dc(image);
  dc.StretchBlt({0, 0, 20, 10}, picture, {0, 0, 2, 1});
  dc.TransparentBlt({20, 10, 40, 20}, picture, {0, 0, 2, 1}, RGB(0, 255, 0));
  Bitmap b = image.ToBitmap();
  EXPECT_EQ(b.GetPixel(5, 5), Color(255, 255, 0, 0));
  EXPECT_EQ(b.GetPixel(15, 5), Color(255, 0, 255, 0));
  EXPECT_EQ(b.GetPixel(25, 15), Color(255, 255, 0, 0));
  EXPECT_EQ(b.GetPixel(35, 15), kWhite);  // the transparent half leaves the background
}

TEST(QtSurfaceTest, WidgetBackBufferAndOpenPainters) {
  ImageSurface buffer(30, 30, Color(255, 0, 0, 255));
  Graphics(buffer).FillRectangle(SolidBrush(Color(255, 255, 0, 0)), 0, 0, 10, 10);
  QImage& back = ImageQImage(buffer);
  EXPECT_EQ(back.pixelColor(5, 5), QColor(255, 0, 0));
  // Copying the back buffer onto a painter's device, as a paint event does.
  QImage screen(30, 30, QImage::Format_ARGB32);
  screen.fill(Qt::white);
  {
    QPainter painter(&screen);
    PainterSurface surface(painter, DeviceInfo::Plain(30, 30));
    DeviceContext dc(surface);
    dc.BitBlt(0, 0, 30, 30, buffer.ToBitmap(), 0, 0);
  }
  EXPECT_EQ(screen.pixelColor(5, 5), QColor(255, 0, 0));
  EXPECT_EQ(screen.pixelColor(20, 20), QColor(0, 0, 255));
  EXPECT_EQ(FromQImage(ToQImage(buffer.ToBitmap())), buffer.ToBitmap());
}

// One surface keeps textures of its hatches: each fill shows its own pattern and colours.
TEST(QtSurfaceTest, HatchesOnOneSurfaceKeepTheirOwnPatternAndColours) {
  struct Case {
    HatchStyle style;
    Color fore, back;
  };
  const Case cases[] = {
      {HatchStyle::Cross, Color(255, 200, 0, 0), Color(255, 0, 200, 0)},
      {HatchStyle::Cross, Color(255, 0, 0, 200), Color(255, 0, 200, 0)},
      {HatchStyle::Cross, Color(255, 0, 0, 200), Color(255, 200, 200, 0)},
      {HatchStyle::Horizontal, Color(255, 0, 0, 200), Color(255, 200, 200, 0)},
      {HatchStyle::Cross, Color(255, 200, 0, 0), Color(255, 0, 200, 0)},
  };
  ImageSurface image(16 * std::size(cases), 16);
  Graphics g(image);
  for (size_t i = 0; i < std::size(cases); ++i)
    g.FillRectangle(HatchBrush(cases[i].style, cases[i].fore, cases[i].back), RectF{16.0f * i, 0, 16, 16});
  const Bitmap b = image.ToBitmap();
  for (size_t i = 0; i < std::size(cases); ++i)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const int at = static_cast<int>(16 * i) + x;
        ASSERT_EQ(b.GetPixel(at, y), HatchPixel(cases[i].style, at, y) ? cases[i].fore : cases[i].back)
            << "fill " << i << " at " << x << "," << y;
      }
}

// A picture in memory drawn on a caller's painter: its pixels arrive, and the painter's
// own state is back as it was once the surface goes.
// A surface's own painter keeps the state of the call before; each call still draws with
// only its own clip, transform and smoothing, whatever the call before it set.
TEST(QtSurfaceTest, EachCallDrawsWithItsOwnClipTransformAndSmoothing) {
  ImageSurface image(100, 40);
  const SolidBrush red(Color(255, 255, 0, 0)), blue(Color(255, 0, 0, 255));
  {
    Graphics clipped(image);
    clipped.SetClip(RectF{0, 0, 5, 5});
    clipped.FillRectangle(red, 0, 0, 100, 40);
  }
  Graphics g(image);
  g.FillRectangle(blue, 10, 0, 10, 10);  // the clip before is gone
  Pen inset(kBlack, 4);
  inset.SetAlignment(PenAlignment::Inset);
  g.DrawRectangle(inset, RectF{30, 0, 10, 10});
  g.FillRectangle(blue, 50, 0, 10, 10);  // so is the inset pen's clip to its figure
  g.SetSmoothingMode(SmoothingMode::AntiAlias);
  g.FillRectangle(red, 60.5f, 20, 10, 10);
  g.SetSmoothingMode(SmoothingMode::None);
  g.FillRectangle(red, 80.5f, 20, 10, 10);  // no blended edge once smoothing is off
  g.TranslateTransform(0, 20);
  g.FillRectangle(blue, 0, 0, 10, 10);
  Graphics(image).FillRectangle(blue, 20, 20, 10, 10);  // a new one starts untransformed

  const Bitmap b = image.ToBitmap();
  EXPECT_EQ(Count(b, Color(255, 255, 0, 0), 0, 0, 100, 20), 25);
  EXPECT_EQ(Count(b, Color(255, 0, 0, 255), 10, 0, 20, 10), 100);
  EXPECT_EQ(Count(b, Color(255, 0, 0, 255), 50, 0, 60, 10), 100);
  EXPECT_NE(b.GetPixel(60, 25), kWhite);
  EXPECT_NE(b.GetPixel(60, 25), Color(255, 255, 0, 0));
  for (int x : {80, 81, 89, 90}) {
    const Color c = b.GetPixel(x, 25);
    EXPECT_TRUE(c == kWhite || c == Color(255, 255, 0, 0)) << x;
  }
  EXPECT_EQ(Count(b, Color(255, 0, 0, 255), 0, 20, 10, 30), 100);
  EXPECT_EQ(Count(b, Color(255, 0, 0, 255), 20, 20, 30, 30), 100);
}

TEST(QtSurfaceTest, PicturesInMemoryDrawOnOpenPaintersAndLeaveTheirState) {
  ImageSurface buffer(30, 30, Color(255, 0, 0, 255));
  Graphics(buffer).FillRectangle(SolidBrush(Color(255, 255, 0, 0)), 0, 0, 10, 10);
  QImage screen(30, 30, QImage::Format_ARGB32);
  screen.fill(Qt::white);
  QPainter painter(&screen);
  painter.setPen(QPen(Qt::green, 3));
  painter.translate(2, 3);
  {
    PainterSurface surface(painter, DeviceInfo::Plain(30, 30));
    Graphics g(surface);
    g.FillRectangle(SolidBrush(Color(255, 0, 255, 0)), 0, 0, 30, 30);
    g.DrawImage(buffer, RectF{0, 0, 30, 30});
  }
  EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
  EXPECT_EQ(painter.transform(), QTransform::fromTranslate(2, 3));
  painter.end();
  EXPECT_EQ(screen.pixelColor(5, 5), QColor(255, 0, 0));
  EXPECT_EQ(screen.pixelColor(20, 20), QColor(0, 0, 255));
}

TEST(QtSurfaceTest, TextOnPdfPagesExtractsAsDrawnWithoutLigatures) {
  if (!lvtest::RequireTool("pdftotext")) return;
  std::string path = lvtest::HomeDir() + "text.pdf";
  {
    PdfSurface pdf(ScreenPdf(path, 5, 4));
    DeviceContext dc(pdf);
    LogFont font;
    font.height = -16;
    font.faceName = u"Verdana";
    dc.SelectFont(font);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(20, 20, u"metafile fluffy");
    font.weight = 700;
    dc.SelectFont(font);
    dc.TextOut(20, 60, u"first floor");
    Graphics g(dc);
    g.DrawString(u"office afflicted", Font(u"Verdana", 16, FontStyleItalic, Unit::Pixel), PointF{20, 100}, nullptr,
                 SolidBrush(kBlack));
    ASSERT_TRUE(pdf.Finish());
  }
  lvtest::CommandResult text = lvtest::RunCommand("pdftotext -enc UTF-8 " + lvtest::ShellQuoted(path) + " -");
  ASSERT_EQ(text.status, 0) << "pdftotext failed";
  std::vector<std::string> lines;
  std::istringstream in(text.output);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\f')) line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"metafile fluffy", "first floor", "office afflicted"})) << text.output;
}

TEST(QtSurfaceTest, EachStretchOfTextIsDrawnInTheFaceThatMeasuredIt) {
  ImageSurface image(400, 100);
  const struct {
    const char16_t* family;
    std::u16string text;
  } cases[] = {
      // A letter with a mark that only a fallback holds with it.
      {u"DejaVu Serif", u"xa\u0346y"},
      // A Chinese character and a smiley, each from its own fallback, among Latin words.
      {u"DejaVu Serif", u"Plan \u4E2D\u6587 \U0001F600 done"},
      {u"DejaVu Sans", u"Plan \u4E2D\u6587 done"},
      // Arabic, shaped.
      {u"DejaVu Sans", u"\u0645\u0631\u062D\u0628\u0627 abc"},
  };
  for (const auto& c : cases) {
    TextRun run;
    run.font = {c.family, c.family, 40, 0};
    run.text = c.text;
    const std::vector<TextFace> faces = MeasuredFaces(run.font, run.text);
    ASSERT_FALSE(faces.empty());
    for (const TextFace& face : faces) {
      const std::vector<std::u16string> drawn = image.GlyphFamilies(run, face.offset, face.length);
      EXPECT_FALSE(drawn.empty());
      for (const std::u16string& family : drawn)
        EXPECT_EQ(family, face.family) << lvtest::Utf8(c.text) << " from " << face.offset;
    }
  }
}

// A long line typed key by key (a field's text) is measured from what the last width of
// a line like it kept: each key measures about the stretch it changed, not the line, and
// every width is the whole line's measured afresh, whatever the edit: appended, inserted,
// taken out, a mark joining the letter before it, shaped letters, a line break.
TEST(QtSurfaceTest, ALongLineChangedKeyByKeyMeasuresTheStretchItChanged) {
  const TextFont font{u"DejaVu Sans", u"DejaVu Sans", 13, 0};
  platform::FontDescription description;
  description.face = font.resolved;
  description.height = -2048;  // the size the default measurement scales from
  const std::unique_ptr<platform::Font> fresh = platform::Font::Create(description);
  ASSERT_NE(fresh, nullptr);
  const RecordingSurface surface(DeviceInfo::Plain(100, 100), TextMetricsKind::Font);
  const auto expectFresh = [&](const std::u16string& text, const char* what) {
    EXPECT_DOUBLE_EQ(surface.MeasureText(font, text).width, fresh->MeasureText(text, false).cx * 13.0 / 2048) << what;
  };
  std::u16string text;
  for (size_t i = 0; text.size() < 6000; ++i) text += i % 7 == 6 ? u' ' : char16_t(u'a' + i % 26);
  expectFresh(text, "first");
  const size_t before = MeasuredTextUnits();
  constexpr int kKeys = 200;
  for (int key = 0; key < kKeys; ++key) {
    text.push_back(key % 6 == 5 ? u' ' : char16_t(u'A' + key % 26));
    surface.MeasureText(font, text);
    surface.MeasureText(font, std::u16string_view(text).substr(0, text.size() - 3));  // a caret's place
  }
  EXPECT_LT((MeasuredTextUnits() - before) / kKeys, 600u) << "a key measured the line";
  expectFresh(text, "appended");
  const struct {
    size_t at, removed;
    std::u16string put;
    const char* what;
  } edits[] = {
      {3000, 0, u"x", "inserted"},
      {3000, 1, u"", "taken out"},
      {2000, 0, u"e\u0301", "a letter and its mark"},
      {2001, 0, u"\u0301", "a mark after a letter"},
      {4000, 0, u"\u0645\u0631\u062D\u0628\u0627", "shaped letters"},
      {4500, 0, u"\n", "a line break"},
      {4500, 1, u"", "the line break taken out"},
      {0, 0, u"start ", "at the start"},
      {text.size(), 0, u"\u4E2D", "a character of a fallback at the end"},
      {100, 5000, u"", "most of it taken out"},
  };
  for (const auto& e : edits) {
    text.replace(std::min(e.at, text.size()), e.removed, e.put);
    expectFresh(text, e.what);
    expectFresh(text.substr(0, text.size() / 2), e.what);
  }
}

// A long line drawn through a clip lays out the stretches the clip shows, and draws each
// glyph where the whole line drawn without a clip draws it.
TEST(QtSurfaceTest, ALongLineDrawsTheStretchesAClipShows) {
  TextRun run;
  run.font = {u"DejaVu Sans", u"DejaVu Sans", 13, 0};
  for (size_t i = 0; run.text.size() < 8000; ++i) run.text += i % 5 == 4 ? u' ' : char16_t(u'a' + i % 26);
  run.color = kBlack;
  run.ascent = 12;
  for (double scrolled : {0.0, 20000.0, 41234.5}) {
    run.origin = {-scrolled, 4};
    ImageSurface whole(300, 24), part(300, 24);
    DrawContext all;
    whole.Text(run, all);
    DrawContext clipped;
    clipped.clip = RectD{100, 0, 180, 24};
    part.Text(run, clipped);
    EXPECT_LT(part.LaidOutTextChars(), 300u) << scrolled;
    const Bitmap a = whole.ToBitmap(), b = part.ToBitmap();
    EXPECT_GT(Count(b, kWhite, 100, 0, 180, 24), 0);
    EXPECT_LT(Count(b, kWhite, 100, 0, 180, 24), 80 * 24) << "nothing drawn at " << scrolled;
    int differing = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 100; x < 180; ++x) differing += a.GetPixel(x, y) != b.GetPixel(x, y);
    EXPECT_EQ(differing, 0) << scrolled;
    EXPECT_EQ(Count(b, kWhite, 0, 0, 100, 24), 100 * 24);
  }
}

TEST(QtSurfaceTest, PrintersIntoAFileReportTheirPage) {
  std::string path = lvtest::HomeDir() + "printed.pdf";
  PrinterSetup setup;
  setup.outputFile = path;
  setup.dpi = 600;
  {
    PrinterSurface printer(setup);
    ASSERT_TRUE(printer.IsValid());
    const DeviceInfo& info = printer.Info();
    EXPECT_TRUE(info.printer);
    EXPECT_EQ(info.dpiX, 600);
    EXPECT_GE(info.physicalWidth, info.width);
    EXPECT_EQ(info.physicalWidth - info.width >= 2 * info.offsetX, true);
    DeviceContext dc(printer);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), info.offsetX);
    dc.Rectangle(0, 0, 600, 600);
    EXPECT_TRUE(printer.NewPage());
    dc.Rectangle(0, 0, 600, 600);
    EXPECT_TRUE(printer.Finish());
  }
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("/Count 2"));

  PdfSetup unwritable;
  unwritable.path = lvtest::HomeDir() + "missing-folder/out.pdf";
  PdfSurface pdf(unwritable);
  Graphics g(pdf);
  g.FillRectangle(SolidBrush(kBlack), 0, 0, 10, 10);  // harmless on a surface that failed
  EXPECT_FALSE(pdf.Finish());
}

// A PDF that cannot be completed (the disk fills while it is written) never takes the
// place of the file there; a complete one does, keeping that file's mode.
TEST(QtSurfaceTest, OnlyACompletePdfReplacesTheFile) {
  const std::string path = lvtest::HomeDir() + "replaced.pdf";
  {
    QFile old(QString::fromStdString(path));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("old");
  }
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  PdfSetup setup;
  setup.path = path;
  setup.dpi = 96;
  for (const bool full : {true, false}) {
    SCOPED_TRACE(full ? "full disk" : "room enough");
    PdfSurface pdf(setup);
    Graphics(pdf).FillRectangle(SolidBrush(kBlack), 0, 0, 10, 10);
    bool finished = false;
    if (full) {
      const lvtest::ScopedFileSizeLimit limit(512);
      finished = pdf.Finish();
    } else {
      finished = pdf.Finish();
    }
    EXPECT_EQ(finished, !full);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().startsWith("%PDF"), !full);
  }
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace gfx
