// Layout into a rectangle and rendering, on the recording surface's fixed metrics: with a
// 200-twip em every character is 100 twips wide and every line 200 twips high.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/RecordingSurface.h"
#include "platform/text/RichLayout.h"
#include "platform/text/RtfReader.h"

namespace rtf {
namespace {

CharFormat Em200() {
  CharFormat f;
  f.height = 200;
  return f;
}

RichText Text(std::u16string_view s) {
  RichText t;
  t.Replace(0, 0, s, Em200());
  return t;
}

FormatRequest Request(int32_t width, int32_t height = 14400) {
  FormatRequest r;
  r.rect = {0, 0, width, height};
  r.page = {0, 0, width, 14400};
  return r;
}

struct Fixture {
  gfx::RecordingSurface surface{gfx::DeviceInfo::Plain(1000, 1000)};
  RichLayout layout{surface};
};

TEST(RichLayoutTest, LinesBreakAtWordsAndAlign) {
  Fixture f;
  RichText t = Text(u"aaa bbb ccc");
  const FormatResult r = f.layout.Format(t, Request(800));
  ASSERT_EQ(f.layout.Lines().size(), 2u);
  EXPECT_EQ(f.layout.Lines()[0].start, 0);
  EXPECT_EQ(f.layout.Lines()[1].start, 8);
  EXPECT_EQ(f.layout.Lines()[1].end, 11);
  EXPECT_EQ(r.nextChar, 11);
  EXPECT_EQ(r.used, (TwipsRect{0, 0, 800, 400}));

  struct Case {
    Align align;
    double secondLineX;
  } cases[] = {{Align::Left, 0}, {Align::Centre, 250}, {Align::Right, 500}, {Align::Justify, 0}};
  for (const Case& c : cases) {
    ParaFormat pf;
    pf.mask = ParaMaskAlignment;
    pf.alignment = c.align;
    t.SetParaFormat(0, 0, pf);
    f.layout.Format(t, Request(800));
    EXPECT_DOUBLE_EQ(f.layout.Lines()[1].boxes[0].x, c.secondLineX) << int(c.align);
  }
  // Justified, the first line's two words reach both edges; the last line stays left.
  const Line& first = f.layout.Lines()[0];
  ASSERT_EQ(first.boxes.size(), 2u);
  EXPECT_DOUBLE_EQ(first.boxes[1].x + 300, 800);
}

TEST(RichLayoutTest, AWordWiderThanTheLineBreaksBetweenCharacters) {
  Fixture f;
  f.layout.Format(Text(u"abcdefghij"), Request(450));
  ASSERT_EQ(f.layout.Lines().size(), 3u);
  EXPECT_EQ(f.layout.Lines()[0].boxes[0].text, u"abcd");
  EXPECT_EQ(f.layout.Lines()[2].boxes[0].text, u"ij");
}

// The fixed metrics, counting the characters measured.
class CountingSurface : public gfx::RecordingSurface {
 public:
  CountingSurface() : RecordingSurface(gfx::DeviceInfo::Plain(1000, 1000)) {}
  gfx::TextExtent MeasureText(const gfx::TextFont& font, std::u16string_view text) const override {
    measured += text.size();
    return RecordingSurface::MeasureText(font, text);
  }
  mutable std::size_t measured = 0;
};

// An unbroken word over many lines costs a few measurements of each line's characters, not
// of the rest of the word on each line: narrow lines and wide ones.
TEST(RichLayoutTest, ALongWordIsBrokenWithoutMeasuringItOverAndOver) {
  const struct Case {
    std::size_t letters;
    int32_t width;
    std::size_t perLine;
  } cases[] = {{4000, 450, 4}, {10000, 10050, 100}};
  for (const Case& c : cases) {
    CountingSurface surface;
    RichLayout layout(surface);
    std::u16string word;
    for (std::size_t i = 0; i < c.letters; ++i) word += static_cast<char16_t>(u'a' + i % 26);
    FormatRequest request;
    request.rect = request.page = {0, 0, c.width, 100000000};
    layout.Format(Text(word), request);
    const std::vector<Line>& lines = layout.Lines();
    ASSERT_EQ(lines.size(), c.letters / c.perLine) << c.letters;
    std::u16string joined;
    for (const Line& line : lines) {
      ASSERT_EQ(line.boxes.size(), 1u);
      EXPECT_EQ(line.boxes[0].text.size(), c.perLine);
      joined += line.boxes[0].text;
    }
    EXPECT_EQ(joined, word);
    EXPECT_LT(surface.measured, 20 * c.letters) << c.letters << " letters, " << c.perLine << " a line";
  }
}

TEST(RichLayoutTest, PageHeightStopsTheLayout) {
  Fixture f;
  const RichText t = Text(u"one\rtwo\rthree\rfour");
  FormatRequest r = Request(2000);
  r.page.bottom = 450;  // two lines
  const FormatResult res = f.layout.Format(t, r);
  EXPECT_EQ(f.layout.Lines().size(), 2u);
  EXPECT_EQ(res.nextChar, 8);  // "three"
  EXPECT_EQ(res.used.bottom, 400);

  // The next call goes on from there; a range ends early.
  r.first = res.nextChar;
  EXPECT_EQ(f.layout.Format(t, r).nextChar, t.Length());
  r.first = 0;
  r.last = 2;
  r.page.bottom = 14400;
  f.layout.Format(t, r);
  ASSERT_EQ(f.layout.Lines().size(), 1u);
  EXPECT_EQ(f.layout.Lines()[0].boxes[0].text, u"on");

  f.layout.Reset();
  EXPECT_TRUE(f.layout.Lines().empty());
}

TEST(RichLayoutTest, SpacingIndentsAndBullets) {
  struct Case {
    uint8_t rule;
    int32_t spacing;
    double height;
  } cases[] = {{LineSingle, 0, 200},    {LineOneAndHalf, 0, 300}, {LineDouble, 0, 400},   {LineMultiple, 30, 300},
               {LineAtLeast, 100, 200}, {LineAtLeast, 260, 260},  {LineExactly, 150, 150}};
  Fixture f;
  RichText t = Text(u"x");
  for (const Case& c : cases) {
    ParaFormat pf;
    pf.mask = ParaMaskLineSpacing;
    pf.lineRule = c.rule;
    pf.lineSpacing = c.spacing;
    t.SetParaFormat(0, 0, pf);
    f.layout.Format(t, Request(1000));
    EXPECT_DOUBLE_EQ(f.layout.Lines()[0].height, c.height) << int(c.rule) << " " << c.spacing;
  }

  // The bullet frame: bullet at the start indent, text hanging 360 twips in.
  RichText b = Text(u"aa bb cc\rdd");
  ParaFormat pf;
  pf.mask = ParaMaskAll;
  pf.numbering = NumberingBullet;
  pf.startIndent = 0;
  pf.offset = 360;
  pf.rightIndent = 40;
  pf.spaceBefore = 50;
  pf.spaceAfter = 70;
  b.SetParaFormat(0, 0, pf);
  pf.numbering = NumberingArabic;
  pf.numberingStyle = NumberStylePeriod;
  pf.numberingStart = 7;
  b.SetParaFormat(9, 9, pf);
  const FormatResult r = f.layout.Format(b, Request(960));
  const auto& lines = f.layout.Lines();
  ASSERT_EQ(lines.size(), 3u);  // "aa bb " fits 560 twips after the indent, then "cc", then "dd"
  EXPECT_EQ(lines[0].boxes[0].text, u"\u2022");
  EXPECT_DOUBLE_EQ(lines[0].boxes[0].x, 0);
  EXPECT_DOUBLE_EQ(lines[0].boxes[1].x, 360);
  EXPECT_DOUBLE_EQ(lines[1].boxes[0].x, 360);
  EXPECT_EQ(lines[1].boxes[0].text, u"cc");
  EXPECT_EQ(lines[2].boxes[0].text, u"7.");
  EXPECT_DOUBLE_EQ(lines[0].top, 50);
  EXPECT_DOUBLE_EQ(lines[2].top, 50 + 400 + 70 + 50);
  EXPECT_EQ(r.used.bottom, 50 + 400 + 70 + 50 + 200 + 70);
}

TEST(RichLayoutTest, HitTestAndCaret) {
  Fixture f;
  const RichText t = Text(u"abc def\rgh");
  f.layout.Format(t, Request(500));  // "abc " / "def" / "gh"
  EXPECT_EQ(f.layout.HitTest(120, 50), 1);
  EXPECT_EQ(f.layout.HitTest(160, 50), 2);
  EXPECT_EQ(f.layout.HitTest(5000, 250), 7);
  EXPECT_EQ(f.layout.HitTest(0, 900), 8);
  const RichLayout::Caret c = f.layout.CaretAt(9);
  EXPECT_DOUBLE_EQ(c.x, 100);
  EXPECT_DOUBLE_EQ(c.top, 400);
  EXPECT_DOUBLE_EQ(c.height, 200);
}

TEST(RichLayoutTest, RendersTextBoxesAndTurnsAsAPicture) {
  Fixture f;
  RichText t;
  ReadRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\fs10 ab \\cf1\\highlight2\\ul cd}", t);
  f.layout.Format(t, Request(3000));
  gfx::RecordingSurface picture(gfx::DeviceInfo::Plain(400, 400, 1440, 1440));  // one pixel a twip
  const TwipsRect drawn = f.layout.Render(picture, 100, 50);
  std::vector<const gfx::RecordedCommand*> texts, fills;
  for (const gfx::RecordedCommand& c : picture.Commands()) {
    (c.kind == gfx::CommandKind::Text ? texts : fills).push_back(&c);
  }
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->Text().run.text, u"ab ");
  EXPECT_EQ(texts[1]->Text().run.text, u"cd");
  EXPECT_EQ(texts[1]->Text().run.color.ToCOLORREF(), 0x0000FFu);
  EXPECT_DOUBLE_EQ(texts[1]->Text().deviceOrigin.x, 100 + 150);  // \fs10: 50 twips a character
  EXPECT_DOUBLE_EQ(texts[1]->Text().deviceOrigin.y, 50);
  EXPECT_EQ(fills.size(), 2u);  // the background and the underline; nothing else is painted
  EXPECT_EQ(drawn, (TwipsRect{0, 0, 250, 100}));

  // The picture replayed a quarter turn clockwise.
  gfx::RecordingSurface page(gfx::DeviceInfo::Plain(400, 400));
  gfx::Matrix turn;
  turn.Rotate(90);
  picture.Replay(page, turn, std::nullopt);
  int turned = 0;
  for (const gfx::RecordedCommand& c : page.Commands()) {
    if (c.kind == gfx::CommandKind::Text) {
      EXPECT_DOUBLE_EQ(c.Text().angle, 90);
      ++turned;
    }
  }
  EXPECT_EQ(turned, 2);
}

TEST(RichLayoutTest, TheDrawnUnionLeavesTrailingBlanksOut) {
  // "aaa bbb " fills the 800-twip line with its blank; drawn, the line ends at 700.
  struct Case {
    Align align;
    bool boldBlank;  // the breaking blank in a format of its own, a box by itself
    TwipsRect drawn;
  } cases[] = {
      {Align::Left, false, {0, 0, 700, 400}},    {Align::Right, false, {100, 0, 800, 400}},
      {Align::Centre, false, {50, 0, 750, 400}}, {Align::Left, true, {0, 0, 700, 400}},
      {Align::Right, true, {100, 0, 800, 400}},
  };
  for (const Case& c : cases) {
    Fixture f;
    RichText t = Text(u"aaa bbb ccc");
    ParaFormat pf;
    pf.mask = ParaMaskAlignment;
    pf.alignment = c.align;
    t.SetParaFormat(0, 0, pf);
    if (c.boldBlank) {
      CharFormat bold = Em200();
      bold.effects |= EffectBold;
      t.SetCharFormat(7, 8, bold);
    }
    f.layout.Format(t, Request(800));
    gfx::RecordingSurface picture(gfx::DeviceInfo::Plain(1000, 1000, 1440, 1440));
    EXPECT_EQ(f.layout.Render(picture, 0, 0), c.drawn) << int(c.align) << " bold blank " << c.boldBlank;
    // The union without a drawing is the same.
    EXPECT_EQ(f.layout.InkBounds(), c.drawn) << int(c.align) << " bold blank " << c.boldBlank;
  }
}

}  // namespace
}  // namespace rtf
