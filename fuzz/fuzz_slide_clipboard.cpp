// What the presentation view reads of the clipboard: a slide block as any program may put
// it there (the text up to its first 0 byte, nothing past it), and text cut into the cells
// of a cascade of text boxes, never more boxes than a slide takes and nothing of the text
// lost when it is more. The first byte chooses which; the rest is the input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "lv/slideview/SlideClipboard.h"
#include "lv/viewbase/UIUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] & 1) {
    const std::vector<std::uint8_t> block(data + 1, data + size);
    const std::string text = slideview::SlidePayloadText(block);
    FUZZ_CHECK(text.find('\0') == std::string::npos);
    FUZZ_CHECK(text.size() <= block.size());
    FUZZ_CHECK(std::string(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(text.size())) == text);
    FUZZ_CHECK(slideview::SlidePayloadText(slideview::SlidePayload(text)) == text);
    const std::u16string title = fuzz::Utf16(data + 1, size - 1);
    const std::u16string pasted = slideview::PastedSlideTitle(title, {title}, u"Copy of %s");
    FUZZ_CHECK(title.empty() ? pasted.empty() : pasted == u"Copy of " + title);
    return 0;
  }
  const std::u16string text = fuzz::Utf16(data + 1, size - 1);
  std::vector<std::vector<std::u16string>> rows;
  ReadTableText(text, rows, /*trimCells=*/false);
  const std::vector<slideview::TPastedTextBox> boxes = slideview::PastedTextBoxes(rows, 180, 180, text);
  FUZZ_CHECK(boxes.size() <= slideview::kMaxPastedTextBoxes);
  if (boxes.size() == 1 && boxes.front().text == text) return 0;
  size_t kept = 0;
  for (size_t i = 0; i < boxes.size(); ++i) {
    FUZZ_CHECK(boxes[i].dx == static_cast<int>(180 * i) && boxes[i].dy == boxes[i].dx);
    kept += boxes[i].text.size();
  }
  FUZZ_CHECK(kept <= text.size());
  return 0;
}
