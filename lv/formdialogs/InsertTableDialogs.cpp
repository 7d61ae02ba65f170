#include "lv/formdialogs/InsertTableDialogs.h"

#include <algorithm>
#include <string>

#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/DialogFoot.h"
#include "lv/formdialogs/FormDialogFrame.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/FileDialogs.h"
#include "webtext/dom/HtmlConversions.h"

using namespace vcl;

namespace {

constexpr int kTableClientWidth = 360, kTableClientHeight = 330, kStartWidthInches = 1;
constexpr int kRowsClientWidth = 260, kRowsClientHeight = 150;

std::u16string Number(int value) { return groundwork::FromUtf8(std::to_string(value)); }

TSpinEdit* MakeCountEdit(TComponent* owner, TWinControl* parent, const char16_t* name, int left, int top, int maximum,
                         int start) {
  auto* edit = MakeControl<TSpinEdit>(owner, parent, name, left, top, 60, 21);
  edit->SetMin(1);
  edit->SetMax(maximum);
  edit->SetIncrement(1);
  edit->SetValue(start);
  return edit;
}

TGroupBox* MakeGroup(TComponent* owner, TWinControl* parent, const char16_t* name, const char16_t* caption, int top,
                     int height) {
  auto* group = MakeControl<TGroupBox>(owner, parent, name, 8, top, kTableClientWidth - 16, height);
  group->SetCaption(caption);
  return group;
}

// A refused value: the message names the bounds, the balloon stands at the field.
void ShowOutOfRange(TSpinEdit& edit, const std::u16string& low, const std::u16string& high) {
  edit.SetFocus();
  ShowBalloonHintForControl(FormatStringResource(IDS_TABLE_VALUE_BETWEEN, {low, high}), bkError, &edit);
}

}  // namespace

// ---- Insert Layout Table ---------------------------------------------------------------

TInsertTableDialog::TInsertTableDialog(TComponent* AOwner) : TForm(AOwner), FUnits(ReadDisplayUnits()) {
  SetName(u"InsertTableDialog");
  SetCaption(u"Insert Layout Table");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kTableClientWidth);
  SetClientHeight(kTableClientHeight);
  BuildSize();
  BuildBorder();
  BuildWidth();
  BuildButtons();
  SetHelpContext(kHelpContext);
  OnBorderClick();
}

void TInsertTableDialog::BuildSize() {
  TGroupBox* group = MakeGroup(this, this, u"gbSize", u"Table size", 8, 80);
  seNumRows = MakeCountEdit(this, group, u"seNumRows", 160, 20, kMaxRowsOrColumns, kStartRowsOrColumns);
  MakeLabel(this, group, u"lblNumRows", u"Number of &rows:", 12, 24)->SetFocusControl(seNumRows);
  seNumCols = MakeCountEdit(this, group, u"seNumCols", 160, 48, kMaxRowsOrColumns, kStartRowsOrColumns);
  MakeLabel(this, group, u"lblNumCols", u"Number of &columns:", 12, 52)->SetFocusControl(seNumCols);
}

void TInsertTableDialog::BuildBorder() {
  TGroupBox* group = MakeGroup(this, this, u"gbBorder", u"Border options", 96, 80);
  xbBorder = MakeControl<TCheckBox>(this, group, u"xbBorder", 12, 22, 200, 17);
  xbBorder->SetCaption(u"Display &border");
  xbBorder->OnClick = [this](TObject*) { OnBorderClick(); };
  border = MakeColorDropDown(this, group, ENoLineItem::kWithout, nullptr, nullptr);
  border.combo->SetName(u"cbBorderColor");
  border.menu->SetName(u"pmBorderColor");
  border.palette->SetName(u"tbiBorderPalette");
  border.moreColors->SetName(u"tbiBorderMoreColors");
  border.dialog->SetName(u"dlgOfficeColor");
  border.combo->SetSelectedColor(clBlack);
  border.combo->SetBounds(160, 46, 110, 22);
  MakeLabel(this, group, u"lblBorderColor", u"C&olor:", 30, 50);
}

void TInsertTableDialog::BuildWidth() {
  TGroupBox* group = MakeGroup(this, this, u"gbColWidth", u"Default column width", 184, 88);
  rbColWidthFitPage = MakeControl<TRadioButton>(this, group, u"rbColWidthFitPage", 12, 22, 300, 17);
  rbColWidthFitPage->SetCaption(u"&Set column widths to fit page");
  rbColWidthFitPage->SetChecked(true);
  rbColWidth = MakeControl<TRadioButton>(this, group, u"rbColWidth", 12, 54, 100, 17);
  rbColWidth->SetCaption(u"&Width");
  seColWidth = MakeControl<TSpinEdit>(this, group, u"seColWidth", 160, 50, 90, 21);
  SetUpTableLengthEdit(*seColWidth, FUnits);
  seColWidth->SetValue(CUnitConvert(FUnits).UnitToBase(kStartWidthInches, CUnitConvert::Inches));
  seColWidth->SetEnabled(false);
  for (TRadioButton* choice : {rbColWidthFitPage, rbColWidth})
    choice->OnClick = [this](TObject*) { seColWidth->SetEnabled(rbColWidth->Checked()); };
}

void TInsertTableDialog::BuildButtons() {
  const CDialogFoot foot = MakeDialogFoot(*this, EHelpButton::kWith);
  pnlButtons = foot.panel;
  btnHelp = foot.help;
  btnOk = foot.ok;
  btnOk->OnClick = [this](TObject* s) { OnClickOK(s); };
  btnCancel = foot.cancel;
}

void TInsertTableDialog::OnBorderClick() { border.combo->SetEnabled(xbBorder->Checked()); }

int TInsertTableDialog::ColumnWidth(int columns) const {
  if (rbColWidth->Checked()) return DisplayUnitsToPixels(TypedLength(*seColWidth), FUnits);
  return FPageWidth / columns - 1;
}

std::u16string TInsertTableDialog::CellStyle() const {
  std::u16string style = u"border-width: 1px; ";
  if (!xbBorder->Checked()) return style + u"border-style: none; border-color: black;";
  return style + u"border-style: solid; border-color: " + ColorToHex(FlipColor(border.combo->SelectedColor()));
}

// A count whose text is no number counts as one.
std::u16string TInsertTableDialog::GetTableHtml() const {
  const int rows = std::max(groundwork::BaseStrToInt(seNumRows->Text().c_str(), 1), 1);
  const int columns = std::max(groundwork::BaseStrToInt(seNumCols->Text().c_str(), 1), 1);
  const std::u16string width = Number(ColumnWidth(columns));
  const std::u16string cell =
      u"<td STYLE=\"" + CellStyle() + u";vertical-align=top; font-size: 10pt; font-family: Verdana; \"></td>";
  std::u16string html =
      u"<table cellpadding=\"1px\" style=\"table-layout: fixed; word-wrap: break-word; border-collapse: collapse\">";
  html += u"<colgroup>";
  for (int c = 0; c < columns; ++c) html += u"<col style=\"width: " + width + u"px\">";
  html += u"</colgroup>";
  for (int r = 0; r < rows; ++r) {
    html += u"<tr style=\"min-height: 20px\">";
    for (int c = 0; c < columns; ++c) html += cell;
    html += u"</tr>";
  }
  return html + u"</table>";
}

bool TInsertTableDialog::CheckCount(TSpinEdit& edit) {
  const int count = groundwork::BaseStrToInt(edit.Text().c_str(), 0);
  if (count >= 1 && count <= edit.Max()) return true;
  ShowOutOfRange(edit, u"1", Number(static_cast<int>(edit.Max())));
  return false;
}

// The bounds shown are those a user can type: 15 pixels and 6.001 inches rounded inward.
bool TInsertTableDialog::CheckWidth() {
  const double width = TypedLength(*seColWidth);
  if (!rbColWidth->Checked() || (width >= seColWidth->Min() && width <= seColWidth->Max())) return true;
  const auto shown = [](double bound) { return groundwork::DoubleToStr(Round(bound, -1), groundwork::eUserFormat); };
  ShowOutOfRange(*seColWidth, shown(seColWidth->Min() + 0.05), shown(seColWidth->Max() - 0.05));
  return false;
}

void TInsertTableDialog::OnClickOK(TObject*) {
  if (!CheckCount(*seNumRows) || !CheckCount(*seNumCols) || !CheckWidth()) SetModalResult(mrNone);
}

bool TInsertTableDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}

// ---- Insert Row or Column --------------------------------------------------------------

TInsertTableRowOrColumnDialog::TInsertTableRowOrColumnDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"InsertTableRowOrColumnDialog");
  SetCaption(u"Insert xxx");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kRowsClientWidth);
  SetClientHeight(kRowsClientHeight);
  seNumberOf = MakeCountEdit(this, this, u"seNumberOf", 150, 12, 1, 1);
  lblNumberOf = MakeLabel(this, this, u"lblNumberOf", u"&Number of ", 12, 16);
  lblNumberOf->SetFocusControl(seNumberOf);
  lblLocation = MakeLabel(this, this, u"lblLocation", u"Location ", 12, 50);
  rbBefore = MakeControl<TRadioButton>(this, this, u"rbBefore", 30, 70, 90, 17);
  rbAfter = MakeControl<TRadioButton>(this, this, u"rbAfter", 130, 70, 90, 17);
  rbAfter->SetChecked(true);
  const CDialogFoot foot = MakeDialogFoot(*this, EHelpButton::kWith);
  pnlButtons = foot.panel;
  btnHelp = foot.help;
  btnOk = foot.ok;
  btnCancel = foot.cancel;
}

void TInsertTableRowOrColumnDialog::SetUp(EKind kind, int maximum) {
  FKind = kind;
  const bool rows = kind == kRows;
  SetHelpContext(rows ? kRowsHelpContext : kColumnsHelpContext);
  SetCaption(LoadLvString(rows ? IDS_INSERT_ROW_CAPTION : IDS_INSERT_COLUMN_CAPTION));
  lblNumberOf->SetCaption(LoadLvString(rows ? IDS_NUMBER_OF_ROWS : IDS_NUMBER_OF_COLUMNS));
  rbBefore->SetCaption(LoadLvString(rows ? IDS_INSERT_ABOVE : IDS_INSERT_LEFT));
  rbAfter->SetCaption(LoadLvString(rows ? IDS_INSERT_BELOW : IDS_INSERT_RIGHT));
  rbAfter->SetChecked(true);
  seNumberOf->SetMax(maximum);
}

// The spin edit keeps no bounds when its maximum is its minimum; the count keeps them.
int TInsertTableRowOrColumnDialog::GetCount() const {
  const int maximum = std::max(static_cast<int>(seNumberOf->Max()), 1);
  return std::clamp(static_cast<int>(seNumberOf->Value()), 1, maximum);
}

bool TInsertTableRowOrColumnDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
