/*
 * Resolves a creation date, falling back to the program file's own file time, and writes it in the
 * user's locale. A failed date gives an empty string; a failed time only drops the clock part.
 */
#include "lv/dialogs/CreatedDate.h"

#include "groundwork/DateUtil.h"
#include "groundwork/FileUtil.h"
#include "platform/base/Process.h"
#include "platform/base/Utf.h"

double CreatedOrProgramDate(double created) {
  return created > 0 ? created : groundwork::FileGetTime(platform::FromUtf8(platform::ExecutablePath()));
}

std::u16string FormatCreatedDate(double created, ETimeShown time) {
  const double date = CreatedOrProgramDate(created);
  std::u16string text;
  if (!groundwork::ConvertDateToStr(date, u"ddddd", text, LOCALE_USER_DEFAULT)) return {};
  std::u16string clock;
  if (time == ETimeShown::Shown && groundwork::ConvertTimeToStr(date, nullptr, clock, LOCALE_USER_DEFAULT))
    text += u" " + clock;
  return text;
}
