#pragma once
// A fixed "now" for tests of code that reads the local time (today's date, time stamps).

#include "platform/base/DateTime.h"

namespace lvtest {

// A SYSTEMTIME of the fields given (wDayOfWeek 0).
inline SYSTEMTIME MakeSystemTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                 int milliseconds = 0) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  t.wSecond = static_cast<WORD>(second);
  t.wMilliseconds = static_cast<WORD>(milliseconds);
  return t;
}

// While alive, platform::GetLocalTime answers the time set here.
class ScopedLocalTime {
 public:
  explicit ScopedLocalTime(const SYSTEMTIME& now) : m_now(now) {
    m_previous = platform::SetLocalTimeSourceForTesting([this] { return m_now; });
  }
  ~ScopedLocalTime() { platform::SetLocalTimeSourceForTesting(std::move(m_previous)); }
  ScopedLocalTime(const ScopedLocalTime&) = delete;
  ScopedLocalTime& operator=(const ScopedLocalTime&) = delete;

  void Set(const SYSTEMTIME& now) { m_now = now; }

 private:
  platform::LocalTimeSource m_previous;
  SYSTEMTIME m_now;
};

}  // namespace lvtest
