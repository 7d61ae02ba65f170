// Date and time texts of the platform: formatting by pictures and the locale's forms,
// and reading texts back. Locales are passed explicitly (1033 en-US, 1031 de-DE), so the
// results do not depend on the user's locale.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/base/DateTime.h"
#include "platform/base/Locale.h"
#include "testkit/TestDateTime.h"
#include "testkit/TestKit.h"

namespace {

constexpr LCID kEnUs = 1033;
constexpr LCID kDeDe = 1031;
constexpr LCID kPlPl = 1045;
// A locale id that the formatting and parsing functions are expected to refuse.
constexpr LCID kUnknownLcid = 0x7777;

using lvtest::MakeSystemTime;

// Returns the formatted text, or "<failed>" if the call reports failure, so one comparison covers
// both outcomes. A call that reported success without writing would return "unchanged", which also
// tells it apart from a picture that gives an empty text.
std::u16string Date(LCID lcid, const SYSTEMTIME& t, const char16_t* picture, DWORD flags = 0) {
  std::u16string out = u"unchanged";
  if (!platform::GetDateFormat(lcid, flags, &t, picture, out)) return u"<failed>";
  return out;
}

// Works like Date() for time pictures, with the same two marker texts.
std::u16string TimeText(LCID lcid, const SYSTEMTIME& t, const char16_t* picture, DWORD flags = 0) {
  std::u16string out = u"unchanged";
  if (!platform::GetTimeFormat(lcid, flags, &t, picture, out)) return u"<failed>";
  return out;
}

struct PictureCase {
  const char16_t* picture;
  const char16_t* expected;
};

TEST(DateFormat, PictureElements) {
  // The month has one digit and the day two, so padded and unpadded elements can be told apart for
  // the month. Padding of the day is covered by the early date further down.
  const SYSTEMTIME monday = MakeSystemTime(2011, 2, 28, 13, 5, 9);
  // A run longer than the longest known element acts like the longest, so seven d's give the full
  // day name, and yyy acts like yyyy. A single y prints only the last digit of the year, 1 for
  // 2011. A doubled quote gives one apostrophe inside or outside quoted text, and a quote that is
  // never closed makes the rest literal.
  const PictureCase cases[] = {
      {u"d", u"28"},
      {u"dd", u"28"},
      {u"ddd", u"Mon"},
      {u"dddd", u"Monday"},
      {u"ddddddd", u"Monday"},
      {u"M", u"2"},
      {u"MM", u"02"},
      {u"MMM", u"Feb"},
      {u"MMMM", u"February"},
      {u"y", u"1"},
      {u"yy", u"11"},
      {u"yyy", u"2011"},
      {u"yyyy", u"2011"},
      {u"yyyy-MM-dd", u"2011-02-28"},
      {u"M'/'d'/'yyyy", u"2/28/2011"},
      {u"MMMM dd','yyyy", u"February 28,2011"},
      {u"d'-'MMM'-'yyyy", u"28-Feb-2011"},
      {u"ddd','MMMM dd','yyyy", u"Mon,February 28,2011"},
      {u"ddd, d MMM yyyy", u"Mon, 28 Feb 2011"},
      {u"'day' d 'of' MMMM", u"day 28 of February"},
      {u"'it''s' d", u"it's 28"},
      {u"''d", u"'28"},
      {u"d 'open", u"28 open"},
      {u"d hh:mm:ss t", u"28 hh:mm:ss t"},  // time letters are copied
      {u"", u""},
  };
  for (const PictureCase& c : cases)
    EXPECT_EQ(std::u16string(c.expected), Date(kEnUs, monday, c.picture)) << lvtest::Utf8(c.picture);

  // A three-digit year shows the padding: 105 gives 5 for y, 05 for yy and 0105 for yyyy.
  const SYSTEMTIME early = MakeSystemTime(105, 3, 5);
  EXPECT_EQ(u"5 05 3 03 5 05 0105", Date(kEnUs, early, u"d dd M MM y yy yyyy"));
  EXPECT_EQ(u"Donnerstag, 5. März 0105", Date(kDeDe, early, u"dddd, d. MMMM yyyy"));
  // The era text comes from the locale data, so the test only asks that there is one and that g
  // and gg agree.
  std::u16string era = Date(kEnUs, monday, u"g");
  EXPECT_FALSE(era.empty());
  EXPECT_EQ(era, Date(kEnUs, monday, u"gg"));
}

TEST(DateFormat, ShortAndLongFormsOfTheLocale) {
  const SYSTEMTIME t = MakeSystemTime(2011, 2, 8);
  EXPECT_EQ(u"2/8/2011", Date(kEnUs, t, nullptr, DATE_SHORTDATE));
  // With neither a picture nor a form flag, the short form is the default.
  EXPECT_EQ(u"2/8/2011", Date(kEnUs, t, nullptr));
  EXPECT_EQ(u"Tuesday, February 8, 2011", Date(kEnUs, t, nullptr, DATE_LONGDATE));
  // LOCALE_NOUSEROVERRIDE may be combined with a form flag. It does not count as a second form.
  EXPECT_EQ(u"08.02.2011", Date(kDeDe, t, nullptr, DATE_SHORTDATE | LOCALE_NOUSEROVERRIDE));
  EXPECT_EQ(u"Dienstag, 8. Februar 2011", Date(kDeDe, t, nullptr, DATE_LONGDATE));
}

TEST(DateFormat, GenitiveMonthNamesBesideADayNumber) {
  const SYSTEMTIME t = MakeSystemTime(2011, 2, 28);
  // LOCALE_SMONTHNAME1 is January, so adding 1 selects February. The expected name is taken from
  // the locale data rather than written out, which ties the nominative case to what the platform
  // itself reports.
  const std::u16string nominative = platform::GetLocaleInfo(kPlPl, LOCALE_SMONTHNAME1 + 1).value_or(u"?");
  EXPECT_EQ(nominative + u" 2011", Date(kPlPl, t, u"MMMM yyyy"));
  // The day number in the picture switches the month to its genitive, "lutego". The picture
  // without a day, just above, keeps the nominative.
  EXPECT_EQ(u"28 lutego 2011", Date(kPlPl, t, u"d MMMM yyyy"));
  EXPECT_EQ(u"28 February 2011", Date(kEnUs, t, u"d MMMM yyyy"));
  EXPECT_EQ(u"28 \u0444\u0435\u0432\u0440\u0430\u043B\u044F", Date(platform::TagToLcid("ru-RU"), t, u"d MMMM"));
  // Forms that add a word ("de febrer") or differ only in case are no genitive.
  const LCID catalan = platform::TagToLcid("ca-ES");
  EXPECT_EQ(platform::GetLocaleInfo(catalan, LOCALE_SMONTHNAME1 + 1).value_or(u"?"), Date(catalan, t, u"MMMM"));
  // For Catalan the month must come out the same with and without a day number, so the expected
  // text is built from the output without one.
  EXPECT_EQ(u"28 " + Date(catalan, t, u"MMMM"), Date(catalan, t, u"d MMMM"));
}

TEST(DateFormat, FailsWithoutTouchingTheText) {
  const SYSTEMTIME good = MakeSystemTime(2011, 2, 28);
  // The picture prints only the year, so these dates can fail only if the whole date is checked
  // first: 29 February outside a leap year, month 13, 31 April, and years below and above the
  // range. Year 0 is refused here, although SystemTimeToVariantTime reads it as 2000.
  const SYSTEMTIME invalid[] = {MakeSystemTime(2011, 2, 29), MakeSystemTime(2011, 13, 1), MakeSystemTime(2011, 4, 31),
                                MakeSystemTime(0, 1, 1), MakeSystemTime(10000, 1, 1)};
  for (const SYSTEMTIME& t : invalid) EXPECT_EQ(u"<failed>", Date(kEnUs, t, u"yyyy")) << t.wYear << "-" << t.wMonth;
  EXPECT_EQ(u"<failed>", Date(kEnUs, good, u"yyyy", DATE_SHORTDATE));  // a picture and a form
  // The two form flags exclude each other, and a flag bit the function does not know is an error
  // rather than being ignored.
  EXPECT_EQ(u"<failed>", Date(kEnUs, good, nullptr, DATE_SHORTDATE | DATE_LONGDATE));
  EXPECT_EQ(u"<failed>", Date(kEnUs, good, nullptr, 0x100));
  EXPECT_EQ(u"<failed>", Date(kUnknownLcid, good, u"yyyy"));

  // Date() hides the output text on failure, so the function is called directly to show that a
  // failed call leaves the caller's string alone.
  std::u16string out = u"kept";
  EXPECT_FALSE(platform::GetDateFormat(kUnknownLcid, DATE_SHORTDATE, &good, nullptr, out));
  EXPECT_EQ(u"kept", out);
}

TEST(DateFormat, NullTimeIsNow) {
  // Fixes the current time until the end of the test, so the two null-time calls below have known
  // answers. The date and the time formatter must both read this clock.
  lvtest::ScopedLocalTime now(MakeSystemTime(2015, 7, 4, 9, 3, 2));
  std::u16string out;
  ASSERT_TRUE(platform::GetDateFormat(kEnUs, 0, nullptr, u"yyyy-MM-dd", out));
  EXPECT_EQ(u"2015-07-04", out);
  ASSERT_TRUE(platform::GetTimeFormat(kEnUs, 0, nullptr, u"HH:mm:ss", out));
  EXPECT_EQ(u"09:03:02", out);
}

TEST(TimeFormat, PictureElementsAndFlags) {
  // 13:05:09 separates the 12-hour from the 24-hour elements, and its single-digit minute and
  // second separate m from mm and s from ss.
  const SYSTEMTIME afternoon = MakeSystemTime(2011, 2, 28, 13, 5, 9);
  const SYSTEMTIME midnight = MakeSystemTime(2011, 2, 28, 0, 7, 3);
  // As with dates, a longer run acts like the longest element, so hhh gives 01. Date letters mean
  // nothing in a time picture and are copied, so "d H" gives "d 13".
  const PictureCase cases[] = {
      // clang-format off
      {u"h:mm:ss tt", u"1:05:09 PM"}, {u"hh", u"01"},        {u"hhh", u"01"},        {u"H", u"13"},
      {u"HH", u"13"},                 {u"m", u"5"},          {u"mm", u"05"},         {u"s", u"9"},
      {u"ss", u"09"},                 {u"t", u"P"},          {u"tt", u"PM"},         {u" HH:mm:ss", u" 13:05:09"},
      {u"'at' H", u"at 13"},          {u"d H", u"d 13"},     {u"HH'h'mm", u"13h05"},
      // clang-format on
  };
  for (const PictureCase& c : cases)
    EXPECT_EQ(std::u16string(c.expected), TimeText(kEnUs, afternoon, c.picture)) << lvtest::Utf8(c.picture);
  // Hour 0 is 12 on the 12-hour clock but stays 00 with HH.
  EXPECT_EQ(u"12:07:03 AM", TimeText(kEnUs, midnight, u"h:mm:ss tt"));
  EXPECT_EQ(u"00:07", TimeText(kEnUs, midnight, u"HH:mm"));

  // The locale's own form, and markers that the locale leaves empty.
  EXPECT_EQ(u"1:05:09 PM", TimeText(kEnUs, afternoon, nullptr));
  EXPECT_EQ(u"13:05:09", TimeText(kDeDe, afternoon, nullptr));
  // German has no AM/PM texts here, so tt gives nothing. The space before it belongs to the
  // picture and stays.
  EXPECT_EQ(u"13 ", TimeText(kDeDe, afternoon, u"H tt"));

  // Dropping an element also drops the separator that goes with it: without seconds "h:mm:ss tt"
  // becomes "1:05 PM", and without minutes "1 PM". The marker takes its space along whether it
  // stands last or first. The 24-hour flag makes h and hh print 13.
  const struct {
    DWORD flags;
    const char16_t* picture;
    const char16_t* expected;
  } flagged[] = {
      {TIME_NOSECONDS, u"h:mm:ss tt", u"1:05 PM"},
      {TIME_NOMINUTESORSECONDS, u"h:mm:ss tt", u"1 PM"},
      {TIME_NOTIMEMARKER, u"h:mm:ss tt", u"1:05:09"},
      {TIME_NOTIMEMARKER, u"tt h:mm", u"1:05"},
      {TIME_FORCE24HOURFORMAT, u"h:mm", u"13:05"},
      {TIME_FORCE24HOURFORMAT | TIME_NOTIMEMARKER, u"hh:mm:ss tt", u"13:05:09"},
      {LOCALE_NOUSEROVERRIDE, u"HH:mm", u"13:05"},
  };
  for (const auto& c : flagged)
    EXPECT_EQ(std::u16string(c.expected), TimeText(kEnUs, afternoon, c.picture, c.flags)) << c.flags;

  // Hour 24 is out of range even though HH could print it. Unknown flags and unknown locales fail
  // in the same way as for dates.
  EXPECT_EQ(u"<failed>", TimeText(kEnUs, MakeSystemTime(2011, 2, 28, 24), u"HH"));
  EXPECT_EQ(u"<failed>", TimeText(kEnUs, afternoon, u"HH", 0x40));
  EXPECT_EQ(u"<failed>", TimeText(kUnknownLcid, afternoon, u"HH"));
}

// --- reading ------------------------------------------------------------------------

constexpr double kNoValue = -1e9;

// Returns the parsed value, or kNoValue if the text is refused. A refusal must carry
// DISP_E_TYPEMISMATCH and leave the output untouched, so another error code fails the test here
// even where a refusal was expected. The marker cannot be mistaken for a date, since -1e9 lies far
// below the earliest one, -657434.
double Parse(LCID lcid, std::u16string_view text, DWORD flags = 0) {
  DATE value = kNoValue;
  const HRESULT hr = platform::VarDateFromStr(text, lcid, flags, &value);
  if (hr == S_OK) return value;
  EXPECT_EQ(DISP_E_TYPEMISMATCH, hr) << lvtest::Utf8(text);
  EXPECT_EQ(kNoValue, value) << lvtest::Utf8(text);
  return kNoValue;
}

struct ParseCase {
  const char16_t* text;
  double expected;  // kNoValue: not a date
};

// Days from 30 December 1899, which is day 0, to 28 February 2011.
constexpr double kFeb28 = 40602;
// 13:45 as a fraction of a day: 825 of 1440 minutes, which reduces to 55/96.
constexpr double k1345 = 55.0 / 96.0;

// Runs a table of texts through Parse() in one locale. Refused texts are compared exactly with the
// marker. The others may differ by 1e-9 days, less than a tenth of a millisecond.
void ExpectParses(LCID lcid, std::initializer_list<ParseCase> cases) {
  for (const ParseCase& c : cases) {
    const double value = Parse(lcid, c.text);
    if (c.expected == kNoValue)
      EXPECT_EQ(kNoValue, value) << lvtest::Utf8(c.text);
    else
      EXPECT_NEAR(c.expected, value, 1e-9) << lvtest::Utf8(c.text);
  }
}

TEST(VarDateFromStr, EnglishForms) {
  // Texts without a year take the current one, so the clock is fixed in 2015. "2/28" then gives
  // 42063, four years or 1461 days after kFeb28.
  lvtest::ScopedLocalTime now(MakeSystemTime(2015, 7, 4));
  // Numbers are read month first unless a four-digit year leads. A month with a year but no day
  // means the first of that month, so "February 2011" gives 40575, 27 days before kFeb28.
  // Three-digit years are not expanded: "1/1/100" is year 100, the start of the range.
  ExpectParses(kEnUs, {
                          {u"2/28/2011", kFeb28},
                          {u"02/28/11", kFeb28},
                          {u"2-28-2011", kFeb28},
                          {u"2.28.2011", kFeb28},
                          {u"  2/28/2011  ", kFeb28},
                          {u"2011-02-28", kFeb28},
                          {u"2011/2/28", kFeb28},
                          {u"Monday, February 28, 2011", kFeb28},
                          {u"February 28, 2011", kFeb28},
                          {u"feb. 28 2011", kFeb28},
                          {u"28 FEB 2011", kFeb28},
                          {u"28-Feb-2011", kFeb28},
                          {u"Mon, 28 Feb 2011", kFeb28},
                          {u"Monday, 2/28/2011", kFeb28},
                          {u"2011 Feb 28", kFeb28},
                          {u"Sept 1, 2011", 40787},
                          {u"February 2011", 40575},
                          {u"2/2011", 40575},
                          {u"2/28", 42063},  // the current year
                          {u"February 28", 42063},
                          {u"1/1/29", 47119},  // two-digit years: 2000-2029, 1930-1999
                          {u"1/1/30", 10959},
                          {u"12/30/1899", 0},
                          {u"1/1/100", -657434},
                          {u"12/31/9999", 2958465},
                          {u"2/29/2000", 36585},
                      });
}

TEST(VarDateFromStr, Times) {
  // The clock is not fixed here, because each text either names its year or has no date at all. A
  // time alone is a fraction of day 0. For 12:30, AM gives hour 0 and PM stays at hour 12. On day
  // -1 the time is subtracted, so 6:00 gives -1 - 0.25 = -1.25.
  ExpectParses(kEnUs, {
                          {u"13:45", k1345},
                          {u"13:45:10", k1345 + 10 / 86400.0},
                          {u"1:45 PM", k1345},
                          {u"1:45pm", k1345},
                          {u"1 PM", 13 / 24.0},
                          {u"12:30 AM", 0.5 / 24},
                          {u"12:30 PM", 12.5 / 24},
                          {u"0:00", 0},
                          {u"2/28/2011 1:45 PM", kFeb28 + k1345},
                          {u"2/28/2011, 1:45 PM", kFeb28 + k1345},
                          {u"2011-02-28 13:45", kFeb28 + k1345},
                          {u"2011-02-28T13:45:10", kFeb28 + k1345 + 10 / 86400.0},
                          {u"Mon, 28 Feb 2011 13:45", kFeb28 + k1345},
                          {u"13:45 2/28/2011", kFeb28 + k1345},
                          {u"12/29/1899 6:00", -1.25},  // negative days keep the time as magnitude
                      });
}

TEST(VarDateFromStr, RefusesWhatIsNoDate) {
  // A lone year, weekday or month is not enough for a date. The order is not swapped to rescue
  // "13/1/2011", and mixed separators are refused. "1/1/0099" is not shortened to a two-digit
  // year, which would have been 1999. "Ju" fits both June and July. A marker needs a time to
  // belong to, and it must not follow an hour above 12.
  ExpectParses(kEnUs, {
                          {u"", kNoValue},
                          {u"   ", kNoValue},
                          {u"2011", kNoValue},
                          {u"Monday", kNoValue},
                          {u"February", kNoValue},
                          {u"2/30/2011", kNoValue},
                          {u"2011-02-30", kNoValue},
                          {u"February 30, 2011", kNoValue},
                          {u"13/1/2011", kNoValue},
                          {u"2/28-2011", kNoValue},
                          {u"2/28/2011/1", kNoValue},
                          {u"1/1/0099", kNoValue},
                          {u"1/1/10000", kNoValue},
                          {u"2/28/2011 foo", kNoValue},
                          {u"2/28/2011 PM", kNoValue},
                          {u"Ju 5 2011", kNoValue},
                          {u"Feb 28 2011 29", kNoValue},
                          {u"25:00", kNoValue},
                          {u"13:60", kNoValue},
                          {u"13:45 PM", kNoValue},
                          {u"1:45:10:00", kNoValue},
                          {u"13:45:", kNoValue},
                          {u"13:45 14:00", kNoValue},
                          {u"2/28 13:45 2011", kNoValue},
                          {u"2/28/2011 #", kNoValue},
                      });
}

TEST(VarDateFromStr, GermanForms) {
  // Needed for "28.2", which has no year and must give 28 February 2015.
  lvtest::ScopedLocalTime now(MakeSystemTime(2015, 7, 4));
  // Day first is the rule whatever the separator, so "28/02/2011" is read while "2/28/2011" would
  // need a month 28 and is refused. English month names and AM/PM markers are still understood in
  // a German locale, and month names match in either case.
  ExpectParses(kDeDe, {
                          {u"28.02.2011", kFeb28},
                          {u"28.2.11", kFeb28},
                          {u"28.02.2011.", kFeb28},
                          {u"28/02/2011", kFeb28},
                          {u"2011-02-28", kFeb28},
                          {u"Montag, 28. Februar 2011", kFeb28},
                          {u"28. Feb. 2011", kFeb28},
                          {u"28. März 2011", 40630},
                          {u"28. märz 2011", 40630},
                          {u"28 March 2011", 40630},
                          {u"28.2", 42063},
                          {u"28.02.2011 13:45", kFeb28 + k1345},
                          {u"1:45 PM", k1345},
                          {u"2/28/2011", kNoValue},
                          {u"30.12.1899", 0},
                      });
}

// The formatter writes "lutego" beside a day number, so the parser has to know that form as well
// as the nominative.
TEST(VarDateFromStr, GenitiveMonthNames) { ExpectParses(kPlPl, {{u"28 lutego 2011", kFeb28}}); }

TEST(VarDateFromStr, FlagsKeepTheDateOrTheTime) {
  // Each flag drops the other half of the result, and the text still has to be a valid date or
  // time.
  EXPECT_NEAR(kFeb28, Parse(kEnUs, u"2/28/2011 13:45", VAR_DATEVALUEONLY), 1e-12);
  EXPECT_NEAR(k1345, Parse(kEnUs, u"2/28/2011 13:45", VAR_TIMEVALUEONLY), 1e-12);
  EXPECT_NEAR(k1345, Parse(kEnUs, u"13:45", VAR_TIMEVALUEONLY | LOCALE_NOUSEROVERRIDE), 1e-12);
  // If the text lacks the part that was asked for, the result is 0 and not an error.
  EXPECT_EQ(0, Parse(kEnUs, u"13:45", VAR_DATEVALUEONLY));
  EXPECT_EQ(0, Parse(kEnUs, u"2/28/2011", VAR_TIMEVALUEONLY));

  // These calls bypass Parse(), which accepts only DISP_E_TYPEMISMATCH as a failure. Wrong
  // arguments give E_INVALIDARG instead: both flags together, an unknown flag, an unknown locale
  // or a null output. The 5 must survive them all.
  DATE value = 5;
  EXPECT_EQ(E_INVALIDARG, platform::VarDateFromStr(u"13:45", kEnUs, VAR_DATEVALUEONLY | VAR_TIMEVALUEONLY, &value));
  EXPECT_EQ(E_INVALIDARG, platform::VarDateFromStr(u"13:45", kEnUs, 0x100, &value));
  EXPECT_EQ(E_INVALIDARG, platform::VarDateFromStr(u"13:45", kUnknownLcid, 0, &value));
  EXPECT_EQ(E_INVALIDARG, platform::VarDateFromStr(u"13:45", kEnUs, 0, nullptr));
  EXPECT_EQ(5, value);
}

TEST(VarDateFromStr, FormsOfOtherLanguages) {
  // The East Asian texts mark year, month and day with characters after the numbers, and the
  // Korean one puts the afternoon marker before the time, so 1:45 means 13:45. Spanish has filler
  // words between the parts, and Russian and Hungarian have trailing text or dots that must be
  // accepted.
  const struct {
    const char* tag;
    const char16_t* text;
    double expected;
  } cases[] = {
      {"ja-JP", u"2011\u5E742\u670828\u65E5", kFeb28},
      {"zh-CN", u"2011\u5E742\u670828\u65E5 13:45", kFeb28 + k1345},
      {"ko-KR", u"2011\uB144 2\uC6D4 28\uC77C \uC6D4\uC694\uC77C \uC624\uD6C4 1:45", kFeb28 + k1345},
      {"ru-RU", u"28 \u0444\u0435\u0432\u0440\u0430\u043B\u044F 2011 \u0433.", kFeb28},
      {"es-ES", u"lunes, 28 de febrero de 2011", kFeb28},
      {"fr-FR", u"lundi 28 f\u00E9vrier 2011", kFeb28},
      {"fi-FI", u"28.2.2011 13.45", kFeb28 + k1345},  // "." separates the time after a date
      {"fi-FI", u"13.45", kNoValue},                  // ... and alone is no time
      {"fi-FI", u"maanantai 28.2.11", kFeb28},        // ... nor after a day name
      {"hu-HU", u"2011. 02. 28.", kFeb28},
  };
  for (const auto& c : cases) {
    const LCID lcid = platform::TagToLcid(c.tag);
    // A tag that cannot be resolved gives 0. The test stops there, so a missing locale is not
    // reported as a parsing error.
    ASSERT_NE(0u, lcid) << c.tag;
    const double value = Parse(lcid, c.text);
    if (c.expected == kNoValue)
      EXPECT_EQ(kNoValue, value) << c.tag << " " << lvtest::Utf8(c.text);
    else
      EXPECT_NEAR(c.expected, value, 1e-9) << c.tag << " " << lvtest::Utf8(c.text);
  }
}

// Whatever the formatter writes in a locale's short and long forms, followed by its time
// form, the parser reads back: densely for en-US, de-DE and pl-PL, sparsely for every
// installed locale.
TEST(VarDateFromStr, ReadsBackTheLocaleForms) {
  // A failed ASSERT returns only from this lambda, so it ends the run for one locale and the loops
  // below go on with the next.
  auto readsBack = [](LCID lcid, int64_t step) {
    // From 1 January 1601 to 31 December 9999. A step of 997 visits 3077 days per locale, and a
    // step of 99991 visits 31.
    for (int64_t day = -109205; day <= 2958465; day += step) {
      SYSTEMTIME t{};
      ASSERT_TRUE(platform::VariantTimeToSystemTime(static_cast<double>(day), &t));
      // Derives a varying time from the day number. Day -109205 gives 109205 % 24 = 5 and 109205 %
      // 60 = 5, so 05:05. Without abs() a negative remainder would wrap around in the unsigned
      // WORD. The seconds stay 0, so a time form that leaves them out loses nothing.
      t.wHour = static_cast<WORD>(std::abs(day) % 24);
      t.wMinute = static_cast<WORD>(std::abs(day) % 60);
      for (DWORD form : {DATE_SHORTDATE, DATE_LONGDATE}) {
        std::u16string date, time;
        ASSERT_TRUE(platform::GetDateFormat(lcid, form, &t, nullptr, date));
        ASSERT_TRUE(platform::GetTimeFormat(lcid, 0, &t, nullptr, time));
        const std::u16string text = date + u" " + time;
        DATE value = kNoValue;
        ASSERT_EQ(S_OK, platform::VarDateFromStr(text, lcid, 0, &value))
            << platform::LcidToTag(lcid) << " " << lvtest::Utf8(text);
        // Before day 0 the time is subtracted: day -109205 at 05:05 is -109205 - 305/1440, about
        // -109205.2118.
        const double expected = static_cast<double>(day) + (day < 0 ? -1 : 1) * (t.wHour * 60 + t.wMinute) / 1440.0;
        // 1e-6 days is just under a tenth of a second, so a result that is off by a minute fails.
        ASSERT_NEAR(expected, value, 1e-6) << platform::LcidToTag(lcid) << " " << lvtest::Utf8(text);
      }
    }
  };
  // The three locales with tests of their own get the small step. The large step keeps the run
  // over all installed locales short.
  for (LCID lcid : {kEnUs, kDeDe, kPlPl}) readsBack(lcid, 997);
  for (LCID lcid : platform::EnumInstalledLocales()) readsBack(lcid, 99991);
}

}  // namespace
