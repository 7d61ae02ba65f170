// The catalog step of the diagram document binding: an activity's catalog values and the
// properties of its shape.

#include "lv/viewbase/DiagramDocumentBinding.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/base/Utf.h"

CCatalogItem* CatalogOf(CDataStore* store, CDataItem& item) {
  return store ? store->GetCatalogItemByType(item.GetItemType()) : nullptr;
}

void PruneShapeProperties(TFlowShape& shape, CCatalogItem* catalog) {
  if (!catalog) return;
  std::unordered_set<std::string> listed;
  for (const std::u16string& name : catalog->GetPropertyList()) listed.insert(platform::ToUtf8(name));
  std::vector<std::string> names;
  shape.GetPropertyNames(names);
  for (const std::string& name : names)
    if (!listed.contains(name)) shape.RemoveProperty(name);
}

void CopyCatalogValues(TFlowShape& shape, CDataItem& item, CCatalogItem* catalog, EBindDirection direction,
                       EAbsentProperties absent) {
  PruneShapeProperties(shape, catalog);
  if (direction == EBindDirection::kFromActivities) {
    if (!catalog) return;
    for (const std::u16string& name : catalog->GetPropertyList())
      shape.SetProperty(platform::ToUtf8(name), platform::ToUtf8(item.GetProperty(name.c_str())));
    return;
  }
  std::vector<std::string> names;
  shape.GetPropertyNames(names);
  for (const std::string& name : names)
    item.SetProperty(platform::FromUtf8(name).c_str(), platform::FromUtf8(shape.GetProperty(name)).c_str());
  if (absent == EAbsentProperties::kKeep || !catalog) return;
  for (const std::u16string& name : catalog->GetPropertyList())
    if (!shape.HasProperty(platform::ToUtf8(name))) item.SetProperty(name.c_str(), u"");
}
