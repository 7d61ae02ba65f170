#include "core/tasks/TaskDocument.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "core/document/HtmlTableCells.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "platform/base/AutoReset.h"

IMPLEMENT_PERSIST_CLASS(CTaskDocument, "D99791F3-426D-410d-B367-84BAE2063F3B")
// clang-format off
BEGIN_PERSIST_MAP(CTaskDocument)
  PersistEntry<&CTaskDocument::m_autoInc>("AutoInc"),
END_PERSIST_MAP()
// clang-format on

CTaskDocument::CTaskDocument(CDocument* parent) : CDocument(parent) {
  m_tasks = new CTasks();
  m_tasks->Attach(static_cast<CObserver<CTasks>*>(this));
  SetParent(parent);
}

CTaskDocument::~CTaskDocument() {
  m_setAside.reset();
  OfferSetAside();
  // Each task leaves the store as it leaves the collection.
  delete m_tasks;
  m_tasks = nullptr;
}

void CTaskDocument::SetParent(CDocument* parent) {
  CDataStore* const before = m_registration.GetStore();
  CDocument::SetParent(parent);
  m_registration.Register(parent, *m_tasks);
  if (before && before != m_registration.GetStore()) before->WithdrawPendingItems(this);
  OfferSetAside();
}

void CTaskDocument::OfferSetAside() {
  CDataStore* const store = m_registration.GetStore();
  if (!store) return;
  if (m_setAside)
    store->SetPendingItems(this, u"task", [this] { LoadSetAsideTasks(); });
  else
    store->WithdrawPendingItems(this);
}

namespace {
std::size_t g_setAsideLoads = 0;
}  // namespace

std::size_t CTaskDocument::SetAsideLoads() { return g_setAsideLoads; }

void CTaskDocument::TakeSetAsideTasks(CPersistStorage* storage) {
  auto* xml = dynamic_cast<CXmlStorage2*>(storage);
  std::unique_ptr<CXmlStorage2::CSetAside> kept = xml ? xml->TakeSetAside() : nullptr;
  auto* tasks = dynamic_cast<CTaskRecordsSetAside*>(kept.get());
  // The collection read in their place is empty; anything else is not what was set aside.
  if (!tasks || m_tasks->GetCount() != 0) return;
  kept.release();
  m_setAside.reset(tasks);
  m_summaryTasks.clear();
  OfferSetAside();
}

bool CTaskDocument::LoadSetAsideTasks() {
  if (!m_setAside) return true;
  const std::unique_ptr<CTaskRecordsSetAside> kept = std::move(m_setAside);
  OfferSetAside();
  ++g_setAsideLoads;
  return ReadSetAside(*kept);
}

bool CTaskDocument::ReadSetAside(CTaskRecordsSetAside& kept) {
  CRuntimeManager& manager = CRuntimeManager::Instance();
  // The tasks are the file's: reading them is no change of the project.
  const bool dirty = manager.IsDirty();
  CXmlStorage2 storage;
  bool read = storage.LoadFromText(kept.AsPackage(), kept.maxNodes);
  if (read) {
    try {
      const CRuntimeManager::CSeparatePass separate;
      const CPersistPass pass;
      const platform::AutoReset loading(m_loading, /*value=*/true);
      storage.ReadCollection(*m_tasks, nullptr);
    } catch (...) {
      read = false;
    }
  }
  manager.SetDirty(dirty);
  m_summaryTasks.clear();
  m_summaryTasks.reserve(static_cast<std::size_t>(m_tasks->GetCount()));
  for (uint32_t i = 0; CTask* task = m_tasks->GetAt(i); ++i) m_summaryTasks.emplace_back(task, task->GetSerialNumber());
  if (!read && DamagedTasksReport()) DamagedTasksReport()();
  return read;
}

CTask* CTaskDocument::TaskOfSummary(std::size_t index) {
  LoadSetAsideTasks();
  if (index >= m_summaryTasks.size()) return nullptr;
  const auto [task, serial] = m_summaryTasks[index];
  // Membership first: a task that left may be gone, and its address taken by another.
  return m_tasks->Contains(task) && task->GetSerialNumber() == serial ? task : nullptr;
}

std::function<void()>& CTaskDocument::DamagedTasksReport() {
  static std::function<void()> report;
  return report;
}

// Tasks read from a file keep their stored tags.
void CTaskDocument::OnNotify(CTasks*, int kind, std::intptr_t data) {
  FollowCollectionEvent<CTask>(this, m_registration.GetStore(), kind, data, [this](CTask* task) {
    if (!m_loading) task->AssignTag();
  });
}

void CTaskDocument::OnNotify(CTask* task, int kind, std::intptr_t) {
  if (kind == kNotifyDestroying && m_tasks) m_tasks->Extract(task);
}

void CTaskDocument::OnPostLoad(CPersistStorage* storage) {
  m_setAside.reset();
  m_summaryTasks.clear();
  OfferSetAside();
  const platform::AutoReset loading(m_loading, /*value=*/true);
  storage->ReadCollection(*m_tasks, nullptr);
}

// Tasks still set aside are read first, so that a save writes them as a full read would.
// Should they fail to read, this save fails: the file it would replace keeps them.
void CTaskDocument::OnPostSave(CPersistStorage* storage) {
  if (!LoadSetAsideTasks()) throw std::runtime_error("the task records set aside cannot be read");
  storage->WriteCollection(*m_tasks, nullptr);
}

namespace {

// The name of the first list entry whose value is the stored text; the stored text itself
// when no entry has it.
std::u16string ListEntryName(const CListValues& list, const std::u16string& stored) {
  const auto entry = std::find_if(list.begin(), list.end(), [&stored](const auto& e) { return e.second == stored; });
  return entry != list.end() ? entry->first : stored;
}

// The name of the first tool entry whose link begins with the tool's braced GUID; the
// GUID text when none does.
std::u16string ToolEntryName(const CListValues& list, const std::u16string& guidText) {
  const auto entry = std::find_if(list.begin(), list.end(), [&guidText](const auto& e) {
    return std::u16string_view(e.second).substr(0, guidText.size()) == guidText;
  });
  return entry != list.end() ? entry->first : guidText;
}

constexpr char kTaskTableHead[] =
    "<HTML><Body><Table Border><TR><TD>*Pic*</TD><TD>Priority</TD><TD>Tool</TD><TD>ID</TD><TD>Subject</TD>"
    "<TD>Assigned To</TD><TD>Start Date</TD><TD>End Date</TD><TD>Status</TD><TD>% Complete</TD></TR>";

}  // namespace

unsigned int CTaskDocument::GetPartCount() { return 1; }

std::string CTaskDocument::GetMarkupType(unsigned int) { return ".html"; }

std::string CTaskDocument::GetMarkup(unsigned int) {
  LoadSetAsideTasks();
  CCatalogTask* catalog = GetCatalogItem();
  // The lists of one page are read once; the tool list only when a task links to a tool.
  const CListValues priorities = catalog->GetListValues(u"priority");
  const CListValues statuses = catalog->GetListValues(u"status");
  const CListValues fractions = catalog->GetListValues(u"percentcomplete");
  std::optional<CListValues> tools;
  const GUID noTool{};

  return BuildHtmlListTable(kTaskTableHead, *m_tasks, [&](std::string& html, CTask& task) {
    AppendHtmlCell(html, ListEntryName(priorities, groundwork::BaseIntToStr(task.GetPriority(), 10)));
    if (task.GetToolGUID() == noTool) {
      AppendHtmlCell(html, u"");
    } else {
      if (!tools) tools = catalog->GetListValues(u"tool");
      AppendHtmlCell(html,
                     ToolEntryName(*tools, groundwork::GUIDToString(task.GetToolGUID(), /*withoutBraces=*/false)));
    }
    AppendHtmlCell(html, groundwork::BaseIntToStr(task.GetTag(), 10));
    AppendHtmlCell(html, task.GetSubject());
    AppendHtmlCell(html, task.GetAssignedTo());
    const std::u16string start = groundwork::DoubleToStr(task.GetStartDate(), groundwork::eRawFormat);
    AppendHtmlCell(html, catalog->GetDisplayValue(u"startdate", start.c_str()));
    const std::u16string due = groundwork::DoubleToStr(task.GetDueDate(), groundwork::eRawFormat);
    AppendHtmlCell(html, catalog->GetDisplayValue(u"enddate", due.c_str()));
    AppendHtmlCell(html, ListEntryName(statuses, groundwork::BaseIntToStr(task.GetStatus(), 10)));
    AppendHtmlCell(
        html, ListEntryName(fractions, groundwork::DoubleToStr(task.GetPercentComplete(), groundwork::eRawFormat)));
  });
}
