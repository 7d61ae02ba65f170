/*
 * Shows the pages of a print source as a grid of scaled pictures in a scroll box. Showing the form
 * fetches source and handler from the service, reads page count and paper size, and then sets the
 * zoom. Navigation just changes the first page and invalidates; the paint handler clamps that
 * number, updates the buttons and draws what fits. Pictures come from a cache bounded in bytes,
 * where each page holds a full-size drawing and the scaled versions made from it. Nothing is
 * printed here: the Print button sets PrintRequested and closes the form.
 */
#include "lv/services/PrintPreview.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "lv/diagram/Resamplebitmap.h"
#include "lv/services/PrintService.h"
#include "lv/services/PrintUIHandler.h"
#include "lv/services/PrinterPaper.h"
#include "lv/viewbase/DialogBuild.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "platform/base/Utf.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/StdCtrls.h"

using namespace vcl;
using lvdialog::Place;
using lvdialog::PlaceCaptioned;

namespace {

// Fractions of a page side: a page 500 pixels wide gets a gap of 10 and a shadow of 5.
constexpr double kGap = 0.02, kShadow = 0.01;
// These bounds equal the largest and smallest percentage in the table below and have to change
// with it.
constexpr int kZoomMax = 400, kZoomMin = 50;

// A value of 1 or more is a percentage; a negative one names a way of fitting that FitZoom works
// out from the window size.
struct ZoomChoice {
  const char16_t* text;
  int value;
};
constexpr ZoomChoice kZooms[] = {{u"400%", 400},
                                 {u"200%", 200},
                                 {u"150%", 150},
                                 {u"100%", 100},
                                 {u"75%", 75},
                                 {u"50%", 50},
                                 {u"Page Width", TPrintPreviewForm::kZoomPageWidth},
                                 {u"Whole Page", TPrintPreviewForm::kZoomWholePage},
                                 {u"Two Pages", TPrintPreviewForm::kZoomTwoPages}};
// Positions in the table above. The percentages stand first in falling order, which StepZoom
// relies on, and the fitting entries follow.
constexpr int kZoom100 = 3, kLastPercentEntry = 5;

// Used both when a picture enters the cache and when it leaves, so the running total stays exact.
// A page of 816 by 1056 pixels counts 3,446,784 bytes.
std::size_t BytesOf(const gfx::Bitmap& bitmap) {
  return std::size_t(bitmap.Width()) * std::size_t(bitmap.Height()) * sizeof(std::uint32_t);
}

std::u16string Decimal(int value) { return platform::FromUtf8(std::to_string(value)); }

}  // namespace

TPrintPreviewForm::TPrintPreviewForm(TComponent* owner, IPrintService* service) : TTntForm(owner), m_service(service) {
  SetName(u"PrintPreviewForm");
  SetCaption((Application ? Application->Title() : std::u16string()) + u" - Print Preview");
  SetHelpContext(kHelpContext);
  SetClientWidth(760);
  SetClientHeight(560);
  // Lets the form see the paging keys before the focused control does.
  SetKeyPreview(true);
  BuildToolbar();
  stbPreview = Place<TPanel>(this, this, u"stbPreview", {0, 0, 760, 20});
  stbPreview->SetAlign(alBottom);
  lblStatus = PlaceCaptioned<TLabel>(this, stbPreview, u"lblStatus", u"", {6, 3, 300, 13});
  sbPages = Place<TScrollBox>(this, this, u"sbPages", {0, 0, 760, 500});
  sbPages->SetAlign(alClient);
  sbPages->SetColor(clBtnShadow);
  pbPages = Place<TPaintBox>(this, sbPages, u"pbPages", {0, 0, 700, 480});
  pbPages->OnPaint = [this](TObject* s) { OnPaintPages(s); };
  m_helpAvailable = IsDialogHelpAvailable(ENoConfiguration::kNoHelp);
  OnShow = [this](TObject* s) { OnFormShow(s); };
  OnResize = [this](TObject* s) { OnFormResize(s); };
  OnKeyDown = [this](TObject* s, WORD& key, TShiftState shift) { OnFormKeyDown(s, key, shift); };
  OnMouseWheel = [this](TObject* s, TShiftState shift, int delta, TPoint at, bool& handled) {
    OnFormMouseWheel(s, shift, delta, at, handled);
  };
}

TPrintPreviewForm::~TPrintPreviewForm() { ClearPageCache(); }

void TPrintPreviewForm::BuildToolbar() {
  tbPreview = PlaceCaptioned<TPanel>(this, this, u"tbPreview", u"", {0, 0, 760, 30});
  tbPreview->SetAlign(alTop);
  int left = 4;
  // Places a button at the running left edge, wires it to a member function and moves the edge on:
  // Print takes 4 to 56, so Page Setup starts at 58. The page box and the zoom list are not
  // buttons and advance the edge themselves.
  auto button = [&](TButton*& field, const char16_t* name, const char16_t* caption, int width, auto handler) {
    field = PlaceCaptioned<TButton>(this, tbPreview, name, caption, {left, 3, width, 24});
    field->OnClick = [this, handler](TObject* s) { (this->*handler)(s); };
    left += width + 2;
  };
  button(tbiPrint, u"tbiPrint", u"Print", 52, &TPrintPreviewForm::OnPrintClick);
  button(tbiPageSetup, u"tbiPageSetup", u"Page Setup", 80, &TPrintPreviewForm::OnPageSetupClick);
  button(tbiFirst, u"tbiFirst", u"First Page", 72, &TPrintPreviewForm::OnFirstClick);
  button(tbiPrevious, u"tbiPrevious", u"Previous Page", 92, &TPrintPreviewForm::OnPreviousClick);
  tbiPage = Place<TEdit>(this, tbPreview, u"tbiPage", {left, 4, 36, 21});
  tbiPage->SetReadOnly(true);
  tbiPage->SetHint(u"Preview Page");
  left += 38;
  button(tbiNext, u"tbiNext", u"Next Page", 70, &TPrintPreviewForm::OnNextClick);
  button(tbiLast, u"tbiLast", u"Last Page", 70, &TPrintPreviewForm::OnLastClick);
  button(tbiZoomIn, u"tbiZoomIn", u"Zoom In", 60, &TPrintPreviewForm::OnZoomInClick);
  button(tbiZoomOut, u"tbiZoomOut", u"Zoom Out", 64, &TPrintPreviewForm::OnZoomOutClick);
  tbiZoom = Place<TComboBox>(this, tbPreview, u"tbiZoom", {left, 4, 92, 21});
  tbiZoom->SetStyle(TComboBoxStyle::csDropDownList);
  for (const ZoomChoice& choice : kZooms) tbiZoom->Items().Add(choice.text);
  tbiZoom->SetItemIndex(kZoom100);
  tbiZoom->OnChange = [this](TObject* s) { OnZoomChange(s); };
  left += 94;
  button(tbiHelp, u"tbiHelp", u"Help", 44, &TPrintPreviewForm::OnPrintClick);
  tbiHelp->SetVisible(false);
  tbiHelp->SetEnabled(false);
  button(tbiClose, u"tbiClose", u"Close", 50, &TPrintPreviewForm::OnPrintClick);
  // Replaces the handler that the helper has just attached, so it must come after that call.
  tbiClose->OnClick = [this](TObject*) { Close(); };
}

void TPrintPreviewForm::OnFormShow(TObject*) {
  m_source = m_service ? m_service->GetPrintSource() : nullptr;
  m_handler = m_service ? m_service->GetUIHandler() : nullptr;
  if (m_source && m_handler) {
    PRINTWINDOWINFO window{};
    m_handler->GetWindowInfo(&window);
    // Maximizing takes precedence over a stored rectangle, and a rectangle without a positive size
    // leaves the default bounds.
    if (window.bMaximized)
      SetWindowState(wsMaximized);
    else if (window.nWidth > 0 && window.nHeight > 0)
      SetBounds(window.nLeft, window.nTop, window.nWidth, window.nHeight);
    ReadPages();
  }
  // Comes last because the fitting zooms need both the page size from ReadPages and the final size
  // of the scroll box.
  ApplyZoom();
}

// Needs a source; both callers test for one first. It refreshes sizes and count but leaves the
// cache alone, so a caller that changes the setup must clear it.
void TPrintPreviewForm::ReadPages() {
  PRINTJOBINFO settings = MakePrintJobInfo(EPrintJobCreator::kPreviewWindow, GetProductName(), PrintTimeNow());
  // Replaces whatever flags the job info was created with.
  settings.dwFlags = pjfBase | pjfSelection;
  m_source->GetPrintSettings(&settings);
  const TwipSize paper = GetPrinterPaperSize();
  PRINTPAGEINFO pageInfo{0, paper.first, paper.second};
  m_source->GetPageCount(&pageInfo, &settings);
  const int ppi = Screen ? Screen->PixelsPerInch() : 96;
  // There are 1440 twips to the inch, so at 96 pixels per inch one pixel is 15 twips: paper 12240
  // twips wide becomes 816 pixels.
  m_pageWidth = static_cast<int>(paper.first / (1440.0 / ppi));
  m_pageHeight = static_cast<int>(paper.second / (1440.0 / ppi));
  m_pageCount = std::max(0, static_cast<int>(pageInfo.nPages));
}

// Returns 0 when no entry is selected, which ApplyZoom takes as nothing to do.
int TPrintPreviewForm::ZoomValue() const {
  const int index = tbiZoom->ItemIndex();
  return index >= 0 && index < static_cast<int>(std::size(kZooms)) ? kZooms[index].value : 0;
}

void TPrintPreviewForm::ApplyZoom() {
  const int value = ZoomValue();
  if (value == 0) return;
  if (value >= 1)
    m_zoom = value * 0.01;
  else
    FitZoom(value);
  ResizePaintBox();
  pbPages->Invalidate();
  // Zooming in is off at 400% and for the fitting entries; zooming out is off at 50% and for the
  // fitting entries, whose values lie below the minimum.
  tbiZoomIn->SetEnabled(value >= 1 && value < kZoomMax);
  tbiZoomOut->SetEnabled(value > kZoomMin);
}

// Solves for the zoom at which the pages and the gaps around them fill the window. Two pages need
// three gaps, so a window 1030 wide gives pages of about 500: 2 * 500 + 3 * 10.
void TPrintPreviewForm::FitZoom(int choice) {
  const double w = sbPages->ClientWidth(), h = sbPages->ClientHeight();
  // Without a page size the division has no meaning, and the zoom stays as it was.
  if (m_pageWidth <= 0 || m_pageHeight <= 0) return;
  if (choice == kZoomPageWidth)
    m_zoom = w / ((1 + 2 * kGap) * m_pageWidth);
  else if (choice == kZoomTwoPages)
    m_zoom = w / ((2 + 3 * kGap) * m_pageWidth);
  else if (choice == kZoomWholePage)
    m_zoom = std::min(h / ((1 + 2 * kGap) * m_pageHeight), w / ((1 + 2 * kGap) * m_pageWidth));
}

void TPrintPreviewForm::ResizePaintBox() {
  const int w = sbPages->ClientWidth(), h = sbPages->ClientHeight();
  // The paint box never gets smaller than the visible area, which leaves room for several small
  // pages. An 816 pixel page at 200% asks for 1697 pixels, and the box scrolls once that exceeds
  // the window.
  pbPages->SetBounds(0, 0, std::max(static_cast<int>((1 + 2 * kGap) * m_pageWidth * m_zoom), w),
                     std::max(static_cast<int>((1 + 2 * kGap) * m_pageHeight * m_zoom), h));
}

void TPrintPreviewForm::OnFormResize(TObject*) {
  if (!tbiZoom || !sbPages) return;
  // A fixed percentage survives resizing; a fitting choice has to be computed again for the new
  // window size.
  if (ZoomValue() < 0) FitZoom(ZoomValue());
  ResizePaintBox();
}

void TPrintPreviewForm::OnPaintPages(TObject*) {
  int pw = static_cast<int>(m_pageWidth * m_zoom), ph = static_cast<int>(m_pageHeight * m_zoom);
  TPrinter& printer = Printer();
  if (printer.HasPrinters() && !printer.Printing()) {
    const bool landscape = printer.DeviceMode().orientation == DMORIENT_LANDSCAPE;
    // The paper size may have its sides the other way round from the printer's orientation. The
    // stored size and the local scaled size are swapped together, so that the pictures rendered
    // below match the cells they are drawn into.
    if ((landscape && m_pageWidth < m_pageHeight) || (!landscape && m_pageHeight < m_pageWidth)) {
      std::swap(m_pageWidth, m_pageHeight);
      std::swap(pw, ph);
    }
  }
  if (pw <= 0 || ph <= 0 || m_pageCount == 0) {
    UpdateNavigation(0);
    return;
  }
  const int gap = static_cast<int>(kGap * std::min(pw, ph)), shadow = static_cast<int>(kShadow * std::min(pw, ph));
  // At least one row and one column, even when a page is larger than the window; the rest is then
  // reached by scrolling.
  const int columns = std::max(1, sbPages->ClientWidth() / (pw + gap));
  const int rows = std::max(1, sbPages->ClientHeight() / (ph + gap));
  const int shown = columns * rows;
  if (shown < m_pageCount) {
    // A negative first page stands for the end. With 10 pages and 4 shown it becomes 9 and is then
    // clamped to 6, so the last four pages show. The same clamp stops Next from running past the
    // end.
    if (m_firstPage < 0) m_firstPage = m_pageCount - 1;
    m_firstPage = std::max(0, std::min(m_firstPage, m_pageCount - shown));
  } else {
    m_firstPage = 0;
  }
  // Must follow the clamping, since the buttons and the page number are derived from the first
  // page.
  UpdateNavigation(shown);
  gfx::DeviceContext& dc = *pbPages->Canvas().Handle();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns && m_firstPage + r * columns + c < m_pageCount; ++c) {
      const int x = (pw + gap) * c + gap, y = (ph + gap) * r + gap;
      dc.FillRect({x, y, x + pw, y + ph}, gfx::LogBrush{gfx::BS_SOLID, 0xFFFFFF});
      // The shadow is two strips, one right of the page and one below it, each shifted by the
      // shadow's width so that it seems to fall to the lower right.
      dc.FillRect({x + pw, y + shadow, x + pw + shadow, y + ph + shadow}, gfx::LogBrush{gfx::BS_SOLID, 0});
      dc.FillRect({x + shadow, y + ph, x + pw + shadow, y + ph + shadow}, gfx::LogBrush{gfx::BS_SOLID, 0});
      const gfx::Bitmap& page = GetPageBitmap(m_firstPage + r * columns + c);
      // The cached picture can differ from the cell by a few pixels, because pictures are kept per
      // whole percent; stretching makes it fill the cell.
      dc.StretchBlt({x, y, x + pw, y + ph}, page, {0, 0, page.Width(), page.Height()});
    }
}

// Pages are counted from 0 here and shown from 1. With 10 pages, 4 shown and the first at 6, the
// sum reaches 10 and Next and Last go off.
void TPrintPreviewForm::UpdateNavigation(int shown) {
  const bool pages = m_pageCount > 0 && shown > 0;
  tbiFirst->SetEnabled(pages && m_firstPage != 0);
  tbiPrevious->SetEnabled(pages && m_firstPage != 0);
  tbiNext->SetEnabled(pages && m_firstPage + shown < m_pageCount);
  tbiLast->SetEnabled(pages && m_firstPage + shown < m_pageCount);
  lblStatus->SetCaption(u"Page " + Decimal(std::max(0, m_firstPage) + 1) + u" of " + Decimal(m_pageCount));
  tbiPage->SetText(Decimal(std::max(0, m_firstPage) + 1));
}

// The reference points into the cache, so use it before asking for another page, which may push
// this one out.
const gfx::Bitmap& TPrintPreviewForm::GetPageBitmap(int page) {
  // Zooms of 0.831 and 0.838 share the key 83, so small changes of a fitted size reuse the
  // picture.
  const int percent = static_cast<int>(m_zoom * 100);
  if (auto entry = m_cacheIndex.find(page); entry != m_cacheIndex.end())
    if (auto found = entry->second->Bitmaps.find(percent); found != entry->second->Bitmaps.end()) return found->second;
  return RenderPage(page);
}

gfx::Bitmap TPrintPreviewForm::DrawAtFullSize(int page) {
  TBitmap bitmap;
  bitmap.SetSize(std::max(1, m_pageWidth), std::max(1, m_pageHeight));
  // The requested size is at least 1 by 1, so a width of 0 means that the bitmap could not be
  // created.
  if (bitmap.Width() == 0) throw std::bad_alloc();
  // The source counts pages from 1, the cache from 0.
  if (m_source) m_source->PrintPage(&bitmap.Canvas(), page + 1);
  ++m_rendered;
  return bitmap.Image();
}

// Draws the page through the source only if its full-size picture is not cached, then derives the
// current zoom from that. Changing the zoom therefore costs a rescale, not another run of the
// page's drawing.
const gfx::Bitmap& TPrintPreviewForm::RenderPage(int page) {
  auto indexed = m_cacheIndex.find(page);
  auto entry = indexed != m_cacheIndex.end() ? indexed->second : m_cache.end();
  if (entry == m_cache.end() || !entry->Bitmaps.count(100)) {
    MakeRoom(std::size_t(m_pageWidth) * m_pageHeight * 4, entry == m_cache.end() ? nullptr : &*entry);
    // Drawn before the entry is inserted, so an exception leaves no empty page in the list or the
    // index.
    gfx::Bitmap full = DrawAtFullSize(page);
    m_cacheBytes += BytesOf(full);
    if (entry == m_cache.end()) {
      entry = m_cache.insert(m_cache.end(), CBitmapPages{page, {}});
      m_cacheIndex[page] = entry;
    }
    entry->Bitmaps[100] = std::move(full);
  }
  const int percent = static_cast<int>(m_zoom * 100);
  if (percent == 100) return entry->Bitmaps[100];
  const unsigned width = std::max(1, static_cast<int>(m_pageWidth * m_zoom));
  const unsigned height = std::max(1, static_cast<int>(m_pageHeight * m_zoom));
  // The page's own entry is passed as the one to keep, since its full-size picture is the source
  // for the scaling below.
  MakeRoom(std::size_t(width) * height * 4, &*entry);
  gfx::Bitmap scaled;
  // Enlarging is a plain stretch; reducing goes through the Hermite filter. A zoom of exactly 1
  // has already returned above.
  if (m_zoom > 1) {
    TBitmap target;
    target.SetSize(width, height);
    const gfx::Bitmap& full = entry->Bitmaps[100];
    target.Canvas().Handle()->StretchBlt({0, 0, int(width), int(height)}, full, {0, 0, full.Width(), full.Height()});
    scaled = target.Image();
  } else {
    Resamplebitmap::Stretch(width, height, rsHermite, 0, entry->Bitmaps[100], scaled);
  }
  m_cacheBytes += BytesOf(scaled);
  return entry->Bitmaps[percent] = std::move(scaled);
}

// The oldest pages go first until the new picture fits under the limit; the page being
// drawn stays.
void TPrintPreviewForm::MakeRoom(std::size_t bytes, const CBitmapPages* keep) {
  while (!m_cache.empty() && m_cacheBytes + bytes > m_cacheLimit) {
    auto oldest = m_cache.begin();
    // The page to keep is moved to the back so that the next oldest can go. If it is the only one
    // left, the loop gives up and the cache may exceed its limit. The index stays valid, as
    // splicing a list does not invalidate its iterators.
    if (&*oldest == keep) {
      if (m_cache.size() == 1) return;
      m_cache.splice(m_cache.end(), m_cache, oldest);
      continue;
    }
    for (const auto& [percent, bitmap] : oldest->Bitmaps) m_cacheBytes -= BytesOf(bitmap);
    // The index holds iterators into the list, so its entry goes together with the page.
    m_cacheIndex.erase(oldest->nPage);
    m_cache.erase(oldest);
  }
}

void TPrintPreviewForm::ClearPageCache() {
  m_cacheIndex.clear();
  m_cache.clear();
  m_cacheBytes = 0;
}

void TPrintPreviewForm::OnPrintClick(TObject*) {
  PrintRequested = true;
  Close();
}

void TPrintPreviewForm::OnPageSetupClick(TObject*) {
  if (!m_source || !m_handler) return;
  m_handler->ShowPageSetup(m_service);
  // The order matters: the printer takes over the setup first, then ReadPages asks for paper size
  // and page count, and the pictures drawn under the old setup are dropped before the repaint.
  m_handler->ApplyPageSetupToPrinter(m_service);
  ReadPages();
  ClearPageCache();
  ResizePaintBox();
  pbPages->Invalidate();
}

void TPrintPreviewForm::OnFirstClick(TObject*) {
  m_firstPage = 0;
  pbPages->Invalidate();
}
void TPrintPreviewForm::OnPreviousClick(TObject*) {
  if (m_firstPage > 0) --m_firstPage;
  pbPages->Invalidate();
}
void TPrintPreviewForm::OnNextClick(TObject*) {
  ++m_firstPage;
  pbPages->Invalidate();
}
void TPrintPreviewForm::OnLastClick(TObject*) {
  // A marker for the last page, resolved when painting, where the number of pages that fit is
  // known.
  m_firstPage = -1;
  pbPages->Invalidate();
}

// Larger percentages stand higher in the list, so zooming in moves up. Zooming out stops at the
// last percentage and does not run on into the fitting entries.
void TPrintPreviewForm::StepZoom(int direction) {
  const int index = tbiZoom->ItemIndex();
  if (direction > 0 && index > 0)
    tbiZoom->SetItemIndex(index - 1);
  else if (direction < 0 && index >= 0 && index < kLastPercentEntry)
    tbiZoom->SetItemIndex(index + 1);
  ApplyZoom();
}

void TPrintPreviewForm::OnZoomInClick(TObject*) { StepZoom(+1); }
void TPrintPreviewForm::OnZoomOutClick(TObject*) { StepZoom(-1); }
void TPrintPreviewForm::OnZoomChange(TObject*) { ApplyZoom(); }

void TPrintPreviewForm::OnFormKeyDown(TObject*, WORD& key, TShiftState) {
  switch (key) {
    case VK_ESCAPE: Close(); break;
    case VK_PRIOR:
    case VK_NEXT: ScrollPages(key == VK_PRIOR ? -sbPages->ClientHeight() : sbPages->ClientHeight()); break;
    case VK_END: OnLastClick(this); break;
    case VK_HOME: OnFirstClick(this); break;
    default: return;
  }
  // Marks the key as used up, so the focused control does not act on it too; other keys have
  // returned untouched.
  key = 0;
}

// Ctrl and the wheel turned towards the user zooms in, away from the user out; the wheel
// alone scrolls the pages.
void TPrintPreviewForm::OnFormMouseWheel(TObject*, TShiftState shift, int delta, TPoint, bool& handled) {
  // Claims every wheel turn, so that no other control scrolls in addition.
  handled = true;
  if (shift & ssCtrl)
    StepZoom(delta <= 0 ? +1 : -1);
  else
    ScrollPages(delta > 0 ? -sbPages->VertScrollBar().Increment : sbPages->VertScrollBar().Increment);
}

// The scroll box's bar moves and keeps its place (nothing moves while all of the pages show).
void TPrintPreviewForm::ScrollPages(int dy) {
  sbPages->SetVertPosition(sbPages->VertScrollBar().Position + dy);
  sbPages->UpdateScrollBars();
}

bool TPrintPreviewForm::CancelHelp(WORD, std::intptr_t, bool& callHelp) {
  callHelp = m_helpAvailable;
  return !m_helpAvailable;
}
