#pragma once
// The ids of lv.strings that the main window's own commands show (the update question,
// the web pages that cannot open); the rest of the table's ids are in LvStrings.h.

enum MainWindowStringId : unsigned int {
  IDS_UPDATES_BY_SYSTEM = 9119,
  IDS_NO_WEB_BROWSER = 9120,       // %s the address
  IDS_WEB_PAGE_NOT_OPENED = 9121,  // %s the address
};
