// The value stream map view: the commands it registers with the router and the states it
// derives from the selection on every update.
#include "lv/vsmview/VsmCommands.h"

#include "core/document/Hyperlink.h"
#include "core/document/Style.h"
#include "core/vsm/VsmActivity.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowShape.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/DiagramFormat.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FormatPainter.h"
#include "lv/vsmview/VsmShapeDataTaskPane.h"
#include "lv/vsmview/VsmTaskPanes.h"
#include "lv/vsmview/VsmView.h"
#include "platform/vcl/Clipbrd.h"

using namespace vcl;

namespace {

// The shape kinds whose text stays upright: the inventory, the load leveling box and the
// four signal kinds.
bool KeepsTextUpright(int type) {
  return type == ntVsmInventory || type == ntVsmLoadLeveling ||
         (type >= ntVsmSequencedPullBall && type <= ntVsmGoSeeScheduling);
}

void NoteItem(TVsmSelectionFacts& facts, TFlowItem* item) {
  facts.group = facts.group || item->IsGroup();
  facts.connector = facts.connector || dynamic_cast<TFlowLink*>(item) != nullptr;
  if (auto* shape = dynamic_cast<TFlowShape*>(item)) {
    facts.shape = true;
    facts.fixedTextShape = facts.fixedTextShape || KeepsTextUpright(shape->Type());
  }
}

}  // namespace

TVsmSelectionFacts ReadSelectionFacts(TFlowChart& chart) {
  TVsmSelectionFacts facts;
  TFlowItems& selection = chart.Selection();
  facts.selected = selection.GetCount();
  facts.nodes = selection.GetHasNodes();
  facts.editing = chart.IsEditing();
  facts.editorText = facts.editing && chart.Editor().SelLength() > 0;
  facts.canGroup = chart.GetCanGroup();
  for (int i = 0; i < facts.selected; ++i) NoteItem(facts, selection.GetItem(i));
  if (auto* first = facts.selected > 0 ? dynamic_cast<TFlowShape*>(selection.GetItem(0)) : nullptr)
    facts.firstTextLocked = !first->Editable();
  TFlowNode* node = facts.nodes == 1 ? chart.GetSelectedNode() : nullptr;
  if (auto* activity = node ? static_cast<CVsmActivity*>(node->Data) : nullptr) {
    facts.linkTarget = true;
    facts.linkInUse = activity->GetHyperlink()->IsEnabled();
  }
  return facts;
}

TVsmMenuStates MenuStatesFor(const TVsmSelectionFacts& f) {
  TVsmMenuStates states;
  const bool idle = !f.editing;
  states.editText = f.selected == 1 && !f.firstTextLocked;
  states.align = idle && f.nodes > 1;
  states.spaceEvenly = idle && f.nodes > 2;
  states.fitToText = idle && f.nodes > 0;
  states.group = idle && f.selected > 1 && f.canGroup;
  states.ungroup = idle && f.group;
  states.rotate = idle && f.shape;
  states.rotateText = states.rotate && f.selected > 0 && !f.fixedTextShape;
  states.changeShape = f.group || (f.shape && idle);
  states.positionLabel = f.connector;
  states.formatItems = f.selected > 0;
  states.quickFormat = idle;
  states.hyperlink = idle && f.nodes == 1 && f.linkTarget;
  states.hyperlinkInUse = states.hyperlink && f.linkInUse;
  return states;
}

namespace {

using V = TVsmView;
// The commands the view serves, in the order they are registered.
constexpr TCommandRow<V> kCommands[] = {
    {cmd::kCut, &V::OnEditCut},
    {cmd::kCopy, &V::OnEditCopy},
    {cmd::kPaste, &V::OnEditPaste},
    {cmd::kPasteSpecial, &V::OnEditPasteSpecial},
    {cmd::kDelete, &V::OnEditDelete},
    {cmd::kUndo, &V::OnEditUndo},
    {cmd::kRedo, &V::OnEditRedo},
    {cmd::kSelectAll, &V::OnEditSelectAll},
    {cmd::kZoom, &V::OnZoomEvent},
    {cmd::kVsmShowGrid, &V::OnViewGridClick},
    {cmd::kVsmShowTimeline, &V::OnViewTimeline},
    {cmd::kVsmInsertShape, &V::OnShapeMode},
    {cmd::kVsmInsertConnector, &V::OnLinkMode},
    {cmd::kVsmSelectMode, &V::OnSelectMode},
    {cmd::kVsmMultiInsert, &V::OnLockMode},
    {cmd::kVsmInsertTextBox, &V::OnTextMode},
    {cmd::kFormatPainter, &V::OnFormatPainterEvent},
    {cmd::kAutoPan, &V::OnAutoPanClick},
    {cmd::kPanWindow, &V::OnBirdsEyeViewClick},
    {cmd::kProperties, &V::OnEditProperties},
    {cmd::kSaveToolAs, &V::OnFileSaveToolAs},
    {cmd::kSaveAsTemplate, &V::OnFileSaveAsTemplate},
};

}  // namespace

void TVsmView::RegisterCommands() {
  RegisterCommandRows(*this, kCommands);
  // The router's sender carries no command id: each format id is bound with its own.
  RegisterFormatCommands(*this, &V::FormatSelection);
}

void TVsmView::OnUpdateCommands() {
  TDiagramView::OnUpdateCommands();
  const TVsmSelectionFacts facts = ReadSelectionFacts(*fcFlow);
  FMenuStates = MenuStatesFor(facts);
  UpdateEditStates(facts);
  UpdateFormatStates(facts);
  UpdateModeStates(facts);
  UpdatePaneStates(facts);
  UpdateMenuItems(facts);
  // The shape data pane's target: the single selected shape's activity.
  TFlowNode* node = facts.selected == 1 && facts.nodes == 1 && facts.shape ? fcFlow->GetSelectedNode() : nullptr;
  auto* activity = node ? static_cast<CVsmActivity*>(node->Data) : nullptr;
  FShapeDataPane->SetActivity(activity, activity ? u"" : kSelectSingleShape, /*force=*/false);
}

bool TVsmView::CanPaste(const TVsmSelectionFacts& facts) const {
  TClipboard& clipboard = Clipboard();
  if (clipboard.HasFormat(CF_UNICODETEXT) || clipboard.HasFormat(FRichTextFormat)) return true;
  return !facts.editing && (clipboard.HasFormat(FActivityFormat) || fcFlow->GetCanPaste());
}

void TVsmView::UpdateEditStates(const TVsmSelectionFacts& facts) {
  CEventHandler& router = CEventHandler::Instance();
  const bool paste = CanPaste(facts);
  router.EnableCommand(cmd::kCut, facts.editing ? facts.editorText : fcFlow->GetCanCutCopy());
  router.EnableCommand(cmd::kCopy, facts.editing ? facts.editorText : fcFlow->Items().GetCount() > 0);
  router.SetCaption(cmd::kCopy, LoadLvString(facts.selected == 0 ? IDS_VSM_COPY_MAP : IDS_FLOW_COPY));
  router.EnableCommand(cmd::kPaste, paste);
  router.EnableCommand(cmd::kPasteSpecial, paste && !facts.editing);
  router.EnableCommand(cmd::kDelete, facts.editing ? facts.editorText : fcFlow->GetCanDelete());
  FollowUndoManager(*FUndoRedo);
  router.SetValue(cmd::kZoom, fcFlow->ZoomLevel());
  router.SetValue(cmd::kZoomPercent, fcFlow->GetZoom());
  router.CheckCommand(cmd::kVsmShowGrid, fcFlow->Grid().Visible());
  router.CheckCommand(cmd::kVsmShowTimeline, FTimelineShown);
  router.EnableCommand(cmd::kAutoPan, true);
  router.CheckCommand(cmd::kAutoPan, fcFlow->Mode() == mmAutoPan);
  router.EnableCommand(cmd::kPanWindow, fcFlow->Items().GetCount() > 0);
  router.CheckCommand(cmd::kPanWindow, GetPanWindow() != nullptr);
}

void TVsmView::UpdateFormatStates(const TVsmSelectionFacts& facts) {
  UpdateFormatCommandStates(*this, facts.selected > 0);
  CEventHandler& router = CEventHandler::Instance();
  const bool painter = FFormatPainter->IsActive();
  router.EnableCommand(cmd::kFormatPainter, painter || (facts.nodes == 1 && !facts.editing));
  router.CheckCommand(cmd::kFormatPainter, painter);
}

void TVsmView::UpdateModeStates(const TVsmSelectionFacts& facts) {
  CEventHandler& router = CEventHandler::Instance();
  const TMouseMode mode = fcFlow->Mode();
  // A tool taken while a text is open ends the edit first (UpdateInsertModeItems).
  for (int id : {cmd::kVsmInsertShape, cmd::kVsmInsertConnector, cmd::kVsmInsertTextBox})
    router.EnableCommand(id, true);
  router.CheckCommand(cmd::kVsmInsertShape, mode == mmShape);
  router.CheckCommand(cmd::kVsmInsertConnector, mode == mmLink);
  router.CheckCommand(cmd::kVsmInsertTextBox, mode == mmText);
  router.SetValue(cmd::kVsmInsertShape, mode == mmText ? FSavedNodeType : fcFlow->NodeType);
  router.EnableCommand(cmd::kVsmSelectMode, true);
  router.CheckCommand(cmd::kVsmSelectMode, mode == mmSelect);
  router.EnableCommand(cmd::kVsmMultiInsert, true);
  router.CheckCommand(cmd::kVsmMultiInsert, FMultiInsert);
}

void TVsmView::UpdatePaneStates(const TVsmSelectionFacts& facts) {
  FLayoutPane->EnableLayoutCommands(facts.nodes > 1, facts.nodes > 2);
  switch (fcFlow->Mode()) {
    case mmShape: FInsertShapePane->SetSelected(fcFlow->NodeType); return;
    case mmText: FInsertShapePane->SetSelected(CVsmInsertShapeTaskPane::kTextBoxTool); return;
    case mmLink: FInsertShapePane->SetSelected(FConnectorKind); return;
    default: FInsertShapePane->ClearSelected();
  }
}

// ---------------------------------------------------------------------------------------
// The small commands

void TVsmView::OnEditSelectAll(TObject*) { SelectAllItemsOrText(*this); }

void TVsmView::OnViewGridClick(TObject*) {
  fcFlow->Grid().SetVisible(!fcFlow->Grid().Visible());
  WriteViewBoolean(kViewGridKey, fcFlow->Grid().Visible());
}

void TVsmView::OnAutoPanClick(TObject*) { fcFlow->SetMode(fcFlow->Mode() == mmAutoPan ? mmSelect : mmAutoPan); }

void TVsmView::OnFormatPainterEvent(TObject*) { ToggleFormatPainter(*this, *FFormatPainter); }
