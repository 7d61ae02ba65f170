#pragma once
// The locale layer: locale identifiers (LCIDs), the user and system locale, and locale
// values by code (GetLocaleInfo), with ICU as the source of locale data and one table of
// Windows values that wins where ICU's data differ.
//
// The user locale comes from LV_LOCALE (a tag such as "de-DE" or "de_DE", or a decimal
// LCID), else from the first of LC_ALL, LC_NUMERIC and LANG that is set and not empty
// (an encoding or modifier, ".UTF-8" or "@euro", is ignored). "C", "POSIX", unset and
// unknown settings mean en-US; a known language with an unknown region ("de_BE") means
// the language's default locale (de-DE). The system locale is read the same way from
// LV_SYSTEM_LOCALE, and is the user locale when that is unset. The environment is read
// on first use and again after ResetLocaleCaches. Neither setlocale nor ICU's default
// locale is ever consulted or changed.
//
// Known locales: about two hundred Windows LCIDs of Europe, the Americas, Asia, the
// Middle East and Africa; installed are those that ICU has data for. The invariant
// locale (LOCALE_INVARIANT, 127) is valid, with Windows' invariant values, but is not
// enumerated and is never a user locale.
//
// Thread-safe; the cached values are answered without calling ICU.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace platform {

// GetUserDefaultLCID / GetSystemDefaultLCID.
LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();

// Replaces LOCALE_USER_DEFAULT, LOCALE_SYSTEM_DEFAULT and LOCALE_NEUTRAL (0) by the
// locale they stand for; other LCIDs come back unchanged (the sort-id bits cleared).
LCID ResolveLcid(LCID lcid);

// IsValidLocale with LCID_INSTALLED or LCID_SUPPORTED: the LCID is known and ICU has data.
bool IsValidLocale(LCID lcid, DWORD flags);

// EnumSystemLocales(LCID_INSTALLED): the installed locales in ascending LCID order.
std::vector<LCID> EnumInstalledLocales();

// With a month-name code (LOCALE_SMONTHNAMEn, LOCALE_SABBREVMONTHNAMEn): the form a
// month takes inside a date ("d MMMM": Russian "января" for "Январь"); locales without
// such forms give the plain names.
constexpr DWORD LOCALE_RETURN_GENITIVE_NAMES = 0x10000000u;

// GetLocaleInfoW: the text of one locale value. `type` may carry LOCALE_NOUSEROVERRIDE
// (there are no user overrides on this platform, so the value is the same) or
// LOCALE_USE_CP_ACP (ignored), and LOCALE_RETURN_GENITIVE_NAMES with month names;
// LOCALE_RETURN_NUMBER is not supported. Empty optional when the locale is not valid or
// the code is not known. Each value is computed once; later calls answer from a cache.
//
// Windows conventions of the values: days count from Monday (LOCALE_SDAYNAME1) to
// Sunday (LOCALE_SDAYNAME7); names are the forms that stand alone; pictures are
// Windows date and time pictures ("dddd, MMMM d, yyyy", "h:mm:ss tt") of the Gregorian
// calendar, short dates with four-digit years; numbers use ASCII digits
// (LOCALE_SNATIVEDIGITS names the locale's own); AM/PM texts are empty where the
// locale's time picture has no "tt".
std::optional<std::u16string> GetLocaleInfo(LCID lcid, LCTYPE type);

// Tags and identifiers: "en-US" <-> 1033. An unknown tag gives 0; an unknown LCID "".
std::string LcidToTag(LCID lcid);
LCID TagToLcid(std::string_view tag);

// The ICU locale name of an LCID ("en_US"), for code of this layer that calls ICU.
std::string IcuLocaleName(LCID lcid);

// --- test seams ---------------------------------------------------------------------

// Overrides the user (and, unless LV_SYSTEM_LOCALE is set, the system) locale for the
// process; an empty optional returns to the environment. Clears every locale cache.
void SetUserLocaleForTesting(std::optional<std::string> tag);

// Registers a function that clears a cache built from locale data; each is called by
// ResetLocaleCaches. Caches of higher layers (groundwork's locale values, the rejected
// characters of number parsing, currency texts) register here.
void OnLocaleCacheReset(std::function<void()> reset);

// Clears the caches of this layer and calls every registered reset. Used only by tests.
// The user and system locale are read from the environment again afterwards.
void ResetLocaleCaches();

// The override that SetUserLocaleForTesting set, if any (so that a test fixture can
// restore it).
std::optional<std::string> UserLocaleOverrideForTesting();

// How often the platform was asked about locales since the process started: every call
// of IsValidLocale, EnumInstalledLocales and GetLocaleInfo counts once (calls within
// this layer do not). Tests of the caches of higher layers compare it before and after.
uint64_t LocaleQueryCountForTesting();

// How often EnumInstalledLocales was called since the process started.
uint64_t LocaleEnumerationCountForTesting();

}  // namespace platform
