/*
 * Keeps the project's data items findable by GUID, type, object address and name while their
 * collection changes. The collection reports joins and leaves to OnNotify, which calls Index and
 * Unindex; an item's own notifications refresh its name entry or take it out. A lookup first runs
 * the pending loaders that concern it, then asks IndexIsCurrent, and reads the tables or, on
 * false, walks the collection. Destroyed items that a locked collection still lists are kept in
 * m_destroyedWhileLocked, and walks over the data items skip them by address without calling them.
 */
#include "core/globaldata/DataStore.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "core/globaldata/DataFilters.h"
#include "core/model/IdentityEvents.h"
#include "core/model/PersistBase.h"
#include "groundwork/StringUtil.h"

// An empty index is current by definition, so both generations start at the present one.
// m_namesGeneration can read m_indexGeneration because that member is declared, and so
// initialised, before it.
CDataStore::CDataStore()
    : m_dataItems(new CDataItems()),
      m_catalogItems(new CCatalogItems()),
      m_indexGeneration(CPersistBase::GetIdentityGeneration()),
      m_namesGeneration(m_indexGeneration) {
  m_dataItems->Attach(static_cast<CObserver<CDataItems>*>(this));
  // Items destroyed while a reader held the collection leave it as soon as it lets go.
  m_dataItems->SetUnlockHandler([](void* store) { static_cast<CDataStore*>(store)->RemoveDestroyedWhileLocked(); },
                                this);
  m_catalogItems->Attach(static_cast<CObserver<CCatalogItems>*>(this));
}

CDataStore::~CDataStore() {
  // The items live on; a pointer to the store they keep would lead nowhere.
  for (uint32_t i = 0; CDataItem* item = m_dataItems->GetAt(i); ++i) {
    const bool gone =
        std::find(m_destroyedWhileLocked.begin(), m_destroyedWhileLocked.end(), item) != m_destroyedWhileLocked.end();
    // An item that has meanwhile been given another store keeps that link.
    if (!gone && item->GetDataStore() == this) item->SetDataStore(nullptr);
  }
  delete m_dataItems;
  // The null pointer is what the lookups and the destruction notification test, so a call that
  // arrives during the rest of the teardown finds no collection.
  m_dataItems = nullptr;
  delete m_catalogItems;
  m_catalogItems = nullptr;
  m_typeCache.clear();
  // Items the store still observes outside its collection forget it now.
  const std::vector<CSubject<CDataItem>*> observed(m_observedItems.begin(), m_observedItems.end());
  // A copy of the set is walked because RemoveSubject erases from m_observedItems, which would
  // invalidate an iterator over it.
  for (CSubject<CDataItem>* item : observed) item->Detach(static_cast<CObserver<CDataItem>*>(this));
}

void CDataStore::AddSubject(CSubject<CDataItem>* subject) {
  if (subject) m_observedItems.insert(subject);
}

void CDataStore::RemoveSubject(CSubject<CDataItem>* subject) { m_observedItems.erase(subject); }

void CDataStore::SetAuthor(const char16_t* author) {
  const char16_t* text = author ? author : u"";
  if (m_author != text) m_author = text;
}

CCatalogItem* CDataStore::GetCatalogItemByType(const char16_t* type) {
  const std::u16string_view name = type ? type : u"";
  if (m_catalogHolds > 0)
    for (const auto& [held, item] : m_heldCatalogs)
      if (held == name) return item;
  ++m_catalogLookUps;
  CCatalogItem* found = FindCatalogItemByType(name);
  // A null answer is held too, so a type without a catalog is searched for once. OnNotify clears
  // the held answers when a catalog item joins or leaves.
  if (m_catalogHolds > 0) m_heldCatalogs.emplace_back(name, found);
  return found;
}

CCatalogItem* CDataStore::FindCatalogItemByType(std::u16string_view name) {
  const std::u16string key(name);
  // Members are indexed as they join (the first of a type wins), so that looking up the
  // types of many new members costs no walk over all of them each.
  for (; CCatalogItem* item = m_catalogItems ? m_catalogItems->GetAt(m_typesIndexed) : nullptr; ++m_typesIndexed) {
    const auto [indexed, added] = m_typeCache.try_emplace(item->GetItemFlag(IF_TYPE), item);
    // An earlier failed lookup leaves a null entry under its type. If "a" was asked for before its
    // catalog joined, try_emplace adds nothing and this line fills the entry.
    if (!added && !indexed->second) indexed->second = item;
  }
  CCatalogItem*& entry = m_typeCache[key];
  // A type can be renamed after it was cached: the entry counts only while its type still
  // matches.
  if (entry && entry->GetItemFlag(IF_TYPE) == key) return entry;
  // Reached for a null entry as well as for a renamed one, so a catalog item renamed to this type
  // after it was indexed is still found, at the cost of a search on each miss.
  entry = m_catalogItems ? m_catalogItems->Find(CCatalogTypeFind(key.c_str())) : nullptr;
  return entry;
}

void CDataStore::OnNotify(CDataItems*, int hint, std::intptr_t data) {
  auto* item = reinterpret_cast<CDataItem*>(data);
  if (!item) return;
  if (hint == kNotifyMemberAdded) {
    // Destroyed members are known by address only, and a new item can be given the address of one
    // of them; left in the list, it would make IsDestroyed true for the new item.
    RemoveDestroyedWhileLocked();
    item->Attach(static_cast<CObserver<CDataItem>*>(this));
    item->SetDataStore(this);
    item->CreateAttachedDataItem();
    // Indexing comes last because it reads "name" and "activity", which the attached data item
    // answers when the item itself leaves them empty.
    Index(item);
  } else if (hint == kNotifyMemberRemoved) {
    // An item destroyed during a read is gone already and has forgotten the store.
    if (std::erase(m_destroyedWhileLocked, item) != 0) return;
    Unindex(item);
    item->Detach(static_cast<CObserver<CDataItem>*>(this));
  }
}

void CDataStore::OnNotify(CCatalogItems*, int hint, std::intptr_t data) {
  // A type held as having no catalog may have one now.
  if (hint == kNotifyMemberAdded) {
    m_heldCatalogs.clear();
    if (auto* item = reinterpret_cast<CCatalogItem*>(data)) item->SetDataStore(this);
  } else if (hint == kNotifyMemberRemoved) {
    // The cache may point to the item that left, and m_typesIndexed is a position that the removal
    // may have shifted, so both start again from the first catalog item.
    m_typeCache.clear();
    m_typesIndexed = 0;
    m_heldCatalogs.clear();
  }
}

void CDataStore::OnNotify(CDataItem* item, int hint, std::intptr_t) {
  // Changes from items outside the index are passed over, so a member already unindexed cannot get
  // back into the name index this way.
  if (hint == kNotifyChanged && item && m_indexed.contains(item)) {
    m_names.Enter(*item);  // a new name or activity, or neither
    return;
  }
  // Only the item's identity is used: it may be part-way through its destruction.
  if (hint != kNotifyDestroying || !item || !m_dataItems) return;
  if (m_dataItems->IsLocked()) {
    // It cannot leave the collection until the reader lets go, but no lookup finds it.
    if (m_dataItems->Contains(item) && !IsDestroyed(item)) {
      m_destroyedWhileLocked.push_back(item);
      Unindex(item);
    }
    return;
  }
  // The collection reports this removal to the OnNotify for collections, which drops the item's
  // keys and detaches the store.
  m_dataItems->Extract(item);
}

void CDataStore::RemoveDestroyedWhileLocked() {
  if (m_destroyedWhileLocked.empty() || m_dataItems->IsLocked()) return;
  // The list is copied because OnNotify erases each item from m_destroyedWhileLocked as its
  // removal is reported.
  const std::vector<CDataItem*> gone = m_destroyedWhileLocked;
  for (CDataItem* item : gone) m_dataItems->Extract(item);
}

void CDataStore::InitCatalogItems() {
  for (uint32_t i = 0; CCatalogItem* item = m_catalogItems->GetAt(i); ++i)
    if (CCatalogItem* attached = item->GetAttachedCatalogItem())
      attached->Attach(static_cast<CObserver<CCatalogItem>*>(item));
}

bool CDataStore::IsDestroyed(const CDataItem* item) const {
  return !m_destroyedWhileLocked.empty() &&
         std::find(m_destroyedWhileLocked.begin(), m_destroyedWhileLocked.end(), item) != m_destroyedWhileLocked.end();
}

void CDataStore::Index(CDataItem* item) {
  const auto [entry, added] = m_indexed.try_emplace(item);
  // An item already indexed keeps its first number and keys; entering it again would put it twice
  // into the list of its type.
  if (!added) return;
  CIndexed& keys = entry->second;
  keys.order = m_nextOrder++;
  keys.guid = item->GetGUID();
  const char16_t* type = item->GetItemType();
  keys.type = type ? type : u"";
  // The cast to void yields the start of the whole object, whatever base the pointer names. It is
  // kept now because it can no longer be worked out once destruction has begun.
  keys.object = dynamic_cast<const void*>(item);
  m_byObject[keys.object] = item;
  // Null GUIDs are not entered, and the lookups by GUID return before asking for one.
  if (!(keys.guid == GUID_NULL)) m_byGuid.Add(keys.guid, item);
  // Numbers only grow between rebuilds, so appending keeps the list sorted, which the binary
  // search in Unindex relies on.
  m_byType[keys.type].members.emplace_back(keys.order, item);
  m_names.Enter(*item);
}

void CDataStore::Unindex(const CDataItem* item) {
  // Only the keys read when the item joined are used: it may be part-way through its
  // destruction.
  const auto entry = m_indexed.find(item);
  if (entry == m_indexed.end()) return;
  const CIndexed& keys = entry->second;
  if (!(keys.guid == GUID_NULL)) m_byGuid.Remove(keys.guid, item);
  if (const auto sameType = m_byType.find(keys.type); sameType != m_byType.end()) {
    COfType& ofType = sameType->second;
    // The member is found by its number, since the list is sorted by it; gaps keep their numbers
    // and so do not disturb the search.
    const auto place = std::lower_bound(ofType.members.begin(), ofType.members.end(), keys.order,
                                        [](const auto& member, uint64_t order) { return member.first < order; });
    if (place != ofType.members.end() && place->first == keys.order && place->second) {
      place->second = nullptr;
      ++ofType.gaps;
    }
    // With four members, two gaps stay (4 is not more than 4), and the third (6 is more than 4)
    // shrinks the list to the one member left. When that one leaves, gaps equal size and the
    // type's entry goes.
    if (ofType.gaps == ofType.members.size()) {
      m_byType.erase(sameType);
    } else if (ofType.gaps * 2 > ofType.members.size()) {
      std::erase_if(ofType.members, [](const auto& member) { return member.second == nullptr; });
      ofType.gaps = 0;
    }
  }
  m_byObject.erase(keys.object);
  // The reference keys points into this entry, so the entry is erased only after its last use.
  m_indexed.erase(entry);
  m_names.Leave(item);
}

void CDataStore::RebuildIndex() {
  m_indexed.clear();
  m_byObject.clear();
  m_byGuid.Clear();
  m_byType.clear();
  // The indexed types remain, so that Index enters each member's name afresh below.
  m_names.ForgetItems();
  m_nextOrder = 0;
  for (uint32_t i = 0; CDataItem* item = m_dataItems->GetAt(i); ++i)
    if (!IsDestroyed(item)) Index(item);
}

// Say the index stands at generation 5, events have led to 8 and a member answers otherwise. The
// first lookup notes 8 and returns false; a second one still at 8 rebuilds, while one that finds 9
// notes that and returns false again. A long run of changes thus costs walks, not a rebuild for
// each lookup.
bool CDataStore::IndexIsCurrent() {
  const uint64_t now = CPersistBase::GetIdentityGeneration();
  if (m_indexGeneration == now) return true;
  if (ChangedMembersAnswerAsIndexed()) {
    // Nothing that matters changed, so the next check need only look at events after this point.
    m_indexGeneration = now;
    return true;
  }
  if (m_lookupGeneration != now) {
    // Changes came since the last lookup and may still be coming: this one walks.
    m_lookupGeneration = now;
    return false;
  }
  RebuildIndex();
  m_indexGeneration = now;
  return true;
}

bool CDataStore::ChangedMembersAnswerAsIndexed() {
  std::span<const void* const> changed;
  if (!GetIdentityEventsSince(m_indexGeneration, changed)) return false;
  for (const void* object : changed) {
    const auto member = m_byObject.find(object);
    if (member == m_byObject.end()) continue;  // not ours, or gone
    // The find cannot fail: Index and Unindex enter and remove a member in both maps together.
    const CIndexed& keys = m_indexed.find(member->second)->second;
    const char16_t* type = member->second->GetItemType();
    // One member with another GUID or type is enough to give up the whole index, as its entries
    // stand under the old keys.
    if (!(member->second->GetGUID() == keys.guid) || keys.type != (type ? type : u"")) return false;
  }
  return true;
}

// An item's GUID is its own: one found among the items loaded is the answer, and the
// pending items are loaded only for a GUID none of them has.
CDataItem* CDataStore::FindDataItem(const GUID& guid) {
  if (guid == GUID_NULL || !m_dataItems) return nullptr;
  if (CDataItem* found = FindLoadedDataItem(guid); found || m_pending.empty()) return found;
  // Null runs the loaders of every type, since a GUID does not tell which type its item has.
  LoadPendingItems(nullptr);
  return FindLoadedDataItem(guid);
}

CDataItem* CDataStore::FindLoadedDataItem(const GUID& guid) {
  // The walk tests IsDestroyed before GetGUID, because a destroyed member may not be called.
  if (!IndexIsCurrent())
    return m_dataItems->Find([&](CDataItem* item) { return !IsDestroyed(item) && item->GetGUID() == guid; });
  return m_byGuid.Find(guid);
}

CDataItem* CDataStore::FindDataItemOfType(const GUID& guid, const char16_t* type) {
  if (guid == GUID_NULL || !m_dataItems) return nullptr;
  // Only loaders of this type run, and they run before the index is checked, since the items they
  // add may change its state.
  LoadPendingItems(type ? type : u"");
  const CDataTypeFilter filter(type);
  if (!IndexIsCurrent())
    return m_dataItems->Find(
        [&](CDataItem* item) { return !IsDestroyed(item) && item->GetGUID() == guid && filter.IsValid(item); });
  CDataItem* first = m_byGuid.Find(guid);
  if (first == nullptr) return nullptr;
  const std::u16string_view wanted = type ? type : u"";
  // The type recorded in the index is compared, which IndexIsCurrent has just found to match what
  // the members answer.
  const auto isWanted = [&](CDataItem* item) { return m_indexed.find(item)->second.type == wanted; };
  if (isWanted(first)) return first;
  // Items of different types can share a GUID. When the first has another type, the further
  // holders of the GUID are searched.
  const std::vector<CDataItem*>* more = m_byGuid.FindMore(guid);
  if (more == nullptr) return nullptr;
  const auto other = std::find_if(more->begin(), more->end(), isWanted);
  return other == more->end() ? nullptr : *other;
}

std::vector<CDataItem*> CDataStore::GetDataItemsOfType(const char16_t* type) {
  std::vector<CDataItem*> items;
  if (!m_dataItems) return items;
  LoadPendingItems(type ? type : u"");
  if (!IndexIsCurrent()) {
    const CDataTypeFilter filter(type);
    for (uint32_t i = 0; CDataItem* item = m_dataItems->GetAt(i); ++i)
      if (!IsDestroyed(item) && filter.IsValid(item)) items.push_back(item);
    return items;
  }
  const auto found = m_byType.find(type ? type : u"");
  if (found == m_byType.end()) return items;
  const COfType& ofType = found->second;
  // Gaps are not counted, so the space reserved is exactly the number of live members.
  items.reserve(ofType.members.size() - ofType.gaps);
  for (const auto& [order, item] : ofType.members)
    if (item) items.push_back(item);
  return items;
}

bool CDataStore::NamesAreCurrent(std::u16string_view type) {
  if (!IndexIsCurrent()) return false;
  CatchUpNames();
  if (!m_names.IndexesType(type)) {
    // The type is added before its members, because Enter takes out an item whose type is not
    // indexed instead of entering it.
    m_names.AddType(type);
    const std::u16string text(type);
    for (CDataItem* item : GetDataItemsOfType(text.c_str())) m_names.Enter(*item);
  }
  return true;
}

// Say an event names an object at generation 6. The first catch-up asks it and puts it on the list
// to ask again; the second asks it once more, even if the generation is still 6, and empties the
// list. A third then returns at once.
void CDataStore::CatchUpNames() {
  const uint64_t now = CPersistBase::GetIdentityGeneration();
  if (m_namesGeneration == now && m_namesAskAgain.empty()) return;
  std::span<const void* const> changed;
  if (m_namesGeneration != now && !GetIdentityEventsSince(m_namesGeneration, changed)) {
    // The events are not known one by one: every member of an indexed type is asked.
    m_names.ForgetItems();
    for (const std::u16string& type : m_names.GetTypes())
      for (CDataItem* item : GetDataItemsOfType(type.c_str())) m_names.Enter(*item);
    m_namesAskAgain.clear();
    m_namesGeneration = now;
    return;
  }
  std::vector<const void*> named = std::move(m_namesAskAgain);
  named.insert(named.end(), changed.begin(), changed.end());
  // This replaces the list moved from above, so an object is carried over once and not forever.
  m_namesAskAgain.assign(changed.begin(), changed.end());
  m_namesGeneration = now;
  // Event addresses are only looked up, never followed: one that belongs to no present member is
  // skipped.
  for (const void* object : named)
    if (const auto member = m_byObject.find(object); member != m_byObject.end()) m_names.Enter(*member->second);
}

std::vector<CDataItem*> CDataStore::FindDataItemsByName(const char16_t* type, const GUID& activity,
                                                        const char16_t* name) {
  const std::u16string_view typeText = type ? type : u"";
  const std::u16string lowered = groundwork::ToLower(name ? name : u"");
  if (!m_dataItems) return {};
  LoadPendingItems(type ? type : u"");
  if (NamesAreCurrent(typeText)) return m_names.Find(typeText, activity, lowered);
  std::vector<CDataItem*> items = GetDataItemsOfType(type);
  // The walk builds its keys with the functions that Enter uses, so both ways agree on letter case
  // and on text that is no GUID.
  std::erase_if(items, [&](CDataItem* item) {
    return CDataNameIndex::NameKeyOf(*item) != lowered || !(CDataNameIndex::ActivityKeyOf(*item) == activity);
  });
  return items;
}

std::vector<GUID> CDataStore::GetActivitiesOfName(const char16_t* type, const char16_t* name) {
  const std::u16string_view typeText = type ? type : u"";
  const std::u16string lowered = groundwork::ToLower(name ? name : u"");
  if (!m_dataItems) return {};
  LoadPendingItems(type ? type : u"");
  if (NamesAreCurrent(typeText)) return m_names.ActivitiesOf(typeText, lowered);
  std::vector<GUID> activities;
  for (CDataItem* item : GetDataItemsOfType(type)) {
    if (CDataNameIndex::NameKeyOf(*item) != lowered) continue;
    const GUID activity = CDataNameIndex::ActivityKeyOf(*item);
    // Items sharing the name and activity are folded into one entry here, as the index does by its
    // keys.
    if (std::find(activities.begin(), activities.end(), activity) == activities.end()) activities.push_back(activity);
  }
  return activities;
}

void CDataStore::SetPendingItems(const void* owner, std::u16string type, std::function<void()> load) {
  // An owner has at most one pending loader, whatever its type: a new one replaces the old, and an
  // empty function merely withdraws it.
  WithdrawPendingItems(owner);
  if (load) m_pending.push_back({owner, std::move(type), std::move(load)});
}

void CDataStore::WithdrawPendingItems(const void* owner) {
  std::erase_if(m_pending, [owner](const CPending& pending) { return pending.owner == owner; });
}

void CDataStore::LoadPendingItems(const char16_t* type) {
  // A loader adds its items through this store, which must not run it again.
  while (true) {
    // The search starts over after each loader, since a loader may add or withdraw entries and so
    // invalidate iterators into m_pending.
    const auto due = std::find_if(m_pending.begin(), m_pending.end(),
                                  [type](const CPending& pending) { return !type || pending.type == type; });
    if (due == m_pending.end()) return;
    // The function is moved out first, because erasing the entry would destroy it before it runs.
    const std::function<void()> load = std::move(due->load);
    m_pending.erase(due);
    load();
  }
}
