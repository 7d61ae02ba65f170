// The task view's picture and its print sink: the page of its rows in the page setup's
// layout style, drawn as one bitmap and cut into printed pages by the page producer.

#include <memory>
#include <string>

#include "core/document/Document.h"
#include "core/document/PageSetup.h"
#include "lv/ViewGuids.h"
#include "lv/services/PageProducer.h"
#include "lv/services/PrinterPaper.h"
#include "lv/taskview/TaskView.h"
#include "lv/viewbase/DragObjects.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/NxGrid.h"
#include "platform/webctl/HtmlPictures.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"

using namespace vcl;

namespace {
constexpr int kPictureWidth = 640;
// The room the printed table keeps free of the page's content width.
constexpr int kPrintTableMargin = 22;

std::u16string LayoutStyle(CDocument* document) {
  const CPageSetup* setup = document ? document->GetPageSetup() : nullptr;
  return setup ? setup->GetLayoutStyle() : u"";
}
}  // namespace

bool TTaskView::RenderToPicture(TPicture* picture, int* state) {
  if (state) *state = -1;
  if (!picture) return false;
  TStringStream page;
  BuildMarkup(false, page, LayoutStyle(m_taskDocument), -1, false);
  std::unique_ptr<TBitmap> bitmap = HtmlToBitmap(page.DataString(), kPictureWidth);
  if (bitmap) picture->SetGraphic(bitmap.get());
  return true;
}

void TTaskView::GetPrintSettings(PRINTJOBINFO* settings) {
  if (!settings) return;
  const int selected = gvTasks->SelectedCount();
  if (selected == 0) settings->dwFlags = pjfBase;
  if (settings->dwFlags & (pjfBase | pjfSelection)) settings->nRange = selected > 0 ? ::prSelection : ::prAll;
  PRINTPAGEINFO query{0, 0, 0};
  const TwipSize paper = GetPrinterPaperSize();
  query.nPaperWidth = paper.first;
  query.nPaperHeight = paper.second;
  PreparePrintBitmap(&query, *settings, /*dialog=*/true);
  settings->nFromPage = 1;
  settings->nToPage = query.nPages;
}

void TTaskView::GetPageCount(PRINTPAGEINFO* pageInfo, PRINTJOBINFO* settings) {
  if (pageInfo && settings) PreparePrintBitmap(pageInfo, *settings, /*dialog=*/false);
}

void TTaskView::PrintPage(TCanvas* canvas, int page) {
  if (!canvas || !m_pageProducer || page < 1 || page > m_pageProducer->GetPageCount()) return;
  m_pageProducer->DrawPage(*canvas, page);
}

// While the print dialog is prepared every row is laid out; the printing itself takes the
// selection when that is the chosen range.
void TTaskView::PreparePrintBitmap(PRINTPAGEINFO* pageInfo, const PRINTJOBINFO& settings, bool dialog) {
  m_pageProducer = std::make_unique<CBitmapPageProducer>(this);
  if (pageInfo) pageInfo->nPages = 0;
  const CPageSetup* setup = m_taskDocument ? m_taskDocument->GetPageSetup() : nullptr;
  if (!setup) return;
  const int width = GetPageContentPixels(*setup).first;
  TStringStream page;
  BuildMarkup(settings.nRange == ::prSelection && !dialog, page, setup->GetLayoutStyle(), width - kPrintTableMargin,
              false);
  if (!m_pageProducer->InitializeFromMarkup(page.DataString(), width, *setup, pageInfo ? pageInfo->nPaperWidth : 0,
                                            pageInfo ? pageInfo->nPaperHeight : 0))
    return;
  m_pageProducer->TakeSessionNames();
  m_pageProducer->Tool = GetViewTitle(m_taskDocument, CLSID_TTaskView, u"");
  m_pageProducer->PrintTime = settings.dtPrintTime;
  if (pageInfo) pageInfo->nPages = m_pageProducer->GetPageCount();
}
