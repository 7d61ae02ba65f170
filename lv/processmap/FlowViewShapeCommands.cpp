// The process map's shape commands: turning and mirroring nodes, rerouting right-angle
// connectors, placing connector labels and laying out shape pictures. Each is one undo
// step, also with nothing to change, except rerouting, which needs a selection.
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/processmap/FlowView.h"

using namespace vcl;

void TFlowView::TurnSelectedNodes(EShapeTurn turn) {
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  for (TFlowItem* item : SelectedItems(*fcFlow)) {
    auto* node = dynamic_cast<TFlowNode*>(item);
    if (!node) continue;
    switch (turn) {
      case EShapeTurn::kRotateLeft: node->RotateShape(/*clockwise=*/false); break;
      case EShapeTurn::kRotateRight: node->RotateShape(/*clockwise=*/true); break;
      case EShapeTurn::kFlipHorizontal: node->FlipShape(/*horizontal=*/true); break;
      case EShapeTurn::kFlipVertical: node->FlipShape(/*horizontal=*/false); break;
    }
  }
  RefreshPanWindow();
}

// A tweaked right-angle connector drops the user's bends and is routed again.
void TFlowView::OnRerouteConnectorClick(TObject*) {
  if (fcFlow->Selection().GetCount() == 0) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  for (TFlowItem* item : SelectedItems(*fcFlow))
    if (auto* link = dynamic_cast<TFlowLink*>(item); link && link->Type() == ltOrthogonalTweaked)
      link->SetType(ltOrthogonal);
  RefreshPanWindow();
}

void TFlowView::OnPositionLabelClick(TObject* sender) {
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  SetConnectorTextPosition(dynamic_cast<TComponent*>(sender));
  RefreshPanWindow();
}

void TFlowView::OnFormatPictureLayoutClick(TObject* sender) {
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  SetPictureLayout(dynamic_cast<TComponent*>(sender));
  RefreshPanWindow();
}
