#pragma once
// Locale values of the system: the installed locales and a cached reader of locale values
// (separators, currency symbols, language names, ...), both answered from process-wide
// caches after their first platform query.

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace groundwork {

// Replaces the content of `locales` with the installed locales, in the platform's order.
// The platform is enumerated once per process (until the locale caches are reset by a
// test).
void GetSystemLocales(std::vector<LCID>& locales);

// The text of one locale value (a LOCALE_ code), or empty when the locale is not valid
// and installed or the platform does not deliver the value. Non-empty values are read
// from the platform once and cached under the LCID as given (LOCALE_USER_DEFAULT stays
// its own key); failures are never cached, so a later call asks the platform again.
// Wide text despite the name.
std::u16string GetLocaleInfoA(LCID lcid, LCTYPE type);

}  // namespace groundwork
