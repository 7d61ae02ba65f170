// The process data view's user-defined columns and its row filter.

#include "lv/processdataview/ProcessCustomColumns.h"

#include <memory>
#include <string>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "lv/LvStrings.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/processdataview/ProcessColumnMenus.h"
#include "lv/processdataview/ProcessTaskPanes.h"
#include "lv/processdataview/ProcessView.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/GridUtil.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Ascii.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NxGrid.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

// Runs the commands that add, edit and delete user-defined fields, records each as one undo step,
// and brings the grids' columns in line with the catalog. A command records the catalog and the
// rows first, then makes its change, then commits or discards the record. The commands touch no
// grid column themselves: a data notification with hint 0 makes SyncCustomColumns compare the
// columns each grid shows with the catalog's custom properties. Two maps per tab, from column
// index to property name and to property string, tie the columns to the catalog and must move with
// every deletion.
constexpr char16_t kMemoControl[] = u"4";

// The grid's column maps with the column taken out: the entries above it move down one.
GridColumnMap WithoutColumn(const GridColumnMap& map, int column) {
  // Taking column 8 out of {7: a, 8: b, 9: c} gives {7: a, 8: c}; the entry of the column itself
  // is dropped.
  GridColumnMap shifted;
  for (const auto& [index, text] : map) {
    if (index < column) shifted[index] = text;
    if (index > column) shifted[index - 1] = text;
  }
  return shifted;
}

// Whether the property of a custom catalog item belongs to the grid: every field for the
// variables, the fields of the grid's category for the activities.
bool BelongsToGrid(CCatalogItem* catalog, const std::u16string& property, const std::u16string& category) {
  return category.empty() ||
         platform::EqualsNoCaseAscii(catalog->GetPropertyFlag(property.c_str(), PF_TYPE, nullptr), category);
}

// The built-in property strings' set of a grid: X, Y, lean activities, process activities.
int BuiltInSetOf(const TProcessView& view, const TNextGrid* grid) {
  if (grid == view.gvInput) return 0;
  if (grid == view.gvOutput) return 1;
  if (grid == view.gvLean) return 2;
  return 3;
}

}  // namespace

ProcessGridType GridTypeOf(const TProcessView& view, const TNextGrid* grid) {
  // Null or an unknown grid gives an empty type. Both activity grids share one type and differ
  // only by category; an empty category means that BelongsToGrid does not filter.
  if (!grid) return {};
  if (grid == view.gvInput) return {u"xvariable", u""};
  if (grid == view.gvOutput) return {u"yvariable", u""};
  if (grid == view.gvProcess) return {u"activity", u"process"};
  if (grid == view.gvLean) return {u"activity", u"lean"};
  return {};
}

std::u16string PropertyOfString(const std::u16string& propertyString) {
  // "cost2,Cost" gives "cost2". Without a comma, find returns npos and the whole string is the
  // name.
  return propertyString.substr(0, propertyString.find(u','));
}

void StrikeCommonStrings(std::vector<std::u16string>& shown, std::vector<std::u16string>& current) {
  // Leaves in shown the columns to delete and in current those to add. Each match strikes one
  // entry on either side, so duplicates pair off singly: {a, b, b} against {b, c} leaves {a, b}
  // and {c}. Whole strings are compared, so a property whose string was edited stays on both sides
  // and its column is replaced.
  for (auto it = shown.begin(); it != shown.end();) {
    auto same = std::find(current.begin(), current.end(), *it);
    if (same == current.end()) {
      ++it;
      continue;
    }
    current.erase(same);
    it = shown.erase(it);
  }
}

bool ActivityItemHasData(CDataItem* item, CCatalogItem* customActivities) {
  // A row without an item counts as filled, so the filter does not hide it.
  if (!item) return true;
  static const char16_t* const kData[] = {u"cycletime", u"cycletimestdev", u"vapct",    u"bvapct",    u"nvapct",
                                          u"cost",      u"maxqueue",       u"avgqueue", u"inventory", u"dpmo",
                                          u"scrap",     u"rework",         u"fte"};
  for (const char16_t* property : kData)
    if (!item->GetProperty(property).empty()) return true;
  if (customActivities)
    for (const std::u16string& property : customActivities->GetPropertyList())
      if (!item->GetProperty(property.c_str()).empty()) return true;
  return false;
}

bool TProcessView::ActivityHasData(CDataItem* item) const {
  // While the filter is off, every row passes without its properties being read.
  if (!item || !DataFilledRowsOnly()) return true;
  CCatalogItem* activities = m_dataStore ? m_dataStore->GetCatalogItemByType(u"activity") : nullptr;
  return ActivityItemHasData(item, activities ? activities->GetAttachedCatalogItem() : nullptr);
}

// ---- The commands ----

void RunProcessFieldDialog(TProcessView& view, const std::u16string& type, const std::u16string& category,
                           const std::u16string& field) {
  std::unique_ptr<TNewFieldDialog> dialog(New<TNewFieldDialog>(&view));
  dialog->Setup(type.c_str(), category.c_str(), field.c_str(), ftmAll);
  // Recorded before the dialog can change anything. Any result other than OK drops the record, so
  // no undo step appears.
  BeginColumnChangeUndo(view);
  if (dialog->ShowModal() == mrOk)
    CommitColumnChangeUndo(view);
  else
    DiscardColumnChangeUndo(view);
}

void OnProcessNewField(TProcessView& view) {
  TNextGrid* grid = view.GetActiveGrid();
  if (!grid) return;
  const ProcessGridType kind = GridTypeOf(view, grid);
  RunProcessFieldDialog(view, kind.type, kind.category, u"");
}

void OnProcessEditField(TProcessView& view) {
  TNextGrid* grid = view.GetActiveGrid();
  if (!grid) return;
  const ProcessGridType kind = GridTypeOf(view, grid);
  const GridColumnMap& custom = view.CustomColumnProperties(view.TabOfGrid(grid));
  // The column is the one the header popup stored. If it is not a custom column, the dialog gets
  // an empty field name, just as for a new field.
  const auto field = custom.find(view.HeaderMenuColumn());
  RunProcessFieldDialog(view, kind.type, kind.category, field == custom.end() ? u"" : field->second);
}

void OnProcessDeleteField(TProcessView& view) {
  const int header = view.HeaderMenuColumn();
  TNextGrid* grid = view.GetActiveGrid();
  // Reset once read, so a later delete that no header popup preceded finds -1 and does nothing.
  view.SetHeaderMenuColumn(-1);
  if (header < 0 || !grid || header >= grid->Columns().Count()) return;
  const std::u16string caption = grid->Columns()[header]->Header().Caption();
  const ProcessGridType kind = GridTypeOf(view, grid);
  const GridColumnMap& custom = view.CustomColumnProperties(view.TabOfGrid(grid));
  const auto field = custom.find(header);
  const std::u16string property = field == custom.end() ? u"" : field->second;
  const std::u16string question = FormatMessageResource(IDS_GRID_DELETE_FIELD_QUESTION, {caption, kind.type, caption});
  if (ShowMessageBox(question, mtConfirmation, MsgDlgSet({mbYes, mbNo})) != mrYes) return;
  // Comes after the question, so answering No records nothing. It must precede the lookup below,
  // because it may create the custom catalog.
  BeginColumnChangeUndo(view);
  CCatalogItem* catalog = view.GetCatalogOfGrid(grid);
  if (auto* attached = dynamic_cast<CCustomCatalogItem*>(catalog ? catalog->GetAttachedCatalogItem() : nullptr)) {
    // Only the attached custom catalog is changed; the built-in properties are out of this
    // command's reach.
    attached->DeleteProperty(property.c_str());
    if (CDataDocument* data = view.GetDataDocument()) data->UpdateCustomDataItems(nullptr);
  }
  CommitColumnChangeUndo(view);
}

// ---- The undo group ----

void BeginColumnChangeUndo(TProcessView& view) {
  // Drops whatever an unfinished command left behind, so that two changes never end up in one
  // step.
  DiscardColumnChangeUndo(view);
  TNextGrid* grid = view.GetActiveGrid();
  CCatalogItem* catalog = view.GetCatalogOfGrid(grid);
  CDataDocument* data = view.GetDataDocument();
  if (!grid || !catalog) return;
  auto* custom = dynamic_cast<CCustomCatalogItem*>(catalog->GetAttachedCatalogItem());
  // The undo record needs a custom catalog even if the type has no custom field yet, so one is
  // made with the item flags of the built-in catalog. It stays in the document even when the step
  // is discarded.
  if (!custom && data) {
    custom = new CCustomCatalogItem(data);
    for (int flag : {IF_UINAME, IF_TYPE, IF_COLLECTIONTYPE, IF_CANCREATE, IF_CANDELETE})
      custom->SetItemFlag(flag, catalog->GetItemFlag(flag).c_str());
    data->GetCustomCatalogItems()->Add(custom);
  }
  if (!custom) return;
  const int tab = view.GetActiveTab();
  CCatalogUndoItem payload(custom);
  view.m_pendingCatalogUndo = std::make_unique<CProcessDataGridChangeUndoRedo>(ukChanged, &payload, tab);
  // Only the active grid's rows are recorded, and rows without an item are left out.
  for (int row = 0; row < grid->RowCount(); ++row)
    if (CDataItem* item = view.RowItem(grid, row)) {
      CDataUndoItem rowPayload(item);
      view.m_pendingEntries.push_back(std::make_unique<CProcessDataGridChangeUndoRedo>(ukChanged, &rowPayload, tab));
    }
}

// One step: the catalog, every row, the catalog again; its markers carry the tab it began on.
void CommitColumnChangeUndo(TProcessView& view) {
  // No catalog record means that Begin found no grid or catalog to work on, so no undo group is
  // opened.
  if (!view.m_pendingCatalogUndo) return DiscardColumnChangeUndo(view);
  TUndoGroup<CProcessDataGridChangeUndoRedo> group(view.UndoManager(),
                                                   ProcessGroupMarkers(view.m_pendingCatalogUndo->GetTabIndex()));
  AddFieldChange(group, std::move(view.m_pendingCatalogUndo), std::move(view.m_pendingEntries));
  DiscardColumnChangeUndo(view);
}

void DiscardColumnChangeUndo(TProcessView& view) {
  // With nothing pending this changes nothing, which is why Begin and Commit can both call it
  // freely.
  view.m_pendingCatalogUndo.reset();
  view.m_pendingEntries.clear();
}

// ---- Keeping the columns in step ----

void TProcessView::OnGlobalDataNotify(int hint, const char16_t*) {
  if (hint != 0) return;
  // Stays set until the method returns, on every path, so the flag covers all the deleting and
  // refilling of columns and rows below.
  platform::AutoReset<bool> suspended(m_selectionSuspended, true);
  if (auto* panes = TaskPanes())
    if (panes->GetActivePane() == m_commentsPane.get()) panes->ShowPane(m_commentsPane.get(), 8);
  if (!m_dataStore) return;
  CCatalogItem* x = m_dataStore->GetCatalogItemByType(u"xvariable");
  CCatalogItem* y = m_dataStore->GetCatalogItemByType(u"yvariable");
  CCatalogItem* activities = m_dataStore->GetCatalogItemByType(u"activity");
  SyncCustomColumns(*this, gvInput, x);
  SyncCustomColumns(*this, gvOutput, y);
  // Both activity grids get the same catalog; the category of each grid picks its fields. A null
  // catalog is accepted and removes the custom columns.
  SyncCustomColumns(*this, gvProcess, activities);
  SyncCustomColumns(*this, gvLean, activities);
}

void SyncCustomColumns(TProcessView& view, TNextGrid* grid, CCatalogItem* typeCatalog) {
  const int tab = view.TabOfGrid(grid);
  if (tab < 0) return;
  // These are references to the view's own maps, so assigning to them below updates the view.
  GridColumnMap& properties = view.CustomColumnProperties(tab);
  GridColumnMap& strings = view.CustomColumnStrings(tab);
  const std::u16string category = GridTypeOf(view, grid).category;
  std::vector<std::u16string> shown;
  for (int column = 0; column < grid->Columns().Count(); ++column) {
    const auto found = strings.find(column);
    if (found != strings.end() && !found->second.empty()) shown.push_back(found->second);
  }
  CCatalogItem* custom = typeCatalog ? typeCatalog->GetAttachedCatalogItem() : nullptr;
  // Stays empty without an attached catalog, so every custom column shown is then deleted and none
  // is added.
  std::vector<std::u16string> current;
  if (custom)
    for (const std::u16string& property : custom->GetPropertyList())
      if (BelongsToGrid(custom, property, category)) current.push_back(custom->GetPropertyString(property.c_str()));
  StrikeCommonStrings(shown, current);
  // The strings were collected from left to right, so going backwards deletes the rightmost column
  // first. An open editor is ended beforehand, as it may sit in the column that goes.
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    if (grid->Editing()) grid->EndEditing();
    const int column = view.GetPropertyColumn(PropertyOfString(*it), grid);
    // Skips a property that has no column, and never deletes the icon column 0.
    if (column <= 0) continue;
    grid->Columns().Delete(column);
    // Both maps must shift together with the grid, or the columns to the right would be taken for
    // their neighbours' properties.
    properties = WithoutColumn(properties, column);
    strings = WithoutColumn(strings, column);
  }
  std::set<std::u16string>& builtIn = view.BuiltInPropertyStrings(BuiltInSetOf(view, grid));
  bool showPane = false;
  // Anything left in current came from the attached catalog, so custom is not null inside this
  // loop.
  for (const std::u16string& added : current) {
    const std::u16string property = PropertyOfString(added);
    FillGridColumn(grid, custom, properties, property.c_str(), strings);
    // The pane opens for a newly added memo field, unless its string was among the built-in ones
    // noted by the previous sync, as happens when a built-in property turns into a custom one.
    if (custom->GetPropertyFlag(property.c_str(), PF_CONTROLTYPE, nullptr) == kMemoControl &&
        BelongsToGrid(custom, property, category) && !builtIn.count(added))
      showPane = true;
  }
  if (showPane) view.ShowAdditionalDataPane();
  // Refilled only after the loop above, which still needs the set from the previous sync. Custom
  // properties are left out, so the set holds the built-in strings of this grid alone.
  builtIn.clear();
  if (typeCatalog)
    for (const std::u16string& property : typeCatalog->GetPropertyList())
      if (!typeCatalog->IsCustomProperty(property.c_str()) && BelongsToGrid(typeCatalog, property, category))
        builtIn.insert(typeCatalog->GetPropertyString(property.c_str()));
  // Rows are refilled after the columns have settled, so new columns get their values and shifted
  // ones are written at their new index.
  for (int row = 0; row < grid->RowCount(); ++row)
    if (CDataItem* item = view.RowItem(grid, row)) view.FillItemRow(row, item, grid);
  // Comes last because it reads the final headers, visibility and indexes; before this the item
  // tags may point at the wrong columns.
  RebuildColumnMenu(view, grid);
}

// ---- The View menu ----

void TProcessView::OnViewColumnsPopup() {
  TNextGrid* grid = GetActiveGrid();
  TTBItemContainer* container = grid ? ColumnItemsOfGrid(grid) : nullptr;
  if (!container) return;
  TMenuItem* root = container->Items();
  // With 20 columns the items tagged 1 to 19 stay, while the commands with tags 10000 and 12345
  // are hidden, so the View menu offers none of them. The items are shared, so the header popup
  // shows them again when it needs them.
  for (int i = 0; i < root->Count(); ++i)
    if (root->Items(i)->Tag() > grid->Columns().Count()) root->Items(i)->SetVisible(false);
}
