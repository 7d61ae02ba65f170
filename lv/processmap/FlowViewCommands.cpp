// The process-map view: arrangement commands (stacking, grouping, rotating text, fitting,
// spacing, changing shapes), the undo protocol of edits and resizes, and the re-selection
// after a refused selection change.
#include <algorithm>
#include <utility>

#include "core/document/PropertyMap.h"
#include "core/document/Style.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/ActivityLookups.h"
#include "core/processmap/FlowActivity.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "lv/processmap/FlowView.h"
#include "lv/viewbase/DiagramArrange.h"
#include "lv/viewbase/DragObjects.h"

using namespace vcl;

// Runs the arrangement commands on the chart's selection and keeps undo and selection consistent
// around them. A command first checks whether it applies, then takes an undo snapshot, then
// changes the items. Several of them loop over the list made here, a copy of the selection, so the
// walk holds even if an operation changes the selection itself. A refused selection change is put
// right later, through a posted message that comes back in Dispatch.
std::vector<TFlowItem*> TFlowView::SelectedItems(TFlowChart& chart) {
  std::vector<TFlowItem*> items;
  for (int i = 0; i < chart.Selection().GetCount(); ++i) items.push_back(chart.Selection().GetItem(i));
  return items;
}

bool TFlowView::IsLane(const TFlowItem* item) {
  return dynamic_cast<const TFlowDepartment*>(item) || dynamic_cast<const TFlowPhase*>(item);
}

void TFlowView::Restack(void (TFlowItem::*operation)()) {
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  for (TFlowItem* item : SelectedItems(*fcFlow)) (item->*operation)();
  RefreshPanWindow();
}

void TFlowView::OnGroupClick(TObject*) {
  // A group needs two items; with fewer, the command ends before it records an undo step.
  if (fcFlow->Selection().GetCount() < 2) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  fcFlow->GroupSelection();
}

void TFlowView::OnUngroupClick(TObject*) {
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  fcFlow->UngroupSelection();
}

void TFlowView::OnRotateTextClick(TObject*) {
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  // The whole command is one step: the edits it ends record nothing.
  RotateSelectedTexts(*fcFlow, *FUndoRedo);
  RefreshPanWindow();
}

void TFlowView::OnFitToTextClick(TObject* sender) {
  auto* component = dynamic_cast<TComponent*>(sender);
  if (!component || fcFlow->Selection().GetCount() == 0) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  // The sender's Tag chooses the kind of fit, so a menu item or button wired to this handler has
  // to carry the right one.
  const int tag = static_cast<int>(component->Tag());
  FitSelectedToText(*fcFlow, tag);
  if (tag == kFitSameSize) RefreshPanWindow();
}

void TFlowView::SpaceSelection(int option) {
  // Spacing evens out gaps, and two items have just one gap between them.
  if (fcFlow->Selection().GetCount() < 3) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  // Guards the cast below. An option placed after kGapsDown in the enumeration would be dropped
  // here unless this bound moves with it.
  if (option < 0 || option > static_cast<int>(TSpaceOption::kGapsDown)) return;
  fcFlow->SpaceNodes(static_cast<TSpaceOption>(option));
  RefreshPanWindow();
}

void TFlowView::OnShapeChange(TObject* sender) {
  auto* component = dynamic_cast<TComponent*>(sender);
  if (!component) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  {
    // Covers the loop and ends with the block: the snapshot above already stands for the whole
    // command, so changing type, refitting and updating the activities must not record steps of
    // their own.
    const TUndoSuspension quiet(*FUndoRedo);
    for (TFlowItem* item : SelectedItems(*fcFlow)) {
      auto* node = dynamic_cast<TFlowNode*>(item);
      if (!node) continue;
      node->SetType(static_cast<TNodeType>(component->Tag()));
      node->FitToText(TFitExtent::kHeightOnly);
      if (auto* shape = dynamic_cast<TFlowShape*>(node); shape && shape->Data)
        UpdateActivityFromShape(shape, static_cast<CFlowActivity*>(shape->Data), EAbsentProperties::kKeep);
    }
  }
  RefreshPanWindow();
}

void TFlowView::OnQuickFormatApply(CStyle* style) {
  if (!style) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  // Set for the loop and cleared after it, so the caller gets the style back with its mask
  // cleared, whatever it held before.
  style->SetMask(0xFFFFFFFF);
  for (TFlowItem* item : SelectedItems(*fcFlow)) ApplyStyle(style, item);
  style->ClearMask();
  RefreshPanWindow();
}

void TFlowView::OnFlowEdited(TFlowChart*, TFlowItem*, std::u16string&) {
  m_binding->SnapshotAtEditEnd();
  m_editUndo.End(*FUndoRedo);
}

void TFlowView::OnItemResizeStart(TFlowChart*, TFlowItem* item, THandleFlag) {
  // A move or a resize: its step keeps only what it changed when that is all it changed.
  m_binding->SnapshotGesture();
  m_resizeUndo.Begin(*FUndoRedo);
  if (IsLane(item)) ShowStatusText(IDS_FLOW_LANE_RESIZE_HINT);
}

void TFlowView::OnItemResizeEnd(TFlowChart*, TFlowItem* item, THandleFlag) {
  // The chart reports an end at every release: only a resize it started is ended.
  m_resizeUndo.End(*FUndoRedo);
  if (IsLane(item)) ShowStatusText(IDS_STATUS_CLEAR);
}

void TFlowView::OnSelectItem(TFlowChart*, TFlowItem* item, bool selected) {
  // Only a deselection can mean leaving. A further notice for the item that already waits to be
  // selected again is ignored, so OnCanLeave is not asked twice for one refusal.
  if (selected || !item || (FPendingSelection && *FPendingSelection == item->UniqueID())) return;
  if (OnCanLeave()) return;
  // The item may be gone before the message arrives: it is found again by its id.
  FPendingSelection = item->UniqueID();
  // Posted, not done at once, because the chart is still in the middle of the selection change
  // that raised this event.
  PostMessage(Handle(), kReselectMessage, 0, 0);
}

void TFlowView::OnAfterCancelSelect() {
  // Emptied before the work starts, so a second message finds nothing to do and the next
  // deselection is judged afresh.
  const std::optional<int> id = std::exchange(FPendingSelection, std::nullopt);
  if (!id) return;
  const int index = fcFlow->Items().IndexOfWithID(*id);
  if (index < 0) return;
  // Unbound while the old item is selected again: that deselects the newer one, and the event
  // would ask OnCanLeave once more. Every path past this line has to reach BindSelectionEvent, or
  // later selection changes go unchecked.
  fcFlow->OnItemSelected = nullptr;
  fcFlow->SetSelected(fcFlow->Items().GetItem(index));
  BindSelectionEvent();
}

void TFlowView::BindSelectionEvent() {
  fcFlow->OnItemSelected = [this](TFlowChart* sender, TFlowItem* item, bool selected) {
    OnSelectItem(sender, item, selected);
  };
}

void TFlowView::Dispatch(TMessage& message) {
  if (message.Msg == kReselectMessage) {
    OnAfterCancelSelect();
    return;
  }
  TDiagramView::Dispatch(message);
}

// A group has variables if one of its members does, at any depth, since a nested group comes back
// through the same call. Another item is looked up by its Tag, and one without an activity has
// none.
bool TFlowView::ItemHasVariables(TFlowItem* item) {
  if (!item || !FFlowDocument) return false;
  if (auto* group = dynamic_cast<TFlowGroup*>(item)) {
    for (int i = 0; i < group->Members().GetCount(); ++i)
      if (ItemHasVariables(group->Members().GetItem(i))) return true;
    return false;
  }
  CFlowActivity* activity = FindActivityByTag(item->Tag);
  return activity && DoesActivityContainVariable(activity, FFlowDocument->GetDataStore());
}

std::u16string TFlowView::GetPaneSectionState(const std::u16string& key) {
  CPropertyMap* map = GetDocument() ? GetDocument()->GetPropertyMap() : nullptr;
  if (!map) return {};
  const char16_t* value = map->FindValue(key.c_str());
  // A section with no stored state reads as "block"; without a document the answer is an empty
  // string instead.
  return value ? value : u"block";
}

void TFlowView::SetPaneSectionState(const std::u16string& key, const std::u16string& value) {
  if (CPropertyMap* map = GetDocument() ? GetDocument()->GetPropertyMap() : nullptr)
    map->SetValue(key.c_str(), value.c_str());
}
