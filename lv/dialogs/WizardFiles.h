#pragma once
// The files of the wizard viewer: the list of wizards ("wizards.xml" in the locale's
// "Wizards/" folder), the page a wizard names there, and each wizard's own settings file.
//
// Both files are outside input. The list is read up to kMaxWizardListBytes; a wizard's
// "id" and "source" become file names only as safe names (SafeWizardName), and a page whose
// real path leaves the "Wizards/" folder opens nothing. The settings live in the user's
// configuration folder, "Wizards/<id>/settings.ini" (the installed folder is read-only and
// shared), in the section "Settings": a key holding CR, LF, "=", "[" or "]", or a value
// holding CR or LF, writes nothing and reads "". The file is read up to
// kMaxWizardSettingsBytes and a value up to kMaxWizardValueChars characters. User-interface
// thread only.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t kMaxWizardListBytes = std::size_t(1) << 20;
inline constexpr std::size_t kMaxWizardSettingsBytes = std::size_t(256) << 10;
inline constexpr std::size_t kMaxWizardValueChars = 4096;
inline constexpr std::size_t kMaxWizardNameChars = 128;

// The name with every character but ASCII letters, digits, "-", "_", "." and blanks
// removed, cut to kMaxWizardNameChars; empty when nothing but dots remains.
std::u16string SafeWizardName(std::u16string_view name);

// The wizard of the list text by its 1-based number ("/Wizards/Wizard[n]"): its id and
// source as safe names; none when the entry is missing or either name is empty.
struct WizardEntry {
  std::u16string id, source;
};
std::optional<WizardEntry> ParseWizardEntry(std::string_view listXml, int number);

// The page of wizard `number` of the list in `wizardsFolder` (ending with "/"): the folder,
// the id, "/" and the source; empty when the list or the page is missing or the page's
// real path lies outside the folder. `id` receives the wizard's id.
std::u16string WizardPagePath(const std::u16string& wizardsFolder, int number, std::u16string* id = nullptr);

// The settings file of the wizard: "Wizards/<id>/settings.ini" in the user's
// configuration folder (made when written); empty for an id without a safe name.
std::u16string WizardSettingsPath(const std::u16string& id);

bool IsWizardSettingKey(std::u16string_view key);
bool IsWizardSettingValue(std::u16string_view value);
// The value of the key (ASCII case ignored) in the section "Settings" of the file's text;
// "" when absent or the key is refused.
std::u16string FindWizardSetting(std::string_view content, std::u16string_view key);
// The file's text with the key set to the value in the section "Settings" (made when
// missing); none when the key or the value is refused.
std::optional<std::string> WithWizardSetting(std::string_view content, std::u16string_view key,
                                             std::u16string_view value);
