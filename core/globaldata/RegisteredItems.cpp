#include "core/globaldata/RegisteredItems.h"

#include "core/globaldata/DataStore.h"

CCatalogRegistration::CCatalogRegistration(Factory make) : m_make(std::move(make)), m_item(m_make()) {}

CCatalogRegistration::~CCatalogRegistration() {
  CCatalogItem* const item = std::exchange(m_item, nullptr);
  if (!item) return;
  CCatalogItems* items = m_store ? m_store->GetCatalogItems() : nullptr;
  if (items && items->Contains(item)) {
    // A locked collection refuses; the item is then left to the store rather than deleted
    // under it.
    items->Remove(item);
    return;
  }
  delete item;
}

void CCatalogRegistration::OnNotify(CCatalogItems* collection, int kind, std::intptr_t data) {
  if (kind == kNotifyMemberRemoved && m_item && data == reinterpret_cast<std::intptr_t>(m_item)) {
    // The project it named may be going with the store: the new item knows none.
    m_item = m_make();
  } else if (kind == kNotifyDestroying) {
    collection->Detach(this);
    m_store = nullptr;
  }
}

void CCatalogRegistration::Follow(CDataStore* store) {
  if (store == m_store) return;
  if (m_store) m_store->GetCatalogItems()->Detach(this);
  m_store = store;
  if (m_store) m_store->GetCatalogItems()->Attach(this);
}
