#pragma once
// Calendar dates and times: the local time, automation dates and the locale's date and
// time texts.
//
// An automation date (DATE) counts days since 30 December 1899 00:00 (the value 0); the
// fraction is the time of day. Days before day 0 are negative and the magnitude of their
// fraction still counts the time of day: -1.25 is 29 December 1899 06:00. The calendar is
// the proleptic Gregorian one throughout. All the arithmetic is our own; the C library is
// asked only for the local time.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

// A calendar date and time of day, field by field. wDayOfWeek counts from Sunday (0).
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

namespace platform {

// The automation dates that the conversions below accept: 1 January 100 to 31 December
// 9999, each with any time of day.
constexpr DATE kMinAutomationDate = -657434;
constexpr DATE kMaxAutomationDate = 2958465;

// The current local date and time, to the millisecond.
void GetLocalTime(SYSTEMTIME* now);

// Replaces the source of GetLocalTime ("now" and therefore "today") and returns the
// previous one; an empty function returns to the system clock. For tests.
using LocalTimeSource = std::function<SYSTEMTIME()>;
LocalTimeSource SetLocalTimeSourceForTesting(LocalTimeSource source);

// SYSTEMTIME -> automation date. wDayOfWeek and wMilliseconds are ignored (the result is
// to the whole second). Years 0 to 29 are read as 2000 to 2029 and 30 to 99 as 1930 to
// 1999. False, with *out unchanged, for a field outside its calendar range (month 13,
// 30 February, hour 24) or a year past 9999.
bool SystemTimeToVariantTime(const SYSTEMTIME* time, DATE* out);

// Automation date -> SYSTEMTIME, rounded to the nearest second (wMilliseconds is 0; a
// time that rounds up to midnight moves to the next day), wDayOfWeek filled in. False,
// with *out unchanged, for a value that is not a number or lies outside the range above.
bool VariantTimeToSystemTime(DATE value, SYSTEMTIME* out);

// A moment in seconds since 1 January 1970 UTC -> the local automation date, by the rules
// of the time zone for that moment (daylight saving time included), to the second. False,
// with *out unchanged, when the C library cannot convert the moment or the local date lies
// outside the range above.
bool UtcSecondsToLocalDate(int64_t utcSeconds, DATE* out);

// Date formatting (GetDateFormat). `flags`: DATE_SHORTDATE or DATE_LONGDATE for the
// locale's short or long date picture, or 0 with a picture; LOCALE_NOUSEROVERRIDE may be
// added. With neither a flag nor a picture the short date is written. `time` null means
// now. Picture elements:
//   d, dd        day of the month without, with a leading zero
//   ddd, dddd    abbreviated, full day name (more d's count as dddd)
//   M, MM        month without, with a leading zero
//   MMM, MMMM    abbreviated, full month name; a picture that also holds a day number
//                (d or dd) takes the genitive form of languages that have one
//   y, yy        last digit, last two digits of the year
//   yyy, yyyy    the full year, at least four digits
//   g, gg        the era
//   'text'       copied without the quotes ('' inside quotes is one quote)
// Any other character is copied. The date is checked (day within its month, year 1 to
// 9999); its wDayOfWeek is ignored and computed. On success the text replaces `out`;
// false, with `out` unchanged, for an unknown locale, bad flags or an invalid date.
bool GetDateFormat(LCID lcid, DWORD flags, const SYSTEMTIME* time, const char16_t* picture, std::u16string& out);

// Time formatting (GetTimeFormat). A null picture is the locale's time picture. Elements:
//   h, hh        hour of the 12-hour clock without, with a leading zero
//   H, HH        hour of the 24-hour clock without, with a leading zero
//   m, mm        minutes without, with a leading zero
//   s, ss        seconds without, with a leading zero
//   t, tt        first character, whole of the locale's AM or PM marker
//   'text'       copied without the quotes
// Flags: TIME_NOMINUTESORSECONDS, TIME_NOSECONDS and TIME_NOTIMEMARKER leave out those
// elements together with the separator before them; TIME_FORCE24HOURFORMAT writes h as
// H; LOCALE_NOUSEROVERRIDE is accepted. Only the time fields of `time` are read (null
// means now). Failure as GetDateFormat.
bool GetTimeFormat(LCID lcid, DWORD flags, const SYSTEMTIME* time, const char16_t* picture, std::u16string& out);

// Reads a date and/or time text of a locale into an automation date (VarDateFromStr).
// Accepted, with white space between the parts as written:
//   - "yyyy-MM-dd" (also with "/" or "."), whatever the locale, and any date that starts
//     with a year of three or four digits, in the order year, month, day;
//   - the numeric short date in the locale's order (month-day-year, day-month-year or
//     year-month-day) with "/", ".", "-" or the locale's date separator; two numbers are
//     day and month of the current year (or month and year when one has 3-4 digits);
//   - dates with a month name (full, abbreviated or a unique beginning of three letters
//     or more; the locale's names, their genitive forms and the English names; any case;
//     a trailing full stop) and a day and/or year ("28 February 2011", "Feb 28, 2011",
//     "28. Februar 2011", "28-Feb-2011", "February 2011"); names of several words
//     ("Dé Luain") and names glued to the literal text of the locale's pictures
//     ("בפברואר") are read whole; day names, the era and the literal words and
//     punctuation of the locale's pictures ("de", "г.", "(e)ko") are skipped, and commas
//     of other scripts read as ",";
//   - the year, month and day marks of Chinese, Japanese and Korean dates, read as the
//     numeric date in year-month-day order ("2011年2月28日");
//   - a time "13:45", "13:45:10", "1:45 PM", "1 PM" (the locale's markers and English
//     AM/PM, before or after the time), alone, after the date (also after a "T") or
//     before it. A locale's own time separator joins ":"; where it is also a date
//     separator (Finnish "13.45") it makes a time only after a date and white space.
// Years of one or two digits fall in 2000-2029 (00-29) or 1930-1999 (30-99). A text with
// only a time gives day 0. Invalid calendar dates (30 February) are refused.
// Flags: VAR_DATEVALUEONLY drops the time, VAR_TIMEVALUEONLY the date;
// LOCALE_NOUSEROVERRIDE is accepted. Results: S_OK; DISP_E_TYPEMISMATCH when the text is
// not a date; E_INVALIDARG for a null out, unknown flags or an unknown locale. *out is
// written only on S_OK.
HRESULT VarDateFromStr(std::u16string_view text, LCID lcid, DWORD flags, DATE* out);

}  // namespace platform
