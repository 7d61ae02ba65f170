// The server module of the page protocol library and its four entry points.

#include "platform/base/ComServer.h"
#include "protohandler/PageProtocol.h"

namespace protohandler {

namespace {

HRESULT CreatePageProtocol(IUnknown* outer, REFIID riid, void** out) {
  return platform::CreateServerObject<TPageProtocolImpl>(Module(), outer, riid, out);
}

HRESULT CreatePageProtocolClassObject(IUnknown** out) {
  auto* factory = new (std::nothrow) TPageProtocolClassFactoryImpl;
  if (!factory) return E_OUTOFMEMORY;
  *out = static_cast<IClassFactory*>(factory);
  // The count starts at zero, so this reference is the caller's, and giving it back is what
  // destroys the factory.
  factory->AddRef();
  return S_OK;
}

const platform::ServerClassEntry kClasses[] = {
    {&CLSID_PageProtocol, u"PageProtocol.PageProtocol", CreatePageProtocol, CreatePageProtocolClassObject,
     kPageProtocolMembers},
};

}  // namespace

platform::ServerModule& Module() {
  // Built on the first call and shared from then on, which also covers the factory's constructor,
  // since that calls Module() to take its lock.
  static platform::ServerModule module(kClasses, std::size(kClasses), kClasses);
  return module;
}

}  // namespace protohandler

LV_SERVER_ENTRY_POINTS(protohandler::Module())
