#include "core/project/ProjectDocument.h"

#include <algorithm>

#include "core/document/CustomHelp.h"
#include "core/formulas/CustomFormulaFieldExecutor.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/DocumentDataItem.h"
#include "core/globaldata/GlobalDataMonitor.h"
#include "core/metrics/MetricDocument.h"
#include "core/model/RuntimeManager.h"
#include "core/processmap/CatalogActivity.h"
#include "core/project/CatalogProject.h"
#include "core/project/CatalogProjectRecords.h"
#include "core/project/ProjectFinancial.h"
#include "core/project/ProjectMetrics.h"
#include "core/project/ProjectSummary.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/vsm/CatalogVsm.h"

IMPLEMENT_PERSIST_CLASS(CProjectDocument, "C821B3F0-108C-4baf-9905-F61C4337D4E1")
// clang-format off
BEGIN_PERSIST_MAP(CProjectDocument)
  PersistEntry<&CProjectDocument::m_teamDoc, ptOwnedObject>("TeamDocument"),
  PersistEntry<&CProjectDocument::m_taskDoc, ptOwnedObject>("TaskDocument"),
  PersistEntry<&CProjectDocument::m_metricDoc, ptOwnedObject>("MetricDocument"),
  PersistEntry<&CProjectDocument::m_dataDoc, ptOwnedObject>("DataDocument"),
  PersistEntry<&CProjectDocument::m_summary, ptOwnedObject>("ProjectSummary"),
  PersistEntry<&CProjectDocument::m_financial, ptOwnedObject>("ProjectFinancial"),
  PersistEntry<&CProjectDocument::m_metrics, ptOwnedObject>("ProjectMetrics"),
  PersistEntry<&CProjectDocument::m_projectDataItem, ptOwnedObject>("ProjectDocDataItem"),
END_PERSIST_MAP()
// clang-format on

namespace {
constexpr char16_t kProjectItemType[] = u"project";
// Far more parents than documents ever nest in.
constexpr int kMaxParentChain = 1000;

// The first document of the collection whose object GUID is the one asked for.
CDocument* FindByGuid(CProjectDocuments* docs, const GUID& objectGuid) {
  if (!docs) return nullptr;
  return docs->Find([&](CDocument* document) { return document->GetPersistID() == objectGuid; });
}
}  // namespace

CProjectDocument::CProjectDocument() : CDocument(nullptr) { Init(); }

CProjectDocument::CProjectDocument(CDocument* parent) : CDocument(parent) { Init(); }

void CProjectDocument::Init() {
  m_dataStore = new CDataStore();
  CDocument* self = static_cast<CDocument*>(this);
  m_taskDoc = new CTaskDocument(self);
  m_teamDoc = new CTeamDocument(self);
  m_metricDoc = new CMetricDocument(self);
  m_dataDoc = new CDataDocument(self);
  m_phases = new CPhases();
  m_phases->Attach(static_cast<CObserver<CPhases>*>(this));
  m_projectDocs = new CProjectDocuments();
  SetCustomHelp(new CCustomHelp());
  InitCatalogItems();
  m_projectDataItem = new CDocumentDataItem(self, kProjectItemType);
  m_summary = new CProjectSummary(this);
  m_financial = new CProjectFinancial(this);
  m_metrics = new CProjectMetrics(this);
  AddProjectItemsToStore();
}

CProjectDocument::~CProjectDocument() {
  // Formula fields no longer reach this project's data. An executor that serves another
  // project keeps its store.
  CCustomFormulaFieldExecutor& executor = CCustomFormulaFieldExecutor::Instance();
  if (executor.GetDataStore() == m_dataStore) executor.SetDataStore(nullptr);
  // The phases and the project-level list go while every document they may refer to is
  // alive: a damaged file (or a load that failed half way) can leave a reference to one of
  // the owned documents there. Closing a project renumbers nothing and marks nothing dirty.
  m_phases->Detach(static_cast<CObserver<CPhases>*>(this));
  DropForeignReferences();  // again: a load that failed half way did not get to it
  delete m_phases;
  m_phases = nullptr;
  delete m_projectDocs;
  m_projectDocs = nullptr;
  for (CDocument* stray : m_strays) delete stray;
  m_strays.clear();
  delete m_taskDoc;
  m_taskDoc = nullptr;
  delete m_teamDoc;
  m_teamDoc = nullptr;
  delete m_metricDoc;
  m_metricDoc = nullptr;
  delete m_dataDoc;
  m_dataDoc = nullptr;
  delete GetCustomHelp();
  SetCustomHelp(nullptr);
  delete m_projectDataItem;
  m_projectDataItem = nullptr;
  delete m_summary;
  m_summary = nullptr;
  delete m_financial;
  m_financial = nullptr;
  delete m_metrics;
  m_metrics = nullptr;
  // The tool documents die after the store, with the document part: whatever asks the
  // project for its store from now on gets none.
  delete m_dataStore;
  m_dataStore = nullptr;
}

void CProjectDocument::InitCatalogItems() {
  CCatalogItem* items[] = {new CCatalogProject(u"project"), new CCatalogProject(u"tool"), new CCatalogProjectSummary(),
                           new CCatalogProjectFinancial(),  new CCatalogProjectMetrics(), new CCatalogActivity(),
                           new CCatalogVsmActivity()};
  for (CCatalogItem* item : items) {
    item->SetProjectDoc(this);
    m_dataStore->GetCatalogItems()->Add(item);
  }
}

void CProjectDocument::AddProjectItemsToStore() {
  CDataItems* items = m_dataStore->GetDataItemsAsLoaded();
  CDataItem* own[] = {GetProjectDataItem(), m_summary, m_financial, m_metrics};
  for (CDataItem* item : own)
    if (item) items->Add(item);
}

CProjectSummary* CProjectDocument::GetProjectSummary() { return m_summary; }
CProjectFinancial* CProjectDocument::GetProjectFinancial() { return m_financial; }
CProjectMetrics* CProjectDocument::GetProjectMetrics() { return m_metrics; }
CDataItem* CProjectDocument::GetProjectDataItem() { return m_projectDataItem; }

CDocument* CProjectDocument::QueryDocument(const GUID& classGuid) {
  CDocument* owned[] = {m_taskDoc, m_teamDoc, m_metricDoc, m_dataDoc, static_cast<CDocument*>(this)};
  const GUID classes[] = {CTaskDocument::GetClassGuid(), CTeamDocument::GetClassGuid(), CMetricDocument::GetClassGuid(),
                          CDataDocument::GetClassGuid(), CProjectDocument::GetClassGuid()};
  for (std::size_t i = 0; i < std::size(owned); ++i)
    if (classGuid == classes[i]) return owned[i];
  return nullptr;
}

// Deleting a phase leaves its documents at project level without a phase: moving them
// into "ProjectDocuments" is the project tree's part, and until then they are not found.
CDocument* CProjectDocument::FindDocument(const GUID& objectGuid) {
  CDocument* owned[] = {m_taskDoc, m_teamDoc, m_metricDoc, m_dataDoc};
  for (CDocument* document : owned)
    if (document && document->GetPersistID() == objectGuid) return document;
  if (CPersist<CProjectDocument>::GetPersistGuid() == objectGuid) return static_cast<CDocument*>(this);
  for (int32_t i = 0; m_phases && i < m_phases->GetCount(); ++i)
    if (CDocument* found = FindByGuid(m_phases->GetAt(static_cast<uint32_t>(i))->GetDocs(), objectGuid)) return found;
  return FindByGuid(m_projectDocs, objectGuid);
}

bool CProjectDocument::HasCustomProperties(const std::u16string& itemType) {
  CCatalogItem* item = m_dataStore ? m_dataStore->GetCatalogItemByType(itemType.c_str()) : nullptr;
  return item && item->GetAttachedCatalogItem();
}

void CProjectDocument::OnNotify(CPhases* phases, int hint, std::intptr_t) {
  for (int32_t i = 0; phases && i < phases->GetCount(); ++i)
    if (CPhase* phase = phases->GetAt(static_cast<uint32_t>(i))) phase->SetDisplayOrder(i);
  if (hint == kNotifyMemberRemoved) SetDirty(true);
}

void CProjectDocument::OnNotify(CDocuments* children, int hint, std::intptr_t data) {
  CDocument::OnNotify(children, hint, data);
  auto* document = reinterpret_cast<CDocument*>(data);
  if (!document) return;
  // Items join and leave; none is looked for.
  CDataItems* storeItems = m_dataStore ? m_dataStore->GetDataItemsAsLoaded() : nullptr;
  if (hint == kNotifyMemberRemoved) {
    document->RemoveSharedData();
    for (int32_t i = 0; m_phases && i < m_phases->GetCount(); ++i)
      m_phases->GetAt(static_cast<uint32_t>(i))->GetDocs()->Remove(document);
    if (m_projectDocs) m_projectDocs->Remove(document);
    if (CDataItem* item = document->GetDataItem(); item && storeItems) storeItems->Remove(item);
  } else if (hint == kNotifyMemberAdded) {
    if (CDataItem* item = document->GetDataItem(); item && storeItems) storeItems->Add(item);
  }
}

// Global data is not followed while the project is read: it would see every member of
// the store come and go.
void CProjectDocument::OnPreLoad(CPersistStorage*) { CGlobalDataMonitor::Instance().EndMonitoring(); }

void CProjectDocument::OnPostLoad(CPersistStorage* storage) {
  CDocument* self = static_cast<CDocument*>(this);
  // Valid files store every owned part; a damaged one may store one as absent. Code all
  // over the system reaches them without a check, so a missing part is made new, empty,
  // as a new project has it.
  if (!m_teamDoc) m_teamDoc = new CTeamDocument(self);
  if (!m_taskDoc) m_taskDoc = new CTaskDocument(self);
  if (!m_metricDoc) m_metricDoc = new CMetricDocument(self);
  if (!m_dataDoc) m_dataDoc = new CDataDocument(self);
  if (!m_summary) m_summary = new CProjectSummary(this);
  if (!m_financial) m_financial = new CProjectFinancial(this);
  if (!m_metrics) m_metrics = new CProjectMetrics(this);
  if (!m_projectDataItem) m_projectDataItem = new CDocumentDataItem();
  // The task records that the open set aside belong to the project read as a whole, the
  // outermost object of the pass, and only to its own task document.
  if (CRuntimeManager::Instance().GetNesting() == 1) m_taskDoc->TakeSetAsideTasks(storage);
  CDocument* owned[] = {m_teamDoc, m_taskDoc, m_metricDoc, m_dataDoc};
  for (CDocument* document : owned)
    if (document) document->SetParent(self);
  if (m_summary) m_summary->SetProject(this);
  if (m_financial) m_financial->SetProject(this);
  if (m_metrics) m_metrics->SetProject(this);
  AddProjectItemsToStore();
  if (m_projectDataItem) {
    m_projectDataItem->Init(static_cast<CDocument*>(this), kProjectItemType);
    m_projectDataItem->Connect();
  }
  storage->ReadCollection(*m_phases, nullptr);
  storage->ReadCollection(*m_projectDocs, "ProjectDocuments");
  DropForeignReferences();
  m_dataStore->InitCatalogItems();
  CGlobalDataMonitor::Instance().StartMonitoring(this);
  CCustomFormulaFieldExecutor& executor = CCustomFormulaFieldExecutor::Instance();
  if (m_dataDoc && !m_dataDoc->CSubject<CDataDocument>::IsAttached(static_cast<CObserver<CDataDocument>*>(&executor)))
    m_dataDoc->CSubject<CDataDocument>::Attach(static_cast<CObserver<CDataDocument>*>(&executor));
  executor.SetDataStore(m_dataStore);
}

// Phases and "ProjectDocuments" refer only to the project's own tool documents, which the
// project takes out of them when they leave. A damaged or crafted file can list there a
// document that is none of them (an owned document, the project itself, a child of a tool,
// or one stored in full there and owned by nobody); such a reference would outlive its
// document, so it is dropped. A document that nobody owns stays with the project until it
// closes, so that it is not leaked.
void CProjectDocument::DropForeignReferences() {
  CDocuments* tools = GetDocs();
  CDocument* self = this;
  // Loads refuse a parent chain that comes back to itself; the walk is bounded all the same.
  auto isAncestor = [self](const CDocument* document) {
    int steps = 0;
    for (const CDocument* up = self->GetParent(); up && steps < kMaxParentChain; up = up->GetParent(), ++steps)
      if (up == document) return true;
    return false;
  };
  auto keepTools = [&](CProjectDocuments* list) {
    for (int32_t i = list->GetCount() - 1; i >= 0; --i) {
      CDocument* document = list->GetAt(static_cast<uint32_t>(i));
      if (tools && tools->Contains(document)) continue;
      list->Extract(document);
      if (document != self && !document->GetParent() && !isAncestor(document) &&
          std::find(m_strays.begin(), m_strays.end(), document) == m_strays.end())
        m_strays.push_back(document);
    }
  };
  for (uint32_t i = 0; CPhase* phase = m_phases->GetAt(i); ++i) keepTools(phase->GetDocs());
  keepTools(m_projectDocs);
}

void CProjectDocument::OnPostSave(CPersistStorage* storage) {
  storage->WriteCollection(*m_phases, nullptr);
  storage->WriteCollection(*m_projectDocs, "ProjectDocuments");
}
