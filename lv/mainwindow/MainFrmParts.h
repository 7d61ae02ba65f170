#pragma once
// What the main window's source files share among themselves (not for other callers).

#include <string>
#include <string_view>

namespace mainframe {

// A text handed in by a service or view model; null reads as empty.
inline std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// "R&D" shows as "R&&D" in a menu item whose only access key is its number.
inline std::u16string DoubledAmpersands(std::u16string_view text) {
  std::u16string out;
  for (char16_t ch : text) {
    if (ch == u'&') out += u'&';
    out += ch;
  }
  return out;
}

}  // namespace mainframe
