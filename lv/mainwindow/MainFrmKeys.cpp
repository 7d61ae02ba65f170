// The main window's keys: the application's key hook (F6 round the window's regions, the
// active view's own MDI keys, the help key and the slide show's full-screen key) and the
// window's shortcut test, which leaves the edit keys to the control outside the view that
// has the focus (a pane field, the tree's rename box), the clipboard keys and Select All to
// an edit box, and never takes keys typed into another top-level window.

#include "lv/mainwindow/MainFrm.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/FullScreenView.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolWin.h"

using namespace vcl;

namespace {

TShortCut MessageShortCut(const TMsg& message) {
  const TShiftState shift = (message.message == WM_SYSKEYDOWN ? static_cast<TShiftState>(ssAlt) : 0u) |
                            static_cast<TShiftState>(message.lParam);
  return ShortCut(static_cast<WORD>(message.wParam), shift);
}

bool IsClipboardKey(TShortCut key) {
  return key == ShortCut(u'C', ssCtrl) || key == ShortCut(u'V', ssCtrl) || key == ShortCut(u'X', ssCtrl) ||
         key == ShortCut(VK_DELETE, 0) || key == ShortCut(VK_INSERT, ssCtrl) || key == ShortCut(VK_INSERT, ssShift);
}

// The keys of the edit commands: the clipboard's, Select All, Undo and Redo.
bool IsEditKey(TShortCut key) {
  return IsClipboardKey(key) || key == ShortCut(u'A', ssCtrl) || key == ShortCut(u'Z', ssCtrl) ||
         key == ShortCut(u'Y', ssCtrl);
}

// The first control inside `region` in tab order that takes the keys, or null.
TWinControl* FirstTabStop(const TWinControl& region) {
  std::vector<TWinControl*> list;
  region.GetTabOrderList(list);
  for (TWinControl* c : list)
    if (c->TabStop() && c->CanFocus()) return c;
  return nullptr;
}

bool IsInside(const TWinControl* control, const TWinControl* region) {
  for (; control && region; control = control->Parent())
    if (control == region) return true;
  return false;
}

}  // namespace

void TMainForm::OnAppMessage(TMsg& message, bool& handled) {
  if (message.message != WM_KEYDOWN) return;
  if (static_cast<WORD>(message.wParam) == VK_F6 && !(message.lParam & (ssCtrl | ssAlt))) {
    handled = FocusNextRegion((message.lParam & ssShift) ? ERegionStep::kPrevious : ERegionStep::kNext);
    return;
  }
  auto* view = dynamic_cast<TBaseView*>(ActiveMDIChild());
  if (!view || view->WindowState() == wsMinimized) return;
  const TShortCut key = MessageShortCut(message);
  if (key == ShortCut(VK_TAB, ssCtrl) || key == ShortCut(VK_F4, ssCtrl)) {
    handled = view->IsShortCut(message);
    return;
  }
  if (static_cast<WORD>(message.wParam) == VK_F1 && !(message.lParam & ssCtrl)) {
    TCustomForm* active = Screen->ActiveForm();
    if (!active || active->HelpContext() <= 0) return;
    handled = true;
    Application->HelpContext(active->HelpContext());
    return;
  }
  // F5 starts or ends a slide show's full screen; the key goes on to the view as well. A
  // view inside the main window counts as the active form when the main window is.
  if (static_cast<WORD>(message.wParam) != VK_F5) return;
  TCustomForm* active = Screen->ActiveForm();
  if (active == this) active = view;
  if (auto* slides = dynamic_cast<IFullScreenView*>(active)) slides->OnFullScreenClick(this);
}

bool TMainForm::IsShortCut(TMsg& message) {
  const TShortCut key = MessageShortCut(message);
  const bool clipboardKey = IsClipboardKey(key);
  const bool selectAllKey = key == ShortCut(u'A', ssCtrl);
  // Keys typed into a dialog or another window of the program are that window's.
  TCustomForm* active = Screen->ActiveForm();
  if (active && active != this && active->FormStyle() != fsMDIChild) return false;
  TWinControl* focused = Screen->ActiveControl();
  // A field, a pane page or a rename box takes the edit keys itself.
  if (IsEditKey(key) && EditTarget() == EEditTarget::kControl) return false;
  if (dynamic_cast<TCustomRichEdit*>(focused) && (clipboardKey || selectAllKey)) return false;
  if (dynamic_cast<TCustomEdit*>(focused) && (clipboardKey || selectAllKey)) return false;
  // Ctrl+P prints with the dialog, as the File menu does (the print command reads the
  // Standard toolbar's button).
  TAction* print = CommandAction(u"actFilePrint");
  if (print && key == ShortCut(u'P', ssCtrl) && print->Enabled())
    if (auto* button = dynamic_cast<TMenuItem*>(FindComponent(u"TBXItem5"))) button->SetChecked(true);
  if (RunEnabledShortCutAction(key)) return true;
  if (TTntForm::IsShortCut(message)) return true;
  return tlbMainMenu && tlbMainMenu->HandleShortCut(key);
}

// Several commands share a key (Ctrl+M switches the mode of four kinds of view): the one
// the active view enables answers it. A key no enabled action takes goes on to the menus,
// where the active view's merged items have theirs (Ctrl+K, Ctrl+Enter).
bool TMainForm::RunEnabledShortCutAction(TShortCut key) {
  if (!aclMain || key == 0) return false;
  for (int i = 0; i < aclMain->ActionCount(); ++i) {
    auto* action = dynamic_cast<TCustomAction*>(aclMain->Actions(i));
    if (!action || !action->HasShortCut(key)) continue;
    action->Update();
    if (action->Enabled() && action->Visible()) return action->Execute();
  }
  return false;
}

bool TMainForm::FocusNextRegion(ERegionStep step) {
  enum ERegion { kTree, kView, kTaskPane, kRegionCount };
  const TWinControl* focused = Screen->ActiveControl();
  int at = kView;
  if (IsFocusInProjectTree())
    at = kTree;
  else if (IsInside(focused, pnlDockRight))
    at = kTaskPane;
  const int delta = step == ERegionStep::kNext ? 1 : kRegionCount - 1;
  for (int i = (at + delta) % kRegionCount; i != at; i = (i + delta) % kRegionCount) {
    if (i == kView && m_pActiveView && m_pActiveView->WindowState() != wsMinimized) {
      m_pActiveView->SetFocus();
      return true;
    }
    const TWinControl* region = i == kTree ? pnlDockLeft : pnlDockRight;
    if (!region || !region->Visible()) continue;
    if (TWinControl* first = FirstTabStop(*region)) {
      first->SetFocus();
      return true;
    }
  }
  return false;
}
