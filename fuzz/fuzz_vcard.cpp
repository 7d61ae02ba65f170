// vCard files from other programs: any bytes through the reader's buffer entry, which the
// file entry uses too. Checks that every record is handed out once and that the cursor
// protocol ends. The same bytes are then read with small bounds, whole and as a stream in
// small pieces, as a file over the whole-file bound is read: both reads give the same
// records, so a line longer than a piece or than the line bound is read alike in both.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "groundwork/VCardUtil.h"

namespace {

using groundwork::TeamMemberData;
using groundwork::VCardParser;

bool Same(const TeamMemberData& a, const TeamMemberData& b) {
  return a.Name == b.Name && a.Email == b.Email && a.JobTitle == b.JobTitle && a.BusinessPhone == b.BusinessPhone &&
         a.MobilePhone == b.MobilePhone && a.Department == b.Department && a.Role == b.Role && a.Address == b.Address &&
         a.Comments == b.Comments && a.Kind == b.Kind;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  VCardParser parser;
  parser.ParseBuffer(bytes);
  std::size_t count = 0;
  for (parser.First(); !parser.IsLast(); parser.Next()) {
    const TeamMemberData record = parser.GetCurrent();
    if (record.Name.size() > size) std::abort();
    if (++count > size) std::abort();
  }

  if (size > (1 << 16)) return 0;
  for (const VCardParser::Bounds bounds :
       std::array{VCardParser::Bounds{64, 256}, VCardParser::Bounds{16, 16}, VCardParser::Bounds{5, 40}}) {
    VCardParser whole(bounds), streamed(bounds);
    whole.ParseBuffer(bytes);
    std::istringstream in{std::string(bytes)};
    streamed.ParseStream(in);
    for (whole.First(), streamed.First(); !whole.IsLast(); whole.Next(), streamed.Next()) {
      FUZZ_CHECK(!streamed.IsLast());
      FUZZ_CHECK(Same(whole.GetCurrent(), streamed.GetCurrent()));
    }
    FUZZ_CHECK(streamed.IsLast());
  }
  return 0;
}
