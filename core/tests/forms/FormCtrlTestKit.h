#pragma once
// Helpers of the form control tests: UTF-8 and UTF-16 in failure messages, and the two
// locales that locale-dependent cases run under.

#include <gtest/gtest.h>

#include <string>

#include "groundwork/StringUtil.h"
#include "testkit/TestKit.h"
#include "testkit/TestLocale.h"

namespace ctrltest {

inline std::u16string W(const std::string& utf8) { return groundwork::FromUtf8(utf8); }
inline std::string N(const std::u16string& text) { return groundwork::ToUtf8(text); }

// A text expected in the user form under en-US and de-DE.
struct ByLocale {
  const char* enUS;
  const char* deDE;
};

inline const char* kLocales[] = {"en-US", "de-DE"};
inline const char* Pick(const ByLocale& values, const std::string& locale) {
  return locale == "de-DE" ? values.deDE : values.enUS;
}

}  // namespace ctrltest
