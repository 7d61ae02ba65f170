#pragma once
// What the main window's source files share among themselves (not for other callers).

#include <string>

namespace mainframe {

// A text handed in by a service or view model; null reads as empty.
inline std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

}  // namespace mainframe
