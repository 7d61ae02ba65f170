#pragma once
// GUIDs and their text form, the MD5 digest of a text, and RTF escapes.
//
// GUID text: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", 38 characters with upper-case
// hexadecimal digits, or the 36 characters between the braces.

#include <string>
#include <string_view>

#include "platform/base/Com.h"

namespace groundwork {

// A new random GUID (version 4); the null GUID when the generator fails.
GUID CreateGUID();
GUID CreateNullGUID();
// The 38-character form, or the 36 characters without braces when withoutBraces.
std::u16string GUIDToString(GUID guid, bool withoutBraces);
// Accepts the 36 characters with both braces, either one or none, digits of either case
// and nothing else; any other text (null included) gives the null GUID.
GUID StringToGUID(const char16_t* text);

// The MD5 digest of the text's UTF-16 code units (little-endian, no terminator) as 32
// upper-case hexadecimal digits; empty for a null text or when the digest fails.
std::u16string HashString(const char16_t* text);
// The digest HashString gives for the UTF-16 form of UTF-8 text (as FromUtf8 decodes it),
// made without holding that form whole.
std::u16string HashUtf8AsUtf16(std::string_view text);

// Every UTF-16 code unit as an RTF Unicode escape "\uN?" with N unsigned decimal (0 to
// 65535); a null text counts as empty.
std::u16string StrToRTF(const char16_t* text);
// The same escape for every code unit but tab, line feed and space, which stay as they are.
std::u16string EscapeRtfUnicode(const std::u16string& text);

}  // namespace groundwork
