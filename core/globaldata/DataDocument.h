#pragma once
// The project's data tool document: the user categories (custom catalog items), their
// records (custom data items), the X and Y variables (process inputs and outputs) and the
// two catalog items that describe those variables.
//
// Every record and variable the document holds is also registered in the data items of
// the project's data store, and every category in the store's catalog items (or, for a
// category that extends a built-in type, linked to the store's catalog item of that type,
// which then observes it). The document keeps these registrations in step with its four
// collections through their notifications: a member added is registered, a member removed
// or destroyed leaves the store too.
//
// The store is the one the parent chain answers (CDocument::GetDataStore). A document that
// is loaded has no parent yet; SetParent registers everything it holds.
//
// Ownership: the document owns its records and variables; the store owns the categories of
// user types and the two variable catalogs once they are registered; the document itself
// destroys what no store took over (the categories extending built-in types, and
// everything of a document that never had a store).

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "core/document/Document.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/processmap/ProcessVariables.h"

class CCatalogInput;
class CCatalogOutput;
class CCustomDefUpdateDetails;
class CDataStore;
class CDataDocument;

// Told right before UpdateCustomDataItems touches any record, while every value is still
// the one before the edit of the definitions: a view that keeps the values for its undo
// records them only when they are about to change.
class ICustomDataUpdateWatcher {
 public:
  virtual void OnCustomDataUpdating(CDataDocument* document) = 0;

 protected:
  virtual ~ICustomDataUpdateWatcher() = default;
};

class CDataDocument : public CPersist<CDataDocument>,
                      public CDocument,
                      public CObserver<CCustomDataItems>,
                      public CObserver<CCustomDataItem>,
                      public CObserver<CCustomCatalogItem>,
                      public CObserver<CCustomCatalogItems>,
                      public CObserver<CProcessInputs>,
                      public CObserver<CProcessOutputs>,
                      public CObserver<CProcessInput>,
                      public CObserver<CProcessOutput>,
                      public CSubject<CDataDocument>,
                      public IMarkupSource {
  DECLARE_PERSIST_DERIVED_CLASS(CDataDocument, CDocument)
 public:
  explicit CDataDocument(CDocument* parent = nullptr);
  ~CDataDocument() override;

  CCustomDataItems* GetCustomDataItems() { return m_customDataItems; }
  CCustomCatalogItems* GetCustomCatalogItems() { return m_customCatalogItems; }
  CProcessInputs* GetProcessInputs() { return m_processInputs; }
  CProcessOutputs* GetProcessOutputs() { return m_processOutputs; }
  CCatalogInput* GetCatalogInput() const { return m_catalogInput; }
  CCatalogOutput* GetCatalogOutput() const { return m_catalogOutput; }

  // Records the parent; with a parent, takes its data store (null too) and registers the
  // records, variables, categories of user types and the two variable catalogs in it.
  // A null parent keeps the store it had.
  void SetParent(CDocument* parent) override;
  // The store taken from the parent; null until a parent with a store is set.
  CDataStore* GetDataStore() override { return m_dataStore; }

  // Brings the records in line with the categories after an edit of their definitions:
  // type renames of the change list, every record updated, the missing single records
  // made, the records of field-less list categories and of vanished categories deleted;
  // then the observers hear kind 0 with the list as data (0 for none). The update
  // watchers hear of it before anything changes.
  void UpdateCustomDataItems(CCustomDefUpdateDetails* changes);
  // Watchers are not owned; one is told once per update, in the order added, and may
  // remove itself while it is told. Adding one twice keeps one.
  void AddUpdateWatcher(ICustomDataUpdateWatcher* watcher);
  void RemoveUpdateWatcher(ICustomDataUpdateWatcher* watcher);
  // Deletes the records of types not in the set, and the attached data items of built-in
  // items whose extending category is not in it.
  void DeleteObsoleteCustomDataItems(const std::set<std::u16string>& existingTypes);

  void OnNotify(CCustomDataItems* collection, int hint, std::intptr_t data) override;
  void OnNotify(CCustomDataItem* item, int hint, std::intptr_t data) override;
  void OnNotify(CCustomCatalogItems* collection, int hint, std::intptr_t data) override;
  void OnNotify(CCustomCatalogItem* item, int hint, std::intptr_t data) override;
  void OnNotify(CProcessInputs* collection, int hint, std::intptr_t data) override;
  void OnNotify(CProcessOutputs* collection, int hint, std::intptr_t data) override;
  void OnNotify(CProcessInput* input, int hint, std::intptr_t data) override;
  void OnNotify(CProcessOutput* output, int hint, std::intptr_t data) override;
  // Documents reach their children's notifications through these.
  void OnNotify(CDocuments* collection, int hint, std::intptr_t data) override {
    CDocument::OnNotify(collection, hint, data);
  }
  void OnNotify(CDocument* child, int hint, std::intptr_t data) override { CDocument::OnNotify(child, hint, data); }

  void OnPostLoad(CPersistStorage* storage);
  void OnPostSave(CPersistStorage* storage);

  // One page, whatever the part: tables of the X variables, the Y variables, and the
  // activities' process and lean measures, as the catalogs show the values.
  std::string GetMarkupType(unsigned int part) override;
  std::string GetMarkup(unsigned int part) override;
  unsigned int GetPartCount() override { return 1; }

 private:
  void Register(CDataItem* item);
  void Unregister(CDataItem* item);
  void RegisterCategory(CCustomCatalogItem* category, bool linkBuiltIn);
  template <class T>
  void OnDataItemListChange(int hint, std::intptr_t data);

  CCustomDataItems* m_customDataItems = nullptr;
  CCustomCatalogItems* m_customCatalogItems = nullptr;
  CDataStore* m_dataStore = nullptr;
  CProcessInputs* m_processInputs = nullptr;
  CProcessOutputs* m_processOutputs = nullptr;
  CCatalogInput* m_catalogInput = nullptr;
  CCatalogOutput* m_catalogOutput = nullptr;
  std::vector<ICustomDataUpdateWatcher*> m_updateWatchers;
};
