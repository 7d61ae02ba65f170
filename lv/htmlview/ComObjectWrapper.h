#pragma once
// Turns an implementation of one interface into a COM object: the wrapper adds the count
// and answers QueryInterface for IUnknown and the wrapped interface only. The count starts
// at 0, changes atomically and the object deletes itself when it returns to 0.

#include <atomic>

#include "platform/base/Com.h"

template <class Base, class Interface, const IID& kIid>
class CComObjectWrapper final : public Base {
 public:
  template <class... Args>
  explicit CComObjectWrapper(Args&&... args) : Base(static_cast<Args&&>(args)...) {}

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_INVALIDARG;
    *object = nullptr;
    if (riid != IID_IUnknown && riid != kIid) return E_NOINTERFACE;
    *object = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG n = --m_refs;
    if (n == 0) delete this;
    return n;
  }

 private:
  ~CComObjectWrapper() = default;
  std::atomic<ULONG> m_refs{0};
};
