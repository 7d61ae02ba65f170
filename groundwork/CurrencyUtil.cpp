/*
 * Turns amounts into currency text by building a platform format record for the locale and passing
 * it with the amount to the platform's formatter. The public formatting overloads share one
 * internal path, which varies only in whether the caller's digits and grouping replace the
 * locale's. The record points into one process-wide set of texts that the next lookup replaces, so
 * a record has to be used before another is fetched.
 */
#include "groundwork/CurrencyUtil.h"

#include <optional>
#include <string_view>

#include "groundwork/LocaleUtil.h"
#include "groundwork/NumberUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/Locale.h"

namespace groundwork {

namespace {

// The texts that the record of the last GetCurrencyInfo points into.
struct CurrencyTexts {
  std::u16string decimalSep;
  std::u16string thousandSep;
  std::u16string symbol;
};

// Built on first use and kept from then on, so the pointers in a record still lead somewhere after
// GetCurrencyInfo returns. Assigning new values may move the buffers, which is what ends the life
// of an earlier record's pointers.
CurrencyTexts& Texts() {
  static CurrencyTexts texts;
  return texts;
}

// The leading integer of a text as _wtoi reads it: white space, an optional sign, digits;
// 0 when there are none.
int LeadingInt(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && platform::IsAsciiSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  // Wider than int, so the digit that passes the limit can be added without overflow; the loop
  // stops right after it. "2147483648" reads as 2147483647, and "-2147483649" as -2147483648.
  long long value = 0;
  for (; i < text.size() && platform::IsAsciiDigit(text[i]) && value <= INT32_MAX; ++i)
    value = value * 10 + (text[i] - u'0');
  if (value > INT32_MAX) value = negative ? -static_cast<long long>(INT32_MIN) : INT32_MAX;
  return static_cast<int>(negative ? -value : value);
}

bool IsInstalled(LCID lcid) { return platform::IsValidLocale(lcid, LCID_INSTALLED); }

std::optional<CURRENCYFMTW> CurrencyFormat(LCID lcid, int digits, bool grouping, bool override) {
  if (!IsInstalled(lcid)) return std::nullopt;
  CURRENCYFMTW format{};
  if (!GetCurrencyInfo(lcid, &format)) return std::nullopt;
  // Without override the digits and grouping arguments are not looked at, so a caller that passes
  // 0 and false still gets the locale's own.
  if (override) {
    format.NumDigits = static_cast<UINT>(digits);
    if (!grouping)
      format.Grouping = 0;
    else if (format.Grouping == 0)
      format.Grouping = 3;
  }
  return format;
}

bool Format(const char16_t* amount, LCID lcid, int digits, bool grouping, bool override, std::u16string& out) {
  const std::optional<CURRENCYFMTW> format = CurrencyFormat(lcid, digits, grouping, override);
  if (!format) return false;
  // A null amount goes to the formatter as an empty text, and the formatter's answer is the
  // result.
  return platform::GetCurrencyFormat(0, 0, amount ? std::u16string_view(amount) : std::u16string_view(), &*format, out);
}

}  // namespace

bool GetCurrencyInfo(LCID lcid, CURRENCYFMTW* format) {
  const bool usd = lcid == kCurrencyLcidUsd;
  // From here on the lookups use US English; only the flag remembers to put "USD" in place of its
  // symbol.
  if (usd) lcid = LCID_EN_US;
  if (!IsInstalled(lcid)) return false;

  const std::u16string digits = GetLocaleInfoA(lcid, LOCALE_ICURRDIGITS);
  const std::u16string leadingZero = GetLocaleInfoA(lcid, LOCALE_ILZERO);
  const std::u16string grouping = GetLocaleInfoA(lcid, LOCALE_SMONGROUPING);
  const std::u16string negative = GetLocaleInfoA(lcid, LOCALE_INEGCURR);
  const std::u16string positive = GetLocaleInfoA(lcid, LOCALE_ICURRENCY);
  CurrencyTexts& texts = Texts();
  const LCID user = platform::GetUserDefaultLCID();
  // The separators come from the user's locale and not from the currency's, so amounts in
  // different currencies are punctuated alike for one user.
  texts.decimalSep = GetLocaleInfoA(user, LOCALE_SDECIMAL);
  texts.thousandSep = GetLocaleInfoA(user, LOCALE_STHOUSAND);
  texts.symbol = usd ? std::u16string(u"USD") : GetLocaleInfoA(lcid, LOCALE_SCURRENCY);

  // A value the platform does not deliver leaves the record as the caller set it.
  // clang-format off
  const std::u16string* values[] = {&digits,           &leadingZero,       &grouping,     &negative,
                                    &positive,         &texts.decimalSep,  &texts.thousandSep, &texts.symbol};
  // clang-format on
  for (const std::u16string* text : values)
    if (text->empty()) return false;
  // A null record just asks whether every value is there; the shared texts have been replaced by
  // then all the same.
  if (!format) return true;

  format->NumDigits = static_cast<UINT>(LeadingInt(digits));
  format->LeadingZero = static_cast<UINT>(LeadingInt(leadingZero));
  format->Grouping = static_cast<UINT>(LeadingInt(grouping.substr(0, 1)));
  format->NegativeOrder = static_cast<UINT>(LeadingInt(negative));
  format->PositiveOrder = static_cast<UINT>(LeadingInt(positive));
  format->lpDecimalSep = texts.decimalSep.c_str();
  format->lpThousandSep = texts.thousandSep.c_str();
  format->lpCurrencySymbol = texts.symbol.c_str();
  return true;
}

void CreateCurrencyList(std::vector<CCurrencyInfo>& list) {
  std::vector<LCID> locales;
  GetSystemLocales(locales);
  // The temporary texts last until the entry is built, and the entry keeps its own strings.
  for (LCID lcid : locales)
    list.emplace_back(lcid, GetLocaleInfoA(lcid, LOCALE_SCURRENCY).c_str(),
                      GetLocaleInfoA(lcid, LOCALE_SLANGUAGE).c_str());
  list.emplace_back(kCurrencyLcidUsd, u"USD", GetLocaleInfoA(LCID_EN_US, LOCALE_SLANGUAGE).c_str());
}

bool FormatCurrency(const char16_t* amount, LCID lcid, std::u16string& out) {
  return Format(amount, lcid, 0, /*grouping=*/false, /*override=*/false, out);
}

bool FormatCurrency(const char16_t* amount, LCID lcid, int digits, bool grouping, std::u16string& out) {
  return Format(amount, lcid, digits, grouping, /*override=*/true, out);
}

bool FormatCurrency(double amount, LCID lcid, std::u16string& out) {
  // The decimal separator is fixed as a point because amount texts use "." whatever the locale:
  // 1234.5 is written "1234.5" here, and the locale's format is applied afterwards.
  std::u16string text;
  // 15 significant digits, the exponent form for very large and very small magnitudes.
  if (FAILED(platform::FormatR8(amount, u".", text))) return false;
  return FormatCurrency(text.c_str(), lcid, out);
}

bool FormatCurrency(double amount, LCID lcid, int digits, bool grouping, std::u16string& out) {
  return FormatCurrency(DoubleToStr(amount, eRawFormat).c_str(), lcid, digits, grouping, out);
}

const std::list<std::u16string>& GetCommonCurrencySymbols() {
  static const std::list<std::u16string> symbols{u"$", u"\u20AC"};
  return symbols;
}

}  // namespace groundwork
