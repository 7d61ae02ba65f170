#include "lv/processdataview/ProcessTaskPanes.h"

#include "lv/processmap/ProcessPanes.h"

namespace {
// {F0847CCF-E36B-409E-A8E2-774B895C64FF}
constexpr GUID kProcessTasksPaneId = {0xF0847CCF, 0xE36B, 0x409E, {0xA8, 0xE2, 0x77, 0x4B, 0x89, 0x5C, 0x64, 0xFF}};
// {FC5D2D42-4704-4582-93FB-D25FDCF88B3A}
constexpr GUID kProcessCommentsPaneId = {0xFC5D2D42, 0x4704, 0x4582, {0x93, 0xFB, 0xD2, 0x5F, 0xDC, 0xF8, 0x8B, 0x3A}};
}  // namespace

void CProcessTaskPane::GetInfo(TaskPaneInfo* info) {
  if (info) FillFlowPaneInfo(info, u"Process Tasks", kProcessTasksPaneId);
}

void CProcessTaskPane::GetPage(char* page) { WriteFlowPanePage(page, "process_tasks.htm"); }

void CProcessCommentsTaskPane::GetInfo(TaskPaneInfo* info) {
  if (info) FillFlowPaneInfo(info, u"Additional Data", kProcessCommentsPaneId);
}

void CProcessCommentsTaskPane::GetPage(char* page) { WriteFlowPanePage(page, "process_comments.htm"); }

void CProcessCommentsTaskPane::SetItem(CDataItem* item, const std::u16string& message, bool) {
  m_item = item;
  m_message = message;
}
