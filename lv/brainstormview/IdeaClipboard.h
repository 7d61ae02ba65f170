#pragma once
// The brainstorm view's own clipboard formats: copied ideas with all their sub-ideas as a
// contents-XML fragment ("LV Idea Format") and the styles they use as a second fragment
// ("LV Idea Styles Format"). Both blocks hold UTF-8 text ended by one NUL; a reader stops
// at the first NUL. The ideas refer to the document as identity 0 and to their styles by
// the identities under which the same copy wrote the styles, so that a paste hangs the
// ideas under the document's own styles where the descriptions match.
//
// The writers are shared: the view copies its selection with them, the list pane a list
// of ideas.
//
// Failure model: both texts are outside input (any program may put them on the
// clipboard). A text longer than kMaxIdeaTextBytes, or one that does not parse, pastes
// nothing. Only Style objects are taken from the styles text and only Idea objects from
// the ideas text; anything else is skipped without being made. A paste takes at most
// kMaxPastedIdeas ideas, sub-ideas counted: the first root that would go over the bound is
// dropped with its subtree and reading stops there. Damaged text reads as far as it goes.
// Every idea read belongs to the document, with a fresh tag, and its style is one of the
// document's or none. User-interface thread only (the fragment state of the runtime
// manager is process-wide, and it is off again when a reader or writer returns).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CBrainstormDocument;
class CIdea;
class CStyle;
class TFlowChart;
class TFlowNode;

inline constexpr const char16_t* kIdeaFormatName = u"LV Idea Format";
inline constexpr const char16_t* kIdeaStylesFormatName = u"LV Idea Styles Format";
inline constexpr const char16_t* kRichTextFormatName = u"Rich Text Format";

// The longest ideas or styles text a paste reads (bytes).
inline constexpr std::size_t kMaxIdeaTextBytes = std::size_t(16) << 20;
// The most ideas one paste makes, from copied ideas or from the cells of a text.
inline constexpr int kMaxPastedIdeas = 4000;
// The most styles one paste reads.
inline constexpr int kMaxPastedStyles = 1000;

// Whether a copy takes the selection or the central question's whole tree.
enum class ECopiedIdeas { kCentralQuestion, kSelection };

// The selected idea nodes the central question's tree reaches, depth-first in connector
// order, then the selected title nodes (all); and of those the ones whose idea has no
// ancestor among them, title nodes always (roots).
void CollectSelectedIdeaNodes(std::vector<TFlowNode*>& all, std::vector<TFlowNode*>& roots, TFlowChart& chart,
                              CBrainstormDocument& document);
// Appends the node when it is selected, has an idea and is not the title, then walks the
// end nodes of its outgoing connectors the same way.
void CollectSelectedBranch(TFlowNode* node, std::vector<TFlowNode*>& all, TFlowChart& chart);

// The "LV Idea Format" text without its NUL: the roots of the selection (none when the
// selection is empty), or the central question.
std::string WriteIdeaFormat(ECopiedIdeas copied, TFlowChart& chart, CBrainstormDocument& document);
std::string WriteIdeaListFormat(CBrainstormDocument& document, const std::vector<CIdea*>& ideas);
// The "LV Idea Styles Format" text without its NUL: each style once, in the order of the
// ideas of the selected nodes, or of the list.
std::string WriteIdeaStylesFormat(TFlowChart& chart);
std::string WriteIdeaListStylesFormat(const std::vector<CIdea*>& ideas);

// The document's first style whose description equals the style's, ASCII case ignored.
CStyle* FindStyleByDescription(CBrainstormDocument& document, CStyle& style);
// Gives the document a pasted style that none of its styles matches.
using TAdoptStyle = std::function<void(CStyle* style)>;
// Reads the styles text, then the ideas text, into the document; the pasted root ideas, in
// text order, each without a parent.
std::vector<CIdea*> ReadIdeaClipboardText(std::string_view stylesText, std::string_view ideasText,
                                          CBrainstormDocument& document, const TAdoptStyle& adopt);
// The text of a clipboard block: up to its first NUL.
std::string_view BlockText(const std::vector<unsigned char>& block);

// The registered ids of the three formats above.
unsigned IdeaFormat();
unsigned IdeaStylesFormat();
unsigned RichTextFormat();
// The clipboard's block of the format up to its first NUL; empty when it has none.
std::string BlockOf(unsigned format);
