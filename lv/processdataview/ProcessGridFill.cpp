// The rows of the process data view: one row per data item, every cell's text from the
// item's property through the catalog's display form. Cells are written only when their
// text changes, with the grid's change event off, so that a refill is never an edit.

#include <utility>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataItem.h"
#include "core/processmap/ActivityLookups.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/processdataview/ProcessView.h"
#include "platform/vcl/NxGrid.h"

using namespace vcl;

namespace {

// Switches a grid's change event off for a scope.
class CChangeEventOff {
 public:
  explicit CChangeEventOff(TNextGrid* grid) : m_grid(grid), m_change(std::move(grid->OnChange)) {
    grid->OnChange = nullptr;
  }
  ~CChangeEventOff() { m_grid->OnChange = std::move(m_change); }
  CChangeEventOff(const CChangeEventOff&) = delete;
  CChangeEventOff& operator=(const CChangeEventOff&) = delete;

 private:
  TNextGrid* m_grid;
  TNxCellEvent m_change;
};

// A stored fraction shown as a percentage: "0.05" reads "5".
std::u16string FractionToPercent(const std::u16string& raw) {
  const double value = groundwork::StrToDouble(raw.c_str(), groundwork::eRawFormat, 0.0);
  return groundwork::DoubleToStr(value * 100, groundwork::eRawFormat);
}

}  // namespace

CDataItem* TProcessView::RowItem(TNextGrid* grid, int row) const {
  if (!grid || row < 0 || row >= grid->RowCount() || grid->Columns().Count() == 0) return nullptr;
  // Read through the grid's const side: a read must not ask the grid for a repaint.
  return static_cast<CDataItem*>(std::as_const(*grid).Cell(0, row).ObjectReference());
}

int TProcessView::FindItemRow(CDataItem* item, TNextGrid* grid) const {
  if (!grid || !item || grid->Columns().Count() == 0) return -1;
  return grid->FindObjectRow(0, item);
}

int TProcessView::RemoveItemRow(TNextGrid* grid, CDataItem* item) {
  const int row = FindItemRow(item, grid);
  if (row < 0) return -1;
  if (grid->Editing() && grid->EditingRow() == row) grid->EndEditing();
  if (grid->SelectedCount() == 1 && grid->Selected(row)) grid->ClearSelection();
  grid->DeleteRow(row);
  return row;
}

void TProcessView::AppendItemRow(CDataItem* item, TNextGrid* grid) {
  if (!item || !grid) return;
  item->Attach(m_dataItemObserver.get());
  {
    CChangeEventOff off(grid);
    grid->AddRow();
    grid->Cell(0, grid->RowCount() - 1).SetObjectReference(item);
  }
  FillItemRow(grid->RowCount() - 1, item, grid);
  grid->SetSelectedRow(grid->RowCount() - 1);
}

bool TProcessView::IsPercentColumn(const TNextGrid* grid, int column) const {
  if (grid == gvProcess) return column >= pcScrap && column <= pcRight1stYield;
  if (grid == gvLean) return column >= lcVaPct && column <= lcNvaPct;
  return false;
}

int TProcessView::PropertyFlag(CCatalogItem* catalog, const std::u16string& property, int flag) const {
  if (!catalog || property.empty()) return 0;
  return groundwork::BaseStrToInt(catalog->GetPropertyFlag(property.c_str(), flag, nullptr).c_str(), 0);
}

// The text a cell shows for the item: the display form of the raw value, percentages for
// the stored fractions, list names for list positions, "*" for a formula in error (whose
// message becomes the hint).
std::u16string TProcessView::CellValue(TNextGrid* grid, int column, CDataItem* item, CCatalogItem* catalog,
                                       std::u16string& hint) const {
  hint.clear();
  if (column == 0) return {};
  const bool variables = grid == gvInput || grid == gvOutput;
  // The activity's entry in the catalog's activity list is its path ("Unmapped Variable"
  // for none). Asked of the activity itself: the variable's list position of the activity
  // would walk the whole list for every row.
  if (variables && column == icActivity) {
    CDataItem* activity = GetActivityFromVariable(item, m_dataStore);
    return activity ? activity->GetProperty(u"path") : LoadLvString(IDS_PROCESS_UNMAPPED_VARIABLE);
  }
  const std::u16string property = GetColumnProperty(column, grid);
  const std::u16string raw = property.empty() ? std::u16string() : item->GetProperty(property.c_str());
  std::u16string value;
  if (grid == gvProcess && IsPercentColumn(grid, column)) {
    value = raw.empty() ? std::u16string() : catalog->GetDisplayValue(property.c_str(), FractionToPercent(raw).c_str());
  } else if (grid == gvLean && column == lcUnits) {
    value.clear();
    if (auto* units = dynamic_cast<TNxComboBoxColumn*>(grid->Columns()[lcUnits])) {
      const int code = groundwork::BaseStrToInt(raw.c_str(), 0);
      for (int i = 0; i < units->Items().Count(); ++i)
        if (reinterpret_cast<std::intptr_t>(units->Items().Objects(i)) == code) value = units->Items().Strings(i);
    }
  } else if (grid == gvLean && IsPercentColumn(grid, column)) {
    value = catalog->GetDisplayValue(property.c_str(), (raw.empty() ? raw : FractionToPercent(raw)).c_str());
  } else {
    value = property.empty() ? std::u16string() : catalog->GetDisplayValue(property.c_str(), raw.c_str());
  }
  const int control = PropertyFlag(catalog, property, 4);
  if (control == 2) value = catalog->ListIndexToName(property.c_str(), groundwork::BaseStrToInt(raw.c_str(), 0));
  if (control == 5) {
    hint = item->GetProperty(property.c_str(), CDataItem::paoFormulaMessage);
    if (!hint.empty()) value = u"*";
  }
  return value;
}

void TProcessView::FillItemRow(int row, CDataItem* item, TNextGrid* grid) {
  if (!item || !grid || row < 0 || row >= grid->RowCount()) return;
  CCatalogItem* catalog = GetCatalogOfGrid(grid);
  const bool variables = grid == gvInput || grid == gvOutput;
  if (catalog) {
    CChangeEventOff off(grid);
    std::u16string hint;
    for (int column = 0; column < grid->Columns().Count(); ++column) {
      const std::u16string value = CellValue(grid, column, item, catalog, hint);
      TCell& cell = grid->Cell(column, row);
      if (variables && column == icActivity) cell.SetObjectReference(GetActivityFromVariable(item, m_dataStore));
      if (cell.AsString() != value) cell.SetAsString(value);
      cell.SetHint(hint);
    }
  }
  if (!variables) UpdateActivityIconCell(grid, row);
  grid->Invalidate();
}

void TProcessView::UpdateActivityIconCell(TNextGrid* grid, int row) {
  if (grid != gvProcess && grid != gvLean) return;
  CDataItem* item = RowItem(grid, row);
  if (!item) return;
  const std::u16string text = groundwork::BaseIntToStr(ActivityShapeImage(item->GetProperty(u"shape")), 10);
  const int column = GetPropertyColumn(u"shape", grid);
  if (column < 0) return;
  CChangeEventOff off(grid);
  if (grid->Cells(column, row) != text) grid->SetCells(column, row, text);
}

bool TProcessView::IsComputedCell(TNextGrid* grid, int row, int column) const {
  if (!grid || row < 0 || column < 0 || row >= grid->RowCount() || column >= grid->Columns().Count()) return false;
  const TColor cell = std::as_const(*grid).Cell(column, row).Color();
  const TColor color = cell == clNone ? grid->Columns()[column]->Color() : cell;
  return color == m_computedColor;
}
