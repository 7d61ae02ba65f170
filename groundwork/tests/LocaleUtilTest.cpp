#include <gtest/gtest.h>

#include <algorithm>

#include "groundwork/LocaleUtil.h"
#include "platform/base/Locale.h"
#include "testkit/TestLocale.h"

using groundwork::GetLocaleInfoA;
using groundwork::GetSystemLocales;

namespace {

constexpr LCID kDeDe = 1031;
constexpr LCID kTnZa = 1074;  // known to the platform, but not installed

// Platform queries made while running `f`.
template <typename F>
uint64_t QueriesDuring(F&& f) {
  const uint64_t before = platform::LocaleQueryCountForTesting();
  f();
  return platform::LocaleQueryCountForTesting() - before;
}

}  // namespace

TEST(LocaleUtil, SystemLocalesAreEnumeratedOnceAndReplaceTheVector) {
  platform::ResetLocaleCaches();
  const uint64_t enumerations = platform::LocaleEnumerationCountForTesting();
  std::vector<LCID> first = {7, 8, 9};
  GetSystemLocales(first);
  std::vector<LCID> second(500, 1);
  GetSystemLocales(second);
  EXPECT_EQ(platform::LocaleEnumerationCountForTesting() - enumerations, 1u);
  EXPECT_EQ(first, platform::EnumInstalledLocales());
  EXPECT_EQ(second, first);
  EXPECT_EQ(std::find(first.begin(), first.end(), 7u), first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), kDeDe), first.end());

  // A reset (tests only) makes the next call enumerate again.
  platform::ResetLocaleCaches();
  const uint64_t afterReset = platform::LocaleEnumerationCountForTesting();
  GetSystemLocales(second);
  EXPECT_EQ(platform::LocaleEnumerationCountForTesting() - afterReset, 1u);
}

TEST(LocaleUtil, InstalledValuesAreReadOnce) {
  platform::ResetLocaleCaches();
  std::u16string value;
  EXPECT_GT(QueriesDuring([&] { value = GetLocaleInfoA(kDeDe, LOCALE_SCURRENCY); }), 0u);
  EXPECT_EQ(value, u"\u20AC");
  EXPECT_EQ(QueriesDuring([&] { value = GetLocaleInfoA(kDeDe, LOCALE_SCURRENCY); }), 0u);
  EXPECT_EQ(value, u"\u20AC");
  EXPECT_EQ(GetLocaleInfoA(LCID_EN_US, LOCALE_SGROUPING), u"3;0");
  EXPECT_EQ(GetLocaleInfoA(LCID_EN_US, LOCALE_INEGNUMBER), u"1");
}

TEST(LocaleUtil, FailuresAreNotCached) {
  platform::ResetLocaleCaches();
  for (int i = 0; i < 2; ++i) {
    EXPECT_GT(QueriesDuring([] { EXPECT_EQ(GetLocaleInfoA(kTnZa, LOCALE_SDECIMAL), u""); }), 0u) << i;
    EXPECT_GT(QueriesDuring([] { EXPECT_EQ(GetLocaleInfoA(0x9999, LOCALE_SDECIMAL), u""); }), 0u) << i;
    EXPECT_GT(QueriesDuring([] { EXPECT_EQ(GetLocaleInfoA(LCID_EN_US, 0x7777), u""); }), 0u) << i;
  }
}

TEST(LocaleUtil, EmptyValuesAreAskedForAgain) {
  // de-DE has no AM text: an empty text is never taken from the cache.
  platform::ResetLocaleCaches();
  for (int i = 0; i < 2; ++i)
    EXPECT_GT(QueriesDuring([] { EXPECT_EQ(GetLocaleInfoA(kDeDe, LOCALE_S1159), u""); }), 0u) << i;
}

TEST(LocaleUtil, UserDefaultFollowsTheUserLocaleAcrossResets) {
  {
    lvtest::ScopedUserLocale locale("de-DE");
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), u",");
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND), u".");
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SLIST), u";");
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IMEASURE), u"0");
  }
  lvtest::ScopedUserLocale locale("en-US");
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), u".");
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SLIST), u",");
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IMEASURE), u"1");
}
