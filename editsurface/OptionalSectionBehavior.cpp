/*
 * Paints a collapsible section of a page and turns mouse events on it into a collapse or an
 * expansion. Init stores the element and its paint site and connects the object to the element's
 * events, which arrive through Invoke. Draw reads the state, icon and border widths afresh from
 * the page and hands over to a drawing method that also records the click rectangle. HitTestPoint
 * records the last tested point, and Invoke compares it with that rectangle, so both are kept in
 * the paint site's global coordinates. Mouse moves change the hover flag and invalidate; the
 * drawing itself waits for the next paint.
 */
#include "editsurface/OptionalSectionBehavior.h"

#include <cmath>
#include <string_view>

#include "editsurface/SharedResource.h"
#include "groundwork/UnitConvert.h"
#include "platform/base/ComBSTR.h"
#include "platform/gfx/Graphics.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "webtext/dom/HtmlConversions.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"

namespace editsurface {

namespace {

// Invoke switches on these event identifiers. The cast is needed because a hexadecimal literal
// this large is unsigned while DISPID is signed.
constexpr DISPID kMouseOut = static_cast<DISPID>(0x80010009);
constexpr DISPID kMouseMove = -606;
constexpr DISPID kClick = -600;
constexpr COLORREF kBorderColor = 0x808080;
// White serves twice: as the text background when no style can be read, and as the default handed
// to the colour conversion.
constexpr COLORREF kNoBackground = 0xFFFFFF;
// The minus box's pens: black, a little transparent.
constexpr gfx::Color kMarkerInk(208, 0, 0, 0);

// "clv:opt-section-icon" values in the order of the pictures after the default one.
constexpr std::u16string_view kIconNames[] = {u"help", u"edit", u"table", u"check", u"calc", u"graph", u"warning"};

// A border width of the inline style in whole pixels (a fraction counts as a pixel); 0
// when the value is not a text.
int WholePixels(IHTMLStyle* style, const char16_t* property, CUnitConvert::CMeasurementUnits unit) {
  VARIANT value;
  platform::VariantInit(&value);
  int pixels = 0;
  // The width is rounded up, so a text that converts to 1.25 pixels gives 2 and a thin border
  // never counts as none.
  if (SUCCEEDED(style->getAttribute(ATL::CComBSTR(property), 0, &value)) && value.vt == VT_BSTR && value.bstrVal)
    pixels = static_cast<int>(std::ceil(ConvertHTMLLengthUnit(value.bstrVal, unit)));
  // Cleared on every path, since a value of another type than a text may have been returned too.
  platform::VariantClear(&value);
  return pixels;
}

}  // namespace

// The row with the null name ends the table, which is handed on without a row count.
const platform::DispatchMember kOptionalSectionMembers[] = {
    {u"SetCollapsedByDefault", 2, nullptr}, {u"SetAlwaysShowBorderInDesign", 3, nullptr}, {nullptr, 0, nullptr}};

TOptionalSectionBehaviorImpl::TOptionalSectionBehaviorImpl(platform::ServerModule& module, IUnknown* outer)
    : ServerObject(module, outer) {
  CSharedResource& shared = CSharedResource::Instance();
  m_icons[0] = shared.GetBitmap(kDefaultSectionIcon);
  // Slots 1 to 7 take consecutive resources starting at kFirstSectionIcon. Their order has to
  // match kIconNames, because Icon finds a picture by its name's position.
  for (int i = 1; i < 8; ++i) m_icons[i] = shared.GetBitmap(kFirstSectionIcon + i - 1);
}

void* TOptionalSectionBehaviorImpl::Find(REFIID riid) {
  // IDispatch gets the same pointer as IOptionalSectionBehavior, which is also the one Init
  // connects as event sink. The casts matter: with several bases each interface has its own
  // address inside the object.
  if (riid == IID_IOptionalSectionBehavior || riid == IID_IDispatch)
    return static_cast<IOptionalSectionBehavior*>(this);
  if (riid == IID_IElementBehavior) return static_cast<IElementBehavior*>(this);
  if (riid == platform::IID_IObjectSafety) return static_cast<platform::IObjectSafety*>(this);
  if (riid == IID_IHTMLPainter) return static_cast<IHTMLPainter*>(this);
  return nullptr;
}

HRESULT TOptionalSectionBehaviorImpl::SetCollapsedByDefault(VARIANT_BOOL collapsed) {
  m_collapsedByDefault = collapsed;
  return S_OK;
}

// Takes effect at the next paint; nothing is invalidated here.
HRESULT TOptionalSectionBehaviorImpl::SetAlwaysShowBorderInDesign(VARIANT_BOOL show) {
  m_alwaysShowBorderInDesign = show;
  return S_OK;
}

HRESULT TOptionalSectionBehaviorImpl::Init(IElementBehaviorSite* site) {
  m_paintSite = webtext::QueryAs<IHTMLPaintSite>(site, IID_IHTMLPaintSite);
  IHTMLElement* element = nullptr;
  // A failed GetElement is treated as no element. Init still succeeds, and Draw then paints
  // nothing.
  if (!site || FAILED(site->GetElement(&element))) element = nullptr;
  // GetElement returns a counted reference, so the pointer adopts it instead of adding another.
  m_element = platform::ComPtr<IHTMLElement>::Adopt(element);
  if (m_element) m_connection.Connect(m_element.get(), static_cast<IOptionalSectionBehavior*>(this));
  return S_OK;
}

HRESULT TOptionalSectionBehaviorImpl::Detach() {
  m_connection.Disconnect();
  return S_OK;
}

// Design mode is tested first, so the collapsed state is asked for only while the form is being
// filled out. If the document or its mode cannot be read the result is kNone, for which Draw
// paints nothing.
TSectionState TOptionalSectionBehaviorImpl::State() const {
  auto document = webtext::QueryAs<IHTMLDocument2>(DocumentOf(m_element.get()).get(), IID_IHTMLDocument2);
  if (!document) return TSectionState::kNone;
  ATL::CComBSTR mode;
  if (FAILED(document->get_designMode(&mode.m_str))) return TSectionState::kNone;
  if (std::u16string_view(mode.m_str ? mode.m_str : u"", mode.Length()) == u"On") return TSectionState::kDesign;
  return IsOptSectionCollapsed(m_element.get()) ? TSectionState::kCollapsed : TSectionState::kExpanded;
}

vcl::TBitmap* TOptionalSectionBehaviorImpl::Icon() const {
  const std::u16string name = Attribute(m_element.get(), u"clv:opt-section-icon");
  for (size_t i = 0; i < std::size(kIconNames); ++i)
    if (name == kIconNames[i]) return m_icons[i + 1];
  return m_icons[0];
}

TOptionalSectionBehaviorImpl::Borders TOptionalSectionBehaviorImpl::BorderWidths() const {
  Borders borders;
  IHTMLStyle* style = nullptr;
  if (!m_element || FAILED(m_element->get_style(&style)) || !style) return borders;
  auto held = platform::ComPtr<IHTMLStyle>::Adopt(style);
  // Left and right convert with the horizontal resolution, bottom with the vertical one. Widths
  // stay 0 when the style cannot be read.
  borders.left = WholePixels(held.get(), u"borderLeftWidth", CUnitConvert::PixelsX);
  borders.right = WholePixels(held.get(), u"borderRightWidth", CUnitConvert::PixelsX);
  borders.bottom = WholePixels(held.get(), u"borderBottomWidth", CUnitConvert::PixelsY);
  return borders;
}

// Maps the section's own left edge, which lies 20 pixels inside the widened painting area. Without
// a paint site the local point (20, 0) is returned as it is.
POINT TOptionalSectionBehaviorImpl::GlobalOrigin() const {
  POINT global{kBandWidth, 0};
  if (m_paintSite) m_paintSite->TransformLocalToGlobal(POINT{kBandWidth, 0}, &global);
  return global;
}

HRESULT TOptionalSectionBehaviorImpl::Draw(RECT bounds, RECT, LONG, HDC hdc, void*) {
  if (!hdc || !m_element) return S_OK;
  const TSectionState state = State();
  vcl::TBitmap* icon = Icon();
  const Borders borders = BorderWidths();
  vcl::TCanvas canvas;
  canvas.SetHandle(static_cast<const gfx::DeviceContext*>(hdc));
  canvas.Font().SetName(u"MS Shell Dlg");
  const int x0 = bounds.left + kBandWidth;
  // The setting is compared with VARIANT_TRUE itself, so another nonzero value shows no border.
  if ((state == TSectionState::kDesign && m_alwaysShowBorderInDesign == VARIANT_TRUE) ||
      (state == TSectionState::kExpanded && m_hover)) {
    canvas.Pen().SetStyle(vcl::psDot);
    canvas.Pen().SetColor(static_cast<vcl::TColor>(kBorderColor));
    canvas.MoveTo(x0, bounds.top);
    // The right and bottom bounds are exclusive, hence the minus one: bounds from 0 to 120 across
    // give a border from x 20 to x 119. It is drawn before DrawNameAndIcon, whose clip would cut
    // off the right side.
    canvas.LineTo(x0, bounds.bottom - 1);
    canvas.LineTo(bounds.right - 1, bounds.bottom - 1);
    canvas.LineTo(bounds.right - 1, bounds.top);
    canvas.LineTo(x0, bounds.top);
  }
  if (state == TSectionState::kCollapsed || state == TSectionState::kDesign) {
    canvas.TextWidth(u"MS Shell Dlg");  // selects the canvas's font into its device context
    DrawNameAndIcon(*canvas.Handle(), bounds, *icon, borders);
  }
  if (state == TSectionState::kExpanded && m_hover) DrawCollapseMarker(*canvas.Handle(), bounds, *icon, borders);
  // The canvas only borrowed the caller's device context and lets go of it before it is destroyed.
  canvas.SetHandle(nullptr);
  return S_OK;
}

void TOptionalSectionBehaviorImpl::DrawNameAndIcon(gfx::DeviceContext& dc, const RECT& bounds, vcl::TBitmap& icon,
                                                   const Borders& borders) {
  const std::u16string name = Attribute(m_element.get(), u"clv:displayname");
  // The measure depends on the font selected into the context, so Draw has to select it before
  // calling this.
  const gfx::Size text = dc.GetTextExtentPoint(name);
  // With bounds of 320 by 100 from the origin, borders of 1 and text 13 high, the picture goes to
  // x 26 and y 81; a picture 16 wide puts the name at x 47.
  const int x1 = bounds.left + kBandWidth + borders.left + 5;
  const int y1 = bounds.bottom - text.cy - borders.bottom - 5;
  dc.IntersectClipRect(bounds.left, bounds.top, bounds.right - borders.right - 1, bounds.bottom);
  DrawPicture(dc, x1, y1, icon);
  COLORREF background = kNoBackground;
  IHTMLStyle* style = nullptr;
  if (SUCCEEDED(m_element->get_style(&style)) && style) {
    VARIANT colour;
    platform::VariantInit(&colour);
    style->get_backgroundColor(&colour);
    background = static_cast<COLORREF>(HTMLColorToColor(&colour, kNoBackground));
    platform::VariantClear(&colour);
    style->Release();
  }
  const COLORREF previous = dc.SetBkColor(background);
  dc.TextOut(x1 + icon.Width() + 5, y1, name);
  dc.SetBkColor(previous);
  const POINT origin = GlobalOrigin();
  // The whole section without the band becomes clickable: bounds 320 wide give a rectangle 300
  // wide.
  m_clickRect = RECT{origin.x, origin.y, origin.x + (bounds.right - bounds.left - kBandWidth),
                     origin.y + (bounds.bottom - bounds.top)};
}

void TOptionalSectionBehaviorImpl::DrawCollapseMarker(gfx::DeviceContext& dc, const RECT& bounds, vcl::TBitmap& icon,
                                                      const Borders& borders) {
  const int x0 = bounds.left + kBandWidth;
  const int w = icon.Width(), h = icon.Height();
  DrawPicture(dc, x0 - w, bounds.top, icon);
  gfx::Graphics graphics(dc);
  const float left = float(x0), top = float(bounds.top);
  const gfx::RectF box{left - 0.5f * w, top + 0.5f * h, 0.6f * w, 0.6f * h};
  // The white fill comes after the picture and before the outline, so the minus box stays readable
  // on top of the icon. With a 16 by 16 icon, the section's edge at x 20 and top 0, the box starts
  // at (12, 8) and is 9.6 wide; the minus runs from x 14.4 to 19.2 at y 12.8, its centre.
  graphics.FillRectangle(gfx::SolidBrush(gfx::Color(255, 255, 255)), box);
  graphics.DrawRectangle(gfx::Pen(kMarkerInk, 1.0f), box);
  graphics.DrawLine(gfx::Pen(kMarkerInk, 1.5f), left - 0.35f * w, top + 0.8f * h, left - 0.05f * w, top + 0.8f * h);
  const POINT origin = GlobalOrigin();
  m_clickRect = RECT{origin.x - w, origin.y, origin.x - w + w + borders.left + 1, origin.y + h + borders.left + 1};
}

HRESULT TOptionalSectionBehaviorImpl::GetPainterInfo(HTML_PAINTER_INFO* info) {
  // The left expansion is what makes room for the band; the drawing code adds the same kBandWidth
  // to bounds.left, so the two must change together.
  return FillPainterInfo(info, HTMLPAINTER_TRANSPARENT | HTMLPAINTER_HITTEST, HTMLPAINT_ZORDER_ABOVE_CONTENT,
                         RECT{kBandWidth, 0, 0, 0});
}

HRESULT TOptionalSectionBehaviorImpl::HitTestPoint(POINT point, BOOL* hit, LONG* partId) {
  if (!hit || !partId) return E_POINTER;
  // Stored before any return, because Invoke needs the point even when this method claims no hit.
  // The local point remains when there is no paint site to convert it.
  m_hitPoint = point;
  if (m_paintSite) m_paintSite->TransformLocalToGlobal(point, &m_hitPoint);
  // Only the band, up to and including x 20, is claimed as a hit, and nothing is claimed in design
  // mode.
  if (State() == TSectionState::kDesign || point.x > kBandWidth) return E_NOTIMPL;
  *hit = TRUE;
  return S_OK;
}

HRESULT TOptionalSectionBehaviorImpl::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  if (State() == TSectionState::kDesign) return S_OK;
  const bool onClickRect = InHalfOpen(m_clickRect, m_hitPoint);
  switch (id) {
    case kMouseOut:
      // The marker lies mostly in the band beside the section. Dropping the hover while the last
      // point is on it would erase the marker just as the user reaches for it.
      if (onClickRect) break;
      m_hover = false;
      InvalidateAll(m_paintSite.get());
      break;
    case kMouseMove:
      if (onClickRect && vcl::Screen) vcl::Screen->SetCursor(vcl::crHandPoint);
      m_hover = true;
      InvalidateAll(m_paintSite.get());
      break;
    case kClick:
      if (onClickRect) ToggleOptSectionState(m_element.get());
      break;
    default: break;
  }
  return S_OK;
}

}  // namespace editsurface
