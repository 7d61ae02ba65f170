// The team view's undo history: applying records and groups in both directions, and the
// group that a change of custom fields leaves.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "lv/teamview/TeamView.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/vcl/NxGrid.h"

using namespace vcl;

namespace {

constexpr int kRowsAboveSelection = 5;

// Null when there is no team document or its parent is not a project; callers check for that.
CDataDocument* DataDocumentOf(CTeamDocument* team) {
  auto* project = team ? dynamic_cast<CProjectDocument*>(team->GetParent()) : nullptr;
  return project ? project->GetDataDoc() : nullptr;
}

}  // namespace

std::vector<std::u16string> TTeamView::CustomFieldNames() const {
  CCatalogItem* custom = CustomCatalog();
  return custom ? custom->GetPropertyList() : std::vector<std::u16string>{};
}

// Looks the member up by its persistent ID because undo records keep an ID, not a pointer:
// Recreate builds a new object, so a pointer from before a removal would be stale.
CTeamMember* TTeamView::FindMember(const GUID& id) const {
  CTeamMembers* members = m_document ? m_document->GetTeamMembers() : nullptr;
  for (int32_t i = 0; members && i < members->GetCount(); ++i) {
    CTeamMember* member = members->GetAt(static_cast<uint32_t>(i));
    if (member && member->GetPersistID() == id) return member;
  }
  return nullptr;
}

// ---- The field-change group ----

// The team's custom catalog; a project without one gets it now, with the team catalog's
// caption, type, collection type and the create and delete flags.
CCustomCatalogItem* TTeamView::EnsureCustomCatalog() {
  if (auto* custom = dynamic_cast<CCustomCatalogItem*>(CustomCatalog())) return custom;
  CDataDocument* data = DataDocumentOf(m_document);
  CCatalogTeamMember* team = TeamCatalog();
  if (!data || !team) return nullptr;
  auto* custom = new CCustomCatalogItem();
  for (int flag : {IF_UINAME, IF_TYPE, IF_COLLECTIONTYPE, IF_CANCREATE, IF_CANDELETE})
    custom->SetItemFlag(flag, team->GetItemFlag(flag).c_str());
  // The catalog joins the document only after its flags are set, so it is complete when the
  // document receives it.
  data->GetCustomCatalogItems()->Add(custom);
  return custom;
}

// Records the catalog and the members as they are before a field change and holds them in
// m_fieldEdit. EndCustomFieldEdit turns them into an undo step and CancelCustomFieldEdit drops
// them; a second call replaces the earlier snapshot.
void TTeamView::BeginCustomFieldEdit() {
  CCustomCatalogItem* custom = EnsureCustomCatalog();
  m_fieldEdit = std::make_unique<CFieldEditSnapshot>();
  CCatalogUndoItem catalogPayload(custom);
  m_fieldEdit->catalogRecord = std::make_unique<CTeamGridUndoRedo>(ukChanged, &catalogPayload);
  // The members come from the grid's rows, so a member without a row is not part of the snapshot.
  for (int row = 0; row < gvTeam->RowCount(); ++row)
    if (CTeamMember* member = RowMember(row)) {
      CDataUndoItem payload(member);
      m_fieldEdit->memberRecords.push_back(std::make_unique<CTeamGridUndoRedo>(ukChanged, &payload));
    }
}

// One step: the catalog, every member, the catalog again.
void TTeamView::EndCustomFieldEdit() {
  if (!m_fieldEdit) return;
  // Moving the snapshot out leaves m_fieldEdit empty, so a second call without a new begin adds
  // nothing.
  std::unique_ptr<CFieldEditSnapshot> edit = std::move(m_fieldEdit);
  TUndoGroup<CTeamGridUndoRedo> group(*m_undo);
  AddFieldChange(group, std::move(edit->catalogRecord), std::move(edit->memberRecords));
}

// Drops the records only; it does not put back anything in the catalog or the members.
void TTeamView::CancelCustomFieldEdit() { m_fieldEdit.reset(); }

// ---- Applying the history ----

void TTeamView::OnEditUndoClick() {
  // An open edit is applied and closed first, because undoing an added member can delete the very
  // row being edited.
  if (gvTeam->Editing()) {
    gvTeam->ApplyEditing();
    gvTeam->EndEditing();
  }
  ApplyHistory(EUndoDirection::kUndo);
}

void TTeamView::OnEditRedoClick() { ApplyHistory(EUndoDirection::kRedo); }

// A group is applied whole; a field change's catalog record, met first, only says that the
// members' custom data are not refreshed one by one, and the catalog's other position is
// applied after the members.
void TTeamView::ApplyHistory(EUndoDirection direction) {
  DisableUndoCommands();
  TUndoReplayHooks<CTeamGridUndoRedo> hooks;
  hooks.apply = [&](CTeamGridUndoRedo& record) { Restore(&record, direction); };
  hooks.isCatalog = [](const CTeamGridUndoRedo& record) { return record.IsCatalogChange(); };
  hooks.fieldChange = [this] { m_skipCustomData = true; };
  ReplayUndoStep(*m_undo, direction, hooks);
  // Cleared once the step is done, so that a later step without a catalog record refreshes the
  // members' custom data again.
  m_skipCustomData = false;
  FollowUndoManager(*m_undo);
}

void TTeamView::DoUndo(CTeamGridUndoRedo* record) { Restore(record, EUndoDirection::kUndo); }
void TTeamView::DoRedo(CTeamGridUndoRedo* record) { Restore(record, EUndoDirection::kRedo); }

// Undoing an addition and redoing a removal both take the member out; the two other pairings
// create it again. For an added record, undo compares true with true and removes, while redo
// compares true with false and recreates. The input row's selection is kept, since the branches
// may move the selection.
void TTeamView::Restore(CTeamGridUndoRedo* record, EUndoDirection direction) {
  if (!record || !m_document) return;
  const bool inputSelected = gvTeam->InputSelected();
  const bool undo = direction == EUndoDirection::kUndo;
  if (record->IsCatalogChange())
    RestoreCatalog(record, direction);
  else if (record->GetType() == ukChanged)
    RestoreChanged(record, direction);
  else if ((record->GetType() == ukAdded) == undo)
    RemoveRestored(record, direction);
  else
    Recreate(record, direction);
  gvTeam->SetInputSelected(inputSelected);
}

void TTeamView::RestoreCatalog(CTeamGridUndoRedo* record, EUndoDirection direction) {
  auto* custom = dynamic_cast<CCustomCatalogItem*>(CustomCatalog());
  CDataDocument* data = DataDocumentOf(m_document);
  if (!custom || !data) return;
  CCatalogUndoItem payload(custom);
  direction == EUndoDirection::kUndo ? record->Undo(&payload) : record->Redo(&payload);
  // The custom data items must follow the restored catalog, or they would keep the fields of the
  // state just left.
  data->UpdateCustomDataItems(nullptr);
}

// Brings one member's custom data in line with the custom catalog and then notifies the data
// document. It is skipped during a field change, where RestoreCatalog updates all the items at
// once.
void TTeamView::RefreshCustomData(CTeamMember* member) {
  auto* custom = dynamic_cast<CCustomCatalogItem*>(CustomCatalog());
  CCustomDataItem* attached = member->GetAttachedDataItem();
  CDataDocument* data = DataDocumentOf(m_document);
  if (m_skipCustomData || !custom || !attached || !data) return;
  attached->UpdateDataProperties(custom, nullptr);
  data->CSubject<CDocument>::Notify(data, 0, 0);
}

void TTeamView::RestoreChanged(CTeamGridUndoRedo* record, EUndoDirection direction) {
  CTeamMember* member = FindMember(record->GetObjectId());
  if (!member) return;
  CDataUndoItem payload(member);
  direction == EUndoDirection::kUndo ? record->Undo(&payload) : record->Redo(&payload);
  RefreshCustomData(member);
  // Two notifications go out, one through the member and one through its data item part. The
  // second serves observers attached to the data item, as AddMemberRow attaches its own.
  member->Notify(member, 0);
  CDataItem* item = member;
  item->Notify(item, 0, 0);
  SelectGridRowByObject(gvTeam, kImageColumn, member);
}

void TTeamView::RemoveRestored(CTeamGridUndoRedo* record, EUndoDirection) {
  CTeamMember* member = FindMember(record->GetObjectId());
  if (!member) return;
  // Read before the removal, which can take the selected row away. Selecting the same index
  // afterwards keeps the user near the same place, and the scroll leaves five rows above it: row
  // 12 puts row 7 on top, row 3 puts row 0.
  const int selected = gvTeam->SelectedRow();
  m_document->GetTeamMembers()->Remove(member);
  SelectGridRow(gvTeam, selected);
  if (gvTeam->SelectedRow() >= 0) gvTeam->SetTopRow(std::max(0, gvTeam->SelectedRow() - kRowsAboveSelection));
}

// A new member takes back the record's identity and fields.
void TTeamView::Recreate(CTeamGridUndoRedo* record, EUndoDirection direction) {
  if (!TeamCatalog()) return;
  auto member = std::make_unique<CTeamMember>(m_document);
  CDataUndoItem payload(member.get());
  // The record must fill the member before it is added, so that whatever reacts to the addition
  // already sees its ID and fields. Until then the unique pointer owns it and frees it if
  // something throws.
  direction == EUndoDirection::kUndo ? record->Undo(&payload) : record->Redo(&payload);
  CTeamMember* added = member.release();
  m_document->GetTeamMembers()->Add(added);
  RefreshCustomData(added);
}
