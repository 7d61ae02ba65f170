// The presentation view's undo and redo: records of whole slides pushed before each change,
// and how undo and redo apply each kind.
#include <functional>
#include <memory>

#include "core/slides/SlideDocument.h"
#include "lv/diagram/FlowChart.h"
#include "lv/slideview/SlideView.h"
#include "lv/viewbase/OpenTextEdit.h"

using namespace vcl;

// Records slide changes and plays them back. A pushed change first saves the active slide, then
// builds a record and sends it through AddSlideUndo to the open group or the history. Undo and
// redo fetch records from that history, dispatch on their kind and share the same helpers, so
// removing and reinserting serve both directions. The record has to be built before the change, or
// it would hold the new state.
void TSlideView::PushSlideUndo(int kind, CSlide* slide) {
  if (!slide) return;
  if (slide == ActiveSlide()) SaveSlide(slide);
  const bool active = slide == ActiveSlide();
  AddSlideUndo(std::make_unique<CSlideUndoRedo>(kind, slide, IndexOfSlide(slide)));
  // A change record comes before the user's change: from here on the shown drawing is the
  // slide's, even when the stored one was damaged (the record keeps that text for undo).
  if (kind == sukChanged && active) MarkSlideChanged();
}

// Takes ownership of the record. An open group receives it; otherwise the history does, as a raw
// pointer from release(). With no group open and the history suspended, the record is destroyed on
// return.
void TSlideView::AddSlideUndo(std::unique_ptr<CSlideUndoRedo> record) {
  if (m_undoGroup)
    m_undoGroup->Add(std::move(record));
  else if (!m_undo->IsSuspended())
    m_undo->Add(record.release());
}

void TSlideView::StoreOpenEdit() {
  CSlide* slide = ActiveSlide();
  if (!slide) return;
  WriteOpenEdit(*fcFlow, [this, slide]() -> std::function<void()> {
    SaveSlide(slide);  // the slide before the edit, which the record keeps
    // std::function needs a copyable callable, and a lambda holding a unique_ptr is not one; the
    // shared pointer around it solves that. The record enters the history only if the returned
    // function runs.
    auto record = std::make_shared<std::unique_ptr<CSlideUndoRedo>>(
        std::make_unique<CSlideUndoRedo>(sukChanged, slide, IndexOfSlide(slide)));
    return [this, record] {
      AddSlideUndo(std::move(*record));
      MarkSlideChanged();
    };
  });
}

void TSlideView::BeginUndoGroup() {
  // Ending first destroys the old group before the new one is constructed; the assignment alone
  // would let both exist for a moment.
  EndUndoGroup();
  m_undoGroup = std::make_unique<TUndoGroup<CSlideUndoRedo>>(*m_undo);
}

void TSlideView::EndUndoGroup() { m_undoGroup.reset(); }

void TSlideView::PushSlideMoveUndo(CSlide* slide, int from, int to) {
  if (!slide || from == -1 || to == -1) return;
  AddSlideUndo(std::make_unique<CSlideUndoRedo>(sukMoved, slide, IndexOfSlide(slide), from, to));
}

bool TSlideView::MoveSlide(int from, int to) {
  const int n = SlideCount();
  if (!m_document || from < 0 || to < 0 || from >= n || to >= n) return false;
  if (from == to) return true;
  CSlide* slide = SlideAt(from);
  CSlide* other = SlideAt(to);
  // Moving down places the slide after the target and moving up before it, so it ends at index to:
  // in A B C D, 1 to 3 gives A C D B and 3 to 1 gives A D B C.
  return m_document->GetSlides()->Move(slide, other, to < from ? CSlides::EPlace::kBefore : CSlides::EPlace::kAfter);
}

CSlide* TSlideView::NeighbourForRemoval(CSlide* slide) const {
  const int i = IndexOfSlide(slide);
  if (i > 0) return SlideAt(i - 1);
  return SlideCount() > 1 ? SlideAt(1) : nullptr;
}

void TSlideView::RemoveSlideById(const GUID& id) {
  if (id == GUID{}) return;
  CSlide* slide = FindSlide(id);
  if (!slide) return;
  // Chosen while the slide still has its place in the list; the first slide has no predecessor, so
  // its follower takes over.
  CSlide* next = NeighbourForRemoval(slide);
  if (slide == ActiveSlide()) m_slideLoad = ESlideLoad::kLoaded;
  m_document->GetSlides()->Remove(slide);
  RefreshSlideList();
  SetActiveSlideId(next);
  ShowActiveSlide(/*fromList=*/false);
}

void TSlideView::ReinsertSlide(CSlideUndoRedo* record) {
  if (!m_document) return;
  auto* slide = new CSlide();
  record->RestoreInto(slide);
  CSlides* slides = m_document->GetSlides();
  // Looked up before Add, while the index still names the slide that must follow: with B gone from
  // A B C, index 1 names C, and B goes in front of it.
  CSlide* before = ActiveSlide() ? SlideAt(record->GetIndex()) : nullptr;
  slides->Add(slide);
  if (before) slides->Move(slide, before, CSlides::EPlace::kBefore);
  LoadSlide(slide, /*fromList=*/false);
  RefreshSlideList();
}

// Finds the slide by position, not by id, so it relies on records being applied in history order,
// which keeps positions as they were.
void TSlideView::RestoreChangedSlide(CSlideUndoRedo* record) {
  const int index = record->GetIndex();
  if (index < 0 || !ActiveSlide() || index >= SlideCount()) return;
  CSlide* slide = SlideAt(index);
  record->RestoreInto(slide);
  // The restored state is the slide's now: a damaged drawing it stood for is replaced.
  if (slide == ActiveSlide()) m_slideLoad = ESlideLoad::kLoaded;
  LoadSlide(slide, /*fromList=*/false);
  RefreshSlideList();
}

void TSlideView::ApplyUndo(CSlideUndoRedo* record) {
  switch (record->GetType()) {
    case sukAdded: RemoveSlideById(record->GetObjectId()); break;
    case sukChanged: RestoreChangedSlide(record); break;
    case sukDeleted: ReinsertSlide(record); break;
    case sukMoved:
      if (record->GetTo() < 0 || record->GetTo() >= SlideCount()) return;
      if (MoveSlide(record->GetTo(), record->GetFrom())) {
        LoadSlide(SlideAt(record->GetFrom()), false);
        RefreshSlideList();
      }
      break;
    default: break;
  }
}

void TSlideView::ApplyRedo(CSlideUndoRedo* record) {
  switch (record->GetType()) {
    case sukAdded: ReinsertSlide(record); break;
    case sukChanged: RestoreChangedSlide(record); break;
    case sukDeleted: RemoveSlideById(record->GetObjectId()); break;
    case sukMoved:
      if (record->GetFrom() < 0 || record->GetFrom() >= SlideCount()) return;
      if (MoveSlide(record->GetFrom(), record->GetTo())) {
        LoadSlide(SlideAt(record->GetTo()), false);
        RefreshSlideList();
      }
      break;
    default: break;
  }
}

void TSlideView::OnEditUndoClick(TObject*) {
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  SaveSlide(ActiveSlide());
  CSlideUndoRedo* record = m_undo->Undo();
  if (!record) return;
  if (record->GetType() != sukGroup) {
    ApplyUndo(record);
  } else {
    // The marker fetched above carries the member count; a group of two therefore takes four Undo
    // calls, two of them for markers.
    for (int k = 0; k < record->GetCount(); ++k)
      if (CSlideUndoRedo* member = m_undo->Undo()) ApplyUndo(member);
    m_undo->Undo();  // the group's other marker
  }
  UpdateSlideChoices();
}

void TSlideView::OnEditRedoClick(TObject*) {
  CSlideUndoRedo* record = m_undo->Redo();
  if (!record) return;
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  SaveSlide(ActiveSlide());
  if (record->GetType() != sukGroup) {
    ApplyRedo(record);
  } else {
    for (int k = 0; k < record->GetCount(); ++k)
      if (CSlideUndoRedo* member = m_undo->Redo()) ApplyRedo(member);
    // Steps over the marker at the group's far end; left there, it would be what the next redo
    // fetches.
    m_undo->Redo();
  }
  UpdateSlideChoices();
}
