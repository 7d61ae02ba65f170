#pragma once
// The string ids of the form-control property dialogs (lv's string table).

enum EFormDialogString : unsigned int {
  // The formula properties dialog.
  IDS_FORMULA_PREVIEW = 10206,
  IDS_FORMULA_PROPS_BLANK = 10207,
  IDS_FORMULA_SELECT_TARGET = 10208,
};
