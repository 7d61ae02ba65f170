// The catalog step of the diagram document binding: an activity's catalog values and the
// properties of its shape.

#include "lv/viewbase/DiagramDocumentBinding.h"

#include <algorithm>
#include <string>
#include <vector>

#include "lv/viewbase/BaseView.h"
#include "platform/base/Utf.h"

bool CDiagramDocumentBinding::CommitOpenEdit(ECommitEdits commit) {
  if (!m_chart.IsEditing()) return false;
  if (commit == ECommitEdits::kEndEditing) {
    m_chart.EndEdit();
    return false;
  }
  // The diagram before the edit, recorded once the write changed the node.
  const bool first = !m_chart.EditTextWritten() && !m_undo.IsSuspended() && (!m_hooks.mayRecord || m_hooks.mayRecord());
  const std::string before = first ? DiagramXml() : std::string();
  if (!m_chart.WriteEditText()) return false;
  if (first) m_undo.Add(new CSimpleUndoRedo(CSimpleUndoRedo::urtSnapshot, kSnapshotTag, before.c_str()));
  return true;
}

CCatalogItem* CatalogOf(CDataStore* store, CDataItem& item) {
  return store ? store->GetCatalogItemByType(item.GetItemType()) : nullptr;
}

namespace {

// Takes away the shape's properties that are not among `listed`, the catalog's names.
void PruneToNames(TFlowShape& shape, const std::vector<std::u16string>& listed) {
  std::vector<std::string> names;
  shape.GetPropertyNames(names);
  // A shape holds a few properties: each is looked for among the names as they stand,
  // without a set of them made for every shape.
  for (const std::string& name : names)
    if (std::find(listed.begin(), listed.end(), platform::FromUtf8(name)) == listed.end()) shape.RemoveProperty(name);
}

}  // namespace

void PruneShapeProperties(TFlowShape& shape, CCatalogItem* catalog) {
  if (catalog) PruneToNames(shape, catalog->GetPropertyList());
}

void CopyCatalogValues(TFlowShape& shape, CDataItem& item, CCatalogItem* catalog, EBindDirection direction,
                       EAbsentProperties absent) {
  const std::vector<std::u16string> listed = catalog ? catalog->GetPropertyList() : std::vector<std::u16string>();
  if (catalog) PruneToNames(shape, listed);
  if (direction == EBindDirection::kFromActivities) {
    if (!catalog) return;
    // The item's own catalog, found once, gives each value's control type as GetProperty
    // would find it for every property.
    CCatalogItem* own = item.GetCatalogItem();
    for (const std::u16string& name : listed)
      shape.SetProperty(platform::ToUtf8(name), platform::ToUtf8(item.GetPropertyOfControlType(
                                                    name.c_str(), CDataItem::ControlTypeOf(own, name.c_str()))));
    return;
  }
  std::vector<std::string> names;
  shape.GetPropertyNames(names);
  for (const std::string& name : names)
    item.SetProperty(platform::FromUtf8(name).c_str(), platform::FromUtf8(shape.GetProperty(name)).c_str());
  if (absent == EAbsentProperties::kKeep || !catalog) return;
  for (const std::u16string& name : listed)
    if (!shape.HasProperty(platform::ToUtf8(name))) item.SetProperty(name.c_str(), u"");
}
