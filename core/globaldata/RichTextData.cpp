/*
 * Splits stored values at their markers and converts between memo HTML and plain text. Both
 * markers go through the same small helpers, which act on the first occurrence only. Picture
 * blocks are parsed into a map by key, so that a rebuild can drop pictures the HTML no longer
 * mentions.
 */
#include "core/globaldata/RichTextData.h"

#include <string_view>

#include "groundwork/HtmlUtil.h"

namespace {

std::u16string After(const std::u16string& value, std::u16string_view marker) {
  const std::size_t at = value.find(marker);
  return at == std::u16string::npos ? std::u16string() : value.substr(at + marker.size());
}

std::u16string Before(const std::u16string& value, std::u16string_view marker) {
  const std::size_t at = value.find(marker);
  return at == std::u16string::npos ? value : value.substr(0, at);
}

void CutAt(std::u16string& value, std::u16string_view marker) {
  const std::size_t at = value.find(marker);
  // Without this test a missing marker would make erase throw, since npos lies beyond the end.
  if (at != std::u16string::npos) value.erase(at);
}

}  // namespace

std::u16string ExtractRichTextImgData(const std::u16string& value) { return After(value, kRichTextImageDataMarker); }

void RemoveRichTextImgData(std::u16string& value) { CutAt(value, kRichTextImageDataMarker); }

void ParseRichTextImageData(const char16_t* block, std::map<std::u16string, std::u16string>& pictures) {
  const std::u16string_view text = block ? block : u"";
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(u',', start);
    if (end == std::u16string_view::npos) end = text.size();
    const std::u16string_view entry = text.substr(start, end - start);
    const std::size_t brace = entry.find(u'}');
    // The key keeps its brace: "{a}xyz" gives key "{a}" and data "xyz". Without a brace the key is
    // empty and the whole entry is data.
    const std::size_t keyLength = brace == std::u16string_view::npos ? 0 : brace + 1;
    pictures.emplace(std::u16string(entry.substr(0, keyLength)), std::u16string(entry.substr(keyLength)));
    start = end + 1;
  }
}

void RemoveUnusedRichTextImgData(std::u16string& block, const char16_t* html) {
  std::map<std::u16string, std::u16string> pictures;
  ParseRichTextImageData(block.c_str(), pictures);
  const std::u16string_view text = html ? html : u"";
  // The map holds copies, so the block can be emptied and refilled; html must not point into it,
  // as it is still read below.
  block.clear();
  for (const auto& [key, data] : pictures) {
    if (text.find(key) == std::u16string_view::npos) continue;
    if (!block.empty()) block += u',';
    block += key;
    block += data;
  }
}

std::u16string RichTextDataToPlainText(const char16_t* value) {
  std::u16string html = value ? value : u"";
  // Cut before converting, or the marker and picture data would be read as part of the text.
  RemoveRichTextImgData(html);
  return groundwork::ConvertHtmlToPlainText(html.c_str(), /*keepLineBreaks=*/true);
}

std::u16string PlainTextToRichTextData(const char16_t* text) {
  return groundwork::HtmlEscape(text ? text : u"", /*spaces=*/true, /*lineBreaks=*/true, /*dashes=*/false);
}

std::u16string ExtractFormulaErrorMsgData(const std::u16string& value) {
  return After(value, kFormulaErrorMessageMarker);
}

std::u16string StripFormulaErrorMsgData(const std::u16string& value) {
  return Before(value, kFormulaErrorMessageMarker);
}

void RemoveFormulaErrorMsgData(std::u16string& value) { CutAt(value, kFormulaErrorMessageMarker); }
