/*
 * Resolves the activity that a variable names and, the other way round, whether an activity has a
 * variable, by comparing GUIDs parsed from the variables' property text. Both directions read the
 * link through ActivityIdOf and turn away the null GUID before they search the store. The two list
 * builders append to the caller's list, with the unmapped entry ahead of the activities.
 */
#include "core/processmap/ActivityLookups.h"

#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataItemsOfType.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "groundwork/EncodingUtil.h"

namespace {

constexpr const char16_t* kActivityType = u"activity";
constexpr const char16_t* kUnmapped = u"Unmapped Variable";

// A null item type counts as empty text, because a string view must not be built from a null
// pointer.
bool SameType(CDataItem* item, const char16_t* type) {
  const char16_t* itemType = item->GetItemType();
  return std::u16string_view(itemType ? itemType : u"") == type;
}

bool IsVariable(CDataItem* item) { return SameType(item, u"xvariable") || SameType(item, u"yvariable"); }

GUID ActivityIdOf(CDataItem* variable) {
  return groundwork::StringToGUID(variable->GetProperty(u"activity", CDataItem::paoListValue).c_str());
}

}  // namespace

CDataItem* GetActivityFromVariable(CDataItem* variable, CDataStore* store) {
  if (!variable || !IsVariable(variable)) return nullptr;
  const GUID id = ActivityIdOf(variable);
  if (id == GUID_NULL) return nullptr;
  return GetDataItemFromGUID(id, kActivityType, store);
}

bool DoesActivityContainVariable(CDataItem* activity, CDataStore* store) {
  if (!activity || !store || !SameType(activity, kActivityType)) return false;
  const GUID id = activity->GetGUID();
  // An unmapped variable also yields the null GUID, so without this test it would count as
  // belonging to an activity whose own GUID is null.
  if (id == GUID_NULL) return false;
  CDataItems* items = store->GetDataItems();
  if (!items) return false;
  // The scan stops at the first match; an activity without variables costs a full pass that parses
  // the GUID text of each variable.
  const uint32_t count = static_cast<uint32_t>(items->GetCount());
  for (uint32_t i = 0; i < count; ++i) {
    CDataItem* item = items->GetAt(i);
    if (item && IsVariable(item) && ActivityIdOf(item) == id) return true;
  }
  return false;
}

void MakeActivityList(CDataStore* store, std::vector<std::pair<std::u16string, std::u16string>>& list) {
  if (!store) return;
  const std::vector<CDataItem*> activities = GetDataItemsOfType(store, kActivityType);
  list.emplace_back(kUnmapped, groundwork::GUIDToString(GUID_NULL, /*withoutBraces=*/false));
  for (CDataItem* activity : activities)
    list.emplace_back(activity->GetProperty(u"path"),
                      groundwork::GUIDToString(activity->GetGUID(), /*withoutBraces=*/false));
}

void MakeActivityList(CDataStore* store, std::vector<std::pair<std::u16string, CDataItem*>>& list) {
  if (!store) return;
  list.emplace_back(kUnmapped, nullptr);
  for (CDataItem* activity : GetDataItemsOfType(store, kActivityType))
    list.emplace_back(activity->GetProperty(u"path"), activity);
}
