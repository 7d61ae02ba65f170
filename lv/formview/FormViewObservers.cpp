// What the form view observes around it: the global data monitor, whose changes of data
// items are collected for the shared-data refresh, and the project's catalog items,
// documents and data document. Members joining an observed collection are observed too.

#include "core/catalog/CatalogItem.h"
#include "core/forms/FormDoc.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/GlobalDataMonitor.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/EncodingUtil.h"
#include "lv/formview/FormSaveAs.h"
#include "lv/formview/FormView.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/vcl/Timers.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace {

CProjectDocument* OpenProject() { return OpenProjectDocument(); }

template <class Observer>
std::unique_ptr<Observer> MakeObserver(TFormView* view) {
  auto observer = std::make_unique<Observer>();
  observer->SetOwner(view);
  return observer;
}

}  // namespace

void TFormView::CreateObservers() {
  m_monitorObserver = MakeObserver<CObserverHelper<CGlobalDataMonitor, TFormView>>(this);
  m_customCatalogObserver = MakeObserver<CObserverHelper<CCustomCatalogItems, TFormView>>(this);
  m_catalogItemObserver = MakeObserver<CObserverHelper<CCatalogItem, TFormView>>(this);
  m_documentsObserver = MakeObserver<CObserverHelper<CDocuments, TFormView>>(this);
  m_documentObserver = MakeObserver<CObserverHelper<CDocument, TFormView>>(this);
  m_dataDocumentObserver = MakeObserver<CObserverHelper<CDataDocument, TFormView>>(this);
  CGlobalDataMonitor::Instance().Attach(m_monitorObserver.get());
  AttachProjectObservers();
}

// Without a project service or an open project only the monitor is observed.
void TFormView::AttachProjectObservers() {
  CProjectDocument* project = OpenProject();
  if (!project) return;
  if (CDataStore* store = project->GetDataStore())
    if (CCatalogItems* items = store->GetCatalogItems())
      for (int i = 0; i < items->GetCount(); ++i) items->GetAt(i)->Attach(m_catalogItemObserver.get());
  if (CDataDocument* data = project->GetDataDoc()) {
    if (CCustomCatalogItems* custom = data->GetCustomCatalogItems()) custom->Attach(m_customCatalogObserver.get());
    data->CSubject<CDataDocument>::Attach(m_dataDocumentObserver.get());
  }
  if (CDocuments* documents = project->GetDocs()) {
    documents->Attach(m_documentsObserver.get());
    for (int i = 0; i < documents->GetCount(); ++i)
      documents->GetAt(i)->CSubject<CDocument>::Attach(m_documentObserver.get());
  }
}

bool TFormView::Resolve(const GUID& iid, void** out) { return SaveAs().Resolve(iid, out); }

// A property of an item changed, or an item joined or left the collection: the item is
// collected and the shared-data timer restarted, and the monitor leaves this form to the
// view. An item whose membership of another collection changed asks, in fill-out mode,
// for a fill-out update at the next command update.
void TFormView::OnSubjectNotify(CGlobalDataMonitor*, int hint, std::intptr_t data) {
  const auto* record = reinterpret_cast<const CGlobalDataNotifyInfo*>(data);
  if (!record || !record->m_pSource) return;
  const CDataItem* item = nullptr;
  const char16_t* property = nullptr;
  if (hint == kMonitorItemNotice) {
    if (record->m_nHint == kNotifyMemberAdded && !IsDesignMode()) m_updatePending = true;
    if (record->m_nHint != kNotifyChanged) return;
    item = static_cast<const CDataItem*>(record->m_pSource);
    property = reinterpret_cast<const char16_t*>(record->m_lData);
  } else if (hint == kMonitorCollectionNotice) {
    item = reinterpret_cast<const CDataItem*>(record->m_lData);
  }
  if (!item) return;
  const std::u16string guid = groundwork::GUIDToString(item->GetGUID(), /*withoutBraces=*/false);
  m_changedItems.insert(CDataItemUpdateInfo(guid.c_str(), item->GetItemType(), property));
  if (m_formDoc) CGlobalDataMonitor::Instance().SkipAutoUpdate(m_formDoc);
  tSharedDataTimer->SetEnabled(false);
  tSharedDataTimer->SetEnabled(true);
}

// Documents added to the project later are observed as well.
void TFormView::OnSubjectNotify(CDocuments*, int hint, std::intptr_t data) {
  auto* document = reinterpret_cast<CDocument*>(data);
  if (hint == kNotifyMemberAdded && document) document->CSubject<CDocument>::Attach(m_documentObserver.get());
}
