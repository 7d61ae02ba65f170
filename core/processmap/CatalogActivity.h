#pragma once
// The built-in catalog item of process-map activities ("activity"): properties grouped as
// "process" or "lean" data, six formulas, the cycle-time units, read-only answers by the
// shape of one activity, and names that are not blank and unique within their process
// map, letter case ignored.

#include <string>

#include "core/catalog/ActivityNames.h"
#include "core/catalog/CatalogItem.h"
#include "core/processmap/FlowActivity.h"

class CCatalogActivity : public CCatalogItem {
 public:
  CCatalogActivity();

  std::u16string GetItemFlag(int flag) const override;
  // With a data item, the read-only flag (8) follows the item's shape; everything else is
  // the base's answer.
  std::u16string GetPropertyFlag(const char16_t* key, int flag, CDataItem* item) override;
  bool Validate(CDataItem* item, const char16_t* key, const char16_t* value, EValidateOption option) override;

  // The eight keys held as fractions and reported in percent.
  bool IsPropertyPercent(const char16_t* key) const;
  // The position of a units code in the list of units, as ListValueToIndex finds the code's
  // text there: the code itself for a known one, -1 for any other.
  static int UnitsPosition(int code);

 protected:
  // Final: the units list is the one UnitsPosition reads.
  CListValues GetListValuesImpl(const char16_t* key) final;
};

using CDifferentFlowActivityFindByName = CDifferentActivityFindByName<CFlowActivity>;

// The first activity of the collection that the predicate accepts, or null.
inline CFlowActivity* FindFirstFlowActivity(CFlowActivities* activities, CDifferentFlowActivityFindByName find) {
  return FindFirstActivity(activities, std::move(find));
}
