#pragma once
// The page helpers of the grid views' markup: the column-width rule of a table that is to
// be printed, placeholders (HTML comments such as "<!--Subject-->") filled in one pass,
// the escaping of page texts and the address of the program's pictures. The task view's
// markup (TaskMarkup.cpp) is built from them; the team view's reuses them.
//
// Placeholder names that come from files (field names, column captions) are written in
// their escaped form, so a name can neither end the comment early nor add markup; names
// of letters, digits, blanks and "%_" come out unchanged. Every function is pure.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The written widths of a table's columns, given their widths in display order: a column
// whose successor would not fit in what is left of the page is stretched to the page's end
// (plus 10 on the first page, 20 on later ones), so printed pages break between columns.
// A page width below 1 counts as 640.
std::vector<int> MarkupColumnWidths(const std::vector<int>& widths, int pageWidth);

// A page text: ampersands, quotes and angle brackets as entities, line breaks as "<br/>",
// runs of spaces as non-breaking spaces.
std::u16string MarkupEscaped(std::u16string_view text);

// "<!--" + the name with ampersands, quotes and angle brackets as entities + "-->".
std::u16string MarkupPlaceholder(std::u16string_view name);

// Placeholder -> value; the first value given for a placeholder is the one that counts.
class CPlaceholderValues {
 public:
  void Add(std::u16string placeholder, std::u16string value) {
    m_values.try_emplace(std::move(placeholder), std::move(value));
  }
  const std::u16string* Find(std::u16string_view placeholder) const;

 private:
  // Looked up by view, without a copy of the placeholder.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
  };
  std::unordered_map<std::u16string, std::u16string, Hash, std::equal_to<>> m_values;
};

// Appends `text` to `out` with every placeholder that has a value replaced by it; others
// stay as they are. Values are not searched again. Linear in the lengths.
void AppendFilled(std::u16string& out, std::u16string_view text, const CPlaceholderValues& values);

// The address under which the page names the program's picture or stylesheet resource
// of type "HTML": "res://lv/HTML/" + name.
std::u16string ProgramHtmlResourceUrl(std::u16string_view name);

// The program's stylesheet of the markup pages (the "style" element); empty when the
// resource is missing.
std::u16string MarkupStyleSheet();
