// Text in scripts that the chosen face lacks or shapes, measured by the layout and drawn on
// a picture: each piece of a line must be drawn inside the box the layout gave it, and fill
// it, or pieces drawn side by side overlap (the glyphs come from a fallback font whose
// advances the layout did not use) or stand apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Utf.h"
#include "platform/gfx/QtSurface.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/text/RichLayout.h"

namespace rtf {
namespace {

constexpr int kEmTwips = 480;  // 24 points: 32 pixels at 96 dpi
constexpr double kPixelsPerTwip = 96.0 / 1440;
constexpr int kPictureWidth = 900, kPictureHeight = 60;

RichText ScriptText(std::u16string_view s) {
  CharFormat f;
  f.height = kEmTwips;
  RichText t;
  t.Replace(0, 0, s, f);
  return t;
}

struct Ink {
  int left = -1, right = -1;  // columns of the first and the last dark pixel
  double centre = 0;          // the columns weighed by their dark pixels
};

Ink InkOf(const gfx::Bitmap& picture) {
  Ink ink;
  double weight = 0, sum = 0;
  for (int x = 0; x < picture.Width(); ++x) {
    int dark = 0;
    for (int y = 0; y < picture.Height(); ++y) dark += picture.GetPixel(x, y).GetR() < 128;
    if (!dark) continue;
    if (ink.left < 0) ink.left = x;
    ink.right = x;
    weight += dark;
    sum += double(dark) * x;
  }
  if (weight > 0) ink.centre = sum / weight;
  return ink;
}

// The layout's lines drawn on a white picture at 96 dpi, only the boxes `keep` accepts.
template <class Keep>
gfx::Bitmap Drawn(const RichLayout& layout, Keep keep) {
  gfx::ImageSurface picture(kPictureWidth, kPictureHeight);
  gfx::DrawContext dc;
  dc.toDevice.Scale(kPixelsPerTwip, kPixelsPerTwip, gfx::MatrixOrder::Append);
  for (const Line& line : layout.Lines()) {
    for (const Box& b : line.boxes) {
      if (!keep(b)) continue;
      gfx::TextRun run;
      run.font = b.font;
      run.text = b.text;
      run.origin = {b.x, line.top + line.baseline - b.ascent};
      run.ascent = b.ascent;
      run.color = gfx::Color(0, 0, 0);
      picture.Text(run, dc);
    }
  }
  return picture.ToBitmap();
}

TEST(RichLayoutScripts, EachPieceIsDrawnInsideTheBoxTheLayoutGaveIt) {
  struct Case {
    const char* what;
    std::u16string text;
  } cases[] = {
      {"Chinese, each character a piece", u"库存检查确认"},
      {"Chinese among Latin", u"Plan 库存 Do 检查"},
      {"Hebrew", u"שלום עולם טוב"},
      {"Arabic, joined letters", u"مرحبا بالعالم الجميل"},
      {"Arabic letters that join on both sides", u"بيت تبيت بيبيت"},
  };
  gfx::RecordingSurface reference(gfx::DeviceInfo::Plain(1, 1), gfx::TextMetricsKind::Font);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RichLayout layout(reference);
    FormatRequest request;
    request.rect = request.page = {0, 0, kPictureWidth * 15, 14400};
    layout.Format(ScriptText(c.text), request);
    ASSERT_EQ(layout.Lines().size(), 1u);
    int pieces = 0;
    for (const Box& b : layout.Lines()[0].boxes) {
      if (b.width - b.trailing <= 0) continue;
      ++pieces;
      const Ink ink = InkOf(Drawn(layout, [&](const Box& other) { return &other == &b; }));
      ASSERT_GE(ink.left, 0);
      // A right-to-left word draws its blank on either side, so the box is taken whole.
      const double left = b.x * kPixelsPerTwip, right = (b.x + b.width) * kPixelsPerTwip;
      const double letters = (b.width - b.trailing) * kPixelsPerTwip;
      // A glyph may reach a pixel or two past its advance; a fifth of the em is the width
      // of a narrow letter, by which a wrongly measured piece overlaps its neighbour.
      const double slack = 2, em = kEmTwips * kPixelsPerTwip;
      const std::string piece = platform::ToUtf8(b.text);
      EXPECT_GE(ink.left, left - slack) << piece;
      EXPECT_LE(ink.right + 1, right + slack) << piece;
      EXPECT_GE(ink.right + 1 - ink.left, letters - em / 5) << piece << ": the letters fill their box";
    }
    EXPECT_GE(pieces, 3);
  }
}

// Right-to-left text reads from the right: a word's first letter (a wide alef, then
// narrow yods) stands at its right, and a run of words takes its places from the right
// while the left-to-right words around it keep theirs.
TEST(RichLayoutScripts, RightToLeftRunsAreDrawnInReadingOrder) {
  gfx::RecordingSurface reference(gfx::DeviceInfo::Plain(1, 1), gfx::TextMetricsKind::Font);
  FormatRequest request;
  request.rect = request.page = {0, 0, kPictureWidth * 15, 14400};
  RichLayout word(reference);
  word.Format(ScriptText(u"איייייי"), request);
  const Ink ink = InkOf(Drawn(word, [](const Box&) { return true; }));
  ASSERT_GE(ink.left, 0);
  EXPECT_GT(ink.centre, (ink.left + ink.right) / 2.0);

  RichLayout line(reference);
  line.Format(ScriptText(u"Plan שלום עולם טוב Do"), request);
  ASSERT_EQ(line.Lines().size(), 1u);
  const std::vector<Box>& boxes = line.Lines()[0].boxes;
  ASSERT_EQ(boxes.size(), 5u);
  // Reading order: Plan, שלום, עולם, טוב, Do; from the left: Plan, טוב, עולם, שלום, Do.
  EXPECT_DOUBLE_EQ(boxes[0].x, 0);
  EXPECT_LT(boxes[0].x, boxes[3].x);
  EXPECT_LT(boxes[3].x, boxes[2].x);
  EXPECT_LT(boxes[2].x, boxes[1].x);
  EXPECT_LT(boxes[1].x, boxes[4].x);
  // The run fills the same stretch of the line, from the end of "Plan " to "Do".
  EXPECT_DOUBLE_EQ(boxes[3].x, boxes[0].width);
  EXPECT_NEAR(boxes[1].x + boxes[1].width, boxes[4].x, 1e-9);
  // Drawn, the Hebrew words leave their blanks out (a right-to-left run would draw them on
  // its left, before the word that reads before it); "Plan " keeps its own.
  gfx::RecordingSurface drawn(gfx::DeviceInfo::Plain(kPictureWidth, kPictureHeight));
  line.Render(drawn, 0, 0);
  std::vector<std::u16string> texts;
  for (const gfx::RecordedCommand& c : drawn.Commands())
    if (c.kind == gfx::CommandKind::Text) texts.push_back(c.Text().run.text);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"Plan ", u"שלום", u"עולם", u"טוב", u"Do"}));
}

// Arabic letters that join on both sides are drawn joined: the word's ink runs without a
// blank column from its first letter to its last.
TEST(RichLayoutScripts, ArabicLettersAreDrawnJoined) {
  gfx::RecordingSurface reference(gfx::DeviceInfo::Plain(1, 1), gfx::TextMetricsKind::Font);
  RichLayout layout(reference);
  FormatRequest request;
  request.rect = request.page = {0, 0, kPictureWidth * 15, 14400};
  layout.Format(ScriptText(u"بيبيت"), request);
  const gfx::Bitmap picture = Drawn(layout, [](const Box&) { return true; });
  const Ink ink = InkOf(picture);
  ASSERT_GE(ink.left, 0);
  int blank = 0;
  for (int x = ink.left; x <= ink.right; ++x) {
    bool dark = false;
    for (int y = 0; y < picture.Height() && !dark; ++y) dark = picture.GetPixel(x, y).GetR() < 128;
    blank += !dark;
  }
  EXPECT_EQ(blank, 0);
}

}  // namespace
}  // namespace rtf
