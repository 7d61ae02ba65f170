// The block that any program may put on the clipboard under the field format, read by the
// Customize Data dialog's paste. The reader keeps its promise: within the bound, a key
// that is not empty, twelve texts, and a block that it writes again reads back the same.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "lv/customdata/FieldClipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = fuzz::Bytes(data, size);
  const auto fields = ReadFieldBlock(input);
  if (!fields) return 0;
  FUZZ_CHECK(!(*fields)[fbKey].empty());
  std::size_t length = 0;
  for (const std::u16string& text : *fields) length += text.size();
  FUZZ_CHECK(length <= kMaxFieldBlockBytes);
  const auto again = ReadFieldBlock(WriteFieldBlock(*fields));
  FUZZ_CHECK(again && *again == *fields);
  return 0;
}
