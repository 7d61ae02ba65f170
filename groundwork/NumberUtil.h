#pragma once
// Number text: the two text forms of a double and the integer texts.
//
// The user format is that of the user's locale (its decimal separator, digit grouping and
// negative form) and serves display and entry. The raw format is independent of the
// locale: "." as decimal separator, no grouping, no exponent, at most 15 significant
// digits; it is the form in which files and documents store numbers, and it is read under
// the rules of US English.
//
// No function throws. Parsing failures give false (or the caller's default) and leave the
// out arguments untouched. The locale items that parsing and formatting need (separators,
// grouping, negative form, the rejected characters) are read once per process and kept
// until the locale caches are reset; like groundwork's other locale caches they are filled
// without a lock, for callers on the user-interface thread.

#include <cstdint>
#include <string>

namespace groundwork {

// Of a fixed type, so that any number a caller passes is a value (an unknown format).
enum ENumberFormat : int32_t {
  eUserFormat = 0,  // the user's locale, for display and entry
  eRawFormat = 1,   // locale-independent, for storage
};

// The text of a double. Raw: at most 15 significant digits, fraction digits down to
// 10^-15, trailing fraction zeros never written, large values written out in full; values
// within epsilon of zero (NaN too) are "0"; infinities are "INF" and "-INF", which no
// reader accepts. User: the platform's conversion under the user's locale (exponent form
// for very large and very small magnitudes); empty when it fails (a value that is not
// finite) or when the format is neither value.
std::u16string DoubleToStr(double value, ENumberFormat format);

// Parses a number in the given format: white space around it, a sign before or after it or
// parentheses for a negative value, the format's decimal separator, an exponent. In the
// user format thousands separators are accepted only where the locale puts them; the raw
// format accepts none. Currency symbols, "&H" and "&O" forms, "nan", "inf" and
// hexadecimal floats are never numbers, nor are values out of the range of a double.
bool StrToDouble(const char16_t* text, double* out, ENumberFormat format);
// The parsed value, or `defaultValue` when the text is not a number in the format.
double StrToDouble(const char16_t* text, ENumberFormat format, double defaultValue);

// StrToDouble succeeds.
bool IsNumber(const char16_t* text, ENumberFormat format);
// The text is a number and its value equals its floor (-2.5 is not an integer, 3.0 is).
bool IsInteger(const char16_t* text, ENumberFormat format);

// Parses user text and writes the raw text of its value; out untouched on failure.
bool UserToRaw(const char16_t* userText, std::u16string& out);
// Parses raw text and writes the user text of its value; out untouched on failure.
bool RawToUser(const char16_t* rawText, std::u16string& out);

// The value with a fixed count of fraction digits in the user's locale (its separators and
// negative form), rounding the decimal digits of the raw text half away from zero; digit
// groups by the locale's grouping when `groupDigits`. The raw text when formatting fails.
std::u16string FormatNumber(double value, int fractionDigits, bool leadingZero, bool groupDigits);

// Scientific form with `fractionDigits` mantissa digits: 12345.678 with 2 gives "1.23E+4",
// 0 with 2 gives "0.00E+0", 9.999 with 2 gives "10.00E+0" (the mantissa is rounded after
// the exponent is chosen). The exponent has no leading zeros.
std::u16string DoubleToENotation(double value, int fractionDigits, ENumberFormat format);

// The text of an integer in base 2 to 36 (digits 0-9, then lower-case letters); a minus
// sign only in base 10, other bases write the 32-bit pattern (-1 in base 16 is "ffffffff").
// Empty for a base outside 2 to 36.
std::u16string BaseIntToStr(int value, int base);

// When the text is a raw number, its leading integer as a decimal reader takes it (white
// space skipped, optional sign, digits up to the first other character: "12.9" gives 12,
// "1e3" gives 1), saturated at the 32-bit range. Out set only on success.
bool BaseStrToInt(const char16_t* text, int* out);
int BaseStrToInt(const char16_t* text, int defaultValue);

// The leading decimal integer of any text, as the C runtime's reader takes it: white space
// skipped, an optional sign, digits up to the first other character ("12px" gives 12),
// saturated at the 32-bit range; 0 when no digit follows (a null text too).
int LeadingIntToInt(const char16_t* text);

// A colour code such as "#FF0000": the first character is skipped and the rest read as a
// base-16 number (leading white space, optional sign, optional "0x", hexadecimal digits up
// to the first other character), saturated at the 32-bit range. Null, empty or nothing
// readable gives 0.
int HexStrToInt(const char16_t* text);

}  // namespace groundwork
