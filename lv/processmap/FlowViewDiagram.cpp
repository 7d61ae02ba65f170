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

// The comment icon's and the hyperlink icon's marker slots and images.
constexpr int kCommentMarker = 0;
constexpr int kNoIcon = -1;

}  // namespace

std::unique_ptr<TFlowView::TBinding> TFlowView::MakeBinding() {
  CDiagramDocumentBinding::THooks hooks;
  // The links of a diagram read from the document are checked before it is bound.
  hooks.quiet = [this](EBindDirection direction, const std::function<bool()>& parse) {
    const bool loaded = ParseWithoutItemEvents(*fcFlow, parse);
    if (loaded && direction == EBindDirection::kFromActivities) ValidateShapeHyperlinks();
    return loaded;
  };
  hooks.tellDamaged = [] { ShowMessageBox(LoadLvString(IDS_DIAGRAM_DAMAGED), mtError, MsgDlgSet({mbOK})); };
  hooks.mayRecord = [this] { return IsActiveChild(); };
  TBinding::TActivityHooks activity;
  activity.document = [this] { return FFlowDocument; };
  activity.copy = [this](TFlowShape& shape, CFlowActivity& bound, EBindDirection direction) {
    if (direction == EBindDirection::kFromActivities)
      UpdateShapeFromActivity(&shape, &bound);
    else
      UpdateActivityFromShape(&shape, &bound, EAbsentProperties::kClear);
  };
  activity.bound = [this](TFlowShape& shape, CFlowActivity& bound) {
    bound.CSubject<CFlowActivity>::Attach(FActivityObserver.get());
    if (shape.DataGraphics().Count() > 0) UpdateDataGraphicTexts(&shape, &m_bindIndex);
  };
  // The variables of the data texts, indexed once for the pass.
  activity.starting = [this] { m_bindIndex = IndexVariables(); };
  activity.fetch = [this](TFlowShape& shape, const CFlowActivity* bound) { FetchDataTexts(shape, bound); };
  activity.finished = [this] { m_bindIndex = {}; };
  // What the open changes in a shape's bound state is noted where it changes: the check of
  // the links, the copy to the shape, the prune of its properties and data graphics and the
  // graphics' texts.
  activity.changes = EBoundChanges::kNoted;
  return std::make_unique<TBinding>(*fcFlow, *FUndoRedo, std::move(hooks), std::move(activity));
}

void TFlowView::LoadDiagram() {
  if (!FFlowDocument) return;
  m_binding->Load();
}

void TFlowView::StoreDiagram() {
  if (FFlowDocument) m_binding->Store();
}

CFlowActivity* TFlowView::FindActivityByTag(int tag) const { return m_binding->FindByTag(tag); }

void TFlowView::BindShapesToActivities(EBindDirection direction) { m_binding->Bind(direction); }

void TFlowView::OnSubjectNotify(CFlowActivity* activity, int hint, std::intptr_t) {
  // A going activity has nothing left to copy (its shape is on its way out too).
  if (hint == kDestroyingHint || !FFlowDocument) return;
  auto* shape = dynamic_cast<TFlowShape*>(fcFlow->Items().FindByData(activity));
  if (!shape) return;
  // The shape still shows the activity as it was: the user's command is one step.
  m_binding->SnapshotForCommand();
  UpdateShapeFromActivity(shape, activity);
}

void TFlowView::UpdateShapeFromActivity(TFlowShape* shape, CFlowActivity* activity) {
  if (!shape || !activity || !FFlowDocument) return;
  // Each part is set only where it differs, so that an open knows whether it changed the
  // shape (the binding's notes).
  const std::u16string comments = activity->GetComments(/*rich=*/false);
  const int icon = FShowCommentIcons ? kCommentMarker : kNoIcon;
  m_binding->Note(
      ShowActivityFace(*shape, {activity->GetPersistID(), comments, *activity->GetHyperlink(), kCommentMarker, icon}));
  m_binding->CopyCatalog(*shape, *activity, EBindDirection::kFromActivities);
}

void TFlowView::UpdateActivityFromShape(TFlowShape* shape, CFlowActivity* activity, EAbsentProperties absent) {
  if (!shape || !activity || !FFlowDocument) return;
  activity->SetCaption(shape->GetPlainText().c_str());
  activity->SetShape(GetShapeCode(shape));
  activity->SetComments(shape->Comments().c_str(), /*rich=*/false);
  activity->GetHyperlink()->SetupHyperlink(shape->Hyperlink().Label().c_str(), shape->Hyperlink().HRef().c_str(),
                                           FFlowDocument);
  m_binding->CopyCatalog(*shape, *activity, EBindDirection::kFromShapes, absent);
}

void TFlowView::PruneShapeProperties(TFlowShape* shape, CFlowActivity* activity) {
  if (shape && activity && FFlowDocument) m_binding->PruneToCatalog(*shape, *activity);
}

void TFlowView::PushUndoSnapshot(CSimpleUndoRedo::EUndoRedoType) { m_binding->Snapshot(); }

void TFlowView::StepHistory(CDiagramDocumentBinding::EHistoryStep step) {
  m_binding->Step(step);
  RefreshPanWindow();
}
