// The settings store over crafted settings files: each input is a file that the store
// reads, looks paths up in, writes to and deletes from, in and out of an update. The
// store must neither crash nor lose the root it relies on, and a file that it read as
// damaged must be set aside, byte for byte, before it is replaced. What it writes is UTF-8
// that the next session reads as sound.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzSupport.h"
#include "platform/base/CodePage.h"
#include "platform/base/Utf.h"
#include "servicehub/RegistryStore.h"

namespace {

class CFuzzStore : public CRegistryService {
 public:
  int AddRef() override { return 1; }
  int Release() override { return 1; }
};

std::string Aside(const std::string& path, int copy) {
  return path + ".damaged" + (copy == 1 ? "" : "." + std::to_string(copy));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = fuzz::ScratchFolder() + "settings.xml";
  const std::string file = fuzz::Bytes(data, size);
  if (!fuzz::WriteFile(path, file)) return 0;
  for (int copy = 1; copy <= kMaxDamagedCopies; ++copy) std::remove(Aside(path, copy).c_str());
  const std::u16string widePath = platform::FromUtf8(path);

  CFuzzStore store;
  store.OpenSettings(widePath.c_str());
  // Reads of the paths a hand-edited file is likely to hold, then of its own names.
  for (const char16_t* key : {u"\\General", u"\\General\\Save", u"\\User", u"\\", u"K"}) {
    const std::u16string keys = store.GetKeyNames(key);
    store.GetItemNames(key);
    store.GetString(key, u"Name", u"");
    store.GetNumeric(key, u"AutoSaveTime", 10);
    store.GetBool(key, u"Backup", false);
    const std::size_t comma = keys.find(u',');
    const std::u16string first = keys.substr(0, comma);
    if (!first.empty()) store.KeyExists((std::u16string(key) + u"\\" + first).c_str());
  }
  store.BeginUpdate();
  store.SetString(u"\\General\\Save", u"Backup", u"1");
  store.DeleteKey(u"\\User");
  store.EndUpdate();
  FUZZ_CHECK(std::u16string(store.GetString(u"\\General\\Save", u"Backup", u"")) == u"1");
  store.SetNumeric(u"\\General", u"it's \"x\"", 2.5);
  FUZZ_CHECK(store.GetNumeric(u"\\General", u"it's \"x\"", 0) == 2.5);
  std::ifstream aside(Aside(path, 1), std::ios::binary);
  if (aside) FUZZ_CHECK(std::string(std::istreambuf_iterator<char>(aside), {}) == file);
  // What the store wrote is UTF-8 and sound: the next session sets nothing aside.
  std::ifstream written(path, std::ios::binary);
  FUZZ_CHECK(platform::IsValidUtf8(std::string(std::istreambuf_iterator<char>(written), {})));
  CFuzzStore next;
  next.OpenSettings(widePath.c_str());
  FUZZ_CHECK(next.SetString(u"\\General", u"Next", u"1"));
  FUZZ_CHECK(!std::ifstream(Aside(path, 2)));
  return 0;
}
