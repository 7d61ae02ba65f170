// The project's one-page status report as HTML.

#include <memory>

#include "core/globaldata/DataItem.h"
#include "core/project/CatalogProject.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlEscape.h"

namespace {

// Only the four characters that would break the table; everything else stays as it is.
std::string EscapeCell(const std::u16string& text) { return groundwork::EscapeXmlContent(groundwork::ToUtf8(text)); }

}  // namespace

unsigned int CProjectDocument::GetPartCount() { return 1; }

std::string CProjectDocument::GetMarkupType(unsigned int) { return ".html"; }

std::string CProjectDocument::GetMarkup(unsigned int) {
  std::string html = "<HTML><BODY>";
  // A catalog item of its own, not the store's, only to turn stored values into display text.
  const auto catalog = std::make_unique<CCatalogProject>(u"project");
  html +=
      "<table><th>Image Status</th><tr><td><B>Project</B></td><td><B>Start Date</B></td><td><B>Due Date</B></td>"
      "<td><B>% Complete</B></td><td><B>Status</B></td><td><B>Assigned To</B></td></tr>";
  CDataItem* item = GetProjectDataItem();
  auto cell = [&](const char16_t* key) {
    const std::u16string value = item ? item->GetProperty(key, CDataItem::paoDefault) : std::u16string();
    return EscapeCell(catalog->GetDisplayValue(key, value.c_str()));
  };
  html += "<tr><td>" + cell(u"name") + "</td><td>" + cell(u"startdate") + "</td><td>" + cell(u"enddate") + "</td><td>" +
          cell(u"percentcomplete") + "</td><td>" + cell(u"status") + "</td><td>" + cell(u"assignedto");
  html += "</tr><tr><td><B>Tools</B></td></tr></td></tr></table>";
  html += "</Body></html>";
  return html;
}
