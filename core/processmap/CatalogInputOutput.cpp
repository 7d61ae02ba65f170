/*
 * Builds the catalogs of X and Y variables from one template, which differs between them by item
 * class, names and property rows. A new variable passes through AddItemToCollection, which finds
 * it an acceptable name and then puts it into the document's matching collection. Naming and
 * editing share one set of rules: Validate asks the base, then CheckVariable, which looks for
 * namesakes through the store's name index. The store is fetched from the document at each use and
 * may be null, so the helpers allow for that.
 */
#include "core/processmap/CatalogInputOutput.h"

#include <string_view>

#include "core/catalog/CatalogProperty.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "core/processmap/ActivityLookups.h"
#include "core/processmap/ProcessVariables.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"

namespace {

// This is the default of "activity". It has the same braced form as the value of the unmapped list
// entry, so a new variable starts out matching that entry.
const std::u16string& NullGuidText() {
  static const std::u16string text = groundwork::GUIDToString(GUID_NULL, /*withoutBraces=*/false);
  return text;
}

// clang-format off
constexpr CCatalogPropertyRow kInputRows[] = {
    {u"type", u"Type", u"Type", DATAFORMAT_INT, CONTROLTYPE_LIST, u"", u"", u"", u"", u"0"},
    {u"datatype", u"Data Type", u"Data Type", DATAFORMAT_INT, CONTROLTYPE_LIST, u"", u"", u"", u"", u"0"},
    {u"optimal", u"Optimal Setting", u"Optimal Setting", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"lowerlimit", u"Lower Limit", u"Lower Limit", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"target", u"Target", u"Target", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"upperlimit", u"Upper Limit", u"Upper Limit", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"status", u"Status", u"Status", DATAFORMAT_INT, CONTROLTYPE_LIST, u"", u"", u"", u"", u"1"},
    {u"statuscomments", u"Status Comments", u"Status Comments", DATAFORMAT_STRING, CONTROLTYPE_MEMO, u"", u"", u"", u"", u""},
    {u"analysis", u"Analysis", u"Analysis", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"results", u"Results", u"Results", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"statusdate", u"Status Date", u"Status Date", DATAFORMAT_DATE, CONTROLTYPE_DATE, u"", u"", u"", u"", u""},
    {u"units", u"Units", u"Units", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"comments", u"Comments", u"Comments", DATAFORMAT_STRING, CONTROLTYPE_MEMO, u"", u"", u"", u"", u""},
};

// The last column is the default. For "datatype" it is "0", the blank list entry; the "status" row
// of the X variables uses "1" instead, because their status list has no blank entry.
constexpr CCatalogPropertyRow kOutputRows[] = {
    {u"datatype", u"Data Type", u"Data Type", DATAFORMAT_INT, CONTROLTYPE_LIST, u"", u"", u"", u"", u"0"},
    {u"units", u"Units", u"Units", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"lowerlimit", u"Lower Limit", u"Lower Limit", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"target", u"Target", u"Target", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"upperlimit", u"Upper Limit", u"Upper Limit", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u""},
    {u"comments", u"Comments", u"Comments", DATAFORMAT_STRING, CONTROLTYPE_MEMO, u"", u"", u"", u"", u""},
};
// clang-format on

CDataStore* StoreOf(CDataDocument* document) { return document ? document->GetDataStore() : nullptr; }

// The entry "Unmapped Variable", then each activity of the store by its path; nothing
// without a store.
CListValues MakeActivityList(CDataStore* store) {
  // The qualified call reaches the function of ActivityLookups.h that fills pairs of texts, not
  // this function of the same name.
  CListValues list;
  ::MakeActivityList(store, list);
  return list;
}

CDataItem* ActivityOf(CDataItem* variable, CDataStore* store) { return GetActivityFromVariable(variable, store); }

// Whether another variable of the item's type in the activity (null: unmapped, which
// also takes variables naming an activity the store does not hold) bears the name. The
// store's name index gives the few namesakes under each activity GUID.
bool HasNamesake(CDataStore* store, CDataItem* item, const char16_t* name, CDataItem* activity) {
  const char16_t* type = item->GetItemType();
  // The item itself is skipped, otherwise a variable already in the store would be refused the
  // name it bears now.
  const auto otherIn = [&](const GUID& id) {
    for (CDataItem* other : store->FindDataItemsByName(type, id, name))
      if (other != item) return true;
    return false;
  };
  if (activity) return otherIn(activity->GetGUID());
  // Unmapped variables can be filed under several GUIDs, so each GUID that has this name is
  // tested. If one variable has the null GUID and another names an activity that is gone from the
  // store, the two still clash when their names are equal.
  for (const GUID& id : store->GetActivitiesOfName(type, name))
    if ((id == GUID_NULL || !GetDataItemFromGUID(id, u"activity", store)) && otherIn(id)) return true;
  return false;
}

// The refusal of a variable's name or activity by the name rules; empty when accepted.
std::u16string CheckVariable(CCatalogItem& catalog, CDataStore* store, CDataItem* item, std::u16string_view key,
                             const char16_t* value, CCatalogItem::EValidateOption option) {
  if (!item || (key != u"name" && key != u"activity")) return {};
  // The check is on the name and activity as they would be after the change: a new name is paired
  // with the item's present activity, and a new activity with its present name.
  std::u16string name;
  CDataItem* activity = nullptr;
  if (key == u"name") {
    name = groundwork::ToLower(value);
    if (store) activity = ActivityOf(item, store);
  } else {
    name = groundwork::ToLower(item->GetProperty(u"name").c_str());
    // The value may be a list position or GUID text. Without voListValue an integer is taken as a
    // position and translated through the activity list, where the first entry is the unmapped
    // one; text that is no integer goes on unchanged.
    std::u16string text = value;
    if (!(option & CCatalogItem::voListValue) && groundwork::IsInteger(text.c_str(), groundwork::eRawFormat))
      text = catalog.ListIndexToValue(u"activity", groundwork::BaseStrToInt(text.c_str(), 0));
    if (store) activity = GetDataItemFromGUID(groundwork::StringToGUID(text.c_str()), u"activity", store);
  }
  // Trimming serves this test alone; the search for namesakes uses the name with its outer spaces.
  // The test stands before the store check so that blank names are refused without a store too.
  if (groundwork::Trim(name.c_str()).empty()) return u"Name is required.";
  if (!store) return {};
  if (HasNamesake(store, item, name.c_str(), activity))
    return u"This 'Name' already exists in the activity.  Please enter a different 'Name'";
  return {};
}

// Keeps an acceptable own name, else gives the first free "<type><n>". Among k variables
// of the type one of the first k + 1 candidates is free, which bounds the search.
void NameNewVariable(CCatalogItem& catalog, CDataStore* store, CDataItem* item) {
  const std::u16string type = item->GetItemType();
  // The count covers store items of every type, so it is at least k. The 2 adds one pass for the
  // last candidate needed and one to confirm it. If the base refuses every candidate for a reason
  // of its own, the loop still ends and the item keeps its name.
  const int limit = (store ? store->GetDataItems()->GetCount() : 0) + 2;
  for (int n = 1; n <= limit; ++n) {
    // This also ends the search after a candidate was set. If "xvariable1" is taken and the item
    // has no name, pass 1 finds nothing, pass 2 sets "xvariable2", and pass 3 accepts it here and
    // returns.
    if (catalog.Validate(item, u"name", item->GetProperty(u"name").c_str(), CCatalogItem::voListIndex)) return;
    const std::u16string candidate = type + groundwork::BaseIntToStr(n, 10);
    if (catalog.Validate(item, u"name", candidate.c_str(), CCatalogItem::voListIndex))
      item->SetProperty(u"name", candidate.c_str());
  }
}

// The unnamed second parameter is there for its type: it lets the template pick the right
// collection at compile time. The document must not be null.
CProcessInputs* CollectionOf(CDataDocument* document, CProcessInput*) { return document->GetProcessInputs(); }
CProcessOutputs* CollectionOf(CDataDocument* document, CProcessOutput*) { return document->GetProcessOutputs(); }

// Lets string views and strings be built from texts that may be null.
const char16_t* OrEmpty(const char16_t* text) { return text ? text : u""; }

}  // namespace

// ---- CVariableCatalog ----

template <class Variable>
CVariableCatalog<Variable>::CVariableCatalog(CDataDocument* document, CNames names, const CCatalogPropertyRow* rows,
                                             std::size_t count)
    : m_document(document), m_names(names) {
  // This property is created apart from the rows because its default is made at run time, while
  // the row tables are compile-time constants.
  CreateProperty(u"activity", u"Process Map - Activity", u"Process Map - Activity", DATAFORMAT_GUID, CONTROLTYPE_LIST,
                 u"", u"", u"", u"", NullGuidText().c_str());
  CreateProperty(u"name", u"Name", u"Name", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
  for (const CCatalogPropertyRow* r = rows; r != rows + count; ++r)
    CreateProperty(r->name, r->uiName, r->longName, r->dataFormat, r->controlType, r->min, r->max, r->type, r->readOnly,
                   r->defaultValue);
}

// The answers differ between the two catalogs just in the names given to the constructor. Create
// and delete answer "1", where the activity catalog answers "0".
template <class Variable>
std::u16string CVariableCatalog<Variable>::GetItemFlag(int flag) const {
  switch (flag) {
    case IF_TYPE: return m_names.type;
    case IF_COLLECTIONTYPE: return u"1";
    case IF_UINAME: return m_names.uiName;
    case IF_UINAMEPLURAL: return m_names.uiNamePlural;
    case IF_CANCREATE:
    case IF_CANDELETE: return u"1";
    default: return {};
  }
}

template <class Variable>
void CVariableCatalog<Variable>::AddItemToCollection(CDataItem* item) {
  if (!m_document || !item) return;
  if (std::u16string_view(OrEmpty(item->GetItemType())) != m_names.type) return;
  // Naming comes before adding, so the variable enters the collection with its final name. The
  // type text was compared above; the cast below also requires the matching class before anything
  // is added.
  NameNewVariable(*this, StoreOf(m_document), item);
  if (auto* variable = dynamic_cast<Variable*>(item)) CollectionOf(m_document, variable)->Add(variable);
}

template <class Variable>
bool CVariableCatalog<Variable>::Validate(CDataItem* item, const char16_t* key, const char16_t* value,
                                          EValidateOption option) {
  if (!CCatalogItem::Validate(item, key, value, option)) return false;
  // An empty refusal means accepted. When the base refuses, this line is not reached and the
  // base's own error stands.
  const std::u16string refusal = CheckVariable(*this, StoreOf(m_document), item, OrEmpty(key), OrEmpty(value), option);
  if (refusal.empty()) return true;
  SetValidateError(refusal);
  return false;
}

// Neither names the new variable nor adds it to the collection; AddItemToCollection does both.
template <class Variable>
CDataItem* CVariableCatalog<Variable>::CreateNewItemImpl() {
  return new Variable();
}

template <class Variable>
CListValues CVariableCatalog<Variable>::GetListValuesImpl(const char16_t* key) {
  const std::u16string_view k = OrEmpty(key);
  // The list is built anew on each call, so it follows activities that are added, removed or
  // renamed.
  if (k == u"activity") return MakeActivityList(StoreOf(m_document));
  if (k == u"datatype") return {{u"", u"0"}, {u"Continuous", u"1"}, {u"Attribute", u"2"}};
  return {};
}

// The template's members are defined in this source file, so other sources can link to them just
// for the classes instantiated here. Another variable class would need a line here and its own
// CollectionOf overload.
template class CVariableCatalog<CProcessInput>;
template class CVariableCatalog<CProcessOutput>;

// ---- CCatalogInput, CCatalogOutput ----

CCatalogInput::CCatalogInput(CDataDocument* document)
    : CVariableCatalog(document, {u"xvariable", u"X Variable", u"X Variables"}, kInputRows, std::size(kInputRows)) {}

CListValues CCatalogInput::GetListValuesImpl(const char16_t* key) {
  const std::u16string_view k = OrEmpty(key);
  if (k == u"type") return {{u"", u"0"}, {u"Controllable", u"1"}, {u"SOP", u"2"}, {u"Noise", u"3"}};
  // Positions and values differ in this list: position 0 is "Critical" with the value "1". In the
  // "type" list above, the two are equal.
  if (k == u"status") return {{u"Critical", u"1"}, {u"Potential", u"2"}, {u"Eliminated", u"3"}};
  return CVariableCatalog::GetListValuesImpl(key);
}

// Y variables add no lists of their own, so "type" and "status" give an empty list here.
CCatalogOutput::CCatalogOutput(CDataDocument* document)
    : CVariableCatalog(document, {u"yvariable", u"Y Variable", u"Y Variables"}, kOutputRows, std::size(kOutputRows)) {}
