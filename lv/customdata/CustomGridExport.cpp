// The custom grid view's HTML: the page that the clipboard and the exports carry.

#include <string>

#include "core/document/Document.h"
#include "groundwork/FileUtil.h"
#include "groundwork/HtmlUtil.h"
#include "lv/customdata/CustomGridSaveAs.h"
#include "lv/customdata/CustomGridView.h"
#include "lv/services/PageProducer.h"
#include "lv/services/PrinterPaper.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/NxGrid.h"
#include "platform/webctl/HtmlPictures.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/ToolViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"

using namespace vcl;

namespace {

// Turns the grid into one UTF-8 HTML page and sends it to the clipboard, a picture or the printer;
// saving goes through a view model instead. BuildGridHtml writes the frame and title, and
// AppendGridTable adds the rows, either all or only the selected ones, over the columns from
// ExportedColumns. For printing, PreparePrintPages lays the page out in a new m_pageProducer,
// which PrintPage then draws from. Pages must therefore be prepared before they are drawn, and a
// later preparation replaces the earlier one.
constexpr int kPictureWidth = 640;
// Stands before the markup so that a reader takes the bytes as UTF-8, the encoding that Escaped
// produces.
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

// With the three options off, spaces, line breaks and dashes stay as they are.
std::string Escaped(const std::u16string& text) {
  return platform::ToUtf8(groundwork::HtmlEscape(text.c_str(), /*spaces=*/false, /*lineBreaks=*/false,
                                                 /*dashes=*/false));
}

// The file-name part of the session's project; empty without the service.
std::u16string ProjectName() {
  auto* session = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
  // The project is asked for only once the service is there and available. If a check fails, the
  // title starts with an empty name, as in " - Orders".
  if (!session || !session->IsAvailable() || !session->GetProject()) return {};
  return groundwork::ExtractFileName(session->GetProject());
}

// `opening` goes in unescaped and must hold the complete td start tag, as only the end tag is
// added here; `text` is escaped.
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
    // Walks by position but collects indexes, because the grid's cells are addressed by index. If
    // column 3 has been dragged in front of column 1, the list has 3 before 1.
    TNxCustomColumn* column = gvGrid->Columns().AtPosition(position);
    // The image column has no field text to export, and hidden columns are left out.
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
  // With kSelected and no selected row the page has its title but no table. With kAll the table is
  // written even for an empty grid and then holds just the header row.
  if (rows == EGridRows::kAll || gvGrid->SelectedCount() > 0) AppendGridTable(html, rows);
  html += "</body></html>";
  return html;
}

void TCustomGridView::AppendGridTable(std::string& html, EGridRows rows) const {
  // The columns are fetched once and used for header and rows alike, which keeps cells under their
  // captions.
  const std::vector<int> columns = ExportedColumns();
  html += "<table  class=\"gridtable\">\r\n<tr>\r\n";
  for (int column : columns)
    AppendCell(html, "<td class=\"label\" style=\"vertical-align=top\">",
               gvGrid->Columns()[column]->Header().Caption());
  html += "</tr>";
  for (int row = 0; row < gvGrid->RowCount(); ++row) {
    // Selected rows keep the grid's order, whatever order they were selected in.
    if (rows == EGridRows::kSelected && !gvGrid->Selected(row)) continue;
    html += "<tr>";
    for (int column : columns)
      AppendCell(html, "<td class=\"text\" style=\"vertical-align=top\">",
                 gvGrid->Columns()[column]->DisplayText(gvGrid->Cell(column, row)));
    html += "</tr>";
  }
  html += "</table>";
}

// Follows the same row choice as AppendGridTable, but a row without an item is passed over, so the
// list can be shorter than the table.
std::vector<CDataItem*> TCustomGridView::ExportedItems(EGridRows rows) const {
  std::vector<CDataItem*> items;
  for (int row = 0; row < gvGrid->RowCount(); ++row) {
    if (rows == EGridRows::kSelected && !gvGrid->Selected(row)) continue;
    if (auto* item = static_cast<CDataItem*>(gvGrid->Cell(0, row).ObjectReference())) items.push_back(item);
  }
  return items;
}

// ---- Save as, picture and printing ----

CCustomGridSaveAs& TCustomGridView::SaveAs() {
  // Made on first use and then kept, since the view model is given its address.
  if (!m_saveAs) m_saveAs = std::make_unique<CCustomGridSaveAs>(*this);
  return *m_saveAs;
}

void TCustomGridView::OnFileExport() {
  // Edits are committed first, so a value still in an open editor is part of the export.
  OnCommitEdits(ECommitEdits::kEndEditing);
  // The view model is created once and reused. Without a factory there is no command, and the
  // export does nothing.
  if (!m_viewModel && m_factory) m_viewModel.reset(m_factory->CreateMultiValueDataViewModel(&SaveAs()));
  presenters::ICommand* command = m_viewModel ? m_viewModel->GetSaveAsCommand() : nullptr;
  presenters::CCustomDataCommandArgs args(GetCategoryUIName().c_str(), GetCategoryName().c_str());
  if (command) command->Execute(&args);
}

bool TCustomGridView::RenderToPicture(TPicture* picture, int* state) {
  // The state is set before the picture is checked, so the caller gets -1 on both returns.
  if (state) *state = -1;
  if (!picture) return false;
  // The picture always shows all rows, whatever is selected.
  std::unique_ptr<TBitmap> bitmap = HtmlToBitmap(BuildGridHtml(EGridRows::kAll), kPictureWidth);
  if (bitmap) picture->SetGraphic(bitmap.get());
  return true;
}

void TCustomGridView::GetPrintSettings(PRINTJOBINFO* settings) {
  if (!settings) return;
  const int selected = gvGrid->SelectedCount();
  // Without selected rows the flags are replaced, which makes the next line choose the full range.
  if (selected == 0) settings->dwFlags = pjfBase;
  // A single selected row counts as the cursor's place, not as a choice of what to print: 1 row
  // gives prAll, 3 rows give prSelection. Without either flag the caller's range stays.
  if (settings->dwFlags & (pjfBase | pjfSelection)) settings->nRange = selected > 1 ? ::prSelection : ::prAll;
  PRINTPAGEINFO query{0, 0, 0};
  const TwipSize paper = GetPrinterPaperSize();
  query.nPaperWidth = paper.first;
  query.nPaperHeight = paper.second;
  // The pages are laid out here just to count them, on the printer's present paper size, and the
  // count becomes the last page of the range.
  PreparePrintPages(&query, *settings);
  settings->nFromPage = 1;
  settings->nToPage = query.nPages;
}

// Besides counting, this leaves m_pageProducer ready for the PrintPage calls that follow.
void TCustomGridView::GetPageCount(PRINTPAGEINFO* pageInfo, PRINTJOBINFO* settings) {
  if (pageInfo && settings) PreparePrintPages(pageInfo, *settings);
}

void TCustomGridView::PrintPage(TCanvas* canvas, int page) {
  // Pages count from 1. Before any preparation, or past the last page, nothing is drawn.
  if (!canvas || !m_pageProducer || page < 1 || page > m_pageProducer->GetPageCount()) return;
  m_pageProducer->DrawPage(*canvas, page);
}

void TCustomGridView::PreparePrintPages(PRINTPAGEINFO* pageInfo, const PRINTJOBINFO& settings) {
  // The old layout is dropped before anything is checked, so pages of an earlier range or paper
  // size cannot be drawn after a failed preparation.
  m_pageProducer = std::make_unique<CBitmapPageProducer>(this);
  const CPageSetup* setup = GetDocument() ? GetDocument()->GetPageSetup() : nullptr;
  // Zero is set ahead of the early returns; a caller sees a count only when the layout succeeded.
  if (pageInfo) pageInfo->nPages = 0;
  if (!setup) return;
  // Only prSelection narrows the rows; any other range value lays out the whole grid.
  const EGridRows rows = settings.nRange == ::prSelection ? EGridRows::kSelected : EGridRows::kAll;
  // The HTML is laid out to the width of the page's content area in pixels, taken from the
  // document's page setup. The paper size may be 0 when no page info is given.
  if (!m_pageProducer->InitializeFromMarkup(BuildGridHtml(rows), GetPageContentPixels(*setup).first, *setup,
                                            pageInfo ? pageInfo->nPaperWidth : 0,
                                            pageInfo ? pageInfo->nPaperHeight : 0))
    return;
  // The names, tool title and print time are filled in after the layout has succeeded, and before
  // any page is drawn.
  m_pageProducer->TakeSessionNames();
  m_pageProducer->Tool = GetCategoryUIName();
  m_pageProducer->PrintTime = settings.dtPrintTime;
  if (pageInfo) pageInfo->nPages = m_pageProducer->GetPageCount();
}
