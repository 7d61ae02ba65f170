#include "platform/base/NumberFormat.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <type_traits>

#include "platform/base/Ascii.h"
#include "platform/base/Locale.h"

namespace platform {
namespace {

// 10^0 to 10^22, each exactly a double.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The leading unsigned decimal of a locale value ("3", "1"); empty when it has none.
std::optional<UINT> ReadCode(const std::optional<std::u16string>& text) {
  if (!text || text->empty() || !IsAsciiDigit((*text)[0])) return std::nullopt;
  UINT value = 0;
  for (char16_t c : *text) {
    if (!IsAsciiDigit(c) || value > 100000) break;
    value = value * 10 + static_cast<UINT>(c - u'0');
  }
  return value;
}

// ---- the defaults of a locale ----------------------------------------------------------

struct LocaleDefaults {
  bool numberValid = false;
  NUMBERFMTW number{};
  std::u16string decimalSep, thousandSep;

  bool currencyValid = false;
  CURRENCYFMTW currency{};
  std::u16string currencyDecimalSep, currencyThousandSep, currencySymbol;
};

void ReadDefaults(LCID lcid, LocaleDefaults& d) {
  auto text = [lcid](LCTYPE type) { return GetLocaleInfo(lcid, type); };

  const auto decimal = text(LOCALE_SDECIMAL), thousand = text(LOCALE_STHOUSAND), grouping = text(LOCALE_SGROUPING);
  const auto digits = ReadCode(text(LOCALE_IDIGITS)), leadingZero = ReadCode(text(LOCALE_ILZERO)),
             negative = ReadCode(text(LOCALE_INEGNUMBER));
  if (decimal && thousand && grouping && digits && leadingZero && negative) {
    d.decimalSep = *decimal;
    d.thousandSep = *thousand;
    d.number = NUMBERFMTW{*digits, *leadingZero, GroupingFromText(*grouping), nullptr, nullptr, *negative};
    d.numberValid = true;
  }

  const auto monDecimal = text(LOCALE_SMONDECIMALSEP), monThousand = text(LOCALE_SMONTHOUSANDSEP),
             monGrouping = text(LOCALE_SMONGROUPING), symbol = text(LOCALE_SCURRENCY);
  const auto curDigits = ReadCode(text(LOCALE_ICURRDIGITS)), negCurr = ReadCode(text(LOCALE_INEGCURR)),
             posCurr = ReadCode(text(LOCALE_ICURRENCY));
  if (monDecimal && monThousand && monGrouping && symbol && curDigits && leadingZero && negCurr && posCurr) {
    d.currencyDecimalSep = *monDecimal;
    d.currencyThousandSep = *monThousand;
    d.currencySymbol = *symbol;
    d.currency = CURRENCYFMTW{*curDigits, *leadingZero, GroupingFromText(*monGrouping), nullptr, nullptr, *negCurr,
                              *posCurr,   nullptr};
    d.currencyValid = true;
  }
}

// Each thread keeps its own defaults, so that no lock is taken on the way to a number; a
// reset of the locale caches bumps the generation, and every thread drops its entries on
// its next use.
std::atomic<uint64_t> g_generation{1};

struct DefaultsCache {
  uint64_t generation = 0;
  std::map<LCID, LocaleDefaults> entries;
  LCID lastLcid = 0;
  LocaleDefaults* last = nullptr;
};

// The defaults of `lcid`, read once per thread. The text pointers of the records point
// into the entry, whose address is stable (map nodes) until the next reset.
const LocaleDefaults& DefaultsFor(LCID lcid) {
  static const bool registered = [] {
    OnLocaleCacheReset([] { g_generation.fetch_add(1, std::memory_order_release); });
    return true;
  }();
  (void)registered;
  thread_local DefaultsCache cache;
  const uint64_t generation = g_generation.load(std::memory_order_acquire);
  if (cache.generation != generation) {
    cache.entries.clear();
    cache.last = nullptr;
    cache.generation = generation;
  }
  if (cache.last && cache.lastLcid == lcid) return *cache.last;
  auto [it, inserted] = cache.entries.try_emplace(lcid);
  LocaleDefaults& d = it->second;
  if (inserted) {
    ReadDefaults(lcid, d);
    d.number.lpDecimalSep = d.decimalSep.c_str();
    d.number.lpThousandSep = d.thousandSep.c_str();
    d.currency.lpDecimalSep = d.currencyDecimalSep.c_str();
    d.currency.lpThousandSep = d.currencyThousandSep.c_str();
    d.currency.lpCurrencySymbol = d.currencySymbol.c_str();
  }
  cache.lastLcid = lcid;
  cache.last = &d;
  return d;
}

// ---- formatting of decimal texts -------------------------------------------------------

struct DecimalInput {
  bool negative = false;
  std::u16string_view integer;
  std::u16string_view fraction;
};

// An optional leading "-", digits, at most one "." and digits; at least one digit.
bool SplitDecimal(std::u16string_view value, DecimalInput& in) {
  size_t i = 0;
  const size_t n = value.size();
  if (i < n && value[i] == u'-') {
    in.negative = true;
    ++i;
  }
  size_t start = i;
  while (i < n && IsAsciiDigit(value[i])) ++i;
  in.integer = value.substr(start, i - start);
  if (i < n && value[i] == u'.') {
    start = ++i;
    while (i < n && IsAsciiDigit(value[i])) ++i;
    in.fraction = value.substr(start, i - start);
  }
  return i == n && !(in.integer.empty() && in.fraction.empty());
}

struct Layout {
  UINT numDigits;
  UINT leadingZero;
  UINT grouping;
  std::u16string_view decimalSep;
  std::u16string_view thousandSep;
};

// Appends the integer digits with thousands separators by the Grouping code: its decimal
// digits are the group sizes from the decimal separator leftwards; the last size repeats,
// unless the code ends in 0, after which the remaining digits form one group.
void AppendGrouped(std::u16string_view digits, UINT grouping, std::u16string_view separator, std::u16string& out) {
  std::array<UINT, 10> sizes{};
  size_t count = 0;
  for (UINT g = grouping; g != 0; g /= 10) sizes[count++] = g % 10;  // least significant first
  std::reverse(sizes.begin(), sizes.begin() + count);                // most significant first
  const bool repeat = count > 0 && sizes[count - 1] != 0;
  if (!repeat && count > 0) --count;

  // Group lengths from the right.
  std::array<size_t, 64> groups{};
  size_t groupCount = 0;
  size_t remaining = digits.size();
  for (size_t k = 0; remaining > 0; ++k) {
    size_t size = k < count ? sizes[k] : (repeat ? sizes[count - 1] : 0);
    if (size == 0 || size >= remaining || groupCount + 1 == groups.size()) size = remaining;
    groups[groupCount++] = size;
    remaining -= size;
  }
  size_t pos = 0;
  for (size_t k = groupCount; k-- > 0;) {
    out.append(digits.substr(pos, groups[k]));
    pos += groups[k];
    if (k > 0) out.append(separator);
  }
}

// Writes `in` by the layout into out, the fraction rounded half away from zero, through a
// pattern in which "n" stands for the number and "$" for the currency symbol: the negative
// pattern when the value is negative and a written digit is not zero, else the positive.
// The digits are copied before out is cleared, so `in` may view the text of out.
void FormatDecimal(const DecimalInput& in, const Layout& layout, std::u16string_view negativePattern,
                   std::u16string_view positivePattern, std::u16string_view symbol, std::u16string& out) {
  std::u16string_view integer = in.integer;
  while (!integer.empty() && integer.front() == u'0') integer.remove_prefix(1);

  // The kept digits (integer, then NumDigits of fraction), with one place for a carry.
  const size_t length = integer.size() + layout.numDigits;
  char16_t local[128];
  std::u16string heap;
  char16_t* buffer = local;
  if (length + 1 > std::size(local)) {
    heap.resize(length + 1);
    buffer = heap.data();
  }
  char16_t* digits = buffer + 1;
  std::copy(integer.begin(), integer.end(), digits);
  for (size_t k = 0; k < layout.numDigits; ++k)
    digits[integer.size() + k] = k < in.fraction.size() ? in.fraction[k] : u'0';
  size_t integerLength = integer.size();
  if (in.fraction.size() > layout.numDigits && in.fraction[layout.numDigits] >= u'5') {
    size_t i = length;
    for (; i > 0 && digits[i - 1] == u'9'; --i) digits[i - 1] = u'0';
    if (i == 0) {
      *--digits = u'1';
      ++integerLength;
    } else {
      ++digits[i - 1];
    }
  }
  const std::u16string_view kept(digits, integerLength + layout.numDigits);
  const bool nonZero = kept.find_first_not_of(u'0') != std::u16string_view::npos;

  out.clear();
  for (char16_t c : in.negative&& nonZero ? negativePattern : positivePattern) {
    if (c == u'$') {
      out.append(symbol);
    } else if (c != u'n') {
      out.push_back(c);
    } else {
      if (integerLength == 0) {
        if (layout.leadingZero || layout.numDigits == 0) out.push_back(u'0');
      } else {
        AppendGrouped(kept.substr(0, integerLength), layout.grouping, layout.thousandSep, out);
      }
      if (layout.numDigits > 0) {
        out.append(layout.decimalSep);
        out.append(kept.substr(integerLength));
      }
    }
  }
}

constexpr std::u16string_view kNumberNegative[] = {u"(n)", u"-n", u"- n", u"n-", u"n -"};
constexpr std::u16string_view kCurrencyPositive[] = {u"$n", u"n$", u"$ n", u"n $"};
constexpr std::u16string_view kCurrencyNegative[] = {u"($n)", u"-$n",  u"$-n",   u"$n-",  u"(n$)", u"-n$",
                                                     u"n-$",  u"n$-",  u"-n $",  u"-$ n", u"n $-", u"$ n-",
                                                     u"$ -n", u"n- $", u"($ n)", u"(n $)"};

// The number and the currency formatter: with a record, `flags` must be 0 and the locale
// is not consulted; without one, the locale's defaults are taken and `flags` may hold
// only LOCALE_NOUSEROVERRIDE.
template <typename Record>
bool FormatByRecord(LCID lcid, DWORD flags, std::u16string_view value, const Record* format, std::u16string& out) {
  constexpr bool kCurrency = std::is_same_v<Record, CURRENCYFMTW>;
  if (format) {
    if (flags != 0) return false;
  } else {
    if (flags & ~LOCALE_NOUSEROVERRIDE) return false;
    const LocaleDefaults& defaults = DefaultsFor(lcid);
    if constexpr (kCurrency) {
      if (!defaults.currencyValid) return false;
      format = &defaults.currency;
    } else {
      if (!defaults.numberValid) return false;
      format = &defaults.number;
    }
  }
  if (!format->lpDecimalSep || !format->lpThousandSep || format->NumDigits > kMaxFormatDigits) return false;
  std::u16string_view negative, positive = u"n", symbol;
  if constexpr (kCurrency) {
    if (!format->lpCurrencySymbol || format->NegativeOrder >= std::size(kCurrencyNegative) ||
        format->PositiveOrder >= std::size(kCurrencyPositive))
      return false;
    negative = kCurrencyNegative[format->NegativeOrder];
    positive = kCurrencyPositive[format->PositiveOrder];
    symbol = format->lpCurrencySymbol;
  } else {
    if (format->NegativeOrder >= std::size(kNumberNegative)) return false;
    negative = kNumberNegative[format->NegativeOrder];
  }

  DecimalInput in;
  if (!SplitDecimal(value, in)) return false;
  const Layout layout{format->NumDigits, format->LeadingZero, format->Grouping, format->lpDecimalSep,
                      format->lpThousandSep};
  FormatDecimal(in, layout, negative, positive, symbol, out);
  return true;
}

}  // namespace

UINT GroupingFromText(std::u16string_view grouping) {
  std::u16string code;
  for (char16_t c : grouping)
    if (c != u';') code.push_back(c);
  if (code.empty()) return 0;
  if (code.back() == u'0')
    code.pop_back();
  else
    code.push_back(u'0');
  UINT value = 0;
  for (char16_t c : code) {
    if (!IsAsciiDigit(c) || value >= 100000000) break;
    value = value * 10 + static_cast<UINT>(c - u'0');
  }
  return value;
}

bool GetNumberFormat(LCID lcid, DWORD flags, std::u16string_view value, const NUMBERFMTW* format, std::u16string& out) {
  return FormatByRecord(lcid, flags, value, format, out);
}

bool GetCurrencyFormat(LCID lcid, DWORD flags, std::u16string_view value, const CURRENCYFMTW* format,
                       std::u16string& out) {
  return FormatByRecord(lcid, flags, value, format, out);
}

// ---- automation conversions ------------------------------------------------------------

// The decimal exponent of the first non-zero digit of an ASCII number ("digits.digitsE±n"),
// to tell an overflow from an underflow; 0 when every digit is zero.
int64_t LeadingExponent(std::string_view number, int64_t exponent) {
  const size_t point = std::min(number.find('.'), number.size());
  const size_t first = number.find_first_of("123456789");
  if (first == std::string_view::npos) return 0;
  return exponent + (first < point ? static_cast<int64_t>(point - first) - 1 : -static_cast<int64_t>(first - point));
}

// The length of the thousands separator at text[i], 0 for none. Where the locale's separator
// is a no-break space (fr_FR's), the plain space a user types stands for it.
size_t ThousandSepAt(std::u16string_view text, size_t i, std::u16string_view thousandSep) {
  if (thousandSep.empty() || i >= text.size()) return 0;
  if (text.substr(i, thousandSep.size()) == thousandSep) return thousandSep.size();
  const bool noBreak = thousandSep == u"\u00A0" || thousandSep == u"\u202F";
  return noBreak && text[i] == u' ' ? 1 : 0;
}

HRESULT ParseR8(std::u16string_view text, std::u16string_view decimalSep, std::u16string_view thousandSep,
                double* out) {
  const size_t n = text.size();
  // The number is gathered twice while it is read: as ASCII text ("-", digits, ".",
  // digits, "e", exponent) for std::from_chars, and as an integer of up to 19 digits with
  // a power of ten, which gives the correctly rounded value at once when both are exact
  // doubles (a mantissa up to 2^53, a power up to 10^22).
  std::array<char, 256> local;
  std::string heap;
  char* ascii = local.data();
  if (n + 4 > local.size()) {
    heap.resize(n + 4);
    ascii = heap.data();
  }
  size_t length = 1;  // ascii[0] is the sign, filled once known
  uint64_t mantissa = 0;
  bool mantissaFull = false;  // a digit did not fit: std::from_chars decides
  int64_t scale = 0;          // the power of ten of the mantissa's last digit
  auto takeDigit = [&](char16_t c) {
    ascii[length++] = static_cast<char>(c);
    if (mantissa < 1000000000000000000ull)
      mantissa = mantissa * 10 + static_cast<unsigned>(c - u'0');
    else
      mantissaFull = true;
  };

  size_t i = 0;
  auto skipSpace = [&] {
    while (i < n && IsAsciiSpace(text[i])) ++i;
  };
  auto startsWith = [&](std::u16string_view token) { return !token.empty() && text.substr(i, token.size()) == token; };

  skipSpace();
  bool parenthesis = false, leadingSign = false, negative = false;
  if (i < n && text[i] == u'(') {
    parenthesis = negative = true;
    ++i;
    skipSpace();
  } else if (i < n && (text[i] == u'-' || text[i] == u'+')) {
    leadingSign = true;
    negative = text[i++] == u'-';
    skipSpace();
  }

  // Mantissa: thousands separators only between digits of the integer part.
  const size_t firstDigit = length;
  while (i < n) {
    if (IsAsciiDigit(text[i])) {
      takeDigit(text[i++]);
    } else if (const size_t sep =
                   length > firstDigit && !startsWith(decimalSep) ? ThousandSepAt(text, i, thousandSep) : 0;
               sep && i + sep < n && IsAsciiDigit(text[i + sep])) {
      i += sep;
    } else {
      break;
    }
  }
  size_t digits = length - firstDigit;
  if (startsWith(decimalSep)) {
    i += decimalSep.size();
    ascii[length++] = '.';
    const size_t fractionStart = length;
    while (i < n && IsAsciiDigit(text[i])) takeDigit(text[i++]);
    scale -= static_cast<int64_t>(length - fractionStart);
    digits += length - fractionStart;
  }
  if (digits == 0) return DISP_E_TYPEMISMATCH;
  const size_t mantissaEnd = length;

  int64_t exponent = 0;
  if (i < n && (text[i] == u'E' || text[i] == u'e')) {
    ++i;
    ascii[length++] = 'e';
    bool negativeExponent = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
      negativeExponent = text[i] == u'-';
      ascii[length++] = static_cast<char>(text[i++]);
    }
    const size_t start = i;
    for (; i < n && IsAsciiDigit(text[i]); ++i) {
      if (exponent < 1000000000000) exponent = exponent * 10 + (text[i] - u'0');
      ascii[length++] = static_cast<char>(text[i]);
    }
    if (i == start) return DISP_E_TYPEMISMATCH;
    if (negativeExponent) exponent = -exponent;
    scale += exponent;
  }

  skipSpace();
  if (parenthesis) {
    if (i >= n || text[i] != u')') return DISP_E_TYPEMISMATCH;
    ++i;
    skipSpace();
  } else if (!leadingSign && i < n && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i++] == u'-';
    skipSpace();
  }
  if (i != n) return DISP_E_TYPEMISMATCH;

  double value = 0;
  if (!mantissaFull && mantissa <= (uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
    const double m = static_cast<double>(mantissa);
    value = scale >= 0 ? m * kExactPowersOfTen[scale] : m / kExactPowersOfTen[-scale];
  } else {
    const auto result = std::from_chars(ascii + 1, ascii + length, value);
    if (result.ec == std::errc::result_out_of_range) {
      const std::string_view number(ascii + firstDigit, mantissaEnd - firstDigit);
      if (LeadingExponent(number, exponent) > 0) return DISP_E_OVERFLOW;
      value = 0;  // below the smallest subnormal
    } else if (result.ec != std::errc() || result.ptr != ascii + length) {
      return DISP_E_TYPEMISMATCH;
    }
  }
  *out = negative ? -value : value;
  return S_OK;
}

HRESULT FormatR8(double value, std::u16string_view decimalSep, std::u16string& out) {
  if (std::isnan(value)) return DISP_E_TYPEMISMATCH;
  if (std::isinf(value)) return DISP_E_OVERFLOW;
  if (value == 0.0) {
    out.assign(1, u'0');
    return S_OK;
  }
  // d.dddddddddddddde±XXX: 15 significant digits, correctly rounded.
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14).ptr;
  char digits[15];
  digits[0] = buf[0];
  for (int k = 1; k < 15; ++k) digits[k] = buf[k + 1];
  int count = 15;
  while (count > 1 && digits[count - 1] == '0') --count;
  int exponent = 0;  // "e" at 16, its sign at 17
  std::from_chars(buf + 18, end, exponent);
  if (buf[17] == '-') exponent = -exponent;

  std::u16string text;
  text.reserve(24 + decimalSep.size());
  if (value < 0) text.push_back(u'-');
  auto appendDigits = [&](int from, int to) {
    for (int k = from; k < to; ++k) text.push_back(static_cast<char16_t>(k < count ? digits[k] : '0'));
  };
  if (exponent < -4 || exponent >= 15) {
    appendDigits(0, 1);
    if (count > 1) {
      text.append(decimalSep);
      appendDigits(1, count);
    }
    text.push_back(u'E');
    text.push_back(exponent < 0 ? u'-' : u'+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) text.push_back(u'0');
    char e[8];
    const auto eEnd = std::to_chars(e, e + sizeof e, magnitude).ptr;
    for (const char* p = e; p != eEnd; ++p) text.push_back(static_cast<char16_t>(*p));
  } else if (exponent >= 0) {
    appendDigits(0, exponent + 1);
    if (count > exponent + 1) {
      text.append(decimalSep);
      appendDigits(exponent + 1, count);
    }
  } else {
    text.push_back(u'0');
    text.append(decimalSep);
    text.append(static_cast<size_t>(-exponent - 1), u'0');
    appendDigits(0, count);
  }
  out = std::move(text);
  return S_OK;
}

HRESULT VarR8FromStr(std::u16string_view text, LCID lcid, DWORD /*flags*/, double* out) {
  const LocaleDefaults& defaults = DefaultsFor(lcid);
  if (!defaults.numberValid) return DISP_E_TYPEMISMATCH;
  return ParseR8(text, defaults.decimalSep, defaults.thousandSep, out);
}

HRESULT VarBstrFromR8(double value, LCID lcid, DWORD /*flags*/, std::u16string& out) {
  const LocaleDefaults& defaults = DefaultsFor(lcid);
  if (!defaults.numberValid) return DISP_E_TYPEMISMATCH;
  return FormatR8(value, defaults.decimalSep, out);
}

}  // namespace platform
