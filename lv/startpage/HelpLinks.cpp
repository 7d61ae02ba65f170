/*
 * Turns help links, context numbers and the text of help files into plain values for the caller. A
 * parsed link gives the kind and name that HelpPagePath takes, and a CHelpMap is obtained through
 * Open before its lookups. HelpSkipWordText and IsHelpSkipWord work as a pair through a
 * comma-framed string.
 */
#include "lv/startpage/HelpLinks.h"

#include <libxml/tree.h>

#include <filesystem>
#include <string_view>

#include "groundwork/HtmlUtil.h"
#include "groundwork/ProfileUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Utf.h"

namespace {

constexpr std::u16string_view kHelpPrefix = u"clv:showhelp/";
constexpr std::u16string_view kGlossaryPrefix = u"clv:showglossary/";
// A topic XML has a handful of nodes; a larger one is refused as one that does not load.
constexpr std::size_t kMaxTopicNodes = 100'000;

std::u16string Escaped(const std::string& text) {
  return groundwork::HtmlEscape(platform::FromUtf8(text).c_str(), /*spaces=*/false, /*lineBreaks=*/false,
                                /*dashes=*/false);
}

std::string TextOf(_xmlNode* node) { return node ? GetNodeValue(node) : std::string(); }

}  // namespace

// The folder has to end with a separator, since none is inserted. A topic named a\b.htm becomes
// the folder followed by help/main/a/b.htm.
std::u16string HelpPagePath(const std::u16string& resourceFolder, const std::u16string& name, EHelpPageKind kind) {
  std::u16string page = name;
  for (char16_t& c : page)
    if (c == u'\\') c = u'/';
  return resourceFolder + (kind == EHelpPageKind::kTopic ? u"help/main/" : u"help/glossary/") + page;
}

std::optional<int> ParseHelpContextId(const std::u16string& text) {
  if (text.empty()) return std::nullopt;
  long long value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
    // Tested after each digit, so a long run of digits stops at the first value past the limit
    // instead of growing on. Signs and spaces are refused above, while leading zeros pass: 007
    // gives 7.
    if (value > kMaxHelpContextId) return std::nullopt;
  }
  return static_cast<int>(value);
}

std::optional<SHelpLink> ParseHelpLink(const std::u16string& url) {
  // The glossary prefix does not contain the help prefix, so the order does not matter.
  for (const auto& [prefix, kind] :
       {std::pair{kHelpPrefix, EHelpPageKind::kTopic}, std::pair{kGlossaryPrefix, EHelpPageKind::kGlossary}}) {
    // The prefix may stand anywhere in the address, and whatever follows it is the name:
    // clv:showhelp/intro.htm gives a topic named intro.htm. The name can be empty.
    const std::size_t at = url.find(prefix);
    if (at != std::u16string::npos) return SHelpLink{kind, url.substr(at + prefix.size())};
  }
  return std::nullopt;
}

std::optional<CHelpMap> CHelpMap::Open(const std::u16string& path) {
  std::error_code error;
  // The overload with an error code does not throw for a failed file query; the failure ends as
  // nullopt, like a missing file.
  if (!std::filesystem::is_regular_file(platform::ToUtf8(path), error)) return std::nullopt;
  return CHelpMap(path);
}

std::u16string CHelpMap::Page(int context) const {
  return groundwork::ReadProfileString(m_path, u"Map", platform::FromUtf8(std::to_string(context)));
}

std::u16string CHelpMap::ContextTopic(int context) const {
  return groundwork::ReadProfileString(m_path, u"Context", platform::FromUtf8(std::to_string(context)));
}

std::optional<SHelpTopicPanel> ReadHelpTopicPanel(const std::string& xml) {
  groundwork::XmlDocHandle doc(ParseXMLRecovering(xml, nullptr, kMaxTopicNodes));
  if (!doc) return std::nullopt;
  SHelpTopicPanel panel;
  if (_xmlNode* paragraph = SimpleDoXPath("/topic/body/section[@outputclass='concept']/p", doc.get())) {
    panel.conceptHtml = Escaped(TextOf(paragraph));
    // The path starts at the paragraph and goes up one level, so it finds a link beside the
    // paragraph, not one inside it.
    if (_xmlNode* link = SimpleDoXPath("../xref", paragraph))
      panel.conceptHtml +=
          u" <a href=\"" + Escaped(GetNodeAttrib(link, "href")) + u"\">" + Escaped(TextOf(link)) + u"</a>";
  }
  std::vector<_xmlNode*> demos;
  SimpleDoXPath("/topic/body/section[@outputclass='demos']/ul//xref", doc.get(), demos);
  // Demos keep text and address as plain strings, unlike conceptHtml, which is already escaped
  // markup.
  for (_xmlNode* demo : demos)
    panel.demos.emplace_back(platform::FromUtf8(TextOf(demo)), platform::FromUtf8(GetNodeAttrib(demo, "href")));
  return panel;
}

std::u16string HelpSkipWordText(const std::string& fileText) {
  std::u16string text = u",";
  std::size_t start = 0;
  while (start < fileText.size()) {
    std::size_t end = fileText.find('\n', start);
    if (end == std::string::npos) end = fileText.size();
    std::string_view line(fileText.data() + start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!line.empty()) text += platform::FromUtf8(std::string(line)) + u",";
    // On a last line without a newline, end is the size, so start passes it and the loop ends.
    start = end + 1;
  }
  // Lines "the", blank and "and" give ",the,and,"; an empty file gives a single comma.
  return text;
}

bool IsHelpSkipWord(const std::u16string& skipWordText, const std::u16string& word) {
  if (word.empty()) return false;
  // The commas on both sides force a whole-word match: in ",the,and," the word The is found but th
  // is not. Only the word is lowered here, so list entries have to be in lower case to match.
  return skipWordText.find(u"," + groundwork::ToLower(word.c_str()) + u",") != std::u16string::npos;
}
