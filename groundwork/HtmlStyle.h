#pragma once
// Inline style texts ("name:value;name:value") read into and written from an ordered map
// of property names to values, and Windows colours written as HTML colours.
//
// Names are case-sensitive and ordered by their UTF-16 code units ("Color" and "color"
// are two entries). Nothing is ever removed from a map by these functions.

#include <map>
#include <string>

#include "platform/base/WinTypes.h"

namespace groundwork {

using StyleMap = std::map<std::u16string, std::u16string>;

// Adds the properties of the style text to the map, which is not emptied first. Items end
// at each ";" (also inside a value); an item's name is the text before its first ":" and
// its value the rest, both trimmed. Items without ":" are skipped; empty names and values
// are kept. A name already in the map keeps its earlier value. Null counts as empty.
void ParseHtmlStyleString(const char16_t* style, StyleMap& map);

// "name:value;" for every entry in map order, with no spaces; empty for an empty map.
std::u16string CreateHtmlStyleStringFromStyleMap(StyleMap& map);

// The value of the name (exact, case-sensitive), or empty.
std::u16string GetValueFromStyleMap(const char16_t* name, const StyleMap& map);

// Replaces the value of the name, or adds the pair; an empty value stays an entry.
void SetStyleMapValue(const char16_t* name, const char16_t* value, StyleMap& map);

// "#rrggbb" in lower-case hexadecimal from a colour with red in the low byte, green in the
// second and blue in the third; the fourth byte is ignored.
std::u16string WindowsColorToHtmlColor(COLORREF color);

}  // namespace groundwork
