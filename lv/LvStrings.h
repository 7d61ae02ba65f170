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
  // The data definition dialogs (lv/dialogs/).
  IDS_INVALID_DATE_FORMAT = 1156,  // %s today's date in the short form
  IDS_FIELD_ID_CHARACTERS = 2722,
  IDS_FIELD_ID_EXISTS = 2723,
  IDS_CATEGORY_ID_EXISTS = 2724,
  IDS_FIELD_ID_BLANK = 2725,
  IDS_NAME_BLANK = 2726,
  IDS_LIST_NAMES_UNIQUE = 2731,
  IDS_LIST_TYPE_NEEDS_VALUE = 2732,
  IDS_LIST_VALUE_MISMATCH = 2733,
  IDS_LIST_NEEDS_ITEM = 2735,
  IDS_FIELD_ID_HINT = 2743,
  IDS_REMOVE_WITH_DATA = 2754,  // %s the field's or category's name
  IDS_CATEGORY_NAME_EXISTS = 2771,
  IDS_CATEGORY_ID_BLANK = 2773,
  IDS_CATEGORY_ID_HINT = 2774,
  IDS_CATEGORY_ID_CHARACTERS = 2775,
  IDS_FIELD_TYPE_LIST = 3001,
  IDS_FIELD_TYPE_DATE = 3002,
  IDS_FIELD_TYPE_RICH_TEXT = 3003,
  IDS_FIELD_TYPE_TEXT = 3004,
  IDS_FIELD_TYPE_INTEGER = 3005,
  IDS_FIELD_TYPE_DECIMAL = 3006,
  IDS_FIELD_TYPE_FORMULA = 3007,
  IDS_FIELD_NAME_EXISTS = 3009,
  IDS_INTEGER_BETWEEN = 3010,  // %s minimum, %s maximum
  IDS_INTEGER_AT_LEAST = 3011,
  IDS_INTEGER_AT_MOST = 3012,
  IDS_MAX_BELOW_MIN = 3013,
  IDS_DECIMAL_BETWEEN = 3014,
  IDS_DECIMAL_AT_LEAST = 3015,
  IDS_DECIMAL_AT_MOST = 3016,
  IDS_EDIT_FIELD = 3017,
  IDS_CONVERSION_LOSS = 3018,
  IDS_FORMULA_BLANK = 3019,
  IDS_INTEGER_RANGE = 3020,  // %d largest, %d smallest, %f the value as a decimal
  IDS_LIST_NEEDS_DEFAULT = 3021,
  IDS_OPEN_LINKED_FILE = 9001,  // the question before a message box's link opens a file; %s the file
};

// The text of the id, empty when the table has none.
std::u16string LoadLvString(unsigned int id);
