#pragma once
// The child windows of the browser control, as the views find them: the document view
// (window class "Shell DocObject View") fills the control and the browser server (class
// "Internet Explorer_Server") fills the view. The server holds the keyboard focus while
// the page has it and takes the page's mouse input. Key and mouse messages for it pass
// the application's message hook (OnMessage) first, which may drop them or change the
// key (the browser then acts on the key as changed); what the hook lets through goes on
// through the page's input route (html::browser::EditController). When the document view
// gets the focus, message 1169 is sent to the server through the hook, and the focus
// moves on to the server.
//
// List boxes and drop-downs of pages are drawn by the page itself, not as windows of
// their own: painters draw over them, and right clicks and the wheel reach the page.

#include <functional>
#include <memory>
#include <optional>

#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Controls.h"

namespace vcl {

class TCppWebBrowser;
class TPageParts;

// Sent to the browser server when the document view gets the focus.
constexpr UINT kDocumentViewFocusMessage = 1169;

constexpr UINT WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203,
               WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205, WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208,
               WM_MOUSEWHEEL = 0x020A;
constexpr WPARAM MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8, MK_MBUTTON = 0x10;

// Calls `lost` each time the control's window loses the keyboard focus to another window
// of the program by a click, by Tab or by the program's own move (not to a pop-up menu or a
// window that comes up), until the returned watch goes. A control that watches itself keeps
// the watch as a member: the loss of the focus its own window's going brings then calls
// nothing of an object already destroyed.
class TFocusLossWatch {
 public:
  virtual ~TFocusLossWatch() = default;
};
[[nodiscard]] std::unique_ptr<TFocusLossWatch> WatchKeyboardFocusLoss(TWinControl& control, std::function<void()> lost);

class TBrowserDocView : public TWinControl {
 public:
  TBrowserDocView(TCppWebBrowser& browser);
  std::u16string WindowClassName() const override { return u"Shell DocObject View"; }
  bool IsOpaque() const override { return false; }  // the control draws the page beneath
  void DoEnter() override;

 private:
  TCppWebBrowser& m_browser;
};

class TBrowserServer : public TWinControl, public IAccessibleControl {
 public:
  TBrowserServer(TCppWebBrowser& browser, TBrowserDocView& view);
  ~TBrowserServer() override;
  // Assistive technologies see the page as a document named by its title, its elements
  // as its parts (PageAccessibility.h).
  void DescribeAccessible(TAccessibleInfo& info) const override;
  IAccessibleParts* AccessibleParts() override;
  std::u16string WindowClassName() const override { return u"Internet Explorer_Server"; }
  bool IsOpaque() const override { return false; }
  // Tab stays in the page while it has another element to focus in that direction.
  bool WantsKey(WORD key, TShiftState shift) const override;

  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void KeyUp(WORD& Key, TShiftState Shift) override;
  void DoEnter() override;
  // While an assistive client listens: tells it of a move of the focus between the page's
  // elements and of the focused field's text and caret changing (the page's input calls
  // this after each change it makes).
  void FollowAccessible();
  // A new page has been shown: when the keys are in it with no element of it focused, a
  // listening client hears the page itself take the focus (its old element is gone).
  void PageShown();
  // Tells a listening client of the page's controls renamed since it last heard of them.
  void FollowNames();
  // A page with a caret takes composition: the committed text is typed into the page as
  // its characters are (one edit of the page's typing); the composed text shows over the
  // page at the caret, not yet part of it. The browser tells the input method when the
  // caret appears, moves or goes (CompositionChanged).
  bool TakesComposition() const override;
  void Composition(std::u16string_view commit, std::u16string_view preedit) override;
  TRect CompositionCaret() const override;
  bool CompositionSurrounding(std::u16string& text, int& cursor, int& anchor) const override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  // The page hears the mouse leave what it was over.
  void MouseLeave() override;
  // The hint over the page is the title of what the pointer is over (TitleAt).
  bool HintsByPoint() const override { return true; }
  void HintShow(THintInfo& info) override;
  // The wheel passes the hook (WM_MOUSEWHEEL), then scrolls the page.
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  // Drags of the program's own windows (the drag manager) carry the data the control's
  // OnDragData gives for their source; drags from other programs carry their own.
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, int X, int Y) override;
  bool TakesOutsideData() const override { return true; }
  bool OutsideDataDrag(const TOutsideData* data, TPoint at, TDragState state, bool dropped) override;
  void WndProc(TMessage& Message) override;

 private:
  // Passes a mouse message through the application's hook; true when it dropped it.
  bool Hooked(UINT message, TShiftState shift, int x, int y);
  TCppWebBrowser& m_browser;
  bool m_leavePending = false;
  // The focus mark follows the page's active element (a Tab, a click): the old place and
  // the new one are painted again.
  void FollowFocusMark();
  std::unique_ptr<TPageParts> m_pageParts;            // made when first asked for
  bool m_pageShown = false;                           // a page came since a client was last told
  std::optional<TRect> m_focusMark;                   // where the mark was last asked for
  TPartKey m_toldFocus = nullptr;                     // the element a client was told has the focus
  bool m_toldChecked = false;                         // whether a client knows that element checked
  TAccessibleTextFollower m_textFollower;             // the focused field's text as a client knows it
  std::unique_ptr<TFocusLossWatch> m_focusLossWatch;  // goes first, before the window does
};

// The server window of a browser control's window (or of the control), found by the
// class names of its document view and of the server; 0 when either is missing.
HWND GetBrowserDocWindowHandle(HWND control);
HWND GetBrowserDocWindowHandle(TCppWebBrowser* browser);
// Gives the mouse capture to the control's server window: the window that held it
// before, or 0 when there is no server window.
HWND SetCaptureOnIE(HWND control);
// Releases the capture when the control's server window holds it: 0 when there is no
// server window, else the window that holds the capture afterwards (0: none).
HWND ReleaseCaptureFromIE(HWND control);
bool IsCapturedOnIE(HWND control);

// The cursor that an edit designer sets while the page handles a mouse event (as it would
// call SetCursor from PreHandleEvent): it stands over the page until the next mouse
// event, in place of the cursor the control picks for the point. Outside the handling of
// a mouse event it does nothing.
void SetPageCursor(TCursor cursor);

}  // namespace vcl
