// The task view's field-change step: around every dialog that may change the custom task
// fields, the definitions and every task are recorded, and the record becomes one undo
// group only when the fields did change.

#include <memory>
#include <utility>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "lv/taskview/TaskView.h"
#include "platform/vcl/NxGrid.h"

namespace {
// The item flags a new custom task category takes over from the task category.
constexpr int kCopiedItemFlags[] = {IF_UINAME, IF_TYPE, IF_COLLECTIONTYPE, IF_CANCREATE, IF_CANDELETE};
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
  for (int row = 0; row < gvTasks->RowCount(); ++row) {
    if (CTask* task = RowTask(row)) {
      CDataUndoItem payload(task);
      m_pendingTasks.push_back(std::make_unique<CTaskGridUndoRedo>(ukChanged, &payload));
    }
  }
}

// The group: marker, catalog record, the tasks in row order, the catalog record's twin,
// marker; both markers count the tasks and the two catalog entries.
void TTaskView::EndCustomFieldEdit() {
  if (!m_pendingCatalog) return CancelCustomFieldEdit();
  const auto count = static_cast<int32_t>(m_pendingTasks.size() + 2);
  std::unique_ptr<CTaskGridUndoRedo> twin = m_pendingCatalog->MakeTwin();
  m_undo->Add(CTaskGridUndoRedo::NewMarker(count).release());
  m_undo->Add(m_pendingCatalog.release());
  for (std::unique_ptr<CTaskGridUndoRedo>& record : m_pendingTasks) m_undo->Add(record.release());
  m_undo->Add(twin.release());
  m_undo->Add(CTaskGridUndoRedo::NewMarker(count).release());
  CancelCustomFieldEdit();
}

void TTaskView::CancelCustomFieldEdit() {
  m_pendingCatalog.reset();
  m_pendingTasks.clear();
}

// After a task dialog: the group stands only when the fields differ from those before it,
// or the category went missing while it had fields. No fields before and after push
// nothing.
void TTaskView::DecideCustomFieldEdit(const CFieldDefinitions& before) {
  const bool missing = !CustomCategory() && !before.empty();
  if (missing || CustomFieldDefinitions() != before) return EndCustomFieldEdit();
  CancelCustomFieldEdit();
}
