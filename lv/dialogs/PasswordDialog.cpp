/*
 * Shows one form for two tasks, with the mode given to Setup deciding the texts, the help topic
 * and whether the confirm row is visible. OK compares either the two boxes or the typed text's
 * hash with the stored one, and a failed comparison keeps the dialog open. The mode serves as
 * input and as answer, so Setup must run before each showing and GetMode is read after it.
 */
#include "lv/dialogs/PasswordDialog.h"

#include "groundwork/EncodingUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/vcl/Dialogs.h"

using namespace vcl;

TPasswordDialog::TPasswordDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"PasswordDialog");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(360);
  SetClientHeight(176);
  bvlTop = MakeControl<TBevel>(this, this, u"bvlTop", 8, 8, 344, 2);
  bvlTop->SetShape(bsTopLine);
  lblExplanation = MakeLabel(this, this, u"lblExplanation", u"", 12, 18);
  lblExplanation->SetAutoSize(false);
  lblExplanation->SetWordWrap(true);
  lblExplanation->SetBounds(12, 18, 336, 42);
  lblPassword = MakeLabel(this, this, u"lblPassword", u"&Password:", 12, 72);
  ebPassword = MakeControl<TEdit>(this, this, u"ebPassword", 128, 68, 160, 21);
  lblConfirm = MakeLabel(this, this, u"lblConfirm", u"&Confirm Password:", 12, 102);
  ebConfirm = MakeControl<TEdit>(this, this, u"ebConfirm", 128, 98, 160, 21);
  lblOptional = MakeLabel(this, this, u"lblOptional", u"(Optional)", 296, 72);
  for (TEdit* box : {ebPassword, ebConfirm}) box->SetPasswordChar(kMaskCharacter);
  lblPassword->SetFocusControl(ebPassword);
  lblConfirm->SetFocusControl(ebConfirm);
  btnOk = MakeButton(this, this, u"btnOk", u"OK", 110, 140, mrOk, EButtonRole::Default);
  btnHelp = MakeButton(this, this, u"btnHelp", u"Help", 191, 140, mrNone);
  btnCancel = MakeButton(this, this, u"btnCancel", u"Cancel", 272, 140, mrCancel, EButtonRole::Cancel);
  // The button's own mrOk is already set on the form when this handler runs, which is why a
  // refusal has to take it back.
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnHelp->OnClick = [this](TObject* s) { OnHelpClick(s); };
  SetActiveControl(ebPassword);
}

void TPasswordDialog::Setup(int mode, const std::u16string& storedHash) {
  FMode = mode;
  FStoredHash = storedHash;
  // Mode 0 gives the set layout with the confirm row, mode 1 the check layout without it.
  const bool setting = mode <= pmSet;
  for (TControl* control :
       {static_cast<TControl*>(ebConfirm), static_cast<TControl*>(lblConfirm), static_cast<TControl*>(lblOptional)})
    control->SetVisible(setting);
  SetHelpContext(setting ? kSetHelpContext : kCheckHelpContext);
  SetCaption(LoadLvString(setting ? IDS_PROTECT_START_CAPTION : IDS_PROTECT_STOP_CAPTION));
  lblExplanation->SetCaption(LoadLvString(setting ? IDS_PROTECT_START_TEXT : IDS_PROTECT_STOP_TEXT));
  ApplyHelpButtonRule(*btnHelp);
}

std::u16string TPasswordDialog::GetPasswordHash() const {
  const std::u16string& text = ebPassword->Text();
  // The hash is worked out from the box at each call, so the caller can still read it after OK as
  // long as the dialog object lives. The empty text is handled apart, since hashing it would give
  // a non-empty string.
  return text.empty() ? std::u16string() : groundwork::HashString(text.c_str());
}

void TPasswordDialog::Refuse(unsigned int message) {
  ShowMessageBox(LoadLvString(message), mtError, MsgDlgSet({mbOK}));
  SetActiveControl(ebPassword);
  // Clearing the result undoes the button's mrOk and keeps the modal loop running, so the user can
  // type again.
  SetModalResult(mrNone);
}

void TPasswordDialog::OnOkClick(TObject*) {
  switch (FMode) {
    case pmSet:
      if (ebPassword->Text() != ebConfirm->Text()) return Refuse(IDS_PASSWORD_MISMATCH);
      // The flip happens only after the comparison has passed: a dialog opened with mode 0 answers
      // 1 from GetMode after OK, and a refused try leaves it at 0.
      FMode = pmCheck;
      break;
    case pmCheck:
      // Both sides are hashes and must match exactly, letter case included. An empty box matches
      // an empty stored hash.
      if (GetPasswordHash() != FStoredHash) return Refuse(IDS_PASSWORD_INCORRECT);
      FMode = pmSet;
      break;
    default: break;  // no check, the mode stays
  }
  SetModalResult(mrOk);
}

void TPasswordDialog::OnHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

bool TPasswordDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  // The two answers are opposites: an allowed request sets CallHelp and returns false, a refused
  // one clears it and returns true.
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
