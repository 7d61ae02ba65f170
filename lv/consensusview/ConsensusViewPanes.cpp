// The consensus view's side of its task panes: adding and removing them with the view,
// the comment target, and the operations the panes' pages reach.

#include <initializer_list>

#include "core/ballots/ConsensusDocUtil.h"
#include "core/document/PropertyMap.h"
#include "core/project/ProjectDocument.h"
#include "core/survey/MatrixQuestion.h"
#include "core/survey/Question.h"
#include "core/survey/Respondent.h"
#include "lv/consensusview/ConsensusTaskPanes.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/consensusview/ConsensusVwUtil.h"
#include "lv/consensusview/RevotingDialog.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ViewServices.h"
#include "presenters/tools/TaskPaneViewModel.h"
#include "presenters/tools/ToolViewModels.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

// Owns the view's four task panes and lends them to the host's pane service while the view is
// shown. CreatePanes has to run before the other methods, which use the panes unchecked; AddPanes
// and RemovePanes then put them into the host and take them out, with m_rememberedPane carrying
// the pane that was showing from one to the other. The service itself may be absent, so each use
// of it is guarded. Requests from the panes' pages come back through RunPaneTask and the Pane
// methods, which hand them to the view's own operations.
void TConsensusView::CreatePanes() {
  m_tasksPane = std::make_unique<CConsensusTaskPane>(this);
  m_commentsPane = std::make_unique<CConsensusCommentsTaskPane>(this);
  m_thresholdPane = std::make_unique<CConsensusThresholdTaskPane>(this);
  m_coachPane = std::make_unique<CToolCoachPane>();
}

// The help view models are set before the panes reach the host, and only when the view has a view
// model.
void TConsensusView::AddPanes() {
  if (m_viewModel) {
    m_tasksPane->SetHelpViewModel(m_viewModel->GetTasksTaskPaneViewModel());
    m_commentsPane->SetHelpViewModel(m_viewModel->GetCommentsTaskPaneViewModel());
    m_thresholdPane->SetHelpViewModel(m_viewModel->GetThresholdTaskPaneViewModel());
  }
  if (ITaskPaneService* panes = TaskPanes()) {
    panes->AddPane(m_tasksPane.get(), /*show=*/true);
    panes->AddPane(m_commentsPane.get(), /*show=*/false);
    panes->AddPane(m_thresholdPane.get(), /*show=*/false);
    m_coachPane->AddTo(*panes, m_document);
    // The coach pane may not be in the host after AddTo. Showing it would then fail to bring up a
    // pane the host holds, so the memory is dropped and the tasks pane takes its place.
    if (m_rememberedPane == &m_coachPane->Pane() && !m_coachPane->InHost()) m_rememberedPane = nullptr;
    // The pane that showed when the view was left comes back with it, the ballot tasks the
    // first time; once the view is set up, only when the host shows another kind of pane.
    if (!m_rememberedPane) m_rememberedPane = m_tasksPane.get();
    panes->ShowPane(m_rememberedPane, IsInitialised() ? spOtherKindOnly : spShow);
  }
}

void TConsensusView::RemovePanes() {
  if (ITaskPaneService* panes = TaskPanes()) {
    // Asked before the removals, which would take the active pane away. If the active pane is none
    // of the four, the earlier memory stays.
    ITaskPane* active = panes->GetActivePane();
    for (ITaskPane* own : std::initializer_list<ITaskPane*>{m_tasksPane.get(), m_commentsPane.get(),
                                                            m_thresholdPane.get(), &m_coachPane->Pane()})
      if (active == own) m_rememberedPane = own;
    panes->RemovePane(m_tasksPane.get());
    panes->RemovePane(m_commentsPane.get());
    panes->RemovePane(m_thresholdPane.get());
    m_coachPane->RemoveFrom(*panes);
  }
}

CCustomTaskPane& TConsensusView::CoachPane() const { return m_coachPane->Pane(); }

void TConsensusView::OnCustomHelpNotify(CCustomHelp*, int hint, std::intptr_t) {
  m_coachPane->Follow(m_document, IsActive(), hint, m_tasksPane.get());
}

void TConsensusView::ShowCommentsPane() {
  if (ITaskPaneService* panes = TaskPanes()) panes->ShowPane(m_commentsPane.get(), spShow);
}

void TConsensusView::ShowBallotTasksPane() {
  if (ITaskPaneService* panes = TaskPanes()) panes->ShowPane(m_tasksPane.get(), spShow);
}

// Uses spReload where ShowBallotTasksPane uses spShow; it is called after a revote so that the
// pane reflects the new voting state.
void TConsensusView::RefreshBallotTasksPane() {
  if (ITaskPaneService* panes = TaskPanes()) panes->ShowPane(m_tasksPane.get(), spReload);
}

void TConsensusView::SetCommentTarget(const CCommentsHelper* target) {
  // No target is passed on as the NoItem value, so the pane is always given an object and never a
  // null.
  m_commentsPane->SetCommentTarget(target ? *target : CCommentsHelper::NoItem());
}

CConsensusDocument* TConsensusView::PaneBallot() { return m_document; }

bool TConsensusView::PaneCanRevote() {
  CRespondents* voters = m_document ? m_document->GetRespondents() : nullptr;
  // The walk ends at the first null from GetAt, so no count is needed, and a missing ballot or
  // voter list ends it at once. A single finished voter is enough to offer a revote.
  for (uint32_t i = 0; CRespondent* voter = voters ? voters->GetAt(i) : nullptr; ++i)
    if (voter->GetFinished()) return true;
  return false;
}

std::u16string TConsensusView::PaneSourceFormName() {
  if (!m_document) return {};
  // Empty when any link is missing: no ballot, a source that names no form, a parent that is not a
  // project, or a form the project no longer holds.
  const GUID form = ExtractGUIDFromSource(m_document->GetSource());
  auto* project = dynamic_cast<CProjectDocument*>(m_document->GetParent());
  CDocument* source = project && !(form == GUID_NULL) ? project->FindDocument(form) : nullptr;
  return source ? std::u16string(source->GetName()) : std::u16string();
}

void TConsensusView::RunPaneTask(ETask task) {
  ITaskPaneService* panes = TaskPanes();
  switch (task) {
    case kSetupBallot: OnSetupBallotClick(); break;
    case kChooseVoter: OnChooseVoter(); break;
    case kShowThreshold:
      // The one case that uses the service directly and so checks it here; the methods called by
      // the other cases do their own checks.
      if (panes) panes->ShowPane(m_thresholdPane.get(), spShow);
      break;
    case kShowComments: ShowCommentsPane(); break;
    case kRevote: RevoteFromPane(); break;
    // Both tasks open the same dialog and differ only in the page it starts on.
    case kProperties:
    case kCoachProperties:
      ShowBallotProperties(task == kProperties ? TDocumentPropertyDialog::spGeneral : TDocumentPropertyDialog::spCoach);
      break;
    case kShowCharts: OnShowChartsClick(); break;
    case kSyncBallot: OnSyncBallotClick(nullptr); break;
  }
}

void TConsensusView::OnSetConsensusThresholdClick() {
  // Opens with spOpenDock, unlike the pane's own kShowThreshold task, which uses spShow.
  if (ITaskPaneService* panes = TaskPanes()) panes->ShowPane(m_thresholdPane.get(), spOpenDock);
}

void TConsensusView::ShowBallotProperties(int page) { ShowToolPropertyDialog(*this, page); }

// The voters the user picks vote again; a group vote goes straight back to its ballot.
void TConsensusView::RevoteFromPane() {
  if (!m_document) return;
  // A set-up reopened on an activated ballot revotes in its working copy.
  if (m_document->GetVotingState() == vsSetup) {
    // No dialog and no change of voting state here: the set-up page handles the revote itself, and
    // only the tasks pane is reloaded.
    BallotPage->RevoteVoters();
    RefreshBallotTasksPane();
    return;
  }
  auto* dialog = vcl::New<TRevotingDialog>(this);
  dialog->SetBallot(m_document);
  if (dialog->ShowModal() == vcl::mrOk) {
    std::vector<CRespondent*> voters;
    // Voters and the erase choice are read while the dialog still exists; it is deleted only at
    // the end.
    dialog->GetSelectedVoters(voters);
    SendVotersToRevote(voters, dialog->IsEraseVotes());
    if (m_document->GetBallotType() == CConsensusDocument::btGroupMultiVote) {
      // A group ballot has a single entry to fill in, so the first respondent becomes the current
      // voter without asking. Voter and state are both set before the page is shown, since the
      // page depends on them.
      m_currentVoter = m_document->GetRespondents()->GetAt(0);
      m_document->SetVotingState(vsVoting);
      ShowBallotOrResults();
    } else {
      // With individual voters someone has to say who votes next, so the voter selection comes up
      // instead of a ballot.
      ShowVoterSelection();
    }
  }
  // Reached after OK and Cancel alike, as is the reload of the pane below.
  delete dialog;
  RefreshBallotTasksPane();
}

bool TConsensusView::PaneShowThreshold() { return m_showThreshold; }

// Goes through the view's setter and not straight to m_showThreshold, so the pane's switch takes
// the same path as other changes.
void TConsensusView::SetPaneShowThreshold(bool show) { SetShowThreshold(show); }

// The results page colours its cells for the threshold 500 ms after the last change.
void TConsensusView::RestartPaneThresholdTimer() { RestartThresholdTimer(); }
