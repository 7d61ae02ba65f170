// The help window's word search: the words of a search text, the scores of the two word
// indexes and their order, the result lines, and indexes that are missing or hostile.

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "groundwork/XmlUtil.h"
#include "lv/startpage/HelpSearch.h"
#include "platform/base/Utf.h"
#include "testkit/TestFiles.h"

namespace {

// Wraps the given file elements in the root that the search's XPath starts from. The returned
// handle owns the parsed document, so a test keeps it in scope while it reads hits.
groundwork::XmlDocHandle Index(const std::string& files) {
  const std::string text = "<index>" + files + "</index>";
  return groundwork::XmlDocHandle(ParseXML(text.c_str(), static_cast<int>(text.size())));
}

// Keeps the order of the ranking, so one comparison with a list checks both the values and the
// sorting.
std::vector<std::int64_t> Scores(const std::vector<SHelpHit>& ranked) {
  std::vector<std::int64_t> scores;
  for (const SHelpHit& hit : ranked) scores.push_back(hit.score);
  return scores;
}

TEST(HelpSearch, TheSearchTextSplitsIntoLowerCaseWordsAndQuotedPhrases) {
  struct Case {
    const char16_t* text;
    std::vector<std::u16string> words;
  };
  const Case cases[] = {
      {u"Pareto Chart", {u"pareto", u"chart"}},
      {u"  pareto,,  chart ,", {u"pareto", u"chart"}},
      {u"\"Control Chart\" limits", {u"control chart", u"limits"}},
      {u"\"\"", {}},
      {u"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(HelpSearchWords(c.text), c.words) << platform::ToUtf8(c.text);
  // 200 different words are more than the search accepts; the surplus is dropped and the count
  // stops at the limit.
  std::u16string many;
  for (int i = 0; i < 200; ++i) many += u"w" + platform::FromUtf8(std::to_string(i)) + u" ";
  EXPECT_EQ(HelpSearchWords(many).size(), kMaxSearchWords);
  EXPECT_TRUE(IsPhraseSearch(u"\"a b\""));
  EXPECT_FALSE(IsPhraseSearch(u"\"a b"));
  EXPECT_FALSE(IsPhraseSearch(u""));
}

TEST(HelpSearch, TheXPathQuotesEveryWordSafely) {
  EXPECT_EQ(HelpIndexXPath({}), "");
  // An apostrophe needs no special care inside double quotes.
  EXPECT_EQ(HelpIndexXPath({u"chart", u"o'brien"}), "//index/file/word[@value=\"chart\" or @value=\"o'brien\"]");
  // An XPath 1.0 literal has no escape for its own quote. A word with both kinds of quote is
  // therefore put together by concat from pieces that each hold one kind.
  EXPECT_EQ(HelpIndexXPath({u"a\"b'c"}), "//index/file/word[@value=concat('a\"b',\"'\",'c')]");
}

TEST(HelpSearch, AFurtherMatchingWordTriplesTheSumOfItsPage) {
  auto index = Index(
      "<file title='Charts' src='charts.htm' type='Help'>"
      "<word value='chart' count='2' titlecount='1'/><word value='pareto' count='1' titlecount='0'/></file>"
      "<file title='Pareto' src='pareto.htm' type='Help'><word value='pareto' count='5'/></file>"
      "<file title='Other' src='other.htm' type='Help'><word value='other' count='9'/></file>");
  struct Case {
    const char16_t* search;
    std::vector<std::int64_t> scores;
  };
  // The chart page scores 2 + 25 x 1 = 27 for its first word. With "pareto" it becomes (27 + 1) x
  // 3 = 84, while the other page has a single match and stays at 5.
  const Case cases[] = {
      {u"chart", {27}},
      {u"chart pareto", {84, 5}},  // (27 + 1) x 3
      {u"pareto", {5, 1}},
      {u"nothing", {}},
  };
  for (const Case& c : cases) {
    CHelpScores scores;
    // The return value tells whether the index held a match at all.
    EXPECT_EQ(scores.ScoreIndex(index.get(), HelpSearchWords(c.search)), !c.scores.empty());
    EXPECT_EQ(Scores(scores.Ranked()), c.scores) << platform::ToUtf8(c.search);
  }
}

// A 32-bit score wrapped (undefined) after about twenty matching words and sorted a page
// matched by every word below pages matched by one.
TEST(HelpSearch, ALongSearchSaturatesInsteadOfWrapping) {
  std::string words, search;
  // Each word adds 1000 + 25 x 1000 = 26000 and each further one triples the sum, so the 64-bit
  // range is passed at the 31st match and the score has to stop at the maximum.
  for (int i = 0; i < 60; ++i) {
    words += "<word value='w" + std::to_string(i) + "' count='1000' titlecount='1000'/>";
    search += "w" + std::to_string(i) + " ";
  }
  auto index = Index("<file title='All' src='all.htm' type='Help'>" + words +
                     "</file><file title='One' src='one.htm' type='Help'><word value='w0' count='2147483647' "
                     "titlecount='99999999999'/></file>");
  CHelpScores scores;
  ASSERT_TRUE(scores.ScoreIndex(index.get(), HelpSearchWords(platform::FromUtf8(search))));
  const std::vector<SHelpHit> ranked = scores.Ranked();
  ASSERT_EQ(ranked.size(), 2u);
  EXPECT_EQ(GetNodeAttrib(ranked[0].file, "src"), "all.htm");
  EXPECT_EQ(ranked[0].score, std::numeric_limits<std::int64_t>::max());
  // The title count of 99999999999 is cut to 2147483647 first; the product with 25 then needs 64
  // bits.
  EXPECT_EQ(ranked[1].score, 2147483647LL + 25LL * 2147483647LL) << "counts are read as 32-bit numbers";
}

TEST(HelpSearch, ResultLinesLinkByTypeAndEscapeWhatTheIndexSays) {
  // The parser decodes the title's ampersand, so the line has to escape it again; the quote in the
  // source would otherwise end the href early. The type is compared with its case: "help" gives no
  // line.
  auto index = Index(
      "<file title='Fish &amp; Bone' src='a\"b.htm' type='Help'><word value='x' count='3'/></file>"
      "<file title='Cp' src='cp.htm' type='Glossary'><word value='x' count='2'/></file>"
      "<file title='Odd' src='odd.htm' type='help'><word value='x' count='1'/></file>");
  CHelpScores scores;
  scores.ScoreIndex(index.get(), {u"x"});
  EXPECT_EQ(HelpResultLines(scores.Ranked()),
            u"<LI class=\"line\"><IMG src=\"images/help16.gif\" /><A href=\"clv:showhelp/a&quot;b.htm\">Fish &amp; "
            u"Bone</A></LI>"
            u"<LI class=\"line\"><IMG src=\"images/glossary16.gif\" /><A href=\"clv:showglossary/cp.htm\">Cp</A></LI>");
}

TEST(HelpSearch, MissingIndexesAreListedAndTheOtherIsStillSearched) {
  const std::string folder = lvtest::FreshFolder("help-search");
  const std::u16string main = platform::FromUtf8(folder);
  EXPECT_EQ(RunHelpSearch(u"chart", main), u"<UL><LI>Error loading " + main + u"index.xml.</LI><LI>Error loading " +
                                               main + u"glossary.xml.</LI><LI>No matches found.</LI></UL>");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // next search reads it.
  std::ofstream(folder + "glossary.xml")
      << "<index><file title='Chart' src='chart.htm' type='Glossary'><word value='chart' count='1'/></file></index>";
  // The capital in the search text does not matter, and a hit in the glossary replaces the "No
  // matches found." line while the load error stays.
  EXPECT_EQ(RunHelpSearch(u"Chart", main),
            u"<UL><LI>Error loading " + main +
                u"index.xml.</LI><LI class=\"line\"><IMG src=\"images/glossary16.gif\" /><A "
                u"href=\"clv:showglossary/chart.htm\">Chart</A></LI></UL>");
}

}  // namespace
