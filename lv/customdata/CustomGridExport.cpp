// The custom grid view's HTML: the page that the clipboard and the exports carry.

#include <string>

#include "groundwork/FileUtil.h"
#include "groundwork/HtmlUtil.h"
#include "lv/customdata/CustomGridView.h"
#include "platform/base/Utf.h"
#include "platform/vcl/NxGrid.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"

using namespace vcl;

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kStyleRules[] =
    "</title><style>\r\n"
    "  table\t{ border-collapse:collapse; }\r\n"
    "  td\t{ padding:1px; }\r\n"
    "  img\t{ cursor:pointer; }\r\n"
    "  ul\t{ margin-left:0px; list-style-type:none; }\r\n"
    "  ul ul\t{ margin-left:30px; list-style-type:none; }\r\n"
    "  .title\t{ font-family:tahoma; font-weight:bold; font-size:medium; border-bottom:solid 1 black }\r\n"
    "  .subtitle\t{ font-family:tahoma; font-weight:bold; font-size:medium; padding-top:30px; }\r\n"
    "  .label\t{ font-family:tahoma; font-weight:bold; font-size:x-small; }\r\n"
    "  .commentlabel\t{ font-family:tahoma; font-weight:bold; font-size:x-small; text-decoration:underline; "
    "padding-top:10px; }\r\n"
    "  .text\t{ font-family:tahoma; font-size:x-small;overflow: hidden; text-overflow: ellipsis; }\r\n"
    "  .gridtable\t{ width: 100%; table-layout: fixed;  border: 1px solid black; border-collapse: collapse; }\r\n"
    "  .gridtable td\t{ overflow: hidden; border: 1px solid black; font-size:8pt; font-family:tahoma; "
    "white-space: nowrap; text-overflow: ellipsis; padding: 1px; vertical-align:top; }\r\n"
    "</style></head><body>";

std::string Escaped(const std::u16string& text) {
  return platform::ToUtf8(groundwork::HtmlEscape(text.c_str(), /*spaces=*/false, /*lineBreaks=*/false,
                                                 /*dashes=*/false));
}

// The file-name part of the session's project; empty without the service.
std::u16string ProjectName() {
  auto* session = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
  if (!session || !session->IsAvailable() || !session->GetProject()) return {};
  return groundwork::ExtractFileName(session->GetProject());
}

void AppendCell(std::string& html, const char* opening, const std::u16string& text) {
  html += opening;
  html += Escaped(text);
  html += "</td>\r\n";
}

}  // namespace

// The visible field columns in display order.
std::vector<int> TCustomGridView::ExportedColumns() const {
  std::vector<int> columns;
  for (int position = 0; position < gvGrid->Columns().Count(); ++position) {
    TNxCustomColumn* column = gvGrid->Columns().AtPosition(position);
    if (column && column != gcImage && column->Visible()) columns.push_back(column->Index());
  }
  return columns;
}

std::string TCustomGridView::BuildGridHtml(EGridRows rows) const {
  // Both the title element and the title table take the names escaped: they are user text.
  const std::string title = Escaped(ProjectName()) + " - " + Escaped(GetCategoryUIName());
  std::string html = kByteOrderMark;
  html += "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\" /><title>";
  html += title + kStyleRules;
  html += "<table width=\"100%\"><tr><td class=\"title\"/>" + title + "</td></tr><tr><td>&nbsp</td></tr></table>";
  if (rows == EGridRows::kAll || gvGrid->SelectedCount() > 0) AppendGridTable(html, rows);
  html += "</body></html>";
  return html;
}

void TCustomGridView::AppendGridTable(std::string& html, EGridRows rows) const {
  const std::vector<int> columns = ExportedColumns();
  html += "<table  class=\"gridtable\">\r\n<tr>\r\n";
  for (int column : columns)
    AppendCell(html, "<td class=\"label\" style=\"vertical-align=top\">",
               gvGrid->Columns()[column]->Header().Caption());
  html += "</tr>";
  for (int row = 0; row < gvGrid->RowCount(); ++row) {
    if (rows == EGridRows::kSelected && !gvGrid->Selected(row)) continue;
    html += "<tr>";
    for (int column : columns)
      AppendCell(html, "<td class=\"text\" style=\"vertical-align=top\">",
                 gvGrid->Columns()[column]->DisplayText(gvGrid->Cell(column, row)));
    html += "</tr>";
  }
  html += "</table>";
}
