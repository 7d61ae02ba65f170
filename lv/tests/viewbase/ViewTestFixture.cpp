#include "lv/tests/viewbase/ViewTestFixture.h"

#include "platform/base/Utf.h"
#include "servicehub/ServiceGuids.h"

namespace lvtest {

void ClearRouter() { CEventHandler::Instance().ClearForTesting(); }

CServicesProject::CServicesProject(const std::string& settingsFile) : CServicesProject(&settingsFile) {}

CServicesProject::CServicesProject() : CServicesProject(nullptr) {}

CServicesProject::CServicesProject(const std::string* settingsFile)
    : m_service(new CServiceObject<CProjectServiceFailingOnDemand>()), m_ownSettings(settingsFile != nullptr) {
  GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, m_service);
  if (settingsFile) {
    auto* settings = new CServiceObject<CRegistryService>();
    settings->OpenSettings(platform::FromUtf8(*settingsFile).c_str());
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
  }
  CDocument* document = nullptr;
  EXPECT_EQ(m_service->NewProject(u"Plan", u"Missing", &document), ocRead);
}

CServicesProject::~CServicesProject() {
  m_service->SetViewer(true);
  m_service->CloseProject();
  if (m_ownSettings) GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
  GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
}

CProjectDocument* CServicesProject::Project() const { return m_service->GetProjectDoc(); }

void SelectItems(TFlowChart& chart, std::initializer_list<TFlowItem*> items) {
  chart.Selection().Clear();
  for (TFlowItem* item : items) chart.Selection().Add(item);
  chart.SetCurrentItem(items.size() ? *items.begin() : nullptr);
}

}  // namespace lvtest
