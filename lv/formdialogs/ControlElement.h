#pragma once
// What every control property dialog reads from the control element it edits and how it
// puts the rebuilt markup in place. User-interface thread only.

#include <string>
#include <vector>

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

class CStyle;

// The element's id, "clv:controlname", and its inline style's text alignment, width and
// height (each empty when the element has none, or gives the width or height as no text).
struct CControlElementBasics {
  std::u16string id, name, textAlign, width, height;
};

// Which parts of the inline style go into the style record, always as overlays.
enum class EStyleParts { kFontBackground, kFontBackgroundBorder, kWithParagraph };

// Reads the basics and fills `style` from the inline style; a null element gives nothing.
CControlElementBasics ReadControlElement(IHTMLElement* element, CStyle& style, EStyleParts parts);

// The style a new control starts from: no border on any side, the four sides marked so
// that the markup says so.
void SetNoBorders(CStyle& style);

// Replaces the element in its page by the markup; a null element does nothing.
void ReplaceElementMarkup(IHTMLElement* element, const std::u16string& html);

// The element's inner text; empty for a null element.
std::u16string ElementInnerText(IHTMLElement* element);
// Whether the element is a checked input; false for anything else.
bool IsCheckedInput(IHTMLElement* element);
// Every element of the tag below `root` (compared without case), in document order.
std::vector<platform::ComPtr<IHTMLElement>> ElementsBelow(IHTMLElement* root, const char16_t* tag);
