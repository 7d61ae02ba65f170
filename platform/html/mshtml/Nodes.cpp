// Node-level interfaces: IHTMLDOMNode, IHTMLDOMNode2, IHTMLDOMTextNode, IHTMLDOMAttribute,
// and the collections of child nodes, attributes and elements.
#include "platform/base/Utf.h"
#include "platform/html/mshtml/ComSupport.h"

namespace html::detail {

namespace {

// Callers have to test the result for null: the methods below answer E_INVALIDARG when an
// interface passed in does not lead to a node.
Node* NodeArg(IUnknown* p) { return NodeFromInterface(p); }

// Works directly on node_, the tree node behind the interface. Node arguments arrive as interfaces
// and go through NodeArg. The mutators clear `out` before anything can fail, so a caller sees null
// there on an error.
class DomNode final : public TearOff<IHTMLDOMNode> {
 public:
  using TearOff::TearOff;
  // The enumerator's number goes out unchanged, so renumbering NodeType would change what callers
  // of this interface see.
  HRESULT get_nodeType(LONG* p) override { return OutLong(LONG(node_.Type()), p); }
  HRESULT get_parentNode(IHTMLDOMNode** p) override { return OutNodeAs(node_.Parent(), IID_IHTMLDOMNode, p); }
  HRESULT hasChildNodes(VARIANT_BOOL* p) override { return OutBool(!node_.Children().empty(), p); }
  HRESULT get_childNodes(IDispatch** p) override;
  HRESULT get_attributes(IDispatch** p) override;
  // A reference child of another variant type, or a null pointer, leaves `before` null, and Insert
  // then appends. A pointer that is not a node is refused instead of being treated as an append.
  HRESULT insertBefore(IHTMLDOMNode* newChild, VARIANT refChild, IHTMLDOMNode** out) override {
    Node* before = nullptr;
    if ((refChild.vt == VT_UNKNOWN || refChild.vt == VT_DISPATCH) && refChild.punkVal) {
      // punkVal serves VT_DISPATCH as well: both pointers share the variant's union, and IDispatch
      // derives from IUnknown.
      before = NodeArg(refChild.punkVal);
      if (!before) return E_INVALIDARG;
    }
    return Insert(newChild, before, out);
  }
  HRESULT removeChild(IHTMLDOMNode* oldChild, IHTMLDOMNode** out) override {
    if (out) *out = nullptr;
    Node* child = NodeArg(oldChild);
    if (!child || child->Parent() != &node_) return E_INVALIDARG;
    // The parent's reference may be the last one, and the child is still handed out after the
    // removal.
    Ref<Node> keep(child);
    node_.RemoveChild(*child);
    return out ? OutNodeAs(child, IID_IHTMLDOMNode, out) : S_OK;
  }
  // Inserts the new node in front of the old one and then removes the old one, so the position is
  // kept: [a, old, b] becomes [a, fresh, old, b], then [a, fresh, b]. The node returned is the old
  // one.
  HRESULT replaceChild(IHTMLDOMNode* newChild, IHTMLDOMNode* oldChild, IHTMLDOMNode** out) override {
    if (out) *out = nullptr;
    Node* fresh = NodeArg(newChild);
    Node* old = NodeArg(oldChild);
    if (!fresh || !old || old->Parent() != &node_) return E_INVALIDARG;
    Ref<Node> keep(old);
    // Replacing a node by itself leaves the tree alone and still returns the node.
    if (fresh != old) {
      // Inserting first means that a refused insertion returns with the old child still in place.
      if (!node_.InsertBefore(*fresh, old)) return E_INVALIDARG;
      node_.RemoveChild(*old);
    }
    return out ? OutNodeAs(old, IID_IHTMLDOMNode, out) : S_OK;
  }
  HRESULT cloneNode(VARIANT_BOOL deep, IHTMLDOMNode** out) override {
    if (!out) return E_POINTER;
    // The local reference keeps the copy alive until OutNodeAs has produced the caller's
    // interface.
    Ref<Node> copy = node_.Clone(deep != VARIANT_FALSE);
    return OutNodeAs(copy.get(), IID_IHTMLDOMNode, out);
  }
  // With `deep` the node leaves with its subtree; without it the children stay behind: a parent
  // [a, N[x, y], b] becomes [a, x, y, N, b] and then [a, x, y, b]. A node without a parent is
  // returned unchanged.
  HRESULT removeNode(VARIANT_BOOL deep, IHTMLDOMNode** out) override {
    if (out) *out = nullptr;
    Ref<Node> keep(&node_);
    if (Node* parent = node_.Parent()) {
      if (!deep) {
        // The children take the node's place.
        std::vector<Ref<Node>> kids(node_.Children().begin(), node_.Children().end());
        for (auto& k : kids) parent->InsertBefore(*k, &node_);
      }
      parent->RemoveChild(node_);
    }
    return out ? OutNodeAs(&node_, IID_IHTMLDOMNode, out) : S_OK;
  }
  HRESULT appendChild(IHTMLDOMNode* newChild, IHTMLDOMNode** out) override { return Insert(newChild, nullptr, out); }
  HRESULT get_nodeName(BSTR* p) override {
    switch (node_.Type()) {
      case NodeType::Element: return OutBstr(static_cast<Element&>(node_).TagName(), p);
      case NodeType::Text: return OutBstr(u"#text", p);
      case NodeType::Comment: return OutBstr(u"#comment", p);
      case NodeType::Document: return OutBstr(u"#document", p);
      default: return OutNullBstr(p);
    }
  }
  // Node types without text accept the call and change nothing, so the variant is not even looked
  // at for them.
  HRESULT put_nodeValue(VARIANT v) override {
    if (node_.Type() != NodeType::Text && node_.Type() != NodeType::Comment) return S_OK;
    std::u16string text;
    if (!VariantText(v, text)) return DISP_E_TYPEMISMATCH;
    static_cast<CharacterData&>(node_).SetData(std::move(text));
    return S_OK;
  }
  // Node types without text give VT_NULL, which a caller can tell from the empty text of an empty
  // text node.
  HRESULT get_nodeValue(VARIANT* p) override {
    if (!p) return E_POINTER;
    if (node_.Type() == NodeType::Text || node_.Type() == NodeType::Comment)
      return OutVariantText(static_cast<CharacterData&>(node_).Data(), p);
    platform::VariantInit(p);
    p->vt = VT_NULL;
    return S_OK;
  }
  HRESULT get_firstChild(IHTMLDOMNode** p) override { return OutNodeAs(node_.FirstChild(), IID_IHTMLDOMNode, p); }
  HRESULT get_lastChild(IHTMLDOMNode** p) override { return OutNodeAs(node_.LastChild(), IID_IHTMLDOMNode, p); }
  HRESULT get_previousSibling(IHTMLDOMNode** p) override {
    return OutNodeAs(node_.PreviousSibling(), IID_IHTMLDOMNode, p);
  }
  HRESULT get_nextSibling(IHTMLDOMNode** p) override { return OutNodeAs(node_.NextSibling(), IID_IHTMLDOMNode, p); }

 private:
  // Common end of insertBefore and appendChild; a null `before` appends. InsertBefore may refuse
  // the move, which is reported as E_INVALIDARG with `out` already null.
  HRESULT Insert(IHTMLDOMNode* newChild, Node* before, IHTMLDOMNode** out) {
    if (out) *out = nullptr;
    Node* child = NodeArg(newChild);
    if (!child) return E_INVALIDARG;
    if (!node_.InsertBefore(*child, before)) return E_INVALIDARG;
    return out ? OutNodeAs(child, IID_IHTMLDOMNode, out) : S_OK;
  }
};

class DomNode2 final : public TearOff<IHTMLDOMNode2> {
 public:
  using TearOff::TearOff;
  HRESULT get_ownerDocument(IDispatch** p) override { return OutNodeAs(&node_.OwnerDocument(), IID_IDispatch, p); }
};

class TextNode final : public TearOff<IHTMLDOMTextNode> {
 public:
  using TearOff::TearOff;
  HRESULT put_data(BSTR v) override {
    T().SetData(std::u16string(v, platform::SysStringLen(v)));
    return S_OK;
  }
  HRESULT get_data(BSTR* p) override { return OutBstr(T().Data(), p); }
  // Counts UTF-16 units, so a character outside the Basic Multilingual Plane adds 2.
  HRESULT get_length(LONG* p) override { return OutLong(LONG(T().Data().size()), p); }

 private:
  // The cast is unchecked. MakeNodeTearOff does not compare slot and node type, so its caller must
  // ask for this slot on text nodes alone.
  Text& T() const { return static_cast<Text&>(node_); }
};

class DomAttribute final : public TearOff<IHTMLDOMAttribute> {
 public:
  using TearOff::TearOff;
  HRESULT get_nodeName(BSTR* p) override { return OutBstr(A().Name(), p); }
  HRESULT put_nodeValue(VARIANT v) override {
    std::u16string text;
    if (!VariantText(v, text)) return DISP_E_TYPEMISMATCH;
    A().SetValue(std::move(text));
    return S_OK;
  }
  HRESULT get_nodeValue(VARIANT* p) override { return OutVariantText(A().Value(), p); }
  // An attribute counts as specified when it belongs to an element. The placeholders that
  // AttributeCollection::List creates are not attached to one, which is how they read as
  // unspecified.
  HRESULT get_specified(VARIANT_BOOL* p) override { return OutBool(A().OwnerElement() != nullptr, p); }

 private:
  Attr& A() const { return static_cast<Attr&>(node_); }
};

// ---- Collections ----

class ChildrenCollection final : public ComObject<IHTMLDOMChildrenCollection> {
 public:
  // Holds the parent, not a copy of its children, so length and items follow later changes to the
  // tree.
  explicit ChildrenCollection(Node& parent) : parent_(&parent) {}
  HRESULT get_length(LONG* p) override { return OutLong(LONG(parent_->Children().size()), p); }
  HRESULT item(LONG index, IDispatch** p) override {
    if (!p) return E_POINTER;
    *p = nullptr;
    const auto& kids = parent_->Children();
    // The sign is tested first, since a negative index cast to size_t would become a huge number.
    if (index < 0 || size_t(index) >= kids.size()) return E_INVALIDARG;
    return OutNodeAs(kids[index].get(), IID_IDispatch, p);
  }

 private:
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLDOMChildrenCollection)
      return static_cast<IHTMLDOMChildrenCollection*>(this);
    return nullptr;
  }
  Ref<Node> parent_;
};

// Attributes that every element lists, specified or not.
constexpr const char16_t* kCommonAttributes[] = {u"id",  u"class",     u"title",    u"lang",
                                                 u"dir", u"accesskey", u"tabindex", u"contenteditable"};

// Builds its list anew through List on each length or item call, so an index is good until the
// element's attributes change.
class AttributeCollection final : public ComObject<IHTMLAttributeCollection, IHTMLAttributeCollection2> {
 public:
  explicit AttributeCollection(Element& e) : element_(&e) {}

  HRESULT get_length(LONG* p) override {
    std::vector<Attr*> all;
    List(all);
    return OutLong(LONG(all.size()), p);
  }
  HRESULT item(VARIANT* name, IDispatch** p) override {
    if (!p) return E_POINTER;
    *p = nullptr;
    if (!name) return E_INVALIDARG;
    std::vector<Attr*> all;
    List(all);
    // Looks a name up without regard to case, among the unspecified attributes too. An unknown
    // name is an error here, whereas removeNamedItem accepts one.
    if (name->vt == VT_BSTR) {
      std::u16string_view n(name->bstrVal, platform::SysStringLen(name->bstrVal));
      for (Attr* a : all)
        if (EqualsNoCase(a->Name(), n)) return OutNodeAs(a, IID_IDispatch, p);
      return E_INVALIDARG;
    }
    long index;
    switch (name->vt) {
      case VT_I4:
      case VT_INT: index = name->lVal; break;
      case VT_I2: index = name->iVal; break;
      default: return E_INVALIDARG;
    }
    if (index < 0 || size_t(index) >= all.size()) return E_INVALIDARG;
    return OutNodeAs(all[index], IID_IDispatch, p);
  }
  HRESULT getNamedItem(BSTR name, IHTMLDOMAttribute** p) override {
    // Asks the element itself and not List, so the placeholders for unspecified attributes play no
    // part.
    return OutNodeAs(element_->GetAttributeNode(View(name)), IID_IHTMLDOMAttribute, p);
  }
  HRESULT setNamedItem(IHTMLDOMAttribute* node, IHTMLDOMAttribute** replaced) override {
    return AttachAttributeNode(*element_, node, replaced);
  }
  // An absent attribute changes nothing: S_OK with null.
  HRESULT removeNamedItem(BSTR name, IHTMLDOMAttribute** removed) override {
    Attr* a = element_->GetAttributeNode(View(name));
    if (!a) {
      if (removed) *removed = nullptr;
      return S_OK;
    }
    return DetachAttributeNode(*element_, a, removed);
  }

 private:
  void* Find(REFIID riid) override {
    // Two bases each bring their own IUnknown. COM identity requires the same pointer for each
    // IUnknown query, so one base has to answer them all.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLAttributeCollection)
      return static_cast<IHTMLAttributeCollection*>(this);
    if (riid == IID_IHTMLAttributeCollection2) return static_cast<IHTMLAttributeCollection2*>(this);
    return nullptr;
  }
  // The specified attributes in order, then the common ones the element does not have.
  void List(std::vector<Attr*>& out) {
    for (const auto& a : element_->Attributes()) out.push_back(a.get());
    for (const char16_t* name : kCommonAttributes) {
      // Prevents listing a name twice. An element with id and href gives those 2 and then the 7
      // other common names, 9 in all; one without attributes gives 8.
      if (element_->HasAttribute(name)) continue;
      // Kept in the map so that repeated calls hand out the same Attr object, and so that the raw
      // pointers put into `out` have an owner.
      Ref<Attr>& u = unspecified_[name];
      if (!u) u = element_->OwnerDocument().CreateAttribute(name);
      out.push_back(u.get());
    }
  }
  Ref<Element> element_;
  std::map<std::u16string, Ref<Attr>> unspecified_;
};

// A root and a filter that lists elements under it. The result is cached by Items, and the
// narrower collections made by item and tags are again objects of this class with another filter.
class ElementCollection final : public ComObject<IHTMLElementCollection> {
 public:
  ElementCollection(Node& root, ElementFilter filter) : root_(&root), filter_(std::move(filter)) {}

  HRESULT get_length(LONG* p) override { return OutLong(LONG(Items().size()), p); }
  HRESULT item(VARIANT name, VARIANT index, IDispatch** p) override {
    if (!p) return E_POINTER;
    *p = nullptr;
    const auto& items = Items();
    long at = -1;
    // A numeric second argument replaces a first one that is not a string. With a string, the
    // number picks among the matches instead.
    if (IndexOf(index, at) && name.vt != VT_BSTR) name = index;
    if (name.vt == VT_BSTR) {
      std::u16string_view key(name.bstrVal, platform::SysStringLen(name.bstrVal));
      std::vector<Element*> matches;
      for (Element* e : items) {
        const std::u16string* id = e->GetAttribute(u"id");
        const std::u16string* nm = e->GetAttribute(u"name");
        // Compares exactly, case included, unlike tags. An element whose id and name both match is
        // added once.
        if ((id && *id == key) || (nm && *nm == key)) matches.push_back(e);
      }
      // Finding nothing is no error: the caller gets S_OK and null, as for an index past the end.
      if (matches.empty()) return S_OK;
      if (IndexOf(index, at))
        return at >= 0 && size_t(at) < matches.size() ? OutNodeAs(matches[at], IID_IDispatch, p) : S_OK;
      if (matches.size() == 1) return OutNodeAs(matches[0], IID_IDispatch, p);
      // Several matches come back as a fixed set. The references captured by the filter keep these
      // elements alive, and later changes to the tree do not add to or shrink the set.
      std::vector<Ref<Element>> kept(matches.begin(), matches.end());
      auto* sub = new ElementCollection(*root_, [kept](Node&, std::vector<Element*>& out) {
        for (const auto& e : kept) out.push_back(e.get());
      });
      return sub->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(p));
    }
    long i;
    if (!IndexOf(name, i)) return E_INVALIDARG;
    if (i < 0 || size_t(i) >= items.size()) return S_OK;
    return OutNodeAs(items[i], IID_IDispatch, p);
  }
  HRESULT tags(VARIANT tagName, IDispatch** p) override {
    if (!p) return E_POINTER;
    *p = nullptr;
    if (tagName.vt != VT_BSTR) return E_INVALIDARG;
    std::u16string tag(tagName.bstrVal, platform::SysStringLen(tagName.bstrVal));
    // The filter is copied into the new collection, which may outlive this one. It runs again when
    // the document changes, so the result stays live.
    ElementFilter outer = filter_;
    auto* sub = new ElementCollection(*root_, [outer, tag](Node& root, std::vector<Element*>& out) {
      std::vector<Element*> all;
      outer(root, all);
      for (Element* e : all)
        if (EqualsNoCase(e->TagName(), tag)) out.push_back(e);
    });
    return sub->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(p));
  }

 private:
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLElementCollection)
      return static_cast<IHTMLElementCollection*>(this);
    return nullptr;
  }
  static bool IndexOf(const VARIANT& v, long& out) {
    switch (v.vt) {
      case VT_I4:
      case VT_INT: out = v.lVal; return true;
      case VT_I2: out = v.iVal; return true;
      case VT_UI4: out = long(v.ulVal); return true;
      default: return false;
    }
  }
  // Refills the list when the document's generation differs from the one recorded. Whatever can
  // alter a filter's result must therefore move that counter, or a stale list is served. The
  // returned reference shows the new content after a refill.
  const std::vector<Element*>& Items() {
    uint64_t gen = root_->OwnerDocument().Generation();
    if (gen != generation_) {
      items_.clear();
      filter_(*root_, items_);
      generation_ = gen;
    }
    return items_;
  }
  Ref<Node> root_;
  ElementFilter filter_;
  std::vector<Element*> items_;
  uint64_t generation_ = 0;
};

HRESULT DomNode::get_childNodes(IDispatch** p) {
  if (!p) return E_POINTER;
  auto* c = new ChildrenCollection(node_);
  // QueryInterface takes the reference that the caller receives; no other one is taken here.
  return c->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(p));
}

HRESULT DomNode::get_attributes(IDispatch** p) {
  if (!p) return E_POINTER;
  *p = nullptr;
  // Nodes that are not elements have no attribute collection: success with null.
  if (!node_.IsElement()) return S_OK;
  auto* c = new AttributeCollection(static_cast<Element&>(node_));
  return c->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(p));
}

}  // namespace

IHTMLElementCollection* NewElementCollection(Node& root, ElementFilter filter) {
  auto* c = new ElementCollection(root, std::move(filter));
  // The caller receives this reference and has to release it.
  c->AddRef();
  return c;
}

// Appends to `out` without clearing it. For a document the model's own element list is copied,
// which saves the walk over the tree.
void AllDescendants(Node& root, std::vector<Element*>& out) {
  if (root.Type() == NodeType::Document) {
    const auto& all = static_cast<Document&>(root).AllElements();
    out.insert(out.end(), all.begin(), all.end());
    return;
  }
  ForEachDescendant(root, [&](const Node& n) {
    // The walk hands out const nodes; the cast gives back the access that the caller already had
    // through the non-const root.
    if (n.IsElement()) out.push_back(const_cast<Element*>(static_cast<const Element*>(&n)));
  });
}

void DescendantsByTag(Node& root, std::u16string_view tag, std::vector<Element*>& out) {
  // "*" takes each element whatever its tag; other names are compared without regard to case.
  bool any = tag == u"*";
  auto take = [&](Element* e) {
    if (any || EqualsNoCase(e->TagName(), tag)) out.push_back(e);
  };
  // A document's element list is kept by the model: it is read in place, not copied.
  if (root.Type() == NodeType::Document) {
    for (Element* e : static_cast<Document&>(root).AllElements()) take(e);
    return;
  }
  std::vector<Element*> all;
  AllDescendants(root, all);
  for (Element* e : all) take(e);
}

// Returns the new object without calling AddRef. A slot that is not listed ends up as
// DomAttribute, whose cast to Attr requires an attribute node.
IDispatch* MakeNodeTearOff(Slot slot, Node& n) {
  switch (slot) {
    case kDomNode: return new DomNode(n);
    case kDomNode2: return new DomNode2(n);
    case kTextNode: return new TextNode(n);
    default: return new DomAttribute(n);
  }
}

}  // namespace html::detail
