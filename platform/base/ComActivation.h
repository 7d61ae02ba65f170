#pragma once
// Activation of in-process COM classes by class id. In place of an application manifest, a
// table binds each class id to the server library that serves it (a file name beside the
// program, or an absolute path). A library is loaded with dlopen when one of its classes
// is first asked for and stays loaded until the process ends; its exported
// DllGetClassObject hands out the class factories. The table is locked, so threads may
// register and activate at the same time.

#include <functional>
#include <string>
#include <string_view>

#include "platform/base/Com.h"

// Server contexts. Only in-process servers exist here; the other contexts are accepted in
// a request and change nothing.
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x800401F8u);
constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9u);

// The entry point that every server library exports (extern "C").
typedef HRESULT (*DllGetClassObjectFunction)(REFCLSID clsid, REFIID iid, void** out);

namespace platform {

// Binds the class id to the server library (UTF-8; a name without '/' lies in the
// program's folder). A later binding of the same class replaces the earlier one.
void RegisterInprocServer(REFCLSID clsid, const std::string& libraryFile);
// Removes the binding of the class (loaded libraries stay loaded).
void UnregisterInprocServer(REFCLSID clsid);

// Classes served by code of the process itself (the platform's own objects, such as the XML
// document and the parser HTML document): the factory answers for the class until it is
// revoked; it comes before a server library bound to the same class. The table holds one
// reference to the factory.
void RegisterClassObject(REFCLSID clsid, IClassFactory* factory);
void RevokeClassObject(REFCLSID clsid);
// The same with a factory made here: `create` makes an object and hands out the interface
// asked for (with one reference); aggregation is refused.
void RegisterClassCreator(REFCLSID clsid, std::function<HRESULT(REFIID riid, void** object)> create);
// A programmatic identifier ("MSXML2.DOMDocument", any case) for a class id.
void RegisterProgID(std::u16string_view progId, REFCLSID clsid);
// CLSIDFromProgID: CO_E_CLASSSTRING for a name that nothing registered.
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);

// CoGetClassObject: the class factory (or another interface of the class object) from the
// server bound to the class. REGDB_E_CLASSNOTREG for a class that nothing binds or a
// context without CLSCTX_INPROC_SERVER, CO_E_DLLNOTFOUND when the library cannot be
// loaded, CO_E_ERRORINDLL when it exports no DllGetClassObject, else the server's answer.
// `serverInfo` must be null. *out is null on failure.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID iid, void** out);

// CoCreateInstance: an object of the class, through its factory, with the interface asked
// for; *out holds one reference for the caller, or null on failure.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out);

}  // namespace platform
