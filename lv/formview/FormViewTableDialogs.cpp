// The dialogs the Table menu's insert, split and size commands ask.

#include "lv/formdialogs/InsertTableDialogs.h"
#include "lv/formdialogs/TableCellDialogs.h"
#include "lv/formview/FormView.h"

using namespace vcl;

bool TFormView::AskTableInsert(ELine line, int maximum, TTableInsert& insert) {
  TInsertTableRowOrColumnDialog dialog(this);
  dialog.SetUp(line == ELine::kRow ? TInsertTableRowOrColumnDialog::kRows : TInsertTableRowOrColumnDialog::kColumns,
               maximum);
  if (dialog.ShowModal() != mrOk) return false;
  insert.count = dialog.GetCount();
  insert.before = !dialog.IsAfter();
  return true;
}

bool TFormView::AskCellSplit(TCellSplit& split) {
  TSplitCellsDialog dialog(this);
  if (dialog.ShowModal() != mrOk) return false;
  split.columns = dialog.IntoColumns();
  split.count = dialog.GetCount();
  return true;
}

bool TFormView::AskCellSize(ELine line, int& size) {
  TSetWidthOrHeightDialog dialog(
      this, line == ELine::kColumn ? TSetWidthOrHeightDialog::kColumnWidth : TSetWidthOrHeightDialog::kRowHeight);
  dialog.SetLength(size);
  if (dialog.ShowModal() != mrOk || dialog.GetLength() <= 0) return false;
  size = dialog.GetLength();
  return true;
}
