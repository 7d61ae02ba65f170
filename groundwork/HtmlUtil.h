#pragma once
// Text between plain and HTML form: escaping user text for the HTML of documents, forms,
// reports and task panes, the matching unescaping, removal of the document-type and XML
// declarations before an HTML text is embedded in another page, HTML reduced to plain
// text, and the test that tells web addresses and web-page files from other links.
// Stateless; every function returns a new string. A null text counts as empty.

#include <string>

namespace groundwork {

// Replaces, in this order: "&", the double quote, "<" and ">" by their entities; "\r\n" by
// "<br/>" with `lineBreaks`, else by one space; with `spaces`, in every run of two or more
// spaces all but the last by "&nbsp;"; with `dashes`, "-" and the em dash by "&minus;".
// The apostrophe and a lone "\r" or "\n" stay as they are.
std::u16string HtmlEscape(const char16_t* text, bool spaces, bool lineBreaks, bool dashes);
// The same over UTF-8 text.
std::string HtmlEscape(const char* text, bool spaces, bool lineBreaks, bool dashes);

// Decodes "&lt;", "&gt;", "&quot;", "&nbsp;" (one space), "&minus;" ("-") and, last,
// "&amp;", case-sensitively; "&amp;lt;" gives "&lt;". Other references and "<br/>" stay.
std::u16string HtmlUnescape(const char16_t* text);

// Removes the first "<!DOCTYPE ...>" and then the first "<?xml" declaration through the
// first ">\n" that follows it (a declaration ending in "\r\n" stays). Nothing else
// changes.
std::string SafeHtml(const char* html);

// Line-break tags ("<br>", "<BR/>", "<br />") become "\r\n" with `keepLineBreaks`, else
// nothing; every other tag is removed (also across line ends) and the rest unescaped.
// Text inside script and style elements stays.
std::u16string ConvertHtmlToPlainText(const char16_t* html, bool keepLineBreaks);

// True when the path holds "http://" or "https://" (in any case) anywhere, or when its
// extension equals, ignoring case, one of the list's extensions (separated by "," and
// " ": ".htm, .html").
bool IsWebPageOrWebFile(const char16_t* path, const char16_t* extensions);

}  // namespace groundwork
