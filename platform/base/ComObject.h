#pragma once
// The frame of a COM object with a count of its own: AddRef, Release and QueryInterface
// written once for every object that implements one or more interfaces (each deriving
// from IUnknown). The object names the interfaces it answers in Find; it is created with
// new, starts with the count its constructor gives (0 unless told, so that the first
// QueryInterface or an explicit AddRef takes the caller's reference) and deletes itself
// when the count returns to 0. The count is atomic: references may be taken and given
// back on any thread.
//
//   class MemoryStream final : public platform::ComObject<IStream> {
//     void* Find(REFIID riid) override {
//       return riid == IID_IUnknown || riid == IID_IStream ? static_cast<IStream*>(this) : nullptr;
//     }
//     ...
//   };

#include <atomic>

#include "platform/base/Com.h"

namespace platform {

template <class... I>
class ComObject : public I... {
 public:
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG n = --m_refs;
    if (n == 0) delete this;
    return n;
  }
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = Find(riid);
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

 protected:
  explicit ComObject(ULONG initialRefs = 0) : m_refs(initialRefs) {}
  virtual ~ComObject() = default;
  // The interface pointer answered for `riid` (cast from this object), or null.
  virtual void* Find(REFIID riid) = 0;

 private:
  std::atomic<ULONG> m_refs;
};

}  // namespace platform
