/*
 * Checks the conversions between day numbers and text. A date is a double whose whole part counts
 * days from 1899-12-30 and whose fraction is the time of day. DateText and ExpectReads fill their
 * outputs with marker values first, so the tests can tell a call that failed untouched from one
 * that failed after writing. Tests that depend on the user's locale or on the clock replace them
 * for the length of a scope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "groundwork/DateUtil.h"
#include "testkit/TestDateTime.h"
#include "testkit/TestKit.h"
#include "testkit/TestLocale.h"

namespace {

constexpr LCID kEnUs = 1033;
constexpr LCID kDeDe = 1031;
constexpr LCID kUnknownLcid = 0x7777;
constexpr double kFeb28 = 40602;       // 2011-02-28
// 13:45 is 55 quarter hours of the 96 in a day.
constexpr double k1345 = 55.0 / 96.0;  // 13:45
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using lvtest::MakeSystemTime;

// Folds result and output into one text: the formatted date, "<failed>" when the call refused and
// left the output alone, or "<touched>" when it refused but had changed it.
std::u16string DateText(double date, const char16_t* form, LCID lcid) {
  std::u16string out = u"unchanged";
  if (!groundwork::ConvertDateToStr(date, form, out, lcid)) return out == u"unchanged" ? u"<failed>" : u"<touched>";
  return out;
}

TEST(DateUtil, ValidateDateBounds) {
  // The limits are 1601-01-01 and 9999-12-31 and apply to the number with its fraction: 2958465.5,
  // noon of the last day, is already outside. NaN and infinity are refused too.
  const std::pair<double, bool> cases[] = {
      // clang-format off
      {-109205, true},     {2958465, true},  {0, true},     {-109204.5, true},
      {-109205.5, false},  {2958465.5, false}, {kNaN, false}, {std::numeric_limits<double>::infinity(), false},
      // clang-format on
  };
  for (auto [value, valid] : cases) EXPECT_EQ(valid, groundwork::ValidateDate(value)) << value;
}

TEST(DateUtil, ConvertDateToStrPicturesAndForms) {
  EXPECT_EQ(u"1899-12-30", DateText(0, u"yyyy-MM-dd", kEnUs));
  EXPECT_EQ(u"2011-02-28", DateText(kFeb28 + k1345, u"yyyy-MM-dd", kEnUs));
  // In a negative date the whole part and the fraction are read separately: -1.25 is day -1 at
  // 06:00. Rounding down to -2 would give December 28.
  EXPECT_EQ(u"1899-12-29", DateText(-1.25, u"yyyy-MM-dd", kEnUs));
  EXPECT_EQ(u"1601-01-01", DateText(-109205, u"yyyy-MM-dd", kEnUs));
  EXPECT_EQ(u"9999-12-31", DateText(2958465, u"yyyy-MM-dd", kEnUs));
  // Exactly five or six small d's select the locale's short or long date; other texts are treated
  // as pictures.
  EXPECT_EQ(u"2/28/2011", DateText(kFeb28, u"ddddd", kEnUs));
  EXPECT_EQ(u"Monday, February 28, 2011", DateText(kFeb28, u"dddddd", kEnUs));
  EXPECT_EQ(u"28.02.2011", DateText(kFeb28, u"ddddd", kDeDe));
  EXPECT_EQ(u"Montag, 28. Februar 2011", DateText(kFeb28, u"dddddd", kDeDe));
  EXPECT_EQ(u"Monday", DateText(kFeb28, u"dddd", kEnUs));  // a picture, not a form
  EXPECT_EQ(u"DDDDD", DateText(kFeb28, u"DDDDD", kEnUs));  // the form names are case-sensitive
}

TEST(DateUtil, WritersFailWithoutTouchingTheText) {
  // -657434 is the year 100, the lowest date of OLE Automation, but it lies below the limit of
  // -109205 and is refused here.
  for (double date : {-109205.5, 2958465.5, kNaN, -657434.0}) {
    EXPECT_EQ(u"<failed>", DateText(date, u"yyyy-MM-dd", kEnUs)) << date;
    std::u16string out = u"unchanged";
    EXPECT_FALSE(groundwork::ConvertTimeToStr(date, u"HH:mm", out, kEnUs)) << date;
    EXPECT_EQ(u"unchanged", out);
  }
  EXPECT_EQ(u"<failed>", DateText(kFeb28, u"ddddd", kUnknownLcid));
  std::u16string out = u"unchanged";
  EXPECT_FALSE(groundwork::ConvertTimeToStr(kFeb28, nullptr, out, kUnknownLcid));
  // The text holds only a time, so there is no date to rewrite.
  EXPECT_FALSE(groundwork::ConvertDateFormat(u"10:30", out, u"ddddd", kEnUs));
  EXPECT_FALSE(groundwork::ConvertDateFormat(nullptr, out, u"ddddd", kEnUs));
  EXPECT_EQ(u"unchanged", out);
}

TEST(DateUtil, ConvertTimeToStr) {
  std::u16string out;
  ASSERT_TRUE(groundwork::ConvertTimeToStr(kFeb28 + k1345, u" HH:mm:ss", out, kEnUs));
  EXPECT_EQ(u" 13:45:00", out);
  // A null picture selects the time format of the given locale.
  ASSERT_TRUE(groundwork::ConvertTimeToStr(kFeb28 + k1345, nullptr, out, kEnUs));
  EXPECT_EQ(u"1:45:00 PM", out);
  ASSERT_TRUE(groundwork::ConvertTimeToStr(kFeb28 + k1345, nullptr, out, kDeDe));
  EXPECT_EQ(u"13:45:00", out);
  ASSERT_TRUE(groundwork::ConvertTimeToStr(-1.25, u"HH:mm:ss", out, kEnUs));
  EXPECT_EQ(u"06:00:00", out);
}

// The table for ConvertStrToTime uses the same type; there isDate only means that the call
// succeeds.
struct ReadCase {
  const char16_t* text;
  bool isDate;
  double value;  // what out holds afterwards; kUntouched when the parse itself failed
};
// No case expects this number as a result, so finding it means that nothing was written.
constexpr double kUntouched = -42;

// Requires IsDateFormat to agree with ConvertStrToDate on every text. The value is checked after a
// refusal as well, because a text that parses but is no valid date still writes its day.
void ExpectReads(LCID lcid, std::initializer_list<ReadCase> cases) {
  for (const ReadCase& c : cases) {
    double out = kUntouched;
    EXPECT_EQ(c.isDate, groundwork::ConvertStrToDate(c.text, &out, lcid)) << lvtest::Utf8(c.text);
    EXPECT_NEAR(c.value, out, 1e-9) << lvtest::Utf8(c.text);
    EXPECT_EQ(c.isDate, groundwork::IsDateFormat(c.text, lcid)) << lvtest::Utf8(c.text);
  }
}

TEST(DateUtil, ConvertStrToDateInEnglish) {
  lvtest::ScopedUserLocale locale("en-US");
  // Day 0 is also what a time alone leaves once the fraction is dropped. It therefore counts as a
  // date only when the text is that day written out: "12/30/1899" passes, "10:30" and "12/30/1899
  // 10:30" do not. 1600 was a leap year, so its first day is -109205 - 366 = -109571.
  ExpectReads(LOCALE_USER_DEFAULT, {
                                       {u"2011-02-28 13:45", true, kFeb28},  // the time is dropped
                                       {u"2/28/2011", true, kFeb28},
                                       {u"10:30", false, 0},  // a time alone is not a date
                                       {u"1899-12-30", true, 0},
                                       {u"12/30/1899", true, 0},  // day 0 in the user's short form
                                       {u"12/30/1899 10:30", false, 0},
                                       {u"1/1/1600", false, -109571},  // before the first valid date
                                       {u"not a date", false, kUntouched},
                                   });
  double out = kUntouched;
  EXPECT_FALSE(groundwork::ConvertStrToDate(nullptr, &out, kEnUs));
  EXPECT_EQ(kUntouched, out);
  EXPECT_FALSE(groundwork::IsDateFormat(nullptr, kEnUs));
}

TEST(DateUtil, ConvertStrToDateInGerman) {
  lvtest::ScopedUserLocale locale("de-DE");
  ExpectReads(LOCALE_USER_DEFAULT, {
                                       {u"28.02.2011", true, kFeb28},
                                       {u"Montag, 28. Februar 2011", true, kFeb28},
                                       {u"30.12.1899", true, 0},
                                       {u"1899-12-30", true, 0},
                                       {u"10:30", false, 0},
                                   });
  // Day 0 is compared with the user's short form, whatever locale the text was read in.
  ExpectReads(kEnUs, {{u"12/30/1899", false, 0}, {u"2/28/2011", true, kFeb28}});
}

TEST(DateUtil, ConvertStrToTime) {
  // Only the fraction is kept: a text with a date gives the same value as the time alone, and a
  // date without a time gives 0 and still succeeds.
  const ReadCase cases[] = {
      {u"13:45", true, k1345},
      {u"1:45 PM", true, k1345},
      {u"2011-02-28 13:45", true, k1345},
      {u"2011-02-28", true, 0},
      {u"13:45 o'clock", false, kUntouched},
  };
  // The texts must read alike in each locale, "1:45 PM" in German too.
  for (LCID lcid : {LOCALE_USER_DEFAULT, kEnUs, kDeDe}) {
    for (const ReadCase& c : cases) {
      double out = kUntouched;
      EXPECT_EQ(c.isDate, groundwork::ConvertStrToTime(c.text, &out, lcid)) << lvtest::Utf8(c.text);
      EXPECT_NEAR(c.value, out, 1e-12) << lvtest::Utf8(c.text);
    }
  }
  double out = kUntouched;
  EXPECT_FALSE(groundwork::ConvertStrToTime(nullptr, &out, kEnUs));
  EXPECT_EQ(kUntouched, out);
}

TEST(DateUtil, ConvertDateFormatRewritesADate) {
  std::u16string out;
  // The text is read by the rules of the LCID into a day number, 40602 here, which is then written
  // in the new form with the same LCID.
  ASSERT_TRUE(groundwork::ConvertDateFormat(u"2/28/2011", out, u"yyyy-MM-dd", kEnUs));
  EXPECT_EQ(u"2011-02-28", out);
  ASSERT_TRUE(groundwork::ConvertDateFormat(u"28.02.2011 13:45", out, u"dddddd", kDeDe));
  EXPECT_EQ(u"Montag, 28. Februar 2011", out);
}

TEST(DateUtil, NowAndTodayFollowTheLocalTime) {
  {
    lvtest::ScopedLocalTime now(MakeSystemTime(2011, 2, 28, 13, 45, 10, 750));
    // GetTickCount in this namespace gives the local time as a day number, not milliseconds since
    // the system started.
    EXPECT_DOUBLE_EQ(kFeb28 + k1345 + 10 / 86400.0, groundwork::GetTickCount());  // milliseconds dropped
    EXPECT_EQ(kFeb28, groundwork::GetCurrentDate());
    now.Set(MakeSystemTime(2011, 2, 28, 23, 59, 59, 999));
    // One millisecond before midnight must still be the same day; rounding to the nearest second
    // would give 40603.
    EXPECT_EQ(kFeb28, groundwork::GetCurrentDate());
  }
  // The replaced clock ended with the scope above, so from here on only properties of the real
  // time can be checked.
  const double tick = groundwork::GetTickCount();
  EXPECT_GT(tick, 45000);  // after 2023
  // The time must be a whole number of seconds. The tolerance covers the rounding of a fraction of
  // a day that is multiplied back by 86400.
  EXPECT_NEAR(std::round(tick * 86400), tick * 86400, 1e-3);
  const double today = groundwork::GetCurrentDate();
  EXPECT_EQ(std::floor(today), today);
  EXPECT_LE(today, tick);
}

}  // namespace
