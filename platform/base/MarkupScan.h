#pragma once
// A cheap pass over HTML or XML before the text reaches a parser library that follows
// nesting with recursion or treats attributes in quadratic time (libtidy, gumbo, libxml2):
// how deep start tags nest, how many attributes one start tag carries, and how many nodes
// a tree of the text holds (a limit the caller sets; none by default). The limits lie far
// above anything a real page or file holds; a caller refuses text beyond them as a whole,
// with the message below, and never passes on a part of it. The walk stops at the first
// limit passed.
//
// One linear walk that follows the parsers' tokenizers loosely, erring on the side of
// counting more:
// - comments (ended as HTML ends them, also by "--!>"), declarations, processing
//   instructions and, in XML, CDATA sections hold no elements;
// - a "<" inside a tag, outside a quoted value (in XML also inside one), ends the tag
//   there, as libtidy reads it;
// - "/>" closes an element in XML; in HTML only on prefixed names (the document model's
//   pre-pass closes "<v:line/>") and inside SVG and MathML;
// - in HTML, void elements, the elements that close themselves when their kind comes
//   again (p, li, dt, dd, option, optgroup, tr, td, th, thead, tbody, tfoot, colgroup,
//   rb, rt, rtc, rp) and html, head and body do not add depth, and the content of script,
//   style, textarea and title is text;
// - an end tag closes the innermost open element of its name and what was opened inside
//   it; an end tag whose name is not open changes nothing.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class EMarkupKind { eHtml, eXml };

struct CMarkupLimits {
  std::size_t maxDepth = 1000;
  std::size_t maxAttributes = 1000;                     // on one start tag
  std::size_t maxNodes = static_cast<std::size_t>(-1);  // of a tree of the whole text
};

enum class EMarkupVerdict { eWithinLimits, eTooDeep, eTooManyAttributes, eTooManyNodes };

struct CMarkupScan {
  EMarkupVerdict verdict = EMarkupVerdict::eWithinLimits;
  // Up to where the walk went (all of the text within the limits): start tags, attributes,
  // and nodes of a tree (start tags, attributes, comments, CDATA sections, processing
  // instructions and runs of text that are not only white space).
  std::size_t elements = 0;
  std::size_t attributes = 0;
  std::size_t nodes = 0;

  bool WithinLimits() const { return verdict == EMarkupVerdict::eWithinLimits; }
};

CMarkupScan ScanMarkup(std::string_view text, EMarkupKind kind, const CMarkupLimits& limits = {});

// A sentence that names the limit passed ("The markup nests deeper than 1000 levels."),
// for reports and logs; empty within the limits.
std::string MarkupScanMessage(const CMarkupScan& scan, const CMarkupLimits& limits = {});

}  // namespace platform
