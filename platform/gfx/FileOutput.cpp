#include "platform/gfx/FileOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/base/SafeFiles.h"

namespace gfx {

bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (path.empty() || bytes.empty()) return false;
  return platform::WriteFileAtomically(path,
                                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool CommitPdf(platform::AtomicFileWriter& file) {
  // The trailer ends with "%%EOF" and perhaps a line break.
  char tail[8] = {};
  struct stat info {};
  const int fd = file.Descriptor();
  ssize_t read = -1;
  if (fd >= 0 && ::fstat(fd, &info) == 0 && info.st_size >= static_cast<off_t>(sizeof tail))
    read = ::pread(fd, tail, sizeof tail, info.st_size - static_cast<off_t>(sizeof tail));
  if (read != static_cast<ssize_t>(sizeof tail) ||
      std::string_view(tail, sizeof tail).find("%%EOF") == std::string_view::npos)
    file.Fail(EIO);
  return file.Commit();
}

}  // namespace gfx
