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
  // The project tree.
  IDS_UNTITLED = 1003,
  IDS_TITLE_RELATED_DOCUMENTS = 1132,
  IDS_TOOL_EXISTS = 1150,  // a refused rename (1149 is the views' "Unnamed")
  IDS_TITLE_CUSTOM_CATEGORIES = 1175,
  IDS_TITLE_FINANCIAL = 1176,
  IDS_CATEGORY_EXISTS = 1177,
  IDS_ADD_COACH = 1807,
  IDS_EDIT_COACH = 1808,
  IDS_OPEN_LINKED_FILE = 9001,  // the question before a message box's link opens a file; %s the file
};

// The text of the id, empty when the table has none.
std::u16string LoadLvString(unsigned int id);
