#pragma once
// Shorthand properties of a declaration list. A longhand ("border-left-color") is set by
// its own declaration and by every shorthand that covers it ("border", "border-left",
// "border-color"); the declaration that comes last in the list wins, as in a browser's
// cascade. A shorthand that sets an omitted part back to its initial value reads as empty
// for that part. The shorthands known: border, border-<side>, border-color, border-width,
// border-style, padding, margin, font and background.

#include <string>
#include <string_view>

#include "platform/html/dom/Style.h"

namespace html {

// The value of a property as the list gives it, reading a longhand through the shorthands
// that cover it. The four-sided shorthands (border-color, border-width, border-style,
// padding, margin) read as their own text while no later declaration touches them, else
// as made from their four longhands: one value when all four agree, else "top right bottom
// left" with the initial value for a side not set ("" when no side is set).
std::u16string CascadedStyleValue(const StyleList& list, std::u16string_view property);

// Sets a property as SetStyleValue does, except that a property whose declaration comes
// before a later one touching the same longhands moves to the end, so that it wins.
void SetCascadedStyleValue(StyleList& list, std::u16string_view property, std::u16string value);

// True when a declaration after the property's own touches one of its longhands (so the
// property must move to the end to take effect).
bool StyleValueShadowed(const StyleList& list, std::u16string_view property);

}  // namespace html
