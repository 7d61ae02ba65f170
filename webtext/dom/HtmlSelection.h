#pragma once
// The selection of an edited document: the selected control or text range, the elements a
// selection covers (through a filter), the selection list of element segments the editing
// services keep while several controls are selected, selecting a control or its text, and
// restoring a control selection the editing services lost. Elements and ranges handed out
// carry a reference for the caller. The same element means the same COM identity.

#include <string>
#include <vector>

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "webtext/dom/HtmlSelectionFilters.h"

// The first control of a control selection into *element, or the text range of a text
// selection (a caret too) into *range; an out pointer given that gets nothing is set to null.
void GetSelectedItem(IDispatch* document, IHTMLElement** element, IHTMLTxtRange** range);
// The selected control, or the parent element of the selected text (null without either);
// the text range into *range when asked.
platform::ComPtr<IHTMLElement> GetSelectedElementOrParent(IDispatch* document,
                                                          platform::ComPtr<IHTMLTxtRange>* range = nullptr);
// Appends the elements of the selection that the filter lets through, each once (also
// against what the vector held before), in the order first met.
void GetSelectedElements(IDispatch* document, std::vector<IHTMLElement*>& elements, IHtmlSelectionFilter* filter);

// The selection services of the document, or of the element's document; null on failure.
void GetSelectionServices(ISelectionServices** services, IDispatch* document);
void GetSelectionServices(ISelectionServices** services, IHTMLElement* element);

// Adds an element segment for the element unless one already holds it.
void AddToSelectionList(IHTMLElement* element);
// Removes the first element segment that holds the element.
void RemoveFromSelectionList(IHTMLElement* element);
// Empties the selection list of the element's document.
void ClearSelectionList(IHTMLElement* element);
// The segments as text, for diagnosis: "ELEMENT: <tag>" or "RANGE FROM: ... RANGE TO: ...".
std::u16string PeekSelectionList(IDispatch* document);

// Selects the element as a control.
void SelectControl(IHTMLElement* element);
// Selects the text of a text, date or rich-text control; other elements: nothing.
void SelectControlText(IHTMLElement* element);
// Selects a selected form control again when the editing services hold no selection.
void FixUpSelection(IDispatch* document);
