// Test-only stand-ins for the groundwork case functions until they are available in this
// branch: ASCII case mapping only.
#include <string>

#include "groundwork/StringUtil.h"

namespace groundwork {
std::u16string ToUpper(const char16_t* text) {
  std::u16string upper(text);
  for (char16_t& c : upper) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return upper;
}
bool StringsEqual(const char16_t* a, const char16_t* b, bool caseSensitive) {
  return caseSensitive ? std::u16string(a) == b : ToUpper(a) == ToUpper(b);
}
}  // namespace groundwork
