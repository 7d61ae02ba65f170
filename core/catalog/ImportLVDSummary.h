#pragma once
// The summary of one import of data definitions: every reported category and field, kept
// by kind and result, counted, and turned into the lines of the import summary dialog with
// one message per conflict. It changes nothing in the project.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/catalog/DataDefinitions.h"

class CImportLVDSummary : public IImportLVDEventSink {
 public:
  CImportLVDSummary() = default;
  virtual ~CImportLVDSummary() = default;

  void OnImportItem(EImportType type, EImportResult result, CImportDetail detail) override;
  // The number of items reported with the kind and result.
  int GetCount(EImportType type, EImportResult result) const;
  // The conflict message of the detail's code; empty for a code without one.
  static std::u16string CreateErrorDetail(const CImportDetail& detail);
  // Appends the lines (row, message) for the result: one row per category name in code-unit
  // order, a category listed only for its fields in "( " and " )", each followed by its
  // fields indented by eight spaces, in report order.
  void GetDetails(EImportResult result, std::vector<std::pair<std::u16string, std::u16string>>& lines) const;

 private:
  std::map<std::pair<EImportType, EImportResult>, std::vector<CImportDetail>> m_items;
};
