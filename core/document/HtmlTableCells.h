#pragma once
// The cells of the plain HTML tables that the list documents (tasks, team members) print
// and export: the user's text in UTF-8 with "&", "<", ">" and the double quote written as
// entities, so that no text acts as markup; every other character, line breaks included,
// stays as it is.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A row opens with a picture cell that always reads the same, whatever its column's header.
inline constexpr char kHtmlPictureRowStart[] = "<TR><TD>PICTURE</TD>";
inline constexpr char kHtmlTableTail[] = "</Table></Body></HTML>";

// Appends "<TD>", the escaped text and "</TD>".
void AppendHtmlCell(std::string& html, std::u16string_view text);

// The page of a list: the header row, then per member of the collection, in its order, a
// row of the picture cell and the cells that appendCells (html, member) writes, then the
// end of the page; built in one string.
template <class C, class F>
std::string BuildHtmlListTable(std::string_view head, C& members, F appendCells) {
  const uint32_t count = static_cast<uint32_t>(members.GetCount());
  std::string html;
  html.reserve(head.size() + sizeof kHtmlTableTail + std::size_t{count} * 160);
  html += head;
  for (uint32_t i = 0; i < count; ++i) {
    html += kHtmlPictureRowStart;
    appendCells(html, *members.GetAt(i));
    html += "</TR>";
  }
  html += kHtmlTableTail;
  return html;
}
