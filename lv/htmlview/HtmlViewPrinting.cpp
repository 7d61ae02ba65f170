// Printing: the whole page becomes one picture that the page producer cuts into printed
// pages at the page breaks.

#include <memory>
#include <stdexcept>

#include "core/document/Document.h"
#include "lv/diagram/Resamplebitmap.h"
#include "lv/htmlview/HtmlToBitmapCallback.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/services/PageProducer.h"
#include "lv/services/PrinterPaper.h"
#include "lv/viewbase/DragObjects.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/Graphics.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/HtmlPictures.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"
#include "servicehub/ViewService.h"
#include "webtext/dom/HtmlCollectors.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlControlState.h"

using platform::ComPtr;

namespace {

// Gives the view back its zoom setting however the rendering ends.
class CZoomAt100 {
 public:
  // The setting arrives by value, so it is fixed before SetZoom(100) runs and stays the zoom to go
  // back to.
  CZoomAt100(THtmlView& view, int setting) : m_view(view), m_setting(setting) { m_view.SetZoom(100); }
  ~CZoomAt100() { m_view.SetZoom(m_setting); }
  CZoomAt100(const CZoomAt100&) = delete;
  CZoomAt100& operator=(const CZoomAt100&) = delete;

 private:
  THtmlView& m_view;
  int m_setting;
};

}  // namespace

// The list is emptied first, so a view without a document yields no breaks instead of those of an
// earlier call.
void THtmlView::FindPageBreaks(std::vector<int>& breaks) {
  breaks.clear();
  auto document = Document();
  if (!document) return;
  CHtmlFindPageBreaks finder;
  IterateHtmlDoc(document.get(), &finder);
  breaks = finder.GetPageBreaks();
}

// With kRenderSelectionPicture set, RenderBitmap draws the selection or the page; otherwise the
// browser is drawn at zoom 100, and settings and range play no part.
std::unique_ptr<vcl::TBitmap> THtmlView::RenderPrintBitmap(const PRINTJOBINFO& settings, ESelectionRange range,
                                                           int width) {
  // m_printWidth holds this width only while the call renders; the former value comes back on
  // every way out, an exception included.
  const platform::AutoReset<int> printWidth(m_printWidth, width);
  if (GetRenderFlags() & kRenderSelectionPicture) {
    const bool selection = settings.nRange == prSelection && range == ESelectionRange::kHonour;
    return RenderBitmap(selection ? ERenderScope::kSelection : ERenderScope::kPage);
  }
  CZoomAt100 zoom(*this, m_zoomSetting);
  // A width of 0 means that no paper width is known, so the page's own content width is used.
  return vcl::HtmlToBitmap(wbBrowser, width > 0 ? width : m_pageContent.first);
}

// The page prints as one picture a page wide: laid out at the width of the paper's content
// area, and where something in it is wider still, made as narrow as that area (the page
// breaks with it), so that no page holds only the picture's right edge.
void THtmlView::PreparePrintPages(PRINTPAGEINFO* pageInfo, const PRINTJOBINFO& settings, ESelectionRange range) {
  const CPageSetup* setup = GetDocument() ? GetDocument()->GetPageSetup() : nullptr;
  const int paperWidth = pageInfo ? pageInfo->nPaperWidth : 0, paperHeight = pageInfo ? pageInfo->nPaperHeight : 0;
  // Without a page setup or a full paper size the width stays 0, which also turns off the
  // narrowing below.
  const int width = setup && paperWidth > 0 && paperHeight > 0
                        ? CBitmapPageProducer::ContentPixels(*setup, paperWidth, paperHeight).first
                        : 0;
  std::unique_ptr<vcl::TBitmap> picture = Document() ? RenderPrintBitmap(settings, range, width) : nullptr;
  if (!setup || !picture) {
    // Nothing to cut: a fresh producer has no pages, so nothing is printed.
    m_pageProducer = std::make_unique<CBitmapPageProducer>(this);
    if (pageInfo) pageInfo->nPages = 0;
    return;
  }
  std::vector<int> breaks;
  FindPageBreaks(breaks);
  gfx::Bitmap content = picture->Image();
  // Taken before Stretch changes content, because the drawing for files is given the unnarrowed
  // width together with the narrowing factor.
  const int pictureWidth = content.Width();
  double narrowing = 1.0;
  // With a width of 600 and a picture of 800 by 2000 pixels, narrowing is 0.75: the picture
  // becomes 600 by 1500 and a break at 1000 moves to 750. A picture narrower than the area is not
  // enlarged.
  if (width > 0 && content.Width() > width) {
    narrowing = double(width) / content.Width();
    // The cast drops the fraction, so a very flat picture could come out with height 0; one row is
    // kept.
    const unsigned height = std::max(1u, static_cast<unsigned>(content.Height() * narrowing));
    Resamplebitmap::Stretch(static_cast<unsigned>(width), height, rsHermite, 0, content);
    for (int& at : breaks) at = static_cast<int>(at * narrowing);
  }
  m_pageProducer->SetPageBreaks(std::move(breaks));
  m_pageProducer->Initialize(std::move(content), *setup, paperWidth, paperHeight);
  // A PDF file gets the page drawn, its text as text to search and copy.
  const bool selection = (GetRenderFlags() & 1) && settings.nRange == prSelection && range == ESelectionRange::kHonour;
  m_pageProducer->DrawIntoFiles(
      [&] {
        return std::make_unique<vcl::THtmlDrawing>(
            RenderedPage(selection ? ERenderScope::kSelection : ERenderScope::kPage), pictureWidth,
            std::make_unique<CHtmlToBitmapCallback>(m_designMode), wbBrowser ? wbBrowser->LocationURL() : u"");
      },
      narrowing);
  SetPrintFields(settings);
  if (pageInfo) pageInfo->nPages = m_pageProducer->GetPageCount();
}

// A missing session service, or a null name or project, leaves the producer's field as it was.
// Without the view service the title is looked up with GUID_NULL.
void THtmlView::SetPrintFields(const PRINTJOBINFO& settings) {
  if (auto* session = AvailableService<ISessionService>(servicehub::kSessionServiceGuid)) {
    if (session->GetName()) m_pageProducer->UserName = session->GetName();
    if (session->GetProject()) m_pageProducer->Project = session->GetProject();
  }
  GUID viewClass = GUID_NULL;
  if (auto* views = AvailableService<IViewService>(servicehub::kViewServiceGuid))
    viewClass = views->GetViewClass(GetDocument(), u"");
  m_pageProducer->Tool = PrintTitle(viewClass);
  m_pageProducer->PrintTime = settings.dtPrintTime;
}

std::u16string THtmlView::PrintTitle(const GUID& viewClass) { return GetViewTitle(GetDocument(), viewClass, u""); }

// The print service's events.

void THtmlView::GetPrintSettings(PRINTJOBINFO* settings) {
  if (!settings) return;
  const bool selected = HasSelection();
  bool inField = false;
  if (selected && !m_designMode) {
    ComPtr<IHTMLTxtRange> range;
    QuerySelection(nullptr, ComOut(range));
    ComPtr<IHTMLElement> parent;
    if (range) range->parentElement(ComOut(parent));
    inField = parent && IsElementContentEditable(parent.get());
  }
  // Any selection puts the selection option on offer, but one inside an editable field outside
  // design mode still leaves prAll as the range.
  const std::uint32_t rangeOptions = selected ? pjfBase | pjfSelection : pjfBase;
  settings->dwFlags = (settings->dwFlags & ~std::uint32_t{pjfBase | pjfSelection}) | rangeOptions;
  settings->nRange = selected && !inField ? prSelection : prAll;
  PRINTPAGEINFO query{0, 0, 0};
  const TwipSize paper = GetPrinterPaperSize();
  query.nPaperWidth = paper.first;
  query.nPaperHeight = paper.second;
  try {
    // nRange may just have become prSelection, yet the page numbers offered count the whole page,
    // hence kIgnore.
    PreparePrintPages(&query, *settings, ESelectionRange::kIgnore);
  } catch (const std::exception&) {
    // A failed rendering does not reach the caller as an exception; the page range then reads 1 to
    // 0.
    query.nPages = 0;
  }
  settings->nFromPage = 1;
  settings->nToPage = query.nPages;
}

void THtmlView::GetPageCount(PRINTPAGEINFO* pageInfo, PRINTJOBINFO* settings) {
  if (!pageInfo || !settings) return;
  // Waiting messages are handled before the pages are built, so other handlers of the program can
  // run at this point.
  if (vcl::Application) vcl::Application->ProcessMessages();
  // The pages are built anew for the caller's paper, this time honouring a chosen selection, and
  // replace those made for GetPrintSettings. The count comes back in pageInfo->nPages.
  PreparePrintPages(pageInfo, *settings, ESelectionRange::kHonour);
}

void THtmlView::PrintPage(vcl::TCanvas* canvas, int page) {
  // Pages count from 1, up to the number the last PreparePrintPages call produced; a request
  // outside that is ignored.
  if (!canvas || page < 1 || page > m_pageProducer->GetPageCount()) return;
  m_pageProducer->DrawPage(*canvas, page);
}

void THtmlView::EndPrint() { SetFocus(); }
