#pragma once
// What the behaviours and painters of the library share: the answer to GetPainterInfo,
// the element's document, repainting through the paint site, the half-open hit rectangle,
// the small dialog font of labels and the connection to an element's events that
// Detach undoes. Used on the thread that runs the browser.

#include <string>

#include "platform/base/ComPtr.h"
#include "platform/base/ComServer.h"
#include "platform/gfx/Font.h"
#include "platform/html/mshtml/MsHtmlEdit.h"

namespace gfx {
class DeviceContext;
}
namespace vcl {
class TBitmap;
}

namespace editsurface {

// Fills *info with the flags, z-order and expansion; E_POINTER for a null record.
HRESULT FillPainterInfo(HTML_PAINTER_INFO* info, LONG flags, LONG zOrder, RECT expand = RECT{0, 0, 0, 0});

// The element's document, or null.
platform::ComPtr<IDispatch> DocumentOf(IHTMLElement* element);
// Whether the element's document is being designed (false without a document).
bool ElementInDesignMode(IHTMLElement* element);
// Repaints all of the painter's element (nothing without a site).
void InvalidateAll(IHTMLPaintSite* site);
// The attribute's value, empty when absent.
std::u16string Attribute(IHTMLElement* element, const char16_t* name);

// Where the page's corner lies in a painter's coordinates: the corner of the bounds it
// paints its element in, less the element's page position (GetElementPosition).
POINT PageOrigin(IHTMLElement* painted, const RECT& bounds);

// Whether the point lies in the rectangle, its right and bottom edges outside.
inline bool InHalfOpen(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Registers the edit designer with the document's edit services (nothing when the
// document has none).
void AddEditDesigner(IUnknown* document, IHTMLEditDesigner* designer);

// Draws a shared picture at its size with its top-left corner at (x, y).
void DrawPicture(gfx::DeviceContext& dc, int x, int y, vcl::TBitmap& picture);

// "MS Shell Dlg" at 8 points, as labels and captions are written.
gfx::Font DialogFont();

// A sink advised on an element's default event source, kept so that it can be undone.
// The connection holds a reference on the sink, so Disconnect must run before the sink
// can go (behaviours call it from Detach).
class TElementEventConnection {
 public:
  bool Connect(IHTMLElement* element, IDispatch* sink);
  void Disconnect();
  bool Connected() const { return static_cast<bool>(m_point); }

 private:
  platform::ComPtr<IConnectionPoint> m_point;
  DWORD m_cookie = 0;
};

// The late-bound SetDoc (document, window handle) of the edit designers.
template <class I>
HRESULT InvokeSetDoc(IDispatch* self, const DISPPARAMS& params, VARIANT*) {
  VARIANT document, window;
  platform::VariantInit(&document);
  platform::VariantInit(&window);
  HRESULT hr = platform::DispatchArgument(params, 0, VT_DISPATCH, document);
  if (SUCCEEDED(hr)) hr = platform::DispatchArgument(params, 1, VT_I4, window);
  if (SUCCEEDED(hr)) hr = static_cast<I*>(self)->SetDoc(document.pdispVal, window.lVal);
  platform::VariantClear(&document);
  platform::VariantClear(&window);
  return hr;
}

// The type information of a behaviour whose Invoke hears only element events: none.
HRESULT NoTypeInfoCount(UINT* count);
HRESULT NoTypeInfo(ITypeInfo** info);

}  // namespace editsurface
