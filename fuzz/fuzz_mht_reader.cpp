// The web-archive reader over hostile archives: nothing crashes, every file it writes lies
// in the target's folder ("page.htm" and "page_files/"), the page and the number of parts
// stay within their bounds, the archive unpacks whole, and the work stays bounded (seeds of many tiny parts whose
// locations make the page grow at every rewrite).
//
// Input: the archive's bytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/base/Utf.h"
#include "webtext/io/MhtCreator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(fuzz::ScratchFolder()) / "mht";
  std::error_code error;
  fs::remove_all(root, error);
  fs::create_directories(root / "target", error);
  CMhtDecoder decoder;
  // Beside a page in a fresh folder of its own the folder of its parts is always made.
  FUZZ_CHECK(decoder.Init(platform::FromUtf8((root / "target" / "page.html").string()).c_str(),
                          std::string_view(reinterpret_cast<const char*>(data), size)) ==
             CMhtDecoder::EUnpacked::kWhole);
  int files = 0;
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    const fs::path relative = it->path().lexically_relative(root / "target");
    const std::string first = relative.begin() == relative.end() ? "" : relative.begin()->string();
    FUZZ_CHECK(it->path() == root / "target" || first == "page.htm" || first == "page_files");
    if (it->is_regular_file()) ++files;
  }
  FUZZ_CHECK(files <= CMhtDecoder::kMaxParts + 1);
  FUZZ_CHECK(fs::file_size(root / "target" / "page.htm", error) <= CMhtDecoder::kMaxPageBytes);
  return 0;
}
