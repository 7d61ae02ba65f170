#pragma once
// The activity text of copied process-map shapes: their activities, each followed by the
// X and then the Y variables attached to it, as one contents-XML fragment whose
// references to the map resolve to the map the text is pasted into.
//
// The text on the clipboard is outside input (any program may put it there). The reader
// keeps only activities, and X and Y variables that follow an activity and whose type has
// a catalog item in the target; any other object is skipped without being made, and a
// variable of a type without a catalog item is deleted at once. A pasted variable always
// belongs to the pasted activity before it. Objects read get new identities. Damaged text
// reads as far as it goes; the storage's own bounds on outside text apply. User-interface
// thread only (the fragment state of the runtime manager is process-wide).

#include <string>
#include <vector>

class CDataItem;
class CFlowActivity;
class CFlowDocument;

// A pasted activity, owned by its document, and the variables pasted for it, owned by the
// project's data.
struct TPastedActivity {
  CFlowActivity* activity;
  std::vector<CDataItem*> variables;
};

// The UTF-8 text of the activities, in their order, each with its variables.
std::string WriteActivityClipboardText(CFlowDocument& document, const std::vector<CFlowActivity*>& activities);

// Adds the text's activities to the document's activities and their variables to the
// project's data; what was added, in text order.
std::vector<TPastedActivity> ReadActivityClipboardText(const std::string& text, CFlowDocument& document);

// Takes a pasted activity and its variables out of the document and the data again.
void RemovePastedActivity(CFlowDocument& document, TPastedActivity& pasted);
