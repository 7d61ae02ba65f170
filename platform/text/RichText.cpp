/*
 * Edits and queries a document kept as paragraphs of formatted runs, addressed by one running
 * character position. Locate turns a position into a paragraph and an offset, and the range
 * methods start from it. SplitAt cuts runs so that an edit touches whole runs only, and Normalise
 * joins what the cuts left apart. The free functions apply or compare formats field by field under
 * their mask, and the range getters and setters build on them. The model must hold at least one
 * paragraph, since the marks counted are one fewer than the paragraphs.
 */
#include "platform/text/RichText.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace rtf {

namespace {

// A colour value only counts when its automatic effect is off.
bool SameColour(const CharFormat& a, const CharFormat& b) {
  // An automatic colour on either side counts as equal here, even against an explicit one. Both
  // callers also compare the effects, SameLook directly and NarrowCharMask through kEffects, and
  // so catch that case.
  return (a.effects & EffectAutoColour) || (b.effects & EffectAutoColour) || a.colour == b.colour;
}
bool SameBackColour(const CharFormat& a, const CharFormat& b) {
  return (a.effects & EffectAutoBackColour) || (b.effects & EffectAutoBackColour) || a.backColour == b.backColour;
}

}  // namespace

// Two automatic colours match whatever values they still hold. Normalise joins runs on this
// answer, so a field left out here would be lost when two runs merge.
bool CharFormat::SameLook(const CharFormat& o) const {
  return effects == o.effects && height == o.height && offset == o.offset && SameColour(*this, o) &&
         SameBackColour(*this, o) && charset == o.charset && pitch == o.pitch && underlineType == o.underlineType &&
         face == o.face;
}

bool ParaFormat::SameLook(const ParaFormat& o) const {
  return startIndent == o.startIndent && offset == o.offset && rightIndent == o.rightIndent &&
         alignment == o.alignment && numbering == o.numbering && numberingStart == o.numberingStart &&
         numberingStyle == o.numberingStyle && numberingTab == o.numberingTab && spaceBefore == o.spaceBefore &&
         spaceAfter == o.spaceAfter && lineSpacing == o.lineSpacing && lineRule == o.lineRule;
}

namespace {

// Each effect with the mask bit that governs it.
struct EffectBit {
  uint32_t mask;
  uint32_t effect;
};
// Subscript and superscript form one entry, so applying superscript also clears subscript. The
// automatic flags are listed so that they follow the mask bit of their colour.
constexpr EffectBit kEffects[] = {
    {CharMaskBold, EffectBold},
    {CharMaskItalic, EffectItalic},
    {CharMaskUnderline, EffectUnderline},
    {CharMaskStrikeOut, EffectStrikeOut},
    {CharMaskProtected, EffectProtected},
    {CharMaskLink, EffectLink},
    {CharMaskSuperSub, EffectSubscript | EffectSuperscript},
    {CharMaskColour, EffectAutoColour},
    {CharMaskBackColour, EffectAutoBackColour},
};

}  // namespace

void ApplyCharFormat(CharFormat& t, const CharFormat& c) {
  for (const EffectBit& e : kEffects) {
    if (c.mask & e.mask) t.effects = (t.effects & ~e.effect) | (c.effects & e.effect);
  }
  if (c.mask & CharMaskSize) t.height = c.height;
  if (c.mask & CharMaskOffset) t.offset = c.offset;
  // A change to the automatic colour sets only the flag, in the loop above; the old value stays in
  // t and comparisons ignore it while the flag is on.
  if ((c.mask & CharMaskColour) && !(c.effects & EffectAutoColour)) t.colour = c.colour;
  if ((c.mask & CharMaskBackColour) && !(c.effects & EffectAutoBackColour)) t.backColour = c.backColour;
  if (c.mask & CharMaskCharset) t.charset = c.charset;
  if (c.mask & CharMaskPitch) t.pitch = c.pitch;
  if (c.mask & CharMaskUnderlineType) t.underlineType = c.underlineType;
  if (c.mask & CharMaskFace) t.face = c.face;
}

// The values in a stay those of the first format; only the mask shrinks. A loop can therefore
// narrow by one format after another, and a cleared bit stays cleared.
void NarrowCharMask(CharFormat& a, const CharFormat& o) {
  for (const EffectBit& e : kEffects) {
    if ((a.effects & e.effect) != (o.effects & e.effect)) a.mask &= ~e.mask;
  }
  if (a.height != o.height) a.mask &= ~CharMaskSize;
  if (a.offset != o.offset) a.mask &= ~CharMaskOffset;
  if (!SameColour(a, o)) a.mask &= ~CharMaskColour;
  if (!SameBackColour(a, o)) a.mask &= ~CharMaskBackColour;
  if (a.charset != o.charset) a.mask &= ~CharMaskCharset;
  if (a.pitch != o.pitch) a.mask &= ~CharMaskPitch;
  if (a.underlineType != o.underlineType) a.mask &= ~CharMaskUnderlineType;
  if (a.face != o.face) a.mask &= ~CharMaskFace;
}

void ApplyParaFormat(ParaFormat& t, const ParaFormat& c) {
  if (c.mask & ParaMaskStartIndent) t.startIndent = c.startIndent;
  if (c.mask & ParaMaskOffset) t.offset = c.offset;
  if (c.mask & ParaMaskRightIndent) t.rightIndent = c.rightIndent;
  if (c.mask & ParaMaskAlignment) t.alignment = c.alignment;
  if (c.mask & ParaMaskNumbering) t.numbering = c.numbering;
  if (c.mask & ParaMaskNumberingStart) t.numberingStart = c.numberingStart;
  if (c.mask & ParaMaskNumberingStyle) t.numberingStyle = c.numberingStyle;
  if (c.mask & ParaMaskNumberingTab) t.numberingTab = c.numberingTab;
  if (c.mask & ParaMaskSpaceBefore) t.spaceBefore = c.spaceBefore;
  if (c.mask & ParaMaskSpaceAfter) t.spaceAfter = c.spaceAfter;
  if (c.mask & ParaMaskLineSpacing) {
    t.lineSpacing = c.lineSpacing;
    t.lineRule = c.lineRule;
  }
}

void NarrowParaMask(ParaFormat& a, const ParaFormat& o) {
  if (a.startIndent != o.startIndent) a.mask &= ~ParaMaskStartIndent;
  if (a.offset != o.offset) a.mask &= ~ParaMaskOffset;
  if (a.rightIndent != o.rightIndent) a.mask &= ~ParaMaskRightIndent;
  if (a.alignment != o.alignment) a.mask &= ~ParaMaskAlignment;
  if (a.numbering != o.numbering) a.mask &= ~ParaMaskNumbering;
  if (a.numberingStart != o.numberingStart) a.mask &= ~ParaMaskNumberingStart;
  if (a.numberingStyle != o.numberingStyle) a.mask &= ~ParaMaskNumberingStyle;
  if (a.numberingTab != o.numberingTab) a.mask &= ~ParaMaskNumberingTab;
  if (a.spaceBefore != o.spaceBefore) a.mask &= ~ParaMaskSpaceBefore;
  if (a.spaceAfter != o.spaceAfter) a.mask &= ~ParaMaskSpaceAfter;
  if (a.lineSpacing != o.lineSpacing || a.lineRule != o.lineRule) a.mask &= ~ParaMaskLineSpacing;
}

int32_t Paragraph::Length() const {
  int32_t n = 0;
  for (const Run& r : runs) n += static_cast<int32_t>(r.text.size());
  return n;
}

std::u16string Paragraph::Text() const {
  std::u16string s;
  for (const Run& r : runs) s += r.text;
  return s;
}

RichText::RichText() : m_paragraphs(1) {}

int32_t RichText::Length() const {
  // Paragraphs "ab" and "cd" give 1 + 2 + 2 = 5.
  int32_t n = static_cast<int32_t>(m_paragraphs.size()) - 1;
  for (const Paragraph& p : m_paragraphs) n += p.Length();
  return n;
}

std::u16string RichText::Text() const { return TextRange(0, Length()); }

std::u16string RichText::PlainText() const {
  std::u16string s;
  for (std::size_t i = 0; i < m_paragraphs.size(); ++i) {
    if (i) s += u"\r\n";
    s += m_paragraphs[i].Text();
  }
  return s;
}

std::u16string RichText::TextRange(int32_t start, int32_t end) const {
  std::u16string all;
  for (std::size_t i = 0; i < m_paragraphs.size(); ++i) {
    if (i) all += ParagraphMark;
    all += m_paragraphs[i].Text();
  }
  const int32_t n = static_cast<int32_t>(all.size());
  start = std::clamp(start, 0, n);
  // The end is clamped from start upwards, so a reversed range gives an empty string, not a
  // negative length.
  end = std::clamp(end, start, n);
  return all.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

// Each paragraph takes up its length plus one for its mark. With "ab" and "cd", position 2 is (0,
// 2), the first mark; 3 is (1, 0); and 9, past the end, becomes (1, 2).
ParaPos RichText::Locate(int32_t position) const {
  position = std::max(position, 0);
  for (std::size_t i = 0; i < m_paragraphs.size(); ++i) {
    const int32_t len = m_paragraphs[i].Length();
    if (position <= len || i + 1 == m_paragraphs.size()) return {i, std::min(position, len)};
    position -= len + 1;
  }
  return {};
}

int32_t RichText::PositionOf(std::size_t paragraph) const {
  int32_t pos = 0;
  for (std::size_t i = 0; i < paragraph && i < m_paragraphs.size(); ++i) pos += m_paragraphs[i].Length() + 1;
  return pos;
}

// With runs "abc" and "de", offset 4 cuts the second into "d" and "e" and returns 2; offset 3 is
// already a boundary, so it cuts nothing and returns 1. A cut inserts a run, so earlier indices
// and references into p.runs may no longer hold.
std::size_t RichText::SplitAt(Paragraph& p, int32_t offset) {
  int32_t at = 0;
  for (std::size_t i = 0; i < p.runs.size(); ++i) {
    const int32_t len = static_cast<int32_t>(p.runs[i].text.size());
    if (offset == at) return i;
    if (offset < at + len) {
      Run tail{p.runs[i].text.substr(static_cast<std::size_t>(offset - at)), p.runs[i].format};
      p.runs[i].text.resize(static_cast<std::size_t>(offset - at));
      p.runs.insert(p.runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
      return i + 1;
    }
    at += len;
  }
  return p.runs.size();
}

void RichText::Clear(const CharFormat& format, const ParaFormat& paragraph) {
  m_paragraphs.assign(1, Paragraph{});
  m_paragraphs[0].format = paragraph;
  m_paragraphs[0].markFormat = format;
}

CharFormat RichText::FormatAt(int32_t position) const {
  const ParaPos at = Locate(position);
  const Paragraph& p = m_paragraphs[at.paragraph];
  if (p.runs.empty()) return p.markFormat;
  int32_t pos = 0;
  for (const Run& r : p.runs) {
    pos += static_cast<int32_t>(r.text.size());
    // The first run ending at or after the offset holds the character before it: with two runs of
    // 2 characters, offset 2 gives the first run.
    if (at.offset <= pos) return at.offset == 0 ? p.runs.front().format : r.format;
  }
  return p.runs.back().format;
}

// First cuts the range and joins the paragraphs at its ends, then inserts the text and puts the
// saved tail behind it. The joined paragraph keeps the first one's paragraph format and the last
// one's mark format. Both text and format are read after the cut, so neither may refer into this
// model's own runs.
void RichText::Replace(int32_t start, int32_t end, std::u16string_view text, const CharFormat& format) {
  const int32_t n = Length();
  start = std::clamp(start, 0, n);
  end = std::clamp(end, start, n);
  const ParaPos a = Locate(start);
  const ParaPos b = Locate(end);

  // Cut [a, b): the head of a's paragraph joins the tail of b's.
  Paragraph& first = m_paragraphs[a.paragraph];
  std::vector<Run> tail;
  {
    Paragraph& last = m_paragraphs[b.paragraph];
    // The tail is copied out first, because the cut at a erases everything behind it when both
    // ends share a paragraph.
    const std::size_t from = SplitAt(last, b.offset);
    tail.assign(last.runs.begin() + static_cast<std::ptrdiff_t>(from), last.runs.end());
  }
  const CharFormat lastMark = m_paragraphs[b.paragraph].markFormat;
  const std::size_t cut = SplitAt(first, a.offset);
  first.runs.erase(first.runs.begin() + static_cast<std::ptrdiff_t>(cut), first.runs.end());
  if (b.paragraph != a.paragraph) {
    first.markFormat = lastMark;
    m_paragraphs.erase(m_paragraphs.begin() + static_cast<std::ptrdiff_t>(a.paragraph) + 1,
                       m_paragraphs.begin() + static_cast<std::ptrdiff_t>(b.paragraph) + 1);
  }

  // Insert the text, splitting paragraphs at its marks.
  std::size_t pi = a.paragraph;
  std::u16string piece;
  auto flush = [&] {
    if (!piece.empty()) m_paragraphs[pi].runs.push_back(Run{std::move(piece), format});
    piece.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      flush();
      Paragraph next;
      next.format = m_paragraphs[pi].format;
      // The old mark format moves on with the new paragraph, while the inserted mark takes the
      // inserted text's format. Putting "x", CR, "y" after the a of "ab" gives "ax" and "yb".
      next.markFormat = m_paragraphs[pi].markFormat;
      m_paragraphs[pi].markFormat = format;
      // The insertion can move the paragraphs in memory, so they are reached through pi and no
      // longer through first.
      m_paragraphs.insert(m_paragraphs.begin() + static_cast<std::ptrdiff_t>(pi) + 1, std::move(next));
      ++pi;
    } else {
      piece += c;
    }
  }
  flush();
  for (Run& r : tail) m_paragraphs[pi].runs.push_back(std::move(r));
  Normalise();
}

CharFormat RichText::GetCharFormat(int32_t start, int32_t end) const {
  if (end < start) std::swap(start, end);
  if (start == end) {
    CharFormat f = FormatAt(start);
    f.mask = CharMaskAll;
    return f;
  }
  const ParaPos a = Locate(start);
  const ParaPos b = Locate(end);
  bool any = false;
  CharFormat acc;
  auto visit = [&](const CharFormat& f) {
    if (!any) {
      acc = f;
      acc.mask = CharMaskAll;
      any = true;
    } else {
      NarrowCharMask(acc, f);
    }
  };
  for (std::size_t pi = a.paragraph; pi <= b.paragraph; ++pi) {
    const Paragraph& p = m_paragraphs[pi];
    const int32_t from = pi == a.paragraph ? a.offset : 0;
    const int32_t to = pi == b.paragraph ? b.offset : p.Length();
    int32_t pos = 0;
    for (const Run& r : p.runs) {
      const int32_t len = static_cast<int32_t>(r.text.size());
      // A run that only touches an end of the range does not count: with runs of 3 and 2
      // characters, the range 3 to 5 visits just the second.
      if (pos < to && pos + len > from) visit(r.format);
      pos += len;
    }
    // An empty paragraph has no run to visit, so its mark stands in for it, provided the mark lies
    // inside the range.
    if (pi != b.paragraph && p.runs.empty()) visit(p.markFormat);
  }
  // Nothing was visited if, say, the range covers only the mark between two paragraphs that have
  // text.
  if (!any) return FormatAt(start);
  return acc;
}

void RichText::SetCharFormat(int32_t start, int32_t end, const CharFormat& change) {
  if (end < start) std::swap(start, end);
  const ParaPos a = Locate(start);
  const ParaPos b = Locate(end);
  for (std::size_t pi = a.paragraph; pi <= b.paragraph; ++pi) {
    Paragraph& p = m_paragraphs[pi];
    const int32_t to = pi == b.paragraph ? b.offset : p.Length();
    const int32_t from = pi == a.paragraph ? a.offset : 0;
    // Cutting at both ends makes the range a row of whole runs: for 1 to 3 in "hello" the runs
    // become "h", "el" and "lo", and only "el" is changed. Normalise rejoins them if they still
    // look the same.
    SplitAt(p, to);
    SplitAt(p, from);
    int32_t pos = 0;
    for (Run& r : p.runs) {
      const int32_t len = static_cast<int32_t>(r.text.size());
      if (pos >= from && pos + len <= to && len > 0) ApplyCharFormat(r.format, change);
      pos += len;
    }
    // A paragraph mark inside the range takes the format too, as does an empty range's
    // empty paragraph.
    if (pi != b.paragraph || p.runs.empty()) ApplyCharFormat(p.markFormat, change);
  }
  Normalise();
}

ParaFormat RichText::GetParaFormat(int32_t start, int32_t end) const {
  if (end < start) std::swap(start, end);
  const ParaPos a = Locate(start);
  const ParaPos b = Locate(end);
  ParaFormat acc = m_paragraphs[a.paragraph].format;
  acc.mask = ParaMaskAll;
  // The paragraph holding the range's end counts even when the range stops at its very start.
  for (std::size_t pi = a.paragraph + 1; pi <= b.paragraph; ++pi) NarrowParaMask(acc, m_paragraphs[pi].format);
  return acc;
}

void RichText::SetParaFormat(int32_t start, int32_t end, const ParaFormat& change) {
  if (end < start) std::swap(start, end);
  const ParaPos a = Locate(start);
  const ParaPos b = Locate(end);
  for (std::size_t pi = a.paragraph; pi <= b.paragraph; ++pi) ApplyParaFormat(m_paragraphs[pi].format, change);
}

// Other methods take a paragraph without runs to be empty and then use its mark format; a leftover
// empty run would hide that format from FormatAt.
void RichText::Normalise() {
  for (Paragraph& p : m_paragraphs) {
    std::vector<Run> out;
    out.reserve(p.runs.size());
    for (Run& r : p.runs) {
      if (r.text.empty()) continue;
      if (!out.empty() && out.back().format.SameLook(r.format)) {
        out.back().text += r.text;
      } else {
        out.push_back(std::move(r));
      }
    }
    p.runs = std::move(out);
  }
}

namespace {

bool IsWordChar(char16_t c) { return u_isalnum(c) || c == u'_'; }

// One unit folds to one unit, so both sides keep their length and a sharp s does not match "ss".
char16_t Fold(char16_t c) { return static_cast<char16_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT) & 0xFFFF); }

}  // namespace

int32_t FindText(const RichText& text, std::u16string_view what, int32_t start, int32_t end, uint32_t options) {
  if (what.empty()) return -1;
  const int32_t n = text.Length();
  if (end < 0 || end > n) end = n;
  start = std::clamp(start, 0, n);
  if (end - start < static_cast<int32_t>(what.size())) return -1;
  const std::u16string hay = text.TextRange(start, end);
  const bool matchCase = options & FindMatchCase;
  const std::size_t m = what.size();
  for (std::size_t i = 0; i + m <= hay.size(); ++i) {
    bool ok = true;
    for (std::size_t k = 0; k < m && ok; ++k) {
      ok = matchCase ? hay[i + k] == what[k] : Fold(hay[i + k]) == Fold(what[k]);
    }
    if (!ok) continue;
    if (options & FindWholeWord) {
      // A neighbour spoils the match only if the match's own edge is a word character as well, so
      // "(a)" is found in "f(a)".
      if (i > 0 && IsWordChar(hay[i - 1]) && IsWordChar(what.front())) continue;
      if (i + m < hay.size() && IsWordChar(hay[i + m]) && IsWordChar(what.back())) continue;
    }
    return start + static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace rtf
