#include "platform/webctl/BrowserWindows.h"

#include <optional>
#include <utility>

#include "platform/base/ComPtr.h"
#include "platform/base/DataObject.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/EditController.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/PageAccessibility.h"

namespace vcl {

namespace {

// Posted to the server itself: a drag of the program's windows left it without a drop.
constexpr UINT kLeaveMessage = WM_USER + 0x0E12;
// Posted to the server itself: it took the keyboard focus, and a client hears of its focused
// element after it hears of the window.
constexpr UINT kFollowAccessibleMessage = WM_USER + 0x0E13;
// Posted after a change of the page while a client listens: the renamed controls are told.
constexpr UINT kFollowNamesMessage = WM_USER + 0x0E15;

unsigned Modifiers(TShiftState shift) {
  return ((shift & ssShift) ? html::browser::kShiftKey : 0u) | ((shift & ssCtrl) ? html::browser::kCtrlKey : 0u) |
         ((shift & ssAlt) ? html::browser::kAltKey : 0u);
}

int ButtonOf(TMouseButton b) {
  return b == TMouseButton::mbLeft    ? html::browser::kLeftButton
         : b == TMouseButton::mbRight ? html::browser::kRightButton
                                      : html::browser::kMiddleButton;
}

TWinControl* ChildOfClass(TWinControl* parent, std::u16string_view className) {
  if (!parent) return nullptr;
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(parent->Controls(i)); w && w->WindowClassName() == className) return w;
  return nullptr;
}

// Text of a dragged type: UTF-16 when it starts with its byte-order mark (as some
// programs give text/html), else UTF-8.
std::string Utf8Of(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) text.push_back(char16_t(bytes[i] | (bytes[i + 1] << 8)));
    return platform::ToUtf8(text);
  }
  return std::string(bytes.begin(), bytes.end());
}

// The data object of a drag from another program, in the clipboard's formats: the HTML
// as an "HTML Format" block, text as CF_UNICODETEXT, the program's own formats by their
// names, and files by their names only ("FileNameW", one a line).
IDataObject* DataObjectOf(const TOutsideData& data) {
  std::vector<std::pair<UINT, std::string>> blocks;
  const std::string ownPrefix = "application/x-lv;name=";
  for (const auto& [type, bytes] : data.types) {
    if (type == "text/html") {
      blocks.emplace_back(RegisterClipboardFormat(u"HTML Format"), MakeHtmlFormatBlock(Utf8Of(bytes)));
    } else if (type == "text/plain" || type == "text/plain;charset=utf-8") {
      blocks.emplace_back(CF_UNICODETEXT, Utf8Of(bytes));
    } else if (type.rfind(ownPrefix, 0) == 0 && type.size() > ownPrefix.size()) {
      UINT id = RegisterClipboardFormat(platform::FromUtf8(type.substr(ownPrefix.size())));
      if (id) blocks.emplace_back(id, std::string(bytes.begin(), bytes.end()));
    }
  }
  if (!data.files.empty()) {
    std::string names;
    for (const auto& f : data.files) names += platform::ToUtf8(f) + "\n";
    blocks.emplace_back(RegisterClipboardFormat(u"FileNameW"), names);
  }
  return platform::CreateMemoryDataObject(std::move(blocks));
}

// The cursor a designer chose during the mouse event being handled, if any.
struct PageCursorState {
  int depth = 0;
  std::optional<TCursor> chosen;
};
PageCursorState& PageCursor() {
  static PageCursorState state;
  return state;
}

// Opens the window of one mouse event in which designers may choose the cursor.
class PageCursorScope {
 public:
  PageCursorScope() : m_outer(PageCursor().chosen) {
    ++PageCursor().depth;
    PageCursor().chosen.reset();
  }
  ~PageCursorScope() {
    --PageCursor().depth;
    PageCursor().chosen = m_outer;
  }
  PageCursorScope(const PageCursorScope&) = delete;
  PageCursorScope& operator=(const PageCursorScope&) = delete;
  std::optional<TCursor> Chosen() const { return PageCursor().chosen; }

 private:
  std::optional<TCursor> m_outer;
};

}  // namespace

void SetPageCursor(TCursor cursor) {
  if (PageCursor().depth > 0) PageCursor().chosen = cursor;
}

TBrowserDocView::TBrowserDocView(TCppWebBrowser& browser) : TWinControl(&browser), m_browser(browser) {
  SetParent(&browser);
  SetAlign(alClient);
}

void TBrowserDocView::DoEnter() {
  TWinControl::DoEnter();
  TBrowserServer* server = m_browser.ServerWindow();
  if (!server) return;
  TMsg msg{server->Handle(), kDocumentViewFocusMessage, 0, 0, GetTickCount()};
  if (Application) Application->IsMessageHandled(msg);
  // The view passes the focus on to the server (unless it is on its way there already).
  TCustomForm* form = GetParentForm(this);
  if (form && form->ActiveControl() == this && server->CanFocus()) server->SetFocus();
}

TBrowserServer::~TBrowserServer() = default;

void TBrowserServer::DescribeAccessible(TAccessibleInfo& info) const {
  info.role = arDocument;
  info.name = m_browser.LocationName();
  info.states |= asReadOnly;
}

IAccessibleParts* TBrowserServer::AccessibleParts() {
  if (!m_pageParts) {
    m_pageParts = std::make_unique<TPageParts>(m_browser);
    m_pageParts->OnChanged = [this] {
      if (!Destroying()) PostMessage(Handle(), kFollowNamesMessage, 0, 0);
    };
  }
  return m_pageParts.get();
}

TBrowserServer::TBrowserServer(TCppWebBrowser& browser, TBrowserDocView& view)
    : TWinControl(&browser), m_browser(browser) {
  SetParent(&view);
  SetAlign(alClient);
  SetTabStop(true);
  DragAcceptFiles(Handle(), true);
  OnContextPopup = [this](TObject*, TPoint at, bool& handled) {
    if (m_browser.OnContextPopup) m_browser.OnContextPopup(&m_browser, at, handled);
  };
  // The control going (its browser goes first) loses the focus too: nothing of the page is
  // left to tell then. This window's own going ends the watch before its window goes.
  m_focusLossWatch = WatchKeyboardFocusLoss(*this, [this] {
    m_toldFocus = nullptr;
    if (Destroying() || m_browser.Destroying()) return;
    if (m_browser.Browser().Document()) m_browser.Browser().Input().PageLostFocus();
  });
}

bool TBrowserServer::WantsKey(WORD key, TShiftState shift) const {
  if (key != 0x09 || (shift & (ssCtrl | ssAlt))) return false;
  const bool forward = !(shift & ssShift);
  return m_browser.Browser().Input().CanMoveFocus(forward) ||
         (m_browser.OnWantsTab && m_browser.OnWantsTab(&m_browser, forward));
}

void TBrowserServer::KeyDown(WORD& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (Key && m_browser.Browser().Document() && m_browser.Browser().Input().KeyDown(Key, Modifiers(Shift))) Key = 0;
  m_browser.RepaintIfOverdue();
  FollowFocusMark();
}

void TBrowserServer::FollowFocusMark() {
  std::optional<TRect> now;
  if (Focused()) now = AccessibleParts()->FocusedBounds();
  if (now == m_focusMark) return;
  m_focusMark = now;
  Invalidate();
}

void TBrowserServer::KeyPress(char16_t& Key) {
  TWinControl::KeyPress(Key);
  if (Key && m_browser.Browser().Document() && m_browser.Browser().Input().KeyPress(Key, 0)) Key = 0;
  m_browser.RepaintIfOverdue();
}

void TBrowserServer::KeyUp(WORD& Key, TShiftState Shift) {
  TWinControl::KeyUp(Key, Shift);
  if (Key && m_browser.Browser().Document() && m_browser.Browser().Input().KeyUp(Key, Modifiers(Shift))) Key = 0;
}

bool TBrowserServer::TakesComposition() const { return m_browser.PageCaretRect().has_value(); }

void TBrowserServer::Composition(std::u16string_view commit, std::u16string_view preedit) {
  for (char16_t c : commit) {
    if (!m_browser.Browser().Document()) return;
    m_browser.Browser().Input().KeyPress(c, 0);
  }
  m_browser.SetPagePreedit(preedit);
}

TRect TBrowserServer::CompositionCaret() const { return m_browser.CompositionCaretRect().value_or(TRect{}); }

bool TBrowserServer::CompositionSurrounding(std::u16string& text, int& cursor, int& anchor) const {
  return m_browser.Browser().Document() && m_browser.Browser().Input().CaretSurroundings(text, cursor, anchor);
}

bool TBrowserServer::Hooked(UINT message, TShiftState shift, int x, int y) {
  WPARAM keys = ((shift & ssLeft) ? MK_LBUTTON : 0) | ((shift & ssRight) ? MK_RBUTTON : 0) |
                ((shift & ssMiddle) ? MK_MBUTTON : 0) | ((shift & ssShift) ? MK_SHIFT : 0) |
                ((shift & ssCtrl) ? MK_CONTROL : 0);
  LPARAM at = LPARAM((std::uint32_t(std::uint16_t(y)) << 16) | std::uint16_t(x));
  TMsg msg{Handle(), message, keys, at, GetTickCount()};
  if (Application && Application->IsMessageHandled(msg)) return true;
  TPoint origin = ClientToScreen(TPoint{0, 0});
  m_browser.Browser().Input().SetScreenOrigin(origin.X, origin.Y);
  return !m_browser.Browser().Document();
}

void TBrowserServer::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  bool twice = (Shift & ssDouble) != 0;
  UINT message = Button == TMouseButton::mbLeft    ? (twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN)
                 : Button == TMouseButton::mbRight ? WM_RBUTTONDOWN
                                                   : WM_MBUTTONDOWN;
  if (Hooked(message, Shift, X, Y)) return;
  PageCursorScope cursor;
  if (twice)
    m_browser.Browser().Input().DoubleClick(X, Y, Modifiers(Shift));
  else
    m_browser.Browser().Input().MouseDown(X, Y, ButtonOf(Button), Modifiers(Shift));
  if (cursor.Chosen()) SetCursor(*cursor.Chosen());
}

void TBrowserServer::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseUp(Button, Shift, X, Y);
  UINT message = Button == TMouseButton::mbLeft    ? WM_LBUTTONUP
                 : Button == TMouseButton::mbRight ? WM_RBUTTONUP
                                                   : WM_MBUTTONUP;
  if (Hooked(message, Shift, X, Y)) return;
  PageCursorScope cursor;
  m_browser.Browser().Input().MouseUp(X, Y, ButtonOf(Button), Modifiers(Shift));
  if (cursor.Chosen()) SetCursor(*cursor.Chosen());
  FollowFocusMark();
}

void TBrowserServer::MouseMove(TShiftState Shift, int X, int Y) {
  TWinControl::MouseMove(Shift, X, Y);
  if (Hooked(WM_MOUSEMOVE, Shift, X, Y)) return;
  PageCursorScope cursor;
  m_browser.Browser().Input().MouseMove(X, Y, Modifiers(Shift));
  // The server covers the control, so it shows the cursor the control picks for the point,
  // unless a designer chose one while the move was handled.
  SetCursor(cursor.Chosen() ? *cursor.Chosen() : m_browser.CursorAt(X, Y));
}

void TBrowserServer::HintShow(THintInfo& info) {
  TRect area = info.cursorRect;
  const std::u16string title = m_browser.TitleAt(info.cursorPos.X, info.cursorPos.Y, area);
  info.cursorRect = area;
  if (!title.empty()) info.hintStr = title;
}

void TBrowserServer::MouseLeave() {
  TWinControl::MouseLeave();
  m_browser.Browser().Input().MouseLeave();
}

bool TBrowserServer::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  WPARAM keys = ((Shift & ssShift) ? MK_SHIFT : 0) | ((Shift & ssCtrl) ? MK_CONTROL : 0);
  WPARAM w = WPARAM((std::uint32_t(std::uint16_t(std::int16_t(WheelDelta))) << 16) | keys);
  LPARAM at = LPARAM((std::uint32_t(std::uint16_t(MousePos.Y)) << 16) | std::uint16_t(MousePos.X));
  TMsg msg{Handle(), WM_MOUSEWHEEL, w, at, GetTickCount()};
  if (Application && Application->IsMessageHandled(msg)) return true;
  if (!m_browser.Browser().Document()) return false;
  m_browser.Browser().Input().Wheel(WheelDelta, Modifiers(Shift));
  return true;  // the page takes the wheel, scrolled or at its end
}

void TBrowserServer::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  TWinControl::DragOver(Source, X, Y, State, Accept);
  html::browser::EditController& input = m_browser.Browser().Input();
  if (State == dsDragLeave) {
    // The drag manager tells a target that the drag leaves it before it drops there: the
    // page hears the leave only when no drop follows.
    m_leavePending = true;
    PostMessage(Handle(), kLeaveMessage, 0, 0);
    return;
  }
  m_leavePending = false;
  if (State == dsDragEnter) {
    platform::ComPtr<IDataObject> data;
    if (m_browser.OnDragData) data = platform::ComPtr<IDataObject>::Adopt(m_browser.OnDragData(&m_browser, Source));
    if (!data) {
      Accept = false;
      return;
    }
    Accept = input.DragEnter(data.get(), X, Y) != html::browser::DROPEFFECT_NONE;
    return;
  }
  Accept = input.DragOver(X, Y) != html::browser::DROPEFFECT_NONE;
}

void TBrowserServer::DragDrop(TObject* Source, int X, int Y) {
  TWinControl::DragDrop(Source, X, Y);
  m_leavePending = false;
  m_browser.Browser().Input().Drop(X, Y);
}

void TBrowserServer::DoEnter() {
  TWinControl::DoEnter();
  m_toldFocus = nullptr;
  if (AccessibilityActive()) PostMessage(Handle(), kFollowAccessibleMessage, 0, 0);
}

// A client hears the focus move to the page's element that has it, and each change of the
// focused field's text and caret and of its checked state.
void TBrowserServer::FollowAccessible() {
  if (!AccessibilityActive() || !m_browser.Browser().Document() || Destroying()) {
    m_toldFocus = nullptr;
    m_textFollower.Forget();
    return;
  }
  IAccessibleParts& parts = *AccessibleParts();
  const int focused = Focused() ? parts.FocusedPart() : -1;
  const TPartKey key = focused >= 0 ? parts.PartKey(focused) : nullptr;
  const bool checked = focused >= 0 && (parts.Part(focused).states & asChecked) != 0;
  const bool newPage = std::exchange(m_pageShown, false);
  if (key != m_toldFocus || newPage) {
    m_toldFocus = key;
    m_toldChecked = checked;
    m_textFollower.Forget();
    if (key) NotifyAccessible(*this, aeFocus, focused);
    if (!key && newPage && Focused()) NotifyAccessible(*this, aeFocus);
  }
  if (focused < 0) return;
  // A check box or option button checked by a key or a click is heard checked or not.
  if (checked != m_toldChecked) {
    m_toldChecked = checked;
    NotifyAccessible(*this, aeStateChanged, focused);
  }
  if (std::optional<TAccessibleText> text = parts.PartText(focused)) m_textFollower.Follow(*this, focused, key, *text);
}

void TBrowserServer::PageShown() {
  m_pageShown = true;
  if (AccessibilityActive() && !Destroying()) PostMessage(Handle(), kFollowAccessibleMessage, 0, 0);
}

void TBrowserServer::FollowNames() {
  if (!m_pageParts || Destroying()) return;
  const std::vector<int> renamed = m_pageParts->RenamedParts();
  if (!AccessibilityActive()) return;
  for (int part : renamed) NotifyAccessible(*this, aeNameChanged, part);
}

void TBrowserServer::WndProc(TMessage& Message) {
  if (Message.Msg == kFollowAccessibleMessage) {
    FollowAccessible();
    return;
  }
  if (Message.Msg == kFollowNamesMessage) {
    FollowNames();
    return;
  }
  if (Message.Msg == kLeaveMessage) {
    if (m_leavePending) m_browser.Browser().Input().DragLeave();
    m_leavePending = false;
    return;
  }
  TWinControl::WndProc(Message);
}

bool TBrowserServer::OutsideDataDrag(const TOutsideData* data, TPoint at, TDragState state, bool dropped) {
  html::browser::EditController& input = m_browser.Browser().Input();
  if (!m_browser.Browser().Document()) return false;
  if (state == dsDragLeave) {
    input.DragLeave();
    return false;
  }
  if (dropped) return input.Drop(at.X, at.Y) != html::browser::DROPEFFECT_NONE;
  if (state == dsDragEnter) {
    if (!data) return false;
    platform::ComPtr<IDataObject> object = platform::ComPtr<IDataObject>::Adopt(DataObjectOf(*data));
    return input.DragEnter(object.get(), at.X, at.Y) != html::browser::DROPEFFECT_NONE;
  }
  return input.DragOver(at.X, at.Y) != html::browser::DROPEFFECT_NONE;
}

HWND GetBrowserDocWindowHandle(HWND control) {
  TWinControl* view = ChildOfClass(FindControl(control), u"Shell DocObject View");
  TWinControl* server = ChildOfClass(view, u"Internet Explorer_Server");
  return server ? server->Handle() : 0;
}

HWND GetBrowserDocWindowHandle(TCppWebBrowser* browser) {
  return browser ? GetBrowserDocWindowHandle(browser->Handle()) : 0;
}

HWND SetCaptureOnIE(HWND control) {
  HWND server = GetBrowserDocWindowHandle(control);
  return server ? SetCapture(server) : 0;
}

HWND ReleaseCaptureFromIE(HWND control) {
  HWND server = GetBrowserDocWindowHandle(control);
  if (!server) return 0;
  if (GetCapture() == server) ReleaseCapture();
  return GetCapture();
}

bool IsCapturedOnIE(HWND control) {
  HWND server = GetBrowserDocWindowHandle(control);
  return server && GetCapture() == server;
}

}  // namespace vcl
