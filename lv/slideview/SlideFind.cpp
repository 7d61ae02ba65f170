// The presentation view's answers to the find and replace and the spelling services: the
// texts of the shown slide's items, walked by a TFlowWordIterator over the chart. Found
// words are shown selected in the in-place editor; each replacement is one undo step and
// renames the slide when it changes the title box.
//
// Showing a match opens the in-place editor, and ending an edit is recorded as a change of
// the slide (the chart's edited event pushes a record and resumes recording). The run's
// own edits are no changes of the user's: recording is suspended before such an edit ends,
// and the edited event's resume balances it.
#include "core/slides/Slide.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/diagram/FlowWordIterator.h"
#include "lv/slideview/SlideView.h"
#include "lv/viewbase/DiagramSearchPrint.h"
#include "lv/viewbase/EventSinks.h"
#include "servicehub/ServiceGuids.h"

namespace {

TFlowWordIterator* Words(void* context) { return static_cast<TFlowWordIterator*>(context); }

// Ends the in-place edit that showed a match or a word, recording nothing, and selects no
// item.
void LeaveShownMatch(TSlideView& view) {
  if (view.fcFlow->IsEditing()) {
    view.UndoRedo().Suspend();
    view.fcFlow->EndEdit();
  }
  view.fcFlow->Selection().Clear();
}

// The title box of the chart, or null.
TFlowNode* TitleBoxOf(TFlowChart& chart) {
  TFlowItems& items = chart.Items();
  for (int i = 0; i < items.GetCount(); ++i)
    if (auto* node = dynamic_cast<TFlowNode*>(items.GetItem(i)); IsTitleBox(node)) return node;
  return nullptr;
}

}  // namespace

// ---- Find and replace ------------------------------------------------------------------

void TSlideView::BeginFind(char16_t* selection, int* scope, void** context) {
  if (IsInitialised()) diagramsearch::BeginFind(*fcFlow, selection, scope, context);
}

bool TSlideView::FindNext(const char16_t* text, const FINDREPLACEINFO* info, void* context) {
  LeaveShownMatch(*this);
  return diagramsearch::FindNext(*fcFlow, text, info, context);
}

// The record is pushed only when the current match is replaced: a call that only moves
// on to the next match (the first Replace of a run) changes nothing and is no step.
bool TSlideView::ReplaceNext(const char16_t* findText, const char16_t* replacement, const FINDREPLACEINFO* info, bool,
                             void* context) {
  LeaveShownMatch(*this);
  TFlowWordIterator* words = Words(context);
  if (!words) return false;
  CSlide* slide = ActiveSlide();
  TFlowNode* replaced = nullptr;
  bool suspended = false;
  const bool found = diagramsearch::ReplaceNext(*fcFlow, findText, replacement, info, context, [&] {
    PushSlideUndo(sukChanged, slide);
    UndoRedo().Suspend();
    suspended = true;
    replaced = words->CurrentNode();
  });
  if (replaced) SyncSlideTitle(slide, replaced->GetPlainText(), replaced);
  if (suspended) UndoRedo().Resume();
  return found;
}

// The edit that shows the last match ends here, recording nothing, before the context
// gives the chart back the selection or the edit it had when the run began.
void TSlideView::EndFind(void* context) {
  if (!context) return;
  LeaveShownMatch(*this);
  diagramsearch::EndRun(context);
}

// ---- Spelling --------------------------------------------------------------------------

void TSlideView::BeginSpellCheck(void** context) { diagramsearch::BeginSpellCheck(*fcFlow, context); }

bool TSlideView::GetNextWord(char16_t* word, void* context) {
  LeaveShownMatch(*this);
  return diagramsearch::GetNextWord(*fcFlow, word, context);
}

void TSlideView::SelectWord(void* context) { diagramsearch::SelectWord(context); }

void TSlideView::ReplaceWord(const char16_t* word, bool all, void* context) {
  TFlowWordIterator* words = Words(context);
  if (!words) return;
  LeaveShownMatch(*this);
  CSlide* slide = ActiveSlide();
  TFlowNode* node = words->CurrentNode();
  diagramsearch::ReplaceWord(*fcFlow, word, all, context, [&] {
    PushSlideUndo(sukChanged, slide);
    UndoRedo().Suspend();
  });
  // Replacing every occurrence may change the title box as well as the current node.
  if (TFlowNode* changed = all ? TitleBoxOf(*fcFlow) : node) SyncSlideTitle(slide, changed->GetPlainText(), changed);
  UndoRedo().Resume();
}

void TSlideView::EndSpellCheck(void* context) {
  if (!context) return;
  LeaveShownMatch(*this);
  diagramsearch::EndRun(context);
}
