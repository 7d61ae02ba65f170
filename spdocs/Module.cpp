// The server module of the SharePoint open-document library and its four entry points.

#include "spdocs/OpenLumivane.h"

namespace spdocs {

namespace {

HRESULT CreateOpenLumivane(IUnknown* outer, REFIID riid, void** out) {
  return platform::CreateServerObject<TOpenLumivaneImpl>(Module(), outer, riid, out);
}

const platform::ServerClassEntry kClasses[] = {
    {&Spdocs_tlb::CLSID_OpenLumivane, u"spdocs.OpenLumivane.1", CreateOpenLumivane, nullptr, kOpenLumivaneMembers},
};

}  // namespace

platform::ServerModule& Module() {
  static platform::ServerModule module(kClasses, std::size(kClasses), kClasses);
  return module;
}

}  // namespace spdocs

LV_SERVER_ENTRY_POINTS(spdocs::Module())
