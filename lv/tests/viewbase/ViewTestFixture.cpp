/*
 * Builds and tears down the blank project that view tests work on, empties the command router and
 * sets a chart's selection. The string and default constructors delegate to a private one, which
 * registers a project service and, given a file, a settings store. The TProgramServices
 * constructor looks both up in the broker instead. OpenProject then makes the project, and
 * m_registered tells the destructor what to unregister once it is closed.
 */
#include "lv/tests/viewbase/ViewTestFixture.h"

#include "platform/base/Utf.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

namespace lvtest {

void ClearRouter() { CEventHandler::Instance().ClearForTesting(); }

CServicesProject::CServicesProject(const std::string& settingsFile) : CServicesProject(&settingsFile) {}

CServicesProject::CServicesProject() : CServicesProject(nullptr) {}

CServicesProject::CServicesProject(const std::string* settingsFile)
    : m_service(new CServiceObject<CProjectServiceFailingOnDemand>()),
      m_projects(m_service),
      m_registered(settingsFile ? ERegistered::kServiceAndSettings : ERegistered::kService) {
  GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, m_service);
  if (settingsFile) {
    auto* settings = new CServiceObject<CRegistryService>();
    settings->OpenSettings(platform::FromUtf8(*settingsFile).c_str());
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
  }
  OpenProject();
}

CServicesProject::CServicesProject(TProgramServices)
    : m_projects(servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid)) {
  auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  if (!m_projects || !settings) {
    ADD_FAILURE() << "the program's project service and settings store are not registered";
    // A null m_projects makes Project() return null and the destructor skip closing, so the
    // recorded failure does not turn into a crash here.
    m_projects = nullptr;
    return;
  }
  settings->SetString(u"\\User", u"Name", u"Ann");  // a new project is made for its user
  OpenProject();
}

void CServicesProject::OpenProject() {
  CDocument* document = nullptr;
  EXPECT_EQ(m_projects->NewProject(u"Plan", u"Missing", &document), ocRead);
}

CServicesProject::~CServicesProject() {
  if (m_projects) {
    m_projects->SetViewer(true);  // closes without a question
    m_projects->CloseProject();
  }
  // Unregistering comes after CloseProject, which still runs on the service. On the program's
  // services m_registered stays kNothing, so their registrations remain.
  if (m_registered == ERegistered::kServiceAndSettings)
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
  if (m_registered != ERegistered::kNothing) GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
}

CProjectDocument* CServicesProject::Project() const { return m_projects ? m_projects->GetProjectDoc() : nullptr; }

void SelectItems(TFlowChart& chart, std::initializer_list<TFlowItem*> items) {
  chart.Selection().Clear();
  for (TFlowItem* item : items) chart.Selection().Add(item);
  // An empty list has no first item to dereference, so it clears the current item too.
  chart.SetCurrentItem(items.size() ? *items.begin() : nullptr);
}

}  // namespace lvtest
