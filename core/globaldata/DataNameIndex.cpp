/*
 * Files items in a two-level table, first by type and lowered name, then by activity, and keeps
 * beside it the keys each item was filed under. Enter reads an item's present keys and moves it
 * only when they differ, while Leave finds its place through the kept keys. Both maps change
 * together, so an item stands in the table exactly when it has kept keys. The lookups return
 * copies and compare the name as given, so callers lower it first.
 */
#include "core/globaldata/DataNameIndex.h"

#include <algorithm>

#include "core/globaldata/DataItem.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"

std::u16string CDataNameIndex::NameKeyOf(CDataItem& item) {
  return groundwork::ToLower(item.GetProperty(u"name").c_str());
}

GUID CDataNameIndex::ActivityKeyOf(CDataItem& item) {
  return groundwork::StringToGUID(item.GetProperty(u"activity", CDataItem::paoListValue).c_str());
}

// The NUL keeps the parts apart: type "ab" with name "c" and type "a" with name "bc" would
// otherwise share the key "abc".
std::u16string CDataNameIndex::TypeAndName(std::u16string_view type, std::u16string_view name) {
  std::u16string key(type);
  key += u'\0';
  key += name;
  return key;
}

void CDataNameIndex::Enter(CDataItem& item) {
  const char16_t* type = item.GetItemType();
  const std::u16string_view typeText = type ? type : u"";
  if (!IndexesType(typeText)) {
    Leave(&item);  // given another type
    return;
  }
  CKeys now{TypeAndName(typeText, NameKeyOf(item)), ActivityKeyOf(item)};
  if (const auto kept = m_keys.find(&item); kept != m_keys.end()) {
    if (kept->second.typeAndName == now.typeAndName && kept->second.activity == now.activity) return;
    Leave(&item);
  }
  m_byName[now.typeAndName][now.activity].push_back(&item);
  // The keys are moved away only now, since the line above still reads them.
  m_keys.emplace(&item, std::move(now));
}

void CDataNameIndex::Leave(const CDataItem* item) {
  const auto kept = m_keys.find(item);
  if (kept == m_keys.end()) return;
  const auto named = m_byName.find(kept->second.typeAndName);
  if (named != m_byName.end()) {
    const auto inActivity = named->second.find(kept->second.activity);
    if (inActivity != named->second.end()) {
      std::erase(inActivity->second, item);
      // Emptied levels are removed, so that ActivitiesOf lists only activities that still hold an
      // item.
      if (inActivity->second.empty()) named->second.erase(inActivity);
    }
    if (named->second.empty()) m_byName.erase(named);
  }
  m_keys.erase(kept);
}

void CDataNameIndex::ForgetItems() {
  m_keys.clear();
  m_byName.clear();
}

std::vector<CDataItem*> CDataNameIndex::Find(std::u16string_view type, const GUID& activity,
                                             std::u16string_view name) const {
  const auto named = m_byName.find(TypeAndName(type, name));
  if (named == m_byName.end()) return {};
  const auto inActivity = named->second.find(activity);
  return inActivity == named->second.end() ? std::vector<CDataItem*>{} : inActivity->second;
}

std::vector<GUID> CDataNameIndex::ActivitiesOf(std::u16string_view type, std::u16string_view name) const {
  std::vector<GUID> activities;
  const auto named = m_byName.find(TypeAndName(type, name));
  if (named == m_byName.end()) return activities;
  for (const auto& [activity, items] : named->second) activities.push_back(activity);
  return activities;
}
