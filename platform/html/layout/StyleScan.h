#pragma once
// A cheap pass over the style text of a page before litehtml reads it. litehtml copies
// the inside of every block it enters (nesting costs the square of the text's length in
// time and memory), copies the rest of a selector for each compound it reads, tries every
// selector against every element, and removes comments one by one from the front of the
// text; so the pass counts how deep blocks nest, how many selectors the rules hold, how
// long one selector is and how many compounds it joins, and gives the text without its
// comments. A style text beyond a limit is dropped as a whole (the page then lays out
// without it, with the message below in the debugger output); the limits lie far above
// what pages and forms hold.
//
// One linear walk, erring on the side of counting more: a comment runs from "/*" to the
// next "*/" or the end, wherever it starts (as litehtml reads it, also inside a quoted
// value, and also where removing one comment brings "/" and "*" together); every "{" opens a block and every "}" closes
// one (none below the top); each selector of a rule's prelude (its text before the "{" split at commas) counts, and its
// length is its bytes, white space included; its compounds are the runs between white
// space, ">", "+" and "~" outside brackets and parentheses. At-rules' preludes ("@media print") are not
// selectors.

#include <cstddef>
#include <string>
#include <string_view>

namespace html::layout {

struct CStyleLimits {
  std::size_t maxDepth = 16;
  std::size_t maxSelectors = 4096;
  std::size_t maxSelectorLength = 1024;  // bytes
  std::size_t maxCompounds = 32;         // of one selector
};

enum class EStyleVerdict { eWithinLimits, eTooDeep, eTooManySelectors, eSelectorTooLong, eTooManyCompounds };

struct CStyleScan {
  EStyleVerdict verdict = EStyleVerdict::eWithinLimits;
  // Up to where the walk went (all of the text within the limits).
  std::size_t depth = 0;  // the deepest nesting of blocks
  std::size_t selectors = 0;
  // The text without its comments; empty beyond a limit.
  std::string text;

  bool WithinLimits() const { return verdict == EStyleVerdict::eWithinLimits; }
};

CStyleScan ScanStyle(std::string_view text, const CStyleLimits& limits = {});

// A sentence that names the limit passed ("The page's style nests deeper than 16
// levels."), for the debugger output; empty within the limits.
std::string StyleScanMessage(const CStyleScan& scan, const CStyleLimits& limits = {});

}  // namespace html::layout
