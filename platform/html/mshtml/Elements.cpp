// Element interfaces: IHTMLElement, IHTMLElement2, IHTMLElement3, IHTMLElement4,
// IHTMLControlElement, IHTMLBodyElement, IHTMLParaElement.
#include "platform/base/Utf.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/dom/Serializer.h"
#include "platform/html/mshtml/ComSupport.h"
#include "platform/html/mshtml/EditSupport.h"

namespace html::detail {

namespace {

// The length comes from the BSTR itself and not from a terminator, so null characters inside the
// text survive the copy.
std::u16string Text(BSTR v) { return std::u16string(v, platform::SysStringLen(v)); }

// The name a fragment is parsed in: the element's own, or "BODY" for the document.
std::u16string ContextName(Node* n) {
  auto* e = As<Element>(n);
  return e ? e->TagName() : std::u16string(u"BODY");
}

// Inserting each node before the same fixed sibling keeps their order: with nodes A and B and the
// sibling X, the first step gives A X and the second A B X. A null sibling puts the nodes at the
// end of the parent. The sibling has to stay a child of the parent until the loop is done.
void InsertParsed(Node& parent, Node* before, std::vector<Ref<Node>>& nodes) {
  for (auto& n : nodes) parent.InsertBefore(*n, before);
}

// The nearest ancestor-or-self with a decisive attribute wins. An empty value counts as true, and
// any other value, such as "inherit", passes the question on to the parent. A span inside a p with
// "false" inside a div with "true" is therefore not editable, because the walk meets the p first.
bool ContentEditable(const Element& start) {
  for (const Element* e = &start; e; e = e->ParentElement()) {
    if (const std::u16string* v = e->GetAttribute(u"contenteditable")) {
      if (v->empty() || EqualsNoCase(*v, u"true")) return true;
      if (EqualsNoCase(*v, u"false")) return false;
    }
  }
  // In design mode everything inside the body is editable.
  const Document& d = start.OwnerDocument();
  const Element* body = d.Body();
  // Reached only when no element on the way up decided, so an explicit "false" still holds in
  // design mode.
  return d.DesignMode() && body && body->Contains(&start);
}

// An element that is not displayed takes no focus, as in a browser: a field hidden with its
// section cannot take the keys back to refuse its value there.
HRESULT Focus(Element& e) {
  // Without a layout nothing is known to be undisplayed, and the element takes the focus. A
  // refusal also returns S_OK, so a caller that needs the outcome has to look at activeElement. No
  // focus event is fired here.
  ILayoutProvider* layout = LayoutProviderOf(e.OwnerDocument());
  if (layout && layout->Undisplayed(e)) return S_OK;
  BindingOf(e.OwnerDocument()).Doc().activeElement = Ref<Element>(&e);
  return S_OK;
}

HRESULT Blur(Element& e) {
  Binding& b = BindingOf(e.OwnerDocument());
  // Only the element that holds the focus may give it up; a blur on any other element leaves the
  // focus where it is.
  if (b.Doc().activeElement.get() == &e) b.Doc().activeElement = Ref<Element>();
  return S_OK;
}

// Geometry answers from the document's layout; 0 (and no offset parent) without one or
// for an element without a box, as on an unrendered page.
using BoxQuery = bool (ILayoutProvider::*)(Element&, LayoutRect&);

// The query is a pointer to a member of ILayoutProvider, so this one helper serves the client,
// scroll and bounding boxes. The rectangle is reset when the query fails, so that nothing a failed
// query may have written reaches the caller.
LayoutRect BoxOf(Element& e, BoxQuery query) {
  LayoutRect r;
  ILayoutProvider* layout = LayoutProviderOf(e.OwnerDocument());
  if (!layout || !(layout->*query)(e, r)) r = LayoutRect{};
  return r;
}

// Rectangle and offset parent come from the same query and are reset together, so a caller never
// sees a parent without a box. The parent is a plain pointer without a reference of its own.
LayoutRect OffsetBoxOf(Element& e, Element** parent = nullptr) {
  LayoutRect r;
  Element* p = nullptr;
  ILayoutProvider* layout = LayoutProviderOf(e.OwnerDocument());
  if (!layout || !layout->OffsetBox(e, r, p)) r = LayoutRect{}, p = nullptr;
  if (parent) *parent = p;
  return r;
}

// Falls back to the text content both when there is no layout and when the layout has no rendered
// text for this element.
std::u16string RenderedText(Element& e) {
  std::u16string text;
  ILayoutProvider* layout = LayoutProviderOf(e.OwnerDocument());
  if (!layout || !layout->RenderedText(e, text)) text = e.TextContent();
  return text;
}

// A null pointer means that this axis stays as it is, which is why the current position is read
// first: put_scrollTop(40) at left 15 asks the layout for (15, 40). An element without a scroll
// box ignores the request and still answers S_OK.
HRESULT PutScroll(Element& e, const LONG* left, const LONG* top) {
  ILayoutProvider* layout = LayoutProviderOf(e.OwnerDocument());
  LayoutRect now;
  if (!layout || !layout->ScrollBox(e, now)) return S_OK;
  if (!layout->SetScroll(e, left ? *left : now.left, top ? *top : now.top)) return S_OK;
  // The position is read back instead of trusting the requested one, since the layout decides
  // where the scrolling ends. Setting the top to 40 when it is already 40 leaves both readings
  // equal, and no repaint is asked for.
  LayoutRect after;
  if (layout->ScrollBox(e, after) && (after.left != now.left || after.top != now.top)) InvalidatePaint(e);
  return S_OK;
}

// A rectangle handed out by getBoundingClientRect.
class RectObject final : public ComObject<IHTMLRect> {
 public:
  // The rectangle is copied, so the object is a snapshot: later layout changes do not show in it.
  // Right and bottom are derived on request, so left 10 and width 30 give right 40.
  explicit RectObject(const LayoutRect& r) : r_(r) {}
  HRESULT get_left(LONG* p) override { return OutLong(r_.left, p); }
  HRESULT get_top(LONG* p) override { return OutLong(r_.top, p); }
  HRESULT get_right(LONG* p) override { return OutLong(r_.left + r_.width, p); }
  HRESULT get_bottom(LONG* p) override { return OutLong(r_.top + r_.height, p); }

 private:
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLRect ? static_cast<IHTMLRect*>(this)
                                                                                  : nullptr;
  }
  LayoutRect r_;
};

// The computed style: every member asks the layout afresh.
class CurrentStyleObject final : public ComObject<IHTMLCurrentStyle> {
 public:
  explicit CurrentStyleObject(Element& e) : e_(&e) {}

// The two macros write one getter per property from its COM name and its CSS name. Which one fits
// depends on the interface's signature: the first hands out a plain BSTR, the second a VARIANT.
// They are undefined after the list because they serve this class only.
#define LV_CURRENT_TEXT(Name, css) \
  HRESULT get_##Name(BSTR* p) override { return Text(css, p); }
#define LV_CURRENT_VARIANT(Name, css) \
  HRESULT get_##Name(VARIANT* p) override { return Variant(css, p); }
  LV_CURRENT_VARIANT(width, u"width")
  LV_CURRENT_VARIANT(height, u"height")
  LV_CURRENT_TEXT(display, u"display")
  LV_CURRENT_TEXT(visibility, u"visibility")
  LV_CURRENT_TEXT(fontFamily, u"font-family")
  LV_CURRENT_VARIANT(fontSize, u"font-size")
  LV_CURRENT_VARIANT(fontWeight, u"font-weight")
  LV_CURRENT_TEXT(fontStyle, u"font-style")
  LV_CURRENT_VARIANT(color, u"color")
  LV_CURRENT_VARIANT(backgroundColor, u"background-color")
  LV_CURRENT_TEXT(textAlign, u"text-align")
  LV_CURRENT_VARIANT(borderTopWidth, u"border-top-width")
  LV_CURRENT_VARIANT(borderRightWidth, u"border-right-width")
  LV_CURRENT_VARIANT(borderBottomWidth, u"border-bottom-width")
  LV_CURRENT_VARIANT(borderLeftWidth, u"border-left-width")
  LV_CURRENT_TEXT(borderTopStyle, u"border-top-style")
  LV_CURRENT_VARIANT(borderTopColor, u"border-top-color")
  LV_CURRENT_VARIANT(paddingTop, u"padding-top")
  LV_CURRENT_VARIANT(paddingRight, u"padding-right")
  LV_CURRENT_VARIANT(paddingBottom, u"padding-bottom")
  LV_CURRENT_VARIANT(paddingLeft, u"padding-left")
#undef LV_CURRENT_TEXT
#undef LV_CURRENT_VARIANT

 private:
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLCurrentStyle
               ? static_cast<IHTMLCurrentStyle*>(this)
               : nullptr;
  }
  // False covers both a document without a layout and a property the layout does not answer.
  // Callers turn it into E_FAIL, unlike the geometry getters, which answer 0 in that case.
  bool Value(std::u16string_view css, std::u16string& value) {
    ILayoutProvider* layout = LayoutProviderOf(e_->OwnerDocument());
    return layout && layout->ComputedStyle(*e_, css, value);
  }
  // Inside this class the name hides the file's Text(BSTR) helper. The output is nulled before the
  // query, so a failing call leaves no stale pointer for the caller to free.
  HRESULT Text(std::u16string_view css, BSTR* p) {
    if (!p) return E_POINTER;
    *p = nullptr;
    std::u16string v;
    if (!Value(css, v)) return E_FAIL;
    return OutBstr(v, p);
  }
  // The value is text even for widths and colours: the VARIANT is always VT_BSTR on success and
  // stays VT_EMPTY on failure. The caller owns the string and frees it by clearing the VARIANT.
  HRESULT Variant(std::u16string_view css, VARIANT* p) {
    if (!p) return E_POINTER;
    platform::VariantInit(p);
    std::u16string v;
    if (!Value(css, v)) return E_FAIL;
    p->vt = VT_BSTR;
    p->bstrVal = platform::SysAllocStringLen(v.data(), UINT(v.size()));
    return S_OK;
  }
  // The reference keeps the element alive for as long as a caller holds the style object, since
  // each getter goes back to it.
  Ref<Element> e_;
};

// The getters and setters here keep nothing in the tear-off itself. They work on the element's
// attributes, its children, its binding or the layout, so two tear-offs of one element agree with
// each other.
class ElementImpl final : public ElementTearOff<IHTMLElement> {
 public:
  using ElementTearOff::ElementTearOff;
  // The value is converted before the element is touched, so a VARIANT that has no text form fails
  // with the old attribute intact. The flags argument is not used.
  HRESULT setAttribute(BSTR name, VARIANT value, LONG) override {
    if (View(name).empty()) return E_INVALIDARG;
    std::u16string text;
    if (!VariantText(value, text)) return DISP_E_TYPEMISMATCH;
    E().SetAttribute(View(name), std::move(text));
    return S_OK;
  }
  HRESULT getAttribute(BSTR name, LONG flags, VARIANT* value) override {
    if (!value) return E_POINTER;
    const Attr* a = Lookup(name, flags);
    if (a) return OutVariantText(a->Value(), value);
    // A missing attribute is reported as VT_NULL with S_OK, which lets a caller tell it from an
    // attribute that is present but empty.
    platform::VariantInit(value);
    value->vt = VT_NULL;
    return S_OK;
  }
  HRESULT removeAttribute(BSTR name, LONG flags, VARIANT_BOOL* success) override {
    const Attr* a = Lookup(name, flags);
    // Removal uses the name stored in the attribute found, not the caller's spelling, so the case
    // rule is applied once, in Lookup. The caller may pass null when it does not want the result.
    bool removed = a && E().RemoveAttribute(a->Name());
    return success ? OutBool(removed, success) : S_OK;
  }
  HRESULT put_className(BSTR v) override { return PutAttrText(E(), u"class", v); }
  HRESULT get_className(BSTR* p) override { return GetAttrText(E(), u"class", p); }
  HRESULT put_id(BSTR v) override { return PutAttrText(E(), u"id", v); }
  HRESULT get_id(BSTR* p) override { return GetAttrText(E(), u"id", p); }
  HRESULT get_tagName(BSTR* p) override { return OutBstr(E().TagName(), p); }
  HRESULT get_parentElement(IHTMLElement** p) override { return OutNodeAs(E().ParentElement(), IID_IHTMLElement, p); }
  HRESULT get_style(IHTMLStyle** p) override {
    if (!p) return E_POINTER;
    *p = StyleOf(E(), false);
    return S_OK;
  }
  HRESULT get_document(IDispatch** p) override { return OutNodeAs(&D(), IID_IDispatch, p); }
  HRESULT put_title(BSTR v) override { return PutAttrText(E(), u"title", v); }
  HRESULT get_title(BSTR* p) override { return GetAttrText(E(), u"title", p); }
  // The handler map owns one reference per entry, so the old handler is released before its entry
  // goes and the new one gets an AddRef. A value that is not a non-null VT_DISPATCH, such as
  // VT_NULL, just clears the handler. The key is lower case because DispatchEvent looks handlers
  // up by the lower-case event name.
  HRESULT put_onclick(VARIANT v) override {
    Binding& b = BindingOf(E());
    auto it = b.propertyHandlers.find(u"onclick");
    if (it != b.propertyHandlers.end()) {
      it->second->Release();
      b.propertyHandlers.erase(it);
    }
    if (v.vt == VT_DISPATCH && v.pdispVal) {
      v.pdispVal->AddRef();
      b.propertyHandlers[u"onclick"] = v.pdispVal;
    }
    return S_OK;
  }
  HRESULT get_onclick(VARIANT* p) override {
    if (!p) return E_POINTER;
    platform::VariantInit(p);
    Binding& b = BindingOf(E());
    auto it = b.propertyHandlers.find(u"onclick");
    if (it == b.propertyHandlers.end()) {
      p->vt = VT_NULL;
      return S_OK;
    }
    p->vt = VT_DISPATCH;
    p->pdispVal = it->second;
    // The VARIANT carries its own reference, which the caller gives back by clearing it; the map
    // keeps its own.
    p->pdispVal->AddRef();
    return S_OK;
  }
  HRESULT scrollIntoView(VARIANT) override { return S_OK; }
  HRESULT contains(IHTMLElement* child, VARIANT_BOOL* p) override {
    Node* n = NodeFromInterface(child);
    // An interface that leads to no node of this engine answers false instead of failing.
    return OutBool(n && E().Contains(n), p);
  }
  HRESULT get_sourceIndex(LONG* p) override { return OutLong(LONG(D().SourceIndex(E())), p); }
  HRESULT get_offsetLeft(LONG* p) override { return OutLong(OffsetBoxOf(E()).left, p); }
  HRESULT get_offsetTop(LONG* p) override { return OutLong(OffsetBoxOf(E()).top, p); }
  HRESULT get_offsetWidth(LONG* p) override { return OutLong(OffsetBoxOf(E()).width, p); }
  HRESULT get_offsetHeight(LONG* p) override { return OutLong(OffsetBoxOf(E()).height, p); }
  HRESULT get_offsetParent(IHTMLElement** p) override {
    Element* parent = nullptr;
    OffsetBoxOf(E(), &parent);
    return OutNodeAs(parent, IID_IHTMLElement, p);
  }
  // A void element can hold no content and is refused. The markup is parsed in the context of this
  // element's tag, and the old children go only after the new nodes exist.
  HRESULT put_innerHTML(BSTR v) override {
    if (IsVoidElement(E().Kind())) return E_INVALIDARG;
    std::vector<Ref<Node>> nodes = ParseFragment(D(), View(v), E().TagName());
    E().RemoveAllChildren();
    InsertParsed(E(), nullptr, nodes);
    return S_OK;
  }
  HRESULT get_innerHTML(BSTR* p) override { return OutBstr(InnerHtml(E()), p); }
  // The text goes in as one text node and is never parsed, so "<b>" shows up as these three
  // characters. An empty string leaves the element without children instead of with an empty text
  // node.
  HRESULT put_innerText(BSTR v) override {
    if (IsVoidElement(E().Kind())) return E_INVALIDARG;
    E().RemoveAllChildren();
    if (platform::SysStringLen(v)) E().AppendChild(*D().CreateText(Text(v)));
    return S_OK;
  }
  // As rendered when the document has a layout; the text content without one.
  HRESULT get_innerText(BSTR* p) override { return OutBstr(RenderedText(E()), p); }
  HRESULT get_outerText(BSTR* p) override { return OutBstr(RenderedText(E()), p); }
  HRESULT put_outerText(BSTR v) override {
    Node* parent = E().Parent();
    if (!parent) return E_INVALIDARG;
    // Taking the element out of its parent may drop the last reference to it, and this method
    // still runs on it. The reference holds it until the method returns. The new text is inserted
    // first because the element marks the place.
    Ref<Element> keep(&E());
    parent->InsertBefore(*D().CreateText(Text(v)), &E());
    E().Remove();
    return S_OK;
  }
  // The replacement is parsed in the parent's context, since that is where the nodes will live. An
  // element that is detached, or that sits directly under the document, cannot be replaced this
  // way. Empty markup yields no nodes and so just removes the element.
  HRESULT put_outerHTML(BSTR v) override {
    Node* parent = E().Parent();
    if (!parent || parent->Type() == NodeType::Document) return E_FAIL;
    Ref<Node> keep(&E());
    std::vector<Ref<Node>> nodes = ParseFragment(D(), View(v), ContextName(parent));
    // The new nodes go in while the element is still a child, because it serves as the insertion
    // point; only then is it removed.
    InsertParsed(*parent, &E(), nodes);
    parent->RemoveChild(E());
    return S_OK;
  }
  HRESULT get_outerHTML(BSTR* p) override { return OutBstr(OuterHtml(E()), p); }
  // Each position becomes a pair of the parent to insert into and the sibling to insert before.
  // For the p in "<div><p>a</p></div>", beforeBegin gives the div and the p, afterBegin the p and
  // its text, and beforeEnd the p and null. afterEnd gives the div and null here, as the p is the
  // last child.
  HRESULT insertAdjacentHTML(BSTR where, BSTR html) override {
    std::u16string_view w = View(where);
    Node* parent = E().Parent();
    Node* target;
    Node* before;
    if (EqualsNoCase(w, u"beforeBegin")) {
      target = parent, before = &E();
    } else if (EqualsNoCase(w, u"afterEnd")) {
      target = parent, before = E().NextSibling();
    } else if (EqualsNoCase(w, u"afterBegin")) {
      target = &E(), before = E().FirstChild();
    } else if (EqualsNoCase(w, u"beforeEnd")) {
      target = &E(), before = nullptr;
    } else {
      return E_INVALIDARG;
    }
    // The two outer positions need a parent that is an element or other container: a detached
    // element has none, and markup is not inserted beside the root element of the document.
    if (!target || target->Type() == NodeType::Document) return E_FAIL;
    std::vector<Ref<Node>> nodes = ParseFragment(D(), View(html), ContextName(target));
    InsertParsed(*target, before, nodes);
    return S_OK;
  }
  // This is a full dispatch, so the document's default action follows unless a handler sets the
  // return value to false. The outcome is not reported to the caller.
  HRESULT click() override {
    FireNamed(E(), u"onclick", nullptr);
    return S_OK;
  }
  HRESULT get_all(IDispatch** p) override {
    if (!p) return E_POINTER;
    *p = NewElementCollection(E(), AllDescendants);
    return S_OK;
  }
  HRESULT get_children(IDispatch** p) override {
    if (!p) return E_POINTER;
    *p = NewElementCollection(E(), [](Node& root, std::vector<Element*>& out) {
      for (const auto& c : root.Children())
        if (auto* e = As<Element>(c.get())) out.push_back(e);
    });
    return S_OK;
  }

 private:
  // Flag 1: the name must match the stored (lower-case) name exactly.
  const Attr* Lookup(BSTR name, LONG flags) const {
    const Attr* a = E().GetAttributeNode(View(name));
    if (a && (flags & 1) && a->Name() != View(name)) return nullptr;
    return a;
  }
};

class Element2Impl final : public ElementTearOff<IHTMLElement2> {
 public:
  using ElementTearOff::ElementTearOff;
  HRESULT get_runtimeStyle(IHTMLStyle** p) override {
    if (!p) return E_POINTER;
    *p = StyleOf(E(), true);
    return S_OK;
  }
  HRESULT focus() override { return Focus(E()); }
  HRESULT blur() override { return Blur(E()); }
  HRESULT get_clientHeight(LONG* p) override { return OutLong(BoxOf(E(), &ILayoutProvider::ClientBox).height, p); }
  HRESULT get_clientWidth(LONG* p) override { return OutLong(BoxOf(E(), &ILayoutProvider::ClientBox).width, p); }
  HRESULT get_clientTop(LONG* p) override { return OutLong(BoxOf(E(), &ILayoutProvider::ClientBox).top, p); }
  HRESULT get_clientLeft(LONG* p) override { return OutLong(BoxOf(E(), &ILayoutProvider::ClientBox).left, p); }
  // The check of the name and the storing are done by the shared AttachEvent, which takes the
  // listener list as an argument so that the same rules can serve lists other than an element's.
  HRESULT attachEvent(BSTR event, IDispatch* handler, VARIANT_BOOL* result) override {
    Binding& b = BindingOf(E());
    return AttachEvent(b.listeners, b, event, handler, result);
  }
  // Detaching a handler that was not attached is not reported as an error.
  HRESULT detachEvent(BSTR event, IDispatch* handler) override {
    Binding& b = BindingOf(E());
    b.RemoveListener(b.listeners, View(event), handler);
    return S_OK;
  }
  HRESULT put_scrollTop(LONG v) override { return PutScroll(E(), nullptr, &v); }
  HRESULT get_scrollTop(LONG* p) override { return OutLong(BoxOf(E(), &ILayoutProvider::ScrollBox).top, p); }
  HRESULT put_scrollLeft(LONG v) override { return PutScroll(E(), &v, nullptr); }
  HRESULT get_scrollLeft(LONG* p) override { return OutLong(BoxOf(E(), &ILayoutProvider::ScrollBox).left, p); }
  HRESULT get_scrollHeight(LONG* p) override { return OutLong(BoxOf(E(), &ILayoutProvider::ScrollBox).height, p); }
  HRESULT get_scrollWidth(LONG* p) override { return OutLong(BoxOf(E(), &ILayoutProvider::ScrollBox).width, p); }
  HRESULT getElementsByTagName(BSTR name, IHTMLElementCollection** p) override {
    if (!p) return E_POINTER;
    // The name is copied because the lambda outlives this call inside the collection, while the
    // view points into the caller's BSTR.
    std::u16string tag(View(name));
    *p = NewElementCollection(E(), [tag](Node& root, std::vector<Element*>& out) { DescendantsByTag(root, tag, out); });
    return S_OK;
  }
  HRESULT addBehavior(BSTR url, VARIANT* factory, LONG* cookie) override {
    return AddBehavior(E(), url, factory, cookie);
  }
  HRESULT removeBehavior(LONG cookie, VARIANT_BOOL* result) override { return RemoveBehavior(E(), cookie, result); }
  HRESULT createControlRange(IDispatch** range) override { return NewControlRange(D(), range); }
  HRESULT get_currentStyle(IHTMLCurrentStyle** p) override {
    if (!p) return E_POINTER;
    *p = new CurrentStyleObject(E());
    (*p)->AddRef();
    return S_OK;
  }
  HRESULT getBoundingClientRect(IHTMLRect** p) override {
    if (!p) return E_POINTER;
    *p = new RectObject(BoxOf(E(), &ILayoutProvider::BoundingBox));
    (*p)->AddRef();
    return S_OK;
  }
};

class Element3Impl final : public ElementTearOff<IHTMLElement3> {
 public:
  using ElementTearOff::ElementTearOff;
  // Accepted words are stored in lower case whatever the caller's spelling, so "TRUE" is kept as
  // "true". "inherit" is expressed by having no attribute, and anything else is refused without a
  // change.
  HRESULT put_contentEditable(BSTR v) override {
    std::u16string_view s = View(v);
    if (EqualsNoCase(s, u"true"))
      E().SetAttribute(u"contenteditable", u"true");
    else if (EqualsNoCase(s, u"false"))
      E().SetAttribute(u"contenteditable", u"false");
    else if (EqualsNoCase(s, u"inherit"))
      E().RemoveAttribute(u"contenteditable");
    else
      return E_INVALIDARG;
    return S_OK;
  }
  // Reports the element's own setting only, reading an empty value as "true" and an unknown one as
  // "inherit", in line with ContentEditable. Whether the element can in fact be edited is answered
  // by get_isContentEditable.
  HRESULT get_contentEditable(BSTR* p) override {
    const std::u16string* v = E().GetAttribute(u"contenteditable");
    if (v && (v->empty() || EqualsNoCase(*v, u"true"))) return OutBstr(u"true", p);
    if (v && EqualsNoCase(*v, u"false")) return OutBstr(u"false", p);
    return OutBstr(u"inherit", p);
  }
  HRESULT get_isContentEditable(VARIANT_BOOL* p) override { return OutBool(ContentEditable(E()), p); }
  HRESULT put_disabled(VARIANT_BOOL v) override { return PutAttrFlag(E(), u"disabled", v); }
  HRESULT get_disabled(VARIANT_BOOL* p) override { return GetAttrFlag(E(), u"disabled", p); }
  // A disabled ancestor disables the element too, and the mere presence of the attribute counts,
  // whatever its value. get_disabled looks at the element alone.
  HRESULT get_isDisabled(VARIANT_BOOL* p) override {
    for (const Element* e = &E(); e; e = e->ParentElement())
      if (e->HasAttribute(u"disabled")) return OutBool(true, p);
    return OutBool(false, p);
  }
  HRESULT fireEvent(BSTR event, VARIANT* eventObject, VARIANT_BOOL* cancelled) override {
    // Despite the parameter's name, the result is true when the event was not cancelled, and false
    // once a handler has set the return value to false.
    bool go = FireNamed(E(), View(event), eventObject);
    return cancelled ? OutBool(go, cancelled) : S_OK;
  }
};

class Element4Impl final : public ElementTearOff<IHTMLElement4> {
 public:
  using ElementTearOff::ElementTearOff;
  HRESULT getAttributeNode(BSTR name, IHTMLDOMAttribute** p) override {
    return OutNodeAs(E().GetAttributeNode(View(name)), IID_IHTMLDOMAttribute, p);
  }
  HRESULT setAttributeNode(IHTMLDOMAttribute* node, IHTMLDOMAttribute** replaced) override {
    return AttachAttributeNode(E(), node, replaced);
  }
  HRESULT removeAttributeNode(IHTMLDOMAttribute* node, IHTMLDOMAttribute** removed) override {
    Attr* a = As<Attr>(NodeFromInterface(node));
    // Ownership is checked here because DetachAttributeNode takes it for granted. An attribute of
    // another element is refused and stays where it is.
    if (!a || a->OwnerElement() != &E()) {
      if (removed) *removed = nullptr;
      return E_INVALIDARG;
    }
    return DetachAttributeNode(E(), a, removed);
  }
};

class ControlImpl final : public ElementTearOff<IHTMLControlElement> {
 public:
  using ElementTearOff::ElementTearOff;
  HRESULT put_tabIndex(SHORT v) override { return PutAttrLong(E(), u"tabindex", v); }
  // The attribute is read as a LONG with 0 for a missing value and then narrowed to the SHORT this
  // interface uses.
  HRESULT get_tabIndex(SHORT* p) override {
    LONG v;
    GetAttrLong(E(), u"tabindex", 0, &v);
    if (!p) return E_POINTER;
    *p = SHORT(v);
    return S_OK;
  }
  HRESULT focus() override { return Focus(E()); }
  HRESULT blur() override { return Blur(E()); }
  HRESULT get_clientHeight(LONG* p) override { return OutLong(BoxOf(E(), &ILayoutProvider::ClientBox).height, p); }
  HRESULT get_clientWidth(LONG* p) override { return OutLong(BoxOf(E(), &ILayoutProvider::ClientBox).width, p); }
};

class BodyImpl final : public ElementTearOff<IHTMLBodyElement> {
 public:
  using ElementTearOff::ElementTearOff;
  HRESULT put_background(BSTR v) override { return PutAttrText(E(), u"background", v); }
  HRESULT get_background(BSTR* p) override { return GetAttrText(E(), u"background", p); }
  HRESULT put_bgColor(VARIANT v) override { return PutAttrVariant(E(), u"bgcolor", v, true); }
  HRESULT get_bgColor(VARIANT* p) override { return GetAttrVariant(E(), u"bgcolor", p); }
  HRESULT put_scroll(BSTR v) override { return PutAttrText(E(), u"scroll", v); }
  HRESULT get_scroll(BSTR* p) override { return GetAttrText(E(), u"scroll", p); }
  // The body element itself is the scope, so the range covers the text of the body.
  HRESULT createTextRange(IHTMLTxtRange** range) override { return NewTextRange(E(), range); }
};

class ParaImpl final : public ElementTearOff<IHTMLParaElement> {
 public:
  using ElementTearOff::ElementTearOff;
  HRESULT put_align(BSTR v) override { return PutAttrText(E(), u"align", v); }
  HRESULT get_align(BSTR* p) override { return GetAttrText(E(), u"align", p); }
};

}  // namespace

// The name needs the "on" prefix and at least one more character: "onclick" passes, while "click"
// and "on" are refused. The result is set to false first, so it is defined on the failing path
// too.
HRESULT AttachEvent(std::vector<Listener>& list, Binding& b, BSTR event, IDispatch* handler, VARIANT_BOOL* result) {
  if (result) *result = VARIANT_FALSE;
  std::u16string_view name = View(event);
  if (!handler || name.size() < 3 || !EqualsNoCase(name.substr(0, 2), u"on")) return E_INVALIDARG;
  b.AddListener(list, name, handler);
  if (result) *result = VARIANT_TRUE;
  return S_OK;
}

HRESULT AttachAttributeNode(Element& e, IHTMLDOMAttribute* node, IHTMLDOMAttribute** replaced) {
  if (replaced) *replaced = nullptr;
  Attr* a = As<Attr>(NodeFromInterface(node));
  if (!a) return E_INVALIDARG;
  // The returned attribute is null both when nothing was replaced and when the node was refused,
  // so success is told by this flag.
  bool ok = false;
  Ref<Attr> old = e.SetAttributeNode(*a, &ok);
  if (!ok) return E_INVALIDARG;
  return replaced ? OutNodeAs(old.get(), IID_IHTMLDOMAttribute, replaced) : S_OK;
}

HRESULT DetachAttributeNode(Element& e, Attr* attr, IHTMLDOMAttribute** removed) {
  if (removed) *removed = nullptr;
  // The element may hold the last reference to the attribute. Without this one it could be gone
  // before it is wrapped for the caller. The attribute has to belong to the element already.
  Ref<Attr> keep(attr);
  e.RemoveAttributeNode(*attr);
  return removed ? OutNodeAs(attr, IID_IHTMLDOMAttribute, removed) : S_OK;
}

// Any slot not named here gets the paragraph interface, so a new slot needs its own case. The
// object is returned without an AddRef, which leaves taking the first reference to the caller.
IDispatch* MakeElementTearOff(Slot slot, Element& e) {
  switch (slot) {
    case kElement: return new ElementImpl(e);
    case kElement2: return new Element2Impl(e);
    case kElement3: return new Element3Impl(e);
    case kElement4: return new Element4Impl(e);
    case kControl: return new ControlImpl(e);
    case kBody: return new BodyImpl(e);
    default: return new ParaImpl(e);
  }
}

}  // namespace html::detail
