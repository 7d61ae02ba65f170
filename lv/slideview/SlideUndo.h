#pragma once
// The undo records of the presentation view: each holds one whole slide's persisted state
// (title, zoom and storages, the drawing among them) as XML text, so that undo restores a
// slide as a whole. Kinds: added, changed, deleted, moved, and the marker that opens and
// closes a group of records. A changed record swaps its state with the slide's on every
// restore, so it holds the state before the change on the undo stack and the state after
// it on the redo stack. User-interface thread only.

#include <cstdint>
#include <memory>

#include "lv/viewbase/GridUndo.h"

class CSlide;

// The slide behind a record, lent for one call.
class CSlideUndoItem : public CBaseUndoItem {
 public:
  explicit CSlideUndoItem(CSlide* slide) : m_slide(slide) {}
  void Save(CPersistStorage* storage) override;
  void Load(CPersistStorage* storage) override;
  GUID GetGUID() override;

 private:
  CSlide* m_slide;
};

// The kinds of slide records.
enum ESlideUndoKind : int32_t {
  sukAdded = ukAdded,
  sukChanged = ukChanged,
  sukDeleted = ukDeleted,
  sukMoved = 3,
  sukGroup = ukGroup
};

class CSlideUndoRedo : public CPersistUndoRedo<CBaseUndoItem> {
 public:
  // With a slide, its GUID and present state are taken now; a group marker has none.
  CSlideUndoRedo(int32_t kind, CSlide* slide, int index, int from = -1, int to = -1);
  static std::unique_ptr<CSlideUndoRedo> NewMarker() { return std::make_unique<CSlideUndoRedo>(sukGroup, nullptr, 0); }

  int GetIndex() const { return m_index; }
  int GetFrom() const { return m_from; }
  int GetTo() const { return m_to; }
  // Reads the record's state into the slide (a changed record swaps it with the slide's).
  void RestoreInto(CSlide* slide);

 private:
  int m_index;
  int m_from;
  int m_to;
};
