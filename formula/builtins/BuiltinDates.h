#pragma once
// Element functions of the date built-ins. Dates are automation dates: days since
// 30 December 1899 (day 0), the fraction the time of day, in the proleptic Gregorian
// calendar.

// NOW: today's local date as a whole day number (no time of day).
double BuiltinNow();
// YEAR, MONTH, DAY of a date: 1026, 1027, 1029 for a negative date; 1021, 1022, 1023 for
// one past the last convertible date (31 December 9999).
double BuiltinYear(double date);
double BuiltinMonth(double date);
double BuiltinDay(double date);
// DATE: the date of a year, month and day. 1025 when one is not an integer; 1024 for a
// year outside 0..9999 (0 to 99 are 2000-2029 and 1930-1999), a month outside 1..12, a day
// outside its month, or a date before day 0.
double BuiltinDate(double year, double month, double day);
// DATEDIF: the days (with fractions) from the first date to the second.
double BuiltinDateDif(double first, double second);
