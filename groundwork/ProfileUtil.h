#pragma once
// Values of a private profile file (an INI file such as "lvan.ini" beside the program).

#include <string>

namespace groundwork {

// The value of the key in the section: lines "[Section]" and "Key=Value", section and key
// names compared without regard to case, blanks around names and values dropped, lines
// starting with ";" skipped; the first match counts. Empty when the file, the section or
// the key is missing. The file is read whole; one over 1 MiB counts as missing.
std::u16string ReadProfileString(const std::u16string& file, const std::u16string& section, const std::u16string& key);

}  // namespace groundwork
