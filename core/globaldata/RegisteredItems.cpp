#include "core/globaldata/RegisteredItems.h"

#include "core/globaldata/DataStore.h"

void DeleteRegisteredCatalogItem(CDataStore* store, CCatalogItem* item) {
  if (!item) return;
  CCatalogItems* items = store ? store->GetCatalogItems() : nullptr;
  if (items && items->Contains(item)) {
    // A locked collection refuses; the item is then left to the store rather than deleted
    // under it.
    items->Remove(item);
    return;
  }
  delete item;
}
