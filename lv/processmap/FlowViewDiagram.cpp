// The process-map view: the diagram's load and store, the binding of shapes to
// activities, and undo and redo of whole-diagram snapshots.
#include <unordered_map>
#include <unordered_set>

#include "core/catalog/CatalogItem.h"
#include "core/document/DataStorage.h"
#include "core/document/Hyperlink.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/FlowActivity.h"
#include "groundwork/EncodingUtil.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/processmap/FlowView.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/base/Utf.h"

using namespace vcl;

namespace {

// The tag of the snapshots of this view.
constexpr const char* kSnapshotTag = "diagram";

// The comment icon's and the hyperlink icon's marker slots and images.
constexpr int kCommentMarker = 0;
constexpr int kNoIcon = -1;

CCatalogItem* CatalogOf(CFlowDocument* document, CFlowActivity* activity) {
  CDataStore* store = document ? document->GetDataStore() : nullptr;
  return store ? store->GetCatalogItemByType(activity->GetItemType()) : nullptr;
}

}  // namespace

bool TFlowView::LoadXml(const char* text) {
  // An empty diagram is written as no text at all.
  if (!text || !*text) {
    fcFlow->Items().Clear();
    return true;
  }
  return fcFlow->Items().LoadFromXml(text, /*paste=*/false);
}

std::string TFlowView::DiagramXml() {
  std::string xml;
  fcFlow->Items().SaveToXml(xml, /*reset=*/false);
  return xml;
}

void TFlowView::LoadDiagram() {
  if (!FFlowDocument) return;
  auto added = std::move(fcFlow->OnItemAdded);
  fcFlow->OnItemAdded = nullptr;
  CDataStorage* storage = FFlowDocument->GetData();
  if (storage && storage->GetType() == CDataStorage::ftUTF8) {
    if (!LoadXml(storage->GetUTF8())) {
      // Binding now would drop every activity, and a store would write the empty chart
      // over the text: neither happens, and the map can only be looked at.
      m_diagramLoad = EDiagramLoad::kDamaged;
      fcFlow->SetReadOnly(true);
      ShowMessageBox(LoadLvString(IDS_DIAGRAM_DAMAGED), mtError, MsgDlgSet({mbOK}));
    } else {
      ValidateShapeHyperlinks();
      BindShapesToActivities(EBindDirection::kFromActivities);
      m_openedDiagram = DiagramXml();
    }
  }
  // A storage of another type has no shapes to bind: the document's activities stay.
  fcFlow->OnItemAdded = std::move(added);
}

void TFlowView::StoreDiagram() {
  if (!FFlowDocument || m_diagramLoad == EDiagramLoad::kDamaged) return;
  CDataStorage* storage = FFlowDocument->GetData();
  if (!storage) return;
  // A map never drawn keeps its storage (and so its activities) until it gets an item.
  if (storage->GetType() != CDataStorage::ftUTF8 && fcFlow->Items().GetCount() == 0) return;
  const std::string xml = DiagramXml();
  if (!m_openedDiagram.empty() && xml == m_openedDiagram) return;
  storage->SetUTF8(xml.c_str());
}

CFlowActivity* TFlowView::FindActivityByTag(int tag) const {
  CFlowActivities* activities = FFlowDocument->GetActivities();
  return activities->Find([tag](CFlowActivity* activity) { return activity->GetTag() == tag; });
}

void TFlowView::BindShapesToActivities(EBindDirection direction) {
  if (!FFlowDocument) return;
  // The activities the pass changes notify the view: none of that is a step of its own.
  const TUndoSuspension quiet(*FUndoRedo);
  const TVariableIndex index = IndexVariables();
  // The first activity of each tag, found once for the pass.
  std::unordered_map<int, CFlowActivity*> byTag;
  CFlowActivities* activities = FFlowDocument->GetActivities();
  for (int i = 0; i < activities->GetCount(); ++i)
    byTag.try_emplace(activities->GetAt(i)->GetTag(), activities->GetAt(i));
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    auto* shape = dynamic_cast<TFlowShape*>(items.GetItem(i));
    if (!shape) continue;
    CFlowActivity*& activity = byTag[shape->Tag];
    if (!activity) {
      activity = new CFlowActivity();
      shape->ID = groundwork::GUIDToString(activity->GetPersistID(), /*withoutBraces=*/true);
      activity->SetTag(shape->Tag);
      activity->SetDocument(FFlowDocument);
      activities->Add(activity);
    }
    if (direction == EBindDirection::kFromActivities)
      UpdateShapeFromActivity(shape, activity);
    else
      UpdateActivityFromShape(shape, activity);
    shape->Data = activity;
    activity->CSubject<CFlowActivity>::Attach(FActivityObserver.get());
    if (shape->DataGraphics().Count() > 0) UpdateDataGraphicTexts(shape, &index);
  }
  RemoveUnboundActivities();
}

void TFlowView::RemoveUnboundActivities() {
  std::unordered_set<int> tags;
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) tags.insert(items.GetItem(i)->Tag);
  CFlowActivities* activities = FFlowDocument->GetActivities();
  for (int i = activities->GetCount() - 1; i >= 0; --i) {
    CFlowActivity* activity = activities->GetAt(i);
    if (!tags.contains(activity->GetTag())) activities->Remove(activity);
  }
}

void TFlowView::OnSubjectNotify(CFlowActivity* activity, int hint, std::intptr_t) {
  // A going activity has nothing left to copy (its shape is on its way out too).
  if (hint == kDestroyingHint || !FFlowDocument) return;
  auto* shape = dynamic_cast<TFlowShape*>(fcFlow->Items().FindByData(activity));
  if (!shape) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  UpdateShapeFromActivity(shape, activity);
}

void TFlowView::UpdateShapeFromActivity(TFlowShape* shape, CFlowActivity* activity) {
  if (!shape || !activity || !FFlowDocument) return;
  PruneShapeCustomProperties(shape, activity);
  shape->ID = groundwork::GUIDToString(activity->GetPersistID(), /*withoutBraces=*/true);
  shape->SetComments(activity->GetComments(/*rich=*/false));
  const CHyperlink* link = activity->GetHyperlink();
  shape->Hyperlink().SetLabel(link->GetDisplay());
  shape->Hyperlink().SetHRef(link->GetLink());
  const bool icon = !shape->Comments().empty() && FShowCommentIcons;
  shape->SetMarkerIndex(kCommentMarker, icon ? kCommentMarker : kNoIcon);
  CCatalogItem* catalog = CatalogOf(FFlowDocument, activity);
  if (!catalog) return;
  for (const std::u16string& name : catalog->GetPropertyList())
    shape->SetProperty(platform::ToUtf8(name), platform::ToUtf8(activity->GetProperty(name.c_str())));
}

void TFlowView::UpdateActivityFromShape(TFlowShape* shape, CFlowActivity* activity) {
  if (!shape || !activity || !FFlowDocument) return;
  PruneShapeCustomProperties(shape, activity);
  activity->SetCaption(shape->GetPlainText().c_str());
  activity->SetShape(GetShapeCode(shape));
  activity->SetComments(shape->Comments().c_str(), /*rich=*/false);
  activity->GetHyperlink()->SetupHyperlink(shape->Hyperlink().Label().c_str(), shape->Hyperlink().HRef().c_str(),
                                           FFlowDocument);
  std::vector<std::string> names;
  shape->GetPropertyNames(names);
  for (const std::string& name : names)
    activity->SetProperty(platform::FromUtf8(name).c_str(), platform::FromUtf8(shape->GetProperty(name)).c_str());
}

void TFlowView::PruneShapeCustomProperties(TFlowShape* shape, CFlowActivity* activity) {
  if (!shape || !activity || !FFlowDocument) return;
  CCatalogItem* catalog = CatalogOf(FFlowDocument, activity);
  if (!catalog) return;
  std::unordered_set<std::string> defined;
  for (const std::u16string& name : catalog->GetPropertyList()) defined.insert(platform::ToUtf8(name));
  std::vector<std::string> names;
  shape->GetPropertyNames(names);
  for (const std::string& name : names)
    if (!defined.contains(name)) shape->RemoveProperty(name);
}

void TFlowView::PushUndoSnapshot(CSimpleUndoRedo::EUndoRedoType kind) {
  // A snapshot the manager would drop is not worth writing the diagram for.
  if (!IsActiveChild() || FUndoRedo->IsSuspended()) return;
  FUndoRedo->Add(new CSimpleUndoRedo(kind, kSnapshotTag, DiagramXml().c_str()));
}

void TFlowView::ReloadSnapshot(CSimpleUndoRedo* snapshot) {
  fcFlow->OnItemAdded = nullptr;
  fcFlow->OnItemRemoved = nullptr;
  const std::string current = DiagramXml();
  LoadXml(snapshot->GetState());
  snapshot->SetState(current.c_str());
  BindShapesToActivities(EBindDirection::kFromShapes);
  BindChartEvents();
  fcFlow->Invalidate();
}

void TFlowView::StepHistory(EHistoryStep step) {
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  CSimpleUndoRedo* snapshot = step == EHistoryStep::kUndo ? FUndoRedo->Undo() : FUndoRedo->Redo();
  if (!snapshot) return;
  if (snapshot->GetType() == CSimpleUndoRedo::urtSnapshot) ReloadSnapshot(snapshot);
  RefreshPanWindow();
}
