/*
 * Turns a RichText into an RTF string in two passes. The first pass over the paragraphs numbers
 * the fonts and colours. The second writes the tables and then, for each paragraph, its
 * properties, its runs and its mark. Two pieces of state link the steps of the second pass: the
 * character format already in force at this point of the output, so that only changes are written,
 * and whether the last control word still needs a delimiter. The range overload cuts a copy down
 * to the selection and writes that.
 */
#include "platform/text/RtfWriter.h"

#include <algorithm>
#include <map>

namespace rtf {

// For example, 0x20AC stays 8364, while 0xF0B7 (61623) becomes -3913.
int SignedUnicodeParameter(char16_t unit) { return unit > 32767 ? static_cast<int>(unit) - 65536 : unit; }

namespace {

struct FontKey {
  std::u16string face;
  uint8_t charset;
  uint8_t pitch;
  auto operator<=>(const FontKey&) const = default;
};

void AppendAscii(std::string& out, std::u16string_view text) {
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7F && c != u'\\' && c != u'{' && c != u'}' && c != u';') {
      out += static_cast<char>(c);
    } else {
      out += "\\u" + std::to_string(SignedUnicodeParameter(c)) + "?";
    }
  }
}

class Writer {
 public:
  explicit Writer(const RichText& text) : m_text(text) {}

  std::string Run() {
    // Must come before any output: the tables precede the body, so an index first handed out while
    // writing runs would have no table entry.
    Collect();
    m_out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
      const FontKey& f = m_fonts[i];
      m_out += "{\\f" + std::to_string(i) + "\\fnil";
      if (f.charset != 1) m_out += "\\fcharset" + std::to_string(f.charset);
      if (f.pitch) m_out += "\\fprq" + std::to_string(f.pitch);
      m_out += ' ';
      AppendAscii(m_out, f.face);
      m_out += ";}";
    }
    m_out += "}{\\colortbl ;";
    // Red is the low byte: 0xFF8000 gives \red0\green128\blue255.
    for (Colour c : m_colours) {
      m_out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
               std::to_string((c >> 16) & 0xFF) + ";";
    }
    m_out += "}\r\n\\viewkind4\\uc1";
    int number = 0;
    const auto& ps = m_text.Paragraphs();
    for (std::size_t i = 0; i < ps.size(); ++i) {
      const Paragraph& p = ps[i];
      // Counts consecutive numbered paragraphs from 1; any other paragraph, bulleted ones
      // included, resets the count.
      number = p.format.numbering == NumberingArabic ? number + 1 : 0;
      Para(p.format, number);
      for (const rtf::Run& r : p.runs) {
        if (r.format.effects & EffectLink) {
          Link(r);
        } else {
          Char(r.format);
          Text(r.text);
        }
      }
      // The mark has its own format, which must be in force when \par is written. It also carries
      // over as the starting point of the next paragraph, since \pard resets paragraph properties
      // only.
      Char(p.markFormat);
      m_out += "\\par\r\n";
    }
    m_out += "}";
    return std::move(m_out);
  }

 private:
  std::size_t FontIndex(const CharFormat& f) {
    FontKey key{f.face, f.charset, f.pitch};
    // The map takes a copy of the key and the size before the push, so the stored index equals the
    // font's position in m_fonts and its \fN.
    const auto [it, added] = m_fontIndex.try_emplace(key, m_fonts.size());
    if (added) m_fonts.push_back(std::move(key));
    return it->second;
  }

  // Colour 0 of the table is the automatic colour.
  std::size_t ColourIndex(Colour c) {
    const auto [it, added] = m_colourIndex.try_emplace(c, m_colours.size() + 1);
    if (added) m_colours.push_back(c);
    return it->second;
  }

  void Note(const CharFormat& f) {
    FontIndex(f);
    if (!(f.effects & EffectAutoColour)) ColourIndex(f.colour);
    if (!(f.effects & EffectAutoBackColour)) ColourIndex(f.backColour);
  }

  // Fonts and colours in order of first use, so the first run's font is \f0.
  void Collect() {
    for (const Paragraph& p : m_text.Paragraphs()) {
      for (const rtf::Run& r : p.runs) Note(r.format);
      Note(p.markFormat);
    }
    // Runs after all text fonts are noted, so Symbol doesn't take \f0 from the first run. One
    // bulleted paragraph is enough to add it.
    for (const Paragraph& p : m_text.Paragraphs()) {
      if (p.format.numbering == NumberingBullet) {
        CharFormat symbol;
        symbol.face = u"Symbol";
        symbol.charset = 2;
        symbol.pitch = PitchDefault;
        m_symbol = FontIndex(symbol);
        break;
      }
    }
  }

  void Para(const ParaFormat& pf, int number) {
    m_out += "\\pard";
    switch (pf.alignment) {
      case Align::Centre: m_out += "\\qc"; break;
      case Align::Right: m_out += "\\qr"; break;
      case Align::Justify: m_out += "\\qj"; break;
      case Align::Left: break;
    }
    if (pf.numbering == NumberingBullet) {
      const std::string f = std::to_string(m_symbol);
      m_out += "{\\pntext\\f" + f + "\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + f + "\\pnindent" +
               std::to_string(pf.numberingTab);
      if (pf.numberingStart != 1) m_out += "\\pnstart" + std::to_string(pf.numberingStart);
      m_out += "{\\pntxtb\\'B7}}";
    } else if (pf.numbering == NumberingArabic) {
      // With numberingStart 5, the first paragraph of the list (number 1) shows 5 and the second
      // shows 6.
      const int value = pf.numberingStart + number - 1;
      const char* before = pf.numberingStyle == NumberStyleParens ? "(" : "";
      const char* after = pf.numberingStyle == NumberStylePeriod  ? "."
                          : pf.numberingStyle == NumberStylePlain ? ""
                                                                  : ")";
      m_out += std::string("{\\pntext\\f0 ") + before + std::to_string(value) + after + "\\tab}";
      m_out += "{\\*\\pn\\pnlvlbody\\pnf0\\pnindent" + std::to_string(pf.numberingTab) + "\\pnstart" +
               std::to_string(pf.numberingStart) + "\\pndec";
      if (*before) m_out += std::string("{\\pntxtb ") + before + "}";
      if (*after) m_out += std::string("{\\pntxta ") + after + "}";
      m_out += "}";
    }
    // startIndent places the first line and offset shifts the later ones, whereas RTF gives \li
    // for the later lines and \fi relative to it. A startIndent of 360 with offset 360 becomes
    // \fi-360\li720, so the first line starts at 360. Zeros are left out because \pard has already
    // reset them.
    if (pf.offset) m_out += "\\fi" + std::to_string(-pf.offset);
    if (pf.startIndent + pf.offset) m_out += "\\li" + std::to_string(pf.startIndent + pf.offset);
    if (pf.rightIndent) m_out += "\\ri" + std::to_string(pf.rightIndent);
    if (pf.spaceBefore) m_out += "\\sb" + std::to_string(pf.spaceBefore);
    if (pf.spaceAfter) m_out += "\\sa" + std::to_string(pf.spaceAfter);
    switch (pf.lineRule) {
      case LineOneAndHalf: m_out += "\\sl360\\slmult1"; break;
      case LineDouble: m_out += "\\sl480\\slmult1"; break;
      case LineAtLeast: m_out += "\\sl" + std::to_string(pf.lineSpacing) + "\\slmult0"; break;
      case LineExactly: m_out += "\\sl-" + std::to_string(pf.lineSpacing) + "\\slmult0"; break;
      // With \slmult1, 240 means single spacing, so lineSpacing counts twentieths of a line: 20
      // gives 240 and 30 gives 360.
      case LineMultiple: m_out += "\\sl" + std::to_string(pf.lineSpacing * 12) + "\\slmult1"; break;
      default: break;
    }
    m_pending = m_out.back() != '}';  // a control word wants a delimiter before text
  }

  void Word(const std::string& w) {
    m_out += w;
    m_pending = true;
  }

  // The control words that take the state from m_current to f.
  void Char(const CharFormat& f) {
    if (m_first || f.face != m_current.face || f.charset != m_current.charset || f.pitch != m_current.pitch)
      Word("\\f" + std::to_string(FontIndex(f)));
    // Twips to half-points, rounded to nearest: 195 and 200 both give \fs20, which is 10 points.
    if (m_first || f.height != m_current.height) Word("\\fs" + std::to_string((f.height + 5) / 10));
    const bool autoColour = f.effects & EffectAutoColour;
    if (m_first || autoColour != bool(m_current.effects & EffectAutoColour) ||
        (!autoColour && f.colour != m_current.colour))
      Word("\\cf" + std::to_string(autoColour ? 0 : ColourIndex(f.colour)));
    const bool autoBack = f.effects & EffectAutoBackColour;
    if ((m_first && !autoBack) || (!m_first && (autoBack != bool(m_current.effects & EffectAutoBackColour) ||
                                                (!autoBack && f.backColour != m_current.backColour))))
      Word("\\highlight" + std::to_string(autoBack ? 0 : ColourIndex(f.backColour)));
    struct Toggle {
      uint32_t bit;
      const char* on;
      const char* off;
    };
    static constexpr Toggle toggles[] = {
        {EffectBold, "\\b", "\\b0"},
        {EffectItalic, "\\i", "\\i0"},
        {EffectUnderline, "\\ul", "\\ulnone"},
        {EffectStrikeOut, "\\strike", "\\strike0"},
    };
    for (const Toggle& t : toggles) {
      const bool now = f.effects & t.bit;
      if (now != bool(m_current.effects & t.bit) || (m_first && now)) Word(now ? t.on : t.off);
    }
    // Superscript and subscript exclude each other in RTF, so they are handled as one state;
    // superscript wins if both bits are set.
    const uint32_t ss = f.effects & (EffectSuperscript | EffectSubscript);
    if (ss != (m_current.effects & (EffectSuperscript | EffectSubscript)) || (m_first && ss)) {
      Word(ss & EffectSuperscript ? "\\super" : ss & EffectSubscript ? "\\sub" : "\\nosupersub");
    }
    if (f.offset != m_current.offset || (m_first && f.offset)) {
      Word(f.offset >= 0 ? "\\up" + std::to_string(f.offset / 10) : "\\dn" + std::to_string(-f.offset / 10));
    }
    m_current = f;
    m_first = false;
  }

  // A run with the link effect: a hyperlink field whose target is the shown text. The
  // field's groups keep its properties inside.
  void Link(const rtf::Run& r) {
    Punctuation("{\\field{\\*\\fldinst{HYPERLINK \"");
    Text(r.text);
    // The instruction may end in a control word (\tab): the quote ends it, and a delimiter
    // written after the group would be text of the link.
    Punctuation("\"}}{\\fldrslt{");
    // Closing the field's group makes a reader drop the formats set inside it, so the writer's
    // record must go back too. If the link is the first run, m_first stays true and the next run
    // writes its font, size and colour in full.
    const CharFormat outside = m_current;
    const bool first = m_first;
    Char(r.format);
    Text(r.text);
    Punctuation("}}}");
    m_current = outside;
    m_first = first;
  }

  // Text that ends any control word before it, so none waits for a delimiter after it.
  void Punctuation(const char* text) {
    m_out += text;
    m_pending = false;
  }

  void Text(std::u16string_view text) {
    for (char16_t c : text) {
      if (c == u'\t') {
        Word("\\tab");
        continue;
      }
      if (c == LineBreak) {
        Word("\\line");
        continue;
      }
      // Without the space, \b followed by "old" would read as \bold, and \fs20 followed by "5" as
      // \fs205. The reader swallows this one space. It is held back until a character comes, since
      // a following control word needs none.
      if (m_pending) {
        m_out += ' ';
        m_pending = false;
      }
      if (c == u'\\' || c == u'{' || c == u'}') {
        m_out += '\\';
        m_out += static_cast<char>(c);
      } else if (c >= 0x20 && c < 0x7F) {
        m_out += static_cast<char>(c);
      } else {
        m_out += "\\u" + std::to_string(SignedUnicodeParameter(c)) + "?";
      }
    }
  }

  const RichText& m_text;
  std::string m_out;
  std::vector<FontKey> m_fonts;
  std::map<FontKey, std::size_t> m_fontIndex;
  std::vector<Colour> m_colours;
  std::map<Colour, std::size_t> m_colourIndex;
  std::size_t m_symbol = 0;
  CharFormat m_current;
  bool m_first = true;
  bool m_pending = false;
};

}  // namespace

std::string WriteRtf(const RichText& text) { return Writer(text).Run(); }

std::string WriteRtf(const RichText& text, int32_t start, int32_t end) {
  if (end < start) std::swap(start, end);
  RichText part = text;
  const CharFormat f = part.FormatAt(start);
  // The tail goes first so that start and end still fit the text: for [3, 7) of 10 units, removing
  // 7 to 10 and then 0 to 3 leaves the 4 selected.
  part.Replace(end, part.Length(), u"", f);
  part.Replace(0, start, u"", f);
  return WriteRtf(part);
}

}  // namespace rtf
