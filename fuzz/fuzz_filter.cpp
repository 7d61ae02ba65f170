// The short texts by which forms, charts and grids name global data, as project files
// carry them: data-source paths, filter strings and manual filters naming items by id.
// A writable condition reads back from its filter string, the items a manual filter
// names write back to a filter that names the same items, and altering a filter keeps
// or drops exactly the items asked for. The predicates of global data pick only what
// matches.
//
// The items are those of one project's store. "{0}" to "{9}" in the input stand for the
// GUID texts of its first ten items, so that inputs can name real ones.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "core/project/ProjectDocument.h"
#include "fuzz/FuzzSupport.h"
#include "groundwork/StringUtil.h"

namespace {

CProjectDocument* g_project = nullptr;

CDataStore* Store() { return g_project->GetDataStore(); }

// The GUIDs of the store's first ten items.
std::vector<GUID> ItemIds() {
  std::vector<GUID> ids;
  CDataItems* items = Store()->GetDataItems();
  for (uint32_t i = 0; i < 10 && i < static_cast<uint32_t>(items->GetCount()); ++i)
    ids.push_back(items->GetAt(i)->GetGUID());
  return ids;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_project = new CProjectDocument();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 14)) return 0;
  static const std::vector<GUID> ids = ItemIds();
  const std::u16string text = fuzz::WithGuids(fuzz::UpToNul(groundwork::FromUtf8(fuzz::Bytes(data, size))), ids);

  std::u16string item = u"unchanged", property = u"unchanged";
  SplitDataSrcPath(text.c_str(), item, property);
  FUZZ_CHECK(text.empty() || item.find(u'/') == std::u16string::npos);

  CFilters filters;
  ParseFilter(text.c_str(), filters);
  FUZZ_CHECK(filters.size() <= 1);
  if (!filters.empty() && IsFilterWritable(filters.front())) {
    CFilters again;
    ParseFilter(CreateFilterString(filters).c_str(), again);
    FUZZ_CHECK(again == filters);
  }

  // The predicates over the store, with the condition's fields as type, key and value,
  // its value also as a collection type.
  if (!filters.empty()) {
    const CFilter& condition = filters.front();
    for (bool listValue : {false, true}) {
      CFilterByPropertyValue byValue(condition.Property.c_str(), condition.Operator.c_str(), condition.Value.c_str(),
                                     listValue);
      CObjectIterator<CDataItem, CDataItems, CFilterByPropertyValue> it(Store()->GetDataItems(), &byValue);
      for (CDataItem* found = it.First(); found; found = it.Next())
        FUZZ_CHECK(condition.Property == found->GetItemType() &&
                   found->GetProperty(condition.Operator.c_str(),
                                      listValue ? CDataItem::paoListValue : CDataItem::paoDefault) == condition.Value);
    }
    CCatalogItems* catalog = Store()->GetCatalogItems();
    if (CCatalogItem* type = catalog->Find(CCatalogTypeFind(condition.Property.c_str())))
      FUZZ_CHECK(type->GetItemFlag(IF_TYPE) == condition.Property);
    CCollectionTypeFilter byCollection(static_cast<int>(condition.Value.size()));
    CObjectIterator<CCatalogItem, CCatalogItems, CCollectionTypeFilter> it(catalog, &byCollection);
    for (CCatalogItem* found = it.First(); found; found = it.Next()) (void)found->GetItemFlag(IF_COLLECTIONTYPE);
  }

  const CDataItemList named = GetDataItemsFromString(text.c_str(), Store());
  const std::u16string written = GetFilterStringFromDataItems(named);
  FUZZ_CHECK(GetDataItemsFromString(written.c_str(), Store()) == named);

  CDataItem* first = Store()->GetDataItems()->GetAt(0);
  const CDataItemList removed =
      GetDataItemsFromString(AlterManualFilter(text.c_str(), first, Store(), false).c_str(), Store());
  FUZZ_CHECK(std::find(removed.begin(), removed.end(), first) == removed.end());
  FUZZ_CHECK(removed.size() == named.size() - std::count(named.begin(), named.end(), first));
  const CDataItemList added =
      GetDataItemsFromString(AlterManualFilter(text.c_str(), first, Store(), true).c_str(), Store());
  FUZZ_CHECK(added.size() == named.size() + 1 && added.back() == first);

  for (CDataItem* found : named)
    FUZZ_CHECK(GetDataItemFromGUID(found->GetGUID(), found->GetItemType(), Store()) != nullptr);
  return 0;
}
