// Outside XML through the XML document object of page scripts: loadXML, a walk over every
// node with its names, values, attributes and markup, a selection, and a change of the
// tree with the node objects held across it.
// Input: expression, a zero byte, document.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/html/xml/XmlDom.h"

namespace {

using platform::ComPtr;

// Visits nodes depth first with an explicit stack, so deep nesting costs heap and not call stack.
// Children are pushed in document order, so the last child is visited first. Each visited node
// takes one from the caller's budget, and the walk stops when that runs out, even with nodes still
// stacked.
void Walk(IXMLDOMNode* root, int& budget) {
  std::vector<ComPtr<IXMLDOMNode>> stack{root};
  while (!stack.empty() && budget-- > 0) {
    // Takes its own reference before pop_back drops the one the stack held.
    ComPtr<IXMLDOMNode> n = stack.back();
    stack.pop_back();
    BSTR text = nullptr;
    n->get_nodeName(&text);
    platform::SysFreeString(text);
    n->get_xml(&text);
    platform::SysFreeString(text);
    VARIANT v;
    n->get_nodeValue(&v);
    platform::VariantClear(&v);
    IXMLDOMNamedNodeMap* attributes = nullptr;
    if (n->get_attributes(&attributes) == S_OK && attributes) {
      LONG count = 0;
      attributes->get_length(&count);
      for (LONG i = 0; i < count; ++i) {
        IXMLDOMNode* a = nullptr;
        if (attributes->item(i, &a) == S_OK && a) {
          a->get_text(&text);
          platform::SysFreeString(text);
          a->Release();
        }
      }
      attributes->Release();
    }
    IXMLDOMNodeList* children = nullptr;
    if (n->get_childNodes(&children) == S_OK && children) {
      // Adopt takes over the reference nextNode returned, so children, unlike the attributes
      // above, get no Release by hand.
      IXMLDOMNode* c = nullptr;
      while (children->nextNode(&c) == S_OK && c) stack.push_back(ComPtr<IXMLDOMNode>::Adopt(c));
      children->Release();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  // Only the first zero byte separates: "//a", 0, "<r/>" selects "//a" in "<r/>", and later zero
  // bytes stay in the document text.
  const std::size_t zero = input.find('\0');
  if (zero == std::string::npos) return 0;
  const std::u16string expression = platform::FromUtf8(input.substr(0, zero));
  const std::u16string text = platform::FromUtf8(input.substr(zero + 1));

  IXMLDOMDocument* raw = nullptr;
  if (html::xml::CreateDocument(&raw) != S_OK) return 0;
  ComPtr<IXMLDOMDocument> doc = ComPtr<IXMLDOMDocument>::Adopt(raw);
  BSTR b = platform::SysAllocStringLen(text.data(), UINT(text.size()));
  VARIANT_BOOL ok = VARIANT_FALSE;
  // The result is not looked at, so the walk and the selection also run on a document whose load
  // failed.
  doc->loadXML(b, &ok);
  platform::SysFreeString(b);
  int budget = 20000;
  Walk(doc.get(), budget);

  BSTR e = platform::SysAllocStringLen(expression.data(), UINT(expression.size()));
  // Selected before the tree changes and read only afterwards, so the list has to outlive the
  // change.
  IXMLDOMNodeList* found = nullptr;
  doc->selectNodes(e, &found);
  IXMLDOMElement* root = nullptr;
  doc->get_documentElement(&root);
  if (root) {
    // Change the tree under objects that are held, then use them.
    IXMLDOMNode* first = nullptr;
    root->get_firstChild(&first);
    BSTR replacement = platform::SysAllocString(u"x");
    // Setting the text replaces the root's children, so the node in first leaves the tree and
    // lives on through the reference held here.
    root->put_text(replacement);
    platform::SysFreeString(replacement);
    if (first) {
      BSTR name = nullptr;
      first->get_nodeName(&name);
      platform::SysFreeString(name);
      first->Release();
    }
    root->Release();
  }
  if (found) {
    LONG length = 0;
    found->get_length(&length);
    IXMLDOMNode* n = nullptr;
    // Asked for even when the length is 0, which covers an index past the end.
    if (found->item(0, &n) == S_OK && n) n->Release();
    found->Release();
  }
  platform::SysFreeString(e);
  return 0;
}
