// The value blocks of stored memo and formula values, from project files: the memo's
// HTML, the picture-data marker and the picture block; a formula's result and its error
// message. The target puts the markers in (they are longer than a dictionary word).
//
// Input: a flags byte, the HTML (or the result) as UTF-8, a NUL, the block (or the
// message). Flag bit 0 joins the two with the picture marker, bit 1 with the formula
// marker, bit 2 adds a second marker behind.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "core/globaldata/RichTextData.h"
#include "fuzz/FuzzSupport.h"
#include "groundwork/StringUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  fuzz::Reader in(data, size);
  const uint8_t flags = in.Byte();
  const std::u16string front = groundwork::FromUtf8(in.Text());
  const std::u16string back = groundwork::FromUtf8(in.Rest());
  const std::u16string marker = flags & 2 ? kFormulaErrorMessageMarker : kRichTextImageDataMarker;
  std::u16string value = flags & 3 ? front + marker + back : front + back;
  if (flags & 4) value += marker;

  // The memo value: HTML before the first picture marker, the block behind it.
  const std::u16string block = ExtractRichTextImgData(value);
  std::u16string html = value;
  RemoveRichTextImgData(html);
  if (value.find(kRichTextImageDataMarker) != std::u16string::npos)
    FUZZ_CHECK(html + kRichTextImageDataMarker + block == value);
  else
    FUZZ_CHECK(html == value && block.empty());

  std::map<std::u16string, std::u16string> pictures;
  ParseRichTextImageData(block.c_str(), pictures);
  std::u16string kept = block;
  RemoveUnusedRichTextImgData(kept, html.c_str());
  std::map<std::u16string, std::u16string> keptPictures;
  ParseRichTextImageData(kept.c_str(), keptPictures);
  for (const auto& [key, picture] : keptPictures) {
    const auto found = pictures.find(key);
    FUZZ_CHECK(found != pictures.end() && found->second == picture);
    FUZZ_CHECK(html.find(key) != std::u16string::npos);
  }
  std::u16string again = kept;
  RemoveUnusedRichTextImgData(again, html.c_str());
  FUZZ_CHECK(again == kept);
  FUZZ_CHECK(RichTextDataToPlainText(value.c_str()).size() <= html.size());

  // The formula value: the result before the first error marker, the message behind it.
  const std::u16string message = ExtractFormulaErrorMsgData(value);
  const std::u16string result = StripFormulaErrorMsgData(value);
  if (value.find(kFormulaErrorMessageMarker) != std::u16string::npos)
    FUZZ_CHECK(result + kFormulaErrorMessageMarker + message == value);
  else
    FUZZ_CHECK(result == value && message.empty());
  return 0;
}
