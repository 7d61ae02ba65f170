// The catalog step of the diagram document binding: an activity's catalog values and the
// properties of its shape.

#include "lv/viewbase/DiagramDocumentBinding.h"

#include <string>
#include <unordered_set>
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
