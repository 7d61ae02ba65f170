// The List type's panel of the custom field dialog: the grid of display names, values and
// the default mark, the optional blank first entry, the list's data type and what the
// panel hands to OK.
//
// Each row keeps the position it was loaded from in its name cell's object reference
// (position + 1; none for a row added here), so that moves and deletes carry it along.

#include <cmath>
#include <cstdint>

#include "core/catalog/CustomCatalogItem.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/UIUtil.h"

using namespace vcl;

namespace {

constexpr int kBalloonBelowHeader = 5;

std::u16string Trimmed(const std::u16string& text) {
  const auto first = text.find_first_not_of(u" \t\r\n");
  if (first == std::u16string::npos) return {};
  return text.substr(first, text.find_last_not_of(u" \t\r\n") - first + 1);
}

bool IsUserNumber(const std::u16string& text) { return groundwork::IsNumber(text.c_str(), groundwork::eUserFormat); }

}  // namespace

void TNewFieldDialog::BuildListPanel() {
  pnlList = MakePanel(this, this, u"pnlList", 0, 0, 320, 206);
  pnlList->SetVisible(false);
  MakeLabel(this, pnlList, u"lblListDataType", u"&Data Type:", 8, 8);
  cbListDataType = MakeControl<TComboBox>(this, pnlList, u"cbListDataType", 88, 4, 120, 21);
  cbListDataType->SetStyle(csDropDownList);
  for (const char16_t* item : {u"Text", u"Integer", u"Decimal"}) cbListDataType->Items().Add(item);
  cbListDataType->OnChange = [this](TObject* s) { OnListDataTypeChange(s); };
  MakeLabel(this, pnlList, u"lblListValues", u"&List Values:", 8, 34);
  gvListValues = MakeControl<TNextGrid>(this, pnlList, u"gvListValues", 8, 50, 270, 126);
  gvListValues->SetOptions(goGrid | goHeader | goSelectFullRow);
  gvListValues->SetShowInput(true);
  const int widths[] = {130, 80, 56};
  const char16_t* captions[] = {u"Display Name", u"Value", u"Default"};
  for (int i = 0; i < 3; ++i) {
    TNxCustomColumn* column = i == kColDefault ? static_cast<TNxCustomColumn*>(new TNxCheckBoxColumn(gvListValues))
                                               : new TNxTextColumn(gvListValues);
    column->Header().SetCaption(captions[i]);
    column->Header().SetAlignment(taCenter);
    column->SetWidth(widths[i]);
    column->SetOptions(column->Options() | coDisableMoving);
    if (i == kColDefault) column->SetOptions(column->Options() & ~coCanInput);
    gvListValues->Columns().AddColumn(column);
  }
  gvListValues->OnSelectCell = [this](TObject* s, int c, int r) { OnGridSelectCell(s, c, r); };
  gvListValues->OnInputSelectCell = [this](TObject* s, int c) { OnGridInputSelected(s, c); };
  gvListValues->OnInputAccept = [this](TObject* s, bool& a) { OnGridInputAccept(s, a); };
  gvListValues->OnInputAdded = [this](TObject* s) { OnGridInputAdded(s); };
  gvListValues->OnEditAccept = [this](TObject* s, int c, int r, std::u16string& v, bool& a) {
    OnListValuesEditAccept(s, c, r, v, a);
  };
  gvListValues->OnBeforeEdit = [this](TObject* s, int c, int r, bool& a) { OnGridBeforeEdit(s, c, r, a); };
  gvListValues->OnChange = [this](TObject* s, int c, int r) { OnGridChange(s, c, r); };
  gvListValues->OnCellEditorKeyPress = [this](TObject* s, char16_t& k) { OnListGridKeyPress(s, k); };
  btnMoveUp = MakeGridButton(u"btnMoveUp", u"\u25B2", 50, -1);
  btnDelete = MakeGridButton(u"btnDelete", u"\u2715", 80, 0);
  btnMoveDown = MakeGridButton(u"btnMoveDown", u"\u25BC", 110, +1);
  btnDelete->OnClick = [this](TObject* s) { OnGridDeleteClick(s); };
  xbBlank = MakeControl<TCheckBox>(this, pnlList, u"xbBlank", 8, 182, 200, 17);
  xbBlank->SetCaption(u"Include a &blank option");
  xbBlank->OnClick = [this](TObject* s) { OnIncludeBlankClick(s); };
}

TBitBtn* TNewFieldDialog::MakeGridButton(const char16_t* name, const char16_t* caption, int top, int tag) {
  auto* button = MakeControl<TBitBtn>(this, pnlList, name, 284, top, 28, 25);
  button->SetCaption(caption);
  button->SetTag(tag);
  button->SetEnabled(false);
  if (tag != 0) button->OnClick = [this](TObject* s) { OnGridMoveClick(s); };
  return button;
}

// --- Loading and hand-over --------------------------------------------------------------

void TNewFieldDialog::AddListRow(const std::u16string& name, const std::u16string& value, int loadedPosition) {
  gvListValues->AddRow();
  const int row = gvListValues->RowCount() - 1;
  gvListValues->SetCells(kColName, row, name);
  gvListValues->SetCells(kColValue, row, value);
  gvListValues->Cell(kColName, row)
      .SetObjectReference(reinterpret_cast<void*>(static_cast<std::intptr_t>(loadedPosition + 1)));
}

int TNewFieldDialog::LoadedPosition(int row) const {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(gvListValues->Cell(kColName, row).ObjectReference())) - 1;
}

void TNewFieldDialog::LoadListValues(CCatalogItem& item) {
  const CListValues pairs = item.GetListValues(FFieldName.c_str());
  for (size_t i = 0; i < pairs.size(); ++i) {
    const auto& [name, value] = pairs[i];
    if (i == 0 && name.empty()) SetBlankQuietly(true);
    std::u16string shown = value;
    if (FDataFormat == DATAFORMAT_FLOAT && !groundwork::RawToUser(value.c_str(), shown)) shown = value;
    AddListRow(i == 0 && name.empty() ? kBlankName : name, shown, static_cast<int>(i));
  }
  const std::u16string stored = item.GetPropertyFlag(FFieldName.c_str(), 9, nullptr);
  const int defaultRow = groundwork::BaseStrToInt(stored.c_str(), 1);
  if (defaultRow >= 0 && defaultRow < gvListValues->RowCount())
    gvListValues->Cell(kColDefault, defaultRow).SetAsBoolean(true);
}

CListValues TNewFieldDialog::ListValuePairs() const {
  CListValues pairs;
  for (int row = 0; row < gvListValues->RowCount(); ++row) {
    std::u16string value = gvListValues->Cells(kColValue, row);
    std::u16string raw;
    if (cbListDataType->ItemIndex() == 2 && groundwork::UserToRaw(value.c_str(), raw)) value = raw;
    pairs.emplace_back(IsBlankRow(row) ? u"" : gvListValues->Cells(kColName, row), value);
  }
  return pairs;
}

std::u16string TNewFieldDialog::ListDefaultIndex() const {
  std::u16string index;
  for (int row = 0; row < gvListValues->RowCount(); ++row)
    if (gvListValues->Cell(kColDefault, row).AsBoolean()) index = groundwork::BaseIntToStr(row, 10);
  return index;
}

std::u16string TNewFieldDialog::ListIndexMapping() const {
  std::u16string mapping;
  for (int row = 0; row < gvListValues->RowCount(); ++row) {
    if (row > 0) mapping += u",";
    mapping += groundwork::BaseIntToStr(LoadedPosition(row), 10);
  }
  return mapping;
}

// --- Data type and blank option ---------------------------------------------------------

void TNewFieldDialog::OnListDataTypeChange(TObject*) {
  FDataFormat = ListDataFormat();
  if (cbListDataType->ItemIndex() == 0) return;
  ConvertListValues();
}

// Every value but the blank row's follows the numeric type; what does not read as a
// number becomes "0".
void TNewFieldDialog::ConvertListValues() {
  const bool integer = cbListDataType->ItemIndex() == 1;
  for (int row = 0; row < gvListValues->RowCount(); ++row) {
    if (IsBlankRow(row)) continue;
    double value = 0;
    std::u16string text = u"0";
    const std::u16string& cell = gvListValues->Cells(kColValue, row);
    if (!cell.empty() && groundwork::StrToDouble(cell.c_str(), &value, groundwork::eUserFormat))
      text = integer ? FormatDouble(std::floor(value + 0.5), /*userFormat=*/true)
                     : groundwork::DoubleToStr(value, groundwork::eUserFormat);
    gvListValues->SetCells(kColValue, row, text);
  }
}

void TNewFieldDialog::SetBlankQuietly(bool checked) {
  TNotifyEvent handler = std::move(xbBlank->OnClick);
  xbBlank->OnClick = nullptr;
  xbBlank->SetChecked(checked);
  xbBlank->OnClick = std::move(handler);
}

void TNewFieldDialog::OnIncludeBlankClick(TObject*) {
  if (xbBlank->Checked()) {
    gvListValues->InsertRow(0);
    gvListValues->SetCells(kColName, 0, kBlankName);
    gvListValues->SetCells(kColValue, 0, u"");
    gvListValues->Cell(kColName, 0).SetObjectReference(nullptr);
    gvListValues->Cell(kColDefault, 0).SetAsBoolean(gvListValues->RowCount() == 1);
    return;
  }
  if (gvListValues->RowCount() > 0) gvListValues->DeleteRow(0);
  EnsureDefaultRow();
  if (gvListValues->RowCount() == 0)
    for (TBitBtn* button : {btnDelete, btnMoveUp, btnMoveDown}) button->SetEnabled(false);
}

void TNewFieldDialog::EnsureDefaultRow() {
  if (gvListValues->RowCount() == 0) return;
  for (int row = 0; row < gvListValues->RowCount(); ++row)
    if (gvListValues->Cell(kColDefault, row).AsBoolean()) return;
  gvListValues->Cell(kColDefault, 0).SetAsBoolean(true);
}

// --- Grid events ------------------------------------------------------------------------

void TNewFieldDialog::OnGridChange(TObject*, int ACol, int ARow) {
  if (ACol != kColDefault || ARow < 0 || !gvListValues->Cell(kColDefault, ARow).AsBoolean()) return;
  for (int row = 0; row < gvListValues->RowCount(); ++row)
    if (row != ARow) gvListValues->Cell(kColDefault, row).SetAsBoolean(false);
  gvListValues->Invalidate();
}

void TNewFieldDialog::OnGridBeforeEdit(TObject*, int ACol, int ARow, bool& Accept) {
  if (IsBlankRow(ARow) && ACol != kColDefault) Accept = false;
}

void TNewFieldDialog::OnGridSelectCell(TObject*, int, int ARow) {
  if (ARow < 0) return;
  const bool blank = xbBlank->Checked();
  btnDelete->SetEnabled(true);
  btnMoveUp->SetEnabled(!(ARow == 0 || (ARow == 1 && blank)));
  btnMoveDown->SetEnabled(!(ARow == gvListValues->RowCount() - 1 || (ARow == 0 && blank)));
}

void TNewFieldDialog::OnGridInputSelected(TObject*, int) {
  for (TBitBtn* button : {btnDelete, btnMoveUp, btnMoveDown}) button->SetEnabled(false);
}

void TNewFieldDialog::OnGridMoveClick(TObject* Sender) {
  const int row = gvListValues->SelectedRow();
  const int target = row + static_cast<int>(static_cast<TComponent*>(Sender)->Tag());
  if (row < 0 || target < 0 || target >= gvListValues->RowCount()) return;
  gvListValues->SetSelected(row, false);
  gvListValues->MoveRow(row, target);
  gvListValues->SetSelectedRow(target);
  OnGridSelectCell(gvListValues, 0, target);
}

void TNewFieldDialog::OnGridDeleteClick(TObject*) {
  const int row = gvListValues->SelectedRow();
  if (gvListValues->RowCount() == 0 || row < 0) return;
  if (xbBlank->Checked() && row == 0) SetBlankQuietly(false);
  gvListValues->DeleteRow(row);
  if (gvListValues->RowCount() == 0) {
    ReopenInput(kColName);
    OnGridInputSelected(gvListValues, kColName);
    return;
  }
  gvListValues->SelectCell(0, 0);
  EnsureDefaultRow();
}

void TNewFieldDialog::ReopenInput(int column) {
  gvListValues->InputColumn(column, u"");
  gvListValues->Columns()[column]->SetInputValue(u"");
}

bool TNewFieldDialog::ListNameTaken(const std::u16string& name, int exceptRow) const {
  for (int row = 0; row < gvListValues->RowCount(); ++row)
    if (row != exceptRow && gvListValues->Cells(kColName, row) == name) return true;
  return false;
}

// A refused input row: its offending cell reopened empty, the message in a balloon just
// below that column's header.
void TNewFieldDialog::RefuseInput(unsigned int message, int column) {
  ReopenInput(column);
  const TRect header = gvListValues->GetCellRect(column, kNxHeaderRow);
  const TPoint at = gvListValues->ClientToScreen({header.Left, header.Bottom + kBalloonBelowHeader});
  ShowBalloonHintAt(LoadLvString(message), bkError, at.X, at.Y);
}

void TNewFieldDialog::OnGridInputAccept(TObject*, bool& Accept) {
  if (gvListValues->Editing()) gvListValues->ApplyEditing();
  TNxCustomColumn* nameColumn = gvListValues->Columns()[kColName];
  TNxCustomColumn* valueColumn = gvListValues->Columns()[kColValue];
  const std::u16string name = Trimmed(nameColumn->InputValue());
  const std::u16string value = Trimmed(valueColumn->InputValue());
  nameColumn->SetInputValue(name);
  valueColumn->SetInputValue(value);
  Accept = false;
  if (name.empty()) {
    if (!value.empty()) ReopenInput(kColName);
    return;
  }
  const int listType = cbListDataType->ItemIndex();
  if (ListNameTaken(name, -1)) return RefuseInput(IDS_LIST_NAMES_UNIQUE, kColName);
  if (value.empty() && listType != 0) return RefuseInput(IDS_LIST_TYPE_NEEDS_VALUE, kColValue);
  if (listType == 1 && !groundwork::IsInteger(value.c_str(), groundwork::eUserFormat))
    return RefuseInput(IDS_LIST_VALUE_MISMATCH, kColValue);
  if (listType == 2 && !IsUserNumber(value)) return RefuseInput(IDS_LIST_VALUE_MISMATCH, kColValue);
  Accept = true;
}

void TNewFieldDialog::OnGridInputAdded(TObject*) {
  gvListValues->Cell(kColName, gvListValues->RowCount() - 1).SetObjectReference(nullptr);
  EnsureDefaultRow();
  ReopenInput(kColName);
}

// An edited cell. The duplicate test leaves the edited row out, so that its own name
// accepted again is no clash.
void TNewFieldDialog::OnListValuesEditAccept(TObject*, int ACol, int ARow, std::u16string& Value, bool& Accept) {
  const int listType = cbListDataType->ItemIndex();
  unsigned int refusal = 0;
  if (ACol == kColValue) {
    if (Value.empty() && listType != 0) {
      Accept = false;
      return;
    }
    if ((listType == 1 && !groundwork::IsInteger(Value.c_str(), groundwork::eUserFormat)) ||
        (listType == 2 && !IsUserNumber(Value)))
      refusal = IDS_LIST_VALUE_MISMATCH;
  } else if (ACol == kColName) {
    if (Value.empty())
      refusal = IDS_NAME_BLANK;
    else if (ListNameTaken(Value, ARow))
      refusal = IDS_LIST_NAMES_UNIQUE;
  }
  if (refusal == 0) return;
  Accept = false;
  ShowBalloonHintForControl(LoadLvString(refusal), bkError, gvListValues);
}

// Typed keys of the Value column's editor follow the numeric list type.
void TNewFieldDialog::OnListGridKeyPress(TObject* Sender, char16_t& Key) {
  if (!IsNumericList() || gvListValues->EditingColumn() != kColValue) return;
  auto* edit = dynamic_cast<TCustomEdit*>(Sender);
  if (!edit) edit = dynamic_cast<TCustomEdit*>(gvListValues->InplaceEditor());
  if (!edit) return;
  IsNumericKeyAllowed(Key, edit->Text(), edit->SelStart(), edit->SelStart() + edit->SelLength(),
                      /*noDecimals=*/cbListDataType->ItemIndex() == 1, /*noNegatives=*/false);
}
