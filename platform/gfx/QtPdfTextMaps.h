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
// the isolated form of a mark holds. The writer also looks for a glyph's character among
// the codes up to U+FFFF alone, and leaves the glyph of a character beyond them (an emoji)
// out of the map; the map written again gives it the character (two units of UTF-16) whose
// glyph in the installed font of the subset's name has the glyph's outline (of characters
// whose glyphs share it, the first in code order: a mathematical bold E, not the bold
// Epsilon drawn alike); each outline of the installed font is read once for a map.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gfx {

// The file with every presentation form in its text maps replaced and the glyphs beyond
// U+FFFF put in; nothing when no map needs either, and nothing when the file is not laid out as Qt's writer lays one
// out (one cross-reference table at its end, the maps uncompressed with a direct length), which is then kept as it is.
std::optional<std::string> WithTypedCharactersInTextMaps(std::string_view pdf);
// How many outlines of installed fonts the rewrites of this thread have read: each glyph
// beyond U+FFFF of a font once for a map, however many glyphs the map left out.
uint64_t InstalledOutlinesRead();

}  // namespace gfx
