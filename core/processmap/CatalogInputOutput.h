#pragma once
// The built-in catalog items of the X and Y variables: "xvariable" (CCatalogInput) and
// "yvariable" (CCatalogOutput). Each fixes the properties of its type, its value lists
// (the activities of the project, data type, and for X variables also type and status),
// makes new variables and adds them to its data document with an acceptable name.
//
// A variable's name is required and unique, letter case ignored, among the variables of
// its type in its activity; unmapped variables share one activity. Without a data store
// there is nothing to compare with: the name check only refuses blank names, and the
// activity list holds just the unmapped entry.

#include <cstddef>
#include <string>

#include "core/catalog/CatalogItem.h"

class CDataDocument;
class CProcessInput;
class CProcessOutput;

// What the two catalogs share; Variable is the class of their items.
template <class Variable>
class CVariableCatalog : public CCatalogItem {
 public:
  std::u16string GetItemFlag(int flag) const override;
  // Names the item if its own name is not acceptable ("<type>1", "<type>2", ...) and adds
  // it to the document's collection of such variables; items of another type are ignored.
  void AddItemToCollection(CDataItem* item) override;
  // The base's checks, then for "name" and "activity" the name rules.
  bool Validate(CDataItem* item, const char16_t* key, const char16_t* value, EValidateOption option) override;

  CDataDocument* GetDataDocument() const { return m_document; }

 protected:
  struct CNames {
    const char16_t* type;
    const char16_t* uiName;
    const char16_t* uiNamePlural;
  };
  // The properties "activity" and "name", then the rows.
  CVariableCatalog(CDataDocument* document, CNames names, const CCatalogPropertyRow* rows, std::size_t count);

  CDataItem* CreateNewItemImpl() override;
  // "activity" and "datatype".
  CListValues GetListValuesImpl(const char16_t* key) override;

 private:
  CDataDocument* m_document;
  CNames m_names;
};

class CCatalogInput : public CVariableCatalog<CProcessInput> {
 public:
  explicit CCatalogInput(CDataDocument* document);

 protected:
  // Also "type" and "status".
  CListValues GetListValuesImpl(const char16_t* key) override;
};

class CCatalogOutput : public CVariableCatalog<CProcessOutput> {
 public:
  explicit CCatalogOutput(CDataDocument* document);
};
