/*
 * Passes calls from the page protocol and the designers on to the HTML view, turning COM types
 * into the view's own on the way. Each method asks GetView() first and still answers S_OK when the
 * view is gone, so callers never learn of it from the result. Values that go both ways start from
 * what the caller passed in, and the view may change them.
 */
#include "lv/htmlview/HtmlViewSinks.h"

#include <string>

#include "lv/htmlview/HtmlView.h"
#include "platform/base/Utf.h"
#include "webtext/dom/HtmlQuery.h"

namespace {

// The length comes from the BSTR itself, so embedded null characters survive; a null BSTR gives an
// empty string.
std::u16string Text(BSTR text) { return text ? std::u16string(text, platform::SysStringLen(text)) : std::u16string(); }

}  // namespace

HRESULT CPageProtocolProviderBase::GetData(BSTR url, BSTR protocol, BSTR domain, BSTR item, VARIANT_BOOL* isBinary,
                                           BSTR* data) {
  std::string answer = data ? platform::ToUtf8(Text(*data)) : std::string();
  VARIANT_BOOL binary = isBinary ? *isBinary : VARIANT_FALSE;
  if (THtmlView* view = GetView())
    view->ProvideProtocolData(Text(url), Text(protocol), Text(domain), Text(item), binary, answer);
  if (isBinary) *isBinary = binary;
  if (data) {
    // The caller's string was copied into answer above, so it can be freed here before a new one
    // takes its place.
    platform::SysFreeString(*data);
    const std::u16string wide = platform::FromUtf8(answer);
    *data = platform::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  }
  return S_OK;
}

HRESULT CBehaviorFactoryEventsBase::OnCreate(IDispatch* behavior) {
  if (THtmlView* view = GetView()) view->OnBehaviorCreated(behavior);
  return S_OK;
}

HRESULT CTablePainterEventsBase::OnClick(LONG x, LONG y, IDispatch* element, ETablePainterEvent eventId, LONG index,
                                         VARIANT_BOOL rightClick) {
  THtmlView* view = GetView();
  if (!view) return S_OK;
  // x is shifted by the browser's left edge: 200 with an edge at -50 becomes 150. Only
  // VARIANT_TRUE, which is -1, counts as a right click.
  return view->OnTablePainterClick(x + view->BrowserLeft(), y, element, eventId, index, rightClick == VARIANT_TRUE);
}

HRESULT CFormPainterEventsBase::OnShowAllLabels(VARIANT_BOOL* editMode) {
  THtmlView* view = GetView();
  if (view && editMode) *editMode = view->OnShowAllLabels() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT CFormPainterEventsBase::OnQuickFillClick(IDispatch* element) {
  if (THtmlView* view = GetView()) view->OnQuickFillClick(element);
  return S_OK;
}

HRESULT CFormPainterEventsBase::OnQuickFillHasItems(IDispatch* element, VARIANT_BOOL* hasItems) {
  if (THtmlView* view = GetView()) view->OnQuickFillHasItems(element, hasItems);
  return S_OK;
}

HRESULT CDatePickerEventsBase::OnClick(IDispatch* element) {
  THtmlView* view = GetView();
  if (!view) return S_OK;
  if (auto html = webtext::QueryAs<IHTMLElement>(element, IID_IHTMLElement)) view->OnDatePickerClick(html.get());
  return S_OK;
}

HRESULT CRotatedTextEventsBase::OnClick(IDispatch* element, IDispatch* behavior) {
  THtmlView* view = GetView();
  if (!view) return S_OK;
  auto html = webtext::QueryAs<IHTMLElement>(element, IID_IHTMLElement);
  auto rotated = webtext::QueryAs<IRotatedTextBehavior>(behavior, IID_IRotatedTextBehavior);
  // Both interfaces are needed; if either query fails, the click is dropped.
  if (html && rotated) view->OnRotatedTextClick(html.get(), rotated.get());
  return S_OK;
}
