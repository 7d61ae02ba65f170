#include "lv/htmlview/PictureReference.h"

#include <vector>

#include "groundwork/StringUtil.h"

namespace {

bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

// Every braced part, left to right; each search starts after the previous part. A search
// that meets a line break or the end first fails for every "{" before that point too, so
// the next one starts behind it.
std::vector<std::u16string_view> BracedParts(std::u16string_view text) {
  std::vector<std::u16string_view> parts;
  size_t open = text.find(u'{');
  while (open != std::u16string_view::npos) {
    size_t end = open + 2;  // at least one character between the braces
    while (end < text.size() && text[end] != u'}' && !IsLineBreak(text[end])) ++end;
    const bool inside = open + 1 < text.size() && !IsLineBreak(text[open + 1]);
    if (inside && end < text.size() && text[end] == u'}') {
      parts.push_back(text.substr(open, end - open + 1));
      open = text.find(u'{', end + 1);
    } else if (!inside) {
      open = text.find(u'{', open + 1);
    } else {
      open = end < text.size() ? text.find(u'{', end + 1) : std::u16string_view::npos;
    }
  }
  return parts;
}

}  // namespace

bool ParsePictureReference(std::u16string_view item, TPictureReference& reference) {
  const std::vector<std::u16string_view> parts = BracedParts(item);
  if (parts.size() != 2) return false;
  reference.pictureId = std::u16string(parts[0]);
  reference.dataItemId = std::u16string(parts[1]);
  const std::u16string joined = reference.pictureId + reference.dataItemId;
  reference.property = groundwork::StringReplace(std::u16string(item).c_str(), joined.c_str(), u"");
  return true;
}
