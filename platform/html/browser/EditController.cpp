#include "platform/html/browser/EditController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/base/Ascii.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/CaretMoves.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/html/dom/Editing.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/dom/Style.h"
#include "platform/html/mshtml/EditSupport.h"

namespace html::browser {

using detail::BindingOf;
using detail::EditOf;
using platform::ComPtr;

namespace {

constexpr WORD VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21,
               VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
               VK_DOWN = 0x28, VK_DELETE = 0x2E;
// How far the mouse moves with the button held before a press on a control becomes a drag.
constexpr int kDragThreshold = 4;
// Controls are never made smaller than this by the browser's own resizing.
constexpr LONG kMinControlSize = 1;

bool Has(unsigned modifiers, unsigned m) { return (modifiers & m) != 0; }

std::u16string AttrOf(const Element& e, std::u16string_view name) {
  const std::u16string* v = e.GetAttribute(name);
  return v ? *v : std::u16string();
}

bool TypeIs(const Element& e, std::u16string_view type) {
  return e.Is(Tag::Input) && platform::EqualsNoCaseAscii(AttrOf(e, u"type"), type);
}

bool IsFormControl(const Element& e) {
  return e.Is(Tag::Input) || e.Is(Tag::Select) || e.Is(Tag::TextArea) || e.Is(Tag::Button);
}

bool IsDropDown(const Element& e) {
  if (!e.Is(Tag::Select) || e.HasAttribute(u"multiple")) return false;
  return detail::ParseLong(AttrOf(e, u"size"), 1) <= 1;
}

// The elements inside `root` (the document: all of them), in source order.
template <class F>
void EachElementIn(Node& root, F&& f) {
  std::vector<Element*> all = root.OwnerDocument().AllElements();  // a handler may change the tree
  for (Element* e : all)
    if (&root != e && root.Contains(e)) f(*e);
}

std::vector<Element*> OptionsOf(Element& select) {
  std::vector<Element*> out;
  EachElementIn(select, [&](Element& e) {
    if (e.Is(Tag::Option)) out.push_back(&e);
  });
  return out;
}

// The index of the selected option (the first marked; a drop-down without one shows its
// first), -1 for none.
int SelectedIndex(Element& select) {
  auto options = OptionsOf(select);
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i]->HasAttribute(u"selected")) return int(i);
  return options.empty() || select.HasAttribute(u"multiple") ? -1 : 0;
}

void SelectOption(Element& select, int index, bool add) {
  auto options = OptionsOf(select);
  for (size_t i = 0; i < options.size(); ++i) {
    bool on = int(i) == index ? (add ? !options[i]->HasAttribute(u"selected") : true)
                              : add && options[i]->HasAttribute(u"selected");
    if (on && !options[i]->HasAttribute(u"selected")) options[i]->SetAttribute(u"selected", std::u16string());
    if (!on && options[i]->HasAttribute(u"selected")) options[i]->RemoveAttribute(u"selected");
  }
}

std::u16string SelectionState(Element& select) {
  std::u16string state;
  for (Element* o : OptionsOf(select)) state.push_back(o->HasAttribute(u"selected") ? u'1' : u'0');
  return state;
}

bool Disabled(const Element& e) { return e.HasAttribute(u"disabled"); }

// The element that takes the focus for a press on `e`: a form control, a link, an element
// with a tab index, or the outermost content-editable element around it.
Element* FocusableOf(Element* e) {
  Element* editable = nullptr;
  for (Element* p = e; p; p = p->ParentElement()) {
    if (IsFormControl(*p)) return Disabled(*p) || TypeIs(*p, u"hidden") ? nullptr : p;
    if ((p->Is(Tag::A) && p->HasAttribute(u"href")) || p->HasAttribute(u"tabindex")) return p;
    if (const std::u16string* v = p->GetAttribute(u"contenteditable"))
      if (v->empty() || platform::EqualsNoCaseAscii(*v, u"true")) editable = p;
  }
  return editable;
}

// The block around a point that Enter splits and Backspace joins: not the body, a cell,
// a table part or a form.
Element* BlockOf(Node* n, Node* scope) {
  for (; n && n != scope; n = n->Parent()) {
    Element* e = As<Element>(n);
    if (!e || !IsBlockElement(*e)) continue;
    switch (e->Kind()) {
      case Tag::Body: case Tag::Td: case Tag::Th: case Tag::Tr: case Tag::Table: case Tag::Form:
      case Tag::Ul: case Tag::Ol: case Tag::Hr:
        return nullptr;
      default:
        return e;
    }
  }
  return nullptr;
}

// Splits the tree at `at` up to and including `block`: the content after the point moves
// into copies of its ancestors, the copy of the block placed after it. Returns that copy.
Element* SplitBlock(Point at, Element& block) {
  Document& doc = block.OwnerDocument();
  Node* parent = at.node;
  Ref<Node> after;
  if (Text* t = As<Text>(at.node)) {
    parent = t->Parent();
    size_t off = size_t(std::max(at.offset, 0));
    if (off == 0) {
      after = t;
    } else if (off >= t->Data().size()) {
      after = t->NextSibling();
    } else {
      Ref<Text> tail = doc.CreateText(t->Data().substr(off));
      t->ReplaceData(off, t->Data().size() - off, u"");
      parent->InsertBefore(*tail, t->NextSibling());
      after = tail;
    }
  } else if (size_t(at.offset) < parent->Children().size()) {
    after = parent->Children()[size_t(at.offset)];
  }
  while (parent && parent->Parent()) {
    Ref<Node> copy = parent->Clone(false);
    if (Element* ce = As<Element>(copy.get())) ce->RemoveAttribute(u"id");  // ids stay unique
    parent->Parent()->InsertBefore(*copy, parent->NextSibling());
    for (Ref<Node> n = after; n;) {
      Ref<Node> next = n->NextSibling();
      copy->AppendChild(*n);
      n = next;
    }
    if (parent == &block) return As<Element>(copy.get());
    after = copy;
    parent = parent->Parent();
  }
  return nullptr;
}

double ParseZoom(std::u16string_view v) {
  std::string s = platform::ToUtf8(v);
  char* end = nullptr;
  double z = std::strtod(s.c_str(), &end);
  if (!end || end == s.c_str() || !(z > 0)) return 1;
  if (*end == '%') z /= 100;
  return std::clamp(z, 0.05, 20.0);
}

// The data of one drag, as its events' dataTransfer (IHTMLDataTransfer) and, through its
// service provider, the dragged data object.
class DataTransfer final : public detail::ComObject<IHTMLDataTransfer, IServiceProvider> {
 public:
  DataTransfer(IDataObject* data, DropFormats formats) : data_(data), formats_(formats) {}

  HRESULT setData(BSTR format, VARIANT* data, VARIANT_BOOL* done) override {
    std::u16string key = Key(format), text;
    bool ok = !key.empty() && data && detail::VariantText(*data, text);
    if (ok) values_[key] = text;
    return detail::OutBool(ok, done) == E_POINTER && done ? E_POINTER : S_OK;
  }
  HRESULT getData(BSTR format, VARIANT* out) override {
    if (!out) return E_POINTER;
    platform::VariantInit(out);
    std::u16string text;
    if (Read(Key(format), text)) return detail::OutVariantText(text, out);
    out->vt = VT_NULL;
    return S_OK;
  }
  HRESULT clearData(BSTR format, VARIANT_BOOL* done) override {
    std::u16string key = Key(format);
    if (key.empty()) values_.clear();
    else values_.erase(key);
    if (done) *done = VARIANT_TRUE;
    return S_OK;
  }
  HRESULT put_dropEffect(BSTR v) override {
    dropEffect_ = platform::AsciiLower(detail::View(v));
    return S_OK;
  }
  HRESULT get_dropEffect(BSTR* p) override { return detail::OutBstr(dropEffect_, p); }
  HRESULT put_effectAllowed(BSTR v) override {
    effectAllowed_ = platform::AsciiLower(detail::View(v));
    return S_OK;
  }
  HRESULT get_effectAllowed(BSTR* p) override { return detail::OutBstr(effectAllowed_, p); }
  HRESULT QueryService(REFGUID service, REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (service != IID_IDataObject) return E_NOINTERFACE;
    IDataObject* data = Data();
    return data ? data->QueryInterface(riid, object) : E_NOINTERFACE;
  }

  // The dragged data object: the one given, else one made of the values set in the page.
  IDataObject* Data() {
    if (data_) return data_.get();
    auto text = values_.find(u"text");
    if (text == values_.end()) return nullptr;
    made_ = ComPtr<IDataObject>::Adopt(
        platform::CreateMemoryDataObject({{formats_.unicodeText, platform::ToUtf8(text->second)}}));
    return made_.get();
  }
  bool Read(const std::u16string& key, std::u16string& text) {
    auto it = values_.find(key);
    if (it != values_.end()) {
      text = it->second;
      return true;
    }
    std::string bytes;
    if (key == u"text" && data_ && platform::ReadDataBlock(data_.get(), formats_.unicodeText, bytes)) {
      text = platform::FromUtf8(bytes);
      return true;
    }
    return false;
  }
  // The effect the target takes, within what the source allows (copy by default).
  DWORD Effect() const {
    DWORD allowed = EffectsOf(effectAllowed_);
    DWORD wanted = dropEffect_.empty() ? DROPEFFECT_COPY : EffectsOf(dropEffect_);
    if (!(wanted & allowed)) wanted = allowed & DROPEFFECT_COPY ? DROPEFFECT_COPY : allowed & DROPEFFECT_MOVE;
    return wanted & allowed;
  }
  void SetAllowed(DWORD effects) {
    effectAllowed_ = effects == (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK) ? u"all"
                     : effects == DROPEFFECT_MOVE                                      ? u"move"
                     : effects == DROPEFFECT_LINK                                      ? u"link"
                     : effects == (DROPEFFECT_COPY | DROPEFFECT_MOVE)                  ? u"copymove"
                     : effects == DROPEFFECT_NONE                                      ? u"none"
                                                                                       : u"copy";
  }

 private:
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLDataTransfer)
      return static_cast<IHTMLDataTransfer*>(this);
    if (riid == IID_IServiceProvider) return static_cast<IServiceProvider*>(this);
    return nullptr;
  }
  static std::u16string Key(BSTR format) {
    std::u16string k = platform::AsciiLower(detail::View(format));
    return k == u"text" || k == u"url" ? k : std::u16string();
  }
  static DWORD EffectsOf(const std::u16string& e) {
    if (e.empty() || e == u"all" || e == u"uninitialized") return DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    DWORD out = 0;
    if (e.find(u"copy") != std::u16string::npos) out |= DROPEFFECT_COPY;
    if (e.find(u"move") != std::u16string::npos) out |= DROPEFFECT_MOVE;
    if (e.find(u"link") != std::u16string::npos) out |= DROPEFFECT_LINK;
    return out;
  }

  ComPtr<IDataObject> data_, made_;
  DropFormats formats_;
  std::map<std::u16string, std::u16string> values_;
  std::u16string dropEffect_, effectAllowed_ = u"all";
};

}  // namespace

// ---- State of gestures ----

struct EditController::Resize {
  Ref<Element> element;
  int startX = 0, startY = 0;
  LONG startWidth = 0, startHeight = 0;
  int hEdge = 0, vEdge = 0;  // -1 left/top, +1 right/bottom, 0 that side does not move
};

struct EditController::PageDrag {
  Ref<Element> source;
  int startX = 0, startY = 0;
  bool started = false;
  bool allowed = false;  // the element under the mouse takes the drop
  Ref<Element> over;
  ComPtr<DataTransfer> transfer;
};

struct EditController::OutsideDrag {
  ComPtr<DataTransfer> transfer;
  Ref<Element> over;
  bool allowed = false;
};

EditController::EditController(HtmlBrowser& browser) : m_browser(browser) {}

bool EditController::DraggingInPage() const { return m_pageDrag && m_pageDrag->started; }

EditController::~EditController() {
  // Live points go before the document that holds their context.
  m_runCaret.reset();
  m_resize.reset();
  m_pageDrag.reset();
  m_outside.reset();
}

Document* EditController::Doc() {
  IHTMLDocument2* d = m_browser.Document();
  Node* n = d ? NodeFromInterface(d) : nullptr;
  Document* doc = n ? &n->OwnerDocument() : nullptr;
  if (doc != m_doc.get()) {
    if (m_resize && m_doc) EditOf(*m_doc).Undo().End();
    m_runCaret.reset();
    m_runOpen = false;
    m_resize.reset();
    m_pageDrag.reset();
    m_outside.reset();
    m_openList = nullptr;
    m_downTarget = nullptr;
    m_buttonDown = m_selecting = false;
    Capture(false);
    m_doc = doc;
  }
  return doc;
}

double EditController::Zoom() {
  Element* body = m_doc ? m_doc->Body() : nullptr;
  if (!body) return 1;
  for (const auto& [property, value] : body->RuntimeStyle())
    if (platform::EqualsNoCaseAscii(property, u"zoom")) return ParseZoom(value);
  return 1;
}

Element* EditController::ElementAt(int x, int y) {
  if (!m_doc) return nullptr;
  double z = Zoom();
  Element* e = nullptr;
  if (ILayoutProvider* layout = LayoutProviderOf(*m_doc)) e = layout->ElementFromPoint(LONG(x / z), LONG(y / z));
  return e ? e : m_doc->Body();
}

bool EditController::PositionAt(int x, int y, Point& p) {
  ILayoutProvider* layout = m_doc ? LayoutProviderOf(*m_doc) : nullptr;
  double z = Zoom();
  Node* node = nullptr;
  int offset = 0;
  if (!layout || !layout->PointToPosition(LONG(x / z), LONG(y / z), node, offset) || !node) return false;
  p = Point{node, offset};
  return true;
}

EventInfo EditController::MouseInfo(const char16_t* type, Element* source, int x, int y, int button,
                                    unsigned modifiers) {
  EventInfo info;
  info.type = type;
  info.button = button;
  info.clientX = x;
  info.clientY = y;
  info.x = x;
  info.y = y;
  info.screenX = x + m_screenX;
  info.screenY = y + m_screenY;
  info.shiftKey = Has(modifiers, kShiftKey);
  info.ctrlKey = Has(modifiers, kCtrlKey);
  info.altKey = Has(modifiers, kAltKey);
  ILayoutProvider* layout = m_doc ? LayoutProviderOf(*m_doc) : nullptr;
  if (!source || !layout) return info;
  double z = Zoom();
  LONG cx = LONG(x / z), cy = LONG(y / z);
  LayoutRect box, client;
  if (layout->BoundingBox(*source, box) && layout->ClientBox(*source, client)) {
    info.offsetX = cx - (box.left + client.left);
    info.offsetY = cy - (box.top + client.top);
  }
  // x and y are relative to the nearest positioned parent (the page when none is).
  LayoutRect offset;
  Element* parent = nullptr;
  if (layout->OffsetBox(*source, offset, parent) && parent && !parent->Is(Tag::Body) &&
      layout->BoundingBox(*parent, box) && layout->ClientBox(*parent, client)) {
    info.x = cx - (box.left + client.left);
    info.y = cy - (box.top + client.top);
  }
  return info;
}

bool EditController::Fire(Node& target, const EventInfo& info) {
  Ref<Node> keep(&target);
  return DispatchEvent(target, info);
}

bool EditController::Route(Node& target, DISPID id, const EventInfo& info, const std::function<bool()>& editor,
                           bool* cancelled) {
  Document& doc = target.OwnerDocument();
  Ref<Document> keepDoc(&doc);
  std::vector<Ref<Node>> path;
  for (Node* n = &target; n; n = n->Parent()) path.emplace_back(n);
  IHTMLEventObj* raw = nullptr;
  bool proceed = DispatchEvent(target, info, &raw);
  ComPtr<IHTMLEventObj> ev = ComPtr<IHTMLEventObj>::Adopt(raw);
  if (cancelled) *cancelled = !proceed;
  if (id == DISPID_EVMETH_ONMOUSEDOWN || id == DISPID_EVMETH_ONMOUSEMOVE || id == DISPID_EVMETH_ONMOUSEUP)
    for (const auto& n : path)
      if (Element* e = As<Element>(n.get())) FireElementEvent(*e, id);
  std::vector<ComPtr<IHTMLEditDesigner>> designers;
  for (IHTMLEditDesigner* d : DesignersOf(doc)) designers.emplace_back(d);
  bool consumed = false;
  for (const auto& d : designers)
    if (d->PreHandleEvent(id, ev.get()) == S_OK) {
      consumed = true;
      break;
    }
  bool acted = false;
  if (proceed && !consumed && editor) acted = editor();
  if (!consumed)
    for (const auto& d : designers) d->PostHandleEvent(id, ev.get());
  for (const auto& d : designers) d->PostEditorEventNotify(id, ev.get());
  return !proceed || consumed || acted;
}

void EditController::Changed() {
  if (changed) changed();
}

// ---- Editing state ----

bool EditController::EditableAt(Node* node) {
  for (Node* n = node; n; n = n->Parent())
    if (Element* e = As<Element>(n)) {
      if (IsTextControl(*e) && n != node) return false;  // inside a control's own text
      if (const std::u16string* v = e->GetAttribute(u"contenteditable")) {
        if (v->empty() || platform::EqualsNoCaseAscii(*v, u"true")) return true;
        if (platform::EqualsNoCaseAscii(*v, u"false")) return false;
      }
    }
  Element* body = m_doc ? m_doc->Body() : nullptr;
  return m_doc && m_doc->DesignMode() && body && (body == node || body->Contains(node));
}

Element* EditController::TextControlOf(Node* node) {
  for (Node* n = node; n; n = n->Parent())
    if (Element* e = As<Element>(n); e && IsTextControl(*e)) return e;
  return nullptr;
}

Node* EditController::ScopeFor(Node* node) {
  if (Element* control = TextControlOf(node)) return control;
  return EditOf(*m_doc).TextScope();
}

void EditController::EndTypingRun() {
  m_runOpen = false;
  m_runCaret.reset();
}

void EditController::PlaceCaret(const Point& p, bool extend) {
  EditContext& ctx = EditOf(*m_doc);
  Point anchor = p;
  if (extend && !ctx.Segments().empty() && !ctx.Segments().front().element) {
    Point s = ctx.Segments().front().start->Get(), e = ctx.Segments().front().end->Get();
    Point caret = ctx.Caret().Get();
    anchor = caret == s ? e : s;
  }
  Point from = anchor, to = p;
  if (ComparePoints(from, to) > 0) std::swap(from, to);
  ctx.SelectText(from, to);
  ctx.Caret().Set(p);
  ctx.caretVisible = true;
  Changed();
}

void EditController::SelectWord(const Point& p) {
  EditContext& ctx = EditOf(*m_doc);
  Node* scope = ScopeFor(p.node);
  if (!scope) return;
  const TextMap& map = ctx.MapOf(*scope);
  size_t pos = std::min(map.PositionOf(p), map.Size()), start = pos, end = pos;
  const std::u16string& u = map.Units();
  while (start > 0 && TextMap::IsWordChar(u[start - 1])) --start;
  while (end < u.size() && TextMap::IsWordChar(u[end])) ++end;
  if (start == end) return;
  Point a = map.PointAt(start), b = map.EndPointAt(end);
  ctx.SelectText(a, b);
  ctx.Caret().Set(b);
  Changed();
}

// ---- Keys ----

namespace {
EventInfo KeyInfo(const char16_t* type, LONG code, unsigned modifiers) {
  EventInfo info;
  info.type = type;
  info.keyCode = code;
  info.shiftKey = Has(modifiers, kShiftKey);
  info.ctrlKey = Has(modifiers, kCtrlKey);
  info.altKey = Has(modifiers, kAltKey);
  return info;
}
}  // namespace

EditContext& EditController::Editing() {
  Doc();
  return EditOf(*m_doc);
}

Element* EditController::FocusedElement() {
  if (!Doc()) return nullptr;
  return BindingOf(*m_doc).activeElement.get();
}

bool EditController::KeyDown(WORD key, unsigned modifiers) {
  if (!Doc()) return false;
  bool ctrl = Has(modifiers, kCtrlKey), alt = Has(modifiers, kAltKey);
  MSG msg{nullptr, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, WPARAM(key), 0, 0, POINT{0, 0}};
  if (m_browser.HostWithholdsKey(msg, ctrl, alt)) return true;
  Ref<Document> keep(m_doc);
  Node& target = KeyTarget();
  return Route(target, DISPID_EVMETH_ONKEYDOWN, KeyInfo(u"onkeydown", key, modifiers), [&] {
    if (m_openList && (key == VK_ESCAPE || key == VK_RETURN)) {
      CloseList();
      return true;
    }
    // Up and Down on a focused drop-down choose the option before or after.
    if (Element* f = FocusedElement(); f && IsDropDown(*f) && !alt && (key == VK_UP || key == VK_DOWN)) {
      int count = int(OptionsOf(*f).size()), was = SelectedIndex(*f);
      int now = std::clamp(was + (key == VK_DOWN ? 1 : -1), 0, std::max(count - 1, 0));
      if (count && now != was) {
        SelectOption(*f, now, false);
        EventInfo change;
        change.type = u"onchange";
        Fire(*f, change);
        Changed();
      }
      return true;
    }
    if (EditingHere() && EditKey(key, modifiers)) return true;
    if (key == VK_TAB && !ctrl && !alt && !m_doc->DesignMode()) return MoveFocus(!Has(modifiers, kShiftKey));
    if (key == VK_SPACE && !ctrl && !alt)
      if (Element* f = FocusedElement(); f && (TypeIs(*f, u"checkbox") || TypeIs(*f, u"radio"))) {
        ActivateCheck(*f);
        return true;
      }
    return m_browser.BrowserKey(msg, ctrl, alt);
  });
}

bool EditController::KeyPress(char16_t character, unsigned modifiers) {
  if (!Doc()) return false;
  Ref<Document> keep(m_doc);
  Node& target = KeyTarget();
  return Route(target, DISPID_EVMETH_ONKEYPRESS, KeyInfo(u"onkeypress", character, modifiers), [&] {
    if (character < 0x20 || character == 0x7F || Has(modifiers, kCtrlKey) || Has(modifiers, kAltKey)) return false;
    if (!EditingHere()) return false;
    TypeCharacter(character);
    return true;
  });
}

bool EditController::KeyUp(WORD key, unsigned modifiers) {
  if (!Doc()) return false;
  bool ctrl = Has(modifiers, kCtrlKey), alt = Has(modifiers, kAltKey);
  MSG msg{nullptr, alt ? WM_SYSKEYUP : WM_KEYUP, WPARAM(key), 0, 0, POINT{0, 0}};
  if (m_browser.HostWithholdsKey(msg, ctrl, alt)) return true;
  Ref<Document> keep(m_doc);
  return Route(KeyTarget(), DISPID_EVMETH_ONKEYUP, KeyInfo(u"onkeyup", key, modifiers), nullptr);
}

void EditController::PressKey(WORD key, unsigned modifiers) {
  bool taken = KeyDown(key, modifiers);
  char16_t c = 0;
  if (!taken && !Has(modifiers, kCtrlKey) && !Has(modifiers, kAltKey)) {
    if (key >= 'A' && key <= 'Z') c = Has(modifiers, kShiftKey) ? char16_t(key) : char16_t(key - 'A' + 'a');
    else if ((key >= '0' && key <= '9') || key == VK_SPACE) c = char16_t(key);
  }
  if (c) KeyPress(c, modifiers);
  KeyUp(key, modifiers);
}

void EditController::TypeText(std::u16string_view text) {
  for (char16_t c : text) {
    WORD key = 0;
    unsigned modifiers = 0;
    if (c >= u'a' && c <= u'z') key = WORD(c - u'a' + 'A');
    else if (c >= u'A' && c <= u'Z') key = WORD(c), modifiers = kShiftKey;
    else if ((c >= u'0' && c <= u'9') || c == u' ') key = WORD(c);
    bool taken = key && KeyDown(key, modifiers);
    if (!taken) KeyPress(c, modifiers);
    if (key) KeyUp(key, modifiers);
  }
}

Node& EditController::KeyTarget() {
  if (Element* f = BindingOf(*m_doc).activeElement.get(); f && m_doc->Contains(f)) return *f;
  Point caret = EditOf(*m_doc).Caret().Get();
  if (caret.node && m_doc->Contains(caret.node) && EditableAt(caret.node)) {
    for (Node* n = caret.node; n; n = n->Parent())
      if (Element* e = As<Element>(n)) return *e;
  }
  if (Element* body = m_doc->Body()) return *body;
  return *m_doc;
}

bool EditController::EditingHere() {
  Element* f = BindingOf(*m_doc).activeElement.get();
  if (f && IsTextControl(*f) && !Disabled(*f) && !f->HasAttribute(u"readonly")) return true;
  Point caret = EditOf(*m_doc).Caret().Get();
  if (caret.node && m_doc->Contains(caret.node)) return EditableAt(caret.node);
  return m_doc->DesignMode();
}

void EditController::Command(DWORD id) {
  EndTypingRun();
  detail::ExecCommand(*m_doc, id, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
  Changed();
}

bool EditController::EditKey(WORD key, unsigned modifiers) {
  bool ctrl = Has(modifiers, kCtrlKey), alt = Has(modifiers, kAltKey);
  if (ctrl && !alt) {
    static const std::pair<WORD, DWORD> kShortcuts[] = {
        {'A', IDM_SELECTALL}, {'C', IDM_COPY}, {'X', IDM_CUT},       {'V', IDM_PASTE},    {'Z', IDM_UNDO},
        {'Y', IDM_REDO},      {'B', IDM_BOLD}, {'I', IDM_ITALIC},    {'U', IDM_UNDERLINE},
    };
    for (const auto& [k, id] : kShortcuts)
      if (key == k) {
        Command(id);
        return true;
      }
  }
  if (alt) return false;
  switch (key) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
      Move(key, modifiers);
      return true;
    case VK_BACK: Erase(false); return true;
    case VK_DELETE: Erase(true); return true;
    case VK_RETURN: return Enter(Has(modifiers, kShiftKey));
    default: return false;
  }
}

namespace {
CaretKey CaretKeyOf(WORD key) {
  switch (key) {
    case VK_LEFT:
      return CaretKey::kLeft;
    case VK_RIGHT:
      return CaretKey::kRight;
    case VK_HOME:
      return CaretKey::kHome;
    case VK_END:
      return CaretKey::kEnd;
    case VK_UP:
      return CaretKey::kUp;
    case VK_DOWN:
      return CaretKey::kDown;
    case VK_PRIOR:
      return CaretKey::kPageUp;
    default:
      return CaretKey::kPageDown;
  }
}
}  // namespace

void EditController::Move(WORD key, unsigned modifiers) {
  EndTypingRun();
  EditContext& ctx = EditOf(*m_doc);
  bool extend = Has(modifiers, kShiftKey), ctrl = Has(modifiers, kCtrlKey);
  Element* focused = BindingOf(*m_doc).activeElement.get();
  Point caret = ctx.Caret().Get();
  if (!caret.node || !m_doc->Contains(caret.node)) {
    Node* scope = focused && IsTextControl(*focused) ? focused : ctx.TextScope();
    if (!scope) return;
    caret = StartOf(*scope);
  }
  Node* scope = ScopeFor(caret.node);
  if (!scope) return;
  // Without Shift, a text selection collapses to the side the arrow points to.
  if (!extend && (key == VK_LEFT || key == VK_RIGHT) && !ctrl && ctx.Type() == EditContext::SelectionType::Text) {
    Point s = ctx.Segments().front().start->Get(), e = ctx.Segments().front().end->Get();
    PlaceCaret(key == VK_LEFT ? s : e, false);
    return;
  }
  const TextMap& map = ctx.MapOf(*scope);
  CaretMove move{map,
                 LayoutProviderOf(*m_doc),
                 *scope,
                 map.PositionOf(caret),
                 CaretKeyOf(key),
                 ctrl ? CaretReach::kFar : CaretReach::kNear};
  PlaceCaret(CaretPoint(map, CaretTarget(move)), extend);
  ScrollCaretIntoView();
}

void EditController::ScrollCaretIntoView() {
  ILayoutProvider* layout = LayoutProviderOf(*m_doc);
  Element* body = m_doc->Body();
  Point caret = EditOf(*m_doc).Caret().Get();
  POINT where{0, 0};
  LayoutRect view, scroll;
  if (!layout || !body || !caret.node || !layout->CaretLocation(*caret.node, caret.offset, where) ||
      !layout->ClientBox(*body, view) || !layout->ScrollBox(*body, scroll))
    return;
  // The caret's line (taken as one line of 20 pixels at most) comes into the view with a
  // line to spare on the side it came from.
  constexpr LONG kLine = 20;
  LONG top = scroll.top;
  if (where.y < 0) top += where.y - kLine;
  else if (where.y + kLine > view.height) top += where.y + 2 * kLine - view.height;
  if (top != scroll.top && layout->SetScroll(*body, scroll.left, std::max<LONG>(top, 0))) Changed();
}

void EditController::TypeCharacter(char16_t c) {
  EditContext& ctx = EditOf(*m_doc);
  UndoManager& undo = ctx.Undo();
  Point caret = ctx.Caret().Get();
  bool goOn = m_runOpen && m_runCaret && undo.Version() == m_runVersion && m_runCaret->Get() == caret &&
              ctx.Type() == EditContext::SelectionType::None && undo.Reopen();
  if (!goOn) undo.Begin(u"Typing");
  Point at = caret;
  if (ctx.Type() == EditContext::SelectionType::Control) {
    std::vector<Ref<Element>> gone;
    for (const auto& s : ctx.Segments()) gone.push_back(s.element);
    at = gone.empty() ? caret : PointBefore(*gone.front());
    for (auto& e : gone) e->Remove();
  } else if (ctx.Type() == EditContext::SelectionType::Text) {
    Point a = ctx.Segments().front().start->Get(), b = ctx.Segments().front().end->Get();
    if (ComparePoints(a, b) > 0) std::swap(a, b);
    at = DeleteBetween(a, b);
  }
  if (!at.node) {
    Element* f = BindingOf(*m_doc).activeElement.get();
    Node* scope = f && IsTextControl(*f) ? f : ctx.TextScope();
    if (scope) at = EndOf(*scope);
  }
  Point after = at.node ? InsertTextAt(at, std::u16string(1, c)) : at;
  undo.End();
  if (after.node) {
    ctx.SelectText(after, after);
    ctx.caretVisible = true;
  }
  m_runOpen = true;
  m_runVersion = undo.Version();
  m_runCaret = std::make_unique<LivePoint>(ctx, ctx.Caret().Get());
  Changed();
}

bool EditController::Enter(bool lineBreak) {
  EditContext& ctx = EditOf(*m_doc);
  Point caret = ctx.Caret().Get();
  Element* control = TextControlOf(caret.node);
  if (control && !control->Is(Tag::TextArea)) return false;  // a text box has one line
  EndTypingRun();
  UndoManager& undo = ctx.Undo();
  undo.Begin(u"Typing");
  Point at = caret;
  if (ctx.Type() == EditContext::SelectionType::Text) {
    Point a = ctx.Segments().front().start->Get(), b = ctx.Segments().front().end->Get();
    if (ComparePoints(a, b) > 0) std::swap(a, b);
    at = DeleteBetween(a, b);
  }
  Point after = at;
  if (control) {  // a text area keeps its lines as they are typed
    if (Text* t = As<Text>(at.node)) {
      t->ReplaceData(size_t(at.offset), 0, u"\n");
      after = Point{t, at.offset + 1};
    } else if (at.node) {
      Ref<Text> t = m_doc->CreateText(u"\n");
      InsertNodesAt(at, {Ref<Node>(t)});
      after = Point{t.get(), 1};
    }
  } else if (Element* block = lineBreak ? nullptr : BlockOf(at.node, ScopeFor(at.node))) {
    if (Element* second = SplitBlock(at, *block)) after = StartOf(*second);
  } else if (at.node) {
    after = InsertNodesAt(at, {Ref<Node>(m_doc->CreateElement(u"BR"))});
  }
  undo.End();
  if (after.node) PlaceCaret(after, false);
  ScrollCaretIntoView();
  return true;
}

void EditController::Erase(bool forward) {
  EndTypingRun();
  EditContext& ctx = EditOf(*m_doc);
  if (ctx.Type() != EditContext::SelectionType::None) {
    Command(IDM_DELETE);
    return;
  }
  Point caret = ctx.Caret().Get();
  if (!caret.node || !m_doc->Contains(caret.node)) return;
  Node* scope = ScopeFor(caret.node);
  if (!scope) return;
  const TextMap& map = ctx.MapOf(*scope);
  size_t n = map.Size(), pos = std::min(map.PositionOf(caret), n);
  if (forward ? pos >= n : pos == 0) return;
  size_t unit = forward ? pos : pos - 1;
  bool textArea = As<Element>(scope) && static_cast<Element*>(scope)->Is(Tag::TextArea);
  Point a = map.PointAt(unit), b = map.EndPointAt(unit + 1);
  Point before = unit > 0 ? map.EndPointAt(unit) : map.PointAt(0), next = map.PointAt(unit + 1);
  bool isBreak = map.Units()[unit] == kBreakUnit && !textArea;
  ctx.Undo().Begin(u"Delete");
  Point at = caret;
  if (!isBreak) {
    at = DeleteBetween(a, b);
  } else if (Element* parent = As<Element>(a.node);
             parent && size_t(a.offset) < parent->Children().size() &&
             As<Element>(parent->Children()[size_t(a.offset)].get()) &&
             As<Element>(parent->Children()[size_t(a.offset)].get())->Is(Tag::Br)) {
    parent->Children()[size_t(a.offset)]->Remove();
    at = a;
  } else {
    // The break between two blocks: the second block's content joins the first.
    Element* first = BlockOf(before.node, scope);
    Element* second = BlockOf(next.node, scope);
    if (first && second && first != second && !first->Contains(second) && !second->Contains(first)) {
      Ref<Element> keep(second);
      Node* joinAt = first->LastChild();
      while (Node* c = second->FirstChild()) first->AppendChild(*c);
      second->Remove();
      at = joinAt ? PointAfter(*joinAt) : StartOf(*first);
      if (Text* t = As<Text>(joinAt)) at = Point{t, int(t->Data().size())};
    }
  }
  ctx.Undo().End();
  if (at.node) PlaceCaret(at, false);
}

// ---- The mouse ----

// Controls and pictures are selected whole in design mode; with atomic selection, in both
// modes, so is an element of editable content that is not editable itself or is marked
// atomic.
bool EditController::ControlSelectable(Element& e) {
  if (m_doc->DesignMode() && (IsFormControl(e) || e.Is(Tag::Img) || e.Is(Tag::Object) || e.Is(Tag::Embed))) return true;
  if (!EditOf(*m_doc).atomicSelection || !EditableAt(e.Parent())) return false;
  return platform::EqualsNoCaseAscii(AttrOf(e, u"contenteditable"), u"false") ||
         platform::EqualsNoCaseAscii(AttrOf(e, u"atomicselection"), u"true");
}

bool EditController::ResizeHandleAt(Element& e, int x, int y, int& hEdge, int& vEdge) {
  ILayoutProvider* layout = LayoutProviderOf(*m_doc);
  LayoutRect box;
  if (!layout || !layout->BoundingBox(e, box)) return false;
  double z = Zoom();
  for (const ResizeHandle& h : ResizeHandles(box, z))
    if (h.Contains(x / z, y / z)) {
      hEdge = h.hEdge;
      vEdge = h.vEdge;
      return true;
    }
  return false;
}

void EditController::MouseDown(int x, int y, int button, unsigned modifiers) {
  if (!Doc()) return;
  Ref<Document> keep(m_doc);
  Ref<Element> target(ElementAt(x, y));
  if (!target) return;
  if (m_openList && target.get() != m_openList.get()) CloseList();
  m_downTarget = target;
  m_downX = x;
  m_downY = y;
  Route(*target, DISPID_EVMETH_ONMOUSEDOWN, MouseInfo(u"onmousedown", target.get(), x, y, button, modifiers), [&] {
    if (button != kLeftButton) return false;
    EditorMouseDown(target.get(), x, y, modifiers);
    return true;
  });
}

void EditController::EditorMouseDown(Element* target, int x, int y, unsigned modifiers) {
  EditContext& ctx = EditOf(*m_doc);
  EndTypingRun();
  m_buttonDown = true;
  bool design = m_doc->DesignMode();
  bool add = Has(modifiers, kShiftKey) || Has(modifiers, kCtrlKey);
  if (design && ctx.Type() == EditContext::SelectionType::Control) {
    std::vector<Ref<Element>> selected;
    for (const auto& s : ctx.Segments()) selected.push_back(s.element);
    for (auto& e : selected) {
      int h = 0, v = 0;
      if (!ResizeHandleAt(*e, x, y, h, v)) continue;
      EventInfo info = MouseInfo(u"onresizestart", e.get(), x, y, kLeftButton, modifiers);
      if (!Fire(*e, info)) return;  // cancelled: the browser's own resizing does not happen
      ILayoutProvider* layout = LayoutProviderOf(*m_doc);
      LayoutRect box;
      if (!layout || !layout->BoundingBox(*e, box)) return;
      m_resize = std::make_unique<Resize>(Resize{e, x, y, box.width, box.height, h, v});
      ctx.Undo().Begin(u"Resize");
      Capture(true);
      return;
    }
    for (auto& e : selected)
      if (e.get() == target || e->Contains(target)) {
        if (add && ctx.multipleSelection) break;  // toggles below
        m_pageDrag = std::make_shared<PageDrag>();
        m_pageDrag->source = e;
        m_pageDrag->startX = x;
        m_pageDrag->startY = y;
        return;
      }
  }
  Element* control = nullptr;
  for (Element* e = target; e && !e->Is(Tag::Body); e = e->ParentElement())
    if (ControlSelectable(*e)) control = e;  // the outermost one
  if (control) {
    bool multiple = ctx.multipleSelection && add;
    bool already = false;
    for (size_t i = 0; i < ctx.Segments().size(); ++i)
      if (ctx.Segments()[i].element.get() == control) {
        already = true;
        if (multiple && ctx.Segments().size() > 1) ctx.RemoveSegment(i);
        break;
      }
    if (!already || !multiple) ctx.SelectElement(*control, multiple);
    ctx.caretVisible = false;
    m_pageDrag = std::make_shared<PageDrag>();
    m_pageDrag->source = control;
    m_pageDrag->startX = x;
    m_pageDrag->startY = y;
    Changed();
    return;
  }
  Element* focusable = design ? nullptr : FocusableOf(target);
  if (!design) SetFocus(focusable ? focusable : m_doc->Body());
  if (Element* textBox = TextControlOf(target); textBox && !Disabled(*textBox)) {
    Point p;
    if (!PositionAt(x, y, p) || TextControlOf(p.node) != textBox) p = EndOf(*textBox);
    PlaceCaret(p, Has(modifiers, kShiftKey));
    m_selecting = true;
    return;
  }
  Point p;
  if (!EditableAt(target) || !PositionAt(x, y, p) || !EditableAt(p.node)) {
    // A press on content that cannot be edited leaves nothing selected (in browse mode, no
    // element selected whole).
    if (design || ctx.Type() == EditContext::SelectionType::Control) {
      ctx.ClearSelection();
      Changed();
    }
    return;
  }
  PlaceCaret(p, Has(modifiers, kShiftKey));
  m_selecting = true;
  Capture(true);
}

void EditController::Capture(bool on) {
  if (m_captured == on) return;
  m_captured = on;
  if (captureMouse) captureMouse(on);
}

void EditController::MouseMove(int x, int y, unsigned modifiers) {
  if (!Doc()) return;
  Ref<Document> keep(m_doc);
  Ref<Element> target(ElementAt(x, y));
  if (!target) return;
  Route(*target, DISPID_EVMETH_ONMOUSEMOVE,
        MouseInfo(u"onmousemove", target.get(), x, y, m_buttonDown ? kLeftButton : 0, modifiers), [&] {
          if (!m_buttonDown) return false;
          EditorMouseMove(x, y, modifiers);
          return true;
        });
}

void EditController::EditorMouseMove(int x, int y, unsigned modifiers) {
  if (m_resize) {
    Resize& r = *m_resize;
    double z = Zoom();
    LONG w = r.startWidth + LONG((x - r.startX) / z) * r.hEdge;
    LONG h = r.startHeight + LONG((y - r.startY) / z) * r.vEdge;
    if (r.hEdge) SetInlineStyleValue(*r.element, u"width", detail::IntText(std::max(w, kMinControlSize)) + u"px");
    if (r.vEdge) SetInlineStyleValue(*r.element, u"height", detail::IntText(std::max(h, kMinControlSize)) + u"px");
    Changed();
    return;
  }
  if (m_pageDrag) {
    std::shared_ptr<PageDrag> hold = m_pageDrag;
    PageDrag& d = *hold;
    if (!d.started) {
      if (std::abs(x - d.startX) <= kDragThreshold && std::abs(y - d.startY) <= kDragThreshold) return;
      d.transfer = ComPtr<DataTransfer>(new DataTransfer(nullptr, m_formats));
      EventInfo info = MouseInfo(u"ondragstart", d.source.get(), x, y, kLeftButton, modifiers);
      info.dataTransfer = d.transfer.get();
      if (!Fire(*d.source, info)) {
        if (m_pageDrag == hold) m_pageDrag.reset();
        return;
      }
      if (m_pageDrag != hold) return;
      d.started = true;
      Capture(true);
    }
    EventInfo info = MouseInfo(u"ondrag", d.source.get(), x, y, kLeftButton, modifiers);
    info.dataTransfer = d.transfer.get();
    Fire(*d.source, info);
    if (m_pageDrag != hold) return;
    Ref<Element> over(ElementAt(x, y));
    d.allowed = DragOverStep(d.over, over.get(), d.transfer.get(), x, y, modifiers);
    return;
  }
  if (m_selecting) {
    EditContext& ctx = EditOf(*m_doc);
    Point p, caret = ctx.Caret().Get();
    if (!PositionAt(x, y, p) || ScopeFor(p.node) != ScopeFor(caret.node)) return;
    if (Element* box = TextControlOf(caret.node); box && TextControlOf(p.node) != box) return;
    PlaceCaret(p, true);
  }
}

bool EditController::DragOverStep(Ref<Element>& over, Element* now, IHTMLDataTransfer* transfer, int x, int y,
                                  unsigned modifiers) {
  if (!now) return false;
  if (over.get() != now) {
    if (over) {
      EventInfo leave = MouseInfo(u"ondragleave", over.get(), x, y, 0, modifiers);
      leave.dataTransfer = transfer;
      Fire(*over, leave);
    }
    over = now;
    EventInfo enter = MouseInfo(u"ondragenter", now, x, y, 0, modifiers);
    enter.dataTransfer = transfer;
    Fire(*now, enter);
  }
  EventInfo info = MouseInfo(u"ondragover", now, x, y, 0, modifiers);
  info.dataTransfer = transfer;
  bool cancelled = !Fire(*now, info);
  // Cancelling "ondragover" lets the element take the drop; editable content takes it anyway.
  return cancelled || EditableAt(now);
}

void EditController::MouseUp(int x, int y, int button, unsigned modifiers) {
  if (!Doc()) return;
  Ref<Document> keep(m_doc);
  Ref<Element> target(ElementAt(x, y));
  if (!target) return;
  Route(*target, DISPID_EVMETH_ONMOUSEUP, MouseInfo(u"onmouseup", target.get(), x, y, button, modifiers), [&] {
    if (button != kLeftButton || !m_buttonDown) return false;
    EditorMouseUp(x, y, modifiers);
    return true;
  });
  bool wasDrag = m_pageDrag && m_pageDrag->started;
  if (m_resize) {
    EditOf(*m_doc).Undo().End();
    Ref<Element> e = m_resize->element;
    m_resize.reset();
    Fire(*e, MouseInfo(u"onresizeend", e.get(), x, y, button, modifiers));
  }
  m_pageDrag.reset();
  m_buttonDown = m_selecting = false;
  Capture(false);
  Ref<Element> down = m_downTarget;
  m_downTarget = nullptr;
  if (button != kLeftButton || wasDrag || !down || !Doc()) return;
  // A click: the press and the release on the same element (or the release inside it).
  Element* clicked = down.get() == target.get() || down->Contains(target.get()) ? down.get()
                     : target->Contains(down.get())                                ? target.get()
                                                                                   : nullptr;
  if (clicked) ClickElement(*clicked, x, y, modifiers);
}

void EditController::EditorMouseUp(int x, int y, unsigned modifiers) {
  if (m_resize) {
    EditorMouseMove(x, y, modifiers);
    return;
  }
  if (!m_pageDrag || !m_pageDrag->started) return;
  std::shared_ptr<PageDrag> hold = m_pageDrag;
  PageDrag& d = *hold;
  Ref<Element> source = d.source;
  ComPtr<DataTransfer> transfer = d.transfer;
  Ref<Element> over(ElementAt(x, y));
  bool allowed = DragOverStep(d.over, over.get(), transfer.get(), x, y, modifiers);
  if (allowed && over) {
    EventInfo drop = MouseInfo(u"ondrop", over.get(), x, y, 0, modifiers);
    drop.dataTransfer = transfer.get();
    Point p;
    if (Fire(*over, drop) && EditableAt(over.get()) && PositionAt(x, y, p) && EditableAt(p.node) &&
        !source->Contains(p.node) && p.node != source.get()) {
      // The browser's own drop within the page: the control moves to the drop point.
      EditContext& ctx = EditOf(*m_doc);
      ctx.Undo().Begin(u"Move");
      InsertNodesAt(p, {Ref<Node>(source)});
      ctx.Undo().End();
      ctx.SelectElement(*source, false);
      Changed();
    }
  }
  EventInfo end = MouseInfo(u"ondragend", source.get(), x, y, 0, modifiers);
  end.dataTransfer = transfer.get();
  Fire(*source, end);
}

void EditController::ActivateCheck(Element& e) {
  if (TypeIs(e, u"checkbox")) {
    if (e.HasAttribute(u"checked")) e.RemoveAttribute(u"checked");
    else e.SetAttribute(u"checked", std::u16string());
  } else if (TypeIs(e, u"radio")) {
    std::u16string name = AttrOf(e, u"name");
    Node* root = m_doc.get();
    for (Element* p = e.ParentElement(); p; p = p->ParentElement())
      if (p->Is(Tag::Form)) root = p;
    if (!name.empty())
      EachElementIn(*root, [&](Element& other) {
        if (&other != &e && TypeIs(other, u"radio") && AttrOf(other, u"name") == name)
          other.RemoveAttribute(u"checked");
      });
    if (!e.HasAttribute(u"checked")) e.SetAttribute(u"checked", std::u16string());
  }
  Changed();
}

void EditController::ClickElement(Element& clicked, int x, int y, unsigned modifiers) {
  bool browse = !m_doc->DesignMode();
  // A check box or option button changes before the handlers see the click; a cancelled
  // click puts it back.
  Element* check = nullptr;
  for (Element* e = &clicked; e && browse; e = e->ParentElement())
    if ((TypeIs(*e, u"checkbox") || TypeIs(*e, u"radio")) && !Disabled(*e)) check = e;
  std::vector<std::pair<Ref<Element>, bool>> before;
  if (check) {
    Node* root = m_doc.get();
    EachElementIn(*root, [&](Element& e) {
      if (TypeIs(e, u"checkbox") || TypeIs(e, u"radio")) before.emplace_back(&e, e.HasAttribute(u"checked"));
    });
    ActivateCheck(*check);
  }
  bool cancelled = false;
  Route(clicked, DISPID_EVMETH_ONCLICK, MouseInfo(u"onclick", &clicked, x, y, kLeftButton, modifiers),
        [&] { return browse && ClickDefault(clicked, x, y, modifiers); }, &cancelled);
  if (cancelled && check)
    for (auto& [e, on] : before) {
      if (on && !e->HasAttribute(u"checked")) e->SetAttribute(u"checked", std::u16string());
      if (!on && e->HasAttribute(u"checked")) e->RemoveAttribute(u"checked");
    }
  m_browser.RunPendingNavigation();
}

bool EditController::ClickDefault(Element& target, int x, int y, unsigned modifiers) {
  Element* select = nullptr;
  for (Element* e = &target; e; e = e->ParentElement())
    if (e->Is(Tag::Select)) select = e;
  if (!select || Disabled(*select)) return false;
  if (IsDropDown(*select)) {
    m_openList = m_openList.get() == select ? nullptr : select;
    Changed();
    return true;
  }
  // A list box: the option under the mouse, its rows of equal height.
  auto options = OptionsOf(*select);
  ILayoutProvider* layout = LayoutProviderOf(*m_doc);
  LayoutRect box, client;
  int index = -1;
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i] == &target || options[i]->Contains(&target)) index = int(i);
  if (index < 0 && layout && layout->BoundingBox(*select, box) && layout->ClientBox(*select, client) &&
      !options.empty()) {
    long rows = std::max<long>(1, detail::ParseLong(AttrOf(*select, u"size"), 4));
    double row = double(client.height) / double(rows);
    double z = Zoom();
    double top = box.top + client.top;
    if (row > 0) index = int((y / z - top) / row);
  }
  if (index < 0 || index >= int(options.size())) return false;
  std::u16string was = SelectionState(*select);
  SelectOption(*select, index, select->HasAttribute(u"multiple") && Has(modifiers, kCtrlKey));
  if (SelectionState(*select) != was) {
    EventInfo change;
    change.type = u"onchange";
    Fire(*select, change);
  }
  Changed();
  (void)x;
  return true;
}

bool EditController::ChooseOption(int index) {
  if (!Doc() || !m_openList) return false;
  Ref<Element> select = m_openList;
  auto options = OptionsOf(*select);
  if (index < 0 || index >= int(options.size())) return false;
  m_openList = nullptr;
  int was = SelectedIndex(*select);
  SelectOption(*select, index, false);
  if (was != index) {
    EventInfo change;
    change.type = u"onchange";
    Fire(*select, change);
  }
  Changed();
  return true;
}

void EditController::DoubleClick(int x, int y, unsigned modifiers) {
  if (!Doc()) return;
  Ref<Document> keep(m_doc);
  Ref<Element> target(ElementAt(x, y));
  if (!target) return;
  Route(*target, DISPID_EVMETH_ONDBLCLICK, MouseInfo(u"ondblclick", target.get(), x, y, kLeftButton, modifiers),
        [&] {
          if (m_doc->DesignMode() && EditOf(*m_doc).Type() == EditContext::SelectionType::Control) return false;
          Point p;
          if (!PositionAt(x, y, p) || !(EditableAt(p.node) || TextControlOf(p.node))) return false;
          SelectWord(p);
          return true;
        });
}

bool EditController::Wheel(int delta, unsigned modifiers) {
  (void)modifiers;
  if (!Doc()) return false;
  Element* body = m_doc->Body();
  ILayoutProvider* layout = LayoutProviderOf(*m_doc);
  LayoutRect scroll;
  if (!body || !layout || !layout->ScrollBox(*body, scroll)) return false;
  LONG top = scroll.top - LONG(delta) * kWheelStep / 120;
  if (!layout->SetScroll(*body, scroll.left, std::max<LONG>(top, 0))) return false;
  LayoutRect after;
  bool moved = layout->ScrollBox(*body, after) && after.top != scroll.top;
  if (moved) Changed();
  return moved;
}

void EditController::Click(int x, int y, unsigned modifiers) {
  MouseDown(x, y, kLeftButton, modifiers);
  MouseUp(x, y, kLeftButton, modifiers);
}

// ---- Focus ----

void EditController::SetFocus(Element* element) {
  if (!Doc()) return;
  Ref<Document> keep(m_doc);
  detail::Binding& b = BindingOf(*m_doc);
  Ref<Element> old = b.activeElement;
  if (old.get() == element) return;
  EndTypingRun();
  CloseList();
  b.activeElement = nullptr;
  EventInfo info;
  info.bubbles = false;
  if (old) {
    info.type = u"onblur";
    Fire(*old, info);
  }
  if (!element || !m_doc->Contains(element)) return;
  b.activeElement = element;
  info.type = u"onfocus";
  Fire(*element, info);
  if (IsTextControl(*element) && BindingOf(*m_doc).activeElement.get() == element) {
    EditContext& ctx = EditOf(*m_doc);
    Point end = EndOf(*element);
    ctx.SelectText(end, end);
    ctx.caretVisible = true;
  }
  Changed();
}

namespace {
// The element Tab moves the focus to from `from` (null: from either end), or null.
Element* NextFocusable(Document& doc, Element* from, bool forward) {
  const std::vector<Element*>& all = doc.AllElements();
  long n = long(all.size());
  long at = from ? doc.SourceIndex(*from) : (forward ? -1 : n);
  if (from && at < 0) at = forward ? -1 : n;
  for (long i = forward ? at + 1 : at - 1; i >= 0 && i < n; i += forward ? 1 : -1) {
    Element* e = all[size_t(i)];
    if (FocusableOf(e) == e && !(e->Is(Tag::A) && !e->HasAttribute(u"href")) &&
        detail::ParseLong(AttrOf(*e, u"tabindex"), 0) >= 0)
      return e;
  }
  return nullptr;
}
}  // namespace

bool EditController::CanMoveFocus(bool forward) {
  if (!Doc()) return false;
  return NextFocusable(*m_doc, FocusedElement(), forward) != nullptr;
}

bool EditController::MoveFocus(bool forward) {
  if (!Doc()) return false;
  Element* next = NextFocusable(*m_doc, FocusedElement(), forward);
  if (!next) return false;
  SetFocus(next);
  return true;
}

// ---- Drags from outside ----

DWORD EditController::DragEnter(IDataObject* data, int x, int y, unsigned modifiers, DWORD allowed) {
  if (!Doc()) return DROPEFFECT_NONE;
  m_outside = std::make_shared<OutsideDrag>();
  m_outside->transfer = ComPtr<DataTransfer>(new DataTransfer(data, m_formats));
  m_outside->transfer->SetAllowed(allowed);
  return DragOver(x, y, modifiers);
}

DWORD EditController::DragOver(int x, int y, unsigned modifiers) {
  if (!Doc() || !m_outside) return DROPEFFECT_NONE;
  Ref<Document> keep(m_doc);
  Ref<Element> over(ElementAt(x, y));
  std::shared_ptr<OutsideDrag> drag = m_outside;
  drag->allowed = DragOverStep(drag->over, over.get(), drag->transfer.get(), x, y, modifiers);
  if (m_outside != drag) return DROPEFFECT_NONE;
  return drag->allowed ? drag->transfer->Effect() : DROPEFFECT_NONE;
}

void EditController::DragLeave() {
  if (!Doc() || !m_outside) return;
  std::shared_ptr<OutsideDrag> drag = std::move(m_outside);
  if (drag->over) {
    EventInfo leave;
    leave.type = u"ondragleave";
    leave.dataTransfer = drag->transfer.get();
    Fire(*drag->over, leave);
  }
}

DWORD EditController::Drop(int x, int y, unsigned modifiers) {
  if (!Doc() || !m_outside) return DROPEFFECT_NONE;
  Ref<Document> keep(m_doc);
  DWORD effect = DragOver(x, y, modifiers);
  std::shared_ptr<OutsideDrag> drag = std::move(m_outside);
  if (!drag || !drag->allowed || !drag->over) return DROPEFFECT_NONE;
  EventInfo drop = MouseInfo(u"ondrop", drag->over.get(), x, y, 0, modifiers);
  drop.dataTransfer = drag->transfer.get();
  // A handler that cancels "ondrop", or any on content that is not editable (whose
  // "ondragover" was cancelled to allow it), took the drop itself.
  if (!Fire(*drag->over, drop) || !EditableAt(drag->over.get())) return effect;
  Point p;
  if (!PositionAt(x, y, p) || !EditableAt(p.node)) return DROPEFFECT_NONE;
  // The browser's own drop: HTML as pasted HTML is (sanitised), else the text. Dropped
  // files give their names to the handlers only; nothing of theirs is read or opened.
  IDataObject* data = drag->transfer->Data();
  std::string bytes;
  std::u16string fragment;
  if (m_formats.html && platform::ReadDataBlock(data, m_formats.html, bytes)) fragment = FragmentOfHtmlFormat(bytes);
  std::u16string text;
  bool hasText = fragment.empty() && drag->transfer->Read(u"text", text) && !text.empty();
  if (fragment.empty() && !hasText) return DROPEFFECT_NONE;
  EndTypingRun();
  EditContext& ctx = EditOf(*m_doc);
  ctx.SelectText(p, p);
  if (!fragment.empty()) {
    VARIANT in;
    platform::VariantInit(&in);
    in.vt = VT_BSTR;
    in.bstrVal = platform::SysAllocStringLen(fragment.data(), UINT(fragment.size()));
    detail::ExecCommand(*m_doc, IDM_PASTE, OLECMDEXECOPT_DODEFAULT, &in, nullptr);
    platform::VariantClear(&in);
  } else {
    ctx.Undo().Begin(u"Drop");
    Point after = InsertTextAt(p, text);
    ctx.Undo().End();
    ctx.SelectText(after, after);
  }
  Changed();
  return effect ? effect : DROPEFFECT_COPY;
}

DWORD EditController::DropData(IDataObject* data, int x, int y, unsigned modifiers) {
  if (DragEnter(data, x, y, modifiers) == DROPEFFECT_NONE) {
    DragLeave();
    return DROPEFFECT_NONE;
  }
  return Drop(x, y, modifiers);
}

}  // namespace html::browser
