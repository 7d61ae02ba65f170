/*
 * Paints an element's value as rotated text and passes its double clicks to the host's sink. Init
 * obtains the paint site and the element and subscribes to the element's events, which arrive at
 * Invoke; Detach ends the subscription. Draw reads the value and style afresh at each paint, so
 * Refresh only has to invalidate. It also records the design mode that Invoke consults later.
 */
#include "editsurface/RotatedTextBehavior.h"

#include "groundwork/DebugHelper.h"
#include "platform/gfx/DeviceContext.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"

namespace editsurface {

namespace {

constexpr DISPID kDoubleClick = -601;

}  // namespace

// The handlers are null because this class's Invoke does not look in the table; it serves only to
// turn names into ids.
const platform::DispatchMember kRotatedTextMembers[] = {
    {u"Advise", 1, nullptr}, {u"Refresh", 2, nullptr}, {nullptr, 0, nullptr}};

void* TRotatedTextBehaviorImpl::Find(REFIID riid) {
  if (riid == IID_IRotatedTextBehavior || riid == IID_IDispatch) return static_cast<IRotatedTextBehavior*>(this);
  if (riid == IID_IElementBehavior) return static_cast<IElementBehavior*>(this);
  if (riid == platform::IID_IObjectSafety) return static_cast<platform::IObjectSafety*>(this);
  if (riid == IID_IHTMLPainter) return static_cast<IHTMLPainter*>(this);
  return nullptr;
}

HRESULT TRotatedTextBehaviorImpl::Advise(IRotatedTextEvents* events) {
  // A new sink replaces the earlier one, and null removes it, after which double clicks are
  // ignored.
  m_events = platform::ComPtr<IRotatedTextEvents>(events);
  return S_OK;
}

HRESULT TRotatedTextBehaviorImpl::Refresh() {
  InvalidateAll(m_paintSite.get());
  return S_OK;
}

HRESULT TRotatedTextBehaviorImpl::Init(IElementBehaviorSite* site) {
  m_paintSite = webtext::QueryAs<IHTMLPaintSite>(site, IID_IHTMLPaintSite);
  IHTMLElement* element = nullptr;
  if (!site || FAILED(site->GetElement(&element))) element = nullptr;
  m_element = platform::ComPtr<IHTMLElement>::Adopt(element);
  // The result of Connect is not needed: without a subscription the text is still painted, but no
  // double click is reported.
  if (m_element) m_connection.Connect(m_element.get(), static_cast<IRotatedTextBehavior*>(this));
  return S_OK;
}

HRESULT TRotatedTextBehaviorImpl::Detach() {
  m_connection.Disconnect();
  return S_OK;
}

HRESULT TRotatedTextBehaviorImpl::Draw(RECT bounds, RECT, LONG, HDC dc, void*) {
  if (!m_element) return S_OK;
  auto document = DocumentOf(m_element.get());
  MASSERT(document);
  m_designMode = document && IsInDesignMode(document.get());
  IHTMLStyle* style = nullptr;
  if (FAILED(m_element->get_style(&style)) || !style) return S_OK;
  // get_style hands over a reference, which the holder releases on return, after the rendering is
  // done.
  auto held = platform::ComPtr<IHTMLStyle>::Adopt(style);
  const std::u16string value = Attribute(m_element.get(), u"clv:display-value");
  const gfx::Rect rect{bounds.left, bounds.top, bounds.right, bounds.bottom};
  RenderRotatedText(static_cast<gfx::DeviceContext*>(dc), held.get(), value.c_str(), &rect);
  return S_OK;
}

HRESULT TRotatedTextBehaviorImpl::GetPainterInfo(HTML_PAINTER_INFO* info) {
  return FillPainterInfo(info, HTMLPAINTER_TRANSPARENT | HTMLPAINTER_HITTEST, HTMLPAINT_ZORDER_ABOVE_CONTENT);
}

HRESULT TRotatedTextBehaviorImpl::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  // The event source sends its other events here too; they are answered with success and have no
  // effect.
  if (id != kDoubleClick || !m_events) return S_OK;
  auto element = webtext::QueryAs<IDispatch>(m_element.get(), IID_IDispatch);
  // The sink may drop this behaviour's last outside reference: hold one for the call.
  platform::ComPtr<IRotatedTextBehavior> self(static_cast<IRotatedTextBehavior*>(this));
  m_events->OnClick(element.get(), self.get());
  // Before the first paint the flag is still false, so a double click then asks for a repaint.
  if (!m_designMode) InvalidateAll(m_paintSite.get());
  return S_OK;
}

}  // namespace editsurface
