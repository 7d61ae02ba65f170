#include "platform/base/ComActivation.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/base/Process.h"

namespace platform {

namespace {

struct Activation {
  std::mutex lock;
  std::unordered_map<GUID, std::string> serverOfClass;
  // Entry points of the libraries loaded so far, by the path they were loaded from.
  std::map<std::string, DllGetClassObjectFunction> loaded;
};

Activation& State() {
  static Activation* state = new Activation;  // lives until the process ends, as the libraries do
  return *state;
}

std::string LibraryPath(const std::string& file) {
  return file.find('/') == std::string::npos ? ExecutableDir() + file : file;
}

}  // namespace

void RegisterInprocServer(REFCLSID clsid, const std::string& libraryFile) {
  Activation& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.serverOfClass[clsid] = libraryFile;
}

void UnregisterInprocServer(REFCLSID clsid) {
  Activation& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.serverOfClass.erase(clsid);
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (serverInfo) return E_INVALIDARG;
  if (!(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;

  DllGetClassObjectFunction entry = nullptr;
  {
    Activation& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto bound = state.serverOfClass.find(clsid);
    if (bound == state.serverOfClass.end()) return REGDB_E_CLASSNOTREG;
    const std::string path = LibraryPath(bound->second);
    auto known = state.loaded.find(path);
    if (known == state.loaded.end()) {
      void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!library) return CO_E_DLLNOTFOUND;
      auto function = reinterpret_cast<DllGetClassObjectFunction>(::dlsym(library, "DllGetClassObject"));
      if (!function) {
        ::dlclose(library);
        return CO_E_ERRORINDLL;
      }
      known = state.loaded.emplace(path, function).first;
    }
    entry = known->second;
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
