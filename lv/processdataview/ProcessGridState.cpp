// The look of the process data view's grids kept in the data document's property map:
// widths, positions and visibility of the columns, the sort column and kind, and the
// checks of the column items. Every value is a decimal integer as text.
//
// The map comes with the project file, so a value is taken only when it makes sense for
// the grid as it is now: a width from 0 to kMaxStoredWidth, a position or sort column
// inside the column count, a sort kind or check of 0 or 1; anything else counts as
// absent. A grid without a stored sort kind sorts ascending, and an absent "Status
// History" check counts as shown.

#include <optional>

#include "core/document/PropertyMap.h"
#include "core/globaldata/DataDocument.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/processdataview/ProcessView.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NxGrid.h"

using namespace vcl;

namespace {

constexpr int kMaxStoredWidth = 5000;
constexpr const char16_t* kPrefixes[kProcessTabCount] = {u"\\Input", u"\\Output", u"\\Process", u"\\Lean"};

std::u16string Number(int value) { return groundwork::BaseIntToStr(value, 10); }

// The whole number stored under the key, when it is one within [low, high].
std::optional<int> ReadInt(const CPropertyMap& map, const std::u16string& key, int low, int high) {
  if (!map.Contains(key.c_str(), false)) return std::nullopt;
  const char16_t* text = map.GetValue(key.c_str());
  int value = 0;
  if (!text || !groundwork::BaseStrToInt(text, &value) || value < low || value > high) return std::nullopt;
  return value;
}

std::optional<bool> ReadCheck(const CPropertyMap& map, const std::u16string& key) {
  const std::optional<int> value = ReadInt(map, key, 0, 1);
  if (!value) return std::nullopt;
  return *value == 1;
}

void Write(CPropertyMap& map, const std::u16string& key, int value) {
  map.SetValue(key.c_str(), Number(value).c_str());
}

}  // namespace

void TProcessView::LoadGridState() {
  CPropertyMap* map = m_dataDocument ? m_dataDocument->GetPropertyMap() : nullptr;
  if (!map) return;
  for (int tab = 0; tab < kProcessTabCount; ++tab) LoadGridStateOf(GridOfTab(tab), kPrefixes[tab]);
  const std::optional<bool> data = ReadCheck(*map, u"\\Input\\ShowData");
  const std::optional<bool> history = ReadCheck(*map, u"\\Input\\ShowStatusHistory");
  miInputShowData->SetChecked(data.value_or(true));
  miInputShowStatusHistory->SetChecked(history.value_or(true));
  for (TMenuItem* item : {miInputShowData, miInputShowStatusHistory}) {
    if (item->Checked()) continue;
    OnToggleColumnGroup(item);
    item->SetChecked(false);
  }
}

void TProcessView::LoadGridStateOf(TNextGrid* grid, const std::u16string& prefix) {
  const CPropertyMap& map = *m_dataDocument->GetPropertyMap();
  const int count = grid->Columns().Count();
  const bool variables = grid == gvInput || grid == gvOutput;
  for (int n = 1; n < count; ++n) {
    TNxCustomColumn* column = grid->Columns()[n];
    if (const auto position = ReadInt(map, prefix + u"\\Position\\" + Number(n), 0, count - 1))
      column->SetPosition(*position);
    if (variables) column->SetVisible(ReadCheck(map, prefix + u"\\Visible\\" + Number(n)).value_or(true));
    if (const auto width = ReadInt(map, prefix + u"\\Width\\" + Number(n), 0, kMaxStoredWidth))
      column->SetWidth(*width);
  }
  int sortColumn = 1;
  TNxSortKind kind = skAscending;
  if (const auto storedKind = ReadInt(map, prefix + u"\\Sort\\Kind", 0, 1)) {
    kind = *storedKind == 1 ? skDescending : skAscending;
    sortColumn = ReadInt(map, prefix + u"\\Sort\\Column", 0, count - 1).value_or(-1);
  }
  SortColumnRef(grid) = sortColumn;
  if (sortColumn >= 0 && sortColumn < count && grid->Columns()[sortColumn]->HasOption(coCanSort)) {
    TNxCustomColumn* column = grid->Columns()[sortColumn];
    column->SetSortKind(kind);
    column->SetSorted(true);
  }
  TTBItemContainer* items = ColumnItemsOfGrid(grid);
  TMenuItem* root = items ? items->Items() : nullptr;
  for (int i = 0; root && i < root->Count(); ++i) {
    TMenuItem* item = root->Items(i);
    const auto tag = static_cast<int>(item->Tag());
    if (tag <= 0 || tag >= count || !item->Enabled()) continue;
    item->SetChecked(
        ReadCheck(map, prefix + u"\\ShowColumn\\" + Number(tag)).value_or(grid->Columns()[tag]->Visible()));
    grid->Columns()[tag]->SetVisible(item->Checked() && item->Enabled());
  }
}

void TProcessView::SaveGridState() {
  CPropertyMap* map = m_dataDocument ? m_dataDocument->GetPropertyMap() : nullptr;
  if (!map || !IsInitialised()) return;
  for (int tab = 0; tab < kProcessTabCount; ++tab) SaveGridStateOf(GridOfTab(tab), kPrefixes[tab]);
  Write(*map, u"\\Input\\ShowData", miInputShowData->Checked() ? 1 : 0);
  Write(*map, u"\\Input\\ShowStatusHistory", miInputShowStatusHistory->Checked() ? 1 : 0);
}

void TProcessView::SaveGridStateOf(TNextGrid* grid, const std::u16string& prefix) {
  CPropertyMap& map = *m_dataDocument->GetPropertyMap();
  const int count = grid->Columns().Count();
  for (int n = 0; n < count; ++n) {
    TNxCustomColumn* column = grid->Columns()[n];
    if (grid == gvOutput) Write(map, prefix + u"\\Visible\\" + Number(n), column->Visible() ? 1 : 0);
    Write(map, prefix + u"\\Width\\" + Number(n), column->Width());
    Write(map, prefix + u"\\Position\\" + Number(n), column->Position());
  }
  int& sortColumn = SortColumnRef(grid);
  if (sortColumn < 0 || sortColumn >= count) {
    sortColumn = 0;
  } else {
    Write(map, prefix + u"\\Sort\\Kind", grid->Columns()[sortColumn]->SortKind() == skDescending ? 1 : 0);
    Write(map, prefix + u"\\Sort\\Column", sortColumn);
  }
  TTBItemContainer* items = ColumnItemsOfGrid(grid);
  TMenuItem* root = items ? items->Items() : nullptr;
  for (int i = 0; root && i < root->Count(); ++i) {
    const auto tag = static_cast<int>(root->Items(i)->Tag());
    if (tag > 0 && tag < count) Write(map, prefix + u"\\ShowColumn\\" + Number(tag), root->Items(i)->Checked() ? 1 : 0);
  }
}

void TProcessView::OnGridColumnSort(TObject* sender, int column, bool) {
  if (TabOfGrid(dynamic_cast<TControl*>(sender)) >= 0) SortColumnRef(dynamic_cast<TControl*>(sender)) = column;
}

void TProcessView::OnGridCompare(TObject*, TCell& cell1, TCell& cell2, int& compare) {
  compare = groundwork::CompareStringA(cell1.AsString().c_str(), cell2.AsString().c_str());
}

int TProcessView::GetSortColumn(const TControl* grid) const {
  const int tab = TabOfGrid(grid);
  return tab < 0 ? -1 : m_sortColumns[tab];
}

int& TProcessView::SortColumnRef(const TControl* grid) { return m_sortColumns[std::max(0, TabOfGrid(grid))]; }
