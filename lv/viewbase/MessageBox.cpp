#include "lv/viewbase/MessageBox.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/document/LinkOpener.h"
#include "groundwork/TextExtent.h"
#include "lv/LvStrings.h"
#include "lv/viewbase/DialogHelp.h"
#include "platform/vcl/StdCtrls.h"
#include "presenters/dialogs/GenericDialogViewModel.h"

using namespace vcl;
using Corvanta::MessageBoxButtonNames;

namespace {

constexpr int kLinkGap = 8, kLinkIndent = 20, kCaptionPadding = 20;

// The program's order of the buttons, each with its caption in the button names.
struct ProgramButton {
  const char16_t* name;
  std::u16string MessageBoxButtonNames::*caption;
};
constexpr std::array<ProgramButton, 11> kProgramOrder = {{
    {u"OK", &MessageBoxButtonNames::OK},
    {u"Yes", &MessageBoxButtonNames::Yes},
    {u"YesToAll", &MessageBoxButtonNames::YesToAll},
    {u"No", &MessageBoxButtonNames::No},
    {u"NoToAll", &MessageBoxButtonNames::NoToAll},
    {u"All", &MessageBoxButtonNames::All},
    {u"Abort", &MessageBoxButtonNames::Abort},
    {u"Retry", &MessageBoxButtonNames::Retry},
    {u"Ignore", &MessageBoxButtonNames::Ignore},
    {u"Cancel", &MessageBoxButtonNames::Cancel},
    {u"Help", &MessageBoxButtonNames::Help},
}};

// Restores the screen's cursor when the call returns.
class CScreenCursorScope {
 public:
  explicit CScreenCursorScope(TCursor cursor) : m_earlier(Screen->Cursor()) { Screen->SetCursor(cursor); }
  ~CScreenCursorScope() { Screen->SetCursor(m_earlier); }
  CScreenCursorScope(const CScreenCursorScope&) = delete;
  CScreenCursorScope& operator=(const CScreenCursorScope&) = delete;

 private:
  TCursor m_earlier;
};

}  // namespace

// The events of the link label of one dialog.
class CMessageBoxLinkHandler {
 public:
  void OnLinkClick(TObject* sender);
  void OnLinkMouseEnter(TObject* sender);
  void OnLinkMouseLeave(TObject* sender);
};

void CMessageBoxLinkHandler::OnLinkClick(TObject* sender) {
  auto* label = static_cast<TLabel*>(sender);
  label->Font().SetColor(clPurple);
  const std::u16string target = label->Caption();
  const CLinkToOpen link = CheckLinkToOpen(target.c_str());
  if (link.target == ELinkTarget::ltRefused) return;
  if (link.target == ELinkTarget::ltFile) {
    std::u16string question = LoadLvString(IDS_OPEN_LINKED_FILE);
    if (auto at = question.find(u"%s"); at != std::u16string::npos) question.replace(at, 2, target);
    if (ShowMessageBox(question, mtConfirmation, MsgDlgSet({mbYes, mbNo})) != mrYes) return;
  }
  OpenCheckedLink(link);  // a failure to open is not reported
}

void CMessageBoxLinkHandler::OnLinkMouseEnter(TObject* sender) {
  auto* label = static_cast<TLabel*>(sender);
  label->Font().SetStyle(label->Font().Style() | fsUnderline);
  label->SetCursor(crHandPoint);
}

void CMessageBoxLinkHandler::OnLinkMouseLeave(TObject* sender) {
  auto* label = static_cast<TLabel*>(sender);
  label->Font().SetStyle(label->Font().Style() & ~fsUnderline);
  label->SetCursor(crArrow);
}

namespace {

TLabel* FindLabel(TMessageForm& form, const char16_t* name) { return dynamic_cast<TLabel*>(form.FindComponent(name)); }

// "&" shows as itself; the label's height is measured again for the text as shown.
void ShowAmpersands(TLabel& message) {
  message.SetShowAccelChar(false);
  const int lines = std::max<int>(1, static_cast<int>(message.WrappedLines().size()));
  message.SetHeight(lines * message.Canvas().TextHeight(u"Wg"));
}

// The link under the message; the buttons (and the dialog) move down when it would
// reach them.
void AddLink(TMessageForm& form, TLabel& message, const std::u16string& text, CMessageBoxLinkHandler& handler) {
  auto* link = new TLabel(&form);
  link->SetName(u"Link");
  link->SetParent(&form);
  link->SetShowAccelChar(false);
  link->SetCaption(text);
  link->Font().SetColor(clBlue);
  link->SetTop(message.Top() + message.Height() + kLinkGap);
  link->SetLeft(message.Left() + kLinkIndent);
  link->SetVisible(true);
  link->OnClick = [&handler](TObject* s) { handler.OnLinkClick(s); };
  link->OnMouseEnter = [&handler](TObject* s) { handler.OnLinkMouseEnter(s); };
  link->OnMouseLeave = [&handler](TObject* s) { handler.OnLinkMouseLeave(s); };
  int rowTop = form.ClientHeight();
  for (const ProgramButton& b : kProgramOrder)
    if (auto* button = dynamic_cast<TButton*>(form.FindComponent(b.name))) rowTop = std::min(rowTop, button->Top());
  const int overlap = link->Top() + link->Height() + kLinkGap - rowTop;
  if (overlap <= 0) return;
  for (const ProgramButton& b : kProgramOrder)
    if (auto* button = dynamic_cast<TButton*>(form.FindComponent(b.name))) button->SetTop(button->Top() + overlap);
  form.SetClientHeight(form.ClientHeight() + overlap);
}

// The left edges of the dialog's buttons in its own child order.
std::vector<int> ButtonSlots(TMessageForm& form) {
  std::vector<int> slots;
  for (int i = 0; i < form.ControlCount(); ++i)
    if (auto* button = dynamic_cast<TButton*>(form.Controls(i))) slots.push_back(button->Left());
  return slots;
}

// Places the present buttons in the program's order in the dialog's slots, each grown to
// its caption; returns the width the row grew by.
int ArrangeButtons(TMessageForm& form, const MessageBoxButtonNames& names) {
  const std::vector<int> slots = ButtonSlots(form);
  int index = 0, extra = 0;
  for (const ProgramButton& b : kProgramOrder) {
    auto* button = dynamic_cast<TButton*>(form.FindComponent(b.name));
    if (!button) continue;  // a caption for a button the set did not make is ignored
    button->SetLeft(slots[index] + extra);
    button->SetTabOrder(index);
    const std::u16string& caption = names.*b.caption;
    if (!caption.empty()) {
      SIZE size{};
      groundwork::GetTextExtent(caption.c_str(), button->Font().Size(), button->Font().Name().c_str(), &size);
      if (button->Width() < size.cx) {
        extra += size.cx + kCaptionPadding - button->Width();
        button->SetWidth(size.cx + kCaptionPadding);
      }
      button->SetCaption(caption);
    }
    ++index;
  }
  return extra;
}

// Escape closes the box unanswered: no button takes it.
void EscapeClosesOnly(TMessageForm& form) {
  for (const ProgramButton& b : kProgramOrder)
    if (auto* button = dynamic_cast<TButton*>(form.FindComponent(b.name))) button->SetCancel(false);
  form.SetKeyPreview(true);
  form.OnKeyDown = [&form](TObject*, WORD& key, TShiftState shift) {
    if (key != VK_ESCAPE || shift != 0) return;
    key = 0;
    form.Close();
  };
}

}  // namespace

std::u16string GetProductName() {
  const std::unique_ptr<presenters::IGenericDialogViewModel> model = CreateDialogViewModel();
  if (!model || !model->GetProductNameProvider()) return {};
  const char16_t* name = model->GetProductNameProvider()->GetProductName();
  return name ? std::u16string(name) : std::u16string();
}

int ShowMessageBoxEx(const std::u16string& caption, const std::u16string& message, TMsgDlgType type,
                     TMsgDlgButtons buttons, MessageBoxButtonNames buttonNames, int helpContext,
                     const std::u16string* link, Corvanta::EEscapeKey escape) {
  CScreenCursorScope cursor(crDefault);
  std::unique_ptr<TMessageForm> dialog = CreateMessageDialog(message, type, buttons);
  dialog->SetCaption(caption);
  dialog->SetHelpContext(helpContext);
  dialog->SetPosition(poMainFormCenter);
  auto handler = std::make_unique<CMessageBoxLinkHandler>();
  if (TLabel* label = FindLabel(*dialog, u"Message")) {
    ShowAmpersands(*label);
    if (link) AddLink(*dialog, *label, *link, *handler);
  }
  const int extra = ArrangeButtons(*dialog, buttonNames);
  if (escape == Corvanta::EEscapeKey::kClosesOnly) EscapeClosesOnly(*dialog);
  if (!Application->Active() && Application->MainForm()) Application->MainForm()->BringToFront();
  dialog->SetWidth(dialog->Width() + extra);
  return dialog->ShowModal();
}

int ShowMessageBox(const std::u16string& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                   const std::u16string* link) {
  return ShowMessageBoxEx(GetProductName(), message, type, buttons, {}, helpContext, link);
}

int ShowMessageBoxWithCaption(const std::u16string& message, const std::u16string& caption, int iconKind,
                              int buttonsKind) {
  const TMsgDlgType type =
      iconKind >= mikWarning && iconKind <= mikConfirmation ? static_cast<TMsgDlgType>(iconKind) : mtWarning;
  TMsgDlgButtons set = 0;
  switch (buttonsKind) {
    case mbkOk: set = MsgDlgSet({mbOK}); break;
    case mbkOkCancel: set = MsgDlgSet({mbOK, mbCancel}); break;
    case mbkYesNoCancel: set = MsgDlgSet({mbYes, mbNo, mbCancel}); break;
    case mbkYesNo: set = MsgDlgSet({mbYes, mbNo}); break;
    default: break;
  }
  return ShowMessageBoxEx(caption, message, type, set, {}, 0, nullptr);
}

int ShowProductMessageBox(const std::u16string& message, int iconKind, int buttonsKind) {
  return ShowMessageBoxWithCaption(message, GetProductName(), iconKind, buttonsKind);
}
