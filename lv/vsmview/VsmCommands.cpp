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

// The format ids the router's handler is bound to one by one: its sender carries no id.
constexpr int kFormatCommands[] = {kVsmCmdQuickStyle,  kVsmCmdFontName,     kVsmCmdFontSize,     kVsmCmdBold,
                                   kVsmCmdItalic,      kVsmCmdUnderline,    kVsmCmdAlignLeft,    kVsmCmdAlignRight,
                                   kVsmCmdAlignCentre, kVsmCmdNumberedList, kVsmCmdBulletedList, kVsmCmdFontColour,
                                   kVsmCmdLineColour,  kVsmCmdFillColour};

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

void TVsmView::RegisterCommands() {
  auto bind = [this](int id, void (TVsmView::*handler)(TObject*)) {
    CEventHandler::Instance().RegisterHandler(this, id, [this, handler](TObject* sender) { (this->*handler)(sender); });
  };
  bind(kVsmCmdCut, &TVsmView::OnEditCut);
  bind(kVsmCmdCopy, &TVsmView::OnEditCopy);
  bind(kVsmCmdPaste, &TVsmView::OnEditPaste);
  bind(kVsmCmdPasteSpecial, &TVsmView::OnEditPasteSpecial);
  bind(kVsmCmdDelete, &TVsmView::OnEditDelete);
  bind(kVsmCmdUndo, &TVsmView::OnEditUndo);
  bind(kVsmCmdRedo, &TVsmView::OnEditRedo);
  bind(kVsmCmdSelectAll, &TVsmView::OnEditSelectAll);
  bind(kVsmCmdZoom, &TVsmView::OnZoomEvent);
  bind(kVsmCmdGrid, &TVsmView::OnViewGridClick);
  bind(kVsmCmdTimeline, &TVsmView::OnViewTimeline);
  bind(kVsmCmdShapeMode, &TVsmView::OnShapeMode);
  bind(kVsmCmdLinkMode, &TVsmView::OnLinkMode);
  bind(kVsmCmdSelectMode, &TVsmView::OnSelectMode);
  bind(kVsmCmdMultiInsert, &TVsmView::OnLockMode);
  bind(kVsmCmdTextMode, &TVsmView::OnTextMode);
  bind(kVsmCmdFormatPainter, &TVsmView::OnFormatPainterEvent);
  bind(kVsmCmdAutoPan, &TVsmView::OnAutoPanClick);
  bind(kVsmCmdProperties, &TVsmView::OnEditProperties);
  bind(kVsmCmdSaveToolAs, &TVsmView::OnFileSaveToolAs);
  bind(kVsmCmdSaveAsTemplate, &TVsmView::OnFileSaveAsTemplate);
  // The router's sender carries no command id: each format id is bound with its own.
  for (int id : kFormatCommands)
    CEventHandler::Instance().RegisterHandler(this, id, [this, id](TObject*) { FormatSelection(id); });
}

void TVsmView::OnUpdateCommands() {
  TDiagramView::OnUpdateCommands();
  const TVsmSelectionFacts facts = ReadSelectionFacts(*fcFlow);
  FMenuStates = MenuStatesFor(facts);
  UpdateEditStates(facts);
  UpdateFormatStates(facts);
  UpdateModeStates(facts);
  UpdatePaneStates(facts);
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
  router.EnableCommand(kVsmCmdCut, facts.editing ? facts.editorText : fcFlow->GetCanCutCopy());
  router.EnableCommand(kVsmCmdCopy, facts.editing ? facts.editorText : fcFlow->Items().GetCount() > 0);
  router.SetCaption(kVsmCmdCopy, LoadLvString(facts.selected == 0 ? IDS_VSM_COPY_MAP : IDS_FLOW_COPY));
  router.EnableCommand(kVsmCmdPaste, paste);
  router.EnableCommand(kVsmCmdPasteSpecial, paste && !facts.editing);
  router.EnableCommand(kVsmCmdDelete, facts.editing ? facts.editorText : fcFlow->GetCanDelete());
  router.EnableCommand(kVsmCmdUndo, FUndoRedo->CanUndo());
  router.EnableCommand(kVsmCmdRedo, FUndoRedo->CanRedo());
  router.SetValue(kVsmCmdZoom, fcFlow->ZoomLevel());
  router.SetValue(kVsmCmdZoomPercent, fcFlow->GetZoom());
  router.CheckCommand(kVsmCmdGrid, fcFlow->Grid().Visible());
  router.CheckCommand(kVsmCmdTimeline, FTimelineShown);
  router.EnableCommand(kVsmCmdAutoPan, true);
  router.CheckCommand(kVsmCmdAutoPan, fcFlow->Mode() == mmAutoPan);
}

void TVsmView::UpdateFormatStates(const TVsmSelectionFacts& facts) {
  UpdateFormatCommandStates(*this, facts.selected > 0);
  CEventHandler& router = CEventHandler::Instance();
  const bool painter = FFormatPainter->IsActive();
  router.EnableCommand(kVsmCmdFormatPainter, painter || (facts.nodes == 1 && !facts.editing));
  router.CheckCommand(kVsmCmdFormatPainter, painter);
}

void TVsmView::UpdateModeStates(const TVsmSelectionFacts& facts) {
  CEventHandler& router = CEventHandler::Instance();
  const TMouseMode mode = fcFlow->Mode();
  for (int id : {kVsmCmdShapeMode, kVsmCmdLinkMode, kVsmCmdTextMode}) router.EnableCommand(id, !facts.editing);
  router.CheckCommand(kVsmCmdShapeMode, mode == mmShape);
  router.CheckCommand(kVsmCmdLinkMode, mode == mmLink);
  router.CheckCommand(kVsmCmdTextMode, mode == mmText);
  router.SetValue(kVsmCmdShapeMode, mode == mmText ? FSavedNodeType : fcFlow->NodeType);
  router.EnableCommand(kVsmCmdSelectMode, true);
  router.CheckCommand(kVsmCmdSelectMode, mode == mmSelect);
  router.EnableCommand(kVsmCmdMultiInsert, true);
  router.CheckCommand(kVsmCmdMultiInsert, FMultiInsert);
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
