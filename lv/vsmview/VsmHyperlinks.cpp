// The value stream map view: the hyperlinks of shapes and the simple view toggles. The link
// lives in the shape's activity; the shape keeps a copy of its display text and address and
// shows the hyperlink icon while icons are on.
#include <memory>

#include "core/document/Hyperlink.h"
#include "core/vsm/VsmActivity.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/startpage/HyperlinkDialog.h"
#include "lv/vsmview/VsmView.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

using namespace vcl;

namespace {

// Edits, follows and removes the hyperlink held by a selected shape's activity, and runs the view
// toggles and the connector label command. The link handlers first resolve the node to its
// activity and return before any undo step when there is none, as for a node that is not a shape.
// Commands that change the map push the snapshot before the change and refresh the pan window at
// the end. The toggles take no snapshot; they store their new state with WriteViewBoolean.
CVsmActivity* ActivityOfNode(TFlowNode* node) {
  auto* shape = dynamic_cast<TFlowShape*>(node);
  return shape ? static_cast<CVsmActivity*>(shape->Data) : nullptr;
}

}  // namespace

void TVsmView::OnInsertHyperlinkClick(TObject*) {
  if (fcFlow->Selection().GetCount() != 1) return;
  auto* shape = dynamic_cast<TFlowShape*>(fcFlow->GetSelectedNode());
  CVsmActivity* activity = ActivityOfNode(shape);
  if (!activity) return;
  CHyperlink& link = *activity->GetHyperlink();
  std::unique_ptr<THyperlinkDialog> dialog(New<THyperlinkDialog>(this));
  // The dialog is given the activity's own link and not a copy, so the snapshot must be taken
  // before the dialog gets hold of it.
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  dialog->SetHyperlink(&link, EHyperlinkEdit::kEditable, EHyperlinkFocus::kDisplay);
  if (dialog->ShowModal() == mrOk)
    ShowShapeHyperlink(*shape, link, FShowHyperlinkIcons ? EHyperlinkIcons::kShown : EHyperlinkIcons::kHidden);
  dialog.reset();
  RefreshPanWindow();
}

void TVsmView::OnOpenHyperlinkClick(TObject*) {
  CVsmActivity* activity = ActivityOfNode(fcFlow->GetSelectedNode());
  if (!activity) return;
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  if (views && views->IsAvailable()) views->FollowHyperlink(*activity->GetHyperlink());
}

void TVsmView::OnRemoveHyperlinkClick(TObject*) {
  TFlowNode* node = fcFlow->GetSelectedNode();
  CVsmActivity* activity = ActivityOfNode(node);
  if (!activity) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  // Clearing the activity's link does not by itself touch what the shape shows, so the shape is
  // updated in a second step.
  ClearHyperlink(*activity->GetHyperlink());
  if (auto* shape = dynamic_cast<TFlowShape*>(node)) HideShapeHyperlink(*shape);
  RefreshPanWindow();
}

void TVsmView::OnViewHyperlinkIconsClick(TObject*) {
  FShowHyperlinkIcons = !FShowHyperlinkIcons;
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    auto* node = dynamic_cast<TFlowNode*>(items.GetItem(i));
    auto* activity = node ? static_cast<CVsmActivity*>(node->Data) : nullptr;
    if (!activity) continue;
    // The dereference reads the first character of the link, so an empty address gets no icon even
    // while icons are on. Nodes without a link are set to kVsmNoIcon explicitly, which also
    // removes a marker left from before.
    const bool icon = FShowHyperlinkIcons && *activity->GetHyperlink()->GetLink();
    node->SetMarkerIndex(kVsmHyperlinkMarker, icon ? kVsmHyperlinkMarker : kVsmNoIcon);
  }
  WriteViewBoolean(kViewHyperlinkKey, FShowHyperlinkIcons);
  fcFlow->Invalidate();
}

void TVsmView::OnPositionLabelClick(TObject* sender) {
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  SetConnectorTextPosition(dynamic_cast<TComponent*>(sender));
  RefreshPanWindow();
}

void TVsmView::OnViewRulerClick(TObject*) {
  FRulerVisible = !FRulerVisible;
  // ToggleRulers only flips, so it is called just when the rulers differ from the wanted state. If
  // they already match, a flip would turn them the wrong way.
  if (RulersVisible() != FRulerVisible) ToggleRulers();
  WriteViewBoolean(kViewRulerKey, FRulerVisible);
}

void TVsmView::OnViewPageBreakClick(TObject*) {
  TogglePageBreaks();
  // The state is read back from the chart after the toggle, so the stored value is what the chart
  // really shows.
  WriteViewBoolean(kViewPageBreaksKey, fcFlow->PageBreaks().Visible());
}
