// The activity text of copied process-map shapes, as any program may put it on the
// clipboard: read into a map of a project, then every pasted activity and variable taken out
// again. What is read holds to the reader's promise: each kept variable belongs to the
// activity read before it and has its catalog item, and nothing stays in the project once
// the pasted objects are removed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "fuzz/FuzzSupport.h"
#include "groundwork/EncodingUtil.h"
#include "lv/processmap/ActivityClipboard.h"

namespace {

CProjectDocument* g_project = nullptr;
CFlowDocument* g_map = nullptr;

size_t DataItems() { return static_cast<size_t>(g_project->GetDataStore()->GetDataItems()->GetCount()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_project = new CProjectDocument();
  g_map = new CFlowDocument();
  g_map->SetParent(g_project);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t itemsBefore = DataItems();
  const int activitiesBefore = g_map->GetActivities()->GetCount();
  std::vector<TPastedActivity> pasted = ReadActivityClipboardText(fuzz::Bytes(data, size), *g_map);
  FUZZ_CHECK(g_map->GetActivities()->GetCount() == activitiesBefore + static_cast<int>(pasted.size()));
  CDataStore* store = g_project->GetDataStore();
  for (const TPastedActivity& one : pasted) {
    const std::u16string owner = groundwork::GUIDToString(one.activity->GetGUID(), false);
    for (CDataItem* variable : one.variables) {
      FUZZ_CHECK(variable->GetProperty(u"activity", CDataItem::paoListValue) == owner);
      FUZZ_CHECK(store->GetCatalogItemByType(variable->GetItemType()) != nullptr);
    }
  }
  for (TPastedActivity& one : pasted) RemovePastedActivity(*g_map, one);
  FUZZ_CHECK(DataItems() == itemsBefore);
  FUZZ_CHECK(g_map->GetActivities()->GetCount() == activitiesBefore);
  return 0;
}
