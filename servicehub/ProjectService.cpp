#include "servicehub/ProjectService.h"

#include <algorithm>
#include <cstring>

#include "core/globaldata/GlobalDataMonitor.h"
#include "core/model/PersistError.h"
#include "core/model/PersistStorage.h"
#include "core/project/ProjectDocument.h"
#include "core/model/RuntimeManager.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Ascii.h"

namespace {

// The file's extension with its dot, in lower case; empty without one.
std::u16string LowerExtension(const std::u16string& path) {
  const std::size_t slash = path.find_last_of(u"/\\");
  const std::size_t dot = path.find_last_of(u'.');
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return {};
  return platform::AsciiLower(std::u16string_view(path).substr(dot));
}

// "~" and the file name, in the file's folder.
std::u16string LockFilePathOf(const std::u16string& path) {
  const std::size_t slash = path.find_last_of(u"/\\");
  const std::size_t nameStart = slash == std::u16string::npos ? 0 : slash + 1;
  return path.substr(0, nameStart) + u"~" + path.substr(nameStart);
}

// The objects destroyed while this lives record no change.
class CChangesLock {
 public:
  CChangesLock() { CRuntimeManager::Instance().GetChanges()->Lock(); }
  ~CChangesLock() { CRuntimeManager::Instance().GetChanges()->Unlock(); }
  CChangesLock(const CChangesLock&) = delete;
  CChangesLock& operator=(const CChangesLock&) = delete;
};

}  // namespace

CProjectService::CProjectService() {
  CRuntimeManager::Instance().Reset();
  CRuntimeManager::Instance().SetDirty(false);
}

CProjectService::~CProjectService() {
  if (m_project) {
    CChangesLock lock;
    delete m_project;
    m_project = nullptr;
  }
}

void CProjectService::Advise(IProjectEvents* sink) {
  if (sink && std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end()) m_sinks.push_back(sink);
}

void CProjectService::Unadvise(IProjectEvents* sink) { std::erase(m_sinks, sink); }

CDocument* CProjectService::LoadProjectFromStorage(CPersistStorage* storage, const char16_t* pathText) {
  std::u16string path = pathText ? pathText : u"";
  ShutdownProject();
  m_project = new CProjectDocument();
  try {
    m_project->Load(storage);
  } catch (...) {
    // What was read so far is no project to work on: it goes, and global data stays
    // unwatched until a project loads whole.
    CGlobalDataMonitor::Instance().EndMonitoring();
    {
      CChangesLock lock;
      delete m_project;
      m_project = nullptr;
    }
    CRuntimeManager::Instance().SetDirty(false);
    throw;
  }
  CRuntimeManager::Instance().SetDirty(false);

  const std::u16string extension = LowerExtension(path);
  if (extension == u".lvt") {
    // A template gives a new project that has no file yet.
    path.clear();
  } else if (extension == u".lvp") {
    m_lockFilePath = LockFilePathOf(path);
    SetReadOnly(false);
  }
  StartupProject(path);
  return static_cast<CDocument*>(m_project);
}

GUID CProjectService::ReadGuidFromStorage(CPersistStorage* storage) {
  GUID guid{};
  try {
    if (storage && storage->IsReady()) {
      const std::string type = CRuntimeManager::Instance().ReadType(storage);
      guid = groundwork::StringToGUID((u"{" + groundwork::FromUtf8(type) + u"}").c_str());
    }
  } catch (const CPersistError&) {
    guid = GUID{};  // a damaged storage has no type; a failed assertion passes on
  }
  return guid;
}

int CProjectService::QueryStorageType(CPersistStorage* storage) {
  const GUID guid = ReadGuidFromStorage(storage);
  const GUID none{};
  if (guid == none) return stNone;
  const GUID project = CProjectDocument::GetClassGuid();
  return guid == project ? stProject : stOther;
}

void CProjectService::StartupProject(std::u16string path) {
  m_projectFile = std::move(path);
  for (IProjectEvents* sink : std::vector<IProjectEvents*>(m_sinks)) sink->OnProjectOpened(m_project, m_projectFile.c_str());
  CRuntimeManager::Instance().SetDirty(false);
}

void CProjectService::ShutdownProject() {
  for (IProjectEvents* sink : std::vector<IProjectEvents*>(m_sinks)) sink->OnProjectClosed(m_project);
  CChangesLock lock;
  if (!m_readOnly) m_lockFilePath.clear();
  // Global data of the closed project is no longer watched.
  CGlobalDataMonitor::Instance().EndMonitoring();
  delete m_project;
  m_project = nullptr;
  m_projectFile.clear();
}
