// The value stream map view: the diagram's load and store, the binding of shapes to
// activities in both directions, the item events that keep them in step, the observers'
// effects, and undo and redo of whole-diagram snapshots.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CustomDefChange.h"
#include "core/document/DataStorage.h"
#include "core/document/Hyperlink.h"
#include "core/globaldata/DataStore.h"
#include "core/vsm/VsmDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "lv/viewbase/FormatPainter.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ToolLinkWatch.h"
#include "lv/viewbase/ViewServices.h"
#include "lv/vsmview/VsmMapDataTaskPane.h"
#include "lv/vsmview/VsmShapeDataTaskPane.h"
#include "lv/vsmview/VsmView.h"
#include "platform/base/AutoReset.h"
#include "platform/base/Utf.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

// The extra height of a text box over its font, twips.
constexpr int kTextBoxPadding = 40;
constexpr int kFirstCodedKind = ntVsmSupplierOrCustomer, kLastCodedKind = ntVsmGoSeeScheduling;

// The map-data keys whose change moves the timeline or the data box. The six totals the
// timeline writes are not among them, so that writing them does not paint again.
constexpr std::u16string_view kTimelineInputs[] = {
    u"customerdemand",    u"hourspershift",      u"shiftsperday",  u"breakminutespershift", u"daysperweek",
    u"dayspermonth",      u"takttime",           u"takttimeunits", u"totalcycletimeunits",  u"totalvatimeunits",
    u"totalnvatimeunits", u"totaldistanceunits", u"wiptimeunits",  u"leadtimeunits"};

// The kinds whose text the user does not edit.
bool IsReadOnlyKind(int type) {
  return type == ntVsmInventory || type == ntVsmLoadLeveling || type == ntVsmSequencedPullBall ||
         type == ntVsmFifoSequenceFlow || type == ntVsmOperator || type == ntVsmGoSeeScheduling;
}

CVsmActivity* ActivityOf(const TFlowItem* item) { return static_cast<CVsmActivity*>(item->Data); }

}  // namespace

int ShapeKindOf(const TFlowShape* shape) {
  if (!shape) return 0;
  const int type = shape->Type();
  return type >= kFirstCodedKind && type <= kLastCodedKind ? type - ntVsmInventory : 0;
}

std::unique_ptr<TVsmView::TBinding> TVsmView::MakeBinding() {
  CDiagramDocumentBinding::THooks hooks;
  hooks.quiet = [this](EBindDirection, const std::function<bool()>& parse) {
    return ParseWithoutItemEvents(*fcFlow, parse);
  };
  hooks.tellDamaged = [] { ShowMessageBox(LoadLvString(IDS_VSM_DIAGRAM_DAMAGED), mtError, MsgDlgSet({mbOK})); };
  hooks.mayRecord = [this] { return IsActiveChild(); };
  TBinding::TActivityHooks activity;
  activity.document = [this] { return FVsmDocument; };
  activity.copy = [this](TFlowShape& shape, CVsmActivity& bound, EBindDirection direction) {
    if (direction == EBindDirection::kFromActivities)
      ShapeFromActivity(&shape, &bound);
    else
      ActivityFromShape(&shape, &bound, EAbsentProperties::kClear);
  };
  activity.bound = [this](TFlowShape& shape, CVsmActivity& bound) {
    Attach(&bound);
    if (shape.DataGraphics().Count() > 0) RefreshDataGraphics(&shape);
  };
  // What the pass and the view change in a shape's bound state is noted where it changes:
  // in the copy to the shape, the prune of its properties and of its data graphics.
  activity.changes = EBoundChanges::kNoted;
  return std::make_unique<TBinding>(*fcFlow, *FUndoRedo, std::move(hooks), std::move(activity));
}

void TVsmView::LoadDiagram() {
  if (FVsmDocument) m_binding->Load();
}

void TVsmView::StoreDiagram() {
  if (FVsmDocument) m_binding->Store();
}

void TVsmView::Attach(CVsmActivity* activity) {
  activity->CSubject<CVsmActivity>::Attach(FActivityObserver.get());
  activity->CSubject<CDataItem>::Attach(FDataItemObserver.get());
}

CVsmActivity* TVsmView::FindActivityByTag(int tag) const { return m_binding->FindByTag(tag); }

void TVsmView::BindShapesToActivities(EBindDirection direction) { m_binding->Bind(direction); }

void TVsmView::ShapeFromActivity(TFlowShape* shape, CVsmActivity* activity) {
  if (!shape || !activity || !FVsmDocument) return;
  // Each part is set only where it differs, so that an open knows whether it changed the
  // shape (the binding's notes).
  const int icon = FShowCommentIcons ? kVsmCommentMarker : kVsmNoIcon;
  m_binding->Note(ShowActivityFace(
      *shape, {activity->GetPersistID(), activity->GetComments(), *activity->GetHyperlink(), kVsmCommentMarker, icon}));
  m_binding->CopyCatalog(*shape, *activity, EBindDirection::kFromActivities);
}

void TVsmView::ActivityFromShape(TFlowShape* shape, CVsmActivity* activity, EAbsentProperties absent) {
  if (!shape || !activity || !FVsmDocument) return;
  activity->SetCaption(shape->GetPlainText().c_str());
  activity->SetShape(ShapeKindOf(shape));
  activity->SetComments(shape->Comments().c_str());
  activity->GetHyperlink()->SetupHyperlink(shape->Hyperlink().Label().c_str(), shape->Hyperlink().HRef().c_str(),
                                           FVsmDocument);
  m_binding->CopyCatalog(*shape, *activity, EBindDirection::kFromShapes, absent);
}

void TVsmView::PruneShapeProperties(TFlowShape* shape, CVsmActivity* activity) {
  if (shape && activity && FVsmDocument) m_binding->PruneToCatalog(*shape, *activity);
}

// The item events.

void TVsmView::OnItemAdded(TFlowChart*, TFlowItem* item) {
  auto* node = dynamic_cast<TFlowNode*>(item);
  if (node && IsReadOnlyKind(node->Type())) node->SetEditable(false);
  const bool groupOrLabel = item->IsGroup() || dynamic_cast<TFlowLinkText*>(item);
  if (!groupOrLabel) {
    ApplyInsertDefaults(item);
    if (auto* shape = dynamic_cast<TFlowShape*>(item)) BindAddedShape(shape);
    if (!FMultiInsert && !FCtrlInsert) {
      fcFlow->SetMode(mmSelect);
      fcFlow->SetShowAllSites(false);
    }
  }
  RefreshPanWindow();
}

void TVsmView::ApplyInsertDefaults(TFlowItem* item) {
  if (!item->Style().empty()) return;
  if (FCurrentStyle) {
    FCurrentStyle->SetMask(0xFFFFFFFF);
    ApplyStyle(FCurrentStyle, item);
    FCurrentStyle->ClearMask();
  }
  auto* node = dynamic_cast<TFlowNode*>(item);
  if (fcFlow->Mode() == mmSelect || !node) return;
  node->SetAutoFitText(true);
  node->SetAutoDelete(true);
  node->SetPictureMode(pmCustomPercent);
  node->SetPictureX(50);
  node->SetPictureY(50);
  if (fcFlow->Mode() != mmText) return;
  // Resumed when the edit ends or at the next mouse release on the canvas.
  m_editUndo.Begin(*FUndoRedo);
  if (FCurrentStyle) node->SetHeight(FCurrentStyle->GetFontSize() * 20 + kTextBoxPadding);
  node->EditText();
  if (FFormatPainter->IsActive()) ApplyStyle(&FFormatPainter->Style(), node);
}

CVsmActivity* TVsmView::NewActivity() {
  if (!FVsmDocument) return nullptr;
  auto* activity = new CVsmActivity(FVsmDocument);
  Attach(activity);
  FVsmDocument->GetActivities()->Add(activity);
  return activity;
}

void TVsmView::BindAddedShape(TFlowShape* shape) {
  const TUndoSuspension quiet(*FUndoRedo);
  const bool pending = !FPendingActivities.empty();
  CVsmActivity* activity = pending ? FPendingActivities.front() : NewActivity();
  if (!activity) return;
  // The activity's notifications during the binding are answered once, at its end.
  const platform::AutoReset binding(FBindingActivity, activity);
  if (pending) {
    activity->SetSequenceID(groundwork::BaseIntToStr(activity->GetTag(), 10).c_str());
    const bool link = *activity->GetHyperlink()->GetLink() && FShowHyperlinkIcons;
    shape->SetMarkerIndex(kVsmHyperlinkMarker, link ? kVsmHyperlinkMarker : kVsmNoIcon);
  }
  shape->Data = activity;
  shape->Tag = activity->GetTag();
  activity->BeginUpdate();
  const std::u16string name = activity->GetName();
  const std::u16string text = shape->GetPlainText();
  activity->SetCaption(text.c_str());
  if (!text.empty()) activity->SetName(name.c_str());
  activity->SetShape(ShapeKindOf(shape));
  activity->GetHyperlink()->SetupHyperlink(shape->Hyperlink().Label().c_str(), shape->Hyperlink().HRef().c_str(),
                                           FVsmDocument);
  activity->EndUpdate();
  ApplyCategoryDefaults(shape);
  if (DisplayCategoryOf(shape) == std::u16string_view(kVsmDisplayInventory)) {
    shape->DataGraphics().HideLabel = true;
    RefreshDataGraphics(shape);
  }
  ShapeFromActivity(shape, activity);
  if (pending) FPendingActivities.erase(FPendingActivities.begin());
}

void TVsmView::OnItemChanged(TFlowChart*, TFlowItem* item, TChangeType) {
  if (FVsmDocument) FVsmDocument->CDocument::SetDirty(true);
  auto* shape = dynamic_cast<TFlowShape*>(item);
  CVsmActivity* activity = shape ? ActivityOf(shape) : nullptr;
  if (!activity) return;
  {
    const TUndoSuspension quiet(*FUndoRedo);
    activity->SetCaption(groundwork::Trim(shape->GetPlainText().c_str()).c_str());
    activity->SetShape(ShapeKindOf(shape));
  }
  RefreshPanWindow();
}

void TVsmView::OnItemRemoved(TFlowChart*, TFlowItem* item) {
  if (!FVsmDocument) return;
  if (CVsmActivity* activity = ActivityOf(item)) FVsmDocument->GetActivities()->Remove(activity);
}

void TVsmView::OnEditDelete(TObject*) {
  if (fcFlow->IsEditing() || fcFlow->Selection().GetCount() == 0 || fcFlow->ReadOnly()) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  fcFlow->DeleteSelection();
  RefreshPanWindow();
}

void TVsmView::OnFlowEdited(TFlowChart*, TFlowItem*, std::u16string&) {
  m_binding->SnapshotAtEditEnd();
  m_editUndo.End(*FUndoRedo);
}

void TVsmView::OnItemResizeStart(TFlowChart*, TFlowItem*, THandleFlag) {
  // A move or a resize: its step keeps only what it changed when that is all it changed.
  m_binding->SnapshotGesture();
  m_resizeUndo.Begin(*FUndoRedo);
}

// The chart reports an end at every release: only a resize it started is ended.
void TVsmView::OnItemResizeEnd(TFlowChart*, TFlowItem*, THandleFlag) { m_resizeUndo.End(*FUndoRedo); }

void TVsmView::OnFlowMouseDown(TMouseButton button) {
  if (button == TMouseButton::mbLeft) m_buttonDown = true;
  const TMouseMode mode = fcFlow->Mode();
  if (button != TMouseButton::mbLeft || (mode != mmLink && mode != mmShape && mode != mmText)) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  m_pressUndo.Begin(*FUndoRedo);
}

void TVsmView::OnFlowMouseUp(TMouseButton button, TPoint at) {
  if (button == TMouseButton::mbLeft) m_buttonDown = false;
  PaintItemAt(*FFormatPainter, at, [this] { PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot); });
  m_pressUndo.End(*FUndoRedo);
  // A text box's edit that closed without reporting its end ends its suspension here.
  if (!fcFlow->IsEditing()) m_editUndo.End(*FUndoRedo);
  RefreshPanWindow();
}

void TVsmView::OnFlowKeyDown(WORD& key) {
  const TMouseMode mode = fcFlow->Mode();
  if (key == VK_CONTROL && (mode == mmShape || mode == mmLink)) FCtrlInsert = true;
  if (key == VK_DELETE && !fcFlow->ReadOnly()) {
    key = 0;
    OnEditDelete(fcFlow);
  }
}

void TVsmView::OnFlowKeyUp(WORD key) {
  if (key != VK_CONTROL || !FCtrlInsert) return;
  FCtrlInsert = false;
  // With the button still down the mode stays until the release.
  if (FMultiInsert || m_buttonDown) return;
  fcFlow->SetMode(mmSelect);
  fcFlow->SetShowAllSites(false);
}

// The observers.

void TVsmView::OnSubjectNotify(CVsmActivity* activity, int hint, std::intptr_t) {
  // A going activity has nothing left to copy (its shape is on its way out too).
  if (hint == kNotifyDestroying || !FVsmDocument || activity == FBindingActivity) return;
  auto* shape = dynamic_cast<TFlowShape*>(fcFlow->Items().FindByData(activity));
  if (!shape) return;
  // The shape still shows the activity as it was: the user's command is one step.
  m_binding->SnapshotForCommand();
  ShapeFromActivity(shape, activity);
}

void TVsmView::OnSubjectNotify(CDataItem* item, int hint, std::intptr_t data) {
  // The Shape Data pane lets go of an activity before it goes, whoever deletes it.
  if (hint == kNotifyDestroying && FShapeDataPane->CurrentItem() == item)
    FShapeDataPane->SetActivity(nullptr, kSelectSingleShape, /*force=*/false);
  if (hint == kNotifyDestroying || !FVsmDocument) return;
  auto* activity = dynamic_cast<CVsmActivity*>(item);
  if (!activity || activity == FBindingActivity || std::u16string_view(item->GetItemType()) != u"vsmshapedata") return;
  if (auto* shape = dynamic_cast<TFlowShape*>(fcFlow->Items().FindByData(activity))) {
    ShapeFromActivity(shape, activity);
    RefreshDataGraphics(shape);
  }
  // The pane on show follows a change made elsewhere (its own commits come back here too).
  auto* panes = TaskPanes();
  if (panes && panes->GetActivePane() == FShapeDataPane.get() && FShapeDataPane->CurrentItem() == item)
    FShapeDataPane->SetActivity(activity, u"", /*force=*/true);
  if (hint == kNotifyChanged && data) fcFlow->Invalidate();
}

void TVsmView::OnSubjectNotify(CVsmMapData*, int hint, std::intptr_t data) {
  FMapDataPane->RefreshAll();
  if (hint != kNotifyChanged || !data) return;
  const std::u16string_view key(reinterpret_cast<const char16_t*>(data));
  if (std::find(std::begin(kTimelineInputs), std::end(kTimelineInputs), key) != std::end(kTimelineInputs))
    fcFlow->Invalidate();
}

void TVsmView::OnGlobalDataNotify(int hint, const char16_t*) {
  if (hint != kNotifyChanged) return;
  ShowShownPaneAgain();
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    auto* shape = dynamic_cast<TFlowShape*>(items.GetItem(i));
    if (!shape) continue;
    if (ActivityOf(shape)) PruneShapeProperties(shape, ActivityOf(shape));
    RefreshDataGraphics(shape);
  }
}

void TVsmView::AttachToolLinkWatch() {
  TToolLinkHost host;
  host.linkOf = [](TFlowItem* item) -> CHyperlink* {
    auto* shape = dynamic_cast<TFlowShape*>(item);
    auto* activity = shape ? static_cast<CVsmActivity*>(shape->Data) : nullptr;
    return activity ? activity->GetHyperlink() : nullptr;
  };
  host.changed = [this] { RefreshPanWindow(); };
  host.catalogChanged = [this](CCatalogItem& item, int hint, const CCustomDefChange& change) {
    OnCatalogItemChanged(item, hint, change);
  };
  FToolLinks = std::make_unique<CToolLinkWatch>(*fcFlow, std::move(host));
  if (CDataStore* store = FVsmDocument ? FVsmDocument->GetDataStore() : nullptr)
    if (CCatalogItems* items = store->GetCatalogItems())
      for (int i = 0; i < items->GetCount(); ++i) FToolLinks->Watch(items->GetAt(i));
  FToolLinks->AttachToProject();
}

// A field of a catalog item got a new name: the shapes of the shape data take their
// activities' values under the new name, and data graphics showing the field follow.
void TVsmView::OnCatalogItemChanged(CCatalogItem& item, int hint, const CCustomDefChange& change) {
  if (hint != kNotifyPropertyChanged || change.GetChangeType() != CCustomDefChange::ctPropertyNameChanged) return;
  const std::u16string type = item.GetItemFlag(IF_TYPE);
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    auto* shape = dynamic_cast<TFlowShape*>(items.GetItem(i));
    if (!shape) continue;
    if (type == u"vsmshapedata" && ActivityOf(shape)) ShapeFromActivity(shape, ActivityOf(shape));
    RenameDataGraphicField(shape, type, change.GetNewValue(), change.GetOldValue());
    RefreshDataGraphics(shape);
  }
}

// Undo and redo.

void TVsmView::PushUndoSnapshot(CSimpleUndoRedo::EUndoRedoType) { m_binding->Snapshot(); }

void TVsmView::StepHistory(CDiagramDocumentBinding::EHistoryStep step) {
  m_binding->Step(step);
  RefreshPanWindow();
}
