#pragma once
// The one process-wide executor of the formula fields of global data. A formula field is
// a catalog property whose control type is FORMULA; its formula computes that property in
// every data item of the catalog item's type, one result per item, in the order of the
// store's data items.
//
// Given the project's data store, the executor reads every formula field, files each one
// under the data-source paths it reads, marks those that take part in a dependency cycle,
// evaluates them all once and then observes the data items of the types that formulas
// read, the data-item collection, the catalog items, their collection and the project's
// data document. A changed value runs again exactly the formulas filed under its path; an
// item added or removed runs the formulas that read its type and those of its own type.
// Results are written into the data items: a number in the raw form, a failure as its
// error message in the formula-error block.
//
// Changes made in a batch (BeginUpdate ... EndUpdate, nesting across all documents) are
// collected and run once when the outermost batch ends.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/globaldata/DataStore.h"
#include "platform/base/ComPtr.h"

class CDataDocument;
class IFormulaEngine;
class IFormulaValues;

class CCustomFormulaFieldExecutor : public CObserver<CDataItem>,
                                    public CObserver<CDataItems>,
                                    public CObserver<CDataDocument>,
                                    public CObserver<CCatalogItem>,
                                    public CObserver<CCatalogItems> {
 public:
  // One formula field as filed under one of the paths it reads.
  struct CFormulaInfo {
    std::u16string m_sFormula;  // as held in the property's formula flag
    std::u16string m_sTarget;   // "/type/property" of the field itself
    bool m_bCircular = false;   // found in a dependency cycle
  };

  static CCustomFormulaFieldExecutor& Instance();

  CCustomFormulaFieldExecutor(const CCustomFormulaFieldExecutor&) = delete;
  CCustomFormulaFieldExecutor& operator=(const CCustomFormulaFieldExecutor&) = delete;
  ~CCustomFormulaFieldExecutor() override;

  // Forgets the formulas and the data items of the store it had and, with a store, reads
  // and evaluates that store's formula fields and observes its data. Null for none.
  void SetDataStore(CDataStore* store);
  CDataStore* GetDataStore() const { return m_pDataStore; }

  void BeginUpdate() { ++m_iUpdateCount; }
  // The EndUpdate that brings the count back to 0 runs what was collected meanwhile; one
  // without its BeginUpdate leaves the count at 0 and runs nothing.
  void EndUpdate();
  int GetUpdateCount() const { return m_iUpdateCount; }
  // One update of the executor for as long as it lives: what comes into the project
  // meanwhile (the pages of an import, a tool read from its file) runs each formula once
  // at its end, not once per data item over every item.
  class CUpdate {
   public:
    CUpdate() { Instance().BeginUpdate(); }
    ~CUpdate() { Instance().EndUpdate(); }
    CUpdate(const CUpdate&) = delete;
    CUpdate& operator=(const CUpdate&) = delete;
  };
  // How many times a formula has been run over its items, for tests that count the work.
  std::uint64_t GetFormulaRuns() const { return m_formulaRuns; }

  // A value of a data item changed (kind 0, the key as data).
  void OnNotify(CDataItem* item, int hint, std::intptr_t data) override;
  void AddSubject(CSubject<CDataItem>* subject) override;
  void RemoveSubject(CSubject<CDataItem>* subject) override;
  void RemoveSubject(CSubject<CDataItems>* subject) override;
  // A data item joined (kind 2) or left (kind 3) the store.
  void OnNotify(CDataItems* collection, int hint, std::intptr_t data) override;
  // The custom data definitions changed (kind 0): every formula field is read again.
  void OnNotify(CDataDocument* document, int hint, std::intptr_t data) override;
  // A catalog item or one of its properties got a new name.
  void OnNotify(CCatalogItem* item, int hint, std::intptr_t data) override;
  // A catalog item joined the store (kind 2).
  void OnNotify(CCatalogItems* collection, int hint, std::intptr_t data) override;
  void AddSubject(CSubject<CCatalogItem>* subject) override;
  void RemoveSubject(CSubject<CCatalogItem>* subject) override;
  void RemoveSubject(CSubject<CCatalogItems>* subject) override;

  // What the executor holds now, for inspection.
  const std::map<std::u16string, std::vector<CFormulaInfo>>& GetDependents() const { return m_mapDependents; }
  const std::map<std::u16string, std::u16string>& GetNoVariableFormulas() const { return m_mapNoVariableFormulas; }
  const std::map<std::u16string, std::u16string>& GetOtherTypeFormulas() const { return m_mapOtherTypeFormulas; }
  const std::set<std::u16string>& GetReferencedTypes() const { return m_setReferencedTypes; }
  // How many data items are observed now.
  std::size_t GetObservedItemCount() const { return m_observedItems.size(); }

 private:
  CCustomFormulaFieldExecutor() = default;

  void AddFormula(const std::u16string& formula, const std::u16string& target);
  void FindCircularFormulas(const std::vector<std::pair<std::u16string, std::u16string>>& pairs);
  void MarkCircular(const std::u16string& formula, const std::u16string& target);
  void RunFormula(const std::u16string& formula, const std::u16string& target);
  void RunFormulas(std::vector<CFormulaInfo> infos);
  void RunAll();
  void StoreResults(IFormulaValues* values, const std::u16string& target);
  void AttachDataItems();
  void RunDependents(const std::u16string& path);
  void RunForItemType(const std::u16string& type);
  void RenameInFormulas(const std::u16string& oldText, const std::u16string& newText, bool itemType,
                        const std::u16string& catalogType);
  // Lets go of every data item and of the data-item collection.
  void DetachDataItems();
  // Lets go of every catalog item and of the catalog-item collection.
  void DetachCatalogItems();
  // Every data item of the type, in collection order.
  std::vector<CDataItem*> ItemsOfType(const std::u16string& type) const;

  CDataStore* m_pDataStore = nullptr;
  std::map<std::u16string, std::vector<CFormulaInfo>> m_mapDependents;
  std::map<std::u16string, std::u16string> m_mapNoVariableFormulas;
  std::map<std::u16string, std::u16string> m_mapOtherTypeFormulas;
  std::set<std::u16string> m_setReferencedTypes;
  // Every formula field once, in the order of a full run (ascending level, cycles last).
  std::vector<CFormulaInfo> m_vecRunOrder;
  std::set<std::u16string> m_setChangedPaths;
  std::set<std::u16string> m_setChangedTypes;
  platform::ComPtr<IFormulaEngine> m_pEngine;
  int m_iUpdateCount = 0;
  std::uint64_t m_formulaRuns = 0;
  // The data items observed, kept in a hash set so that following a large store costs
  // constant time per item.
  std::unordered_set<CSubject<CDataItem>*> m_observedItems;
  CDataItems* m_observedCollection = nullptr;
  // The catalog items observed and their collection: a store given up is no longer
  // followed, so that its renames reach no formula of the store served now.
  std::unordered_set<CSubject<CCatalogItem>*> m_observedCatalogItems;
  CCatalogItems* m_observedCatalogCollection = nullptr;
};
