#include "core/globaldata/DataDocument.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/catalog/CustomDefChange.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/CatalogInputOutput.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/NumberUtil.h"

IMPLEMENT_PERSIST_CLASS(CDataDocument, "9604646B-92DA-47D0-BE83-31CE82CEE772")
// clang-format off
BEGIN_PERSIST_MAP(CDataDocument)
END_PERSIST_MAP()
// clang-format on

namespace {

template <class T>
T* Member(std::intptr_t data) {
  return reinterpret_cast<T*>(data);
}

// The data items of one type in the store, collected first: the caller may change the
// store's collection while it works through them.
std::vector<CDataItem*> ItemsOfType(CDataStore* store, const char16_t* type) {
  return store ? store->GetDataItemsOfType(type) : std::vector<CDataItem*>();
}

}  // namespace

CDataDocument::CDataDocument(CDocument* parent) : CDocument(parent) {
  m_customDataItems = new CCustomDataItems();
  m_customCatalogItems = new CCustomCatalogItems();
  m_customDataItems->Attach(static_cast<CObserver<CCustomDataItems>*>(this));
  m_customCatalogItems->Attach(static_cast<CObserver<CCustomCatalogItems>*>(this));
  m_dataStore = nullptr;
  m_processInputs = new CProcessInputs();
  m_processOutputs = new CProcessOutputs();
  m_processInputs->Attach(static_cast<CObserver<CProcessInputs>*>(this));
  m_processOutputs->Attach(static_cast<CObserver<CProcessOutputs>*>(this));
  m_catalogInput = new CCatalogInput(this);
  m_catalogOutput = new CCatalogOutput(this);
  if (auto* project = dynamic_cast<CProjectDocument*>(parent)) {
    m_catalogInput->SetProjectDoc(project);
    m_catalogOutput->SetProjectDoc(project);
  }
  CDataDocument::SetParent(parent);
}

CDataDocument::~CDataDocument() {
  // Taking a category out of the collection takes it out of the store's catalog items too
  // (which owned it, for a user type); either way it is the document's to destroy now.
  while (CCustomCatalogItem* category = m_customCatalogItems->GetAt(0)) {
    if (!m_customCatalogItems->Extract(category)) break;
    delete category;
  }
  delete m_customDataItems;
  m_customDataItems = nullptr;
  delete m_customCatalogItems;
  m_customCatalogItems = nullptr;
  for (CCatalogItem* catalog :
       {static_cast<CCatalogItem*>(m_catalogInput), static_cast<CCatalogItem*>(m_catalogOutput)}) {
    if (m_dataStore && m_dataStore->GetCatalogItems()->Contains(catalog))
      m_dataStore->GetCatalogItems()->Remove(catalog);
    else
      delete catalog;
  }
  m_catalogInput = nullptr;
  m_catalogOutput = nullptr;
  m_processInputs->Detach(static_cast<CObserver<CProcessInputs>*>(this));
  m_processOutputs->Detach(static_cast<CObserver<CProcessOutputs>*>(this));
  delete m_processInputs;
  m_processInputs = nullptr;
  delete m_processOutputs;
  m_processOutputs = nullptr;
}

void CDataDocument::SetParent(CDocument* parent) {
  CDocument::SetParent(parent);
  if (!parent) return;
  m_dataStore = parent->GetDataStore();
  if (!m_dataStore) return;
  for (uint32_t i = 0; CCustomDataItem* item = m_customDataItems->GetAt(i); ++i) Register(item);
  for (uint32_t i = 0; CProcessInput* input = m_processInputs->GetAt(i); ++i) Register(input);
  for (uint32_t i = 0; CProcessOutput* output = m_processOutputs->GetAt(i); ++i) Register(output);
  for (uint32_t i = 0; CCustomCatalogItem* category = m_customCatalogItems->GetAt(i); ++i)
    RegisterCategory(category, /*linkBuiltIn=*/false);
  m_dataStore->GetCatalogItems()->Add(m_catalogInput);
  m_dataStore->GetCatalogItems()->Add(m_catalogOutput);
  // Categories that extend a built-in type (the variables' among them, now registered) are
  // linked to its catalog item, so that their changes reach that item's observers after a
  // load as after an edit; a link already made stays single.
  for (uint32_t i = 0; CCustomCatalogItem* category = m_customCatalogItems->GetAt(i); ++i)
    if (CCatalogItem::IsBuiltInCatalog(category->GetItemFlag(IF_TYPE).c_str()))
      RegisterCategory(category, /*linkBuiltIn=*/true);
  if (auto* project = dynamic_cast<CProjectDocument*>(parent)) {
    m_catalogInput->SetProjectDoc(project);
    m_catalogOutput->SetProjectDoc(project);
  }
}

void CDataDocument::Register(CDataItem* item) {
  if (m_dataStore && item) m_dataStore->GetDataItemsAsLoaded()->Add(item);
}

void CDataDocument::Unregister(CDataItem* item) {
  if (m_dataStore && item) m_dataStore->GetDataItemsAsLoaded()->Extract(item);
}

void CDataDocument::RegisterCategory(CCustomCatalogItem* category, bool linkBuiltIn) {
  if (!m_dataStore || !category) return;
  const std::u16string type = category->GetItemFlag(IF_TYPE);
  if (!CCatalogItem::IsBuiltInCatalog(type.c_str())) {
    m_dataStore->GetCatalogItems()->Add(category);
    return;
  }
  if (!linkBuiltIn) return;
  if (CCatalogItem* builtIn = m_dataStore->GetCatalogItemByType(type.c_str()))
    category->CSubject<CCatalogItem>::Attach(static_cast<CObserver<CCatalogItem>*>(builtIn));
}

// A record or variable added to its collection is observed and registered; one removed
// leaves the store's data items (without being destroyed).
template <class T>
void CDataDocument::OnDataItemListChange(int hint, std::intptr_t data) {
  auto* item = Member<T>(data);
  if (!item) return;
  if (hint == kNotifyMemberAdded) {
    item->CSubject<T>::Attach(static_cast<CObserver<T>*>(this));
    Register(item);
  } else if (hint == kNotifyMemberRemoved) {
    Unregister(item);
  }
}

void CDataDocument::OnNotify(CCustomDataItems*, int hint, std::intptr_t data) {
  OnDataItemListChange<CCustomDataItem>(hint, data);
}

void CDataDocument::OnNotify(CProcessInputs*, int hint, std::intptr_t data) {
  OnDataItemListChange<CProcessInput>(hint, data);
}

void CDataDocument::OnNotify(CProcessOutputs*, int hint, std::intptr_t data) {
  OnDataItemListChange<CProcessOutput>(hint, data);
}

void CDataDocument::OnNotify(CCustomCatalogItems*, int hint, std::intptr_t data) {
  auto* category = Member<CCustomCatalogItem>(data);
  if (!category) return;
  if (hint == kNotifyMemberAdded) {
    category->CSubject<CCustomCatalogItem>::Attach(static_cast<CObserver<CCustomCatalogItem>*>(this));
    RegisterCategory(category, /*linkBuiltIn=*/true);
    category->SetDocument(this);
  } else if (hint == kNotifyMemberRemoved && m_dataStore) {
    m_dataStore->GetCatalogItems()->Extract(category);
  }
}

// A member being destroyed leaves its collection, whose notice then unregisters it.
template <class T, class C>
static void LeaveOnDestruction(C* collection, T* member, int hint) {
  if (hint == kNotifyDestroying && member && collection) collection->Extract(member);
}

void CDataDocument::OnNotify(CCustomDataItem* item, int hint, std::intptr_t) {
  LeaveOnDestruction(m_customDataItems, item, hint);
}

void CDataDocument::OnNotify(CCustomCatalogItem* category, int hint, std::intptr_t) {
  LeaveOnDestruction(m_customCatalogItems, category, hint);
}

void CDataDocument::OnNotify(CProcessInput* input, int hint, std::intptr_t) {
  LeaveOnDestruction(m_processInputs, input, hint);
}

void CDataDocument::OnNotify(CProcessOutput* output, int hint, std::intptr_t) {
  LeaveOnDestruction(m_processOutputs, output, hint);
}

void CDataDocument::OnPostLoad(CPersistStorage* storage) {
  storage->ReadCollection(*m_customDataItems, nullptr);
  // The categories that the read replaces leave the store and are destroyed: the
  // collection only lets go of its members.
  std::vector<CCustomCatalogItem*> previous;
  for (uint32_t i = 0; CCustomCatalogItem* category = m_customCatalogItems->GetAt(i); ++i) previous.push_back(category);
  storage->ReadCollection(*m_customCatalogItems, nullptr);
  for (CCustomCatalogItem* category : previous) {
    if (m_customCatalogItems->Contains(category)) continue;
    category->CSubject<CCustomCatalogItem>::Detach(static_cast<CObserver<CCustomCatalogItem>*>(this));
    if (m_dataStore) m_dataStore->GetCatalogItems()->Extract(category);
    delete category;
  }
  storage->ReadCollection(*m_processInputs, nullptr);
  storage->ReadCollection(*m_processOutputs, nullptr);
}

void CDataDocument::OnPostSave(CPersistStorage* storage) {
  storage->WriteCollection(*m_customDataItems, nullptr);
  storage->WriteCollection(*m_customCatalogItems, nullptr);
  storage->WriteCollection(*m_processInputs, nullptr);
  storage->WriteCollection(*m_processOutputs, nullptr);
}

std::string CDataDocument::GetMarkupType(unsigned int) { return ".html"; }

void CDataDocument::AddUpdateWatcher(ICustomDataUpdateWatcher* watcher) {
  if (watcher && std::find(m_updateWatchers.begin(), m_updateWatchers.end(), watcher) == m_updateWatchers.end())
    m_updateWatchers.push_back(watcher);
}

void CDataDocument::RemoveUpdateWatcher(ICustomDataUpdateWatcher* watcher) { std::erase(m_updateWatchers, watcher); }

void CDataDocument::UpdateCustomDataItems(CCustomDefUpdateDetails* changes) {
  // A copy: a watcher may leave while it is told.
  for (ICustomDataUpdateWatcher* watcher : std::vector<ICustomDataUpdateWatcher*>(m_updateWatchers))
    if (std::find(m_updateWatchers.begin(), m_updateWatchers.end(), watcher) != m_updateWatchers.end())
      watcher->OnCustomDataUpdating(this);
  if (changes) {
    for (const CCustomDefChange& change : changes->GetAllChanges()) {
      if (change.GetChangeType() != CCustomDefChange::ctItemTypeChanged) continue;
      if (!m_dataStore) {
        // Not registered yet: the document's own records carry the type, and without the
        // new name they would count as orphans below and be deleted.
        for (uint32_t i = 0; CCustomDataItem* record = m_customDataItems->GetAt(i); ++i)
          if (record->GetItemType() && change.GetOldValue() == record->GetItemType())
            record->SetItemType(change.GetNewValue().c_str());
        continue;
      }
      for (CDataItem* item : ItemsOfType(m_dataStore, change.GetOldValue().c_str()))
        item->SetItemType(change.GetNewValue().c_str());
    }
  }
  std::set<std::u16string> types;
  // The records of each type in collection order, found in one walk: a walk over all
  // records for each category would cost quadratic time for large definitions.
  std::unordered_map<std::u16string, std::vector<CCustomDataItem*>> recordsOfType;
  for (uint32_t i = 0; CCustomDataItem* record = m_customDataItems->GetAt(i); ++i)
    if (const char16_t* type = record->GetItemType()) recordsOfType[type].push_back(record);
  for (uint32_t i = 0; CCustomCatalogItem* category = m_customCatalogItems->GetAt(i); ++i) {
    const std::u16string type = category->GetItemFlag(IF_TYPE);
    types.insert(type);
    if (CCatalogItem::IsBuiltInCatalog(type.c_str())) {
      for (CDataItem* item : ItemsOfType(m_dataStore, type.c_str())) {
        if (CCustomDataItem* attached = item->GetAttachedDataItem())
          attached->UpdateDataProperties(category, changes);
        else
          item->CreateAttachedDataItem();
      }
      continue;
    }
    const int collectionType = groundwork::BaseStrToInt(category->GetItemFlag(IF_COLLECTIONTYPE).c_str(), 0);
    const bool single = collectionType == COLLECTIONTYPE_SINGLE;
    const auto found = recordsOfType.find(type);
    if (!category->GetPropertyList().empty()) {
      if (found != recordsOfType.end())
        for (CCustomDataItem* record : found->second) record->UpdateDataProperties(category, changes);
      if ((found == recordsOfType.end() || found->second.empty()) && single) {
        CDataItem* made = category->CreateNewItem();
        auto* record = dynamic_cast<CCustomDataItem*>(made);
        if (record && m_customDataItems->Add(record))
          recordsOfType[type].push_back(record);
        else
          delete made;
      }
    } else if (collectionType == COLLECTIONTYPE_COLLECTION && found != recordsOfType.end()) {
      // Only a category of many records loses them with its last field; one of another
      // collection type (a stored category without that field reads as 0) keeps them.
      for (CCustomDataItem* record : found->second) {
        if (!m_customDataItems->Contains(record)) continue;  // gone with another
        if (!m_customDataItems->Remove(record)) break;
      }
      found->second.clear();
    }
  }
  DeleteObsoleteCustomDataItems(types);
  CSubject<CDataDocument>::Notify(this, kNotifyChanged, reinterpret_cast<std::intptr_t>(changes));
}

void CDataDocument::DeleteObsoleteCustomDataItems(const std::set<std::u16string>& existingTypes) {
  std::vector<CCustomDataItem*> obsolete;
  CFilterOrphanCustomDataItem filter(existingTypes);
  CObjectIterator<CCustomDataItem, CCustomDataItems, CFilterOrphanCustomDataItem> orphans(m_customDataItems, &filter);
  for (CCustomDataItem* record = orphans.First(); record; record = orphans.Next()) obsolete.push_back(record);
  for (CCustomDataItem* record : obsolete) m_customDataItems->Remove(record);
  if (!m_dataStore) return;
  for (uint32_t i = 0; CDataItem* item = m_dataStore->GetDataItems()->GetAt(i); ++i) {
    const char16_t* type = item->GetItemType() ? item->GetItemType() : u"";
    if (CCatalogItem::IsBuiltInCatalog(type) && !existingTypes.count(type) && item->GetAttachedDataItem())
      item->DeleteAttachedDataItem();
  }
}
