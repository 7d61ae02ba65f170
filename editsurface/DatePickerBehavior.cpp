/*
 * Paints a calendar icon in the corner of a date field and turns mouse events over it into a click
 * report to the host. Three steps cooperate through stored state: Draw records where the icon
 * lies, HitTestPoint records the last pointer position, and Invoke compares the two when an event
 * arrives. Init must come first, since it supplies the element, its event connection and the
 * design mode flag. GetButton and Press offer the same icon without the mouse, using the same
 * rectangle and the same report.
 */
#include "editsurface/DatePickerBehavior.h"

#include "editsurface/SharedResource.h"
#include "platform/base/ComBSTR.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "webtext/dom/HtmlConversions.h"
#include "webtext/io/HtmlControlState.h"

namespace editsurface {

namespace {

constexpr DISPID kMouseMove = -606;
constexpr DISPID kMouseDown = -605;
// Fields whose inline font is below this many points get the small icon.
constexpr double kLargeIconPoints = 10;

}  // namespace

const platform::DispatchMember kDatePickerMembers[] = {
    {u"Advise", 1, nullptr}, {u"HideIcon", 2, nullptr}, {nullptr, 0, nullptr}};

TDatePickerBehaviorImpl::TDatePickerBehaviorImpl(platform::ServerModule& module, IUnknown* outer)
    : ServerObject(module, outer),
      m_largeIcon(CSharedResource::Instance().GetBitmap(kLargeCalendarIcon)),
      m_smallIcon(CSharedResource::Instance().GetBitmap(kSmallCalendarIcon)) {}

void* TDatePickerBehaviorImpl::Find(REFIID riid) {
  // Init passes this same IDatePickerBehavior base to the event connection, so mouse events arrive
  // at the Invoke below.
  if (riid == IID_IDatePickerBehavior || riid == IID_IDispatch) return static_cast<IDatePickerBehavior*>(this);
  if (riid == IID_IElementBehavior) return static_cast<IElementBehavior*>(this);
  if (riid == platform::IID_IObjectSafety) return static_cast<platform::IObjectSafety*>(this);
  if (riid == IID_IHTMLPainter) return static_cast<IHTMLPainter*>(this);
  if (riid == IID_IHTMLPainterButton) return static_cast<IHTMLPainterButton*>(this);
  return nullptr;
}

HRESULT TDatePickerBehaviorImpl::Advise(IDatePickerEvents* events) {
  m_events = platform::ComPtr<IDatePickerEvents>(events);
  return S_OK;
}

// Only stores the flag. Draw, GetButton and Press read it together with m_designMode, so in design
// mode the icon stays.
HRESULT TDatePickerBehaviorImpl::HideIcon(VARIANT_BOOL hide) {
  m_hideIcon = hide;
  return S_OK;
}

HRESULT TDatePickerBehaviorImpl::Init(IElementBehaviorSite* site) {
  IHTMLElement* element = nullptr;
  if (site && SUCCEEDED(site->GetElement(&element))) m_element = platform::ComPtr<IHTMLElement>::Adopt(element);
  if (!m_element) return S_OK;
  ConnectToElementEvents(m_element.get(), static_cast<IDatePickerBehavior*>(this));
  IDispatch* document = nullptr;
  m_element->get_document(&document);
  // Read once; a later switch of the document's mode does not reach this object.
  m_designMode = IsInDesignMode(document);
  if (document) document->Release();
  return S_OK;
}

// Looks at the inline style alone. A size that is absent or not a string counts as 0 and gives the
// small icon, "8pt" does so too, and exactly "10pt" already gives the large one.
vcl::TBitmap* TDatePickerBehaviorImpl::PickIcon() const {
  IHTMLStyle* style = nullptr;
  if (!m_element || FAILED(m_element->get_style(&style)) || !style) return m_smallIcon;
  VARIANT size;
  platform::VariantInit(&size);
  style->get_fontSize(&size);
  style->Release();
  const double points =
      size.vt == VT_BSTR ? ConvertHTMLLengthUnit(size.bstrVal ? size.bstrVal : u"", CUnitConvert::Points) : 0;
  platform::VariantClear(&size);
  return points < kLargeIconPoints ? m_smallIcon : m_largeIcon;
}

// The icon is painted in the coordinates of bounds but remembered from the box's own corner. With
// bounds {100, 50, 220, 74} and a 16 by 16 icon it is drawn at (204, 58), and m_iconRect becomes
// {104, 8, 120, 24}. The rectangle is updated even without a device context.
HRESULT TDatePickerBehaviorImpl::Draw(RECT bounds, RECT, LONG, HDC dc, void*) {
  if (m_hideIcon && !m_designMode) return S_OK;
  vcl::TBitmap* icon = PickIcon();
  const int width = icon->Width(), height = icon->Height();
  if (dc) {
    vcl::TCanvas canvas;
    canvas.SetHandle(static_cast<const gfx::DeviceContext*>(dc));
    canvas.Draw(bounds.right - width, bounds.bottom - height, *icon);
    // Lets go of the caller's device context before the canvas is destroyed.
    canvas.SetHandle(nullptr);
  }
  const LONG boxWidth = bounds.right - bounds.left, boxHeight = bounds.bottom - bounds.top;
  m_iconRect = RECT{boxWidth - width, boxHeight - height, boxWidth, boxHeight};
  return S_OK;
}

HRESULT TDatePickerBehaviorImpl::GetPainterInfo(HTML_PAINTER_INFO* info) {
  if (!info) return E_POINTER;
  *info = HTML_PAINTER_INFO{HTMLPAINTER_TRANSPARENT | HTMLPAINTER_HITTEST, HTMLPAINT_ZORDER_ABOVE_CONTENT, IID_NULL,
                            RECT{0, 0, 0, 0}};
  return S_OK;
}

HRESULT TDatePickerBehaviorImpl::HitTestPoint(POINT point, BOOL* hit, LONG* partId) {
  if (!hit || !partId) return E_POINTER;
  *hit = TRUE;
  // Invoke ignores its event arguments, so this stored point is what tells it where the pointer
  // is.
  m_lastHit = point;
  return E_NOTIMPL;
}

// The right and bottom edges are outside: for {104, 8, 120, 24}, x = 119 hits and x = 120 misses.
// The empty rectangle held before the first Draw contains no point.
bool TDatePickerBehaviorImpl::HitsIcon() const {
  return m_lastHit.x >= m_iconRect.left && m_lastHit.x < m_iconRect.right && m_lastHit.y >= m_iconRect.top &&
         m_lastHit.y < m_iconRect.bottom;
}

HRESULT TDatePickerBehaviorImpl::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  // The cursor is compared first so that it is not set again on each move.
  if (id == kMouseMove && !m_designMode && HitsIcon() && vcl::Screen && vcl::Screen->Cursor() != vcl::crArrow)
    vcl::Screen->SetCursor(vcl::crArrow);
  if (id == kMouseDown && HitsIcon()) TellClick();
  return S_OK;
}

void TDatePickerBehaviorImpl::TellClick() {
  if (!m_events || !m_element) return;
  IDispatch* element = nullptr;
  if (SUCCEEDED(m_element->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&element))) && element) {
    m_events->OnClick(element);
    element->Release();
  }
}

// Name, keys and box are filled in even while the icon is hidden; S_FALSE is what tells the caller
// so. Both strings are fresh allocations for the caller to free.
HRESULT TDatePickerBehaviorImpl::GetButton(BSTR* name, BSTR* keys, RECT* box) {
  if (!name || !keys || !box) return E_POINTER;
  *name = platform::SysAllocString(kCalendarButtonName);
  *keys = platform::SysAllocString(kCalendarButtonKeys);
  *box = m_iconRect;
  return m_hideIcon && !m_designMode ? S_FALSE : S_OK;
}

HRESULT TDatePickerBehaviorImpl::Press() {
  if (m_hideIcon && !m_designMode) return S_FALSE;
  TellClick();
  return S_OK;
}

HRESULT TDatePickerBehaviorImpl::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT TDatePickerBehaviorImpl::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT TDatePickerBehaviorImpl::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  return platform::TableGetIDsOfNames(kDatePickerMembers, names, count, ids);
}

}  // namespace editsurface
