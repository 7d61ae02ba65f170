// The chart's keyboard, wheel, double click, tooltips and context menu.
#include <unicode/uchar.h>

#include <algorithm>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowRichEdit.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SystemFacts.h"

namespace {

// The highest zoom the wheel reaches, the lowest, and its step.
constexpr int kWheelZoomMax = 400, kWheelZoomMin = 10, kWheelZoomStep = 10;
// A character the typing may not open the editor with.
constexpr char16_t kNoCharacter = 255;

// GetKeyState sets the high bit of its result while the key is down, which makes the value
// negative.
bool KeyHeld(int virtualKey) { return vcl::GetKeyState(virtualKey) < 0; }
// This relies on the virtual key codes for left, up, right and down being consecutive in that
// order.
bool IsArrow(WORD key) { return key >= vcl::VK_LEFT && key <= vcl::VK_DOWN; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Keys

bool TFlowChart::WantsKey(WORD key, vcl::TShiftState) const { return key == vcl::VK_TAB || IsArrow(key); }

void TFlowChart::KeyDown(WORD& key, vcl::TShiftState shift) {
  // The key goes by reference, so the value the base leaves in it is the one tested below.
  vcl::TCustomControl::KeyDown(key, shift);
  switch (key) {
    case vcl::VK_TAB:
      if (m_items->GetCount() > 0) SelectNextItem(KeyHeld(vcl::VK_SHIFT));
      break;
    case vcl::VK_HOME:
      SetScrollX(0);
      SetScrollY(0);
      break;
    case vcl::VK_PRIOR: SetScrollY(m_scrollY - ViewHeight()); break;
    case vcl::VK_NEXT: SetScrollY(m_scrollY + ViewHeight()); break;
    default: break;
  }
  // Selecting by Tab and scrolling come before this test, so they work in a read-only chart too.
  // Editing and nudging do not.
  if (m_readOnly) return;
  if (key == vcl::VK_F2) StartEdit();
  if (IsArrow(key) && SelectedItem()) Nudge(key);
}

void TFlowChart::SelectNextItem(bool backwards) {
  const int count = m_items->GetCount();
  // When nothing is selected, IndexOf gives a negative value and start becomes 0. The search then
  // begins next to item 0, which itself comes up last.
  const int start = std::max(0, m_items->IndexOf(SelectedItem()));
  const int step = backwards ? -1 : 1;
  // One full round from the item after (or before) the current one, wrapping.
  for (int n = 1; n <= count; ++n) {
    // Adding count before the second remainder keeps the index positive when going backwards. With
    // 5 items, start 0 and step -1, the first index is (-1 + 5) % 5 = 4. At n == count the search
    // is back at start.
    TFlowItem* item = m_items->GetItem(((start + step * n) % count + count) % count);
    if (!item->Selectable || !item->GetVisible()) continue;
    // The round came back to the selected item, so no other item qualifies and the selection stays
    // as it is.
    if (item == SelectedItem()) return;
    m_current = nullptr;
    item->SetSelected(true);
    item->MakeVisible();
    return;
  }
}

// Moves the selection by running a whole drag in one call: BeginTrack, DoTrack and EndTrack at the
// centre of the primary item. Arrow keys thus obey the same origin stop and raise the same item
// events as the mouse.
void TFlowChart::Nudge(WORD key) {
  // The batch's end routes what the move changed.
  WatchMoves();
  BeginUpdate();
  const bool fine = KeyHeld(vcl::VK_CONTROL);
  const bool snap = m_grid->Snap();
  // With snapping on, a step is a major grid cell, or a minor one with Ctrl. With snapping off it
  // is a minor cell, or a single pixel with Ctrl.
  int sx = snap ? m_grid->MajorWidth() : m_grid->MinorWidth();
  int sy = snap ? m_grid->MajorHeight() : m_grid->MinorHeight();
  if (fine) {
    sx = snap ? m_grid->MinorWidth() : TwipsPerPixelX();
    sy = snap ? m_grid->MinorHeight() : TwipsPerPixelY();
  }
  TFlowItem* item = SelectedItem();
  const bool lane = dynamic_cast<TFlowDepartment*>(item) || dynamic_cast<TFlowPhase*>(item);
  // A lane or phase is nudged by its bottom right handle, so the arrows resize it instead of
  // moving it.
  const THandleFlag h = lane ? hfBottomRight : hfMiddle;
  const TRect b = item->GetBoundsRect();
  TPoint p{b.Left + b.Width() / 2, b.Top + b.Height() / 2};
  const bool constrain = KeyHeld(vcl::VK_SHIFT);
  BeginTrack(h, p, TDragMode::kSelection, item, constrain);
  if (key == vcl::VK_LEFT) p.X -= sx;
  if (key == vcl::VK_RIGHT) p.X += sx;
  if (key == vcl::VK_UP) p.Y -= sy;
  if (key == vcl::VK_DOWN) p.Y += sy;
  // The drag threshold is off, as a step of one pixel would never pass it. DoTrack may correct p,
  // and EndTrack then gets the corrected point.
  DoTrack(p, constrain, /*threshold=*/false);
  EndTrack(p, constrain);
  EndUpdate();
  TellMovedItem();
}

void TFlowChart::KeyPress(char16_t& key) {
  // The chart's own typing: its key-press event does not fire.
  const char16_t typed = std::exchange(key, 0);
  if (m_readOnly || typed == kNoCharacter || u_iscntrl(typed) || KeyHeld(vcl::VK_CONTROL) || KeyHeld(vcl::VK_MENU))
    return;
  // StartEdit may open no editor, hence the check before the character is posted.
  StartEdit();
  // The first typed character reaches the editor after this message.
  if (IsEditing()) vcl::PostMessage(m_editor->Handle(), vcl::WM_CHAR, typed, 0);
}

// ---------------------------------------------------------------------------------------
// Pointer

void TFlowChart::DblClick() {
  if (MouseEdit == meDoubleClick) {
    // The press of the double click started tracking: it is dropped, not ended.
    m_dragMode = TDragMode::kNone;
    m_tracked = nullptr;
    m_trackedHandle = hfNone;
    m_moved = false;
    TPoint p = m_pressPoint;
    // The press point is kept in client pixels, while items are searched in page coordinates.
    ClientToPage(p);
    TFlowItem* item = m_selection->GetItemAtPoint(p, ifVisible | ifSelectable);
    if (item && item->HitTest(p) != 4) StartEdit();
  }
  vcl::TCustomControl::DblClick();
}

void TFlowChart::WheelStep(int direction) {
  if (IsEditing() || ZoomedPageY() < ViewHeight()) return;
  if (KeyHeld(vcl::VK_CONTROL)) {
    // Turning the wheel up comes in as -1 and so enlarges: 100 - (-1) * 10 = 110. At 400 a further
    // step up stays at 400.
    const int zoom = GetZoom() - direction * kWheelZoomStep;
    SetZoom(std::clamp(zoom, kWheelZoomMin, kWheelZoomMax));
    return;
  }
  SetScrollY(m_scrollY + direction * m_grid->MajorHeight());
}

bool TFlowChart::DoMouseWheelUp(vcl::TShiftState, TPoint) {
  WheelStep(-1);
  return true;
}

bool TFlowChart::DoMouseWheelDown(vcl::TShiftState, TPoint) {
  WheelStep(1);
  return true;
}

// ---------------------------------------------------------------------------------------
// Tooltips and the context menu

void TFlowChart::HintShow(vcl::THintInfo& info) {
  info.hintStr.clear();
  // The text was cleared first, so without a handler no hint is shown.
  if (!OnHint) return;
  TPoint p = info.cursorPos;
  ClientToPage(p);
  TFlowItem* item = m_items->GetItemAtPoint(p, ifVisible | ifSelectable);
  std::u16string hint;
  OnHint(this, p.X, p.Y, item, hint);
  // Over the empty page every move asks again.
  info.cursorRect = {info.cursorPos.X, info.cursorPos.Y, info.cursorPos.X + 1, info.cursorPos.Y + 1};
  if (item) {
    auto* node = dynamic_cast<TFlowNode*>(item);
    TRect area =
        node && item->HitTest(p) == 4 ? node->GetImageRect(node->GetMarkerIndexAtPoint(p)) : item->GetBoundsRect();
    // The area is in page coordinates, but the hint's rectangle is in client pixels, so both
    // corners are converted. While the pointer stays inside that rectangle the same hint holds.
    TPoint topLeft{area.Left, area.Top}, bottomRight{area.Right, area.Bottom};
    PageToClient(topLeft);
    PageToClient(bottomRight);
    info.cursorRect = {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
  }
  SetHint(hint);
  info.hintStr = hint;
}

void TFlowChart::DoContextPopup(TPoint, bool& handled) {
  // During a rubber band the menu is held back: it is marked as handled here, and MouseUp decides
  // whether to show it once the band is finished.
  if (!m_rubberBanding) return;
  handled = true;
  m_contextMenuPending = true;
}
