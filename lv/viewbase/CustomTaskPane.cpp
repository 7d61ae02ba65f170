/*
 * Shows a coach's page in a task pane and keeps that pane in step with the document's coach
 * content. The host asks for the page through GetPage, which also decides whether the coach is on
 * the web and remembers its address; OnDocumentComplete and OpenWebPage then work from that
 * address, so they do nothing until GetPage has found one. FollowPaneCoach holds the rule for
 * adding, reloading and removing the pane. CToolCoachPane applies it for a tool view and remembers
 * whether the pane is in the host.
 */
#include "lv/viewbase/CustomTaskPane.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/document/CustomHelp.h"
#include "core/document/Document.h"
#include "core/model/Subject.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/HtmlUtil.h"
#include "lv/viewbase/CoachViewer.h"
#include "lv/viewbase/ShellUtil.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtml.h"

CCustomTaskPane::~CCustomTaskPane() { EmptyCoachTemporaryFolder(); }

void CCustomTaskPane::SetCustomHelp(CCustomHelp* coach, const GUID& paneId) {
  m_pCoach = coach;
  m_paneId = paneId;
}

void CCustomTaskPane::GetInfo(TaskPaneInfo* info) {
  *info = TaskPaneInfo{};
  // Without a coach the title is still well formed: "Coach ()".
  const std::u16string title = u"Coach (" + std::u16string(m_pCoach ? m_pCoach->GetTitle() : u"") + u")";
  FillPaneInfo(info, title, m_paneId, 0, m_paneId == kProjectCoachPaneGuid ? 0 : kToolPaneKind);
}

void CCustomTaskPane::GetPage(char* page) {
  page[0] = '\0';
  // Cleared before anything else, so that an address from an earlier coach can't be shown or
  // opened once the pane has a local page or no coach. The buffer is emptied first for the same
  // reason: without a coach the host reads an empty string.
  m_webAddress.clear();
  if (!m_pCoach) return;
  std::u16string place = CoachPagePlace(*m_pCoach);
  // The pane never hands a web address to its browser, which would open the desktop's
  // browser each time the pane is shown: it shows the page of a web coach instead.
  if (IsWebAddress(place)) {
    m_webAddress = std::move(place);
    place = CoachWebPage();
  }
  WritePaneBuffer(page, platform::ToUtf8(place));
}

void CCustomTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  if (m_webAddress.empty() || !document) return;
  // The host name comes from the coach's own data and is set as HTML, so it is escaped first.
  SetElementHtml(document, u"coach_host",
                 groundwork::HtmlEscape(CoachWebHost(m_webAddress).c_str(), /*spaces=*/false, /*lineBreaks=*/false,
                                        /*dashes=*/false));
}

void CCustomTaskPane::OpenWebPage() {
  // The leading :: is needed: inside the class the plain name finds this member, which takes no
  // argument.
  if (!m_webAddress.empty()) ::OpenWebPage(m_webAddress.c_str());
}

void CCustomTaskPane::ShowPrimary() {
  if (!m_pCoach) return;
  ShowCoachWindow(m_pCoach, groundwork::GUIDToString(m_pCoach->GetPersistID(), /*withoutBraces=*/false));
}

const CDispatchEntry<CCustomTaskPane>* CCustomTaskPane::DispatchTable() {
  // The names are those the page's script calls, and DispEnd closes the table, so new entries go
  // before it.
  static const CDispatchEntry<CCustomTaskPane> table[] = {
      DispEntry<&CCustomTaskPane::ShowPrimary>(u"showPrimary"),
      DispEntry<&CCustomTaskPane::OpenWebPage>(u"openWebPage"),
      DispEnd<CCustomTaskPane>(),
  };
  return table;
}

CCustomHelp* PaneCoachOf(CDocument* document) {
  CCustomHelp* coach = document ? document->GetCustomHelp() : nullptr;
  return coach && coach->IsEnabled() && !coach->GetSeparateWindow() ? coach : nullptr;
}

bool FollowPaneCoach(ITaskPaneService& panes, CCustomTaskPane& coachPane, const GUID& paneId, CCustomHelp* coach,
                     ITaskPane* tasksPane, bool inHost) {
  // The coach is set before the pane is added, and the reload comes last, so the host asks for the
  // page of the new coach.
  if (coach) {
    coachPane.SetCustomHelp(coach, paneId);
    panes.AddPane(&coachPane, /*show=*/false);
    panes.ShowPane(&coachPane, spReload);
  } else if (inHost) {
    // The host is given another page before the one on show is taken out. Without a tasks pane
    // this step is skipped and the coach pane is removed all the same.
    if (panes.GetActivePane() == &coachPane && tasksPane) panes.ShowPane(tasksPane, spShow);
    panes.RemovePane(&coachPane);
  }
  if (tasksPane) panes.ShowPane(tasksPane, spReload);
  return coach != nullptr;
}

CToolCoachPane::CToolCoachPane() : m_pane(std::make_unique<CCustomTaskPane>()) {}

CToolCoachPane::~CToolCoachPane() = default;

void CToolCoachPane::AddTo(ITaskPaneService& panes, CDocument* document) {
  CCustomHelp* coach = PaneCoachOf(document);
  if (!coach) return;
  m_pane->SetCustomHelp(coach, kToolCoachPaneGuid);
  panes.AddPane(m_pane.get(), /*show=*/false);
  m_inHost = true;
}

void CToolCoachPane::RemoveFrom(ITaskPaneService& panes) {
  // The flag makes a repeated call, or one without an earlier AddTo, do nothing.
  if (m_inHost) panes.RemovePane(m_pane.get());
  m_inHost = false;
}

void CToolCoachPane::Follow(CDocument* document, bool viewActive, int hint, ITaskPane* tasksPane) {
  ITaskPaneService* panes = TaskPanes();
  if (!panes || !document || !viewActive) return;
  // The hint is tested before the document is asked, so a coach that is being destroyed is not set
  // in the pane again; the null leads to the removal branch instead.
  CCustomHelp* coach = hint == kNotifyDestroying ? nullptr : PaneCoachOf(document);
  m_inHost = FollowPaneCoach(*panes, *m_pane, kToolCoachPaneGuid, coach, tasksPane, m_inHost);
}
