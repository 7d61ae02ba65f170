#pragma once
// Entry points of the headless HTML engine: documents made from markup and handed out
// through the MSHTML-shaped interfaces, the way back from an interface to the document
// model, and the dispatch of events from the host (the browser step feeds mouse and key
// events here later).
//
// Geometry (offsets, client and scroll sizes, elementFromPoint) comes from the layout the
// host sets on the document (SetLayoutProvider, EditEngine.h; layout/ provides one);
// without one it reads 0, as it does for a page that was never rendered, and
// elementFromPoint finds nothing.

#include <string>
#include <string_view>

#include "platform/html/dom/Node.h"
#include "platform/html/mshtml/MsHtml.h"

namespace html {

// A document parsed from UTF-8 markup (empty markup gives an empty page with HTML, HEAD
// and BODY). S_OK; E_POINTER for a null out pointer.
HRESULT LoadDocument(std::string_view utf8, IHTMLDocument2** document);
// The interfaces of a document model's node: QueryInterface on the node's one identity.
// E_NOINTERFACE (null out pointer) when the node is not of a kind with that interface.
HRESULT QueryNode(Node& node, REFIID riid, void** object);
// The node behind an interface of this engine (any of a node's interfaces); null for
// objects that are not nodes of this engine (collections, styles, foreign objects).
Node* NodeFromInterface(IUnknown* object);

// One event as the host reports it. `type` is the handler name ("onclick").
struct EventInfo {
  std::u16string type;
  LONG button = 0;    // 1 left, 2 right, 4 middle
  LONG x = 0, y = 0;  // relative to the target's positioned parent
  LONG clientX = 0, clientY = 0;
  LONG screenX = 0, screenY = 0;
  LONG offsetX = 0, offsetY = 0;
  LONG keyCode = 0;
  bool altKey = false, ctrlKey = false, shiftKey = false;
  Element* fromElement = nullptr;
  Element* toElement = nullptr;
  IHTMLDataTransfer* dataTransfer = nullptr;  // of drag events; the event object keeps a reference
  bool bubbles = true;                        // false: only the target's handlers run ("onfocus", "onblur")
};

// Dispatches the event at `target`: the handlers attached to the target, then to each
// ancestor element and then to the document, until one sets cancelBubble. While it runs,
// the window's `event` is the event object. Returns false when a handler set the event's
// returnValue to false (the default action is to be cancelled), else true.
bool DispatchEvent(Node& target, const EventInfo& event);
// The same, handing out the event object of the dispatch (one reference), so that the
// host's later steps (edit designers) see the object the handlers saw.
bool DispatchEvent(Node& target, const EventInfo& event, IHTMLEventObj** dispatched);
// An event object for steps that dispatch nothing (designers of an event no element
// gets), with `source` as its srcElement; one reference.
IHTMLEventObj* NewEventObject(const EventInfo& event, Element* source);
// Dispatches an event of the window itself ("onunload", "onload"): the handlers attached
// to the window only.
bool DispatchWindowEvent(Document& document, const EventInfo& event);

// The major version of the browser engine that the system's code asks for, fixed at 8:
// code written for older engines took other paths (their zero-border display command);
// this engine behaves as version 8 does (attribute nodes, its own painters of table
// borders in design mode).
int GetIEMajorVersion();

}  // namespace html
