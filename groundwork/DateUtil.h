#pragma once
// Dates and times of the system. A date is an automation date: a double counting days
// since 30 December 1899 00:00, the fraction the time of day (0.5 is noon); days before
// day 0 are negative and the magnitude of their fraction still counts the time of day.
// Valid dates run from -109205 (1 January 1601) to 2958465 (31 December 9999).
//
// Date forms: "ddddd" is the locale's short date, "dddddd" its long date; any other text
// is a picture of d, dd, ddd, dddd, M, MM, MMM, MMMM, y, yy, yyyy, g and gg, with text in
// single quotes copied as written. Time pictures use h, hh, H, HH, m, mm, s, ss, t and
// tt. LOCALE_USER_DEFAULT (1024) is the user's locale.

#include <string>

#include "platform/base/WinTypes.h"

namespace groundwork {

// The current local date and time as an automation date, to the whole second.
double GetTickCount();

// Today's local date at 00:00.
double GetCurrentDate();

// True for -109205 <= value <= 2958465; false for a NaN.
bool ValidateDate(double value);

// Writes a valid date in a date form (never null). False, with out unchanged, for a date
// outside the valid range or a locale that is not installed.
bool ConvertDateToStr(double date, const char16_t* dateForm, std::u16string& out, LCID lcid);

// Writes the time of day of a valid date in a time picture, or in the locale's time form
// when the picture is null. Failure as ConvertDateToStr.
bool ConvertTimeToStr(double date, const char16_t* timePicture, std::u16string& out, LCID lcid);

// Reads the date of a text (a time in it is dropped) into *out. True when the text is a
// date on or after 1 January 1601. A text that reads as day 0 is a date only when it is
// day 0 written exactly as the user's short date or as "1899-12-30", so that a time alone
// ("10:30") is not taken for a date; *out is written whenever the text could be read,
// even when the result is false.
bool ConvertStrToDate(const char16_t* text, double* out, LCID lcid);

// Reads the time of day of a text (a date in it is dropped) into *out; with
// LOCALE_USER_DEFAULT the locale's standard settings are used. True when the text could
// be read; *out is written then.
bool ConvertStrToTime(const char16_t* text, double* out, LCID lcid);

// True when ConvertStrToDate accepts the text.
bool IsDateFormat(const char16_t* text, LCID lcid);

// Reads the text as a date and writes it again in the date form. False, with out
// unchanged, when the text is not a date or cannot be written.
bool ConvertDateFormat(const char16_t* text, std::u16string& out, const char16_t* dateForm, LCID lcid);

}  // namespace groundwork
