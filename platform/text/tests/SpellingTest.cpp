// Spelling over hunspell with the tiny dictionary of the test data, checked against
// hunspell's own command line for the same text and dictionary.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/base/Utf.h"
#include "platform/text/Spelling.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

using namespace platform;

namespace {

// Each TEST_F builds a new fixture, so the lists, options and ignored words one test gives the
// engine don't reach the next. The ASSERT in SetUp keeps a test body from running when the
// dictionary fails to load.
class SpellingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.LoadDictionaryFiles(lvtest::DataFile("tiny.aff"), lvtest::DataFile("tiny.dic")));
  }
  // Splits on whitespace and returns the rejected words as their original UTF-8 bytes, in text
  // order with repeats kept, so the result compares directly with hunspell's listing.
  std::vector<std::string> Flagged(const std::string& text) {
    std::vector<std::string> flagged;
    std::istringstream words(text);
    for (std::string word; words >> word;)
      if (!engine.WordAcceptable(FromUtf8(word))) flagged.push_back(word);
    return flagged;
  }
  SpellingEngine engine;
};

}  // namespace

TEST_F(SpellingTest, FlagsExactlyTheWordsHunspellLists) {
  const std::string text = "kaizen teams waste wastes charter chartr café cafe muda streams valu plan";
  const std::string file = lvtest::FreshPath("spelling-text.txt");
  lvtest::WriteAll(file, text + "\n");
  // The path has no extension because hunspell's -d takes the base name and finds the .aff and
  // .dic itself.
  const std::string dictionary = lvtest::DataFile("tiny");
  std::istringstream listed(
      lvtest::RunTool("hunspell -i utf-8 -l -d " + lvtest::ShellQuoted(dictionary) + " " + lvtest::ShellQuoted(file)));
  std::vector<std::string> reference;
  for (std::string word; listed >> word;) reference.push_back(word);
  EXPECT_EQ(Flagged(text), reference);
  // Pins the reference too: without it, two empty lists would agree and the test would pass having
  // checked nothing.
  EXPECT_EQ(reference, (std::vector<std::string>{"wastes", "chartr", "cafe", "valu"}));
}

TEST_F(SpellingTest, SuggestionsWordListsAndOneOccurrence) {
  const std::vector<std::u16string> suggestions = engine.Suggestions(u"chartr");
  ASSERT_FALSE(suggestions.empty());
  EXPECT_EQ(suggestions.front(), u"charter");
  // One character over kMaxWordLength is enough to get no suggestions.
  EXPECT_TRUE(engine.Suggestions(std::u16string(kMaxWordLength + 1, u'a')).empty());
  const std::string list = lvtest::FreshPath("user.adu");
  lvtest::WriteAll(list, FormatWordList({u"gemba", u"Ishikawa"}));
  EXPECT_TRUE(engine.AddWordList(list));
  EXPECT_TRUE(engine.AddWordList(lvtest::FreshPath("project.adu"))) << "a missing list adds nothing";
  EXPECT_TRUE(engine.WordAcceptable(u"gemba"));
  EXPECT_FALSE(engine.WordAcceptable(u"jidoka"));
  engine.IgnoreOccurrence(u"jidoka");
  // The check itself uses up the ignored occurrence, so the order and number of these calls
  // matter: the first passes, the second is rejected again.
  EXPECT_TRUE(engine.WordAcceptable(u"jidoka"));
  EXPECT_FALSE(engine.WordAcceptable(u"jidoka")) << "only one occurrence passes";
  engine.ClearWordLists();
  EXPECT_FALSE(engine.WordAcceptable(u"gemba"));
}

TEST_F(SpellingTest, IgnoreOptionsFilterBeforeTheDictionary) {
  struct Case {
    unsigned option;
    const char16_t* word;
  };
  const Case cases[] = {
      {siUppercase, u"ISO"},       {siNumbers, u"Q3plan"},     {siAddresses, u"team@example.org"},
      {siAddresses, u"www.kaizn"}, {siQuotes, u"\u201Cmudaa"}, {siAbbreviations, u"approx."},
      {siDualCapitals, u"THe"},
  };
  // Each word must first fail with no options set, which proves that the option, not the
  // dictionary, lets it through afterwards.
  for (const Case& c : cases) {
    engine.SetIgnoreOptions(0);
    EXPECT_FALSE(engine.WordAcceptable(c.word)) << ToUtf8(c.word);
    engine.SetIgnoreOptions(c.option);
    EXPECT_TRUE(engine.WordAcceptable(c.word)) << ToUtf8(c.word);
  }
  // One capital at the start is not an uppercase word, so the misspelling is still flagged.
  engine.SetIgnoreOptions(siUppercase);
  EXPECT_FALSE(engine.WordAcceptable(u"Mudaa"));
}

TEST(SpellingWordList, ReadsOneWordALineAndSkipsWhatIsNoWord) {
  // Six lines give three words: the byte order mark and the CR are stripped, while the blank line,
  // the line with the invalid byte FF and the overlong one are dropped. The last word needs no
  // line end.
  const std::string content =
      "\xEF\xBB\xBFgemba\r\n\nkaizen\nbad\xFF\n" + std::string(kMaxWordLength + 1, 'x') + "\ncaf\xC3\xA9";
  EXPECT_EQ(ParseWordList(content), (std::vector<std::u16string>{u"gemba", u"kaizen", u"café"}));
  EXPECT_EQ(ParseWordList(FormatWordList({u"a", u"b"})), (std::vector<std::u16string>{u"a", u"b"}));
  // Repeated line-end and mark characters go too, so what is written reads back the same.
  for (const char* content : {"word\r\r\n", "\xEF\xBB\xBF\xEF\xBB\xBFword\n", "word\r\r\r"}) {
    const std::vector<std::u16string> words = ParseWordList(content);
    EXPECT_EQ(words, std::vector<std::u16string>{u"word"}) << content;
    EXPECT_EQ(ParseWordList(FormatWordList(words)), words);
  }
  EXPECT_EQ(HunspellDictionaryOf(u"american.adm"), "en_US");
  EXPECT_EQ(HunspellDictionaryOf(u"klingon.adm"), "");
  // A hunspell name passes as itself; nothing that could leave the dictionary folder does.
  EXPECT_EQ(HunspellDictionaryOf(u"en_US"), "en_US");
  EXPECT_EQ(HunspellDictionaryOf(u"../en_US"), "");
  EXPECT_EQ(HunspellDictionaryOf(u""), "");
}

TEST(SpellingSystemDictionary, TheInstalledDictionariesAreListedByName) {
  // This test and the next need hunspell's en_US dictionary installed on the machine.
  const std::vector<std::string> names = InstalledDictionaries();
  EXPECT_NE(std::find(names.begin(), names.end(), "en_US"), names.end());
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  SpellingEngine engine;
  EXPECT_TRUE(engine.LoadMainDictionary(u"en_US"));
}

TEST(SpellingSystemDictionary, TheDefaultSettingLoadsTheAmericanDictionary) {
  SpellingEngine engine;
  ASSERT_TRUE(engine.LoadMainDictionary(u"american.adm"));
  EXPECT_TRUE(engine.WordAcceptable(u"improvement"));
  EXPECT_FALSE(engine.WordAcceptable(u"improvment"));
  // A name that maps to no dictionary fails to load, yet the engine still has a main dictionary
  // afterwards.
  EXPECT_FALSE(engine.LoadMainDictionary(u"klingon.adm"));
  EXPECT_TRUE(engine.HasMainDictionary());
}
