#pragma once
// Attributes and plain text of one element. Attributes are always handled as attribute
// nodes (getAttributeNode or the node's attributes collection), so a value reads back as
// the engine stores it, converted to text. The getters answer false and leave the
// caller's string as it was; the setters leave the page as it was when a step fails.
// Null elements and nodes are no error: each function does nothing for them.

#include <string>
#include <string_view>

#include "platform/base/ComBSTR.h"
#include "platform/html/mshtml/MsHtml.h"

// The attribute by name, converted to text; false when absent or when it reads as a null
// string.
bool GetHTMLNodeAttribute(IHTMLElement* element, const char16_t* name, std::u16string& value);
// The attribute's text, empty when the element (any interface of it) lacks it.
std::u16string GetHTMLNodeAttributeText(IUnknown* element, const char16_t* name);
bool GetHTMLNodeAttribute(IHTMLElement* element, const ATL::CComBSTR& name, std::u16string& value);
bool GetHTMLNodeAttribute(IHTMLElement4* element, const ATL::CComBSTR& name, std::u16string& value);
// Through the node's attributes collection, which `attributes` caches: pass null the first
// time, the same pointer for every further read of that node, and release it at the end.
bool GetHTMLNodeAttribute(IHTMLElement* element, const ATL::CComBSTR& name, std::u16string& value,
                          IHTMLAttributeCollection2** attributes);
bool GetHTMLNodeAttribute(IHTMLDOMNode* node, const ATL::CComBSTR& name, std::u16string& value,
                          IHTMLAttributeCollection2** attributes);
// The attribute node at `index` of the element's attributes collection (one reference for
// the caller), or null.
void GetHTMLNodeAttribute(IHTMLElement* element, int index, IHTMLDOMAttribute** attribute);
// The length of the element's attributes collection; 0 when it cannot be had.
long GetHTMLNodeAttributeCount(IHTMLElement* element);
// True when the element has the attribute and it reads as exactly this text (as
// GetHTMLNodeAttribute would read it, without the copy).
bool HTMLNodeAttributeIs(IHTMLElement* element, const ATL::CComBSTR& name, std::u16string_view value);

// Sets the attribute's value as text, creating the attribute node when it is missing.
void SetHTMLNodeAttribute(IHTMLElement* element, const char16_t* name, const char16_t* value);
void RemoveHTMLNodeAttribute(IHTMLElement* element, const char16_t* name);

// Every descendant text node in document order, joined with nothing between them; always
// assigns `text` (empty for a null element). Walks with its own stack, so page depth costs
// no call depth.
void GetHTMLNodeText(IHTMLElement* element, std::u16string& text);
// True when the element's only child is a text node of exactly this text, as
// SetHTMLNodeText leaves it: writing the text again would change nothing.
bool HTMLNodeHoldsOnlyText(IHTMLElement* element, std::u16string_view text);
// Replaces the element's children by one text node holding `text` as it stands (never
// parsed as markup). The first form finds the document itself and takes null as empty;
// the second does nothing when any argument is null.
void SetHTMLNodeText(IHTMLElement* element, const char16_t* text);
void SetHTMLNodeText(IHTMLElement* element, const char16_t* text, IHTMLDocument3* document);
// Removes all children of the element.
void ClearHTMLNode(IHTMLElement* element);
