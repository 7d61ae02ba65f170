#pragma once
// The built-in catalog item of the types "project" and "tool": one class, the type name
// given to the constructor. A tool has three more properties (its type, phase and display
// order), a shorter status list and a name that is unique among the project's tools.

#include <string>

#include "core/catalog/CatalogItem.h"

class CCatalogProject : public CCatalogItem {
 public:
  explicit CCatalogProject(const char16_t* type);
  ~CCatalogProject() override;

  std::u16string GetItemFlag(int flag) const override;
  // After the base checks: dates in order with their counterparts, names not blank and,
  // for tools, unique.
  bool Validate(CDataItem* item, const char16_t* key, const char16_t* value, EValidateOption option) override;

 protected:
  // The percent-complete and status lists.
  CListValues GetListValuesImpl(const char16_t* key) override;

 private:
  bool ValidateDateOrder(CDataItem* item, const std::u16string& key, const char16_t* value);
  bool ValidateName(CDataItem* item, const char16_t* value);

  std::u16string m_type;
};
