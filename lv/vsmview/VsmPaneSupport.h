#pragma once
// What the value stream map's panes share beyond the data panes' common part: the stored
// folding of a page's sections, the number form of typed percentages and the help link.
// User-interface thread only.

#include <string>

class CDocument;
struct IDispatch;
namespace presenters {
class IHelpTaskPane;
}

// The state stored for the pane's section "<section>_section": the document's value
// under "\Pane\<pane>\Expand\<section>_section\", "block" when absent.
std::u16string PaneSectionState(CDocument* document, const std::u16string& pane, const std::u16string& section);
// Folds the section again when its stored state is not "block".
void ApplySectionState(IDispatch* page, CDocument* document, const std::u16string& pane, const std::u16string& section);
// Stores a section's display value under the pane's key.
void StoreSectionState(CDocument* document, const std::u16string& pane, const std::u16string& sectionId,
                       const std::u16string& display);

// The number in the user's form; 0 for an empty text.
double ParseUserNumber(const std::u16string& text);
