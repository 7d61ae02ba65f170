/*
 * Follows the project to its data items and extracts one record, giving up quietly at a missing
 * link or a locked collection.
 */
#include "core/project/ProjectRecord.h"

#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"

namespace project_record {

void LeaveProjectStore(CProjectDocument* project, CDataItem* item) {
  if (!project) return;
  CDataStore* store = project->GetDataStore();
  CDataItems* items = store ? store->GetDataItems() : nullptr;
  if (!items || items->IsLocked()) return;
  items->Extract(item);
}

}  // namespace project_record
