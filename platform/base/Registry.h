#pragma once
// The registry: a read-only INI file, "registry.ini" beside the program unless the
// variable LV_REGISTRY_FILE names another. The file is read afresh by every RegOpenKeyExW,
// so nothing is cached.
//
// File format (UTF-8; a byte-order mark is skipped):
//
//   ; comment (also '#')
//   [HKEY_LOCAL_MACHINE\Software\Corvanta\Lumivane]
//   InstallPath=/opt/lumivane            text, trimmed, stored with a terminating NUL
//   Caption="  kept exactly \"quoted\" " text in quotes, spaces kept; escapes \\ \" \t \n
//                                        \r and \0 (a NUL inside the value)
//   Raw=hex:41,00,42,00                  bytes exactly as listed, no terminator added
//   Nothing=hex:                         a value of zero bytes
//   @=default value                      "@" names the key's unnamed (default) value
//   "odd=name"=x                         a value name in quotes may hold '=' and '\"'
//
// A section names a root (HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or
// HKEY_USERS) and a key path below it, separated by '\'; empty path components are ignored.
// A key exists when a section names it or a key below it. Sections of the same key add up;
// of two values with the same name the first counts. Key and value names compare without
// regard to case, as on Windows. Text values are UTF-16 with a NUL (type REG_SZ); hex
// values have type REG_BINARY. Lines that fit none of these forms, and values of sections
// with an unknown root, are ignored.

#include <string>

#include "platform/base/WinTypes.h"

namespace platform {

// Result codes of the registry functions (Windows' values).
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;

// Access rights that ask for more than reading; the registry refuses them.
constexpr DWORD KEY_SET_VALUE = 0x0002;
constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
constexpr DWORD KEY_CREATE_LINK = 0x0020;

struct RegistryKey;
// An open key: the values it held when it was opened.
typedef RegistryKey* HKEY;

// The file behind the registry: LV_REGISTRY_FILE when set and not empty, else
// "registry.ini" in the program's folder.
std::string RegistryFilePath();

// Opens the key `subKey` (null or empty: the root itself) below a predefined root.
// ERROR_SUCCESS with *result set; ERROR_FILE_NOT_FOUND when the key does not exist or the
// file cannot be read; ERROR_INVALID_HANDLE for another root; ERROR_ACCESS_DENIED when
// `samDesired` asks to write; ERROR_INVALID_PARAMETER for a null result. `options` and the
// registry-view flags (KEY_WOW64_*) change nothing.
LONG RegOpenKeyExW(LONG root, const char16_t* subKey, DWORD options, DWORD samDesired, HKEY* result);

// Reads a value of an open key (null or empty name: the default value). With `data` null,
// *dataSize receives the value's size in bytes. Otherwise, when *dataSize is large enough,
// the bytes are copied and *dataSize becomes their count; when it is too small, nothing is
// copied, *dataSize receives the size needed and the result is ERROR_MORE_DATA. *type
// (when `type` is not null) receives the value's type. ERROR_FILE_NOT_FOUND for a missing
// value; ERROR_INVALID_HANDLE for a null key; ERROR_INVALID_PARAMETER when `reserved` is
// not null or `data` comes without `dataSize`.
LONG RegQueryValueExW(HKEY key, const char16_t* valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize);

// Closes a key from RegOpenKeyExW. ERROR_INVALID_HANDLE for null.
LONG RegCloseKey(HKEY key);

}  // namespace platform
