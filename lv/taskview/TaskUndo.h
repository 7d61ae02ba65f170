#pragma once
// The task view's undo record: a grid undo entry (lv/customdata/GridUndo.h) over one task's
// data item or over the custom task category, which remembers whether it restores the
// category. Groups are an opening marker, their records and a closing marker, both
// markers counting the records; the field-change group holds the category record twice,
// the second position a twin sharing the first one's state, so the stacks own each element
// once. User-interface thread only.

#include <memory>

#include "lv/customdata/GridUndo.h"

class CTaskGridUndoRedo : public CPersistUndoRedo<CBaseUndoItem> {
 public:
  CTaskGridUndoRedo(int32_t kind, CBaseUndoItem* payload)
      : CPersistUndoRedo(kind, payload), m_catalogRecord(dynamic_cast<CCatalogUndoItem*>(payload) != nullptr) {}
  bool IsCatalogRecord() const { return m_catalogRecord; }
  static std::unique_ptr<CTaskGridUndoRedo> NewMarker(int32_t count) {
    auto marker = std::make_unique<CTaskGridUndoRedo>(ukGroup, nullptr);
    marker->SetCount(count);
    return marker;
  }
  std::unique_ptr<CTaskGridUndoRedo> MakeTwin() const {
    auto twin = std::make_unique<CTaskGridUndoRedo>(GetType(), nullptr);
    twin->ShareStateOf(*this);
    twin->m_catalogRecord = m_catalogRecord;
    return twin;
  }

 private:
  bool m_catalogRecord;
};
