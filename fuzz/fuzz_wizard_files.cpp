// The wizard viewer's files: the list of wizards, which names pages by "id" and "source",
// and a wizard's settings file, which page scripts write and another program may have
// changed. A wizard's names are always safe names (no "/", never "." or ".."); a setting
// written is read back as it was written, and a refused key or value changes nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "lv/dialogs/WizardFiles.h"
#include "platform/base/Utf.h"

namespace {

void CheckName(const std::u16string& name) {
  FUZZ_CHECK(!name.empty() && name.size() <= kMaxWizardNameChars);
  FUZZ_CHECK(name.find(u'/') == std::u16string::npos && name.find(u'\\') == std::u16string::npos);
  FUZZ_CHECK(name != u"." && name != u"..");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (int number = 1; number <= 3; ++number)
    if (const std::optional<WizardEntry> entry = ParseWizardEntry(bytes, number)) {
      CheckName(entry->id);
      CheckName(entry->source);
    }
  // The first line names a key and a value ("key=value"); the rest is the settings file.
  const std::size_t line = std::min(bytes.find('\n'), bytes.size());
  const std::string_view head = bytes.substr(0, line), file = bytes.substr(std::min(line + 1, bytes.size()));
  const std::size_t equals = std::min(head.find('='), head.size());
  const std::u16string key = platform::FromUtf8(head.substr(0, equals));
  const std::u16string value = platform::FromUtf8(head.substr(std::min(equals + 1, head.size())));
  const std::u16string before = FindWizardSetting(file, key);
  FUZZ_CHECK(before.size() <= kMaxWizardValueChars);
  const std::optional<std::string> written = WithWizardSetting(file, key, value);
  FUZZ_CHECK(written.has_value() ==
             (IsWizardSettingKey(key) && IsWizardSettingValue(value) && file.size() <= kMaxWizardSettingsBytes));
  if (!IsWizardSettingKey(key)) FUZZ_CHECK(before.empty());
  // Blanks around a value are not kept, and a value cut at the bound reads shorter.
  const bool plain = !value.empty() && value.front() != u' ' && value.back() != u' ' && value.front() != u'\t' &&
                     value.back() != u'\t' && value.size() <= kMaxWizardValueChars;
  if (written && plain && written->size() <= kMaxWizardSettingsBytes)
    FUZZ_CHECK(FindWizardSetting(*written, key) == value);
  return 0;
}
