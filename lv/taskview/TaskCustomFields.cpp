// The task view's field-change step: around every dialog that may change the custom task
// fields, the definitions are recorded, and every task right before the project brings
// their custom values in line with changed definitions; the record becomes one undo group
// only when the fields did change.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "lv/LvStrings.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/taskview/TaskTaskPanes.h"
#include "lv/taskview/TaskView.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/UIUtil.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/NxGrid.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {
// The item flags a new custom task category takes over from the task category.
constexpr int kCopiedItemFlags[] = {IF_UINAME, IF_TYPE, IF_COLLECTIONTYPE, IF_CANCREATE, IF_CANDELETE};

// A definition text starts with its property name and a comma.
std::u16string FieldOfDefinition(const std::u16string& definition) {
  return definition.substr(0, definition.find(u','));
}

// Drops each text of `current` together with the first equal text of `shown`: what is
// left are the columns to remove and the fields to add.
void DropUnchanged(std::vector<std::u16string>& shown, std::vector<std::u16string>& current) {
  for (auto it = current.begin(); it != current.end();) {
    const auto same = std::find(shown.begin(), shown.end(), *it);
    if (same == shown.end()) {
      ++it;
      continue;
    }
    shown.erase(same);
    it = current.erase(it);
  }
}

// The map without the deleted column; entries above it move down by one.
GridColumnMap WithoutColumn(const GridColumnMap& map, int column) {
  GridColumnMap kept;
  for (const auto& [index, text] : map)
    if (index != column) kept[index > column ? index - 1 : index] = text;
  return kept;
}
}  // namespace

// The (name, definition text) pairs of the custom task fields, in the category's order.
TTaskView::CFieldDefinitions TTaskView::CustomFieldDefinitions() const {
  CFieldDefinitions fields;
  CCustomCatalogItem* custom = CustomCategory();
  if (!custom) return fields;
  for (const std::u16string& name : custom->GetPropertyList())
    fields.emplace_back(name, custom->GetPropertyString(name.c_str()));
  return fields;
}

void TTaskView::BeginCustomFieldEdit() {
  CancelCustomFieldEdit();
  CCatalogTask* category = m_taskDocument ? m_taskDocument->GetCatalogItem() : nullptr;
  CDataDocument* data = m_project ? m_project->GetDataDoc() : nullptr;
  if (category && !CustomCategory() && data) {
    auto* custom = new CCustomCatalogItem();
    for (int flag : kCopiedItemFlags) custom->SetItemFlag(flag, category->GetItemFlag(flag).c_str());
    data->GetCustomCatalogItems()->Add(custom);
  }
  CCustomCatalogItem* custom = CustomCategory();
  if (!custom) return;
  CCatalogUndoItem catalog(custom);
  m_pendingCatalog = std::make_unique<CTaskGridUndoRedo>(ukChanged, &catalog);
  // The tasks are recorded when their custom values are about to change: most dialogs
  // change no field, and a record of every task would cost more than a save of them all.
  if (data) m_fieldEditWatcher = std::make_unique<CFieldEditWatcher>(*this, *data);
}

// Every row's task as it is now, once per step.
void TTaskView::RecordFieldEditTasks() {
  if (!m_pendingCatalog || m_pendingTasksRecorded) return;
  m_pendingTasksRecorded = true;
  for (int row = 0; row < gvTasks->RowCount(); ++row) {
    if (CTask* task = RowTask(row)) {
      CDataUndoItem payload(task);
      m_pendingTasks.push_back(std::make_unique<CTaskGridUndoRedo>(ukChanged, &payload));
    }
  }
}

// One step: the catalog record, the tasks in row order, the catalog record again. Tasks
// that no update reached are recorded as they are, so that the step has its usual shape.
void TTaskView::EndCustomFieldEdit() {
  if (!m_pendingCatalog) return CancelCustomFieldEdit();
  RecordFieldEditTasks();
  TUndoGroup<CTaskGridUndoRedo> group(*m_undo);
  AddFieldChange(group, std::move(m_pendingCatalog), std::move(m_pendingTasks));
  CancelCustomFieldEdit();
}

void TTaskView::CancelCustomFieldEdit() {
  m_fieldEditWatcher.reset();
  m_pendingCatalog.reset();
  m_pendingTasks.clear();
  m_pendingTasksRecorded = false;
}

TTaskView::CFieldEditWatcher::CFieldEditWatcher(TTaskView& view, CDataDocument& data) : m_view(view), m_data(data) {
  m_data.AddUpdateWatcher(this);
}

TTaskView::CFieldEditWatcher::~CFieldEditWatcher() { m_data.RemoveUpdateWatcher(this); }

void TTaskView::CFieldEditWatcher::OnCustomDataUpdating(CDataDocument*) { m_view.RecordFieldEditTasks(); }

// After a task dialog: the group stands only when the fields differ from those before it,
// or the category went missing while it had fields. No fields before and after push
// nothing.
void TTaskView::DecideCustomFieldEdit(const CFieldDefinitions& before) {
  const bool missing = !CustomCategory() && !before.empty();
  if (missing || CustomFieldDefinitions() != before) return EndCustomFieldEdit();
  CancelCustomFieldEdit();
}

// ---- Column commands ----

void TTaskView::RunFieldDialog(const std::u16string& field) {
  std::unique_ptr<TNewFieldDialog> dialog(New<TNewFieldDialog>(this));
  dialog->Setup(u"task", u"", field.c_str(), ftmAll);
  BeginCustomFieldEdit();
  if (dialog->ShowModal() == mrOk)
    EndCustomFieldEdit();
  else
    CancelCustomFieldEdit();
}

void TTaskView::OnNewField() { RunFieldDialog(u""); }

void TTaskView::OnEditField() {
  const auto name = m_columnNames.find(m_headerColumn);
  if (name != m_columnNames.end() && !name->second.empty()) RunFieldDialog(name->second);
}

// Asks first; Yes removes the definition and the field's values from every data item of
// the project, one undo step with the tasks' values.
void TTaskView::OnDeleteField() {
  if (m_headerColumn == -1) return;
  const std::u16string field = GetColumnPropertyName(std::exchange(m_headerColumn, -1));
  CCatalogTask* category = m_taskDocument ? m_taskDocument->GetCatalogItem() : nullptr;
  if (!category || field.empty()) return;
  const std::u16string caption = category->GetPropertyFlag(field.c_str(), PF_UINAME, nullptr);
  const std::u16string question =
      FormatMessageResource(IDS_GRID_DELETE_FIELD_QUESTION, {caption, category->GetItemFlag(IF_UINAME), caption});
  if (ShowMessageBox(question, mtConfirmation, MsgDlgSet({mbYes, mbNo})) != mrYes) return;
  BeginCustomFieldEdit();
  if (CCustomCatalogItem* custom = CustomCategory()) {
    custom->DeleteProperty(field.c_str());
    if (CDataDocument* data = m_project ? m_project->GetDataDoc() : nullptr) data->UpdateCustomDataItems(nullptr);
  }
  EndCustomFieldEdit();
}

int TTaskView::GetPropertyColumn(const std::u16string& name) const {
  for (int column = 1; column < kTaskFixedColumns; ++column)
    if (GetColumnPropertyName(column) == name) return column;
  int found = -1;
  for (const auto& [column, field] : m_columnNames)
    if (field == name) found = column;
  return found;
}

// ---- Following the definitions ----

void TTaskView::OnGlobalDataNotify(int hint, const char16_t*) {
  if (hint == 0) SyncCustomColumns();
  platform::AutoReset<bool> synchronising(m_columnSync, true);
  for (int row = 0; row < gvTasks->RowCount(); ++row) UpdateToolCell(row);
}

void TTaskView::SyncCustomColumns() {
  platform::AutoReset<bool> synchronising(m_columnSync, true);
  if (SummaryPaneShown())
    if (auto* panes = TaskPanes()) panes->ShowPane(m_summaryPane.get(), spReload);
  const int selected = gvTasks->SelectedCount() > 0 ? gvTasks->SelectedRow() : -1;
  std::vector<std::u16string> shown;
  for (const auto& [column, definition] : m_columnDefinitions)
    if (!definition.empty()) shown.push_back(definition);
  std::vector<std::u16string> current;
  if (CCustomCatalogItem* custom = CustomCategory())
    for (const std::u16string& name : custom->GetPropertyList())
      current.push_back(custom->GetPropertyString(name.c_str()));
  DropUnchanged(shown, current);
  RemoveCustomColumns(shown);
  AddCustomColumns(current);
  ShowAddedMemoFields(current);
  SaveGridState();
  BuildHeaderMenu();
  RememberDefinitions();
  for (int row = 0; row < gvTasks->RowCount(); ++row) FillTaskRow(row, RowTask(row));
  if (selected >= 0) SelectGridRow(gvTasks, selected);
}

void TTaskView::RemoveCustomColumns(const std::vector<std::u16string>& gone) {
  for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
    if (gvTasks->Editing()) gvTasks->EndEditing();
    const int column = GetPropertyColumn(FieldOfDefinition(*it));
    if (column <= 0) continue;
    gvTasks->Columns().Delete(column);
    m_columnNames = WithoutColumn(m_columnNames, column);
    m_columnDefinitions = WithoutColumn(m_columnDefinitions, column);
  }
}

void TTaskView::AddCustomColumns(const std::vector<std::u16string>& added) {
  CCustomCatalogItem* custom = CustomCategory();
  if (!custom) return;
  for (const std::u16string& definition : added)
    FillGridColumn(gvTasks, custom, m_columnNames, FieldOfDefinition(definition).c_str(), m_columnDefinitions);
}

// A memo field that is new or whose definition changed opens the summary pane, where memo
// texts are typed.
void TTaskView::ShowAddedMemoFields(const std::vector<std::u16string>& added) {
  CCatalogTask* category = m_taskDocument ? m_taskDocument->GetCatalogItem() : nullptr;
  CCustomCatalogItem* custom = CustomCategory();
  if (!category || !custom) return;
  for (const std::u16string& definition : added) {
    const std::u16string name = FieldOfDefinition(definition);
    if (m_definitions.count(category->GetPropertyString(name.c_str()))) continue;
    if (custom->GetPropertyFlag(name.c_str(), PF_CONTROLTYPE, nullptr) == u"4") return OnTaskSummaryClick();
  }
}

// The definition texts of every property of the task category, custom fields included.
void TTaskView::RememberDefinitions() {
  CCatalogTask* category = m_taskDocument ? m_taskDocument->GetCatalogItem() : nullptr;
  if (!category) return;
  m_definitions.clear();
  for (const std::u16string& field : category->GetPropertyList())
    m_definitions.insert(category->GetPropertyString(field.c_str()));
}
