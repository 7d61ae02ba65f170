// Editing the team grid in place: new members in the input row, existing ones cell by
// cell, each checked against the team catalog, refused in a balloon below the cell and
// recorded for undo. A shared role taken from its holder is one step with the edit.

#include <algorithm>
#include <memory>
#include <string>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "groundwork/DateUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/teamview/TeamView.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/GridCellEditor.h"
#include "lv/viewbase/GridUtil.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/NxGrid.h"

using namespace vcl;

namespace {

constexpr LCID kUserLocale = 1024;
constexpr char16_t kFailedNumber[] = u"ABC";  // makes the catalog refuse with its message

}  // namespace

// Connects the grid's events to the methods below. A new row passes through OnInputAccept,
// OnChange and OnInputAdded; an edited cell passes through OnEditAccept, where it is checked and
// recorded, before its text is written to the member. The handlers capture this view, so they must
// not be called after it is gone.
void TTeamView::BindGridEvents() {
  gvTeam->OnInputAccept = [this](TObject*, bool& accept) { OnGridInputAccept(accept); };
  gvTeam->OnInputAdded = [this](TObject*) { OnGridInputRowAdded(); };
  gvTeam->OnChange = [this](TObject*, int column, int row) { OnGridChange(column, row); };
  gvTeam->OnEditAccept = [this](TObject*, int column, int row, std::u16string& value, bool& accept) {
    OnGridEditAccept(column, row, value, accept);
  };
  gvTeam->OnAfterEdit = [this](TObject*, int column, int row) {
    // The range test comes before the cell is read; it keeps out row -1, which stands for the
    // input row in this code.
    if (row >= 0 && row < gvTeam->RowCount()) OnGridAfterEdit(column, row, gvTeam->Cells(column, row));
  };
  gvTeam->OnSortColumn = [this](TObject*, int column, bool) { OnGridSortColumn(column); };
  gvTeam->OnSelectCell = [this](TObject*, int, int) { UpdateTaskPane(true); };
  gvTeam->OnInputSelectCell = [this](TObject*, int) { UpdateTaskPane(true); };
  gvTeam->OnBeforeSelect = [this](TObject*, int, int row, bool&) { OnGridBeforeSelect(row); };
  gvTeam->OnKeyDown = [this](TObject*, WORD& key, TShiftState) { OnGridKeyDown(key); };
  gvTeam->OnCellEditorKeyPress = [this](TObject*, char16_t& key) {
    OnGridCellEditKeyPress(gvTeam->EditingColumn(), key);
  };
  // What is clicked or typed on the input row's picture cell goes to the name.
  gvTeam->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button == TMouseButton::mbLeft) StartGridInputAt(*gvTeam, {x, y}, kNameColumn);
  };
  gvTeam->OnKeyPress = [this](TObject*, char16_t& key) {
    // Only characters from the space upwards are redirected, so control characters such as Tab and
    // Enter leave the selected column alone.
    if (key >= u' ' && gvTeam->InputSelected() && !gvTeam->Editing())
      gvTeam->SetSelectedColumn(GridInputColumnAt(*gvTeam, gvTeam->SelectedColumn(), kNameColumn));
  };
}

void TTeamView::OnGridKeyDown(WORD& key) {
  switch (key) {
    case VK_RETURN:
      // On the picture column Enter opens the member; elsewhere the grid takes it.
      if (gvTeam->SelectedColumn() != kImageColumn || gvTeam->InputSelected()) return;
      // A zeroed key tells the grid that the key has been used up, so it does not act on it as
      // well.
      key = 0;
      return OnPropertiesClick();
    case VK_ESCAPE:
      if (gvTeam->InputSelected()) ClearGridInputRow(gvTeam, {kImageColumn});
      return;
    case VK_INSERT: key = 0; return OnNewClick();
    case VK_DELETE:
      // In an open editor Delete removes text, so the key is passed on unchanged.
      if (gvTeam->Editing()) return;
      key = 0;
      return OnEditDeleteClick();
    default: return;
  }
}

// Number fields take only what a number may hold. Ctrl+V is pasted by the editor as the
// view's Paste pastes into it (PasteIntoCellEditor).
void TTeamView::OnGridCellEditKeyPress(int column, char16_t& key) {
  FilterNumericCellKey(*gvTeam, TeamCatalog(), GetColumnKey(column), key);
}

void TTeamView::ShowCellError(const std::u16string& message, int column, int row) {
  const TPoint at = GetGridCellScreenPos(gvTeam, column, row);
  ShowBalloonHintAt(message, bkError, at.X, at.Y);
}

std::u16string TTeamView::OneLineName(std::u16string name) {
  // Each tab becomes one space, so the length stays the same.
  std::replace(name.begin(), name.end(), u'\t', u' ');
  return name;
}

// ---- The input row ----

bool TTeamView::CheckInputName() {
  TNxCustomColumn* name = gvTeam->Columns()[kNameColumn];
  // The cleaned texts are written back into the input columns, so the later steps and the new row
  // use them instead of what was typed.
  name->SetInputValue(groundwork::Trim(OneLineName(name->InputValue()).c_str()));
  TNxCustomColumn* role = gvTeam->Columns()[kRoleColumn];
  role->SetInputValue(groundwork::Trim(role->InputValue().c_str()));
  CCatalogTeamMember* catalog = TeamCatalog();
  // With no catalog or no pending member there is nothing to check against, and the name passes;
  // OnGridInputAccept tests for both again before it checks the other columns.
  if (!catalog || !m_pendingMember) return true;
  const std::u16string text = name->InputValue();
  // Validate runs first even for an empty text, so the error read below belongs to this check. An
  // empty name is refused even if the catalog takes it; the catalog may then have no message, and
  // the general one is used.
  if (catalog->Validate(m_pendingMember.get(), u"name", text.c_str(), CCatalogItem::voListIndex) && !text.empty())
    return true;
  std::u16string message = catalog->GetValidateError();
  if (message.empty()) message = LoadLvString(IDS_TEAM_NAME_REQUIRED);
  // The row is still refused, only without a balloon.
  if (IsGridInputRowUnchanged(gvTeam)) return false;  // nothing typed: nothing to say
  gvTeam->ScrollToColumn(kNameColumn);
  // The open editor is closed before the input moves to the name column.
  if (gvTeam->Editing()) gvTeam->EndEditing();
  gvTeam->InputColumn(kNameColumn, u"");
  ShowCellError(message, kNameColumn, -1);
  return false;
}

// The value the catalog checks for a typed text of the column.
std::u16string TTeamView::CheckedValue(int column, const std::u16string& key, const std::u16string& text) {
  switch (FieldFlag(key, PF_CONTROLTYPE)) {
    case CONTROLTYPE_DATE: {
      double date = 0;
      if (groundwork::ConvertStrToDate(text.c_str(), &date, kUserLocale))
        return groundwork::DoubleToStr(date, groundwork::eRawFormat);
      return text;
    }
    case CONTROLTYPE_LIST:
      if (auto* box = dynamic_cast<TNxComboBoxColumn*>(gvTeam->Columns()[column]))
        return groundwork::BaseIntToStr(box->Items().IndexOf(text), 10);
      return text;
    default: break;
  }
  const int format = FieldFlag(key, PF_DATAFORMAT);
  // An empty number stays empty, so the catalog decides whether the field may be blank; it is not
  // turned into the failing text.
  if (text.empty() || (format != DATAFORMAT_INT && format != DATAFORMAT_FLOAT)) return text;
  std::u16string raw;
  return groundwork::UserToRaw(text.c_str(), raw) ? raw : kFailedNumber;
}

// Needs a catalog and a pending member, which OnGridInputAccept tests first. Stops at the first
// refused column, so one balloon is shown at a time.
bool TTeamView::CheckInputColumns() {
  CCatalogTeamMember* catalog = TeamCatalog();
  for (int column = 1; column < gvTeam->Columns().Count(); ++column) {
    const auto custom = m_customNames.find(column);
    // Built-in columns have no entry in this map and are passed over.
    if (custom == m_customNames.end()) continue;
    const std::u16string& key = custom->second;
    TNxCustomColumn* col = gvTeam->Columns()[column];
    if (FieldFlag(key, PF_CONTROLTYPE) == CONTROLTYPE_DATE) {
      std::u16string shown;
      // A date that can be read is put back in its display form, and the check below reads the
      // column again, so the value checked is the one the user sees. An unreadable date stays as
      // typed.
      if (groundwork::ConvertDateFormat(col->InputValue().c_str(), shown, u"ddddd", kUserLocale))
        col->SetInputValue(shown);
    }
    const std::u16string value = CheckedValue(column, key, col->InputValue());
    if (catalog->Validate(m_pendingMember.get(), key.c_str(), value.c_str(), CCatalogItem::voListIndex)) continue;
    if (gvTeam->Editing()) gvTeam->EndEditing();
    ShowCellError(catalog->GetValidateError(), column, -1);
    gvTeam->InputColumn(column, u"");
    return false;
  }
  return true;
}

// The holders of a shared role are recorded before it moves; the added member closes the
// step (OnGridInputRowAdded).
void TTeamView::RecordSharedRoleHolders(const std::u16string& role, const CTeamMember* except) {
  // The group is kept in a field because the step spans two grid events: accepting the row opens
  // it and the added row closes it.
  m_sharedRoleGroup = std::make_unique<TUndoGroup<CTeamGridUndoRedo>>(*m_undo);
  for (int row = 0; row < gvTeam->RowCount(); ++row) {
    CTeamMember* holder = RowMember(row);
    if (!holder || holder == except || gvTeam->Cells(kRoleColumn, row) != role) continue;
    m_sharedRoleGroup->Add(MakeDataItemEntry<CTeamGridUndoRedo>(ukChanged, holder));
  }
  // Without other holders no group is left open, and the added member is then recorded as a single
  // entry.
  if (m_sharedRoleGroup->Size() == 0) m_sharedRoleGroup.reset();
}

void TTeamView::OnGridInputAccept(bool& accept) {
  accept = true;
  // The name check has to come first: it also trims the role, which is read from its column
  // further down.
  if (!CheckInputName()) {
    accept = false;
    return;
  }
  if (!m_document || !TeamCatalog() || !m_pendingMember) return;
  if (!CheckInputColumns()) {
    accept = false;
    return;
  }
  // A step left open by an earlier row that never came is dropped.
  if (m_sharedRoleGroup) m_sharedRoleGroup->Discard();
  m_sharedRoleGroup.reset();
  const std::u16string role = gvTeam->Columns()[kRoleColumn]->InputValue();
  if (IsSharedRole(role.c_str())) RecordSharedRoleHolders(role, nullptr);
}

void TTeamView::OnGridInputRowAdded() {
  std::unique_ptr<CTeamGridUndoRedo> added;
  // The row just added is the last one.
  if (CTeamMember* member = RowMember(gvTeam->RowCount() - 1))
    added = MakeDataItemEntry<CTeamGridUndoRedo>(ukAdded, member);
  // Moving the group out empties the field, so the next row starts with no open step. If one
  // member held the shared role, the step has two entries: that holder changed, then the new
  // member added.
  if (std::unique_ptr<TUndoGroup<CTeamGridUndoRedo>> group = std::move(m_sharedRoleGroup))
    group->Add(std::move(added));
  else if (added)
    m_undo->Add(added.release());
  // At once, before the next key or click is taken: it belongs to the next member.
  AfterInputRowAdded();
}

void TTeamView::AfterInputRowAdded() {
  const int last = gvTeam->RowCount() - 1;
  if (last >= 0) RefreshMemberRow(last, RowMember(last));
  // Comes after the refresh, so the input row is made ready only once the added row shows its
  // member's values.
  ReadyGridInputRow(*gvTeam, m_sortColumn, kNameColumn);
}

// ---- Writing a cell ----

// The row just added from the input row gets the pending member, and a new one waits.
void TTeamView::TakePendingMember(int row) {
  // The document and the pending member must exist; OnGridChange tests both.
  CTeamMember* member = m_pendingMember.release();
  CTeamMembers* members = m_document->GetTeamMembers();
  // The grid already has this row. If the observer heard of the add, it would bring in a second
  // one, as it brings in the row for a member made in the dialog.
  members->SuspendObserver(m_membersObserver.get());
  members->Add(member);
  // The member is attached by hand, since its add went unheard by the collection's observer.
  static_cast<CDataItem*>(member)->Attach(m_memberDataObserver.get());
  members->ResumeObserver(m_membersObserver.get());
  // Ties the row to its member; OnGridChange looks the member up by row directly after this call.
  gvTeam->Cell(kImageColumn, row).SetObjectReference(member);
  // If the catalog's new item is not a team member the cast gives null, and no member is pending.
  if (CCatalogTeamMember* catalog = TeamCatalog())
    m_pendingMember.reset(dynamic_cast<CTeamMember*>(catalog->CreateNewItem()));
}

// Differs from CheckedValue in that it never returns the failing text: this value goes into the
// member.
std::u16string TTeamView::StoredCustomValue(int column, const std::u16string& key, const std::u16string& text) {
  switch (FieldFlag(key, PF_CONTROLTYPE)) {
    case CONTROLTYPE_DATE: {
      double date = 0;
      groundwork::ConvertStrToDate(text.c_str(), &date, kUserLocale);
      // A date of 0 counts as no date and is stored as an empty text, not as the number 0.
      return date == 0 ? std::u16string() : groundwork::DoubleToStr(date, groundwork::eRawFormat);
    }
    // The position in the list is stored, not the caption.
    case CONTROLTYPE_LIST: return CheckedValue(column, key, text);
    case CONTROLTYPE_SINGLE: {
      std::u16string raw;
      if (FieldFlag(key, PF_DATAFORMAT) == DATAFORMAT_FLOAT && groundwork::UserToRaw(text.c_str(), raw)) return raw;
      return text;
    }
    default: return text;
  }
}

// Copies one cell's text into the member. OnGridChange calls it with the member's observer
// suspended and the grid's change event switched off, which the SetCells calls below rely on.
void TTeamView::WriteCell(CTeamMember* member, int column, int row) {
  const std::u16string text = gvTeam->Cells(column, row);
  switch (column) {
    case kNameColumn: {
      const std::u16string name = OneLineName(text);
      member->SetName(name.c_str());
      if (name != text) gvTeam->SetCells(column, row, name);
      return;
    }
    case kJobTitleColumn: member->SetJobTitle(text.c_str()); return RefreshJobTitleList();
    // The choice lists are refreshed after the member is set, so they can take in a value not used
    // before.
    case kDepartmentColumn: member->SetDepartment(text.c_str()); return RefreshDepartmentList();
    case kEmailColumn: member->SetEmail(text.c_str()); return;
    case kBusinessPhoneColumn: member->SetBusinessPhone(text.c_str()); return;
    case kMobilePhoneColumn: member->SetMobilePhone(text.c_str()); return;
    case kRoleColumn: {
      const std::u16string role = groundwork::Trim(text.c_str());
      member->SetRole(role.c_str());
      // The cell is rewritten only if trimming changed it, so that the grid shows what the member
      // holds.
      if (role != text) gvTeam->SetCells(column, row, role);
      return RefreshRoleList();
    }
    default: break;
  }
  const std::u16string key = GetColumnKey(column);
  // Formula columns are not written from the grid, and a column without a key has no property to
  // set.
  if (key.empty() || FieldFlag(key, PF_CONTROLTYPE) == CONTROLTYPE_FORMULA) return;
  CDataItem* item = member;
  item->SetProperty(key.c_str(), StoredCustomValue(column, key, text).c_str());
  RefreshMemberRow(row, member);
}

void TTeamView::OnGridChange(int column, int row) {
  if (!m_document || row < 0 || row >= gvTeam->RowCount()) return;
  // A row without a member has just come from the input row. Its first change takes the pending
  // member; changes to its other cells then find that member and skip this.
  if (!RowMember(row) && m_pendingMember) TakePendingMember(row);
  CTeamMember* member = RowMember(row);
  if (!member) return;
  CDataItem* item = member;
  item->SuspendObserver(m_memberDataObserver.get());
  {
    // WriteCell may set cells itself, which would raise OnChange and enter this method again. The
    // handler is put back at the end of the block.
    platform::AutoReset<TNxCellEvent> quiet(gvTeam->OnChange, nullptr);
    WriteCell(member, column, row);
  }
  item->ResumeObserver(m_memberDataObserver.get());
  gvTeam->SelectCell(column, row);
}

// ---- Checking an edited cell ----

// The shown form of an edited cell's text and whether the catalog takes it; a refusal
// leaves its message.
bool TTeamView::CheckEditedValue(CTeamMember* member, const std::u16string& key, const std::u16string& value,
                                 std::u16string& shown, std::u16string& message) {
  // The catalog must not be null; OnGridEditAccept makes sure of that.
  CCatalogTeamMember* catalog = TeamCatalog();
  const int control = FieldFlag(key, PF_CONTROLTYPE);
  const int format = FieldFlag(key, PF_DATAFORMAT);
  shown = value;
  // List entries keep their text as it is; everything else is brought into display form and
  // trimmed.
  if (control != CONTROLTYPE_LIST)
    shown = groundwork::Trim(catalog->GetDisplayValue(key.c_str(), value.c_str()).c_str());
  bool accept = true;
  if (control == CONTROLTYPE_DATE) {
    groundwork::ConvertDateFormat(value.c_str(), shown, u"ddddd", kUserLocale);
  } else if (control == CONTROLTYPE_SINGLE && (format == DATAFORMAT_INT || format == DATAFORMAT_FLOAT)) {
    // Text that is not a number in the user's format skips the conversion and goes to the catalog
    // in its display form.
    if (groundwork::IsNumber(value.c_str(), groundwork::eUserFormat)) {
      std::u16string raw;
      accept = groundwork::UserToRaw(value.c_str(), raw);
      shown = accept ? raw : kFailedNumber;
    }
    // Validate stands before accept, so it runs even after a failed conversion and leaves the
    // message read on the next line.
    accept = catalog->Validate(member, key.c_str(), shown.c_str(), CCatalogItem::voListIndex) && accept;
    if (!accept) message = catalog->GetValidateError();
  }
  // A name of blanks only was trimmed to nothing above, so it is refused here too.
  if (key == u"name" && shown.empty()) {
    message = LoadLvString(IDS_TEAM_NAME_REQUIRED);
    return false;
  }
  return accept;
}

// One step: the other holders of a shared role taken, then the edited member.
void TTeamView::RecordEdit(CTeamMember* member, const std::u16string& key, const std::u16string& value) {
  // The entries must be made before the new value is written, so this runs while the edit is being
  // accepted. The group closes on return.
  TUndoGroup<CTeamGridUndoRedo> group(*m_undo);
  CTeamMembers* members = m_document->GetTeamMembers();
  // The role tests sit in the loop condition, so for another column or an unshared role the loop
  // does not run and the step holds just the edited member. With one other holder it holds two
  // entries, and one undo gives the role back.
  for (int32_t i = 0; key == u"role" && IsSharedRole(value.c_str()) && i < members->GetCount(); ++i) {
    CTeamMember* holder = members->GetAt(static_cast<uint32_t>(i));
    if (!holder || !groundwork::StringsEqual(holder->GetRole(), value.c_str(), /*caseSensitive=*/false)) continue;
    group.Add(MakeDataItemEntry<CTeamGridUndoRedo>(ukChanged, holder));
  }
  group.Add(MakeDataItemEntry<CTeamGridUndoRedo>(ukChanged, member));
}

void TTeamView::OnGridEditAccept(int column, int row, std::u16string& value, bool& accept) {
  CTeamMember* member = RowMember(row);
  // Without a document, member or catalog, accept and the value keep what the grid passed in.
  if (!m_document || !member || !TeamCatalog()) return;
  const std::u16string key = GetColumnKey(column);
  std::u16string shown;
  std::u16string message;
  accept = CheckEditedValue(member, key, value, shown, message);
  if (!accept) return ShowCellError(message, column, row);
  // The role is stored trimmed: the holder of that role is the one who loses it.
  RecordEdit(member, key, shown);
  // The grid goes on with the cleaned text, the same one the step was recorded with.
  if (shown != value) value = shown;
}

// Brings the accepted text back into display form: a number was handed to the grid in raw form,
// and the cell should show it as the user writes it.
void TTeamView::OnGridAfterEdit(int column, int row, const std::u16string& value) {
  CCatalogTeamMember* catalog = TeamCatalog();
  if (column < 0 || row < 0 || !RowMember(row) || !catalog) return;
  const std::u16string key = GetColumnKey(column);
  // A list cell already shows its entry's text, so it is left alone.
  if (FieldFlag(key, PF_CONTROLTYPE) == CONTROLTYPE_LIST) return;
  const std::u16string shown = catalog->GetDisplayValue(key.c_str(), value.c_str());
  if (shown != value) gvTeam->SetCells(column, row, shown);
}
