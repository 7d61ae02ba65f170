// The view's filter of the application's messages bound for its page.

#include <cstdint>

#include "lv/htmlview/HtmlTableKeyboard.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/tables/HtmlTable.h"

using namespace vcl;
using platform::ComPtr;

namespace {

constexpr WORD kKeyY = 'Y', kKeyZ = 'Z';

bool Held(WORD key) { return GetKeyState(key) < 0; }

// Keys after which the caret may stand elsewhere: letters, digits, Backspace, Enter, and
// space through the arrows.
bool MovesCaret(WPARAM key) {
  return platform::IsAsciiAlnum(static_cast<char>(key)) || key == VK_BACK || key == VK_RETURN ||
         (key >= VK_SPACE && key <= VK_DOWN);
}

}  // namespace

bool THtmlView::IsInView(HWND window) const {
  for (TWinControl* control = FindControl(window); control; control = control->Parent())
    if (control == this) return true;
  return false;
}

void THtmlView::OnApplicationMessage(TMsg& msg, bool& handled) {
  if (!IsInView(msg.hwnd)) return;
  const HWND docView = wbBrowser->DocumentView() ? wbBrowser->DocumentView()->Handle() : 0;
  const HWND server = wbBrowser->ServerWindow() ? wbBrowser->ServerWindow()->Handle() : 0;
  // The open calendar takes its own keys first (turning months, moving its mark, Enter
  // choosing, Escape); any other key goes to the page and closes it.
  if (msg.message == vcl::WM_KEYDOWN && msg.hwnd == server && m_datePopup &&
      m_datePopup->TakeKey(static_cast<WORD>(msg.wParam), static_cast<TShiftState>(msg.lParam))) {
    handled = true;
    return;
  }
  if (!m_designMode && msg.hwnd == server) FilterCalendarKey(msg, handled);
  if (handled) return;
  if (!m_designMode) FilterEnter(msg, handled);
  // Tab (or Enter taken as Tab) moves the focus within the page: the field it reaches is
  // shown before the next key, which waits behind the posted step.
  if (msg.message == vcl::WM_KEYDOWN && msg.wParam == VK_TAB && msg.hwnd == server && !handled)
    PostViewCommand(kShowFocus);
  if (msg.message == vcl::WM_KEYUP && msg.wParam == VK_RETURN && m_enterAsTab) {
    msg.wParam = VK_TAB;
    m_enterAsTab = false;
  }
  if (m_designMode && m_tabAsEscape && msg.wParam == VK_TAB &&
      (msg.message == vcl::WM_KEYDOWN || msg.message == vcl::WM_KEYUP)) {
    msg.wParam = VK_ESCAPE;
    if (msg.message == vcl::WM_KEYDOWN) m_tabOutDirection = Held(VK_SHIFT) ? 2 : 1;
  }
  if (msg.message == kDocumentViewFocusMessage && msg.hwnd == server && GetFocus() == docView)
    PostViewCommand(kFocusPage);
  if (msg.message == vcl::WM_KEYDOWN && msg.hwnd == server) {
    if (MovesCaret(msg.wParam)) m_caretMoved = true;
    if (m_datePopup) m_datePopup->ClosePopup();
  }
  if (msg.message == vcl::WM_KEYDOWN && msg.wParam == VK_TAB && m_designMode) m_caretMoved = true;
  TWinControl* target = FindControl(msg.hwnd);
  const bool forPage =
      msg.hwnd == docView || msg.hwnd == server || (target && target->Parent() && target->Parent()->Handle() == server);
  if (!handled && forPage) FilterPageKeys(msg, handled);
  if (!handled && msg.hwnd == server) FilterWheel(msg, handled);
  if (m_designMode) return;
  if (msg.message == vcl::WM_RBUTTONDOWN) KeepCellSelection(msg.lParam);
  if (msg.message == vcl::WM_MOUSEWHEEL && m_rotatedTextPopup) PostViewCommand(kCloseRotatedText);
  const bool button = msg.message == vcl::WM_LBUTTONDOWN || msg.message == vcl::WM_RBUTTONDOWN ||
                      msg.message == vcl::WM_MBUTTONDOWN || msg.message == vcl::WM_MOUSEWHEEL;
  // A press elsewhere closes the calendar; one on it is its own (a day, a turn button).
  if (button && m_datePopup && target != m_datePopup) m_datePopup->ClosePopup();
}

// Enter in a text or date field of a fill-out page moves on as Tab; at the end of the
// last data row it acts as End, and with Ctrl it is dropped.
void THtmlView::FilterEnter(TMsg& msg, bool& handled) {
  if (msg.message != vcl::WM_KEYDOWN || msg.wParam != VK_RETURN) return;
  std::u16string kind;
  ComPtr<IHTMLElement> element = FieldAtCaret(kind);
  if (!element || (kind != u"text" && kind != u"date")) return;
  if (CHtmlTableKeyboardHandlerCore::IsLastEditableCell(element.get())) {
    msg.wParam = VK_END;
  } else if (Held(VK_CONTROL)) {
    handled = true;
  } else {
    msg.wParam = VK_TAB;
    m_enterAsTab = true;
  }
}

ComPtr<IHTMLElement> THtmlView::FieldAtCaret(std::u16string& kind) {
  ComPtr<IHTMLElement> element;
  ComPtr<IHTMLTxtRange> range;
  QuerySelection(ComOut(element), ComOut(range));
  if (!element && range) range->parentElement(ComOut(element));
  if (!element || !IsElementContentEditable(element.get())) return {};
  GetHTMLNodeAttribute(element.get(), u"clv:control", kind);
  return element;
}

void THtmlView::FilterCalendarKey(TMsg& msg, bool& handled) {
  if (msg.message != vcl::WM_KEYDOWN && msg.message != vcl::WM_SYSKEYDOWN) return;
  const auto shift = static_cast<TShiftState>(msg.lParam);
  const bool altDown = msg.wParam == VK_DOWN && (shift & ssAlt) && !(shift & (ssCtrl | ssShift));
  const bool f4 = msg.wParam == VK_F4 && !(shift & (ssAlt | ssCtrl | ssShift));
  if (!altDown && !f4) return;
  std::u16string kind;
  ComPtr<IHTMLElement> field = FieldAtCaret(kind);
  if (!field || kind != u"date") return;
  handled = true;
  OnDatePickerClick(field.get());
}

// The page never scrolls itself (the host's flags say so): the wheel over it moves the
// view's own vertical bar, as the form's wheel handler does; a page that fits leaves the
// wheel to the browser.
void THtmlView::FilterWheel(TMsg& msg, bool& handled) {
  if (msg.message != vcl::WM_MOUSEWHEEL) return;
  const int delta = static_cast<std::int16_t>(static_cast<std::uint16_t>(msg.wParam >> 16));
  const WPARAM keys = msg.wParam & 0xFFFF;
  vcl::TShiftState shift = 0;
  if (keys & vcl::MK_SHIFT) shift |= vcl::ssShift;
  if (keys & vcl::MK_CONTROL) shift |= vcl::ssCtrl;
  OnFormMouseWheel(shift, delta, handled);
}

// The main form's shortcuts win over the page, the browser's own undo and redo keys never
// reach it, and the key-up of Up or Down reaches the page's active element once more.
void THtmlView::FilterPageKeys(TMsg& msg, bool& handled) {
  if (msg.message == vcl::WM_KEYDOWN) {
    TCustomForm* mainForm = Application ? Application->MainForm() : nullptr;
    TMsg shortcut{msg.hwnd, msg.message, msg.wParam, msg.lParam, 0};
    if (mainForm && mainForm->IsShortCut(shortcut))
      handled = true;
    else if (Held(VK_CONTROL) && (msg.wParam == kKeyY || msg.wParam == kKeyZ))
      handled = true;
  } else if (msg.message == vcl::WM_KEYUP && (msg.wParam == VK_UP || msg.wParam == VK_DOWN)) {
    RepeatArrowKeyUp(msg.wParam);
  }
}

void THtmlView::RepeatArrowKeyUp(WPARAM key) {
  auto document = Document();
  auto document4 = webtext::QueryAs<IHTMLDocument4>(document.get(), IID_IHTMLDocument4);
  if (!document4) return;
  ComPtr<IHTMLElement> active;
  document->get_activeElement(ComOut(active));
  auto active3 = webtext::QueryAs<IHTMLElement3>(active.get(), IID_IHTMLElement3);
  ComPtr<IHTMLEventObj> event;
  document4->createEventObject(nullptr, ComOut(event));
  if (!active3 || !event) return;
  event->put_keyCode(static_cast<LONG>(key));
  VARIANT argument;
  argument.vt = VT_DISPATCH;
  argument.pdispVal = event.get();
  VARIANT_BOOL cancelled = VARIANT_FALSE;
  active3->fireEvent(ATL::CComBSTR(u"onkeyup"), &argument, &cancelled);
}

// A right click inside the selected cells hands them to the table selector again, so the
// block stays selected.
void THtmlView::KeepCellSelection(LPARAM point) {
  auto document = Document();
  if (!document || !m_tableSelector) return;
  const auto x = static_cast<std::int16_t>(point & 0xFFFF);
  const auto y = static_cast<std::int16_t>((point >> 16) & 0xFFFF);
  ComPtr<IHTMLElement> element;
  document->elementFromPoint(x, y, ComOut(element));
  ComPtr<IHTMLTableCell> cell;
  GetEnclosingTableCell(element.get(), ComOut(cell));
  if (!cell) return;
  TReleasedList<IHTMLTableCell> cells;
  GetSelectedTableCells(cells.items, document.get(), TCaretCell::kIgnore, TElementCells::kCellsOnly);
  if (!IsTableCellSelected(cells.items, cell.get())) return;
  for (IHTMLTableCell* selected : cells.items)
    if (auto dispatch = webtext::QueryAs<IDispatch>(selected, IID_IDispatch))
      m_tableSelector->SetSelectedCell(dispatch.get());
}
