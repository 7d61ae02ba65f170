#pragma once
// Style declarations ("name: value; ..."), as the "style" attribute holds them, and the
// colour values of the engine. The inline style lives in the element's "style" attribute,
// so a change of it is an attribute change; the runtime style lives beside the attributes
// (Element::RuntimeStyle) and is never written into the markup.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/html/dom/Node.h"

namespace html {

// Declarations in their order; property names lower case, values trimmed. A property set
// twice keeps its first place and its last value.
using StyleList = std::vector<std::pair<std::u16string, std::u16string>>;
StyleList ParseStyle(std::u16string_view text);
// "name: value; name: value" (empty for no declarations).
std::u16string StyleText(const StyleList& list);
// The value of a property ("" when not set).
std::u16string StyleValue(const StyleList& list, std::u16string_view property);
// Sets a property; an empty value removes it.
void SetStyleValue(StyleList& list, std::u16string_view property, std::u16string value);

// The inline style of an element: read from and written to its "style" attribute (which
// goes when the last declaration does).
std::u16string InlineStyleValue(const Element& e, std::u16string_view property);
void SetInlineStyleValue(Element& e, std::u16string_view property, std::u16string value);
void SetInlineStyleText(Element& e, std::u16string_view text);

// A colour text as a Windows colour value (0x00BBGGRR): "#rgb", "#rrggbb", "rgb(r, g, b)",
// the sixteen basic colour names and the system colours "highlight" (the selection's
// background) and "highlighttext" (its text), any case. False for anything else
// ("transparent" among them).
bool ParseColor(std::u16string_view text, COLORREF* color);

}  // namespace html
