#pragma once
// Spelling over hunspell: one main dictionary, chosen by the name the settings keep
// ("american.adm") through one table of hunspell dictionaries, or given by its files; any
// number of custom word lists (UTF-8, one word a line, as "user.adu" and "project.adu" are
// written); whether a word is acceptable, suggestions, passing one occurrence of a word, and
// the ignore options as filters applied before the dictionaries are asked.
//
// Word lists are outside input: a list file is read up to kMaxWordListBytes, a line longer
// than kMaxWordLength characters is no word, and bytes that are no UTF-8 are skipped with
// their line. Words longer than kMaxWordLength are never looked up (they are not acceptable
// and have no suggestions). Not thread-safe: one engine per thread.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::size_t kMaxWordListBytes = std::size_t(8) << 20;
inline constexpr std::size_t kMaxWordLength = 256;
inline constexpr std::size_t kMaxSuggestions = 20;

// The ignore options (bits of SetIgnoreOptions).
enum ESpellIgnore : unsigned {
  siUppercase = 1,       // words in capitals only
  siNumbers = 2,         // words with a digit
  siAddresses = 4,       // web and mail addresses, paths
  siQuotes = 8,          // words in quotation marks
  siAbbreviations = 16,  // words ending in a full stop
  siDualCapitals = 32,   // words beginning with two capitals, then lower case ("THe")
};

// The words of a list file's content, in order, duplicates kept.
std::vector<std::u16string> ParseWordList(std::string_view content);
// One word a line, UTF-8, each line ended by a line feed.
std::string FormatWordList(const std::vector<std::u16string>& words);

// The hunspell dictionary ("en_US") a setting names: a name of the table ("american.adm"),
// or a hunspell name itself (ASCII letters, digits, "_" and "-", at most
// kMaxDictionaryNameLength); empty for any other name.
inline constexpr std::size_t kMaxDictionaryNameLength = 64;
std::string HunspellDictionaryOf(std::u16string_view settingName);
// The hunspell dictionaries installed in the system folder, by name ("en_US"): every
// ".dic" file with its ".aff" beside it whose name HunspellDictionaryOf passes, sorted.
std::vector<std::string> InstalledDictionaries();

class SpellingEngine {
 public:
  SpellingEngine();
  ~SpellingEngine();
  SpellingEngine(const SpellingEngine&) = delete;
  SpellingEngine& operator=(const SpellingEngine&) = delete;

  // The dictionary the setting names, from the system's hunspell folder. False when the
  // name is unknown or its files are missing; the previous dictionary then stays.
  bool LoadMainDictionary(std::u16string_view settingName);
  // The dictionary of these files ("x.aff", "x.dic").
  bool LoadDictionaryFiles(const std::string& affixPath, const std::string& dictionaryPath);
  bool HasMainDictionary() const;

  // Adds the words of a list file; false when it cannot be read (a missing file adds nothing).
  bool AddWordList(const std::string& path);
  void AddWord(std::u16string_view word);
  void ClearWordLists();

  void SetIgnoreOptions(unsigned options) { m_ignore = options; }
  unsigned IgnoreOptions() const { return m_ignore; }

  // A word passes when an ignore option covers it, it was passed once, it is in a word list,
  // or the main dictionary knows it. Without a main dictionary only the lists and options count.
  bool WordAcceptable(std::u16string_view word);
  // Lets the next check of exactly this word pass, once.
  void IgnoreOccurrence(std::u16string_view word);
  // At most kMaxSuggestions, best first.
  std::vector<std::u16string> Suggestions(std::u16string_view word) const;

 private:
  bool IgnoredByOptions(std::u16string_view word) const;
  struct Impl;
  std::unique_ptr<Impl> m_impl;
  unsigned m_ignore = 0;
};

}  // namespace platform
