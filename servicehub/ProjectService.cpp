/*
 * Carries the open project from its start to its close and keeps the service's own state in step
 * with it. StartupProject expects the project to be set already; it locks the file, tells the
 * sinks and attaches the team observers. CloseProject asks the user, stops the auto-save watch and
 * hands over to ShutdownProject, which tells the sinks while the project still exists and then
 * deletes it with its lock file and working folder. The destructor frees a project that is still
 * open, without telling the sinks. Both delete the project under the changes lock.
 */
#include "servicehub/ProjectService.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "core/globaldata/GlobalDataMonitor.h"
#include "core/model/RuntimeManager.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/FileUtil.h"
#include "groundwork/MessageText.h"
#include "groundwork/RelatedFiles.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Ascii.h"
#include "servicehub/ProjectServiceInternal.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"

namespace servicehub {

std::u16string LowerExtension(const std::u16string& path) {
  return platform::AsciiLower(std::u16string_view(groundwork::ExtractFileExt(path)));
}

namespace {
// An empty folder must stay empty: with the slash added it would name the root, and
// ShutdownProject empties and deletes the folder it is given.
std::u16string AsFolder(const std::string& folder) {
  return folder.empty() ? std::u16string() : groundwork::FromUtf8(folder) + u"/";
}
}  // namespace

std::u16string ProcessRelatedFolder() { return AsFolder(groundwork::ProcessRelatedFilesFolder()); }
std::u16string UpgradeRelatedFolder() { return AsFolder(groundwork::UpgradeRelatedFilesFolder()); }

// The longer "%s1" is tried first because "%s" also matches its beginning and would leave the "1"
// behind: "Save %s1?" loses three units, "Save %s?" two. Only one placeholder is filled, and a
// text without one comes back unchanged.
std::u16string FillPlaceholder(std::u16string text, const std::u16string& value) {
  std::size_t at = text.find(u"%s1");
  std::size_t length = 3;
  if (at == std::u16string::npos) {
    at = text.find(u"%s");
    length = 2;
  }
  if (at != std::u16string::npos) text.replace(at, length, groundwork::Isolated(value));
  return text;
}

bool TempFolderUsable() {
  const std::u16string probe = groundwork::BuildTempFileName(u"");
  return !probe.empty() && probe.back() != u'/';
}

}  // namespace servicehub

using servicehub::CChangesLock;

bool IsUnrecoverableError(int status) {
  return status == fsInvalidXml || status == fsWriteFailed || status == fsFileVersionFailed;
}

CProjectService::CProjectService() {
  static std::once_flag swept;
  // However many services the process creates, the sweep of left packages runs once.
  std::call_once(swept, &CProjectService::SweepLeftPackages);
  CRuntimeManager::Instance().Reset();
  CRuntimeManager::Instance().SetDirty(false);
  m_readOnlyUpdate = std::make_unique<CReadOnlyUpdate>();
  m_autoSaveWatch = std::make_unique<CAutoSaveWatch>(this);
  CRuntimeManager::Instance().SetFileVersionAndFormat(servicehub::kPackageVersion, "20110228");
  m_teamMemberObserver = std::make_unique<CForwarder<CTeamMember>>(this);
  m_teamListObserver = std::make_unique<CForwarder<CTeamMembers>>(this);
}

CProjectService::~CProjectService() {
  CTaskDocument::DamagedTasksReport() = nullptr;
  UnlockProject();
  m_readOnlyUpdate->Stop();
  m_readOnlyUpdate.reset();
  // The watch was given a pointer to this service, so it is stopped before the project and the
  // other members go.
  m_autoSaveWatch->Stop();
  m_autoSaveWatch.reset();
  m_searchResults.clear();
  m_teamMemberObserver.reset();
  m_teamListObserver.reset();
  // The application closes the project before it unregisters the services; one still open
  // here goes without telling anyone.
  if (m_project) {
    CChangesLock lock;
    delete m_project;
    m_project = nullptr;
  }
  // Folders of downloads whose copies went; a copy kept after a failed upload stays.
  if (!m_downloadFolder.empty()) {
    for (const std::u16string& name : groundwork::ListSubFolders(m_downloadFolder)) {
      if (name[0] != u'.') groundwork::DeleteFolder(m_downloadFolder + name);
    }
    groundwork::DeleteFolder(m_downloadFolder);
  }
  servicehub::RemoveBuiltInTemplate(m_builtInTemplate);
}

// Keeps the flag in step with the pointer. The former project is not deleted here; the caller must
// still hold it to free it, as ShutdownProject does.
void CProjectService::SetProject(CProjectDocument* project) {
  m_project = project;
  m_hasProject.store(project != nullptr);
}

void CProjectService::Advise(IProjectEvents* sink) {
  // A sink is listed once however often it is advised, so it hears each event once and a single
  // Unadvise removes it.
  if (sink && std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end()) m_sinks.push_back(sink);
}

void CProjectService::Unadvise(IProjectEvents* sink) { std::erase(m_sinks, sink); }

std::u16string CProjectService::SessionUserName() {
  auto* session = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
  if (!session || !session->IsAvailable()) return {};
  const char16_t* name = session->GetName();
  return name ? name : u"";
}

void CProjectService::ShowError(const std::u16string& message) {
  // Without a UI handler the message is dropped.
  if (m_uiHandler) m_uiHandler->ShowErrorMessage(message.c_str());
}

void CProjectService::StartupProject(std::u16string path) {
  m_projectFile = std::move(path);
  if (!m_readOnly && !m_viewer) LockProject(m_projectFile);
  // The loop runs over a copy, so a sink may advise or unadvise during the call without upsetting
  // the iteration. A sink removed meanwhile is still called, so it must live until the loop ends.
  for (IProjectEvents* sink : std::vector<IProjectEvents*>(m_sinks))
    sink->OnProjectOpened(m_project, m_projectFile.c_str());
  if (m_project && m_project->GetTeamDoc()) {
    CTeamMembers* members = m_project->GetTeamDoc()->GetTeamMembers();
    members->Attach(m_teamListObserver.get());
    for (uint32_t i = 0; CTeamMember* member = members->GetAt(i); ++i)
      if (CSubject<CTeamMember>* subject = member; !subject->IsAttached(m_teamMemberObserver.get()))
        subject->Attach(m_teamMemberObserver.get());
  }
  // Cleared last, so that changes the sinks make while opening do not count as unsaved work.
  CRuntimeManager::Instance().SetDirty(false);
}

void CProjectService::ShutdownProject() {
  CTaskDocument::DamagedTasksReport() = nullptr;
  for (IProjectEvents* sink : std::vector<IProjectEvents*>(m_sinks)) sink->OnProjectClosed(m_project);
  // Taken only after the sinks have been told, and held to the end of the method.
  CChangesLock lock;
  // A read-only session leaves the lock file where it is.
  if (!m_readOnly && !m_lockFilePath.empty()) {
    groundwork::DeleteFile(m_lockFilePath);
    m_lockFilePath.clear();
  }
  const std::u16string related = servicehub::ProcessRelatedFolder();
  if (!related.empty()) groundwork::EmptyAndDeleteFolder(related);
  // Global data of the closed project is no longer watched.
  CGlobalDataMonitor::Instance().EndMonitoring();
  CProjectDocument* closed = m_project;
  // The pointer and the flag are cleared before the delete, so code that runs during destruction
  // finds no open project.
  SetProject(nullptr);
  delete closed;
  UnlockProject();
  // The local copy of a project from the web goes with it, unless the library never got
  // the last save: then it is the only copy.
  if (!m_webAddress.empty() && !m_projectFile.empty() && !m_uploadFailed && !m_downloadFolder.empty() &&
      m_projectFile.compare(0, m_downloadFolder.size(), m_downloadFolder) == 0) {
    // Only a file below the download folder gets here: with the folder "/d/", "/d/x/p.lvp" passes
    // the prefix test, while a project since saved elsewhere is left alone.
    groundwork::DeleteFile(m_projectFile);
    groundwork::DeleteFolder(groundwork::ExtractFilePath(m_projectFile));
  }
  // Cleared last, since the steps above still need the path.
  m_projectFile.clear();
}

// The answer stays true unless the handler changes it, so with no project or no handler the close
// goes ahead.
bool CProjectService::QueryCloseProject() {
  bool answer = true;
  if (!m_project) return answer;
  const bool fromWeb = !m_webAddress.empty() && !m_projectFile.empty();
  const std::u16string& name = fromWeb ? m_webAddress : m_projectFile;
  if (m_uiHandler) m_uiHandler->QuerySaveChanges(name.c_str(), fromWeb, &answer);
  return answer;
}

bool CProjectService::CloseProject() {
  if (!m_project) return true;
  // A viewer is not asked. A refusal returns before anything is stopped or freed, so the project
  // stays fully open.
  if (!m_viewer && !QueryCloseProject()) return false;
  if (!m_saveFailed) StopAutoSaveWatch(m_autoSaveWatch.get(), std::u16string());
  ShutdownProject();
  CleanUpOrphanedRelatedDocumentFolders();
  return true;
}

int CProjectService::QueryDocumentType(CDocument* document) {
  if (!document) return stNone;
  return dynamic_cast<CProjectDocument*>(document) ? stProject : stOther;
}
