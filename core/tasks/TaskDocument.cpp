#include "core/tasks/TaskDocument.h"

#include "core/globaldata/RegisteredItems.h"

IMPLEMENT_PERSIST_CLASS(CTaskDocument, "D99791F3-426D-410d-B367-84BAE2063F3B")
// clang-format off
BEGIN_PERSIST_MAP(CTaskDocument)
  PersistEntry<&CTaskDocument::m_autoInc>("AutoInc"),
END_PERSIST_MAP()
// clang-format on

CTaskDocument::CTaskDocument(CDocument* parent) : CDocument(parent) {
  m_tasks = new CTasks();
  m_tasks->Attach(static_cast<CObserver<CTasks>*>(this));
  m_catalogItem = new CCatalogTask(this);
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
  RegisterWithParentStore(parent, m_dataStore, *m_tasks, m_catalogItem);
}

// Tasks read from a file keep their stored tags.
void CTaskDocument::OnNotify(CTasks*, int kind, std::intptr_t data) {
  FollowCollectionEvent<CTask>(this, m_dataStore, kind, data, [this](CTask* task) {
    if (!m_loading) task->AssignTag();
  });
}

void CTaskDocument::OnNotify(CTask* task, int kind, std::intptr_t) {
  if (kind == kNotifyDestroying && m_tasks) m_tasks->Extract(task);
}

void CTaskDocument::OnPostLoad(CPersistStorage* storage) {
  m_loading = true;
  try {
    storage->ReadCollection(*m_tasks, nullptr);
  } catch (...) {
    m_loading = false;
    throw;
  }
  m_loading = false;
}

void CTaskDocument::OnPostSave(CPersistStorage* storage) { storage->WriteCollection(*m_tasks, nullptr); }
