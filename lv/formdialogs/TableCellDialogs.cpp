/*
 * Builds two small modal dialogs for table cells and turns their input into plain numbers. The
 * split dialog keeps its count label in step with the chosen direction and limits the count when
 * it is read. The length dialog reads the display unit once, at construction, uses it to show a
 * pixel length, and converts the entry back to pixels only when OK is clicked.
 */
#include "lv/formdialogs/TableCellDialogs.h"

#include <algorithm>

#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/DialogFoot.h"
#include "lv/formdialogs/FormDialogFrame.h"

using namespace vcl;

namespace {

constexpr int kSplitClientWidth = 260, kSplitClientHeight = 150;
constexpr int kLengthClientWidth = 250, kLengthClientHeight = 92;

}  // namespace

// ---- Split Cell ------------------------------------------------------------------------

TSplitCellsDialog::TSplitCellsDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"SplitCellsDialog");
  SetCaption(u"Split Cell");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(kSplitClientWidth);
  SetClientHeight(kSplitClientHeight);
  seNumberOf = MakeControl<TSpinEdit>(this, this, u"seNumberOf", 150, 12, 60, 21);
  seNumberOf->SetMin(kMinParts);
  seNumberOf->SetMax(kMaxParts);
  seNumberOf->SetValue(kMinParts);
  seNumberOf->OnExit = [this](TObject*) { OnNumberOfExit(); };
  lblNumberOf = MakeLabel(this, this, u"lblNumberOf", u"", 12, 16);
  lblNumberOf->SetFocusControl(seNumberOf);
  lblDirection = MakeLabel(this, this, u"lblDirection", u"Direction ", 12, 46);
  rbSplitIntoColumns = MakeControl<TRadioButton>(this, this, u"rbSplitIntoColumns", 30, 64, 200, 17);
  rbSplitIntoColumns->SetCaption(u"Split into &columns");
  rbSplitIntoColumns->SetChecked(true);
  rbSplitIntoRows = MakeControl<TRadioButton>(this, this, u"rbSplitIntoRows", 30, 84, 200, 17);
  rbSplitIntoRows->SetCaption(u"Split into &rows");
  for (TRadioButton* choice : {rbSplitIntoColumns, rbSplitIntoRows})
    choice->OnClick = [this](TObject*) { OnSplitIntoClick(); };
  // The label was made without a caption, and the columns button was checked before its handler
  // was attached, so the first caption has to be set by hand.
  OnSplitIntoClick();
  const CDialogFoot foot = MakeDialogFoot(*this, EHelpButton::kWith);
  pnlButtons = foot.panel;
  btnHelp = foot.help;
  btnOk = foot.ok;
  btnCancel = foot.cancel;
  SetHelpContext(kHelpContext);
  OnShow = [this](TObject*) {
    rbSplitIntoRows->SetFocus();
    rbSplitIntoColumns->SetFocus();
  };
}

void TSplitCellsDialog::OnSplitIntoClick() {
  lblNumberOf->SetCaption(LoadLvString(rbSplitIntoColumns->Checked() ? IDS_NUMBER_OF_COLUMNS : IDS_NUMBER_OF_ROWS));
}

void TSplitCellsDialog::OnNumberOfExit() {
  if (seNumberOf->Text() == u"0") seNumberOf->SetValue(kMinParts);
}

int TSplitCellsDialog::GetCount() const {
  // Reads the text rather than relying on the spin limits, since typed text may lie outside them:
  // "250" gives 100, "1" gives 2, and an empty text falls back to 2.
  const int count = groundwork::BaseStrToInt(seNumberOf->Text().c_str(), kMinParts);
  return std::clamp(count, kMinParts, kMaxParts);
}

bool TSplitCellsDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  // The two results are opposites: a refused request reports true with CallHelp false, so it
  // counts as handled and no help opens.
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}

// ---- Column width or row height ---------------------------------------------------------

TSetWidthOrHeightDialog::TSetWidthOrHeightDialog(TComponent* AOwner, EKind kind)
    : TForm(AOwner), FUnits(ReadDisplayUnits()) {
  // Kind affects only the captions; both kinds share the same limits, unit and conversion.
  const bool width = kind == kColumnWidth;
  SetName(u"SetWidthOrHeightDialog");
  SetCaption(LoadLvString(width ? IDS_COLUMN_WIDTH_CAPTION : IDS_ROW_HEIGHT_CAPTION));
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kLengthClientWidth);
  SetClientHeight(kLengthClientHeight);
  seLength = MakeControl<TSpinEdit>(this, this, u"seLength", 130, 12, 100, 21);
  SetUpTableLengthEdit(*seLength, FUnits);
  lblWidthOrHeight = MakeLabel(this, this, u"lblWidthOrHeight",
                               LoadLvString(width ? IDS_COLUMN_WIDTH_LABEL : IDS_ROW_HEIGHT_LABEL).c_str(), 12, 16);
  lblWidthOrHeight->SetFocusControl(seLength);
  const CDialogFoot foot = MakeDialogFoot(*this, EHelpButton::kWithout);
  pnlButtons = foot.panel;
  btnOk = foot.ok;
  // FLength changes only here, so a cancelled dialog still reports 0, even after SetLength has
  // filled the edit.
  btnOk->OnClick = [this](TObject*) { FLength = DisplayUnitsToPixels(seLength->Value(), FUnits); };
  btnCancel = foot.cancel;
}

void TSetWidthOrHeightDialog::SetLength(int pixels) { seLength->SetValue(PixelsToDisplayUnits(pixels, FUnits)); }
