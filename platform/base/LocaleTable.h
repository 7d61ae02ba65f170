#pragma once
// The data tables behind the locale layer (internal to platform/base): the known
// locales with their Windows identifiers, and the Windows values that win over ICU's
// data where the two differ.

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/base/WinTypes.h"

namespace platform::locale_data {

// One known locale: its identifier, its tag ("de-DE") and the ICU locale name.
// Sorted by ascending LCID.
struct LocaleEntry {
  LCID lcid;
  const char* tag;
  const char* icuName;
};

std::span<const LocaleEntry> Locales();

// The entry of an LCID (sort-id bits already cleared), or null.
const LocaleEntry* FindLocale(LCID lcid);

// The entry of a tag, compared without regard to case and with '_' equal to '-', or null.
const LocaleEntry* FindLocaleByTag(std::string_view tag);

// The entry of a bare language ("de"): the locale of its default sublanguage (sublanguage
// id 1), else its first locale, or null.
const LocaleEntry* FindDefaultForLanguage(std::string_view language);

// The Windows values of one locale. A null field means: ICU's data. Fields that
// nearly every locale shares have their common Windows value as default.
struct WindowsValues {
  const char* icuName;
  const char16_t* decimal = nullptr;           // LOCALE_SDECIMAL
  const char16_t* thousand = nullptr;          // LOCALE_STHOUSAND
  const char16_t* grouping = u"3;0";           // LOCALE_SGROUPING
  const char16_t* digits = u"2";               // LOCALE_IDIGITS
  const char16_t* leadingZero = u"1";          // LOCALE_ILZERO
  const char16_t* negativeNumber = u"1";       // LOCALE_INEGNUMBER
  const char16_t* currency = nullptr;          // LOCALE_SCURRENCY
  const char16_t* monDecimal = nullptr;        // LOCALE_SMONDECIMALSEP (null: `decimal`)
  const char16_t* monThousand = nullptr;       // LOCALE_SMONTHOUSANDSEP (null: `thousand`)
  const char16_t* monGrouping = u"3;0";        // LOCALE_SMONGROUPING
  const char16_t* currencyDigits = u"2";       // LOCALE_ICURRDIGITS
  const char16_t* currencyOrder = nullptr;     // LOCALE_ICURRENCY
  const char16_t* negativeCurrency = nullptr;  // LOCALE_INEGCURR
  const char16_t* shortDate = nullptr;         // LOCALE_SSHORTDATE
  const char16_t* longDate = nullptr;          // LOCALE_SLONGDATE
  const char16_t* timeFormat = nullptr;        // LOCALE_STIMEFORMAT
  const char16_t* am = nullptr;                // LOCALE_S1159
  const char16_t* pm = nullptr;                // LOCALE_S2359
  const char16_t* list = nullptr;              // LOCALE_SLIST
  const char16_t* measure = u"0";              // LOCALE_IMEASURE
  const char16_t* abbrevLanguage = nullptr;    // LOCALE_SABBREVLANGNAME
};

// The Windows values of an ICU locale name, or null when ICU's data stand alone.
const WindowsValues* FindWindowsValues(std::string_view icuName);

// The Windows value of one code in `values`, or null when ICU's data answer.
const char16_t* WindowsValue(const WindowsValues& values, LCTYPE type);

// The telephone country code of an ISO 3166 region ("US" -> 1), or 0 when unknown.
int CountryCallingCode(std::string_view region);

// The OEM and ANSI code pages of an ICU locale name ("de_DE" -> 850, 1252); {1, 0} when
// its script has none (Unicode only).
struct CodePages {
  int oem;
  int ansi;
};
CodePages CodePagesOfLocale(std::string_view icuName);

}  // namespace platform::locale_data
