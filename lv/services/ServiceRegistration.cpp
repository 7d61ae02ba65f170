/*
 * Fills the service broker from one table of GUIDs and factory functions, and empties it again in
 * an order listed separately. RegisterServices makes an object for each row and offers it to the
 * broker, which takes it or turns it down. The two registry GUIDs share one class but get an
 * object each. UnregisterServices goes by GUID alone, so it also drops a service that was
 * registered before the table was walked.
 */
#include "lv/services/ServiceRegistration.h"

#include "lv/services/FindReplace.h"
#include "lv/services/MailService.h"
#include "lv/services/PrintService.h"
#include "lv/services/SpellCheck.h"
#include "lv/services/ViewService.h"
#include "presenters/application/ConfigurationService.h"
#include "servicehub/BallotService.h"
#include "servicehub/ProjectService.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionServiceImpl.h"
#include "servicehub/TemplateService.h"

using namespace servicehub;

namespace {

struct ServiceRow {
  GUID guid;
  IBaseService* (*make)();
};

template <class T>
IBaseService* Make() {
  // Converted while the concrete type is known, so the pointer is right even where this base does
  // not lie at the start of the object.
  return static_cast<IBaseService*>(new CServiceObject<T>());
}

// clang-format off
const ServiceRow kRows[] = {
    {kProjectServiceGuid, Make<CProjectService>},
    {kSessionServiceGuid, Make<CSessionService>},
    {kRegistryServiceGuid, Make<CRegistryService>},
    {kLocalRegistryServiceGuid, Make<CRegistryService>},
    {kViewServiceGuid, Make<CViewService>},
    {kFindReplaceServiceGuid, Make<CFindReplaceService>},
    {kPrintServiceGuid, Make<CPrintService>},
    {kSpellCheckServiceGuid, Make<CSpellCheckService>},
    {kMailServiceGuid, Make<CMailService>},
    {kTemplateServiceGuid, Make<CTemplateService>},
    {kBallotServiceGuid, Make<CBallotService>},
    {kConfigurationServiceGuid, Make<presenters::CConfigurationService>},
};
// clang-format on

}  // namespace

const std::vector<GUID>& RegistrationOrder() {
  static const std::vector<GUID> order = [] {
    std::vector<GUID> guids;
    for (const ServiceRow& row : kRows) guids.push_back(row.guid);
    return guids;
  }();
  return order;
}

const std::vector<GUID>& UnregistrationOrder() {
  // Written out by hand: a row added to kRows needs its GUID here too, or UnregisterServices
  // leaves that service with the broker.
  static const std::vector<GUID> order = {kBallotServiceGuid,     kTemplateServiceGuid, kMailServiceGuid,
                                          kSpellCheckServiceGuid, kPrintServiceGuid,    kFindReplaceServiceGuid,
                                          kViewServiceGuid,       kRegistryServiceGuid, kLocalRegistryServiceGuid,
                                          kSessionServiceGuid,    kProjectServiceGuid,  kConfigurationServiceGuid};
  return order;
}

void RegisterServices() {
  for (const ServiceRow& row : kRows) {
    IBaseService* service = row.make();
    // A service registered already (a stand-in) stays; the new object goes again.
    if (GetServiceBroker()->RegisterService(row.guid, service)) continue;
    // The refused object has no owner; taking a reference and giving it back lets its own count
    // destroy it.
    service->AddRef();
    service->Release();
  }
}

void UnregisterServices() {
  for (const GUID& guid : UnregistrationOrder()) GetServiceBroker()->UnregisterService(guid);
}
