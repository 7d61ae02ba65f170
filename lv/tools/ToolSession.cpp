/*
 * Gives a command-line tool working settings and project services on a throwaway folder. The
 * constructor opens the settings, registers both services with the broker and leaves m_service
 * null if that fails, which is what IsOpen reports. The destructor undoes the steps in reverse and
 * deletes the folder.
 */
#include "lv/tools/ToolSession.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "platform/base/Folders.h"
#include "platform/base/Utf.h"
#include "servicehub/ProjectService.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"

CToolSession::CToolSession(const char* tool) : m_tool(tool) {
  // The process id keeps tools running at the same time out of each other's folders.
  m_folder = platform::PrivateTempFolder() + "/" + tool + "-" + std::to_string(::getpid());
  std::error_code failed;
  std::filesystem::create_directories(m_folder + "/Templates", failed);
  const std::string settingsPath = m_folder + "/settings.xml";
  auto* settings = new CServiceObject<CRegistryService>();
  if (failed || !settings->OpenSettings(platform::FromUtf8(settingsPath).c_str())) {
    std::fprintf(stderr, "%s: cannot open settings at %s\n", tool, settingsPath.c_str());
    // The settings are not registered yet at this point, so they are deleted here.
    delete settings;
    return;
  }
  settings->SetString(u"\\General\\Folders", u"PersonalTemplates",
                      platform::FromUtf8(m_folder + "/Templates/").c_str());
  m_service = new CServiceObject<CProjectService>();
  GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
  GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, m_service);
  m_service->SetViewer(true);  // closes without a question
}

// The project closes while both services are still registered, and the folder goes last because
// the settings file lies in it.
CToolSession::~CToolSession() {
  if (m_service) {
    CloseProject();
    GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
  }
  std::error_code ignored;
  std::filesystem::remove_all(m_folder, ignored);
}

// Closes the open project first, so pointers into it must not be used afterwards.
CProjectDocument* CToolSession::NewProject(const char16_t* name) {
  if (!m_service) return nullptr;
  CloseProject();
  CDocument* document = nullptr;
  if (m_service->NewProject(name, u"Project", &document) != ocRead) return nullptr;
  return dynamic_cast<CProjectDocument*>(document);
}

// Needs an open session, as m_service is used without a test.
void CToolSession::AddTool(CPhase& phase, CDocument* tool, const std::u16string& name) {
  tool->SetName(name.c_str());
  m_service->AddDocToProject(tool);
  phase.GetDocs()->Add(tool);
}

void CToolSession::CloseProject() {
  if (m_service && m_service->GetProjectDoc()) m_service->CloseProject();
}

CPhase* AddPhase(CProjectDocument& project, const std::u16string& name) {
  auto* phase = new CPhase();
  phase->SetName(name.c_str());
  project.GetPhases()->Add(phase);
  return phase;
}
