#pragma once
// Resizing form controls and pictures with the mouse. The browser's editor would let any
// element be resized freely; for form controls and pictures the form view tracks the
// drag itself: text, date, check, drop-down and formula controls only get wider or
// narrower, Shift keeps the aspect ratio, no size of 30 pixels or less is taken, and the
// whole drag is one step of the page's undo.
//
// A drag holds the mouse capture and the open undo step until EndResize; the view ends
// it on mouse-up and also when the page unloads or the view is deactivated, so that a
// mouse-up that never comes leaves neither behind. User-interface thread only.

#include <functional>
#include <string>
#include <utility>

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Types.h"

class CHtmlUndoRedo;

class CFormCtrlResizeHelper {
 public:
  // Where the mouse is (screen pixels) and whether Shift is held: the platform's own
  // unless a test scripts them.
  struct TPointer {
    std::function<vcl::TPoint()> cursor;
    std::function<bool()> shift;
  };
  static constexpr int kMinimumSize = 30;

  CFormCtrlResizeHelper();
  explicit CFormCtrlResizeHelper(TPointer pointer);
  void SetPointer(TPointer pointer) { m_pointer = std::move(pointer); }
  ~CFormCtrlResizeHelper();
  CFormCtrlResizeHelper(const CFormCtrlResizeHelper&) = delete;
  CFormCtrlResizeHelper& operator=(const CFormCtrlResizeHelper&) = delete;

  // Starts a drag on a form control or a picture and returns true; anything else is left
  // to the browser (false). A missing argument changes nothing and returns whether a drag
  // is running.
  bool BeginResize(IHTMLElement* element, IHTMLDocument2* document, vcl::HWND window);
  // Follows the mouse: the grabbed edges move with it.
  void TrackResize();
  // Releases the capture, closes the undo step and forgets the element.
  void EndResize();
  bool IsResizing() const { return m_resizing; }
  // The element being resized, with a new reference; nothing when there is none.
  void GetResizedElement(IHTMLElement** out) const;

  // The edges grabbed: -1 left (top), +1 right (bottom), 0 none.
  int HorizontalEdge() const { return m_horizontalEdge; }
  int VerticalEdge() const { return m_verticalEdge; }

 private:
  void Reset();

  TPointer m_pointer;
  bool m_resizing = false;
  platform::ComPtr<IHTMLElement> m_element;
  vcl::TPoint m_startCursor{};
  int m_startWidth = 0;
  int m_startHeight = 0;
  int m_verticalEdge = 0;
  int m_horizontalEdge = 0;
  std::u16string m_controlKind;
  vcl::HWND m_captureWindow = 0;
  CHtmlUndoRedo* m_undoUnit = nullptr;  // owned; open while resizing
};
