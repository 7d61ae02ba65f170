#pragma once
// litehtml matches a selector from its last compound leftwards and tries every ancestor
// (or earlier sibling) for a descendant (general-sibling) combinator, and again for every
// such combinator further left: "x div div div span" over sixty nested DIVs tries
// billions of paths. The page's selectors with such a combinator are matched here
// instead, over the whole tree in one pass for each compound, and litehtml is left only
// their last compound and a mark of the elements that matched.

// litehtml.h first: the element headers rely on its declarations.
#include <litehtml/litehtml.h>

namespace html::layout {

// For each selector of `sheet` with a descendant or general-sibling combinator: every
// element of the tree under `root` that it matches gets a mark, an attribute no page can
// name, and the selector becomes its last compound with the mark. Its specificity and
// order stay; so litehtml applies it to the same elements, in the same cascade, in one
// step for each element. Dynamic pseudo-classes (":hover") left of the last compound
// never match, as the layout never sets them.
void PrematchSelectors(const litehtml::css& sheet, litehtml::element& root);

}  // namespace html::layout
