#include "core/document/HtmlTableCells.h"

#include "groundwork/StringUtil.h"

void AppendHtmlCell(std::string& html, std::u16string_view text) {
  html += "<TD>";
  // One pass over the UTF-8 bytes: an entity written here is never read again, so none
  // is escaped twice.
  for (const char c : groundwork::ToUtf8(text)) {
    switch (c) {
      case '&': html += "&amp;"; break;
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      case '"': html += "&quot;"; break;
      default: html += c;
    }
  }
  html += "</TD>";
}
