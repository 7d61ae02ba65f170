#include "lv/viewbase/CustomTaskPane.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/document/CustomHelp.h"
#include "groundwork/EncodingUtil.h"
#include "lv/viewbase/CoachViewer.h"
#include "platform/base/Utf.h"

namespace {

constexpr std::size_t kMaxTitle = 255;

}  // namespace

CCustomTaskPane::~CCustomTaskPane() { EmptyCoachTemporaryFolder(); }

void CCustomTaskPane::SetCustomHelp(CCustomHelp* coach, const GUID& paneId) {
  m_pCoach = coach;
  m_paneId = paneId;
}

void CCustomTaskPane::GetInfo(TaskPaneInfo* info) {
  *info = TaskPaneInfo{};
  std::u16string title = u"Coach (" + std::u16string(m_pCoach ? m_pCoach->GetTitle() : u"") + u")";
  title.resize(std::min(title.size(), kMaxTitle));
  std::copy(title.begin(), title.end(), info->title);
  info->title[title.size()] = u'\0';
  info->kind = m_paneId == kProjectCoachPaneGuid ? 0 : 2;
  info->flags = 0;
  info->paneId = m_paneId;
}

void CCustomTaskPane::GetPage(char* page) {
  page[0] = '\0';
  if (!m_pCoach) return;
  const std::string place = platform::ToUtf8(CoachPagePlace(*m_pCoach));
  const std::size_t size = std::min(place.size(), static_cast<std::size_t>(kTaskPaneBufferBytes - 1));
  std::memcpy(page, place.data(), size);
  page[size] = '\0';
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
