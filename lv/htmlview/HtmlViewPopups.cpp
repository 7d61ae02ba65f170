// The pop-up editors of an HTML view: the date pop-up of date fields and the one-line
// editor of rotated-text fields, placed beside their field inside the visible page.

#include <algorithm>
#include <memory>

#include "groundwork/DebugHelper.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/htmlview/RotatedTextEditPopup.h"
#include "lv/htmlview/RotatedTextHeight.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/ComBSTR.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;

namespace {

constexpr int kEditorGap = 5;
constexpr char16_t kEnter = 13, kEscape = 27;

// The element must not be null. The BSTR belongs to the local wrapper, which frees it after the
// copy, and an element without text gives an empty string.
std::u16string InnerText(IHTMLElement* element) {
  ATL::CComBSTR text;
  element->get_innerText(&text.m_str);
  return text.m_str ? std::u16string(text.m_str) : u"";
}

}  // namespace

// Escape drops the text and Enter commits it. m_finished is set before the view is called, because
// the commit can move the focus and DoExit would then commit a second time. Setting key to 0
// swallows the keystroke.
void TRotatedTextEditPopup::KeyPress(char16_t& key) {
  if (key == kEscape && !m_finished) {
    m_finished = true;
    m_view->CommitRotatedTextEdit(THtmlView::ECommit::kDrop, THtmlView::EShowMessage::kNo);
    key = 0;
    return;
  }
  if (key == kEnter) {
    // A further Enter, pressed while the editor waits for its posted close, is swallowed without
    // another commit.
    if (!m_finished) {
      m_finished = true;
      m_view->CommitRotatedTextEdit(THtmlView::ECommit::kCommit, THtmlView::EShowMessage::kYes);
    }
    key = 0;
    return;
  }
  vcl::TEdit::KeyPress(key);
}

// Leaving the editor by mouse or Tab commits just as Enter does, unless Enter or Escape has
// already ended the edit.
void TRotatedTextEditPopup::DoExit() {
  vcl::TEdit::DoExit();
  if (m_finished) return;
  m_finished = true;
  m_view->CommitRotatedTextEdit(THtmlView::ECommit::kCommit, THtmlView::EShowMessage::kYes);
}

// Turns the element's place on the page into one relative to the browser panel by taking off the
// scroll offset. An element from 300 to 380 on a page scrolled by 120 comes out as 180 to 260. The
// result may lie partly or wholly outside the panel.
vcl::TRect THtmlView::VisibleRect(IHTMLElement* element) {
  const vcl::TPoint origin = GetScrollPosition();
  gfx::Rect box;
  GetElementPosition(element, &box);
  return {box.left - origin.X, box.top - origin.Y, box.right - origin.X, box.bottom - origin.Y};
}

// Date pop-up.

void THtmlView::OnDatePickerClick(IHTMLElement* element) {
  if (!element || !IsElementContentEditable(element)) return;
  // Compared before the reset below, which would lose the answer. A second click on the field
  // whose calendar is open thus closes it.
  const bool same = m_dateElement.get() == element;
  m_dateElement.Reset();
  if (same) {
    if (m_datePopup) m_datePopup->ClosePopup();
    return;
  }
  m_dateElement = element;
  // A press that is no click in the field (a reader's) leaves the caret in it as a click
  // does: the calendar's keys come from there.
  if (auto focusable = webtext::QueryAs<IHTMLElement2>(element, IID_IHTMLElement2)) focusable->focus();
  FocusControl(element);
  LONG fieldHeight = 0;
  element->get_offsetHeight(&fieldHeight);
  const vcl::TRect box = VisibleRect(element);
  const int width = GetViewWidth(), height = GetViewHeight();
  vcl::TPoint at{box.Left, box.Top + static_cast<int>(fieldHeight)};
  // The pop-up starts at the field's left edge and moves left when it would stick out, provided
  // the view is wider than it. For a pop-up 200 wide, a field at 400 in a view of 500 leaves 100,
  // so X becomes 300.
  if (width - box.Left < kDatePopupWidth && width > kDatePopupWidth) at.X = width - kDatePopupWidth;
  // With too little room below, the pop-up goes above the field, but only in a view taller than
  // pop-up and field together.
  if (box.Bottom + kDatePopupHeight > height && height > kDatePopupHeight + fieldHeight)
    at.Y = box.Top - kDatePopupHeight;
  // The pop-up is a child of the view: the point in the view's client area.
  at = ScreenToClient(pnlBrowser->ClientToScreen(at));
  // Created at the first use and then kept: later clicks only set its date and place.
  if (!m_datePopup) CreateDatePopup();
  double date = 0;
  const std::u16string text = groundwork::Trim(InnerText(element).c_str());
  // An empty field, or one whose text is no date, opens the calendar on today.
  if (text.empty() || !TryParseDate(text.c_str(), date)) date = vcl::TodayDate();
  m_datePopup->SetDate(date);
  m_datePopup->Popup(at.X, at.Y);
}

void THtmlView::CreateDatePopup() {
  m_datePopup = new vcl::TNxDatePopup(this);
  m_datePopup->SetName(u"dpDate");
  m_datePopup->SetParent(this);
  m_datePopup->SetWidth(kDatePopupWidth);
  m_datePopup->SetHeight(kDatePopupHeight);
  m_datePopup->SetTodayCaption(LoadLvString(IDS_HTMLVIEW_TODAY));
  m_datePopup->SetNoneCaption(LoadLvString(IDS_HTMLVIEW_NONE));
  m_datePopup->OnInput = [this](vcl::TObject*, const std::u16string& text) { OnDatePickerInput(text); };
  m_datePopup->OnDeactivate = [this](vcl::TObject*) { OnDatePickerDeactivate(); };
}

void THtmlView::OnDatePickerInput(const std::u16string& text) {
  if (!m_datePopup || !m_dateElement) return;
  // Tested again, although the click tested it too, because the field can become read-only while
  // the calendar is open.
  if (IsElementContentEditable(m_dateElement.get())) {
    ATL::CComBSTR value(text.c_str());
    m_dateElement->put_innerText(value);
    DoElementTextChanged(m_dateElement.get());
  }
  // The choice ends the calendar's time with the field: the field's button opens it again.
  m_dateElement.Reset();
  m_datePopup->ClosePopup();
}

// Forgetting the field makes the next click on it open the calendar again. Otherwise
// OnDatePickerClick would take it for the second click that closes.
void THtmlView::OnDatePickerDeactivate() {
  if (m_datePopup && m_dateElement) m_dateElement.Reset();
}

// Rotated-text editor.

void THtmlView::OnRotatedTextClick(IHTMLElement* element, IRotatedTextBehavior* behavior) {
  // One editor at a time, and none for a page in design or a read-only field.
  if (m_rotatedTextPopup || m_designMode || IsControlReadOnly(element)) return;
  m_rotatedTextElement = element;
  m_rotatedTextBehavior = behavior;
  // The editor opens in a later turn of the message loop, once the page has finished with the
  // click. Element and behaviour are kept in members until then.
  PostViewCommand(kOpenRotatedText);
}

void THtmlView::OpenRotatedTextEditor() {
  if (m_rotatedTextPopup) DebugHlpr_MASSERT("!m_pRotatedTextPopup", __FILE__, __LINE__);
  // The assertion only reports. This return is what keeps an open editor from being replaced and
  // its pointer lost.
  if (m_rotatedTextPopup || !m_rotatedTextElement) return;
  m_rotatedTextPopup = new TRotatedTextEditPopup(this, this);
  m_rotatedTextPopup->SetName(u"edRotatedText");
  m_rotatedTextPopup->SetParent(this);
  m_rotatedTextPopup->SetCtl3D(false);  // a flat frame over the page
  m_rotatedTextPopup->SetHeight(kRotatedEditorHeight);
  m_rotatedTextPopup->SetWidth(kRotatedEditorWidth);
  const vcl::TRect box = VisibleRect(m_rotatedTextElement.get());
  const int width = GetViewWidth(), height = GetViewHeight();
  // The editor stands to the right of the field, and to its left only if the right is too narrow
  // and the left has room. With an editor 150 wide and a field from 690 to 720 in a view of 800,
  // 80 remain on the right, so it starts at 540.
  int left = box.Right + kEditorGap;
  if (kRotatedEditorWidth > width - box.Right && kRotatedEditorWidth < box.Left) left = box.Left - kRotatedEditorWidth;
  int top = box.Bottom - kRotatedEditorHeight;
  // Normally the bottoms of editor and field line up. For a field that runs below the view, the
  // editor ends kEditorGap above the view's lower edge instead.
  if (height < box.Bottom) top = height - kRotatedEditorHeight - kEditorGap;
  const vcl::TPoint at = ScreenToClient(pnlBrowser->ClientToScreen({left, top}));
  m_rotatedTextPopup->SetLeft(at.X);
  m_rotatedTextPopup->SetTop(at.Y);
  m_rotatedTextPopup->SetText(GetRotatedTextValue(m_rotatedTextElement.get()));
  m_rotatedTextPopup->Show();
  m_rotatedTextPopup->BringToFront();
  // The focus comes after the text and the place are set, since from here on losing it commits
  // whatever the editor holds.
  m_rotatedTextPopup->SetFocus();
  DoRotatedTextEditBegin(m_rotatedTextElement.get());
}

bool THtmlView::CommitRotatedTextEdit(ECommit commit, EShowMessage showMessage) {
  bool accepted = false;
  if (m_rotatedTextElement && commit == ECommit::kCommit && m_rotatedTextPopup) {
    const std::u16string text = groundwork::Trim(m_rotatedTextPopup->Text().c_str());
    std::u16string message;
    accepted = CommitControlValue(m_rotatedTextElement.get(), text, message);
    // A changed value can alter the height a rotated field needs, so a field with a behaviour has
    // its table height reset. Without one a repaint is enough.
    if (accepted && m_rotatedTextBehavior)
      ResetRotatedTextHeightInTable(m_rotatedTextElement.get());
    else if (accepted)
      InvalidateDocumentRect(nullptr);
    if (!message.empty() && showMessage == EShowMessage::kYes) {
      int x = 0, y = 0;
      GetElementPositionOnScreen(m_rotatedTextElement.get(), &x, &y);
      ShowBalloonHintAt(message, bkWarning, x, y);
    }
  }
  // This runs inside the editor's own KeyPress or DoExit, so deleting the editor here would
  // destroy the object whose method is still on the stack. The close is posted instead, and also
  // when the text was dropped or refused.
  PostViewCommand(kCloseRotatedText);
  return accepted;
}

void THtmlView::CloseRotatedTextEditor() {
  // The focus loss of the destruction must not commit again.
  std::unique_ptr<TRotatedTextEditPopup> editor(m_rotatedTextPopup);
  // CommitRotatedTextEdit tests this pointer, so it has to be null before the editor is destroyed.
  m_rotatedTextPopup = nullptr;
  editor.reset();
  DoRotatedTextEditEnd();
}

// Stores the rich-text field around the selection, in reading mode only. The walk goes upwards
// from the selected element and stops at the first match, so of nested fields the innermost is
// stored. Outside any such field nothing happens.
void THtmlView::StoreRichTextValue(bool flag) {
  if (m_designMode) return;
  auto element = GetSelectedElementOrParent(Document().get());
  if (!element) return;
  CHtmlElemFindByAttribute fields(u"clv:control", u"richtext", /*stopAtFirst=*/true);
  IterateHtmlDocUp(element.get(), &fields);
  IHTMLElement* field = nullptr;
  fields.GetElement(&field, 0);
  auto held = ComPtr<IHTMLElement>::Adopt(field);
  if (field) StoreElementValue(field, flag);
}
