#include "lv/viewbase/CustomTaskPane.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/document/CustomHelp.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/HtmlUtil.h"
#include "lv/viewbase/CoachViewer.h"
#include "lv/viewbase/ShellUtil.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtml.h"

CCustomTaskPane::~CCustomTaskPane() { EmptyCoachTemporaryFolder(); }

void CCustomTaskPane::SetCustomHelp(CCustomHelp* coach, const GUID& paneId) {
  m_pCoach = coach;
  m_paneId = paneId;
}

void CCustomTaskPane::GetInfo(TaskPaneInfo* info) {
  *info = TaskPaneInfo{};
  const std::u16string title = u"Coach (" + std::u16string(m_pCoach ? m_pCoach->GetTitle() : u"") + u")";
  FillPaneInfo(info, title, m_paneId, 0, m_paneId == kProjectCoachPaneGuid ? 0 : kToolPaneKind);
}

void CCustomTaskPane::GetPage(char* page) {
  page[0] = '\0';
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
  SetElementHtml(document, u"coach_host",
                 groundwork::HtmlEscape(CoachWebHost(m_webAddress).c_str(), /*spaces=*/false, /*lineBreaks=*/false,
                                        /*dashes=*/false));
}

void CCustomTaskPane::OpenWebPage() {
  if (!m_webAddress.empty()) ::OpenWebPage(m_webAddress.c_str());
}

void CCustomTaskPane::ShowPrimary() {
  if (!m_pCoach) return;
  ShowCoachWindow(m_pCoach, groundwork::GUIDToString(m_pCoach->GetPersistID(), /*withoutBraces=*/false));
}

const CDispatchEntry<CCustomTaskPane>* CCustomTaskPane::DispatchTable() {
  static const CDispatchEntry<CCustomTaskPane> table[] = {
      DispEntry<&CCustomTaskPane::ShowPrimary>(u"showPrimary"),
      DispEntry<&CCustomTaskPane::OpenWebPage>(u"openWebPage"),
      DispEnd<CCustomTaskPane>(),
  };
  return table;
}
