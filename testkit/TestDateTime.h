#pragma once
// A fixed "now" for tests of code that reads the local time (today's date, time stamps).

#include "platform/base/DateTime.h"

namespace lvtest {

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
