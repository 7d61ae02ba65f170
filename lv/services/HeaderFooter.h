#pragma once
// Page header and footer texts: "&[l]" left "&[c]" centre "&[r]" right, each part rich text
// ("{\rtf1" ...) or plain text, with field codes "&[name]" (any letter case) that take their
// values at print time. The values travel as "name=value" lines in the order they are
// replaced.
//
// A value may hold field codes of its own (a project named "&[page]"): replacing goes on
// behind each inserted value, so it always ends and never expands a value.

#include <string>
#include <vector>

namespace gfx {
class Surface;
}
namespace vcl {
class TCustomRichEdit;
}

inline constexpr char16_t kEmptyHeaderFooter[] = u"&[l]&[c]&[r]";

struct HeaderFooterParts {
  std::u16string left;
  std::u16string centre;
  std::u16string right;
};

HeaderFooterParts SplitHeaderFooter(const std::u16string& text);
// The text again from its parts, with the three markers.
std::u16string JoinHeaderFooter(const HeaderFooterParts& parts);
// Replaces every field code of the list in the control's content; the value keeps the
// character format of the code it replaces.
void ReplaceFieldCodes(vcl::TCustomRichEdit& edit, const std::vector<std::u16string>& fields);
// "(none)" for the empty text; otherwise the text with the fields replaced, trimmed.
std::u16string ExpandHeaderFooterSample(const std::u16string& text, const std::vector<std::u16string>& fields);
// Draws a header or footer as it prints: each part, rich text or plain, loaded into the edit,
// aligned left, centred and right, its fields replaced, and laid out over the others in a
// band `width` by `height` twips whose top left corner lies at (x, y) twips of the surface.
// The empty text draws nothing. The edit is left holding the last part.
void RenderHeaderFooterBand(vcl::TCustomRichEdit& edit, const std::u16string& text,
                            const std::vector<std::u16string>& fields, gfx::Surface& surface, double x, double y,
                            int width, int height);
