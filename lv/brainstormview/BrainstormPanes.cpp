// The brainstorm view's task panes: made with the view, put into the task-pane host on
// activation and taken out on deactivation; the end of a drag the list pane began.

#include <string>

#include "lv/brainstormview/BrainstormListTaskPane.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/viewbase/TaskPaneService.h"
#include "presenters/tools/ToolViewModel.h"
#include "servicehub/ServiceGuids.h"

namespace {

ITaskPaneService* TaskPanes() { return servicehub::FindService<ITaskPaneService>(servicehub::kTaskPaneServiceGuid); }

}  // namespace

void TBrainstormView::CreatePanes() {
  m_listPane = std::make_unique<CBrainstormListTaskPane>(this);
  if (m_viewModel) m_listPane->SetHelpViewModel(m_viewModel->GetListTaskPaneViewModel());
}

void TBrainstormView::OnActivate() {
  TDiagramView::OnActivate();
  ITaskPaneService* panes = TaskPanes();
  if (!panes) return;
  panes->AddPane(m_listPane.get(), /*show=*/false);
}

void TBrainstormView::OnDeactivate() {
  if (ITaskPaneService* panes = TaskPanes()) panes->RemovePane(m_listPane.get());
  TDiagramView::OnDeactivate();
}

void TBrainstormView::OnDiagramEndDrag() {
  ClearDropTarget();
  if (!m_listDragActive) return;
  if (m_listDropDone)
    m_listPane->DeleteMovedIdeas();
  else
    m_listPane->ResetSelection();
  m_listDropDone = false;
  m_listDragIdeas.clear();
  m_listDragActive = false;
  m_listPane->EndDragCleanup();
}
