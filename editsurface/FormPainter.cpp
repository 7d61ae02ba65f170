/*
 * Paints the decorations of a form control over its content: type icon, invalid-source icon, name
 * label, outline and quick-fill button. Init picks the icons and connects the element's events;
 * from then on Invoke tracks the hover state and asks for a repaint, and Draw decides afresh what
 * to show. Draw also leaves behind the quick-fill button's rectangle, which Invoke checks against
 * the point last stored by HitTestPoint. The host is asked through the event sink about labels and
 * quick-fill items, and is told of clicks on the button.
 */
#include "editsurface/FormPainter.h"

#include <cmath>

#include "editsurface/SharedResource.h"
#include "platform/gfx/Graphics.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlWalkers.h"

namespace editsurface {

namespace {

// The cast is needed because DISPID is signed and these values have the top bit set, so they
// become negative numbers.
constexpr DISPID kMouseOver = static_cast<DISPID>(0x80010008);
constexpr DISPID kMouseOut = static_cast<DISPID>(0x80010009);
constexpr DISPID kMouseMove = -606;
constexpr DISPID kClick = -600;
// The invalid-source icon of a date field stands left of its calendar icon.
constexpr int kDateIconShift = 20;

// The comparison is exact: "TRUE" or "1" counts as false.
bool IsTrue(IHTMLElement* element, const char16_t* name) { return Attribute(element, name) == u"true"; }

}  // namespace

const platform::DispatchMember kFormPainterMembers[] = {{u"Advise", 1, nullptr}, {nullptr, 0, nullptr}};

TFormPainterImpl::TFormPainterImpl(platform::ServerModule& module, IUnknown* outer) : ServerObject(module, outer) {}

void* TFormPainterImpl::Find(REFIID riid) {
  if (riid == IID_IFormPainter || riid == IID_IDispatch) return static_cast<IFormPainter*>(this);
  if (riid == IID_IElementBehavior) return static_cast<IElementBehavior*>(this);
  if (riid == platform::IID_IObjectSafety) return static_cast<platform::IObjectSafety*>(this);
  if (riid == IID_IHTMLPainter) return static_cast<IHTMLPainter*>(this);
  return nullptr;
}

// A null sink is ignored, so the one set before stays in place.
HRESULT TFormPainterImpl::Advise(IFormPainterEvents* events) {
  if (events) m_events = events;
  return S_OK;
}

HRESULT TFormPainterImpl::Init(IElementBehaviorSite* site) {
  m_site = platform::ComPtr<IElementBehaviorSite>(site);
  m_paintSite = webtext::QueryAs<IHTMLPaintSite>(site, IID_IHTMLPaintSite);
  IHTMLElement* element = nullptr;
  if (!site || FAILED(site->GetElement(&element))) element = nullptr;
  m_element = platform::ComPtr<IHTMLElement>::Adopt(element);
  // Has to follow the assignment of m_element, from whose attributes the icons are chosen.
  PickIcons();
  if (!m_element) return S_OK;
  m_connection.Connect(m_element.get(), static_cast<IFormPainter*>(this));
  m_designMode = ElementInDesignMode(m_element.get());
  return S_OK;
}

// Control kind, data type and quick-fill setting are read here, during Init, and not again while
// painting. Draw and its helpers read the invalid, read-only and disabled attributes each time
// instead, so those changes show at the next paint.
void TFormPainterImpl::PickIcons() {
  CSharedResource& shared = CSharedResource::Instance();
  m_date = false;
  m_typeIcon = m_quickFillIcon = nullptr;
  m_control = Attribute(m_element.get(), u"clv:control");
  if (m_control == u"text" || m_control == u"rotatedtext") {
    // Any data type other than "text", a missing one included, gets the number icon.
    const bool text = Attribute(m_element.get(), u"clv:datatype") == u"text";
    m_typeIcon = shared.GetBitmap(text ? kTextTypeIcon : kNumberTypeIcon);
    const std::u16string quickFill = Attribute(m_element.get(), u"clv:quick-fill");
    if (!quickFill.empty() && quickFill != u"none") m_quickFillIcon = shared.GetBitmap(kQuickFillIcon);
  } else if (m_control == u"formula") {
    m_typeIcon = shared.GetBitmap(kFormulaIcon);
  } else if (m_control == u"richtext") {
    m_typeIcon = shared.GetBitmap(kRichTextIcon);
  } else if (m_control == u"date") {
    m_date = true;
  }
  // Picked whatever the control kind is, since Draw consults just the clv:invalid-datasrc
  // attribute before using it.
  m_invalidIcon = shared.GetBitmap(kInvalidSourceIcon);
}

// Asks for a repaint of the area where decorations may still be showing, then stops the element's
// events.
HRESULT TFormPainterImpl::Detach() {
  InvalidateAll(m_paintSite.get());
  m_connection.Disconnect();
  return S_OK;
}

// Controls of other kinds, such as "dropdown" or "list", count as not editable here and so get no
// outline.
bool TFormPainterImpl::Editable() const {
  const bool kind =
      m_control == u"text" || m_control == u"rotatedtext" || m_control == u"richtext" || m_control == u"date";
  return kind && !IsTrue(m_element.get(), u"clv:read-only") && !IsTrue(m_element.get(), u"clv:disabled");
}

// The host's wish to show all labels wins. Failing that, the label appears just on the control
// that is the document's selected item. The flag starts as false so that without a sink the second
// rule applies.
bool TFormPainterImpl::ShowLabel(IDispatch* document) {
  VARIANT_BOOL all = VARIANT_FALSE;
  if (m_events) m_events->OnShowAllLabels(&all);
  if (all == VARIANT_TRUE) return true;
  if (!document) return false;
  IHTMLElement* selected = nullptr;
  GetSelectedItem(document, &selected, nullptr);
  auto held = platform::ComPtr<IHTMLElement>::Adopt(selected);
  return held && webtext::SameObject(held.get(), m_element.get());
}

// Later parts cover earlier ones, the quick-fill button lying on top. The icons keep one pixel
// from the right and bottom edges. For a date field with bounds.right at 200 and a 16 pixel wide
// invalid icon, the icon starts at 200 - 16 - 1 - 20 = 163.
HRESULT TFormPainterImpl::Draw(RECT bounds, RECT, LONG, HDC hdc, void*) {
  if (!hdc || !m_element) return S_OK;
  auto& dc = *static_cast<gfx::DeviceContext*>(hdc);
  const bool invalid = IsTrue(m_element.get(), u"clv:invalid-datasrc");
  auto document = DocumentOf(m_element.get());
  const bool label = ShowLabel(document.get());
  // The bounds are the control's own box, which stays where it is while its text scrolls:
  // the outline and the quick-fill button are drawn on the box, not on the scrolled text.
  LONG clientWidth = 0;
  if (auto element2 = webtext::QueryAs<IHTMLElement2>(m_element.get(), IID_IHTMLElement2))
    element2->get_clientWidth(&clientWidth);
  if (m_designMode && m_typeIcon)
    DrawPicture(dc, bounds.right - m_typeIcon->Width() - 1, bounds.bottom - m_typeIcon->Height() - 1, *m_typeIcon);
  if (invalid) {
    const int shift = m_date ? kDateIconShift : 0;
    DrawPicture(dc, bounds.right - m_invalidIcon->Width() - 1 - shift, bounds.bottom - m_invalidIcon->Height() - 1,
                *m_invalidIcon);
  }
  if ((m_designMode && m_hover) || label) DrawLabel(dc, bounds);
  // Outlined stands last because it searches the document for the caret; the cheaper tests before
  // it often spare that search.
  if (!m_designMode && Editable() && !invalid && Outlined(document.get())) DrawOutline(dc, bounds, clientWidth);
  // Called on every paint, also when no button is due, because it is what clears the old click
  // rectangle.
  DrawQuickFill(dc, bounds, clientWidth);
  return S_OK;
}

// The box is sized from the measured text and set against the right edge. With bounds.right at 300
// and a text 60.4 wide and 13.2 high, left is trunc(234.6) = 234, the width 65 and the height 16,
// while the text starts at 237.6. Truncating gives the frame whole pixel positions.
void TFormPainterImpl::DrawLabel(gfx::DeviceContext& dc, const RECT& bounds) {
  const std::u16string name = Attribute(m_element.get(), u"clv:controlname");
  gfx::Graphics graphics(dc);
  const gfx::Font font = DialogFont();
  const gfx::RectF size = graphics.MeasureString(name, font, gfx::PointF{0, 0});
  const float right = static_cast<float>(bounds.right);
  const auto left = static_cast<int>(std::trunc(right - (size.Width + 5)));
  const auto width = static_cast<int>(std::trunc(size.Width + 5));
  const auto height = static_cast<int>(std::trunc(size.Height + 3));
  const gfx::RectF box{float(left), float(bounds.top + 1), float(width), float(height)};
  graphics.FillRectangle(gfx::SolidBrush(gfx::Color::FromCOLORREF(vcl::ColorToRGB(vcl::clWhite))), box);
  graphics.DrawRectangle(gfx::Pen(gfx::Color(0, 0, 0), 1.0f), box);
  graphics.DrawString(name, font, gfx::PointF{right - (size.Width + 2), float(bounds.top + 2)}, nullptr,
                      gfx::SolidBrush(gfx::Color(0, 0, 0)));
}

// Climbs from the selected element through its ancestors, collecting form controls, and returns
// entry 0 of what was found. The result is empty when there is no selection or no control around
// it.
platform::ComPtr<IHTMLElement> TFormPainterImpl::ControlWithSelection(IDispatch* document) {
  auto start = document ? GetSelectedElementOrParent(document) : platform::ComPtr<IHTMLElement>();
  if (!start) return {};
  CHtmlElemFindCLVControls controls;
  IterateHtmlDocUp(start.get(), &controls);
  if (controls.GetNumberOfElements() == 0) return {};
  IHTMLElement* first = nullptr;
  controls.GetElement(&first, 0);
  return platform::ComPtr<IHTMLElement>::Adopt(first);
}

// One outline shows where the keys go: on the control that holds the caret, whichever
// control the pointer is over; only while no control holds it does the pointer's control
// show one.
bool TFormPainterImpl::Outlined(IDispatch* document) {
  // With the caret in control A and the pointer over control B, A answers true and B false,
  // although B has m_hover set.
  const platform::ComPtr<IHTMLElement> caret = ControlWithSelection(document);
  return caret ? webtext::SameObject(caret.get(), m_element.get()) : m_hover;
}

// The null brush keeps the rectangle from filling over the control's text. The previous pen and
// brush are put back because the device context belongs to the caller. The right edge follows the
// client width, which leaves out a vertical scroll bar.
void TFormPainterImpl::DrawOutline(gfx::DeviceContext& dc, const RECT& bounds, LONG clientWidth) {
  const gfx::LogBrush oldBrush = dc.SelectBrush(gfx::LogBrush{gfx::BS_NULL, 0, 0});
  const gfx::LogPen oldPen = dc.SelectPen(gfx::LogPen{gfx::PS_SOLID, 0, 0});
  dc.Rectangle(bounds.left, bounds.top, bounds.left + clientWidth, bounds.bottom);
  dc.SelectPen(oldPen);
  dc.SelectBrush(oldBrush);
}

// The host is asked last, after the local conditions hold. Without a sink hasItems stays false and
// no button is shown.
bool TFormPainterImpl::QuickFillShown() {
  if (m_designMode || !m_hover || !m_quickFillIcon) return false;
  if (IsTrue(m_element.get(), u"clv:read-only") || IsTrue(m_element.get(), u"clv:disabled")) return false;
  VARIANT_BOOL hasItems = VARIANT_FALSE;
  auto dispatch = webtext::QueryAs<IDispatch>(m_element.get(), IID_IDispatch);
  if (m_events && dispatch) m_events->OnQuickFillHasItems(dispatch.get(), &hasItems);
  return hasItems == VARIANT_TRUE;
}

void TFormPainterImpl::DrawQuickFill(gfx::DeviceContext& dc, const RECT& bounds, LONG clientWidth) {
  // Only a button this paint draws takes clicks.
  m_quickFillRect = RECT{0, 0, 0, 0};
  if (!QuickFillShown()) return;
  const int width = m_quickFillIcon->Width(), height = m_quickFillIcon->Height();
  // Both offsets count from the box's corner, 3 pixels in from the right and bottom. A client
  // width of 150, a height of 22 and a 16 by 16 icon give dx = 131 and dy = 3, so the stored
  // rectangle is {131, 3, 147, 19}.
  const LONG dx = clientWidth - width - 3, dy = (bounds.bottom - bounds.top) - height - 3;
  DrawPicture(dc, bounds.left + dx, bounds.top + dy, *m_quickFillIcon);
  m_quickFillRect = RECT{dx, dy, dx + width, dy + height};
}

HRESULT TFormPainterImpl::GetPainterInfo(HTML_PAINTER_INFO* info) {
  return FillPainterInfo(info, HTMLPAINTER_TRANSPARENT | HTMLPAINTER_HITTEST, HTMLPAINT_ZORDER_ABOVE_CONTENT);
}

HRESULT TFormPainterImpl::HitTestPoint(POINT point, BOOL* hit, LONG* partId) {
  if (!hit || !partId) return E_POINTER;
  *hit = TRUE;
  // Kept for Invoke, which does not read a position from the event itself.
  m_lastHit = point;
  return E_NOTIMPL;
}

void TFormPainterImpl::ReportQuickFillClick() {
  auto dispatch = webtext::QueryAs<IDispatch>(m_element.get(), IID_IDispatch);
  if (m_events && dispatch) m_events->OnQuickFillClick(dispatch.get());
}

HRESULT TFormPainterImpl::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  // When the last paint drew no button, the rectangle is empty and this is false, so a click there
  // is not reported.
  const bool onButton = !m_designMode && m_quickFillIcon && InHalfOpen(m_quickFillRect, m_lastHit);
  switch (id) {
    case kMouseOver:
    case kMouseOut:
      // The hover flag feeds the label, the outline and the quick-fill button, hence the repaint
      // on entering as well as on leaving.
      m_hover = id == kMouseOver;
      InvalidateAll(m_paintSite.get());
      break;
    case kMouseMove:
      if (onButton && vcl::Screen && vcl::Screen->Cursor() != vcl::crArrow) vcl::Screen->SetCursor(vcl::crArrow);
      break;
    case kClick:
      if (onButton) ReportQuickFillClick();
      break;
    default: break;
  }
  return S_OK;
}

}  // namespace editsurface
