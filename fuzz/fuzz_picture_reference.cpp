// The HTML view's reading of a "zid://picture/" item that a page names: the input (UTF-8)
// is the item. Checks that a parsed reference has two braced parts of the item, each at
// least three characters long without a line break, and that the property is no longer
// than the item.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "lv/htmlview/PictureReference.h"
#include "platform/base/Utf.h"

namespace {

bool IsBracedPart(const std::u16string& part, const std::u16string& item) {
  if (part.size() < 3 || part.front() != u'{' || part.back() != u'}') return false;
  if (part.find_first_of(u"\r\n\u2028\u2029") != std::u16string::npos) return false;
  return item.find(part) != std::u16string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string item = platform::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
  TPictureReference reference;
  if (!ParsePictureReference(item, reference)) return 0;
  FUZZ_CHECK(IsBracedPart(reference.pictureId, item));
  FUZZ_CHECK(IsBracedPart(reference.dataItemId, item));
  FUZZ_CHECK(reference.property.size() <= item.size());
  return 0;
}
