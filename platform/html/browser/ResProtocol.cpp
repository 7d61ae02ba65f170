#include "platform/html/browser/ResProtocol.h"

#include <array>
#include <cstddef>

#include "platform/base/StringTable.h"
#include "platform/base/Url.h"
#include "platform/base/Utf.h"

namespace html::browser {

namespace {

// One part of the path, unescaped; empty when it is empty, holds a NUL or is a dot part
// ("." or ".."), none of which names a resource.
std::string Part(std::u16string_view text) {
  std::string part = platform::PercentDecode(platform::ToUtf8(text));
  if (part == "." || part == ".." || part.find('\0') != std::string::npos) return {};
  return part;
}

// The registered module the address names; empty when none is loaded under that name.
std::string LoadedModule(const std::string& name) {
  for (const char* ending : {"", ".exe", ".dll"}) {
    std::string candidate = name + ending;
    if (platform::IsModuleLoaded(candidate)) return candidate;
  }
  return {};
}

}  // namespace

bool ReadModuleResource(std::u16string_view path, std::string& bytes) {
  bytes.clear();
  path = path.substr(0, path.find_first_of(u"?#"));
  std::array<std::string, 3> parts;
  std::size_t count = 0;
  while (true) {
    const std::size_t slash = path.find(u'/');
    if (count == parts.size()) return false;  // more parts than module, type and name
    parts[count] = Part(path.substr(0, slash));
    if (parts[count].empty()) return false;
    ++count;
    if (slash == std::u16string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  if (count < 2) return false;
  const std::string module = LoadedModule(parts[0]);
  if (module.empty()) return false;
  const std::string type = count == 3 ? parts[1] : std::string("HTML");
  const std::string& name = parts[count - 1];
  const platform::ResourceBytes found = platform::FindResourceData(module, type, name);
  if (!found) return false;
  bytes.assign(reinterpret_cast<const char*>(found.data), found.size);
  return true;
}

}  // namespace html::browser
