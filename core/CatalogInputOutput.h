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

#include <string>

#include "core/CatalogItem.h"

class CDataDocument;

class CCatalogInput : public CCatalogItem {
 public:
  explicit CCatalogInput(CDataDocument* document);

  std::u16string GetItemFlag(int flag) const override;
  // Names the item if its own name is not acceptable ("xvariable1", "xvariable2", ...) and
  // adds it to the document's process inputs; items of another type are ignored.
  void AddItemToCollection(CDataItem* item) override;
  bool Validate(CDataItem* item, const char16_t* key, const char16_t* value, EValidateOption option) override;

  CDataDocument* GetDataDocument() const { return m_document; }

 protected:
  CDataItem* CreateNewItemImpl() override;
  CListValues GetListValuesImpl(const char16_t* key) override;

 private:
  CDataDocument* m_document;
};

class CCatalogOutput : public CCatalogItem {
 public:
  explicit CCatalogOutput(CDataDocument* document);

  std::u16string GetItemFlag(int flag) const override;
  void AddItemToCollection(CDataItem* item) override;
  bool Validate(CDataItem* item, const char16_t* key, const char16_t* value, EValidateOption option) override;

  CDataDocument* GetDataDocument() const { return m_document; }

 protected:
  CDataItem* CreateNewItemImpl() override;
  CListValues GetListValuesImpl(const char16_t* key) override;

 private:
  CDataDocument* m_document;
};
