#include "core/vsm/VsmDocument.h"

#include "core/document/CustomHelp.h"
#include "core/document/DataStorage.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/DiagramMarkup.h"

// The document registers first, then its activities, then the map data.
IMPLEMENT_PERSIST_CLASS(CVsmDocument, "132AB983-46C5-4339-BC7A-555494297CCA")
IMPLEMENT_PERSIST_CLASS(CVsmActivity, "15728323-BDE5-4277-A98F-833A1E03FFCF")
IMPLEMENT_PERSIST_CLASS(CVsmMapData, "0C7DB804-CA17-4e41-8370-69E52169311C")

// clang-format off
BEGIN_PERSIST_MAP(CVsmDocument)
  PersistEntry<&CVsmDocument::m_autoInc>("AutoInc"),
  PersistEntry<&CVsmDocument::m_mapData, ptOwnedObject>("VsmMapData"),
END_PERSIST_MAP()
// clang-format on

CVsmDocument::CVsmDocument(CDocument* parent) : CDocument(parent) {
  SetCustomHelp(new CCustomHelp());
  m_activities = new CVsmActivities();
  m_mapData = new CVsmMapData();
  AddDiagramStorage(GetStorages());
  m_activities->Attach(static_cast<CObserver<CVsmActivities>*>(this));
  m_mapData->SetVsmActivities(m_activities);
}

// Every activity leaves while the document still observes the collection and the map data
// still exists: its data item leaves the store and the takt time is renewed.
CVsmDocument::~CVsmDocument() {
  delete GetCustomHelp();
  SetCustomHelp(nullptr);
  delete m_activities;
  m_activities = nullptr;
  delete m_mapData;
  m_mapData = nullptr;
}

void CVsmDocument::SetParent(CDocument* parent) {
  CDocument::SetParent(parent);
  CDataStore* store = parent ? parent->GetDataStore() : nullptr;
  if (!store) return;
  for (uint32_t i = 0; CVsmActivity* activity = m_activities->GetAt(i); ++i)
    store->GetDataItemsAsLoaded()->Add(activity);
}

CDataStorage* CVsmDocument::GetData() { return FindDiagramStorage(GetStorages()); }

void CVsmDocument::IndexName(const CVsmActivity* activity) {
  if (m_activities && m_activities->Contains(activity)) m_names.Index(activity, activity->GetName());
}

void CVsmDocument::OnNotify(CVsmActivities*, int hint, std::intptr_t data) {
  auto* activity = reinterpret_cast<CVsmActivity*>(data);
  if (!activity) return;
  if (hint == kNotifyMemberAdded) {
    IndexName(activity);
    activity->CSubject<CVsmActivity>::Attach(static_cast<CObserver<CVsmActivity>*>(this));
    if (m_reading) KeepCounterAboveTag(m_autoInc, activity->GetTag());
    activity->SetDocument(this);
    if (CDataStore* store = GetDataStore()) store->GetDataItemsAsLoaded()->Add(activity);
    activity->InitName();
    IndexName(activity);
    if (m_mapData) m_mapData->UpdateActivityBasedFormulas();
  } else if (hint == kNotifyMemberRemoved) {
    m_names.Unindex(activity);
    // A locked list keeps the item registered.
    if (CDataStore* store = GetDataStore()) store->GetDataItemsAsLoaded()->Extract(activity);
    if (m_mapData) m_mapData->UpdateActivityBasedFormulas();
  }
}

void CVsmDocument::OnNotify(CVsmActivity* activity, int hint, std::intptr_t) {
  if (!activity || !m_activities) return;
  if (hint == kNotifyChanged) {
    // An activity of this document tells the index of its names itself; one that belongs
    // to another document may have been renamed there.
    if (activity->GetDocument() != this) IndexName(activity);
    if (m_mapData) m_mapData->UpdateActivityBasedFormulas();
  } else if (hint == kNotifyDestroying) {
    m_activities->Extract(activity);
  }
}

std::string CVsmDocument::GetMarkupType(unsigned int) { return ".html"; }

std::string CVsmDocument::GetMarkup(unsigned int) { return GetDiagramMarkup(GetData()); }

void CVsmDocument::OnPostLoad(CPersistStorage* storage) {
  // The stored record replaced the one made with the document; a file without one gets the
  // defaults.
  if (!m_mapData) m_mapData = new CVsmMapData();
  m_mapData->SetVsmActivities(m_activities);
  ReadActivityCollection(storage, *m_activities, m_reading);
}

void CVsmDocument::OnPostSave(CPersistStorage* storage) { storage->WriteCollection(*m_activities, nullptr); }
