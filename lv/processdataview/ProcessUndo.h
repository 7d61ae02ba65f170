#pragma once
// The process data view's undo entry: a grid undo entry (lv/viewbase/GridUndo.h) over
// one data item or over the custom catalog item of a grid's type, which also remembers
// the tab that was shown when it was made and the item type it restores. Groups are an
// opening marker, their entries and a closing marker, both markers counting the entries.
// User-interface thread only.

#include <memory>
#include <string>

#include "lv/viewbase/GridEditing.h"
#include "lv/viewbase/GridUndo.h"

class CProcessDataGridChangeUndoRedo : public CPersistUndoRedo<CBaseUndoItem> {
 public:
  // With a payload its GUID, state and item type are taken now; tab is the shown tab.
  CProcessDataGridChangeUndoRedo(int32_t kind, CBaseUndoItem* payload, int tab);
  int GetTabIndex() const { return m_tab; }
  bool IsCatalogEntry() const { return m_catalog; }
  const std::u16string& GetItemType() const { return m_itemType; }
  static std::unique_ptr<CProcessDataGridChangeUndoRedo> NewMarker(int tab) {
    return std::make_unique<CProcessDataGridChangeUndoRedo>(ukGroup, nullptr, tab);
  }
  // The entry's second position in a group: its own element on the stacks, the same state.
  std::unique_ptr<CProcessDataGridChangeUndoRedo> MakeTwin() const {
    auto twin = std::make_unique<CProcessDataGridChangeUndoRedo>(GetType(), nullptr, m_tab);
    twin->ShareStateOf(*this);
    twin->m_catalog = m_catalog;
    twin->m_itemType = m_itemType;
    return twin;
  }

 private:
  bool m_catalog = false;
  std::u16string m_itemType;
  int m_tab;
};

// The markers of the view's undo groups, which carry the tab the group was made on.
inline TUndoGroup<CProcessDataGridChangeUndoRedo>::MarkerFactory ProcessGroupMarkers(int tab) {
  return [tab] { return CProcessDataGridChangeUndoRedo::NewMarker(tab); };
}
