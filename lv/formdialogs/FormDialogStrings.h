#pragma once
// The string ids of the form-control property dialogs (lv's string table).

enum EFormDialogString : unsigned int {
  // The formula properties dialog.
  IDS_FORMULA_PREVIEW = 10206,
  IDS_FORMULA_PROPS_BLANK = 10207,
  IDS_FORMULA_SELECT_TARGET = 10208,
  // The date picker properties dialog.
  IDS_DATE_INVALID_DEFAULT = 10209,
  IDS_DATE_NEEDS_SOURCE = 10210,
  IDS_DATE_FORMAT_HINT = 10211,
};
