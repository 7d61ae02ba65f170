/*
 * Collects the empty fields of another form and leads the user to one of them. The caller adds
 * fields first and then calls ShowIfAny, which opens the dialog only if the list has entries. Each
 * entry carries its control, which GoToField uses to reveal and focus the field before closing.
 */
#include "lv/dialogs/RequiredFieldDialog.h"

#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "platform/vcl/ComCtrls.h"

using namespace vcl;

TRequiredFieldDialog::TRequiredFieldDialog(TComponent* AOwner, TCustomForm* target) : TForm(AOwner), FTarget(target) {
  SetName(u"RequiredFieldDialog");
  SetCaption(u"Missing Fields Error");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(300);
  SetClientHeight(220);
  lblMessage = MakeLabel(this, this, u"lblMessage", u"Please complete the following required fields:", 12, 10);
  // Automatic sizing is switched off so that the fixed bounds below hold and the text can wrap
  // within them.
  lblMessage->SetAutoSize(false);
  lblMessage->SetWordWrap(true);
  lblMessage->SetBounds(12, 10, 276, 30);
  lbFields = MakeControl<TListBox>(this, this, u"lbFields", 12, 42, 276, 134);
  lbFields->OnDblClick = [this](TObject* s) { OnFieldsDblClick(s); };
  // Escape presses this button too, so each way out through it leads to a field.
  btnOk = MakeButton(this, this, u"btnOk", u"OK", 213, 186, mrOk, EButtonRole::DefaultAndCancel);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
}

void TRequiredFieldDialog::AddField(const std::u16string& caption, TControl* control) {
  // The list keeps only a pointer to the control, which must therefore still exist when the user
  // picks the entry.
  lbFields->AddItem(caption, control);
  const int width = lbFields->Canvas().TextWidth(caption);
  if (width > FScrollWidth) FScrollWidth = width;
}

void TRequiredFieldDialog::AddFieldIfEmpty(const std::u16string& caption, EFieldFilled filled, TControl* control) {
  if (filled == EFieldFilled::Empty) AddField(caption, control);
}

bool TRequiredFieldDialog::ShowIfAny() {
  if (lbFields->Count() == 0) return false;
  ShowModal();
  return true;
}

void TRequiredFieldDialog::GoToField(int index) {
  // An index outside the list, such as -1 for no selection, gives no control; the dialog then just
  // closes.
  auto* control =
      index >= 0 && index < lbFields->Count() ? dynamic_cast<TControl*>(lbFields->Items().Objects(index)) : nullptr;
  if (FTarget && control) {
    // Looks upwards for the nearest tab sheet and activates it first, because a control on a
    // hidden page cannot take the focus.
    for (TWinControl* parent = control->Parent(); parent; parent = parent->Parent())
      if (auto* sheet = dynamic_cast<TTabSheet*>(parent)) {
        if (sheet->PageControl()) sheet->PageControl()->SetActivePage(sheet);
        break;
      }
    // Only windowed controls can have the focus; for others the page change is all that happens.
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) FTarget->SetActiveControl(windowed);
  }
  SetModalResult(mrOk);
}

void TRequiredFieldDialog::OnOkClick(TObject*) {
  // Without a selection, OK goes to the first field listed.
  if (lbFields->ItemIndex() < 0 || lbFields->ItemIndex() >= lbFields->Count()) lbFields->SetItemIndex(0);
  GoToField(lbFields->ItemIndex());
}

void TRequiredFieldDialog::OnFieldsDblClick(TObject*) { GoToField(lbFields->ItemIndex()); }

bool TRequiredFieldDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  // No help is called for this dialog, whatever the request.
  CallHelp = false;
  return true;
}
