#pragma once
// What the tool documents that own data items (tasks, team members) share: entering the
// items and the document's catalog item into the project's data store, following the
// collection, and giving the catalog item back.

#include <cstdint>

#include "core/document/Document.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"

// The steps of SetParent after the parent is kept: a null parent keeps the store and the
// registrations made before; with a store, each item and then the catalog item join it
// (the collections take each once, however often this runs); a project parent is told to
// the catalog item, with or without a store.
//
// A parent with another store (another project's, or none) first takes the items and the
// catalog item out of the store kept so far, deleting nothing: the catalog item is owned
// by the catalog list of one store at most, so it is never deleted twice.
template <class C>
void RegisterWithParentStore(CDocument* parent, CDataStore*& store, C& items, CCatalogItem* catalogItem) {
  if (!parent) return;
  CDataStore* const found = parent->GetDataStore();
  if (store && store != found) {
    for (uint32_t i = 0; auto* item = items.GetAt(i); ++i)
      if (store->GetDataItems()->Extract(item) && !found) item->SetDataStore(nullptr);
    if (store->GetCatalogItems()->Extract(catalogItem) && !found) catalogItem->SetDataStore(nullptr);
  }
  store = found;
  if (store) {
    for (uint32_t i = 0; auto* item = items.GetAt(i); ++i) store->GetDataItems()->Add(item);
    store->GetCatalogItems()->Add(catalogItem);
  }
  if (auto* project = dynamic_cast<CProjectDocument*>(parent)) catalogItem->SetProjectDoc(project);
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
    if (store) store->GetDataItems()->Add(member);
  } else if (kind == kNotifyMemberRemoved) {
    if (store) store->GetDataItems()->Extract(member);
  }
}

// Deletes a document's catalog item: through the store's catalog items when they hold it
// (so that the store hears it leave), else directly.
void DeleteRegisteredCatalogItem(CDataStore* store, CCatalogItem* item);
