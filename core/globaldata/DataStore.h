#pragma once
// The global data of one project: the collection of its data items, which other objects
// own, and the collection of its catalog items, which the store owns.
//
// The store is a pure observer of both collections and of every data item it holds. It
// keeps each member's back pointer to the store, gives an adopted data item its attached
// data item, takes a destroyed data item out of its collection, and caches catalog items
// by type. It sends no notifications of its own.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataItem.h"
#include "core/model/ObjectCollection.h"

using CDataItems = CObjectCollection<CDataItem, CSharedObjectPolicy<CDataItem>>;
using CCatalogItems = CObjectCollection<CCatalogItem, CDefaultObjectPolicy<CCatalogItem>>;

class CDataStore : public CObserver<CDataItems>, public CObserver<CCatalogItems>, public CObserver<CDataItem> {
 public:
  CDataStore();
  ~CDataStore() override;

  // Adoption (kind 2) and release (kind 3) of data items.
  void OnNotify(CDataItems* collection, int hint, std::intptr_t data) override;

  virtual void SetAuthor(const char16_t* author);
  virtual const char16_t* GetAuthor() const { return m_author.c_str(); }
  virtual CDataItems* GetDataItems() { return m_dataItems; }
  virtual CCatalogItems* GetCatalogItems() { return m_catalogItems; }
  // The catalog item whose type (item flag 1) is the text (null as empty), or null.
  virtual CCatalogItem* GetCatalogItemByType(const char16_t* type);

  void OnNotify(CCatalogItems* collection, int hint, std::intptr_t data) override;
  // A data item being destroyed leaves the collection.
  void OnNotify(CDataItem* item, int hint, std::intptr_t data) override;

  // The store observes every data item it holds: it keeps them in a hash set, so that
  // releasing one costs constant time however many there are.
  void AddSubject(CSubject<CDataItem>* subject) override;
  void RemoveSubject(CSubject<CDataItem>* subject) override;

  // Lets each catalog item observe its attached catalog item; run after a load.
  void InitCatalogItems();

 private:
  std::u16string m_author;
  CDataItems* m_dataItems;
  CCatalogItems* m_catalogItems;
  // Members destroyed while the collection was locked (a reader filling it): they leave it
  // as soon as it takes a change again.
  void RemoveDestroyedWhileLocked();

  std::map<std::u16string, CCatalogItem*> m_typeCache;
  uint32_t m_typesIndexed = 0;  // the catalog items entered in the cache, from the first
  std::vector<CDataItem*> m_destroyedWhileLocked;
  std::unordered_set<CSubject<CDataItem>*> m_observedItems;
};
