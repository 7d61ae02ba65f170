#pragma once
// The class a SharePoint document library's page creates to open one of its documents in
// the program: EditDocument finds the program's folder in the registry, asks the
// document's server for its SharePoint version and starts the program with the document's
// address, "-EditDocument" and that version, each one argument (never through a shell).
//
// The version request goes only to http and https addresses, at their own scheme, host and
// port, with TLS verified, a time limit and no body read; any other address, and a failed
// request, give the version "1.0.Beta".

#include <string>
#include <string_view>

#include "platform/base/ComServer.h"
#include "spdocs/OpenLumivaneTlb.h"

namespace spdocs {

platform::ServerModule& Module();

extern const platform::DispatchMember kOpenLumivaneMembers[];

// The registry key and value of the program's folder (ending with a separator).
inline constexpr const char16_t* kInstallKey = u"SOFTWARE\\Corvanta\\Lumivane3\\Lumivane";
inline constexpr const char16_t* kInstallValue = u"Installdir";
// The version when the server names none.
inline constexpr std::string_view kUnknownServerVersion = "1.0.Beta";
// How long the version request may take.
constexpr long kConnectTimeoutMs = 10000;
constexpr long kInactivitySeconds = 15;

// The SharePoint version that the server of `url` (UTF-8) names in its answer's header
// "MicrosoftSharePointTeamServices", or kUnknownServerVersion.
std::string ServerVersion(const std::string& url);

class TOpenLumivaneImpl final
    : public platform::ServerObject<platform::DualInterface<IOpenLumivane, kOpenLumivaneMembers>,
                                    platform::IObjectSafety> {
 public:
  TOpenLumivaneImpl(platform::ServerModule& module, IUnknown* outer) : ServerObject(module, outer) {}

  HRESULT CreateNewDocument(BSTR, BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT CreateNewDocument2(IDispatch*, BSTR, BSTR) override { return E_NOTIMPL; }
  HRESULT EditDocument(BSTR documentLocation, VARIANT progId, VARIANT_BOOL* result) override;
  HRESULT EditDocument2(IDispatch*, BSTR, BSTR) override { return E_NOTIMPL; }
  HRESULT PromptedOnLastOpen() override { return E_NOTIMPL; }
  HRESULT ViewDocument(BSTR, BSTR) override { return E_NOTIMPL; }
  HRESULT ViewDocument2(IDispatch*, BSTR, BSTR) override { return E_NOTIMPL; }

  // IObjectSafety: both options supported; the interface named must be one the object
  // answers, and the mask may name only those two.
  HRESULT GetInterfaceSafetyOptions(REFIID riid, DWORD* supported, DWORD* enabled) override;
  HRESULT SetInterfaceSafetyOptions(REFIID riid, DWORD mask, DWORD enabled) override;

 private:
  void* Find(REFIID riid) override;

  DWORD m_safety = 0;
};

}  // namespace spdocs
