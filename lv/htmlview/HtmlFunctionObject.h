#pragma once
// The objects a view attaches to its page's DOM events: each calls one member operation of
// its target when its event fires. Element and document objects also listen to the
// window's "onunload" and detach themselves there, so a page that goes away never calls
// into its view; a view fires "unload" on its page before it is destroyed for the same
// reason. The browser holds the references attachEvent takes; the count starts at 0. The
// target is not owned. User-interface thread only.

#include <string>

#include "platform/base/ComBSTR.h"
#include "platform/base/ComObject.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "webtext/dom/HtmlQuery.h"

namespace htmlview_detail {

// IDispatch with the count and the answers every function object shares; Invoke is the
// one entry that works.
class CDispatchFunction : public platform::ComObject<IDispatch> {
 public:
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return S_OK; }

 protected:
  CDispatchFunction() = default;
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
  }
};

// The type of the event the window is dispatching, "" outside an event.
inline std::u16string CurrentEventType(IHTMLWindow2* window) {
  IHTMLEventObj* event = nullptr;
  if (!window || FAILED(window->get_event(&event)) || !event) return {};
  auto held = platform::ComPtr<IHTMLEventObj>::Adopt(event);
  ATL::CComBSTR type;
  event->get_type(&type.m_str);
  return type.m_str ? std::u16string(type.m_str) : std::u16string(u"event");
}

inline void DetachFromWindowUnload(IHTMLWindow2* window, IDispatch* self) {
  if (auto window3 = webtext::QueryAs<IHTMLWindow3>(window, IID_IHTMLWindow3)) {
    ATL::CComBSTR unload(u"onunload");
    window3->detachEvent(unload, self);
  }
}

inline void AttachToWindowUnload(IHTMLWindow2* window, IDispatch* self) {
  if (auto window3 = webtext::QueryAs<IHTMLWindow3>(window, IID_IHTMLWindow3)) {
    ATL::CComBSTR unload(u"onunload");
    VARIANT_BOOL done = VARIANT_FALSE;
    window3->attachEvent(unload, self, &done);
  }
}

inline platform::ComPtr<IHTMLWindow2> WindowOfDocument(IDispatch* document) {
  IHTMLWindow2* window = nullptr;
  auto document2 = webtext::QueryAs<IHTMLDocument2>(document, IID_IHTMLDocument2);
  if (!document2 || FAILED(document2->get_parentWindow(&window))) return {};
  return platform::ComPtr<IHTMLWindow2>::Adopt(window);
}

}  // namespace htmlview_detail

// An element's event: the handler gets the event id, the element and the event's result
// variant (VARIANT_FALSE there cancels the browser's default action).
template <class T>
class CHtmlFunctionObject final : public htmlview_detail::CDispatchFunction {
 public:
  using Handler = void (T::*)(int eventId, IDispatch* element, VARIANT* result);

  // Attaches a new object to the element's event and to its window's "onunload"; false
  // (nothing attached) when the element or its document's window is missing.
  static bool Attach(T* target, Handler handler, int eventId, IHTMLElement* element, IDispatch* document,
                     const char16_t* eventName) {
    auto element2 = webtext::QueryAs<IHTMLElement2>(element, IID_IHTMLElement2);
    auto window = htmlview_detail::WindowOfDocument(document);
    if (!element2 || !window) return false;
    platform::ComPtr<IDispatch> self(
        new CHtmlFunctionObject(target, handler, eventId, element, element2, window, eventName));
    ATL::CComBSTR name(eventName);
    VARIANT_BOOL done = VARIANT_FALSE;
    element2->attachEvent(name, self.get(), &done);
    htmlview_detail::AttachToWindowUnload(window.get(), self.get());
    return true;
  }

  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    if (!m_element || !m_element2 || !m_window) return S_OK;
    const std::u16string type = htmlview_detail::CurrentEventType(m_window.get());
    if (type.empty()) return S_OK;
    if (type == u"unload") {
      ATL::CComBSTR name(m_eventName.c_str());
      m_element2->detachEvent(name, this);
      htmlview_detail::DetachFromWindowUnload(m_window.get(), this);
      return S_OK;
    }
    if (id == DISPID_VALUE && m_target) (m_target->*m_handler)(m_eventId, m_element.get(), result);
    return S_OK;
  }

 private:
  CHtmlFunctionObject(T* target, Handler handler, int eventId, IDispatch* element,
                      platform::ComPtr<IHTMLElement2> element2, platform::ComPtr<IHTMLWindow2> window,
                      const char16_t* eventName)
      : m_target(target),
        m_handler(handler),
        m_eventId(eventId),
        m_element(element),
        m_element2(std::move(element2)),
        m_window(std::move(window)),
        m_eventName(eventName) {}

  T* m_target;  // not owned
  Handler m_handler;
  int m_eventId;
  platform::ComPtr<IDispatch> m_element;
  platform::ComPtr<IHTMLElement2> m_element2;
  platform::ComPtr<IHTMLWindow2> m_window;
  std::u16string m_eventName;
};

// A document's event: the handler gets the event id only.
template <class T>
class CHtmlFunctionObject2 final : public htmlview_detail::CDispatchFunction {
 public:
  using Handler = void (T::*)(int eventId);

  static bool Attach(T* target, Handler handler, int eventId, IDispatch* document, const char16_t* eventName) {
    auto document3 = webtext::QueryAs<IHTMLDocument3>(document, IID_IHTMLDocument3);
    auto window = htmlview_detail::WindowOfDocument(document);
    if (!document3 || !window) return false;
    platform::ComPtr<IDispatch> self(new CHtmlFunctionObject2(target, handler, eventId, window, document3, eventName));
    ATL::CComBSTR name(eventName);
    VARIANT_BOOL done = VARIANT_FALSE;
    document3->attachEvent(name, self.get(), &done);
    htmlview_detail::AttachToWindowUnload(window.get(), self.get());
    return true;
  }

  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    if (!m_window || !m_document) return S_OK;
    const std::u16string type = htmlview_detail::CurrentEventType(m_window.get());
    if (type.empty()) return S_OK;
    if (type == u"unload") {
      if (!m_eventName.empty()) {
        ATL::CComBSTR name(m_eventName.c_str());
        m_document->detachEvent(name, this);
      }
      htmlview_detail::DetachFromWindowUnload(m_window.get(), this);
      return S_OK;
    }
    if (m_target) (m_target->*m_handler)(m_eventId);
    return S_OK;
  }

 private:
  CHtmlFunctionObject2(T* target, Handler handler, int eventId, platform::ComPtr<IHTMLWindow2> window,
                       platform::ComPtr<IHTMLDocument3> document, const char16_t* eventName)
      : m_target(target),
        m_handler(handler),
        m_eventId(eventId),
        m_window(std::move(window)),
        m_document(std::move(document)),
        m_eventName(eventName ? eventName : u"") {}

  T* m_target;  // not owned
  Handler m_handler;
  int m_eventId;
  platform::ComPtr<IHTMLWindow2> m_window;
  platform::ComPtr<IHTMLDocument3> m_document;
  std::u16string m_eventName;
};

// A call without arguments, whatever the event: it neither reads the event nor detaches.
template <class T>
class CHtmlFunctionObject3 final : public htmlview_detail::CDispatchFunction {
 public:
  using Handler = void (T::*)();
  CHtmlFunctionObject3(T* target, Handler handler) : m_target(target), m_handler(handler) {}

  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    if (m_target) (m_target->*m_handler)();
    return S_OK;
  }

 private:
  T* m_target;  // not owned
  Handler m_handler;
};
