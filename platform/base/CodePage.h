#pragma once
// The system's ANSI code page, Windows-1252 (MultiByteToWideChar with CP_ACP).

#include <string>
#include <string_view>

namespace platform {

// Every byte becomes one UTF-16 code unit: 0x80-0x9F by Windows-1252's table (the five
// bytes it leaves unassigned, 0x81, 0x8D, 0x8F, 0x90 and 0x9D, become U+0081 and so on,
// as Windows does), every other byte the code point of the same number. NULs are kept.
std::u16string AnsiToUtf16(std::string_view bytes);

}  // namespace platform
