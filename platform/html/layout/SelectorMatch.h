#pragma once
// litehtml matches a selector from its last compound leftwards and tries every ancestor
// (or earlier sibling) for a descendant (general-sibling) combinator, and again for every
// such combinator further left: "x div div div span" over sixty nested DIVs tries
// billions of paths. The page's selectors with such a combinator are matched here
// instead, over the whole tree in one pass for each compound, and litehtml is left only
// their last compound and a mark of the elements that matched.

#include <litehtml/litehtml.h>

#include <cstddef>

namespace html::layout {

// For each selector of `sheet` with a descendant or general-sibling combinator: every
// element of the tree under `root` that it matches gets a mark, an attribute no page can
// name, and the selector becomes its last compound with the mark. Its specificity and
// order stay; so litehtml applies it to the same elements, in the same cascade, in one
// step for each element. Dynamic pseudo-classes (":hover") left of the last compound
// never match, as the layout never sets them.
//
// The matching is bounded: a compound is tried only on the elements where it may matter
// (ancestors, parents or earlier siblings of those the compound to its right may match),
// and the matching of one page tries at most kMaxPrematchWork compounds on elements, a
// pass over the tree counting as one for sixteen of its elements (litehtml itself tries
// the last compounds of 2,048 selectors on 4,096 elements as often). A selector the work
// left cannot pay for matches nothing, and the answer is false. `elements`: about how many
// elements the tree holds (its lists are made at that size at once).
constexpr std::size_t kMaxPrematchWork = std::size_t(1) << 23;
bool PrematchSelectors(const litehtml::css& sheet, litehtml::element& root, std::size_t elements = 0);

}  // namespace html::layout
