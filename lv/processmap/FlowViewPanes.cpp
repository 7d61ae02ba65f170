// The process-map view's task panes: made with the view, put into the task-pane host on
// activation and taken out on deactivation, and kept in step with the selection.

#include "core/processmap/FlowActivity.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/processmap/FlowTaskPanes.h"
#include "lv/processmap/FlowView.h"
#include "lv/processmap/ProcessDataPanes.h"
#include "lv/processmap/VariablePanes.h"
#include "lv/viewbase/TaskPaneService.h"
#include "presenters/tools/ToolViewModel.h"
#include "servicehub/ServiceGuids.h"

namespace {

ITaskPaneService* TaskPanes() { return servicehub::FindService<ITaskPaneService>(servicehub::kTaskPaneServiceGuid); }

}  // namespace

void TFlowView::CreatePanes() {
  FTasksPane = std::make_unique<CFlowTaskPane>(this);
  FProcessDataPane = std::make_unique<CProcessDataPane>(this);
  FLeanDataPane = std::make_unique<CLeanDataPane>(this);
  FLayoutPane = std::make_unique<CFlowLayoutTaskPane>(this);
  FInsertPane = std::make_unique<CFlowInsertTaskPane>(this);
  FVariablesPane = std::make_unique<CVariableListsPane>(this);
  FActivePane = nullptr;
}

void TFlowView::AddPanesToHost() {
  ITaskPaneService* panes = TaskPanes();
  if (!panes) return;
  panes->AddPane(FTasksPane.get(), /*show=*/true);
  for (ITaskPane* pane : {static_cast<ITaskPane*>(FProcessDataPane.get()), static_cast<ITaskPane*>(FLeanDataPane.get()),
                          static_cast<ITaskPane*>(FInsertPane.get()), static_cast<ITaskPane*>(FLayoutPane.get())})
    panes->AddPane(pane, /*show=*/false);
  // The host's OnAdded and OnRemoved of the Variables pane bring its Variable pane along.
  panes->AddPane(FVariablesPane.get(), /*show=*/false);
  if (FViewModel) {
    FTasksPane->SetViewModel(FViewModel->GetTasksTaskPaneViewModel());
    FProcessDataPane->SetViewModel(FViewModel->GetProcessTaskPaneViewModel());
    FLeanDataPane->SetViewModel(FViewModel->GetLeanTaskPaneViewModel());
    FInsertPane->SetViewModel(FViewModel->GetInsertTaskPaneViewModel());
    FLayoutPane->SetViewModel(FViewModel->GetLayoutTaskPaneViewModel());
    FVariablesPane->SetViewModel(FViewModel->GetVariableListTaskPaneViewModel());
    FVariablesPane->SetVariablePaneViewModel(FViewModel->GetVariableTaskPaneViewModel());
  }
  if (!FActivePane) FActivePane = FTasksPane.get();
  panes->ShowPane(FActivePane, spOtherKindOnly);
}

void TFlowView::RemovePanesFromHost() {
  ITaskPaneService* panes = TaskPanes();
  if (!panes) return;
  FActivePane = panes->GetActivePane();
  for (ITaskPane* pane : {static_cast<ITaskPane*>(FTasksPane.get()), static_cast<ITaskPane*>(FProcessDataPane.get()),
                          static_cast<ITaskPane*>(FLeanDataPane.get()), static_cast<ITaskPane*>(FInsertPane.get()),
                          static_cast<ITaskPane*>(FLayoutPane.get())})
    panes->RemovePane(pane);
  panes->RemovePane(FVariablesPane.get());
}

bool TFlowView::OnCanLeave() {
  ITaskPaneService* panes = TaskPanes();
  ITaskPane* shown = panes ? panes->GetActivePane() : nullptr;
  return !shown || shown->CanLeave();
}

void TFlowView::UpdatePaneStates() {
  const int selected = fcFlow->Selection().GetCount();
  auto* shape = selected == 1 ? dynamic_cast<TFlowShape*>(fcFlow->SelectedItem()) : nullptr;
  auto* activity = shape ? static_cast<CFlowActivity*>(shape->Data) : nullptr;
  const std::u16string message = activity ? u"" : LoadLvString(IDS_FLOW_SELECT_SINGLE_SHAPE);
  FProcessDataPane->SetCurrentItem(activity, message, false);
  FLeanDataPane->SetCurrentItem(activity, message, false);
  FVariablesPane->SetCurrentItem(activity, message, false);
  int nodes = 0;
  bool lanes = false;
  for (TFlowItem* item : SelectedItems(*fcFlow)) {
    nodes += dynamic_cast<TFlowNode*>(item) != nullptr;
    lanes = lanes || IsLane(item);
  }
  FLayoutPane->UpdateCommands(nodes >= 2 && !lanes, nodes >= 3 && !lanes);
}
