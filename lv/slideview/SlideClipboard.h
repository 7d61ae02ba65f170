#pragma once
// The presentation view's clipboard, as plain rules that the view's cut, copy, paste and
// delete commands (SlideClipboard.cpp) apply:
//
// - A whole slide travels as "LV Slide Format": the UTF-8 diagram XML of all its items
//   followed by one 0 byte, nothing else (no title, zoom or id). A reader takes the text up
//   to the first 0 byte, because a block may be longer than what was written.
// - The title of a pasted slide comes from the view that copied it, and only while the
//   clipboard still holds what that view copied: "Copy of " and the title while a slide of
//   the presentation bears that title, else the title itself. Any other paste keeps the
//   title the new slide was made with.
// - Unicode text pasted with nothing selected becomes one text box per cell, each one major
//   grid step right of and below the one before; a table of more cells than a slide can
//   show goes into one text box instead, so that hostile or huge text stays bounded and
//   nothing of it is lost.
//
// User-interface thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace slideview {

// What a paste reads. 2, 3, 13 and 14 are the standard clipboard formats of the same
// numbers; 18, 19 and 20 are the view's own numbers for its three named formats. The paste
// special dialog hands back the same codes.
enum ESlidePasteCode : int {
  spcBitmap = 2,
  spcMetafile = 3,
  spcUnicodeText = 13,
  spcEnhancedMetafile = 14,
  spcRichText = 18,
  spcDrawingObjects = 19,
  spcWholeSlide = 20,
};

// The most text boxes one paste of text makes; a larger table becomes one text box.
inline constexpr std::size_t kMaxPastedTextBoxes = 100;

// The clipboard block of a slide's diagram XML: the text and one 0 byte.
std::vector<std::uint8_t> SlidePayload(std::string_view xml);
// The diagram XML of a block: the bytes up to the first 0 byte (all when there is none).
std::string SlidePayloadText(const std::vector<std::uint8_t>& block);

// The title a pasted slide takes, or empty to keep the one it was made with. `copied` is
// the title the pasting view last copied (empty when that view copied no slide, or the
// clipboard holds another one); `titles` those of the presentation's slides; `copyOf` the
// pattern that names a copy, "%s" standing for the title.
std::u16string PastedSlideTitle(const std::u16string& copied, const std::vector<std::u16string>& titles,
                                const std::u16string& copyOf);

// One text box of a text paste: its text and its offset from the slide's centre, twips.
struct TPastedTextBox {
  std::u16string text;
  int dx = 0;
  int dy = 0;
};
// The text boxes for clipboard rows (every row as wide as the widest): the cells of each
// row up to the column count of the first, stepping (stepX, stepY) after every cell. More
// than kMaxPastedTextBoxes cells give one box holding `wholeText` at offset 0, 0.
std::vector<TPastedTextBox> PastedTextBoxes(const std::vector<std::vector<std::u16string>>& rows, int stepX, int stepY,
                                            const std::u16string& wholeText);

}  // namespace slideview
