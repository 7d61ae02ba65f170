#include <gtest/gtest.h>

#include <boost/regex.hpp>
#include <string>
#include <vector>

#include "groundwork/RegexUtil.h"

TEST(RegexReplace, NarrowFormatsAndLiteralAmpersand) {
  EXPECT_EQ(regex_replace("Save & Close & Exit", "&", "&&"), "Save && Close && Exit");
  EXPECT_EQ(regex_replace("a1b22", "([a-z])(\\d+)", "<$2$1>"), "<1a><22b>");
  EXPECT_EQ(regex_replace("key=value", "(\\w+)=(\\w+)", "$2\\t$1"), "value\tkey");
  EXPECT_EQ(regex_replace("x1 y", "(\\d)|y", "(?1[digit]:[other])"), "x[digit] [other]");
  EXPECT_EQ(regex_replace("no match", "z", "-"), "no match");
}

TEST(RegexReplace, WideWorksOnCodePoints) {
  // Unicode letters are alphanumeric; a character outside the basic plane is one match.
  EXPECT_EQ(regex_replace(u"Größe (m²) 1_a-b", u"[^[:alnum:]_]", u""), u"Größem1_ab");
  EXPECT_EQ(regex_replace(u"a\U0001F600b", u"a.b", u"[$&]"), u"[a\U0001F600b]");
  EXPECT_EQ(regex_replace(u"a \t b\n", u"\\s", u""), u"ab");
  EXPECT_EQ(regex_replace(u"R&D", u"&", u"&&"), u"R&&D");
}

TEST(RegexTokenize, AppendsMatchesAfterExistingTokens) {
  std::vector<std::u16string> tokens{u"old"};
  regex_tokenize(u"one, two,,three", u"[^,]+", tokens);
  EXPECT_EQ(tokens, (std::vector<std::u16string>{u"old", u"one", u" two", u"three"}));

  std::vector<std::u16string> words;
  regex_tokenize(u"Prüfung der Daten-Qualität", words);
  EXPECT_EQ(words, (std::vector<std::u16string>{u"Prüfung", u"der", u"Daten", u"Qualität"}));

  std::vector<std::u16string> refs;
  regex_tokenize(u"{a} and {b}", u"[{].+?[}]", refs);
  EXPECT_EQ(refs, (std::vector<std::u16string>{u"{a}", u"{b}"}));
}

TEST(RegexTokenize, ContinuedSearchStartsAsTextStart) {
  // "^" matches again where the previous match ended.
  std::vector<std::u16string> tokens;
  regex_tokenize(u"abc", u"^.", tokens);
  EXPECT_EQ(tokens, (std::vector<std::u16string>{u"a", u"b", u"c"}));
}

TEST(RegexTokenize, EmptyMatchesStepOneCodePoint) {
  std::vector<std::u16string> tokens;
  regex_tokenize(u"a\U0001F600", u"x*", tokens);
  // Empty matches before 'a', before the emoji (one step over both surrogates) and at the end.
  EXPECT_EQ(tokens, (std::vector<std::u16string>(3, u"")));

  tokens.clear();
  regex_tokenize(u"aab", u"a*", tokens);
  EXPECT_EQ(tokens, (std::vector<std::u16string>{u"aa", u"", u""}));
}

TEST(RegexMatch, WholeTextOnly) {
  EXPECT_FALSE(regex_match(std::string("abc"), std::string("b")));
  EXPECT_TRUE(regex_match(std::string("abc"), std::string("a.c")));
  EXPECT_FALSE(regex_match(std::u16string(u"abc"), std::u16string(u"b")));
  EXPECT_TRUE(regex_match(std::u16string(u"a\U0001F600c"), std::u16string(u"a.c")));
  EXPECT_TRUE(
      regex_match(std::string("getdata( \"/ab/c_d\" )"), std::string("getdata\\(\\s*\"/[a-z_]+/[a-z_]+\"\\s*\\)")));
}

TEST(Regex, InvalidPatternThrowsFromEveryForm) {
  std::vector<std::u16string> tokens{u"kept"};
  EXPECT_THROW(regex_replace("a", "(a", "b"), boost::regex_error);
  EXPECT_THROW(regex_replace(u"a", u"(a", u"b"), boost::regex_error);
  EXPECT_THROW(regex_tokenize(u"a", u"(a", tokens), boost::regex_error);
  EXPECT_THROW(regex_match(std::string("a"), std::string("(a")), boost::regex_error);
  EXPECT_THROW(regex_match(std::u16string(u"a"), std::u16string(u"(a")), boost::regex_error);
  EXPECT_EQ(tokens, std::vector<std::u16string>{u"kept"});
}
