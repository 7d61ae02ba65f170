// The SharePoint open-document class's reading of a server's answer: the bytes are the
// answer as sent (status line, headers, body), read through the HTTP transport's wire seam
// without a network. Checks that the version is one line and either a value of the header
// or the default.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/base/Http.h"
#include "spdocs/OpenLumivane.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string wire = fuzz::Bytes(data, size);
  platform::HttpWireSource previous =
      platform::SetHttpWireSource([&wire](const platform::HttpRequest&) { return wire; });
  const std::string version = spdocs::ServerVersion("http://sharepoint.test/sites/a%20b/plan.lvp");
  platform::SetHttpWireSource(previous);
  FUZZ_CHECK(version.find('\r') == std::string::npos && version.find('\n') == std::string::npos);
  FUZZ_CHECK(version == spdocs::kUnknownServerVersion || wire.find(version) != std::string::npos);
  return 0;
}
