#pragma once
// The texts of the custom data views past the first block in lv/LvStrings.h, in the same
// range and the same table (lv/lv.strings); loaded with LoadLvString.

enum ECustomDataString : unsigned int {
  IDS_GRID_SAVE_FILE_ERROR = 10306,  // %s the target path
  IDS_GRID_PANE_TITLE = 10307,
  IDS_GRID_PANE_ADD_COLUMN = 10308,     // %s the category's name
  IDS_GRID_PANE_SELECT_SINGLE = 10309,  // %s the category's name, HTML-escaped
};
