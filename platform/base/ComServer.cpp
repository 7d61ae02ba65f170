/*
 * Carries out the parts of a server library that need no template. Late-bound calls are answered
 * by walking a member table, first from name to id and then from id to the entry's function, which
 * fetches its arguments by position. The module finds a class by scanning its entry table, makes
 * the class object on first request and keeps it for later ones. Registration passes the same
 * entries, with the library's resolved path, to the process's activation table.
 */
#include "platform/base/ComServer.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <string_view>
#include <utility>

#include "platform/base/ComActivation.h"
#include "platform/base/ComObject.h"
#include "platform/base/Process.h"

namespace platform {

// ---- Automation ----

HRESULT TableGetIDsOfNames(const DispatchMember* table, LPOLESTR* names, UINT count, DISPID* ids) {
  if (count > 0 && (!names || !ids)) return E_POINTER;
  size_t size = 0;
  while (table && table[size].name) ++size;
  for (UINT i = 0; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
    const std::u16string_view name = names[i] ? std::u16string_view(names[i]) : std::u16string_view();
    // Counting down makes the later entry win when a name occurs twice, and an empty table skips
    // the loop.
    for (size_t m = size; m-- > 0;)
      if (name == table[m].name) {
        ids[i] = table[m].id;
        break;
      }
    // Ids after the first unknown name are left unwritten: with three names and the second
    // missing, ids[0] is valid, ids[1] is DISPID_UNKNOWN and ids[2] is untouched.
    if (ids[i] == DISPID_UNKNOWN) return DISP_E_UNKNOWNNAME;
  }
  return S_OK;
}

HRESULT TableInvoke(const DispatchMember* table, IDispatch* self, DISPID id, DISPPARAMS* params, VARIANT* result) {
  // Stands in for null params, so a member function can take a reference and sees a call with no
  // arguments.
  static const DISPPARAMS kNone{nullptr, nullptr, 0, 0};
  for (size_t m = 0; table && table[m].name; ++m)
    if (table[m].id == id) return table[m].invoke(self, params ? *params : kNone, result);
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT DispatchArgument(const DISPPARAMS& params, UINT index, VARTYPE vt, VARIANT& out) {
  if (index >= params.cArgs || !params.rgvarg) return DISP_E_BADPARAMCOUNT;
  // Arguments lie last first: in a call with three, index 0 reads rgvarg[2] and index 2 reads
  // rgvarg[0]. The check above keeps the subtraction from wrapping.
  return VariantChangeType(&out, &params.rgvarg[params.cArgs - 1 - index], 0, vt);
}

HRESULT GetSafetyOptions(IUnknown* self, REFIID riid, DWORD current, DWORD* supported, DWORD* enabled) {
  if (!supported || !enabled) return E_POINTER;
  void* answered = nullptr;
  const HRESULT hr = self->QueryInterface(riid, &answered);
  if (FAILED(hr) || !answered) {
    *supported = *enabled = 0;
    return FAILED(hr) ? hr : E_NOINTERFACE;
  }
  // The query only tests whether the interface is answered, so its reference goes straight back.
  static_cast<IUnknown*>(answered)->Release();
  *supported = kSafeForScripting;
  *enabled = current;
  return S_OK;
}

// ---- The standard class object ----

namespace {

class StandardClassFactory final : public ComObject<IClassFactory> {
 public:
  StandardClassFactory(ServerModule& module, const ServerClassEntry& entry) : m_module(module), m_entry(entry) {}
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // An outer object must receive the inner IUnknown, because the other interfaces of an
    // aggregated ServerObject forward to the outer one.
    if (outer && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
    return m_entry.createInstance(outer, riid, out);
  }
  HRESULT LockServer(BOOL lock) override {
    if (lock)
      m_module.Lock();
    else
      m_module.Unlock();
    return S_OK;
  }

 private:
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IClassFactory ? static_cast<IClassFactory*>(this) : nullptr;
  }

  ServerModule& m_module;
  const ServerClassEntry& m_entry;
};

}  // namespace

// ---- The module ----

ServerModule::ServerModule(const ServerClassEntry* entries, size_t count, const void* addressInLibrary)
    : m_entries(entries), m_count(count), m_address(addressInLibrary), m_classObjects(count, nullptr) {}

ServerModule::~ServerModule() {
  for (IUnknown*& object : m_classObjects)
    if (object) std::exchange(object, nullptr)->Release();
}

HRESULT ServerModule::GetClassObject(REFCLSID clsid, REFIID riid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  for (size_t i = 0; i < m_count; ++i) {
    if (*m_entries[i].clsid != clsid) continue;
    // The slot is tested and filled under one lock, so two threads asking first cannot each make a
    // class object.
    std::unique_lock<std::mutex> guard(m_classObjectLock);
    if (!m_classObjects[i]) {
      IUnknown* made = nullptr;
      HRESULT hr = S_OK;
      if (m_entries[i].createClassObject) {
        hr = m_entries[i].createClassObject(&made);
      } else {
        made = new (std::nothrow) StandardClassFactory(*this, m_entries[i]);
        // The factory's count starts at 0; this reference belongs to the cache, and the query
        // below adds the caller's own.
        if (made) made->AddRef();
        hr = made ? S_OK : E_OUTOFMEMORY;
      }
      // The slot stays null after a failure, so the next request tries again.
      if (FAILED(hr)) return hr;
      m_classObjects[i] = made;
    }
    IUnknown* object = m_classObjects[i];
    // The query runs the class object's own code, so the mutex is given up first; the cached
    // reference keeps the object alive.
    guard.unlock();
    return object->QueryInterface(riid, out);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

std::string ServerModule::LibraryPath() const {
  Dl_info info{};
  if (!::dladdr(m_address, &info) || !info.dli_fname) return {};
  // The program itself is listed without a name.
  if (!info.dli_fname[0]) return ExecutablePath();
  char resolved[PATH_MAX];
  // A path that cannot be resolved comes back empty, which RegisterServer turns into E_FAIL before
  // it binds anything.
  return ::realpath(info.dli_fname, resolved) ? std::string(resolved) : std::string();
}

HRESULT ServerModule::RegisterServer() {
  const std::string path = LibraryPath();
  if (path.empty()) return E_FAIL;
  for (size_t i = 0; i < m_count; ++i) {
    // Entries before this one stay bound: if the second of three has no members, the first remains
    // registered and the third is not reached.
    if (!m_entries[i].members) return TYPE_E_ELEMENTNOTFOUND;
    RegisterInprocServer(*m_entries[i].clsid, path);
    RegisterProgID(m_entries[i].progId, *m_entries[i].clsid);
  }
  return S_OK;
}

HRESULT ServerModule::UnregisterServer() {
  for (size_t i = 0; i < m_count; ++i) UnregisterInprocServer(*m_entries[i].clsid);
  return S_OK;
}

}  // namespace platform
