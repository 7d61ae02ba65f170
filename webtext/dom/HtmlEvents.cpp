/*
 * Answers two questions about an HTML document through its COM interfaces: whether it holds
 * scripts, and which event and source element are current. The source lookup builds on the event
 * lookup, which goes from document to window to event.
 */
#include "webtext/dom/HtmlEvents.h"

#include "webtext/dom/HtmlQuery.h"

using platform::ComPtr;
using webtext::QueryAs;

bool DoesHtmlDocContainScript(IHTMLDocument2* document) {
  if (!document) return false;
  IHTMLElementCollection* scripts = nullptr;
  if (FAILED(document->get_scripts(&scripts)) || !scripts) return false;
  ComPtr<IHTMLElementCollection> held = ComPtr<IHTMLElementCollection>::Adopt(scripts);
  LONG length = 0;
  return SUCCEEDED(held->get_length(&length)) && length > 0;
}

void GetLastEvent(IDispatch* document, IHTMLEventObj** event) {
  if (!event) return;
  ComPtr<IHTMLDocument2> document2 = QueryAs<IHTMLDocument2>(document, IID_IHTMLDocument2);
  if (!document2) return;
  IHTMLWindow2* window = nullptr;
  if (FAILED(document2->get_parentWindow(&window)) || !window) return;
  ComPtr<IHTMLWindow2> held = ComPtr<IHTMLWindow2>::Adopt(window);
  IHTMLEventObj* current = nullptr;
  // The reference the window hands out goes straight to the caller, so it is not adopted here.
  if (FAILED(held->get_event(&current))) return;
  *event = current;
}

void GetEventSrc(IDispatch* document, IHTMLElement** source) {
  if (!source) return;
  IHTMLEventObj* found = nullptr;
  GetLastEvent(document, &found);
  if (!found) return;
  // Adopting releases the event on return; only the element's reference passes on.
  ComPtr<IHTMLEventObj> event = ComPtr<IHTMLEventObj>::Adopt(found);
  IHTMLElement* element = nullptr;
  if (SUCCEEDED(event->get_srcElement(&element))) *source = element;
}
