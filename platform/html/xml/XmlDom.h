#pragma once
// The XML document object of page scripts and of the system's code ("MSXML2.DOMDocument"),
// over libxml2: loadXML, xml, documentElement, selectNodes and selectSingleNode (XPath 1.0,
// the document's own prefixes usable), childNodes, attributes, nodeName, nodeType, text,
// getAttribute and setAttribute, and node lists with length and item. Names and members
// bind by name without case through IDispatch, as the engine's other objects do.
//
// The XML it reads may come from project files, so it is parsed as all outside XML is: no
// network, no DTD loading, no entity substitution (a document that declares entities is
// refused), no XInclude, and within the limits of groundwork/XmlUtil.h. `load` reads no
// files and no addresses: it fails. Nothing a script changes is written anywhere.

#include "platform/base/Com.h"

inline constexpr IID IID_IXMLDOMNode{0x2933BF80, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr IID IID_IXMLDOMDocument{0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr IID IID_IXMLDOMNodeList{0x2933BF82, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr IID IID_IXMLDOMNamedNodeMap{
    0x2933BF83, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr IID IID_IXMLDOMElement{0x2933BF86, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr CLSID CLSID_DOMDocument{0xF6D90F11, 0x9C73, 0x11D3, {0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4}};

// The node types, as nodeType gives them.
enum DOMNodeType : LONG {
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
};

struct IXMLDOMNodeList;
struct IXMLDOMNamedNodeMap;
struct IXMLDOMDocument;
struct IXMLDOMElement;

struct IXMLDOMNode : IDispatch {
  virtual HRESULT get_nodeName(BSTR* name) = 0;
  virtual HRESULT get_nodeValue(VARIANT* value) = 0;  // VT_NULL for elements and documents
  virtual HRESULT get_nodeType(LONG* type) = 0;
  virtual HRESULT get_parentNode(IXMLDOMNode** parent) = 0;
  virtual HRESULT get_childNodes(IXMLDOMNodeList** children) = 0;
  virtual HRESULT get_firstChild(IXMLDOMNode** child) = 0;
  virtual HRESULT get_lastChild(IXMLDOMNode** child) = 0;
  virtual HRESULT get_previousSibling(IXMLDOMNode** sibling) = 0;
  virtual HRESULT get_nextSibling(IXMLDOMNode** sibling) = 0;
  virtual HRESULT get_attributes(IXMLDOMNamedNodeMap** attributes) = 0;  // null but for elements
  virtual HRESULT get_ownerDocument(IXMLDOMDocument** document) = 0;
  virtual HRESULT hasChildNodes(VARIANT_BOOL* has) = 0;
  // The text of the node and its descendants.
  virtual HRESULT get_text(BSTR* text) = 0;
  virtual HRESULT put_text(BSTR text) = 0;
  virtual HRESULT get_xml(BSTR* xml) = 0;
  // S_OK with the nodes; an expression that fails gives an empty list.
  virtual HRESULT selectNodes(BSTR expression, IXMLDOMNodeList** nodes) = 0;
  // S_OK with the first node, S_FALSE with null when none matches.
  virtual HRESULT selectSingleNode(BSTR expression, IXMLDOMNode** node) = 0;
};

struct IXMLDOMElement : IXMLDOMNode {
  virtual HRESULT get_tagName(BSTR* name) = 0;
  // VT_BSTR, or VT_NULL with S_FALSE when the element has no such attribute.
  virtual HRESULT getAttribute(BSTR name, VARIANT* value) = 0;
  virtual HRESULT setAttribute(BSTR name, VARIANT value) = 0;
  virtual HRESULT removeAttribute(BSTR name) = 0;
  virtual HRESULT getElementsByTagName(BSTR name, IXMLDOMNodeList** nodes) = 0;  // "*": all
};

struct IXMLDOMDocument : IXMLDOMNode {
  // Replaces the document with the parsed text: VARIANT_TRUE when it parsed, else
  // VARIANT_FALSE with an empty document (S_FALSE).
  virtual HRESULT loadXML(BSTR xml, VARIANT_BOOL* ok) = 0;
  virtual HRESULT load(VARIANT source, VARIANT_BOOL* ok) = 0;  // always fails: no file access
  virtual HRESULT get_documentElement(IXMLDOMElement** root) = 0;
  virtual HRESULT getElementsByTagName(BSTR name, IXMLDOMNodeList** nodes) = 0;
  virtual HRESULT get_async(VARIANT_BOOL* async) = 0;  // loads are synchronous: false
  virtual HRESULT put_async(VARIANT_BOOL async) = 0;
  // "SelectionLanguage" ("XPath" or "XSLPattern", both read as XPath) and
  // "SelectionNamespaces" ("xmlns:p='uri' ..." binds prefixes for selections) are taken;
  // other names give E_FAIL.
  virtual HRESULT setProperty(BSTR name, VARIANT value) = 0;
};

struct IXMLDOMNodeList : IDispatch {
  virtual HRESULT get_length(LONG* length) = 0;
  virtual HRESULT item(LONG index, IXMLDOMNode** node) = 0;  // S_FALSE with null out of range
  virtual HRESULT nextNode(IXMLDOMNode** node) = 0;
  virtual HRESULT reset() = 0;
};

struct IXMLDOMNamedNodeMap : IDispatch {
  virtual HRESULT get_length(LONG* length) = 0;
  virtual HRESULT item(LONG index, IXMLDOMNode** node) = 0;
  virtual HRESULT getNamedItem(BSTR name, IXMLDOMNode** node) = 0;
};

namespace html::xml {

// A new, empty document with one reference. CoCreateInstance of CLSID_DOMDocument, and of
// the class that CLSIDFromProgID gives for "MSXML2.DOMDocument" (or "Microsoft.XMLDOM"),
// make the same: the library registers both when it is loaded.
HRESULT CreateDocument(IXMLDOMDocument** document);

}  // namespace html::xml
