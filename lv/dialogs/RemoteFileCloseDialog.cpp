/*
 * Asks what to do with a checked-out file and turns the checked radio button into an action. The
 * constructor builds two option panels in the same place, both hidden; Setup must run before the
 * dialog is shown, as it fills in the file name and reveals the panel for a clean or a changed
 * file. After the dialog closes, GetAction reads the buttons. It does not tell OK from Cancel, so
 * the caller needs the modal result as well.
 */
#include "lv/dialogs/RemoteFileCloseDialog.h"

#include "groundwork/Format.h"
#include "groundwork/HttpUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"

using namespace vcl;

namespace {

constexpr int kClientWidth = 330, kOptionsTop = 52, kOptionHeight = 24, kButtonsHeight = 40;

}  // namespace

TRemoteFileCloseDialog::TRemoteFileCloseDialog(TComponent* AOwner) : TAutoResizeDialog(AOwner) {
  SetName(u"RemoteFileCloseDialog");
  SetCaption(u"Check In");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  // Room for the larger panel with its four options: 52 + 4 * 24 + 8 + 40 = 196.
  SetClientHeight(kOptionsTop + 4 * kOptionHeight + 8 + kButtonsHeight);
  lblHeader = MakeLabel(this, this, u"lblHeader", u"This file is checked out by you.", 12, 10);
  lblHeader->SetWordWrap(true);
  lblQuestion = MakeLabel(this, this, u"lblQuestion", u"Do you want to:", 12, 32);
  // Tied to the bottom edge, like the option panels, so that the question moves along with them
  // when the form's height changes for a longer header.
  lblQuestion->SetAnchors(akLeft | akBottom);
  pnlClean = BuildOptions(u"pnlClean",
                          {{&rbCheckIn, u"rbCheckIn", u"&Check in file"},
                           {&rbKeepCheckedOut, u"rbKeepCheckedOut", u"K&eep checked out"},
                           {&rbCleanUndoCheckOut, u"rbCleanUndoCheckOut", u"&Discard changes and undo check out"}});
  pnlChanged = BuildOptions(u"pnlChanged",
                            {{&rbSaveAndCheckIn, u"rbSaveAndCheckIn", u"Save changes and &check in"},
                             {&rbSaveAndKeep, u"rbSaveAndKeep", u"&Save changes and keep checked out"},
                             {&rbChangedUndoCheckOut, u"rbChangedUndoCheckOut", u"Discard changes and &undo check out"},
                             {&rbDiscardAndKeep, u"rbDiscardAndKeep", u"&Discard changes and keep checked out"}});
  pnlButtons = MakePanel(this, this, u"pnlButtons", 0, 0, kClientWidth, kButtonsHeight);
  pnlButtons->SetAlign(alBottom);
  btnOk = MakeButton(this, pnlButtons, u"btnOk", u"OK", kClientWidth - 243, 8, mrOk, EButtonRole::Default);
  btnCancel = MakeButton(this, pnlButtons, u"btnCancel", u"Cancel", kClientWidth - 162, 8, mrCancel);
  btnHelp = MakeButton(this, pnlButtons, u"btnHelp", u"Help", kClientWidth - 81, 8, mrNone);
  btnHelp->OnClick = [this](TObject* s) { OnHelpClick(s); };
  SetHelpContext(kHelpContext);
  ApplyHelpButtonRule(*btnHelp);
  // Names the label whose text the base class fits the dialog to; Setup relies on it when it calls
  // FitToMessage.
  SetMessageLabel(lblHeader);
}

// Creates one radio button per option and stores it through the pointer to the member, so a button
// and its caption are listed together. Rows are 24 pixels apart, and three options give a panel 72
// high. Buttons with the same parent form one group, so each panel has its own choice.
TPanel* TRemoteFileCloseDialog::BuildOptions(const char16_t* name, std::initializer_list<TOption> options) {
  auto* panel =
      MakePanel(this, this, name, 24, kOptionsTop, kClientWidth - 36, static_cast<int>(options.size()) * kOptionHeight);
  panel->SetAnchors(akLeft | akBottom);
  int top = 0;
  for (const TOption& option : options) {
    *option.button = MakeControl<TRadioButton>(this, panel, option.name, 0, top, kClientWidth - 36, 17);
    (*option.button)->SetCaption(option.caption);
    top += kOptionHeight;
  }
  // Stays hidden until Setup picks one of the two panels.
  panel->SetVisible(false);
  return panel;
}

void TRemoteFileCloseDialog::Setup(const std::u16string& url, EFileChanges changes) {
  const std::size_t slash = url.rfind(u'/');
  const std::u16string name = groundwork::HttpDecodeUrl(slash == std::u16string::npos ? url : url.substr(slash + 1));
  lblHeader->SetCaption(groundwork::Format(LoadLvString(IDS_CHECKED_OUT_BY_YOU).c_str(), name));
  // Must follow the new caption, whose length decides the size.
  FitToMessage();
  const bool changed = changes == EFileChanges::Changed;
  pnlChanged->SetVisible(changed);
  pnlClean->SetVisible(!changed);
  (changed ? rbSaveAndCheckIn : rbCheckIn)->SetChecked(true);
}

// Setup checks a button only in the panel it shows, so after one call a single button is checked
// across both groups and the order of the table does not matter. Both undo buttons lead to the
// same action.
ECheckInAction TRemoteFileCloseDialog::GetAction() const {
  const std::pair<TRadioButton*, ECheckInAction> order[] = {
      {rbCheckIn, ciCheckIn},
      {rbKeepCheckedOut, ciKeepCheckedOut},
      {rbChangedUndoCheckOut, ciDiscardAndUndoCheckOut},
      {rbCleanUndoCheckOut, ciDiscardAndUndoCheckOut},
      {rbDiscardAndKeep, ciDiscardAndKeepCheckedOut},
      {rbSaveAndKeep, ciSaveAndKeepCheckedOut},
      {rbSaveAndCheckIn, ciSaveAndCheckIn},
  };
  for (const auto& [button, action] : order)
    if (button->Checked()) return action;
  // With nothing checked, as before Setup, the answer is the one that leaves the check-out in
  // place.
  return ciKeepCheckedOut;
}

void TRemoteFileCloseDialog::OnHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

bool TRemoteFileCloseDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
