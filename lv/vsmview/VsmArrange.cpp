// The value stream map view: the arrangement commands of the Actions menu (snap, order,
// group, align, space, size, fit to text, rotate, flip and change shape), each one undo
// step around a call into the diagram control or its items.
#include <vector>

#include "core/vsm/VsmActivity.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/viewbase/DiagramArrange.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ViewServices.h"
#include "lv/vsmview/VsmView.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

std::vector<TFlowNode*> SelectedNodes(TFlowChart& chart) {
  std::vector<TFlowNode*> nodes;
  for (int i = 0; i < chart.Selection().GetCount(); ++i)
    if (auto* node = dynamic_cast<TFlowNode*>(chart.Selection().GetItem(i))) nodes.push_back(node);
  return nodes;
}

}  // namespace

int TVsmView::TagOfSender(TObject* sender) {
  auto* component = dynamic_cast<TComponent*>(sender);
  return component ? static_cast<int>(component->Tag()) : -1;
}

void TVsmView::OnSnapToGridClick(TObject*) {
  fcFlow->Grid().SetSnap(!fcFlow->Grid().Snap());
  WriteViewBoolean(kViewSnapToGridKey, fcFlow->Grid().Snap());
}

void TVsmView::Restack(void (TFlowItem::*operation)()) {
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  TFlowItems& selection = fcFlow->Selection();
  for (int i = 0; i < selection.GetCount(); ++i) (selection.GetItem(i)->*operation)();
  RefreshPanWindow();
}

void TVsmView::OnGroupClick(TObject*) {
  if (fcFlow->Selection().GetCount() < 2) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  FCurrentStyle = FStyles[kShapeStyle];
  fcFlow->GroupSelection();
}

void TVsmView::OnUngroupClick(TObject*) {
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  fcFlow->UngroupSelection();
}

void TVsmView::AlignSelection(int kind) {
  TFlowNode* reference = fcFlow->GetSelectedNode();
  // The kind may come from the layout pane's script: one outside the options does nothing.
  if (!reference || kind < 0 || kind > static_cast<int>(TAlignOption::kMiddle)) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  fcFlow->AlignNodes(reference, static_cast<TAlignOption>(kind));
  RefreshPanWindow();
}

void TVsmView::SpaceSelection(int kind) {
  if (fcFlow->Selection().GetCount() < 3) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  if (kind < 0 || kind > static_cast<int>(TSpaceOption::kGapsDown)) return;
  fcFlow->SpaceNodes(static_cast<TSpaceOption>(kind));
  RefreshPanWindow();
}

void TVsmView::OnSizeEvent(TObject* sender) {
  TFlowNode* reference = fcFlow->GetSelectedNode();
  const int kind = TagOfSender(sender);
  if (!reference || kind < 0 || kind > static_cast<int>(TSizeOption::kBoth)) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  fcFlow->SizeNodes(reference, static_cast<TSizeOption>(kind));
  RefreshPanWindow();
}

void TVsmView::OnFitToTextClick(TObject* sender) {
  if (fcFlow->Selection().GetCount() == 0) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  const int tag = TagOfSender(sender);
  FitSelectedToText(*fcFlow, tag);
  if (tag == kFitSameSize) RefreshPanWindow();
}

void TVsmView::TurnSelectedNodes(ETurn turn) {
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  for (TFlowNode* node : SelectedNodes(*fcFlow)) {
    if (turn == ETurn::kRotateLeft || turn == ETurn::kRotateRight)
      node->RotateShape(/*clockwise=*/turn == ETurn::kRotateRight);
    else
      node->FlipShape(/*horizontal=*/turn == ETurn::kFlipHorizontal);
  }
  RefreshPanWindow();
}

void TVsmView::OnShapeRotateLeftClick(TObject*) { TurnSelectedNodes(ETurn::kRotateLeft); }
void TVsmView::OnShapeRotateRightClick(TObject*) { TurnSelectedNodes(ETurn::kRotateRight); }
void TVsmView::OnShapeFlipVerticalClick(TObject*) { TurnSelectedNodes(ETurn::kFlipVertical); }
void TVsmView::OnShapeFlipHorizontalClick(TObject*) { TurnSelectedNodes(ETurn::kFlipHorizontal); }

void TVsmView::OnRotateTextClick(TObject*) {
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  RotateSelectedTexts(*fcFlow, *FUndoRedo);
  RefreshPanWindow();
}

void TVsmView::OnShapeChange(TObject* sender) {
  const int type = TagOfSender(sender);
  if (type < 0) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  auto* panes = TaskPanes();
  {
    const TUndoSuspension quiet(*FUndoRedo);
    for (TFlowNode* node : SelectedNodes(*fcFlow)) {
      node->SetType(static_cast<TNodeType>(type));
      node->FitToText(TFitExtent::kHeightOnly);
      auto* shape = dynamic_cast<TFlowShape*>(node);
      if (!shape || !shape->Data) continue;
      ActivityFromShape(shape, static_cast<CVsmActivity*>(shape->Data), EAbsentProperties::kKeep);
      if (ITaskPane* shown = panes ? panes->GetActivePane() : nullptr) panes->ShowPane(shown, spReload);
    }
  }
  RefreshPanWindow();
}
