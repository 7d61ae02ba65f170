#pragma once
// Text functions of the system: UTF-8/UTF-16 conversion at the edges, comparison in
// natural order, case mapping, trimming, replacement and tokenising.

#include <string>
#include <string_view>

#include "platform/base/Utf.h"

namespace groundwork {

// UTF-16 <-> UTF-8 at the edges of XML, zip part names, HTTP and the file system.
// Malformed input becomes U+FFFD.
inline std::string ToUtf8(std::u16string_view text) { return platform::ToUtf8(text); }
inline std::u16string FromUtf8(std::string_view text) { return platform::FromUtf8(text); }

}  // namespace groundwork
