#include "core/globaldata/GlobalDataMonitor.h"

#include <vector>

#include "core/project/ProjectDocument.h"

CGlobalDataMonitor& CGlobalDataMonitor::Instance() {
  static CGlobalDataMonitor monitor;
  return monitor;
}

CGlobalDataMonitor::~CGlobalDataMonitor() { DetachAll(); }

void CGlobalDataMonitor::StartMonitoring(CProjectDocument* project) {
  if (m_bMonitoring || !project) return;
  CDataStore* store = project->GetDataStore();
  CDataItems* items = store ? store->GetDataItems() : nullptr;
  if (!items) return;
  m_pItems = items;
  items->Attach(static_cast<CObserver<CDataItems>*>(this));
  for (uint32_t i = 0; CDataItem* item = items->GetAt(i); ++i) item->Attach(static_cast<CObserver<CDataItem>*>(this));
  m_bMonitoring = true;
}

void CGlobalDataMonitor::EndMonitoring() {
  if (!m_bMonitoring) return;
  DetachAll();
  m_bMonitoring = false;
}

void CGlobalDataMonitor::DetachAll() {
  const std::vector<CSubject<CDataItem>*> items(m_observedItems.begin(), m_observedItems.end());
  for (CSubject<CDataItem>* item : items) item->Detach(static_cast<CObserver<CDataItem>*>(this));
  m_observedItems.clear();
  if (m_pItems) m_pItems->Detach(static_cast<CObserver<CDataItems>*>(this));
  m_pItems = nullptr;
}

void CGlobalDataMonitor::OnNotify(CDataItem* item, int hint, std::intptr_t data) {
  CGlobalDataNotifyInfo info{item, hint, data};
  Notify(this, kMonitorItemNotice, reinterpret_cast<std::intptr_t>(&info));
}

void CGlobalDataMonitor::OnNotify(CDataItems* collection, int kind, std::intptr_t data) {
  if (auto* item = reinterpret_cast<CDataItem*>(data)) {
    if (kind == kNotifyMemberAdded) item->Attach(static_cast<CObserver<CDataItem>*>(this));
    else if (kind == kNotifyMemberRemoved) item->Detach(static_cast<CObserver<CDataItem>*>(this));
  }
  CGlobalDataNotifyInfo info{collection, kind, data};
  Notify(this, kMonitorCollectionNotice, reinterpret_cast<std::intptr_t>(&info));
}

void CGlobalDataMonitor::AddSubject(CSubject<CDataItem>* subject) {
  if (subject) m_observedItems.insert(subject);
}

void CGlobalDataMonitor::RemoveSubject(CSubject<CDataItem>* subject) { m_observedItems.erase(subject); }

// The store's collection dies with the store: the monitor then watches nothing.
void CGlobalDataMonitor::RemoveSubject(CSubject<CDataItems>* subject) {
  CObserver<CDataItems>::RemoveSubject(subject);
  if (subject != m_pItems) return;
  m_pItems = nullptr;
  const std::vector<CSubject<CDataItem>*> items(m_observedItems.begin(), m_observedItems.end());
  for (CSubject<CDataItem>* item : items) item->Detach(static_cast<CObserver<CDataItem>*>(this));
  m_observedItems.clear();
  m_bMonitoring = false;
}
