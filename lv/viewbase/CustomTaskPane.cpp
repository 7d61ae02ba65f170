#include "lv/viewbase/CustomTaskPane.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/document/CustomHelp.h"
#include "groundwork/EncodingUtil.h"
#include "lv/viewbase/CoachViewer.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "platform/base/Utf.h"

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
  if (!m_pCoach) return;
  WritePaneBuffer(page, platform::ToUtf8(CoachPagePlace(*m_pCoach)));
}

void CCustomTaskPane::ShowPrimary() {
  if (!m_pCoach) return;
  ShowCoachWindow(m_pCoach, groundwork::GUIDToString(m_pCoach->GetPersistID(), /*withoutBraces=*/false));
}

const CDispatchEntry<CCustomTaskPane>* CCustomTaskPane::DispatchTable() {
  static const CDispatchEntry<CCustomTaskPane> table[] = {
      DispEntry<&CCustomTaskPane::ShowPrimary>(u"showPrimary"),
      DispEnd<CCustomTaskPane>(),
  };
  return table;
}
