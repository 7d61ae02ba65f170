#pragma once
// Where a finished document goes and how it is opened. On the desktop there is no office
// program to leave an unsaved document in, so each document becomes a file:
// - in the user's documents folder (platform::DocumentsFolder), unless the options name
//   another folder;
// - named from the caller's suggestion reduced to a safe base name (SafeBaseName) plus the
//   extension, never over an existing file: "Name.pptx", then "Name (2).pptx", ... up to
//   kMaxNameTries; the name is taken by creating the file exclusively, so a file that
//   appears meanwhile is never replaced, and the package then takes its place complete
//   (groundwork::CZip over platform::AtomicFileWriter), so the document is the user's
//   alone (mode 0600, the mode of the file that took the name). A write that fails removes
//   the file it took and leaves nothing behind; the final path is checked to lie in the
//   folder before anything is written;
// - then opened with the desktop's opener ("xdg-open" through platform::LaunchDetached),
//   the absolute path one argument.
// The caller shows the path, and whether the opener started, to the user.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace office {

class Package;

enum class OpenAfterWriting { kOpen, kLeaveClosed };

struct FileOptions {
  std::string folder;  // UTF-8, '/' at the end optional; empty: the documents folder
  OpenAfterWriting open = OpenAfterWriting::kOpen;
};

struct SavedFile {
  std::string path;  // UTF-8, absolute; empty when no file could be made
  bool written = false;
  bool openerStarted = false;
};

// The suggestion as a file's base name: control characters, '/' and '\' become '_',
// leading dots and blanks and trailing dots and blanks go, and at most kMaxBaseName
// characters (whole code points) stay, and no more than kMaxBaseNameBytes bytes of UTF-8,
// so that the name with a number and an extension fits the file system's 255 bytes.
// `fallback` when nothing is left.
std::u16string SafeBaseName(std::u16string_view suggestion, std::u16string_view fallback = u"Document");
constexpr std::size_t kMaxBaseName = 100;
constexpr std::size_t kMaxBaseNameBytes =
    255 - std::string_view(" (1000)").size() - std::string_view(".pptx").size();  // 243
constexpr int kMaxNameTries = 1000;

// Writes the package under a new name in the folder and opens it as the options say.
SavedFile SaveNewFile(const Package& package, std::u16string_view suggestion, std::string_view extension,
                      const FileOptions& options);

// The one release of an application: the first call writes packageOf(1) to
// packageOf(count) as new files when the application was made visible (nothing otherwise);
// later calls write nothing and answer the same.
class ApplicationRelease {
 public:
  ApplicationRelease(std::u16string suggestedName, FileOptions options)
      : m_suggestedName(std::move(suggestedName)), m_options(std::move(options)) {}
  const std::vector<SavedFile>& Release(bool visible, int count, std::string_view extension,
                                        const std::function<Package(int)>& packageOf);

 private:
  std::u16string m_suggestedName;
  FileOptions m_options;
  bool m_released = false;
  std::vector<SavedFile> m_saved;
};

}  // namespace office
