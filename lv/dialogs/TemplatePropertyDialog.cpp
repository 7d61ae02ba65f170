/*
 * Edits the name, description and custom coach of one document. The constructor builds the
 * controls, Setup fills them from the borrowed document, and the OK handler checks the required
 * fields before it writes anything back. The document pointer is kept from Setup until OK, so the
 * document must outlive the dialog.
 */
#include "lv/dialogs/TemplatePropertyDialog.h"

#include "core/document/Document.h"
#include "core/document/DocumentSummary.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/CreatedDate.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/dialogs/RequiredFieldDialog.h"
#include "lv/viewbase/CoachPage.h"
#include "lv/viewbase/UIUtil.h"
#include "presenters/dialogs/GenericDialogViewModel.h"

using namespace vcl;

namespace {

constexpr int kClientWidth = 427, kClientHeight = 313, kBorder = 5, kButtonsHeight = 40;

}  // namespace

TTemplatePropertyDialog::TTemplatePropertyDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"TemplatePropertyDialog");
  SetCaption(u"Tool Properties");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  BuildButtons();
  // The page control gets 417 x 268 pixels: 427 less a border on both sides, and 313 less the
  // button band and the top border.
  pcPages = MakeControl<TPageControl>(this, this, u"pcPages", kBorder, kBorder, kClientWidth - 2 * kBorder,
                                      kClientHeight - kButtonsHeight - kBorder);
  tsGeneral = new TTabSheet(this);
  tsGeneral->SetName(u"tsGeneral");
  tsGeneral->SetCaption(u"General");
  tsGeneral->SetPageControl(pcPages);
  tsCoach = new TTabSheet(this);
  tsCoach->SetName(u"tsCoach");
  tsCoach->SetCaption(u"Coach");
  tsCoach->SetPageControl(pcPages);
  CoachPage = new TCoachPage(this);
  CoachPage->SetParent(tsCoach);
  CoachPage->SetAlign(alClient);
  // Needs tsGeneral as parent, just as ApplyToButton below needs the button that BuildButtons
  // made.
  BuildGeneral();
  pcPages->SetActivePage(tsGeneral);
  FHelp.ApplyToButton(*btnHelp);
  OnShow = [this](TObject* s) { OnFormShow(s); };
}

TTemplatePropertyDialog::~TTemplatePropertyDialog() = default;

void TTemplatePropertyDialog::BuildGeneral() {
  ebName = MakeControl<TEdit>(this, tsGeneral, u"ebName", 96, 12, 300, 21);
  ebName->SetMaxLength(kMaxNameLength);
  // The edit is created before its label, because the label's accelerator key needs a control to
  // move the focus to.
  MakeLabel(this, tsGeneral, u"lblName", u"&Name:", 10, 16)->SetFocusControl(ebName);
  MakeLabel(this, tsGeneral, u"lblCreated", u"Created:", 10, 46);
  lblCreatedText = MakeLabel(this, tsGeneral, u"lblCreatedText", u"<created>", 96, 46);
  MakeLabel(this, tsGeneral, u"lblCreatedBy", u"Created by:", 10, 70);
  lblCreatedByText = MakeLabel(this, tsGeneral, u"lblCreatedByText", u"<created by>", 96, 70);
  mleDescription = MakeControl<TMemo>(this, tsGeneral, u"mleDescription", 96, 96, 300, 120);
  mleDescription->SetScrollBars(ssVertical);
  mleDescription->OnKeyDown = [this](TObject* s, WORD& key, TShiftState shift) { OnMemoKeyDown(s, key, shift); };
  MakeLabel(this, tsGeneral, u"lblDescription", u"&Description:", 10, 98)->SetFocusControl(mleDescription);
}

void TTemplatePropertyDialog::BuildButtons() {
  pnlButtons = MakePanel(this, this, u"pnlButtons", 0, kClientHeight - kButtonsHeight, kClientWidth, kButtonsHeight);
  btnOk = MakeButton(this, pnlButtons, u"btnOk", u"OK", 180, 8, mrOk, EButtonRole::Default);
  btnCancel = MakeButton(this, pnlButtons, u"btnCancel", u"Cancel", 261, 8, mrCancel, EButtonRole::Cancel);
  btnHelp = MakeButton(this, pnlButtons, u"btnHelp", u"&Help", 342, 8, mrNone);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  // The button starts hidden and disabled; FHelp.ApplyToButton runs later in the constructor and
  // decides from there.
  btnHelp->SetEnabled(false);
  btnHelp->SetVisible(false);
}

// Call it before the dialog is shown. A null document hides the Coach tab, selects General and
// loads nothing.
void TTemplatePropertyDialog::Setup(IServiceBroker*, CDocument* document, int page, EPropertyEditing editing) {
  FDocument = document;
  FEditable = editing == EPropertyEditing::Editable;
  tsCoach->SetTabVisible(document && document->GetCustomHelp());
  // A visible tab implies a document with a custom coach, so no further null test is needed here.
  if (tsCoach->TabVisible()) CoachPage->Setup(document->GetCustomHelp(), ckTemplate);
  // A request for the Coach page falls back to General when the tab is hidden.
  pcPages->SetActivePage(page == kCoachPage && tsCoach->TabVisible() ? tsCoach : tsGeneral);
  if (!document) return;
  const std::u16string name = document->GetName();
  SetCaption((name.empty() ? std::u16string(u"Untitled") : name) + u" - Template Properties");
  ebName->SetText(name);
  // Without a summary the date, author and description controls keep what BuildGeneral gave them.
  if (CDocumentSummary* summary = document->GetSummary()) {
    lblCreatedText->SetCaption(FormatCreatedDate(summary->GetCreated(), ETimeShown::Shown));
    lblCreatedByText->SetCaption(summary->GetCreatedBy());
    mleDescription->SetText(summary->GetDescription(/*markup=*/false));
  }
  if (!FEditable) SetFormReadOnly(*this);
}

void TTemplatePropertyDialog::OnFormShow(TObject*) {
  // VCL raises an exception when the active control cannot take the focus, hence the tests for a
  // disabled edit and for the page in front.
  if (ebName->Enabled() && pcPages->ActivePage() == tsGeneral) SetActiveControl(ebName);
  if (CoachPage->ebTitle->Enabled() && pcPages->ActivePage() == tsCoach) SetActiveControl(CoachPage->ebTitle);
}

// Collects the gaps first and shows them in one dialog. The name is trimmed, so three spaces count
// as empty. A title is required only when a coach file is entered.
bool TTemplatePropertyDialog::RequiredFieldsMissing() {
  TRequiredFieldDialog missing(this, this);
  const bool named = !groundwork::Trim(ebName->Text().c_str()).empty();
  missing.AddFieldIfEmpty(LoadLvString(IDS_FIELD_NAME), named ? EFieldFilled::Filled : EFieldFilled::Empty, ebName);
  if (tsCoach->TabVisible() && !CoachPage->ebCoachFile->Text().empty()) {
    const bool titled = !CoachPage->ebTitle->Text().empty();
    missing.AddFieldIfEmpty(LoadLvString(IDS_FIELD_TITLE), titled ? EFieldFilled::Filled : EFieldFilled::Empty,
                            CoachPage->ebTitle);
  }
  return missing.ShowIfAny();
}

void TTemplatePropertyDialog::OnOkClick(TObject*) {
  if (RequiredFieldsMissing()) {
    // The button's mrOk is already set on the form when its click handler runs; resetting it to
    // mrNone keeps the dialog open.
    SetModalResult(mrNone);
    return;
  }
  if (!FDocument) return;
  FDocument->SetName(ebName->Text().c_str());
  if (CDocumentSummary* summary = FDocument->GetSummary())
    summary->SetDescription(mleDescription->Text().c_str(), /*markup=*/false);
  // Apply returns false when the page does not take the coach, and the dialog then stays open. The
  // product name provider is null when the help object holds no view model.
  if (FDocument->GetCustomHelp() &&
      !CoachPage->Apply(FHelp.ViewModel() ? FHelp.ViewModel()->GetProductNameProvider() : nullptr))
    SetModalResult(mrNone);
}

// Escape pressed inside the memo ends the dialog just as the Cancel button does.
void TTemplatePropertyDialog::OnMemoKeyDown(TObject*, WORD& Key, TShiftState) {
  if (Key == VK_ESCAPE) SetModalResult(mrCancel);
}

bool TTemplatePropertyDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) { return FHelp.CancelHelp(CallHelp); }
