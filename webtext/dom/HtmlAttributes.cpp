#include "webtext/dom/HtmlAttributes.h"

#include <utility>
#include <vector>

#include "webtext/dom/HtmlQuery.h"

using platform::ComPtr;
using webtext::QueryAs;

namespace {

// A variant that clears itself.
struct ScopedVariant {
  VARIANT v;
  ScopedVariant() { platform::VariantInit(&v); }
  ~ScopedVariant() { platform::VariantClear(&v); }
  ScopedVariant(const ScopedVariant&) = delete;
  ScopedVariant& operator=(const ScopedVariant&) = delete;
};

// The attribute node's value as text; false when it cannot be read or reads as null.
bool ReadAttributeValue(IHTMLDOMAttribute* attribute, std::u16string& value) {
  ScopedVariant read;
  if (FAILED(attribute->get_nodeValue(&read.v))) return false;
  if (platform::VariantChangeType(&read.v, &read.v, 0, VT_BSTR) != S_OK) return false;
  if (read.v.vt != VT_BSTR || !read.v.bstrVal) return false;
  value.assign(read.v.bstrVal, platform::SysStringLen(read.v.bstrVal));
  return true;
}

void WriteAttributeValue(IHTMLDOMAttribute* attribute, const char16_t* value) {
  ScopedVariant text;
  text.v.vt = VT_BSTR;
  text.v.bstrVal = platform::SysAllocString(value ? value : u"");
  attribute->put_nodeValue(text.v);
}

// A collection that the element's node hands out as IDispatch (its attributes, its child
// nodes), asked for the interface the caller works with.
template <class T>
ComPtr<T> NodeCollection(IUnknown* element, HRESULT (IHTMLDOMNode::*get)(IDispatch**), REFIID iid) {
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

ComPtr<IHTMLDOMChildrenCollection> ChildrenOf(IUnknown* element) {
  return NodeCollection<IHTMLDOMChildrenCollection>(element, &IHTMLDOMNode::get_childNodes,
                                                    IID_IHTMLDOMChildrenCollection);
}

}  // namespace

bool GetHTMLNodeAttribute(IHTMLElement4* element, const ATL::CComBSTR& name, std::u16string& value) {
  if (!element) return false;
  IHTMLDOMAttribute* found = nullptr;
  if (FAILED(element->getAttributeNode(name, &found)) || !found) return false;
  ComPtr<IHTMLDOMAttribute> attribute = ComPtr<IHTMLDOMAttribute>::Adopt(found);
  return ReadAttributeValue(attribute.get(), value);
}

bool GetHTMLNodeAttribute(IHTMLElement* element, const ATL::CComBSTR& name, std::u16string& value) {
  ComPtr<IHTMLElement4> element4 = QueryAs<IHTMLElement4>(element, IID_IHTMLElement4);
  return GetHTMLNodeAttribute(element4.get(), name, value);
}

bool GetHTMLNodeAttribute(IHTMLElement* element, const char16_t* name, std::u16string& value) {
  return GetHTMLNodeAttribute(element, ATL::CComBSTR(name), value);
}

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
  WriteAttributeValue(attribute.get(), value);
  IHTMLDOMAttribute* replaced = nullptr;
  element4->setAttributeNode(attribute.get(), &replaced);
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

void GetHTMLNodeText(IHTMLElement* element, std::u16string& text) {
  std::u16string collected;
  // One entry per open element: its children and the next child to look at. The order is
  // that of a recursive walk, without the call depth a deep page would cost.
  struct Level {
    ComPtr<IHTMLDOMChildrenCollection> children;
    LONG length;
    LONG next;
  };
  std::vector<Level> stack;
  auto open = [&stack](IUnknown* from) {
    ComPtr<IHTMLDOMChildrenCollection> children = ChildrenOf(from);
    LONG length = 0;
    if (children && SUCCEEDED(children->get_length(&length)) && length > 0)
      stack.push_back({std::move(children), length, 0});
  };
  open(element);
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next >= level.length) {
      stack.pop_back();
      continue;
    }
    IDispatch* item = nullptr;
    HRESULT hr = level.children->item(level.next++, &item);
    if (FAILED(hr) || !item) continue;
    ComPtr<IDispatch> child = ComPtr<IDispatch>::Adopt(item);
    if (ComPtr<IHTMLDOMTextNode> textNode = QueryAs<IHTMLDOMTextNode>(child.get(), IID_IHTMLDOMTextNode)) {
      BSTR data = nullptr;
      if (SUCCEEDED(textNode->get_data(&data)) && data) collected.append(data, platform::SysStringLen(data));
      platform::SysFreeString(data);
    } else if (QueryAs<IHTMLElement>(child.get(), IID_IHTMLElement)) {
      open(child.get());  // may move the stack: `level` is not used after this
    }
  }
  text = std::move(collected);
}

void ClearHTMLNode(IHTMLElement* element) {
  if (!element) return;
  ATL::CComBSTR empty(u"");
  element->put_innerHTML(empty);
}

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
  SetHTMLNodeText(element, text ? text : u"", document3.get());
}
