#pragma once
// The texts of the program's string table (lv/lv.strings), registered under the module
// name "lv.exe".

#include <string>

inline constexpr const char* kLvModule = "lv.exe";

enum LvStringId : unsigned int {
  IDS_PROJECT_FILTER = 1006,       // the project and template types of the save dialog
  IDS_FILE_EXISTS_REPLACE = 1026,  // %s the file
  IDS_FILE_NAME_NOT_VALID = 1027,  // %s the extension typed alone
  IDS_TITLE_TASKS = 1102,
  IDS_TITLE_TEAM = 1108,
  IDS_TITLE_HOME = 1109,
  IDS_TITLE_PROCESS_DATA = 1147,
  IDS_TITLE_METRICS = 1148,
  IDS_UNNAMED = 1149,  // the title of a view that has no other
  IDS_ZOOM_OUT_OF_RANGE = 1171,
  IDS_SAVE_OPTIONS = 2801,
  IDS_SAVE_OPTION_ALL = 2802,
  IDS_SAVE_OPTION_SELECTION = 2803,
  IDS_SAVE_OPTION_COMMENTS = 2804,
  IDS_OPEN_LINKED_FILE = 9001,  // the question before a message box's link opens a file; %s the file
  // The view service and the printing frame.
  IDS_TEMP_FILES_FOLDER = 1001,     // below the application data folder
  IDS_TEMP_RELATED_FOLDER = 1141,   // below the application data folder
  IDS_RELATED_MISSING_EDIT = 1143,  // %s the path
  IDS_RELATED_STORED_ERROR = 1144,
  IDS_HYPERLINK_OPEN_ERROR = 2106,  // %s the display text
  IDS_HYPERLINK_MISSING = 2107,     // %s the address
  IDS_OPENING_VIEW = 2605,          // %s the view title
  IDS_PRINT_RANGE_REVERSED = 1604,
  IDS_PRINT_NO_PRINTER = 1606,
  IDS_FIND_CAPTION = 1401,
  IDS_REPLACE_CAPTION = 1402,
};

// The text of the id, empty when the table has none.
std::u16string LoadLvString(unsigned int id);
