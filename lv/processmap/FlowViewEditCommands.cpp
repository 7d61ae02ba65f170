// The process-map view: the states of its commands, and the edit, format and view
// commands that are not clipboard commands (delete, select all, format painter, text
// formats, align and size, zoom, auto pan and the view toggles).
#include <memory>
#include <vector>

#include "core/document/Hyperlink.h"
#include "core/document/PropertyMap.h"
#include "core/document/Style.h"
#include "core/processmap/FlowActivity.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowShape.h"
#include "lv/processmap/FlowView.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/DiagramFormat.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FormatPainter.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Dialogs.h"

using namespace vcl;

namespace {

// The two marker numbers serve both as the slot on a node and as the image put in it, while
// kNoIcon in a slot leaves it without an icon. The binding code in FlowViewDiagram.cpp has its own
// kCommentMarker and kNoIcon with the same values. They have to stay equal, since both places
// write the comment slot of the same nodes.
constexpr int kCommentMarker = 0, kHyperlinkMarker = 1, kNoIcon = -1;
// Zoom percentages a user may ask for, and the two fitted levels.
constexpr int kLeastZoom = 10, kMostZoom = 400, kZoomPageWidth = -2, kZoomWholePage = -3;

// What the command states follow, read from the chart once per update.
struct TCommandFacts {
  int selected = 0;
  // Compared with 1 for the format painter, so it is kept apart from selected, which counts lanes
  // and connectors too.
  int nodes = 0;
  bool group = false;
  bool editing = false;
  bool anyItem = false;
  bool departments = false;
  bool lane = false;  // a department or phase is selected
};

// Walks the selection once. One group or one lane among the selected items is enough to set its
// flag, and an empty selection leaves both false.
TCommandFacts ReadFacts(TFlowChart& chart) {
  TCommandFacts facts;
  facts.selected = chart.Selection().GetCount();
  facts.nodes = chart.Selection().GetHasNodes();
  for (TFlowItem* item : TFlowView::SelectedItems(chart)) {
    facts.group = facts.group || item->IsGroup();
    facts.lane = facts.lane || TFlowView::IsLane(item);
  }
  facts.editing = chart.IsEditing();
  facts.anyItem = chart.Items().GetCount() > 0;
  facts.departments = chart.CrossFunction().Departments().GetCount() > 0;
  return facts;
}

// Either format is enough, so plain text copied from another program counts as well as rich text.
bool HasClipboardText(unsigned richTextFormat) {
  TClipboard& clipboard = Clipboard();
  return clipboard.HasFormat(CF_UNICODETEXT) || clipboard.HasFormat(richTextFormat);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Command states

void TFlowView::OnUpdateCommands() {
  // The facts are read once and handed to the helpers, so the states set in one pass agree with
  // each other. Nothing here changes the diagram; the command handlers below still check their own
  // conditions, because a state may be out of date by the time a command runs.
  TDiagramView::OnUpdateCommands();
  const TCommandFacts facts = ReadFacts(*fcFlow);
  TellPanesOfSelection(facts.nodes, facts.lane);
  UpdateEditCommandStates(facts.editing, facts.anyItem);
  // The painter needs exactly one node, no group in the selection and no open text edit. With two
  // nodes selected it is disabled unless it is already active.
  UpdateFormatCommandStates(facts.selected > 0, facts.nodes == 1 && !facts.group && !facts.editing);
  UpdateInsertCommandStates(facts.editing, facts.departments);
  UpdateMenuStates();
  CEventHandler& router = CEventHandler::Instance();
  router.EnableCommand(cmd::kPanWindow, facts.anyItem);
  router.CheckCommand(cmd::kPanWindow, GetPanWindow() != nullptr);
  router.CheckCommand(cmd::kShowGrid, fcFlow->Grid().Visible());
  router.EnableCommand(cmd::kProperties, IsEditable());
}

// While a text is being edited, cut, copy and delete follow the selected characters instead of the
// selected shapes. With the caret in a text and nothing marked, SelLength() is 0 and all three are
// disabled, even though a shape is selected.
void TFlowView::UpdateEditCommandStates(bool editing, bool anyItem) {
  CEventHandler& router = CEventHandler::Instance();
  const bool editorSelection = editing && fcFlow->Editor().SelLength() > 0;
  // During an edit only text can be pasted: shapes on the clipboard with no text beside them leave
  // Paste disabled until the edit ends.
  const bool paste = HasClipboardText(FRichTextFormat) || (!editing && fcFlow->GetCanPaste());
  const bool nothingSelected = fcFlow->Selection().GetCount() == 0;
  FollowUndoManager(*FUndoRedo);
  router.EnableCommand(cmd::kCut, editing ? editorSelection : fcFlow->GetCanCutCopy());
  // Outside an edit, copy needs only some item in the chart, not a selection. With nothing
  // selected the caption set below names the whole process map as what is copied.
  router.EnableCommand(cmd::kCopy, editing ? editorSelection : anyItem);
  router.SetCaption(cmd::kCopy, LoadLvString(nothingSelected ? IDS_FLOW_COPY_PROCESS_MAP : IDS_FLOW_COPY));
  router.EnableCommand(cmd::kPaste, paste);
  router.EnableCommand(cmd::kPasteSpecial, paste && !editing);
  router.EnableCommand(cmd::kDelete, editing ? editorSelection : fcFlow->GetCanDelete());
  router.SetValue(cmd::kZoomPercent, fcFlow->GetZoom());
  router.SetValue(cmd::kZoom, fcFlow->ZoomLevel());
  router.EnableCommand(cmd::kAutoPan, true);
  router.CheckCommand(cmd::kAutoPan, fcFlow->Mode() == mmAutoPan);
}

void TFlowView::UpdateFormatCommandStates(bool anySelected, bool painterAllowed) {
  ::UpdateFormatCommandStates(*this, anySelected);
  CEventHandler& router = CEventHandler::Instance();
  // An active painter stays enabled whatever the selection becomes, because the same command also
  // switches it off.
  router.EnableCommand(cmd::kFormatPainter, FFormatPainter->IsActive() || painterAllowed);
  router.CheckCommand(cmd::kFormatPainter, FFormatPainter->IsActive());
}

void TFlowView::UpdateInsertCommandStates(bool editing, bool departments) {
  CEventHandler& router = CEventHandler::Instance();
  const TMouseMode mode = fcFlow->Mode();
  router.EnableCommand(cmd::kFlowSelectMode, true);
  router.CheckCommand(cmd::kFlowSelectMode, mode == mmSelect);
  router.EnableCommand(cmd::kFlowMultiInsert, true);
  router.CheckCommand(cmd::kFlowMultiInsert, FMultiInsert);
  // A tool taken while a text is open ends the edit first (UpdateInsertModeItems).
  for (int id : {cmd::kFlowInsertShape, cmd::kFlowInsertConnector, cmd::kFlowInsertText})
    router.EnableCommand(id, true);
  router.EnableCommand(cmd::kInsertDepartment, !editing);
  router.CheckCommand(cmd::kFlowInsertShape, mode == mmShape);
  router.CheckCommand(cmd::kFlowInsertConnector, mode == mmLink);
  router.CheckCommand(cmd::kFlowInsertText, mode == mmText);
  // In text mode the reported shape type comes from FSavedNodeType and not from the chart's
  // NodeType, so the shape command goes on showing the saved type while the text tool is in use.
  router.SetValue(cmd::kFlowInsertShape, mode == mmText ? FSavedNodeType : fcFlow->NodeType);
  // The lane tools have no mouse mode of their own: they count as active when the chart is in
  // mmNone and FLaneInsertMode names the lane kind. A leftover lane mode under another mouse mode
  // therefore checks neither command.
  router.CheckCommand(cmd::kInsertDepartment, mode == mmNone && FLaneInsertMode == kLaneDepartment);
  // A phase can be inserted only once the chart has at least one department.
  router.EnableCommand(cmd::kInsertPhase, !editing && departments);
  router.CheckCommand(cmd::kInsertPhase, mode == mmNone && FLaneInsertMode == kLanePhase);
}

// ---------------------------------------------------------------------------------------
// Edit commands

void TFlowView::OnEditDelete(TObject*) {
  // In an open edit the command deletes the marked characters and ends there, with no snapshot of
  // the diagram and no question about variables.
  if (fcFlow->IsEditing()) {
    fcFlow->Editor().SetSelText(u"");
    return;
  }
  if (fcFlow->Selection().GetCount() == 0) return;
  if (fcFlow->CanFocus()) fcFlow->SetFocus();
  if (!fcFlow->GetCanDelete()) return;
  if (SelectionHasVariables() &&
      ShowMessageBox(LoadLvString(IDS_FLOW_DELETE_VARIABLES), mtConfirmation, MsgDlgSet({mbYes, mbNo})) != mrYes)
    return;
  // Taken after the last early return, so answering No adds no undo step, and before the deletion,
  // so the snapshot still holds the shapes.
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  TellDataPanes(nullptr, /*refresh=*/true, EPaneKind::kVariablePane);
  {
    // The variables of every shape deleted go together, in one walk of the store.
    const CFlowDocument::CRemovalBatch batch(FFlowDocument);
    fcFlow->DeleteSelection();
  }
  RefreshPanWindow();
}

// Stops at the first item that has variables, as one is enough to ask the user.
bool TFlowView::SelectionHasVariables() {
  for (TFlowItem* item : SelectedItems(*fcFlow))
    if (ItemHasVariables(item)) return true;
  return false;
}

void TFlowView::OnEditSelectAll(TObject*) { SelectAllItemsOrText(*this); }

void TFlowView::OnFormatPainterEvent(TObject*) {
  const bool wasActive = FFormatPainter->IsActive();
  ToggleFormatPainter(*this, *FFormatPainter);
  if (!wasActive && FFormatPainter->IsActive()) RefreshPanWindow();
}

// ---------------------------------------------------------------------------------------
// Format commands

void TFlowView::OnFormatEvent(TObject* sender) {
  // The sender's Tag carries the command id. A null sender or one that is not a component fails
  // the cast and does nothing.
  if (auto* component = dynamic_cast<TComponent*>(sender)) FormatSelection(static_cast<int>(component->Tag()));
}

void TFlowView::FormatSelection(int command) {
  // Both checks come before the snapshot, so a read-only chart or an id that is no format command
  // leaves the undo history as it was.
  if (fcFlow->ReadOnly() || !IsFormatCommand(command)) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  FormatSelectedItems(*this, command);
  RefreshPanWindow();
}

// ---------------------------------------------------------------------------------------
// Align and size

void TFlowView::OnAlignEvent(TObject* sender) {
  if (auto* component = dynamic_cast<TComponent*>(sender)) AlignToSelectedNode(static_cast<int>(component->Tag()));
}

void TFlowView::AlignToSelectedNode(int code) {
  TFlowNode* reference = fcFlow->GetSelectedNode();
  // The code may come from a pane's script: one outside the options does nothing.
  if (!reference || code < 0 || code > static_cast<int>(TAlignOption::kMiddle)) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  fcFlow->AlignNodes(reference, static_cast<TAlignOption>(code));
  RefreshPanWindow();
}

void TFlowView::OnSizeEvent(TObject* sender) {
  auto* component = dynamic_cast<TComponent*>(sender);
  TFlowNode* reference = fcFlow->GetSelectedNode();
  // A sender that is no component yields -1, which the range check below rejects. The code is
  // compared at its full width and cast to the option only after that.
  const std::intptr_t code = component ? component->Tag() : -1;
  if (!reference || code < 0 || code > static_cast<int>(TSizeOption::kBoth)) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  fcFlow->SizeNodes(reference, static_cast<TSizeOption>(code));
  RefreshPanWindow();
}

// ---------------------------------------------------------------------------------------
// Zoom, auto pan and the view toggles

void TFlowView::OnZoomEvent(TObject*) {
  // Percentages from 10 to 400 and the two fitted levels are accepted: 5 is ignored, while -2
  // passes as page width. The percent value is then set from the chart in either case, so a
  // refused entry gives way to the zoom in force.
  const int zoom = CEventHandler::Instance().GetValue(cmd::kZoom);
  if ((zoom >= kLeastZoom && zoom <= kMostZoom) || zoom == kZoomPageWidth || zoom == kZoomWholePage) SetZoom(zoom);
  CEventHandler::Instance().SetValue(cmd::kZoomPercent, fcFlow->GetZoom());
}

void TFlowView::OnAutoPanClick(TObject*) {
  fcFlow->SetMode(fcFlow->Mode() == mmAutoPan ? mmSelect : mmAutoPan);
  // Clears a pending department or phase tool, whichever way auto pan was switched.
  SetLaneInsertMode(kLaneNone);
}

// Without a document the toggle still takes effect on screen but is not stored.
void TFlowView::WriteToggledState(const char16_t* key, bool value) {
  if (FFlowDocument) WriteViewBoolean(key, value);
}

void TFlowView::OnSnapToGridClick(TObject*) {
  fcFlow->Grid().SetSnap(!fcFlow->Grid().Snap());
  // The value is read back from the grid, so what is stored is the state the grid really has.
  WriteToggledState(kViewSnapToGridKey, fcFlow->Grid().Snap());
}

void TFlowView::OnViewGridClick(TObject*) {
  fcFlow->Grid().SetVisible(!fcFlow->Grid().Visible());
  WriteToggledState(kViewGridKey, fcFlow->Grid().Visible());
}

void TFlowView::OnViewRulerClick(TObject*) {
  FRulerVisible = !FRulerVisible;
  // FRulerVisible is the wanted state, and the rulers are toggled only if they differ from it. If
  // the flag turns true while they are already showing, a toggle would hide them.
  if (RulersVisible() != FRulerVisible) ToggleRulers();
  WriteToggledState(kViewRulerKey, FRulerVisible);
}

void TFlowView::OnViewPageBreakClick(TObject*) {
  TogglePageBreaks();
  WriteToggledState(kViewPageBreaksKey, fcFlow->PageBreaks().Visible());
}

void TFlowView::OnViewCommentIconsClick(TObject*) {
  // The flag is flipped first because UpdateActivityMarkers reads it.
  FShowCommentIcons = !FShowCommentIcons;
  WriteToggledState(kViewCommentsKey, FShowCommentIcons);
  UpdateActivityMarkers();
  RefreshPanWindow();
}

void TFlowView::OnViewHyperlinkIconsClick(TObject*) {
  FShowHyperlinkIcons = !FShowHyperlinkIcons;
  WriteToggledState(kViewHyperlinkKey, FShowHyperlinkIcons);
  UpdateActivityMarkers();
  RefreshPanWindow();
}

void TFlowView::OnViewProcessDataShowClick(TObject*) {
  fcFlow->SetShowDataGraphics(!fcFlow->ShowDataGraphics());
  WriteToggledState(kViewDataKey, fcFlow->ShowDataGraphics());
  RefreshPanWindow();
}

// Sets both slots on every node bound to an activity, clearing as well as setting, so it can run
// after either flag changes. Items that are not nodes, and nodes with null Data, are skipped. The
// cast relies on Data holding nothing but a CFlowActivity or null.
void TFlowView::UpdateActivityMarkers() {
  for (int i = 0; i < fcFlow->Items().GetCount(); ++i) {
    auto* node = dynamic_cast<TFlowNode*>(fcFlow->Items().GetItem(i));
    auto* activity = node ? static_cast<CFlowActivity*>(node->Data) : nullptr;
    if (!activity) continue;
    const bool comment = FShowCommentIcons && !activity->GetComments(/*rich=*/false).empty();
    const CHyperlink* link = activity->GetHyperlink();
    // A link with an empty address gets no icon, even if the hyperlink object exists.
    const bool hyperlink = FShowHyperlinkIcons && link && link->GetLink()[0] != u'\0';
    node->SetMarkerIndex(kCommentMarker, comment ? kCommentMarker : kNoIcon);
    node->SetMarkerIndex(kHyperlinkMarker, hyperlink ? kHyperlinkMarker : kNoIcon);
  }
}
