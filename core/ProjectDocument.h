#pragma once
// The project document: the root of a project's objects. It owns the project's data store
// and data document and builds the built-in catalog items into the store.
//
// This is the part of the project document that global data needs; the documents,
// phases, records and persistence of the project join it where they are built.

#include "core/Document.h"

class CDataDocument;
class CDataStore;

class CProjectDocument : public CDocument {
 public:
  // A project with its store, its data document and the built-in catalog items.
  CProjectDocument();
  ~CProjectDocument() override;
  CProjectDocument(const CProjectDocument&) = delete;
  CProjectDocument& operator=(const CProjectDocument&) = delete;

  CDataStore* GetDataStore() override { return m_dataStore; }
  CDataDocument* GetDataDoc() const { return m_dataDoc; }

 private:
  // Builds "project", "tool", "projectsummary", "financial", "capabilitymetric",
  // "activity" and "vsmshapedata", in this order, each knowing the project.
  void InitCatalogItems();

  CDataStore* m_dataStore;
  CDataDocument* m_dataDoc;
};
