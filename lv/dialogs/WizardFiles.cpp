/*
 * Picks a wizard's page out of the list, names its settings file, and looks up or changes one
 * setting in a text. WizardPagePath reads the list, has ParseWizardEntry choose the entry and then
 * checks the resulting path on disk. FindWizardSetting and WithWizardSetting both split the text
 * with Lines and locate the key with Find, so reading and writing agree on the line that holds a
 * setting. These two work on text alone: the caller supplies the file's content and gets the value
 * or the changed content back. No state is kept between calls.
 */
#include "lv/dialogs/WizardFiles.h"

#include <libxml/tree.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "groundwork/XmlUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/Folders.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"

namespace {

constexpr std::string_view kSection = "Settings";
constexpr int kAppDataFolder = 26;

struct Line {
  // A view into the content given to Lines, which must outlive the line.
  std::string_view text;
  std::size_t begin, end;  // the line's bytes without its line break
};

// Splits at LF and leaves out a CR just before it: "a", CR, LF, "b" gives the byte ranges 0 to 1
// and 3 to 4. A final line break opens no further empty line. The offsets let WithWizardSetting
// edit the text in place and keep its other bytes.
std::vector<Line> Lines(std::string_view content) {
  std::vector<Line> lines;
  for (std::size_t at = 0; at < content.size();) {
    std::size_t end = content.find('\n', at);
    if (end == std::string_view::npos) end = content.size();
    // The test end > at keeps an empty line from looking at a byte before its own start.
    std::size_t stop = end > at && content[end - 1] == '\r' ? end - 1 : end;
    lines.push_back({content.substr(at, stop - at), at, stop});
    at = end + 1;
  }
  return lines;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The section a header line opens, or none for another line.
std::optional<std::string_view> SectionOf(std::string_view line) {
  line = Trimmed(line);
  // The length is tested first because front and back need a non-empty text.
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return Trimmed(line.substr(1, line.size() - 2));
}

// The index of the key's line in the section and the index after the section's last line;
// npos when absent.
struct Place {
  std::size_t keyLine = std::string_view::npos, sectionEnd = std::string_view::npos;
};
// Only the first matching section counts, since the next header of any name ends the search.
// Within it the first line with the key wins, but the loop runs on to find where the section ends.
Place Find(const std::vector<Line>& lines, std::string_view key) {
  key = Trimmed(key);
  Place place;
  bool inside = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (auto section = SectionOf(lines[i].text)) {
      if (inside) return place;
      inside = platform::EqualsNoCaseAscii(*section, kSection);
      if (inside) place.sectionEnd = i + 1;
      continue;
    }
    if (!inside) continue;
    // Blank lines and comments count as part of the section, so a new key lands after them.
    place.sectionEnd = i + 1;
    const std::size_t equals = lines[i].text.find('=');
    if (place.keyLine == std::string_view::npos && equals != std::string_view::npos &&
        platform::EqualsNoCaseAscii(Trimmed(lines[i].text.substr(0, equals)), key))
      place.keyLine = i;
  }
  return place;
}

bool Holds(std::u16string_view text, std::u16string_view characters) {
  return text.find_first_of(characters) != std::u16string_view::npos;
}

}  // namespace

// The length limit counts the characters kept, not those read. Separators vanish, so "../x"
// becomes "..x", and a name of dots and blanks alone gives an empty one, which rules out "." and
// ".." as folder names.
std::u16string SafeWizardName(std::u16string_view name) {
  std::u16string safe;
  for (char16_t c : name)
    if (safe.size() < kMaxWizardNameChars && c < 0x80 &&
        (platform::IsAsciiLetter(c) || platform::IsAsciiDigit(c) || c == u'-' || c == u'_' || c == u'.' || c == u' '))
      safe += c;
  if (safe.find_first_not_of(u". ") == std::u16string::npos) return {};
  return safe;
}

std::optional<WizardEntry> ParseWizardEntry(std::string_view listXml, int number) {
  // The size limit also keeps the length within the int that ParseXML takes.
  if (number < 1 || listXml.size() > kMaxWizardListBytes) return std::nullopt;
  const groundwork::XmlDocHandle doc(ParseXML(listXml.data(), static_cast<int>(listXml.size())));
  _xmlNode* root = doc ? GetXMLRoot(doc.get()) : nullptr;
  if (!root || GetNodeName(root) != "Wizards") return std::nullopt;
  int seen = 0;
  for (xmlNode* child = root->children; child; child = child->next) {
    // The counter moves only for "Wizard" elements because it stands last in the condition; text
    // nodes and other elements do not shift the numbers.
    if (child->type != XML_ELEMENT_NODE || GetNodeName(child) != "Wizard" || ++seen != number) continue;
    WizardEntry entry{SafeWizardName(platform::FromUtf8(GetNodeAttrib(child, "id"))),
                      SafeWizardName(platform::FromUtf8(GetNodeAttrib(child, "source")))};
    if (entry.id.empty() || entry.source.empty()) return std::nullopt;
    return entry;
  }
  return std::nullopt;
}

std::u16string WizardPagePath(const std::u16string& wizardsFolder, int number, std::u16string* id) {
  const std::string folder = platform::ToUtf8(wizardsFolder);
  std::string list;
  if (platform::ReadFileCapped(folder + "wizards.xml", kMaxWizardListBytes, list) != platform::FileRead::kRead)
    return {};
  const std::optional<WizardEntry> entry = ParseWizardEntry(list, number);
  if (!entry) return {};
  const std::string page = folder + platform::ToUtf8(entry->id) + "/" + platform::ToUtf8(entry->source);
  char realFolder[PATH_MAX], realPage[PATH_MAX];
  // realpath resolves links and ".." and fails for a path that does not exist, so a missing page
  // ends here.
  if (!::realpath(folder.c_str(), realFolder) || !::realpath(page.c_str(), realPage)) return {};
  // The closing "/" matters: without it a sibling such as "/w/Wizards2" would pass as lying inside
  // "/w/Wizards".
  const std::string inside = std::string(realFolder) + "/";
  if (std::string_view(realPage).substr(0, inside.size()) != inside) return {};
  if (id) *id = entry->id;
  return platform::FromUtf8(page);
}

std::u16string WizardSettingsPath(const std::u16string& id) {
  const std::u16string safe = SafeWizardName(id);
  const std::string root = platform::SpecialFolder(kAppDataFolder);
  if (safe.empty() || root.empty()) return {};
  return platform::FromUtf8(root) + u"Corvanta/Lumivane/Wizards/" + safe + u"/settings.ini";
}

bool IsWizardSettingKey(std::u16string_view key) { return !key.empty() && !Holds(key, u"\r\n=[]"); }
// A value may hold "=" because the reader splits at the first one: "a=b=c" reads as "b=c" for the
// key "a".
bool IsWizardSettingValue(std::u16string_view value) { return !Holds(value, u"\r\n"); }

std::u16string FindWizardSetting(std::string_view content, std::u16string_view key) {
  if (!IsWizardSettingKey(key) || content.size() > kMaxWizardSettingsBytes) return {};
  const std::vector<Line> lines = Lines(content);
  const Place place = Find(lines, platform::ToUtf8(key));
  if (place.keyLine == std::string_view::npos) return {};
  const std::string_view line = lines[place.keyLine].text;
  std::u16string value = platform::FromUtf8(Trimmed(line.substr(line.find('=') + 1)));
  if (value.size() > kMaxWizardValueChars) value.resize(kMaxWizardValueChars);
  return value;
}

std::optional<std::string> WithWizardSetting(std::string_view content, std::u16string_view key,
                                             std::u16string_view value) {
  if (!IsWizardSettingKey(key) || !IsWizardSettingValue(value) || content.size() > kMaxWizardSettingsBytes)
    return std::nullopt;
  const std::string entry = platform::ToUtf8(key) + "=" + platform::ToUtf8(value);
  const std::vector<Line> lines = Lines(content);
  const Place place = Find(lines, platform::ToUtf8(key));
  std::string out(content);
  if (place.keyLine != std::string_view::npos) {
    const Line& line = lines[place.keyLine];
    // The range stops before the line break, so the line keeps its own LF or CR LF.
    return out.replace(line.begin, line.end - line.begin, entry);
  }
  // Added at the very end, so the offsets taken from content still hold for out.
  if (!out.empty() && out.back() != '\n') out += '\n';
  if (place.sectionEnd == std::string_view::npos) return out + "[" + std::string(kSection) + "]\n" + entry + "\n";
  // With "[Settings]", "a=1" and "[Other]" on LF lines, sectionEnd is 2 and the new entry goes in
  // at byte 15, just before "[Other]".
  const std::size_t at = place.sectionEnd < lines.size() ? lines[place.sectionEnd].begin : out.size();
  return out.insert(at, entry + "\n");
}
