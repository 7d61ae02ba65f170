#pragma once
// Sets or unsets one environment variable for the life of the object (test helper).

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace lvtest {

class ScopedEnv {
 public:
  // A null value unsets the variable.
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
  ~ScopedEnv() {
    if (m_old)
      setenv(m_name.c_str(), m_old->c_str(), 1);
    else
      unsetenv(m_name.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string m_name;
  std::optional<std::string> m_old;
};

// TZ set for the life of the object; the C library reads the zone again on entry and
// after TZ is restored.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) : m_env("TZ", zone) { tzset(); }

 private:
  struct Reread {
    ~Reread() { tzset(); }
  } m_reread;  // destroyed after m_env
  ScopedEnv m_env;
};

}  // namespace lvtest
