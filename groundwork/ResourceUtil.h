#pragma once
// Data of a deliverable that does not come from a project file: the texts of its string
// table, its named resources, the locale resource folder beside the program and string
// values of the registry. Nothing is cached: every call asks the platform again, and
// failures show only in the result (an empty text, or false).
//
// Modules are named by their file name as the system knows them ("core.dll",
// "presenters.dll", "lv.exe"). A module that is not loaded, or a null name, stands for the
// program's own (main) module.

#include <string>

#include "platform/base/WinTypes.h"

namespace groundwork {

// The text `id` of the module's string table; empty when missing or empty.
std::u16string GetResourceString(unsigned int id, const char* moduleName);

// The bytes of the resource `name` of type `type` ("XML", "ZIP", "BINARY", "TEXT") in the
// module. True when found: *data then points at read-only memory of the module, valid
// while it stays loaded and never freed by the caller, and *size is the byte count.
// Otherwise false with *data null and *size 0. Null outs are not written.
bool GetResourceData(const char* name, const char* type, const char* moduleName, void** data, int* size);

// The text of the "TEXT" resource `name` (an RTF document in the ANSI code page,
// Windows-1252) as UTF-16, up to its first NUL or whole when it holds none; empty when
// there is no such resource.
std::u16string GetRichTextResource(const char* name, const char* moduleName);

// The program's data folder (platform::ProgramDataDir: beside the executable, or the
// installation's share/lumivane/), ending with '/', followed by "1033/" when
// `appendLanguageFolder` is true; empty when the executable's path cannot be read.
std::u16string GetLocaleResourcePath(bool appendLanguageFolder);

// Reads registry strings; an object of CWindowsRegistryProxy, or a test double, is handed to
// the view models.
class IWindowsRegistryProxy {
 public:
  // What GetRegistryString returns for the same arguments.
  virtual std::u16string GetString(LONG root, const char16_t* keyPath, const char16_t* valueName,
                                   DWORD extraAccess) = 0;
  // Users delete the proxy through this interface.
  virtual ~IWindowsRegistryProxy() = default;
};

class CWindowsRegistryProxy : public IWindowsRegistryProxy {
 public:
  std::u16string GetString(LONG root, const char16_t* keyPath, const char16_t* valueName, DWORD extraAccess) override;
};

}  // namespace groundwork

// The string value `valueName` of the key `keyPath` below `root` (HKEY_LOCAL_MACHINE and
// the other predefined roots), opened for reading with `extraAccess` added (0, or a
// registry-view flag). The value's bytes are read as UTF-16 whatever its type: the text up
// to the first NUL, or all of it when it holds none. Empty when the key or value is
// missing, the value has zero bytes or cannot be read.
std::u16string GetRegistryString(LONG root, const char16_t* keyPath, const char16_t* valueName, DWORD extraAccess);
