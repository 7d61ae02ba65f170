/*
 * Turns day-number dates into calendar fields and back through the platform's SYSTEMTIME
 * conversions. Year, month and day extraction share one helper, while building a date checks its
 * three fields before converting them. Failures go through ReportBuiltinFailure with a code and
 * the built-in's name.
 */
#include "formula/builtins/BuiltinDates.h"

#include <cmath>

#include "formula/builtins/BuiltinFailure.h"
#include "groundwork/DateUtil.h"
#include "groundwork/MathUtil.h"
#include "platform/base/DateTime.h"

namespace {

enum class EDatePart { Year, Month, Day };

double DatePart(double date, EDatePart part) {
  // The three arrays are indexed by the EDatePart value, so their order must follow the enum:
  // Month is 1 and picks 1027, 1022 and "MONTH".
  static constexpr int kNegativeCode[] = {1026, 1027, 1029};
  static constexpr int kUnconvertibleCode[] = {1021, 1022, 1023};
  static constexpr const char* kName[] = {"YEAR", "MONTH", "DAY"};
  const auto which = static_cast<int>(part);
  // Written as a negation so that NaN is refused along with negative dates.
  if (!(date >= 0)) ReportBuiltinFailure(kNegativeCode[which], kName[which]);
  SYSTEMTIME time{};
  if (!platform::VariantTimeToSystemTime(date, &time)) ReportBuiltinFailure(kUnconvertibleCode[which], kName[which]);
  switch (part) {
    case EDatePart::Year: return time.wYear;
    case EDatePart::Month: return time.wMonth;
    case EDatePart::Day: break;
  }
  return time.wDay;
}

}  // namespace

double BuiltinNow() { return std::floor(groundwork::GetCurrentDate()); }

double BuiltinYear(double date) { return DatePart(date, EDatePart::Year); }
double BuiltinMonth(double date) { return DatePart(date, EDatePart::Month); }
double BuiltinDay(double date) { return DatePart(date, EDatePart::Day); }

double BuiltinDate(double year, double month, double day) {
  if (!IsInteger(year) || !IsInteger(month) || !IsInteger(day)) ReportBuiltinFailure(1025, "DATE");
  const double y = WholeNumber(year);
  const double m = WholeNumber(month);
  const double d = WholeNumber(day);
  // Checked before the fields are narrowed to 16 bits, so that no year wraps round; the
  // conversion itself refuses a day past the end of its month. (Written so that NaN fails.)
  if (!(y >= 0 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= 31)) ReportBuiltinFailure(1024, "DATE");
  // Zeroed so that the time fields stay at midnight and the result is a whole day number.
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(y);
  time.wMonth = static_cast<WORD>(m);
  time.wDay = static_cast<WORD>(d);
  DATE date = 0;
  // 29 December 1899 converts to -1 and is refused here.
  if (!platform::SystemTimeToVariantTime(&time, &date) || date < 0) ReportBuiltinFailure(1024, "DATE");
  return date;
}

double BuiltinDateDif(double first, double second) { return second - first; }
