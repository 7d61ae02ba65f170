// The process-map view's activity data beside the copied diagram: written on copy, read
// back on paste for the shapes the diagram paste adds.

#include <algorithm>
#include <string>
#include <vector>

#include "core/processmap/FlowActivity.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/processmap/ActivityClipboard.h"
#include "lv/processmap/FlowView.h"
#include "platform/vcl/Clipbrd.h"

// Carries the activity data of copied shapes across the clipboard beside the diagram's own format.
// Copying gathers the activities behind the copied shapes' Data pointers and has them turned into
// text; a shape without Data adds nothing. Pasting reads that text into the document first and
// queues the activities in FPendingActivities, so they are waiting when PasteFromClipboard adds
// the shapes. What is still queued afterwards found no shape and is taken out of the document
// again.
std::string TFlowView::WriteActivityClipboardText(ECopiedItems items) {
  if (!FFlowDocument) return {};
  std::vector<CFlowActivity*> activities;
  const std::vector<TFlowItem*> copied = items == ECopiedItems::kSelection ? SelectedItems(*fcFlow) : [this] {
    std::vector<TFlowItem*> all;
    for (int i = 0; i < fcFlow->Items().GetCount(); ++i) all.push_back(fcFlow->Items().GetItem(i));
    return all;
  }();
  for (TFlowItem* item : copied)
    if (auto* shape = dynamic_cast<TFlowShape*>(item); shape && shape->Data)
      activities.push_back(static_cast<CFlowActivity*>(shape->Data));
  return ::WriteActivityClipboardText(*FFlowDocument, activities);
}

void TFlowView::PasteActivityData() {
  if (!FFlowDocument || !fcFlow->GetCanPaste()) return;
  const auto block = vcl::Clipboard().GetBuffer(FActivityFormat);
  if (!block || block->empty()) return;
  std::vector<TPastedActivity> pasted =
      ReadActivityClipboardText(std::string(block->begin(), block->end()), *FFlowDocument);
  // Queued before the chart pastes: an activity counts as taken if it has left FPendingActivities
  // by the time PasteFromClipboard returns.
  for (const TPastedActivity& one : pasted) {
    one.activity->CSubject<CFlowActivity>::Attach(FActivityObserver.get());
    FPendingActivities.push_back(one.activity);
  }
  fcFlow->PasteFromClipboard();
  for (TPastedActivity& one : pasted) {
    // An activity no pasted shape took would bind to a shape drawn later.
    if (std::find(FPendingActivities.begin(), FPendingActivities.end(), one.activity) != FPendingActivities.end()) {
      std::erase(FPendingActivities, one.activity);
      RemovePastedActivity(*FFlowDocument, one);
      continue;
    }
    // Found by the Data pointer, so shapes that were in the diagram before the paste are passed
    // over.
    for (int i = 0; i < fcFlow->Items().GetCount(); ++i) {
      auto* shape = dynamic_cast<TFlowShape*>(fcFlow->Items().GetItem(i));
      if (!shape || shape->Data != one.activity) continue;
      PruneShapeProperties(shape, one.activity);
      UpdateDataGraphicTexts(shape);
    }
  }
  FPendingActivities.clear();
}
