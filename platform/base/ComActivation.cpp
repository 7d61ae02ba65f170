/*
 * Keeps tables that bind class identifiers to the code making their objects, and creates objects
 * from them. A class is bound either to a factory object held by the process or to a library file,
 * loaded on first request and asked through its DllGetClassObject. CoGetClassObject tries the
 * factory objects first, then the libraries; CoCreateInstance gets a factory from it, makes one
 * object and drops the factory. One mutex guards the tables, and it is released before a factory
 * is queried or a library's entry point called, so that code may come back into these functions.
 */
#include "platform/base/ComActivation.h"

#include <dlfcn.h>

#include <atomic>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/base/Ascii.h"
#include "platform/base/ComObject.h"
#include "platform/base/Process.h"

namespace platform {

namespace {

struct Activation {
  std::mutex lock;
  std::unordered_map<GUID, std::string> serverOfClass;
  // Entry points of the libraries loaded so far, by the path they were loaded from.
  std::map<std::string, DllGetClassObjectFunction> loaded;
  // The same entry points by the library file a class was registered with: the program's
  // folders are looked in for a file once, not at every object made (a page makes a
  // behaviour for each of its fields).
  std::map<std::string, DllGetClassObjectFunction> loadedByFile;
  std::unordered_map<GUID, IClassFactory*> objects;  // one reference each
  std::map<std::u16string, GUID> progIds;            // lower case
};

// Built on the first call, so registrations made during static initialisation work whatever the
// order of the source files.
Activation& State() {
  static Activation* state = new Activation;  // lives until the process ends, as the libraries do
  return *state;
}

// A bare file name is looked up by ProgramLibraryPath; a name with a slash, such as
// "plugins/x.so", goes to dlopen unchanged.
std::string LibraryPath(const std::string& file) {
  return file.find('/') == std::string::npos ? ProgramLibraryPath(file) : file;
}

}  // namespace

void RegisterInprocServer(REFCLSID clsid, const std::string& libraryFile) {
  Activation& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  // A second registration replaces the file. The caches are keyed by file and path, not by class,
  // so the next activation follows the new binding.
  state.serverOfClass[clsid] = libraryFile;
}

void UnregisterInprocServer(REFCLSID clsid) {
  Activation& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.serverOfClass.erase(clsid);
}

void RegisterClassObject(REFCLSID clsid, IClassFactory* factory) {
  if (!factory) return;
  factory->AddRef();
  IClassFactory* previous = nullptr;
  {
    Activation& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // A class seen for the first time gets a null slot here, so there is nothing to release below.
    IClassFactory*& slot = state.objects[clsid];
    previous = slot;
    slot = factory;
  }
  // Released outside the lock, as the last Release may run a destructor that calls back into these
  // functions, and the mutex is not recursive. Registering the same factory again is harmless:
  // AddRef came first.
  if (previous) previous->Release();
}

namespace {

class CreatorFactory final : public ComObject<IClassFactory> {
 public:
  // Made with the creator's reference.
  explicit CreatorFactory(std::function<HRESULT(REFIID, void**)> create) : ComObject(1), create_(std::move(create)) {}
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    const HRESULT hr = create_(riid, object);
    if (FAILED(hr)) *object = nullptr;
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IClassFactory ? static_cast<IClassFactory*>(this) : nullptr;
  }

  std::function<HRESULT(REFIID, void**)> create_;
};

}  // namespace

void RegisterClassCreator(REFCLSID clsid, std::function<HRESULT(REFIID riid, void** object)> create) {
  auto* factory = new CreatorFactory(std::move(create));
  RegisterClassObject(clsid, factory);
  // The factory was made with one reference and registration added another; dropping the first
  // leaves the table as owner.
  factory->Release();
}

void RevokeClassObject(REFCLSID clsid) {
  IClassFactory* previous = nullptr;
  {
    Activation& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto it = state.objects.find(clsid);
    if (it == state.objects.end()) return;
    previous = it->second;
    state.objects.erase(it);
  }
  previous->Release();
}

void RegisterProgID(std::u16string_view progId, REFCLSID clsid) {
  Activation& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.progIds[AsciiLower(progId)] = clsid;
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  Activation& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  auto it = state.progIds.find(AsciiLower(std::u16string_view(progId)));
  // An unknown name leaves *clsid as it was, unlike CLSIDFromString, which nulls it.
  if (it == state.progIds.end()) return CO_E_CLASSSTRING;
  *clsid = it->second;
  return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (serverInfo) return E_INVALIDARG;
  // The in-process bit is required even for classes bound to a factory object; other context bits
  // are ignored.
  if (!(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;

  IClassFactory* own = nullptr;
  {
    Activation& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (auto found = state.objects.find(clsid); found != state.objects.end()) {
      own = found->second;
      // Taken under the lock, so a concurrent RevokeClassObject cannot destroy the factory before
      // it is queried.
      own->AddRef();
    }
  }
  if (own) {  // asked outside the lock: the factory may activate further classes
    const HRESULT hr = own->QueryInterface(iid, out);
    own->Release();
    if (FAILED(hr)) *out = nullptr;
    return hr;
  }

  DllGetClassObjectFunction entry = nullptr;
  {
    Activation& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto bound = state.serverOfClass.find(clsid);
    if (bound == state.serverOfClass.end()) return REGDB_E_CLASSNOTREG;
    if (auto byFile = state.loadedByFile.find(bound->second); byFile != state.loadedByFile.end()) {
      entry = byFile->second;
    } else {
      const std::string path = LibraryPath(bound->second);
      // Two registered names may resolve to one path; the library is then loaded once and both
      // share its entry point.
      auto known = state.loaded.find(path);
      if (known == state.loaded.end()) {
        // RTLD_NOW makes unresolved symbols fail here instead of at a later call. A failed load is
        // not remembered, so the next request tries again.
        void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) return CO_E_DLLNOTFOUND;
        auto function = reinterpret_cast<DllGetClassObjectFunction>(::dlsym(library, "DllGetClassObject"));
        if (!function) {
          ::dlclose(library);
          return CO_E_ERRORINDLL;
        }
        // The handle is not kept and the library stays loaded, which keeps the cached entry points
        // valid.
        known = state.loaded.emplace(path, function).first;
      }
      entry = known->second;
      state.loadedByFile.emplace(bound->second, entry);
    }
  }
  const HRESULT result = entry(clsid, iid, out);
  if (FAILED(result)) *out = nullptr;
  return result;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  void* factory = nullptr;
  const HRESULT found = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, &factory);
  if (FAILED(found)) return found;
  auto* classFactory = static_cast<IClassFactory*>(factory);
  const HRESULT created = classFactory->CreateInstance(outer, iid, out);
  classFactory->Release();
  if (FAILED(created)) *out = nullptr;
  return created;
}

}  // namespace platform
