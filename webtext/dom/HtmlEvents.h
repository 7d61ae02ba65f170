#pragma once
// The scripts of a document and the DOM event being dispatched in it.

#include "platform/html/mshtml/MsHtml.h"

// True when the document's scripts collection holds at least one element; false for a null
// document or when the collection cannot be read.
bool DoesHtmlDocContainScript(IHTMLDocument2* document);
// The event of the document's window while one is dispatched (null outside an event), with
// one reference for the caller. A null or non-HTML document, or a missing window, leaves
// the out pointer untouched.
void GetLastEvent(IDispatch* document, IHTMLEventObj** event);
// The source element of that event; without an event the out pointer is left untouched.
void GetEventSrc(IDispatch* document, IHTMLElement** source);
