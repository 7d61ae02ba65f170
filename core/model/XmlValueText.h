#pragma once
// The texts that the contents XML holds for values, as every writer of it makes them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace xmlvalue {

// The text as XML can hold it: unchanged when it is already, else a copy in `repaired`
// in which every character XML 1.0 does not allow (C0 controls other than tab, line feed
// and carriage return, lone surrogates, U+FFFE and U+FFFF), and every byte that starts no
// UTF-8 sequence, is U+FFFD.
std::string_view XmlSafeText(std::string_view text, std::string& repaired);

// True when every character of the text is one XML 1.0 allows and every byte belongs to a
// well-formed UTF-8 sequence: XmlSafeText leaves such a text as it is.
bool IsXmlText(std::string_view text);

// The fixed form "yyyy-MM-dd HH:mm:ss", Gregorian, whatever the user's locale, to the
// nearest second, for every automation date from 100-01-01 to 9999-12-31; empty for 0 and
// for a value outside those dates.
std::string DateTimeText(double value);

// A leading decimal integer as the C library's atol reads it in the classic locale:
// white space, an optional sign, digits; 0 when none (or no text); saturated at the
// 32-bit range.
int32_t LeadingLong(const char* text, std::size_t length);

// A leading decimal number as atof reads it with "." as decimal separator; 0 when none, and
// for "nan", "inf" and "infinity".
double LeadingDouble(const char* text, std::size_t length);

// A stored date-time: the fixed form above (its date alone, or a time of day alone, also
// reads), else the text as a number, so that a bare serial value is accepted.
double DateTimeFromText(const char* text, std::size_t length);

}  // namespace xmlvalue
