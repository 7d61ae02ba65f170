#pragma once
// The locale fixture of the tests: a user locale for the length of a scope.

#include <optional>
#include <string>

namespace lvtest {

// While alive, the user locale (and the system locale, unless LV_SYSTEM_LOCALE is set) is
// `tag` ("de-DE", or a decimal LCID), with every locale cache cleared on entry and on
// exit; the locale of before is restored on exit. Every test whose result depends on the
// user locale holds one, so that it passes whatever LV_LOCALE the binary runs under.
class ScopedUserLocale {
 public:
  explicit ScopedUserLocale(std::string tag);
  ~ScopedUserLocale();
  ScopedUserLocale(const ScopedUserLocale&) = delete;
  ScopedUserLocale& operator=(const ScopedUserLocale&) = delete;

 private:
  std::optional<std::string> m_previous;
};

}  // namespace lvtest
