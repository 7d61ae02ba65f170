// The process data view's pictures and printed pages.

#include "lv/processdataview/ProcessPrint.h"

#include <memory>
#include <string>

#include "core/document/Document.h"
#include "core/document/PageSetup.h"
#include "lv/LvStrings.h"
#include "lv/processdataview/ProcessGridHtml.h"
#include "lv/processdataview/ProcessView.h"
#include "lv/services/PageProducer.h"
#include "lv/services/PrinterPaper.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/NxGrid.h"
#include "platform/webctl/HtmlPictures.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"

using namespace vcl;

namespace {
// What the page's table leaves of a printed page's width, for the borders.
constexpr int kPrintMargin = 22;
}  // namespace

std::u16string ProcessPrintToolName(CDocument* document) {
  // A missing document and a null name both become an empty string here, so the single test below
  // covers them along with a name that is really empty.
  const char16_t* given = document ? document->GetName() : nullptr;
  const std::u16string name = given ? given : u"";
  return name.empty() ? LoadLvString(IDS_TITLE_PROCESS_DATA) : name;
}

int NextProcessPictureState(int state) { return state >= kProcessTabCount ? -1 : state + 1; }

bool TProcessView::RenderToPicture(TPicture* picture, int* state) {
  // A caller without a state gets the first tab. States count from 1 and tabs from 0, so state 3
  // shows tab 2.
  const int current = state ? *state : 1;
  bool drawn = false;
  if (picture && current >= 1 && current <= kProcessTabCount) {
    // The page is written from the active grid, so the wanted tab has to be the active one while
    // the picture is made; the user's tab is put back afterwards.
    const int remembered = GetActiveTab();
    if (remembered != current - 1) SetActiveTab(current - 1);
    const std::string page = CProcessGridHtml(*this).WriteGridHtml(
        /*selectedOnly=*/false, LoadLvString(IDS_PROCESS_LAYOUT_TABLE), -1, /*plainText=*/false, GetActiveGrid());
    // The unique_ptr keeps the bitmap and frees it when this statement ends, so the pointer is
    // good for the call alone.
    if (std::unique_ptr<TBitmap> bitmap = HtmlToBitmap(page, kProcessPageWidth)) picture->SetGraphic(bitmap.get());
    // A negative remembered tab means there was none to go back to.
    if (GetActiveTab() != remembered && remembered >= 0) SetActiveTab(remembered);
    drawn = true;
  }
  // The state moves on even when nothing was drawn, for instance without a picture, so a caller
  // that loops until -1 still comes to an end.
  if (state) *state = NextProcessPictureState(current);
  return drawn;
}

void TProcessView::GetPrintSettings(PRINTJOBINFO* settings) {
  TNextGrid* grid = GetActiveGrid();
  if (!settings || !grid) return;
  const int selected = grid->SelectedCount();
  // Without selected rows the flags are reset, which also makes the next line choose the whole
  // grid.
  if (selected == 0) settings->dwFlags = pjfBase;
  // One selected row is merely the cursor's row and counts as no selection: 1 gives prAll, 2 gives
  // prSelection. With neither flag set the caller's range stays.
  if (settings->dwFlags & (pjfBase | pjfSelection)) settings->nRange = selected >= 2 ? ::prSelection : ::prAll;
  PRINTPAGEINFO query{0, 0, 0};
  const TwipSize paper = GetPrinterPaperSize();
  query.nPaperWidth = paper.first;
  query.nPaperHeight = paper.second;
  // Counting ignores the range just set, so nToPage is the last page of the full grid even when a
  // selection is preset.
  PreparePrintPages(&query, *settings, /*counting=*/true);
  settings->nFromPage = 1;
  settings->nToPage = query.nPages;
}

void TProcessView::GetPageCount(PRINTPAGEINFO* pageInfo, PRINTJOBINFO* settings) {
  if (pageInfo && settings) PreparePrintPages(pageInfo, *settings, /*counting=*/false);
}

void TProcessView::PrintPage(TCanvas* canvas, int page) {
  // Pages count from 1 and come from the producer made by the latest preparation; before one,
  // nothing is drawn.
  if (!canvas || !m_pageProducer || page < 1 || page > m_pageProducer->GetPageCount()) return;
  m_pageProducer->DrawPage(*canvas, page);
}

void TProcessView::PreparePrintPages(PRINTPAGEINFO* pageInfo, const PRINTJOBINFO& settings, bool counting) {
  // The old producer goes before any early return, so a failed preparation cannot leave an earlier
  // run's pages to be printed; nPages is 0 until the layout succeeds.
  m_pageProducer = std::make_unique<CBitmapPageProducer>(this);
  if (pageInfo) pageInfo->nPages = 0;
  const CPageSetup* setup = GetDocument() ? GetDocument()->GetPageSetup() : nullptr;
  TNextGrid* grid = GetActiveGrid();
  if (!setup || !grid) return;
  const int width = GetPageContentPixels(*setup).first;
  const bool selection = settings.nRange == ::prSelection && !counting;
  // The table is narrower than the page it is laid out on: a width of 700 gives a table of 678.
  const std::string page = CProcessGridHtml(*this).WriteGridHtml(selection, LoadLvString(IDS_PROCESS_LAYOUT_TABLE),
                                                                 width - kPrintMargin, /*plainText=*/false, grid);
  // One pixel across, so that a column cut at a page's edge shows its border on both pages.
  m_pageProducer->SetOverlap(1, 0);
  if (!m_pageProducer->InitializeFromMarkup(page, width, *setup, pageInfo ? pageInfo->nPaperWidth : 0,
                                            pageInfo ? pageInfo->nPaperHeight : 0))
    return;
  m_pageProducer->TakeSessionNames();
  m_pageProducer->Tool = ProcessPrintToolName(GetDocument());
  m_pageProducer->PrintTime = settings.dtPrintTime;
  if (pageInfo) pageInfo->nPages = m_pageProducer->GetPageCount();
}
