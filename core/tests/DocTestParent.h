#pragma once
// A parent document that owns a data store, standing in for the project in tests of the
// tool documents that register their items with the store of their parent. The store is
// made before and destroyed after any child the test declares later.

#include "core/document/Document.h"
#include "core/globaldata/DataStore.h"

class CStoreParentDocument : public CDocument {
 public:
  CDataStore* GetDataStore() override { return &store; }
  CDataStore store;
};
