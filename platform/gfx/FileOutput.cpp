#include "platform/gfx/FileOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/SafeFiles.h"
#include "platform/gfx/QtPdfTextMaps.h"

namespace gfx {

bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (path.empty() || bytes.empty()) return false;
  return platform::WriteFileAtomically(path,
                                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

namespace {

// Files up to this size have their text maps mended (read whole into memory); larger
// ones, pages of pictures mostly, stay as written.
constexpr off_t kMaxMendedPdfBytes = off_t(256) << 20;

// The first `size` bytes of the new file, read through its descriptor; nothing when they
// cannot be read.
std::optional<std::string> WrittenBytes(int fd, off_t size) {
  std::string bytes(static_cast<size_t>(size), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t read = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) return std::nullopt;
    done += static_cast<size_t>(read);
  }
  return bytes;
}

// The file written again with the characters its text was typed as (see QtPdfTextMaps.h),
// when its maps need it; the writer wrote through a descriptor of its own, and this one
// still stands at the start.
void MendTextMaps(platform::AtomicFileWriter& file, int fd, off_t size) {
  if (size > kMaxMendedPdfBytes) return;
  const std::optional<std::string> written = WrittenBytes(fd, size);
  if (!written) return;
  const std::optional<std::string> mended = WithTypedCharactersInTextMaps(*written);
  if (mended && (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0 || !file.Write(*mended)))
    file.Fail(errno ? errno : EIO);
}

}  // namespace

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
  else
    MendTextMaps(file, fd, info.st_size);
  return file.Commit();
}

}  // namespace gfx
