/*
 * Presents a libxml2 tree through COM interfaces that C++ callers and page scripts share. The
 * document object owns the tree and keeps two tables of plain pointers: the node objects handed
 * out and the lists still alive. Navigation, queries and lists work on raw nodes and turn them
 * into objects through the document's Wrap. Code that replaces children, attributes or the whole
 * tree first calls Forget or OrphanAll, so that objects and lists let go of the nodes before these
 * are freed. Node objects and lists each hold a reference to the document, which keeps the tree
 * alive under them.
 */
#include "platform/html/xml/XmlDom.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "groundwork/XmlUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComActivation.h"
#include "platform/base/ComObject.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/ComSupport.h"

namespace html::xml {

namespace {

using groundwork::FromXmlChar;
using groundwork::ToXmlChar;
using platform::ComPtr;

// libxml2 keeps its strings in UTF-8 and a BSTR is UTF-16, so names, values and expressions are
// converted on the way in and results on the way out.
std::string Utf8(BSTR s) { return platform::ToUtf8(detail::View(s)); }
HRESULT OutText(const std::string& utf8, BSTR* out) { return detail::OutBstr(platform::FromUtf8(utf8), out); }

class DocumentObject;

// A node of the document; one object per node while it lives, so that scripts see one
// identity. Objects of nodes that a change or a new load removes are orphaned: they answer
// E_FAIL from then on.
template <class I>
class NodeImpl : public detail::DispatchImpl<I> {
 public:
  HRESULT get_nodeName(BSTR* name) override;
  HRESULT get_nodeValue(VARIANT* value) override;
  HRESULT get_nodeType(LONG* type) override;
  HRESULT get_parentNode(IXMLDOMNode** parent) override;
  HRESULT get_childNodes(IXMLDOMNodeList** children) override;
  HRESULT get_firstChild(IXMLDOMNode** child) override;
  HRESULT get_lastChild(IXMLDOMNode** child) override;
  HRESULT get_previousSibling(IXMLDOMNode** sibling) override;
  HRESULT get_nextSibling(IXMLDOMNode** sibling) override;
  HRESULT get_attributes(IXMLDOMNamedNodeMap** attributes) override;
  HRESULT get_ownerDocument(IXMLDOMDocument** document) override;
  HRESULT hasChildNodes(VARIANT_BOOL* has) override;
  HRESULT get_text(BSTR* text) override;
  HRESULT put_text(BSTR text) override;
  HRESULT get_xml(BSTR* xml) override;
  HRESULT selectNodes(BSTR expression, IXMLDOMNodeList** nodes) override;
  HRESULT selectSingleNode(BSTR expression, IXMLDOMNode** node) override;

 protected:
  // Null once the node is orphaned, so callers test it first. For a document this is the xmlDoc
  // cast to xmlNode: only the leading fields that both structs share (type, children, last,
  // parent, next, prev, doc) may be read before the type is known.
  virtual xmlNode* N() const = 0;
  virtual DocumentObject& Doc() = 0;
  // The node that `step` gives from this one (null: none), wrapped.
  template <class Step>
  HRESULT Related(IXMLDOMNode** out, Step step);
};

class NodeObject;

// A snapshot: nodes added to the tree later don't appear, while nodes that are freed drop out and
// those behind them move down one index.
class NodeList final : public detail::ComObject<IXMLDOMNodeList> {
 public:
  NodeList(DocumentObject& doc, std::vector<xmlNode*> nodes);
  ~NodeList() override;
  HRESULT get_length(LONG* length) override { return detail::OutLong(LONG(nodes_.size()), length); }
  HRESULT item(LONG index, IXMLDOMNode** node) override;
  // The position advances only on S_OK, so at the end further calls keep returning S_FALSE until
  // reset.
  HRESULT nextNode(IXMLDOMNode** node) override {
    HRESULT hr = item(next_, node);
    if (hr == S_OK) ++next_;
    return hr;
  }
  HRESULT reset() override {
    next_ = 0;
    return S_OK;
  }
  void Forget(xmlNode* removed);  // a node of the list went

 private:
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IXMLDOMNodeList
               ? static_cast<IXMLDOMNodeList*>(this)
               : nullptr;
  }
  // Counted by hand: the constructor adds a reference and the destructor releases it.
  DocumentObject& doc_;
  // Raw nodes, turned into objects only when asked for. The document removes entries through
  // Forget before it frees their nodes.
  std::vector<xmlNode*> nodes_;
  LONG next_ = 0;
};

// A live view, unlike NodeList: each call walks the element's current attributes, so attributes
// set or removed later are seen. Once the element is orphaned its calls return E_FAIL.
class AttributeMap final : public detail::ComObject<IXMLDOMNamedNodeMap> {
 public:
  AttributeMap(DocumentObject& doc, NodeObject& element);
  ~AttributeMap() override;
  HRESULT get_length(LONG* length) override;
  HRESULT item(LONG index, IXMLDOMNode** node) override;
  HRESULT getNamedItem(BSTR name, IXMLDOMNode** node) override;

 private:
  template <class Pick>
  HRESULT Attribute(IXMLDOMNode** node, Pick pick);
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IXMLDOMNamedNodeMap
               ? static_cast<IXMLDOMNamedNodeMap*>(this)
               : nullptr;
  }
  // Keeps the element's object alive, and through that object's own reference the document too.
  // This is why the two plain references below stay valid.
  ComPtr<IXMLDOMNode> element_;
  NodeObject& node_;
  DocumentObject& doc_;
};

// Acts as the node object of the xmlDoc itself, so it never appears in its own table of node
// objects.
class DocumentObject final : public platform::ComObject<NodeImpl<IXMLDOMDocument>> {
 public:
  // Starts with an empty xmlDoc rather than none, so that methods called before any load find a
  // node to work on and simply see no root.
  DocumentObject() { Reset(); }
  ~DocumentObject() override;

  // Parses first and then drops the old tree whether or not that worked. A failure leaves an empty
  // document, a false flag and S_FALSE.
  HRESULT loadXML(BSTR text, VARIANT_BOOL* ok) override {
    std::string utf8 = Utf8(text);
    // The parser takes an int length, so the size is capped at the largest int before the cast; a
    // plain cast could turn negative.
    xmlDoc* parsed = ParseXML(utf8.data(), int(std::min<size_t>(utf8.size(), 0x7FFFFFFF)));
    // Must come before either reset below, which frees the nodes that objects and lists still
    // point to.
    OrphanAll();
    if (!parsed) {
      Reset();
      detail::OutBool(/*v=*/false, ok);
      return S_FALSE;
    }
    doc_.reset(parsed);
    detail::OutBool(/*v=*/true, ok);
    return S_OK;
  }
  HRESULT load(VARIANT, VARIANT_BOOL* ok) override {
    detail::OutBool(/*v=*/false, ok);
    return E_ACCESSDENIED;
  }
  HRESULT get_documentElement(IXMLDOMElement** root) override;
  HRESULT getElementsByTagName(BSTR name, IXMLDOMNodeList** nodes) override;
  HRESULT get_async(VARIANT_BOOL* async) override { return detail::OutBool(/*v=*/false, async); }
  // Accepted and ignored: loading is synchronous, and get_async reports false whatever was set.
  HRESULT put_async(VARIANT_BOOL) override { return S_OK; }
  HRESULT setProperty(BSTR name, VARIANT value) override;

  // The object of a node of this document, with one reference (null for null).
  IXMLDOMNode* Wrap(xmlNode* node);
  // Called by a node object as it dies, so that Wrap can't return a destroyed object for a node
  // that still exists.
  void Gone(xmlNode* node) { live_.erase(node); }
  void ListMade(NodeList* list) { lists_.push_back(list); }
  void ListGone(NodeList* list) { std::erase(lists_, list); }
  // The subtree (with its attributes) is about to be freed: orphan its objects.
  void Forget(xmlNode* subtree);
  void Evaluate(const std::string& expression, xmlNode* context, std::vector<xmlNode*>& out);
  xmlDoc* Raw() const { return doc_.get(); }

 protected:
  xmlNode* N() const override { return reinterpret_cast<xmlNode*>(doc_.get()); }
  DocumentObject& Doc() override { return *this; }
  void* Find(REFIID riid) override {
    bool ours = riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IXMLDOMNode || riid == IID_IXMLDOMDocument;
    return ours ? static_cast<IXMLDOMDocument*>(this) : nullptr;
  }

 private:
  void Reset() { doc_.reset(xmlNewDoc(ToXmlChar("1.0"))); }
  void OrphanAll();

  // Owns the tree; every xmlNode pointer kept in this code points into it.
  groundwork::XmlDocHandle doc_;
  // Holds no references, as a counted one would form a cycle with the reference each node object
  // has on the document. Entries go when the object dies or its node is removed.
  std::unordered_map<xmlNode*, NodeObject*> live_;
  std::vector<NodeList*> lists_;
  // Pairs of prefix and URI. They outlast a load, since loadXML doesn't touch them.
  std::vector<std::pair<std::string, std::string>> namespaces_;  // SelectionNamespaces
};

// Wraps attributes, text, comments and other nodes as well as elements. Only real elements answer
// for IXMLDOMElement, so the other kinds are reached as IXMLDOMNode.
class NodeObject final : public platform::ComObject<NodeImpl<IXMLDOMElement>> {
 public:
  NodeObject(DocumentObject& doc, xmlNode* node) : doc_(&doc), node_(node) { doc.AddRef(); }
  ~NodeObject() override {
    // An orphan has already been taken out of the table and has no node to look up.
    if (node_) doc_->Gone(node_);
    // Comes last because it may destroy the document, which the line above still uses.
    doc_->Release();
  }
  HRESULT get_tagName(BSTR* name) override { return get_nodeName(name); }
  HRESULT getAttribute(BSTR name, VARIANT* value) override {
    if (!value) return E_POINTER;
    platform::VariantInit(value);
    if (!node_) return E_FAIL;
    // A missing attribute gives VT_NULL with S_FALSE, which tells it apart from an attribute that
    // is present but empty.
    value->vt = VT_NULL;
    std::string n = Utf8(name);
    if (!NodeHasAttrib(node_, n.c_str())) return S_FALSE;
    return detail::OutVariantText(platform::FromUtf8(GetNodeAttrib(node_, n.c_str())), value);
  }
  HRESULT setAttribute(BSTR name, VARIANT value) override {
    if (!node_) return E_FAIL;
    std::u16string text;
    if (!detail::VariantText(value, text)) return E_INVALIDARG;
    std::string n = Utf8(name);
    // xmlValidateQName returns 0 for a valid name, and its second argument forbids blanks around
    // it. Value and name are both checked before Forget, so a rejected call leaves existing
    // attribute objects attached.
    if (n.empty() || xmlValidateQName(ToXmlChar(n.c_str()), 0) != 0) return E_INVALIDARG;
    // Setting a value may replace the attribute node, so its object is orphaned while the old node
    // can still be walked. A caller who wants the new value as a node has to fetch it again.
    if (xmlAttr* old = NodeHasAttrib(node_, n.c_str())) doc_->Forget(reinterpret_cast<xmlNode*>(old));
    SetNodeAttrib(node_, n.c_str(), platform::ToUtf8(text).c_str());
    return S_OK;
  }
  HRESULT removeAttribute(BSTR name) override {
    if (!node_) return E_FAIL;
    std::string n = Utf8(name);
    // An absent attribute has nothing to orphan, and the call still returns S_OK.
    if (xmlAttr* old = NodeHasAttrib(node_, n.c_str())) doc_->Forget(reinterpret_cast<xmlNode*>(old));
    RemoveNodeAttrib(node_, n.c_str());
    return S_OK;
  }
  HRESULT getElementsByTagName(BSTR name, IXMLDOMNodeList** nodes) override;
  // Only cuts the link; the caller takes the entry out of the document's table.
  void Orphan() { node_ = nullptr; }
  xmlNode* Raw() const { return node_; }

 protected:
  xmlNode* N() const override { return node_; }
  DocumentObject& Doc() override { return *doc_; }
  // The element interface depends on the node's type and is refused for an orphan, whose type can
  // no longer be read.
  void* Find(REFIID riid) override {
    bool ours = riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IXMLDOMNode ||
                (riid == IID_IXMLDOMElement && node_ && node_->type == XML_ELEMENT_NODE);
    return ours ? static_cast<IXMLDOMElement*>(this) : nullptr;
  }

 private:
  DocumentObject* doc_;  // one reference
  xmlNode* node_;
};

// ---- Walking ----

// The name as written: "prefix:local" for a name in a prefixed namespace.
std::string QualifiedName(const xmlNode* n) {
  std::string local = n->name ? FromXmlChar(n->name) : "";
  // The type is tested before ns because an xmlDoc has no such field at that place. An element in
  // a default namespace has ns but no prefix, and keeps its local name alone.
  if ((n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns && n->ns->prefix)
    return std::string(FromXmlChar(n->ns->prefix)) + ":" + local;
  return local;
}

// The markup of a node as it stands, without added indentation.
std::string Markup(xmlNode* n) {
  xmlBuffer* buffer = xmlBufferCreate();
  if (!buffer) return {};
  std::string text;
  // The last two arguments are the indent level and the format flag, both off. A negative result
  // means that the dump failed, and the text stays empty.
  if (xmlNodeDump(buffer, n->doc, n, 0, 0) >= 0)
    text.assign(FromXmlChar(xmlBufferContent(buffer)), xmlBufferLength(buffer));
  xmlBufferFree(buffer);
  return text;
}

// Replaces libxml2's default handler, which would print the message.
void IgnoreXPathError(void*, xmlError*) {}

// Appends the matching elements below root in document order, without root itself; "*" matches
// every element.
void ElementsByName(xmlNode* root, const std::string& name, std::vector<xmlNode*>& out) {
  // Depth first without recursion: the parser bounds the depth, the walk need not.
  std::vector<xmlNode*> stack;
  // Children are pushed last to first so that the first is popped first: for <r><a/><b/></r> the
  // stack is b, a, and a is visited before b.
  for (xmlNode* c = root ? root->last : nullptr; c; c = c->prev) stack.push_back(c);
  while (!stack.empty()) {
    xmlNode* n = stack.back();
    stack.pop_back();
    // Text, comments and the like neither match nor have elements below them.
    if (n->type != XML_ELEMENT_NODE) continue;
    if (name == "*" || QualifiedName(n) == name) out.push_back(n);
    for (xmlNode* c = n->last; c; c = c->prev) stack.push_back(c);
  }
}

// ---- NodeImpl ----

template <class I>
template <class Step>
HRESULT NodeImpl<I>::Related(IXMLDOMNode** out, Step step) {
  // Having no such node is a success with a null result; E_FAIL is kept for an orphan. The output
  // is cleared first, so it is null in both cases.
  if (!out) return E_POINTER;
  *out = nullptr;
  xmlNode* n = N();
  if (!n) return E_FAIL;
  *out = Doc().Wrap(step(n));
  return S_OK;
}

template <class I>
HRESULT NodeImpl<I>::get_nodeName(BSTR* name) {
  xmlNode* n = N();
  if (!n) return E_FAIL;
  switch (n->type) {
    case XML_DOCUMENT_NODE: return detail::OutBstr(u"#document", name);
    case XML_TEXT_NODE: return detail::OutBstr(u"#text", name);
    case XML_CDATA_SECTION_NODE: return detail::OutBstr(u"#cdata-section", name);
    case XML_COMMENT_NODE: return detail::OutBstr(u"#comment", name);
    default: return OutText(QualifiedName(n), name);
  }
}

template <class I>
HRESULT NodeImpl<I>::get_nodeValue(VARIANT* value) {
  if (!value) return E_POINTER;
  platform::VariantInit(value);
  xmlNode* n = N();
  if (!n) return E_FAIL;
  // Elements and documents have no value of their own in the DOM; their text comes from get_text.
  if (n->type == XML_ELEMENT_NODE || n->type == XML_DOCUMENT_NODE) {
    value->vt = VT_NULL;
    return S_OK;
  }
  return detail::OutVariantText(platform::FromUtf8(GetNodeValue(n)), value);
}

template <class I>
HRESULT NodeImpl<I>::get_nodeType(LONG* type) {
  xmlNode* n = N();
  if (!n) return E_FAIL;
  // libxml2 numbers the common kinds as the DOM does (element 1, attribute 2, text 3, comment 8),
  // so the type passes through unchanged.
  LONG t = n->type == XML_DOCUMENT_NODE ? NODE_DOCUMENT : LONG(n->type);
  return detail::OutLong(t, type);
}

template <class I>
HRESULT NodeImpl<I>::get_parentNode(IXMLDOMNode** parent) {
  // In the DOM an attribute has no parent, although libxml2 links it to its element. For the root,
  // the parent is the xmlDoc, which Wrap turns into the document object.
  return Related(parent, [](xmlNode* n) { return n->type == XML_ATTRIBUTE_NODE ? nullptr : n->parent; });
}

template <class I>
HRESULT NodeImpl<I>::get_childNodes(IXMLDOMNodeList** children) {
  if (!children) return E_POINTER;
  xmlNode* n = N();
  if (!n) return E_FAIL;
  std::vector<xmlNode*> nodes;
  // libxml2 stores an attribute's value as text nodes below it. They are hidden here, and in the
  // first and last child, so an attribute looks like a leaf.
  if (n->type != XML_ATTRIBUTE_NODE)
    for (xmlNode* c = n->children; c; c = c->next) nodes.push_back(c);
  return detail::OutInterface<IXMLDOMNodeList>(new NodeList(Doc(), std::move(nodes)), children);
}

template <class I>
HRESULT NodeImpl<I>::get_firstChild(IXMLDOMNode** child) {
  return Related(child, [](xmlNode* n) { return n->type == XML_ATTRIBUTE_NODE ? nullptr : n->children; });
}

template <class I>
HRESULT NodeImpl<I>::get_lastChild(IXMLDOMNode** child) {
  return Related(child, [](xmlNode* n) { return n->type == XML_ATTRIBUTE_NODE ? nullptr : n->last; });
}

template <class I>
HRESULT NodeImpl<I>::get_previousSibling(IXMLDOMNode** sibling) {
  // An attribute's prev and next lead to its neighbours on the same element, which the DOM doesn't
  // count as siblings.
  return Related(sibling, [](xmlNode* n) {
    return n->type == XML_ATTRIBUTE_NODE || n->type == XML_DOCUMENT_NODE ? nullptr : n->prev;
  });
}

template <class I>
HRESULT NodeImpl<I>::get_nextSibling(IXMLDOMNode** sibling) {
  return Related(sibling, [](xmlNode* n) {
    return n->type == XML_ATTRIBUTE_NODE || n->type == XML_DOCUMENT_NODE ? nullptr : n->next;
  });
}

template <class I>
HRESULT NodeImpl<I>::get_attributes(IXMLDOMNamedNodeMap** attributes) {
  if (!attributes) return E_POINTER;
  *attributes = nullptr;
  xmlNode* n = N();
  if (!n) return E_FAIL;
  // Other kinds of node succeed with a null map.
  if (n->type != XML_ELEMENT_NODE) return S_OK;
  // Adopt takes over the reference that Wrap returns, so it is released at the end of this method.
  // The cast back to NodeObject below is valid because n is an element, and only the document node
  // wraps to another class.
  ComPtr<IXMLDOMNode> self = ComPtr<IXMLDOMNode>::Adopt(Doc().Wrap(n));
  return detail::OutInterface<IXMLDOMNamedNodeMap>(
      new AttributeMap(Doc(), *static_cast<NodeObject*>(static_cast<IXMLDOMElement*>(self.get()))), attributes);
}

template <class I>
HRESULT NodeImpl<I>::get_ownerDocument(IXMLDOMDocument** document) {
  if (!N()) return E_FAIL;
  DocumentObject& d = Doc();
  // Compared as void pointers because in the element instantiation the two types are unrelated.
  if (static_cast<void*>(&d) == static_cast<void*>(this)) {  // a document has no owner
    if (document) *document = nullptr;
    return document ? S_OK : E_POINTER;
  }
  return detail::OutInterface<IXMLDOMDocument>(&d, document);
}

template <class I>
HRESULT NodeImpl<I>::hasChildNodes(VARIANT_BOOL* has) {
  xmlNode* n = N();
  if (!n) return E_FAIL;
  return detail::OutBool(n->type != XML_ATTRIBUTE_NODE && n->children, has);
}

template <class I>
HRESULT NodeImpl<I>::get_text(BSTR* text) {
  xmlNode* n = N();
  if (!n) return E_FAIL;
  // A document's text is that of its root, or an empty string when there is no root.
  if (n->type == XML_DOCUMENT_NODE) n = xmlDocGetRootElement(reinterpret_cast<xmlDoc*>(n));
  return OutText(n ? GetNodeValue(n) : std::string(), text);
}

template <class I>
HRESULT NodeImpl<I>::put_text(BSTR text) {
  xmlNode* n = N();
  if (!n) return E_FAIL;
  if (n->type == XML_DOCUMENT_NODE) return E_FAIL;
  // Forget only detaches objects and leaves the tree as it is, so c->next stays valid in the loop.
  // The children are actually replaced by SetNodeValue afterwards, and the order must stay so.
  if (n->type != XML_ATTRIBUTE_NODE)
    for (xmlNode* c = n->children; c; c = c->next) Doc().Forget(c);
  SetNodeValue(n, Utf8(text).c_str(), /*escape=*/true);
  return S_OK;
}

template <class I>
HRESULT NodeImpl<I>::get_xml(BSTR* xml) {
  xmlNode* n = N();
  if (!n) return E_FAIL;
  // Writes each top-level node followed by a line break, without an XML declaration: after loading
  // <other/> the result is that tag and a newline.
  if (n->type == XML_DOCUMENT_NODE) {
    xmlDoc* d = reinterpret_cast<xmlDoc*>(n);
    std::string text;
    for (xmlNode* c = d->children; c; c = c->next) text += Markup(c) + "\n";
    return OutText(text, xml);
  }
  return OutText(Markup(n), xml);
}

template <class I>
HRESULT NodeImpl<I>::selectNodes(BSTR expression, IXMLDOMNodeList** nodes) {
  if (!nodes) return E_POINTER;
  xmlNode* n = N();
  if (!n) return E_FAIL;
  std::vector<xmlNode*> found;
  // An invalid or empty expression leaves the vector empty, and the caller gets S_OK with an empty
  // list.
  Doc().Evaluate(Utf8(expression), n, found);
  return detail::OutInterface<IXMLDOMNodeList>(new NodeList(Doc(), std::move(found)), nodes);
}

template <class I>
HRESULT NodeImpl<I>::selectSingleNode(BSTR expression, IXMLDOMNode** node) {
  if (!node) return E_POINTER;
  *node = nullptr;
  xmlNode* n = N();
  if (!n) return E_FAIL;
  std::vector<xmlNode*> found;
  // Evaluates the whole expression and keeps the first node, so it costs as much as selectNodes.
  Doc().Evaluate(Utf8(expression), n, found);
  if (found.empty()) return S_FALSE;
  *node = Doc().Wrap(found.front());
  return S_OK;
}

// ---- DocumentObject ----

DocumentObject::~DocumentObject() { OrphanAll(); }

IXMLDOMNode* DocumentObject::Wrap(xmlNode* node) {
  if (!node) return nullptr;
  // The xmlDoc is reached as the parent of top-level nodes or by a path such as "/", and must come
  // back as this object, not as a new wrapper.
  if (node == N()) {
    AddRef();
    return static_cast<IXMLDOMDocument*>(this);
  }
  // A reference into the map, so storing the new object fills the entry at once. It stays valid
  // across the construction because the NodeObject constructor doesn't touch the map.
  NodeObject*& slot = live_[node];
  if (!slot) slot = new NodeObject(*this, node);
  // This is the caller's reference; the table itself has none.
  slot->AddRef();
  return static_cast<IXMLDOMElement*>(slot);
}

// Must run while the subtree is still intact, because it follows the nodes' own links. It walks
// with a stack instead of recursion, so deep trees don't use up the call stack.
void DocumentObject::Forget(xmlNode* subtree) {
  std::vector<xmlNode*> stack{subtree};
  while (!stack.empty()) {
    xmlNode* n = stack.back();
    stack.pop_back();
    // Callers may still hold the object, so it is detached rather than destroyed. The entry has to
    // go too, as a later node could be allocated at the same address and would then be given the
    // orphan.
    if (auto it = live_.find(n); it != live_.end()) {
      it->second->Orphan();
      live_.erase(it);
    }
    // Every list is told about every node, since a query may have collected nodes from any depth.
    for (NodeList* l : lists_) l->Forget(n);
    // An xmlAttr is shorter than an xmlNode and has no properties field, so it must not reach the
    // element branch below.
    if (n->type == XML_ATTRIBUTE_NODE) {
      for (xmlNode* c = n->children; c; c = c->next) stack.push_back(c);
      continue;
    }
    if (n->type == XML_ELEMENT_NODE)
      for (xmlAttr* a = n->properties; a; a = a->next) stack.push_back(reinterpret_cast<xmlNode*>(a));
    for (xmlNode* c = n->children; c; c = c->next) stack.push_back(c);
  }
}

void DocumentObject::OrphanAll() {
  for (auto& [node, object] : live_) object->Orphan();
  live_.clear();
  // Null tells a list to drop all its nodes.
  for (NodeList* l : lists_) l->Forget(nullptr);
}

HRESULT DocumentObject::get_documentElement(IXMLDOMElement** root) {
  if (!root) return E_POINTER;
  // Only an element can be the root, so the cast below can't meet the document object.
  xmlNode* r = xmlDocGetRootElement(doc_.get());
  *root = r ? static_cast<IXMLDOMElement*>(Wrap(r)) : nullptr;
  return r ? S_OK : S_FALSE;
}

HRESULT DocumentObject::getElementsByTagName(BSTR name, IXMLDOMNodeList** nodes) {
  if (!nodes) return E_POINTER;
  std::vector<xmlNode*> found;
  ElementsByName(N(), Utf8(name), found);
  return detail::OutInterface<IXMLDOMNodeList>(new NodeList(*this, std::move(found)), nodes);
}

HRESULT DocumentObject::setProperty(BSTR name, VARIANT value) {
  std::u16string text;
  detail::VariantText(value, text);
  std::u16string_view n = detail::View(name);
  // The language is checked but not stored: queries run as XPath whichever of the two names is
  // given.
  if (platform::EqualsNoCaseAscii(n, u"SelectionLanguage"))
    return platform::EqualsNoCaseAscii(text, u"XPath") || platform::EqualsNoCaseAscii(text, u"XSLPattern") ? S_OK
                                                                                                           : E_FAIL;
  if (!platform::EqualsNoCaseAscii(n, u"SelectionNamespaces")) return E_FAIL;
  // xmlns:p='uri' (or "uri") pairs, separated by blanks.
  std::string s = platform::ToUtf8(text);
  // Collected apart and moved into place at the end, so a malformed string leaves the earlier
  // bindings as they were. A string without any xmlns: clears them.
  std::vector<std::pair<std::string, std::string>> bound;
  size_t at = 0;
  while ((at = s.find("xmlns:", at)) != std::string::npos) {
    size_t eq = s.find('=', at);
    if (eq == std::string::npos || eq + 1 >= s.size()) return E_FAIL;
    char quote = s[eq + 1];
    size_t end = (quote == '\'' || quote == '"') ? s.find(quote, eq + 2) : std::string::npos;
    if (end == std::string::npos) return E_FAIL;
    // For xmlns:p='u', at is 0, eq is 7 and end is 10: the prefix is the 1 character from 6 and
    // the URI the 1 character from 9. The search then goes on at 11.
    bound.emplace_back(s.substr(at + 6, eq - at - 6), s.substr(eq + 2, end - eq - 2));
    at = end + 1;
  }
  namespaces_ = std::move(bound);
  return S_OK;
}

// Appends the nodes that expression selects from context, which must belong to this document.
// Failures append nothing, and callers can't tell them from an empty result.
void DocumentObject::Evaluate(const std::string& expression, xmlNode* context, std::vector<xmlNode*>& out) {
  if (expression.empty()) return;
  xmlXPathContext* ctx = xmlXPathNewContext(doc_.get());
  if (!ctx) return;
  // The document's own prefixes (the first declaration of each), then those the caller set.
  std::vector<xmlNode*> stack;
  if (xmlNode* root = xmlDocGetRootElement(doc_.get())) stack.push_back(root);
  std::unordered_map<std::string, bool> seen;
  while (!stack.empty()) {
    xmlNode* n = stack.back();
    stack.pop_back();
    // nsDef lists the declarations made on this very element. The walk is in document order, so
    // when a prefix is declared twice with different URIs the outer or earlier one wins. Default
    // namespaces have no prefix to register and are skipped.
    for (xmlNs* ns = n->nsDef; ns; ns = ns->next)
      if (ns->prefix && ns->href && !seen[FromXmlChar(ns->prefix)]) {
        seen[FromXmlChar(ns->prefix)] = true;
        xmlXPathRegisterNs(ctx, ns->prefix, ns->href);
      }
    for (xmlNode* c = n->last; c; c = c->prev)
      if (c->type == XML_ELEMENT_NODE) stack.push_back(c);
  }
  // Registered last because a second registration of a prefix replaces the first, which lets the
  // caller's binding override the document's.
  for (const auto& [prefix, uri] : namespaces_)
    xmlXPathRegisterNs(ctx, ToXmlChar(prefix.c_str()), ToXmlChar(uri.c_str()));
  // Relative paths start here, but one that begins with // searches the whole document even when
  // it is called on an element.
  ctx->node = context;
  ctx->error = IgnoreXPathError;  // a bad expression finds nothing, quietly
  xmlXPathObject* result = xmlXPathEvalExpression(ToXmlChar(expression.c_str()), ctx);
  // Expressions that give a number, string or boolean, such as count(//a), select no nodes and so
  // yield nothing.
  if (result && result->type == XPATH_NODESET && result->nodesetval)
    for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
      xmlNode* n = result->nodesetval->nodeTab[i];
      // Namespace entries are xmlNs structs that belong to the result object. They aren't tree
      // nodes and would dangle once the result is freed.
      if (n && n->type != XML_NAMESPACE_DECL) out.push_back(n);
    }
  xmlXPathFreeObject(result);
  xmlXPathFreeContext(ctx);
}

HRESULT NodeObject::getElementsByTagName(BSTR name, IXMLDOMNodeList** nodes) {
  if (!nodes) return E_POINTER;
  if (!node_) return E_FAIL;
  std::vector<xmlNode*> found;
  ElementsByName(node_, Utf8(name), found);
  return detail::OutInterface<IXMLDOMNodeList>(new NodeList(*doc_, std::move(found)), nodes);
}

// ---- Lists ----

NodeList::NodeList(DocumentObject& doc, std::vector<xmlNode*> nodes) : doc_(doc), nodes_(std::move(nodes)) {
  doc_.AddRef();
  // Registers for removals; without this the list would keep pointers to freed nodes.
  doc_.ListMade(this);
}

NodeList::~NodeList() {
  // Leaves the table before releasing, since the release may destroy the document.
  doc_.ListGone(this);
  doc_.Release();
}

void NodeList::Forget(xmlNode* removed) {
  if (!removed)
    nodes_.clear();
  else
    std::erase(nodes_, removed);
}

HRESULT NodeList::item(LONG index, IXMLDOMNode** node) {
  if (!node) return E_POINTER;
  *node = nullptr;
  // The sign is tested first because a negative index cast to size_t would become a huge number.
  if (index < 0 || size_t(index) >= nodes_.size()) return S_FALSE;
  *node = doc_.Wrap(nodes_[size_t(index)]);
  return S_OK;
}

AttributeMap::AttributeMap(DocumentObject& doc, NodeObject& element)
    : element_(static_cast<IXMLDOMElement*>(&element)), node_(element), doc_(doc) {}

AttributeMap::~AttributeMap() = default;

HRESULT AttributeMap::get_length(LONG* length) {
  // Read through the object on each call, so that orphaning the element is noticed here.
  xmlNode* n = node_.Raw();
  if (!n) return E_FAIL;
  LONG count = 0;
  for (xmlAttr* a = n->properties; a; a = a->next) ++count;
  return detail::OutLong(count, length);
}

template <class Pick>
HRESULT AttributeMap::Attribute(IXMLDOMNode** node, Pick pick) {
  if (!node) return E_POINTER;
  *node = nullptr;
  xmlNode* n = node_.Raw();
  if (!n) return E_FAIL;
  // The picker returns one of the element's attributes or null, and null becomes S_FALSE with a
  // null node.
  xmlAttr* a = pick(n);
  if (!a) return S_FALSE;
  *node = doc_.Wrap(reinterpret_cast<xmlNode*>(a));
  return S_OK;
}

HRESULT AttributeMap::item(LONG index, IXMLDOMNode** node) {
  return Attribute(node, [index](xmlNode* n) {
    // Stops at the end of the chain: with two attributes and index 2, a is the second after one
    // step and null after two, which gives S_FALSE. A negative index starts at null.
    xmlAttr* a = index < 0 ? nullptr : n->properties;
    for (LONG i = 0; a && i < index; ++i) a = a->next;
    return a;
  });
}

HRESULT AttributeMap::getNamedItem(BSTR name, IXMLDOMNode** node) {
  std::string n = Utf8(name);
  return Attribute(node, [&n](xmlNode* e) { return NodeHasAttrib(e, n.c_str()); });
}

// ---- Registration ----

[[maybe_unused]] const bool g_registered = [] {
  platform::RegisterClassCreator(CLSID_DOMDocument, [](REFIID riid, void** object) {
    auto* doc = new DocumentObject;
    // A temporary reference for the length of the query. If riid is refused, the Release below
    // destroys the object; otherwise the caller's reference is the one left.
    doc->AddRef();
    HRESULT hr = doc->QueryInterface(riid, object);
    doc->Release();
    return hr;
  });
  platform::RegisterProgID(u"MSXML2.DOMDocument", CLSID_DOMDocument);
  platform::RegisterProgID(u"Microsoft.XMLDOM", CLSID_DOMDocument);
  return true;
}();

}  // namespace

// Creates a document directly, without the class registry. It starts empty, and the caller owns
// the one reference.
HRESULT CreateDocument(IXMLDOMDocument** document) {
  if (!document) return E_POINTER;
  auto* doc = new DocumentObject;
  doc->AddRef();
  *document = doc;
  return S_OK;
}

}  // namespace html::xml
