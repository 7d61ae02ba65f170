// An HTML view saved as a stand-alone web page, with outside markup: the page is repaired,
// its references rewritten and the files they name copied into the page's thicket
// folder, pictures of the project's data written there. Whatever the markup names,
// nothing is written outside the page's folder and the thicket holds only files.
//
// The page shown lies in a folder with a picture, a style sheet and a script that the
// markup may refer to; the data source answers every key with a small picture.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz/FuzzSupport.h"
#include "groundwork/HtmlExport.h"
#include "groundwork/StringUtil.h"

namespace {

constexpr unsigned char kPicture[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0};

class CPictures : public IDataSource {
 public:
  int GetData(const char16_t* key, void* buffer, int size) override {
    if (!key || !*key) return 0;
    if (!buffer) return sizeof kPicture;
    const int n = size < int(sizeof kPicture) ? size : int(sizeof kPicture);
    std::memcpy(buffer, kPicture, static_cast<std::size_t>(n));
    return n;
  }
};

const std::string& ShownFolder() {
  static const std::string folder = [] {
    const std::string path = fuzz::ScratchFolder() + "shown/";
    std::filesystem::create_directories(path + "img");
    fuzz::WriteFile(path + "page.htm", "<html><body>shown</body></html>");
    fuzz::WriteFile(path + "img/logo.png", std::string(reinterpret_cast<const char*>(kPicture), sizeof kPicture));
    fuzz::WriteFile(path + "style.css", "p { color: red }");
    fuzz::WriteFile(path + "run.js", "var x = 1;");
    return path;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string html = fuzz::UpToNul(fuzz::Bytes(data, size));
  const std::string exportFolder = fuzz::ScratchFolder() + "export/";
  std::error_code error;
  std::filesystem::remove_all(exportFolder, error);
  std::filesystem::create_directories(exportFolder, error);

  const std::u16string location = groundwork::FromUtf8("file://" + ShownFolder() + "page.htm");
  const std::u16string page = groundwork::FromUtf8(exportFolder + "Report.htm");
  CPictures pictures;
  groundwork::SaveHtmlToFile(html.c_str(), location.c_str(), &pictures, page.c_str(), nullptr);

  for (const auto& entry : std::filesystem::directory_iterator(exportFolder, error)) {
    const std::string name = entry.path().filename().string();
    if (name == "Report.htm") continue;
    FUZZ_CHECK(name == "Report_files" && entry.is_directory());
    for (const auto& file : std::filesystem::directory_iterator(entry.path(), error))
      FUZZ_CHECK(file.is_regular_file() && !file.is_symlink());
  }
  // Nothing beside the export folder: the scratch folder holds what it held, the shown
  // folder its four files.
  for (const auto& entry : std::filesystem::directory_iterator(fuzz::ScratchFolder(), error)) {
    const std::string name = entry.path().filename().string();
    FUZZ_CHECK(name == "shown" || name == "export" || name == "home" || name == "run");
  }
  std::size_t shown = 0;
  for (const auto& file : std::filesystem::recursive_directory_iterator(ShownFolder(), error))
    shown += file.is_regular_file();
  FUZZ_CHECK(shown == 4);
  return 0;
}
