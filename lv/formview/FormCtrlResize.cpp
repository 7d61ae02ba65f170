// Resizing form controls and pictures with the mouse.
#include "lv/formview/FormCtrlResize.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "lv/htmlview/HtmlViewUtils.h"
#include "platform/base/Utf.h"
#include "platform/gfx/Types.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/webctl/BrowserWindows.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUndoRedo.h"
#include "webtext/io/HtmlUtil.h"

namespace {

// Controls of one line of text: only their width follows the mouse.
bool IsSingleLineKind(const std::u16string& kind) {
  return kind == u"text" || kind == u"date" || kind == u"check" || kind == u"dropdown" || kind == u"formula";
}

// -1 when the first distance is the smallest (ties included), +1 when the last is, else 0.
int NearestEdge(int toStart, int toMiddle, int toEnd) {
  // The start wins a tie with the middle, and the middle wins one with the end. For an edge pair
  // at 100 and 200, a cursor at 125 gives 25, 25, 75 and so -1, while 175 gives 75, 25, 25 and so
  // 0.
  if (toStart <= toMiddle && toStart <= toEnd) return -1;
  if (toEnd < toMiddle) return 1;
  return 0;
}

void SetStyleSize(IHTMLElement* element, bool width, int pixels) {
  platform::ComPtr<IHTMLStyle> style;
  if (element) element->get_style(ComOut(style));
  if (!style) return;
  const std::u16string text = platform::FromUtf8(std::to_string(pixels)) + u"px";
  webtext::ScopedVariant value(text.c_str());
  if (width)
    style->put_width(value.v);
  else
    style->put_height(value.v);
}

CFormCtrlResizeHelper::TPointer PlatformPointer() {
  // GetKeyState sets the high bit while a key is down, which makes the result negative.
  return {[] { return vcl::GetCursorPos(); }, [] { return vcl::GetKeyState(vcl::VK_SHIFT) < 0; }};
}

}  // namespace

CFormCtrlResizeHelper::CFormCtrlResizeHelper() : CFormCtrlResizeHelper(PlatformPointer()) {}

CFormCtrlResizeHelper::CFormCtrlResizeHelper(TPointer pointer) : m_pointer(std::move(pointer)) {}

CFormCtrlResizeHelper::~CFormCtrlResizeHelper() { EndResize(); }

void CFormCtrlResizeHelper::Reset() {
  m_resizing = false;
  m_element.Reset();
  m_startCursor = {};
  m_startWidth = m_startHeight = 0;
  m_verticalEdge = m_horizontalEdge = 0;
  m_controlKind.clear();
  m_captureWindow = 0;
  // Deleting the unit closes the undo step. The member is null afterwards, so a Reset without a
  // drag deletes nothing.
  delete std::exchange(m_undoUnit, nullptr);
}

bool CFormCtrlResizeHelper::BeginResize(IHTMLElement* element, IHTMLDocument2* document, vcl::HWND window) {
  if (!element || !document || !window) return m_resizing;
  // A drag that never saw its mouse-up ends before the next one starts.
  EndResize();
  const std::u16string kind = GetHTMLNodeAttributeText(element, u"clv:control");
  // A picture passes with an empty kind. A refusal here comes after EndResize, so an earlier drag
  // is over even when the result is false.
  if (kind.empty() && !webtext::QueryAs<IHTMLImgElement>(element, IID_IHTMLImgElement)) return false;
  m_element = element;
  m_controlKind = kind;
  LONG width = 0, height = 0;
  element->get_offsetWidth(&width);
  element->get_offsetHeight(&height);
  m_startWidth = width;
  m_startHeight = height;
  m_startCursor = m_pointer.cursor();
  gfx::Rect box;
  GetElementPositionOnScreen(element, &box);
  const int x = m_startCursor.X, y = m_startCursor.Y;
  m_horizontalEdge =
      NearestEdge(std::abs(x - box.left), std::abs(x - (box.left + box.right) / 2), std::abs(x - box.right));
  // Single-line kinds keep the 0 that Reset left in m_verticalEdge, so vertical mouse movement
  // does not count for them.
  if (!IsSingleLineKind(kind))
    m_verticalEdge =
        NearestEdge(std::abs(y - box.top), std::abs(y - (box.top + box.bottom) / 2), std::abs(y - box.bottom));
  m_captureWindow = window;
  vcl::SetCaptureOnIE(window);
  // The undo step opens before TrackResize can write a size, so every size of the drag falls into
  // it.
  m_undoUnit = new CHtmlUndoRedo(document, u"");
  m_resizing = true;
  return true;
}

void CFormCtrlResizeHelper::TrackResize() {
  if (!m_resizing || !m_element) return;
  const vcl::TPoint cursor = m_pointer.cursor();
  // Sizes are computed from the start values, not from the last step, so rounding does not add up.
  // The edge acts as a sign: with the left edge (-1), moving from x 100 to 80 gives -20 * -1, 20
  // pixels wider. Edge 0 cancels the movement.
  int width = m_startWidth + (cursor.X - m_startCursor.X) * m_horizontalEdge;
  int height = m_startHeight + (cursor.Y - m_startCursor.Y) * m_verticalEdge;
  // Shift keeps the proportions; a side that started at 0 has none to keep and stays.
  if (m_pointer.shift()) {
    // A grabbed top or bottom edge leads, even at a corner: from 200 x 100, a height of 150 gives
    // a width of 300. Otherwise the width sets the height.
    if (m_verticalEdge != 0) {
      if (m_startHeight != 0) width = static_cast<int>(std::trunc(double(height) / m_startHeight * m_startWidth));
    } else if (m_startWidth != 0) {
      height = static_cast<int>(std::trunc(double(width) / m_startWidth * m_startHeight));
    }
  }
  if (width > kMinimumSize && width != m_startWidth) SetStyleSize(m_element.get(), /*width=*/true, width);
  if (height > kMinimumSize && height != m_startHeight) SetStyleSize(m_element.get(), /*width=*/false, height);
}

void CFormCtrlResizeHelper::EndResize() {
  // The capture is released first because Reset clears the window handle it needs.
  if (m_captureWindow) vcl::ReleaseCaptureFromIE(m_captureWindow);
  Reset();
}

void CFormCtrlResizeHelper::GetResizedElement(IHTMLElement** out) const {
  // Without an element, *out keeps the caller's value, so the caller should set it to null
  // beforehand.
  if (!out || !m_element) return;
  *out = m_element.get();
  (*out)->AddRef();
}
