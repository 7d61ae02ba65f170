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
  // The text box properties dialog and its quick fill.
  IDS_TEXTBOX_MAX_BELOW_MIN = 10212,
  IDS_QUICKFILL_NONE = 10214,
  IDS_QUICKFILL_COLUMN = 10215,
  IDS_QUICKFILL_SOURCE = 10216,
  IDS_QUICKFILL_CUSTOM = 10217,
  IDS_QUICKFILL_NEEDS_SOURCE = 10218,
  IDS_QUICKFILL_NEEDS_LIST = 10219,
  IDS_QUICKFILL_NOT_ALLOWED = 10220,
};
