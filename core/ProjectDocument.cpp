/*
 * Builds the store, fills it with the built-in catalog items and only then creates the data
 * document.
 */
#include "core/ProjectDocument.h"

#include "core/CatalogActivity.h"
#include "core/CatalogProject.h"
#include "core/CatalogProjectRecords.h"
#include "core/CatalogVsm.h"
#include "core/DataDocument.h"
#include "core/DataStore.h"

CProjectDocument::CProjectDocument() : m_dataStore(new CDataStore()), m_dataDoc(nullptr) {
  InitCatalogItems();
  m_dataDoc = new CDataDocument(this);
}

CProjectDocument::~CProjectDocument() {
  // The data document goes first because its destructor asks the store which categories it holds.
  delete m_dataDoc;
  delete m_dataStore;
}

void CProjectDocument::InitCatalogItems() {
  CCatalogItem* items[] = {new CCatalogProject(u"project"), new CCatalogProject(u"tool"),  new CCatalogProjectSummary(),
                           new CCatalogProjectFinancial(),  new CCatalogProjectMetrics(), new CCatalogActivity(),
                           new CCatalogVsmActivity()};
  for (CCatalogItem* item : items) {
    // Set before the item is added, so it already knows its project when the collection receives
    // it.
    item->SetProjectDoc(this);
    m_dataStore->GetCatalogItems()->Add(item);
  }
}
