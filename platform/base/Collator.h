#pragma once
// Locale-aware comparison and case mapping of UTF-16 text over ICU: the substitutes of the
// shell's natural-order and case-insensitive comparisons (StrCmpLogicalW, StrCmpIW), of the
// locale comparison (CompareStringW) and of the per-character case mapping (CharUpperW,
// CharLowerW).
//
// Collators are built once per process and locale, on first use, and dropped by
// ResetLocaleCaches (tests that switch the user locale). ICU's Collator::compare is a
// const member, and ICU allows const members of one object to run concurrently, so the
// comparisons may be called from any thread; only the reset must not race with them.

#include <cstddef>
#include <string_view>

#include "platform/base/WinTypes.h"

namespace platform {

// Natural order under the user locale (StrCmpLogicalW): case-insensitive, accents
// significant, and every run of decimal digits compared by its numeric value, so "item9"
// sorts before "item10" and "2" before "10". Texts that the collation finds equal
// although they differ are ordered by StrCmpI, so the result is 0 only for texts that
// differ at most in case ("abc" and "ABC"); the order is total and deterministic (a run
// with leading zeros, "01", sorts before the same value without them, "1"). -1, 0 or 1.
int StrCmpLogical(std::u16string_view a, std::u16string_view b);

// Case-insensitive ordinal comparison (StrCmpIW): the code units compared by value after
// simple case folding of each unit. -1, 0 or 1.
int StrCmpI(std::u16string_view a, std::u16string_view b);

// CompareStringW under `lcid` (LOCALE_USER_DEFAULT and the other pseudo-locales
// included): with NORM_IGNORECASE case differences are ignored, without it they count;
// other flags are not interpreted. Unlike Windows, the result is -1, 0 or 1 (0: equal).
int CompareString(LCID lcid, DWORD flags, std::u16string_view a, std::u16string_view b);

// CharUpperW / CharLowerW for one UTF-16 code unit: the simple, locale-independent case
// mapping of Unicode. Surrogates, and units whose mapping lies outside the BMP, stay.
char16_t CharUpper(char16_t c);
char16_t CharLower(char16_t c);

// CharUpperBuffW / CharLowerBuffW: maps `length` code units in place.
void CharUpperBuff(char16_t* text, size_t length);
void CharLowerBuff(char16_t* text, size_t length);

}  // namespace platform
