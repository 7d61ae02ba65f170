#pragma once
// The one table that maps the font families named by documents and by the system's code
// (Windows faces) to families that Debian ships, used by text measurement and by the
// canvas alike.

#include <string>
#include <string_view>

namespace platform {

// The family that is always installed (fonts-dejavu-core): the last fallback.
inline constexpr char16_t kFallbackFontFamily[] = u"DejaVu Sans";

// The family to ask the font configuration for in place of the face (compared without
// regard to ASCII case); a face that the table does not know is returned as it stands.
std::u16string SubstituteFontFamily(std::u16string_view face);

}  // namespace platform
