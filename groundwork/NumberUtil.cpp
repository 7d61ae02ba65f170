#include "groundwork/NumberUtil.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "groundwork/LocaleUtil.h"
#include "groundwork/MathUtil.h"
#include "platform/base/Ascii.h"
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

// floor(log10(a)) for a finite a > 0, as the library's log10 gives it. Away from the
// powers of ten the decimal exponent is found in the table: there the logarithm lies more
// than 4e-13 from an integer, far beyond the error of log10 (a few units in the last
// place, at most 6e-14 each), so its floor is the same. Near a power of ten, where
// log10's own rounding decides, log10 itself is asked.
int DecimalExponent(double a) {
  int binary;
  std::frexp(a, &binary);                // a = f x 2^binary, f in [0.5, 1)
  int k = ((binary - 1) * 78913) >> 18;  // floor((binary - 1) x log10(2)), at most one low
  if (a >= PowerOfTen(k + 1)) ++k;
  constexpr double kMargin = 1e-12;
  if (a > PowerOfTen(k) * (1 + kMargin) && a < PowerOfTen(k + 1) * (1 - kMargin)) return k;
  return static_cast<int>(std::floor(std::log10(a)));
}

// The digit loop in floating point: each digit is taken with a relative epsilon nudge and
// the rest, scaled by ten, is rounded up at the place of the 15th digit.
void TakeDigitsByLoop(double m, int (&digits)[kSignificantDigits]) {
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
}

// The same digits by exact integer arithmetic, where that is certain to agree. The loop
// computes the 15 digits of m rounded half up at the 15th: the subtractions are exact,
// the scaling by ten leaves the rest off by about a hundredth of the 15th digit's place,
// and the rounding up at that place pulls every rest that fell a little low back onto
// its digits, while a rest a little high never changes a digit. Only a part below the
// 15th digit close to one half of its place could be decided either way; those values
// (and an m outside [1, 10)) are left to the loop. Returns false for them.
bool TakeDigitsExactly(double m, int (&digits)[kSignificantDigits]) {
  if (!(m >= 1.0 && m < 10.0)) return false;
  int binary;
  const double fraction = std::frexp(m, &binary);  // m = fraction x 2^binary, binary 1 to 4
  const int shift = 53 - binary;                   // m = mantissa x 2^-shift
  const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
  const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * 100000000000000ull;  // x 10^14
  uint64_t whole = static_cast<uint64_t>(scaled >> shift);
  const uint64_t rest = static_cast<uint64_t>(scaled & ((static_cast<unsigned __int128>(1) << shift) - 1));
  const uint64_t half = uint64_t{1} << (shift - 1);
  const uint64_t margin = uint64_t{1} << (shift - 4);  // 1/16 of the place
  if (rest + margin > half && rest < half + margin) return false;
  if (rest >= half) ++whole;
  if (whole >= 1000000000000000ull) return false;  // the rounding carried into a 16th digit
  for (int i = kSignificantDigits - 1; i >= 0; --i) {
    digits[i] = static_cast<int>(whole % 10);
    whole /= 10;
  }
  return true;
}

// The 15 digits of a finite magnitude a > epsilon, and the decimal exponent of the first.
int TakeDigits(double a, int (&digits)[kSignificantDigits]) {
  const int b = DecimalExponent(a);
  const int c = b - 13 < kLowestPlace ? kLowestPlace : b - 13;
  const double d = RoundUpAtPlace(a, c);
  const int e = DecimalExponent(d);
  const double m = RoundUpAtPlace(d / PowerOfTen(e), -15);
  if (!TakeDigitsExactly(m, digits)) TakeDigitsByLoop(m, digits);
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

// A whole number below 10^14 in magnitude keeps all of its at most 14 digits through the
// rounding at the 14th significant digit, and every fraction digit is zero: its text is its
// integer digits, written here without the floating-point digit taking.
constexpr double kLargestPlainWhole = 1e14;

std::u16string DoubleToRawText(double x) {
  if (IsDoubleEqual(x, 0.0)) return u"0";
  if (std::isinf(x)) return x > 0 ? u"INF" : u"-INF";
  if (std::fabs(x) < kLargestPlainWhole && x == std::trunc(x)) {
    char16_t text[16];
    char16_t* end = text + 16;
    char16_t* p = end;
    for (auto n = static_cast<uint64_t>(std::fabs(x)); n != 0; n /= 10) *--p = static_cast<char16_t>(u'0' + n % 10);
    if (x < 0) *--p = u'-';
    return std::u16string(p, end);
  }
  int digits[kSignificantDigits];
  const int e = TakeDigits(std::fabs(x), digits);
  char16_t text[kRawTextCapacity];
  return std::u16string(text, ComposeDigits(digits, e, x < 0, text));
}

// ---- locale items of parsing and formatting ---------------------------------------------

// Membership of UTF-16 code units: a bitmap for ASCII, a short list beyond it.
class CodeUnitSet {
 public:
  void Add(std::u16string_view units) {
    for (char16_t c : units) {
      if (c < 128)
        m_ascii[c >> 6] |= uint64_t{1} << (c & 63);
      else if (m_other.find(c) == std::u16string::npos)
        m_other.push_back(c);
    }
  }
  bool Contains(char16_t c) const {
    return c < 128 ? (m_ascii[c >> 6] >> (c & 63)) & 1 : m_other.find(c) != std::u16string::npos;
  }

 private:
  uint64_t m_ascii[2] = {0, 0};
  std::u16string m_other;
};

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
  // For the single scan of a parse: the rejected characters, in the raw format with the
  // raw thousands separator when that is one character; the user thousands separator
  // when it is one character (else 0 and a search for it).
  CodeUnitSet rawRefused;
  CodeUnitSet userRefused;
  bool rawThousandInSet = false;
  char16_t userThousandUnit = 0;
};

void RemoveAll(std::u16string& text, std::u16string_view token) {
  if (token.empty()) return;
  for (size_t pos = text.find(token); pos != std::u16string::npos; pos = text.find(token, pos))
    text.erase(pos, token.size());
}

void BuildSettings(NumberSettings& s) {
  s = NumberSettings{};
  s.userLcid = platform::GetUserDefaultLCID();
  s.rawThousandSep = GetLocaleInfoA(LCID_EN_US, LOCALE_STHOUSAND);
  s.userDecimalSep = GetLocaleInfoA(s.userLcid, LOCALE_SDECIMAL);
  s.userThousandSep = GetLocaleInfoA(s.userLcid, LOCALE_STHOUSAND);
  s.userGrouping = platform::GroupingFromText(GetLocaleInfoA(s.userLcid, LOCALE_SGROUPING));
  const std::u16string negative = GetLocaleInfoA(s.userLcid, LOCALE_INEGNUMBER);
  UINT negativeOrder = 0;
  for (char16_t c : negative) {
    if (!platform::IsAsciiDigit(c) || negativeOrder > 1000) break;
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

  s.rawRefused.Add(s.rejected);
  s.userRefused.Add(s.rejected);
  s.rawThousandInSet = s.rawThousandSep.size() == 1;
  if (s.rawThousandInSet) s.rawRefused.Add(s.rawThousandSep);
  s.userThousandUnit = s.userThousandSep.size() == 1 ? s.userThousandSep[0] : u'\0';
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
// formatting of the same digits puts them. The separators are removed and the decimal
// separators replaced by "." in one pass (the same as two passes for separators that
// cannot form one another).
bool GroupingMatchesLocale(std::u16string_view text, const NumberSettings& s) {
  const std::u16string_view thousand = s.userThousandSep, decimal = s.userDecimalSep;
  char16_t local[128];
  std::u16string heap;
  char16_t* digits = local;
  if (text.size() > std::size(local)) {
    heap.resize(text.size());
    digits = heap.data();
  }
  size_t length = 0;
  if (thousand.size() == 1 && decimal.size() == 1) {
    for (char16_t c : text) {
      if (c == decimal[0])
        digits[length++] = u'.';
      else if (c != thousand[0])
        digits[length++] = c;
    }
  } else {
    for (size_t i = 0; i < text.size();) {
      if (!thousand.empty() && text.substr(i, thousand.size()) == thousand) {
        i += thousand.size();
      } else if (!decimal.empty() && text.substr(i, decimal.size()) == decimal) {
        digits[length++] = u'.';
        i += decimal.size();
      } else {
        digits[length++] = text[i++];
      }
    }
  }
  std::u16string formatted;
  if (!platform::GetNumberFormat(s.userLcid, 0, std::u16string_view(digits, length), nullptr, formatted)) return false;
  return BeforeSeparator(formatted, decimal) == BeforeSeparator(text, decimal);
}

// The leading integer of a text as the C runtime's reader takes it: white space, an
// optional sign, for base 16 an optional "0x", then digits up to the first other
// character; saturated at the 32-bit range. Nothing readable gives 0.
int ReadLeadingInteger(const char16_t* p, int base) {
  auto digitValue = [base](char16_t c) -> int {
    int v = 36;
    if (platform::IsAsciiDigit(c))
      v = c - u'0';
    else if (platform::IsAsciiLetter(c))
      v = platform::ToLowerAscii(c) - u'a' + 10;
    return v < base ? v : -1;
  };
  while (platform::IsAsciiSpace(*p)) ++p;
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
  if (!text || !*text) return false;
  const bool raw = format == eRawFormat;
  if (!raw && format != eUserFormat) return false;
  const NumberSettings& s = Settings();

  // One scan for the length, the rejected characters and the thousands separator.
  const CodeUnitSet& refused = raw ? s.rawRefused : s.userRefused;
  const char16_t thousandUnit = raw ? u'\0' : s.userThousandUnit;
  bool hasThousand = false;
  size_t length = 0;
  for (char16_t c; (c = text[length]) != 0; ++length) {
    if (refused.Contains(c)) return false;
    hasThousand |= c == thousandUnit;
  }
  const std::u16string_view view(text, length);

  double value = 0;
  HRESULT hr;
  if (raw) {
    if (!s.rawThousandInSet && Contains(view, s.rawThousandSep)) return false;
    hr = platform::VarR8FromStr(view, LCID_EN_US, LOCALE_NOUSEROVERRIDE, &value);
  } else {
    if (!s.userThousandUnit) hasThousand = Contains(view, s.userThousandSep);
    if (hasThousand && !GroupingMatchesLocale(view, s)) return false;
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

  const std::u16string_view separator =
      format == eRawFormat ? std::u16string_view(u".") : std::u16string_view(Settings().userDecimalSep);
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

int LeadingIntToInt(const char16_t* text) { return text ? ReadLeadingInteger(text, 10) : 0; }

int HexStrToInt(const char16_t* text) {
  // The first character (the "#" of a colour code) is skipped, but never the terminator.
  if (!text || !*text) return 0;
  return ReadLeadingInteger(text + 1, 16);
}

}  // namespace groundwork
