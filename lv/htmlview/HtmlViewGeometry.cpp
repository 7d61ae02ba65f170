// The geometry of an HTML view: the browser as wide as the zoomed page inside its panel,
// the view's own scroll bars, the wheel, the zoom, the caret kept in view and the idle
// size check.

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/document/Document.h"
#include "groundwork/MathUtil.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/services/PrinterPaper.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlStyle.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;

namespace {

constexpr int kBarMaximum = 1000;
constexpr int kMinZoom = 10, kMaxZoom = 400;
constexpr int kWheelNotch = 120;
constexpr int kWheelLine = 19;  // page pixels: a line of the page's 16 px text
constexpr int kAutoScrollStep = 10;
constexpr int kCaretMargin = 10;
// The zoom command's value in the command router.

struct TPage {
  ComPtr<IHTMLDocument2> document;
  ComPtr<IHTMLElement2> body;
};

TPage PageOf(ComPtr<IHTMLDocument2> document) {
  IHTMLElement* body = nullptr;
  if (!document || FAILED(document->get_body(&body)) || !body) return {};
  auto held = ComPtr<IHTMLElement>::Adopt(body);
  return {std::move(document), webtext::QueryAs<IHTMLElement2>(body, IID_IHTMLElement2)};
}

LONG Read(IHTMLElement2* element, HRESULT (IHTMLElement2::*getter)(LONG*)) {
  LONG value = 0;
  if (element) (element->*getter)(&value);
  return value;
}

int FrameCount(IHTMLDocument2* document) {
  IHTMLFramesCollection2* frames = nullptr;
  if (FAILED(document->get_frames(&frames)) || !frames) return 0;
  auto held = ComPtr<IHTMLFramesCollection2>::Adopt(frames);
  LONG count = 0;
  return SUCCEEDED(frames->get_length(&count)) ? count : 0;
}

// Page size, position, maximum (in this order), then the changes that follow the page.
void SetBar(vcl::TScrollBar& bar, int pageSize, int position) {
  bar.SetParams(0, 0, kBarMaximum);
  bar.SetPageSize(std::clamp(pageSize, 0, kBarMaximum));
  bar.SetPosition(std::clamp(position, 0, kBarMaximum - bar.PageSize()));
  bar.SetLargeChange(bar.PageSize());
  bar.SetSmallChange(static_cast<int>(kBarMaximum * 0.05));
}

int RequestedPosition(const vcl::TScrollBar& bar, int position) {
  const int requested = position == -1 ? bar.Position() : position;
  return std::clamp(requested, 0, bar.Max() - bar.PageSize());
}

ComPtr<IHTMLStyle> BodyRuntimeStyle(IHTMLDocument2* document) {
  IHTMLStyle* style = nullptr;
  if (GetBodyRuntimeStyle(document, &style) != S_OK || !style) return {};
  return ComPtr<IHTMLStyle>::Adopt(style);
}

// An MDI child behind another child that is active and maximised: nothing of it shows.
bool CoveredInFrame(const vcl::TCustomForm& form) {
  const vcl::TCustomForm* frame = form.FormStyle() == vcl::fsMDIChild ? vcl::Application->MainForm() : nullptr;
  const vcl::TCustomForm* active = frame ? frame->ActiveMDIChild() : nullptr;
  return active && active != &form && active->Visible() && active->WindowState() == vcl::wsMaximized;
}

}  // namespace

int THtmlView::GetViewHeight() { return pnlBrowser->ClientHeight(); }
int THtmlView::GetViewWidth() { return pnlBrowser->ClientWidth(); }

void THtmlView::UpdateScrollBars(bool force) {
  const TPage page = PageOf(Document());
  if (!page.body) return;
  const double zoom = m_zoomPercent / 100.0;
  const LONG width = Read(page.body.get(), &IHTMLElement2::get_scrollWidth);
  if (force || width != m_lastDocumentWidth)
    wbBrowser->SetWidth(static_cast<int>(std::max<double>(m_pageContent.first, width) * zoom));
  UpdateHorizontalBar();
  wbBrowser->SetHeight(GetViewHeight());
  UpdateVerticalBar(page.document.get(), page.body.get(), zoom);
}

void THtmlView::UpdateScrollBarsWhenShown() {
  if (m_painted) return UpdateScrollBars(true);
  m_scrollBarsPending = true;
}

void THtmlView::OnBrowserPaint() {
  m_painted = true;
  if (std::exchange(m_scrollBarsPending, false)) UpdateScrollBars(true);
}

void THtmlView::UpdateHorizontalBar() {
  const int browserWidth = wbBrowser->Width();
  if (browserWidth == 0 || GetViewWidth() >= browserWidth) {
    scbHorz->SetEnabled(false);
    pnlScrollBars->SetVisible(false);
    wbBrowser->SetLeft(0);
    return;
  }
  scbHorz->SetEnabled(true);
  pnlScrollBars->SetVisible(true);
  SetBar(*scbHorz, static_cast<int>(static_cast<long long>(GetViewWidth()) * kBarMaximum / browserWidth),
         static_cast<int>(-static_cast<double>(wbBrowser->Left()) / browserWidth * kBarMaximum + 0.5));
  scbHorz->SetWidth(pnlScrollBars->ClientWidth() - (scbVert->Visible() ? scbVert->Width() : 0));
}

void THtmlView::UpdateVerticalBar(IHTMLDocument2* document, IHTMLElement2* body, double zoom) {
  const int height = static_cast<int>(Read(body, &IHTMLElement2::get_scrollHeight) * zoom);
  const int top = static_cast<int>(Read(body, &IHTMLElement2::get_scrollTop) * zoom);
  if (height != 0 && GetViewHeight() < height) {
    scbVert->SetVisible(true);
    scbVert->SetEnabled(true);
    SetBar(*scbVert, static_cast<int>(static_cast<long long>(GetViewHeight()) * kBarMaximum / height),
           static_cast<int>(static_cast<double>(top) / height * kBarMaximum + 0.5));
    return;
  }
  scbVert->SetEnabled(false);
  if (FrameCount(document) > 0) scbVert->SetVisible(false);
}

void THtmlView::OnScroll(vcl::TScrollBar* bar, int position) {
  auto document = Document();
  auto document3 = webtext::QueryAs<IHTMLDocument3>(document.get(), IID_IHTMLDocument3);
  if (!PageOf(document).body || !document3) return;
  if (bar == scbHorz) {
    if (!scbHorz->Enabled()) {
      wbBrowser->SetLeft(0);
      return;
    }
    scbHorz->SetPosition(RequestedPosition(*scbHorz, position));
    int left = static_cast<int>(-static_cast<long long>(scbHorz->Position()) * wbBrowser->Width() / scbHorz->Max());
    // A page more than a thousand views wide has a page size of 0 thousandths: its last
    // position still shows the page's right end, never the empty room past it.
    if (scbHorz->PageSize() == 0) left = std::max(left, std::min(0, GetViewWidth() - wbBrowser->Width()));
    wbBrowser->SetLeft(left);
  } else if (bar == scbVert) {
    ScrollVertically(document.get(), scbVert->Enabled() ? RequestedPosition(*scbVert, position) : -1);
  }
}

THtmlView::TPageScroll THtmlView::ReadPageScroll(IHTMLDocument2* document) {
  THtmlView::TPageScroll scroll;
  scroll.body = PageOf(ComPtr<IHTMLDocument2>(document)).body;
  auto document3 = webtext::QueryAs<IHTMLDocument3>(document, IID_IHTMLDocument3);
  IHTMLElement* root = nullptr;
  if (!scroll.body || !document3 || FAILED(document3->get_documentElement(&root)) || !root) return {};
  auto rootHeld = ComPtr<IHTMLElement>::Adopt(root);
  scroll.root = webtext::QueryAs<IHTMLElement2>(root, IID_IHTMLElement2);
  if (!scroll.root) return {};
  const LONG height = Read(scroll.body.get(), &IHTMLElement2::get_scrollHeight);
  LONG client = Read(scroll.body.get(), &IHTMLElement2::get_clientHeight);
  if (height == client) client = Read(scroll.root.get(), &IHTMLElement2::get_clientHeight);
  scroll.scrollable = height - client;
  scroll.top = Read(scroll.body.get(), &IHTMLElement2::get_scrollTop);
  return scroll;
}

// A position of -1 (the bar is disabled) puts the page at its top.
void THtmlView::ScrollVertically(IHTMLDocument2* document, int position) {
  const TPageScroll scroll = ReadPageScroll(document);
  if (!scroll.root) return;
  LONG top = 0;
  if (position >= 0) {
    scbVert->SetPosition(position);
    const int range = scbVert->Max() - scbVert->PageSize();
    top = range > 0 ? static_cast<LONG>(Round(static_cast<double>(scroll.scrollable) / range * position, 0)) : 0;
  }
  PutPageTop(scroll, top);
}

void THtmlView::PutPageTop(const TPageScroll& scroll, LONG top) {
  scroll.root->put_scrollTop(top);
  scroll.body->put_scrollTop(top);
  // The page's own scrolling repaints it; scrolling it from outside does not.
  InvalidateDocumentRect(nullptr);
}

void THtmlView::InvalidateDocumentRect(const vcl::TRect* rect) {
  wbBrowser->InvalidateArea(rect ? *rect : wbBrowser->ClientRect());
  wbBrowser->Update();
}

// Each whole notch of the wheel scrolls the page by kWheelScrollLines lines of its text, as
// a list scrolls by its rows, however long the page; the bar follows.
void THtmlView::OnFormMouseWheel(vcl::TShiftState shift, int wheelDelta, bool& handled) {
  if (shift & vcl::ssCtrl) {
    handled = true;
    return;
  }
  if (!scbVert->Enabled()) return;
  auto document = Document();
  const TPageScroll scroll = ReadPageScroll(document.get());
  if (!scroll.root) return;
  const LONG by = -static_cast<LONG>(wheelDelta / kWheelNotch) * vcl::kWheelScrollLines * kWheelLine;
  const LONG top = std::clamp<LONG>(scroll.top + by, 0, std::max<LONG>(scroll.scrollable, 0));
  const int range = scbVert->Max() - scbVert->PageSize();
  scbVert->SetPosition(
      scroll.scrollable > 0 ? static_cast<int>(Round(static_cast<double>(top) * range / scroll.scrollable, 0)) : 0);
  PutPageTop(scroll, top);
  handled = true;
}

// A page that does not show (another view is maximised in front of it) keeps its layout
// dirty: the frame realigns every child each time a view's toolbars come or go, and a long
// page laid out again for each would cost more than the view being opened. It is laid out
// at its size when it shows again (OnActivate).
void THtmlView::OnFormResize() {
  if (m_closing) return;
  m_resizePending = CoveredInFrame(*GetHostForm());
  if (m_resizePending) return;
  // Not yet painted: the first paint lays the frame out at the size the view has then.
  if (m_scrollBarsPending && m_zoomSetting != kZoomFitWidth && m_zoomSetting != kZoomFitPage) return;
  if (m_zoomSetting == kZoomFitWidth || m_zoomSetting == kZoomFitPage)
    SetZoom(m_zoomSetting);
  else
    UpdateScrollBars(false);
}

// The zoom the body's runtime style holds ("150%"); 100 without one or for one that is not
// a positive number.
int THtmlView::CurrentBodyZoom(IHTMLDocument2* document) {
  auto style = BodyRuntimeStyle(document);
  if (!style) return 100;
  ATL::CComBSTR name(u"zoom");
  VARIANT value{};
  if (FAILED(style->getAttribute(name, 0, &value))) return 100;
  int zoom = 100;
  if (value.vt == VT_BSTR && value.bstrVal && platform::SysStringLen(value.bstrVal) > 0) {
    std::u16string text(value.bstrVal, platform::SysStringLen(value.bstrVal) - 1);
    zoom = static_cast<int>(std::strtod(platform::ToUtf8(text).c_str(), nullptr));
  }
  platform::VariantClear(&value);
  return zoom > 0 ? zoom : 100;
}

int THtmlView::FitZoom(int setting, IHTMLElement2* body, int current) {
  const int unzoomed = wbBrowser->Width() * 100 / current;
  const int usable = ClientWidth() - scbVert->Width();
  if (unzoomed == 0) return current;
  int zoom = usable * 100 / unzoomed;
  if (setting == kZoomFitPage) {
    const int height = ClientHeight() - (pnlScrollBars->Visible() ? pnlScrollBars->Height() : 0);
    const LONG page = Read(body, &IHTMLElement2::get_scrollHeight);
    if (page == 0) return current;
    zoom = std::min<int>(zoom, static_cast<int>(height * 100LL / page));
  }
  return std::max(std::min(zoom, kMaxZoom), kMinZoom);
}

void THtmlView::SetZoom(int setting) {
  m_zoomSetting = setting;
  const TPage page = PageOf(Document());
  if (page.document) {
    const int current = CurrentBodyZoom(page.document.get());
    int zoom = setting;
    if (setting == kZoomFitWidth || setting == kZoomFitPage)
      zoom = FitZoom(setting, page.body.get(), current);
    else if (setting <= 0)
      zoom = 100;
    auto style = BodyRuntimeStyle(page.document.get());
    if (page.body && style) {
      const LONG width = Read(page.body.get(), &IHTMLElement2::get_scrollWidth);
      ATL::CComBSTR name(u"zoom"), text(platform::FromUtf8(std::to_string(zoom) + "%").c_str());
      VARIANT value{};
      value.vt = VT_BSTR;
      value.bstrVal = text.m_str;
      style->setAttribute(name, value, 0);
      wbBrowser->SetWidth(static_cast<int>(width * zoom * 0.01));
      m_zoomPercent = zoom;
      CEventHandler::Instance().SetValue(cmd::kZoomPercent, zoom);
    }
  }
  UpdateScrollBars(true);
  OnScroll(scbHorz, -1);
  OnScroll(scbVert, -1);
  InvalidateDocumentRect(nullptr);
}

void THtmlView::EnsureCaretVisible() {
  if (!m_caretMoved) return;
  if (ScrollCaretIntoView() || IsScrollOutOfSync()) UpdateScrollBars(false);
  m_caretMoved = false;
}

// The caret's x with no width, or a selected element's x and width; false with neither.
bool THtmlView::SelectionExtent(int& x, int& width) {
  IHTMLElement* element = nullptr;
  IHTMLTxtRange* range = nullptr;
  QuerySelection(&element, &range);
  auto heldElement = ComPtr<IHTMLElement>::Adopt(element);
  auto heldRange = ComPtr<IHTMLTxtRange>::Adopt(range);
  int y = 0, height = 0;
  if (range) return GetCaretPosition(Document().get(), &x, &y);
  if (!element) return false;
  GetElementPosition(element, &x, &y);
  return SUCCEEDED(GetElementSize(element, &width, &height));
}

// Horizontally only: the caret, or the selected element's right end, comes 10 pixels
// inside the view.
bool THtmlView::ScrollCaretIntoView() {
  int x = 0, width = 0;
  if (!SelectionExtent(x, width)) return false;
  const int view = GetViewWidth();
  const int left = wbBrowser->Left();
  int target = left;
  if (x + width >= view - left - kCaretMargin)
    target = view - x - width - kCaretMargin;
  else if (x <= kCaretMargin - left)
    target = kCaretMargin - x;
  if (target == left) return false;
  wbBrowser->SetLeft(target);
  return true;
}

bool THtmlView::IsScrollOutOfSync() {
  const ComPtr<IHTMLElement2> body = PageOf(Document()).body;
  LONG height = 0, client = 0, top = 0;
  if (!body || FAILED(body->get_scrollHeight(&height)) || FAILED(body->get_clientHeight(&client)) ||
      FAILED(body->get_scrollTop(&top)))
    return false;
  const int range = scbVert->Max() - scbVert->PageSize();
  const double bar = range == 0 ? 1 : static_cast<double>(scbVert->Position()) / range;
  const double pageFraction = height == client ? 1 : static_cast<double>(top) / (height - client);
  return !IsDoubleEqual(bar, pageFraction);
}

void THtmlView::AutoScrollStep() {
  if (m_autoScrollX < 0) OnScroll(scbHorz, std::max(scbHorz->Position() + m_autoScrollX * kAutoScrollStep, 0));
  if (m_autoScrollX > 0) OnScroll(scbHorz, scbHorz->Position() + m_autoScrollX * kAutoScrollStep);
  if (m_autoScrollY < 0) OnScroll(scbVert, std::max(scbVert->Position() + m_autoScrollY * kAutoScrollStep, 0));
  if (m_autoScrollY > 0) OnScroll(scbVert, scbVert->Position() + m_autoScrollY * kAutoScrollStep);
}

void THtmlView::OnUpdateCommands() {
  const TPage page = PageOf(Document());
  // A page waiting for its first paint is not laid out for the bars' sake.
  if (page.body && m_scrollSyncSuspended == 0 && !m_scrollBarsPending) {
    const int width = Read(page.body.get(), &IHTMLElement2::get_scrollWidth);
    const int height = Read(page.body.get(), &IHTMLElement2::get_scrollHeight);
    if (width != m_lastDocumentWidth || height != m_lastDocumentHeight) UpdateScrollBars(false);
    m_lastDocumentWidth = width;
    m_lastDocumentHeight = height;
  }
  if (page.document) FixUpSelection(page.document.get());
  EnsureCaretVisible();
  m_listRepaint = false;
}

void THtmlView::ReadPageContentSize() {
  const CPageSetup* setup = GetDocument() ? GetDocument()->GetPageSetup() : nullptr;
  if (!setup) {
    m_pageContent = {Width(), Height()};
    return;
  }
  try {
    m_pageContent = GetPageContentPixels(*setup);
  } catch (const std::exception&) {
    m_pageContent = {Width(), Height()};
  }
}

void THtmlView::OnPageSetupNotify(CPageSetup*, int, std::intptr_t) {
  ReadPageContentSize();
  UpdatePagePainter();
  wbBrowser->SetWidth(static_cast<int>(m_pageContent.first * m_zoomPercent * 0.01));
  UpdateScrollBars(true);
}
