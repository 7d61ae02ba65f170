/*
 * Turns the search text into a ranked HTML list of help pages. RunHelpSearch splits the text into
 * words, loads the two indexes in turn and lets one CHelpScores collect the hits of both, so topic
 * and glossary pages compete in a single ranking that HelpResultLines then prints. The hits are
 * bare pointers into the index documents, so the documents have to stay loaded until the lines are
 * written.
 */
#include "lv/startpage/HelpSearch.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "groundwork/HtmlUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Saturate.h"
#include "platform/base/Utf.h"

namespace {

constexpr std::int64_t kMaxScore = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kTitleWeight = 25;
constexpr std::int64_t kFurtherWordFactor = 3;

std::int64_t SaturatedSum(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  // A sum overflows only when both numbers have the same sign, so the sign of b tells which end
  // was passed.
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? kMaxScore : std::numeric_limits<std::int64_t>::min();
  return sum;
}

std::int64_t SaturatedProduct(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) return (a < 0) == (b < 0) ? kMaxScore : -kMaxScore;
  return product;
}

// A missing attribute or one without a leading number counts 0.
std::int64_t NumberAttribute(_xmlNode* node, const char* name) {
  // The number is clamped to 32 bits here, which keeps the 64-bit arithmetic on the points in
  // ScoreIndex far from overflowing.
  const std::string text = GetNodeAttrib(node, name);
  return platform::SaturatedInt(std::strtoll(text.c_str(), nullptr, 10));
}

std::u16string TextAttribute(_xmlNode* node, const char* name) {
  return groundwork::HtmlEscape(platform::FromUtf8(GetNodeAttrib(node, name)).c_str(), /*spaces=*/false,
                                /*lineBreaks=*/false, /*dashes=*/false);
}

std::u16string ErrorLine(const std::u16string& path) { return u"<LI>Error loading " + path + u".</LI>"; }

}  // namespace

std::vector<std::u16string> HelpSearchWords(const std::u16string& text) {
  std::vector<std::u16string> pieces;
  // Lower case comes first because the index holds lower-case words and XPath compares exactly.
  // The text Red, "Blue Sky" gives the two words red and blue sky.
  SplitDelimitedText(&pieces, groundwork::ToLower(text.c_str()), u" ,", /*mergeDelimiters=*/true, u'"');
  std::vector<std::u16string> words;
  for (std::u16string& piece : pieces) {
    std::erase(piece, u'"');
    if (piece.empty()) continue;
    if (words.size() == kMaxSearchWords) break;
    words.push_back(std::move(piece));
  }
  return words;
}

bool IsPhraseSearch(const std::u16string& text) { return !text.empty() && text.front() == u'"' && text.back() == u'"'; }

std::string HelpIndexXPath(const std::vector<std::u16string>& words) {
  if (words.empty()) return {};
  std::string path = "//index/file/word[";
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i) path += " or ";
    // A word given twice only repeats a condition; a word element is still selected once, so
    // duplicates do not raise a score.
    path += "@value=" + SafeXPathString(platform::ToUtf8(words[i]));
  }
  return path + "]";
}

void CHelpScores::Add(_xmlNode* file, std::int64_t points) {
  // The size before the push is the place a new hit will take. For a file already known the map
  // stays as it is and gives the old place.
  const auto [at, added] = m_index.try_emplace(file, m_hits.size());
  if (added) {
    m_hits.push_back({file, points});
    return;
  }
  SHelpHit& hit = m_hits[at->second];
  // The first match is stored as it is, later ones triple the sum: points of 27, 3 and 1 give 27,
  // then (27 + 3) x 3 = 90, then (90 + 1) x 3 = 273.
  hit.score = SaturatedProduct(SaturatedSum(hit.score, points), kFurtherWordFactor);
}

bool CHelpScores::ScoreIndex(_xmlDoc* index, const std::vector<std::u16string>& words) {
  const std::string path = HelpIndexXPath(words);
  if (!index || path.empty()) return false;
  std::vector<_xmlNode*> matched;
  SimpleDoXPath(path.c_str(), index, matched);
  for (_xmlNode* word : matched) {
    if (!word->parent || word->parent->type != XML_ELEMENT_NODE) continue;
    const std::int64_t points = NumberAttribute(word, "count") + kTitleWeight * NumberAttribute(word, "titlecount");
    Add(word->parent, points);
  }
  // Set but not cleared, so an index without a match does not undo a match in the one before it.
  if (!matched.empty()) m_matched = true;
  return !matched.empty();
}

std::vector<SHelpHit> CHelpScores::Ranked() const {
  std::vector<SHelpHit> ranked = m_hits;
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const SHelpHit& a, const SHelpHit& b) { return a.score > b.score; });
  return ranked;
}

std::u16string HelpResultLines(const std::vector<SHelpHit>& ranked) {
  std::u16string lines;
  for (const SHelpHit& hit : ranked) {
    const std::string type = GetNodeAttrib(hit.file, "type");
    const char16_t* image = type == "Help"       ? u"images/help16.gif"
                            : type == "Glossary" ? u"images/glossary16.gif"
                                                 : nullptr;
    // The picture also serves as the type check: a file of another type has none and is left out.
    if (!image) continue;
    const char16_t* scheme = type == "Help" ? u"clv:showhelp/" : u"clv:showglossary/";
    lines += std::u16string(u"<LI class=\"line\"><IMG src=\"") + image + u"\" /><A href=\"" + scheme +
             TextAttribute(hit.file, "src") + u"\">" + TextAttribute(hit.file, "title") + u"</A></LI>";
  }
  return lines;
}

std::u16string RunHelpSearch(const std::u16string& searchText, const std::u16string& mainFolder) {
  const std::vector<std::u16string> words = HelpSearchWords(searchText);
  std::u16string markup = u"<UL>";
  CHelpScores scores;
  std::vector<groundwork::XmlDocHandle> indexes;
  for (const char16_t* name : {u"index.xml", u"glossary.xml"}) {
    const std::u16string path = mainFolder + name;
    // An index that fails to load costs one error line; the other is still searched.
    groundwork::XmlDocHandle index(LoadXML(path.c_str(), nullptr, kMaxIndexNodes, /*compact=*/true));
    if (!index) {
      markup += ErrorLine(path);
      continue;
    }
    scores.ScoreIndex(index.get(), words);
    indexes.push_back(std::move(index));  // the hits point into it
  }
  markup += scores.Matched() ? HelpResultLines(scores.Ranked()) : u"<LI>No matches found.</LI>";
  return markup + u"</UL>";
}
