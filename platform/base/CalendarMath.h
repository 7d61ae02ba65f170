#pragma once
// Proleptic Gregorian day arithmetic behind the automation dates, shared by the date
// conversions, formatter and parser of platform/base.

#include <cstdint>

namespace platform::calendar {

constexpr bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

constexpr int DaysInMonth(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

constexpr bool IsValidDate(int year, int month, int day) {
  return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

// Days from 1970-01-01 to the date (month 1-12, day 1-31); exact for every year.
constexpr int64_t DaysFromCivil(int64_t year, int month, int day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
  int year;
  int month;
  int day;
};

// The inverse of DaysFromCivil.
constexpr CivilDate CivilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  return {static_cast<int>(yearOfEra + era * 400 + (month <= 2)), month, day};
}

// Automation day numbers: day 0 is 1899-12-30.
constexpr int64_t kAutomationEpoch = DaysFromCivil(1899, 12, 30);

constexpr int64_t AutomationDay(int year, int month, int day) {
  return DaysFromCivil(year, month, day) - kAutomationEpoch;
}

constexpr CivilDate DateOfAutomationDay(int64_t day) { return CivilFromDays(day + kAutomationEpoch); }

// Day of the week of an automation day, Sunday 0 (day 0 was a Saturday).
constexpr int DayOfWeek(int64_t day) { return static_cast<int>(((day + 6) % 7 + 7) % 7); }

// Two-digit years of automation dates: 0-29 are 2000-2029, 30-99 are 1930-1999.
constexpr int WindowTwoDigitYear(int year) { return year < 30 ? 2000 + year : 1900 + year; }

// The automation date of a day and a time of day given in seconds; the time keeps its
// sign-free meaning on negative days.
constexpr double ComposeAutomationDate(int64_t day, int secondsOfDay) {
  const double fraction = secondsOfDay / 86400.0;
  return day < 0 ? static_cast<double>(day) - fraction : static_cast<double>(day) + fraction;
}

static_assert(AutomationDay(1601, 1, 1) == -109205);
static_assert(AutomationDay(100, 1, 1) == -657434);
static_assert(AutomationDay(9999, 12, 31) == 2958465);
static_assert(AutomationDay(2011, 2, 28) == 40602);
static_assert(DateOfAutomationDay(-1).day == 29);

}  // namespace platform::calendar
