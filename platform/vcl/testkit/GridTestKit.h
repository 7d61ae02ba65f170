#pragma once
// User actions on the grids, each running the event sequence of the user's own action
// (the grid's model fires every event, so nothing waits for the widget's queue).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vcl/NxGrid.h"

namespace vcltest {

// A click on the cell (the grid takes the focus and the cell is selected), F2 to open its
// editor, `text` typed over the editor's text (a drop-down list chooses the item of that
// text instead), then Enter (accept) or Escape. False when the selection was refused or
// the editor did not open; fails when a drop-down list has no item of that text.
bool EditCell(vcl::TNextGrid& grid, int col, int row, std::u16string_view text, bool accept = true);

// For each column and text in order: a click into that input cell, its editor opens and
// the text is typed (or chosen); then Enter in the last one. False when a cell could not
// be edited.
bool EnterInputRow(vcl::TNextGrid& grid, const std::vector<std::pair<int, std::u16string>>& values);

// A click in the middle of the column's header; fails for a hidden or scrolled-out column.
void ClickHeader(vcl::TNextGrid& grid, int col);

// A click on the first row, then Ctrl+click on each other one; fails for a row that is
// not shown.
void SelectRows(vcl::TNextGrid& grid, const std::vector<int>& rows);

// A click on a cell with the keys held.
void ClickCell(vcl::TNextGrid& grid, int col, int row, vcl::TShiftState shift = 0);

}  // namespace vcltest
