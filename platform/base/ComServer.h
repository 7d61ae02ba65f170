#pragma once
// The frame of an in-process server library: its table of creatable classes, the lock
// count that says whether it may be unloaded, the class objects it hands out (one per
// class and process), binding its classes in the activation table, and the objects'
// own frame (aggregation, the lock they hold on the module, automation from a member
// table).
//
// A library defines one ServerModule over a static table and forwards its four exported
// entry points (DllCanUnloadNow, DllGetClassObject, DllRegisterServer,
// DllUnregisterServer) to it. The lock count is atomic, and class objects are made under
// the module's mutex with the test repeated inside it, so threads asking at once get the
// same object. Everything else of an object runs on the thread that made it.
//
// Registration binds each class to the library's own absolute path (found with dladdr)
// and its ProgID in the process's activation table (ComActivation.h); nothing is written
// to disk. There are no type libraries: a class is registered only when its entry has its
// dispatch table.

#include <atomic>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/base/Com.h"

namespace platform {

class ServerModule;

// ---- Automation from a member table ----

// One member of a dual interface: its name (compared exactly), its dispid and what a
// late-bound call does. The table ends with a member whose name is null.
struct DispatchMember {
  const char16_t* name;
  DISPID id;
  // Called with the object's IDispatch and the positional arguments (rgvarg, last first).
  HRESULT (*invoke)(IDispatch* self, const DISPPARAMS& params, VARIANT* result);
};

// GetIDsOfNames over the table: each name searched from the last member to the first;
// DISP_E_UNKNOWNNAME (its id DISPID_UNKNOWN) at the first name that is missing.
HRESULT TableGetIDsOfNames(const DispatchMember* table, LPOLESTR* names, UINT count, DISPID* ids);
// Invoke over the table: DISP_E_MEMBERNOTFOUND for an id that is not there.
HRESULT TableInvoke(const DispatchMember* table, IDispatch* self, DISPID id, DISPPARAMS* params, VARIANT* result);
// The positional argument `index` (0 the first) converted to `vt` into `out` (VT_EMPTY on
// entry; the caller clears it). DISP_E_BADPARAMCOUNT when the call has no such argument.
HRESULT DispatchArgument(const DISPPARAMS& params, UINT index, VARTYPE vt, VARIANT& out);

// A late-bound call of a method of interface I that takes one argument of type A (BSTR,
// IUnknown*, IDispatch* or VARIANT_BOOL): the member table's `invoke`.
template <class A>
struct DispatchArgType;
template <>
struct DispatchArgType<BSTR> {
  static constexpr VARTYPE vt = VT_BSTR;
  static BSTR From(const VARIANT& v) { return v.bstrVal; }
};
template <>
struct DispatchArgType<IUnknown*> {
  static constexpr VARTYPE vt = VT_UNKNOWN;
  static IUnknown* From(const VARIANT& v) { return v.punkVal; }
};
template <>
struct DispatchArgType<IDispatch*> {
  static constexpr VARTYPE vt = VT_DISPATCH;
  static IDispatch* From(const VARIANT& v) { return v.pdispVal; }
};
template <>
struct DispatchArgType<VARIANT_BOOL> {
  static constexpr VARTYPE vt = VT_BOOL;
  static VARIANT_BOOL From(const VARIANT& v) { return v.boolVal; }
};

template <class I, class A, HRESULT (I::*Method)(A)>
HRESULT InvokeMethod(IDispatch* self, const DISPPARAMS& params, VARIANT*) {
  VARIANT argument;
  VariantInit(&argument);
  HRESULT hr = DispatchArgument(params, 0, DispatchArgType<A>::vt, argument);
  if (SUCCEEDED(hr)) hr = (static_cast<I*>(self)->*Method)(DispatchArgType<A>::From(argument));
  VariantClear(&argument);
  return hr;
}

// The IDispatch part of a dual interface I whose members are `Table`: no type
// information, names and calls from the table.
template <class I, const DispatchMember* Table>
class DualInterface : public I {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return TableGetIDsOfNames(Table, names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) override {
    return TableInvoke(Table, this, id, params, result);
  }
};

// ---- Safety for scripts ----

inline constexpr IID IID_IObjectSafety{0xCB5BDC81, 0x93C1, 0x11CF, {0x8F, 0x20, 0x00, 0x80, 0x5F, 0x2C, 0xD0, 0x64}};
constexpr DWORD INTERFACESAFE_FOR_UNTRUSTED_CALLER = 0x1;
constexpr DWORD INTERFACESAFE_FOR_UNTRUSTED_DATA = 0x2;
constexpr DWORD kSafeForScripting = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;

struct IObjectSafety : IUnknown {
  virtual HRESULT GetInterfaceSafetyOptions(REFIID riid, DWORD* supported, DWORD* enabled) = 0;
  virtual HRESULT SetInterfaceSafetyOptions(REFIID riid, DWORD optionSetMask, DWORD enabledOptions) = 0;
};

// GetInterfaceSafetyOptions of an object that supports both options and has `current`
// enabled: E_POINTER for a null out pointer; for an interface `self` does not answer, 0
// and 0 with the query's failure.
HRESULT GetSafetyOptions(IUnknown* self, REFIID riid, DWORD current, DWORD* supported, DWORD* enabled);
// The options of `mask` take their values from `enabled`; the others keep theirs.
constexpr DWORD MergeSafetyOptions(DWORD current, DWORD mask, DWORD enabled) {
  return (current & ~mask) | (enabled & mask);
}

// ---- The module ----

// One creatable class of a library.
struct ServerClassEntry {
  const CLSID* clsid;
  const char16_t* progId;
  // Makes the object, plain (outer null) or as the inner object of an aggregate (then
  // `riid` is IID_IUnknown), and hands out `riid` with one reference. See CreateServerObject.
  HRESULT (*createInstance)(IUnknown* outer, REFIID riid, void** out);
  // Makes the class object with one reference; null: the standard class object.
  HRESULT (*createClassObject)(IUnknown** out);
  // The members of the class's dual interface; a class without them is not registered.
  const DispatchMember* members;
};

class ServerModule {
 public:
  // `entries` and `count` outlive the module; `addressInLibrary` is any address of the
  // library's own code or data (the module object itself), to find its file by.
  ServerModule(const ServerClassEntry* entries, size_t count, const void* addressInLibrary);
  // Releases the cached class objects (the library is being unloaded).
  ~ServerModule();
  ServerModule(const ServerModule&) = delete;
  ServerModule& operator=(const ServerModule&) = delete;

  void Lock() { ++m_locks; }
  void Unlock() { --m_locks; }
  LONG LockCount() const { return m_locks.load(); }

  // DllCanUnloadNow: S_OK when nothing holds a lock, else S_FALSE.
  HRESULT CanUnloadNow() const { return m_locks.load() == 0 ? S_OK : S_FALSE; }
  // DllGetClassObject: E_POINTER for a null `out`, CLASS_E_CLASSNOTAVAILABLE for a class
  // that is not in the table, else the cached class object's answer for `riid`.
  HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** out);
  // DllRegisterServer: binds every entry in table order; the first failure stops the walk
  // (E_FAIL when the library's path cannot be found, TYPE_E_ELEMENTNOTFOUND for an entry
  // without members).
  HRESULT RegisterServer();
  // DllUnregisterServer: unbinds every entry. S_OK.
  HRESULT UnregisterServer();
  // The absolute path of the library's file; empty when it cannot be found.
  std::string LibraryPath() const;

 private:
  const ServerClassEntry* m_entries;
  size_t m_count;
  const void* m_address;
  std::atomic<LONG> m_locks{0};
  std::mutex m_classObjectLock;
  std::vector<IUnknown*> m_classObjects;  // one per entry, one reference each; null until asked
};

// The four exported entry points of a server library, forwarded to its module (an
// expression naming the ServerModule). Written once at namespace scope of the library.
#define LV_SERVER_ENTRY_POINTS(module)                                  \
  extern "C" {                                                          \
  HRESULT DllCanUnloadNow() { return (module).CanUnloadNow(); }         \
  HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {  \
    return (module).GetClassObject(clsid, riid, out);                   \
  }                                                                     \
  HRESULT DllRegisterServer() { return (module).RegisterServer(); }     \
  HRESULT DllUnregisterServer() { return (module).UnregisterServer(); } \
  }

constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = static_cast<HRESULT>(0x8002802Bu);

// Holds one lock on a module for as long as it lives: a member of every object and class
// object that keeps the library loaded.
class ServerModuleLock {
 public:
  explicit ServerModuleLock(ServerModule& module) : m_module(module) { m_module.Lock(); }
  ~ServerModuleLock() { m_module.Unlock(); }
  ServerModuleLock(const ServerModuleLock&) = delete;
  ServerModuleLock& operator=(const ServerModuleLock&) = delete;
  ServerModule& Module() const { return m_module; }

 private:
  ServerModule& m_module;
};

// ---- Objects ----

// The frame of a server object that implements the interfaces I...: a plain (not atomic)
// count, used on one thread, and aggregation. Plain, the object's IUnknown is its own;
// as the inner object of an aggregate, its interfaces forward to the outer object and only
// its inner IUnknown (handed out once, at creation) counts and answers Find.
template <class... I>
class ServerObject : public I... {
 public:
  HRESULT QueryInterface(REFIID riid, void** out) override { return m_outer->QueryInterface(riid, out); }
  ULONG AddRef() override { return m_outer->AddRef(); }
  ULONG Release() override { return m_outer->Release(); }

  ServerObject(const ServerObject&) = delete;
  ServerObject& operator=(const ServerObject&) = delete;

  // The object's own IUnknown (the one that counts).
  IUnknown* InnerUnknown() { return &m_inner; }

 protected:
  ServerObject(ServerModule& module, IUnknown* outer)
      : m_inner(*this), m_outer(outer ? outer : &m_inner), m_lock(module) {}
  virtual ~ServerObject() = default;
  // The interface answered for `riid` (IUnknown is answered by the frame), or null.
  virtual void* Find(REFIID riid) = 0;

 private:
  struct Inner final : IUnknown {
    explicit Inner(ServerObject& owner) : self(owner) {}
    HRESULT QueryInterface(REFIID riid, void** out) override {
      if (!out) return E_POINTER;
      *out = riid == IID_IUnknown ? static_cast<IUnknown*>(this) : self.Find(riid);
      if (!*out) return E_NOINTERFACE;
      static_cast<IUnknown*>(*out)->AddRef();
      return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override {
      const ULONG n = --refs;
      if (n == 0) delete &self;
      return n;
    }
    ServerObject& self;
    ULONG refs = 0;
  };

  Inner m_inner;
  IUnknown* m_outer;
  ServerModuleLock m_lock;
};

// Makes a T(module, outer, args...) and hands out `riid`: the creator of a class entry.
// E_POINTER for a null `out`; CLASS_E_NOAGGREGATION when an outer object asks for anything
// but IUnknown; E_OUTOFMEMORY when it cannot be allocated; an object that does not answer
// `riid` is destroyed at once.
template <class T, class... Args>
HRESULT CreateServerObject(ServerModule& module, IUnknown* outer, REFIID riid, void** out, Args&&... args) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (outer && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  T* object = new (std::nothrow) T(module, outer, std::forward<Args>(args)...);
  if (!object) return E_OUTOFMEMORY;
  IUnknown* inner = object->InnerUnknown();
  inner->AddRef();
  const HRESULT hr = inner->QueryInterface(riid, out);
  inner->Release();
  return hr;
}

}  // namespace platform
