// The value stream map view: the selection a pane holds, the comments and hyperlink icons
// with their hints, the display toggles, the tool properties dialog and the property-map
// services of the panes.
#include "core/document/Document.h"
#include "core/document/Hyperlink.h"
#include "core/document/PropertyMap.h"
#include "core/vsm/VsmActivity.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/viewbase/DataDisplayDefaults.h"
#include "lv/viewbase/TaskPane.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ViewServices.h"
#include "lv/vsmview/VsmMapDataTaskPane.h"
#include "lv/vsmview/VsmShapeDataTaskPane.h"
#include "lv/vsmview/VsmView.h"
#include "platform/vcl/SystemFacts.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

// The item filter of a point search that finds any item.
constexpr int kAnyItem = 3;

// The shape kinds whose stored data display defaults the dialog offers, and their sides.
constexpr const char16_t* kDisplayKinds[] = {kVsmDisplayAll, kVsmDisplayInventory, kVsmDisplayProcess};
// The name under which GetDataDisplayDefaults reports the pane's own fields. Its value is put
// together there from the displayed fields, not read from the property map.
constexpr const char16_t* kTaskPaneDisplayKey = u"\\Defaults\\Display\\TaskPane\\Bottom";

}  // namespace

// Kept apart because OnAfterCancelSelect removes the handler for a moment and must put back the
// same one.
void TVsmView::BindSelectionEvent() {
  fcFlow->OnItemSelected = [this](TFlowChart* sender, TFlowItem* item, bool selected) {
    OnItemSelected(sender, item, selected);
  };
}

void TVsmView::OnItemSelected(TFlowChart*, TFlowItem* item, bool selected) {
  // Only an item losing the selection is of interest. One whose return is already pending is
  // passed over, so it is neither asked about nor posted twice.
  if (selected || !item || (FPendingSelection && *FPendingSelection == item->UniqueID())) return;
  if (OnCanLeave()) return;
  // The pane refused to let go. The item is selected again through a posted message, once the
  // chart has finished its own change of selection, and it is remembered by id, not by pointer, as
  // it may be deleted before the message arrives.
  FPendingSelection = item->UniqueID();
  PostMessage(Handle(), kReselectMessage, 0, 0);
}

void TVsmView::OnAfterCancelSelect() {
  // The pending id is cleared as it is read, so a later deselection of the same item is checked
  // afresh. An item that has gone gives a negative index and nothing is selected.
  const std::optional<int> id = std::exchange(FPendingSelection, std::nullopt);
  const int index = id ? fcFlow->Items().IndexOfWithID(*id) : -1;
  if (index < 0) return;
  // Selecting the old item deselects the current one, which would call OnItemSelected and ask the
  // pane again. The handler is therefore off during the call.
  fcFlow->OnItemSelected = nullptr;
  fcFlow->SetSelected(fcFlow->Items().GetItem(index));
  BindSelectionEvent();
}

// The message arrives after the page that posted it has loaded, so the focus goes to the pane that
// is active now.
void TVsmView::OnTaskPaneFocus() {
  ITaskPaneService* panes = TaskPanes();
  ITaskPane* shown = panes ? panes->GetActivePane() : nullptr;
  if (shown == FShapeDataPane.get())
    FShapeDataPane->FocusFirstField();
  else if (shown == FMapDataPane.get())
    FMapDataPane->FocusCustomerDemand();
}

void TVsmView::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case kReselectMessage: OnAfterCancelSelect(); return;
    case kVsmTaskPaneFocusMessage: OnTaskPaneFocus(); return;
    default: TDiagramView::Dispatch(message);
  }
}

void TVsmView::OnViewCommentIconsClick(TObject*) {
  FShowCommentIcons = !FShowCommentIcons;
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    auto* node = dynamic_cast<TFlowNode*>(items.GetItem(i));
    // Links fail the cast and nodes without an activity are skipped. The static_cast checks
    // nothing, so Data of a node must hold a CVsmActivity or null.
    auto* activity = node ? static_cast<CVsmActivity*>(node->Data) : nullptr;
    if (!activity) continue;
    // The comment text is tested by its first character, so an empty comment shows no icon even
    // while icons are on.
    const bool icon = FShowCommentIcons && *activity->GetComments();
    node->SetMarkerIndex(kVsmCommentMarker, icon ? kVsmCommentMarker : kVsmNoIcon);
  }
  WriteViewBoolean(kViewCommentsKey, FShowCommentIcons);
  fcFlow->Invalidate();
  RefreshPanWindow();
}

// The hint is left as it came unless the point lies on a marker whose icons are switched on.
void TVsmView::OnVsmHint(TFlowItem* item, TPoint point, std::u16string& hint) {
  auto* shape = dynamic_cast<TFlowShape*>(item);
  auto* activity = shape ? static_cast<CVsmActivity*>(shape->Data) : nullptr;
  if (!activity) return;
  const int marker = shape->GetMarkerIndexAtPoint(point);
  if (marker == kVsmCommentMarker && FShowCommentIcons) hint = activity->GetComments();
  if (marker == kVsmHyperlinkMarker && FShowHyperlinkIcons) hint = activity->GetHyperlink()->GetDisplay();
}

void TVsmView::OnFlowDblClick() {
  // The cursor position goes from screen to client to page coordinates, the ones the hit tests
  // below are given.
  TPoint point = fcFlow->ScreenToClient(GetCursorPos());
  fcFlow->ClientToPage(point);
  auto* shape = dynamic_cast<TFlowShape*>(fcFlow->Items().GetItemAtPoint(point, kAnyItem));
  // A double click off any shape gives kVsmNoIcon and so runs neither command.
  const int marker = shape ? shape->GetMarkerIndexAtPoint(point) : kVsmNoIcon;
  if (marker == kVsmCommentMarker) OnInsertComments(nullptr);
  if (marker == kVsmHyperlinkMarker) OnOpenHyperlinkClick(nullptr);
}

void TVsmView::OnInsertComments(TObject*) {
  ITaskPaneService* panes = TaskPanes();
  if (!panes) return;
  // The pane is shown before the focus is moved into it.
  panes->ShowPane(FShapeDataPane.get(), spOpenDock);
  FShapeDataPane->FocusComments();
}

void TVsmView::OnViewShapeDataShowClick(TObject*) {
  fcFlow->SetShowDataGraphics(!fcFlow->ShowDataGraphics());
  WriteViewBoolean(kViewDataKey, fcFlow->ShowDataGraphics());
  RefreshPanWindow();
}

void TVsmView::OnShowDataLabelsClick(TObject*) {
  auto* focused = dynamic_cast<TFlowShape*>(fcFlow->GetSelectedNode());
  if (!focused) return;
  // The new value is the opposite of the focused shape's and is given to every selected shape. A
  // mixed selection thus ends up uniform: if the focused shape shows its labels, all of them hide
  // theirs.
  const bool hide = !focused->DataGraphics().HideLabel;
  TFlowItems& selection = fcFlow->Selection();
  for (int i = 0; i < selection.GetCount(); ++i)
    if (auto* shape = dynamic_cast<TFlowShape*>(selection.GetItem(i))) {
      shape->DataGraphics().HideLabel = hide;
      RefreshDataGraphics(shape);
    }
  fcFlow->Invalidate();
}

void TVsmView::ShowPropertyDialog(int page) { ShowToolPropertyDialog(*this, page); }

void TVsmView::SetViewProperty(const std::u16string& key, const std::u16string& value) {
  if (CPropertyMap* map = GetDocument() ? GetDocument()->GetPropertyMap() : nullptr)
    map->SetValue(key.c_str(), value.c_str());
}

// Takes the complete key, unlike PaneSectionState, which builds it. A section with nothing stored
// counts as open.
std::u16string TVsmView::GetPaneSectionDisplay(const std::u16string& key) {
  CPropertyMap* map = GetDocument() ? GetDocument()->GetPropertyMap() : nullptr;
  const char16_t* stored = map ? map->FindValue(key.c_str()) : nullptr;
  return stored ? stored : u"block";
}

void TVsmView::GetDataDisplayDefaults(std::map<std::u16string, std::u16string>& defaults) {
  ReadDefaultDataDisplay(GetDocument() ? GetDocument()->GetPropertyMap() : nullptr, kDisplayKinds, defaults);
  std::u16string fields;
  for (const std::u16string& field : DisplayedFields(GetDocument())) {
    // Separators and the name are no data fields for this list. Displayed fields name, cycletime,
    // separator, defect give "vsmshapedata:cycletime|defect".
    if (field == u"separator" || field == u"name") continue;
    if (!fields.empty()) fields += u'|';
    fields += field;
  }
  defaults[kTaskPaneDisplayKey] = u"vsmshapedata:" + fields;
}
