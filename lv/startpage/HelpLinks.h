#pragma once
// The help set as the help window reads it, apart from the window: the help map
// ("help/main/helpmap.ini"), the links of the help pages ("clv:showhelp/...",
// "clv:showglossary/..."), the topic XML of the home page's context panel and the skip
// words that are never highlighted. All of it is outside input: the files are shipped with
// the program but may be damaged or replaced, so every reader here takes any bytes.
//
// Failure model: a missing or unreadable map gives no pages (context requests do nothing);
// a key without an entry gives an empty page; a topic XML that does not load gives an
// empty panel. Any thread; no state beyond the map's path.

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The folders of the help set under the locale resource folder.
enum class EHelpPageKind { kTopic, kGlossary };

// The page's path: the resource folder (ending in "/"), "help/main/" or "help/glossary/",
// and the name with every "\" made a "/".
std::u16string HelpPagePath(const std::u16string& resourceFolder, const std::u16string& name, EHelpPageKind kind);

// A help context id written in decimal digits only ("0042" is 42); none for anything else,
// also for a number past kMaxHelpContextId.
inline constexpr int kMaxHelpContextId = 99'999'999;
std::optional<int> ParseHelpContextId(const std::u16string& text);

// A link of the help pages that the window answers itself.
struct SHelpLink {
  EHelpPageKind kind;
  std::u16string argument;  // what follows the prefix: a page path or a context id
};
// The link the address names, or none for an address the browser follows.
std::optional<SHelpLink> ParseHelpLink(const std::u16string& url);

// "helpmap.ini": section "Map" gives the topic page of a context id (relative to
// "help/main/"), section "Context" the topic XML of the context panel.
class CHelpMap {
 public:
  // No map when the file does not exist.
  static std::optional<CHelpMap> Open(const std::u16string& path);
  std::u16string Page(int context) const;
  std::u16string ContextTopic(int context) const;

 private:
  explicit CHelpMap(std::u16string path) : m_path(std::move(path)) {}
  std::u16string m_path;
};

// The context panel's part of a topic XML: the concept paragraph with its link as HTML (all
// text escaped, the link's address quoted), and the demonstrations as (text, address).
struct SHelpTopicPanel {
  std::u16string conceptHtml;
  std::vector<std::pair<std::u16string, std::u16string>> demos;
};
// Nothing when the text is not well-formed XML.
std::optional<SHelpTopicPanel> ReadHelpTopicPanel(const std::string& xml);

// The skip-word text of the lines of "help-skipwords.txt": ",a,an,the," for the three lines
// a, an and the (blanks and a carriage return at a line's end dropped, empty lines skipped).
std::u16string HelpSkipWordText(const std::string& fileText);
// Whether the word (any case) is one of the skip words.
bool IsHelpSkipWord(const std::u16string& skipWordText, const std::u16string& word);
