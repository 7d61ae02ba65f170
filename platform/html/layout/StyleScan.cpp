/*
 * Walks a style text once, copying it without its comments while it counts what the limits bound.
 * Run hands each kept character to Take, which tracks the block depth and ends a prelude at each
 * "{"; EndPrelude splits that prelude at commas and CountSelector measures each part. Positions
 * such as m_preludeStart index the kept text, not the input, so a comment inside a selector adds
 * nothing to its length. The first verdict beyond a limit stops the walk and empties the text.
 */
#include "platform/html/layout/StyleScan.h"

namespace html::layout {

namespace {

bool IsCssWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

class CStyleScanner {
 public:
  CStyleScanner(std::string_view text, const CStyleLimits& limits) : m_text(text), m_limits(limits) {
    m_scan.text.reserve(text.size());
  }

  CStyleScan Run() {
    for (std::size_t i = 0; i < m_text.size() && m_scan.WithinLimits(); ++i) {
      // A comment opens where the text kept so far ends in "/" and a "*" follows, so that
      // one that the removal of another brings together goes too.
      if (m_text[i] == '*' && !m_scan.text.empty() && m_scan.text.back() == '/') {
        // The "/" was kept before the "*" showed it to open a comment. It came after the last "{",
        // "}" or ";", so taking it back never leaves the text shorter than m_preludeStart.
        m_scan.text.pop_back();
        const std::size_t end = m_text.find("*/", i + 1);
        if (end == std::string_view::npos) break;
        i = end + 1;
        continue;
      }
      Take(m_text[i]);
    }
    if (m_scan.WithinLimits()) EndPrelude(EPreludeEnd::eOther);
    if (!m_scan.WithinLimits()) m_scan.text.clear();
    return std::move(m_scan);
  }

 private:
  enum class EPreludeEnd { eBlock, eOther };

  void Take(char c) {
    m_scan.text += c;
    switch (c) {
      case '{':
        EndPrelude(EPreludeEnd::eBlock);
        if (++m_depth > m_scan.depth) m_scan.depth = m_depth;
        if (m_depth > m_limits.maxDepth) m_scan.verdict = EStyleVerdict::eTooDeep;
        return;
      case '}':
        if (m_depth > 0) --m_depth;
        m_preludeStart = m_scan.text.size();
        return;
      case ';': m_preludeStart = m_scan.text.size(); return;
      default: return;
    }
  }

  // The prelude ends at a "{" (a rule's selectors, or an at-rule's condition) or at the end
  // of the text; the text since the last "{", "}" or ";" was its prelude.
  void EndPrelude(EPreludeEnd end) {
    std::string_view prelude(m_scan.text);
    prelude = prelude.substr(m_preludeStart);
    // Take has already added the "{" to the text.
    if (end == EPreludeEnd::eBlock) prelude.remove_suffix(1);
    m_preludeStart = m_scan.text.size();
    std::size_t first = 0;
    while (first < prelude.size() && IsCssWhite(prelude[first])) ++first;
    if (end == EPreludeEnd::eOther || first == prelude.size() || prelude[first] == '@') return;
    // The bound includes the end, so "a," counts as two selectors, the second empty.
    for (std::size_t start = first; start <= prelude.size();) {
      std::size_t comma = prelude.find(',', start);
      if (comma == std::string_view::npos) comma = prelude.size();
      CountSelector(prelude.substr(start, comma - start));
      start = comma + 1;
    }
  }

  void CountSelector(std::string_view selector) {
    // A later check overwrites an earlier verdict: a selector both too long and of too many
    // compounds reports the compounds.
    if (++m_scan.selectors > m_limits.maxSelectors) m_scan.verdict = EStyleVerdict::eTooManySelectors;
    if (selector.size() > m_limits.maxSelectorLength) m_scan.verdict = EStyleVerdict::eSelectorTooLong;
    if (Compounds(selector) > m_limits.maxCompounds) m_scan.verdict = EStyleVerdict::eTooManyCompounds;
  }

  // The runs of a selector between its combinators (white space, ">", "+", "~"), outside
  // brackets and parentheses.
  static std::size_t Compounds(std::string_view selector) {
    std::size_t compounds = 0, nesting = 0;
    bool between = true;
    // "a > b[x~=y] c" gives 3: "a", "b[x~=y]" and "c"; the "~" lies at nesting 1 and so parts
    // nothing.
    for (char c : selector) {
      const bool combinator = nesting == 0 && (IsCssWhite(c) || c == '>' || c == '+' || c == '~');
      if (c == '[' || c == '(') ++nesting;
      if ((c == ']' || c == ')') && nesting > 0) --nesting;
      if (!combinator && between) ++compounds;
      between = combinator;
    }
    return compounds;
  }

  std::string_view m_text;
  // A reference, so the caller's limits must outlive the scanner; ScanStyle's one-expression use
  // keeps to that.
  const CStyleLimits& m_limits;
  CStyleScan m_scan;
  std::size_t m_depth = 0;
  std::size_t m_preludeStart = 0;
};

}  // namespace

CStyleScan ScanStyle(std::string_view text, const CStyleLimits& limits) { return CStyleScanner(text, limits).Run(); }

std::string StyleScanMessage(const CStyleScan& scan, const CStyleLimits& limits) {
  switch (scan.verdict) {
    case EStyleVerdict::eTooDeep:
      return "The page's style nests deeper than " + std::to_string(limits.maxDepth) + " levels.";
    case EStyleVerdict::eTooManySelectors:
      return "The page's style holds more than " + std::to_string(limits.maxSelectors) + " selectors.";
    case EStyleVerdict::eTooManyCompounds:
      return "A selector of the page's style joins more than " + std::to_string(limits.maxCompounds) + " compounds.";
    case EStyleVerdict::eSelectorTooLong:
      return "A selector of the page's style is longer than " + std::to_string(limits.maxSelectorLength) + " bytes.";
    default: return std::string();
  }
}

}  // namespace html::layout
