#pragma once
// HTML text to the document model, through gumbo (the HTML5 tree builder, which keeps the
// prefixes of names such as "v:group" and inserts the implied TBODY of tables). A pre-pass
// honours "/>" on prefixed elements, which HTML's rules would otherwise leave open, so that
// "<v:line/>" does not swallow the markup that follows it.
//
// Gumbo's one departure from browsers that pages of this system meet is mended here: the
// text just before "</form>" stays in the form (gumbo 0.10.1 moves it out), through an
// empty comment placed before each form end tag and left out of the tree again.
//
// Element names come out as the tag names report them: upper case for HTML, prefixed names
// as written. Attribute names are lower case; values are decoded and otherwise kept
// exactly. The engine never fetches anything a page refers to.
//
// Markup that nests deeper or carries more attributes on one element than the limits of
// platform/base/MarkupScan.h is refused whole: the document (or fragment) holds instead a
// paragraph that names the limit.

#include <string>
#include <string_view>
#include <vector>

#include "platform/html/dom/Node.h"

namespace html {

// A document from UTF-8 (or UTF-16) text. Malformed UTF-8 becomes U+FFFD. The result
// always has HTML, HEAD and BODY elements.
Ref<Document> ParseDocument(std::string_view utf8);
Ref<Document> ParseDocumentText(std::u16string_view text);
// Replaces the content of `doc` with the document parsed from the text (the object keeps
// its identity, as when a page loads into an existing document).
void ParseInto(Document& doc, std::string_view utf8);

// Markup parsed as the content of an element named `context` (for example "TD" or
// "TABLE"), as for setting inner or outer HTML; the nodes belong to `doc` and are
// detached.
std::vector<Ref<Node>> ParseFragment(Document& doc, std::u16string_view markup, std::u16string_view context);

// The pre-pass: every "<prefix:name .../>" start tag becomes "<prefix:name ...>" followed by
// its end tag. Comments and the content of SCRIPT and STYLE are left alone.
std::string ClosePrefixedEmptyElements(std::string_view utf8);

}  // namespace html
