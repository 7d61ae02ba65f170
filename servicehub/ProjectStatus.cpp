// Where a save may go and how a file may be opened.
#include <sys/stat.h>

#include "groundwork/FileUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Folders.h"
#include "servicehub/ProjectService.h"

// Settles which path and access a file gets before a save or an open, from its read-only state and
// its lock file, and leaves conflicts to the UI handler. GetSaveStatus loops until the user picks
// a free, writable path, handed back through `target`, while GetOpenStatus only answers a status.
// Without a UI handler a conflict ends in stCancelled or osDoNotOpen.
int CProjectService::GetSaveStatus(const std::u16string& currentPath, std::u16string& target) {
  int status = target == currentPath ? stOwnFile : stOtherFile;
  // Saving back to the same writable file returns before any lock is read, so a lock file beside
  // the project's own path does not force a new name.
  if (status == stOwnFile && !groundwork::IsFileReadOnly(target)) return status;
  CLockFile lock(CLockFile::PathFor(target));
  while ((lock.IsLocked() || groundwork::IsFileReadOnly(target)) && status != stCancelled) {
    std::u16string chosen = target;
    if (m_uiHandler && m_uiHandler->GetSaveFileName(chosen)) {
      target = chosen;
      if (target != currentPath) status = stOtherFile;
      lock = CLockFile(CLockFile::PathFor(target));
    } else {
      status = stCancelled;
    }
  }
  return status;
}

int CProjectService::GetOpenStatus(const char16_t* fileName) {
  const std::u16string path = fileName ? fileName : u"";
  const std::u16string cache = groundwork::GetSpecialFolder(platform::CSIDL_INTERNET_CACHE);
  struct stat facts {};
  const bool readable = !path.empty() && ::stat(groundwork::ToNativePath(path).c_str(), &facts) == 0;
  int status = osReadWrite;
  if (!readable || groundwork::IsFileReadOnly(path) || (!cache.empty() && path.find(cache) != std::u16string::npos))
    status = osReadOnly;
  if (m_project && path == m_projectFile) return osDoNotOpen;
  const CLockFile lock(CLockFile::PathFor(path));
  if (lock.IsLocked()) {
    const std::u16string holder = lock.ReadUserName();
    const bool agreed = m_uiHandler && m_uiHandler->ConfirmFileInUse(path.c_str(), holder.c_str(), nullptr, nullptr);
    status = agreed ? osReadOnly : osDoNotOpen;
  }
  return status;
}
