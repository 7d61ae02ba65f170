// Date and time texts from files and forms: the parser behind groundwork's date readers
// must never crash, and whatever it accepts must be an automation date of its range.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "groundwork/DateUtil.h"
#include "platform/base/DateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks the locale; the rest is UTF-16, two bytes a unit.
  if (size < 1) return 0;
  constexpr LCID kLocales[] = {1033, 1031, 1041, 1042, 1035, 1049};
  const LCID lcid = kLocales[data[0] % (sizeof(kLocales) / sizeof(kLocales[0]))];
  std::u16string text;
  for (size_t i = 1; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | data[i + 1] << 8);

  DATE value = 0;
  if (platform::VarDateFromStr(text, lcid, 0, &value) == S_OK &&
      !(value > platform::kMinAutomationDate - 1 && value < platform::kMaxAutomationDate + 1))
    std::abort();
  const std::u16string terminated = text.substr(0, text.find(u'\0'));
  double date = 0;
  if (groundwork::ConvertStrToDate(terminated.c_str(), &date, lcid) && !groundwork::ValidateDate(date)) std::abort();
  groundwork::ConvertStrToTime(terminated.c_str(), &date, lcid);
  return 0;
}
