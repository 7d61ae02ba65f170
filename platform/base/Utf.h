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

}  // namespace platform
