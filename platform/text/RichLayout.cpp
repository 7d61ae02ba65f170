/*
 * Turns the paragraphs of a rich text into positioned lines and boxes in twips, then draws them
 * and maps between points and character positions. Format walks the paragraphs and gives each a
 * fresh ParagraphLayout, which cuts the text into atoms, fills lines with them and turns each line
 * into boxes; Format then stacks the lines until the height runs out. Drawing, ink bounds, hit
 * testing and caret placement read the lines kept by the last Format, so they report nothing
 * useful before it has run. Boxes stay in reading order throughout, and right-to-left text changes
 * only their x, which is why code that scans a line must not assume that x grows from box to box.
 */
#include "platform/text/RichLayout.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/gfx/Font.h"

namespace rtf {

namespace {

constexpr double kDefaultTab = 720;  // twips between default tab stops
// Measure and Place both apply this factor; they must use the same one, or a raised or lowered
// piece would be drawn at a size other than the one its width was taken at.
constexpr double kSuperSubScale = 2.0 / 3.0;

// A piece of one run between two line-break opportunities.
struct Atom {
  int32_t offset = 0;  // in the paragraph
  int32_t length = 0;
  std::size_t run = 0;
  bool wordStart = false;  // a break may come before it
  bool tab = false;
  bool hardBreak = false;
  // Zero for a tab or a hard break when built. A tab's width depends on where it lands, so Lines
  // fills it in once the tab's x is known.
  double width = 0;
  double trailing = 0;  // width of its trailing spaces
  double ascent = 0;
  double descent = 0;
};

// The ideographic space counts as a blank as well. A tab does not: it gets an atom of its own, and
// its width comes from the tab stops.
bool IsSpace(char16_t c) { return c == u' ' || c == 0x3000; }

// The line-break iterator of this thread, made once: making one builds the rule tables
// again, which costs far more than laying out a short paragraph. Null when ICU has none.
icu::BreakIterator* LineBreaks() {
  // An iterator carries its text and its position, so threads cannot share one. A failed creation
  // is remembered too: that thread then breaks at spaces for good.
  thread_local const std::unique_ptr<icu::BreakIterator> it = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    return U_FAILURE(status) ? nullptr : std::move(made);
  }();
  return it.get();
}

// The break opportunities of a paragraph's text: offsets where a line may start.
std::vector<bool> BreakOpportunities(const std::u16string& text) {
  // One entry more than there are characters, because the iterator also reports the end of the
  // text as a boundary.
  std::vector<bool> can(text.size() + 1, false);
  icu::BreakIterator* it = LineBreaks();
  if (!it) {
    // Without ICU a line may start only at the first non-blank after a blank, so in "a  b" the one
    // opportunity is offset 3.
    for (std::size_t i = 1; i < text.size(); ++i) can[i] = IsSpace(text[i - 1]) && !IsSpace(text[i]);
    return can;
  }
  // This constructor aliases the characters instead of copying them, so the iterator must let go
  // of them before this function returns.
  const icu::UnicodeString u(false, reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()));
  it->setText(u);
  for (int32_t p = it->first(); p != icu::BreakIterator::DONE; p = it->next()) can[static_cast<std::size_t>(p)] = true;
  // The iterator keeps no hold on the paragraph once done.
  static const icu::UnicodeString kNothing;
  it->setText(kNothing);
  return can;
}

// Whether the text holds a right-to-left letter (Hebrew, Arabic ...).
bool HasRightToLeft(std::u16string_view text) {
  for (int32_t i = 0, n = static_cast<int32_t>(text.size()); i < n;) {
    UChar32 c;
    // Advances i by one or two units and joins a surrogate pair into one code point, so letters
    // beyond the basic plane are classified too.
    U16_NEXT(text.data(), i, n, c);
    const UCharDirection d = u_charDirection(c);
    if (d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC) return true;
  }
  return false;
}

// The embedding levels of the paragraph's characters by the bidirectional algorithm, the
// paragraph read left to right; empty when it holds no right-to-left letter (or ICU
// cannot tell).
std::vector<UBiDiLevel> BidiLevels(const std::u16string& text) {
  if (!HasRightToLeft(text)) return {};
  UErrorCode status = U_ZERO_ERROR;
  const auto length = static_cast<int32_t>(text.size());
  std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_openSized(length, 0, &status), &ubidi_close);
  if (U_FAILURE(status)) return {};
  // With a left-to-right paragraph, ordinary letters get level 0 and right-to-left ones an odd
  // level; ReorderVisually relies on that parity.
  ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(text.data()), length, UBIDI_LTR, nullptr, &status);
  const UBiDiLevel* levels = U_SUCCESS(status) ? ubidi_getLevels(bidi.get(), &status) : nullptr;
  if (U_FAILURE(status) || !levels) return {};
  // The level array belongs to the UBiDi object, which closes on return, hence the copy.
  return std::vector<UBiDiLevel>(levels, levels + length);
}

// The line's height from its natural height, ascent plus descent. LineMultiple counts in
// twentieths of a line: a natural height of 240 with a spacing of 30 gives 240 * 30 / 20 = 360. A
// zero or negative spacing under LineExactly or LineMultiple falls back to the natural height, so
// such a line cannot collapse.
double LineHeight(const ParaFormat& pf, double natural) {
  switch (pf.lineRule) {
    case LineOneAndHalf: return natural * 1.5;
    case LineDouble: return natural * 2;
    case LineAtLeast: return std::max(natural, static_cast<double>(pf.lineSpacing));
    case LineExactly: return pf.lineSpacing > 0 ? pf.lineSpacing : natural;
    case LineMultiple: return pf.lineSpacing > 0 ? natural * pf.lineSpacing / 20.0 : natural;
    default: return natural;
  }
}

// The index counts from 0 within the run of numbered paragraphs: a start of 3 and an index of 2
// give "5)" in the default style.
std::u16string NumberText(const ParaFormat& pf, int index) {
  std::u16string n;
  for (char c : std::to_string(pf.numberingStart + index)) n += static_cast<char16_t>(c);
  switch (pf.numberingStyle) {
    case NumberStyleParens: return u"(" + n + u")";
    case NumberStylePeriod: return n + u".";
    case NumberStylePlain: return n;
    default: return n + u")";
  }
}

// Lays out one paragraph, or a range of it, for a single call of Lines: BuildAtoms appends to
// m_atoms without clearing it, so a second call would repeat the text. Positions inside are
// offsets in the paragraph; m_base turns them into positions in the whole text when lines and
// boxes are made.
class ParagraphLayout {
 public:
  ParagraphLayout(const gfx::Surface& reference, const Paragraph& p, int32_t base, double width)
      : m_ref(reference), m_p(p), m_base(base), m_width(width) {}

  // The lines of [from, to) of the paragraph, tops from 0; `number` is the paragraph's
  // index in its run of numbered paragraphs.
  std::vector<Line> Lines(int32_t from, int32_t to, int number) {
    BuildAtoms(from, to);
    std::vector<Line> lines;
    const ParaFormat& pf = m_p.format;
    const double right = m_width - pf.rightIndent;
    std::size_t i = 0;
    // A range that starts inside the paragraph continues it, so it gets the indent of the
    // following lines and no bullet or number.
    bool firstLine = from == 0;
    double y = 0;
    // The body runs at least once, so an empty paragraph still yields one line with a height and a
    // place for the caret.
    do {
      Line line;
      line.paragraph = 0;
      double x = firstLine ? pf.startIndent : pf.startIndent + pf.offset;
      if (firstLine && pf.numbering != NumberingNone) {
        Box bullet = Marker(pf, number);
        bullet.x = pf.startIndent;
        // The text starts past the widest of the offset, the numbering tab and the marker itself.
        // With a start indent of 0, an offset of 360 and no tab, a marker 100 wide puts the text
        // at 360, and one 400 wide puts it at 400.
        x = pf.startIndent +
            std::max({static_cast<double>(pf.offset), static_cast<double>(pf.numberingTab), bullet.width});
        line.boxes.push_back(std::move(bullet));
      }
      const double left = x;
      line.start = m_base + (i < m_atoms.size() ? m_atoms[i].offset : to);
      std::size_t end = i;
      // Greedy by words: a word is the atoms from one break opportunity to the next.
      while (end < m_atoms.size()) {
        std::size_t w = end + 1;
        while (w < m_atoms.size() && !m_atoms[w].wordStart) ++w;
        double wordWidth = 0, trailing = 0;
        for (std::size_t k = end; k < w; ++k) {
          const double aw = m_atoms[k].tab ? TabAdvance(x + wordWidth) : m_atoms[k].width;
          wordWidth += aw;
          trailing = m_atoms[k].trailing;
        }
        // Trailing blanks may hang over the right edge. A word that ends at 500 with 60 of blanks
        // reaches only 440, so it stays on a line whose right edge is 450. The first word of a
        // line never breaks here, since the line would stay empty and the loop would not advance.
        if (end > i && x + wordWidth - trailing > right) break;
        if (end == i && x + wordWidth - trailing > right && !m_atoms[end].tab) {
          // A word wider than the line on its own is broken between characters.
          w = SplitToFit(end, w, right - x);
          wordWidth = 0;
          for (std::size_t k = end; k < w; ++k) wordWidth += m_atoms[k].width;
        }
        for (std::size_t k = end; k < w; ++k) {
          // The final width is stored in the atom because Place advances by it later.
          if (m_atoms[k].tab) m_atoms[k].width = TabAdvance(x);
          x += m_atoms[k].width;
        }
        end = w;
        if (m_atoms[end - 1].hardBreak) break;
      }
      line.end = m_base + (end < m_atoms.size() ? m_atoms[end].offset : to);
      // The break character belongs to neither line: this one ends before it and the next starts
      // after it.
      if (end > i && m_atoms[end - 1].hardBreak) line.end -= 1;
      Place(line, i, end, left, right, end >= m_atoms.size() || m_atoms[end - 1].hardBreak);
      line.top = y;
      y += line.height;
      lines.push_back(std::move(line));
      i = end;
      firstLine = false;
    } while (i < m_atoms.size());
    return lines;
  }

 private:
  // The distance to the next stop, counted from the rectangle's left edge and not from the indent.
  // From x = 700 it is 20; exactly on a stop, at 720, it is a whole 720, so a tab has a width even
  // there.
  double TabAdvance(double x) const { return (std::floor(x / kDefaultTab) + 1) * kDefaultTab - x; }

  gfx::TextExtent Measure(const CharFormat& f, std::u16string_view text) const {
    // A paragraph measures word after word in one font: its names are copied and looked up
    // once, not for every word.
    constexpr uint32_t kFontEffects = EffectBold | EffectItalic | EffectUnderline | EffectStrikeOut;
    if (!m_measured || f.height != m_measuredHeight || (f.effects & kFontEffects) != m_measuredEffects ||
        f.face != m_measuredFont.family) {
      m_measuredFont = FontOf(f);
      m_measuredHeight = f.height;
      m_measuredEffects = f.effects & kFontEffects;
      m_measured = true;
    }
    if (!(f.effects & (EffectSuperscript | EffectSubscript))) return m_ref.MeasureText(m_measuredFont, text);
    // Only a copy is scaled. The cache key ignores superscript and subscript, so the cached font
    // must keep its full size for the next normal text.
    gfx::TextFont font = m_measuredFont;
    font.emSize *= kSuperSubScale;
    return m_ref.MeasureText(font, text);
  }

  Box Marker(const ParaFormat& pf, int number) const {
    Box b;
    // The negative start marks a box that stands for no character; joining, reordering, hit
    // testing and caret placement all test for it.
    b.start = -1;
    b.format = m_p.runs.empty() ? m_p.markFormat : m_p.runs.front().format;
    // The marker follows the look of the first text, without the lines and shifts that belong to
    // the text alone.
    b.format.effects &= ~(EffectUnderline | EffectStrikeOut | EffectSuperscript | EffectSubscript);
    b.text = pf.numbering == NumberingBullet ? std::u16string(1, u'\u2022') : NumberText(pf, number);
    b.font = FontOf(b.format);
    const gfx::TextExtent e = Measure(b.format, b.text);
    b.width = e.width;
    b.ascent = e.ascent;
    b.descent = e.descent;
    return b;
  }

  // Cuts [from, to) into atoms that end at a run's end, a break opportunity, a tab or a hard
  // break. Breaks and bidi levels come from the whole paragraph, so a partial range breaks as its
  // context demands. The runs "ab" and "cd ef" give "ab", "cd " and "ef"; the second is no word
  // start, so the first two stay together when a line is filled.
  void BuildAtoms(int32_t from, int32_t to) {
    m_text = m_p.Text();
    m_levels = BidiLevels(m_text);
    const std::vector<bool> can = BreakOpportunities(m_text);
    int32_t runStart = 0;
    for (std::size_t r = 0; r < m_p.runs.size(); ++r) {
      const int32_t runEnd = runStart + static_cast<int32_t>(m_p.runs[r].text.size());
      int32_t a = std::max(runStart, from);
      const int32_t b = std::min(runEnd, to);
      while (a < b) {
        int32_t e = a + 1;
        const char16_t c = m_text[static_cast<std::size_t>(a)];
        const bool special = c == u'\t' || c == LineBreak;
        if (!special) {
          while (e < b && !can[static_cast<std::size_t>(e)] && m_text[static_cast<std::size_t>(e)] != u'\t' &&
                 m_text[static_cast<std::size_t>(e)] != LineBreak)
            ++e;
        }
        Atom at;
        at.offset = a;
        at.length = e - a;
        at.run = r;
        // Both a tab and the character after it start a word, so a tab is a word on its own, and
        // the rule that splits overlong words does not apply to it.
        at.wordStart = can[static_cast<std::size_t>(a)] || a == from || c == u'\t' ||
                       (a > 0 && m_text[static_cast<std::size_t>(a) - 1] == u'\t');
        at.tab = c == u'\t';
        at.hardBreak = c == LineBreak;
        const CharFormat& f = m_p.runs[r].format;
        const std::u16string_view piece(m_text.data() + a, static_cast<std::size_t>(e - a));
        // Tabs and hard breaks are measured as a space for their ascent and descent only, so a
        // line holding nothing else still has a height.
        const gfx::TextExtent ext = Measure(f, special ? u" " : piece);
        at.width = special ? 0 : ext.width;
        std::size_t spaces = 0;
        while (spaces < piece.size() && IsSpace(piece[piece.size() - 1 - spaces])) ++spaces;
        at.trailing = spaces ? Measure(f, piece.substr(piece.size() - spaces)).width : 0;
        at.ascent = ext.ascent;
        at.descent = ext.descent;
        m_atoms.push_back(at);
        a = e;
      }
      runStart = runEnd;
    }
  }

  // Splits atoms [a, w) so that what fits in `room` stays (at least one character);
  // returns the new end. The break point is found among prefixes of doubling length and
  // then by halving between the last two, and the rest is measured only when it may fit
  // a line: a word of n characters costs O(n log n) over all its lines.
  std::size_t SplitToFit(std::size_t a, std::size_t w, double room) {
    double used = 0;
    for (std::size_t k = a; k < w; ++k) {
      Atom& at = m_atoms[k];
      if (used + at.width <= room) {
        used += at.width;
        continue;
      }
      const CharFormat& f = m_p.runs[at.run].format;
      const auto prefix = [&](int32_t offset, int32_t n) {
        return Measure(f, std::u16string_view(m_text.data() + offset, static_cast<std::size_t>(n))).width;
      };
      double fitWidth = prefix(at.offset, 1);
      // When not even one character of a later atom fits, the line ends before that atom. For the
      // first atom one character stays regardless, or a line narrower than a character would never
      // advance.
      if (k > a && used + fitWidth > room) return k;
      // The longest prefix that fits, one character at least: `fit` fits (or is 1), `over`
      // does not (the whole atom does not).
      int64_t fit = 1, over = at.length;
      for (int64_t n = 2; n < over; n *= 2) {
        const double width = prefix(at.offset, static_cast<int32_t>(n));
        if (used + width > room) {
          over = n;
          break;
        }
        fit = n;
        fitWidth = width;
      }
      while (over - fit > 1) {
        const int64_t mid = fit + (over - fit) / 2;
        const double width = prefix(at.offset, static_cast<int32_t>(mid));
        if (used + width > room) {
          over = mid;
        } else {
          fit = mid;
          fitWidth = width;
        }
      }
      const int32_t n = static_cast<int32_t>(fit);
      if (n < at.length) {
        // The remainder is copied and the kept part shortened before the insert, since inserting
        // into the vector invalidates the reference `at`.
        Atom rest = at;
        rest.offset = at.offset + n;
        rest.length = at.length - n;
        // Makes the remainder a word of its own, so the next line starts by treating it like any
        // other word.
        rest.wordStart = true;
        // A rest much wider than the line is split again, so only its comparison with the
        // room counts: the whole less the part that stays serves until it may fit.
        rest.width = at.width - fitWidth;
        // With a room of 1500, a rest of 3600 stays an estimate because it exceeds 3000; after a
        // further 1400 is taken off, the 2200 left is measured exactly.
        if (rest.width <= 2 * std::max(room, 0.0)) rest.width = prefix(rest.offset, rest.length);
        at.length = n;
        at.width = fitWidth;
        at.trailing = 0;
        m_atoms.insert(m_atoms.begin() + static_cast<std::ptrdiff_t>(k) + 1, rest);
      }
      return k + 1;
    }
    return w;
  }

  // Turns atoms [i, end) into boxes and sets the line's height and baseline. The line may already
  // hold its marker, whose ascent and descent count as well. The tab widths must have been settled
  // by Lines before this.
  void Place(Line& line, std::size_t i, std::size_t end, double left, double right, bool lastOfParagraph) {
    double ascent = 0, descent = 0;
    for (const Box& b : line.boxes) {
      ascent = std::max(ascent, b.ascent);
      descent = std::max(descent, b.descent);
    }
    double width = 0, trailing = 0;
    int words = 0;
    for (std::size_t k = i; k < end; ++k) {
      ascent = std::max(ascent, m_atoms[k].ascent);
      descent = std::max(descent, m_atoms[k].descent);
      width += m_atoms[k].width;
      trailing = m_atoms[k].trailing;
      if (k == i || m_atoms[k].wordStart) ++words;
    }
    // The blanks at the line's end do not count for alignment, so right-aligned text touches the
    // edge with its last letter.
    width -= trailing;
    // An empty line without a marker takes its height from the paragraph mark's format.
    if (i == end && line.boxes.empty()) {
      const gfx::TextExtent e = Measure(m_p.markFormat, u" ");
      ascent = e.ascent;
      descent = e.descent;
    }
    const double room = right - left;
    double shift = 0, gap = 0;
    switch (m_p.format.alignment) {
      case Align::Centre: shift = (room - width) / 2; break;
      case Align::Right: shift = room - width; break;
      case Align::Justify:
        // The spare room is shared among the spaces between words: a room of 1000, text of 880 and
        // 4 words give gaps of 40. A single word has no gap to widen and would divide by zero.
        if (!lastOfParagraph && words > 1) gap = (room - width) / (words - 1);
        break;
      case Align::Left: break;
    }
    // Text wider than the room gives a negative shift or gap; it then starts at the left edge and
    // runs over on the right.
    shift = std::max(shift, 0.0);
    gap = std::max(gap, 0.0);
    double x = left + shift;
    for (std::size_t k = i; k < end; ++k) {
      const Atom& at = m_atoms[k];
      if (at.wordStart && k > i) x += gap;
      if (at.hardBreak) continue;
      const rtf::Run& run = m_p.runs[at.run];
      // A piece joins the previous box only when it continues the same word, directly follows it
      // in the text and looks the same. A word start always opens a new box, which lets
      // justification and reordering move words separately.
      const bool join =
          !line.boxes.empty() && line.boxes.back().start >= 0 && !at.wordStart && !at.tab &&
          line.boxes.back().start + static_cast<int32_t>(line.boxes.back().text.size()) == m_base + at.offset &&
          line.boxes.back().format.SameLook(run.format);
      if (at.tab) {
        x += at.width;
        continue;
      }
      const std::u16string_view piece(m_text.data() + at.offset, static_cast<std::size_t>(at.length));
      const bool allBlank = at.trailing >= at.width;
      if (join) {
        Box& b = line.boxes.back();
        b.text += piece;
        b.width += at.width;
        // A piece of nothing but blanks lengthens the blanks already at the box's end; any other
        // piece replaces them, since they are now inside the box.
        b.trailing = allBlank ? b.trailing + at.width : at.trailing;
      } else {
        Box b;
        b.start = m_base + at.offset;
        b.text = std::u16string(piece);
        b.format = run.format;
        b.font = FontOf(run.format);
        const bool supersub = run.format.effects & (EffectSuperscript | EffectSubscript);
        if (supersub) b.font.emSize *= kSuperSubScale;
        b.x = x;
        b.width = at.width;
        b.trailing = allBlank ? at.width : at.trailing;
        b.ascent = at.ascent;
        b.descent = at.descent;
        b.baselineShift = run.format.offset;
        // The shift uses the full em, not the reduced one: at an em of 240 a superscript rises by
        // 80 and a subscript drops by 40.
        if (run.format.effects & EffectSuperscript) b.baselineShift += FontOf(run.format).emSize / 3;
        if (run.format.effects & EffectSubscript) b.baselineShift -= FontOf(run.format).emSize / 6;
        line.boxes.push_back(std::move(b));
      }
      x += at.width;
    }
    const double natural = ascent + descent;
    line.height = LineHeight(m_p.format, natural);
    // Extra line spacing goes above the text. An ascent of 200 and a descent of 50 at double
    // spacing give a height of 500 and a baseline at 450.
    line.baseline = line.height - descent;
    // Reordering comes last because it derives the gaps from the reading-order positions just set.
    if (!m_levels.empty()) ReorderVisually(line);
  }

  // A line's right-to-left runs drawn from the right: its text boxes (not its bullet or
  // number) take the places the bidirectional algorithm orders them in, each keeping its
  // width and the gaps staying where they were. Each box draws its own letters in their
  // order.
  void ReorderVisually(Line& line) const {
    std::size_t first = 0;
    while (first < line.boxes.size() && line.boxes[first].start < 0) ++first;
    const std::size_t n = line.boxes.size() - first;
    if (n < 2) return;
    std::vector<UBiDiLevel> levels(n);
    bool reversed = false;
    for (std::size_t k = 0; k < n; ++k) {
      const auto at = static_cast<std::size_t>(line.boxes[first + k].start - m_base);
      // A box moves as a whole, by the level of its first character.
      levels[k] = at < m_levels.size() ? m_levels[at] : 0;
      reversed = reversed || (levels[k] & 1);
    }
    if (!reversed) return;
    std::vector<int32_t> visual(n);  // logical index of each place from the left
    ubidi_reorderVisual(levels.data(), static_cast<int32_t>(n), visual.data());
    std::vector<double> gaps(n, 0);
    for (std::size_t k = 0; k + 1 < n; ++k) {
      const Box& a = line.boxes[first + k];
      // Gaps hold tabs and justification space. They belong to places on the line, not to boxes,
      // so they stay put while the boxes change places.
      gaps[k] = line.boxes[first + k + 1].x - (a.x + a.width);
    }
    std::vector<double> places(n);
    double x = line.boxes[first].x;
    // Walks the places from the left and gives each to the box shown there. Boxes 100, 200 and 50
    // wide with levels 0, 1 and 1 are shown in the order 0, 2, 1, so their x become 0, 150 and
    // 100.
    for (std::size_t v = 0; v < n; ++v) {
      const auto logical = static_cast<std::size_t>(visual[v]);
      places[logical] = x;
      x += line.boxes[first + logical].width + gaps[v];
    }
    for (std::size_t k = 0; k < n; ++k) line.boxes[first + k].x = places[k];
  }

  const gfx::Surface& m_ref;
  const Paragraph& m_p;
  int32_t m_base;
  double m_width;
  std::u16string m_text;
  std::vector<UBiDiLevel> m_levels;  // empty: the paragraph reads left to right throughout
  std::vector<Atom> m_atoms;
  // The font of the last format measured.
  mutable gfx::TextFont m_measuredFont;
  mutable int32_t m_measuredHeight = 0;
  mutable uint32_t m_measuredEffects = 0;
  // False until the first measurement, so the initial height and effects cannot pass for a cached
  // font.
  mutable bool m_measured = false;
};

}  // namespace

// Superscript and subscript leave this font at full size; callers that need the smaller one scale
// its em themselves.
gfx::TextFont FontOf(const CharFormat& f) {
  gfx::TextFont font;
  font.family = f.face;
  font.resolved = gfx::FontFamily(f.face).Resolved();
  font.emSize = f.height;
  font.style = (f.effects & EffectBold ? gfx::FontStyleBold : 0) |
               (f.effects & EffectItalic ? gfx::FontStyleItalic : 0) |
               (f.effects & EffectUnderline ? gfx::FontStyleUnderline : 0) |
               (f.effects & EffectStrikeOut ? gfx::FontStyleStrikeout : 0);
  return font;
}

// Replaces the kept lines with those of the requested range. Out-of-range positions are clamped,
// and a line that would cross the bottom limit is left out whole, its start becoming nextChar. If
// even the first line does not fit, nextChar equals the start of the range, so a caller that
// continues from nextChar must watch for no progress.
FormatResult RichLayout::Format(const RichText& text, const FormatRequest& request) {
  m_lines.clear();
  m_rect = request.rect;
  const int32_t length = text.Length();
  const int32_t first = std::clamp(request.first, 0, length);
  const int32_t last = request.last < 0 ? length : std::clamp(request.last, first, length);
  double limit = request.rect.Height();
  // The limit is a height from the rectangle's top, so the page's bottom is converted: a top of
  // 1440 and a page bottom of 14000 leave at most 12560. A page without height sets no limit.
  if (request.page.bottom > request.page.top)
    limit = std::min(limit, static_cast<double>(request.page.bottom - request.rect.top));
  const double width = request.rect.Width();

  FormatResult result;
  result.nextChar = last;
  const ParaPos a = text.Locate(first);
  const auto& ps = text.Paragraphs();
  int number = 0;
  // Counts the numbered paragraphs directly before the first one, so a range starting at the third
  // item of a list still shows its third number.
  for (std::size_t k = a.paragraph; k > 0 && ps[k - 1].format.numbering == NumberingArabic; --k) ++number;
  double y = 0;
  bool stopped = false;
  for (std::size_t pi = a.paragraph; pi < ps.size() && !stopped; ++pi) {
    const int32_t base = text.PositionOf(pi);
    // A paragraph that begins exactly at the range's end is still laid out, which gives an empty
    // last paragraph its line.
    if (pi > a.paragraph && base > last) break;
    const Paragraph& p = ps[pi];
    const int32_t from = pi == a.paragraph ? a.offset : 0;
    const int32_t to = std::min(p.Length(), last - base);
    if (from == 0) y += p.format.spaceBefore;
    ParagraphLayout layout(m_reference, p, base, width);
    std::vector<Line> lines = layout.Lines(from, to, p.format.numbering == NumberingArabic ? number : 0);
    number = p.format.numbering == NumberingArabic ? number + 1 : 0;
    for (Line& line : lines) {
      // The small tolerance keeps rounding in the summed heights from rejecting a line that fits
      // exactly.
      if (y + line.height > limit + 1e-6) {
        result.nextChar = line.start;
        stopped = true;
        break;
      }
      line.top = y;
      line.paragraph = pi;
      y += line.height;
      m_lines.push_back(std::move(line));
    }
    if (!stopped) y += p.format.spaceAfter;
  }
  result.used = request.rect;
  // Space after the last paragraph may pass the limit, so the reported bottom is capped there.
  result.used.bottom = request.rect.top + static_cast<int32_t>(std::lround(std::min(y, limit)));
  return result;
}

namespace {

void FillRect(gfx::Surface& target, const gfx::RectD& r, gfx::Color colour, const gfx::DrawContext& dc) {
  gfx::FillStyle style;
  style.color = colour;
  target.Fill({gfx::Figure{{{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}}, true}},
              gfx::FillMode::Alternate, style, dc);
}

}  // namespace

namespace {

// The top of a box's text on its line.
double BoxTop(const Line& line, const Box& b) { return line.top + line.baseline - b.baselineShift - b.ascent; }

// The union of the boxes' text, the blanks at their ends left out, in whole twips.
class InkUnion {
 public:
  void Add(const Line& line, const Box& b) {
    if (b.text.empty()) return;
    const double top = BoxTop(line, b);
    // The maximum keeps the right edge from falling left of the box when the blanks measure wider
    // than the box itself.
    const gfx::RectD drawn{b.x, top, std::max(b.x, b.x + b.width - b.trailing), top + b.ascent + b.descent};
    if (!m_any) {
      m_bounds = drawn;
      m_any = true;
    } else {
      m_bounds = {std::min(m_bounds.left, drawn.left), std::min(m_bounds.top, drawn.top),
                  std::max(m_bounds.right, drawn.right), std::max(m_bounds.bottom, drawn.bottom)};
    }
  }
  TwipsRect Bounds() const {
    if (!m_any) return {};
    // Rounds outwards, so the whole-number rectangle covers the text: 10.4 to 99.2 becomes 10 to
    // 100.
    return {static_cast<int32_t>(std::floor(m_bounds.left)), static_cast<int32_t>(std::floor(m_bounds.top)),
            static_cast<int32_t>(std::ceil(m_bounds.right)), static_cast<int32_t>(std::ceil(m_bounds.bottom))};
  }

 private:
  bool m_any = false;
  gfx::RectD m_bounds;
};

}  // namespace

TwipsRect RichLayout::InkBounds() const {
  InkUnion ink;
  for (const Line& line : m_lines)
    for (const Box& b : line.boxes) ink.Add(line, b);
  return ink.Bounds();
}

TwipsRect RichLayout::Render(gfx::Surface& target, double originX, double originY, const gfx::Matrix& extra,
                             const std::optional<gfx::RectD>& deviceClip) const {
  gfx::DrawContext dc;
  dc.clip = deviceClip;
  const gfx::DeviceInfo& info = target.Info();
  // The order matters: the origin is added in twips, the scale then turns twips into pixels, and
  // `extra` acts on pixels. At 96 dpi, 720 twips become 48 pixels.
  dc.toDevice.Translate(originX, originY, gfx::MatrixOrder::Append);
  dc.toDevice.Scale(info.dpiX / 1440.0, info.dpiY / 1440.0, gfx::MatrixOrder::Append);
  dc.toDevice.Multiply(extra, gfx::MatrixOrder::Append);
  InkUnion ink;
  for (const Line& line : m_lines) {
    for (const Box& b : line.boxes) {
      const double top = BoxTop(line, b);
      const gfx::RectD box{b.x, top, b.x + b.width, top + b.ascent + b.descent};
      const gfx::Color colour =
          b.format.effects & EffectAutoColour ? gfx::Color(0, 0, 0) : gfx::Color::FromCOLORREF(b.format.colour);
      // The background goes first so that the box's own text is drawn over it.
      if (!(b.format.effects & EffectAutoBackColour))
        FillRect(target, box, gfx::Color::FromCOLORREF(b.format.backColour), dc);
      gfx::TextRun run;
      run.font = b.font;
      run.text = b.text;
      // A right-to-left word would draw its trailing blanks on its left, before the word
      // that reads before it: they are left out, and their room stays on the right.
      if (b.trailing > 0 && HasRightToLeft(run.text))
        while (!run.text.empty() && IsSpace(run.text.back())) run.text.pop_back();
      run.origin = {b.x, top};
      run.ascent = b.ascent;
      run.color = colour;
      target.Text(run, dc);
      const double thickness = std::max(b.font.emSize / 16, 1.0);
      if (b.format.effects & EffectUnderline) {
        const double y = top + b.ascent + thickness;
        FillRect(target, {b.x, y, b.x + b.width, y + thickness}, colour, dc);
      }
      if (b.format.effects & EffectStrikeOut) {
        const double y = top + b.ascent * 0.65;
        FillRect(target, {b.x, y, b.x + b.width, y + thickness}, colour, dc);
      }
      ink.Add(line, b);
    }
  }
  return ink.Bounds();
}

int32_t RichLayout::HitTest(double x, double y) const {
  if (m_lines.empty()) return 0;
  const Line* line = &m_lines.front();
  for (const Line& l : m_lines) {
    // The last line starting at or above y wins, so a point above the text takes the first line,
    // one below it the last, and the space between two lines belongs to the upper one.
    if (l.top <= y) line = &l;
  }
  int32_t best = line->start;
  for (const Box& b : line->boxes) {
    if (b.start < 0) continue;
    // Boxes are in reading order; a right-to-left run's stand from the right.
    if (x < b.x) continue;
    best = b.start + static_cast<int32_t>(b.text.size());
    if (x < b.x + b.width) {
      for (std::size_t n = 0; n < b.text.size(); ++n) {
        const double w = m_reference.MeasureText(b.font, std::u16string_view(b.text).substr(0, n)).width;
        const double w1 = m_reference.MeasureText(b.font, std::u16string_view(b.text).substr(0, n + 1)).width;
        // The middle of a character decides: one spanning 100 to 160 in its box gives the position
        // before it below 130 and the one after it from there on.
        if (x < b.x + (w + w1) / 2) return b.start + static_cast<int32_t>(n);
      }
      return best;
    }
  }
  return std::min(best, line->end);
}

// Searches for the first line whose range holds the position, its end included. At a soft wrap the
// end of one line is the start of the next, so the caret is reported at the end of the upper line.
RichLayout::Caret RichLayout::CaretAt(int32_t position) const {
  Caret c;
  for (const Line& l : m_lines) {
    if (position < l.start || position > l.end) continue;
    c.top = l.top;
    c.height = l.height;
    c.x = 0;
    bool placed = false;
    for (const Box& b : l.boxes) {
      if (b.start < 0) {
        // On a line with a marker but no text, the caret stands right after the marker.
        c.x = b.x + b.width;
        continue;
      }
      const int32_t end = b.start + static_cast<int32_t>(b.text.size());
      if (position >= b.start && position <= end) {
        c.x = b.x + m_reference
                        .MeasureText(
                            b.font, std::u16string_view(b.text).substr(0, static_cast<std::size_t>(position - b.start)))
                        .width;
        placed = true;
        break;
      }
      c.x = b.x + b.width;
    }
    if (placed || position == l.end) return c;
  }
  // A position outside the laid-out lines leaves the caret all zero.
  return c;
}

}  // namespace rtf
