/*
 * Describes the properties of projects and tools for the catalog and checks values before they are
 * accepted. One class serves both: the type text given to the constructor selects the property
 * rows, the flags, the length of the status list and the name rules. The row tables also steer
 * validation, because Validate looks up a property's data format to decide whether the date-order
 * check applies. The checks in this class report a failure by setting an error text and returning
 * false.
 */
#include "core/project/CatalogProject.h"

#include <string_view>

#include "core/CoreStrings.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/NumberUtil.h"

namespace {

constexpr char16_t kRO[] = u"1";

// Rows 2 to 4 are a tool's only.
// clang-format off
constexpr CCatalogPropertyRow kNameRow = {u"name", u"Name", u"Name", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""};
// Inserted between the name row and the common rows, giving a tool 17 properties against 14 for a
// project.
constexpr CCatalogPropertyRow kToolRows[] = {
    {u"type", u"Type", u"Type", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", kRO, u""},
    {u"phase", u"Phase", u"Phase", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", kRO, u""},
    {u"displayorder", u"Display Order", u"Display Order", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", kRO, u""},
};
// A row with CONTROLTYPE_LIST gets its choices from GetListValuesImpl, so a new one needs a branch
// there. A row with DATAFORMAT_DATE is sent to the date-order check, but is only compared when
// kDateRules names its key; "created" has no rule and passes.
constexpr CCatalogPropertyRow kCommonRows[] = {
    {u"assignedto", u"Assigned To", u"Assigned To", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"startdate", u"Planned Start Date", u"Planned Start Date", DATAFORMAT_DATE, CONTROLTYPE_DATE, u"", u"", u"", u"", u""},
    {u"enddate", u"Due Date", u"Due Date", DATAFORMAT_DATE, CONTROLTYPE_DATE, u"", u"", u"", u"", u""},
    {u"actualstartdate", u"Actual Start Date", u"Actual Start Date", DATAFORMAT_DATE, CONTROLTYPE_DATE, u"", u"", u"", u"", u""},
    {u"completiondate", u"Completion Date", u"Completion Date", DATAFORMAT_DATE, CONTROLTYPE_DATE, u"", u"", u"", u"", u""},
    {u"percentcomplete", u"% Complete", u"Percent Complete", DATAFORMAT_FLOAT, CONTROLTYPE_LIST, u"", u"", u"", u"", u""},
    {u"status", u"Status", u"Status", DATAFORMAT_INT, CONTROLTYPE_LIST, u"", u"", u"", u"", u""},
    {u"description", u"Description", u"Description", DATAFORMAT_STRING, CONTROLTYPE_MEMO, u"", u"", u"", u"", u""},
    {u"comments", u"Comments", u"Comments", DATAFORMAT_STRING, CONTROLTYPE_MEMO, u"", u"", u"", u"", u""},
    {u"category", u"Category", u"Category", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"keywords", u"Keywords", u"Keywords", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"createdby", u"Created By", u"Created By", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", kRO, u""},
    {u"created", u"Created", u"Created", DATAFORMAT_DATE, CONTROLTYPE_DATE, u"", u"", u"", kRO, u""},
};
// clang-format on

struct CStatusEntry {
  // Order matters in the table below: tools receive a prefix of it, so a status inserted among the
  // first five changes what tools offer and requires kToolStatusCount to be adjusted.
  const char16_t* name;
  int code;
};
// The first five serve tools and projects, the rest projects only.
constexpr CStatusEntry kStatuses[] = {
    {u"Not Started", -2}, {u"In Progress", -3}, {u"Completed", -4}, {u"Waiting on Someone Else", -5},
    {u"Deferred", -6},    {u"Proposed", -7},    {u"Define", -8},    {u"Measure", -9},
    {u"Analyze", -10},    {u"Improve", -11},    {u"Control", -12},  {u"Rejected", -13},
    {u"Approved", -14},   {u"Closed", -15}};
constexpr std::size_t kToolStatusCount = 5;

// Each pair of dates appears twice, once for either side being edited, so the message fits the
// field the user is changing.
struct CDateRule {
  const char16_t* key;
  const char16_t* counterpart;
  unsigned int messageId;
  bool valueIsStart;  // the value is the start side, the counterpart the end side
};
constexpr CDateRule kDateRules[] = {
    {u"startdate", u"enddate", IDS_START_AFTER_DUE, true},
    {u"enddate", u"startdate", IDS_DUE_BEFORE_START, false},
    {u"actualstartdate", u"completiondate", IDS_ACTUAL_START_AFTER_COMPLETION, true},
    {u"completiondate", u"actualstartdate", IDS_COMPLETION_BEFORE_ACTUAL_START, false},
};

}  // namespace

// The type must be set before the rows are created, since it decides whether the tool rows are
// added. A null type becomes empty text and gets the same rows as a project.
CCatalogProject::CCatalogProject(const char16_t* type) : m_type(type ? type : u"") {
  CreateProperties({kNameRow});
  if (m_type == u"tool") CreateProperties(kToolRows);
  CreateProperties(kCommonRows);
}

CCatalogProject::~CCatalogProject() = default;

std::u16string CCatalogProject::GetItemFlag(int flag) const {
  const bool tool = m_type == u"tool";
  // Any type other than these two answers every flag with empty text.
  if (!tool && m_type != u"project") return {};
  switch (flag) {
    case IF_TYPE: return m_type;
    case IF_COLLECTIONTYPE:
      return groundwork::BaseIntToStr(tool ? COLLECTIONTYPE_COLLECTION : COLLECTIONTYPE_SINGLE, 10);
    case IF_UINAME: return tool ? u"Tool" : u"Project";
    case IF_UINAMEPLURAL: return tool ? u"Tools" : u"Projects";
    case IF_CANCREATE:
    case IF_CANDELETE: return tool ? u"0" : u"";
    default: return {};
  }
}

// Each entry pairs the shown text with the stored value. Percentages are stored as fractions:
// tenth 3 gives "30%" with the raw text of 0.3, and the list runs from 0% to 100% in 11 steps.
// Other keys get an empty list.
CListValues CCatalogProject::GetListValuesImpl(const char16_t* key) {
  const std::u16string_view k = key ? key : u"";
  CListValues list;
  if (k == u"percentcomplete") {
    for (int tenth = 0; tenth <= 10; ++tenth)
      list.emplace_back(groundwork::BaseIntToStr(tenth * 10, 10) + u"%",
                        groundwork::DoubleToStr(tenth / 10.0, groundwork::eRawFormat));
  } else if (k == u"status") {
    const std::size_t count = m_type == u"project" ? std::size(kStatuses) : kToolStatusCount;
    for (std::size_t i = 0; i < count; ++i)
      list.emplace_back(kStatuses[i].name, groundwork::BaseIntToStr(kStatuses[i].code, 10));
  }
  return list;
}

// The base class check comes first and its refusal is final. Date properties then leave through
// the order check, and of the rest just "name" has a further rule.
bool CCatalogProject::Validate(CDataItem* item, const char16_t* key, const char16_t* value, EValidateOption option) {
  if (!CCatalogItem::Validate(item, key, value, option)) return false;
  const std::u16string k = key ? key : u"";
  if (ReadFlagNumber(GetPropertyFlag(k.c_str(), PF_DATAFORMAT, nullptr)) == DATAFORMAT_DATE)
    return ValidateDateOrder(item, k, value ? value : u"");
  if (k != u"name") return true;
  return ValidateName(item, value ? value : u"");
}

bool CCatalogProject::ValidateDateOrder(CDataItem* item, const std::u16string& key, const char16_t* value) {
  // Clearing a date is allowed whatever the other side holds.
  if (!*value) return true;
  for (const CDateRule& rule : kDateRules) {
    if (key != rule.key) continue;
    // Without an item there is no counterpart to compare with.
    if (!item) return true;
    // The new value is compared with what the item holds now, so moving both dates depends on
    // order. With start 100 and due 110, moving to 120 and 130 must set the due date first; start
    // 120 against due 110 is refused.
    const std::u16string counterpart = item->GetProperty(rule.counterpart, CDataItem::paoDefault);
    if (counterpart.empty()) return true;
    double own = 0, other = 0;
    // A counterpart that is no number cannot be out of order.
    if (!groundwork::StrToDouble(value, &own, groundwork::eRawFormat) ||
        !groundwork::StrToDouble(counterpart.c_str(), &other, groundwork::eRawFormat))
      return true;
    // Puts both cases into one comparison. Editing "enddate" to 100 while "startdate" is 105 gives
    // start 105 and end 100, which fails; equal dates pass.
    const double start = rule.valueIsStart ? own : other;
    const double end = rule.valueIsStart ? other : own;
    if (start <= end) return true;
    SetValidateError(CoreString(rule.messageId));
    return false;
  }
  return true;
}

// Projects just need some text, while a tool's name must also differ from that of every other tool
// in the data store. Other types have no name rule.
bool CCatalogProject::ValidateName(CDataItem* item, const char16_t* value) {
  if (m_type == u"project") {
    if (*value) return true;
    SetValidateError(u"Project name cannot be blank.");
    return false;
  }
  if (m_type != u"tool") return true;
  if (!*value) {
    SetValidateError(u"Tool name cannot be blank.");
    return false;
  }
  CDataStore* store = GetDataStore();
  // Without a store there are no tools to compare with, so the name is accepted.
  if (!store) return true;
  // Declared before the iterator, which is given its address, so that it is destroyed after it.
  CDataTypeFilter filter(u"tool");
  CObjectIterator<CDataItem, CDataItems, CDataTypeFilter> tools(store->GetDataItems(), &filter);
  for (CDataItem* tool = tools.First(); tool; tool = tools.Next()) {
    // The item under validation is skipped, or keeping its own name would count as a duplicate.
    // With a null item nothing is skipped.
    if (tool == item) continue;
    // An exact comparison: names that differ in case or spacing count as different.
    if (tool->GetProperty(u"name", CDataItem::paoDefault) == value) {
      SetValidateError(u"Tool cannot have duplicate name.");
      return false;
    }
  }
  return true;
}
