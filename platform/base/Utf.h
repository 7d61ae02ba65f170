#pragma once
// UTF-8 <-> UTF-16 conversion, the one implementation of the system. Malformed input
// (bad bytes, truncated sequences, unpaired surrogates) becomes U+FFFD; nothing fails.

#include <string>
#include <string_view>

namespace platform {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// Appending forms, for callers that build into an existing buffer.
void AppendUtf8(std::string& out, std::u16string_view text);
void AppendUtf16(std::u16string& out, std::string_view text);
// One Unicode scalar value (not a surrogate, at most U+10FFFF) as UTF-8.
void AppendUtf8CodePoint(std::string& out, char32_t cp);

// The value of one hexadecimal digit (either case), or -1 when `c` is none.
constexpr int HexDigitValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
  return -1;
}

}  // namespace platform
