#pragma once
// Walked over a fill-out page (or down from one new element): hooks the DOM events of each
// form control to the view's change, focus, blur and key operations, by the control's kind.
// The four sinks are made once and shared by every control; the page keeps them alive.
// Events are never detached: they go with the page. User-interface thread only.

#include <string>

#include "lv/htmlview/HtmlFunctionObject.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"

// The events a control kind is hooked to; null: that sink is not attached.
struct ControlEventNames {
  const char16_t* change = nullptr;
  const char16_t* focus = nullptr;
  const char16_t* blur = nullptr;
  const char16_t* key = nullptr;
};

// By "clv:control", compared exactly; a text control only while it takes typed input.
inline ControlEventNames EventNamesOfKind(const std::u16string& kind, bool contentEditable) {
  if (kind == u"text")
    return contentEditable ? ControlEventNames{u"onkeyup", u"onfocus", u"onblur", u"onkeyup"} : ControlEventNames{};
  if (kind == u"richtext" || kind == u"date") return {u"onkeyup", u"onfocus", u"onblur", nullptr};
  if (kind == u"list" || kind == u"dropdown") return {u"onchange", u"onfocus", u"onblur", nullptr};
  if (kind == u"checkbutton" || kind == u"optionbutton") return {u"onclick", nullptr, nullptr, nullptr};
  return {};
}

template <class T>
class CHtmlAttachEventHandler2 : public CHtmlElemAccess {
 public:
  using Handler = typename CHtmlFunctionObject3<T>::Handler;
  CHtmlAttachEventHandler2(T* view, Handler change, Handler focus, Handler blur, Handler key)
      : m_change(Sink(view, change)), m_focus(Sink(view, focus)), m_blur(Sink(view, blur)), m_key(Sink(view, key)) {
    m_TagNames = {u"DIV", u"SPAN", u"INPUT", u"SELECT"};
  }

  bool OnElementFound(IHTMLElement* element) override {
    const std::u16string kind = GetHTMLNodeAttributeText(element, u"clv:control");
    auto element2 = webtext::QueryAs<IHTMLElement2>(element, IID_IHTMLElement2);
    if (kind.empty() || !element2) return true;
    VARIANT_BOOL editable = VARIANT_FALSE;
    if (auto element3 = webtext::QueryAs<IHTMLElement3>(element, IID_IHTMLElement3))
      element3->get_isContentEditable(&editable);
    const ControlEventNames names = EventNamesOfKind(kind, editable != VARIANT_FALSE);
    Attach(element2.get(), names.change, m_change.get());
    Attach(element2.get(), names.focus, m_focus.get());
    Attach(element2.get(), names.blur, m_blur.get());
    Attach(element2.get(), names.key, m_key.get());
    return true;
  }

 private:
  static platform::ComPtr<IDispatch> Sink(T* view, Handler handler) {
    if (!handler) return {};
    return platform::ComPtr<IDispatch>(new CHtmlFunctionObject3<T>(view, handler));
  }
  static void Attach(IHTMLElement2* element, const char16_t* name, IDispatch* sink) {
    if (!name || !sink) return;
    VARIANT_BOOL attached = VARIANT_FALSE;
    element->attachEvent(ATL::CComBSTR(name), sink, &attached);
  }

  platform::ComPtr<IDispatch> m_change, m_focus, m_blur, m_key;
};
