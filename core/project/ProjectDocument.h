#pragma once
// The project document: the root object of a project file and the one object through
// which the rest of the system reaches a project.
//
// It is a document itself and owns what exists once per project: the task, team, metric
// and data documents, the phases of the roadmap, the data store with the built-in catalog
// items, and the project's data items (its own item of type "project", the summary, the
// financial record and the capability metrics).
//
// Every tool document is owned by the child-document collection of the document part
// (GetDocs). The phases and the project-level collection "ProjectDocuments" only refer to
// tool documents. Taking a tool document out of the children takes it out of every phase,
// out of "ProjectDocuments" and its data item out of the store; adding one puts its data
// item into the store.
//
// Every change of the phases collection renumbers the phases' display orders from 0;
// removing a phase marks the project dirty.

#include <cstdint>
#include <string>
#include <vector>

#include "core/catalog/SupportsCustomProperties.h"
#include "core/document/Document.h"
#include "core/model/ObjectCollection.h"
#include "core/model/Persist.h"
#include "core/project/Phase.h"

class CDataDocument;
class CDataItem;
class CDataStore;
class CDocumentDataItem;
class CMetricDocument;
class CProjectFinancial;
class CProjectMetrics;
class CProjectSummary;
class CTaskDocument;
class CTeamDocument;

using CPhases = CObjectCollection<CPhase, CDefaultObjectPolicy<CPhase>>;
using CProjectDocuments = CObjectCollection<CDocument, CSharedObjectPolicy<CDocument>>;

class CProjectDocument : public CPersist<CProjectDocument>,
                         public CDocument,
                         public CObserver<CPhases>,
                         public ISupportsCustomProperties {
  DECLARE_PERSIST_DERIVED_CLASS(CProjectDocument, CDocument)
 public:
  CProjectDocument();
  explicit CProjectDocument(CDocument* parent);
  ~CProjectDocument() override;
  CProjectDocument(const CProjectDocument&) = delete;
  CProjectDocument& operator=(const CProjectDocument&) = delete;

  CTaskDocument* GetTaskDoc() const { return m_taskDoc; }
  CTeamDocument* GetTeamDoc() const { return m_teamDoc; }
  CMetricDocument* GetMetricDoc() const { return m_metricDoc; }
  CDataDocument* GetDataDoc() const { return m_dataDoc; }
  CPhases* GetPhases() const { return m_phases; }
  CProjectDocuments* GetProjectDocs() const { return m_projectDocs; }

  // The project's own store; null once the project is being destroyed.
  CDataStore* GetDataStore() override { return m_dataStore; }
  virtual CProjectSummary* GetProjectSummary();
  virtual CProjectFinancial* GetProjectFinancial();
  virtual CProjectMetrics* GetProjectMetrics();
  // The project as a data item of type "project"; null when there is none.
  virtual CDataItem* GetProjectDataItem();

  // An owned document by its class GUID (the project's own class gives the project).
  CDocument* QueryDocument(const GUID& classGuid) override;
  // A document by object GUID: the owned documents, the project, the documents of every
  // phase and then those of "ProjectDocuments". A tool document listed by none of them is
  // not found, and children of documents are not searched.
  CDocument* FindDocument(const GUID& objectGuid) override;
  // True when the type has a catalog item with an attached catalog item.
  bool HasCustomProperties(const std::u16string& itemType) override;

  // Any change of the phases renumbers them; a removal marks the project dirty.
  void OnNotify(CPhases* phases, int hint, std::intptr_t data) override;
  // Tool documents joining or leaving the project.
  void OnNotify(CDocuments* children, int hint, std::intptr_t data) override;
  using CDocument::OnNotify;

  // The one-page HTML status report of the project. These carry the names of the markup
  // source of tool documents, but the project is not one: callers reach them through the
  // project's own type. One part, ".html", the same text for every part index.
  unsigned int GetPartCount();
  std::string GetMarkupType(unsigned int part);
  std::string GetMarkup(unsigned int part);

  using CPersist<CProjectDocument>::IsDirty;
  using CPersist<CProjectDocument>::SetDirty;

 private:
  void Init();
  void OnPreLoad(CPersistStorage* storage);
  void OnPostLoad(CPersistStorage* storage);
  void OnPostSave(CPersistStorage* storage);
  // Builds "project", "tool", "projectsummary", "financial", "capabilitymetric",
  // "activity" and "vsmshapedata", in this order, each knowing the project.
  void InitCatalogItems();
  // The project's own data items into the store, in their fixed order.
  void AddProjectItemsToStore();
  void DropForeignReferences();

  CTaskDocument* m_taskDoc = nullptr;
  CTeamDocument* m_teamDoc = nullptr;
  CMetricDocument* m_metricDoc = nullptr;
  CDataDocument* m_dataDoc = nullptr;
  CPhases* m_phases = nullptr;
  CProjectDocuments* m_projectDocs = nullptr;
  CDataStore* m_dataStore = nullptr;
  CDocumentDataItem* m_projectDataItem = nullptr;
  CProjectSummary* m_summary = nullptr;
  CProjectFinancial* m_financial = nullptr;
  CProjectMetrics* m_metrics = nullptr;
  // Documents a damaged file stored in full in a phase or at project level but nobody owns.
  std::vector<CDocument*> m_strays;
};
