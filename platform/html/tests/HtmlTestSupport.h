/*
 * Bstr and Com free or release what they hold when they go out of scope, and both empty themselves
 * before lending their slot to a call that fills it, so one holder can serve several calls. Load
 * and ById return such holders, and Outer, Inner and BodyHtml turn an element into markup text to
 * compare. The helpers check with EXPECT, so a failed step is recorded but the helper still
 * returns, possibly with an empty holder. The two handler doubles count references without ever
 * deleting themselves.
 */
#pragma once
// Small holders for the tests of the HTML engine: an owning BSTR, an owning interface
// pointer, documents made from markup, and a handler double that records its calls.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/html/browser/DocHost.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "testkit/TestKit.h"

namespace htmltest {

class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(const char16_t* s) : s_(platform::SysAllocString(s)) {}
  ~Bstr() { platform::SysFreeString(s_); }
  // A copy would free the same string twice, so there is none.
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  // Frees the old string first, so a BSTR read from this holder earlier dangles once Out has been
  // called.
  BSTR* Out() {
    platform::SysFreeString(s_);
    s_ = nullptr;
    return &s_;
  }
  operator BSTR() const { return s_; }  // NOLINT
  // The length comes from the BSTR itself, not from a terminator, so embedded nulls survive. Null
  // and empty both give an empty string; IsNull tells them apart.
  std::u16string Str() const { return std::u16string(s_ ? s_ : u"", platform::SysStringLen(s_)); }
  bool IsNull() const { return s_ == nullptr; }

 private:
  BSTR s_ = nullptr;
};

template <class T>
class Com {
 public:
  Com() = default;
  ~Com() { Reset(); }
  // Returning a holder by value relies on this: the copy takes its own reference before the source
  // gives up its own.
  Com(const Com& o) : p_(o.p_) {
    if (p_) p_->AddRef();
  }
  Com& operator=(const Com&) = delete;
  T** Out() {
    Reset();
    return &p_;
  }
  void** OutVoid() { return reinterpret_cast<void**>(Out()); }
  void Reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Nothing ties the IID to U, because the pointer passes through void**: the caller must name a
  // matching pair. This holder must not be empty.
  template <class U>
  HRESULT Query(REFIID iid, Com<U>& out) const {
    return p_->QueryInterface(iid, out.OutVoid());
  }

 private:
  T* p_ = nullptr;
};

inline Com<IHTMLDocument2> Load(const std::string& markup) {
  Com<IHTMLDocument2> doc;
  EXPECT_EQ(html::LoadDocument(markup, doc.Out()), S_OK);
  return doc;
}

inline Com<IHTMLElement> ById(const Com<IHTMLDocument2>& doc, const char16_t* id) {
  Com<IHTMLDocument3> d3;
  EXPECT_EQ(doc.Query(IID_IHTMLDocument3, d3), S_OK);
  Com<IHTMLElement> e;
  Bstr b(id);
  EXPECT_EQ(d3->getElementById(b, e.Out()), S_OK);
  // A lookup that finds nothing still returns S_OK, so the pointer needs its own check.
  EXPECT_TRUE(e) << lvtest::Utf8(id);
  return e;
}

inline std::u16string Outer(IHTMLElement* e) {
  Bstr s;
  EXPECT_EQ(e->get_outerHTML(s.Out()), S_OK);
  return s.Str();
}

inline std::u16string Inner(IHTMLElement* e) {
  Bstr s;
  EXPECT_EQ(e->get_innerHTML(s.Out()), S_OK);
  return s.Str();
}

inline std::u16string BodyHtml(const Com<IHTMLDocument2>& doc) {
  Com<IHTMLElement> body;
  EXPECT_EQ(doc->get_body(body.Out()), S_OK);
  return Inner(body.get());
}

// Variants as the callers build them (the string one borrows its BSTR).
inline VARIANT VarI4(LONG v) {
  VARIANT r;
  platform::VariantInit(&r);
  r.vt = VT_I4;
  r.lVal = v;
  return r;
}
inline VARIANT VarBool(bool v) {
  VARIANT r;
  platform::VariantInit(&r);
  r.vt = VT_BOOL;
  // VARIANT_TRUE is -1, not 1, so the bool cannot simply be assigned.
  r.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
  return r;
}
// The string must outlive the variant, and the variant must not be cleared, or the string would be
// freed twice.
inline VARIANT VarText(BSTR s) {
  VARIANT r;
  platform::VariantInit(&r);
  r.vt = VT_BSTR;
  r.bstrVal = s;
  return r;
}

// Release returns the count that remains: with 3 references it goes to 4, back to 3, and 3 is the
// answer.
inline LONG RefCountOf(IUnknown* p) {
  p->AddRef();
  return LONG(p->Release());
}

// A handler that records each call and runs an action (with the window's event).
class Handler final : public IDispatch {
 public:
  // The log is not owned and must outlive the handler.
  explicit Handler(std::string name, std::vector<std::string>* log, std::function<void(IHTMLEventObj*)> action = {})
      : name_(std::move(name)), log_(log), action_(std::move(action)) {}
  HRESULT QueryInterface(REFIID riid, void** p) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
      *p = this;
      AddRef();
      return S_OK;
    }
    *p = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override { return --refs_; }  // lives on the test's stack
  HRESULT GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    EXPECT_EQ(id, DISPID_VALUE);
    EXPECT_EQ(flags, DISPATCH_METHOD);
    // Logged before the action runs, so when an action sets off another handler on the same log,
    // the outer name comes first.
    log_->push_back(name_);
    IHTMLEventObj* ev = nullptr;
    // Without exactly one dispatch argument the action receives null. The event's reference is
    // dropped after the action, so an action that keeps the event must add its own.
    if (params && params->cArgs == 1 && params->rgvarg[0].vt == VT_DISPATCH)
      params->rgvarg[0].pdispVal->QueryInterface(IID_IHTMLEventObj, reinterpret_cast<void**>(&ev));
    if (action_) action_(ev);
    if (ev) ev->Release();
    return S_OK;
  }
  ULONG refs() const { return refs_; }

 private:
  std::string name_;
  std::vector<std::string>* log_;
  std::function<void(IHTMLEventObj*)> action_;
  ULONG refs_ = 0;
};

// A host handler of the test's stack that answers every call neutrally (no menu, no
// info, keys let through); tests override what they look at.
class StubHostHandler : public IDocHostUIHandler {
 public:
  virtual ~StubHostHandler() = default;
  HRESULT QueryInterface(REFIID riid, void** p) override {
    *p = (riid == IID_IUnknown || riid == IID_IDocHostUIHandler) ? this : nullptr;
    return *p ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_FALSE; }
  HRESULT GetHostInfo(DOCHOSTUIINFO*) override { return E_NOTIMPL; }
  HRESULT ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                 IOleInPlaceUIWindow*) override {
    return S_OK;
  }
  HRESULT HideUI() override { return S_OK; }
  HRESULT UpdateUI() override { return S_OK; }
  HRESULT EnableModeless(BOOL) override { return S_OK; }
  HRESULT OnDocWindowActivate(BOOL) override { return S_OK; }
  HRESULT OnFrameWindowActivate(BOOL) override { return S_OK; }
  HRESULT ResizeBorder(const void*, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  HRESULT TranslateAccelerator(const MSG*, const GUID*, DWORD) override { return S_FALSE; }
  HRESULT GetOptionKeyPath(LPOLESTR*, DWORD) override { return E_NOTIMPL; }
  HRESULT GetDropTarget(IDropTarget*, IDropTarget**) override { return E_NOTIMPL; }
  HRESULT GetExternal(IDispatch**) override { return E_NOTIMPL; }
  HRESULT TranslateUrl(DWORD, LPOLESTR, LPOLESTR*) override { return S_FALSE; }
  HRESULT FilterDataObject(IDataObject*, IDataObject**) override { return S_FALSE; }
  ULONG refs = 1;
};

}  // namespace htmltest
