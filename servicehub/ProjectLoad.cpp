// Turning a loaded storage into the open project or into a tool of it.
#include <unistd.h>

#include <memory>
#include <utility>

#include "core/document/RelatedWorkingCopy.h"
#include "core/formulas/CustomFormulaFieldExecutor.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/GlobalDataMonitor.h"
#include "core/model/PersistError.h"
#include "core/model/PersistStorage.h"
#include "core/model/RuntimeManager.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/DateUtil.h"
#include "groundwork/DebugHelper.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/FileUtil.h"
#include "groundwork/RelatedFiles.h"
#include "groundwork/StringUtil.h"
#include "platform/base/SafeFiles.h"
#include "servicehub/DocLoadHelper.h"
#include "servicehub/ProjectService.h"
#include "servicehub/ProjectServiceInternal.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"

using servicehub::CChangesLock;
using servicehub::LowerExtension;

CDocument* CProjectService::LoadProjectFromStorage(CPersistStorage* storage, const char16_t* pathText, bool untitled) {
  std::u16string path = pathText ? pathText : u"";
  CDocument* result = nullptr;
  const int openStatus = GetOpenStatus(path.c_str());
  const std::u16string upgraded = servicehub::UpgradeRelatedFolder();
  // Only an upgrade of this open fills the folder, and only when it is private; anything
  // else in it is no part of this project.
  const bool takeUpgraded = std::exchange(m_upgradeFolderFilled, false) && !upgraded.empty() &&
                            platform::EnsurePrivateFolder(groundwork::UpgradeRelatedFilesFolder());
  if (openStatus != osDoNotOpen && QueryCloseProject()) {
    ShutdownProject();
    SetProject(new CProjectDocument());
    try {
      m_project->Load(storage);
    } catch (...) {
      // What was read so far is no project to work on: it goes, and global data stays
      // unwatched until a project loads whole.
      CGlobalDataMonitor::Instance().EndMonitoring();
      {
        CChangesLock lock;
        CProjectDocument* half = m_project;
        SetProject(nullptr);
        delete half;
      }
      CRuntimeManager::Instance().SetDirty(false);
      if (!upgraded.empty()) groundwork::EmptyAndDeleteFolder(upgraded);
      throw;
    }
    auto* session = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
    if (session && session->IsAvailable()) {
      const char16_t* author = session->GetName();
      if (CDataStore* store = m_project->GetDataStore()) store->SetAuthor(author ? author : u"");
    }
    CRuntimeManager::Instance().SetDirty(false);

    const std::u16string extension = LowerExtension(path);
    if (untitled) {
      path.clear();
    } else if (extension == u".lvt") {
      // A template gives a new project that has no file yet.
      path.clear();
      const std::u16string user = CreateProjectUser();
      const double now = groundwork::GetTickCount();
      NewDocumentInit(m_project, now, user);
      CDocuments* documents = m_project->GetDocs();
      for (uint32_t i = 0; documents && i < static_cast<uint32_t>(documents->GetCount()); ++i)
        NewDocumentInit(documents->GetAt(i), now, user);
    } else if (extension == u".lvp") {
      m_lockFilePath = CLockFile::PathFor(path);
      SetReadOnly(openStatus == osReadOnly);
      CreateLockFile();
    }
    StartupProject(path);
    result = m_project;
    // The working-copy folder is made private (and cleared of a dead process's files)
    // before the upgrade's extracts move in.
    const std::u16string working = CRelatedWorkingCopy::ProcessFolder();
    if (takeUpgraded && !working.empty()) groundwork::CopyFolderContents(upgraded, working);
    if (untitled) CRuntimeManager::Instance().SetDirty(true);  // what was read is not kept yet
  }
  if (!upgraded.empty()) groundwork::EmptyAndDeleteFolder(upgraded);
  return result;
}

CDocument* CProjectService::LoadDocFromStorage(CPersistStorage* storage, const char16_t* pathText) {
  if (!pathText) {
    DebugHlpr_MASSERT("psFileName", "ProjectServiceImpl", 463);
    return nullptr;
  }
  const std::u16string path = pathText;
  if (m_viewer) LoadNewProject(path.c_str());
  // The tool's data items come into the project's store one by one: each formula runs
  // once, over all of them, when the tool is in.
  const CCustomFormulaFieldExecutor::CUpdate formulas;
  const GUID type = ReadGuidFromStorage(storage);
  std::unique_ptr<CDocLoadHelper> loader(CreateDocLoadHelper(type, m_uiHandler, &m_lastCustomDataOpened));
  if (!loader) return nullptr;
  CDocument* document = loader->Load(storage);
  if (!document) return nullptr;
  if (loader->IsNewDocument()) {
    // A new tool needs a project to live in; without one it would belong to nobody.
    if (!m_project) {
      delete document;
      return nullptr;
    }
    AddDocToProject(document);
  }
  if (LowerExtension(path) == u".lvt") {
    if (!*document->GetName()) document->SetName(groundwork::ExtractFileName(path).c_str());
    NewDocumentInit(document, groundwork::GetTickCount(), SessionUserName());
  }
  return document;
}

GUID CProjectService::ReadGuidFromStorage(CPersistStorage* storage) {
  GUID guid{};
  try {
    if (storage && storage->IsReady()) {
      const std::string type = CRuntimeManager::Instance().ReadType(storage);
      if (!type.empty()) guid = groundwork::StringToGUID((u"{" + groundwork::FromUtf8(type) + u"}").c_str());
    }
  } catch (const CPersistError&) {
    guid = GUID{};  // a damaged storage has no type; a failed assertion passes on
  }
  return guid;
}

int CProjectService::QueryStorageType(CPersistStorage* storage) {
  const GUID guid = ReadGuidFromStorage(storage);
  if (guid == GUID{}) return stNone;
  return guid == CProjectDocument::GetClassGuid() ? stProject : stOther;
}

void CProjectService::LoadNewProject(const char16_t* path) {
  if (!path) return;
  const std::u16string blank = servicehub::WriteBuiltInTemplate();
  if (blank.empty()) return;
  CDocument* document = nullptr;
  OpenFile(blank.c_str(), &document);
  servicehub::RemoveBuiltInTemplate(blank);
}
