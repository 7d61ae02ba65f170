#pragma once
// Repair of HTML into well-formed XHTML, and of damaged XML, over libtidy with the system's
// fixed options (no generator mark, no wrapping, no doctype, UTF-8, CR LF line ends, the
// chart-markup elements "v:*" and "clv:conditions"/"clv:format" kept). Text in and out is
// UTF-8. Markup that nests deeper or carries more attributes on one element than the
// limits of platform/base/MarkupScan.h is refused whole: the repair fails, and the report
// says which limit was passed.

#include <string>

// The XHTML form of the page, or an empty text when the library cannot repair it. Language
// attributes are removed first; the comment-guarded CDATA lines around style rules and
// empty default namespace declarations are removed from the result. When report is given
// and the library wrote messages, report is replaced by their text.
std::string ConvertHtmlToXHtml(const char* html, std::string* report);

// Makes XML text well-formed into output (left unchanged when the repair fails). True when
// output is not empty afterwards. Report as for ConvertHtmlToXHtml.
bool FixXml(const char* xml, std::string& output, std::string* report);

namespace groundwork {

// The pre-pass of ConvertHtmlToXHtml: removes "lang=" with the letters and hyphens of an
// unquoted value wherever an attribute name starts inside a tag (after white space, or as
// the "lang" of "xml:lang"). Quoted attribute values and text outside tags are left alone.
std::string RemoveLanguageAttributes(std::string html);

}  // namespace groundwork
