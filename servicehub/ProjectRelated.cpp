// The related documents of the open project and the working folders of ended processes.
#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "core/document/RelatedDocument.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/FileUtil.h"
#include "groundwork/RelatedFiles.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Process.h"
#include "servicehub/ProjectService.h"

// The phases' documents come first, in phase order, then the project's own; dynamic_cast picks out
// the related ones. Each loop ends at the first null GetAt returns. The pointers are borrowed:
// they hold only while the project keeps its documents. Without a project the list is empty.
std::vector<CRelatedDocument*> CProjectService::GetAllRelatedDocuments() {
  std::vector<CRelatedDocument*> related;
  if (!m_project) return related;
  CPhases* phases = m_project->GetPhases();
  for (uint32_t i = 0; CPhase* phase = phases->GetAt(i); ++i) {
    auto* documents = phase->GetDocs();
    for (uint32_t j = 0; CDocument* document = documents->GetAt(j); ++j)
      if (auto* item = dynamic_cast<CRelatedDocument*>(document)) related.push_back(item);
  }
  CProjectDocuments* own = m_project->GetProjectDocs();
  for (uint32_t i = 0; CDocument* document = own->GetAt(i); ++i)
    if (auto* item = dynamic_cast<CRelatedDocument*>(document)) related.push_back(item);
  return related;
}

namespace {

// The process id that a folder name spells, or 0 for any other name.
DWORD ProcessIdOf(const char* name) {
  uint64_t value = 0;
  std::size_t digits = 0;
  for (; name[digits]; ++digits) {
    // Ten digits are enough for the largest 32-bit id, so an eleventh character ends the parse and
    // the 64-bit sum cannot overflow.
    if (name[digits] < '0' || name[digits] > '9' || digits >= 10) return 0;
    value = value * 10 + static_cast<uint64_t>(name[digits] - '0');
  }
  // Ten digits can still be too many: "4294967296" is one past the limit and gives 0.
  return digits == 0 || value > 0xFFFFFFFFu ? 0 : static_cast<DWORD>(value);
}

}  // namespace

void CProjectService::CleanUpOrphanedRelatedDocumentFolders() {
  const std::string root = groundwork::TemporaryRelatedFilesFolder();
  if (root.empty()) return;
  std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(root.c_str()), &::closedir);
  if (!folder) return;
  std::vector<std::string> orphans;
  while (const dirent* entry = ::readdir(folder.get())) {
    const DWORD pid = ProcessIdOf(entry->d_name);
    // This also skips "." and "..", which give 0. A folder whose id a running process now holds is
    // kept.
    if (pid == 0 || platform::ProcessIsRunning(pid)) continue;
    const std::string path = root + entry->d_name;
    struct stat facts {};
    // lstat does not follow links, so a symbolic link with a numeric name is not taken for a
    // folder. Deletion waits until the listing is read to its end.
    if (::lstat(path.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode)) orphans.push_back(path);
  }
  // A folder whose files are still in use stays for a later run.
  for (const std::string& path : orphans) groundwork::EmptyAndDeleteFolder(groundwork::FromUtf8(path));
}
