/*
 * Holds two painters: one marks a page-break element with a captioned dotted rule, the other draws
 * over a page the lines where its pages end and the guide of a table resize. The first reads the
 * design mode once in Init and paints only in that mode. The second gets its page size and pen
 * from SetBreakInfo and is switched by SetShowBreaks. Each of its paints with breaks shown
 * rebuilds the break lists from the document, so they follow the content without being told of
 * changes.
 */
#include "editsurface/PageBreakBehavior.h"

#include <algorithm>
#include <cmath>

#include "editsurface/TableResizeGuide.h"
#include "platform/gfx/Graphics.h"
#include "platform/vcl/Forms.h"
#include "platform/webctl/BrowserWindows.h"
#include "webtext/dom/HtmlCollectors.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

namespace editsurface {

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr char16_t kCaption[] = u"Page Break";

// Whole twips per screen pixel, at least one.
int TwipsPerPixel() {
  const int dpi = vcl::Screen ? vcl::Screen->PixelsPerInch() : 96;
  // The division truncates: 96 dots per inch give 15 twips per pixel, 110 give 13. The inner limit
  // prevents a division by zero, the outer one a result of 0 above 1440 dots per inch, by which
  // SetBreakInfo would then divide.
  return std::max(1, kTwipsPerInch / std::max(1, dpi));
}

// Written by hand because the getter returns its value through a pointer, which has to be moved
// into the result variant. The cast relies on Find answering IDispatch with the IPagePainter
// pointer. A caller may pass no result.
HRESULT InvokeGetShowBreaks(IDispatch* self, const DISPPARAMS&, VARIANT* result) {
  VARIANT_BOOL show = VARIANT_FALSE;
  const HRESULT hr = static_cast<IPagePainter*>(self)->GetShowBreaks(&show);
  if (result) {
    platform::VariantInit(result);
    result->vt = VT_BOOL;
    result->boolVal = show;
  }
  return hr;
}

// The break records are not passed late-bound.
HRESULT InvokeRecord(IDispatch*, const DISPPARAMS&, VARIANT*) { return E_NOTIMPL; }

}  // namespace

// Holds only the end row, so no name resolves to a member.
const platform::DispatchMember kPageBreakMembers[] = {{nullptr, 0, nullptr}};

// clang-format off
const platform::DispatchMember kPagePainterMembers[] = {
    {u"SetBreakInfo", 2, InvokeRecord},
    {u"GetBreakInfo", 3, InvokeRecord},
    {u"SetShowBreaks", 4, platform::InvokeMethod<IPagePainter, VARIANT_BOOL, &IPagePainter::SetShowBreaks>},
    {u"GetShowBreaks", 5, InvokeGetShowBreaks},
    {nullptr, 0, nullptr}};
// clang-format on

// ---- TPageBreakBehaviorImpl ----

void* TPageBreakBehaviorImpl::Find(REFIID riid) {
  if (riid == IID_IPageBreakBehavior || riid == IID_IDispatch) return static_cast<IPageBreakBehavior*>(this);
  if (riid == IID_IElementBehavior) return static_cast<IElementBehavior*>(this);
  if (riid == platform::IID_IObjectSafety) return static_cast<platform::IObjectSafety*>(this);
  if (riid == IID_IHTMLPainter) return static_cast<IHTMLPainter*>(this);
  return nullptr;
}

HRESULT TPageBreakBehaviorImpl::Init(IElementBehaviorSite* site) {
  IHTMLElement* element = nullptr;
  if (!site || FAILED(site->GetElement(&element))) element = nullptr;
  m_element = platform::ComPtr<IHTMLElement>::Adopt(element);
  if (m_element) m_connection.Connect(m_element.get(), static_cast<IPageBreakBehavior*>(this));
  // Read once here: a later change of mode does not reach Draw until Init runs again.
  m_designMode = ElementInDesignMode(m_element.get());
  return S_OK;
}

HRESULT TPageBreakBehaviorImpl::Detach() {
  m_connection.Disconnect();
  return S_OK;
}

HRESULT TPageBreakBehaviorImpl::Draw(RECT bounds, RECT, LONG, HDC hdc, void*) {
  if (!m_designMode || !hdc) return S_OK;
  gfx::Graphics graphics(*static_cast<gfx::DeviceContext*>(hdc));
  const gfx::Font font = DialogFont();
  const gfx::RectF size = graphics.MeasureString(kCaption, font, gfx::PointF{0, 0});
  const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  // The outline covers its right and bottom pixels too, so one is taken off each size to stay
  // inside the bounds.
  graphics.DrawRectangle(gfx::Pen(gfx::Color(255, 255, 255), 1.0f),
                         gfx::RectF{float(bounds.left), float(bounds.top), float(width - 1), float(height - 1)});
  const int y = bounds.top + height / 2;
  // Length of the rule on either side, leaving 5 pixels between it and the caption. With a width
  // of 200 and a caption 60 wide it is 65: the rules run from 0 to 65 and from 135 to 200, and the
  // text starts at 70.
  const auto side = static_cast<int>(std::trunc((width - size.Width - 10) * 0.5));
  gfx::Pen rule(gfx::Color(128, 128, 128), 1.0f);
  rule.SetDashStyle(gfx::DashStyle::Dot);
  graphics.DrawLine(rule, float(bounds.left), float(y), float(bounds.left + side), float(y));
  graphics.DrawLine(rule, float(bounds.right - side), float(y), float(bounds.right), float(y));
  graphics.DrawString(kCaption, font,
                      gfx::PointF{float(bounds.left + (width - size.Width) * 0.5), float(y - size.Height * 0.5)},
                      nullptr, gfx::SolidBrush(gfx::Color(0, 0, 0)));
  return S_OK;
}

HRESULT TPageBreakBehaviorImpl::GetPainterInfo(HTML_PAINTER_INFO* info) {
  return FillPainterInfo(info, HTMLPAINTER_TRANSPARENT | HTMLPAINTER_HITTEST, HTMLPAINT_ZORDER_ABOVE_CONTENT);
}

HRESULT TPageBreakBehaviorImpl::HitTestPoint(POINT, BOOL* hit, LONG* partId) {
  if (!hit || !partId) return E_POINTER;
  *hit = TRUE;
  return E_NOTIMPL;
}

// ---- TPagePainterImpl ----

void* TPagePainterImpl::Find(REFIID riid) {
  if (riid == IID_IPagePainter || riid == IID_IDispatch) return static_cast<IPagePainter*>(this);
  if (riid == IID_IElementBehavior) return static_cast<IElementBehavior*>(this);
  if (riid == platform::IID_IObjectSafety) return static_cast<platform::IObjectSafety*>(this);
  if (riid == IID_IHTMLPainter) return static_cast<IHTMLPainter*>(this);
  return nullptr;
}

HRESULT TPagePainterImpl::SetBreakInfo(PAGEBREAKINFO info) {
  const int twipsPerPixel = TwipsPerPixel();
  // The size arrives in twips and is kept in whole pixels: 12240 twips at 15 per pixel become 816.
  // RebuildBreaks compares these members with pixel bounds, so they must stay in pixels. A size
  // below one pixel becomes 0, which means no breaks in that direction.
  m_pageWidth = info.dwWidth / twipsPerPixel;
  m_pageHeight = info.dwHeight / twipsPerPixel;
  m_lineStyle = info.dwLineStyle;
  m_lineColor = info.dwLineColor;
  m_lineWidth = info.dwLineWidth;
  return S_OK;
}

HRESULT TPagePainterImpl::SetShowBreaks(VARIANT_BOOL show) {
  m_showBreaks = show;
  // The lines are drawn only during a paint, so the change has to ask for one to show or vanish.
  InvalidateAll(m_paintSite.get());
  return S_OK;
}

HRESULT TPagePainterImpl::GetBreakInfo(PAGEBREAKINFO* info) {
  if (!info) return E_POINTER;
  *info = PAGEBREAKINFO{m_pageWidth, m_pageHeight, m_lineStyle, m_lineColor, m_lineWidth};
  return S_OK;
}

HRESULT TPagePainterImpl::GetShowBreaks(VARIANT_BOOL* show) {
  if (!show) return E_POINTER;
  *show = m_showBreaks;
  return S_OK;
}

HRESULT TPagePainterImpl::Init(IElementBehaviorSite* site) {
  // The site is the caller's pointer and gets a reference of its own here, unlike the element
  // below, which arrives already counted and is adopted.
  m_site = platform::ComPtr<IElementBehaviorSite>(site);
  m_paintSite = webtext::QueryAs<IHTMLPaintSite>(site, IID_IHTMLPaintSite);
  IHTMLElement* element = nullptr;
  if (!site || FAILED(site->GetElement(&element))) element = nullptr;
  auto held = platform::ComPtr<IHTMLElement>::Adopt(element);
  auto document = DocumentOf(held.get());
  m_element = held;
  m_document = webtext::QueryAs<IHTMLDocument2>(document.get(), IID_IHTMLDocument2);
  m_designMode = document && IsInDesignMode(document.get());
  return S_OK;
}

HRESULT TPagePainterImpl::Detach() {
  // Asks for a repaint when the behaviour goes away. There is no event connection to end, since
  // this painter never makes one.
  InvalidateAll(m_paintSite.get());
  return S_OK;
}

HRESULT TPagePainterImpl::GetPainterInfo(HTML_PAINTER_INFO* info) {
  // No hit testing is requested, unlike for the page-break behaviour above.
  return FillPainterInfo(info, HTMLPAINTER_TRANSPARENT, HTMLPAINT_ZORDER_ABOVE_CONTENT);
}

// Offsets in both lists count from the element's top-left corner. elementTop is the element's
// distance from the page origin.
void TPagePainterImpl::RebuildBreaks(int width, int height, int elementTop) {
  m_vertical.clear();
  m_horizontal.clear();
  // A page narrower or lower than a pixel has no breaks in that direction.
  if (m_pageWidth >= 1)
    for (long long x = m_pageWidth; x < width; x += m_pageWidth) m_vertical.push_back({int(x), false});
  if (m_pageHeight < 1) return;
  std::vector<int> forced;
  if (m_document) {
    CHtmlFindPageBreaks finder;
    // Walks the whole document, and does so on each paint that shows breaks.
    IterateHtmlDoc(m_document.get(), &finder);
    forced = finder.GetPageBreaks();
  }
  // Turns page positions into offsets from the element's top. Breaks above the element become
  // negative and are never picked below.
  for (int& at : forced) at -= elementTop;
  // Each break lies below the one before (a forced break strictly, the page height at
  // least a pixel), so the walk ends at the element's height.
  long long previous = 0;
  for (;;) {
    const long long limit = previous + m_pageHeight;
    // A forced break counts only strictly inside the current page; one exactly at the limit is
    // stored as an ordinary break. The first match in list order wins, so the positions need to be
    // ascending for the nearest to be found.
    const auto found = std::find_if(forced.begin(), forced.end(), [&](int at) { return at > previous && at < limit; });
    const long long next = found != forced.end() ? *found : limit;
    if (next >= height) break;
    m_horizontal.push_back({int(next), found != forced.end()});
    // The next page is measured from this break, forced or not. With pages of 1000, a height of
    // 2600 and a forced break at 1300, the breaks are 1000, 1300 and 2300.
    previous = next;
  }
}

void TPagePainterImpl::DrawBreaks(gfx::DeviceContext& dc, const RECT& bounds) {
  RebuildBreaks(bounds.right - bounds.left, bounds.bottom - bounds.top,
                bounds.top - PageOrigin(m_element.get(), bounds).y);
  for (const PageBreak& b : m_vertical) {
    if (m_designMode && b.forced) continue;
    dc.MoveToEx(bounds.left + b.offset, bounds.top);
    dc.LineTo(bounds.left + b.offset, bounds.bottom);
  }
  for (const PageBreak& b : m_horizontal) {
    // In design mode a forced break gets no line here, as the page-break behaviour paints its own
    // mark in that mode. It has still shifted the breaks after it.
    if (m_designMode && b.forced) continue;
    dc.MoveToEx(bounds.left, bounds.top + b.offset);
    dc.LineTo(bounds.right, bounds.top + b.offset);
  }
}

void TPagePainterImpl::DrawResizeGuide(gfx::DeviceContext& dc, const RECT& bounds) {
  const TableResizeGuide& guide = TableResizeGuide::Current();
  if (!m_document || guide.window == 0) return;
  // The guide is shared state, so a painter draws it only if its own document is shown in the
  // guide's window.
  if (vcl::GetBrowserDocWindowHandle(GetBrowserHWND(m_document.get())) != guide.window) return;
  const POINT origin = PageOrigin(m_element.get(), bounds);
  if (guide.vertical) {
    // The guide's position counts from the page origin, not from the element, while the line spans
    // the element's bounds.
    dc.MoveToEx(origin.x + guide.x, bounds.top);
    dc.LineTo(origin.x + guide.x, bounds.bottom);
  }
  if (guide.horizontal) {
    dc.MoveToEx(bounds.left, origin.y + guide.y);
    dc.LineTo(bounds.right, origin.y + guide.y);
  }
}

HRESULT TPagePainterImpl::Draw(RECT bounds, RECT, LONG, HDC hdc, void*) {
  if (!hdc) return S_OK;
  auto& dc = *static_cast<gfx::DeviceContext*>(hdc);
  // One pen serves the breaks and the guide, so the guide takes the break style too. It is drawn
  // even while breaks are hidden, and the caller's pen is put back at the end.
  const gfx::LogPen previous = dc.SelectPen(gfx::LogPen{m_lineStyle, m_lineWidth, COLORREF(m_lineColor)});
  if (m_showBreaks == VARIANT_TRUE) DrawBreaks(dc, bounds);
  DrawResizeGuide(dc, bounds);
  dc.SelectPen(previous);
  return S_OK;
}

}  // namespace editsurface
