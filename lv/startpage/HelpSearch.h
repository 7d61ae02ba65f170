#pragma once
// The word search of the help window over its two word indexes ("index.xml" of the topic
// pages, "glossary.xml" of the glossary). An index is outside input: root "index" with
// "file" elements (attributes "title", "src", "type" = "Help" or "Glossary") whose "word"
// children carry "value" (the lower-case word), "count" (its occurrences in the page) and
// "titlecount" (in the page's title).
//
// Scoring: every matched word element adds count + 25 x titlecount to its file's score,
// and every further matched word of a file triples the sum, so a page that holds more of
// the words rises fast. The score is 64 bits wide and saturates at its maximum: a long
// search or absurd counts keep their order instead of wrapping around.
//
// Bounds: a search keeps at most kMaxSearchWords words (the rest are dropped), an index
// of more than kMaxIndexNodes nodes is refused as one that does not load, and counts are
// read as 32-bit numbers (a larger text saturates). Any thread; no state.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

inline constexpr std::size_t kMaxSearchWords = 64;
inline constexpr std::size_t kMaxIndexNodes = 8'000'000;

// The search box's text as words: lower case, split at spaces and commas (runs count
// once), a double-quoted phrase one word without its quotes; empty words dropped.
std::vector<std::u16string> HelpSearchWords(const std::u16string& text);

// Whether the search text is a phrase: not empty, beginning and ending with a double quote.
bool IsPhraseSearch(const std::u16string& text);

// "//index/file/word[@value=... or @value=...]" with each word as a safe XPath literal;
// empty for no words.
std::string HelpIndexXPath(const std::vector<std::u16string>& words);

// The scored files of both indexes, in the order they were first matched.
struct SHelpHit {
  _xmlNode* file;  // not owned: a node of the index document
  std::int64_t score;
};
class CHelpScores {
 public:
  // Scores the matched words of one index; true when any word element matched.
  bool ScoreIndex(_xmlDoc* index, const std::vector<std::u16string>& words);
  // Highest score first; equal scores keep the order of their first match.
  std::vector<SHelpHit> Ranked() const;
  bool Matched() const { return m_matched; }

 private:
  void Add(_xmlNode* file, std::int64_t points);
  std::vector<SHelpHit> m_hits;
  std::unordered_map<_xmlNode*, std::size_t> m_index;  // file -> its place in m_hits
  bool m_matched = false;
};

// The result list's lines of the ranked files: a "Help" file links with "clv:showhelp/",
// a "Glossary" file with "clv:showglossary/", other types give no line. Titles and
// sources are escaped.
std::u16string HelpResultLines(const std::vector<SHelpHit>& ranked);

// The whole search over the two index files of the help folder (with its final "/"):
// "<UL>", an error line for each index that does not load, the result lines or "No
// matches found.", "</UL>".
std::u16string RunHelpSearch(const std::u16string& searchText, const std::u16string& mainFolder);
