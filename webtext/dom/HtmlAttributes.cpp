/*
 * Reads, writes, counts and removes attributes of page elements, and reads and replaces their
 * text. Many of the readers first ask whether the element belongs to our own engine and, if so,
 * take the answer from its model; otherwise they go through the COM interfaces. The writers use
 * the interfaces for both kinds. Failures are not reported as HRESULTs: readers return false, zero
 * or an empty result, and writers simply return.
 */
#include "webtext/dom/HtmlAttributes.h"

#include <utility>
#include <vector>

#include "platform/html/mshtml/HtmlEngine.h"
#include "webtext/dom/DomWalk.h"

using platform::ComPtr;
using webtext::QueryAs;

using webtext::ScopedVariant;

namespace {

// The attribute node's value as text; false when it cannot be read or reads as null.
bool ReadAttributeValue(IHTMLDOMAttribute* attribute, std::u16string& value) {
  // The caller's string is assigned only on success, so it keeps its former content when this
  // returns false. A value that is not a string is converted in place: an integer 7 reads as the
  // text 7.
  ScopedVariant read;
  if (FAILED(attribute->get_nodeValue(&read.v))) return false;
  if (read.v.vt != VT_BSTR && platform::VariantChangeType(&read.v, &read.v, 0, VT_BSTR) != S_OK) return false;
  if (read.v.vt != VT_BSTR || !read.v.bstrVal) return false;
  // The length comes from the BSTR and not from a terminator, so a null character inside the value
  // does not cut it short.
  value.assign(read.v.bstrVal, platform::SysStringLen(read.v.bstrVal));
  return true;
}

void WriteAttributeValue(IHTMLDOMAttribute* attribute, const char16_t* value) {
  ScopedVariant text(value);
  attribute->put_nodeValue(text.v);
}

// A collection that the element's node hands out as IDispatch (its attributes, its child
// nodes), asked for the interface the caller works with.
template <class T>
ComPtr<T> NodeCollection(IUnknown* element, HRESULT (IHTMLDOMNode::*get)(IDispatch**), REFIID iid) {
  // The getter is passed as a member pointer, so one body serves any collection the node returns
  // as IDispatch. The returned reference is adopted at once and released after the query, whether
  // or not the query succeeds.
  ComPtr<IHTMLDOMNode> node = QueryAs<IHTMLDOMNode>(element, IID_IHTMLDOMNode);
  if (!node) return {};
  IDispatch* collection = nullptr;
  if (FAILED((node.get()->*get)(&collection))) return {};
  ComPtr<IDispatch> held = ComPtr<IDispatch>::Adopt(collection);
  return QueryAs<T>(held.get(), iid);
}

ComPtr<IHTMLAttributeCollection> AttributesOf(IUnknown* element) {
  return NodeCollection<IHTMLAttributeCollection>(element, &IHTMLDOMNode::get_attributes, IID_IHTMLAttributeCollection);
}

// An element of our own engine gives the value its attribute node holds straight from the
// model, without the interface round trips; null for any other implementation.
const html::Element* EngineElement(IUnknown* element) {
  const html::Node* node = html::NodeFromInterface(element);
  return node && node->IsElement() ? static_cast<const html::Element*>(node) : nullptr;
}

bool ReadEngineAttribute(const html::Element& element, const ATL::CComBSTR& name, std::u16string& value) {
  // A null BSTR is looked up as an empty name, because a string view must not be built from a null
  // pointer. The result points into the element, hence the copy for the caller.
  const std::u16string* found =
      element.GetAttribute(name.m_str ? std::u16string_view(name.m_str) : std::u16string_view());
  if (!found) return false;
  value = *found;
  return true;
}

}  // namespace

bool GetHTMLNodeAttribute(IHTMLElement4* element, const ATL::CComBSTR& name, std::u16string& value) {
  if (!element) return false;
  if (const html::Element* engine = EngineElement(element)) return ReadEngineAttribute(*engine, name, value);
  IHTMLDOMAttribute* found = nullptr;
  if (FAILED(element->getAttributeNode(name, &found)) || !found) return false;
  ComPtr<IHTMLDOMAttribute> attribute = ComPtr<IHTMLDOMAttribute>::Adopt(found);
  return ReadAttributeValue(attribute.get(), value);
}

// The engine is tried before IHTMLElement4 is requested, which spares its elements that query.
bool GetHTMLNodeAttribute(IHTMLElement* element, const ATL::CComBSTR& name, std::u16string& value) {
  if (const html::Element* engine = EngineElement(element)) return ReadEngineAttribute(*engine, name, value);
  ComPtr<IHTMLElement4> element4 = QueryAs<IHTMLElement4>(element, IID_IHTMLElement4);
  return GetHTMLNodeAttribute(element4.get(), name, value);
}

bool GetHTMLNodeAttribute(IHTMLElement* element, const char16_t* name, std::u16string& value) {
  return GetHTMLNodeAttribute(element, ATL::CComBSTR(name), value);
}

// The collection is kept between calls in the caller's pointer, which must be null before the
// first one. That call fills it and hands over a reference the caller has to release; later calls
// reuse it. Since it belongs to one node, the pointer must be released and set to null before
// another node is read.
bool GetHTMLNodeAttribute(IHTMLDOMNode* node, const ATL::CComBSTR& name, std::u16string& value,
                          IHTMLAttributeCollection2** attributes) {
  if (!node || !attributes) return false;
  if (!*attributes) {
    IDispatch* collection = nullptr;
    if (SUCCEEDED(node->get_attributes(&collection))) {
      ComPtr<IDispatch> held = ComPtr<IDispatch>::Adopt(collection);
      *attributes = QueryAs<IHTMLAttributeCollection2>(held.get(), IID_IHTMLAttributeCollection2).Detach();
    }
    if (!*attributes) return false;
  }
  IHTMLDOMAttribute* found = nullptr;
  if (FAILED((*attributes)->getNamedItem(name, &found)) || !found) return false;
  ComPtr<IHTMLDOMAttribute> attribute = ComPtr<IHTMLDOMAttribute>::Adopt(found);
  return ReadAttributeValue(attribute.get(), value);
}

bool GetHTMLNodeAttribute(IHTMLElement* element, const ATL::CComBSTR& name, std::u16string& value,
                          IHTMLAttributeCollection2** attributes) {
  ComPtr<IHTMLDOMNode> node = QueryAs<IHTMLDOMNode>(element, IID_IHTMLDOMNode);
  return GetHTMLNodeAttribute(node.get(), name, value, attributes);
}

// Looks an attribute up by position. The result is set to null first, so it is defined on every
// later return, and a non-null result is a reference the caller must release.
void GetHTMLNodeAttribute(IHTMLElement* element, int index, IHTMLDOMAttribute** attribute) {
  if (!attribute) return;
  *attribute = nullptr;
  ComPtr<IHTMLAttributeCollection> attributes = AttributesOf(element);
  if (!attributes) return;
  ScopedVariant position;
  position.v.vt = VT_I4;
  position.v.lVal = index;
  IDispatch* item = nullptr;
  if (FAILED(attributes->item(&position.v, &item)) || !item) return;
  ComPtr<IDispatch> held = ComPtr<IDispatch>::Adopt(item);
  *attribute = QueryAs<IHTMLDOMAttribute>(held.get(), IID_IHTMLDOMAttribute).Detach();
}

// Failure gives 0, so a loop over the indices simply does not run.
long GetHTMLNodeAttributeCount(IHTMLElement* element) {
  ComPtr<IHTMLAttributeCollection> attributes = AttributesOf(element);
  LONG length = 0;
  if (!attributes || FAILED(attributes->get_length(&length))) return 0;
  return length;
}

void SetHTMLNodeAttribute(IHTMLElement* element, const char16_t* name, const char16_t* value) {
  ComPtr<IHTMLElement4> element4 = QueryAs<IHTMLElement4>(element, IID_IHTMLElement4);
  if (!element4) return;
  ATL::CComBSTR attributeName(name);
  IHTMLDOMAttribute* found = nullptr;
  // An attribute that exists is changed through its own node. Only an absent one needs the
  // document, which creates the node.
  if (SUCCEEDED(element4->getAttributeNode(attributeName, &found)) && found) {
    ComPtr<IHTMLDOMAttribute> attribute = ComPtr<IHTMLDOMAttribute>::Adopt(found);
    WriteAttributeValue(attribute.get(), value);
    return;
  }
  IDispatch* document = nullptr;
  if (FAILED(element->get_document(&document)) || !document) return;
  ComPtr<IDispatch> heldDocument = ComPtr<IDispatch>::Adopt(document);
  ComPtr<IHTMLDocument5> document5 = QueryAs<IHTMLDocument5>(heldDocument.get(), IID_IHTMLDocument5);
  if (!document5) return;
  IHTMLDOMAttribute* created = nullptr;
  if (FAILED(document5->createAttribute(attributeName, &created)) || !created) return;
  ComPtr<IHTMLDOMAttribute> attribute = ComPtr<IHTMLDOMAttribute>::Adopt(created);
  // The value is written before the node is attached, so the element never holds the new attribute
  // without it.
  WriteAttributeValue(attribute.get(), value);
  IHTMLDOMAttribute* replaced = nullptr;
  element4->setAttributeNode(attribute.get(), &replaced);
  // The call may hand back a reference to a node it displaced, and that reference is ours to
  // release.
  if (replaced) replaced->Release();
}

void RemoveHTMLNodeAttribute(IHTMLElement* element, const char16_t* name) {
  ComPtr<IHTMLAttributeCollection> attributes = AttributesOf(element);
  ComPtr<IHTMLAttributeCollection2> attributes2 =
      QueryAs<IHTMLAttributeCollection2>(attributes.get(), IID_IHTMLAttributeCollection2);
  if (!attributes2) return;
  IHTMLDOMAttribute* removed = nullptr;
  attributes2->removeNamedItem(ATL::CComBSTR(name), &removed);
  if (removed) removed->Release();
}

// Compares without copying the value when the element is the engine's own. An absent attribute
// matches nothing, not even an empty value.
bool HTMLNodeAttributeIs(IHTMLElement* element, const ATL::CComBSTR& name, std::u16string_view value) {
  if (const html::Element* engine = EngineElement(element)) {
    const std::u16string* found =
        engine->GetAttribute(name.m_str ? std::u16string_view(name.m_str) : std::u16string_view());
    return found && *found == value;
  }
  std::u16string read;
  return GetHTMLNodeAttribute(element, name, read) && read == value;
}

// True for exactly one child, a text node with this very text. Two adjacent text nodes ab and c do
// not match abc, and an element without children does not match an empty text.
bool HTMLNodeHoldsOnlyText(IHTMLElement* element, std::u16string_view text) {
  if (const html::Node* node = html::NodeFromInterface(element)) {
    const auto& children = node->Children();
    const html::Node* child = children.size() == 1 ? children.front().get() : nullptr;
    return child && child->Type() == html::NodeType::Text &&
           static_cast<const html::CharacterData*>(child)->Data() == text;
  }
  auto domNode = QueryAs<IHTMLDOMNode>(element, IID_IHTMLDOMNode);
  IHTMLDOMNode* first = nullptr;
  if (!domNode || FAILED(domNode->get_firstChild(&first)) || !first) return false;
  auto child = ComPtr<IHTMLDOMNode>::Adopt(first);
  IHTMLDOMNode* second = nullptr;
  child->get_nextSibling(&second);
  if (second) {
    second->Release();
    return false;
  }
  auto textNode = QueryAs<IHTMLDOMTextNode>(child.get(), IID_IHTMLDOMTextNode);
  ATL::CComBSTR data;
  if (!textNode || FAILED(textNode->get_data(&data.m_str))) return false;
  // Empty text may arrive as a null BSTR, so it is replaced by an empty literal before the view is
  // formed.
  return std::u16string_view(data.m_str ? data.m_str : u"", data.Length()) == text;
}

void GetHTMLNodeText(IHTMLElement* element, std::u16string& text) {
  // An element of our own engine reads its text from the model in one pass; the walk below
  // serves any other implementation of the interfaces.
  if (const html::Node* node = html::NodeFromInterface(element)) {
    text = node->TextContent();
    return;
  }
  std::u16string collected;
  // Text nodes are collected in document order and elements are entered; any other node is passed
  // over together with its children. An element holding a, then an inner element with b, then c
  // gives abc.
  webtext::WalkChildNodes(element, [&collected](IDispatch* child) {
    if (ComPtr<IHTMLDOMTextNode> textNode = QueryAs<IHTMLDOMTextNode>(child, IID_IHTMLDOMTextNode)) {
      BSTR data = nullptr;
      if (SUCCEEDED(textNode->get_data(&data)) && data) collected.append(data, platform::SysStringLen(data));
      platform::SysFreeString(data);
      return webtext::ChildStep::Next;
    }
    return QueryAs<IHTMLElement>(child, IID_IHTMLElement) ? webtext::ChildStep::Descend : webtext::ChildStep::Next;
  });
  text = std::move(collected);
}

void ClearHTMLNode(IHTMLElement* element) {
  if (!element) return;
  ATL::CComBSTR empty(u"");
  element->put_innerHTML(empty);
}

// The node interface is obtained before the element is cleared, so an element that cannot take a
// child keeps its content. The text goes in as a text node and not as markup, so an ampersand or
// angle bracket stays literal. Null text changes nothing here.
void SetHTMLNodeText(IHTMLElement* element, const char16_t* text, IHTMLDocument3* document) {
  if (!element || !text || !document) return;
  ComPtr<IHTMLDOMNode> node = QueryAs<IHTMLDOMNode>(element, IID_IHTMLDOMNode);
  if (!node) return;
  ClearHTMLNode(element);
  IHTMLDOMNode* created = nullptr;
  if (FAILED(document->createTextNode(ATL::CComBSTR(text), &created)) || !created) return;
  ComPtr<IHTMLDOMNode> textNode = ComPtr<IHTMLDOMNode>::Adopt(created);
  IHTMLDOMNode* appended = nullptr;
  node->appendChild(textNode.get(), &appended);
  if (appended) appended->Release();
}

void SetHTMLNodeText(IHTMLElement* element, const char16_t* text) {
  ComPtr<IHTMLDOMNode> node = QueryAs<IHTMLDOMNode>(element, IID_IHTMLDOMNode);
  if (!node) return;
  IDispatch* document = nullptr;
  if (FAILED(element->get_document(&document)) || !document) return;
  ComPtr<IDispatch> held = ComPtr<IDispatch>::Adopt(document);
  ComPtr<IHTMLDocument3> document3 = QueryAs<IHTMLDocument3>(held.get(), IID_IHTMLDocument3);
  if (!document3) return;
  // Unlike the overload with a document, null text counts as empty here, so the old content is
  // removed.
  SetHTMLNodeText(element, text ? text : u"", document3.get());
}

// An absent attribute and an empty one both give an empty string; a caller that must tell them
// apart needs the overloads that return bool.
std::u16string GetHTMLNodeAttributeText(IUnknown* element, const char16_t* name) {
  std::u16string value;
  GetHTMLNodeAttribute(webtext::QueryAs<IHTMLElement>(element, IID_IHTMLElement).get(), name, value);
  return value;
}
