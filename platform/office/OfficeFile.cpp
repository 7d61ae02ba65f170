#include "platform/office/OfficeFile.h"

#include <unistd.h>

#include <cerrno>

#include "groundwork/FileUtil.h"
#include "platform/base/Folders.h"
#include "platform/base/Launch.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/office/Package.h"

namespace office {

namespace {

bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
bool IsTrimmed(char16_t c) { return c == u'.' || c == u' '; }
bool IsLeadSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// At most `limit` code points of the text, and no more than `maxBytes` bytes of UTF-8.
std::u16string CodePoints(const std::u16string& text, std::size_t limit, std::size_t maxBytes) {
  std::size_t end = 0, bytes = 0;
  for (std::size_t count = 0; end < text.size() && count < limit; ++count) {
    const bool pair = IsLeadSurrogate(text[end]) && end + 1 < text.size();
    const char16_t c = text[end];
    const std::size_t size = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    if (bytes + size > maxBytes) break;
    bytes += size;
    end += pair ? 2 : 1;
  }
  return text.substr(0, end);
}

std::string NameWithNumber(const std::string& base, int number, std::string_view extension) {
  return base + (number == 1 ? std::string() : " (" + std::to_string(number) + ")") + std::string(extension);
}

// The folder the file goes to, absolute with links resolved; empty when there is none.
std::string TargetFolder(const FileOptions& options) {
  const std::string folder = options.folder.empty() ? platform::DocumentsFolder() : options.folder;
  if (folder.empty()) return {};
  const platform::FileFacts facts = platform::InspectFile(folder);
  return facts.exists && !facts.regular ? facts.resolvedPath : std::string();
}

// Takes the first free name by creating it (empty, 0600) so that nothing else can; the
// path, or empty when every name is taken or the folder refuses new files.
std::string ReserveNewPath(const std::string& folder, const std::string& base, std::string_view extension) {
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  for (int number = 1; number <= kMaxNameTries; ++number) {
    const std::string path = prefix + NameWithNumber(base, number, extension);
    const int fd = platform::CreateNewFile(path);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

// The file lies directly in the folder (the name cannot lead out of it; this checks it).
bool LiesIn(const std::string& path, const std::string& folder) {
  const std::string resolved = platform::InspectFile(path).resolvedPath;
  const std::size_t slash = resolved.rfind('/');
  return slash != std::string::npos && resolved.substr(0, slash == 0 ? 1 : slash) == folder;
}

}  // namespace

std::u16string SafeBaseName(std::u16string_view suggestion, std::u16string_view fallback) {
  std::u16string name(suggestion);
  groundwork::ReplaceInvalidFileCharacters(name, u"_");
  for (char16_t& c : name)
    if (IsControl(c)) c = u'_';
  std::size_t start = 0;
  while (start < name.size() && IsTrimmed(name[start])) ++start;
  name = CodePoints(name.substr(start), kMaxBaseName, kMaxBaseNameBytes);
  while (!name.empty() && IsTrimmed(name.back())) name.pop_back();
  return name.empty() ? std::u16string(fallback) : name;
}

SavedFile SaveNewFile(const Package& package, std::u16string_view suggestion, std::string_view extension,
                      const FileOptions& options) {
  SavedFile saved;
  const std::string folder = TargetFolder(options);
  if (folder.empty()) return saved;
  saved.path = ReserveNewPath(folder, platform::ToUtf8(SafeBaseName(suggestion)), extension);
  if (saved.path.empty()) return saved;
  saved.written = LiesIn(saved.path, folder) && package.Write(saved.path);
  if (!saved.written) {
    ::unlink(saved.path.c_str());
    saved.path.clear();
    return saved;
  }
  if (options.open == OpenAfterWriting::kOpen) saved.openerStarted = platform::LaunchDetached({"xdg-open", saved.path});
  return saved;
}

const std::vector<SavedFile>& ApplicationRelease::Release(bool visible, int count, std::string_view extension,
                                                          const std::function<Package(int)>& packageOf) {
  if (m_released) return m_saved;
  m_released = true;
  if (!visible) return m_saved;
  for (int i = 1; i <= count; ++i) m_saved.push_back(SaveNewFile(packageOf(i), m_suggestedName, extension, m_options));
  return m_saved;
}

}  // namespace office
