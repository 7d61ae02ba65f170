#pragma once
// The menu rows both diagram views (the process map and the value stream map) write alike:
// the Insert menu's modes, text box and comments, the Format menu's format dialogs and
// painter, its quick format and defaults, and the Actions menu's snap, order, grouping,
// alignment, spacing, same-size, fit-to-text, rotate and change-shape rows, over the views'
// own members of those names. Each view joins them with rows of its own (JoinMenuRows): its
// connectors, its data rows, and the shapes it offers (AddShapeItems); rows it does not
// offer stay in its table hidden (HideMenuRows), so that the arrangement code finds them.
// The shared rows' states are set here too (UpdateInsertModeItems, UpdateFormatItems,
// UpdateArrangeItems), each view saying from its own reading of the selection what they
// allow. The two menus stay alike where the views act alike.

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "lv/diagram/FlowChart.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/DiagramArrange.h"
#include "lv/viewbase/MenuTable.h"
#include "platform/vcl/Types.h"

// One table of the parts in their order.
template <class V, std::size_t... N>
constexpr std::array<TMenuRow<V>, (N + ...)> JoinMenuRows(const TMenuRow<V> (&... parts)[N]) {
  std::array<TMenuRow<V>, (N + ...)> rows{};
  std::size_t at = 0;
  ((std::copy(std::begin(parts), std::end(parts), rows.begin() + at), at += N), ...);
  return rows;
}

// The table with the rows of those names hidden.
template <class V, std::size_t N, std::size_t H>
constexpr std::array<TMenuRow<V>, N> HideMenuRows(std::array<TMenuRow<V>, N> rows, const char16_t* const (&names)[H]) {
  for (TMenuRow<V>& row : rows)
    for (const char16_t* name : names)
      if (row.name && std::u16string_view(row.name) == name) row.kind = EMenuRow::kHidden;
  return rows;
}

// The Insert menu's head: Select Mode, Multi-Insert Mode and the Shape and Connector
// submenus, which the view fills with its own shapes and connectors.
template <class V>
inline constexpr TMenuRow<V> kInsertModeRows[] = {
    {0, u"miInsert", u"&Insert"},
    {1, u"miInsertSelect", u"&Select Mode", 0, &V::OnSelectMode},
    {1, u"miInsertLock", u"&Multi-Insert Mode", 0, &V::OnLockMode, vcl::scCtrl | 'M'},
    {1, u"miInsertShape", u"Shap&e"},
    {1, u"miInsertConnector", u"&Connector"},
};

// Insert > Text Box.
template <class V>
inline constexpr TMenuRow<V> kInsertTextRows[] = {
    {1, u"miInsertText", u"&Text Box", 0, &V::OnTextMode},
};

// Insert > Comments.
template <class V>
inline constexpr TMenuRow<V> kInsertCommentsRows[] = {
    {1, u"miInsertComments", u"C&omments...", 0, &V::OnInsertComments},
};

// One shape a view offers in Insert > Shape or Actions > Change Shape: its item is named
// the submenu's name followed by the suffix and tagged with the node type.
struct TDiagramShapeRow {
  const char16_t* suffix;
  const char16_t* caption;
  TNodeType type;
};

// Fills the submenu `submenu` (an item of `menus`) with an item per shape, each clicked to
// `click`.
template <class V>
void AddShapeItems(CMenuItems& menus, V& view, const char16_t* submenu, std::span<const TDiagramShapeRow> shapes,
                   void (V::*click)(vcl::TObject*)) {
  vcl::TMenuItem& parent = *menus.Find(submenu);
  for (const TDiagramShapeRow& shape : shapes) {
    const std::u16string name = submenu + std::u16string(shape.suffix);
    menus.AddItem(view, parent, TMenuRow<V>{0, name.c_str(), shape.caption, shape.type, click});
  }
}

// Every item of the submenu `name` enabled or not; the submenu itself stays enabled, so that
// it opens to show what is off.
inline void EnableSubmenu(const CMenuItems& menus, const char16_t* name, bool enabled) {
  vcl::TMenuItem* parent = menus.Find(name);
  for (int i = 0; i < parent->Count(); ++i) parent->Items(i)->SetEnabled(enabled);
}

// The Insert menu's head as the chart stands: Select Mode and Multi-Insert Mode checked
// while on. The shapes, connectors and text box stay on while a text is being edited: a
// tool taken then ends the edit, keeping its text (an idle pass during a pause would
// otherwise turn the tools off under the user's next click, and the next shape with them).
inline void UpdateInsertModeItems(const CMenuItems& menus, bool selectMode, bool multiInsert) {
  menus.Find(u"miInsertSelect")->SetChecked(selectMode);
  menus.Find(u"miInsertLock")->SetChecked(multiInsert);
  EnableSubmenu(menus, u"miInsertShape", true);
  EnableSubmenu(menus, u"miInsertConnector", true);
  menus.Find(u"miInsertText")->SetEnabled(true);
}

// What the shared Format rows allow: the format dialogs (the main menu's and the context
// menu's), Quick Format, and the painter, checked while active and enabled while active or
// while it may pick up the selection's format.
struct TFormatItemStates {
  bool dialogs = false;
  bool quickFormat = false;
  bool painterActive = false;
  bool painterPick = false;
};
inline void UpdateFormatItems(const CMenuItems& menus, const TFormatItemStates& s) {
  for (const char16_t* name :
       {u"miFormatText", u"miFormatLines", u"miFormatFill", u"miFormatText1", u"miFormatLines1", u"miFormatFill1"})
    menus.Find(name)->SetEnabled(s.dialogs);
  menus.Find(u"miFormatStyle")->SetEnabled(s.quickFormat);
  vcl::TMenuItem* painter = menus.Find(u"miFormatPainter");
  painter->SetEnabled(s.painterActive || s.painterPick);
  painter->SetChecked(s.painterActive);
}

// What the shared Actions rows allow for the selection; Rotate Text is set after the rest of
// its Rotate submenu.
struct TArrangeItemStates {
  bool order = false;
  bool group = false;
  bool ungroup = false;
  bool align = false;
  bool sameSize = false;
  bool spacing = false;
  bool fitToText = false;
  bool rotate = false;
  bool rotateText = false;
  bool changeShape = false;
};
inline void UpdateArrangeItems(const CMenuItems& menus, const TArrangeItemStates& s) {
  EnableSubmenu(menus, u"miShapeOrder", s.order);
  menus.Find(u"miShapeGroup")->SetEnabled(s.group);
  menus.Find(u"miShapeUngroup")->SetEnabled(s.ungroup);
  EnableSubmenu(menus, u"miShapeAlign", s.align);
  EnableSubmenu(menus, u"miShapeSize", s.sameSize);
  EnableSubmenu(menus, u"miShapeSpacing", s.spacing);
  EnableSubmenu(menus, u"miShapeFitToText", s.fitToText);
  EnableSubmenu(menus, u"miShapeRotate", s.rotate);
  menus.Find(u"miShapeRotateText")->SetEnabled(s.rotateText);
  EnableSubmenu(menus, u"miShapeChange", s.changeShape);
}

// The Format menu with Text, Lines, Fill and Format Painter.
template <class V>
inline constexpr TMenuRow<V> kFormatDialogRows[] = {
    {0, u"miFormat", u"F&ormat"},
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

// Actions > Make Same Size > Fit to Text (Both), and the Fit to Text submenu.
template <class V>
inline constexpr TMenuRow<V> kFitToTextRows[] = {
    {2, u"miShapeSizeFitToText", u"&Fit to Text (Both)", kFitSameSize, &V::OnFitToTextClick},
    {1, u"miShapeFitToText", u"&Fit to Text"},
    {2, u"miShapeFitToTextHeight", u"&Height", kFitHeight, &V::OnFitToTextClick},
    {2, u"miShapeFitToTextBoth", u"&Both", kFitBoth, &V::OnFitToTextClick},
};
// clang-format on

// Actions > Change Shape, which the view fills with the shapes it offers.
template <class V>
inline constexpr TMenuRow<V> kChangeShapeRows[] = {
    {1, u"miShapeChange", u"&Change Shape"},
};
