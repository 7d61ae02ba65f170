// User actions on the grids.

#include "platform/vcl/testkit/GridTestKit.h"

#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace vcltest {

using namespace vcl;

namespace {

// Works in the grid's client coordinates and turns a cell that is not on view into a FindError, so
// that no click lands on something else. An empty rectangle, or one wholly left, right, above or
// below the client area, is rejected. A cell from (10, 20) to (50, 40) gives the point (30, 30).
TPoint CellCentre(TNextGrid& grid, int col, int row) {
  TRect r = grid.GetCellRect(col, row);
  if (r.Width() <= 0 || r.Height() <= 0 || r.Left >= grid.ClientWidth() || r.Right <= 0 || r.Top >= grid.ClientHeight())
    throw FindError("the cell (" + std::to_string(col) + ", " + std::to_string(row) + ") of " +
                    platform::ToUtf8(grid.Name()) + " is not shown");
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

void Press(TNextGrid& grid, TPoint at, TShiftState shift) {
  if (!grid.Showing() || !grid.Enabled())
    throw FindError("the grid " + platform::ToUtf8(grid.Name()) + " cannot be clicked");
  // The press carries ssLeft in its shift state and the release does not, because the button is
  // already up by then. Keys held by the caller stay in both.
  input::MouseDown(grid, TMouseButton::mbLeft, shift | ssLeft, at);
  input::MouseUp(grid, TMouseButton::mbLeft, shift, at);
}

// Types or chooses `text` in the open editor.
void PutText(TWinControl& editor, std::u16string_view text) {
  if (auto* combo = dynamic_cast<TCustomComboBox*>(&editor)) {
    // A drop-down list has no text to type into, so the text must name an item, and Choose throws
    // when none matches.
    if (combo->Style() == csDropDownList) return Choose(*combo, text);
    if (combo->CanFocus()) combo->SetFocus();
    combo->UserSetText(text);
    return;
  }
  auto* edit = dynamic_cast<TCustomEdit*>(&editor);
  if (!edit) throw FindError("the grid's editor takes no text");
  // With everything selected, the first typed character replaces the old text instead of adding to
  // it.
  edit->SelectAll();
  TypeText(*edit, text);
}

}  // namespace

void ClickCell(TNextGrid& grid, int col, int row, TShiftState shift) { Press(grid, CellCentre(grid, col, row), shift); }

bool EditCell(TNextGrid& grid, int col, int row, std::u16string_view text, bool accept) {
  ClickCell(grid, col, row);
  // The grid may refuse to move the selection. Stopping here keeps F2 from opening the editor of
  // the cell that stayed selected.
  if (grid.SelectedRow() != row || grid.SelectedColumn() != col) return false;
  // The click alone may have opened the editor, and F2 is sent only when it did not.
  if (!grid.Editing()) {
    input::KeyDown(grid, VK_F2, 0);
    input::KeyUp(grid, VK_F2, 0);
  }
  TWinControl* editor = grid.InplaceEditor();
  if (!editor || grid.EditingColumn() != col || grid.EditingRow() != row) return false;
  PutText(*editor, text);
  // Entering the text may already have closed or replaced the editor. The key goes out only while
  // the same one is still open, and the result is true either way.
  if (grid.InplaceEditor() == editor) input::KeyDown(*editor, accept ? VK_RETURN : VK_ESCAPE, 0);
  return true;
}

bool EnterInputRow(TNextGrid& grid, const std::vector<std::pair<int, std::u16string>>& values) {
  TWinControl* editor = nullptr;
  for (const auto& [col, text] : values) {
    // A click into another input cell keeps the text of the open one first.
    Press(grid, CellCentre(grid, col, kNxInputRow), 0);
    // Each click may bring another editor, so the pointer from the previous cell is never used
    // again.
    editor = grid.InplaceEditor();
    if (!editor || grid.EditingColumn() != col || grid.EditingRow() != kNxInputRow) return false;
    PutText(*editor, text);
  }
  // Choosing an item may have closed the last editor, and Enter then goes to the grid itself. With
  // no values at all, only this Enter is sent.
  editor = grid.InplaceEditor();
  input::KeyDown(editor ? *editor : static_cast<TWinControl&>(grid), VK_RETURN, 0);
  return true;
}

// Presses a third of the way into the header: one that starts at 100 and is 90 wide is pressed at
// x = 130. For a width of 2 the third rounds to 0, and the lower bound of 1 still keeps the point
// off the left edge.
void ClickHeader(TNextGrid& grid, int col) {
  TRect r = grid.GetCellRect(col, kNxHeaderRow);
  if (r.Width() <= 0 || r.Height() <= 0)
    throw FindError("the header of column " + std::to_string(col) + " is not shown");
  // Away from the right edge, which resizes.
  Press(grid, {r.Left + std::max(1, r.Width() / 3), r.Height() / 2}, 0);
}

// Every click lands in the column that is selected at that moment, so the column must be on view
// as well as the rows. An empty list does nothing and leaves the selection as it was.
void SelectRows(TNextGrid& grid, const std::vector<int>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    ClickCell(grid, grid.SelectedColumn(), rows[i], i == 0 ? TShiftState(0) : TShiftState(ssCtrl));
}

}  // namespace vcltest
