#pragma once
// The task view's entries of the program's string table (lv/lv.strings), loaded with
// LoadLvString.

enum ETaskStringId : unsigned int {
  IDS_TASK_SUBJECT_REQUIRED = 10700,
  IDS_TASK_DATE_REQUIRED = 10701,  // %s today's date in the short date form
  IDS_TASK_ENTER_SUBJECT = 10702,
  IDS_TASK_SHOWING_COUNT = 10703,  // %s the rows shown, %s the tasks
};
