#pragma once
// The global data of one project: the collection of its data items, which other objects
// own, and the collection of its catalog items, which the store owns.
//
// The store is a pure observer of both collections and of every data item it holds. It
// keeps each member's back pointer to the store, gives an adopted data item its attached
// data item, takes a destroyed data item out of its collection, and caches catalog items
// by type. It sends no notifications of its own.
//
// It also indexes its data items by GUID and by type, so that finding one by GUID costs
// constant time and listing those of a type time in the answer. What an item answers for
// its GUID and type is read when it joins; an object read from a storage or given a type
// afresh may answer otherwise later (see CPersistBase::GetIdentityGeneration). Before a
// lookup the store asks again only the members named by the events since the last one,
// so objects read before they join (a paste) cost nothing. When a member answers
// otherwise, or the events are not known one by one, the index is built again before it
// is used; while such changes come in between lookups (a load under way), lookups walk the
// collection as they would without it.
//
// The members of a type can also be found by name, letter case ignored, and by the
// activity their "activity" property names (see CDataNameIndex). Such an index is kept for
// a type from its first lookup: a member joining, leaving or telling of a change (kind 0)
// is entered again at once; members named by the events are asked again at the next two
// lookups, so that a read spanning one lookup is caught too.
//
// A document may leave its items of one type out of the store until they are needed (a
// project's tasks are read from the file at their first use): it names a loader, which the
// store runs, once, before it answers any reader of that type or of the whole collection.
// Observers that only follow the collection take it as it stands (GetDataItemsAsLoaded) and
// hear the items join when they are loaded.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataNameIndex.h"
#include "core/globaldata/GuidTable.h"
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
  // Every data item: the pending items are loaded first.
  virtual CDataItems* GetDataItems() {
    LoadPendingItems(nullptr);
    return m_dataItems;
  }
  // The collection as it stands, pending items left out: for observers that follow it.
  CDataItems* GetDataItemsAsLoaded() { return m_dataItems; }
  // The owner's items of the type join the store when `load` runs; it runs at most once,
  // at the first reader of the type or of all items, unless the owner withdraws it first.
  void SetPendingItems(const void* owner, std::u16string type, std::function<void()> load);
  void WithdrawPendingItems(const void* owner);
  bool HasPendingItems() const { return !m_pending.empty(); }
  virtual CCatalogItems* GetCatalogItems() { return m_catalogItems; }
  // The catalog item whose type (item flag 1) is the text (null as empty), or null.
  virtual CCatalogItem* GetCatalogItemByType(const char16_t* type);
  // How many times a catalog item was looked up by its type in the store's table (an answer
  // a held look-up gives again is none), for the tests that count the work of a view's open.
  int CatalogLookUps() const { return m_catalogLookUps; }

  // While one lives, the catalogs stand still (no type is renamed): each type's catalog is
  // looked up once and given again by its name, with no text made to find or check it, as a
  // pass over thousands of records asks for the same few types at every field. A catalog
  // item leaving the store ends that early. Scopes nest; the store outlives them.
  class THeldCatalogs {
   public:
    explicit THeldCatalogs(CDataStore* store) : m_store(store) {
      if (m_store) ++m_store->m_catalogHolds;
    }
    ~THeldCatalogs() {
      if (m_store && --m_store->m_catalogHolds == 0) m_store->m_heldCatalogs.clear();
    }
    THeldCatalogs(const THeldCatalogs&) = delete;
    THeldCatalogs& operator=(const THeldCatalogs&) = delete;

   private:
    CDataStore* m_store;
  };

  void OnNotify(CCatalogItems* collection, int hint, std::intptr_t data) override;
  // A data item being destroyed leaves the collection.
  void OnNotify(CDataItem* item, int hint, std::intptr_t data) override;

  // The store observes every data item it holds: it keeps them in a hash set, so that
  // releasing one costs constant time however many there are.
  void AddSubject(CSubject<CDataItem>* subject) override;
  void RemoveSubject(CSubject<CDataItem>* subject) override;

  // Lets each catalog item observe its attached catalog item; run after a load.
  void InitCatalogItems();

  // The first data item of the collection whose GUID is the one given; null for the null
  // GUID or when none has it.
  CDataItem* FindDataItem(const GUID& guid);
  // The same among the data items of the type (null as empty).
  CDataItem* FindDataItemOfType(const GUID& guid, const char16_t* type);
  // The data items whose type is the text (null as empty), in collection order.
  std::vector<CDataItem*> GetDataItemsOfType(const char16_t* type);
  // The data items of the type (null as empty) whose "name", letter case ignored, is the
  // name given and whose "activity" names the GUID (the null GUID: none, or text that is no
  // GUID), in no set order.
  std::vector<CDataItem*> FindDataItemsByName(const char16_t* type, const GUID& activity, const char16_t* name);
  // The GUIDs that the "activity" of the data items of the type with that name names, each
  // once, in no set order.
  std::vector<GUID> GetActivitiesOfName(const char16_t* type, const char16_t* name);

 private:
  std::u16string m_author;
  CDataItems* m_dataItems;
  CCatalogItems* m_catalogItems;
  // Members destroyed while the collection was locked (a reader filling it): they leave it
  // as soon as it takes a change again.
  void RemoveDestroyedWhileLocked();

  // The index of the data items. Each member has a number that grows with the order of
  // joining, which is the order of the collection.
  struct CIndexed {
    uint64_t order = 0;
    GUID guid{};
    std::u16string type;
    const void* object = nullptr;  // the item's most-derived address, its name in events
  };
  void Index(CDataItem* item);
  void Unindex(const CDataItem* item);
  void RebuildIndex();
  // Whether the index answers for the collection now; builds it again when it may not and
  // no changes came since the last lookup.
  bool IndexIsCurrent();
  // Whether the members named by the events since the index was last current answer as
  // they did when they joined.
  bool ChangedMembersAnswerAsIndexed();
  bool IsDestroyed(const CDataItem* item) const;
  // Whether the name index answers for the type now (indexing it afresh if need be); false
  // while lookups walk the collection.
  bool NamesAreCurrent(std::u16string_view type);
  void CatchUpNames();

  std::unordered_map<const CDataItem*, CIndexed> m_indexed;
  std::unordered_map<const void*, CDataItem*> m_byObject;
  // The members with one GUID in collection order: almost always one, held in the table.
  CGuidTable<CDataItem> m_byGuid;
  // The members of one type by their number, in collection order. A member that leaves
  // leaves a gap, closed once half the list is gaps, so that the list stays one array.
  struct COfType {
    std::vector<std::pair<uint64_t, CDataItem*>> members;
    std::size_t gaps = 0;
  };
  std::unordered_map<std::u16string, COfType> m_byType;
  uint64_t m_nextOrder = 0;
  bool m_indexValid = true;  // an empty store has an empty index
  uint64_t m_indexGeneration = 0;
  uint64_t m_lookupGeneration = 0;
  CDataNameIndex m_names;
  uint64_t m_namesGeneration = 0;
  std::vector<const void*> m_namesAskAgain;  // named by the events of the last catch-up

  // The look-up by type in the store's table, every time.
  CCatalogItem* FindCatalogItemByType(std::u16string_view name);
  CDataItem* FindLoadedDataItem(const GUID& guid);
  // Runs the loaders of the type (null: of every type), each taken out before it runs.
  void LoadPendingItems(const char16_t* type);
  struct CPending {
    const void* owner = nullptr;
    std::u16string type;
    std::function<void()> load;
  };
  std::vector<CPending> m_pending;

  std::map<std::u16string, CCatalogItem*> m_typeCache;
  uint32_t m_typesIndexed = 0;  // the catalog items entered in the cache, from the first
  int m_catalogLookUps = 0;
  // The answers given while the catalogs are held, by type (a handful: walked in order).
  int m_catalogHolds = 0;
  std::vector<std::pair<std::u16string, CCatalogItem*>> m_heldCatalogs;
  std::vector<CDataItem*> m_destroyedWhileLocked;
  std::unordered_set<CSubject<CDataItem>*> m_observedItems;
};
