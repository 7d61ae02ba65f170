/*
 * Reacts to categories entering and leaving its collection and settles who owns them. An entering
 * category is observed, told its document and, if there is a store, either added to it or linked
 * to the built-in item of its type. On destruction the document deletes just the categories that
 * the store does not hold.
 */
#include "core/DataDocument.h"

#include "core/DataStore.h"

CDataDocument::CDataDocument() { m_customCatalogItems.Attach(static_cast<CObserver<CCustomCatalogItems>*>(this)); }

CDataDocument::~CDataDocument() {
  // The categories that no store owns are the document's own.
  while (CCustomCatalogItem* item = m_customCatalogItems.GetAt(0)) {
    // Extracted before any delete, so the collection never holds a dead item and the loop moves on
    // to the next.
    m_customCatalogItems.Extract(item);
    const bool storeOwns = m_dataStore && m_dataStore->GetCatalogItems()->Contains(item);
    if (!storeOwns) delete item;
  }
}

void CDataDocument::OnNotify(CCustomCatalogItems*, int hint, std::intptr_t data) {
  auto* item = reinterpret_cast<CCustomCatalogItem*>(data);
  if (hint == 3 && item) {
    item->Detach(static_cast<CObserver<CCatalogItem>*>(this));
    return;
  }
  if (hint != 2 || !item) return;
  item->Attach(static_cast<CObserver<CCatalogItem>*>(this));
  item->SetDataDocument(this);
  if (!m_dataStore) return;
  const std::u16string type = item->GetItemFlag(IF_TYPE);
  if (CCatalogItem::IsBuiltInCatalog(type.c_str())) {
    if (CCatalogItem* builtIn = m_dataStore->GetCatalogItemByType(type.c_str()))
      item->Attach(static_cast<CObserver<CCatalogItem>*>(builtIn));
  } else {
    m_dataStore->GetCatalogItems()->Add(item);
  }
}

void CDataDocument::OnNotify(CCatalogItem*, int, std::intptr_t) {}

void CDataDocument::RemoveSubject(CSubject<CCatalogItem>* subject) {
  CObserver<CCatalogItem>::RemoveSubject(subject);
  auto* item = static_cast<CCatalogItem*>(subject);
  // Compares addresses only, because the item is being destroyed.
  CCustomCatalogItem* member = m_customCatalogItems.Find([&](CCustomCatalogItem* c) { return c == item; });
  if (member) m_customCatalogItems.Extract(member);
}
