#pragma once
// The built-in catalog items of the project's three single records: the project summary
// (the charter fields), the financial figures and the capability metrics. They add only
// their property tables, their item flags and, for the metrics, the formula of the
// percent DPMO reduction.

#include <string>

#include "core/catalog/CatalogItem.h"

class CCatalogProjectSummary : public CCatalogItem {
 public:
  CCatalogProjectSummary();
  std::u16string GetItemFlag(int flag) const override;
};

class CCatalogProjectFinancial : public CCatalogItem {
 public:
  CCatalogProjectFinancial();
  std::u16string GetItemFlag(int flag) const override;
};

class CCatalogProjectMetrics : public CCatalogItem {
 public:
  CCatalogProjectMetrics();
  std::u16string GetItemFlag(int flag) const override;
};
