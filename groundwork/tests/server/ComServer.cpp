// A COM server library for the tests: one class, ITestGreeter, with its class factory.

#include "groundwork/tests/server/ComServer.h"

#include <atomic>

namespace {

std::atomic<int> g_live{0};

// Reference counting and QueryInterface for an object of one interface besides IUnknown;
// counts the live objects of the server.
template <typename Interface, const IID& kIid>
class CObject : public Interface {
 public:
  CObject() { ++g_live; }
  ~CObject() override { --g_live; }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == kIid) {
      *out = static_cast<Interface*>(this);
      this->AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
  }

  // Hands out the interface asked for of a new object, which dies when it is refused.
  template <typename Object>
  static HRESULT Make(REFIID iid, void** out) {
    auto* object = new Object;
    object->AddRef();
    const HRESULT result = object->QueryInterface(iid, out);
    object->Release();
    return result;
  }

 private:
  std::atomic<ULONG> m_refs{0};
};

class CGreeter : public CObject<ITestGreeter, IID_ITestGreeter> {
 public:
  int Answer() override { return 42; }
  int LiveObjects() override { return g_live; }
};

class CGreeterFactory : public CObject<IClassFactory, IID_IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return Make<CGreeter>(iid, out);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

}  // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (clsid != CLSID_TestGreeter) return CLASS_E_CLASSNOTAVAILABLE;
  return CGreeterFactory::Make<CGreeterFactory>(iid, out);
}
