// The team view's commands: new member, properties, delete, select all and the clipboard,
// each recorded for undo.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/teamview/TeamClipboard.h"
#include "lv/teamview/TeamMarkup.h"
#include "lv/teamview/TeamMemberPropertyDialog.h"
#include "lv/teamview/TeamSaveAs.h"
#include "lv/teamview/TeamView.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/GridCellEditor.h"
#include "lv/viewbase/GridEditing.h"
#include "lv/viewbase/PageExport.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/webctl/HtmlPictures.h"
#include "webtext/io/HtmlClipboard.h"

using namespace vcl;

void TTeamView::RegisterCommands() {
  using V = TTeamView;
  static constexpr TCommandRow<V> kRows[] = {
      {cmd::kUndo, &V::OnEditUndoClick},
      {cmd::kRedo, &V::OnEditRedoClick},
      {cmd::kNew, &V::OnNewClick},
      {cmd::kDelete, &V::OnEditDeleteClick},
      {cmd::kSelectAll, &V::OnEditSelectAllClick},
      {cmd::kProperties, &V::OnPropertiesClick},
      {cmd::kCut, &V::OnEditCutClick},
      {cmd::kCopy, &V::OnEditCopyClick},
      {cmd::kPaste, &V::OnEditPasteClick},
      {cmd::kSaveToolAs, &V::OnFileExport},
  };
  RegisterCommandRows(*this, kRows);
}

// S: rows selected and not the input row; E: a cell editor open; L: E with a selection.
void TTeamView::UpdateEditCommands() {
  CEventHandler& router = CEventHandler::Instance();
  // The cast gives null when no editor exists or when it is not a text edit, so a text selection
  // counts only in text editors.
  auto* editor = dynamic_cast<TCustomEdit*>(gvTeam->InplaceEditor());
  const bool editing = gvTeam->Editing();
  const bool selected = gvTeam->SelectedCount() > 0 && !gvTeam->InputSelected();
  const bool one = gvTeam->SelectedCount() == 1 && !gvTeam->InputSelected();
  const bool editorSelection = editing && editor && editor->SelLength() > 0;
  // Two selected rows with no editor open give true. The same rows with an editor open and no text
  // marked give false, because copy, cut and delete then belong to the editor.
  const bool rowsOrText = (selected && !editing) || editorSelection;
  // An open editor takes plain text; the grid itself takes only the view's own format, so text
  // from another program does not enable Paste for rows.
  const bool canPaste = editing ? Clipboard().HasFormat(CF_TEXT) : Clipboard().HasFormat(m_clipboardFormatId);
  router.EnableCommand(cmd::kNew, true);
  router.EnableCommand(cmd::kCopy, rowsOrText);
  router.EnableCommand(cmd::kCut, rowsOrText);
  router.EnableCommand(cmd::kDelete, rowsOrText);
  router.EnableCommand(cmd::kPaste, canPaste);
  router.EnableCommand(cmd::kSelectAll, editing || gvTeam->RowCount() > 0);
  router.EnableCommand(cmd::kProperties, one);
  FollowUndoManager(*m_undo);
}

// The result follows the rows from top to bottom, not the order in which they were selected. Rows
// without a member are left out, and a selected input row gives an empty list.
std::vector<CTeamMember*> TTeamView::SelectedMembers() const {
  std::vector<CTeamMember*> members;
  if (gvTeam->InputSelected()) return members;
  for (int row = 0; row < gvTeam->RowCount(); ++row)
    if (gvTeam->Selected(row))
      if (CTeamMember* member = RowMember(row)) members.push_back(member);
  return members;
}

// Call this before the member is edited: the entry is built from the member as it stands now.
// Without a member or an undo manager nothing is recorded.
void TTeamView::PushMemberUndo(CTeamMember* member) {
  if (!member || !m_undo) return;
  CDataUndoItem payload(member);
  m_undo->Add(new CTeamGridUndoRedo(ukChanged, &payload));
}

// Pushes the records as one step.
void TTeamView::PushGroup(std::vector<std::unique_ptr<CTeamGridUndoRedo>> records) {
  TUndoGroup<CTeamGridUndoRedo> group(*m_undo);
  for (auto& record : records) group.Add(std::move(record));
}

// The hooks through which the shared grid helpers delete and paste members. Most of them capture
// this view, so they must not outlive it; the callers here pass them as temporaries.
TGridRowHooks<CTeamGridUndoRedo, CTeamMember> TTeamView::RowHooks() {
  TGridRowHooks<CTeamGridUndoRedo, CTeamMember> hooks;
  hooks.object = [this](int row) { return RowMember(row); };
  hooks.record = [](int32_t kind, CTeamMember& member) { return MakeDataItemEntry<CTeamGridUndoRedo>(kind, &member); };
  hooks.remove = [this](CTeamMember& member) { m_document->GetTeamMembers()->Remove(&member); };
  hooks.read = [this](std::string_view text) { return ReadTeamFragment(text, m_document); };
  // Each pasted member takes its role again, so that a shared role moves to it.
  hooks.adopt = [this](std::unique_ptr<CTeamMember> owned) {
    // The pointer is released before the add, so nothing here frees the member once the collection
    // has it.
    CTeamMember* member = owned.release();
    m_document->GetTeamMembers()->Add(member);
    // The role is copied out first because the next call blanks it. Without the blank in between,
    // SetRole would be given the value the member already holds.
    const std::u16string role = member->GetRole();
    member->SetRole(u"");
    member->SetRole(role.c_str());
    return member;
  };
  return hooks;
}

// ---- The member dialog ----

bool TTeamView::RunMemberDialog(CTeamMember* member, std::u16string& role) {
  auto dialog = std::make_unique<TTeamMemberPropertyDialog>(Application);
  dialog->SetTeamMember(nullptr, member, EMemberEditing::kEditable);
  // On any result but OK the caller's role text stays untouched, and the dialog is freed on both
  // returns.
  if (dialog->ShowModal() != mrOk) return false;
  role = groundwork::Trim(dialog->cbRole->Text().c_str());
  return true;
}

// A dialog that left the number of custom fields as it was gives no field-change step
// (also for a team without custom fields: restoring its members' snapshot would undo the
// dialog's own edit), so one undo takes back the member's change.
void TTeamView::SettleCustomFieldEdit(size_t fieldsBefore) {
  // Only the counts are compared: 3 fields before and 4 after end the edit as a step of its own,
  // while 3 and 3 cancel it.
  if (CustomFieldNames().size() != fieldsBefore)
    EndCustomFieldEdit();
  else
    CancelCustomFieldEdit();
}

void TTeamView::OnNewClick() {
  if (gvTeam->Editing()) gvTeam->ApplyEditing();
  if (!m_document) return;
  // The member is owned here until the dialog is accepted; a cancelled dialog frees it and leaves
  // no row and no undo entry.
  auto member = std::make_unique<CTeamMember>(m_document);
  BeginCustomFieldEdit();
  const size_t fieldsBefore = CustomFieldNames().size();
  std::u16string role;
  if (RunMemberDialog(member.get(), role)) {
    CTeamMember* added = member.release();
    m_document->GetTeamMembers()->Add(added);  // its row comes through the observer
    added->SetRole(role.c_str());
    // The entry is built after the role is set, so that it describes the finished member.
    CDataUndoItem payload(added);
    m_undo->Add(new CTeamGridUndoRedo(ukAdded, &payload));
  }
  // Runs after a cancelled dialog too, because BeginCustomFieldEdit must be matched on both paths.
  SettleCustomFieldEdit(fieldsBefore);
}

void TTeamView::OnPropertiesClick() {
  if (gvTeam->SelectedCount() != 1 || gvTeam->InputSelected()) return;
  // A cell edit still open is applied before the entry below is built, so it does not become part
  // of the dialog's change.
  if (gvTeam->Editing()) gvTeam->ApplyEditing();
  const int row = gvTeam->SelectedRow();
  CTeamMember* member = RowMember(row);
  if (!member) return;
  CDataItem* item = member;
  // From here to ResumeObserver there must be no early return, or the view would stop hearing of
  // this member's changes.
  item->SuspendObserver(m_memberDataObserver.get());
  CDataUndoItem payload(member);
  // Built before the dialog can touch the member. It reaches the undo manager only after OK and is
  // freed otherwise.
  auto before = std::make_unique<CTeamGridUndoRedo>(ukChanged, &payload);
  BeginCustomFieldEdit();
  const size_t fieldsBefore = CustomFieldNames().size();
  std::u16string role;
  if (RunMemberDialog(member, role)) {
    member->SetRole(role.c_str());
    // With the observer suspended the grid is not told of the new values, so the row is refreshed
    // by hand.
    RefreshMemberRow(row, member);
    // The member's observer is held through the dialog: the Additional Data pane reads the
    // values the dialog gave.
    UpdateTaskPane(/*force=*/true);
    m_undo->Add(before.release());
  }
  SettleCustomFieldEdit(fieldsBefore);
  item->ResumeObserver(m_memberDataObserver.get());
  SelectGridRow(gvTeam, row);
}

// ---- Delete and select ----

void TTeamView::OnEditDeleteClick() {
  // An open cell editor gets the delete first; rows are removed only when it did not take it.
  if (DeleteInCellEditor(gvTeam) || gvTeam->SelectedCount() == 0 || !m_document) return;
  TUndoGroup<CTeamGridUndoRedo> group(*m_undo);
  const int first = DeleteSelectedRows(gvTeam, group, RowHooks());
  SelectGridRow(gvTeam, first);
  // The deleted members may have been the last ones with their role, department or job title, so
  // the three choice lists are built again.
  RefreshRoleList();
  RefreshDepartmentList();
  RefreshJobTitleList();
}

void TTeamView::OnEditSelectAllClick() {
  if (auto* editor = dynamic_cast<TCustomEdit*>(gvTeam->InplaceEditor())) return editor->SelectAll();
  // The selection leaves the input row first, because copy and the other row commands treat a
  // selected input row as no selection.
  if (gvTeam->InputSelected() && gvTeam->RowCount() > 0) gvTeam->SelectCell(kNameColumn, 0);
  for (int row = 0; row < gvTeam->RowCount(); ++row) gvTeam->SetSelected(row, true);
}

// ---- Clipboard ----

void TTeamView::OnEditCutClick() {
  // Cut goes through the same two handlers as Copy and Delete, so its undo entries are those of a
  // delete.
  CutGridSelection(
      gvTeam, [this] { OnEditCopyClick(); }, [this] { OnEditDeleteClick(); });
}

void TTeamView::OnEditCopyClick() {
  if (auto* editor = dynamic_cast<TCustomEdit*>(gvTeam->InplaceEditor())) return CopyCellEditorText(*editor);
  const std::vector<CTeamMember*> members = SelectedMembers();
  if (members.empty()) return;
  // Both forms of the content are built before the clipboard is opened, which keeps it from other
  // programs only for the transfer itself.
  const std::string xml = WriteTeamFragment(m_document, members);
  const std::string page = BuildMarkup(ETeamRows::kSelected, LoadLvString(IDS_TEAM_STYLE_TABLE), -1);
  TClipboard& clipboard = Clipboard();
  clipboard.Open();
  // Clearing comes before both writes, as it would wipe anything put there earlier. The page and
  // the members then stand side by side as two formats of one content.
  clipboard.Clear();
  PutPageOnClipboard(page, kTeamDefaultPageWidth);
  clipboard.SetBuffer(m_clipboardFormatId, std::vector<std::uint8_t>(xml.begin(), xml.end()));
  clipboard.Close();
}

// Only members are pasted (any program can offer the format).
void TTeamView::OnEditPasteClick() {
  if (PasteIntoCellEditor(gvTeam) || !m_document) return;
  // The group lives to the end of the method, so all pasted rows are undone together.
  TUndoGroup<CTeamGridUndoRedo> group(*m_undo);
  PasteRows(gvTeam, m_clipboardFormatId, group, RowHooks());
}
