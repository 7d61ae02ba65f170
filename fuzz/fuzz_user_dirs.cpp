// The documents folder read from the user's "user-dirs.dirs": any bytes. Checks that the
// answer is empty or an absolute folder without a final '/', never the home folder itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/base/Folders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > platform::kMaxUserDirsFile) return 0;
  const std::string home = "/home/user";
  const std::string folder =
      platform::DocumentsFolderFromUserDirs(std::string_view(reinterpret_cast<const char*>(data), size), home);
  if (folder.empty()) return 0;
  if (folder.front() != '/' || folder == home) std::abort();
  if (folder.size() > 1 && folder.back() == '/') std::abort();
  return 0;
}
