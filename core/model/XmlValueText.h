#pragma once
// The texts that the contents XML holds for values, as every writer of it makes them.

#include <string>
#include <string_view>

namespace xmlvalue {

// The text as XML can hold it: unchanged when it is already, else a copy in `repaired`
// in which every character XML 1.0 does not allow (C0 controls other than tab, line feed
// and carriage return, lone surrogates, U+FFFE and U+FFFF), and every byte that starts no
// UTF-8 sequence, is U+FFFD.
std::string_view XmlSafeText(std::string_view text, std::string& repaired);

// The fixed form "yyyy-MM-dd HH:mm:ss", Gregorian, whatever the user's locale, to the
// nearest second, for every automation date from 100-01-01 to 9999-12-31; empty for 0 and
// for a value outside those dates.
std::string DateTimeText(double value);

}  // namespace xmlvalue
