// The process-map view: the insert modes (shapes, connectors, text boxes, departments and
// phases), the keys and mouse releases that keep or end them, and the format painter's
// click.
#include "core/document/Style.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "lv/processmap/FlowView.h"
#include "lv/viewbase/DragObjects.h"
#include "lv/viewbase/FormatPainter.h"
#include "platform/vcl/ActnList.h"

using namespace vcl;

namespace {

// Compared with the key code in OnFlowKeyDown and OnFlowKeyUp, which start and end the insert mode
// held by the key.
constexpr WORD kCtrlKey = 17;
// A connector tag: arrows x 10 + routing.
constexpr int kBothArrows = 20;
// Tags below this have no arrow and are the routing itself.
constexpr int kEndArrow = 10;

// The tag of a command's sender; an action gives the component that ran it.
std::optional<std::intptr_t> CommandTag(TObject* sender) {
  // An action runs on behalf of a menu item or button, and the tag that tells the kind sits on
  // that component, not on the action. Without a component the result is empty, and the callers
  // leave the mode as it is instead of taking 0 as a tag.
  if (auto* action = dynamic_cast<TBasicAction*>(sender)) sender = action->ActionComponent();
  auto* component = dynamic_cast<TComponent*>(sender);
  if (!component) return std::nullopt;
  return component->Tag();
}

}  // namespace

// Changes the lane mode and repaints when a department or phase insert ends or turns into the
// other, because the red guide line drawn for the old mode is still on the canvas. Setting the
// same mode again does not repaint.
void TFlowView::SetLaneInsertMode(int mode) {
  const bool leaving = (FLaneInsertMode == kLaneDepartment && mode != kLaneDepartment) ||
                       (FLaneInsertMode == kLanePhase && mode != kLanePhase);
  FLaneInsertMode = mode;
  if (leaving) fcFlow->Invalidate();
}

void TFlowView::OnSelectMode(TObject*) {
  FMultiInsert = false;
  fcFlow->SetShowAllSites(false);
  if (fcFlow->Mode() != mmSelect) {
    // Text mode borrows the chart's node type for its rectangle. The shape kind saved by
    // OnTextMode has to come back before the mode changes, while the test for mmText still tells
    // that it was borrowed.
    if (fcFlow->Mode() == mmText) fcFlow->NodeType = static_cast<TNodeType>(FSavedNodeType);
    fcFlow->SetMode(mmSelect);
    SetLaneInsertMode(kLaneNone);
  }
  ShowStatusText(IDS_STATUS_CLEAR);
}

// Toggles the lock that keeps an insert mode alive after an item is added. Unlocking goes back to
// selecting; locking while selecting needs something to insert, so it starts with the terminator
// shape. Locking during another insert keeps that insert.
void TFlowView::OnLockMode(TObject* sender) {
  FMultiInsert = !FMultiInsert;
  if (!FMultiInsert)
    OnSelectMode(sender);
  else if (fcFlow->Mode() == mmSelect)
    SetShapeMode(ntTerminator);
}

void TFlowView::OnShapeMode(TObject* sender) {
  if (fcFlow->CanFocus()) fcFlow->SetFocus();
  if (const auto tag = CommandTag(sender)) SetShapeMode(static_cast<int>(*tag));
  ShowStatusText(IDS_FLOW_MULTIPLE_SHAPES_HINT);
}

void TFlowView::SetShapeMode(int type) {
  fcFlow->SetShowAllSites(false);
  // The same shape again changes nothing. The connection sites are hidden before this test, so
  // that happens in either case.
  if (fcFlow->Mode() == mmShape && fcFlow->NodeType == type) return;
  fcFlow->NodeType = static_cast<TNodeType>(type);
  fcFlow->SetMode(mmShape);
  SetLaneInsertMode(kLaneNone);
  // ApplyInsertDefaults gives this style to the new item, so each insert mode has to set its own
  // here.
  FCurrentStyle = FShapeStyle;
}

void TFlowView::OnLinkMode(TObject* sender) {
  if (fcFlow->CanFocus()) fcFlow->SetFocus();
  if (const auto tag = CommandTag(sender)) SetConnectorMode(static_cast<int>(*tag));
}

// Splits the tag into arrows and routing, sets the connector style by them and enters link mode.
// The selection is cleared and the sites are shown even if the same connector is already active.
void TFlowView::SetConnectorMode(int tag) {
  fcFlow->Selection().Clear();
  fcFlow->SetShowAllSites(true);
  if (fcFlow->Mode() == mmLink && tag == FConnectorTag) return;
  FConnectorTag = tag;
  // Tag 21 gives arrows at both ends and routing 1, tag 11 an arrow at the end and routing 1, tag
  // 1 no arrow and routing 1. The test for both must come first, as 21 is also above kEndArrow.
  const bool both = tag >= kBothArrows, end = both || tag >= kEndArrow;
  const int routing = both ? tag - kBothArrows : end ? tag - kEndArrow : tag;
  if (FConnectorStyle) {
    FConnectorStyle->SetArrowEnd(end ? CStyle::arrFilledArrow : CStyle::arrNone);
    FConnectorStyle->SetArrowBegin(both ? CStyle::arrFilledArrow : CStyle::arrNone);
    FConnectorStyle->SetConnectorStyle(static_cast<CStyle::CConnectorStyle>(routing));
  }
  FCurrentStyle = FConnectorStyle;
  fcFlow->LinkType = static_cast<TLinkType>(routing);
  fcFlow->SetMode(mmLink);
  SetLaneInsertMode(kLaneNone);
}

void TFlowView::OnTextMode(TObject*) {
  if (fcFlow->CanFocus()) fcFlow->SetFocus();
  if (fcFlow->Mode() == mmText) return;
  fcFlow->SetShowAllSites(false);
  fcFlow->SetMode(mmText);
  SetLaneInsertMode(kLaneNone);
  // Saved after the early return above: a second call in text mode would otherwise store the
  // borrowed rectangle as the user's shape kind.
  FSavedNodeType = fcFlow->NodeType;
  fcFlow->NodeType = ntRectangle;
  FCurrentStyle = FTextBoxStyle;
}

// Lanes are not drawn by the chart's mouse modes. The chart is put into mmNone, and the mouse
// release handler does the insert; the guide line and the handlers look for mmNone together with a
// lane mode, so both have to be set.
void TFlowView::StartLaneInsert(int mode, CStyle* style) {
  if (fcFlow->CanFocus()) fcFlow->SetFocus();
  if (FLaneInsertMode == mode) return;
  fcFlow->SetShowAllSites(false);
  fcFlow->SetMode(mmNone);
  SetLaneInsertMode(mode);
  FCurrentStyle = style;
}

void TFlowView::OnFlowMouseDown(TObject*, TMouseButton button, TShiftState, int, int) {
  if (button == TMouseButton::mbLeft) m_buttonDown = true;
  const TMouseMode mode = fcFlow->Mode();
  if (mode != mmLink && mode != mmShape && mode != mmText) return;
  // The snapshot is taken before m_pressUndo begins, so that it records the diagram as it was
  // before the drawing. OnFlowMouseUp ends m_pressUndo.
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  m_pressUndo.Begin(*FUndoRedo);
}

void TFlowView::OnFlowMouseMove(TObject*, TShiftState, int, int) {
  // Repaints so that the guide line, drawn after the chart from the last mouse position, follows
  // the cursor.
  if (fcFlow->Mode() == mmNone && FLaneInsertMode != kLaneNone) fcFlow->Invalidate();
}

void TFlowView::OnFlowKeyDown(TObject*, WORD& key, TShiftState) {
  if (key != kCtrlKey) return;
  const TMouseMode mode = fcFlow->Mode();
  // Text mode is left out: Ctrl does not hold it.
  if (mode == mmShape || mode == mmLink || (mode == mmNone && FLaneInsertMode != kLaneNone)) FCtrlInsert = true;
}

// Ends the insert mode that Ctrl held. With Ctrl down three shapes can be drawn in a row, and
// letting go returns to selecting. If the lock is on, the mode outlives the key.
void TFlowView::OnFlowKeyUp(TObject*, WORD& key, TShiftState) {
  if (key != kCtrlKey || !FCtrlInsert) return;
  FCtrlInsert = false;
  // With the button still down the mode stays until the release.
  if (FMultiInsert || m_buttonDown) return;
  fcFlow->SetMode(mmSelect);
  SetLaneInsertMode(kLaneNone);
  fcFlow->SetShowAllSites(false);
}

void TFlowView::OnFlowMouseUp(TObject*, TMouseButton button, TShiftState, int x, int y) {
  if (button == TMouseButton::mbLeft) m_buttonDown = false;
  TPoint point(x, y);
  // The painter gets the point in client coordinates, so this has to run before ClientToPage
  // changes point in place.
  PaintItemAt(*FFormatPainter, point, [this] { PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot); });
  fcFlow->ClientToPage(point);
  // Ended before the lane inserts below, which take undo snapshots of their own.
  m_pressUndo.End(*FUndoRedo);
  // A text box's edit that closed without reporting its end ends its suspension here.
  if (!fcFlow->IsEditing()) m_editUndo.End(*FUndoRedo);
  fcFlow->PointToMinorGrid(point);
  if (fcFlow->Mode() == mmNone && FLaneInsertMode == kLaneDepartment)
    InsertDepartmentAt(point);
  else if (fcFlow->Mode() == mmNone && FLaneInsertMode == kLanePhase)
    InsertPhaseAt(point);
  else if (fcFlow->Mode() == mmSelect && FLaneInsertMode != kLaneNone)
    SetLaneInsertMode(kLaneNone);
  RefreshPanWindow();
}

// Puts a department at the released point. In an empty chart it reaches from the top down to the
// point; over a lane it goes to that lane's nearer edge; elsewhere it follows the last lane.
void TFlowView::InsertDepartmentAt(TPoint point) {
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  TFlowCrossFunction& lanes = fcFlow->CrossFunction();
  auto* department = new TFlowDepartment(fcFlow);
  const int count = lanes.Departments().GetCount();
  if (count == 0) {
    department->SetHeight(point.Y);
  } else if (TFlowDepartment* at = lanes.DepartmentAtPoint(point)) {
    int index = lanes.Departments().IndexOf(at);
    // With lanes at 0 to 100 and 100 to 200, a release at 30 puts the new lane at 0 and both old
    // ones move down. A release at 60 puts it at 100 with index 1, so just the second lane moves.
    if (point.Y < at->GetTop() + at->GetHeight() / 2) {
      department->SetTop(at->GetTop());
    } else {
      department->SetTop(at->GetTop() + at->GetHeight());
      ++index;
    }
    // The lanes from the insertion point on move down by the new lane's height.
    TFlowNode* above = department;
    // Each lane is set right below the one before it, so the lanes end up without gaps whatever
    // their heights. count was read before the new department joined the list, so the loop covers
    // the old lanes alone.
    for (int i = index; i < count; ++i) {
      TFlowDepartment* lane = lanes.Department(i);
      lane->SetTop(above->GetTop() + above->GetHeight());
      above = lane;
    }
  } else {
    TFlowDepartment* last = lanes.Department(count - 1);
    department->SetTop(last->GetTop() + last->GetHeight());
    // If the last lane ends at 200 and a major grid step is 100, a release at 350 gives a height
    // of 150, while one at 250 keeps the height the department was made with.
    if (point.Y >= department->GetTop() + fcFlow->Grid().MajorHeight())
      department->SetHeight(point.Y - department->GetTop());
  }
  AddLane(department, "Dept");
}

// Splits the phase under the point, appends one after the end, or, where the lanes have no phase
// at the point, divides their length in two. A point left of the header's edge inserts no phase.
void TFlowView::InsertPhaseAt(TPoint point) {
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  TFlowCrossFunction& lanes = fcFlow->CrossFunction();
  const int header = lanes.DepartmentWidth(), end = header + lanes.Length();
  if (TFlowPhase* at = lanes.PhaseAtPoint(point)) {
    // Taken before the old phase moves. A phase from 100 to 300 split at 160 gives a new one with
    // left 100 and width 60; the old one gets left 160 and width 140.
    const int left = at->GetLeft(), width = point.X - left;
    auto* phase = MakePhase(left, width);
    // The split moves no shape: the old phase gives up its left part only.
    const bool carry = at->CarryShapes();
    at->SetCarryShapes(false);
    at->SetLeft(point.X);
    at->SetWidth(at->GetWidth() - width);
    // Put back as it was, so that later moves of the phase treat its shapes as before.
    at->SetCarryShapes(carry);
    AddLane(phase, "Phase");
  } else if (point.X >= end) {
    // The first phase starts at the header's edge, covering the lanes' whole length up to the
    // point; later ones start where the lanes end.
    const int left = lanes.Phases().GetCount() > 0 ? end : header;
    AddLane(MakePhase(left, point.X - left), "Phase");
  } else if (point.X >= header) {
    // With the header's edge at 50, the end at 650 and the point at 250, the phases are 200 and
    // 400 wide. Both are made before either is added, from the same end value.
    TFlowPhase* first = MakePhase(header, point.X - header);
    TFlowPhase* second = MakePhase(point.X, end - point.X);
    AddLane(first, "Phase");
    AddLane(second, "Phase");
    // AddLane selects what it adds, which would leave the second phase selected.
    fcFlow->SetSelected(first);
  }
}

TFlowPhase* TFlowView::MakePhase(int left, int width) {
  auto* phase = new TFlowPhase(fcFlow);
  phase->SetLeft(left);
  phase->SetWidth(width);
  return phase;
}

// Adds the lane to the chart, then sets its caption and selects it. Position and size are set by
// the callers beforehand, so the lane arrives at its final place.
void TFlowView::AddLane(TFlowNode* lane, const char* text) {
  fcFlow->Items().Add(lane);
  lane->SetText(text);
  fcFlow->SetSelected(lane);
}
