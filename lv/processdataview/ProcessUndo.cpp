/*
 * Carries out the process data view's edit commands on the active grid and replays its undo
 * entries. With a cell editor open, copy, paste and select all work on the editor's text instead
 * of the rows. An entry carries its tab, its item type and whether it concerns an item or the
 * catalog; ReplayTop shows the tab of the step's first entry and passes the entries to Replay,
 * which creates, removes or restores by kind and direction. Items are looked up by GUID rather
 * than pointer, since a deleted item comes back as a new object. Stored values are put back
 * through the entry's Undo, for redo as well.
 */
#include "lv/processdataview/ProcessUndo.h"

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItem.h"
#include "lv/LvStrings.h"
#include "lv/processdataview/ProcessTaskPanes.h"
#include "lv/processdataview/ProcessView.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/GridCellEditor.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/PageExport.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "webtext/io/HtmlUtil.h"

CProcessDataGridChangeUndoRedo::CProcessDataGridChangeUndoRedo(int32_t kind, CBaseUndoItem* payload, int tab)
    : CPersistUndoRedo(kind, payload), m_tab(tab) {
  // The payload's class tells catalog entries from item entries. The item type is copied as text
  // because the item itself may be gone when the entry is replayed; with any other payload it
  // stays empty.
  if (auto* catalog = dynamic_cast<CCatalogUndoItem*>(payload)) {
    m_catalog = true;
    if (catalog->GetItem()) m_itemType = catalog->GetItem()->GetItemFlag(IF_TYPE);
  } else if (auto* data = dynamic_cast<CDataUndoItem*>(payload)) {
    const char16_t* type = data->GetItem() ? data->GetItem()->GetItemType() : nullptr;
    if (type) m_itemType = type;
  }
}

// ---- The view's edit commands and the replay of the entries ----

using namespace vcl;

namespace {

constexpr int kCopyPageWidth = 640;
bool IsPercentProperty(const std::u16string& property) {
  return property == u"rework" || property == u"scrap" || property == u"vapct" || property == u"nvapct" ||
         property == u"bvapct";
}

}  // namespace

std::vector<CDataItem*> TProcessView::SelectedItems(TNextGrid* grid) const {
  std::vector<CDataItem*> items;
  // A null grid ends the loop at once. Items come in row order, and selected rows without an item
  // are left out.
  for (int row = 0; grid && row < grid->RowCount(); ++row)
    if (grid->Selected(row))
      if (CDataItem* item = RowItem(grid, row)) items.push_back(item);
  return items;
}

// A plain page of the selected rows (the visible columns in display order), used while
// no richer page is set for the copy.
std::string TProcessView::SelectedRowsPage(TNextGrid* grid) const {
  std::u16string page = u"<html><head><meta charset=\"utf-8\"></head><body><table border=\"1\"><tr>";
  std::vector<TNxCustomColumn*> shown;
  for (int position = 0; position < grid->Columns().Count(); ++position) {
    TNxCustomColumn* column = grid->Columns().AtPosition(position);
    // Positions follow the display order, while Index identifies the column in the grid's cells.
    // The column with index 0 is left out of the copy. The rows below reuse this list, so cells
    // and captions stay aligned.
    if (!column || !column->Visible() || column->Index() == 0) continue;
    shown.push_back(column);
    page += u"<th>" + HtmlEscape(column->Header().Caption(), false, false, false) + u"</th>";
  }
  page += u"</tr>";
  for (int row = 0; row < grid->RowCount(); ++row) {
    if (!grid->Selected(row)) continue;
    page += u"<tr>";
    for (TNxCustomColumn* column : shown) {
      const std::u16string text = column->DisplayText(grid->Cell(column->Index(), row));
      // An empty cell gets a non-breaking space so that it is still drawn with its border.
      page += u"<td>" + (text.empty() ? u"&nbsp;" : HtmlEscape(text, false, false, false)) + u"</td>";
    }
    page += u"</tr>";
  }
  page += u"</table></body></html>";
  return platform::ToUtf8(page);
}

void TProcessView::OnEditCopyClick() {
  TNextGrid* grid = GetActiveGrid();
  if (!grid) return;
  // An open cell editor takes the command, so its text is copied even when rows are selected.
  if (auto* editor = dynamic_cast<TCustomEdit*>(grid->InplaceEditor())) return CopyCellEditorText(*editor);
  if (grid->SelectedCount() == 0) return;
  // The page is made before the clipboard is opened, so other programs are locked out just while
  // it is written.
  const std::string page = CopyPageBuilder ? CopyPageBuilder(grid) : SelectedRowsPage(grid);
  TClipboard& clipboard = Clipboard();
  clipboard.Open();
  clipboard.Clear();
  PutPageOnClipboard(page, kCopyPageWidth);
  clipboard.Close();
}

void TProcessView::OnEditCutClick() {
  if (TNextGrid* grid = GetActiveGrid())
    CutGridSelection(
        grid, [this] { OnEditCopyClick(); }, [this] { OnEditDeleteClick(); });
}

// Paste works inside a cell editor only; a text the catalog refuses for the cell's
// property is taken back at once.
void TProcessView::OnEditPasteClick() {
  TNextGrid* grid = GetActiveGrid();
  auto* editor = grid ? dynamic_cast<TCustomEdit*>(grid->InplaceEditor()) : nullptr;
  if (!editor) return;
  // The text is remembered because the check comes after the paste, when the editor already shows
  // the new text.
  const std::u16string before = editor->Text();
  PasteCellEditorText(*editor);
  const std::u16string after = editor->Text();
  const bool input = grid->InputSelected() || grid->EditingRow() == kNxInputRow;
  // Without a column in edit, the selected column is the one the text belongs to.
  const int column = grid->EditingColumn() >= 0 ? grid->EditingColumn() : grid->SelectedColumn();
  CCatalogItem* catalog = GetCatalogOfGrid(grid);
  if (!catalog) return;
  std::unique_ptr<CCustomDataItem> scratch;
  CDataItem* item = nullptr;
  if (input) {
    // The input row has no item yet, so an empty one of the grid's type stands in for the check
    // and is freed on return.
    scratch = std::make_unique<CCustomDataItem>();
    scratch->SetItemType(GetItemTypeOfGrid(grid));
    item = scratch.get();
  } else {
    item = RowItem(grid, grid->SelectedRow());
  }
  const std::u16string property = GetColumnProperty(column, grid);
  // Columns without a property and the name are not checked here; the pasted text stays in the
  // editor.
  if (property.empty() || property == u"name") return;
  std::u16string check = after;
  double number = 0;
  // Percent cells are typed as percentages but checked as fractions: a pasted 25 is validated as
  // 0.25. Text that is no number goes to the catalog unchanged, which then decides about it.
  if (IsPercentProperty(property) && TryParseDouble(after, &number, /*userFormat=*/false))
    check = FormatDouble(number * 0.01, /*userFormat=*/false);
  if (catalog->Validate(item, property.c_str(), check.c_str(), CCatalogItem::EValidateOption(0))) return;
  editor->SetText(before);
  const bool status = grid == gvInput && column == icStatus;
  // For the input row the balloon points at the column's header cell.
  const TPoint at = GetGridCellScreenPos(grid, column, input ? kNxHeaderRow : grid->SelectedRow());
  ShowBalloonHintAt(LoadLvString(status ? IDS_PROCESS_USE_STATUS_BUTTON : IDS_PROCESS_CANNOT_PASTE), bkError, at.X,
                    at.Y);
}

// Rows are deleted in the variable grids only, after the user confirms; one undo group.
void TProcessView::OnEditDeleteClick() {
  TNextGrid* grid = GetActiveGrid();
  if (!grid) return;
  // The status column's editor takes its value from its button only.
  if (grid->Editing() && grid == gvInput && grid->EditingColumn() == icStatus) return;
  // A true result means that an open cell editor used the command for its own text, so no rows are
  // deleted.
  if (DeleteInCellEditor(grid)) return;
  if ((grid != gvInput && grid != gvOutput) || grid->SelectedCount() == 0 || !m_dataStore) return;
  if (ShowMessageBox(LoadLvString(IDS_PROCESS_DELETE_QUESTION), mtConfirmation, MsgDlgSet({mbYes, mbNo})) != mrYes)
    return;
  TGridRowHooks<CProcessDataGridChangeUndoRedo, CDataItem> hooks;
  hooks.object = [this, grid](int row) { return RowItem(grid, row); };
  hooks.record = [this](int32_t kind, CDataItem& item) {
    // The entry keeps the active tab, which ReplayTop later shows again before the step is
    // replayed.
    return MakeDataItemEntry<CProcessDataGridChangeUndoRedo>(kind, &item, m_activeTab);
  };
  hooks.remove = [this, grid](CDataItem& item) {
    m_dataStore->GetDataItems()->Remove(&item);  // its row goes with it
    // The row is looked up again after the removal to catch one that is still there. The item is
    // freed last because this lookup needs its pointer.
    if (const int row = FindItemRow(&item, grid); row >= 0) grid->DeleteRow(row);
    delete &item;
  };
  // The group is opened after the question, so answering No leaves no trace in the undo list.
  TUndoGroup<CProcessDataGridChangeUndoRedo> group(*m_undo, ProcessGroupMarkers(m_activeTab));
  const int first = DeleteSelectedRows(grid, group, hooks);
  // A negative result is raised to 0, so the selection goes to the first row.
  SelectGridRow(grid, std::max(first, 0));
  if (grid->CanFocus()) grid->SetFocus();
  if (grid == gvInput && grid->RowCount() == 0) grid->SetInputCaption(LoadLvString(IDS_PROCESS_ADD_X));
}

void TProcessView::OnEditSelectAllClick() {
  TNextGrid* grid = GetActiveGrid();
  if (!grid) return;
  if (auto* editor = dynamic_cast<TCustomEdit*>(grid->InplaceEditor())) return editor->SelectAll();
  // The selection first leaves the input row for row 0, and then every row is marked.
  if (grid->InputSelected() && grid->RowCount() > 0) SelectGridRow(grid, 0);
  for (int row = 0; row < grid->RowCount(); ++row) grid->SetSelected(row, true);
}

// ---- Undo and redo ----

void TProcessView::OnEditUndoClick() {
  // Text still being typed is applied to the data before anything is replayed, so the undo starts
  // from what the user sees.
  if (TNextGrid* grid = GetActiveGrid(); grid && grid->Editing()) {
    grid->ApplyEditing();
    grid->EndEditing();
  }
  // The pane's page may hold typed text too; storing it now keeps it from being written over the
  // values that the replay restores.
  m_commentsPane->SaveStateIfShown();
  ReplayTop(EUndoDirection::kUndo);
}

void TProcessView::OnEditRedoClick() { ReplayTop(EUndoDirection::kRedo); }

// The view shows the tab of the step's first entry before anything is replayed.
void TProcessView::ReplayTop(EUndoDirection direction) {
  // The undo commands are off during the replay, so no second step can start inside the first;
  // FollowUndoManager sets them again at the end.
  DisableUndoCommands();
  TNextGrid* grid = nullptr;
  bool input = false;
  TUndoReplayHooks<CProcessDataGridChangeUndoRedo> hooks;
  hooks.first = [&](CProcessDataGridChangeUndoRedo& entry) {
    SetActiveTab(entry.GetTabIndex());
    // The grid is read after the tab change, so it is the one the step belongs to. It stays null
    // when no entry was reached, and the line after the replay then leaves the input row alone.
    grid = GetActiveGrid();
    input = grid && grid->InputSelected();
  };
  hooks.apply = [&](CProcessDataGridChangeUndoRedo& entry) { Replay(&entry, direction); };
  hooks.isCatalog = [](const CProcessDataGridChangeUndoRedo& entry) { return entry.IsCatalogEntry(); };
  // A pure field change needs no rebuilding of custom data; the flag makes RefreshCustomData
  // return at once. It is cleared after the step, whatever came of it.
  hooks.fieldChange = [this] { m_refreshSuppressed = true; };
  if (ReplayUndoStep(*m_undo, direction, hooks) && grid) grid->SetInputSelected(input);
  m_refreshSuppressed = false;
  FollowUndoManager(*m_undo);
}

void TProcessView::DoUndo(CProcessDataGridChangeUndoRedo* entry) { Replay(entry, EUndoDirection::kUndo); }

void TProcessView::DoRedo(CProcessDataGridChangeUndoRedo* entry) { Replay(entry, EUndoDirection::kRedo); }

void TProcessView::Replay(CProcessDataGridChangeUndoRedo* entry, EUndoDirection direction) {
  if (!entry) return;
  const bool undo = direction == EUndoDirection::kUndo;
  // Null is a normal result here: the item may be deleted at this point of the history, or the
  // entry may concern the catalog.
  CDataItem* found = FindItemByGuid(entry->GetObjectId());
  switch (entry->GetType()) {
    case ukAdded:
      // Undoing an addition removes the item, or takes the definition back for a catalog entry
      // without one. Redoing creates the item anew. If an item is already gone, undo does nothing.
      if (undo) {
        if (found)
          RemoveItem(found);
        else if (entry->IsCatalogEntry())
          ReplayCatalog(entry);
      } else if (entry->IsCatalogEntry()) {
        ReplayCatalog(entry);
      } else {
        RecreateItem(entry);
        ResortGrid(GetActiveGrid());
      }
      break;
    case ukChanged:
      // A catalog entry changes the definition, except when undo finds an item with the entry's
      // id; then that item is restored instead.
      if (entry->IsCatalogEntry() && (!undo || !found))
        ReplayCatalog(entry);
      else if (found)
        RestoreItem(entry, found);
      break;
    case ukDeleted:
      // The mirror image of an addition: undo creates the item again, redo removes it if it is
      // still there.
      if (undo) {
        RecreateItem(entry);
        ResortGrid(GetActiveGrid());
      } else if (found) {
        RemoveItem(found);
      }
      break;
    default: break;
  }
}

CDataItem* TProcessView::FindItemByGuid(const GUID& id) const {
  if (!m_dataStore || id == GUID_NULL) return nullptr;
  return m_dataStore->FindDataItem(id);
}

void TProcessView::RemoveItem(CDataItem* item) {
  TNextGrid* grid = GetActiveGrid();
  // The row number is taken before the removal. With row 2 selected and removed, the former row 3
  // has moved up and becomes the selected one.
  const int selected = grid ? grid->SelectedRow() : -1;
  // The store is not tested because the callers pass items from FindItemByGuid, which finds none
  // without a store. The collection must let go of the item before it is deleted.
  m_dataStore->GetDataItems()->Remove(item);
  delete item;
  if (grid) SelectGridRow(grid, selected);
}

// A deleted or undone item comes back with its GUID, unless its name is taken meanwhile.
void TProcessView::RecreateItem(CProcessDataGridChangeUndoRedo* entry) {
  CCatalogItem* catalog = m_dataStore ? m_dataStore->GetCatalogItemByType(entry->GetItemType().c_str()) : nullptr;
  if (!catalog) return;
  // The new item stays with the unique_ptr until its name is accepted, so a refused one is freed
  // on return.
  std::unique_ptr<CDataItem> item(catalog->CreateNewItem());
  if (!item) return;
  CDataUndoItem payload(item.get());
  // The payload wraps the empty item, and the entry writes its stored values through it. The name
  // can be checked only after this.
  entry->Undo(&payload);
  const std::u16string name = item->GetProperty(u"name");
  if (!catalog->Validate(item.get(), u"name", name.c_str(), CCatalogItem::EValidateOption(0))) return;
  // From here on the item belongs to the collection; the plain pointer is kept for the refresh
  // below.
  CDataItem* added = item.release();
  catalog->AddItemToCollection(added);
  RefreshCustomData(added);
}

void TProcessView::RestoreItem(CProcessDataGridChangeUndoRedo* entry, CDataItem* item) {
  CDataUndoItem payload(item);
  entry->Undo(&payload);
  RefreshCustomData(item);
  // Observers are told last, when the custom data is up to date as well.
  static_cast<CSubject<CDataItem>*>(item)->Notify(item, 0, 0);
}

void TProcessView::ReplayCatalog(CProcessDataGridChangeUndoRedo* entry) {
  CCatalogItem* catalog = m_dataStore ? m_dataStore->GetCatalogItemByType(entry->GetItemType().c_str()) : nullptr;
  auto* custom = catalog ? dynamic_cast<CCustomCatalogItem*>(catalog->GetAttachedCatalogItem()) : nullptr;
  if (!custom) return;
  // Definitions of custom fields live in the catalog item attached to the type's own one, so the
  // payload wraps that. The document then brings the custom data of its items in line with the
  // changed definitions.
  CCatalogUndoItem payload(custom);
  entry->Undo(&payload);
  if (m_dataDocument) m_dataDocument->UpdateCustomDataItems(nullptr);
}

void TProcessView::RefreshCustomData(CDataItem* item) {
  if (m_refreshSuppressed || !item || !m_dataStore) return;
  CCustomDataItem* attached = item->GetAttachedDataItem();
  CCatalogItem* catalog = item->GetItemType() ? m_dataStore->GetCatalogItemByType(item->GetItemType()) : nullptr;
  auto* custom = catalog ? dynamic_cast<CCustomCatalogItem*>(catalog->GetAttachedCatalogItem()) : nullptr;
  // An item without attached data or a type without custom fields has nothing to update, and the
  // document's observers are not notified.
  if (!attached || !custom) return;
  attached->UpdateDataProperties(custom, nullptr);
  if (m_dataDocument) static_cast<CSubject<CDocument>*>(m_dataDocument)->Notify(m_dataDocument, 0, 0);
}
