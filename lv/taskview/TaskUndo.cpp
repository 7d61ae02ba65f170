// The task view's undo and redo: records of task states and of the custom task category
// replayed onto the document, whose notifications bring the rows along.

#include "lv/taskview/TaskUndo.h"

#include <algorithm>

#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "lv/taskview/TaskTaskPanes.h"
#include "lv/taskview/TaskView.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/NxGrid.h"

using namespace vcl;

namespace {

constexpr int kScrollMargin = 5;  // rows kept above the selection after an undone add

}  // namespace

CCustomCatalogItem* TTaskView::CustomCategory() const {
  CCatalogTask* category = m_taskDocument ? m_taskDocument->GetCatalogItem() : nullptr;
  return category ? dynamic_cast<CCustomCatalogItem*>(category->GetAttachedCatalogItem()) : nullptr;
}

void TTaskView::PushTaskUndo(CTask* task) {
  if (!task) return;
  CDataUndoItem payload(task);
  m_undo->Add(new CTaskGridUndoRedo(ukChanged, &payload));
}

void TTaskView::OnEditUndoClick() {
  if (gvTasks->Editing()) {
    gvTasks->ApplyEditing();
    gvTasks->EndEditing();
  }
  DisableUndoCommands();
  CommitSummaryPaneTexts();
  CTask* select = nullptr;
  if (ReplayStep(EUndoDirection::kUndo, select)) {
    if (gvTasks->InputSelected() && SummaryPaneShown())
      m_summaryPane->ShowTask(nullptr, u"", CTaskSummaryTaskPane::EShowTask::kForce);
    SortRowsAgain();
    if (!gvTasks->InputSelected() && select) SelectGridRowByObject(gvTasks, tcImage, select);
  }
  m_fieldChange = false;
  FollowUndoManager(*m_undo);
}

void TTaskView::OnEditRedoClick() {
  DisableUndoCommands();
  CTask* select = nullptr;
  ReplayStep(EUndoDirection::kRedo, select);
  ShowFilterCount();
  m_fieldChange = false;
  FollowUndoManager(*m_undo);
}

// The task to select is that of the step's first record, found before it is replayed
// (none for a group), then that of each record of a group found after its replay.
bool TTaskView::ReplayStep(EUndoDirection direction, CTask*& select) {
  bool group = false;
  TUndoReplayHooks<CTaskGridUndoRedo> hooks;
  hooks.first = [&](CTaskGridUndoRedo& record) {
    select = FindTask(record.GetObjectId());
    group = record.IsGroupMarker();
  };
  hooks.apply = [&](CTaskGridUndoRedo& record) {
    if (direction == EUndoDirection::kUndo)
      DoUndo(&record);
    else
      DoRedo(&record);
    if (CTask* task = group ? FindTask(record.GetObjectId()) : nullptr) select = task;
  };
  hooks.isCatalog = [](const CTaskGridUndoRedo& record) { return record.IsCatalogChange(); };
  hooks.fieldChange = [this] { m_fieldChange = true; };
  return ReplayUndoStep(*m_undo, direction, hooks) != nullptr;
}

void TTaskView::ReplayCatalog(CTaskGridUndoRedo* record) {
  CCustomCatalogItem* custom = CustomCategory();
  if (!custom) return;
  CCatalogUndoItem payload(custom);
  record->Undo(&payload);
  if (CDataDocument* data = m_project ? m_project->GetDataDoc() : nullptr) data->UpdateCustomDataItems(nullptr);
}

void TTaskView::RefreshCustomData(CTask* task) {
  CCustomDataItem* attached = task->GetAttachedDataItem();
  CCustomCatalogItem* custom = CustomCategory();
  if (!attached || !custom) return;
  attached->UpdateDataProperties(custom, nullptr);
  if (CDataDocument* data = m_project ? m_project->GetDataDoc() : nullptr)
    static_cast<CSubject<CDocument>*>(data)->Notify(data, kNotifyChanged, 0);
}

// A changed task takes its saved state (the record keeps the current one for the way back).
void TTaskView::ReplayTask(CTaskGridUndoRedo* record) {
  CTask* task = FindTask(record->GetObjectId());
  if (!task) return;
  CDataUndoItem payload(task);
  record->Undo(&payload);
  if (!m_fieldChange) RefreshCustomData(task);
  static_cast<CSubject<CTask>*>(task)->Notify(task, kNotifyChanged, 0);
  static_cast<CSubject<CDataItem>*>(task)->Notify(task, kNotifyChanged, 0);
  if (!gvTasks->InputSelected()) SelectGridRowByObject(gvTasks, tcImage, task);
}

// A deleted task comes back with its identity; it joins the end of the collection.
void TTaskView::RecreateTask(CTaskGridUndoRedo* record) {
  auto task = std::make_unique<CTask>(m_taskDocument);
  CDataUndoItem payload(task.get());
  record->Undo(&payload);
  CTask* added = task.get();
  m_taskDocument->GetTasks()->Add(task.release());
  if (!m_fieldChange) RefreshCustomData(added);
}

void TTaskView::RemoveTask(CTaskGridUndoRedo* record, EUndoDirection direction) {
  CTask* task = FindTask(record->GetObjectId());
  if (!task) return;
  const int selected = gvTasks->SelectedRow();
  m_taskDocument->GetTasks()->Remove(task);
  if (gvTasks->InputSelected()) return;
  SelectGridRow(gvTasks, selected);
  if (direction == EUndoDirection::kUndo) gvTasks->ScrollToRow(std::max(selected - kScrollMargin, 0));
}

void TTaskView::DoUndo(CTaskGridUndoRedo* record) {
  Replay(record, EUndoDirection::kUndo);
  ShowFilterCount();
}

void TTaskView::DoRedo(CTaskGridUndoRedo* record) { Replay(record, EUndoDirection::kRedo); }

// Undoing a deletion and redoing an addition make the task again; undoing an addition and
// redoing a deletion remove it. The input row keeps its selection.
void TTaskView::Replay(CTaskGridUndoRedo* record, EUndoDirection direction) {
  if (!record || !m_taskDocument) return;
  const bool inputSelected = gvTasks->InputSelected();
  const int32_t kind = record->GetType();
  const bool makes = (kind == ukDeleted) == (direction == EUndoDirection::kUndo);
  if (record->IsCatalogChange()) {
    if (kind == ukChanged || kind == ukAdded) ReplayCatalog(record);
  } else if (kind == ukChanged) {
    ReplayTask(record);
  } else if (kind == ukDeleted || kind == ukAdded) {
    if (makes)
      RecreateTask(record);
    else
      RemoveTask(record, direction);
  }
  gvTasks->SetInputSelected(inputSelected);
}
