// The custom grid view's undo history: applying entries and groups in both directions,
// and the group that a field edit leaves.

#include <memory>
#include <utility>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItem.h"
#include "lv/LvStrings.h"
#include "lv/customdata/CustomGridView.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/GridEditing.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/vcl/NxGrid.h"

using namespace vcl;

// ---- Applying the history ----

void TCustomGridView::OnEditUndoClick() {
  // The open edit is applied first because it can record an entry of its own. Undo then takes back
  // what the user has just typed, not the step before it.
  if (gvGrid->Editing()) {
    gvGrid->ApplyEditing();
    gvGrid->EndEditing();
  }
  ApplyHistory(EUndoDirection::kUndo);
}

void TCustomGridView::OnEditRedoClick() { ApplyHistory(EUndoDirection::kRedo); }

// A group is applied whole; a field edit's catalog entry, met first, only says that rows
// are not refreshed one by one, and its other position is applied after the items.
void TCustomGridView::ApplyHistory(EUndoDirection direction) {
  // The commands are off while entries are being replayed, so a second undo cannot start in the
  // middle. FollowUndoManager sets them again from the manager's new state.
  DisableUndoCommands();
  TUndoReplayHooks<CCustomGridChangeUndoRedo> hooks;
  // The hooks capture locals by reference, which holds because the replay is over before this
  // method returns.
  hooks.apply = [&](CCustomGridChangeUndoRedo& entry) { Restore(&entry, direction); };
  hooks.isCatalog = [](const CCustomGridChangeUndoRedo& entry) { return entry.IsCatalogChange(); };
  hooks.fieldChange = [this] { m_suppressRowRefresh = true; };
  ReplayUndoStep(*m_undo, direction, hooks);
  // Must be cleared after every step; otherwise later undo steps of single rows would skip their
  // refresh as well.
  m_suppressRowRefresh = false;
  FollowUndoManager(*m_undo);
}

void TCustomGridView::DoUndo(CCustomGridChangeUndoRedo* entry) { Restore(entry, EUndoDirection::kUndo); }
void TCustomGridView::DoRedo(CCustomGridChangeUndoRedo* entry) { Restore(entry, EUndoDirection::kRedo); }

void TCustomGridView::Restore(CCustomGridChangeUndoRedo* entry, EUndoDirection direction) {
  if (!entry || !m_dataStore) return;
  // Removing or adding rows can move the selection, so whether the input row was selected is noted
  // here and put back at the end.
  const bool inputSelected = gvGrid->InputSelected();
  const bool undo = direction == EUndoDirection::kUndo;
  if (entry->IsCatalogChange()) {
    RestoreCategory(entry, direction);
  } else if (entry->GetType() == ukChanged) {
    RestoreChanged(entry, direction);
  } else if ((entry->GetType() == ukAdded) == undo) {
    // Undoing an addition and redoing a deletion both take the item away. For a ukDeleted entry on
    // redo both sides of the comparison are false, hence equal, and it comes here; on undo they
    // differ and the item is recreated.
    RemoveRestored(entry, direction);
  } else {
    Recreate(entry, direction);
  }
  gvGrid->SetInputSelected(inputSelected);
}

void TCustomGridView::RestoreCategory(CCustomGridChangeUndoRedo* entry, EUndoDirection direction) {
  CCustomCatalogItem* category = Category();
  if (!category || !m_dataDocument) return;
  // The payload wraps the live category, so the entry works on the category itself and not on a
  // copy of it.
  CCatalogUndoItem payload(category);
  direction == EUndoDirection::kUndo ? entry->Undo(&payload) : entry->Redo(&payload);
  // The items are brought in line with the restored fields in one pass. This covers the rows whose
  // own refresh was suppressed.
  m_dataDocument->UpdateCustomDataItems(nullptr);
}

void TCustomGridView::RestoreChanged(CCustomGridChangeUndoRedo* entry, EUndoDirection direction) {
  // The item is looked up by id and not by pointer, because Recreate may since have put a new
  // object with the same GUID in its place. An item that is no longer there is skipped.
  CDataItem* item = m_dataStore->FindDataItem(entry->GetObjectId());
  if (!item) return;
  CDataUndoItem payload(item);
  direction == EUndoDirection::kUndo ? entry->Undo(&payload) : entry->Redo(&payload);
  auto* record = dynamic_cast<CCustomDataItem*>(item);
  // Within a field edit this is skipped, as RestoreCategory updates all items at once. With 200
  // rows that saves 200 document notifications.
  if (!m_suppressRowRefresh && record && Category()) {
    record->UpdateDataProperties(Category(), nullptr);
    m_dataDocument->CSubject<CDocument>::Notify(m_dataDocument, 0, 0);
  }
  item->Notify(item, 0, 0);
  // The selection follows the restored row, unless the user is in the input row.
  if (!gvGrid->InputSelected()) SelectGridRowByObject(gvGrid, 0, item);
}

void TCustomGridView::RemoveRestored(CCustomGridChangeUndoRedo* entry, EUndoDirection direction) {
  auto* record = dynamic_cast<CCustomDataItem*>(m_dataStore->FindDataItem(entry->GetObjectId()));
  if (!record || !m_dataDocument) return;
  CDataUndoItem payload(record);
  // The entry gets its payload before Remove, while the item still exists.
  direction == EUndoDirection::kUndo ? entry->Undo(&payload) : entry->Redo(&payload);
  m_dataDocument->GetCustomDataItems()->Remove(record);
}

// A new item of the category takes back the entry's GUID and values.
void TCustomGridView::Recreate(CCustomGridChangeUndoRedo* entry, EUndoDirection direction) {
  if (!m_catalogItem) return;
  CDataItem* item = m_catalogItem->CreateNewItem();
  CDataUndoItem payload(item);
  // The values go in before the item is added to the collection, so that it arrives under its old
  // GUID. Later entries for the same item find it by that id.
  direction == EUndoDirection::kUndo ? entry->Undo(&payload) : entry->Redo(&payload);
  m_catalogItem->AddItemToCollection(item);
  auto* record = dynamic_cast<CCustomDataItem*>(item);
  if (!m_suppressRowRefresh && record && Category()) {
    record->UpdateDataProperties(Category(), nullptr);
    m_dataDocument->CSubject<CDocument>::Notify(m_dataDocument, 0, 0);
  }
}

// ---- Field edits ----

void TCustomGridView::BeginFieldEdit() {
  // Takes the state of the category and of every row's item before a field changes. It must run
  // before the change; without a custom category nothing is kept, and CommitFieldEdit then does
  // nothing.
  CCustomCatalogItem* category = Category();
  if (!category) return;
  m_fieldEdit = std::make_unique<CPendingFieldEdit>();
  CCatalogUndoItem catalog(category);
  m_fieldEdit->catalogEntry = std::make_unique<CCustomGridChangeUndoRedo>(ukChanged, &catalog);
  // All rows are recorded, because a changed field can affect the value of any item.
  for (int row = 0; row < gvGrid->RowCount(); ++row) {
    auto* item = static_cast<CDataItem*>(gvGrid->Cell(0, row).ObjectReference());
    if (!item) continue;
    CDataUndoItem payload(item);
    m_fieldEdit->itemEntries.push_back(std::make_unique<CCustomGridChangeUndoRedo>(ukChanged, &payload));
  }
}

// One step: the category, the items (deleted ones when no field is left), the category.
void TCustomGridView::CommitFieldEdit() {
  if (!m_fieldEdit) return;
  // Moving the pending edit out empties the member, so a second commit finds nothing to add.
  std::unique_ptr<CPendingFieldEdit> edit = std::move(m_fieldEdit);
  // Once the last field is gone, the rows go too. With 3 rows, their 3 entries become ukDeleted,
  // so that undo recreates the items and does not look for ones to change.
  if (m_catalogItem && m_catalogItem->GetPropertyList().empty())
    for (auto& item : edit->itemEntries) item->SetType(ukDeleted);
  TUndoGroup<CCustomGridChangeUndoRedo> group(*m_undo);
  AddFieldChange(group, std::move(edit->catalogEntry), std::move(edit->itemEntries));
}

// Drops the recorded state without touching the history, so a cancelled dialog leaves no undo
// step.
void TCustomGridView::CancelFieldEdit() { m_fieldEdit.reset(); }

void TCustomGridView::RunFieldDialog(const std::u16string& propertyType, const std::u16string& field) {
  if (!m_catalogItem) return;
  // Comes before the dialog opens, since the category may already be changed by the time ShowModal
  // returns.
  BeginFieldEdit();
  std::unique_ptr<TNewFieldDialog> dialog(New<TNewFieldDialog>(this));
  dialog->Setup(GetCategoryName().c_str(), propertyType.c_str(), field.c_str(), ftmAll);
  if (dialog->ShowModal() == mrOk)
    CommitFieldEdit();
  else
    CancelFieldEdit();
}

void TCustomGridView::OnNewField() { RunFieldDialog(u"", u""); }

void TCustomGridView::EditFieldByName(const std::u16string& field) {
  if (m_catalogItem && !field.empty())
    RunFieldDialog(m_catalogItem->GetPropertyFlag(field.c_str(), PF_TYPE, nullptr), field);
}

void TCustomGridView::OnEditField() {
  // The clicked header is used once and reset to -1, so a later command cannot act on a stale
  // column. Column 0 and columns without a field end at the check below.
  const int header = std::exchange(m_headerColumn, -1);
  const std::u16string field = header > 0 ? m_columnFields[header] : std::u16string();
  if (field.empty()) return;
  RunFieldDialog(m_catalogItem->GetPropertyFlag(field.c_str(), PF_TYPE, nullptr), field);
}

void TCustomGridView::OnDeleteField() {
  const int header = std::exchange(m_headerColumn, -1);
  const std::u16string field = header > 0 ? m_columnFields[header] : std::u16string();
  CCustomCatalogItem* category = Category();
  if (field.empty() || !category || !m_dataDocument) return;
  const std::u16string caption = category->GetPropertyFlag(field.c_str(), PF_UINAME, nullptr);
  // The caption is passed twice because the message has three places to fill: field, category and
  // field again.
  const std::u16string question =
      FormatMessageResource(IDS_GRID_DELETE_FIELD_QUESTION, {caption, GetCategoryUIName(), caption});
  if (ShowMessageBox(question, mtConfirmation, MsgDlgSet({mbYes, mbNo})) != mrYes) return;
  // The order matters: record the old state, delete the field, update the items, then commit.
  // CommitFieldEdit reads the property list to see whether any field is left, so the field must be
  // gone by then.
  BeginFieldEdit();
  category->DeleteProperty(field.c_str());
  m_dataDocument->UpdateCustomDataItems(nullptr);
  CommitFieldEdit();
}
