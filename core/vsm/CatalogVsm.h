#pragma once
// The built-in catalog items of value stream maps: the shape data of the value stream
// activities ("vsmshapedata", with time and distance unit lists, names that are not blank
// and unique within their map, and percent ranges stated in percent) and the map-wide
// data ("vsmmapdata", whose break minutes stay below the length of a shift).

#include <string>

#include "core/catalog/ActivityNames.h"
#include "core/catalog/CatalogItem.h"
#include "core/vsm/VsmDocument.h"

class CCatalogVsmActivity : public CCatalogItem {
 public:
  CCatalogVsmActivity();

  std::u16string GetItemFlag(int flag) const override;
  bool Validate(CDataItem* item, const char16_t* key, const char16_t* value, EValidateOption option) override;
  bool IsPropertyPercent(const char16_t* key) const;

 protected:
  CListValues GetListValuesImpl(const char16_t* key) override;
};

class CCatalogVSMMapData : public CCatalogItem {
 public:
  CCatalogVSMMapData();

  std::u16string GetItemFlag(int flag) const override;
  bool Validate(CDataItem* item, const char16_t* key, const char16_t* value, EValidateOption option) override;
  bool IsPropertyPercent(const char16_t*) const { return false; }

 protected:
  CListValues GetListValuesImpl(const char16_t* key) override;
};

using CDifferentVsmActivityFindByName = CDifferentActivityFindByName<CVsmActivity>;

// The first activity of the collection that the predicate accepts, or null.
inline CVsmActivity* FindFirstVsmActivity(CVsmActivities* activities, CDifferentVsmActivityFindByName find) {
  return FindFirstActivity(activities, std::move(find));
}
