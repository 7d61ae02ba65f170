#include "lv/dialogs/PasteSpecialDialog.h"

#include <cstdint>

#include "lv/dialogs/DialogSupport.h"

using namespace vcl;

TPasteSpecialDialog::TPasteSpecialDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"PasteSpecialDialog");
  SetCaption(u"Paste Special");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(300);
  SetClientHeight(230);
  lblFormats = MakeLabel(this, this, u"lblFormats", u"&Available formats:", 12, 10);
  lbFormats = MakeControl<TListBox>(this, this, u"lbFormats", 12, 28, 276, 154);
  lblFormats->SetFocusControl(lbFormats);
  btnOk = MakeControl<TButton>(this, this, u"btnOk", 51, 194, 75, 25);
  btnCancel = MakeControl<TButton>(this, this, u"btnCancel", 132, 194, 75, 25);
  btnHelp = MakeControl<TButton>(this, this, u"btnHelp", 213, 194, 75, 25);
  btnOk->SetCaption(u"OK");
  btnOk->SetDefault(true);
  btnOk->SetModalResult(mrOk);
  btnCancel->SetCaption(u"Cancel");
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(mrCancel);
  btnHelp->SetCaption(u"Help");
  btnHelp->OnClick = [this](TObject* s) { OnHelpClick(s); };
  SetHelpContext(kHelpContext);
  ApplyHelpButtonRule(*btnHelp);
  SetActiveControl(lbFormats);
}

void TPasteSpecialDialog::AddFormat(int id, const std::u16string& caption, EFormatSelection selection) {
  lbFormats->AddItem(caption, reinterpret_cast<TObject*>(static_cast<std::intptr_t>(id)));
  if (selection == EFormatSelection::Select || lbFormats->ItemIndex() < 0)
    lbFormats->SetItemIndex(lbFormats->Count() - 1);
}

int TPasteSpecialDialog::GetSelectedFormat() const {
  const int index = lbFormats->ItemIndex();
  return index < 0 ? -1 : static_cast<int>(reinterpret_cast<std::intptr_t>(lbFormats->Items().Objects(index)));
}

void TPasteSpecialDialog::OnHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

bool TPasteSpecialDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
