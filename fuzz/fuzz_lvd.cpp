// Data-definitions text over crafted documents: imported into a fresh project with the
// summary as sink, whatever the categories, fields, ids and nesting claim, then written
// out again and summarised.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/catalog/DataDefinitions.h"
#include "core/catalog/ImportLVDSummary.h"
#include "core/project/ProjectDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  CProjectDocument project;
  CImportLVDSummary summary;
  LoadLVD(&project, std::string(reinterpret_cast<const char*>(data), size), &summary);
  bool written = false;
  CreateLVD(&project, nullptr, written);
  std::vector<std::pair<std::u16string, std::u16string>> lines;
  for (const auto result :
       {IImportLVDEventSink::irImported, IImportLVDEventSink::irExisting, IImportLVDEventSink::irConflict})
    summary.GetDetails(result, lines);
  return 0;
}
