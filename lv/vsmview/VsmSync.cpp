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
#include "lv/mainwindow/MessageBox.h"
#include "lv/viewbase/FormatPainter.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ToolLinkWatch.h"
#include "lv/vsmview/VsmMapDataTaskPane.h"
#include "lv/vsmview/VsmShapeDataTaskPane.h"
#include "lv/vsmview/VsmView.h"
#include "platform/base/AutoReset.h"
#include "platform/base/Utf.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

constexpr const char* kSnapshotTag = "diagram";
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

CCatalogItem* CatalogOf(CVsmDocument* document, CVsmActivity* activity) {
  CDataStore* store = document ? document->GetDataStore() : nullptr;
  return store ? store->GetCatalogItemByType(activity->GetItemType()) : nullptr;
}

CVsmActivity* ActivityOf(const TFlowItem* item) { return static_cast<CVsmActivity*>(item->Data); }

}  // namespace

int ShapeKindOf(const TFlowShape* shape) {
  if (!shape) return 0;
  const int type = shape->Type();
  return type >= kFirstCodedKind && type <= kLastCodedKind ? type - ntVsmInventory : 0;
}

bool TVsmView::LoadXml(const char* text) {
  if (!text || !*text) {
    fcFlow->Items().Clear();
    return true;
  }
  return fcFlow->Items().LoadFromXml(text, /*paste=*/false);
}

std::string TVsmView::DiagramXml() {
  std::string xml;
  fcFlow->Items().SaveToXml(xml, /*reset=*/false);
  return xml;
}

void TVsmView::LoadDiagramFromDocument() {
  if (!FVsmDocument) return;
  auto added = std::move(fcFlow->OnItemAdded);
  fcFlow->OnItemAdded = nullptr;
  CDataStorage* storage = FVsmDocument->GetData();
  if (storage && storage->GetType() == CDataStorage::ftUTF8) {
    if (LoadXml(storage->GetUTF8())) {
      BindShapesToActivities(EBindDirection::kFromActivities);
      m_openedDiagram = DiagramXml();
    } else {
      // Binding an empty chart would drop every activity, and a store would write it over
      // the text: neither happens until the user changes the map.
      m_diagramLoad = EDiagramLoad::kDamaged;
      ShowMessageBox(LoadLvString(IDS_VSM_DIAGRAM_DAMAGED), mtError, MsgDlgSet({mbOK}));
    }
  }
  fcFlow->OnItemAdded = std::move(added);
}

void TVsmView::SaveDiagramToDocument() {
  if (!FVsmDocument || m_diagramLoad == EDiagramLoad::kDamaged) return;
  CDataStorage* storage = FVsmDocument->GetData();
  if (!storage) return;
  const std::string xml = DiagramXml();
  if (!m_openedDiagram.empty() && xml == m_openedDiagram) return;
  storage->SetUTF8(xml.c_str());
}

void TVsmView::MarkChanged() { m_diagramLoad = EDiagramLoad::kLoaded; }

CVsmActivity* TVsmView::FindActivityByTag(int tag) const {
  if (!FVsmDocument) return nullptr;
  return FVsmDocument->GetActivities()->Find([tag](CVsmActivity* activity) { return activity->GetTag() == tag; });
}

void TVsmView::Attach(CVsmActivity* activity) {
  activity->CSubject<CVsmActivity>::Attach(FActivityObserver.get());
  activity->CSubject<CDataItem>::Attach(FDataItemObserver.get());
}

void TVsmView::BindShapesToActivities(EBindDirection direction) {
  if (!FVsmDocument) return;
  // The activities the pass changes notify the view: none of that is a step of its own.
  const TUndoSuspension quiet(*FUndoRedo);
  // The first activity of each tag, found once for the pass.
  std::unordered_map<int, CVsmActivity*> byTag;
  CVsmActivities* activities = FVsmDocument->GetActivities();
  for (int i = 0; i < activities->GetCount(); ++i)
    byTag.try_emplace(activities->GetAt(i)->GetTag(), activities->GetAt(i));
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    auto* shape = dynamic_cast<TFlowShape*>(items.GetItem(i));
    if (!shape) continue;
    CVsmActivity*& activity = byTag[shape->Tag];
    if (!activity) {
      activity = new CVsmActivity();
      shape->ID = groundwork::GUIDToString(activity->GetPersistID(), /*withoutBraces=*/true);
      activity->SetTag(shape->Tag);
      activity->SetDocument(FVsmDocument);
      activities->Add(activity);
    }
    if (direction == EBindDirection::kFromActivities)
      ShapeFromActivity(shape, activity);
    else
      ActivityFromShape(shape, activity, EAbsentProperties::kClear);
    shape->Data = activity;
    Attach(activity);
    if (shape->DataGraphics().Count() > 0) RefreshDataGraphics(shape);
  }
  RemoveUnboundActivities();
}

void TVsmView::RemoveUnboundActivities() {
  std::unordered_set<int> tags;
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) tags.insert(items.GetItem(i)->Tag);
  CVsmActivities* activities = FVsmDocument->GetActivities();
  for (int i = activities->GetCount() - 1; i >= 0; --i) {
    CVsmActivity* activity = activities->GetAt(i);
    if (!tags.contains(activity->GetTag())) activities->Remove(activity);
  }
}

void TVsmView::ShapeFromActivity(TFlowShape* shape, CVsmActivity* activity) {
  if (!shape || !activity || !FVsmDocument) return;
  PruneShapeProperties(shape, activity);
  shape->ID = groundwork::GUIDToString(activity->GetPersistID(), /*withoutBraces=*/true);
  shape->SetComments(activity->GetComments());
  const CHyperlink* link = activity->GetHyperlink();
  shape->Hyperlink().SetLabel(link->GetDisplay());
  shape->Hyperlink().SetHRef(link->GetLink());
  const bool icon = !shape->Comments().empty() && FShowCommentIcons;
  shape->SetMarkerIndex(kVsmCommentMarker, icon ? kVsmCommentMarker : kVsmNoIcon);
  CCatalogItem* catalog = CatalogOf(FVsmDocument, activity);
  if (!catalog) return;
  for (const std::u16string& name : catalog->GetPropertyList())
    shape->SetProperty(platform::ToUtf8(name), platform::ToUtf8(activity->GetProperty(name.c_str())));
}

void TVsmView::ActivityFromShape(TFlowShape* shape, CVsmActivity* activity, EAbsentProperties absent) {
  if (!shape || !activity || !FVsmDocument) return;
  PruneShapeProperties(shape, activity);
  activity->SetCaption(shape->GetPlainText().c_str());
  activity->SetShape(ShapeKindOf(shape));
  activity->SetComments(shape->Comments().c_str());
  activity->GetHyperlink()->SetupHyperlink(shape->Hyperlink().Label().c_str(), shape->Hyperlink().HRef().c_str(),
                                           FVsmDocument);
  std::vector<std::string> names;
  shape->GetPropertyNames(names);
  for (const std::string& name : names)
    activity->SetProperty(platform::FromUtf8(name).c_str(), platform::FromUtf8(shape->GetProperty(name)).c_str());
  if (absent == EAbsentProperties::kKeep) return;
  // The diagram keeps no empty property: a catalog value the shape lacks was empty.
  if (CCatalogItem* catalog = CatalogOf(FVsmDocument, activity))
    for (const std::u16string& name : catalog->GetPropertyList())
      if (!shape->HasProperty(platform::ToUtf8(name))) activity->SetProperty(name.c_str(), u"");
}

void TVsmView::PruneShapeProperties(TFlowShape* shape, CVsmActivity* activity) {
  if (!shape || !activity || !FVsmDocument) return;
  CCatalogItem* catalog = CatalogOf(FVsmDocument, activity);
  if (!catalog) return;
  std::unordered_set<std::string> defined;
  for (const std::u16string& name : catalog->GetPropertyList()) defined.insert(platform::ToUtf8(name));
  std::vector<std::string> names;
  shape->GetPropertyNames(names);
  for (const std::string& name : names)
    if (!defined.contains(name)) shape->RemoveProperty(name);
}

// The item events.

void TVsmView::OnItemAdded(TFlowChart*, TFlowItem* item) {
  MarkChanged();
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
  MarkChanged();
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
  MarkChanged();
  if (!FVsmDocument) return;
  if (CVsmActivity* activity = ActivityOf(item)) FVsmDocument->GetActivities()->Remove(activity);
}

void TVsmView::OnEditDelete(TObject*) {
  if (fcFlow->IsEditing() || fcFlow->Selection().GetCount() == 0 || fcFlow->ReadOnly()) return;
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  fcFlow->DeleteSelection();
  RefreshPanWindow();
}

void TVsmView::OnFlowEdited(TFlowChart*, TFlowItem*, std::u16string&) {
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  m_editUndo.End(*FUndoRedo);
}

void TVsmView::OnItemResizeStart(TFlowChart*, TFlowItem*, THandleFlag) {
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  m_resizeUndo.Begin(*FUndoRedo);
}

// The chart reports an end at every release: only a resize it started is ended.
void TVsmView::OnItemResizeEnd(TFlowChart*, TFlowItem*, THandleFlag) { m_resizeUndo.End(*FUndoRedo); }

void TVsmView::OnFlowMouseDown(TMouseButton button) {
  const TMouseMode mode = fcFlow->Mode();
  if (button != TMouseButton::mbLeft || (mode != mmLink && mode != mmShape && mode != mmText)) return;
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  m_pressUndo.Begin(*FUndoRedo);
}

void TVsmView::OnFlowMouseUp() {
  m_pressUndo.End(*FUndoRedo);
  // A text box's edit that closed without reporting its end ends its suspension here.
  if (!fcFlow->IsEditing()) m_editUndo.End(*FUndoRedo);
}

// The observers.

void TVsmView::OnSubjectNotify(CVsmActivity* activity, int hint, std::intptr_t) {
  // A going activity has nothing left to copy (its shape is on its way out too).
  if (hint == kNotifyDestroying || !FVsmDocument || activity == FBindingActivity) return;
  auto* shape = dynamic_cast<TFlowShape*>(fcFlow->Items().FindByData(activity));
  if (!shape) return;
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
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
  auto* panes = servicehub::FindService<ITaskPaneService>(servicehub::kTaskPaneServiceGuid);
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
  auto* panes = servicehub::FindService<ITaskPaneService>(servicehub::kTaskPaneServiceGuid);
  if (ITaskPane* active = panes ? panes->GetActivePane() : nullptr) panes->ShowPane(active, spShow);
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

void TVsmView::SaveUndoState(CSimpleUndoRedo::EUndoRedoType kind) {
  // A snapshot the manager would drop is not worth writing the diagram for.
  if (!IsActiveChild() || FUndoRedo->IsSuspended()) return;
  FUndoRedo->Add(new CSimpleUndoRedo(kind, kSnapshotTag, DiagramXml().c_str()));
}

void TVsmView::ReloadSnapshot(CSimpleUndoRedo* snapshot) {
  fcFlow->OnItemAdded = nullptr;
  fcFlow->OnItemRemoved = nullptr;
  const std::string current = DiagramXml();
  LoadXml(snapshot->GetState());
  snapshot->SetState(current.c_str());
  BindShapesToActivities(EBindDirection::kFromShapes);
  BindChartEvents();
  MarkChanged();
  fcFlow->Invalidate();
}

void TVsmView::StepHistory(EHistoryStep step) {
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  CSimpleUndoRedo* snapshot = step == EHistoryStep::kUndo ? FUndoRedo->Undo() : FUndoRedo->Redo();
  if (!snapshot) return;
  if (snapshot->GetType() == CSimpleUndoRedo::urtSnapshot) ReloadSnapshot(snapshot);
  RefreshPanWindow();
}
