#include "groundwork/HtmlStyle.h"

#include <string_view>

#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"

namespace groundwork {

namespace {

std::u16string Trimmed(std::u16string_view text) { return Trim(std::u16string(text).c_str()); }

std::u16string_view View(const char16_t* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

}  // namespace

// One pass over the text: each item is looked at where it stands (the names and values
// are trimmed, so blanks between the items change nothing).
void ParseHtmlStyleString(const char16_t* style, StyleMap& map) {
  const std::u16string_view text = View(style);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find(u';', start);
    const std::u16string_view item = text.substr(start, end == std::u16string_view::npos ? end : end - start);
    const std::size_t colon = item.find(u':');
    if (colon != std::u16string_view::npos)
      map.try_emplace(Trimmed(item.substr(0, colon)), Trimmed(item.substr(colon + 1)));
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
}

std::u16string CreateHtmlStyleStringFromStyleMap(StyleMap& map) {
  std::u16string style;
  for (const auto& [name, value] : map) {
    style += name;
    style += u':';
    style += value;
    style += u';';
  }
  return style;
}

std::u16string GetValueFromStyleMap(const char16_t* name, const StyleMap& map) {
  const auto found = map.find(std::u16string(View(name)));
  return found == map.end() ? std::u16string() : found->second;
}

void SetStyleMapValue(const char16_t* name, const char16_t* value, StyleMap& map) {
  map.insert_or_assign(std::u16string(View(name)), std::u16string(View(value)));
}

std::u16string WindowsColorToHtmlColor(COLORREF color) {
  std::u16string html = u"#";
  for (int shift : {0, 8, 16}) {
    const std::u16string byte = BaseIntToStr(static_cast<int>((color >> shift) & 0xFF), 16);
    if (byte.size() < 2) html += u'0';
    html += byte;
  }
  return html;
}

}  // namespace groundwork
