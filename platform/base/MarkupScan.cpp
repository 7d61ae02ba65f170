#include "platform/base/MarkupScan.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "platform/base/Ascii.h"

namespace platform {

namespace {

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view candidate : names)
    if (EqualsNoCaseAscii(name, candidate)) return true;
  return false;
}

// HTML elements that never hold others, or that the parsers close when their kind (or the
// document's structure) comes again: they add no depth.
bool IsFlatHtmlElement(std::string_view name) {
  return IsOneOf(name,
                 {"area",  "base",     "basefont", "bgsound", "br",       "col",   "embed",  "frame", "hr",    "image",
                  "img",   "input",    "keygen",   "link",    "meta",     "param", "source", "track", "wbr",   "p",
                  "li",    "dt",       "dd",       "option",  "optgroup", "tr",    "td",     "th",    "thead", "tbody",
                  "tfoot", "colgroup", "rb",       "rt",      "rtc",      "rp",    "html",   "head",  "body"});
}

// What ends the runs the walk steps over, one bit per kind of run, looked up per byte.
enum : std::uint8_t {
  kEndsName = 1,      // a tag's name: white space, "/", ">" or "<"
  kEndsAttrName = 2,  // an attribute's name: those and "="
  kEndsUnquoted = 4,  // an unquoted value: white space, ">" or "<"
  kIsSpace = 8,       // white space as HTML knows it
};

constexpr std::array<std::uint8_t, 256> MakeStops() {
  std::array<std::uint8_t, 256> stops{};
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    const bool space = IsHtmlSpace(ch);
    const bool tagEnd = ch == '>' || ch == '<';
    std::uint8_t bits = 0;
    if (space || tagEnd || ch == '/') bits |= kEndsName | kEndsAttrName;
    if (ch == '=') bits |= kEndsAttrName;
    if (space || tagEnd) bits |= kEndsUnquoted;
    if (space) bits |= kIsSpace;
    stops[static_cast<std::size_t>(c)] = bits;
  }
  return stops;
}
constexpr std::array<std::uint8_t, 256> kStops = MakeStops();

bool Is(char c, std::uint8_t kind) { return (kStops[static_cast<unsigned char>(c)] & kind) != 0; }

// Element names as the kind compares them: HTML ignores ASCII letter case.
struct NameHash {
  bool fold;
  std::size_t operator()(std::string_view name) const {
    std::size_t hash = 1469598103934665603u;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(fold ? ToLowerAscii(c) : c)) * 1099511628211u;
    return hash;
  }
};
struct NameEqual {
  bool fold;
  bool operator()(std::string_view a, std::string_view b) const { return fold ? EqualsNoCaseAscii(a, b) : a == b; }
};

class CScanner {
 public:
  CScanner(std::string_view text, EMarkupKind kind, const CMarkupLimits& limits)
      : m_text(text),
        m_html(kind == EMarkupKind::eHtml),
        m_limits(limits),
        m_open(64, NameHash{m_html}, NameEqual{m_html}) {}

  CMarkupScan Run() {
    std::size_t i = 0;
    while (m_scan.WithinLimits() && i < m_text.size()) {
      const std::size_t lt = m_text.find('<', i);
      CountText(i, lt == std::string_view::npos ? m_text.size() : lt);
      if (lt == std::string_view::npos) break;
      i = Markup(lt);
    }
    return m_scan;
  }

 private:
  bool At(std::size_t i, std::string_view what) const { return m_text.compare(i, what.size(), what) == 0; }
  std::size_t After(std::size_t found, std::size_t length) const {
    return found == std::string_view::npos ? m_text.size() : found + length;
  }

  void AddNode() {
    if (++m_scan.nodes > m_limits.maxNodes) m_scan.verdict = EMarkupVerdict::eTooManyNodes;
  }

  void CountText(std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
      if (!Is(m_text[i], kIsSpace)) {
        AddNode();
        return;
      }
  }

  // The markup at text[i] == '<'; returns where the walk goes on.
  // The character after the "<" tells the kinds apart: tags are looked at first, as they
  // come most.
  std::size_t Markup(std::size_t i) {
    const char next = i + 1 < m_text.size() ? m_text[i + 1] : '\0';
    if (next == '/') return EndTag(i + 2);
    if (IsNameStart(next)) return StartTag(i + 1);
    if (next != '!' && next != '?') return i + 1;  // a "<" of text
    if (At(i, "<!--")) {
      AddNode();
      return CommentEnd(i + 4);
    }
    if (!m_html && At(i, "<![CDATA[")) {
      AddNode();
      return After(m_text.find("]]>", i + 9), 3);
    }
    // Declarations, processing instructions and bogus comments end at the first ">" (an
    // internal subset is then walked as markup, which only counts more).
    AddNode();
    return After(m_text.find('>', i + 2), 1);
  }

  bool IsNameStart(char c) const {
    return IsAsciiLetter(c) || (!m_html && (c == '_' || c == ':' || static_cast<unsigned char>(c) >= 0x80));
  }

  // Comments end at "-->" or "--!>", and "<!-->" and "<!--->" are empty ones.
  std::size_t CommentEnd(std::size_t from) const {
    if (At(from, ">")) return from + 1;
    if (At(from, "->")) return from + 2;
    for (std::size_t dash = m_text.find("--", from); dash != std::string_view::npos;
         dash = m_text.find("--", dash + 1)) {
      if (At(dash + 2, ">")) return dash + 3;
      if (At(dash + 2, "!>")) return dash + 4;
    }
    return m_text.size();
  }

  std::string_view NameAt(std::size_t& i) const {
    const std::size_t start = i;
    while (i < m_text.size() && !Is(m_text[i], kEndsName)) ++i;
    return m_text.substr(start, i - start);
  }

  std::size_t EndTag(std::size_t i) {
    const std::string_view name = NameAt(i);
    if (!name.empty()) Close(name);
    return After(m_text.find('>', i), 1);
  }

  std::size_t StartTag(std::size_t i) {
    const std::string_view name = NameAt(i);
    ++m_scan.elements;
    AddNode();
    std::size_t count = 0;
    bool closed = false;  // "/>"
    const std::size_t n = m_text.size();
    while (i < n) {
      const char c = m_text[i];
      if (c == '>' || c == '<') break;
      if (Is(c, kIsSpace)) {
        ++i;
        continue;
      }
      if (c == '/') {
        closed = i + 1 < n && m_text[i + 1] == '>';
        ++i;
        continue;
      }
      // An attribute: its name (a leading "=" belongs to it), then perhaps a value.
      ++i;
      while (i < n && !Is(m_text[i], kEndsAttrName)) ++i;
      if (++count > m_limits.maxAttributes) {
        m_scan.verdict = EMarkupVerdict::eTooManyAttributes;
        return n;
      }
      ++m_scan.attributes;
      AddNode();
      if (!m_scan.WithinLimits()) return n;
      std::size_t j = i;
      while (j < n && Is(m_text[j], kIsSpace)) ++j;
      if (j >= n || m_text[j] != '=') continue;
      ++j;
      while (j < n && Is(m_text[j], kIsSpace)) ++j;
      i = j < n && (m_text[j] == '"' || m_text[j] == '\'') ? QuotedValueEnd(j) : UnquotedValueEnd(j);
    }
    const std::size_t next = i < n && m_text[i] == '>' ? i + 1 : i;
    if (m_html && IsOneOf(name, {"script", "style", "textarea", "title"})) return RawTextEnd(next, name);
    const bool prefixed = name.find(':') != std::string_view::npos;
    if (closed && (!m_html || prefixed || m_foreign > 0)) return next;
    if (m_html && IsFlatHtmlElement(name)) return next;
    Open(name);
    return next;
  }

  std::size_t QuotedValueEnd(std::size_t quote) const {
    const char mark = m_text[quote];
    for (std::size_t i = quote + 1; i < m_text.size(); ++i) {
      if (m_text[i] == mark) return i + 1;
      if (!m_html && m_text[i] == '<') return i;
    }
    return m_text.size();
  }

  std::size_t UnquotedValueEnd(std::size_t i) const {
    while (i < m_text.size() && !Is(m_text[i], kEndsUnquoted)) ++i;
    return i;
  }

  // Where the end tag of a raw-text element begins (the walk reads it as an end tag).
  std::size_t RawTextEnd(std::size_t from, std::string_view name) const {
    for (std::size_t at = m_text.find("</", from); at != std::string_view::npos; at = m_text.find("</", at + 2))
      if (EqualsNoCaseAscii(m_text.substr(at + 2, name.size()), name)) return at;
    return m_text.size();
  }

  bool IsForeignRoot(std::string_view name) const { return m_html && IsOneOf(name, {"svg", "math"}); }

  void Open(std::string_view name) {
    m_stack.push_back(name);
    if (m_counting) ++m_open[name];
    if (IsForeignRoot(name)) ++m_foreign;
    if (m_stack.size() > m_limits.maxDepth) m_scan.verdict = EMarkupVerdict::eTooDeep;
  }

  // An end tag mostly closes the innermost element: that needs no count of the names open.
  // The first that does not starts the counts, from the open elements, and keeps them.
  void Close(std::string_view name) {
    if (!m_counting) {
      if (!m_stack.empty() && NameEqual{m_html}(m_stack.back(), name)) return Pop();
      for (std::string_view open : m_stack) ++m_open[open];
      m_counting = true;
    }
    const auto found = m_open.find(name);
    if (found == m_open.end() || found->second == 0) return;
    for (;;) {
      const std::string_view top = m_stack.back();
      Pop();
      if (NameEqual{m_html}(top, name)) return;
    }
  }

  void Pop() {
    const std::string_view top = m_stack.back();
    m_stack.pop_back();
    if (m_counting) --m_open.find(top)->second;
    if (IsForeignRoot(top)) --m_foreign;
  }

  std::string_view m_text;
  bool m_html;
  CMarkupLimits m_limits;
  CMarkupScan m_scan;
  std::vector<std::string_view> m_stack;
  // How many of the open elements have each name; kept once m_counting is set.
  std::unordered_map<std::string_view, std::size_t, NameHash, NameEqual> m_open;
  bool m_counting = false;
  std::size_t m_foreign = 0;
};

}  // namespace

CMarkupScan ScanMarkup(std::string_view text, EMarkupKind kind, const CMarkupLimits& limits) {
  return CScanner(text, kind, limits).Run();
}

std::string MarkupScanMessage(const CMarkupScan& scan, const CMarkupLimits& limits) {
  switch (scan.verdict) {
    case EMarkupVerdict::eTooDeep:
      return "The markup nests deeper than " + std::to_string(limits.maxDepth) + " levels.";
    case EMarkupVerdict::eTooManyAttributes:
      return "An element of the markup carries more than " + std::to_string(limits.maxAttributes) + " attributes.";
    case EMarkupVerdict::eTooManyNodes:
      return "The markup holds more than " + std::to_string(limits.maxNodes) + " nodes.";
    default: return std::string();
  }
}

}  // namespace platform
