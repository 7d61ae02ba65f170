/*
 * Describes a task to the catalog: its property table, item flags, new tasks, edit checks and the
 * lists an edit can choose from. The constructor passes the table to CreateProperties, and
 * Validate picks its check by the data format of the edited property. GetListValuesImpl builds a
 * list by key; assignees come from the task document and its data store, tools from the project
 * that is the document's parent. Tool entries other than "(None)" are pairs of name and link made
 * by ToolEntry. Only the fixed tool entries are kept between calls, in m_fixedToolList; the other
 * lists are gathered afresh on each call.
 */
#include "core/tasks/CatalogTask.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "core/CoreStrings.h"
#include "core/ballots/ConsensusDocument.h"
#include "core/brainstorm/BrainstormDocument.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/document/RelatedDocument.h"
#include "core/forms/FormDoc.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/metrics/MetricDocument.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "core/slides/SlideDocument.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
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
// The position decides the stored number: GetListValuesImpl gives entry i the value -2 - i, from
// -2 for "Not Started" to -6 for "Deferred". Reordering or inserting a text would change what the
// numbers already stored in tasks mean.
constexpr const char16_t* kStatuses[] = {u"Not Started", u"In Progress", u"Completed", u"Waiting on Someone Else",
                                         u"Deferred"};

// A date that may not lie after (start side) or before (end side) its counterpart.
struct CTaskDateOrder {
  const char16_t* key;
  const char16_t* other;
  // True when the edited date is the start of the pair, so it must be at most the other one; false
  // when it is the end and must be at least the other one.
  bool keyIsStart;
  unsigned int messageId;
};
// Both pairs are listed from each side, because Validate looks a row up by the edited key alone.
// With one row per pair, editing the other date of the pair would go unchecked.
constexpr CTaskDateOrder kDateOrders[] = {
    {u"startdate", u"enddate", true, IDS_START_AFTER_DUE},
    {u"enddate", u"startdate", false, IDS_DUE_BEFORE_START},
    {u"actualstartdate", u"completiondate", true, IDS_ACTUAL_START_AFTER_COMPLETION},
    {u"completiondate", u"actualstartdate", false, IDS_COMPLETION_BEFORE_ACTUAL_START},
};

// The view classes that show the tools a task can link to.
constexpr char16_t kProjectView[] = u"{74B5D7CB-94EA-4011-8869-C88B4BB370C4}";
constexpr char16_t kHomeView[] = u"{7C46CD15-2CBE-4A59-9EC5-1BA30057E2F4}";
constexpr char16_t kTeamView[] = u"{C540E4A7-44F9-428F-8AC7-841FCE56E493}";
constexpr char16_t kTaskView[] = u"{86882F18-8BB3-498E-9632-795BCCE9BB6A}";
constexpr char16_t kProcessView[] = u"{088DCA00-55A8-4CD4-8826-35115ACED762}";
constexpr char16_t kMetricsView[] = u"{004BE396-8C26-456E-BCCA-DECABA2FFEA0}";
constexpr char16_t kFormView[] = u"{19D22C95-7EF1-4ED7-8C7E-769F7C09FEA1}";
constexpr char16_t kFlowView[] = u"{0E8D3697-A6E8-467E-913E-48FA72CCC596}";
constexpr char16_t kBrainstormView[] = u"{EBCA9C0F-534B-4CB0-9058-A436B2256743}";
// Serves two sources: the documents a project holds outside its phases, whatever their class, and
// roadmap documents of the class CRelatedDocument.
constexpr char16_t kRelatedDocumentView[] = u"{3C8AA5C4-F325-4CAD-B3DD-30405971F12F}";
constexpr char16_t kConsensusView[] = u"{117DCE97-5CB2-4563-BC69-ED791D53B530}";
constexpr char16_t kSlideView[] = u"{3DE0DAA4-7EB1-4CE6-9AD6-6FEE326C0FDA}";
constexpr char16_t kCustomDataView[] = u"{FA2834C1-DEDB-4041-BAF4-7D0323C52D48}";
constexpr char16_t kCustomGridView[] = u"{ECB663B4-F84F-4D8E-A0FC-D003E04DDAEE}";

// The view class of a roadmap document, by its class, the first that applies; none for
// the others (value stream maps among them).
const char16_t* RoadmapView(CDocument* document) {
  // The casts are tried in order, so a class derived from another one tested here would have to
  // come before its base. With the empty result the link is the object GUID followed directly by
  // the hint.
  if (dynamic_cast<CFormDocument*>(document)) return kFormView;
  if (dynamic_cast<CFlowDocument*>(document)) return kFlowView;
  if (dynamic_cast<CBrainstormDocument*>(document)) return kBrainstormView;
  if (dynamic_cast<CRelatedDocument*>(document)) return kRelatedDocumentView;
  if (dynamic_cast<CConsensusDocument*>(document)) return kConsensusView;
  if (dynamic_cast<CSlideDocument*>(document)) return kSlideView;
  return u"";
}

// The braces stay on because the parts of a link are joined without separator: they are what marks
// where a GUID ends and the next part begins.
std::u16string ObjectGuidText(const CDocument& object) {
  return groundwork::GUIDToString(object.GetPersistID(), /*withoutBraces=*/false);
}

// The link to a document shown in one view with one hint.
std::pair<std::u16string, std::u16string> ToolEntry(std::u16string name, const CDocument& document,
                                                    std::u16string_view view, std::u16string_view hint) {
  // The view and the hint are copied into the value before returning, so callers may pass a hint
  // that refers to a temporary string.
  std::u16string value = ObjectGuidText(document);
  value.append(view).append(hint);
  return {std::move(name), std::move(value)};
}

}  // namespace

// The document is only pointed to, not owned, so it has to outlive this item.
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

// The task is returned without being added to the document; AddItemToCollection does that as a
// separate step. Without a data store the creator is set to the empty text.
CDataItem* CCatalogTask::CreateNewItemImpl() {
  auto* task = new CTask();
  CDataStore* store = GetDataStore();
  task->SetCreatedBy(store ? store->GetAuthor() : u"");
  // A new task starts with a subject that is not empty, which is also what Validate demands of
  // later edits.
  task->SetProperty(u"subject", u"Task", CDataItem::paoDefault);
  return task;
}

// The item must both report the type "task" and be a CTask. One that fails either test is neither
// added nor destroyed here.
void CCatalogTask::AddItemToCollection(CDataItem* item) {
  if (!m_document || !item) return;
  const char16_t* type = item->GetItemType();
  if (!type || std::u16string_view(type) != u"task") return;
  if (auto* task = dynamic_cast<CTask*>(item)) m_document->GetTasks()->Add(task);
}

bool CCatalogTask::Validate(CDataItem* item, const char16_t* key, const char16_t* value, EValidateOption option) {
  // The general checks of the base class come first; when they refuse the edit, the rules below
  // are not reached and set no message of their own.
  if (!CCatalogItem::Validate(item, key, value, option)) return false;
  const std::u16string k = key ? key : u"";
  const std::u16string v = value ? value : u"";
  // The property's data format, not a list of keys, separates the dates from the rest. Among the
  // others only an empty "subject" is refused.
  if (ReadFlagNumber(GetPropertyFlag(k.c_str(), PF_DATAFORMAT, nullptr)) != DATAFORMAT_DATE) {
    if (k != u"subject" || !v.empty()) return true;
    SetValidateError(u"A valid 'subject' is required.");
    return false;
  }
  // Clearing a date is accepted whatever its counterpart holds, and without an item there is no
  // counterpart to read.
  if (v.empty() || !item) return true;
  const auto order = std::find_if(std::begin(kDateOrders), std::end(kDateOrders),
                                  [&k](const CTaskDateOrder& o) { return k == o.key; });
  // A date without a row, such as "created", has no order to keep.
  if (order == std::end(kDateOrders)) return true;
  // Only the counterpart is read from the item; the edited date is taken from the value passed in,
  // since the item may still hold the old one.
  const std::u16string stored = item->GetProperty(order->other, CDataItem::paoDefault);
  double mine = 0, theirs = 0;
  // A stored counterpart that reads as no number leaves nothing to compare.
  if (stored.empty() || !groundwork::StrToDouble(v.c_str(), &mine, groundwork::eRawFormat) ||
      !groundwork::StrToDouble(stored.c_str(), &theirs, groundwork::eRawFormat))
    return true;
  // Equal dates are in order. For "startdate" with 45300.5 against a stored "enddate" of 45300,
  // the test 45300.5 <= 45300 fails and the message IDS_START_AFTER_DUE is set; 45300 against
  // 45300 passes.
  const bool inOrder = order->keyIsStart ? mine <= theirs : theirs <= mine;
  if (!inOrder) SetValidateError(CoreString(order->messageId));
  return inOrder;
}

// Only the names are compared. Entries with equal names and different values count as equivalent,
// and the stable sort in GetAssigneeList keeps them in the order they were gathered.
bool CCatalogTask::ListValueSort(const std::pair<std::u16string, std::u16string>& a,
                                 const std::pair<std::u16string, std::u16string>& b) {
  return groundwork::CompareStringPredicate()(a.first, b.first);
}

// A null key is treated as the empty one, and a key without a list of its own gives an empty list.
CListValues CCatalogTask::GetListValuesImpl(const char16_t* key) {
  const std::u16string_view k = key ? key : u"";
  CListValues list;
  if (k == u"priority") {
    // Stored priorities count from 1, so "Highest" is 1 and "Lowest" is 5.
    for (int i = 0; i < 5; ++i) list.emplace_back(kPriorities[i], groundwork::BaseIntToStr(i + 1, 10));
  } else if (k == u"percentcomplete") {
    // Eleven entries, from "0%" to "100%", whose values are fractions: tenth 3 gives the name
    // "30%" and the value 0.3. Dividing by 10.0 matters, as an integer division would give 0 for
    // each step below the last.
    for (int tenth = 0; tenth <= 10; ++tenth)
      list.emplace_back(groundwork::BaseIntToStr(tenth * 10, 10) + u"%",
                        groundwork::DoubleToStr(tenth / 10.0, groundwork::eRawFormat));
  } else if (k == u"status") {
    for (int i = 0; i < 5; ++i) list.emplace_back(kStatuses[i], groundwork::BaseIntToStr(-2 - i, 10));
  } else if (k == u"assignedto") {
    list = GetAssigneeList();
  } else if (k == u"tool") {
    list = GetToolList();
  }
  return list;
}

// Null without a task document, and also when its parent is not a project; the tool list functions
// rely on this single test for both cases.
CProjectDocument* CCatalogTask::FindProject() const {
  return m_document ? dynamic_cast<CProjectDocument*>(m_document->GetParent()) : nullptr;
}

// The fixed entries, the documents the project holds outside its phases (shown as related
// documents), the user's data categories, then the roadmap; neither sorted nor made
// distinct.
CListValues CCatalogTask::GetToolList() {
  CProjectDocument* project = FindProject();
  if (!project) return {};
  // Fills m_fixedToolList if it is still empty. The list is then copied, so that the entries
  // appended below do not pile up in the kept one from call to call.
  CreateFixedToolListValues();
  CListValues list = m_fixedToolList;
  if (CProjectDocuments* documents = project->GetProjectDocs())
    for (uint32_t i = 0; i < static_cast<uint32_t>(documents->GetCount()); ++i)
      if (CDocument* document = documents->GetAt(i))
        list.push_back(ToolEntry(document->GetName(), *document, kRelatedDocumentView, document->GetName()));
  // The braced list is evaluated from left to right, which puts the data categories before the
  // roadmap. Each part is a copy, so its strings can be moved out.
  for (CListValues part : {GetCustomDataListValues(), GetRoadmapToolListValues()})
    list.insert(list.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
  return list;
}

void CCatalogTask::CreateFixedToolListValues() {
  // An empty list means not built yet. Once built it holds at least "(None)", so the test cannot
  // mistake a finished list for a missing one.
  if (!m_fixedToolList.empty()) return;
  CProjectDocument* project = FindProject();
  // Past this point m_document is not null either, because FindProject gives null without it; the
  // tasks entry below dereferences it.
  if (!project) return;
  // The project creates its team, data and metric documents with itself and keeps them.
  const std::u16string today = CoreString(IDS_PROJECT_TODAY);
  // This text, like the others used for both name and hint, ends up inside the stored link, so
  // changing it also changes the link's value. Project data and financial data share object and
  // view and differ only by their literal hints.
  const std::u16string team = CoreString(IDS_TEAM_MEMBERS);
  const std::u16string tasks = CoreString(IDS_TASKS);
  const std::u16string processData = CoreString(IDS_PROCESS_MAP_DATA);
  const std::u16string metrics = CoreString(IDS_Y_METRICS);
  m_fixedToolList = {
      {u"(None)", kNullGuidText},
      ToolEntry(CoreString(IDS_PROJECT_DATA), *project, kProjectView, u"project"),
      ToolEntry(today, *project, kHomeView, today),
      ToolEntry(team, *project->GetTeamDoc(), kTeamView, team),
      ToolEntry(tasks, *m_document, kTaskView, tasks),
      ToolEntry(CoreString(IDS_FINANCIAL_DATA), *project, kProjectView, u"financial"),
      ToolEntry(processData, *project->GetDataDoc(), kProcessView, processData),
      ToolEntry(metrics, *project->GetMetricDoc(), kMetricsView, metrics),
  };
}

CListValues CCatalogTask::GetRoadmapToolListValues() {
  CListValues list;
  CProjectDocument* project = FindProject();
  // Without a project or its phases the loop does not run and the list stays empty; phases without
  // documents and null documents are passed over in the same way.
  CPhases* phases = project ? project->GetPhases() : nullptr;
  for (uint32_t p = 0; phases && p < static_cast<uint32_t>(phases->GetCount()); ++p) {
    CPhase* phase = phases->GetAt(p);
    CPhaseDocuments* documents = phase ? phase->GetDocs() : nullptr;
    for (uint32_t d = 0; documents && d < static_cast<uint32_t>(documents->GetCount()); ++d)
      if (CDocument* document = documents->GetAt(d))
        list.push_back(ToolEntry(document->GetName(), *document, RoadmapView(document), document->GetName()));
  }
  return list;
}

CListValues CCatalogTask::GetCustomDataListValues() {
  CListValues list;
  CProjectDocument* project = FindProject();
  CDataDocument* data = project ? project->GetDataDoc() : nullptr;
  CCustomCatalogItems* categories = data ? data->GetCustomCatalogItems() : nullptr;
  if (!categories) return list;
  for (uint32_t i = 0; i < static_cast<uint32_t>(categories->GetCount()); ++i) {
    CCustomCatalogItem* category = categories->GetAt(i);
    // Built-in catalogs are left out, so only the categories added by the user become tools.
    if (!category || category->IsBuiltInCatalog()) continue;
    const std::u16string collection = category->GetItemFlag(IF_COLLECTIONTYPE);
    // The collection type comes as text and is turned back into a number to choose the view: the
    // data view for a single item, the grid view for anything else. The links carry the same data
    // document GUID, so the type key in the hint tells the categories apart.
    const bool single = groundwork::BaseStrToInt(collection.c_str(), 0) == COLLECTIONTYPE_SINGLE;
    list.push_back(ToolEntry(category->GetItemFlag(IF_UINAME), *data, single ? kCustomDataView : kCustomGridView,
                             category->GetItemFlag(IF_TYPE)));
  }
  return list;
}

// The team's member names, then every other assignee of a task, sorted.
CListValues CCatalogTask::GetAssigneeList() {
  CListValues list;
  if (!m_document) return list;
  // Both the store and the "teammember" catalog may be absent; the list then starts empty and
  // holds only the assignees found in the tasks.
  if (CDataStore* store = m_document->GetDataStore())
    if (CCatalogItem* team = store->GetCatalogItemByType(u"teammember")) list = team->GetListValues(u"name");
  // Each assignee once, unless the list has the pair already: a set of the pairs listed so
  // far, in first-seen order. Repeated names of the members' list stay repeated.
  struct PairHash {
    // The standard library has no hash for pairs. Name and value both enter it, matching the pair
    // equality that the set uses.
    std::size_t operator()(const std::pair<std::u16string, std::u16string>& p) const {
      const std::hash<std::u16string> hash;
      return hash(p.first) * 31 + hash(p.second);
    }
  };
  // Seeded with the members, so a task's assignee is skipped when the same pair is there. Name and
  // value are compared together, and an assignee's value is empty: a member listed as "Ann" with
  // an empty value suppresses the assignee "Ann", one with another value does not.
  std::unordered_set<std::pair<std::u16string, std::u16string>, PairHash> listed(list.begin(), list.end());
  CTasks* tasks = m_document->GetTasks();
  for (uint32_t i = 0; CTask* task = tasks->GetAt(i); ++i) {
    std::pair<std::u16string, std::u16string> entry(task->GetAssignedTo(), std::u16string());
    // The set takes a copy of the entry, which leaves the original free to be moved into the list.
    // Tasks assigned to nobody add nothing.
    if (!entry.first.empty() && listed.insert(entry).second) list.push_back(std::move(entry));
  }
  // Names that mix numbers and texts may have no consistent order, which std::sort
  // cannot take.
  std::stable_sort(list.begin(), list.end(), &CCatalogTask::ListValueSort);
  return list;
}
