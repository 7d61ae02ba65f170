#include "groundwork/ResourceUtil.h"

#include <climits>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/base/Process.h"
#include "platform/base/Registry.h"
#include "platform/base/StringTable.h"
#include "platform/base/Utf.h"

namespace groundwork {

namespace {

// The text up to its first NUL, or all of it.
std::u16string UpToNul(std::u16string text) {
  const std::size_t nul = text.find(u'\0');
  if (nul != std::u16string::npos) text.resize(nul);
  return text;
}

}  // namespace

std::u16string GetResourceString(unsigned int id, const char* moduleName) {
  return platform::LoadStringResource(moduleName ? moduleName : "", id);
}

bool GetResourceData(const char* name, const char* type, const char* moduleName, void** data, int* size) {
  if (data) *data = nullptr;
  if (size) *size = 0;
  if (!name || !type) return false;
  const platform::ResourceBytes found = platform::FindResourceData(moduleName ? moduleName : "", type, name);
  if (!found || found.size > static_cast<std::size_t>(INT_MAX)) return false;
  // The out is untyped for the callers' sake; the bytes stay read-only.
  if (data) *data = const_cast<unsigned char*>(found.data);
  if (size) *size = static_cast<int>(found.size);
  return true;
}

std::u16string GetRichTextResource(const char* name, const char* moduleName) {
  void* data = nullptr;
  int size = 0;
  if (!GetResourceData(name, "TEXT", moduleName, &data, &size)) return {};
  return UpToNul(
      platform::AnsiToUtf16(std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size))));
}

std::u16string GetLocaleResourcePath(bool appendLanguageFolder) {
  const std::string folder = platform::ProgramDataDir();
  if (folder.empty()) return {};
  std::u16string path = platform::FromUtf8(folder);
  if (appendLanguageFolder) path += u"1033/";
  return path;
}

std::u16string CWindowsRegistryProxy::GetString(LONG root, const char16_t* keyPath, const char16_t* valueName,
                                                DWORD extraAccess) {
  return ::GetRegistryString(root, keyPath, valueName, extraAccess);
}

}  // namespace groundwork

std::u16string GetRegistryString(LONG root, const char16_t* keyPath, const char16_t* valueName, DWORD extraAccess) {
  platform::HKEY key = nullptr;
  if (platform::RegOpenKeyExW(root, keyPath, 0, extraAccess | KEY_QUERY_VALUE, &key) != platform::ERROR_SUCCESS)
    return {};
  std::u16string result;
  DWORD size = 0;
  if (platform::RegQueryValueExW(key, valueName, nullptr, nullptr, nullptr, &size) == platform::ERROR_SUCCESS &&
      size > 0) {
    std::vector<BYTE> bytes(size);
    if (platform::RegQueryValueExW(key, valueName, nullptr, nullptr, bytes.data(), &size) == platform::ERROR_SUCCESS) {
      // UTF-16 little-endian; an odd last byte is no character.
      std::u16string text(size / 2, u'\0');
      for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
      result = groundwork::UpToNul(std::move(text));
    }
  }
  platform::RegCloseKey(key);
  return result;
}
