#pragma once
// The data items of one type in a store, in the order of the store's collection.

#include <vector>

class CDataItem;
class CDataStore;

// Types compare exactly, case counting; a null type is the empty type. No store, no items.
std::vector<CDataItem*> GetDataItemsOfType(CDataStore* store, const char16_t* type);
