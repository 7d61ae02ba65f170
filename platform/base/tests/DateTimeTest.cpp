/*
 * Checks the conversion between calendar fields and automation dates, which count days from 30
 * December 1899 with the time as a fraction, and then the local clock and the conversion from UTC
 * seconds. Known dates fix single points, a walk over the whole range links neighbouring days, and
 * computed times are converted there and back. Below day 0 the fraction still measures time
 * forward from midnight, so it is subtracted from the negative day number. Tests that need a
 * certain clock or time zone set it through scoped helpers, which must stay alive while the
 * functions are called.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include "platform/base/DateTime.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TestDateTime.h"

namespace {

using lvtest::MakeSystemTime;

::testing::AssertionResult SameFields(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  // Compares date and time down to the second. Weekday and milliseconds are left out, so tests
  // that care about them check them separately.
  if (a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour && a.wMinute == b.wMinute &&
      a.wSecond == b.wSecond)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a.wYear << "-" << a.wMonth << "-" << a.wDay << " " << a.wHour << ":"
                                       << a.wMinute << ":" << a.wSecond << " vs " << b.wYear << "-" << b.wMonth << "-"
                                       << b.wDay << " " << b.wHour << ":" << b.wMinute << ":" << b.wSecond;
}

// One moment in both forms. The weekday counts from Sunday as 0, so 30 December 1899, a Saturday,
// has 6.
struct KnownDate {
  SYSTEMTIME time;
  double value;
  int dayOfWeek;
};

TEST(AutomationDate, KnownDatesConvertBothWays) {
  // On negative days a later time gives a smaller number: 29 December 1899 is -1.25 at 06:00 and
  // -1.75 at 18:00. The smallest valid value is therefore the last second of 1 January 100, not
  // its midnight.
  const KnownDate cases[] = {
      {MakeSystemTime(1899, 12, 30), 0.0, 6},
      {MakeSystemTime(1899, 12, 30, 12), 0.5, 6},
      {MakeSystemTime(1899, 12, 29, 6), -1.25, 5},  // negative day, the fraction is still the time
      {MakeSystemTime(1899, 12, 29, 18), -1.75, 5},
      {MakeSystemTime(1900, 3, 1), 61.0, 4},
      {MakeSystemTime(2000, 2, 29), 36585.0, 2},
      {MakeSystemTime(2011, 2, 28), 40602.0, 1},
      {MakeSystemTime(2011, 2, 28, 13, 45), 40602.0 + 55.0 / 96.0, 1},
      {MakeSystemTime(1601, 1, 1), -109205.0, 1},
      {MakeSystemTime(100, 1, 1), -657434.0, 5},
      {MakeSystemTime(100, 1, 1, 23, 59, 59), -657434.0 - 86399.0 / 86400.0, 5},
      {MakeSystemTime(9999, 12, 31), 2958465.0, 5},
      {MakeSystemTime(9999, 12, 31, 23, 59, 59), 2958465.0 + 86399.0 / 86400.0, 5},
  };
  for (const KnownDate& c : cases) {
    DATE value = -12345;
    ASSERT_TRUE(platform::SystemTimeToVariantTime(&c.time, &value)) << c.value;
    EXPECT_DOUBLE_EQ(c.value, value);
    SYSTEMTIME back{};
    ASSERT_TRUE(platform::VariantTimeToSystemTime(c.value, &back)) << c.value;
    EXPECT_TRUE(SameFields(c.time, back)) << c.value;
    // The weekday is worked out from the day number on the way back. It is compared with the
    // table, not with the input structure.
    EXPECT_EQ(c.dayOfWeek, back.wDayOfWeek) << c.value;
    EXPECT_EQ(0, back.wMilliseconds);
  }
}

TEST(AutomationDate, EveryDayOfTheRangeFollowsThePreviousOne) {
  SYSTEMTIME previous{};
  ASSERT_TRUE(platform::VariantTimeToSystemTime(platform::kMinAutomationDate, &previous));
  for (int64_t day = static_cast<int64_t>(platform::kMinAutomationDate) + 1; day <= platform::kMaxAutomationDate;
       ++day) {
    SYSTEMTIME t{};
    ASSERT_TRUE(platform::VariantTimeToSystemTime(static_cast<double>(day), &t)) << day;
    // A step is right if the day goes up by one within the month, or if it lands on the first of
    // the next month, including the change from December to January.
    const bool sameMonth = t.wYear == previous.wYear && t.wMonth == previous.wMonth && t.wDay == previous.wDay + 1;
    const bool nextMonth = t.wDay == 1 && ((t.wYear == previous.wYear && t.wMonth == previous.wMonth + 1) ||
                                           (t.wYear == previous.wYear + 1 && t.wMonth == 1 && previous.wMonth == 12));
    ASSERT_TRUE(sameMonth || nextMonth) << day;
    // The weekday wraps from Saturday, 6, to Sunday, 0.
    ASSERT_EQ((previous.wDayOfWeek + 1) % 7, t.wDayOfWeek) << day;
    previous = t;
  }
  // The loop checks only single steps. This check fixes where they arrive, on the last day of year
  // 9999.
  EXPECT_TRUE(SameFields(MakeSystemTime(9999, 12, 31), previous));
}

TEST(AutomationDate, TimesRoundTripOnBothSidesOfDayZero) {
  for (int64_t day = -657434; day <= 2958465; day += 7919) {
    // Spreads the times over the day. In C++ the remainder of a negative number is negative, so
    // 86400 is added and the remainder taken again. Day -657434 gives -74638, then 11762, which is
    // 03:16:02. The product passes five billion there, so it needs the 64-bit day.
    const int seconds = static_cast<int>((day * 7907 % 86400 + 86400) % 86400);
    const double value = day < 0 ? day - seconds / 86400.0 : day + seconds / 86400.0;
    SYSTEMTIME t{};
    ASSERT_TRUE(platform::VariantTimeToSystemTime(value, &t)) << day;
    EXPECT_EQ(seconds, t.wHour * 3600 + t.wMinute * 60 + t.wSecond) << day;
    DATE back = 0;
    ASSERT_TRUE(platform::SystemTimeToVariantTime(&t, &back));
    // Compared exactly and without a tolerance, so a whole second must come back as the same
    // double.
    EXPECT_EQ(value, back) << day;
  }
}

TEST(AutomationDate, RoundsToTheNearestSecond) {
  SYSTEMTIME t{};
  // 0.4 seconds after noon rounds down to 12:00:00, and 0.6 seconds, further down, rounds up to
  // 12:00:01.
  ASSERT_TRUE(platform::VariantTimeToSystemTime(0.5 + 0.4 / 86400, &t));
  EXPECT_TRUE(SameFields(MakeSystemTime(1899, 12, 30, 12, 0, 0), t));
  ASSERT_TRUE(platform::VariantTimeToSystemTime(0.5 + 0.6 / 86400, &t));
  EXPECT_TRUE(SameFields(MakeSystemTime(1899, 12, 30, 12, 0, 1), t));
  // Just before midnight rounds into the next calendar day, on either side of day 0.
  ASSERT_TRUE(platform::VariantTimeToSystemTime(40602.999999999, &t));
  // 0.999999999 of a day is 86399.9999 seconds and rounds to 86400, which has to carry into the
  // date and not appear as hour 24.
  EXPECT_TRUE(SameFields(MakeSystemTime(2011, 3, 1), t));
  ASSERT_TRUE(platform::VariantTimeToSystemTime(-1.999999999, &t));
  // Day -1 carries forward to day 0, 30 December 1899, although the value itself lies close to -2.
  EXPECT_TRUE(SameFields(MakeSystemTime(1899, 12, 30), t));
  // The value is below 2958466, but rounding would carry it into year 10000, so the range must
  // hold after rounding too.
  EXPECT_FALSE(platform::VariantTimeToSystemTime(2958465.999999999, &t));

  // Milliseconds are dropped on the way in.
  const SYSTEMTIME withMs = MakeSystemTime(2011, 2, 28, 13, 45, 10, 999);
  DATE value = 0;
  ASSERT_TRUE(platform::SystemTimeToVariantTime(&withMs, &value));
  // The 999 milliseconds would make the time 13:45:11 if they were rounded. The expected value
  // keeps 10 seconds.
  EXPECT_DOUBLE_EQ(40602.0 + (13 * 3600 + 45 * 60 + 10) / 86400.0, value);
}

TEST(AutomationDate, RefusesValuesOutsideTheRange) {
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(),
                        -657435.0,
                        2958466.0,
                        1e300};
  for (double value : bad) {
    // Filled with a known date, so the year check shows that a refused value leaves the output
    // alone.
    SYSTEMTIME t = MakeSystemTime(2000, 1, 1);
    EXPECT_FALSE(platform::VariantTimeToSystemTime(value, &t)) << value;
    EXPECT_EQ(2000, t.wYear);
  }
  EXPECT_FALSE(platform::VariantTimeToSystemTime(0, nullptr));
}

TEST(AutomationDate, ChecksTheFieldsOfASystemTime) {
  // Each entry breaks one field. 1900 was not a leap year, being divisible by 100 but not by 400,
  // and a second of 60 is refused, so leap seconds have no place here.
  const SYSTEMTIME bad[] = {MakeSystemTime(2011, 2, 29),          MakeSystemTime(1900, 2, 29),
                            MakeSystemTime(2011, 13, 1),          MakeSystemTime(2011, 0, 1),
                            MakeSystemTime(2011, 4, 31),          MakeSystemTime(2011, 1, 0),
                            MakeSystemTime(2011, 1, 1, 24),       MakeSystemTime(2011, 1, 1, 0, 60),
                            MakeSystemTime(2011, 1, 1, 0, 0, 60), MakeSystemTime(10000, 1, 1)};
  for (const SYSTEMTIME& t : bad) {
    DATE value = 7;
    EXPECT_FALSE(platform::SystemTimeToVariantTime(&t, &value)) << t.wYear << "-" << t.wMonth << "-" << t.wDay;
    EXPECT_EQ(7, value);
  }
  // Two-digit years fall in 1930-2029.
  const std::pair<int, int> years[] = {{0, 2000}, {29, 2029}, {30, 1930}, {99, 1999}};
  for (auto [written, meant] : years) {
    const SYSTEMTIME shortYear = MakeSystemTime(written, 3, 1);
    const SYSTEMTIME fullYear = MakeSystemTime(meant, 3, 1);
    // The two start values differ, so the comparison cannot pass merely because neither call wrote
    // a result.
    DATE a = 0, b = 1;
    ASSERT_TRUE(platform::SystemTimeToVariantTime(&shortYear, &a));
    ASSERT_TRUE(platform::SystemTimeToVariantTime(&fullYear, &b));
    EXPECT_EQ(a, b) << written;
  }
}

TEST(LocalTime, ReadsTheClockUnlessATestSetsNow) {
  SYSTEMTIME now{};
  platform::GetLocalTime(&now);
  EXPECT_GE(now.wYear, 2024);
  DATE value = 0;
  EXPECT_TRUE(platform::SystemTimeToVariantTime(&now, &value));
  SYSTEMTIME split{};
  // floor() removes the time, leaving midnight of the same day. The weekday computed from the day
  // number must then match the one the clock reported.
  ASSERT_TRUE(platform::VariantTimeToSystemTime(std::floor(value), &split));
  EXPECT_EQ(split.wDayOfWeek, now.wDayOfWeek);
  EXPECT_LT(now.wMilliseconds, 1000);

  {
    // The fixed time applies until the closing brace, and Set() replaces it in between. After the
    // block GetLocalTime must read the real clock again.
    lvtest::ScopedLocalTime fixed(MakeSystemTime(2011, 2, 28, 13, 45, 10, 250));
    platform::GetLocalTime(&now);
    EXPECT_TRUE(SameFields(MakeSystemTime(2011, 2, 28, 13, 45, 10), now));
    EXPECT_EQ(250, now.wMilliseconds);
    fixed.Set(MakeSystemTime(1999, 12, 31, 23, 59, 59));
    platform::GetLocalTime(&now);
    EXPECT_TRUE(SameFields(MakeSystemTime(1999, 12, 31, 23, 59, 59), now));
  }
  platform::GetLocalTime(&now);
  EXPECT_GE(now.wYear, 2024);
}

}  // namespace

namespace {

using ScopedZone = lvtest::ScopedTimeZone;

}  // namespace

TEST(LocalTime, UtcSecondsFollowTheZoneRulesOfTheirMoment) {
  // 25569 is 1 January 1970 counted from day 0, and 45015 seconds are 12:30:15. The two Berlin
  // entries in March are one second apart in UTC, but local time jumps from 01:59:59 to 03:00:00.
  // The last New York entry is the moment summer time ends, when 01:00 comes round for the second
  // time.
  const struct {
    const char* zone;
    int64_t utc;
    DATE local;  // days since 30 December 1899
  } cases[] = {
      {"UTC", 0, 25569},
      {"UTC", 1298896215, 40602 + 45015 / 86400.0},                   // 2011-02-28 12:30:15
      {"Europe/Berlin", 1298851200, 40602 + 1 / 24.0},                // midnight UTC, winter: +1
      {"Europe/Berlin", 1301187599, 40629 + 2 / 24.0 - 1 / 86400.0},  // 2011-03-27 00:59:59 UTC: 01:59:59
      {"Europe/Berlin", 1301187600, 40629 + 3 / 24.0},                // one second later, summer: 03:00
      {"America/New_York", 1310515200, 40737 - 4 / 24.0},             // 2011-07-13 00:00 UTC: 20:00 the day before
      {"America/New_York", 1320559200, 40853 + 1 / 24.0},             // 2011-11-06 06:00 UTC: 01:00 EST
  };
  for (const auto& c : cases) {
    // Made anew in each round, so the zone is in force for this conversion only.
    ScopedZone zone(c.zone);
    DATE local = 0;
    ASSERT_TRUE(platform::UtcSecondsToLocalDate(c.utc, &local)) << c.zone << " " << c.utc;
    // Half a second is allowed, enough for rounding in the fractions but not for a wrong second.
    EXPECT_NEAR(local, c.local, 0.5 / 86400) << c.zone << " " << c.utc;
  }
  DATE untouched = 7;
  EXPECT_FALSE(platform::UtcSecondsToLocalDate(std::numeric_limits<int64_t>::max(), &untouched));
  EXPECT_FALSE(platform::UtcSecondsToLocalDate(std::numeric_limits<int64_t>::min(), &untouched));
  // -70000000000 seconds is about 810185 days before 1970, near day -784616 and so below the
  // lowest date, -657434. The two extreme values above must be refused without overflowing on the
  // way.
  EXPECT_FALSE(platform::UtcSecondsToLocalDate(-70000000000LL, &untouched));  // before the year 100
  EXPECT_EQ(untouched, 7);
}
