/*
 * Answers the user's name from the shared settings and the open project's name from a project
 * service that IsAvailable looks up and GetProject checks again before use.
 */
#include "core/project/ProjectDocument.h"
#include "servicehub/IProjectService.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionServiceImpl.h"

bool CSessionService::IsAvailable() {
  if (!m_projectService) m_projectService = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  return true;
}

const char16_t* CSessionService::GetName() {
  if (IRegistryService* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid))
    m_userName = settings->GetString(u"\\User", u"Name", u"");
  return m_userName.c_str();
}

const char16_t* CSessionService::GetProject() {
  m_projectName.clear();
  // A project service unregistered since it was bound is gone: never reach it again.
  if (m_projectService && servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid) != m_projectService)
    m_projectService = nullptr;
  // Without a bound service, or after the check above dropped it, the answer is "Untitled"; a
  // later IsAvailable can bind the service registered by then.
  if (m_projectService) {
    if (CProjectDocument* project = m_projectService->GetProjectDoc()) {
      if (const char16_t* name = project->GetName()) m_projectName = name;
    }
  }
  if (m_projectName.empty()) m_projectName = u"Untitled";
  return m_projectName.c_str();
}
