#pragma once
// The MSHTML-shaped interfaces of the HTML engine: the names, identifiers and COM shape
// that the system's code is written against, so that it reads the document as a browser
// control would let it. Every interface derives from IDispatch (the script layer binds
// them later). Results are HRESULTs; out pointers receive one reference (or a new BSTR)
// that the caller releases, and are set to null (empty, 0) when there is nothing to give.
// Strings passed in are BSTRs or plain NUL-terminated OLECHAR texts; null reads as empty.
//
// Only the members the system uses are declared. A node answers QueryInterface for exactly
// the interfaces of its kind (IHTMLTableCell only on TD and TH, for instance) and gives the
// same IUnknown for every interface it is asked through.

#include "platform/base/Com.h"

namespace html::detail {
// The identifiers of the 3050Fxxx-98B5-11CF-BB82-00AA00BDCE0B family.
constexpr IID MsHtmlIid(uint32_t first) {
  return IID{first, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
}
constexpr IID OmIid(uint32_t first) {
  return IID{first, 0x26CB, 0x11D0, {0xB4, 0x83, 0x00, 0xC0, 0x4F, 0xD9, 0x01, 0x19}};
}
}  // namespace html::detail

inline constexpr IID IID_IHTMLDOMNode = html::detail::MsHtmlIid(0x3050F5DA);
inline constexpr IID IID_IHTMLDOMNode2 = html::detail::MsHtmlIid(0x3050F80B);
inline constexpr IID IID_IHTMLDOMAttribute = html::detail::MsHtmlIid(0x3050F4B0);
inline constexpr IID IID_IHTMLDOMTextNode = html::detail::MsHtmlIid(0x3050F4B1);
inline constexpr IID IID_IHTMLDOMChildrenCollection = html::detail::MsHtmlIid(0x3050F5AB);
inline constexpr IID IID_IHTMLAttributeCollection = html::detail::MsHtmlIid(0x3050F4C3);
inline constexpr IID IID_IHTMLAttributeCollection2 = html::detail::MsHtmlIid(0x3050F80A);
inline constexpr IID IID_IHTMLElementCollection = html::detail::MsHtmlIid(0x3050F21F);
inline constexpr IID IID_IHTMLElement = html::detail::MsHtmlIid(0x3050F1FF);
inline constexpr IID IID_IHTMLElement2 = html::detail::MsHtmlIid(0x3050F434);
inline constexpr IID IID_IHTMLElement3 = html::detail::MsHtmlIid(0x3050F673);
inline constexpr IID IID_IHTMLElement4 = html::detail::MsHtmlIid(0x3050F80F);
inline constexpr IID IID_IHTMLStyle = html::detail::MsHtmlIid(0x3050F25E);
inline constexpr IID IID_IHTMLStyle2 = html::detail::MsHtmlIid(0x3050F4A2);
inline constexpr IID IID_IHTMLStyle3 = html::detail::MsHtmlIid(0x3050F656);
inline constexpr IID IID_IHTMLStyle4 = html::detail::MsHtmlIid(0x3050F816);
inline constexpr IID IID_IHTMLCurrentStyle = html::detail::MsHtmlIid(0x3050F3DB);
inline constexpr IID IID_IHTMLRect = html::detail::MsHtmlIid(0x3050F4A3);
inline constexpr IID IID_IHTMLTable = html::detail::MsHtmlIid(0x3050F21E);
inline constexpr IID IID_IHTMLTableSection = html::detail::MsHtmlIid(0x3050F23B);
inline constexpr IID IID_IHTMLTableRow = html::detail::MsHtmlIid(0x3050F23C);
inline constexpr IID IID_IHTMLTableCell = html::detail::MsHtmlIid(0x3050F23D);
inline constexpr IID IID_IHTMLTableCol = html::detail::MsHtmlIid(0x3050F23A);
inline constexpr IID IID_IHTMLBodyElement = html::detail::MsHtmlIid(0x3050F1D8);
inline constexpr IID IID_IHTMLParaElement = html::detail::MsHtmlIid(0x3050F1F5);
inline constexpr IID IID_IHTMLImgElement = html::detail::MsHtmlIid(0x3050F240);
inline constexpr IID IID_IHTMLInputElement = html::detail::MsHtmlIid(0x3050F5D2);
inline constexpr IID IID_IHTMLInputTextElement = html::detail::MsHtmlIid(0x3050F2A6);
inline constexpr IID IID_IHTMLSelectElement = html::detail::MsHtmlIid(0x3050F244);
inline constexpr IID IID_IHTMLTextAreaElement = html::detail::MsHtmlIid(0x3050F2AA);
inline constexpr IID IID_IHTMLScriptElement = html::detail::MsHtmlIid(0x3050F28B);
inline constexpr IID IID_IHTMLLinkElement = html::detail::MsHtmlIid(0x3050F205);
inline constexpr IID IID_IHTMLControlElement = html::detail::MsHtmlIid(0x3050F4E9);
inline constexpr IID IID_IHTMLDocument2 = html::detail::OmIid(0x332C4425);
inline constexpr IID IID_IHTMLDocument3 = html::detail::MsHtmlIid(0x3050F485);
inline constexpr IID IID_IHTMLDocument4 = html::detail::MsHtmlIid(0x3050F69A);
inline constexpr IID IID_IHTMLDocument5 = html::detail::MsHtmlIid(0x3050F80C);
inline constexpr IID IID_IHTMLWindow2 = html::detail::OmIid(0x332C4427);
inline constexpr IID IID_IHTMLFramesCollection2 = html::detail::OmIid(0x332C4426);
inline constexpr IID IID_IHTMLWindow3 = html::detail::MsHtmlIid(0x3050F4AE);
inline constexpr IID IID_IHTMLEventObj = html::detail::MsHtmlIid(0x3050F32D);
inline constexpr IID IID_IHTMLEventObj2 = html::detail::MsHtmlIid(0x3050F48B);
inline constexpr IID IID_IHTMLDataTransfer = html::detail::MsHtmlIid(0x3050F4B3);
inline constexpr IID IID_IHTMLNamespaceCollection = html::detail::MsHtmlIid(0x3050F6B8);
inline constexpr IID IID_IHTMLNamespace = html::detail::MsHtmlIid(0x3050F6BB);

struct IHTMLElement;
struct IHTMLElementCollection;
struct IHTMLStyle;
struct IHTMLCurrentStyle;
struct IHTMLRect;
struct IHTMLDocument2;
struct IHTMLWindow2;
struct IHTMLEventObj;
struct IHTMLDataTransfer;
struct IHTMLDOMAttribute;
struct IHTMLTableSection;
struct IHTMLTxtRange;  // MsHtmlEdit.h
struct IHTMLSelectionObject;

// ---- Nodes ---------------------------------------------------------------------------

struct IHTMLDOMNode : IDispatch {
  virtual HRESULT get_nodeType(LONG* p) = 0;  // 1 element, 3 text, 8 comment, 9 document
  virtual HRESULT get_parentNode(IHTMLDOMNode** p) = 0;
  virtual HRESULT hasChildNodes(VARIANT_BOOL* p) = 0;
  virtual HRESULT get_childNodes(IDispatch** p) = 0;  // IHTMLDOMChildrenCollection
  virtual HRESULT get_attributes(IDispatch** p) = 0;  // IHTMLAttributeCollection (null for non-elements)
  // refChild: a node (VT_UNKNOWN or VT_DISPATCH) to insert before; anything else appends.
  virtual HRESULT insertBefore(IHTMLDOMNode* newChild, VARIANT refChild, IHTMLDOMNode** node) = 0;
  virtual HRESULT removeChild(IHTMLDOMNode* oldChild, IHTMLDOMNode** node) = 0;
  virtual HRESULT replaceChild(IHTMLDOMNode* newChild, IHTMLDOMNode* oldChild, IHTMLDOMNode** node) = 0;
  virtual HRESULT cloneNode(VARIANT_BOOL deep, IHTMLDOMNode** clone) = 0;
  // Takes the node out of the tree; without `deep` its children stay in its place.
  virtual HRESULT removeNode(VARIANT_BOOL deep, IHTMLDOMNode** removed) = 0;
  virtual HRESULT appendChild(IHTMLDOMNode* newChild, IHTMLDOMNode** node) = 0;
  virtual HRESULT get_nodeName(BSTR* p) = 0;
  virtual HRESULT put_nodeValue(VARIANT v) = 0;
  virtual HRESULT get_nodeValue(VARIANT* p) = 0;  // text of text and comment nodes; VT_NULL otherwise
  virtual HRESULT get_firstChild(IHTMLDOMNode** p) = 0;
  virtual HRESULT get_lastChild(IHTMLDOMNode** p) = 0;
  virtual HRESULT get_previousSibling(IHTMLDOMNode** p) = 0;
  virtual HRESULT get_nextSibling(IHTMLDOMNode** p) = 0;
};

struct IHTMLDOMNode2 : IDispatch {
  virtual HRESULT get_ownerDocument(IDispatch** p) = 0;
};

struct IHTMLDOMTextNode : IDispatch {
  virtual HRESULT put_data(BSTR v) = 0;
  virtual HRESULT get_data(BSTR* p) = 0;
  virtual HRESULT get_length(LONG* p) = 0;
};

struct IHTMLDOMAttribute : IDispatch {
  virtual HRESULT get_nodeName(BSTR* p) = 0;      // lower case
  virtual HRESULT put_nodeValue(VARIANT v) = 0;   // stored as text
  virtual HRESULT get_nodeValue(VARIANT* p) = 0;  // VT_BSTR
  virtual HRESULT get_specified(VARIANT_BOOL* p) = 0;
};

struct IHTMLDOMChildrenCollection : IDispatch {
  virtual HRESULT get_length(LONG* p) = 0;
  virtual HRESULT item(LONG index, IDispatch** p) = 0;  // E_INVALIDARG outside the collection
};

// The attribute nodes of an element: the specified ones in their order, then the common
// attributes that are not specified (specified false, empty value).
struct IHTMLAttributeCollection : IDispatch {
  virtual HRESULT get_length(LONG* p) = 0;
  // By position (a number) or by name (a string).
  virtual HRESULT item(VARIANT* name, IDispatch** p) = 0;
};

struct IHTMLAttributeCollection2 : IDispatch {
  virtual HRESULT getNamedItem(BSTR name, IHTMLDOMAttribute** p) = 0;
  virtual HRESULT setNamedItem(IHTMLDOMAttribute* node, IHTMLDOMAttribute** replaced) = 0;
  virtual HRESULT removeNamedItem(BSTR name, IHTMLDOMAttribute** removed) = 0;
};

struct IHTMLElementCollection : IDispatch {
  virtual HRESULT get_length(LONG* p) = 0;
  // By position (a number) or by id or name (a string; with several matches and no index
  // a collection of them, with an index the match at that position).
  virtual HRESULT item(VARIANT name, VARIANT index, IDispatch** p) = 0;
  virtual HRESULT tags(VARIANT tagName, IDispatch** p) = 0;
};

// ---- Elements ------------------------------------------------------------------------

struct IHTMLElement : IDispatch {
  // lFlags 1: the name compares with case. Values are VT_BSTR; absent attributes VT_NULL.
  virtual HRESULT setAttribute(BSTR name, VARIANT value, LONG flags) = 0;
  virtual HRESULT getAttribute(BSTR name, LONG flags, VARIANT* value) = 0;
  virtual HRESULT removeAttribute(BSTR name, LONG flags, VARIANT_BOOL* success) = 0;
  virtual HRESULT put_className(BSTR v) = 0;
  virtual HRESULT get_className(BSTR* p) = 0;
  virtual HRESULT put_id(BSTR v) = 0;
  virtual HRESULT get_id(BSTR* p) = 0;
  virtual HRESULT get_tagName(BSTR* p) = 0;
  virtual HRESULT get_parentElement(IHTMLElement** p) = 0;
  virtual HRESULT get_style(IHTMLStyle** p) = 0;
  virtual HRESULT get_document(IDispatch** p) = 0;  // IHTMLDocument2
  virtual HRESULT put_title(BSTR v) = 0;
  virtual HRESULT get_title(BSTR* p) = 0;
  virtual HRESULT put_onclick(VARIANT v) = 0;
  virtual HRESULT get_onclick(VARIANT* p) = 0;
  virtual HRESULT scrollIntoView(VARIANT top) = 0;
  virtual HRESULT contains(IHTMLElement* child, VARIANT_BOOL* p) = 0;
  virtual HRESULT get_sourceIndex(LONG* p) = 0;
  virtual HRESULT get_offsetLeft(LONG* p) = 0;
  virtual HRESULT get_offsetTop(LONG* p) = 0;
  virtual HRESULT get_offsetWidth(LONG* p) = 0;
  virtual HRESULT get_offsetHeight(LONG* p) = 0;
  virtual HRESULT get_offsetParent(IHTMLElement** p) = 0;
  virtual HRESULT put_innerHTML(BSTR v) = 0;
  virtual HRESULT get_innerHTML(BSTR* p) = 0;
  virtual HRESULT put_innerText(BSTR v) = 0;
  virtual HRESULT get_innerText(BSTR* p) = 0;
  // "" removes the element; markup replaces it with the parsed nodes.
  virtual HRESULT put_outerHTML(BSTR v) = 0;
  virtual HRESULT get_outerHTML(BSTR* p) = 0;
  // "beforeBegin", "afterBegin", "beforeEnd" or "afterEnd".
  virtual HRESULT insertAdjacentHTML(BSTR where, BSTR html) = 0;
  virtual HRESULT click() = 0;
  virtual HRESULT get_all(IDispatch** p) = 0;       // the descendants, in source order
  virtual HRESULT get_children(IDispatch** p) = 0;  // the element children
  // The element's text as rendered, as innerText; setting it replaces the element itself
  // by the text (E_INVALIDARG for an element without a parent).
  virtual HRESULT put_outerText(BSTR v) = 0;
  virtual HRESULT get_outerText(BSTR* p) = 0;
};

struct IHTMLElement2 : IDispatch {
  virtual HRESULT get_runtimeStyle(IHTMLStyle** p) = 0;
  virtual HRESULT focus() = 0;
  virtual HRESULT blur() = 0;
  virtual HRESULT get_clientHeight(LONG* p) = 0;
  virtual HRESULT get_clientWidth(LONG* p) = 0;
  virtual HRESULT get_clientTop(LONG* p) = 0;
  virtual HRESULT get_clientLeft(LONG* p) = 0;
  virtual HRESULT attachEvent(BSTR event, IDispatch* handler, VARIANT_BOOL* result) = 0;
  virtual HRESULT detachEvent(BSTR event, IDispatch* handler) = 0;
  virtual HRESULT put_scrollTop(LONG v) = 0;
  virtual HRESULT get_scrollTop(LONG* p) = 0;
  virtual HRESULT put_scrollLeft(LONG v) = 0;
  virtual HRESULT get_scrollLeft(LONG* p) = 0;
  virtual HRESULT get_scrollHeight(LONG* p) = 0;
  virtual HRESULT get_scrollWidth(LONG* p) = 0;
  virtual HRESULT getElementsByTagName(BSTR name, IHTMLElementCollection** p) = 0;
  // Attaches the behaviour that the factory (VT_UNKNOWN or VT_DISPATCH answering
  // IElementBehaviorFactory) finds for `url`; *cookie identifies it for removeBehavior.
  virtual HRESULT addBehavior(BSTR url, VARIANT* factory, LONG* cookie) = 0;
  virtual HRESULT removeBehavior(LONG cookie, VARIANT_BOOL* result) = 0;
  virtual HRESULT createControlRange(IDispatch** range) = 0;  // an empty IHTMLControlRange
  // The style as laid out (a snapshot read from the layout on each call) and the border box
  // in client coordinates; without a layout the style's members fail and the box is 0.
  virtual HRESULT get_currentStyle(IHTMLCurrentStyle** p) = 0;
  virtual HRESULT getBoundingClientRect(IHTMLRect** p) = 0;
};

// A rectangle in client coordinates.
struct IHTMLRect : IDispatch {
  virtual HRESULT get_left(LONG* p) = 0;
  virtual HRESULT get_top(LONG* p) = 0;
  virtual HRESULT get_right(LONG* p) = 0;
  virtual HRESULT get_bottom(LONG* p) = 0;
};

// The computed style of an element, read-only: lengths as "12px" texts (VT_BSTR), keywords
// as written. E_FAIL without a layout.
struct IHTMLCurrentStyle : IDispatch {
  virtual HRESULT get_width(VARIANT* p) = 0;
  virtual HRESULT get_height(VARIANT* p) = 0;
  virtual HRESULT get_display(BSTR* p) = 0;
  virtual HRESULT get_visibility(BSTR* p) = 0;
  virtual HRESULT get_fontFamily(BSTR* p) = 0;
  virtual HRESULT get_fontSize(VARIANT* p) = 0;
  virtual HRESULT get_fontWeight(VARIANT* p) = 0;
  virtual HRESULT get_fontStyle(BSTR* p) = 0;
  virtual HRESULT get_color(VARIANT* p) = 0;
  virtual HRESULT get_backgroundColor(VARIANT* p) = 0;
  virtual HRESULT get_textAlign(BSTR* p) = 0;
  virtual HRESULT get_borderTopWidth(VARIANT* p) = 0;
  virtual HRESULT get_borderRightWidth(VARIANT* p) = 0;
  virtual HRESULT get_borderBottomWidth(VARIANT* p) = 0;
  virtual HRESULT get_borderLeftWidth(VARIANT* p) = 0;
  virtual HRESULT get_borderTopStyle(BSTR* p) = 0;
  virtual HRESULT get_borderTopColor(VARIANT* p) = 0;
  virtual HRESULT get_paddingTop(VARIANT* p) = 0;
  virtual HRESULT get_paddingRight(VARIANT* p) = 0;
  virtual HRESULT get_paddingBottom(VARIANT* p) = 0;
  virtual HRESULT get_paddingLeft(VARIANT* p) = 0;
};

struct IHTMLElement3 : IDispatch {
  // "true", "false" or "inherit" (which removes the attribute); anything else E_INVALIDARG.
  virtual HRESULT put_contentEditable(BSTR v) = 0;
  virtual HRESULT get_contentEditable(BSTR* p) = 0;
  virtual HRESULT get_isContentEditable(VARIANT_BOOL* p) = 0;
  virtual HRESULT put_disabled(VARIANT_BOOL v) = 0;
  virtual HRESULT get_disabled(VARIANT_BOOL* p) = 0;
  virtual HRESULT get_isDisabled(VARIANT_BOOL* p) = 0;
  // Dispatches "onxxx" at the element; *cancelled receives the event's return value
  // (VARIANT_FALSE when a handler cancelled it).
  virtual HRESULT fireEvent(BSTR event, VARIANT* eventObject, VARIANT_BOOL* cancelled) = 0;
};

struct IHTMLElement4 : IDispatch {
  virtual HRESULT getAttributeNode(BSTR name, IHTMLDOMAttribute** p) = 0;
  virtual HRESULT setAttributeNode(IHTMLDOMAttribute* node, IHTMLDOMAttribute** replaced) = 0;
  virtual HRESULT removeAttributeNode(IHTMLDOMAttribute* node, IHTMLDOMAttribute** removed) = 0;
};

struct IHTMLControlElement : IDispatch {
  virtual HRESULT put_tabIndex(SHORT v) = 0;
  virtual HRESULT get_tabIndex(SHORT* p) = 0;
  virtual HRESULT focus() = 0;
  virtual HRESULT blur() = 0;
  virtual HRESULT get_clientHeight(LONG* p) = 0;
  virtual HRESULT get_clientWidth(LONG* p) = 0;
};

// ---- Style ---------------------------------------------------------------------------

// The inline style (written to the "style" attribute) or the runtime style (never
// written). Length and colour properties taken as VARIANTs accept text, or a number (a
// length in pixels, a colour as 0xRRGGBB); they read back as VT_BSTR.
struct IHTMLStyle : IDispatch {
  virtual HRESULT put_fontFamily(BSTR v) = 0;
  virtual HRESULT get_fontFamily(BSTR* p) = 0;
  virtual HRESULT put_fontStyle(BSTR v) = 0;
  virtual HRESULT get_fontStyle(BSTR* p) = 0;
  virtual HRESULT put_fontWeight(BSTR v) = 0;
  virtual HRESULT get_fontWeight(BSTR* p) = 0;
  virtual HRESULT put_fontSize(VARIANT v) = 0;
  virtual HRESULT get_fontSize(VARIANT* p) = 0;
  virtual HRESULT put_color(VARIANT v) = 0;
  virtual HRESULT get_color(VARIANT* p) = 0;
  virtual HRESULT put_backgroundColor(VARIANT v) = 0;
  virtual HRESULT get_backgroundColor(VARIANT* p) = 0;
  virtual HRESULT put_textDecorationUnderline(VARIANT_BOOL v) = 0;
  virtual HRESULT get_textDecorationUnderline(VARIANT_BOOL* p) = 0;
  virtual HRESULT put_textDecorationLineThrough(VARIANT_BOOL v) = 0;
  virtual HRESULT get_textDecorationLineThrough(VARIANT_BOOL* p) = 0;
  virtual HRESULT put_verticalAlign(VARIANT v) = 0;
  virtual HRESULT get_verticalAlign(VARIANT* p) = 0;
  virtual HRESULT put_textAlign(BSTR v) = 0;
  virtual HRESULT get_textAlign(BSTR* p) = 0;
  virtual HRESULT put_textIndent(VARIANT v) = 0;
  virtual HRESULT get_textIndent(VARIANT* p) = 0;
  virtual HRESULT put_lineHeight(VARIANT v) = 0;
  virtual HRESULT get_lineHeight(VARIANT* p) = 0;
  virtual HRESULT put_paddingTop(VARIANT v) = 0;
  virtual HRESULT get_paddingTop(VARIANT* p) = 0;
  virtual HRESULT put_paddingRight(VARIANT v) = 0;
  virtual HRESULT get_paddingRight(VARIANT* p) = 0;
  virtual HRESULT put_paddingBottom(VARIANT v) = 0;
  virtual HRESULT get_paddingBottom(VARIANT* p) = 0;
  virtual HRESULT put_paddingLeft(VARIANT v) = 0;
  virtual HRESULT get_paddingLeft(VARIANT* p) = 0;
  virtual HRESULT put_border(BSTR v) = 0;
  virtual HRESULT get_border(BSTR* p) = 0;
  virtual HRESULT put_borderColor(BSTR v) = 0;
  virtual HRESULT get_borderColor(BSTR* p) = 0;
  virtual HRESULT put_borderWidth(BSTR v) = 0;
  virtual HRESULT get_borderWidth(BSTR* p) = 0;
  virtual HRESULT put_borderTopColor(VARIANT v) = 0;
  virtual HRESULT get_borderTopColor(VARIANT* p) = 0;
  virtual HRESULT put_borderRightColor(VARIANT v) = 0;
  virtual HRESULT get_borderRightColor(VARIANT* p) = 0;
  virtual HRESULT put_borderBottomColor(VARIANT v) = 0;
  virtual HRESULT get_borderBottomColor(VARIANT* p) = 0;
  virtual HRESULT put_borderLeftColor(VARIANT v) = 0;
  virtual HRESULT get_borderLeftColor(VARIANT* p) = 0;
  virtual HRESULT put_borderTopStyle(BSTR v) = 0;
  virtual HRESULT get_borderTopStyle(BSTR* p) = 0;
  virtual HRESULT put_borderRightStyle(BSTR v) = 0;
  virtual HRESULT get_borderRightStyle(BSTR* p) = 0;
  virtual HRESULT put_borderBottomStyle(BSTR v) = 0;
  virtual HRESULT get_borderBottomStyle(BSTR* p) = 0;
  virtual HRESULT put_borderLeftStyle(BSTR v) = 0;
  virtual HRESULT get_borderLeftStyle(BSTR* p) = 0;
  virtual HRESULT put_width(VARIANT v) = 0;
  virtual HRESULT get_width(VARIANT* p) = 0;
  virtual HRESULT put_height(VARIANT v) = 0;
  virtual HRESULT get_height(VARIANT* p) = 0;
  virtual HRESULT put_left(VARIANT v) = 0;
  virtual HRESULT get_left(VARIANT* p) = 0;
  virtual HRESULT put_top(VARIANT v) = 0;
  virtual HRESULT get_top(VARIANT* p) = 0;
  virtual HRESULT put_display(BSTR v) = 0;
  virtual HRESULT get_display(BSTR* p) = 0;
  virtual HRESULT put_visibility(BSTR v) = 0;
  virtual HRESULT get_visibility(BSTR* p) = 0;
  virtual HRESULT put_cssText(BSTR v) = 0;
  virtual HRESULT get_cssText(BSTR* p) = 0;
  // Any property by its style name ("border-collapse") or its script name
  // ("borderCollapse"); values as for the named properties.
  virtual HRESULT setAttribute(BSTR name, VARIANT value, LONG flags) = 0;
  virtual HRESULT getAttribute(BSTR name, LONG flags, VARIANT* value) = 0;
  virtual HRESULT removeAttribute(BSTR name, LONG flags, VARIANT_BOOL* success) = 0;
};

struct IHTMLStyle2 : IDispatch {
  virtual HRESULT put_tableLayout(BSTR v) = 0;
  virtual HRESULT get_tableLayout(BSTR* p) = 0;
  virtual HRESULT put_borderCollapse(BSTR v) = 0;
  virtual HRESULT get_borderCollapse(BSTR* p) = 0;
  virtual HRESULT put_position(BSTR v) = 0;
  virtual HRESULT get_position(BSTR* p) = 0;
};

struct IHTMLStyle3 : IDispatch {
  virtual HRESULT put_writingMode(BSTR v) = 0;
  virtual HRESULT get_writingMode(BSTR* p) = 0;
  virtual HRESULT put_wordWrap(BSTR v) = 0;
  virtual HRESULT get_wordWrap(BSTR* p) = 0;
};

struct IHTMLStyle4 : IDispatch {
  virtual HRESULT put_minHeight(VARIANT v) = 0;
  virtual HRESULT get_minHeight(VARIANT* p) = 0;
};

// ---- Tables --------------------------------------------------------------------------

struct IHTMLTable : IDispatch {
  virtual HRESULT put_border(VARIANT v) = 0;
  virtual HRESULT get_border(VARIANT* p) = 0;
  virtual HRESULT put_width(VARIANT v) = 0;
  virtual HRESULT get_width(VARIANT* p) = 0;
  virtual HRESULT put_height(VARIANT v) = 0;
  virtual HRESULT get_height(VARIANT* p) = 0;
  virtual HRESULT put_cellSpacing(VARIANT v) = 0;
  virtual HRESULT get_cellSpacing(VARIANT* p) = 0;
  virtual HRESULT put_cellPadding(VARIANT v) = 0;
  virtual HRESULT get_cellPadding(VARIANT* p) = 0;
  virtual HRESULT put_bgColor(VARIANT v) = 0;
  virtual HRESULT get_bgColor(VARIANT* p) = 0;
  virtual HRESULT put_borderColor(VARIANT v) = 0;
  virtual HRESULT get_borderColor(VARIANT* p) = 0;
  virtual HRESULT put_align(BSTR v) = 0;
  virtual HRESULT get_align(BSTR* p) = 0;
  virtual HRESULT get_rows(IHTMLElementCollection** p) = 0;  // THEAD rows, body rows, TFOOT rows
  virtual HRESULT get_tHead(IHTMLTableSection** p) = 0;
  virtual HRESULT get_tFoot(IHTMLTableSection** p) = 0;
  virtual HRESULT get_tBodies(IHTMLElementCollection** p) = 0;
  virtual HRESULT createTHead(IDispatch** head) = 0;
  virtual HRESULT deleteTHead() = 0;
  virtual HRESULT createTFoot(IDispatch** foot) = 0;
  virtual HRESULT deleteTFoot() = 0;
  // index -1 (or the number of rows) appends to the last body (made when there is none).
  virtual HRESULT insertRow(LONG index, IDispatch** row) = 0;
  virtual HRESULT deleteRow(LONG index) = 0;  // -1 deletes the last row
};

struct IHTMLTableSection : IDispatch {
  virtual HRESULT put_align(BSTR v) = 0;
  virtual HRESULT get_align(BSTR* p) = 0;
  virtual HRESULT put_vAlign(BSTR v) = 0;
  virtual HRESULT get_vAlign(BSTR* p) = 0;
  virtual HRESULT put_bgColor(VARIANT v) = 0;
  virtual HRESULT get_bgColor(VARIANT* p) = 0;
  virtual HRESULT get_rows(IHTMLElementCollection** p) = 0;
  virtual HRESULT insertRow(LONG index, IDispatch** row) = 0;
  virtual HRESULT deleteRow(LONG index) = 0;
};

struct IHTMLTableRow : IDispatch {
  virtual HRESULT put_align(BSTR v) = 0;
  virtual HRESULT get_align(BSTR* p) = 0;
  virtual HRESULT put_vAlign(BSTR v) = 0;
  virtual HRESULT get_vAlign(BSTR* p) = 0;
  virtual HRESULT put_bgColor(VARIANT v) = 0;
  virtual HRESULT get_bgColor(VARIANT* p) = 0;
  virtual HRESULT get_rowIndex(LONG* p) = 0;  // in the table's rows; -1 outside a table
  virtual HRESULT get_sectionRowIndex(LONG* p) = 0;
  virtual HRESULT get_cells(IHTMLElementCollection** p) = 0;
  virtual HRESULT insertCell(LONG index, IDispatch** cell) = 0;  // -1 appends
  virtual HRESULT deleteCell(LONG index) = 0;
};

struct IHTMLTableCell : IDispatch {
  virtual HRESULT put_rowSpan(LONG v) = 0;  // 1 or more; else E_INVALIDARG
  virtual HRESULT get_rowSpan(LONG* p) = 0;
  virtual HRESULT put_colSpan(LONG v) = 0;
  virtual HRESULT get_colSpan(LONG* p) = 0;
  virtual HRESULT put_align(BSTR v) = 0;
  virtual HRESULT get_align(BSTR* p) = 0;
  virtual HRESULT put_vAlign(BSTR v) = 0;
  virtual HRESULT get_vAlign(BSTR* p) = 0;
  virtual HRESULT put_bgColor(VARIANT v) = 0;
  virtual HRESULT get_bgColor(VARIANT* p) = 0;
  virtual HRESULT put_noWrap(VARIANT_BOOL v) = 0;
  virtual HRESULT get_noWrap(VARIANT_BOOL* p) = 0;
  virtual HRESULT put_borderColor(VARIANT v) = 0;
  virtual HRESULT get_borderColor(VARIANT* p) = 0;
  virtual HRESULT put_width(VARIANT v) = 0;
  virtual HRESULT get_width(VARIANT* p) = 0;
  virtual HRESULT put_height(VARIANT v) = 0;
  virtual HRESULT get_height(VARIANT* p) = 0;
  virtual HRESULT get_cellIndex(LONG* p) = 0;  // among the row's cells; -1 outside a row
};

struct IHTMLTableCol : IDispatch {
  virtual HRESULT put_span(LONG v) = 0;
  virtual HRESULT get_span(LONG* p) = 0;
  virtual HRESULT put_width(VARIANT v) = 0;
  virtual HRESULT get_width(VARIANT* p) = 0;
  virtual HRESULT put_align(BSTR v) = 0;
  virtual HRESULT get_align(BSTR* p) = 0;
  virtual HRESULT put_vAlign(BSTR v) = 0;
  virtual HRESULT get_vAlign(BSTR* p) = 0;
};

// ---- Element kinds -------------------------------------------------------------------

struct IHTMLBodyElement : IDispatch {
  virtual HRESULT put_background(BSTR v) = 0;
  virtual HRESULT get_background(BSTR* p) = 0;
  virtual HRESULT put_bgColor(VARIANT v) = 0;
  virtual HRESULT get_bgColor(VARIANT* p) = 0;
  virtual HRESULT put_scroll(BSTR v) = 0;
  virtual HRESULT get_scroll(BSTR* p) = 0;
  virtual HRESULT createTextRange(IHTMLTxtRange** range) = 0;  // over the body's text
};

struct IHTMLParaElement : IDispatch {
  virtual HRESULT put_align(BSTR v) = 0;
  virtual HRESULT get_align(BSTR* p) = 0;
};

struct IHTMLImgElement : IDispatch {
  virtual HRESULT put_src(BSTR v) = 0;
  virtual HRESULT get_src(BSTR* p) = 0;
  virtual HRESULT put_alt(BSTR v) = 0;
  virtual HRESULT get_alt(BSTR* p) = 0;
  virtual HRESULT put_border(VARIANT v) = 0;
  virtual HRESULT get_border(VARIANT* p) = 0;
  virtual HRESULT put_width(LONG v) = 0;
  virtual HRESULT get_width(LONG* p) = 0;  // the attribute; 0 without it (no layout)
  virtual HRESULT put_height(LONG v) = 0;
  virtual HRESULT get_height(LONG* p) = 0;
  virtual HRESULT get_complete(VARIANT_BOOL* p) = 0;  // always true: nothing is fetched
};

struct IHTMLInputElement : IDispatch {
  virtual HRESULT put_type(BSTR v) = 0;
  virtual HRESULT get_type(BSTR* p) = 0;  // lower case; "text" by default
  virtual HRESULT put_value(BSTR v) = 0;
  virtual HRESULT get_value(BSTR* p) = 0;
  virtual HRESULT put_name(BSTR v) = 0;
  virtual HRESULT get_name(BSTR* p) = 0;
  virtual HRESULT put_checked(VARIANT_BOOL v) = 0;
  virtual HRESULT get_checked(VARIANT_BOOL* p) = 0;
  virtual HRESULT put_readOnly(VARIANT_BOOL v) = 0;
  virtual HRESULT get_readOnly(VARIANT_BOOL* p) = 0;
  virtual HRESULT put_maxLength(LONG v) = 0;
  virtual HRESULT get_maxLength(LONG* p) = 0;
  virtual HRESULT put_size(LONG v) = 0;
  virtual HRESULT get_size(LONG* p) = 0;
  virtual HRESULT select() = 0;
};

// Text boxes: INPUT elements of the text kinds (text, password, hidden, search, ...).
struct IHTMLInputTextElement : IDispatch {
  virtual HRESULT get_type(BSTR* p) = 0;
  virtual HRESULT put_value(BSTR v) = 0;
  virtual HRESULT get_value(BSTR* p) = 0;
  virtual HRESULT put_name(BSTR v) = 0;
  virtual HRESULT get_name(BSTR* p) = 0;
  virtual HRESULT put_readOnly(VARIANT_BOOL v) = 0;
  virtual HRESULT get_readOnly(VARIANT_BOOL* p) = 0;
  virtual HRESULT put_maxLength(LONG v) = 0;
  virtual HRESULT get_maxLength(LONG* p) = 0;
  virtual HRESULT select() = 0;
  virtual HRESULT createTextRange(IHTMLTxtRange** range) = 0;  // over the value
};

struct IHTMLSelectElement : IDispatch {
  virtual HRESULT put_name(BSTR v) = 0;
  virtual HRESULT get_name(BSTR* p) = 0;
  virtual HRESULT get_length(LONG* p) = 0;        // the number of OPTION elements
  virtual HRESULT put_selectedIndex(LONG v) = 0;  // -1 selects none
  virtual HRESULT get_selectedIndex(LONG* p) = 0;
  virtual HRESULT put_value(BSTR v) = 0;
  virtual HRESULT get_value(BSTR* p) = 0;  // of the selected option
  virtual HRESULT get_type(BSTR* p) = 0;   // "select-one" or "select-multiple"
  virtual HRESULT item(VARIANT name, VARIANT index, IDispatch** p) = 0;
};

struct IHTMLTextAreaElement : IDispatch {
  virtual HRESULT put_value(BSTR v) = 0;  // the element's text
  virtual HRESULT get_value(BSTR* p) = 0;
  virtual HRESULT put_name(BSTR v) = 0;
  virtual HRESULT get_name(BSTR* p) = 0;
  virtual HRESULT put_readOnly(VARIANT_BOOL v) = 0;
  virtual HRESULT get_readOnly(VARIANT_BOOL* p) = 0;
  virtual HRESULT select() = 0;
  virtual HRESULT createTextRange(IHTMLTxtRange** range) = 0;  // over the text
};

struct IHTMLScriptElement : IDispatch {
  virtual HRESULT put_src(BSTR v) = 0;
  virtual HRESULT get_src(BSTR* p) = 0;
  virtual HRESULT put_type(BSTR v) = 0;
  virtual HRESULT get_type(BSTR* p) = 0;
  virtual HRESULT put_text(BSTR v) = 0;
  virtual HRESULT get_text(BSTR* p) = 0;
};

struct IHTMLLinkElement : IDispatch {
  virtual HRESULT put_href(BSTR v) = 0;
  virtual HRESULT get_href(BSTR* p) = 0;
  virtual HRESULT put_rel(BSTR v) = 0;
  virtual HRESULT get_rel(BSTR* p) = 0;
  virtual HRESULT put_type(BSTR v) = 0;
  virtual HRESULT get_type(BSTR* p) = 0;
};

// ---- Document, window, events --------------------------------------------------------

// The windows of a document's FRAME and IFRAME elements, in source order: item takes a
// position or the frame's name (or id) and gives the frame's window (IHTMLWindow2, whose
// document is the frame's page), VT_EMPTY with S_FALSE when there is none.
struct IHTMLFramesCollection2 : IDispatch {
  virtual HRESULT get_length(LONG* p) = 0;
  virtual HRESULT item(VARIANT* index, VARIANT* result) = 0;
};

struct IHTMLDocument2 : IDispatch {
  // The page's script object while its script engine runs (S_OK with null otherwise):
  // GetIDsOfNames finds the page's global functions, Invoke (DISPATCH_METHOD, positional
  // arguments only) calls them.
  virtual HRESULT get_Script(IDispatch** p) = 0;
  virtual HRESULT get_all(IHTMLElementCollection** p) = 0;  // every element, source order
  virtual HRESULT get_body(IHTMLElement** p) = 0;
  virtual HRESULT get_activeElement(IHTMLElement** p) = 0;
  virtual HRESULT get_images(IHTMLElementCollection** p) = 0;
  virtual HRESULT get_scripts(IHTMLElementCollection** p) = 0;
  virtual HRESULT put_designMode(BSTR v) = 0;  // "On", "Off" or "Inherit"
  virtual HRESULT get_designMode(BSTR* p) = 0;
  virtual HRESULT get_readyState(BSTR* p) = 0;  // "complete"
  virtual HRESULT put_title(BSTR v) = 0;
  virtual HRESULT get_title(BSTR* p) = 0;
  virtual HRESULT put_charset(BSTR v) = 0;
  virtual HRESULT get_charset(BSTR* p) = 0;
  virtual HRESULT get_parentWindow(IHTMLWindow2** p) = 0;
  virtual HRESULT createElement(BSTR tag, IHTMLElement** p) = 0;
  // Without layout no element lies at any point: S_OK with null.
  virtual HRESULT elementFromPoint(LONG x, LONG y, IHTMLElement** p) = 0;
  virtual HRESULT get_selection(IHTMLSelectionObject** p) = 0;
  // Frames exist in documents of a browser; elsewhere the collection is empty.
  virtual HRESULT get_frames(IHTMLFramesCollection2** p) = 0;
};

struct IHTMLDocument3 : IDispatch {
  virtual HRESULT get_documentElement(IHTMLElement** p) = 0;
  virtual HRESULT attachEvent(BSTR event, IDispatch* handler, VARIANT_BOOL* result) = 0;
  virtual HRESULT detachEvent(BSTR event, IDispatch* handler) = 0;
  virtual HRESULT createTextNode(BSTR text, IHTMLDOMNode** p) = 0;
  virtual HRESULT getElementsByName(BSTR name, IHTMLElementCollection** p) = 0;
  virtual HRESULT getElementById(BSTR id, IHTMLElement** p) = 0;  // S_OK with null when absent
  virtual HRESULT getElementsByTagName(BSTR name, IHTMLElementCollection** p) = 0;
};

// A namespace the page declares: an "xmlns:prefix" attribute of the root element or an
// "<?import namespace=...>" instruction.
struct IHTMLNamespace : IDispatch {
  virtual HRESULT get_name(BSTR* p) = 0;
  virtual HRESULT get_urn(BSTR* p) = 0;
};

struct IHTMLNamespaceCollection : IDispatch {
  virtual HRESULT get_length(LONG* p) = 0;
  virtual HRESULT item(VARIANT index, IDispatch** p) = 0;  // by position or by name
};

struct IHTMLDocument4 : IDispatch {
  virtual HRESULT get_namespaces(IDispatch** p) = 0;  // IHTMLNamespaceCollection
  virtual HRESULT focus() = 0;
  virtual HRESULT hasFocus(VARIANT_BOOL* p) = 0;
  virtual HRESULT createEventObject(VARIANT* from, IHTMLEventObj** p) = 0;
  virtual HRESULT fireEvent(BSTR event, VARIANT* eventObject, VARIANT_BOOL* cancelled) = 0;
};

struct IHTMLDocument5 : IDispatch {
  virtual HRESULT createAttribute(BSTR name, IHTMLDOMAttribute** p) = 0;
  virtual HRESULT createComment(BSTR data, IHTMLDOMNode** p) = 0;
  virtual HRESULT get_compatMode(BSTR* p) = 0;  // "CSS1Compat"
};

struct IHTMLWindow2 : IDispatch {
  virtual HRESULT get_document(IHTMLDocument2** p) = 0;
  virtual HRESULT get_event(IHTMLEventObj** p) = 0;  // the event being dispatched, else null
  virtual HRESULT focus() = 0;
  virtual HRESULT blur() = 0;
};

struct IHTMLWindow3 : IDispatch {
  virtual HRESULT get_screenLeft(LONG* p) = 0;
  virtual HRESULT get_screenTop(LONG* p) = 0;
  virtual HRESULT attachEvent(BSTR event, IDispatch* handler, VARIANT_BOOL* result) = 0;
  virtual HRESULT detachEvent(BSTR event, IDispatch* handler) = 0;
};

struct IHTMLEventObj : IDispatch {
  virtual HRESULT get_srcElement(IHTMLElement** p) = 0;
  virtual HRESULT get_altKey(VARIANT_BOOL* p) = 0;
  virtual HRESULT get_ctrlKey(VARIANT_BOOL* p) = 0;
  virtual HRESULT get_shiftKey(VARIANT_BOOL* p) = 0;
  virtual HRESULT put_returnValue(VARIANT v) = 0;
  virtual HRESULT get_returnValue(VARIANT* p) = 0;  // VT_EMPTY until a handler sets it
  virtual HRESULT put_cancelBubble(VARIANT_BOOL v) = 0;
  virtual HRESULT get_cancelBubble(VARIANT_BOOL* p) = 0;
  virtual HRESULT get_fromElement(IHTMLElement** p) = 0;
  virtual HRESULT get_toElement(IHTMLElement** p) = 0;
  virtual HRESULT put_keyCode(LONG v) = 0;
  virtual HRESULT get_keyCode(LONG* p) = 0;
  virtual HRESULT get_button(LONG* p) = 0;
  virtual HRESULT get_type(BSTR* p) = 0;  // without "on": "click"
  virtual HRESULT get_x(LONG* p) = 0;
  virtual HRESULT get_y(LONG* p) = 0;
  virtual HRESULT get_clientX(LONG* p) = 0;
  virtual HRESULT get_clientY(LONG* p) = 0;
  virtual HRESULT get_offsetX(LONG* p) = 0;
  virtual HRESULT get_offsetY(LONG* p) = 0;
  virtual HRESULT get_screenX(LONG* p) = 0;
  virtual HRESULT get_screenY(LONG* p) = 0;
};

// The data of a drag, as the drag events carry it: "Text" and "URL" by name (setData of a
// drag that starts in the page; getData reads the dragged data object for drags from
// elsewhere), the effect the target takes ("none", "copy", "move", "link") and the
// effects the source allows ("all" unless it says). Its IServiceProvider gives the
// dragged data object (service and interface IID_IDataObject) when there is one.
struct IHTMLDataTransfer : IDispatch {
  virtual HRESULT setData(BSTR format, VARIANT* data, VARIANT_BOOL* done) = 0;
  virtual HRESULT getData(BSTR format, VARIANT* data) = 0;  // VT_NULL when absent
  virtual HRESULT clearData(BSTR format, VARIANT_BOOL* done) = 0;
  virtual HRESULT put_dropEffect(BSTR v) = 0;
  virtual HRESULT get_dropEffect(BSTR* p) = 0;
  virtual HRESULT put_effectAllowed(BSTR v) = 0;
  virtual HRESULT get_effectAllowed(BSTR* p) = 0;
};

struct IHTMLEventObj2 : IDispatch {
  virtual HRESULT get_dataTransfer(IHTMLDataTransfer** p) = 0;  // null outside drag events
};
