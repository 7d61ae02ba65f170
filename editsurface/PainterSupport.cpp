/*
 * Answers painter queries, finds an element's document and mode, converts page positions to paint
 * coordinates and manages an element's event subscription. Most helpers accept missing objects and
 * fall back to null, false, an empty string or doing nothing, so callers can chain them.
 * TElementEventConnection is the stateful part: its point and cookie belong together, and Connect
 * and Disconnect change them as a pair.
 */
#include "editsurface/PainterSupport.h"

#include "platform/vcl/Graphics.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

namespace editsurface {

HRESULT FillPainterInfo(HTML_PAINTER_INFO* info, LONG flags, LONG zOrder, RECT expand) {
  if (!info) return E_POINTER;
  *info = HTML_PAINTER_INFO{flags, zOrder, IID_NULL, expand};
  return S_OK;
}

platform::ComPtr<IDispatch> DocumentOf(IHTMLElement* element) {
  IDispatch* document = nullptr;
  if (!element || FAILED(element->get_document(&document))) document = nullptr;
  return platform::ComPtr<IDispatch>::Adopt(document);
}

bool ElementInDesignMode(IHTMLElement* element) {
  auto document = DocumentOf(element);
  return document && IsInDesignMode(document.get());
}

// The result is an offset to add to page positions. An element at page position (40, 100) painted
// in bounds that start at (10, 20) gives (-30, -80); adding that to (40, 100) leads back to (10,
// 20).
POINT PageOrigin(IHTMLElement* painted, const RECT& bounds) {
  int x = 0, y = 0;
  GetElementPosition(painted, &x, &y);
  return POINT{bounds.left - x, bounds.top - y};
}

void InvalidateAll(IHTMLPaintSite* site) {
  if (site) site->InvalidateRect(nullptr);
}

std::u16string Attribute(IHTMLElement* element, const char16_t* name) {
  std::u16string value;
  if (element) GetHTMLNodeAttribute(element, name, value);
  return value;
}

void AddEditDesigner(IUnknown* document, IHTMLEditDesigner* designer) {
  auto provider = webtext::QueryAs<IServiceProvider>(document, IID_IServiceProvider);
  IHTMLEditServices* services = nullptr;
  if (!provider ||
      FAILED(
          provider->QueryService(SID_SHTMLEditServices, IID_IHTMLEditServices, reinterpret_cast<void**>(&services))) ||
      !services)
    return;
  services->AddDesigner(designer);
  services->Release();
}

void DrawPicture(gfx::DeviceContext& dc, int x, int y, vcl::TBitmap& picture) {
  vcl::TCanvas canvas;
  canvas.SetHandle(&dc);
  canvas.Draw(x, y, picture);
  // The canvas only borrows the device context, so it is taken away again before the canvas is
  // destroyed.
  canvas.SetHandle(nullptr);
}

gfx::Font DialogFont() { return gfx::Font(u"MS Shell Dlg", 8.0f, gfx::FontStyleRegular, gfx::Unit::Point); }

bool TElementEventConnection::Connect(IHTMLElement* element, IDispatch* sink) {
  // An earlier subscription is dropped first, so one object never holds two. Any failure below
  // therefore leaves it unconnected, because m_point is set only after Advise succeeds.
  Disconnect();
  auto info = webtext::QueryAs<IProvideClassInfo2>(element, IID_IProvideClassInfo2);
  GUID source = GUID_NULL;
  if (!info || FAILED(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source)) || source == GUID_NULL) return false;
  auto container = webtext::QueryAs<IConnectionPointContainer>(element, IID_IConnectionPointContainer);
  IConnectionPoint* point = nullptr;
  if (!container || FAILED(container->FindConnectionPoint(source, &point)) || !point) return false;
  auto held = platform::ComPtr<IConnectionPoint>::Adopt(point);
  DWORD cookie = 0;
  if (FAILED(held->Advise(sink, &cookie))) return false;
  m_point = std::move(held);
  m_cookie = cookie;
  return true;
}

void TElementEventConnection::Disconnect() {
  if (!m_point) return;
  // The member is emptied before Unadvise, which releases the sink and may run other code; a
  // nested Disconnect then finds no point and returns.
  auto point = std::move(m_point);
  m_point = nullptr;
  point->Unadvise(m_cookie);
  m_cookie = 0;
}

HRESULT NoTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT NoTypeInfo(ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

}  // namespace editsurface
