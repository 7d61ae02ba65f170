#pragma once
// Internal entry points of the editing layer for the tear-offs of the interface layer.

#include "platform/html/dom/Editing.h"
#include "platform/html/mshtml/ComSupport.h"
#include "platform/html/mshtml/EditEngine.h"
#include "platform/html/mshtml/MsHtmlEdit.h"

namespace html::detail {

// The document's editing state, made on first use.
EditContext& EditOf(Document& doc);
// The editing interfaces a node answers (document services, element event sources);
// E_NOINTERFACE for every other interface.
HRESULT QueryEditInterface(Node& node, REFIID riid, void** object);

// A text range over the scope's text (the body, a text box).
HRESULT NewTextRange(Node& scope, IHTMLTxtRange** range);
HRESULT NewTextRangeAt(Node& scope, const Point& a, const Point& b, IHTMLTxtRange** range);
// The points of a range of this engine; false for other objects.
bool RangePoints(IUnknown* range, Point& a, Point& b, Node** scope = nullptr);
HRESULT NewControlRange(Document& doc, IDispatch** range);
HRESULT SelectionObjectOf(Document& doc, IHTMLSelectionObject** out);

HRESULT AddBehavior(Element& e, BSTR url, VARIANT* factory, LONG* cookie);
HRESULT RemoveBehavior(Element& e, LONG cookie, VARIANT_BOOL* result);

// The command target's work (EditCommands.cpp): a command of CGID_MSHTML on a document.
HRESULT ExecCommand(Document& doc, DWORD id, DWORD options, VARIANT* in, VARIANT* out);
DWORD CommandStatus(Document& doc, DWORD id);
// Plain text pasted over the selection (or at the caret) as a paste of the clipboard's
// text is, one undo unit.
void PasteText(Document& doc, std::u16string_view text);
// The plain text of the document's text selection as copy would take it; empty when
// nothing, or an element, is selected.
std::u16string SelectedText(Document& doc);
// "Bold", "Copy", ... of execCommand to the command id; 0 when unknown.
DWORD CommandIdFromName(std::u16string_view name);
// The host's handler of forwarded commands; null when none is set.
HostCommandHandler* HostHandlerOf(Document& doc);

}  // namespace html::detail
