#pragma once
// What the tool documents that own data items (tasks, team members) share: entering the
// items and the document's catalog item into the project's data store, following the
// collection, and giving the catalog item back.

#include <cstdint>
#include <functional>
#include <utility>

#include "core/document/Document.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"

// A tool document's own catalog item and the data store it is registered with (not
// owned). The document owns the item; from the first store it registers with, that
// store's catalog items hold it too, and a store deletes what they hold when it goes.
// So the registration follows that collection: when the store lets the item go without
// the document (a store destroyed before the document, as when the document was moved
// into a project that closes first), the document is given a new item of its own,
// registered nowhere, and a store being destroyed is forgotten. Either destruction order
// then ends clean, and the document never reaches a store or an item that is gone.
class CCatalogRegistration final : public CObserver<CCatalogItems> {
 public:
  using Factory = std::function<CCatalogItem*()>;

  // The first item is made at once; the factory makes every replacement.
  explicit CCatalogRegistration(Factory make);
  // Deletes the item: through the store's catalog items when they hold it (so that the
  // store hears it leave), else directly.
  ~CCatalogRegistration() override;

  CCatalogItem* GetItem() const { return m_item; }
  CDataStore* GetStore() const { return m_store; }

  // The steps of SetParent after the parent is kept: a null parent keeps the store and
  // the registrations made before; with a store, each item and then the catalog item join
  // it (the collections take each once, however often this runs); a project parent is
  // told to the catalog item, with or without a store.
  //
  // A parent with another store (another project's, or none) first takes the items and
  // the catalog item out of the store kept so far, deleting nothing: the catalog item is
  // owned by the catalog list of one store at most, so it is never deleted twice.
  template <class C>
  void Register(CDocument* parent, C& items);

  // Kind 3 of the item from the store's catalog items, other than by the document's own
  // hand: the store deletes it next, and a new one takes its place. Kind 1: the store
  // is being destroyed.
  void OnNotify(CCatalogItems* collection, int kind, std::intptr_t data) override;

 private:
  // Leaves the store kept so far, taking the items and the catalog item out of it.
  template <class C>
  void Leave(C& items, CDataStore* next);
  void Follow(CDataStore* store);

  Factory m_make;
  CCatalogItem* m_item = nullptr;
  CDataStore* m_store = nullptr;
};

template <class C>
void CCatalogRegistration::Register(CDocument* parent, C& items) {
  if (!parent) return;
  CDataStore* const found = parent->GetDataStore();
  if (m_store && m_store != found) Leave(items, found);
  Follow(found);
  if (m_store) {
    for (uint32_t i = 0; auto* item = items.GetAt(i); ++i) m_store->GetDataItemsAsLoaded()->Add(item);
    m_store->GetCatalogItems()->Add(m_item);
  }
  if (auto* project = dynamic_cast<CProjectDocument*>(parent)) m_item->SetProjectDoc(project);
}

template <class C>
void CCatalogRegistration::Leave(C& items, CDataStore* next) {
  for (uint32_t i = 0; auto* item = items.GetAt(i); ++i)
    if (m_store->GetDataItemsAsLoaded()->Extract(item) && !next) item->SetDataStore(nullptr);
  // Held aside while it leaves, so that its removal is not taken for the store's.
  CCatalogItem* const item = std::exchange(m_item, nullptr);
  if (m_store->GetCatalogItems()->Extract(item) && !next) item->SetDataStore(nullptr);
  m_item = item;
}

// A collection event of the document: a member that joins (kind 2) is observed, given the
// document, handed to adopted and entered into the store; one that leaves (kind 3) leaves
// the store, which does not delete it.
template <class T, class D, class F>
void FollowCollectionEvent(D* document, CDataStore* store, int kind, std::intptr_t data, F adopted) {
  auto* member = reinterpret_cast<T*>(data);
  if (!member) return;
  if (kind == kNotifyMemberAdded) {
    auto* observer = static_cast<CObserver<T>*>(document);
    if (!member->CSubject<T>::IsAttached(observer)) member->CSubject<T>::Attach(observer);
    member->SetDocument(document);
    adopted(member);
    if (store) store->GetDataItemsAsLoaded()->Add(member);
  } else if (kind == kNotifyMemberRemoved) {
    if (store) store->GetDataItemsAsLoaded()->Extract(member);
  }
}
