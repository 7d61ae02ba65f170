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

// The text a fresh title box shows; it never becomes a slide's title.
inline constexpr const char16_t* kTitleBoxPrompt = u"Double-click to add title";
// The Tag of a slide's title box.
inline constexpr int kTitleBoxTag = 1;

// Whether the node is the slide's title box: a text item tagged as such.
bool IsTitleBox(const TFlowNode* node);

// After a change of the node's text: when the node is the title box of the slide and its
// text is a title (not empty, not the prompt) other than the slide's, the slide takes it
// as its title and the slide choices and the Slide List show it. Whether it did.
bool RetitleFromTitleBox(TSlideView& view, CSlide* slide, TFlowNode* node);

}  // namespace slidefind
