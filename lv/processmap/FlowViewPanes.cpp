// The process-map view's task panes: made with the view, put into the task-pane host on
// activation and taken out on deactivation, and told of the selection: the data item of the
// single selected shape for the data panes, and the arrangement the selection allows for the
// layout pane.
#include <algorithm>

#include "core/processmap/FlowActivity.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/processmap/FlowTaskPanes.h"
#include "lv/processmap/FlowView.h"
#include "lv/processmap/ProcessDataPanes.h"
#include "lv/processmap/VariablePanes.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ViewServices.h"
#include "presenters/tools/ToolViewModel.h"
#include "servicehub/ServiceGuids.h"

// Keeps the panes in owning pointers of the view and lends plain pointers to the host, so
// CreatePanes has to run before panes are added, removed or followed. FActivePane carries the open
// pane from one deactivation to the next activation. The panes that follow the selection are in a
// separate list, m_dataPanes, filled through AddDataPane and independent of the host.
// TellPanesOfSelection reaches them by way of TellDataPanes, and the layout pane directly.
void TFlowView::CreatePanes() {
  FTasksPane = std::make_unique<CFlowTaskPane>(this);
  FProcessDataPane = std::make_unique<CProcessDataPane>(this);
  FLeanDataPane = std::make_unique<CLeanDataPane>(this);
  FLayoutPane = std::make_unique<CFlowLayoutTaskPane>(this);
  FInsertPane = std::make_unique<CFlowInsertTaskPane>(this);
  FVariablesPane = std::make_unique<CVariableListsPane>(this);
  FCoachPane = std::make_unique<CToolCoachPane>();
  FActivePane = nullptr;
  AddDataPane(FProcessDataPane.get(), EPaneKind::kDataPane);
  AddDataPane(FLeanDataPane.get(), EPaneKind::kDataPane);
  AddDataPane(FVariablesPane.get(), EPaneKind::kDataPane);
  SetLayoutPane(FLayoutPane.get());
}

void TFlowView::AddPanesToHost() {
  ITaskPaneService* panes = TaskPanes();
  if (!panes) return;
  panes->AddPane(FTasksPane.get(), /*show=*/true);
  // The casts give the braced list a single element type, which the loop needs because the panes
  // are of different classes.
  for (ITaskPane* pane : {static_cast<ITaskPane*>(FProcessDataPane.get()), static_cast<ITaskPane*>(FLeanDataPane.get()),
                          static_cast<ITaskPane*>(FInsertPane.get()), static_cast<ITaskPane*>(FLayoutPane.get())})
    panes->AddPane(pane, /*show=*/false);
  // The host's OnAdded and OnRemoved of the Variables pane bring its Variable pane along.
  panes->AddPane(FVariablesPane.get(), /*show=*/false);
  FCoachPane->AddTo(*panes, GetDocument());
  // Without a view model the panes are still added and shown; they just get no new model here.
  if (FViewModel) {
    FTasksPane->SetViewModel(FViewModel->GetTasksTaskPaneViewModel());
    FProcessDataPane->SetViewModel(FViewModel->GetProcessTaskPaneViewModel());
    FLeanDataPane->SetViewModel(FViewModel->GetLeanTaskPaneViewModel());
    FInsertPane->SetViewModel(FViewModel->GetInsertTaskPaneViewModel());
    FLayoutPane->SetViewModel(FViewModel->GetLayoutTaskPaneViewModel());
    FVariablesPane->SetViewModel(FViewModel->GetVariableListTaskPaneViewModel());
    FVariablesPane->SetVariablePaneViewModel(FViewModel->GetVariableTaskPaneViewModel());
  }
  // Nothing is remembered at the first activation, or when the host had no active pane at the last
  // deactivation; the Tasks pane is opened then.
  if (!FActivePane) FActivePane = FTasksPane.get();
  panes->ShowPane(FActivePane, spOtherKindOnly);
}

void TFlowView::RemovePanesFromHost() {
  ITaskPaneService* panes = TaskPanes();
  if (!panes) return;
  // Read before the panes leave the host, since the pane to reopen at the next activation could no
  // longer be asked for afterwards.
  FActivePane = panes->GetActivePane();
  for (ITaskPane* pane : {static_cast<ITaskPane*>(FTasksPane.get()), static_cast<ITaskPane*>(FProcessDataPane.get()),
                          static_cast<ITaskPane*>(FLeanDataPane.get()), static_cast<ITaskPane*>(FInsertPane.get()),
                          static_cast<ITaskPane*>(FLayoutPane.get())})
    panes->RemovePane(pane);
  panes->RemovePane(FVariablesPane.get());
  FCoachPane->RemoveFrom(*panes);
}

CCustomTaskPane& TFlowView::CoachPane() { return FCoachPane->Pane(); }

void TFlowView::OnCustomHelpNotify(CCustomHelp*, int hint, std::intptr_t) {
  FCoachPane->Follow(GetDocument(), IsActive(), hint, FTasksPane.get());
}

bool TFlowView::OnCanLeave() {
  ITaskPaneService* panes = TaskPanes();
  ITaskPane* shown = panes ? panes->GetActivePane() : nullptr;
  // With no host or no open pane nothing can object. Otherwise the open pane decides, and asking
  // can change the document: CActivityDataPane::CanLeave commits its fields.
  return !shown || shown->CanLeave();
}

// The list holds bare pointers, so a pane that dies before the view has to be taken out with
// RemoveDataPane. Null is ignored, but a pane added twice is told twice.
void TFlowView::AddDataPane(IFlowDataPane* pane, EPaneKind kind) {
  if (pane) m_dataPanes.push_back({pane, kind});
}

void TFlowView::RemoveDataPane(IFlowDataPane* pane) {
  std::erase_if(m_dataPanes, [pane](const TDataPaneEntry& entry) { return entry.pane == pane; });
}

// Null stands for an empty selection, for two or more items and for a single item that is no
// TFlowShape. TellDataPanes answers null with the prompt to select one shape.
CFlowActivity* TFlowView::SingleActivity() {
  if (fcFlow->Selection().GetCount() != 1) return nullptr;
  auto* shape = dynamic_cast<TFlowShape*>(fcFlow->Selection().GetItem(0));
  return shape ? static_cast<CFlowActivity*>(shape->Data) : nullptr;
}

void TFlowView::TellDataPanes(CDataItem* item, bool refresh, EPaneKind kinds) {
  const std::u16string message = item ? std::u16string() : LoadLvString(IDS_FLOW_SELECT_SINGLE_SHAPE);
  // Walks a copy, so a change to m_dataPanes made during ShowDataItem does not invalidate the
  // loop; a pane removed midway is still told. Entries of kind kDataPane are told on every call,
  // the others only when kinds is kVariablePane.
  for (const TDataPaneEntry& entry : std::vector<TDataPaneEntry>(m_dataPanes))
    if (entry.kind == EPaneKind::kDataPane || kinds == EPaneKind::kVariablePane)
      entry.pane->ShowDataItem(item, message, refresh);
}

void TFlowView::TellPanesOfSelection(int nodes, bool laneSelected) {
  TellDataPanes(SingleActivity(), /*refresh=*/false, EPaneKind::kDataPane);
  // The two flags have different minimums: two nodes give true and false, three give true and
  // true. A selected lane makes both false whatever the count.
  if (m_layoutPane) m_layoutPane->SetArrangeable(nodes >= 2 && !laneSelected, nodes >= 3 && !laneSelected);
}
