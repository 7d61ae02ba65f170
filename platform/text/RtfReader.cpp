/*
 * Turns the bytes of an RTF document into a RichText in one pass from front to back. The reader
 * keeps a stack of formatting states: an opening brace pushes a copy, a closing brace drops it,
 * and control words change the top one. Text gathers in a byte buffer and a text buffer, and must
 * be flushed into a run before the state that formats it changes. A paragraph takes its format
 * from the state at its end, not at its start. The first error stops the reading and is reported
 * with its position, while the text read before it stays in the output.
 */
#include "platform/text/RtfReader.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/base/Ascii.h"
#include "platform/base/CodePage.h"
#include "platform/base/Utf.h"

namespace rtf {

// Returns 0 for a charset without a code page of its own, such as 1, the default charset;
// Reader::CodePage then falls back to the document's code page.
int CodePageOfCharset(int charset) {
  switch (charset) {
    case 0: return 1252;
    case 2: return 42;  // symbol: bytes map to themselves
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0;
  }
}

bool LooksLikeRtf(std::string_view b) {
  std::size_t i = 0;
  while (i < b.size() && (b[i] == ' ' || b[i] == '\t' || b[i] == '\r' || b[i] == '\n')) ++i;
  // Only the first five characters after the blanks are compared, so the version number behind
  // them is not checked.
  return b.substr(i, 5) == "{\\rtf";
}

namespace {

// Decodes bytes of one Windows code page; converters are opened once per document.
class Decoder {
 public:
  // The map owns its converters. An entry is null where no converter could be opened.
  ~Decoder() {
    for (auto& [cp, conv] : m_converters) {
      if (conv) ucnv_close(conv);
    }
  }
  void Decode(int codePage, std::string_view bytes, std::u16string& out) {
    if (codePage == 1252) {
      out += platform::AnsiToUtf16(bytes);
      return;
    }
    UConverter* conv = codePage == 42 ? nullptr : Open(codePage);
    if (!conv) {
      // Each byte becomes the character of the same number, 0xB7 giving U+00B7. The loop variable
      // must be unsigned: a signed char would widen 0xB7 to 0xFFB7.
      for (unsigned char c : bytes) out += static_cast<char16_t>(c);
      return;
    }
    // Two units for each byte and four to spare, so 3 bytes get room for 10. Decoding into a
    // separate buffer leaves out untouched if the conversion fails.
    std::u16string buf(bytes.size() * 2 + 4, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(conv);
    const int32_t n = ucnv_toUChars(conv, reinterpret_cast<UChar*>(buf.data()), static_cast<int32_t>(buf.size()),
                                    bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) {
      for (unsigned char c : bytes) out += static_cast<char16_t>(c);
      return;
    }
    out.append(buf.data(), static_cast<std::size_t>(n));
  }

 private:
  UConverter* Open(int codePage) {
    auto it = m_converters.find(codePage);
    if (it != m_converters.end()) return it->second;
    UConverter* conv = nullptr;
    for (const std::string& name :
         {"windows-" + std::to_string(codePage), "cp" + std::to_string(codePage), "ibm-" + std::to_string(codePage)}) {
      UErrorCode status = U_ZERO_ERROR;
      conv = ucnv_open(name.c_str(), &status);
      if (U_SUCCESS(status) && conv) break;
      if (conv) ucnv_close(conv);
      conv = nullptr;
    }
    // A failure is stored too, as null, so the names are not tried again for each piece of text in
    // that code page.
    m_converters[codePage] = conv;
    return conv;
  }
  std::map<int, UConverter*> m_converters;
};

// Where the characters of a group go. Nested groups inherit it, so everything inside a skipped
// group is skipped as well.
enum class Dest { Text, Skip, FontTable, ColourTable, Numbering, NumberingText, FieldInstruction };

enum class Word {
  // clang-format off
  Unknown, Rtf, Ansi, AnsiCpg, Deff, Uc, U, Pard, Par, Line, Tab, Plain, F, Fs, B, I, Ul, UlNone, Strike,
  Super, Sub, NoSuperSub, Up, Dn, Cf, Cb, Highlight, Ql, Qc, Qr, Qj, Fi, Li, Ri, Sb, Sa, Sl, SlMult,
  FontTable, ColourTable, Red, Green, Blue, FCharset, Fprq, PnText, PnLvlBlt, PnLvlBody, PnLvlCont, PnDec,
  PnStart, PnIndent, PnTxtA, PnTxtB, Bin, SkipDest, Sect, Emdash, Endash, LQuote, RQuote, LDblQuote,
  RDblQuote, Bullet, Row, Cell, FieldInstruction, FieldResult,
  // clang-format on
};

const std::unordered_map<std::string_view, Word>& Words() {
  // Names are matched exactly, case included. Several names may share one Word: the four underline
  // words switch on the same effect, and destinations that are not read all map to SkipDest.
  static const std::unordered_map<std::string_view, Word> words = {
      // clang-format off
      {"rtf", Word::Rtf}, {"ansi", Word::Ansi}, {"ansicpg", Word::AnsiCpg}, {"deff", Word::Deff},
      {"uc", Word::Uc}, {"u", Word::U}, {"pard", Word::Pard}, {"par", Word::Par}, {"line", Word::Line},
      {"tab", Word::Tab}, {"plain", Word::Plain}, {"f", Word::F}, {"fs", Word::Fs}, {"b", Word::B},
      {"i", Word::I}, {"ul", Word::Ul}, {"uld", Word::Ul}, {"uldb", Word::Ul}, {"ulw", Word::Ul},
      {"ulnone", Word::UlNone}, {"strike", Word::Strike}, {"super", Word::Super}, {"sub", Word::Sub},
      {"nosupersub", Word::NoSuperSub}, {"up", Word::Up}, {"dn", Word::Dn}, {"cf", Word::Cf}, {"cb", Word::Cb},
      {"highlight", Word::Highlight}, {"ql", Word::Ql}, {"qc", Word::Qc}, {"qr", Word::Qr}, {"qj", Word::Qj},
      {"fi", Word::Fi}, {"li", Word::Li}, {"ri", Word::Ri}, {"sb", Word::Sb}, {"sa", Word::Sa},
      {"sl", Word::Sl}, {"slmult", Word::SlMult}, {"fonttbl", Word::FontTable}, {"colortbl", Word::ColourTable},
      {"red", Word::Red}, {"green", Word::Green}, {"blue", Word::Blue}, {"fcharset", Word::FCharset},
      {"fprq", Word::Fprq}, {"pntext", Word::PnText}, {"pnlvlblt", Word::PnLvlBlt},
      {"pnlvlbody", Word::PnLvlBody}, {"pnlvlcont", Word::PnLvlCont}, {"pndec", Word::PnDec},
      {"pnstart", Word::PnStart}, {"pnindent", Word::PnIndent}, {"pntxta", Word::PnTxtA},
      {"pntxtb", Word::PnTxtB}, {"bin", Word::Bin}, {"sect", Word::Sect}, {"emdash", Word::Emdash},
      {"endash", Word::Endash}, {"lquote", Word::LQuote}, {"rquote", Word::RQuote},
      {"ldblquote", Word::LDblQuote}, {"rdblquote", Word::RDblQuote}, {"bullet", Word::Bullet},
      {"row", Word::Row}, {"cell", Word::Cell},
      // Destinations whose content is not text, skipped even without \*.
      {"stylesheet", Word::SkipDest}, {"info", Word::SkipDest}, {"pict", Word::SkipDest},
      {"object", Word::SkipDest}, {"header", Word::SkipDest}, {"footer", Word::SkipDest},
      {"headerl", Word::SkipDest}, {"headerr", Word::SkipDest}, {"headerf", Word::SkipDest},
      {"footerl", Word::SkipDest}, {"footerr", Word::SkipDest}, {"footerf", Word::SkipDest},
      {"footnote", Word::SkipDest}, {"fldinst", Word::FieldInstruction}, {"fldrslt", Word::FieldResult}, {"listtable", Word::SkipDest},
      {"listoverridetable", Word::SkipDest}, {"rsidtbl", Word::SkipDest}, {"xmlnstbl", Word::SkipDest},
      {"themedata", Word::SkipDest}, {"colorschememapping", Word::SkipDest}, {"latentstyles", Word::SkipDest},
      {"datastore", Word::SkipDest}, {"generator", Word::SkipDest}, {"bkmkstart", Word::SkipDest},
      {"bkmkend", Word::SkipDest}, {"falt", Word::SkipDest}, {"panose", Word::SkipDest},
      {"filetbl", Word::SkipDest}, {"revtbl", Word::SkipDest}, {"userprops", Word::SkipDest},
      // clang-format on
  };
  return words;
}

// All that a closing brace undoes. What must outlive its group, such as numbering or the hyperlink
// flag, is copied to the enclosing state by PopGroup.
struct State {
  Dest dest = Dest::Text;
  CharFormat cf;
  // A number in the font table; -1 means the document's default font.
  int font = -1;
  ParaFormat pf;
  // Raw values of the control words. They are combined only when the paragraph ends, so the words
  // may come in any order.
  int32_t li = 0, fi = 0, sl = 0, slMult = 0;
  int uc = 1;
  bool hyperlink = false;  // in a field whose instruction is HYPERLINK
};

struct FontEntry {
  std::u16string name;
  int charset = -1;
  uint8_t pitch = PitchDefault;
};

class Reader {
 public:
  // The input is viewed and the output referenced, not copied, so both must outlive the reader.
  Reader(std::string_view in, RichText& out, const CharFormat& base) : m_in(in), m_out(out), m_base(base) {}

  ReadResult Run() {
    m_out.Paragraphs().assign(1, Paragraph{});
    m_out.Paragraphs()[0].markFormat = m_base;
    // This check also guarantees the brace that the scan below looks for; without it the scan
    // could run past the end. On refusal the output is already reset to one empty paragraph.
    if (!LooksLikeRtf(m_in)) return Fail("not RTF");
    State top;
    top.cf = m_base;
    top.pf = ParaFormat{};
    m_stack.reserve(16);
    while (m_in[m_pos] != '{') ++m_pos;
    bool started = false;
    while (m_pos < m_in.size() && m_result.ok) {
      const char c = m_in[m_pos];
      if (c == '{') {
        // The text gathered so far belongs to the state now on top, so it becomes a run before the
        // stack changes.
        FlushText();
        ++m_pos;
        m_skip = 0;
        m_starred = false;
        if (!started) {
          started = true;
          m_stack.push_back(top);
          continue;
        }
        if (m_stack.empty()) break;  // text after the document's closing brace
        if (static_cast<int>(m_stack.size()) >= kMaxGroupDepth) return Finish(Fail("groups nested too deeply"));
        // The new group starts as a full copy of the enclosing one, destination included.
        m_stack.push_back(m_stack.back());
        m_groupStart = true;
        continue;
      }
      if (c == '}') {
        FlushText();
        ++m_pos;
        m_skip = 0;
        m_starred = false;
        if (m_stack.empty()) break;
        PopGroup();
        if (m_stack.empty()) break;
        continue;
      }
      if (m_stack.empty()) return Finish(Fail("not RTF"));
      if (c == '\\') {
        ControlWord();
        // \* keeps the group's start for the destination word behind it.
        if (!m_starred) m_groupStart = false;
        continue;
      }
      ++m_pos;
      m_groupStart = false;
      if (c == '\r' || c == '\n' || c == '\0') continue;
      Char(static_cast<unsigned char>(c));
    }
    // The input ended inside a group. The text is kept, but the result reports the error.
    if (m_result.ok && !m_stack.empty()) {
      m_result.ok = false;
      m_result.error = "unbalanced groups";
      m_result.offset = m_pos;
    }
    return Finish(m_result);
  }

 private:
  State& S() { return m_stack.back(); }

  ReadResult Fail(const char* why) {
    // Only the first error is recorded; a later call returns that one unchanged.
    if (m_result.ok) {
      m_result.ok = false;
      m_result.error = why;
      m_result.offset = m_pos;
    }
    return m_result;
  }

  ReadResult Finish(ReadResult r) {
    FlushText();
    // What is left open becomes the last paragraph; a final empty paragraph after a
    // \par is the end of the text, as the rich edit reads it.
    std::vector<Paragraph>& ps = m_out.Paragraphs();
    if (!m_stack.empty()) EndParagraphFormat(ps.back(), m_stack.back());
    // Text "a" followed by two \par gives three paragraphs here, the last one empty; dropping it
    // leaves "a" and one empty paragraph. The size test keeps at least one.
    if (ps.size() > 1 && ps.back().runs.empty()) ps.pop_back();
    m_out.Normalise();
    return r;
  }

  void PopGroup() {
    State popped = std::move(m_stack.back());
    m_stack.pop_back();
    if (m_stack.empty()) {
      // The document's group: its state gives the last paragraph's format.
      EndParagraphFormat(m_out.Paragraphs().back(), popped);
      return;
    }
    // Stores a font whose entry was closed by the brace and not by a semicolon.
    if (popped.dest == Dest::FontTable) CommitFont();
    // Nested groups inherit the destination, so the instruction is judged only when the outermost
    // of them closes. The flag goes to the field's own state, from which the result group that
    // follows inherits it.
    if (popped.dest == Dest::FieldInstruction && S().dest != Dest::FieldInstruction) {
      std::size_t i = m_instruction.find_first_not_of(" ");
      S().hyperlink = i != std::string::npos && m_instruction.compare(i, 9, "HYPERLINK") == 0;
      m_instruction.clear();
    }
    // Numbering is described in a group of its own, so its fields are carried outwards or they
    // would vanish with it. From \pntxta they take two steps: first to the \pn group, then to the
    // text around it.
    if (popped.dest == Dest::Numbering || popped.dest == Dest::NumberingText) {
      ParaFormat& pf = S().pf;
      pf.numbering = popped.pf.numbering;
      pf.numberingStart = popped.pf.numberingStart;
      pf.numberingStyle = popped.pf.numberingStyle;
      pf.numberingTab = popped.pf.numberingTab;
    }
  }

  // Reads a control word or symbol at m_pos (a backslash).
  void ControlWord() {
    ++m_pos;
    if (m_pos >= m_in.size()) {
      Fail("backslash at the end");
      return;
    }
    const char c = m_in[m_pos];
    if (!platform::IsAsciiLetter(c)) {
      ++m_pos;
      Symbol(c);
      return;
    }
    const std::size_t start = m_pos;
    while (m_pos < m_in.size() && platform::IsAsciiLetter(m_in[m_pos])) ++m_pos;
    if (m_pos - start > 32) {
      Fail("control word too long");
      return;
    }
    const std::string_view name = m_in.substr(start, m_pos - start);
    bool hasParam = false;
    int64_t param = 0;
    if (m_pos < m_in.size() && (m_in[m_pos] == '-' || platform::IsAsciiDigit(m_in[m_pos]))) {
      const bool negative = m_in[m_pos] == '-';
      if (negative) ++m_pos;
      const std::size_t digits = m_pos;
      while (m_pos < m_in.size() && platform::IsAsciiDigit(m_in[m_pos])) {
        param = param * 10 + (m_in[m_pos] - '0');
        ++m_pos;
        // Tested after every digit, so param cannot overflow however long the number is. The limit
        // lets 2147483648 through because it is valid after a minus sign; the positive value is
        // refused below.
        if (m_pos - digits > 10 || param > int64_t{2147483648}) {
          Fail("number out of range");
          return;
        }
      }
      if (negative) param = -param;
      if (param > INT32_MAX || param < INT32_MIN) {
        Fail("number out of range");
        return;
      }
      // A minus sign without digits is consumed but gives no parameter.
      hasParam = m_pos > digits;
    }
    // One space ends the control word and is not text; a second one would be.
    if (m_pos < m_in.size() && m_in[m_pos] == ' ') ++m_pos;
    Keyword(name, hasParam, static_cast<int32_t>(param));
  }

  void Symbol(char c) {
    if (c == '\'') {
      int value = 0;
      for (int k = 0; k < 2; ++k) {
        const int d = m_pos < m_in.size() ? platform::HexDigitValue(static_cast<unsigned char>(m_in[m_pos])) : -1;
        if (d < 0) {
          Fail("bad hex escape");
          return;
        }
        value = value * 16 + d;
        ++m_pos;
      }
      Char(static_cast<unsigned char>(value));
      return;
    }
    if (m_skip > 0) {
      --m_skip;
      return;
    }
    switch (c) {
      case '*':
        // An ignorable destination unless we know it.
        m_starred = true;
        return;
      case '~': Unit(0x00A0); return;
      case '_': Unit(0x2011); return;
      case '-': return;  // optional hyphen
      case '\\':
      case '{':
      case '}': Char(static_cast<unsigned char>(c)); return;
      case '\r':
      case '\n': EndParagraph(); return;
      case '\t': Unit(u'\t'); return;
      default: return;
    }
  }

  void Keyword(std::string_view name, bool hasParam, int32_t n) {
    const auto& words = Words();
    const auto it = words.find(name);
    const Word w = it == words.end() ? Word::Unknown : it->second;
    const bool starred = m_starred;
    m_starred = false;
    // Comes before the tests for skipping: binary data may contain braces and backslashes, so it
    // must be stepped over even inside a skipped group.
    if (w == Word::Bin) {
      FlushText();
      if (n < 0 || static_cast<std::size_t>(n) > m_in.size() - m_pos) {
        Fail("binary data beyond the end");
        return;
      }
      m_pos += static_cast<std::size_t>(n);
      return;
    }
    // A whole control word counts as one fallback character.
    if (m_skip > 0) {
      --m_skip;
      return;
    }
    State& s = S();
    if (s.dest == Dest::Skip) return;
    if (starred && m_groupStart && w != Word::PnText && w != Word::FieldInstruction) {
      // {\*\pn ...} is the numbering description; every other starred destination we do
      // not read is skipped.
      if (name == "pn") {
        s.dest = Dest::Numbering;
        s.pf.numbering = NumberingBullet;
      } else {
        FlushText();
        s.dest = Dest::Skip;
      }
      return;
    }
    if (name == "pn" && m_groupStart) {
      s.dest = Dest::Numbering;
      return;
    }
    // \b and \b1 switch on, \b0 switches off.
    const bool on = !hasParam || n != 0;
    auto effect = [&](uint32_t bit, bool set) {
      // Text already gathered keeps the old effects only if it is flushed before the bits change.
      FlushText();
      s.cf.effects = set ? (s.cf.effects | bit) : (s.cf.effects & ~bit);
    };
    switch (w) {
      case Word::Unknown:
      case Word::Rtf:
      case Word::Ansi:
      case Word::Row: return;
      case Word::AnsiCpg:
        if (n > 0) m_ansiCodePage = n;
        return;
      case Word::Deff: m_defaultFont = n; return;
      case Word::Uc: s.uc = std::clamp(n, 0, 16); return;
      case Word::U: {
        // N is a signed 16-bit number; writers that write it unsigned are read too.
        if (n < -32768 || n > 65535) {
          Fail("unicode escape out of range");
          return;
        }
        const char16_t unit = static_cast<char16_t>(n < 0 ? n + 65536 : n);
        if (unit == u'\r') {
          EndParagraph();
        } else if (unit != u'\n') {
          Unit(unit);
        }
        m_skip = s.uc;
        return;
      }
      case Word::Pard:
        // Clears numbering and the raw indents as well; character formatting is left alone.
        s.pf = ParaFormat{};
        s.li = s.fi = s.sl = s.slMult = 0;
        return;
      case Word::Par:
      case Word::Sect: EndParagraph(); return;
      case Word::Line: Unit(LineBreak); return;
      case Word::Tab:
      case Word::Cell: Unit(u'\t'); return;
      case Word::Emdash: Unit(0x2014); return;
      case Word::Endash: Unit(0x2013); return;
      case Word::LQuote: Unit(0x2018); return;
      case Word::RQuote: Unit(0x2019); return;
      case Word::LDblQuote: Unit(0x201C); return;
      case Word::RDblQuote: Unit(0x201D); return;
      case Word::Bullet: Unit(0x2022); return;
      case Word::Plain:
        FlushText();
        s.cf = m_base;
        s.font = -1;
        return;
      case Word::F:
        if (s.dest == Dest::FontTable) {
          // A new font number also ends the entry before it, in case no semicolon or brace did.
          CommitFont();
          m_font = FontEntry{};
          m_fontNumber = n;
          return;
        }
        FlushText();
        // Only the number is kept; Effective looks the font up when a run is made.
        s.font = n;
        return;
      case Word::FCharset:
        if (s.dest == Dest::FontTable) m_font.charset = n;
        return;
      case Word::Fprq:
        if (s.dest == Dest::FontTable) m_font.pitch = static_cast<uint8_t>(std::clamp(n, 0, 2));
        return;
      case Word::Fs:
        FlushText();
        // \fs counts half-points and the model twips, 10 to a half-point: \fs24 gives 240, which
        // is 12 points.
        s.cf.height = std::clamp(n, 1, 3276) * 10;
        return;
      case Word::B: effect(EffectBold, on); return;
      case Word::I: effect(EffectItalic, on); return;
      case Word::Ul: effect(EffectUnderline, on); return;
      case Word::UlNone: effect(EffectUnderline, false); return;
      case Word::Strike: effect(EffectStrikeOut, on); return;
      case Word::Super:
        // The opposite effect goes first, so the two are never on together, and \super0 clears
        // both.
        effect(EffectSubscript, false);
        effect(EffectSuperscript, on);
        return;
      case Word::Sub:
        effect(EffectSuperscript, false);
        effect(EffectSubscript, on);
        return;
      case Word::NoSuperSub: effect(EffectSuperscript | EffectSubscript, false); return;
      case Word::Up:
        FlushText();
        s.cf.offset = std::clamp(hasParam ? n : 6, -3276, 3276) * 10;
        return;
      case Word::Dn:
        FlushText();
        s.cf.offset = -std::clamp(hasParam ? n : 6, -3276, 3276) * 10;
        return;
      case Word::Cf: SetColour(s.cf.colour, EffectAutoColour, n); return;
      case Word::Cb:
      case Word::Highlight: SetColour(s.cf.backColour, EffectAutoBackColour, n); return;
      case Word::Ql: s.pf.alignment = Align::Left; return;
      case Word::Qc: s.pf.alignment = Align::Centre; return;
      case Word::Qr: s.pf.alignment = Align::Right; return;
      case Word::Qj: s.pf.alignment = Align::Justify; return;
      case Word::Fi: s.fi = n; return;
      case Word::Li: s.li = n; return;
      case Word::Ri: s.pf.rightIndent = n; return;
      case Word::Sb: s.pf.spaceBefore = n; return;
      case Word::Sa: s.pf.spaceAfter = n; return;
      case Word::Sl: s.sl = n; return;
      case Word::SlMult: s.slMult = n; return;
      // clang-format off
      case Word::FontTable: FlushText(); s.dest = Dest::FontTable; m_fontNumber = -1; return;
      case Word::ColourTable: FlushText(); s.dest = Dest::ColourTable; return;
      // Red is the low byte and blue the high one, so 255, 128, 0 gives 0x0080FF. The flag tells a
      // black entry from an empty one.
      case Word::Red: m_colour = (m_colour & 0xFFFF00) | static_cast<Colour>(std::clamp(n, 0, 255)); m_colourSet = true; return;
      case Word::Green: m_colour = (m_colour & 0xFF00FF) | (static_cast<Colour>(std::clamp(n, 0, 255)) << 8); m_colourSet = true; return;
      case Word::Blue: m_colour = (m_colour & 0x00FFFF) | (static_cast<Colour>(std::clamp(n, 0, 255)) << 16); m_colourSet = true; return;
      // This group holds the number or bullet written out as text. Reading it would put the label
      // into the paragraph beside the numbering taken from \pn.
      case Word::PnText: FlushText(); s.dest = Dest::Skip; return;
      case Word::PnLvlBlt: if (s.dest == Dest::Numbering) s.pf.numbering = NumberingBullet; return;
      case Word::PnLvlBody: case Word::PnDec:
        // clang-format on
        if (s.dest == Dest::Numbering) s.pf.numbering = NumberingArabic;
        return;
      case Word::PnLvlCont:
        if (s.dest == Dest::Numbering) s.pf.numbering = NumberingNone;
        return;
      case Word::PnStart:
        if (s.dest == Dest::Numbering) s.pf.numberingStart = static_cast<uint16_t>(std::clamp(n, 0, 65535));
        return;
      case Word::PnIndent:
        if (s.dest == Dest::Numbering) s.pf.numberingTab = static_cast<uint16_t>(std::clamp(n, 0, 65535));
        return;
      case Word::PnTxtA:
      case Word::PnTxtB:
        if (s.dest == Dest::Numbering || s.dest == Dest::NumberingText) {
          s.dest = Dest::NumberingText;
          // Tells Char whether the characters that follow stand after the number or before it.
          m_numberingAfter = w == Word::PnTxtA;
        } else {
          s.dest = Dest::Skip;
        }
        return;
      case Word::SkipDest:
        FlushText();
        s.dest = Dest::Skip;
        return;
      case Word::FieldInstruction:
        FlushText();
        s.dest = Dest::FieldInstruction;
        m_instruction.clear();
        return;
      case Word::FieldResult:
        // The shown text of a hyperlink field has the link effect.
        FlushText();
        if (s.hyperlink) s.cf.effects |= EffectLink;
        return;
      case Word::Bin: return;
    }
  }

  // Colour n of the table, or the automatic colour for 0 and entries the table lacks.
  void SetColour(Colour& colour, uint32_t autoEffect, int32_t n) {
    // Flushed first, so that text already gathered keeps its old colour.
    FlushText();
    uint32_t& effects = S().cf.effects;
    if (const Colour* c = ColourAt(n)) {
      colour = *c;
      effects &= ~autoEffect;
    } else {
      effects |= autoEffect;
    }
  }

  const Colour* ColourAt(int32_t n) const {
    // A table usually opens with a bare semicolon, which stores an unset entry 0, so \cf1 means
    // the first colour described.
    if (n <= 0 || static_cast<std::size_t>(n) >= m_colours.size() || !m_colours[static_cast<std::size_t>(n)].set)
      return nullptr;
    return &m_colours[static_cast<std::size_t>(n)].value;
  }

  // One byte of text (raw or \'hh), decoded by the current font's code page.
  void Char(unsigned char byte) {
    if (m_skip > 0) {
      --m_skip;
      return;
    }
    State& s = S();
    switch (s.dest) {
      case Dest::Skip: return;
      case Dest::FontTable:
        if (byte == ';') {
          CommitFont();
        } else {
          AddToFontName(static_cast<char16_t>(byte));
        }
        return;
      case Dest::ColourTable:
        if (byte == ';') {
          // Entries beyond the limit are dropped, and ColourAt then treats their numbers as
          // automatic.
          if (m_colours.size() < kMaxColours) m_colours.push_back({m_colour, m_colourSet});
          m_colour = 0;
          m_colourSet = false;
        }
        return;
      case Dest::Numbering: return;
      case Dest::FieldInstruction:
        // Capped, because only the first word of the instruction is looked at.
        if (m_instruction.size() < 64) m_instruction += static_cast<char>(byte);
        return;
      case Dest::NumberingText:
        // For "(" before and ")" after, the first character sets NumberStyleParens and the second
        // keeps it, giving (1). A lone ")" after gives 1) and a full stop gives 1. with a period.
        if (byte == '.' || byte == ')' || byte == '(') {
          if (m_numberingAfter) {
            s.pf.numberingStyle = byte == '.'                                ? NumberStylePeriod
                                  : s.pf.numberingStyle == NumberStyleParens ? NumberStyleParens
                                                                             : NumberStyleParen;
          } else if (byte == '(') {
            s.pf.numberingStyle = NumberStyleParens;
          }
        }
        return;
      case Dest::Text: break;
    }
    if (byte < 0x80) {
      // Pending bytes come before this character in the text, so they are decoded first.
      FlushBytes();
      // Line ends are not text in RTF, escaped or not; paragraphs end at \par.
      if (byte != '\r' && byte != '\n') m_text += static_cast<char16_t>(byte);
      return;
    }
    const int cp = CodePage();
    if (!m_bytes.empty() && cp != m_bytesCodePage) FlushBytes();
    m_bytesCodePage = cp;
    // High bytes are gathered, not decoded singly, because a character may need two of them: in
    // code page 932, \'82\'a0 is one character.
    m_bytes += static_cast<char>(byte);
  }

  // Takes a character that is already UTF-16. The callers have dealt with the skip count, so it is
  // not tested here.
  void Unit(char16_t unit) {
    State& s = S();
    if (s.dest == Dest::FontTable) AddToFontName(unit);
    if (s.dest != Dest::Text) return;
    FlushBytes();
    m_text += unit;
  }

  // Control characters (an escaped line end, say) are no part of a face name: a name
  // holding one would not read back as written.
  void AddToFontName(char16_t c) {
    // Without an open entry the character is dropped, for instance between a semicolon and the
    // next \f.
    if (m_fontNumber >= 0 && c >= 0x20 && m_font.name.size() < 256) m_font.name += c;
  }

  int CodePage() {
    const FontEntry* f = FontOf(S().font);
    const int cp = f && f->charset >= 0 ? CodePageOfCharset(f->charset) : 0;
    return cp ? cp : m_ansiCodePage;
  }

  // A number missing from the table falls back to the default font: with \deff0, \f7 gives font 0
  // if there is no font 7. The result is null if the default is missing too.
  const FontEntry* FontOf(int n) const {
    auto it = m_fonts.find(n < 0 ? m_defaultFont : n);
    if (it == m_fonts.end() && n >= 0) it = m_fonts.find(m_defaultFont);
    return it == m_fonts.end() ? nullptr : &it->second;
  }

  // Semicolon, next \f and closing brace may all end the same entry; the first call stores it and
  // sets the number to -1, which makes the others do nothing.
  void CommitFont() {
    if (m_fontNumber < 0) return;
    while (!m_font.name.empty() && m_font.name.back() == u' ') m_font.name.pop_back();
    // A full table takes no new numbers, but a known number may still be redefined.
    if (m_fonts.size() < kMaxFonts || m_fonts.count(m_fontNumber)) m_fonts[m_fontNumber] = m_font;
    m_fontNumber = -1;
    m_font = FontEntry{};
  }

  void FlushBytes() {
    if (m_bytes.empty()) return;
    // Marks where the decoded part begins, so that only it is searched for line ends.
    const std::size_t from = m_text.size();
    m_decoder.Decode(m_bytesCodePage, m_bytes, m_text);
    m_bytes.clear();
    m_text.erase(std::remove_if(m_text.begin() + static_cast<std::ptrdiff_t>(from), m_text.end(),
                                [](char16_t c) { return c == u'\r' || c == u'\n'; }),
                 m_text.end());
  }

  // The state's character format with the current font laid over it. A font without a name leaves
  // the face as it was, and one without a usable charset gets 1. If no font is found, face,
  // charset and pitch stay those of the state.
  CharFormat Effective() const {
    const State& s = m_stack.back();
    CharFormat f = s.cf;
    if (const FontEntry* font = FontOf(s.font)) {
      if (!font->name.empty()) f.face = font->name;
      f.charset = static_cast<uint8_t>(font->charset >= 0 ? std::min(font->charset, 255) : 1);
      f.pitch = font->pitch;
    }
    f.mask = CharMaskAll;
    return f;
  }

  // Appends the text gathered since the last format change as a run.
  void FlushText() {
    FlushBytes();
    // Only text for Dest::Text reaches the two buffers, so the destination needs no test here.
    if (m_text.empty() || m_stack.empty()) return;
    Paragraph& p = m_out.Paragraphs().back();
    CharFormat f = Effective();
    if (!p.runs.empty() && p.runs.back().format.SameLook(f)) {
      p.runs.back().text += m_text;
    } else {
      // Qualified, because inside this class Run is the method.
      p.runs.push_back(rtf::Run{std::move(m_text), std::move(f)});
    }
    m_text.clear();
  }

  // RTF measures the first line from the left indent, the model the other way round. \li720\fi-360
  // gives startIndent 360 and offset 360, so the following lines start at 720.
  void EndParagraphFormat(Paragraph& p, const State& s) {
    p.format = s.pf;
    p.format.startIndent = s.li + s.fi;
    p.format.offset = -s.fi;
    p.format.mask = ParaMaskAll;
    // A number's style means nothing to bullets, and no numbering keeps no numbering fields.
    if (p.format.numbering != NumberingArabic) p.format.numberingStyle = NumberStyleParen;
    if (p.format.numbering == NumberingNone) {
      p.format.numberingStart = 1;
      p.format.numberingTab = 0;
    }
    // With \slmult, \sl counts 240ths of a line and the model twentieths: \sl360\slmult1 gives 360
    // / 12 = 30, one and a half lines. Values that come to zero or less mean single spacing.
    if (s.sl == 0 || (s.slMult && s.sl / 12 <= 0)) {
      p.format.lineRule = LineSingle;
      p.format.lineSpacing = 0;
    } else if (s.slMult) {
      const int32_t twentieths = s.sl / 12;
      p.format.lineRule = LineMultiple;
      p.format.lineSpacing = twentieths;
    } else {
      // Without \slmult the sign selects the rule: 240 means at least 240 twips, -240 exactly 240.
      p.format.lineRule = s.sl > 0 ? LineAtLeast : LineExactly;
      p.format.lineSpacing = s.sl > 0 ? s.sl : -s.sl;
    }
  }

  void EndParagraph() {
    // A paragraph end inside a table, an instruction or a skipped group is no part of the text.
    if (S().dest != Dest::Text) return;
    FlushText();
    Paragraph& p = m_out.Paragraphs().back();
    EndParagraphFormat(p, S());
    p.markFormat = Effective();
    Paragraph next;
    next.markFormat = p.markFormat;
    // The new paragraph gets its paragraph format when it ends in turn. Adding it may move the
    // others, so p must not be used after this.
    m_out.Paragraphs().push_back(std::move(next));
  }

  struct ColourEntry {
    Colour value;
    bool set;
  };

  std::string_view m_in;
  RichText& m_out;
  CharFormat m_base;
  std::size_t m_pos = 0;
  std::vector<State> m_stack;
  ReadResult m_result;
  bool m_groupStart = false;
  bool m_starred = false;
  int m_skip = 0;
  int m_ansiCodePage = 1252;
  int m_defaultFont = 0;
  std::map<int, FontEntry> m_fonts;
  FontEntry m_font;
  // -1 while no font entry is open.
  int m_fontNumber = -1;
  std::vector<ColourEntry> m_colours;
  Colour m_colour = 0;
  bool m_colourSet = false;
  bool m_numberingAfter = false;
  std::string m_instruction;
  std::u16string m_text;
  // High bytes waiting to be decoded; they belong behind m_text, so anything added there must call
  // FlushBytes first.
  std::string m_bytes;
  int m_bytesCodePage = 1252;
  Decoder m_decoder;
};

}  // namespace

// The previous content of out is replaced even if reading fails. After an error, out holds the
// text read up to that point.
ReadResult ReadRtf(std::string_view bytes, RichText& out, const CharFormat& base) {
  Reader reader(bytes, out, base);
  return reader.Run();
}

}  // namespace rtf
