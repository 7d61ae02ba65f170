// The main window's Getting Started pane in the task-pane host, the help requests of the
// application and the coach of the active view.

#include <string>

#include "core/document/CustomHelp.h"
#include "core/document/Document.h"
#include "core/project/Phase.h"
#include "groundwork/EncodingUtil.h"
#include "lv/mainwindow/HelpRequests.h"
#include "lv/mainwindow/HomePane.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/CoachViewer.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/SystemFacts.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/ApplicationViewModel.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

void TMainForm::CreateHomePane() {
  m_pHomePane = std::make_unique<CHomeTaskPane>();
  aeMain->OnHelp = [this](WORD command, std::intptr_t data, bool& callHelp) {
    return OnAppHelp(command, data, callHelp);
  };
}

void TMainForm::AddHomePane() {
  if (auto* panes = TaskPanes()) panes->AddPane(m_pHomePane.get(), /*show=*/true);
}

void TMainForm::BindHomePane() { m_pHomePane->SetViewModel(m_pAppViewModel->GetGettingStartedViewModel()); }

void TMainForm::ShowHomePane() {
  if (auto* panes = TaskPanes()) panes->ShowPane(m_pHomePane.get(), spShow);
}

// The pane is the host's page object while shown: it leaves the host before it goes.
void TMainForm::RemoveHomePane() {
  if (!m_pHomePane) return;
  if (auto* panes = TaskPanes()) panes->RemovePane(m_pHomePane.get());
}

void TMainForm::CreateHelpProvider() {
  m_pHelp =
      MakeHelpProvider(m_edition, m_edition == presenters::skuTessarin ? GetTessarinApplicationSettings() : nullptr);
}

// Always handled here, so that no system help program starts. A request that comes while
// one is answered (from a dialog the first opened) is dropped, as is one with Ctrl held or
// while the active view refuses to be left.
bool TMainForm::OnAppHelp(WORD command, std::intptr_t data, bool& callHelp) {
  callHelp = false;
  if (m_bInHelp || GetKeyState(VK_CONTROL) < 0) return true;
  auto* view = dynamic_cast<TBaseView*>(ActiveMDIChild());
  if (view && !view->CanLeaveView()) return true;
  platform::AutoReset<bool> inHelp(m_bInHelp, true);
  if (m_pHelp) AnswerHelpRequest(*m_pHelp, command, data);
  return true;
}

// The coach of a separate window opens there (brought to the front when open already);
// otherwise the coach pane comes up in the task-pane host.
void TMainForm::ShowActiveViewCoach() {
  auto* view = dynamic_cast<TBaseView*>(ActiveMDIChild());
  if ((view && !view->CanLeaveView()) || !m_pActiveView) return;
  CDocument* document = m_pActiveView->GetDocument();
  CCustomHelp* coach = document ? document->GetCustomHelp() : nullptr;
  if (!coach) return;
  if (coach->GetSeparateWindow()) {
    ShowCoachWindow(coach, groundwork::GUIDToString(document->GetPersistID(), /*withoutBraces=*/false));
    return;
  }
  auto* panes = TaskPanes();
  if (ITaskPane* pane = panes ? panes->FindPaneByGuid(kCoachPaneGuid) : nullptr) panes->ShowPane(pane, spOpenDock);
}

void TMainForm::ShowCoachPane(CDocument* document) {
  CCustomHelp* coach = document ? document->GetCustomHelp() : nullptr;
  if (!TaskPanes() || !coach || !coach->IsEnabled() || coach->GetSeparateWindow() || !m_pProjectManager) return;
  m_pProjectManager->ShowProjectCoachPane(coach);
}

void TMainForm::OnViewMenuCoachExecute(TObject*) {
  if (!ActiveViewMayBeLeft() || !m_pProjectManager) return;
  CCustomHelp* coach = m_pProjectManager->GetSelectedCoachContent();
  if (!coach || coach->IsEnabled())
    m_pProjectManager->miOpenCoach->Click();
  else
    m_pProjectManager->miEditCoach->Click();
}

void TMainForm::OnViewCoachUpdate() {
  actViewCoach->SetEnabled(m_pProjectManager && m_pProjectManager->GetSelectedCoachContent());
}
