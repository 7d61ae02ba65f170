// Recovery files and the auto-save watch.
#include <mutex>

#include "core/model/XmlStorage2.h"
#include "core/project/ProjectDocument.h"
#include "servicehub/ProjectService.h"

namespace {
// Serialises recovery writes of every thread of the process.
std::mutex g_autoSaveLock;
}  // namespace

void CProjectService::SetAutoSave(int seconds) {
  m_autoSaveWatch->Stop();
  if (seconds > 0) m_autoSaveWatch->Start(seconds);
}

void CProjectService::PrepareAutoSave() {
  // With no project open there is nothing to save: the user interface is not asked.
  if (m_uiHandler && m_hasProject.load()) m_uiHandler->RequestAutoSave(true);
}

int CProjectService::DoAutoSave(const char16_t* path, std::string_view origin) {
  std::lock_guard<std::mutex> lock(g_autoSaveLock);
  // Without a project there is nothing to recover: nothing is written.
  if (!m_project || !path || !*path) return fsNotSaved;
  try {
    CXmlStorage2 storage;
    storage.NewDoc();
    m_project->Save(&storage);
    if (!storage.IsValidXml()) return fsInvalidXml;
    const std::vector<CRelatedDocument*> related = GetAllRelatedDocuments();
    const SRecoveryCopy recovery{origin};
    return WriteProjectPackage(path, &storage, m_packageFileVersion.c_str(), m_projectSource.c_str(), &related, nullptr,
                               nullptr, &recovery);
  } catch (...) {
    // The recovery file stays as it was; the caller reports a status that is not 1.
    return fsMoveFailed;
  }
}
