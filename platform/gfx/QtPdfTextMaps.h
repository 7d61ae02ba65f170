#pragma once
// The characters a PDF file's text stands for, as readers extract them (searching,
// copying, pdftotext).
//
// Qt's PDF writer gives each font a map from its glyphs back to characters, each glyph the
// first character whose code the font's character map turns into it. A glyph that only
// shaping reaches, as Arabic letters joined to their neighbours and the lam-alef ligature
// are, the font maps from its presentation form alone (U+FB00..U+FDFF, U+FE70..U+FEFF):
// readers gave those forms in place of the letters typed, and a search for the word as
// typed found nothing. The maps are written again with each such form as the characters
// it stands for: its compatibility decomposition, composed again, without the space that
// the isolated form of a mark holds.

#include <optional>
#include <string>
#include <string_view>

namespace gfx {

// The file with every presentation form in its text maps replaced; nothing when no map
// holds one, and nothing when the file is not laid out as Qt's writer lays one out (one
// cross-reference table at its end, the maps uncompressed with a direct length), which is
// then kept as it is.
std::optional<std::string> WithTypedCharactersInTextMaps(std::string_view pdf);

}  // namespace gfx
