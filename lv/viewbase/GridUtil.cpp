// The grid helpers of the views and dialogs.

#include "lv/viewbase/GridUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "groundwork/DateUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/TextExtent.h"
#include "lv/LvStrings.h"
#include "lv/viewbase/FileDialogs.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"

using namespace vcl;

namespace {

// The fields of a property definition, by flag number.
enum EPropertyFlag : int { pfUIName = 2, pfDataFormat = 3, pfControlType = 4, pfType = 7, pfDefault = 9 };
// The LCID of the user's locale.
constexpr LCID kUserLocale = 1024;
// Room beside a header caption for the sort mark.
constexpr int kHeaderPadding = 40;
// How far below the top of a cell a message points.
constexpr int kMessageOffset = 5;

// An integer carried in a list's object slot.
TObject* IntObject(int value) { return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(value)); }
// Undoes IntObject: the pointer's value is the number itself and must never be dereferenced.
// Negative numbers survive the trip, since the int was widened with its sign.
int ObjectInt(const TObject* object) { return static_cast<int>(reinterpret_cast<std::intptr_t>(object)); }

std::u16string Flag(CCatalogItem* item, const std::u16string& property, int flag) {
  return item->GetPropertyFlag(property.c_str(), flag, nullptr);
}

// A stored date as text in the short date format; empty for 0 or an unreadable value.
std::u16string DefaultDateText(const std::u16string& stored) {
  if (stored.empty()) return {};
  const double date = groundwork::StrToDouble(stored.c_str(), groundwork::eRawFormat, 0);
  std::u16string text;
  if (date == 0 || !groundwork::ConvertDateToStr(date, u"ddddd", text, kUserLocale)) return {};
  return text;
}

TNxCustomColumn* NewTextColumn(TNextGrid* grid, std::u16string value, int dataFormat) {
  // The source is a temporary copy because value is also the target; without it the conversion
  // could overwrite the text it is still reading.
  if (dataFormat == DATAFORMAT_FLOAT) groundwork::RawToUser(std::u16string(value).c_str(), value);
  auto* column = new TNxTextColumn(grid);
  // Default and input value start out equal, so IsGridInputRowUnchanged sees a new column as
  // untouched. The other column makers that set a default keep the same rule.
  column->SetDefaultValue(value);
  column->SetInputValue(value);
  column->SetOptions(column->Options() | coEditing | coCanInput);
  return column;
}

TNxCustomColumn* NewDateColumn(TNextGrid* grid, const std::u16string& stored) {
  auto* column = new TNxDateColumn(grid);
  const std::u16string value = DefaultDateText(stored);
  column->SetDefaultValue(value);
  column->SetInputValue(value);
  column->SetHideWhenEmpty(true);
  column->SetEmptyCaption(u"None");
  // AddPropertyColumn looks for this sort type and leaves it alone; columns with another type are
  // switched to custom sorting there.
  column->SetSortType(TNxSortType::stDate);
  column->SetOptions(column->Options() | coEditing | coCanInput);
  return column;
}

TNxCustomColumn* NewListColumn(TNextGrid* grid, CCatalogItem* item, const std::u16string& property,
                               const std::u16string& stored) {
  auto* column = new TNxComboBoxColumn(grid);
  column->SetStyle(TNxComboBoxStyle::cbsDropDownList);
  for (const auto& [name, value] : item->GetListValues(property.c_str()))
    column->Items().AddObject(name, IntObject(groundwork::BaseStrToInt(value.c_str(), 0)));
  // The stored default is a position in the list, not one of the values kept in the object slots:
  // 2 picks the third name, whatever its value is. A position outside the list gives an empty
  // default.
  const int index = groundwork::BaseStrToInt(stored.c_str(), 0);
  const std::u16string value = index >= 0 && index < column->Items().Count() ? column->Items().Strings(index) : u"";
  column->SetDefaultValue(value);
  column->SetInputValue(value);
  column->SetOptions(column->Options() | coEditing | coCanInput);
  return column;
}

TNxCustomColumn* NewComputedColumn(TNextGrid* grid) {
  auto* column = new TNxTextColumn(grid);
  column->SetColor(kComputedColumnColor);
  // Without coCanInput, GridInputColumnAt sends a click under this column to the prompt column
  // instead.
  column->SetOptions(column->Options() & ~coCanInput);
  return column;
}

// The column of the property's control type, or null for a type that shows none.
TNxCustomColumn* NewColumn(TNextGrid* grid, CCatalogItem* item, const std::u16string& property) {
  const std::u16string stored = Flag(item, property, pfDefault);
  // A control type without a case here yields null, and AddPropertyColumn then adds neither a
  // column nor map entries for the property.
  switch (groundwork::BaseStrToInt(Flag(item, property, pfControlType).c_str(), 0)) {
    case CONTROLTYPE_SINGLE:
      return NewTextColumn(grid, stored, groundwork::BaseStrToInt(Flag(item, property, pfDataFormat).c_str(), 0));
    case CONTROLTYPE_DATE: return NewDateColumn(grid, stored);
    case CONTROLTYPE_LIST: return NewListColumn(grid, item, property, stored);
    case CONTROLTYPE_FORMULA: return NewComputedColumn(grid);
    default: return nullptr;
  }
}

void AddPropertyColumn(TNextGrid* grid, CCatalogItem* item, GridColumnMap& names, const std::u16string& property,
                       GridColumnMap& definitions) {
  TNxCustomColumn* column = NewColumn(grid, item, property);
  if (!column) return;
  if (column->SortType() != TNxSortType::stDate) column->SetSortType(TNxSortType::stCustom);
  const std::u16string caption = Flag(item, property, pfUIName);
  column->Header().SetCaption(caption);
  column->Header().SetHint(FormatStringResource(IDS_SORT_BY, {caption}));
  SIZE extent{};
  groundwork::GetTextExtent(caption.c_str(), grid->Font().Size(), grid->Font().Name().c_str(), &extent);
  // The header's width follows its caption in the grid's font: a caption 60 pixels wide gives a
  // column of 100.
  column->SetWidth(extent.cx + kHeaderPadding);
  grid->Columns().AddColumn(column);
  // Read once the column has joined the grid, because its place there is the key under which both
  // maps file the property. A caller that moves or removes columns has to keep the maps in step.
  const int index = column->Index();
  column->SetOptions(column->Options() | coCanClick | coCanSort);
  names[index] = property;
  definitions[index] = item->GetPropertyString(property.c_str());
  column->SetVisible(true);
}

// The day of a picker; 0 when it shows no date.
double PickedDay(const TDateTimePicker* picker) {
  // The time of day is cut off, so 45000.75 becomes 45000; a null picker counts as one without a
  // date.
  return picker && picker->Date() != 0 ? std::trunc(picker->Date()) : 0;
}

void SetPickedDay(TDateTimePicker* picker, double day) {
  if (picker) picker->SetDate(day);
}

// The first entry carrying the value wins, and when none does the current selection stays.
void SelectItemWithObject(TComboBox* box, int value) {
  if (!box) return;
  for (int i = 0; i < box->Items().Count(); ++i)
    if (ObjectInt(box->Items().Objects(i)) == value) return box->SetItemIndex(i);
}

}  // namespace

bool IsGridInputRowUnchanged(TNextGrid* grid) {
  if (!grid) return true;
  for (int i = 0; i < grid->Columns().Count(); ++i) {
    const TNxCustomColumn* column = grid->Columns()[i];
    // An empty input counts as unchanged even where the default is not empty: with a default of 5,
    // both an empty cell and 5 pass, while 7 makes the row changed.
    if (!column->InputValue().empty() && column->InputValue() != column->DefaultValue()) return false;
  }
  return true;
}

void ReadyGridInputRow(TNextGrid& grid, int sortColumn, int column) {
  if (sortColumn >= 0 && sortColumn < grid.Columns().Count()) {
    TNxCustomColumn* sorted = grid.Columns()[sortColumn];
    // Assigning the sort kind it already has keeps the direction; the call is made for the
    // setter's own work. A sortColumn outside the grid, such as -1, skips this step.
    sorted->SetSortKind(sorted->SortKind());
  }
  grid.InputColumn(column, u"");
}

void SortComboStrings(TNxComboBoxColumn* column) {
  // NewListColumn resolves its default by position before this can run and keeps it as text, so
  // reordering the names does not alter the default.
  if (column) column->Items().Sort();
}

void SelectGridRow(TNextGrid* grid, int row) {
  if (!grid) return;
  grid->ClearSelection();
  const int count = grid->RowCount();
  // With no rows left the input row becomes the selection, and the focus stays where it is.
  if (count == 0) {
    grid->SetInputSelected(true);
    return;
  }
  if (row >= 0) {
    // A row past the end is pulled back to the last one: after row 9 of ten is deleted, 9 becomes
    // 8. A negative row leaves the selection cleared, yet the grid still takes the focus.
    const int selected = row >= count ? count - 1 : row;
    grid->SetSelectedRow(selected);
    grid->SetSelected(selected, true);
    grid->ScrollToRow(selected);
  }
  grid->Repaint();
  // The grid's OnEnter handler is emptied until this function returns, so that the SetFocus below
  // does not run it; the AutoReset then puts the handler back.
  const platform::AutoReset noEnter(grid->OnEnter, TNotifyEvent{});
  if (grid->CanFocus()) grid->SetFocus();
}

// Columns listed in kept hold on to what the user typed; the others return to their default, which
// IsGridInputRowUnchanged then reads as unchanged.
void ClearGridInputRow(TNextGrid* grid, std::initializer_list<int> kept) {
  if (!grid) return;
  for (int column = 0; column < grid->Columns().Count(); ++column)
    if (std::find(kept.begin(), kept.end(), column) == kept.end())
      grid->Columns()[column]->SetInputValue(grid->Columns()[column]->DefaultValue());
}

int GridInputColumnAt(const TNextGrid& grid, int column, int promptColumn) {
  if (column < 0 || column >= grid.Columns().Count()) return promptColumn;
  const TNxCustomColumn* shown = grid.Columns()[column];
  // A check box is ruled out along with columns that have no editor, so a click there leads to the
  // prompt column.
  const bool edits = shown->EditorKind() != TNxEditorKind::None && shown->EditorKind() != TNxEditorKind::CheckBox;
  return shown->Visible() && shown->HasOption(coCanInput) && edits ? column : promptColumn;
}

bool GridColumnTakesText(const TNxCustomColumn& column) {
  if (column.EditorKind() == TNxEditorKind::Text) return true;
  const auto* combo = dynamic_cast<const TNxComboBoxColumn*>(&column);
  // A combo box qualifies when its style permits free typing; the drop-down lists that
  // NewListColumn makes do not.
  return combo && column.EditorKind() == TNxEditorKind::ComboBox && combo->Style() == cbsDropDown;
}

bool StartGridInputAt(TNextGrid& grid, TPoint clientPoint, int promptColumn) {
  const TNxHitInfo hit = grid.HitTest(clientPoint.X, clientPoint.Y);
  if (hit.area != TNxHitInfo::Area::Input) return false;
  const int column = GridInputColumnAt(grid, hit.col, promptColumn);
  // Opens an editor just when the click is redirected to another column; a click on a column that
  // accepts input is left to the grid, as is one made during an edit. The answer is true in both
  // cases, since it tells that the input row was hit.
  if (!grid.Editing() && column != hit.col && grid.SelectCell(column, kNxInputRow)) grid.EditCell(column, kNxInputRow);
  return true;
}

TPoint GetGridCellScreenPos(TNextGrid* grid, int column, int row) {
  if (!grid) return {0, 0};
  const TPoint origin = grid->ClientToScreen({0, 0});
  // Row -1 is the input row, which this grid shows below the rows (the header's row index
  // is the same number): the message points at the row where the refused text is.
  if (row == -1 && grid->ShowInput() && column >= 0 && column < grid->Columns().Count()) row = kNxInputRow;
  const TRect cell = grid->GetCellRect(column, row);
  TPoint at{cell.Left + origin.X, 0};
  // A row still at -1 here means the header, so the point lies below the header's height instead
  // of a cell's top. With a cell top of 40 and a grid origin of 200, Y is 245. For a column
  // outside the grid in that case, Y stays 0.
  if (row != -1)
    at.Y = cell.Top + origin.Y + kMessageOffset;
  else if (column >= 0 && column < grid->Columns().Count())
    at.Y = grid->HeaderSize() + origin.Y + kMessageOffset;
  return at;
}

std::vector<int> SelectedGridRows(TNextGrid* grid) {
  std::vector<int> rows;
  if (!grid) return rows;
  // The numbers come out ascending and are a snapshot, so a caller may change the selection or the
  // rows while walking them.
  for (int row = 0; row < grid->RowCount(); ++row)
    if (grid->Selected(row)) rows.push_back(row);
  return rows;
}

void SelectGridRowByObject(TNextGrid* grid, int column, const void* object) {
  if (!grid || !object || column < 0 || column >= grid->Columns().Count()) return;
  const int row = grid->FindObjectRow(column, object);
  // An object without a row leaves both focus and selection as they were.
  if (row < 0) return;
  if (grid->CanFocus()) grid->SetFocus();
  grid->SetInputSelected(false);
  grid->SetSelectedRow(row);
}

void UpdateStatusDateControls(TDateTimePicker* actualStart, TDateTimePicker* completion, TComboBox* status,
                              TComboBox* percent, CStatusLogic& rule) {
  // The rule works on local copies that it changes by reference; missing controls enter as 0 and
  // their results are dropped later, so a dialog may pass null for those it lacks.
  double start = PickedDay(actualStart), done = PickedDay(completion);
  const int percentIndex = percent ? percent->ItemIndex() : -1;
  const int oldPercent = percentIndex >= 0 ? ObjectInt(percent->Items().Objects(percentIndex)) : 0;
  // The list carries whole percents and the rule takes fractions: 50 goes in as 0.5.
  double fraction = oldPercent * 0.01;
  // The status is looked up by the text shown rather than by the selected index; text that matches
  // no entry counts as level 0.
  const int statusIndex = status ? status->Items().IndexOf(status->Text()) : -1;
  const auto oldStatus =
      static_cast<CStatusLogic::CStatusLevel>(statusIndex >= 0 ? ObjectInt(status->Items().Objects(statusIndex)) : 0);
  CStatusLogic::CStatusLevel level = oldStatus;
  rule.OnStatusChange(start, done, fraction, level);
  SetPickedDay(actualStart, start);
  SetPickedDay(completion, done);
  // The test repeats the product that produced fraction, so a value the rule left alone compares
  // equal despite rounding, and the box is not touched.
  if (fraction != oldPercent * 0.01) SelectItemWithObject(percent, static_cast<int>(fraction * 100));
  if (level != oldStatus) SelectItemWithObject(status, level);
}

void FillGridColumns(TNextGrid* grid, CCatalogItem* item, GridColumnMap& names, const char16_t* typeFilter,
                     GridColumnMap& definitions) {
  if (!grid || !item) return;
  const std::u16string filter = typeFilter ? typeFilter : u"";
  for (const std::u16string& property : item->GetPropertyList()) {
    // An empty or null filter lets every property through; otherwise its type must match, ignoring
    // case. Columns are added in the order of the property list.
    if (!filter.empty() &&
        !groundwork::StringsEqual(filter.c_str(), Flag(item, property, pfType).c_str(), /*caseSensitive=*/false))
      continue;
    AddPropertyColumn(grid, item, names, property, definitions);
  }
}

void FillGridColumn(TNextGrid* grid, CCatalogItem* item, GridColumnMap& names, const char16_t* property,
                    GridColumnMap& definitions) {
  if (!grid || !item || !property) return;
  AddPropertyColumn(grid, item, names, property, definitions);
  // A new column is appended at the end, so scrolling to the last one brings it into view.
  if (grid->Columns().Count() > 0) grid->ScrollToColumn(grid->Columns().Count() - 1);
}

void SetGridColumnsFontName(TNextGrid* grid, const char16_t* fontName) {
  if (!grid || !fontName) return;
  for (int i = 0; i < grid->Columns().Count(); ++i) grid->Columns()[i]->Font().SetName(fontName);
}
