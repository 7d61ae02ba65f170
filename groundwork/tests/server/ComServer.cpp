// A COM server library for the tests: one class, ITestGreeter, with its class factory.

#include "groundwork/tests/server/ComServer.h"

#include <atomic>

namespace {

std::atomic<int> g_live{0};

class CGreeter : public ITestGreeter {
 public:
  CGreeter() { ++g_live; }
  ~CGreeter() override { --g_live; }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ITestGreeter) {
      *out = static_cast<ITestGreeter*>(this);
      AddRef();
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
  int Answer() override { return 42; }
  int LiveObjects() override { return g_live; }

 private:
  std::atomic<ULONG> m_refs{0};
};

class CGreeterFactory : public IClassFactory {
 public:
  CGreeterFactory() { ++g_live; }
  ~CGreeterFactory() override { --g_live; }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      AddRef();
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
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* greeter = new CGreeter;
    greeter->AddRef();
    const HRESULT result = greeter->QueryInterface(iid, out);
    greeter->Release();
    return result;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  std::atomic<ULONG> m_refs{0};
};

}  // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (clsid != CLSID_TestGreeter) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new CGreeterFactory;
  factory->AddRef();
  const HRESULT result = factory->QueryInterface(iid, out);
  factory->Release();
  return result;
}
