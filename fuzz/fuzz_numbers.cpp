// Feeds arbitrary UTF-16 text to the number readers of both formats and the integer
// readers, checking what the readers promise: no NaN or infinity is ever read, a failed
// read leaves its out value alone, and a value read raw writes back as a raw number.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "groundwork/NumberUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), data, text.size() * 2);
  const char16_t* p = text.c_str();  // stops at the first embedded zero, as callers' texts do

  for (groundwork::ENumberFormat format : {groundwork::eRawFormat, groundwork::eUserFormat}) {
    double value = 12345.0;
    if (groundwork::StrToDouble(p, &value, format)) {
      if (!std::isfinite(value)) std::abort();
      if (format == groundwork::eRawFormat) {
        const std::u16string raw = groundwork::DoubleToStr(value, groundwork::eRawFormat);
        if (raw.empty()) std::abort();
      }
    } else if (value != 12345.0) {
      std::abort();
    }
  }
  int integer = 77;
  if (!groundwork::BaseStrToInt(p, &integer) && integer != 77) std::abort();
  (void)groundwork::HexStrToInt(p);
  std::u16string out = u"untouched";
  if (!groundwork::UserToRaw(p, out) && out != u"untouched") std::abort();
  return 0;
}
