#pragma once
// The formula host through which a formula field of global data is evaluated. Every
// variable of such a formula is a data-source path "/type/property"; its value is the
// column of that property over all data items of the type, one value per item in the
// order of the store's data items. The formula fills one output per data item of the
// target's type, laid out as one column. Reading and writing global data from inside the
// formula (GETDATA, SETDATA) is not served here.
//
// One host lives for one evaluation, on the stack.

#include <string>

#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataStore.h"
#include "formula/FormulaHost.h"

class CGlobalDataFormulaHost : public IFormulaHost {
 public:
  // The store may be null; a null target is the empty path.
  CGlobalDataFormulaHost(CDataStore* store, const char16_t* target);
  virtual ~CGlobalDataFormulaHost() = default;

  // Appends the column of the variable; nothing for a type or property that the store
  // does not define, so that the engine reports the variable as undefined. A type without
  // items gives one missing value; an unusable value a missing value in its row.
  void GetVariable(const char16_t* name, IFormulaValues* values) override;
  bool GetData(IFormulaValues* values, const char16_t* path) override { return false; }
  bool SetData(IFormulaValues* values, const char16_t* path) override { return false; }
  // Aggregates give one result over all their values; per-output values form one column.
  int GetOutputRepeat() override { return 0; }
  // One output per data item of the target's type; 1 without a store.
  int GetOutputCount() override;

  // How many members of the iterator's collection its filter accepts, counted from the
  // first member whatever the iterator's position.
  static int CountFilteredItems(CObjectIterator<CDataItem, CDataItems, CDataTypeFilter>& items);

 private:
  CDataStore* m_pDataStore;
  std::u16string m_sTarget;
};
