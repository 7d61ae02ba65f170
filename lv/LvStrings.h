#pragma once
// The texts of the program's string table (lv/lv.strings), registered under the module
// name "lv.exe".

#include <string>

inline constexpr const char* kLvModule = "lv.exe";

enum LvStringId : unsigned int {
  IDS_OPEN_LINKED_FILE = 9001,  // the question before a message box's link opens a file; %s the file
};

// The text of the id, empty when the table has none.
std::u16string LoadLvString(unsigned int id);
