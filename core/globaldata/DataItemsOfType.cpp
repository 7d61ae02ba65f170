#include "core/globaldata/DataItemsOfType.h"

#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataStore.h"

std::vector<CDataItem*> GetDataItemsOfType(CDataStore* store, const char16_t* type) {
  std::vector<CDataItem*> items;
  CDataItems* collection = store ? store->GetDataItems() : nullptr;
  if (!collection) return items;
  CDataTypeFilter filter(type);
  const uint32_t count = static_cast<uint32_t>(collection->GetCount());
  for (uint32_t i = 0; i < count; ++i)
    if (CDataItem* item = collection->GetAt(i); item && filter.IsValid(item)) items.push_back(item);
  return items;
}
