#pragma once
// The menu rows both diagram views (the process map and the value stream map) write alike:
// the Format menu's format dialogs and painter, its quick format and defaults, and the
// Actions menu's snap, order, grouping, alignment, spacing, same-size and rotate rows, over
// the views' own
// members of those names. Each view joins them with rows of its own (JoinMenuRows), so the
// two menus stay alike where the views act alike.

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "lv/diagram/FlowChart.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/MenuTable.h"

// One table of the parts in their order.
template <class V, std::size_t... N>
constexpr std::array<TMenuRow<V>, (N + ...)> JoinMenuRows(const TMenuRow<V> (&... parts)[N]) {
  std::array<TMenuRow<V>, (N + ...)> rows{};
  std::size_t at = 0;
  ((std::copy(std::begin(parts), std::end(parts), rows.begin() + at), at += N), ...);
  return rows;
}

// Format > Text, Lines, Fill and Format Painter.
template <class V>
inline constexpr TMenuRow<V> kFormatDialogRows[] = {
    {1, u"miFormatText", u"&Text...", V::kFormatText, &V::OnFormatClick},
    {1, u"miFormatLines", u"&Lines...", V::kFormatLines, &V::OnFormatClick},
    {1, u"miFormatFill", u"&Fill...", V::kFormatFill, &V::OnFormatClick},
    {1, u"miFormatPainter", u"Format &Painter", cmd::kFormatPainter, &V::OnFormatPainterEvent},
};

// Format > Quick Format and Defaults.
template <class V>
inline constexpr TMenuRow<V> kFormatStyleRows[] = {
    {1, u"miFormatStyle", u"&Quick Format...", 0, &V::OnFormatStylesClick},
    {1, u"miFormatDefaults", u"&Defaults...", 0, &V::OnFormatDefaultsClick},
};

// The Actions menu's head: Snap to Grid and the Order submenu.
template <class V>
inline constexpr TMenuRow<V> kActionsOrderRows[] = {
    {0, u"miActions", u"&Actions"},
    {1, u"miShapeSnapToGrid", u"S&nap to Grid", 0, &V::OnSnapToGridClick},
    {1, u"miShapeOrder", u"&Order"},
    {2, u"miShapeBringToFront", u"Bring to &Front", 0, &V::OnBringToFrontClick},
    {2, u"miShapeSendToBack", u"Send to &Back", 0, &V::OnSendToBackClick},
    {2, u"miShapeBringForward", u"Bring F&orward", 0, &V::OnBringForwardClick},
    {2, u"miShapeSendBackward", u"Send B&ackward", 0, &V::OnSendBackwardClick},
};

// Actions > Rotate: the turns, the text's turn and the flips.
template <class V>
inline constexpr TMenuRow<V> kRotateRows[] = {
    {1, u"miShapeRotate", u"&Rotate"},
    {2, u"miShapeRotateLeft", u"Rotate &Left", 0, &V::OnShapeRotateLeftClick},
    {2, u"miShapeRotateRight", u"Rotate &Right", 0, &V::OnShapeRotateRightClick},
    {2, u"miShapeRotateText", u"Rotate &Text", 0, &V::OnRotateTextClick},
    {2, u"miShapeFlipHorizontal", u"Flip &Horizontal", 0, &V::OnShapeFlipHorizontalClick},
    {2, u"miShapeFlipVertical", u"Flip &Vertical", 0, &V::OnShapeFlipVerticalClick},
};

// Actions > Grouping, Align, Space Evenly (by centres hidden: shapes are spaced by their
// gaps) and Make Same Size's width, height and both.
// clang-format off
template <class V>
inline constexpr TMenuRow<V> kArrangeRows[] = {
    {1, u"miShapeGrouping", u"&Grouping"},
    {2, u"miShapeGroup", u"&Group", 0, &V::OnGroupClick},
    {2, u"miShapeUngroup", u"&Ungroup", 0, &V::OnUngroupClick},
    {1, u"miShapeAlign", u"&Align"},
    {2, u"miShapeAlignLeft", u"&Left", static_cast<int>(TAlignOption::kLeft), &V::OnAlignEvent},
    {2, u"miShapeAlignCenter", u"&Center", static_cast<int>(TAlignOption::kCentre), &V::OnAlignEvent},
    {2, u"miShapeAlignRight", u"&Right", static_cast<int>(TAlignOption::kRight), &V::OnAlignEvent},
    {2, u"miShapeAlignTop", u"&Top", static_cast<int>(TAlignOption::kTop), &V::OnAlignEvent},
    {2, u"miShapeAlignMiddle", u"&Middle", static_cast<int>(TAlignOption::kMiddle), &V::OnAlignEvent},
    {2, u"miShapeAlignBottom", u"&Bottom", static_cast<int>(TAlignOption::kBottom), &V::OnAlignEvent},
    {1, u"miShapeSpacing", u"&Space Evenly"},
    {2, u"miShapeSpacingAcrossCenters", u"&Across on Centers", static_cast<int>(TSpaceOption::kCentresAcross), &V::OnSpacingEvent, 0, EMenuRow::kHidden},
    {2, u"miShapeSpacingDownCenters", u"&Down on Centers", static_cast<int>(TSpaceOption::kCentresDown), &V::OnSpacingEvent, 0, EMenuRow::kHidden},
    {2, u"miShapeSpacingAcrossEdges", u"A&cross on Edges", static_cast<int>(TSpaceOption::kGapsAcross), &V::OnSpacingEvent},
    {2, u"miShapeSpacingDownEdges", u"D&own on Edges", static_cast<int>(TSpaceOption::kGapsDown), &V::OnSpacingEvent},
    {1, u"miShapeSize", u"&Make Same Size"},
    {2, u"miShapeSizeWidth", u"&Width", static_cast<int>(TSizeOption::kWidth), &V::OnSizeEvent},
    {2, u"miShapeSizeHeight", u"&Height", static_cast<int>(TSizeOption::kHeight), &V::OnSizeEvent},
    {2, u"miShapeSizeBoth", u"&Both", static_cast<int>(TSizeOption::kBoth), &V::OnSizeEvent},
};
// clang-format on
