/*
 * Forwards to the store, so that callers need only forward declarations of its classes.
 */
#include "core/globaldata/DataItemsOfType.h"

#include "core/globaldata/DataStore.h"

std::vector<CDataItem*> GetDataItemsOfType(CDataStore* store, const char16_t* type) {
  return store ? store->GetDataItemsOfType(type) : std::vector<CDataItem*>();
}
