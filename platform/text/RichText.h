#pragma once
// The rich-text model: paragraphs of runs, each run one character format, each paragraph
// one paragraph format. Character positions count the characters of the runs and one for
// every paragraph mark between paragraphs, as the rich edit control counts them; the last
// paragraph's mark is the end of the text and is not counted.
//
// Formats carry a mask. In a format that is set, the mask names the fields to change; in
// a format that is read over a range, it names the fields that are the same everywhere in
// the range (consistent), so that mixed values can be reported.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rtf {

using Colour = uint32_t;  // 0x00BBGGRR

// Mask bits of a character format.
constexpr uint32_t CharMaskBold = 0x00000001;
constexpr uint32_t CharMaskItalic = 0x00000002;
constexpr uint32_t CharMaskUnderline = 0x00000004;
constexpr uint32_t CharMaskStrikeOut = 0x00000008;
constexpr uint32_t CharMaskProtected = 0x00000010;
constexpr uint32_t CharMaskLink = 0x00000020;
constexpr uint32_t CharMaskSuperSub = 0x00030000;  // superscript and subscript together
constexpr uint32_t CharMaskUnderlineType = 0x00800000;
constexpr uint32_t CharMaskBackColour = 0x04000000;
constexpr uint32_t CharMaskCharset = 0x08000000;
constexpr uint32_t CharMaskOffset = 0x10000000;
constexpr uint32_t CharMaskFace = 0x20000000;
constexpr uint32_t CharMaskColour = 0x40000000;
constexpr uint32_t CharMaskSize = 0x80000000;
constexpr uint32_t CharMaskPitch = 0x00000080;
constexpr uint32_t CharMaskAll = 0xFFFFFFFF;

// Effect bits of a character format.
constexpr uint32_t EffectBold = 0x00000001;
constexpr uint32_t EffectItalic = 0x00000002;
constexpr uint32_t EffectUnderline = 0x00000004;
constexpr uint32_t EffectStrikeOut = 0x00000008;
constexpr uint32_t EffectProtected = 0x00000010;
constexpr uint32_t EffectLink = 0x00000020;
constexpr uint32_t EffectSubscript = 0x00010000;
constexpr uint32_t EffectSuperscript = 0x00020000;
constexpr uint32_t EffectAutoBackColour = 0x04000000;
constexpr uint32_t EffectAutoColour = 0x40000000;

// Pitch values (the low bits of a font's pitch and family byte).
constexpr uint8_t PitchDefault = 0;
constexpr uint8_t PitchFixed = 1;
constexpr uint8_t PitchVariable = 2;

struct CharFormat {
  uint32_t mask = CharMaskAll;
  uint32_t effects = EffectAutoColour | EffectAutoBackColour;
  int32_t height = 240;  // twips
  int32_t offset = 0;    // twips above the base line
  Colour colour = 0;
  Colour backColour = 0;
  uint8_t charset = 1;  // 0 ANSI, 1 default, 2 symbol, ...
  uint8_t pitch = PitchDefault;
  uint8_t underlineType = 1;  // 1 single
  std::u16string face = u"Tahoma";

  // Equal in every field a run shows (mask ignored).
  bool SameLook(const CharFormat& other) const;
};

// Mask bits of a paragraph format.
constexpr uint32_t ParaMaskStartIndent = 0x00000001;
constexpr uint32_t ParaMaskRightIndent = 0x00000002;
constexpr uint32_t ParaMaskOffset = 0x00000004;
constexpr uint32_t ParaMaskAlignment = 0x00000008;
constexpr uint32_t ParaMaskTabStops = 0x00000010;
constexpr uint32_t ParaMaskNumbering = 0x00000020;
constexpr uint32_t ParaMaskSpaceBefore = 0x00000040;
constexpr uint32_t ParaMaskSpaceAfter = 0x00000080;
constexpr uint32_t ParaMaskLineSpacing = 0x00000100;
constexpr uint32_t ParaMaskNumberingStyle = 0x00002000;
constexpr uint32_t ParaMaskNumberingTab = 0x00004000;
constexpr uint32_t ParaMaskNumberingStart = 0x00008000;
constexpr uint32_t ParaMaskAll = 0x0000E1FF;

enum class Align : uint16_t { Left = 1, Right = 2, Centre = 3, Justify = 4 };

constexpr uint16_t NumberingNone = 0;
constexpr uint16_t NumberingBullet = 1;
constexpr uint16_t NumberingArabic = 2;

// Numbering styles: how a number is followed.
constexpr uint16_t NumberStyleParen = 0x0000;   // 1)
constexpr uint16_t NumberStyleParens = 0x0100;  // (1)
constexpr uint16_t NumberStylePeriod = 0x0200;  // 1.
constexpr uint16_t NumberStylePlain = 0x0300;   // 1

// Line-spacing rules.
constexpr uint8_t LineSingle = 0;
constexpr uint8_t LineOneAndHalf = 1;
constexpr uint8_t LineDouble = 2;
constexpr uint8_t LineAtLeast = 3;   // spacing in twips
constexpr uint8_t LineExactly = 4;   // spacing in twips
constexpr uint8_t LineMultiple = 5;  // spacing in twentieths of a line

struct ParaFormat {
  uint32_t mask = ParaMaskAll;
  int32_t startIndent = 0;  // first line, from the left edge (twips)
  int32_t offset = 0;       // following lines, relative to the first
  int32_t rightIndent = 0;
  Align alignment = Align::Left;
  uint16_t numbering = NumberingNone;
  uint16_t numberingStart = 1;
  uint16_t numberingStyle = NumberStyleParen;
  uint16_t numberingTab = 0;
  int32_t spaceBefore = 0;
  int32_t spaceAfter = 0;
  int32_t lineSpacing = 0;
  uint8_t lineRule = LineSingle;

  bool SameLook(const ParaFormat& other) const;
};

// Characters the model keeps inside a paragraph besides ordinary text.
constexpr char16_t LineBreak = 0x000B;  // a line break that is not a paragraph mark
constexpr char16_t ParagraphMark = 0x000D;

struct Run {
  std::u16string text;
  CharFormat format;
};

struct Paragraph {
  std::vector<Run> runs;  // never empty runs, except none at all
  ParaFormat format;
  CharFormat markFormat;  // the format of the paragraph mark, and of text typed into it

  int32_t Length() const;
  std::u16string Text() const;
};

struct ParaPos {
  std::size_t paragraph = 0;
  int32_t offset = 0;  // within the paragraph; its length means the mark
};

class RichText {
 public:
  RichText();

  const std::vector<Paragraph>& Paragraphs() const { return m_paragraphs; }
  std::vector<Paragraph>& Paragraphs() { return m_paragraphs; }

  // Characters including one per paragraph mark between paragraphs.
  int32_t Length() const;
  // The text with paragraph marks as CR; `PlainText` with CR LF, as the clipboard and
  // the plain-text stream carry it.
  std::u16string Text() const;
  std::u16string PlainText() const;
  std::u16string TextRange(int32_t start, int32_t end) const;

  // Positions are clamped to 0..Length().
  ParaPos Locate(int32_t position) const;
  int32_t PositionOf(std::size_t paragraph) const;

  // Replaces [start, end) with `text` (CR, LF and CR LF are paragraph marks) in
  // `format`; the new paragraphs take the paragraph format of the one split.
  void Replace(int32_t start, int32_t end, std::u16string_view text, const CharFormat& format);
  void Clear(const CharFormat& format, const ParaFormat& paragraph);

  // The format of the range with the consistent fields in the mask; an empty range gives
  // the format text typed there would get.
  CharFormat GetCharFormat(int32_t start, int32_t end) const;
  void SetCharFormat(int32_t start, int32_t end, const CharFormat& change);
  ParaFormat GetParaFormat(int32_t start, int32_t end) const;
  void SetParaFormat(int32_t start, int32_t end, const ParaFormat& change);

  // The format at an insertion point: of the character before, else of the paragraph's
  // first run, else of its mark.
  CharFormat FormatAt(int32_t position) const;

  // Joins neighbouring runs of the same look and drops empty ones.
  void Normalise();

 private:
  // Splits the runs of paragraph p at offset and returns the index of the run that begins
  // there (runs.size() at the end).
  std::size_t SplitAt(Paragraph& p, int32_t offset);

  std::vector<Paragraph> m_paragraphs;
};

// Applies the fields named by change.mask to target.
void ApplyCharFormat(CharFormat& target, const CharFormat& change);
void ApplyParaFormat(ParaFormat& target, const ParaFormat& change);
// Clears from acc.mask every field in which other differs.
void NarrowCharMask(CharFormat& acc, const CharFormat& other);
void NarrowParaMask(ParaFormat& acc, const ParaFormat& other);

// Find options.
constexpr uint32_t FindWholeWord = 0x2;
constexpr uint32_t FindMatchCase = 0x4;

// The first match of `what` in [start, end) of the model's text (paragraph marks as CR),
// or -1. Whole words are bounded by non-letters, non-digits or the range's ends.
int32_t FindText(const RichText& text, std::u16string_view what, int32_t start, int32_t end, uint32_t options);

}  // namespace rtf
