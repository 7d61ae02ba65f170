// The Presentation Tasks pane, and the view's panes and coach: which panes the host holds
// while the view is active, the coach in its pane or its own window, and the properties.
#include "lv/slideview/SlideTaskPane.h"

#include "core/document/CustomHelp.h"
#include "core/model/Subject.h"
#include "core/slides/SlideDocument.h"
#include "lv/LvStrings.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/slideview/PageLayoutTaskPane.h"
#include "lv/slideview/SlideListTaskPane.h"
#include "lv/slideview/SlideView.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "lv/viewbase/ToolCoach.h"
#include "presenters/tools/ToolViewModel.h"
#include "servicehub/ServiceGuids.h"

namespace {}  // namespace

// ---------------------------------------------------------------------------------------
// The pane

const CDispatchEntry<CSlideTaskPane>* CSlideTaskPane::DispatchTable() {
  using P = CSlideTaskPane;
  static const CDispatchEntry<P> table[] = {
      DispEntry<&P::ShowPresentationList>(u"ShowPresentationList"),
      DispEntry<&P::ShowPageLayout>(u"ShowPageLayout"),
      DispEntry<&P::ShowHelp>(u"ShowHelp"),
      DispEntry<&P::DisplayFullScreen>(u"DisplayFullScreen"),
      DispEntry<&P::ShowSummarySchedule>(u"ShowSummarySchedule"),
      DispEntry<&P::ShowCoach>(u"ShowCoach"),
      DispEnd<P>(),
  };
  return table;
}

void CSlideTaskPane::GetInfo(TaskPaneInfo* info) {
  FillPaneInfo(info, LoadLvString(IDS_SLIDE_TASKS_PANE_TITLE).c_str(), kPresentationTasksPaneId, tpfPageByLocation);
}

void CSlideTaskPane::GetPage(char* page) { WritePanePage(page, "presentation_tasks.htm"); }

void CSlideTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  FillPaneCoachLink(document, m_view->GetDocument());
  FillPaneHelpText(document, m_help);
}

void CSlideTaskPane::ShowPresentationList() { m_view->OnDisplayPresentationListClick(); }
void CSlideTaskPane::ShowPageLayout() { m_view->ShowPageLayoutPane(); }
void CSlideTaskPane::ShowHelp() { RunPaneHelp(m_help); }
void CSlideTaskPane::DisplayFullScreen() { m_view->OnFullScreenClick(nullptr); }
void CSlideTaskPane::ShowSummarySchedule() { m_view->ShowToolProperties(TDocumentPropertyDialog::spGeneral); }
void CSlideTaskPane::ShowCoach() { m_view->ShowCoach(); }

// ---------------------------------------------------------------------------------------
// The view's panes

void TSlideView::CreateSlidePanes() {
  m_slideTasksPane = std::make_unique<CSlideTaskPane>(this);
  m_pageLayoutPane = std::make_unique<CPageLayoutTaskPane>(this);
  m_slideCoachPane = std::make_unique<CCustomTaskPane>();
  if (m_viewModel) {
    m_slideTasksPane->SetHelpViewModel(m_viewModel->GetTasksTaskPaneViewModel());
    m_pageLayoutPane->SetHelpViewModel(m_viewModel->GetPageLayoutTaskPaneViewModel());
  }
}

CCustomHelp* TSlideView::PaneCoach() const { return PaneCoachOf(m_document); }

// A remembered coach pane whose coach has since gone to a window of its own, or away, gives
// way to the tasks pane.
void TSlideView::AddSlidePanes(ITaskPaneService* panes) {
  panes->AddPane(m_slideTasksPane.get(), /*show=*/true);
  panes->AddPane(m_pageLayoutPane.get(), /*show=*/false);
  CCustomHelp* coach = PaneCoach();
  if (coach) {
    m_slideCoachPane->SetCustomHelp(coach, kPresentationCoachPaneId);
    panes->AddPane(m_slideCoachPane.get(), /*show=*/false);
  }
  if (m_lastPane == m_slideCoachPane.get() && !coach) m_lastPane = nullptr;
}

// Only the view's own panes are remembered: another pane goes with its own view. The coach
// pane is taken out whatever its coach has become since, so that the host never keeps it.
void TSlideView::RemoveSlidePanes(ITaskPaneService* panes) {
  ITaskPane* shown = panes->GetActivePane();
  for (ITaskPane* own :
       std::initializer_list<ITaskPane*>{m_slideTasksPane.get(), m_pageLayoutPane.get(), m_slideCoachPane.get()})
    if (shown == own) m_lastPane = own;
  panes->RemovePane(m_slideTasksPane.get());
  panes->RemovePane(m_pageLayoutPane.get());
  panes->RemovePane(m_slideCoachPane.get());
}

// ---------------------------------------------------------------------------------------
// The coach and the properties

void TSlideView::ShowCoach() {
  CDocument* document = GetDocument();
  if (!document || OpenToolCoach(*document) == ECoachOpened::kNoCoach) ShowCoachProperties();
}

void TSlideView::ShowCoachProperties() { ShowToolProperties(TDocumentPropertyDialog::spCoach); }

void TSlideView::ShowToolProperties(int startPage) { ShowToolPropertyDialog(*this, startPage); }

// Only while the view is active: its panes are in the host then, and activation adds the
// coach pane by the same rule.
void TSlideView::OnCustomHelpNotify(CCustomHelp*, int hint, std::intptr_t) {
  ITaskPaneService* panes = TaskPanes();
  if (!panes || !IsActive()) return;
  FollowPaneCoach(*panes, *m_slideCoachPane, kPresentationCoachPaneId,
                  hint == kNotifyDestroying ? nullptr : PaneCoach(), m_slideTasksPane.get());
}
