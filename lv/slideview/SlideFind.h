#pragma once
// Find, replace and the spelling check of the presentation view work on the slide that is
// shown: the search context is a TFlowWordIterator over the view's chart, made when a run
// begins and freed when it ends. These are the rules the view's answers share.
// User-interface thread only.

#include <string>

class CSlide;
class TFlowNode;
class TSlideView;

namespace slidefind {

// Whether the node is the slide's title box: a text item tagged as such.
bool IsTitleBox(const TFlowNode* node);

}  // namespace slidefind
