/*
 * Fills a list box with the caller's formats and keeps each id in the entry's object slot, so
 * caption and id stay together without a second table. The caller adds the formats before showing
 * the dialog and reads the selected id after OK.
 */
#include "lv/dialogs/PasteSpecialDialog.h"

#include <cstdint>

#include "lv/dialogs/DialogButtons.h"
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
  btnOk = MakeButton(this, this, u"btnOk", u"OK", 51, 194, mrOk, EButtonRole::Default);
  btnCancel = MakeButton(this, this, u"btnCancel", u"Cancel", 132, 194, mrCancel, EButtonRole::Cancel);
  btnHelp = MakeButton(this, this, u"btnHelp", u"Help", 213, 194, mrNone);
  btnHelp->OnClick = [this](TObject* s) { OnHelpClick(s); };
  SetHelpContext(kHelpContext);
  ApplyHelpButtonRule(*btnHelp);
  SetActiveControl(lbFormats);
}

void TPasteSpecialDialog::AddFormat(int id, const std::u16string& caption, EFormatSelection selection) {
  // The id itself is stored as the pointer value; no object stands behind it, so it must never be
  // dereferenced or freed.
  lbFormats->AddItem(caption, reinterpret_cast<TObject*>(static_cast<std::intptr_t>(id)));
  // Adding A with Keep, B with Select and C with Keep leaves B selected; with several Selects the
  // last one wins.
  if (selection == EFormatSelection::Select || lbFormats->ItemIndex() < 0)
    lbFormats->SetItemIndex(lbFormats->Count() - 1);
}

int TPasteSpecialDialog::GetSelectedFormat() const {
  const int index = lbFormats->ItemIndex();
  // The casts of AddFormat in reverse order. As -1 means no selection, a caller should not use it
  // as an id.
  return index < 0 ? -1 : static_cast<int>(reinterpret_cast<std::intptr_t>(lbFormats->Items().Objects(index)));
}

void TPasteSpecialDialog::OnHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

bool TPasteSpecialDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
