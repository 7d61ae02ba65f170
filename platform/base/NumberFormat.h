#pragma once
// The platform's number services by Windows' published rules: number and currency
// formatting of decimal texts (GetNumberFormatW, GetCurrencyFormatW) and the automation
// conversions between doubles and locale text (VarR8FromStr, VarBstrFromR8).
//
// Our own code throughout: neither the C library's locale functions nor ICU's number
// formatting take part; locale values come from platform::GetLocaleInfo. The defaults read
// for an LCID are cached per thread until platform::ResetLocaleCaches, so the functions
// may be called from any thread without a lock.

#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

// The number format record of GetNumberFormatW.
struct NUMBERFMTW {
  UINT NumDigits;    // fraction digits
  UINT LeadingZero;  // 1: "0.5", 0: ".5"
  UINT Grouping;     // 3: 123,456,789; 32: 12,34,56,789; 30: 123456,789; 0: none
  const char16_t* lpDecimalSep;
  const char16_t* lpThousandSep;
  UINT NegativeOrder;  // 0 "(1.1)", 1 "-1.1", 2 "- 1.1", 3 "1.1-", 4 "1.1 -"
};

// The currency format record of GetCurrencyFormatW. The orders are Windows' codes; with
// "$" for the symbol: positive 0 "$1.1", 1 "1.1$", 2 "$ 1.1", 3 "1.1 $"; negative
// 0 "($1.1)", 1 "-$1.1", 2 "$-1.1", 3 "$1.1-", 4 "(1.1$)", 5 "-1.1$", 6 "1.1-$",
// 7 "1.1$-", 8 "-1.1 $", 9 "-$ 1.1", 10 "1.1 $-", 11 "$ 1.1-", 12 "$ -1.1", 13 "1.1- $",
// 14 "($ 1.1)", 15 "(1.1 $)".
struct CURRENCYFMTW {
  UINT NumDigits;
  UINT LeadingZero;
  UINT Grouping;
  const char16_t* lpDecimalSep;
  const char16_t* lpThousandSep;
  UINT NegativeOrder;
  UINT PositiveOrder;
  const char16_t* lpCurrencySymbol;
};

namespace platform {

// Fraction digits above this count are refused by the formatters (Windows documents 0 to
// 9; a little room is left, while a count read from a negative int is caught).
constexpr UINT kMaxFormatDigits = 99;

// GetNumberFormatW. `value` is an optional leading "-", digits and at most one "." with
// digits (at least one digit in all); anything else fails. The fraction is rounded to
// NumDigits half away from zero. A value whose written digits are all zero carries no
// sign ("-0.001" with two digits gives "0.00"). A null format takes the locale's defaults
// (LOCALE_IDIGITS, ILZERO, SGROUPING, SDECIMAL, STHOUSAND, INEGNUMBER) and allows only
// LOCALE_NOUSEROVERRIDE in `flags`; with a format, `lcid` is not consulted and `flags`
// must be 0. False (out untouched) on any failure, an unknown LCID among them.
bool GetNumberFormat(LCID lcid, DWORD flags, std::u16string_view value, const NUMBERFMTW* format, std::u16string& out);

// GetCurrencyFormatW, with the same input rules; the defaults of a null format are
// LOCALE_ICURRDIGITS, ILZERO, SMONGROUPING, SMONDECIMALSEP, SMONTHOUSANDSEP, INEGCURR,
// ICURRENCY and SCURRENCY.
bool GetCurrencyFormat(LCID lcid, DWORD flags, std::u16string_view value, const CURRENCYFMTW* format,
                       std::u16string& out);

// VarR8FromStr under the separators of `lcid` (flags are accepted and change nothing, as
// there are no user overrides). See ParseR8 for the text rules.
HRESULT VarR8FromStr(std::u16string_view text, LCID lcid, DWORD flags, double* out);

// VarBstrFromR8 under the decimal separator of `lcid`: up to 15 significant digits,
// correctly rounded, trailing fraction zeros dropped, no grouping. The exponent form is
// taken when the decimal exponent is below -4 or at least 15, with a sign and at least two
// exponent digits: 1e15 is "1E+15", 1e-5 is "1E-05", 0.0001 is "0.0001". Negative zero is
// "0". Infinities give DISP_E_OVERFLOW and NaN DISP_E_TYPEMISMATCH, out untouched.
HRESULT VarBstrFromR8(double value, LCID lcid, DWORD flags, std::u16string& out);

// The number reader of VarR8FromStr with the separators given. Accepted: ASCII white space
// around the number; a sign ("+" or "-") before or after it, or parentheses around it for
// a negative value (white space may separate them from the number); digits with thousands
// separators between digits of the integer part (a plain space for a separator that is a
// no-break space); one decimal separator; an exponent ("E" or "e", optional sign, digits).
// At least one mantissa digit. The value is correctly rounded; a magnitude beyond the range
// of a double gives DISP_E_OVERFLOW, one below the smallest subnormal reads as zero.
// Anything else ("nan", "inf", "0x1p3", "&H10", "1e", currency symbols) gives
// DISP_E_TYPEMISMATCH. Out is written only on S_OK.
HRESULT ParseR8(std::u16string_view text, std::u16string_view decimalSep, std::u16string_view thousandSep, double* out);

// The writer of VarBstrFromR8 with the decimal separator given.
HRESULT FormatR8(double value, std::u16string_view decimalSep, std::u16string& out);

// The Grouping code of a locale's grouping text: the ";" removed, then a final "0" dropped
// or, when the text does not end in "0", a "0" appended: "3;0" gives 3, "3;2;0" gives 32,
// "3" gives 30; an empty text gives 0.
UINT GroupingFromText(std::u16string_view grouping);

}  // namespace platform
