#pragma once
// The outlines of text as the Qt surfaces draw it, for writers that cannot name a font
// that holds the characters.

#include <string_view>

#include "platform/gfx/Surface.h"

namespace gfx {

// The glyphs of `text` in the font and its fallbacks, `deviceEm` device pixels high, the
// base line starting at `baseline` and turned `angleDegrees` clockwise: closed figures in
// device pixels, to be filled with the winding rule. None without Qt's font database (no
// application object).
Figures QtTextOutlines(const TextFont& font, std::u16string_view text, double deviceEm, PointD baseline,
                       double angleDegrees);

}  // namespace gfx
