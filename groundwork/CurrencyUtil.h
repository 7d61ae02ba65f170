#pragma once
// Currencies: the list of currencies that form controls offer (one entry per installed
// locale and a last one for the US dollar by its code), the currency format of a locale,
// amounts written as currency text, and the common currency symbols that typed amounts
// are stripped of.
//
// The LCID 127 stands for the US dollar by its code: the currency format of US English
// with the symbol "USD".
//
// The currency texts that GetCurrencyInfo reads are process-wide and unlocked, as are the
// other locale caches: callers use them from the user-interface thread.

#include <list>
#include <string>
#include <vector>

#include "platform/base/NumberFormat.h"
#include "platform/base/WinTypes.h"

namespace groundwork {

// The LCID of the US dollar by its code.
constexpr LCID kCurrencyLcidUsd = 127;

class CCurrencyInfo {
 public:
  CCurrencyInfo(LCID lcidIn, const char16_t* symbol, const char16_t* language)
      : lcid(lcidIn), currencySymbol(symbol ? symbol : u""), languageName(language ? language : u"") {}

  LCID lcid;
  std::u16string currencySymbol;  // LOCALE_SCURRENCY
  std::u16string languageName;    // LOCALE_SLANGUAGE
};

// Fills the record with the currency format of the LCID: its currency digits, leading
// zero, grouping (the first digit of the grouping text: "3;2;0" gives 3), negative and
// positive orders and symbol, with the decimal and thousands separators of the user's
// locale. The text pointers lead into process-wide texts, valid until the next call. False,
// with the record unchanged, when the LCID is not a valid installed locale or any of the
// values is missing.
bool GetCurrencyInfo(LCID lcid, CURRENCYFMTW* format);

// Appends (LCID, currency symbol, language name) for each installed locale in the
// platform's order, then (127, "USD", the language name of US English). The list is not
// cleared first; nothing is sorted, filtered or merged.
void CreateCurrencyList(std::vector<CCurrencyInfo>& list);

// The amount as currency text of the LCID. A text amount is an optional "-", digits and
// at most one "." with digits. With `digits` and `grouping`: that many fraction digits,
// and digit groups by the locale's grouping (by 3 when the locale has none) or none at
// all. A double is first written with 15 significant digits (the exponent form, which the
// formatter refuses, for very large and very small magnitudes); with `digits` it is
// written in the raw format instead. False, with out unchanged, for an LCID that is not a
// valid installed locale, a missing locale value or an amount the formatter refuses.
bool FormatCurrency(const char16_t* amount, LCID lcid, std::u16string& out);
bool FormatCurrency(const char16_t* amount, LCID lcid, int digits, bool grouping, std::u16string& out);
bool FormatCurrency(double amount, LCID lcid, std::u16string& out);
bool FormatCurrency(double amount, LCID lcid, int digits, bool grouping, std::u16string& out);

// "$" and "€", the same list on every call.
const std::list<std::u16string>& GetCommonCurrencySymbols();

}  // namespace groundwork
