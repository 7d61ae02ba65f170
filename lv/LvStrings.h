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
  IDS_UNNAMED = 9003,  // the title of a view that has no other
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
  // The shared data dialog and its filter page.
  IDS_ENTER_INTEGER = 1173,
  IDS_ENTER_NUMBER = 1174,
  IDS_FILTER_VALUE_QUOTE = 9002,
  IDS_CMP_EQUAL_TO = 2501,  // 2501 to 2506: the comparisons of numbers
  IDS_CMP_NOT_EQUAL_TO = 2502,
  IDS_CMP_GREATER = 2503,
  IDS_CMP_GREATER_EQUAL = 2504,
  IDS_CMP_LESS = 2505,
  IDS_CMP_LESS_EQUAL = 2506,
  IDS_CMP_MISSING = 2507,
  IDS_CMP_NON_MISSING = 2508,
  IDS_CMP_STARTS = 2509,
  IDS_CMP_ENDS = 2510,
  IDS_CMP_CONTAINS = 2511,
  IDS_VALUE_TEXT = 2512,
  IDS_VALUE_INTEGER = 2513,
  IDS_VALUE_DECIMAL = 2514,
  IDS_VALUE_DATE = 2515,
  IDS_VALUE_RICH_TEXT = 2516,
  IDS_VALUE_REFERENCE = 2517,
  IDS_CONTROL_TEXT_BOX = 2518,
  IDS_CONTROL_LIST = 2519,
  IDS_CONTROL_DATE = 2520,
  IDS_CONTROL_RICH_EDIT = 2521,
  IDS_HINT_INCOMPATIBLE = 2522,       // %s long name, %s control text
  IDS_SELECTION_INCOMPATIBLE = 2523,  // %s the node's text
  IDS_SELECTION_CATEGORY = 2524,      // %s the node's text
  IDS_INFO_READ_ONLY = 2525,          // an RTF line
  IDS_INFO_MIN = 2526,                // an RTF line; %s the minimum
  IDS_INFO_MAX = 2527,                // an RTF line; %s the maximum
  IDS_CMP_IS = 2528,
  IDS_CMP_IS_NOT = 2529,
  IDS_CMP_NOT_CONTAINS = 2530,
  IDS_CMP_BEFORE = 2531,
  IDS_CMP_ON_OR_BEFORE = 2532,
  IDS_CMP_AFTER = 2533,
  IDS_CMP_ON_OR_AFTER = 2534,
  IDS_HINT_READ_ONLY_TARGET = 2535,
  IDS_HINT_NEEDS_NUMERIC = 2536,  // %s display name
  IDS_HINT_NEEDS_TEXT = 2537,     // %s display name
  IDS_HINT_LIST_TARGET = 2538,
  IDS_HINT_NOT_IN_FORMULA = 2539,  // %s display name
  IDS_LINK_ADD = 2737,
  IDS_LINK_NEW_CATEGORY = 2747,
  // The font page.
  IDS_FONT_DEFAULT = 1501,
  IDS_FONT_REGULAR = 1502,
  IDS_FONT_ITALIC = 1503,
  IDS_FONT_BOLD = 1504,
  IDS_FONT_BOLD_ITALIC = 1505,
  // The password dialog.
  IDS_PROTECT_START_CAPTION = 2201,
  IDS_PROTECT_START_TEXT = 2202,
  IDS_PROTECT_STOP_CAPTION = 2203,
  IDS_PROTECT_STOP_TEXT = 2204,
  IDS_PASSWORD_MISMATCH = 2205,
  IDS_PASSWORD_INCORRECT = 2206,
  // The template property and user information dialogs.
  IDS_FIELD_NAME = 1118,
  IDS_FIELD_TITLE = 1119,
  IDS_ENTER_VALID_NAME = 1152,
  // The overwrite or save-as question.
  IDS_OVERWRITE_UPGRADED = 2301,  // %s the file's name
  // The data definitions import summary; %s a count, or the counted items.
  IDS_IMPORT_CATEGORIES = 2758,
  IDS_IMPORT_CATEGORY = 2759,
  IDS_IMPORT_FIELDS = 2760,
  IDS_IMPORT_FIELD = 2761,
  IDS_IMPORT_SUCCEEDED = 2762,
  IDS_IMPORT_CONFLICTED = 2763,
  IDS_IMPORT_EXISTING = 2764,
  // The check-in question.
  IDS_CHECKED_OUT_BY_YOU = 2401,  // %s the file's name
  // The style cache.
  IDS_NEW_STYLE = 1515,
  // The style property, style manager and style defaults dialogs.
  IDS_DELETE_ITEM = 1104,  // %s the item's caption
  IDS_ALIGN_LEFT = 1506,
  IDS_ALIGN_RIGHT = 1507,
  IDS_ALIGN_CENTER = 1508,
  IDS_VALIGN_TOP = 1509,
  IDS_VALIGN_MIDDLE = 1510,
  IDS_VALIGN_BOTTOM = 1511,
  IDS_SPACING_SINGLE = 1512,
  IDS_SPACING_ONE_HALF = 1513,
  IDS_SPACING_DOUBLE = 1514,
  IDS_STYLE_SAMPLE = 1516,
  IDS_PAGE_BORDERS = 1518,
  IDS_PAGE_LINES = 1519,
  IDS_PAGE_FILL = 1520,
  IDS_PAGE_SHADING = 1521,
  IDS_PREVIEW_PREVIOUS = 1522,
  IDS_PREVIEW_CURRENT = 1523,
  IDS_PREVIEW_FOLLOWING = 1524,
  IDS_CONNECTOR_STRAIGHT = 1525,
  IDS_CONNECTOR_RIGHT_ANGLE = 1526,
  // The project tree.
  IDS_UNTITLED = 1003,
  IDS_TITLE_RELATED_DOCUMENTS = 1132,
  IDS_TOOL_EXISTS = 1149,  // a refused rename
  IDS_TITLE_CUSTOM_CATEGORIES = 1175,
  IDS_TITLE_FINANCIAL = 1176,
  IDS_CATEGORY_EXISTS = 1177,
  IDS_ADD_COACH = 1807,
  IDS_EDIT_COACH = 1808,
  // The format painter's status hint; the hint-off id has no text.
  IDS_FORMAT_PAINTER_HINT_OFF = 2611,
  IDS_FORMAT_PAINTER_LOCK_HINT = 2612,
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
  // The main window.
  IDS_CAPTION_WITH_FILE = 9100,  // %s the file, %s the product
  IDS_CAPTION_READ_ONLY = 9101,  // %s the file, %s the product
  IDS_SAVE_PROJECT_AS = 9102,
  IDS_SAVE_CHANGES = 9103,  // %s the project's name
  IDS_INVALID_FILE = 9104,
  IDS_FORMAT_NOT_SUPPORTED = 9105,  // %s the format
  IDS_NEWER_VERSION = 9106,
  IDS_REPLACE_DATA = 9107,  // %s the data's name
  IDS_WORKGROUP_MISSING = 9108,
  IDS_OPEN_TITLE = 9109,
  IDS_OPEN_FILTER = 9110,
  IDS_RECENT_FILE_MISSING = 9111,  // %s the path
  IDS_FILE_IN_USE = 9112,          // %s the file, %s the user
  IDS_RELATED_DOCUMENTS_OPEN = 9113,
  IDS_SAVING_RECOVERY_FILE = 9114,
  IDS_RESTART_FOR_REGION = 9115,
  IDS_IMPORT_TITLE = 9116,
  IDS_IMPORT_FILTER = 9117,
  IDS_IMPORT_VDX_ONLY = 9118,
  // Tools > Options, the related document and the wizard viewer (lv/dialogs/).
  IDS_NOT_VALID_FOLDER = 9400,  // %s the folder as typed
  IDS_RELATED_CANNOT_STORE = 9401,
  IDS_RELATED_EMBED_ERROR = 9402,  // %s the link
  IDS_RELATED_WWW = 9403,
  IDS_RELATED_HTTP = 9404,
  IDS_RELATED_SAVE_COPY = 9405,  // %s the kind word
  IDS_RELATED_LINK_TO = 9406,    // %s the kind word
  IDS_RELATED_KIND_DOCUMENT = 9407,
  IDS_RELATED_KIND_WEB_PAGE = 9408,
  IDS_RELATED_ENTER_NAME = 9409,
  IDS_RELATED_FILE_MISSING = 9410,  // %s the link
  // The process-map view (lv/processmap/).
  IDS_PASTE_ENHANCED_METAFILE = 2001,
  IDS_PASTE_METAFILE = 2002,
  IDS_PASTE_BITMAP = 2003,
  IDS_PASTE_RICH_TEXT = 2004,
  IDS_PASTE_TEXT = 2005,
  IDS_PASTE_TABLE = 2006,
  IDS_PASTE_SHAPES = 2007,
  IDS_PASTE_SHAPES_WITH_DATA = 2008,
  IDS_SAVE_PROCESS_MAP_AS_TEMPLATE = 13007,
  IDS_SAVE_PROCESS_MAP_AS = 13008,
  IDS_DIAGRAM_DAMAGED = 9500,  // the stored diagram of a process map does not read
  // The process-map view's edit commands.
  IDS_FLOW_COPY = 13009,
  IDS_FLOW_EXIT_EDIT_TEXT = 13010,
  IDS_FLOW_COPY_PROCESS_MAP = 13011,
  IDS_FLOW_EDIT_TEXT = 13015,
  IDS_FLOW_DELETE_VARIABLES = 13020,
  IDS_FLOW_SELECT_SINGLE_SHAPE = 13048,
  // The value stream map view (lv/vsmview/).
  IDS_SAVE_VSM_AS = 10000,
  IDS_SAVE_VSM_AS_TEMPLATE = 10001,
  IDS_VSM_DIAGRAM_DAMAGED = 10002,  // the stored diagram of a value stream map does not read
  IDS_VSM_COPY_MAP = 10003,
  IDS_VSM_PASTE_SHAPES_WITH_DATA = 10004,
  // The coach window.
  IDS_STORED_PAGE_EXTENSION = 1151,
  IDS_STATISTICS_HELP_MISSING = 9200,
  // The brainstorm view (lv/brainstormview/): default captions by idea type and kind.
  IDS_BS_INPUT = 9701,
  IDS_BS_IDEA = 9702,
  IDS_BS_CAUSE = 9703,
  IDS_BS_CRITICAL_TO = 9710,
  IDS_BS_CENTRAL_QUESTION = 9711,
  IDS_BS_EFFECT = 9712,
  IDS_BS_AFFINITY = 9713,
  IDS_BS_DIAGRAM_UNREADABLE = 9720,
  IDS_BS_DELETE_SUBLEVELS = 9721,
  IDS_BS_UNASSIGN_SUBLEVELS = 9722,
  IDS_BS_COPY = 9730,
  IDS_BS_COPY_CT_TREE = 9731,
  IDS_BS_COPY_IDEA_MAP = 9732,
  IDS_BS_COPY_FISHBONE = 9733,
  // Adding and deleting in the project tree.
  IDS_NEW_PHASE = 1301,
  IDS_REMOVE_FROM_PROJECT = 1303,  // %s the node's caption
  IDS_LAST_PHASE = 1304,           // %s the phase's caption
  IDS_PHASE_NOT_EMPTY = 1305,      // %s the phase's caption
  IDS_SORT_BY = 2770,              // a grid column's header hint; %s its caption
  // The process map's tasks pane: its coach link.
  IDS_FLOW_ADD_COACH = 9900,
  IDS_FLOW_ADD_COACH_BLURB = 9901,
  IDS_FLOW_VIEW_COACH_BLURB = 9902,
  // The tool hyperlink dialog.
  IDS_TH_PROJECT_DATA = 9300,
  IDS_TH_PROJECT_SUMMARY = 9301,
  IDS_TH_FINANCIAL_TAB = 9302,
  IDS_TH_CAPABILITY_METRICS = 9303,
  IDS_TH_X_VARIABLES = 9304,
  IDS_TH_Y_VARIABLES = 9305,
  IDS_TH_PROCESS_DATA = 9306,
  IDS_TH_LEAN_DATA = 9307,
  IDS_TH_NOT_A_TOOL = 9308,                // %s the node's text in quotes
  IDS_TH_SELECT_PROCESS_MAP_CHILD = 9309,  // %s the node's text in quotes
  IDS_TH_SELECT_PROJECT_CHILD = 9310,      // %s twice, the node's text in quotes
  IDS_HTMLVIEW_TODAY = 9800,               // the date pop-up's button that picks today
  IDS_HTMLVIEW_NONE = 9801,                // the date pop-up's button that empties the field
  // The project tree's clipboard.
  IDS_PASTE_COPY_OF = 9210,  // %s the name a pasted phase or tool would have taken
  IDS_PASTE_TITLE = 9211,    // the import summary of a paste
  // The coach window's Save.
  IDS_COACH_SAVE_NAME = 9212,
  IDS_COACH_SAVE_FILTER = 9213,
  IDS_COACH_SAVE_TITLE = 9214,
  IDS_COACH_NOT_ARCHIVED = 9215,  // a linked page could not be archived
  // The form view's name checks (lv/formview/), by kind: control, chart, data table.
  IDS_CONTROL_NAME_BLANK = 10100,
  IDS_CONTROL_NAME_CHARACTER = 10101,  // %s the character
  IDS_CONTROL_NAME_DIGIT = 10102,
  IDS_CONTROL_NAME_EXISTS = 10103,  // %s the name
  IDS_GRAPH_NAME_BLANK = 10104,
  IDS_GRAPH_NAME_CHARACTER = 10105,
  IDS_GRAPH_NAME_DIGIT = 10106,
  IDS_GRAPH_NAME_EXISTS = 10107,
  IDS_DATATABLE_NAME_BLANK = 10108,
  IDS_DATATABLE_NAME_CHARACTER = 10109,
  IDS_DATATABLE_NAME_DIGIT = 10110,
  IDS_DATATABLE_NAME_EXISTS = 10111,
  IDS_NAME_SPACE_CHARACTER = 10112,  // how a forbidden space is shown
  // A control's shared data source that the project cannot serve.
  IDS_DATASRC_FIELD_MISSING = 10113,
  IDS_DATASRC_FIELD_CHANGED = 10114,
  // The sign-in and feedback dialogs (lv/dialogs/).
  IDS_SIGN_IN_TO = 9160,  // %s the dashboard's address
  IDS_FEEDBACK_SENT = 9161,
  IDS_FEEDBACK_FAILED = 9162,  // %s the e-mail address, %s the failing step and its value ("6:500")
  // The data display dialog and the process map's data display.
  IDS_DD_CYCLE_TIME_WITH_UNITS = 9510,
  IDS_DD_APPLY_ALL = 9511,
  IDS_DD_APPLY_PROCESS = 9512,
  IDS_DD_APPLY_DECISION = 9513,
  IDS_DD_APPLY_ALL_VSM = 9514,
  IDS_DD_APPLY_INVENTORY = 9515,
  IDS_DD_CHOICE_SELECTED = 9516,
  IDS_DD_CHOICE_PROCESS = 9517,
  IDS_DD_CHOICE_DECISION = 9518,
  IDS_DD_CHOICE_ALL = 9519,
  // Insert > Picture of the process map.
  IDS_FLOW_PICTURE_UNREADABLE = 9520,
  IDS_FLOW_PICTURE_FILTER = 9521,
  IDS_FLOW_PICTURE_INSERT = 9522,
  // The process map's Variables pane.
  IDS_FLOW_NO_VARIABLE = 9903,
  IDS_FLOW_VARIABLES_NOT_MOVED = 9904,
  IDS_FLOW_VARIABLES_NOT_COPIED = 9905,
  // The process map's context menu: its hyperlink item without and with a link.
  IDS_FLOW_HYPERLINK_ITEM = 9523,
  IDS_FLOW_EDIT_HYPERLINK_ITEM = 9524,
  // The coach page and its dialog.
  IDS_COACH_NOT_A_PAGE = 9216,  // the coach page is not a web page or HTML file
  IDS_COACH_KIND_PROJECT = 9217,
  IDS_COACH_KIND_PHASE = 9218,
  IDS_COACH_KIND_TOOL = 9219,
  IDS_COACH_KIND_TEMPLATE = 9220,
  IDS_COACH_ADD_CAPTION = 9221,
  IDS_COACH_EDIT_CAPTION = 9222,
  IDS_COACH_FILE_MISSING = 9223,  // %s the typed location
  IDS_COACH_OPEN_FILTER = 9224,
  IDS_COACH_OPEN_TITLE = 9225,
  IDS_COACH_OPEN_BUTTON = 9226,
  IDS_COACH_ENTER_TITLE = 9227,
  // The hyperlink dialog and the process map's export.
  IDS_HYPERLINK_NEED_DISPLAY = 9906,
  IDS_HYPERLINK_CONFIRM_MISSING = 9907,
  IDS_FLOW_SAVING_FILE = 9908,  // %s the document's name
  IDS_FLOW_MHT_SAVE_FAILED = 9909,
  IDS_STATUS_NOT_STARTED = 9228,
  IDS_STATUS_IN_PROGRESS = 9229,
  IDS_STATUS_COMPLETED = 9230,
  IDS_STATUS_WAITING = 9231,
  IDS_STATUS_DEFERRED = 9232,
  IDS_PERCENT_FORMAT = 9233,
  IDS_DUE_BEFORE_START = 9234,
  IDS_START_AFTER_DUE = 9235,
  IDS_DATE_DOES_NOT_EXIST = 9236,
  IDS_COMPLETION_BEFORE_ACTUAL_START = 9237,
  IDS_ACTUAL_START_AFTER_COMPLETION = 9238,
  IDS_ENTER_VALID_TOOL_NAME = 9239,
  // The "Project Today" view (lv/homeview/).
  IDS_HOME_CAPTION = 10400,
  IDS_HOME_SAVE_AS_COMMAND = 10401,
  IDS_HOME_COPY_SELECTION = 10402,
  IDS_HOME_COPY_PAGE = 10403,
  IDS_HOME_ONE_COLUMN = 10404,
  IDS_HOME_TWO_COLUMN = 10405,
  IDS_HOME_ONE_WEEK = 10406,
  IDS_HOME_TWO_WEEKS = 10407,
  IDS_HOME_WHENEVER = 10408,
  IDS_INSTRUCTIONS_RELATED = 10409,
  IDS_INSTRUCTIONS_COACH = 10410,
  IDS_INSTRUCTIONS_HYPERLINK = 10411,
  IDS_INSTALL_TEMPLATES_FILTER = 10412,
  IDS_TEMPLATE_FOLDER_PERSONAL = 10413,
  IDS_TEMPLATE_FOLDER_WORKGROUP = 10414,
  IDS_INSTALL_TEMPLATES_SELECT = 10415,
  IDS_HEADER_CAPTION = 10416,
  IDS_FOOTER_CAPTION = 10417,
  // The form-control dialogs: the data-sharing panel's hints.
  IDS_DATASRC_HINT_INTERSECTION = 10200,
  IDS_DATASRC_HINT_TABLE_FIRST = 10201,
  IDS_DATASRC_HINT_MISSING = 10202,
  // The formula editor.
  IDS_SELECT_DATA_SOURCE = 10203,
  // The conditional format dialog.
  IDS_COND_PLACEHOLDER = 10204,
  IDS_COND_ENTER_CONDITION = 10205,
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
  // The list box properties dialog: its messages and its captions by kind.
  IDS_LISTBOX_DUPLICATE_ITEMS = 10221,
  IDS_LISTBOX_NEEDS_ITEM = 10222,
  IDS_LISTBOX_NEEDS_SOURCE = 10223,
  IDS_LISTBOX_CAPTION_LIST = 10224,
  IDS_LISTBOX_CAPTION_DROPDOWN = 10225,
  IDS_LISTBOX_CAPTION_OPTIONS = 10226,
  // The optional section dialog's caption checks; the layout table, row and column,
  // split cell and cell size dialogs.
  IDS_OPTSECTION_NAME_EMPTY = 10227,
  IDS_OPTSECTION_NAME_BRACE = 10228,
  IDS_TABLE_VALUE_BETWEEN = 10229,
  IDS_INSERT_ROW_CAPTION = 10230,
  IDS_INSERT_COLUMN_CAPTION = 10231,
  IDS_NUMBER_OF_ROWS = 10232,
  IDS_NUMBER_OF_COLUMNS = 10233,
  IDS_INSERT_ABOVE = 10234,
  IDS_INSERT_BELOW = 10235,
  IDS_INSERT_LEFT = 10236,
  IDS_INSERT_RIGHT = 10237,
  IDS_COLUMN_WIDTH_CAPTION = 10238,
  IDS_COLUMN_WIDTH_LABEL = 10239,
  IDS_ROW_HEIGHT_CAPTION = 10240,
  IDS_ROW_HEIGHT_LABEL = 10241,
  // The formula editor's function catalogue: "All", the categories, and each function's
  // display name and description at its number above the two bases.
  IDS_FUNC_CATEGORY_ALL = 14401,
  IDS_FUNC_CATEGORY_MATH = 14402,
  IDS_FUNC_CATEGORY_LOGICAL = 14403,
  IDS_FUNC_CATEGORY_TEXT = 14404,
  IDS_FUNC_CATEGORY_DATE = 14405,
  IDS_FUNC_CATEGORY_MISC = 14406,
  IDS_FUNC_CATEGORY_STATISTICS = 14407,
  IDS_FUNC_CATEGORY_FINANCIAL = 14408,
  IDS_FUNC_NAME_BASE = 14200,
  IDS_FUNC_DESC_BASE = 14300,
  // The brainstorm view's panes and markers: the priority names of hints (0 to 5).
  IDS_BS_PRIORITY_NONE = 9734,
  IDS_BS_PRIORITY_HIGHEST = 9735,
  IDS_BS_PRIORITY_HIGH = 9736,
  IDS_BS_PRIORITY_MEDIUM = 9737,
  IDS_BS_PRIORITY_LOW = 9738,
  IDS_BS_PRIORITY_LOWEST = 9739,
  // The Comments/Priority pane while no single idea is selected.
  IDS_BS_SELECT_SINGLE_SHAPE = 9740,
  // The project tree's customisation panel.
  IDS_CUSTOMIZE_TREE_INFO = 9240,
  IDS_CUSTOMIZE_PROJECT = 9241,
  IDS_CUSTOMIZE_MANAGEMENT = 9242,
  IDS_CUSTOMIZE_TAB_SUFFIX = 9243,
  // The custom data views (lv/customdata/).
  IDS_GRID_SAVE_TOOL_AS = 10300,  // %s the category's name, its ampersands doubled
  IDS_GRID_ADD_ROW = 10301,
  IDS_GRID_ADD_COLUMN = 10302,
  IDS_GRID_EDIT_COLUMN = 10303,
  IDS_GRID_DELETE_COLUMN = 10304,
  IDS_GRID_DELETE_FIELD_QUESTION = 10305,  // %s the field, the category, the field again
  IDS_GRID_SAVE_FILE_ERROR = 10306,        // %s the target path
  IDS_GRID_PANE_TITLE = 10307,
  IDS_GRID_PANE_ADD_COLUMN = 10308,     // %s the category's name
  IDS_GRID_PANE_SELECT_SINGLE = 10309,  // %s the category's name, HTML-escaped
  // The Make Variables dialog: captions and title lines of X and Y variables.
  IDS_BS_MAKE_X_VARIABLES = 9741,
  IDS_BS_MAKE_Y_VARIABLES = 9742,
  IDS_BS_MAKING_X_VARIABLES = 9743,
  IDS_BS_MAKING_Y_VARIABLES = 9744,
  // The kinds of brainstorm diagrams in the tasks pane's title.
  IDS_BS_KIND_CT_TREE = 9745,
  IDS_BS_KIND_IDEA_MAP = 9746,
  IDS_BS_KIND_FISHBONE = 9747,
  // The brainstorm view's paste special choice of copied ideas.
  IDS_BS_PASTE_SHAPES = 9748,
  // The brainstorm layout dialog's lists: layout styles, then tree directions.
  IDS_BS_LAYOUT_FISHBONE = 9749,
  IDS_BS_LAYOUT_TREE = 9750,
  IDS_BS_DIRECTION_LEFT_TO_RIGHT = 9751,
  IDS_BS_DIRECTION_RIGHT_TO_LEFT = 9752,
  IDS_BS_DIRECTION_CENTRE = 9753,
  IDS_BS_DIRECTION_TOP_TO_BOTTOM = 9754,
  // The form view's status line.
  IDS_FORM_DATA_SOURCE_HINT = 10115,  // a space and the data source's display path follow
  // The form view's commands.
  IDS_FORM_PASTE_HTML = 10116,
  IDS_FORM_PASTE_TEXT_NO_WRAP = 10117,
  IDS_FORM_COPY = 10118,
  IDS_FORM_COPY_FORM = 10119,
  IDS_FORM_PASTE = 10120,
  IDS_FORM_PASTE_CELLS = 10121,
  IDS_FORM_SELECT_SINGLE_CONTROL = 10122,
  IDS_FORM_PICTURE_FILTER = 10123,
  IDS_FORM_PICTURE_INSERT = 10124,
  // The chart viewer window's Save dialog.
  IDS_GRAPH_SAVE_NAME = 10500,
  IDS_GRAPH_SAVE_FILTER = 10501,
  IDS_GRAPH_SAVE_TITLE = 10502,
  // The custom data view of a single-value category and its task pane.
  IDS_DATAVIEW_CAPTION = 10310,
  IDS_DATAVIEW_SAVE_TOOL_AS = 10311,  // %s the category's name, its ampersands doubled
  IDS_DATAVIEW_NOT_A_NUMBER = 10312,
  IDS_DATAVIEW_INVALID_DATE = 10313,  // %s today's date in the short date format
  IDS_DATAVIEW_INTERNAL_ERROR = 10314,
  IDS_DATAVIEW_ADD = 10315,
  IDS_DATAVIEW_CUT = 10316,
  IDS_DATAVIEW_COPY = 10317,
  IDS_DATAVIEW_PASTE = 10318,
  IDS_DATAVIEW_SELECT_ALL = 10319,
  IDS_DATAVIEW_DELETE = 10320,
  IDS_DATAVIEW_PANE_TITLE = 10321,
  IDS_DATAVIEW_PANE_ADD_FIELD = 10322,  // %s the category's name
  // The task view.
  IDS_TASK_SUBJECT_REQUIRED = 10700,
  IDS_TASK_DATE_REQUIRED = 10701,  // %s today's date in the short date form
  IDS_TASK_ENTER_SUBJECT = 10702,
  IDS_TASK_SHOWING_COUNT = 10703,  // %s the rows shown, %s the tasks
};

// The text of the id, empty when the table has none.
std::u16string LoadLvString(unsigned int id);
