#include "presenters/application/RelatedDocumentInfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "groundwork/RelatedFiles.h"
#include "platform/base/Process.h"

namespace presenters {

namespace {

// Opening for writing at the end fails for a file the user cannot change.
bool CanOpenForAppending(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool IsHeldOpen(const std::string& path) {
  return platform::FileIsOpenInAnotherProcess(path) || !CanOpenForAppending(path);
}

}  // namespace

bool CRelatedDocumentInfo::IsRelatedDocumentOpen() {
  const std::string folder = groundwork::ProcessRelatedFilesFolder();
  if (folder.empty()) return false;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return false;
  bool open = false;
  for (const auto& entry : entries) {
    std::error_code kindError;
    if (entry.symlink_status(kindError).type() == std::filesystem::file_type::directory) continue;
    if (IsHeldOpen(entry.path().string())) open = true;  // every file is probed all the same
  }
  return open;
}

}  // namespace presenters
