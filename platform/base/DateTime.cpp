// The local time and the conversions between SYSTEMTIME and automation dates.

#include "platform/base/DateTime.h"

#include <cmath>
#include <ctime>
#include <mutex>

#include "platform/base/CalendarMath.h"

namespace platform {
namespace {

// Guards the source held by TimeSource.
std::mutex g_sourceMutex;

// Returns a reference to the shared source, so callers hold g_sourceMutex while they use it. An
// empty source means the system clock.
LocalTimeSource& TimeSource() {
  static LocalTimeSource source;
  return source;
}

// The fields of a local time; a leap second reads as the last second of its minute.
SYSTEMTIME FromTm(const tm& local) {
  SYSTEMTIME time{};
  // tm counts years from 1900 and months from 0.
  time.wYear = static_cast<WORD>(local.tm_year + 1900);
  time.wMonth = static_cast<WORD>(local.tm_mon + 1);
  time.wDayOfWeek = static_cast<WORD>(local.tm_wday);
  time.wDay = static_cast<WORD>(local.tm_mday);
  time.wHour = static_cast<WORD>(local.tm_hour);
  time.wMinute = static_cast<WORD>(local.tm_min);
  time.wSecond = static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec);
  return time;
}

SYSTEMTIME SystemLocalTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  SYSTEMTIME time = FromTm(local);
  time.wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
  return time;
}

}  // namespace

bool UtcSecondsToLocalDate(int64_t utcSeconds, DATE* out) {
  // A day beyond the automation range on either side, whatever the zone (day 25569 is
  // 1 January 1970).
  constexpr int64_t kFirst = (static_cast<int64_t>(kMinAutomationDate) - 25569 - 1) * 86400;
  // Two days past the start of the last day: one for that day itself, one for the zone offset.
  constexpr int64_t kLast = (static_cast<int64_t>(kMaxAutomationDate) - 25569 + 2) * 86400;
  // A coarse filter ahead of the conversion; the exact limits are tested on the local year below.
  if (utcSeconds < kFirst || utcSeconds > kLast) return false;
  const time_t moment = static_cast<time_t>(utcSeconds);
  tm local{};
  // Years below 100 must stop here, or SystemTimeToVariantTime would take them for two-digit years
  // and move them to another century.
  if (!localtime_r(&moment, &local) || local.tm_year < 100 - 1900 || local.tm_year > 9999 - 1900) return false;
  const SYSTEMTIME time = FromTm(local);
  return SystemTimeToVariantTime(&time, out);
}

void GetLocalTime(SYSTEMTIME* now) {
  if (!now) return;
  // The source is copied under the lock but called after its release, so it may itself call
  // SetLocalTimeSourceForTesting without deadlock.
  LocalTimeSource source;
  {
    std::lock_guard lock(g_sourceMutex);
    source = TimeSource();
  }
  *now = source ? source() : SystemLocalTime();
}

// Returns the previous source so that a test can put it back; passing an empty one restores the
// system clock.
LocalTimeSource SetLocalTimeSourceForTesting(LocalTimeSource source) {
  std::lock_guard lock(g_sourceMutex);
  LocalTimeSource previous = std::move(TimeSource());
  TimeSource() = std::move(source);
  return previous;
}

// Milliseconds are dropped and wDayOfWeek is not read. On failure `out` is left as it was.
bool SystemTimeToVariantTime(const SYSTEMTIME* time, DATE* out) {
  if (!time || !out) return false;
  int year = time->wYear;
  if (year < 100) year = calendar::WindowTwoDigitYear(year);
  if (year > 9999 || !calendar::IsValidDate(year, time->wMonth, time->wDay) || time->wHour > 23 || time->wMinute > 59 ||
      time->wSecond > 59)
    return false;
  *out = calendar::ComposeAutomationDate(calendar::AutomationDay(year, time->wMonth, time->wDay),
                                         time->wHour * 3600 + time->wMinute * 60 + time->wSecond);
  return true;
}

bool VariantTimeToSystemTime(DATE value, SYSTEMTIME* out) {
  // Written so that a NaN fails too.
  if (!out || !(value > kMinAutomationDate - 1 && value < kMaxAutomationDate + 1)) return false;
  // The fraction counts forward from midnight even for negative days: -1.25 is day -1 at 06:00, so
  // the value is truncated towards zero and the fraction taken without its sign.
  const double wholeDays = std::trunc(value);
  int64_t day = static_cast<int64_t>(wholeDays);
  auto seconds = static_cast<int64_t>(std::floor(std::fabs(value - wholeDays) * 86400.0 + 0.5));
  if (seconds >= 86400) {
    // Rounded up to midnight: the next calendar day, on either side of day 0.
    seconds -= 86400;
    // For -1.999999 the seconds round to 86400, which gives day 0 at 00:00.
    ++day;
  }
  // Tested again because the carry may have stepped past the last day.
  if (day > static_cast<int64_t>(kMaxAutomationDate)) return false;
  const calendar::CivilDate date = calendar::DateOfAutomationDay(day);
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(date.year);
  time.wMonth = static_cast<WORD>(date.month);
  time.wDayOfWeek = static_cast<WORD>(calendar::DayOfWeek(day));
  time.wDay = static_cast<WORD>(date.day);
  time.wHour = static_cast<WORD>(seconds / 3600);
  // 45296 seconds give 12:34:56: 45296 / 60 is 754, and 754 % 60 is 34.
  time.wMinute = static_cast<WORD>(seconds / 60 % 60);
  time.wSecond = static_cast<WORD>(seconds % 60);
  *out = time;
  return true;
}

}  // namespace platform
