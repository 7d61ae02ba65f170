/*
 * Looks words up in custom lists and one hunspell dictionary, and finds dictionary files under the
 * system folder. A setting name goes through HunspellDictionaryOf, which yields a plain file name
 * or nothing, and both loading and the listing of installed dictionaries rely on that one check.
 * The engine's lookup state sits in Impl, which loading and the word list calls fill and
 * WordAcceptable reads. WordAcceptable also uses up the passes granted by IgnoreOccurrence, so
 * asking twice about the same word can give two answers.
 */
#include "platform/text/Spelling.h"

#include <dirent.h>

#include <algorithm>
#include <hunspell.hxx>
#include <set>

#include "platform/base/Ascii.h"
#include "platform/base/CodePage.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"

namespace platform {

namespace {

// The closing slash matters: names are appended to this directly.
constexpr char kSystemDictionaries[] = "/usr/share/hunspell/";

// The dictionaries a setting may name, and the hunspell dictionary behind each.
struct DictionaryName {
  std::u16string_view setting;
  const char* hunspell;
};
constexpr DictionaryName kDictionaries[] = {
    {u"american.adm", "en_US"},   {u"british.adm", "en_GB"}, {u"canadian.adm", "en_CA"},
    {u"australian.adm", "en_AU"}, {u"german.adm", "de_DE"},  {u"french.adm", "fr_FR"},
    {u"spanish.adm", "es_ES"},    {u"dutch.adm", "nl_NL"},   {u"italian.adm", "it_IT"},
};

bool FileExists(const std::string& path) { return ModificationTimeNs(path) >= 0; }

bool IsLetter(char16_t c) { return IsAsciiLetter(c) || c >= 0xC0; }
bool IsUpper(char16_t c) { return IsAsciiUpper(c); }
bool IsLower(char16_t c) { return IsAsciiLower(c) || (c >= 0xDF && c <= 0xFF); }
bool IsQuote(char16_t c) { return c == u'"' || c == u'\'' || c == 0x2018 || c == 0x2019 || c == 0x201C || c == 0x201D; }

}  // namespace

std::vector<std::u16string> ParseWordList(std::string_view content) {
  std::vector<std::u16string> words;
  if (content.size() > kMaxWordListBytes) content = content.substr(0, kMaxWordListBytes);
  while (!content.empty()) {
    // The last line may lack a line feed; find then gives npos and the minimum turns it into the
    // size. For "ab\ncd" the first round takes 2 characters and removes 3, the second takes 2 and
    // removes 2, which ends the loop.
    const std::size_t end = std::min(content.find('\n'), content.size());
    std::string_view line = content.substr(0, end);
    content.remove_prefix(std::min(end + 1, content.size()));
    // Every carriage return at the end and every byte order mark at the start go, so that a
    // word written and read again comes back as it was.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (line.size() >= 3 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    if (line.empty() || !IsValidUtf8(line)) continue;
    std::u16string word = FromUtf8(line);
    // The length is counted after conversion, in UTF-16 units rather than bytes, so a character
    // outside the basic plane counts as two.
    if (word.size() <= kMaxWordLength) words.push_back(std::move(word));
  }
  return words;
}

std::string FormatWordList(const std::vector<std::u16string>& words) {
  std::string out;
  for (const std::u16string& word : words) out += ToUtf8(word) + "\n";
  return out;
}

std::string HunspellDictionaryOf(std::u16string_view settingName) {
  for (const DictionaryName& name : kDictionaries)
    if (name.setting == settingName) return name.hunspell;
  // Only names missing from the table get here. Dots and slashes are refused, so the result stays
  // a single file name within the system folder, and an unlisted "x.adm" gives an empty string.
  const bool plain = !settingName.empty() && settingName.size() <= kMaxDictionaryNameLength &&
                     std::all_of(settingName.begin(), settingName.end(), [](char16_t c) {
                       return IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'_' || c == u'-';
                     });
  return plain ? ToUtf8(settingName) : std::string();
}

std::vector<std::string> InstalledDictionaries() {
  std::vector<std::string> names;
  DIR* folder = ::opendir(kSystemDictionaries);
  if (!folder) return names;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string file = entry->d_name;
    if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".dic") != 0) continue;
    const std::string name = file.substr(0, file.size() - 4);
    // The name must map to itself, so that a listed name can later be given to LoadMainDictionary
    // and reach these same files.
    if (HunspellDictionaryOf(FromUtf8(name)) == name && FileExists(kSystemDictionaries + name + ".aff"))
      names.push_back(name);
  }
  ::closedir(folder);
  // readdir promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

struct SpellingEngine::Impl {
  std::unique_ptr<Hunspell> hunspell;
  std::set<std::u16string> listed;
  // A multiset, since each IgnoreOccurrence call is worth one pass: two calls for a word let it
  // through twice.
  std::multiset<std::u16string> passOnce;
};

SpellingEngine::SpellingEngine() : m_impl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
SpellingEngine::~SpellingEngine() = default;

bool SpellingEngine::LoadMainDictionary(std::u16string_view settingName) {
  const std::string name = HunspellDictionaryOf(settingName);
  if (name.empty()) return false;
  const std::string base = std::string(kSystemDictionaries) + name;
  return LoadDictionaryFiles(base + ".aff", base + ".dic");
}

bool SpellingEngine::LoadDictionaryFiles(const std::string& affixPath, const std::string& dictionaryPath) {
  // Both files are checked before the old dictionary is replaced, so a failed call leaves it in
  // use.
  if (!FileExists(affixPath) || !FileExists(dictionaryPath)) return false;
  m_impl->hunspell = std::make_unique<Hunspell>(affixPath.c_str(), dictionaryPath.c_str());
  return true;
}

bool SpellingEngine::HasMainDictionary() const { return m_impl->hunspell != nullptr; }

bool SpellingEngine::AddWordList(const std::string& path) {
  std::string content;
  const FileRead read = ReadFileCapped(path, kMaxWordListBytes, content);
  if (read == FileRead::kMissing) return true;
  if (read != FileRead::kRead) return false;
  for (std::u16string& word : ParseWordList(content)) m_impl->listed.insert(std::move(word));
  return true;
}

void SpellingEngine::AddWord(std::u16string_view word) {
  if (!word.empty() && word.size() <= kMaxWordLength) m_impl->listed.insert(std::u16string(word));
}

// Passes still pending from IgnoreOccurrence and the main dictionary stay.
void SpellingEngine::ClearWordLists() { m_impl->listed.clear(); }

void SpellingEngine::IgnoreOccurrence(std::u16string_view word) { m_impl->passOnce.insert(std::u16string(word)); }

// The word must not be empty, as front() and back() are read; WordAcceptable returns earlier for
// an empty one.
bool SpellingEngine::IgnoredByOptions(std::u16string_view word) const {
  const auto any = [&](auto test) { return std::any_of(word.begin(), word.end(), test); };
  if ((m_ignore & siNumbers) && any([](char16_t c) { return IsAsciiDigit(c); })) return true;
  if ((m_ignore & siAddresses) && (word.find(u'@') != word.npos || word.find(u"://") != word.npos ||
                                   word.find(u'/') != word.npos || word.substr(0, 4) == u"www."))
    return true;
  if ((m_ignore & siQuotes) && IsQuote(word.front())) return true;
  if ((m_ignore & siAbbreviations) && word.back() == u'.') return true;
  const bool hasLetter = any(IsLetter);
  // Without the letter test a word such as "--" would count as capitals, having no lower case in
  // it.
  if ((m_ignore & siUppercase) && hasLetter && !any(IsLower)) return true;
  // "THe" matches; "THE" does not, because its third letter is a capital, nor does "TV", which has
  // nothing after the two capitals.
  if ((m_ignore & siDualCapitals) && word.size() > 2 && IsUpper(word[0]) && IsUpper(word[1]) &&
      std::all_of(word.begin() + 2, word.end(), [](char16_t c) { return !IsUpper(c); }))
    return true;
  return false;
}

bool SpellingEngine::WordAcceptable(std::u16string_view word) {
  if (word.empty()) return true;
  if (word.size() > kMaxWordLength) return false;
  // Asked before the single passes, so a word an option covers does not use one up.
  if (IgnoredByOptions(word)) return true;
  if (auto once = m_impl->passOnce.find(std::u16string(word)); once != m_impl->passOnce.end()) {
    // Erasing by iterator removes one entry; erasing by value would drop every pass left for the
    // word.
    m_impl->passOnce.erase(once);
    return true;
  }
  // The match is exact, case included: a listed "Paris" does not admit "paris".
  if (m_impl->listed.count(std::u16string(word))) return true;
  return m_impl->hunspell && m_impl->hunspell->spell(ToUtf8(word));
}

// Suggestions come from the main dictionary alone; words of the custom lists are not offered.
std::vector<std::u16string> SpellingEngine::Suggestions(std::u16string_view word) const {
  std::vector<std::u16string> out;
  if (!m_impl->hunspell || word.empty() || word.size() > kMaxWordLength) return out;
  for (const std::string& s : m_impl->hunspell->suggest(ToUtf8(word))) {
    if (out.size() == kMaxSuggestions) break;
    out.push_back(FromUtf8(s));
  }
  return out;
}

}  // namespace platform
