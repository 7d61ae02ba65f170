#pragma once
// Rewriting machine-written markup of prefixed elements (a chart's VML) that changed in a
// few places: only the elements whose markup differs are parsed again.

#include <string_view>

struct IHTMLElement;

namespace webtext {

// Brings the content of `holder`, which the page parsed from `shown`, to what parsing
// `markup` gives, by replacing only the elements whose markup differs from before. Both
// texts must be of the kind chart markup is (prefixed elements only, no text, comments or
// unquoted quotes) and the page must still hold what `shown` gives. False, with the page
// unchanged, where that is not so, where the markup passes the page's limits, or where
// most of it changed: the caller then replaces the whole content.
bool PatchPrefixedMarkup(IHTMLElement* holder, std::string_view shown, std::string_view markup);

}  // namespace webtext
