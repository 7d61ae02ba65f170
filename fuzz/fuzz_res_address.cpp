// "res:" addresses of outside pages (a page may name any address for its pictures, frames
// and links): any text. Checks that an address finds either nothing, with no bytes, or
// exactly the bytes of one registered resource.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/base/StringTable.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/ResProtocol.h"

namespace {

const unsigned char kPage[] = "<p>page</p>";
const unsigned char kPicture[] = "GIF89a";
const platform::NamedResource kResources[] = {{"HTML", "PAGE.HTM", kPage, sizeof(kPage) - 1},
                                              {"GIF", "DOT", kPicture, sizeof(kPicture) - 1}};
const platform::ModuleResources kModule{"fuzzpages.dll", false, u"", nullptr, 0, kResources, 2};
const platform::ModuleResourcesRegistration kRegistered{kModule};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  const std::u16string address = platform::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string bytes = "stale";
  const bool found = html::browser::ReadModuleResource(address, bytes);
  if (!found) {
    FUZZ_CHECK(bytes.empty());
    return 0;
  }
  FUZZ_CHECK(bytes == reinterpret_cast<const char*>(kPage) || bytes == reinterpret_cast<const char*>(kPicture));
  return 0;
}
