#pragma once
// Helpers of the tool documents that register their own catalog item with the project's
// data store.

class CCatalogItem;
class CDataStore;

// Deletes a document's catalog item: through the store's catalog items when they hold it
// (so that the store hears it leave), else directly.
void DeleteRegisteredCatalogItem(CDataStore* store, CCatalogItem* item);
