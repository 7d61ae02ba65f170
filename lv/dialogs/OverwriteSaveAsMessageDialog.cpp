/*
 * Builds the controls once and lets Setup fit them to the message: the inherited FitToMessage
 * sizes the form, then the button row is centred on the resulting width. The buttons close the
 * dialog through their modal results alone, and AnswerOf turns that result into the caller's
 * choice. Setup has to run before the dialog shows, because the message, the icon and the buttons'
 * horizontal places are set there.
 */
#include "lv/dialogs/OverwriteSaveAsMessageDialog.h"

#include "lv/dialogs/DialogSupport.h"
#include "platform/vcl/SystemFacts.h"
#include "presenters/application/ProductNameProvider.h"
#include "presenters/dialogs/GenericDialogViewModel.h"

using namespace vcl;

namespace {

constexpr int kClientWidth = 517, kClientHeight = 99, kButtonTop = 64;

int IconOfKind(int kind) {
  switch (kind) {
    case 1: return kIconError;
    case 2: return kIconInformation;
    case 3: return kIconQuestion;
    default: return kIconWarning;
  }
}

}  // namespace

TOverwriteSaveAsMessageDialog::TOverwriteSaveAsMessageDialog(TComponent* AOwner) : TAutoResizeDialog(AOwner) {
  SetName(u"OverwriteSaveAsMessageDialog");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  imgImage = MakeControl<TImage>(this, this, u"imgImage", 16, 12, 32, 32);
  imgImage->SetStretch(true);
  lblMessage = MakeLabel(this, this, u"lblMessage", u"", 60, 16);
  lblMessage->SetWordWrap(true);
  btnOverwrite = MakeControl<TButton>(this, this, u"btnOverwrite", 0, kButtonTop, 75, 25);
  btnSaveAs = MakeControl<TButton>(this, this, u"btnSaveAs", 0, kButtonTop, 75, 25);
  btnCancel = MakeControl<TButton>(this, this, u"btnCancel", 0, kButtonTop, 75, 25);
  const std::pair<TButton*, const char16_t*> captions[] = {
      {btnOverwrite, u"&Overwrite"}, {btnSaveAs, u"&Save As"}, {btnCancel, u"&Cancel"}};
  for (const auto& [button, caption] : captions) {
    button->SetCaption(caption);
    // The bottom anchor keeps the row at its distance from the lower edge when the form grows with
    // a long message.
    button->SetAnchors(akLeft | akBottom);
  }
  btnOverwrite->SetModalResult(mrOk);
  btnSaveAs->SetModalResult(mrNo);
  btnCancel->SetModalResult(mrCancel);
  btnCancel->SetCancel(true);
  FViewModel = CreateDialogViewModel();
  if (FViewModel && FViewModel->GetProductNameProvider())
    SetCaption(FViewModel->GetProductNameProvider()->GetProductName());
  SetMessageLabel(lblMessage);
  SetReferenceWidth(kBaseLabelWidth);
}

// Defined here because the unique_ptr needs the complete view model type, which the header only
// declares.
TOverwriteSaveAsMessageDialog::~TOverwriteSaveAsMessageDialog() = default;

void TOverwriteSaveAsMessageDialog::Setup(const std::u16string& message, int iconKind) {
  lblMessage->SetCaption(message);
  FitToMessage();
  imgImage->Picture().SetGraphic(SystemIcon(IconOfKind(iconKind)));
  CenterButtons();
}

void TOverwriteSaveAsMessageDialog::CenterButtons() {
  // Save As is placed first, as the other two take their places from it. At client width 517 with
  // buttons 75 wide it lands at 221, Cancel at 300 and Overwrite at 142.
  btnSaveAs->SetLeft((ClientWidth() - btnSaveAs->Width()) / 2);
  btnCancel->SetLeft(btnSaveAs->Left() + btnSaveAs->Width() + kButtonGap);
  btnOverwrite->SetLeft(btnSaveAs->Left() - kButtonGap - btnOverwrite->Width());
}

EOverwriteAnswer TOverwriteSaveAsMessageDialog::AnswerOf(TModalResult result) {
  if (result == mrOk) return oaOverwrite;
  // Any result other than OK and No counts as Cancel, so an unexpected way of closing never
  // overwrites the file.
  return result == mrNo ? oaSaveAs : oaCancel;
}
