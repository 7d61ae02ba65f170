/*
 * Carries a slide's persisted state into and out of an undo record. The record reaches the slide
 * through an item that lives for one call; an item without a slide saves and loads nothing and
 * answers the null GUID, which suits group markers.
 */
#include "lv/slideview/SlideUndo.h"

#include <memory>

#include "core/slides/Slide.h"

void CSlideUndoItem::Save(CPersistStorage* storage) {
  if (m_slide) m_slide->Save(storage);
}

void CSlideUndoItem::Load(CPersistStorage* storage) {
  if (m_slide) m_slide->Load(storage);
}

GUID CSlideUndoItem::GetGUID() { return m_slide ? m_slide->GetPersistID() : GUID_NULL; }

namespace {
CSlideUndoItem* Lend(CSlide* slide, CSlideUndoItem& item) { return slide ? &item : nullptr; }
}  // namespace

CSlideUndoRedo::CSlideUndoRedo(int32_t kind, CSlide* slide, int index, int from, int to)
    // The lent item lives until the base has taken the GUID and the state.
    : CPersistUndoRedo(kind, slide ? std::make_unique<CSlideUndoItem>(slide).get() : nullptr),
      m_index(index),
      m_from(from),
      m_to(to) {}

void CSlideUndoRedo::RestoreInto(CSlide* slide) {
  CSlideUndoItem item(slide);
  Undo(Lend(slide, item));
}
