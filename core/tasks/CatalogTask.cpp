#include "core/tasks/CatalogTask.h"

#include <algorithm>
#include <string_view>

#include "core/CoreStrings.h"
#include "core/globaldata/DataStore.h"
#include "core/tasks/TaskDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"

namespace {

constexpr char16_t kRO[] = u"1";
constexpr char16_t kNullGuidText[] = u"{00000000-0000-0000-0000-000000000000}";

// clang-format off
constexpr CCatalogPropertyRow kTaskRows[] = {
    {u"tag", u"ID", u"ID", DATAFORMAT_INT, CONTROLTYPE_SINGLE, u"", u"", u"", kRO, u""},
    {u"created", u"Created", u"Created", DATAFORMAT_DATE, CONTROLTYPE_DATE, u"", u"", u"", kRO, u""},
    {u"createdby", u"Created by", u"Created by", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", kRO, u""},
    {u"subject", u"Subject", u"Subject", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"description", u"Description", u"Description", DATAFORMAT_STRING, CONTROLTYPE_MEMO, u"", u"", u"", u"", u""},
    {u"priority", u"Priority", u"Priority", DATAFORMAT_INT, CONTROLTYPE_LIST, u"", u"", u"", u"", u""},
    {u"comments", u"Comments", u"Comments", DATAFORMAT_STRING, CONTROLTYPE_MEMO, u"", u"", u"", u"", u""},
    {u"assignedto", u"Assigned to", u"Assigned to", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"enddate", u"Due date", u"Due date", DATAFORMAT_DATE, CONTROLTYPE_DATE, u"", u"", u"", u"", u""},
    {u"startdate", u"Planned Start date", u"Planned Start date", DATAFORMAT_DATE, CONTROLTYPE_DATE, u"", u"", u"", u"", u""},
    {u"completiondate", u"Completion date", u"Completion date", DATAFORMAT_DATE, CONTROLTYPE_DATE, u"", u"", u"", u"", u""},
    {u"actualstartdate", u"Actual Start date", u"Actual Start date", DATAFORMAT_DATE, CONTROLTYPE_DATE, u"", u"", u"", u"", u""},
    {u"status", u"Status", u"Status", DATAFORMAT_INT, CONTROLTYPE_LIST, u"", u"", u"", u"", u""},
    {u"percentcomplete", u"% Complete", u"Percent Complete", DATAFORMAT_FLOAT, CONTROLTYPE_LIST, u"", u"", u"", u"", u""},
    {u"tool", u"Tool Link", u"Tool Link", DATAFORMAT_GUID, CONTROLTYPE_LIST, u"", u"", u"", u"", kNullGuidText},
};
// clang-format on

constexpr const char16_t* kPriorities[] = {u"Highest", u"High", u"Normal", u"Low", u"Lowest"};
constexpr const char16_t* kStatuses[] = {u"Not Started", u"In Progress", u"Completed", u"Waiting on Someone Else",
                                         u"Deferred"};

// A date that may not lie after (start side) or before (end side) its counterpart.
struct CTaskDateOrder {
  const char16_t* key;
  const char16_t* other;
  bool keyIsStart;
  unsigned int messageId;
};
constexpr CTaskDateOrder kDateOrders[] = {
    {u"startdate", u"enddate", true, IDS_START_AFTER_DUE},
    {u"enddate", u"startdate", false, IDS_DUE_BEFORE_START},
    {u"actualstartdate", u"completiondate", true, IDS_ACTUAL_START_AFTER_COMPLETION},
    {u"completiondate", u"actualstartdate", false, IDS_COMPLETION_BEFORE_ACTUAL_START},
};

}  // namespace

CCatalogTask::CCatalogTask(CTaskDocument* document) : m_document(document) { CreateProperties(kTaskRows); }

CCatalogTask::~CCatalogTask() = default;

std::u16string CCatalogTask::GetItemFlag(int flag) const {
  switch (flag) {
    case IF_TYPE: return u"task";
    case IF_COLLECTIONTYPE: return groundwork::BaseIntToStr(COLLECTIONTYPE_COLLECTION, 10);
    case IF_UINAME: return u"Task";
    case IF_UINAMEPLURAL: return u"Tasks";
    case IF_CANCREATE:
    case IF_CANDELETE: return u"1";
    default: return {};
  }
}

CDataItem* CCatalogTask::CreateNewItemImpl() {
  auto* task = new CTask();
  CDataStore* store = GetDataStore();
  task->SetCreatedBy(store ? store->GetAuthor() : u"");
  task->SetProperty(u"subject", u"Task", CDataItem::paoDefault);
  return task;
}

void CCatalogTask::AddItemToCollection(CDataItem* item) {
  if (!m_document || !item) return;
  const char16_t* type = item->GetItemType();
  if (!type || std::u16string_view(type) != u"task") return;
  if (auto* task = dynamic_cast<CTask*>(item)) m_document->GetTasks()->Add(task);
}

bool CCatalogTask::Validate(CDataItem* item, const char16_t* key, const char16_t* value, EValidateOption option) {
  if (!CCatalogItem::Validate(item, key, value, option)) return false;
  const std::u16string k = key ? key : u"";
  const std::u16string v = value ? value : u"";
  if (ReadFlagNumber(GetPropertyFlag(k.c_str(), PF_DATAFORMAT, nullptr)) != DATAFORMAT_DATE) {
    if (k != u"subject" || !v.empty()) return true;
    SetValidateError(u"A valid 'subject' is required.");
    return false;
  }
  if (v.empty() || !item) return true;
  const auto order = std::find_if(std::begin(kDateOrders), std::end(kDateOrders),
                                  [&k](const CTaskDateOrder& o) { return k == o.key; });
  if (order == std::end(kDateOrders)) return true;
  const std::u16string stored = item->GetProperty(order->other, CDataItem::paoDefault);
  double mine = 0, theirs = 0;
  // A stored counterpart that reads as no number leaves nothing to compare.
  if (stored.empty() || !groundwork::StrToDouble(v.c_str(), &mine, groundwork::eRawFormat) ||
      !groundwork::StrToDouble(stored.c_str(), &theirs, groundwork::eRawFormat))
    return true;
  const bool inOrder = order->keyIsStart ? mine <= theirs : theirs <= mine;
  if (!inOrder) SetValidateError(CoreString(order->messageId));
  return inOrder;
}

bool CCatalogTask::ListValueSort(const std::pair<std::u16string, std::u16string>& a,
                                 const std::pair<std::u16string, std::u16string>& b) {
  return groundwork::CompareStringPredicate()(a.first, b.first);
}

CListValues CCatalogTask::GetListValuesImpl(const char16_t* key) {
  const std::u16string_view k = key ? key : u"";
  CListValues list;
  if (k == u"priority") {
    for (int i = 0; i < 5; ++i) list.emplace_back(kPriorities[i], groundwork::BaseIntToStr(i + 1, 10));
  } else if (k == u"percentcomplete") {
    for (int tenth = 0; tenth <= 10; ++tenth)
      list.emplace_back(groundwork::BaseIntToStr(tenth * 10, 10) + u"%",
                        groundwork::DoubleToStr(tenth / 10.0, groundwork::eRawFormat));
  } else if (k == u"status") {
    for (int i = 0; i < 5; ++i) list.emplace_back(kStatuses[i], groundwork::BaseIntToStr(-2 - i, 10));
  } else if (k == u"assignedto") {
    list = GetAssigneeList();
  }
  return list;
}

// The team's member names, then every other assignee of a task, sorted.
CListValues CCatalogTask::GetAssigneeList() {
  CListValues list;
  if (!m_document) return list;
  if (CDataStore* store = m_document->GetDataStore())
    if (CCatalogItem* team = store->GetCatalogItemByType(u"teammember")) list = team->GetListValues(u"name");
  CTasks* tasks = m_document->GetTasks();
  for (uint32_t i = 0; CTask* task = tasks->GetAt(i); ++i) {
    const std::pair<std::u16string, std::u16string> entry(task->GetAssignedTo(), std::u16string());
    if (!entry.first.empty() && std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
  }
  // Names that mix numbers and texts may have no consistent order, which std::sort
  // cannot take.
  std::stable_sort(list.begin(), list.end(), &CCatalogTask::ListValueSort);
  return list;
}
