#pragma once
// The project's data document: it holds the user categories of global data (custom
// catalog items) and hands them to the data store. A category of a user-defined type
// joins the store's catalog items, which then own it; a category with a built-in type
// name extends that built-in type (the built-in catalog item observes it) and stays the
// document's own.
//
// This is the part of the data document that global data needs: the categories, their
// registration with the store and their ownership. The document reaches the store of its
// project.

#include <cstdint>

#include "core/CustomCatalogItem.h"

class CDataStore;

class CDataDocument : public CObserver<CCustomCatalogItems>, public CObserver<CCatalogItem> {
 public:
  CDataDocument();
  ~CDataDocument() override;

  // The store of the project; null for a document without a project.
  CDataStore* GetDataStore() const { return m_dataStore; }
  void SetDataStore(CDataStore* store) { m_dataStore = store; }

  CCustomCatalogItems* GetCustomCatalogItems() { return &m_customCatalogItems; }

  // A category added: observed by the document, registered with the store.
  void OnNotify(CCustomCatalogItems* collection, int hint, std::intptr_t data) override;
  void OnNotify(CCatalogItem* item, int hint, std::intptr_t data) override;
  // A category that is destroyed (with the store, for a user-defined type) leaves the
  // document's collection.
  void RemoveSubject(CSubject<CCatalogItem>* subject) override;

 private:
  CDataStore* m_dataStore = nullptr;
  CCustomCatalogItems m_customCatalogItems;
};
