#include "upgrade/UpgradeFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

#include "groundwork/RelatedFiles.h"
#include "groundwork/StringUtil.h"
#include "groundwork/Zip.h"
#include "platform/base/Folders.h"
#include "platform/base/SafeFiles.h"

namespace Upgrade {

namespace {

bool g_folderReady = false;

// The largest related document that is extracted (4 GiB).
constexpr uint64_t kMaxExtractedSize = uint64_t{4} << 30;

// The path of the file inside the folder, or empty when the name is not safe or the folder
// is unavailable.
std::string FilePath(std::u16string_view name) {
  if (!IsSafeRelatedFileName(name)) return {};
  const std::string folder = UpgradeFolder();
  if (folder.empty()) return {};
  const std::string path = folder + groundwork::ToUtf8(name);
  // One component below the folder, never anything else.
  return path.compare(0, folder.size(), folder) == 0 && path.find('/', folder.size()) == std::string::npos
             ? path
             : std::string();
}

}  // namespace

std::string UpgradeFolder() {
  const std::string folder = groundwork::UpgradeRelatedFilesFolder();
  if (folder.empty() || !platform::EnsurePrivateFolder(folder)) return {};
  if (!g_folderReady) {
    if (!platform::RemoveFilesInFolder(folder)) return {};
    g_folderReady = true;
  }
  return folder + "/";
}

void ForgetUpgradeFolder() { g_folderReady = false; }

std::string FreshUpgradeFolder() {
  ForgetUpgradeFolder();
  return UpgradeFolder();
}

bool IsSafeRelatedFileName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (const char16_t c : name)
    if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\') return false;
  return groundwork::ToUtf8(name).size() <= 255;
}

namespace {

// A new file at the path: what stood there is removed first (a link is removed, never
// followed), and the file is created with O_EXCL|O_NOFOLLOW and mode 0600. A failed write
// removes it again.
class CNewFile {
 public:
  explicit CNewFile(std::string path) : m_path(std::move(path)) {
    ::unlink(m_path.c_str());
    m_fd = platform::CreateNewFile(m_path);
  }
  ~CNewFile() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_kept) ::unlink(m_path.c_str());
  }
  CNewFile(const CNewFile&) = delete;
  CNewFile& operator=(const CNewFile&) = delete;

  int Descriptor() const { return m_fd; }
  // Closes the file and keeps it when everything went well.
  bool Keep(bool written) {
    const bool closed = m_fd >= 0 && ::close(m_fd) == 0;
    m_fd = -1;
    m_kept = written && closed;
    return m_kept;
  }

 private:
  std::string m_path;
  int m_fd = -1;
  bool m_kept = false;
};

}  // namespace

bool SaveUpgradeFile(std::u16string_view name, std::string_view bytes) {
  const std::string path = FilePath(name);
  if (path.empty()) return false;
  CNewFile file(path);
  return file.Descriptor() >= 0 && file.Keep(platform::WriteAll(file.Descriptor(), bytes.data(), bytes.size()));
}

bool ExtractUpgradeFile(std::u16string_view name, groundwork::CUnZip& zip, int index) {
  if (zip.GetPartSize64(index) > kMaxExtractedSize ||
      !groundwork::CUnZip::ExpansionFits(zip.GetPartSize64(index), zip.GetCompressedSize64(index)))
    return false;
  const std::string path = FilePath(name);
  if (path.empty()) return false;
  CNewFile file(path);
  if (file.Descriptor() < 0) return false;
  // The extraction opens the new file again through its entry in /proc, never by its name.
  const std::string reopen = "/proc/self/fd/" + std::to_string(file.Descriptor());
  return file.Keep(zip.SavePartToFile(index, groundwork::FromUtf8(reopen).c_str()));
}

}  // namespace Upgrade
