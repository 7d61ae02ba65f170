// The INI file that stands in for the registry, as an outside file: every key its
// sections name (and a few fixed ones) is opened and every value its lines name is read,
// the size asked first, then read into a buffer of exactly that size and into one too small.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/base/Registry.h"
#include "platform/base/Utf.h"

namespace {

const std::string& RegistryFile() {
  static const std::string path = fuzz::ScratchFolder() + "registry.ini";
  return path;
}

// Roots and key paths of the section lines; value names of the other lines (at most a few
// dozen of each, so that a long file costs its reading, not a square of it).
void NamesOf(const std::string& text, std::set<std::pair<LONG, std::u16string>>& keys,
             std::set<std::u16string>& values) {
  static const std::pair<const char*, LONG> kRoots[] = {{"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
                                                        {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                                                        {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                                                        {"HKEY_USERS", HKEY_USERS}};
  std::size_t start = 0;
  while (start < text.size() && keys.size() < 32 && values.size() < 64) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 2 && line.front() == '[') {
      const std::string inside =
          line.substr(1, line.find(']') == std::string::npos ? std::string::npos : line.find(']') - 1);
      const std::size_t slash = inside.find('\\');
      for (const auto& [name, root] : kRoots)
        if (inside.compare(0, slash, name) == 0)
          keys.insert({root, platform::FromUtf8(slash == std::string::npos ? "" : inside.substr(slash + 1))});
    } else if (const std::size_t equals = line.find('='); equals != std::string::npos) {
      std::string name = line.substr(0, equals);
      if (name.size() >= 2 && name.front() == '"') name = name.substr(1, name.size() - 2);
      values.insert(platform::FromUtf8(name == "@" ? "" : name));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("LV_REGISTRY_FILE", RegistryFile().c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text = fuzz::Bytes(data, size);
  if (!fuzz::WriteFile(RegistryFile(), text)) return 0;
  std::set<std::pair<LONG, std::u16string>> keys = {{HKEY_LOCAL_MACHINE, u"Software\\Corvanta\\Lumivane"},
                                                    {HKEY_CURRENT_USER, u""}};
  std::set<std::u16string> values = {u"", u"InstallPath"};
  NamesOf(text, keys, values);

  for (const auto& [root, path] : keys) {
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) != platform::ERROR_SUCCESS) continue;
    FUZZ_CHECK(key != nullptr);
    for (const std::u16string& name : values) {
      DWORD type = 0;
      DWORD needed = 0;
      if (platform::RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &needed) != platform::ERROR_SUCCESS)
        continue;
      FUZZ_CHECK(type == platform::REG_SZ || type == platform::REG_BINARY);
      FUZZ_CHECK(needed <= 2 * (size + 1));  // never more than the file as UTF-16 with a NUL
      std::vector<BYTE> exact(needed + 1, 0xEE);
      DWORD got = needed;
      FUZZ_CHECK(platform::RegQueryValueExW(key, name.c_str(), nullptr, nullptr, exact.data(), &got) ==
                 platform::ERROR_SUCCESS);
      FUZZ_CHECK(got == needed && exact[needed] == 0xEE);
      if (needed > 0) {
        std::vector<BYTE> small(needed, 0xEE);
        DWORD less = needed - 1;
        FUZZ_CHECK(platform::RegQueryValueExW(key, name.c_str(), nullptr, nullptr, small.data(), &less) ==
                   platform::ERROR_MORE_DATA);
        FUZZ_CHECK(less == needed);
        for (BYTE b : small) FUZZ_CHECK(b == 0xEE);  // nothing copied
      }
    }
    FUZZ_CHECK(platform::RegCloseKey(key) == platform::ERROR_SUCCESS);
  }
  return 0;
}
