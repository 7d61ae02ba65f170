// vCard files from other programs: any bytes through the reader's buffer entry, which the
// file entry uses too. Checks that every record is handed out once and that the cursor
// protocol ends.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "groundwork/VCardUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  groundwork::VCardParser parser;
  parser.ParseBuffer(std::string_view(reinterpret_cast<const char*>(data), size));
  std::size_t count = 0;
  for (parser.First(); !parser.IsLast(); parser.Next()) {
    const groundwork::TeamMemberData record = parser.GetCurrent();
    if (record.Name.size() > size) std::abort();
    if (++count > size) std::abort();
  }
  return 0;
}
