/*
 * Converts between automation dates, text and the system clock. Writing checks the range, splits
 * the date into calendar fields and calls a platform formatter; reading goes through one parser
 * wrapper that applies the lower bound. The yes-or-no test and the reformatting call are built on
 * the date reader, so its rule for day 0 holds for them as well.
 */
#include "groundwork/DateUtil.h"

#include <cmath>
#include <string_view>

#include "groundwork/MathUtil.h"
#include "platform/base/DateTime.h"

namespace groundwork {
namespace {

constexpr double kFirstValidDate = -109205;  // 1601-01-01
constexpr double kLastValidDate = 2958465;   // 9999-12-31

// The platform's formatters over a valid date; out is replaced only on success.
using Formatter = bool (*)(LCID, DWORD, const SYSTEMTIME*, const char16_t*, std::u16string&);

// Dates and times share this path, with the platform function passed in. The range is checked
// first, so a NaN never reaches the conversion.
bool FormatDate(Formatter format, double date, DWORD flags, const char16_t* picture, std::u16string& out, LCID lcid) {
  SYSTEMTIME time;
  if (!ValidateDate(date) || !platform::VariantTimeToSystemTime(date, &time)) return false;
  return format(lcid, flags, &time, picture, out);
}

// The platform's parser; *out is written when it succeeds. True for a parsed value on or
// after the first valid date.
bool Parse(const char16_t* text, DWORD flags, double* out, LCID lcid) {
  if (!text || !out) return false;
  DATE value = 0;
  if (FAILED(platform::VarDateFromStr(text, lcid, flags, &value))) return false;
  *out = value;
  // The value is already stored when the bound is checked: a readable date in 1600 reaches the
  // caller and still answers false.
  return value >= kFirstValidDate;
}

}  // namespace

// The result counts days, not milliseconds: noon on day 2 would be 2.5.
double GetTickCount() {
  SYSTEMTIME now;
  platform::GetLocalTime(&now);
  DATE value = 0;
  platform::SystemTimeToVariantTime(&now, &value);
  return value;
}

double GetCurrentDate() { return std::floor(GetTickCount()); }

bool ValidateDate(double value) { return value >= kFirstValidDate && value <= kLastValidDate; }

bool ConvertDateToStr(double date, const char16_t* dateForm, std::u16string& out, LCID lcid) {
  if (!dateForm) return false;
  const std::u16string_view form = dateForm;
  // The two named forms are passed as a flag with a null picture; any other text is the picture
  // itself, with no flags.
  if (form == u"ddddd") return FormatDate(platform::GetDateFormat, date, DATE_SHORTDATE, nullptr, out, lcid);
  if (form == u"dddddd") return FormatDate(platform::GetDateFormat, date, DATE_LONGDATE, nullptr, out, lcid);
  return FormatDate(platform::GetDateFormat, date, 0, dateForm, out, lcid);
}

bool ConvertTimeToStr(double date, const char16_t* timePicture, std::u16string& out, LCID lcid) {
  return FormatDate(platform::GetTimeFormat, date, 0, timePicture, out, lcid);
}

bool ConvertStrToDate(const char16_t* text, double* out, LCID lcid) {
  if (!Parse(text, VAR_DATEVALUEONLY, out, lcid)) return false;
  if (!IsDoubleEqual(*out, 0)) return true;
  // Day 0 is also what a time alone reads as: only day 0 itself, written in full, counts.
  std::u16string dayZero;
  // The whole text must match, and the user's locale is used here whatever locale the text was
  // read with. The text cannot be null at this point, since Parse has refused that.
  if (ConvertDateToStr(0, u"ddddd", dayZero, LOCALE_USER_DEFAULT) && dayZero == text) return true;
  return ConvertDateToStr(0, u"yyyy-MM-dd", dayZero, LOCALE_USER_DEFAULT) && dayZero == text;
}

bool ConvertStrToTime(const char16_t* text, double* out, LCID lcid) {
  const DWORD flags = lcid == LOCALE_USER_DEFAULT ? VAR_TIMEVALUEONLY | LOCALE_NOUSEROVERRIDE : VAR_TIMEVALUEONLY;
  // A time alone lies within day 0, far above the first valid date, so the lower bound in Parse
  // does not refuse it.
  return Parse(text, flags, out, lcid);
}

bool IsDateFormat(const char16_t* text, LCID lcid) {
  double date = 0;
  return ConvertStrToDate(text, &date, lcid);
}

bool ConvertDateFormat(const char16_t* text, std::u16string& out, const char16_t* dateForm, LCID lcid) {
  double date = 0;
  return ConvertStrToDate(text, &date, lcid) && ConvertDateToStr(date, dateForm, out, lcid);
}

}  // namespace groundwork
