// Reading and writing RTF: the node-text frames (plain and bulleted), every control word
// the program relies on, both signs of \uN, the code pages of \'hh, round trips through
// our writer, and the bounds on hostile input.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/Utf.h"
#include "platform/text/RtfReader.h"
#include "platform/text/RtfWriter.h"
#include "testkit/TestFiles.h"

namespace rtf {
namespace {

const std::string kPlainFrame =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}{\\f1\\fnil "
    "Tahoma;}}{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1\\pard\\sl240\\slmult1\\qc\\cf1\\f0\\fs16 ";
const std::string kBulletFrame =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}{\\f1\\fnil "
    "Tahoma;}{\\f2\\fnil\\fcharset2 Symbol;}}{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1\\pard{\\pntext\\f2\\'"
    "B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li360\\sl240\\slmult1\\cf1\\f0\\fs16 ";
const std::string kBulletSeparator = "\\f1\\par\n\\f0{\\pntext\\f2\\'B7\\tab}";
const std::string kClosing = "\\f1\\par}";

RichText Read(const std::string& rtf, bool expectOk = true) {
  RichText t;
  const ReadResult r = ReadRtf(rtf, t);
  EXPECT_EQ(r.ok, expectOk) << r.error << " at " << r.offset << " in " << rtf;
  return t;
}

TEST(RtfReadTest, PlainFrameGivesCentredTahomaParagraphs) {
  const RichText t = Read(kPlainFrame + "\\u72?\\u105?\\par\n\\u65279?\\u-1?" + kClosing);
  ASSERT_EQ(t.Paragraphs().size(), 2u);
  EXPECT_EQ(t.PlainText(), u"Hi\r\n\uFEFF\uFFFF");
  for (const Paragraph& p : t.Paragraphs()) {
    EXPECT_EQ(p.format.alignment, Align::Centre);
    EXPECT_EQ(p.format.lineRule, LineMultiple);
    EXPECT_EQ(p.format.lineSpacing, 20);
    ASSERT_EQ(p.runs.size(), 1u);
    const CharFormat& f = p.runs[0].format;
    EXPECT_EQ(f.face, u"Tahoma");
    EXPECT_EQ(f.height, 160);
    EXPECT_EQ(f.charset, 0);
    EXPECT_FALSE(f.effects & EffectAutoColour);
    EXPECT_EQ(f.colour, 0u);
  }
}

TEST(RtfReadTest, EmptyFrameIsOneEmptyParagraph) {
  const RichText t = Read(kPlainFrame + kClosing);
  ASSERT_EQ(t.Paragraphs().size(), 1u);
  EXPECT_EQ(t.Length(), 0);
}

TEST(RtfReadTest, BulletFrameGivesBulletedParagraphsWithAHangingIndent) {
  const RichText t = Read(kBulletFrame + "\\u65?" + kBulletSeparator + "\\u66?" + kClosing);
  ASSERT_EQ(t.Paragraphs().size(), 2u);
  EXPECT_EQ(t.PlainText(), u"A\r\nB");  // the bullet text is not content
  for (const Paragraph& p : t.Paragraphs()) {
    EXPECT_EQ(p.format.numbering, NumberingBullet);
    EXPECT_EQ(p.format.startIndent, 0);
    EXPECT_EQ(p.format.offset, 360);
    EXPECT_EQ(p.runs[0].format.face, u"Tahoma");
  }
}

TEST(RtfReadTest, CharacterControlWords) {
  const RichText t = Read(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fmodern\\fprq1 Courier New;}}"
      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
      "\\b B\\b0 \\i I\\i0 \\ul U\\ulnone \\ul V\\ul0 \\strike S\\strike0 \\super P\\nosupersub \\sub D\\sub0 "
      "\\f1 M\\f0 \\fs40 L\\fs24 \\cf1 R\\cf0 \\cb2 K\\cb0 \\highlight1 H\\plain X}");
  struct Expect {
    char16_t ch;
    uint32_t effects;
  } expected[] = {
      {u'B', EffectBold},
      {u'I', EffectItalic},
      {u'U', EffectUnderline},
      {u'V', EffectUnderline},
      {u'S', EffectStrikeOut},
      {u'P', EffectSuperscript},
      {u'D', EffectSubscript},
      {u'M', 0},
      {u'X', 0},
  };
  const std::u16string text = t.Text();
  EXPECT_EQ(text, u"BIUVSPDMLRKHX");
  constexpr uint32_t kShown =
      EffectBold | EffectItalic | EffectUnderline | EffectStrikeOut | EffectSuperscript | EffectSubscript;
  for (const Expect& e : expected) {
    const int32_t at = static_cast<int32_t>(text.find(e.ch));
    EXPECT_EQ(t.GetCharFormat(at, at + 1).effects & kShown, e.effects) << char(e.ch);
  }
  auto at = [&](char16_t c) {
    const int32_t i = static_cast<int32_t>(text.find(c));
    return t.GetCharFormat(i, i + 1);
  };
  EXPECT_EQ(at(u'M').face, u"Courier New");
  EXPECT_EQ(at(u'M').pitch, PitchFixed);
  EXPECT_EQ(at(u'B').face, u"Arial");
  EXPECT_EQ(at(u'L').height, 400);
  EXPECT_EQ(at(u'R').colour, 0x0000FFu);
  EXPECT_TRUE(at(u'L').effects & EffectAutoColour);
  EXPECT_EQ(at(u'K').backColour, 0xFF0000u);
  EXPECT_FALSE(at(u'K').effects & EffectAutoBackColour);
  EXPECT_EQ(at(u'H').backColour, 0x0000FFu);
  EXPECT_TRUE(at(u'X').effects & EffectAutoBackColour);
  EXPECT_EQ(at(u'X').height, 240);
}

// A face name keeps no control characters, however they are escaped, so that the name
// written reads back as it was and a second save writes the same bytes.
TEST(RtfReadTest, FaceNamesDropControlCharacters) {
  const RichText t = Read("{\\rtf1{\\fonttbl{\\f0 Ar\\'0aial;}{\\f1 Cou\\u9?rier\\'0d;}}\\f0 a\\f1 b}");
  EXPECT_EQ(t.GetCharFormat(0, 1).face, u"Arial");
  EXPECT_EQ(t.GetCharFormat(1, 2).face, u"Courier");
  const std::string written = WriteRtf(t);
  EXPECT_EQ(WriteRtf(Read(written)), written);
}

TEST(RtfReadTest, ParagraphControlWords) {
  const RichText t = Read(
      "{\\rtf1 \\ql L\\par\\qr R\\par\\qj J\\par\\pard\\fi-200\\li500\\ri300\\sb120\\sa240 I\\par"
      "\\pard\\sl360\\slmult1 H\\par\\sl480\\slmult1 D\\par\\sl300\\slmult0 A\\par\\sl-300 E\\par"
      "\\pard{\\*\\pn\\pnlvlbody\\pnindent250\\pnstart3\\pndec{\\pntxta.}}N\\par\\pard C\\line x\\tab y}");
  const auto& ps = t.Paragraphs();
  ASSERT_EQ(ps.size(), 10u);
  EXPECT_EQ(ps[0].format.alignment, Align::Left);
  EXPECT_EQ(ps[1].format.alignment, Align::Right);
  EXPECT_EQ(ps[2].format.alignment, Align::Justify);
  EXPECT_EQ(ps[3].format.alignment, Align::Left);  // \pard
  EXPECT_EQ(ps[3].format.startIndent, 300);
  EXPECT_EQ(ps[3].format.offset, 200);
  EXPECT_EQ(ps[3].format.rightIndent, 300);
  EXPECT_EQ(ps[3].format.spaceBefore, 120);
  EXPECT_EQ(ps[3].format.spaceAfter, 240);
  EXPECT_EQ(ps[4].format.lineSpacing, 30);
  EXPECT_EQ(ps[5].format.lineSpacing, 40);
  EXPECT_EQ(ps[6].format.lineRule, LineAtLeast);
  EXPECT_EQ(ps[6].format.lineSpacing, 300);
  EXPECT_EQ(ps[7].format.lineRule, LineExactly);
  EXPECT_EQ(ps[8].format.numbering, NumberingArabic);
  EXPECT_EQ(ps[8].format.numberingStart, 3);
  EXPECT_EQ(ps[8].format.numberingTab, 250);
  EXPECT_EQ(ps[8].format.numberingStyle, NumberStylePeriod);
  EXPECT_EQ(ps[9].format.numbering, NumberingNone);
  EXPECT_EQ(ps[9].Text(), u"C\vx\ty");
}

TEST(RtfReadTest, UnicodeEscapesAndCodePages) {
  struct Case {
    const char* rtf;
    std::u16string text;
  } cases[] = {
      // \uN either sign; \ucN skips that many fallback characters, a \'hh counting as one.
      {"{\\rtf1\\uc1\\u65279?\\u-257?\\u8364?}", u"\uFEFF\uFEFF\u20AC"},
      {"{\\rtf1\\uc2\\u233\\'e9\\'e9x}", u"\u00E9x"},
      {"{\\rtf1\\uc0\\u233 x}", u"\u00E9x"},
      // A group ends the skip.
      {"{\\rtf1\\uc3\\u233{}x}", u"\u00E9x"},
      // The font's charset chooses the code page; a font without one takes \ansicpg.
      {"{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 A;}{\\f1\\fcharset238 B;}{\\f2\\fcharset0 C;}}"
       "\\f0\\'c4\\f1\\'e8\\f2\\'80}",
       u"\u0414\u010D\u20AC"},
      // Double-byte code pages take their bytes in pairs.
      {"{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0\\'82\\'a0}", u"\u3042"},
      {"{\\rtf1 \\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\~\\-\\_\\{\\}\\\\}",
       u"\u2014\u2013\u2018\u2019\u201C\u201D\u2022\u00A0\u2011{}\\"},
      // Unknown words are ignored, {\* } destinations and known non-text ones skipped.
      {"{\\rtf1 a\\foo12 b{\\*\\unknown x}{\\info{\\title t}}{\\stylesheet{\\s0 Normal;}}c"
       "{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt d}}\\bin3 xyze}",
       u"abcde"},
      // The shown text of a field is text; its instruction is not.
      {"{\\rtf1 {\\field{\\*\\fldinst{ HYPERLINK \"http://x\" }}{\\fldrslt{\\ul link}}} after}", u"link after"},
  };
  for (const Case& c : cases) {
    const RichText t = Read(c.rtf);
    EXPECT_EQ(t.Text(), c.text) << c.rtf;
  }
}

TEST(RtfReadTest, HyperlinkFieldsGiveTheLinkEffect) {
  const RichText t = Read(
      "{\\rtf1 {\\field{\\*\\fldinst{ HYPERLINK \"http://x\" }}{\\fldrslt{\\ul link}}} "
      "{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}}");
  EXPECT_EQ(t.Text(), u"link 3");
  EXPECT_TRUE(t.GetCharFormat(0, 4).effects & EffectLink);
  EXPECT_TRUE(t.GetCharFormat(0, 4).effects & EffectUnderline);
  EXPECT_FALSE(t.GetCharFormat(4, 6).effects & EffectLink);
}

TEST(RtfReadTest, HostileInputStopsWithTheTextReadSoFar) {
  struct Case {
    std::string rtf;
    std::u16string text;
  } cases[] = {
      {"plain text", u""},
      {"{\\rtf1 abc", u"abc"},                                  // never closed
      {"{\\rtf1 ab\\bin99999 cd}", u"ab"},                      // binary beyond the end
      {"{\\rtf1 ab\\fs99999999999 cd}", u"ab"},                 // number beyond 32 bits
      {"{\\rtf1 ab\\'4", u"ab"},                                // truncated escape
      {"{\\rtf1 ab" + std::string(10000, '{') + "x", u"ab"},    // groups too deep
      {"{\\rtf1 ab\\" + std::string(100, 'x') + " c}", u"ab"},  // word too long
  };
  for (const Case& c : cases) {
    RichText t;
    const ReadResult r = ReadRtf(c.rtf, t);
    EXPECT_FALSE(r.ok) << c.rtf.substr(0, 40);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(t.Text(), c.text) << c.rtf.substr(0, 40);
  }
  // The largest and smallest 32-bit numbers still read.
  EXPECT_EQ(Read("{\\rtf1 \\foo2147483647 \\foo-2147483648 x}").Text(), u"x");
}

RichText Sample() {
  RichText t;
  CharFormat base;
  base.face = u"Tahoma";
  base.height = 160;
  base.charset = 0;
  t.Replace(0, 0, u"Plain {braces} \\ and \u00E9\u20AC\uFEFF\U0001F600\tTab\vBreak\rSecond\rThird", base);
  CharFormat bold = base;
  bold.effects = (bold.effects | EffectBold | EffectUnderline) & ~EffectAutoColour;
  bold.colour = 0x336699;
  bold.mask = CharMaskAll;
  t.SetCharFormat(0, 5, bold);
  CharFormat big;
  big.mask = CharMaskSize | CharMaskFace | CharMaskSuperSub | CharMaskBackColour | CharMaskItalic;
  big.height = 400;
  big.face = u"Courier New";
  big.effects = EffectSuperscript | EffectItalic;
  big.backColour = 0x00FF00;
  const int32_t second = t.PositionOf(1);
  t.SetCharFormat(second, second + 3, big);
  CharFormat link;
  link.mask = CharMaskLink;
  link.effects = EffectLink;
  t.SetCharFormat(second + 4, second + 6, link);
  ParaFormat pf;
  pf.mask = ParaMaskAll;
  pf.alignment = Align::Centre;
  pf.startIndent = 0;
  pf.offset = 360;
  pf.rightIndent = 120;
  pf.spaceBefore = 60;
  pf.spaceAfter = 80;
  pf.lineRule = LineMultiple;
  pf.lineSpacing = 30;
  pf.numbering = NumberingBullet;
  t.SetParaFormat(second, second, pf);
  pf.numbering = NumberingArabic;
  pf.numberingStart = 4;
  pf.numberingStyle = NumberStylePeriod;
  pf.alignment = Align::Justify;
  pf.lineRule = LineExactly;
  pf.lineSpacing = 300;
  t.SetParaFormat(t.PositionOf(2), t.PositionOf(2), pf);
  return t;
}

TEST(RtfWriteTest, RoundTripKeepsTextRunsAndFormats) {
  const RichText original = Sample();
  const std::string rtf = WriteRtf(original);
  for (unsigned char c : rtf) ASSERT_LT(c, 0x80) << "only ASCII is written";
  const RichText back = Read(rtf);
  ASSERT_EQ(back.Paragraphs().size(), original.Paragraphs().size()) << rtf;
  EXPECT_EQ(back.Text(), original.Text());
  for (std::size_t i = 0; i < original.Paragraphs().size(); ++i) {
    const Paragraph& a = original.Paragraphs()[i];
    const Paragraph& b = back.Paragraphs()[i];
    EXPECT_TRUE(a.format.SameLook(b.format)) << "paragraph " << i << "\n" << rtf;
    ASSERT_EQ(a.runs.size(), b.runs.size()) << "paragraph " << i << "\n" << rtf;
    for (std::size_t k = 0; k < a.runs.size(); ++k) {
      EXPECT_EQ(a.runs[k].text, b.runs[k].text);
      EXPECT_TRUE(a.runs[k].format.SameLook(b.runs[k].format)) << "paragraph " << i << " run " << k << "\n" << rtf;
    }
  }
  // Writing what was read gives the same RTF again.
  EXPECT_EQ(WriteRtf(back), rtf);
}

// A link's text ends or begins with a control word (a tab, a line break) or holds a digit
// right after one: the delimiter goes only where a control word needs one, so the text
// reads back as it was and a second save writes the same bytes.
TEST(RtfWriteTest, LinkTextsRoundTripWhateverTheirEnds) {
  for (std::u16string_view shown : {u"a\t", u"\ta", u"a\t1", u"a\u000Bb", u"\t", u"x\u00e9\t"}) {
    RichText t;
    t.Replace(0, 0, u"before ", CharFormat{});
    CharFormat link = t.FormatAt(0);  // as the text before, so no control word comes between
    link.mask |= CharMaskLink;
    link.effects |= EffectLink;
    t.Replace(t.Length(), t.Length(), shown, link);
    const std::string rtf = WriteRtf(t);
    const RichText back = Read(rtf);
    EXPECT_EQ(platform::ToUtf8(back.Text()), platform::ToUtf8(t.Text())) << rtf;
    EXPECT_EQ(WriteRtf(back), rtf);
  }
}

// Whatever the reader makes of each input the fuzz target starts from, writing it, reading
// that and writing again gives the same bytes.
TEST(RtfWriteTest, WriteReadWriteIsStableOverTheReadersSeeds) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(lvtest::SourceFile("fuzz/corpus/fuzz_rtf"))) {
    RichText first;
    ReadRtf(lvtest::ReadAll(entry.path().string()), first);
    const std::string written = WriteRtf(first);
    RichText second;
    ASSERT_TRUE(ReadRtf(written, second).ok) << entry.path();
    EXPECT_EQ(platform::ToUtf8(second.Text()), platform::ToUtf8(first.Text())) << entry.path();
    EXPECT_EQ(WriteRtf(second), written) << entry.path();
    ++files;
  }
  EXPECT_GT(files, 5);
}

TEST(RtfWriteTest, UnicodeAboveTheSignedRangeIsWrittenNegative) {
  EXPECT_EQ(SignedUnicodeParameter(u'A'), 65);
  EXPECT_EQ(SignedUnicodeParameter(0x7FFF), 32767);
  EXPECT_EQ(SignedUnicodeParameter(0x8000), -32768);
  EXPECT_EQ(SignedUnicodeParameter(0xFEFF), -257);
  RichText t;
  t.Replace(0, 0, u"\uFEFF", CharFormat{});
  EXPECT_NE(WriteRtf(t).find("\\u-257?"), std::string::npos);
}

TEST(RtfWriteTest, RangeWritesTheSelectionOnly) {
  const RichText t = Sample();
  const int32_t second = t.PositionOf(1);
  const RichText part = Read(WriteRtf(t, second - 4, second + 6));
  EXPECT_EQ(part.Text(), u"eak\rSecond");
  EXPECT_EQ(part.Paragraphs()[1].format.numbering, NumberingBullet);
  EXPECT_EQ(part.Paragraphs()[1].runs[0].format.height, 400);
}

// Another reader sees the same text in what we write: unrtf's text output, which shows
// each character outside ASCII as one '?', after its banner and a line of dashes.
TEST(RtfWriteTest, UnrtfReadsTheSameText) {
  if (!lvtest::RequireTool("unrtf")) return;
  RichText t;
  CharFormat base;
  t.Replace(0, 0, u"First {braces} and \\ back\rs\u00E9cond \u20AC\uFEFF line\rthird", base);
  CharFormat bold = base;
  bold.mask = CharMaskBold | CharMaskSize | CharMaskFace | CharMaskColour;
  bold.effects = EffectBold;
  bold.height = 400;
  bold.face = u"Courier New";
  bold.colour = 0x0000FF;
  t.SetCharFormat(2, 12, bold);
  ParaFormat centre;
  centre.mask = ParaMaskAlignment | ParaMaskStartIndent;
  centre.alignment = Align::Centre;
  centre.startIndent = 720;
  t.SetParaFormat(t.PositionOf(1), t.PositionOf(1), centre);

  const std::string path = lvtest::FreshPath("rtf/unrtf.rtf");
  lvtest::WriteAll(path, WriteRtf(t));
  const lvtest::CommandResult out = lvtest::RunCommand("unrtf --text " + lvtest::ShellQuoted(path));
  ASSERT_EQ(out.status, 0) << out.output;
  const std::size_t dashes = out.output.find("-----------------\n");
  ASSERT_NE(dashes, std::string::npos) << out.output;
  std::string text = out.output.substr(out.output.find('\n', dashes) + 1);
  while (!text.empty() && text.back() == '\n') text.pop_back();

  std::string expected;
  for (char16_t c : t.Text()) expected += c == ParagraphMark ? '\n' : c < 0x80 ? static_cast<char>(c) : '?';
  EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace rtf
