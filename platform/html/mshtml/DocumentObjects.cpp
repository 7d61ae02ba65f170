// The document's interfaces (IHTMLDocument2 to 5) and its window (IHTMLWindow2 and 3).
#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/ComSupport.h"
#include "platform/html/mshtml/EditSupport.h"

namespace html::detail {

HRESULT NewEventObject(VARIANT* from, IHTMLEventObj** p);

class WindowObject final : public ComObject<IHTMLWindow2, IHTMLWindow3> {
 public:
  explicit WindowObject(Document& doc) : doc_(&doc) {}
  ~WindowObject() override { BindingOf(*doc_).Doc().window = nullptr; }

  HRESULT get_document(IHTMLDocument2** p) override { return OutNodeAs(doc_.get(), IID_IHTMLDocument2, p); }
  HRESULT get_event(IHTMLEventObj** p) override { return OutInterface(BindingOf(*doc_).Doc().currentEvent, p); }
  HRESULT focus() override { return S_OK; }
  HRESULT blur() override { return S_OK; }
  HRESULT get_screenLeft(LONG* p) override { return OutLong(ScreenOrigin().first, p); }
  HRESULT get_screenTop(LONG* p) override { return OutLong(ScreenOrigin().second, p); }
  HRESULT attachEvent(BSTR event, IDispatch* handler, VARIANT_BOOL* result) override {
    Binding& b = BindingOf(*doc_);
    return AttachEvent(b.Doc().windowListeners, b, event, handler, result);
  }
  HRESULT detachEvent(BSTR event, IDispatch* handler) override {
    Binding& b = BindingOf(*doc_);
    b.RemoveListener(b.Doc().windowListeners, View(event), handler);
    return S_OK;
  }

 private:
  std::pair<int, int> ScreenOrigin() const {
    int x = 0, y = 0;
    ScreenOriginOf(*doc_, x, y);
    return {x, y};
  }
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLWindow2)
      return static_cast<IHTMLWindow2*>(this);
    if (riid == IID_IHTMLWindow3) return static_cast<IHTMLWindow3*>(this);
    return nullptr;
  }
  Ref<Document> doc_;
};

IHTMLWindow2* WindowOf(Document& doc) {
  Binding& b = BindingOf(doc);
  if (!b.Doc().window) b.Doc().window = new WindowObject(doc);
  IHTMLWindow2* w = b.Doc().window;
  w->AddRef();
  return w;
}

namespace {

template <class I>
class DocumentTearOff : public TearOff<I> {
 public:
  explicit DocumentTearOff(Node& n) : TearOff<I>(n) {}

 protected:
  Document& D() const { return static_cast<Document&>(this->node_); }
};

HRESULT OutTagCollection(Document& d, std::u16string tag, IHTMLElementCollection** p) {
  if (!p) return E_POINTER;
  *p = NewElementCollection(d, [tag](Node& root, std::vector<Element*>& out) { DescendantsByTag(root, tag, out); });
  return S_OK;
}

// Tag names are letters, digits, '-', '_' and one ':' of a prefix.
bool ValidTagName(std::u16string_view name) {
  if (name.empty()) return false;
  for (char16_t c : name)
    if (!(platform::IsAsciiAlnum(c) || c == u'-' || c == u'_' || c == u':')) return false;
  return true;
}

Element* TitleElement(Document& d) {
  Element* head = d.Head();
  if (!head) return nullptr;
  for (const auto& c : head->Children())
    if (auto* e = As<Element>(c.get()); e && e->Is(Tag::Title)) return e;
  return nullptr;
}

class FramesCollection final : public ComObject<IHTMLFramesCollection2> {
 public:
  explicit FramesCollection(Document& doc) : doc_(&doc) {}
  HRESULT get_length(LONG* p) override { return OutLong(LONG(FramesOf(*doc_).size()), p); }
  HRESULT item(VARIANT* index, VARIANT* result) override {
    if (!result) return E_POINTER;
    platform::VariantInit(result);
    if (!index) return E_INVALIDARG;
    auto frames = FramesOf(*doc_);
    Document* found = nullptr;
    std::u16string name;
    if (index->vt == VT_BSTR) {
      name.assign(View(index->bstrVal));
      for (auto& [element, page] : frames) {
        const std::u16string* n = element->GetAttribute(u"name");
        const std::u16string* id = element->GetAttribute(u"id");
        if ((n && *n == name) || (id && *id == name)) {
          found = page;
          break;
        }
      }
    } else {
      long i = -1;
      VARIANT n;
      platform::VariantInit(&n);
      if (platform::VariantChangeType(&n, index, 0, VT_I4) == S_OK) i = n.lVal;
      if (i >= 0 && size_t(i) < frames.size()) found = frames[size_t(i)].second;
    }
    if (!found) return S_FALSE;
    result->vt = VT_DISPATCH;
    result->pdispVal = WindowOf(*found);
    return S_OK;
  }

 private:
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLFramesCollection2
               ? static_cast<IHTMLFramesCollection2*>(this)
               : nullptr;
  }
  Ref<Document> doc_;
};

class Document2Impl final : public DocumentTearOff<IHTMLDocument2> {
 public:
  using DocumentTearOff::DocumentTearOff;
  HRESULT get_Script(IDispatch** p) override { return OutInterface(BindingOf(D()).Doc().script, p); }
  HRESULT get_all(IHTMLElementCollection** p) override {
    if (!p) return E_POINTER;
    *p = NewElementCollection(D(), AllDescendants);
    return S_OK;
  }
  HRESULT get_body(IHTMLElement** p) override { return OutNodeAs(D().Body(), IID_IHTMLElement, p); }
  HRESULT get_activeElement(IHTMLElement** p) override {
    Element* active = BindingOf(D()).Doc().activeElement.get();
    if (!active || !D().Contains(active)) active = D().Body();
    return OutNodeAs(active, IID_IHTMLElement, p);
  }
  HRESULT get_images(IHTMLElementCollection** p) override { return OutTagCollection(D(), u"IMG", p); }
  HRESULT get_scripts(IHTMLElementCollection** p) override { return OutTagCollection(D(), u"SCRIPT", p); }
  HRESULT get_frames(IHTMLFramesCollection2** p) override {
    return OutInterface<IHTMLFramesCollection2>(new FramesCollection(D()), p);
  }
  HRESULT put_designMode(BSTR v) override {
    std::u16string_view s = View(v);
    if (EqualsNoCase(s, u"on"))
      D().SetDesignMode(true);
    else if (EqualsNoCase(s, u"off") || EqualsNoCase(s, u"inherit"))
      D().SetDesignMode(false);
    else
      return E_INVALIDARG;
    return S_OK;
  }
  HRESULT get_designMode(BSTR* p) override { return OutBstr(D().DesignMode() ? u"On" : u"Off", p); }
  HRESULT get_readyState(BSTR* p) override { return OutBstr(u"complete", p); }
  HRESULT put_title(BSTR v) override {
    Element* title = TitleElement(D());
    if (!title) {
      Element* head = D().Head();
      if (!head) return E_FAIL;
      Ref<Element> fresh = D().CreateElement(u"TITLE");
      head->AppendChild(*fresh);
      title = fresh.get();
    }
    title->RemoveAllChildren();
    if (platform::SysStringLen(v)) title->AppendChild(*D().CreateText(std::u16string(View(v))));
    return S_OK;
  }
  HRESULT get_title(BSTR* p) override {
    Element* title = TitleElement(D());
    return OutBstr(title ? title->TextContent() : std::u16string(), p);
  }
  HRESULT put_charset(BSTR v) override {
    BindingOf(D()).Doc().charset = std::u16string(View(v));
    return S_OK;
  }
  HRESULT get_charset(BSTR* p) override { return OutBstr(BindingOf(D()).Doc().charset, p); }
  HRESULT get_parentWindow(IHTMLWindow2** p) override {
    if (!p) return E_POINTER;
    *p = WindowOf(D());
    return S_OK;
  }
  HRESULT createElement(BSTR tag, IHTMLElement** p) override {
    if (!p) return E_POINTER;
    *p = nullptr;
    if (!ValidTagName(View(tag))) return E_INVALIDARG;
    Ref<Element> e = D().CreateElement(View(tag));
    return OutNodeAs(e.get(), IID_IHTMLElement, p);
  }
  HRESULT elementFromPoint(LONG x, LONG y, IHTMLElement** p) override {
    ILayoutProvider* layout = LayoutProviderOf(D());
    return OutNodeAs(layout ? layout->ElementFromPoint(x, y) : nullptr, IID_IHTMLElement, p);
  }
  HRESULT get_selection(IHTMLSelectionObject** p) override { return SelectionObjectOf(D(), p); }
};

class Document3Impl final : public DocumentTearOff<IHTMLDocument3> {
 public:
  using DocumentTearOff::DocumentTearOff;
  HRESULT get_documentElement(IHTMLElement** p) override {
    return OutNodeAs(D().DocumentElement(), IID_IHTMLElement, p);
  }
  HRESULT attachEvent(BSTR event, IDispatch* handler, VARIANT_BOOL* result) override {
    Binding& b = BindingOf(D());
    return AttachEvent(b.listeners, b, event, handler, result);
  }
  HRESULT detachEvent(BSTR event, IDispatch* handler) override {
    Binding& b = BindingOf(D());
    b.RemoveListener(b.listeners, View(event), handler);
    return S_OK;
  }
  HRESULT createTextNode(BSTR text, IHTMLDOMNode** p) override {
    if (!p) return E_POINTER;
    Ref<Text> t = D().CreateText(std::u16string(text, platform::SysStringLen(text)));
    return OutNodeAs(t.get(), IID_IHTMLDOMNode, p);
  }
  HRESULT getElementsByName(BSTR name, IHTMLElementCollection** p) override {
    if (!p) return E_POINTER;
    std::u16string n(View(name));
    *p = NewElementCollection(D(), [n](Node& root, std::vector<Element*>& out) {
      for (Element* e : static_cast<Document&>(root).AllElements())
        if (const std::u16string* v = e->GetAttribute(u"name"); v && *v == n) out.push_back(e);
    });
    return S_OK;
  }
  HRESULT getElementById(BSTR id, IHTMLElement** p) override {
    return OutNodeAs(D().FindById(View(id)), IID_IHTMLElement, p);
  }
  HRESULT getElementsByTagName(BSTR name, IHTMLElementCollection** p) override {
    return OutTagCollection(D(), std::u16string(View(name)), p);
  }
};

class NamespaceObject final : public ComObject<IHTMLNamespace> {
 public:
  NamespaceObject(std::u16string name, std::u16string urn) : name_(std::move(name)), urn_(std::move(urn)) {}
  HRESULT get_name(BSTR* p) override { return OutBstr(name_, p); }
  HRESULT get_urn(BSTR* p) override { return OutBstr(urn_, p); }
  const std::u16string& Name() const { return name_; }

 private:
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLNamespace)
      return static_cast<IHTMLNamespace*>(this);
    return nullptr;
  }
  std::u16string name_, urn_;
};

// The value of `key="value"` (or key=value) in an instruction's text; empty when absent.
std::u16string InstructionValue(std::u16string_view text, std::u16string_view key) {
  std::u16string lower = AsciiLower(text);
  size_t at = lower.find(std::u16string(key) + u"=");
  if (at == std::u16string::npos) return {};
  size_t i = at + key.size() + 1;
  char16_t quote = i < text.size() && (text[i] == u'"' || text[i] == u'\'') ? text[i++] : 0;
  size_t end = i;
  while (end < text.size() &&
         (quote ? text[end] != quote : text[end] != u' ' && text[end] != u'>' && text[end] != u'/'))
    ++end;
  return std::u16string(text.substr(i, end - i));
}

class NamespaceCollection final : public ComObject<IHTMLNamespaceCollection> {
 public:
  explicit NamespaceCollection(Document& d) {
    if (Element* root = d.DocumentElement())
      for (const auto& a : root->Attributes())
        if (a->Name().size() > 6 && a->Name().compare(0, 6, u"xmlns:") == 0) Add(a->Name().substr(6), a->Value());
    // gumbo keeps "<?import namespace="v" implementation="#default#VML" ?>" as a comment.
    ForEachDescendant(d, [&](const Node& n) {
      if (n.Type() != NodeType::Comment) return;
      std::u16string_view text = static_cast<const Comment&>(n).Data();
      if (text.size() < 7 || !EqualsNoCase(text.substr(0, 7), u"?import")) return;
      std::u16string name = InstructionValue(text, u"namespace");
      if (!name.empty()) Add(name, InstructionValue(text, u"urn"));
    });
  }
  ~NamespaceCollection() override {
    for (auto* n : items_) n->Release();
  }
  HRESULT get_length(LONG* p) override { return OutLong(LONG(items_.size()), p); }
  HRESULT item(VARIANT index, IDispatch** p) override {
    if (!p) return E_POINTER;
    *p = nullptr;
    NamespaceObject* found = nullptr;
    if (index.vt == VT_I4 || index.vt == VT_INT) {
      if (index.lVal >= 0 && size_t(index.lVal) < items_.size()) found = items_[index.lVal];
    } else if (index.vt == VT_BSTR) {
      std::u16string_view name(index.bstrVal, platform::SysStringLen(index.bstrVal));
      for (auto* n : items_)
        if (EqualsNoCase(n->Name(), name)) found = n;
    } else {
      return E_INVALIDARG;
    }
    return found ? found->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(p)) : E_INVALIDARG;
  }

 private:
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLNamespaceCollection)
      return static_cast<IHTMLNamespaceCollection*>(this);
    return nullptr;
  }
  void Add(std::u16string name, std::u16string urn) {
    for (auto* n : items_)
      if (EqualsNoCase(n->Name(), name)) return;
    auto* n = new NamespaceObject(std::move(name), std::move(urn));
    n->AddRef();
    items_.push_back(n);
  }
  std::vector<NamespaceObject*> items_;
};

class Document4Impl final : public DocumentTearOff<IHTMLDocument4> {
 public:
  using DocumentTearOff::DocumentTearOff;
  HRESULT get_namespaces(IDispatch** p) override {
    if (!p) return E_POINTER;
    auto* c = new NamespaceCollection(D());
    return c->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(p));
  }
  HRESULT focus() override { return S_OK; }
  HRESULT hasFocus(VARIANT_BOOL* p) override { return OutBool(false, p); }
  HRESULT createEventObject(VARIANT* from, IHTMLEventObj** p) override { return NewEventObject(from, p); }
  HRESULT fireEvent(BSTR event, VARIANT* eventObject, VARIANT_BOOL* cancelled) override {
    bool go = FireNamed(D(), View(event), eventObject);
    return cancelled ? OutBool(go, cancelled) : S_OK;
  }
};

class Document5Impl final : public DocumentTearOff<IHTMLDocument5> {
 public:
  using DocumentTearOff::DocumentTearOff;
  HRESULT createAttribute(BSTR name, IHTMLDOMAttribute** p) override {
    if (!p) return E_POINTER;
    *p = nullptr;
    if (View(name).empty()) return E_INVALIDARG;
    Ref<Attr> a = D().CreateAttribute(View(name));
    return OutNodeAs(a.get(), IID_IHTMLDOMAttribute, p);
  }
  HRESULT createComment(BSTR data, IHTMLDOMNode** p) override {
    if (!p) return E_POINTER;
    Ref<Comment> c = D().CreateComment(std::u16string(data, platform::SysStringLen(data)));
    return OutNodeAs(c.get(), IID_IHTMLDOMNode, p);
  }
  HRESULT get_compatMode(BSTR* p) override { return OutBstr(u"CSS1Compat", p); }
};

}  // namespace

IDispatch* MakeDocumentTearOff(Slot slot, Document& d) {
  switch (slot) {
    case kDocument2: return new Document2Impl(d);
    case kDocument3: return new Document3Impl(d);
    case kDocument4: return new Document4Impl(d);
    default: return new Document5Impl(d);
  }
}

}  // namespace html::detail
