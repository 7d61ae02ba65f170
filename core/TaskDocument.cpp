/*
 * Keeps the data store in step with the document's task collection. A task that enters or leaves
 * the collection notifies the document, which adds it to the store or extracts it. Setting a
 * parent supplies the store and registers the tasks already held, together with the catalog item.
 */
#include "core/TaskDocument.h"

#include "core/DataStore.h"
#include "core/ProjectDocument.h"
#include "core/RegisteredItems.h"

IMPLEMENT_PERSIST_CLASS(CTaskDocument, "D99791F3-426D-410d-B367-84BAE2063F3B")
BEGIN_PERSIST_MAP(CTaskDocument)
  PersistEntry<&CTaskDocument::m_autoInc>("AutoInc"),
END_PERSIST_MAP()

CTaskDocument::CTaskDocument(CDocument* parent) : CDocument(parent) {
  m_tasks = new CTasks();
  m_tasks->Attach(static_cast<CObserver<CTasks>*>(this));
  m_catalogItem = new CCatalogTask(this);
  // Comes last because it uses the collection and the catalog item; a virtual call from the base
  // constructor would not reach this class's override.
  SetParent(parent);
}

CTaskDocument::~CTaskDocument() {
  // Each task leaves the store as it leaves the collection.
  delete m_tasks;
  m_tasks = nullptr;
  DeleteRegisteredCatalogItem(m_dataStore, m_catalogItem);
  m_catalogItem = nullptr;
}

void CTaskDocument::SetParent(CDocument* parent) {
  CDocument::SetParent(parent);
  if (!parent) return;
  m_dataStore = parent->GetDataStore();
  if (m_dataStore) {
    for (uint32_t i = 0; CTask* task = m_tasks->GetAt(i); ++i) m_dataStore->GetDataItems()->Add(task);
    m_dataStore->GetCatalogItems()->Add(m_catalogItem);
  }
  if (auto* project = dynamic_cast<CProjectDocument*>(parent)) m_catalogItem->SetProjectDoc(project);
}

void CTaskDocument::OnNotify(CTasks*, int kind, std::intptr_t data) {
  auto* task = reinterpret_cast<CTask*>(data);
  if (!task) return;
  if (kind == 2) {
    auto* observer = static_cast<CObserver<CTask>*>(this);
    if (!task->CSubject<CTask>::IsAttached(observer)) task->CSubject<CTask>::Attach(observer);
    task->SetDocument(this);
    // Tasks that arrive while OnPostLoad runs are not tagged anew.
    if (!m_loading) task->AssignTag();
    if (m_dataStore) m_dataStore->GetDataItems()->Add(task);
  } else if (kind == 3) {
    if (m_dataStore) m_dataStore->GetDataItems()->Extract(task);
  }
}

void CTaskDocument::OnNotify(CTask* task, int kind, std::intptr_t) {
  // Goes through the collection, whose kind 3 notification then takes the task out of the store.
  if (kind == 1 && m_tasks) m_tasks->Extract(task);
}

void CTaskDocument::OnPostLoad(CPersistStorage* storage) {
  m_loading = true;
  try {
    storage->ReadCollection(*m_tasks, nullptr);
  } catch (...) {
    // Without this reset a failed load would leave tasks added later without a tag.
    m_loading = false;
    throw;
  }
  m_loading = false;
}

void CTaskDocument::OnPostSave(CPersistStorage* storage) { storage->WriteCollection(*m_tasks, nullptr); }
