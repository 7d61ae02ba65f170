// Event objects and dispatch: handlers attached to the target run first, then those of
// each ancestor and of the document, until one sets cancelBubble; window events reach the
// window's handlers only. Handlers are called as IDispatch methods (DISPID_VALUE) with the
// event object as their one argument, and the window's `event` is that object meanwhile.
#include "platform/html/mshtml/ComSupport.h"

namespace html::detail {

namespace {

// Private to this file: only EventObject answers it, which is how EngineEvent tells the engine's
// own events from objects a host or script passes in.
constexpr IID IID_EngineEvent{0x2F0C8E17, 0x5B6A, 0x4D21, {0x8C, 0x3E, 0x7A, 0x10, 0x95, 0x6D, 0x2B, 0x44}};

// Carries one event through its dispatch. Handlers read the copied EventInfo and write the return
// value and cancelBubble, which the dispatch code reads back after the calls.
class EventObject final : public ComObject<IHTMLEventObj, IHTMLEventObj2> {
 public:
  EventObject(const EventInfo& info, Element* source) : info_(info), source_(source) {
    platform::VariantInit(&returnValue_);
    // The two elements move from plain pointers into counted references, and the pointers in the
    // copy are then nulled. A copy taken through Info() thus carries neither element and cannot
    // point at a dead one. The AddRef on dataTransfer is matched by the Release in the destructor.
    from_ = Ref<Element>(info.fromElement);
    to_ = Ref<Element>(info.toElement);
    if (info.dataTransfer) info.dataTransfer->AddRef();
    info_.fromElement = info_.toElement = nullptr;
  }
  ~EventObject() override {
    platform::VariantClear(&returnValue_);
    if (info_.dataTransfer) info_.dataTransfer->Release();
  }

  const EventInfo& Info() const { return info_; }
  bool CancelBubble() const { return cancelBubble_; }
  // Only a VT_BOOL of false cancels. An untouched value is VT_EMPTY and lets the event proceed,
  // and so does a VT_I4 of 0.
  bool ReturnValue() const { return !(returnValue_.vt == VT_BOOL && returnValue_.boolVal == VARIANT_FALSE); }

  HRESULT get_srcElement(IHTMLElement** p) override { return OutNodeAs(source_.get(), IID_IHTMLElement, p); }
  HRESULT get_altKey(VARIANT_BOOL* p) override { return OutBool(info_.altKey, p); }
  HRESULT get_ctrlKey(VARIANT_BOOL* p) override { return OutBool(info_.ctrlKey, p); }
  HRESULT get_shiftKey(VARIANT_BOOL* p) override { return OutBool(info_.shiftKey, p); }
  HRESULT put_returnValue(VARIANT v) override { return platform::VariantCopy(&returnValue_, &v); }
  HRESULT get_returnValue(VARIANT* p) override {
    if (!p) return E_POINTER;
    platform::VariantInit(p);
    return platform::VariantCopy(p, &returnValue_);
  }
  HRESULT put_cancelBubble(VARIANT_BOOL v) override {
    cancelBubble_ = v != VARIANT_FALSE;
    return S_OK;
  }
  HRESULT get_cancelBubble(VARIANT_BOOL* p) override { return OutBool(cancelBubble_, p); }
  HRESULT get_fromElement(IHTMLElement** p) override { return OutNodeAs(from_.get(), IID_IHTMLElement, p); }
  HRESULT get_toElement(IHTMLElement** p) override { return OutNodeAs(to_.get(), IID_IHTMLElement, p); }
  HRESULT put_keyCode(LONG v) override {
    info_.keyCode = v;
    return S_OK;
  }
  HRESULT get_keyCode(LONG* p) override { return OutLong(info_.keyCode, p); }
  HRESULT get_button(LONG* p) override { return OutLong(info_.button, p); }
  // "onClick" is reported as "click". A type that is just "on" keeps its two letters.
  HRESULT get_type(BSTR* p) override {
    std::u16string_view t = info_.type;
    if (t.size() > 2 && EqualsNoCase(t.substr(0, 2), u"on")) t.remove_prefix(2);
    return OutBstr(AsciiLower(t), p);
  }
  HRESULT get_x(LONG* p) override { return OutLong(info_.x, p); }
  HRESULT get_y(LONG* p) override { return OutLong(info_.y, p); }
  HRESULT get_clientX(LONG* p) override { return OutLong(info_.clientX, p); }
  HRESULT get_clientY(LONG* p) override { return OutLong(info_.clientY, p); }
  HRESULT get_offsetX(LONG* p) override { return OutLong(info_.offsetX, p); }
  HRESULT get_offsetY(LONG* p) override { return OutLong(info_.offsetY, p); }
  HRESULT get_screenX(LONG* p) override { return OutLong(info_.screenX, p); }
  HRESULT get_screenY(LONG* p) override { return OutLong(info_.screenY, p); }
  HRESULT get_dataTransfer(IHTMLDataTransfer** p) override { return OutInterface(info_.dataTransfer, p); }

 private:
  void* Find(REFIID riid) override {
    // The private id must yield the IHTMLEventObj pointer, because EngineEvent casts the result
    // back through exactly that type.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLEventObj || riid == IID_EngineEvent)
      return static_cast<IHTMLEventObj*>(this);
    if (riid == IID_IHTMLEventObj2) return static_cast<IHTMLEventObj2*>(this);
    return nullptr;
  }
  EventInfo info_;
  Ref<Element> source_, from_, to_;
  VARIANT returnValue_;
  bool cancelBubble_ = false;
};

EventObject* EngineEvent(IUnknown* p) {
  void* out = nullptr;
  if (!p || p->QueryInterface(IID_EngineEvent, &out) != S_OK) return nullptr;
  auto* e = static_cast<EventObject*>(static_cast<IHTMLEventObj*>(out));
  // The reference taken by QueryInterface is given back at once, so the result is borrowed and
  // valid only while the caller's own object lives.
  e->Release();
  return e;
}

// The argument lends the event without an AddRef and is therefore never cleared. The call's
// HRESULT is ignored and its result is cleared unread, so a failing handler does not stop the
// others, and cancelling works only through the event object.
void Invoke(IDispatch* handler, EventObject* ev) {
  VARIANT arg;
  platform::VariantInit(&arg);
  arg.vt = VT_DISPATCH;
  arg.pdispVal = static_cast<IHTMLEventObj*>(ev);
  DISPPARAMS params{&arg, nullptr, 1, 0};
  VARIANT result;
  platform::VariantInit(&result);
  handler->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
  platform::VariantClear(&result);
}

// The handlers of `list` for `name`, each with a reference (a handler may detach others).
std::vector<Ref<IDispatch>> Handlers(const std::vector<Listener>& list, const std::u16string& name) {
  std::vector<Ref<IDispatch>> out;
  for (const auto& l : list)
    if (l.name == name) out.emplace_back(l.handler);
  return out;
}

// Runs the steps of a dispatch with `ev` as the window's event.
template <class Steps>
bool Run(Document& doc, EventObject* ev, Steps steps) {
  // Holds the event past the Release below, so that the return value can still be read at the end.
  Ref<IHTMLEventObj> keep(ev);
  Ref<Document> keepDoc(&doc);  // a handler may let go of the last outside reference
  Binding& db = BindingOf(doc);
  IHTMLEventObj* previous = db.Doc().currentEvent;  // a dispatch inside a handler nests
  ev->AddRef();
  // The field is a plain pointer, hence the AddRef before it. Putting the previous event back
  // afterwards lets an outer handler see its own event again once a nested dispatch ends.
  db.Doc().currentEvent = ev;
  steps();
  db.Doc().currentEvent = previous;
  ev->Release();
  return ev->ReturnValue();
}

}  // namespace

// Details such as keys and coordinates are taken over from a passed event of this engine; a
// foreign object is ignored. The name given here replaces the type that event had.
bool FireNamed(Node& target, std::u16string_view name, VARIANT* eventObject) {
  EventInfo info;
  if (eventObject && (eventObject->vt == VT_DISPATCH || eventObject->vt == VT_UNKNOWN))
    if (EventObject* from = EngineEvent(eventObject->punkVal)) info = from->Info();
  info.type = std::u16string(name);
  return DispatchEvent(target, info);
}

HRESULT NewEventObject(VARIANT* from, IHTMLEventObj** p) {
  if (!p) return E_POINTER;
  EventInfo info;
  Element* source = nullptr;
  if (from && (from->vt == VT_DISPATCH || from->vt == VT_UNKNOWN))
    if (EventObject* e = EngineEvent(from->punkVal)) info = e->Info();
  auto* ev = new EventObject(info, source);
  ev->AddRef();
  *p = ev;
  return S_OK;
}

}  // namespace html::detail

namespace html {

using namespace detail;

bool DispatchEvent(Node& target, const EventInfo& info) { return DispatchEvent(target, info, nullptr); }

IHTMLEventObj* NewEventObject(const EventInfo& info, Element* source) {
  auto* ev = new EventObject(info, source);
  ev->AddRef();
  return ev;
}

// The path from the target upwards is fixed, with references, before the first handler runs, so
// handlers that move or remove nodes do not change who is called. An event that does not bubble
// has a path of the target alone.
bool DispatchEvent(Node& target, const EventInfo& info, IHTMLEventObj** dispatched) {
  std::u16string name = AsciiLower(info.type);
  std::vector<Ref<Node>> path;
  for (Node* n = &target; n; n = info.bubbles ? n->Parent() : nullptr) path.emplace_back(n);
  Document& doc = target.OwnerDocument();
  auto* ev = new EventObject(info, As<Element>(&target));
  Ref<IHTMLEventObj> hold(ev);
  Ref<Document> keep(&doc);
  bool proceed = Run(doc, ev, [&] {
    for (const auto& n : path) {
      // A node without an extension has no handlers of its own to look up. It still matters if it
      // is an element and the document has a source of inline handlers.
      if (!n->extension && !(BindingOf(doc).Doc().inlineHandler && n->IsElement())) continue;
      Binding& b = BindingOf(*n);
      std::vector<Ref<IDispatch>> handlers;
      auto prop = b.propertyHandlers.find(name);
      // A handler set as a property hides the inline one, and either runs before the attached
      // listeners.
      if (prop != b.propertyHandlers.end()) {
        handlers.emplace_back(prop->second);
      } else if (auto& inline_ = BindingOf(doc).Doc().inlineHandler; inline_ && n->IsElement()) {
        if (IDispatch* h = inline_(static_cast<Element&>(*n), name)) {
          handlers.emplace_back(h);
          // The list has taken its own reference, so the one that came with the returned handler
          // is given back.
          h->Release();
        }
      }
      for (auto& h : Handlers(b.listeners, name)) handlers.push_back(std::move(h));
      // The node's handlers were gathered beforehand, so one detached by an earlier handler of the
      // same node still runs. cancelBubble is looked at only after all of them and stops the
      // ancestors, not the siblings in this list.
      for (const auto& h : handlers) Invoke(h.get(), ev);
      if (ev->CancelBubble()) break;
    }
  });
  // The default action depends on the return value alone; cancelBubble does not prevent it.
  if (proceed && doc.extension)
    if (auto action = BindingOf(doc).defaultAction) action(target, name);
  if (dispatched) {
    ev->AddRef();
    *dispatched = ev;
  }
  return proceed;
}

// There is no path, no source element and no default action, and cancelBubble has no effect since
// there is nowhere to bubble to.
bool DispatchWindowEvent(Document& doc, const EventInfo& info) {
  std::u16string name = AsciiLower(info.type);
  auto* ev = new EventObject(info, nullptr);
  return Run(doc, ev, [&] {
    for (const auto& h : Handlers(BindingOf(doc).Doc().windowListeners, name)) Invoke(h.get(), ev);
  });
}

}  // namespace html
