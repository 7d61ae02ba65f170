// The process-map view: the chart's item events, which bind new shapes to activities,
// keep their captions and kinds in step, drop the activities of removed shapes and give
// new items their default look.
#include "core/document/Hyperlink.h"
#include "core/document/Style.h"
#include "core/processmap/FlowActivity.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "lv/processmap/FlowView.h"
#include "lv/viewbase/DragObjects.h"
#include "lv/viewbase/FormatPainter.h"

using namespace vcl;

namespace {

// The Insert > Shape menu, in its order: a kind's code is its place, from 1.
constexpr TNodeType kShapeMenu[] = {ntTerminator,     ntHexagon,   ntRectangle, ntDiamond, ntArrowRight,
                                    ntTriangleBottom, ntDelay,     ntData,      ntDisplay, ntDocument,
                                    ntStorage,        ntRoundRect, ntEllipse};

// Serves both as the marker's place on the shape and as the icon shown there.
constexpr int kHyperlinkMarker = 1;
// Set as the icon, it leaves the marker's place empty.
constexpr int kNoIcon = -1;
// The extra height of a text box over its font, twips.
constexpr int kTextBoxPadding = 40;

}  // namespace

// Looks the shape's type up in kShapeMenu: a diamond stands at index 3 and gets code 4. Null and
// kinds outside the menu give 0. The codes go into the activities, so moving an entry changes the
// meaning of codes already set.
int GetShapeCode(const TFlowShape* shape) {
  if (!shape) return 0;
  for (size_t i = 0; i < std::size(kShapeMenu); ++i)
    if (shape->Type() == kShapeMenu[i]) return static_cast<int>(i) + 1;
  return 0;
}

// Gives a new item its look first and then its activity. Groups and connector labels are
// by-products of other items: they take no default style and must not end the insert mode.
void TFlowView::OnItemAdded(TFlowChart*, TFlowItem* item) {
  const bool groupOrLabel = item->IsGroup() || dynamic_cast<TFlowLinkText*>(item);
  if (!groupOrLabel) ApplyInsertDefaults(item);
  if (auto* shape = dynamic_cast<TFlowShape*>(item)) BindAddedShape(shape);
  RefreshPanWindow();
}

void TFlowView::ApplyInsertDefaults(TFlowItem* item) {
  // An item that arrives with a style of its own keeps it. The full mask makes ApplyStyle take all
  // properties of the current style, and it is cleared afterwards because the style object is
  // shared with later inserts.
  if (item->Style().empty() && FCurrentStyle) {
    FCurrentStyle->SetMask(0xFFFFFFFF);
    ApplyStyle(FCurrentStyle, item);
    FCurrentStyle->ClearMask();
  }
  auto* node = dynamic_cast<TFlowNode*>(item);
  const bool lane = dynamic_cast<TFlowDepartment*>(item) || dynamic_cast<TFlowPhase*>(item);
  // In select mode the item was not drawn by an insert command, so its settings stay. Departments
  // and phases are nodes too, but are left out here.
  if (fcFlow->Mode() != mmSelect && node && !lane) {
    node->SetAutoFitText(true);
    node->SetAutoDelete(true);
    node->SetPictureMode(pmCustomPercent);
    node->SetPictureX(50);
    node->SetPictureY(50);
    if (fcFlow->Mode() == mmText) {
      // Resumed when the edit ends or at the next mouse release on the canvas.
      m_editUndo.Begin(*FUndoRedo);
      // Font sizes are in points, 20 twips each: size 10 gives 10 * 20 + 40 = 240. Set before the
      // edit opens, so that the editor starts at the right height.
      if (FCurrentStyle) node->SetHeight(FCurrentStyle->GetFontSize() * 20 + kTextBoxPadding);
      node->EditText();
      if (FFormatPainter->IsActive()) ApplyStyle(&FFormatPainter->Style(), node);
    }
  }
  // Without the lock or a held Ctrl, one added item ends the insert. This comes after the steps
  // above, which still ask for the insert mode.
  if (!FMultiInsert && !FCtrlInsert) {
    fcFlow->SetMode(mmSelect);
    FLaneInsertMode = 0;
    fcFlow->SetShowAllSites(false);
  }
}

// Binds a new shape to an activity: the next pending one, if there are any, or a new one that
// joins the document. Pending activities are used from the front, so they must be queued in the
// order in which their shapes are added.
void TFlowView::BindAddedShape(TFlowShape* shape) {
  // Keeps the changes below out of the undo history for as long as this function runs.
  const TUndoSuspension quiet(*FUndoRedo);
  const bool pending = !FPendingActivities.empty();
  CFlowActivity* activity = pending ? FPendingActivities.front() : new CFlowActivity(FFlowDocument);
  if (pending) {
    activity->SetSequenceID(groundwork::BaseIntToStr(activity->GetTag(), 10).c_str());
    // Read here from the activity's own link, before SetupHyperlink below overwrites it with the
    // shape's label and address.
    const bool link = *activity->GetHyperlink()->GetLink() && FShowHyperlinkIcons;
    shape->SetMarkerIndex(kHyperlinkMarker, link ? kHyperlinkMarker : kNoIcon);
  } else if (FFlowDocument) {
    activity->CSubject<CFlowActivity>::Attach(FActivityObserver.get());
    FFlowDocument->GetActivities()->Add(activity);
  }
  shape->Data = activity;
  shape->Tag = activity->GetTag();
  // Holds the three changes together until EndUpdate.
  activity->BeginUpdate();
  activity->SetCaption(shape->GetPlainText().c_str());
  activity->SetShape(GetShapeCode(shape));
  activity->GetHyperlink()->SetupHyperlink(shape->Hyperlink().Label().c_str(), shape->Hyperlink().HRef().c_str(),
                                           FFlowDocument);
  activity->EndUpdate();
  AddNewShapeDataGraphics(shape);
  UpdateDataGraphicTexts(shape);
  UpdateShapeFromActivity(shape, activity);
  ShowStatusText(IDS_STATUS_CLEAR);
  // Taken off the queue last, so the next added shape finds its own activity in front.
  if (pending) FPendingActivities.erase(FPendingActivities.begin());
}

void TFlowView::OnItemChanged(TFlowChart*, TFlowItem* item, TChangeType) {
  // Set for each changed item, connectors and lanes included, before the test for an activity.
  if (FFlowDocument) FFlowDocument->CDocument::SetDirty(true);
  auto* shape = dynamic_cast<TFlowShape*>(item);
  auto* activity = shape ? static_cast<CFlowActivity*>(shape->Data) : nullptr;
  if (!activity) return;
  {
    const TUndoSuspension quiet(*FUndoRedo);
    // The caption is trimmed here, so blanks around the shape's text do not reach the activity.
    // The suspension above keeps this follow-up change from becoming an undo step of its own.
    activity->SetCaption(groundwork::Trim(shape->GetPlainText().c_str()).c_str());
    activity->SetShape(GetShapeCode(shape));
  }
  RefreshPanWindow();
}

void TFlowView::OnItemRemoved(TFlowChart*, TFlowItem* item) {
  if (!FFlowDocument) return;
  // Items without an activity, such as connectors, have null Data, and their removal only marks
  // the document as changed.
  if (auto* activity = static_cast<CFlowActivity*>(item->Data)) FFlowDocument->GetActivities()->Remove(activity);
  FFlowDocument->CDocument::SetDirty(true);
}
