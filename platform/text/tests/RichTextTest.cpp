// The model: positions with one per paragraph mark, replacing across paragraphs, formats
// over a range with their consistency masks, and find with its options.

#include <gtest/gtest.h>

#include "platform/text/RichText.h"

namespace rtf {
namespace {

CharFormat Bold() {
  CharFormat f;
  f.effects |= EffectBold;
  return f;
}

TEST(RichTextTest, ParagraphMarksCountOneAndPlainTextUsesCrLf) {
  RichText t;
  t.Replace(0, 0, u"ab\r\ncd\nef", CharFormat{});
  ASSERT_EQ(t.Paragraphs().size(), 3u);
  EXPECT_EQ(t.Length(), 8);
  EXPECT_EQ(t.Text(), u"ab\rcd\ref");
  EXPECT_EQ(t.PlainText(), u"ab\r\ncd\r\nef");
  EXPECT_EQ(t.TextRange(1, 4), u"b\rc");
  EXPECT_EQ(t.Locate(3).paragraph, 1u);
  EXPECT_EQ(t.Locate(2).offset, 2);  // the mark of the first paragraph
  EXPECT_EQ(t.PositionOf(2), 6);

  // Deleting a mark joins two paragraphs; replacing across them keeps one.
  t.Replace(2, 3, u"", CharFormat{});
  EXPECT_EQ(t.Text(), u"abcd\ref");
  t.Replace(1, 6, u"X\rY", CharFormat{});
  EXPECT_EQ(t.Text(), u"aX\rYf");
  EXPECT_EQ(t.Paragraphs().size(), 2u);
}

TEST(RichTextTest, NewParagraphsKeepTheParagraphFormatOfTheOneSplit) {
  RichText t;
  t.Replace(0, 0, u"abc", CharFormat{});
  ParaFormat centre;
  centre.mask = ParaMaskAlignment;
  centre.alignment = Align::Centre;
  t.SetParaFormat(0, 0, centre);
  t.Replace(1, 1, u"\r", CharFormat{});
  ASSERT_EQ(t.Paragraphs().size(), 2u);
  EXPECT_EQ(t.Paragraphs()[1].format.alignment, Align::Centre);
}

TEST(RichTextTest, CharFormatMasksReportMixedValues) {
  RichText t;
  t.Replace(0, 0, u"plain ", CharFormat{});
  t.Replace(6, 6, u"bold", Bold());
  ASSERT_EQ(t.Paragraphs()[0].runs.size(), 2u);

  const CharFormat mixed = t.GetCharFormat(3, 8);
  EXPECT_FALSE(mixed.mask & CharMaskBold);
  EXPECT_TRUE(mixed.mask & CharMaskItalic);
  EXPECT_TRUE(mixed.mask & CharMaskFace);

  const CharFormat inside = t.GetCharFormat(7, 9);
  EXPECT_TRUE(inside.mask & CharMaskBold);
  EXPECT_TRUE(inside.effects & EffectBold);

  // An insertion point reports what typing there would get: the character before.
  EXPECT_TRUE(t.GetCharFormat(8, 8).effects & EffectBold);
  EXPECT_FALSE(t.GetCharFormat(0, 0).effects & EffectBold);

  // Setting only italic over the middle splits runs and keeps bold where it was.
  CharFormat italic;
  italic.mask = CharMaskItalic;
  italic.effects = EffectItalic;
  t.SetCharFormat(4, 8, italic);
  const auto& runs = t.Paragraphs()[0].runs;
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[1].text, u"n ");
  EXPECT_EQ(runs[1].format.effects & (EffectBold | EffectItalic), EffectItalic);
  EXPECT_EQ(runs[2].text, u"bo");
  EXPECT_EQ(runs[2].format.effects & (EffectBold | EffectItalic), EffectBold | EffectItalic);
  EXPECT_EQ(t.Text(), u"plain bold");

  // Colours: the automatic colour is a state of its own.
  CharFormat red;
  red.mask = CharMaskColour;
  red.effects = 0;
  red.colour = 0x0000FF;
  t.SetCharFormat(0, 2, red);
  EXPECT_FALSE(t.GetCharFormat(0, 3).mask & CharMaskColour);
  EXPECT_EQ(t.GetCharFormat(0, 2).colour, 0x0000FFu);
  EXPECT_FALSE(t.GetCharFormat(0, 2).effects & EffectAutoColour);
}

TEST(RichTextTest, ParaFormatMasksOverSeveralParagraphs) {
  RichText t;
  t.Replace(0, 0, u"a\rb\rc", CharFormat{});
  ParaFormat f;
  f.mask = ParaMaskAlignment | ParaMaskLineSpacing;
  f.alignment = Align::Right;
  f.lineRule = LineMultiple;
  f.lineSpacing = 30;
  t.SetParaFormat(2, 2, f);  // the second paragraph only
  const ParaFormat all = t.GetParaFormat(0, 5);
  EXPECT_FALSE(all.mask & ParaMaskAlignment);
  EXPECT_FALSE(all.mask & ParaMaskLineSpacing);
  EXPECT_TRUE(all.mask & ParaMaskStartIndent);
  const ParaFormat two = t.GetParaFormat(2, 3);
  EXPECT_EQ(two.mask, ParaMaskAll);
  EXPECT_EQ(two.alignment, Align::Right);
  EXPECT_EQ(two.lineSpacing, 30);
}

TEST(RichTextTest, FindHonoursCaseWholeWordAndRange) {
  RichText t;
  t.Replace(0, 0, u"Cat scatter\rcat", CharFormat{});
  struct Case {
    const char16_t* what;
    int32_t start, end;
    uint32_t options;
    int32_t found;
  } cases[] = {
      {u"cat", 0, -1, 0, 0},
      {u"cat", 0, -1, FindMatchCase, 5},
      {u"cat", 0, -1, FindMatchCase | FindWholeWord, 12},
      {u"cat", 1, -1, FindWholeWord, 12},
      {u"cat", 1, 8, 0, 5},
      {u"cat", 1, 7, 0, -1},    // the range ends inside the match
      {u"r\rc", 0, -1, 0, 10},  // a paragraph mark is a CR
      {u"", 0, -1, 0, -1},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(FindText(t, c.what, c.start, c.end, c.options), c.found) << "case " << i;
  }
}

}  // namespace
}  // namespace rtf
