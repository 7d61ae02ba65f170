// The brainstorm view's task panes: made with the view, put into the task-pane host on
// activation and taken out on deactivation; the end of a drag the list pane began.

#include <string>

#include "core/document/CustomHelp.h"
#include "lv/LvStrings.h"
#include "lv/brainstormview/BrainTaskPane.h"
#include "lv/brainstormview/BrainstormListTaskPane.h"
#include "lv/brainstormview/BrainstormPropertiesTaskPane.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "lv/viewbase/FormatPainter.h"
#include "lv/viewbase/PaneGuids.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/vcl/Timers.h"
#include "presenters/tools/ToolViewModel.h"
#include "servicehub/ServiceGuids.h"

namespace {

constexpr std::uint32_t kSelectionUpdateMs = 250;

}  // namespace

void TBrainstormView::CreatePanes() {
  m_tasksPane = std::make_unique<CBrainTaskPane>(this);
  m_listPane = std::make_unique<CBrainstormListTaskPane>(this);
  m_propertiesEvents = std::make_unique<CBrainstormPropertiesTaskPaneEventsHelper<TBrainstormView>>();
  m_propertiesEvents->SetView(this);
  m_propertiesPane = std::make_unique<CBrainstormPropertiesTaskPane>(m_propertiesEvents.get());
  m_coachPane = std::make_unique<CCustomTaskPane>();
  if (m_viewModel) {
    m_tasksPane->SetHelpViewModel(m_viewModel->GetBrainTaskPaneViewModel());
    m_listPane->SetHelpViewModel(m_viewModel->GetListTaskPaneViewModel());
    m_propertiesPane->SetHelpViewModel(m_viewModel->GetPropertiesTaskPaneViewModel());
  }
  tSelectionUpdateTimer = vcl::New<vcl::TTimer>(this);
  tSelectionUpdateTimer->SetEnabled(false);
  tSelectionUpdateTimer->SetInterval(kSelectionUpdateMs);
  tSelectionUpdateTimer->OnTimer = [this](vcl::TObject*) { DoUpdatePropertiesTaskPane(); };
  fcFlow->OnItemSelected = [this](TFlowChart*, TFlowItem*, bool) { RestartSelectionTimer(); };
}

void TBrainstormView::RestartSelectionTimer() {
  tSelectionUpdateTimer->SetEnabled(false);
  tSelectionUpdateTimer->SetEnabled(true);
}

void TBrainstormView::DoUpdatePropertiesTaskPane() {
  tSelectionUpdateTimer->SetEnabled(false);
  TFlowItems& selection = fcFlow->Selection();
  auto* node = selection.GetCount() == 1 ? dynamic_cast<TFlowShape*>(selection.GetItem(0)) : nullptr;
  if (auto* idea = node ? static_cast<CIdea*>(node->Data) : nullptr)
    m_propertiesPane->SetIdea(idea, u"");
  else
    m_propertiesPane->SetIdea(nullptr, LoadLvString(IDS_BS_SELECT_SINGLE_SHAPE));
}

CCustomHelp* TBrainstormView::PaneCoach() const { return PaneCoachOf(m_doc); }

// The pane that was shown when the view was left comes back with it; the first time, the
// tasks pane. The coach pane comes with coach content for a pane; a coach pane left on show
// gives way to the tasks pane when the content has gone to a window of its own since.
void TBrainstormView::OnActivate() {
  TDiagramView::OnActivate();
  if (ITaskPaneService* panes = TaskPanes()) {
    panes->AddPane(m_tasksPane.get(), /*show=*/true);
    panes->AddPane(m_listPane.get(), /*show=*/false);
    panes->AddPane(m_propertiesPane.get(), /*show=*/false);
    CCustomHelp* coach = PaneCoach();
    if (coach) {
      m_coachPane->SetCustomHelp(coach, kCoachPaneGuid);
      panes->AddPane(m_coachPane.get(), /*show=*/false);
    }
    if (m_rememberedPane == m_coachPane.get() && !coach) m_rememberedPane = nullptr;
    if (!m_rememberedPane) m_rememberedPane = m_tasksPane.get();
    panes->ShowPane(m_rememberedPane, spOtherKindOnly);
  }
  if (GetPanWindow()) OnUpdateCommands();
}

void TBrainstormView::OnDeactivate() {
  TDiagramView::OnDeactivate();
  m_formatPainter->SetActive(false);
  if (ITaskPaneService* panes = TaskPanes()) {
    ITaskPane* shown = panes->GetActivePane();
    // Only the view's own panes are remembered: another pane goes with its own view.
    const bool own = shown == m_tasksPane.get() || shown == m_listPane.get() || shown == m_propertiesPane.get() ||
                     shown == m_coachPane.get();
    m_rememberedPane = own ? shown : nullptr;
    panes->RemovePane(m_tasksPane.get());
    panes->RemovePane(m_listPane.get());
    panes->RemovePane(m_propertiesPane.get());
    if (PaneCoach()) panes->RemovePane(m_coachPane.get());
  }
}

void TBrainstormView::OnDiagramEndDrag() {
  if (m_autoScrollTimer) m_autoScrollTimer->SetEnabled(false);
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

bool TBrainstormView::ListPaneShown() const {
  ITaskPaneService* panes = TaskPanes();
  return panes && panes->GetActivePane() == m_listPane.get();
}

void TBrainstormView::OnViewBrainstormListClick() {
  ITaskPaneService* panes = TaskPanes();
  if (!panes) return;
  const bool listShown = panes->GetActivePane() == m_listPane.get();
  panes->ShowPane(listShown ? static_cast<ITaskPane*>(m_tasksPane.get()) : m_listPane.get(), spOpenDock);
}

void TBrainstormView::ShowPropertiesDialog(int startPage) { ShowToolPropertyDialog(*this, startPage); }

void TBrainstormView::ShowGeneralProperties() { ShowPropertiesDialog(TDocumentPropertyDialog::spGeneral); }

void TBrainstormView::ShowCoachProperties() { ShowPropertiesDialog(TDocumentPropertyDialog::spCoach); }
