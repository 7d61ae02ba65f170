#include "groundwork/HtmlUtil.h"

#include <algorithm>
#include <vector>

#include "groundwork/FileUtil.h"
#include "groundwork/RegexUtil.h"
#include "groundwork/StringUtil.h"

namespace groundwork {

namespace {

const char16_t* OrEmpty(const char16_t* text) { return text ? text : u""; }

// All but the last space of every run of two or more become "&nbsp;".
std::u16string EscapeSpaceRuns(const std::u16string& text) {
  std::u16string escaped;
  escaped.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u' ' && i + 1 < text.size() && text[i + 1] == u' ')
      escaped += u"&nbsp;";
    else
      escaped += text[i];
  }
  return escaped;
}

}  // namespace

std::u16string HtmlEscape(const char16_t* text, bool spaces, bool lineBreaks, bool dashes) {
  std::u16string escaped(OrEmpty(text));
  StringReplace(escaped, u"&", u"&amp;");
  StringReplace(escaped, u"\"", u"&quot;");
  StringReplace(escaped, u"<", u"&lt;");
  StringReplace(escaped, u">", u"&gt;");
  StringReplace(escaped, u"\r\n", lineBreaks ? u"<br/>" : u" ");
  if (spaces) escaped = EscapeSpaceRuns(escaped);
  if (dashes) {
    StringReplace(escaped, u"-", u"&minus;");
    StringReplace(escaped, u"\u2014", u"&minus;");
  }
  return escaped;
}

std::string HtmlEscape(const char* text, bool spaces, bool lineBreaks, bool dashes) {
  const _UNICODECONVERT wide(text ? text : "");
  return ToUtf8(HtmlEscape(static_cast<const char16_t*>(wide), spaces, lineBreaks, dashes));
}

std::u16string HtmlUnescape(const char16_t* text) {
  std::u16string plain(OrEmpty(text));
  StringReplace(plain, u"&lt;", u"<");
  StringReplace(plain, u"&gt;", u">");
  StringReplace(plain, u"&quot;", u"\"");
  StringReplace(plain, u"&nbsp;", u" ");
  StringReplace(plain, u"&minus;", u"-");
  StringReplace(plain, u"&amp;", u"&");
  return plain;
}

std::string SafeHtml(const char* html) {
  std::string text(html ? html : "");
  if (const std::size_t start = text.find("<!DOCTYPE"); start != std::string::npos) {
    if (const std::size_t end = text.find('>', start); end != std::string::npos) text.erase(start, end + 1 - start);
  }
  if (const std::size_t start = text.find("<?xml"); start != std::string::npos) {
    if (const std::size_t end = text.find(">\n", start); end != std::string::npos) text.erase(start, end + 2 - start);
  }
  return text;
}

std::u16string ConvertHtmlToPlainText(const char16_t* html, bool keepLineBreaks) {
  // Both patterns begin with a tag's "<": a text without one (most plain fields, every empty
  // one) has nothing for them to take away.
  if (std::u16string_view(OrEmpty(html)).find(u'<') == std::u16string_view::npos) return HtmlUnescape(OrEmpty(html));
  const std::u16string broken = regex_replace(OrEmpty(html), u"<[Bb][Rr] */?>", keepLineBreaks ? u"\r\n" : u"");
  const std::u16string untagged = regex_replace(broken.c_str(), u"<.*?>", u"");
  return HtmlUnescape(untagged.c_str());
}

bool IsWebPageOrWebFile(const char16_t* path, const char16_t* extensions) {
  const std::u16string upper = ToUpper(OrEmpty(path));
  if (upper.find(u"HTTP://") != std::u16string::npos || upper.find(u"HTTPS://") != std::u16string::npos) return true;
  const std::u16string extension = ExtractFileExt(upper);
  if (extension.empty()) return false;
  std::vector<std::u16string> listed;
  Split(ToUpper(OrEmpty(extensions)).c_str(), listed, u", ", /*skipEmpty=*/true);
  return std::find(listed.begin(), listed.end(), extension) != listed.end();
}

}  // namespace groundwork
