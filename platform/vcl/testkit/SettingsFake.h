#pragma once
// A stand-in for the settings store behind the position callbacks of docks and toolbars:
// values kept as text under backslash key paths (toolbars under "\General\Toolbars\" and
// their name), read back by the readers with their fallbacks, and saved as the store's
// file ("Preferences" root, nested "Key" elements, "Item" values, each named by "name") so
// that outside readers can check it.

#include <map>
#include <string>
#include <string_view>

#include "platform/vcl/ToolWin.h"

namespace vcltest {

class SettingsFake {
 public:
  // Key path, then item name, then the value as text.
  std::map<std::u16string, std::map<std::u16string, std::u16string>> keys;
  // How many values the writers wrote and the readers found.
  int writes = 0;
  int reads = 0;

  static std::u16string ToolbarKey(std::u16string_view toolbar);
  vcl::TPositionWriteIntProc WriteInt();
  vcl::TPositionWriteStringProc WriteString();
  vcl::TPositionReadIntProc ReadInt();
  vcl::TPositionReadStringProc ReadString();
  // Writes the settings file through the safe replace; false when it could not.
  bool Save(const std::string& path) const;
};

}  // namespace vcltest
