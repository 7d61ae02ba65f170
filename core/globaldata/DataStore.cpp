#include "core/globaldata/DataStore.h"

#include <algorithm>

#include "core/globaldata/DataFilters.h"

CDataStore::CDataStore() : m_dataItems(new CDataItems()), m_catalogItems(new CCatalogItems()) {
  m_dataItems->Attach(static_cast<CObserver<CDataItems>*>(this));
  m_catalogItems->Attach(static_cast<CObserver<CCatalogItems>*>(this));
}

CDataStore::~CDataStore() {
  // The items live on; a pointer to the store they keep would lead nowhere.
  for (uint32_t i = 0; CDataItem* item = m_dataItems->GetAt(i); ++i) {
    const bool gone = std::find(m_destroyedWhileLocked.begin(), m_destroyedWhileLocked.end(), item) !=
                      m_destroyedWhileLocked.end();
    if (!gone && item->GetDataStore() == this) item->SetDataStore(nullptr);
  }
  delete m_dataItems;
  m_dataItems = nullptr;
  delete m_catalogItems;
  m_catalogItems = nullptr;
  m_typeCache.clear();
  // Items the store still observes outside its collection forget it now.
  const std::vector<CSubject<CDataItem>*> observed(m_observedItems.begin(), m_observedItems.end());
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
  const std::u16string key = type ? type : u"";
  // Members are indexed as they join (the first of a type wins), so that looking up the
  // types of many new members costs no walk over all of them each.
  for (; CCatalogItem* item = m_catalogItems ? m_catalogItems->GetAt(m_typesIndexed) : nullptr; ++m_typesIndexed) {
    const auto [indexed, added] = m_typeCache.try_emplace(item->GetItemFlag(IF_TYPE), item);
    if (!added && !indexed->second) indexed->second = item;
  }
  CCatalogItem*& entry = m_typeCache[key];
  // A type can be renamed after it was cached: the entry counts only while its type still
  // matches.
  if (entry && entry->GetItemFlag(IF_TYPE) == key) return entry;
  entry = m_catalogItems ? m_catalogItems->Find(CCatalogTypeFind(key.c_str())) : nullptr;
  return entry;
}

void CDataStore::OnNotify(CDataItems*, int hint, std::intptr_t data) {
  auto* item = reinterpret_cast<CDataItem*>(data);
  if (!item) return;
  if (hint == kNotifyMemberAdded) {
    RemoveDestroyedWhileLocked();
    item->Attach(static_cast<CObserver<CDataItem>*>(this));
    item->SetDataStore(this);
    item->CreateAttachedDataItem();
  } else if (hint == kNotifyMemberRemoved) {
    // An item destroyed during a read is gone already and has forgotten the store.
    if (std::erase(m_destroyedWhileLocked, item) != 0) return;
    item->Detach(static_cast<CObserver<CDataItem>*>(this));
  }
}

void CDataStore::OnNotify(CCatalogItems*, int hint, std::intptr_t data) {
  if (hint == kNotifyMemberAdded) {
    if (auto* item = reinterpret_cast<CCatalogItem*>(data)) item->SetDataStore(this);
  } else if (hint == kNotifyMemberRemoved) {
    m_typeCache.clear();
    m_typesIndexed = 0;
  }
}

void CDataStore::OnNotify(CDataItem* item, int hint, std::intptr_t) {
  // Only the item's identity is used: it may be part-way through its destruction.
  if (hint != kNotifyDestroying || !item || !m_dataItems) return;
  if (m_dataItems->IsLocked()) {
    if (m_dataItems->Contains(item)) m_destroyedWhileLocked.push_back(item);
    return;
  }
  m_dataItems->Extract(item);
}

void CDataStore::RemoveDestroyedWhileLocked() {
  if (m_destroyedWhileLocked.empty() || m_dataItems->IsLocked()) return;
  const std::vector<CDataItem*> gone = m_destroyedWhileLocked;
  for (CDataItem* item : gone) m_dataItems->Extract(item);
}

void CDataStore::InitCatalogItems() {
  for (uint32_t i = 0; CCatalogItem* item = m_catalogItems->GetAt(i); ++i)
    if (CCatalogItem* attached = item->GetAttachedCatalogItem()) attached->Attach(static_cast<CObserver<CCatalogItem>*>(item));
}
