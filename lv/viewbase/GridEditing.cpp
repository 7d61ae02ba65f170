// The grid views' shared editing: the parts of the row commands that need no entry type.

#include "lv/viewbase/GridEditing.h"

#include <cstdint>
#include <optional>
#include <string>

#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/GridCellEditor.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"

using namespace vcl;

namespace {

TCustomEdit* CellEditor(TNextGrid* grid) { return grid ? dynamic_cast<TCustomEdit*>(grid->InplaceEditor()) : nullptr; }

// The row that shows the object now; -1 when none does.
int RowOfObject(TNextGrid& grid, const std::function<const void*(int row)>& rowObject, const void* object) {
  // Compares addresses without following them, so an object that no longer exists is simply not
  // found.
  for (int row = 0; row < grid.RowCount(); ++row)
    if (rowObject(row) == object) return row;
  return -1;
}

}  // namespace

void CommitCellEdit(TNextGrid* grid, ECommitEdits commit, const std::function<const void*(int row)>& rowObject) {
  if (!grid || !grid->Editing()) return;
  const int column = grid->EditingColumn();
  int row = grid->EditingRow();
  // Noted before the edit is applied, since applying can move the row; a negative row is never
  // passed to rowObject.
  const void* object = rowObject && row >= 0 ? rowObject(row) : nullptr;
  TCustomEdit* editor = CellEditor(grid);
  // Text and caret are copied out now because the editor they belong to closes when the value is
  // accepted.
  const std::u16string typed = editor ? editor->Text() : std::u16string();
  const int selStart = editor ? editor->SelStart() : 0, selLength = editor ? editor->SelLength() : 0;
  // A refused value keeps the editor open as it is.
  if (!grid->ApplyEditing() || grid->Editing() || commit == ECommitEdits::kEndEditing) return;
  // An edit on row 3 whose object now sits on row 7 reopens on row 7; an object that is no longer
  // shown gives -1 and nothing reopens.
  if (object) row = RowOfObject(*grid, rowObject, object);
  if (row == -1 || !grid->EditCell(column, row)) return;
  if (TCustomEdit* reopened = CellEditor(grid)) {
    reopened->SetText(typed);
    reopened->SetSelStart(selStart);
    reopened->SetSelLength(selLength);
  }
}

bool DeleteInCellEditor(TNextGrid* grid) {
  if (!grid || !grid->Editing()) return false;
  if (TCustomEdit* editor = CellEditor(grid)) {
    // Widening an empty selection to one character lets the same ClearSelection serve both cases.
    if (editor->SelLength() == 0) editor->SetSelLength(1);
    editor->ClearSelection();
  }
  // True also for an open editor that is not a text control, so a caller does not go on to delete
  // rows.
  return true;
}

bool PasteIntoCellEditor(TNextGrid* grid) {
  TCustomEdit* editor = CellEditor(grid);
  if (editor) PasteCellEditorText(*editor);
  // Unlike DeleteInCellEditor, this answers false for an open editor that is not a text control,
  // and PasteRows then pastes rows.
  return editor != nullptr;
}

std::string GridClipboardText(unsigned int format) {
  if (!format) return {};
  const std::optional<std::vector<std::uint8_t>> bytes = Clipboard().GetBuffer(format);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

void BeginGridUpdate(TNextGrid* grid) {
  if (grid) grid->BeginUpdate();
}

void EndGridUpdate(TNextGrid* grid) {
  if (grid) grid->EndUpdate();
}

void CutGridSelection(TNextGrid* grid, const std::function<void()>& copyRows, const std::function<void()>& deleteRows) {
  // An open text editor takes the command even when nothing is selected in it, so the rows stay
  // untouched.
  if (TCustomEdit* editor = CellEditor(grid)) return CutCellEditorText(*editor);
  copyRows();
  deleteRows();
}
