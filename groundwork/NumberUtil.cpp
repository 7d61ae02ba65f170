#include "groundwork/NumberUtil.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "groundwork/LocaleUtil.h"
#include "groundwork/MathUtil.h"
#include "platform/base/Locale.h"
#include "platform/base/NumberFormat.h"

namespace groundwork {
namespace {

constexpr double kEpsilon = DBL_EPSILON;

// ---- raw text of a double --------------------------------------------------------------
//
// The digits are taken in floating point, in a fixed order of operations, so that every
// value always gets the same text: the value is rounded up at its 14th significant digit
// (a value that would round down keeps its 15th), scaled into [1, 10) and rounded up at
// 10^-15, and each digit is taken with a relative epsilon nudge, the rest rounded up at
// the place of the 15th digit.

constexpr int kSignificantDigits = 15;
constexpr int kLowestPlace = -15;  // no fraction digit below 10^-15 is written
// "-", 309 integer digits of the largest double, "." and 15 fraction digits.
constexpr size_t kRawTextCapacity = 1 + 309 + 1 + 15;

// Rounds v half up at the digit of weight 10^n, but never lowers it.
inline double RoundUpAtPlace(double v, int n) {
  const double p = PowerOfTen(n);
  const double r = std::floor(v / p + 0.5) * p;
  return v >= r ? v : r;
}

// The 15 digits of a finite magnitude a > epsilon, and the decimal exponent of the first.
int TakeDigits(double a, int (&digits)[kSignificantDigits]) {
  const int b = static_cast<int>(std::floor(std::log10(a)));
  const int c = b - 13 < kLowestPlace ? kLowestPlace : b - 13;
  const double d = RoundUpAtPlace(a, c);
  const int e = static_cast<int>(std::floor(std::log10(d)));
  double m = RoundUpAtPlace(d / PowerOfTen(e), -15);
  for (int i = 0; i < kSignificantDigits; ++i) {
    const double r = std::floor(m + m * kEpsilon);
    digits[i] = static_cast<int>(r);
    if (i + 1 == kSignificantDigits) break;
    m = RoundUpAtPlace((m - r) * 10.0, i - 13);
    // A rest below a quarter of the place it was rounded at stays below half of every
    // later place (rest and place both grow tenfold per digit): the remaining digits
    // are all zero.
    if (m < 0.25 * PowerOfTen(i - 13)) {
      for (int k = i + 1; k < kSignificantDigits; ++k) digits[k] = 0;
      break;
    }
  }
  return e;
}

// Lays the digits out (first exponent e, falling by one per digit): the integer part,
// then fraction digits down to 10^-15 without trailing zeros, and zeros for the places
// between the last digit and the units. Returns the length written.
size_t ComposeDigits(const int (&digits)[kSignificantDigits], int e, bool negative, char16_t* text) {
  size_t length = 0;
  if (negative) text[length++] = u'-';
  int i = 0;
  if (e < 0) {
    text[length++] = u'0';
  } else {
    for (; i < kSignificantDigits && e - i >= 0; ++i) text[length++] = static_cast<char16_t>(u'0' + digits[i]);
    for (int zeros = e - (kSignificantDigits - 1); zeros > 0; --zeros) text[length++] = u'0';
  }
  // Fraction: pending zeros are written only before a non-zero digit.
  const size_t point = length;
  size_t pendingZeros = e < 0 ? static_cast<size_t>(-1 - e) : 0;
  size_t fraction = point + 1;
  for (; i < kSignificantDigits && e - i >= kLowestPlace; ++i) {
    if (digits[i] == 0) {
      ++pendingZeros;
    } else {
      for (; pendingZeros > 0; --pendingZeros) text[fraction++] = u'0';
      text[fraction++] = static_cast<char16_t>(u'0' + digits[i]);
    }
  }
  if (fraction == point + 1) return point;
  text[point] = u'.';
  return fraction;
}

std::u16string DoubleToRawText(double x) {
  if (IsDoubleEqual(x, 0.0)) return u"0";
  if (std::isinf(x)) return x > 0 ? u"INF" : u"-INF";
  int digits[kSignificantDigits];
  const int e = TakeDigits(std::fabs(x), digits);
  char16_t text[kRawTextCapacity];
  return std::u16string(text, ComposeDigits(digits, e, x < 0, text));
}

// ---- locale items of parsing and formatting ---------------------------------------------

// What the number functions read from the locales, taken once through GetLocaleInfoA and
// kept until the locale caches are reset (in tests only). The rejected characters are
// those that mark a hexadecimal or octal form ("&H", "&O") or a currency amount, which the
// platform parser would otherwise have to be trusted to refuse.
struct NumberSettings {
  bool built = false;
  LCID userLcid = 0;
  std::u16string rawThousandSep;
  std::u16string userDecimalSep;
  std::u16string userThousandSep;
  NUMBERFMTW userFormat{};  // FormatNumber's record, without digits, leading zero and grouping
  UINT userGrouping = 0;
  std::u16string rejected;
};

void RemoveAll(std::u16string& text, std::u16string_view token) {
  if (token.empty()) return;
  for (size_t pos = text.find(token); pos != std::u16string::npos; pos = text.find(token, pos))
    text.erase(pos, token.size());
}

void BuildSettings(NumberSettings& s) {
  s.userLcid = platform::GetUserDefaultLCID();
  s.rawThousandSep = GetLocaleInfoA(LCID_EN_US, LOCALE_STHOUSAND);
  s.userDecimalSep = GetLocaleInfoA(s.userLcid, LOCALE_SDECIMAL);
  s.userThousandSep = GetLocaleInfoA(s.userLcid, LOCALE_STHOUSAND);
  s.userGrouping = platform::GroupingFromText(GetLocaleInfoA(s.userLcid, LOCALE_SGROUPING));
  const std::u16string negative = GetLocaleInfoA(s.userLcid, LOCALE_INEGNUMBER);
  UINT negativeOrder = 0;
  for (char16_t c : negative) {
    if (c < u'0' || c > u'9' || negativeOrder > 1000) break;
    negativeOrder = negativeOrder * 10 + static_cast<UINT>(c - u'0');
  }
  s.userFormat = NUMBERFMTW{0, 0, 0, s.userDecimalSep.c_str(), s.userThousandSep.c_str(), negativeOrder};

  std::u16string rejected = u"&";
  rejected += GetLocaleInfoA(s.userLcid, LOCALE_SCURRENCY);
  rejected += GetLocaleInfoA(platform::GetSystemDefaultLCID(), LOCALE_SCURRENCY);
  for (std::u16string_view token : {std::u16string_view(s.userDecimalSep), std::u16string_view(s.userThousandSep),
                                    std::u16string_view(u"."), std::u16string_view(u"E"), std::u16string_view(u"e")})
    RemoveAll(rejected, token);
  s.rejected = std::move(rejected);
  s.built = true;
}

const NumberSettings& Settings() {
  static NumberSettings settings;
  static const bool registered = [] {
    platform::OnLocaleCacheReset([] { settings = NumberSettings{}; });
    return true;
  }();
  (void)registered;
  if (!settings.built || settings.rejected.empty()) BuildSettings(settings);
  return settings;
}

bool Contains(std::u16string_view text, std::u16string_view token) {
  return !token.empty() && text.find(token) != std::u16string_view::npos;
}

// The part of a text before the first occurrence of the separator (the whole text when it
// has none).
std::u16string_view BeforeSeparator(std::u16string_view text, std::u16string_view separator) {
  return separator.empty() ? text : text.substr(0, text.find(separator));
}

// User text with thousands separators: they are accepted only where the locale's own
// formatting of the same digits puts them.
bool GroupingMatchesLocale(std::u16string_view text, const NumberSettings& s) {
  std::u16string digits(text);
  RemoveAll(digits, s.userThousandSep);
  if (!s.userDecimalSep.empty()) {
    for (size_t pos = digits.find(s.userDecimalSep); pos != std::u16string::npos;
         pos = digits.find(s.userDecimalSep, pos + 1))
      digits.replace(pos, s.userDecimalSep.size(), 1, u'.');
  }
  std::u16string formatted;
  if (!platform::GetNumberFormat(s.userLcid, 0, digits, nullptr, formatted)) return false;
  return BeforeSeparator(formatted, s.userDecimalSep) == BeforeSeparator(text, s.userDecimalSep);
}

// The leading integer of a text as the C runtime's reader takes it: white space, an
// optional sign, for base 16 an optional "0x", then digits up to the first other
// character; saturated at the 32-bit range. Nothing readable gives 0.
int ReadLeadingInteger(const char16_t* p, int base) {
  auto digitValue = [base](char16_t c) -> int {
    int v = 36;
    if (c >= u'0' && c <= u'9')
      v = c - u'0';
    else if (c >= u'a' && c <= u'z')
      v = c - u'a' + 10;
    else if (c >= u'A' && c <= u'Z')
      v = c - u'A' + 10;
    return v < base ? v : -1;
  };
  while (*p == u' ' || (*p >= u'\t' && *p <= u'\r')) ++p;
  bool negative = false;
  if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
  if (base == 16 && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && digitValue(p[2]) >= 0) p += 2;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int>::max()} + 1;
  int64_t magnitude = 0;
  for (int v; (v = digitValue(*p)) >= 0; ++p) {
    magnitude = magnitude * base + v;
    if (magnitude > kLimit) magnitude = kLimit;
  }
  const int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

}  // namespace

std::u16string DoubleToStr(double value, ENumberFormat format) {
  if (format == eRawFormat) return DoubleToRawText(value);
  if (format != eUserFormat) return {};
  std::u16string text;
  if (FAILED(platform::VarBstrFromR8(value, Settings().userLcid, 0, text))) return {};
  return text;
}

bool StrToDouble(const char16_t* text, double* out, ENumberFormat format) {
  if (!text || !*text || (format != eRawFormat && format != eUserFormat)) return false;
  const std::u16string_view view(text);
  const NumberSettings& s = Settings();
  if (view.find_first_of(s.rejected) != std::u16string_view::npos) return false;
  double value = 0;
  HRESULT hr;
  if (format == eRawFormat) {
    if (Contains(view, s.rawThousandSep)) return false;
    hr = platform::VarR8FromStr(view, LCID_EN_US, LOCALE_NOUSEROVERRIDE, &value);
  } else {
    if (Contains(view, s.userThousandSep) && !GroupingMatchesLocale(view, s)) return false;
    hr = platform::VarR8FromStr(view, s.userLcid, 0, &value);
  }
  if (FAILED(hr)) return false;
  *out = value;
  return true;
}

double StrToDouble(const char16_t* text, ENumberFormat format, double defaultValue) {
  double value = defaultValue;
  return StrToDouble(text, &value, format) ? value : defaultValue;
}

bool IsNumber(const char16_t* text, ENumberFormat format) {
  double value;
  return StrToDouble(text, &value, format);
}

bool IsInteger(const char16_t* text, ENumberFormat format) {
  double value;
  return StrToDouble(text, &value, format) && IsDoubleEqual(value, std::floor(value));
}

bool UserToRaw(const char16_t* userText, std::u16string& out) {
  double value;
  if (!StrToDouble(userText, &value, eUserFormat)) return false;
  out = DoubleToRawText(value);
  return true;
}

bool RawToUser(const char16_t* rawText, std::u16string& out) {
  double value;
  if (!StrToDouble(rawText, &value, eRawFormat)) return false;
  out = DoubleToStr(value, eUserFormat);
  return true;
}

std::u16string FormatNumber(double value, int fractionDigits, bool leadingZero, bool groupDigits) {
  std::u16string raw = DoubleToRawText(value);
  const NumberSettings& s = Settings();
  NUMBERFMTW format = s.userFormat;
  format.NumDigits = static_cast<UINT>(fractionDigits);
  format.LeadingZero = leadingZero ? 1 : 0;
  format.Grouping = groupDigits ? s.userGrouping : 0;
  std::u16string text;
  if (!platform::GetNumberFormat(s.userLcid, 0, raw, &format, text)) return raw;
  return text;
}

std::u16string DoubleToENotation(double value, int fractionDigits, ENumberFormat format) {
  if (std::isinf(value)) return DoubleToStr(value, format);
  const double l = IsDoubleEqual(value, 0.0) ? 0.0 : std::log10(std::fabs(value));
  const int exponent = static_cast<int>(std::floor(l + std::fabs(l) * kEpsilon));
  const double mantissa = Round(value / PowerOfTen(exponent), -fractionDigits);
  std::u16string text = DoubleToStr(mantissa, format);

  const std::u16string_view separator = format == eRawFormat ? std::u16string_view(u".")
                                                             : std::u16string_view(Settings().userDecimalSep);
  // A negative count rounds the mantissa to an integer, which has no separator to adjust.
  const size_t digits = static_cast<size_t>(fractionDigits > 0 ? fractionDigits : 0);
  const size_t cappedDigits = digits < 14 ? digits : 14;
  const size_t q = text.find_first_of(separator);
  if (q != std::u16string::npos) {
    const size_t after = text.size() - q - 1;
    if (digits < after)
      text.resize(q + 1 + digits);
    else if (cappedDigits > after)
      text.append(cappedDigits - after, u'0');
  } else if (digits >= 1) {
    text.append(separator);
    text.append(cappedDigits, u'0');
  }
  text += exponent < 0 ? u"E-" : u"E+";
  text += DoubleToStr(std::fabs(static_cast<double>(exponent)), format);
  return text;
}

std::u16string BaseIntToStr(int value, int base) {
  if (base < 2 || base > 36) return {};
  const bool negative = base == 10 && value < 0;
  uint32_t magnitude = static_cast<uint32_t>(value);
  if (negative) magnitude = 0u - magnitude;
  char16_t text[34];
  size_t pos = sizeof text / sizeof text[0];
  do {
    const uint32_t digit = magnitude % static_cast<uint32_t>(base);
    text[--pos] = static_cast<char16_t>(digit < 10 ? u'0' + digit : u'a' + digit - 10);
    magnitude /= static_cast<uint32_t>(base);
  } while (magnitude != 0);
  if (negative) text[--pos] = u'-';
  return std::u16string(text + pos, sizeof text / sizeof text[0] - pos);
}

bool BaseStrToInt(const char16_t* text, int* out) {
  if (!IsNumber(text, eRawFormat)) return false;
  *out = ReadLeadingInteger(text, 10);
  return true;
}

int BaseStrToInt(const char16_t* text, int defaultValue) {
  int value = defaultValue;
  return BaseStrToInt(text, &value) ? value : defaultValue;
}

int HexStrToInt(const char16_t* text) {
  // The first character (the "#" of a colour code) is skipped, but never the terminator.
  if (!text || !*text) return 0;
  return ReadLeadingInteger(text + 1, 16);
}

}  // namespace groundwork
