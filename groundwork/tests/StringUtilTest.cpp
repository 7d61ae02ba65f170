#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "groundwork/StringUtil.h"
#include "testkit/TestKit.h"
#include "testkit/TestLocale.h"

using groundwork::RemoveWhitespace;
using groundwork::Split;
using groundwork::SplitQuotedStrings;
using groundwork::StringReplace;
using groundwork::Trim;

using Tokens = std::vector<std::u16string>;

TEST(StringUtil, StringsEqualAndCaseMapping) {
  lvtest::ScopedUserLocale locale("en-US");
  EXPECT_TRUE(groundwork::StringsEqual(u"abc", u"ABC", false));
  EXPECT_FALSE(groundwork::StringsEqual(u"abc", u"ABC", true));
  EXPECT_TRUE(groundwork::StringsEqual(u"abc", u"abc", true));
  EXPECT_TRUE(groundwork::StringsEqual(u"\u00c4rger", u"\u00e4RGER", false));
  EXPECT_FALSE(groundwork::StringsEqual(u"e", u"\u00e9", false));
  EXPECT_FALSE(groundwork::StringsEqual(u"ab", u"abc", false));
  EXPECT_TRUE(groundwork::StringsEqual(nullptr, u"", false));
  EXPECT_TRUE(groundwork::StringsEqual(nullptr, u"", true));

  EXPECT_EQ(groundwork::ToUpper(u"stra\u00dfe \u00e9t\u00e9 1"), u"STRA\u00dfE \u00c9T\u00c9 1");
  EXPECT_EQ(groundwork::ToLower(u"\u0130STANBUL \u00c9"), u"istanbul \u00e9");  // one unit for one unit
  EXPECT_EQ(groundwork::ToUpper(nullptr), u"");
  EXPECT_EQ(groundwork::ToLower(nullptr), u"");
}

TEST(StringUtil, TrimAndRemoveWhitespaceUseTheirOwnSets) {
  EXPECT_EQ(Trim(u" \tx \u00a0"), u"x");
  EXPECT_EQ(Trim(u"\r\n"), u"");
  EXPECT_EQ(Trim(u"\fx\f"), u"\fx\f");  // form feed is not trimmed
  EXPECT_EQ(Trim(u"  a b  "), u"a b");  // inner characters stay
  EXPECT_EQ(Trim(nullptr), u"");

  EXPECT_EQ(RemoveWhitespace(u" a\tb\nc\fd\re "), u"abcde");
  EXPECT_EQ(RemoveWhitespace(u"a\u00a0b"), u"a\u00a0b");  // no-break space is not removed
  EXPECT_EQ(RemoveWhitespace(nullptr), u"");
}

TEST(StringUtil, StringReplaceScansOnceFromTheLeft) {
  struct Case {
    const char16_t* text;
    const char16_t* search;
    const char16_t* replacement;
    const char16_t* expected;
  } cases[] = {
      {u"aaa", u"aa", u"b", u"ba"},       // occurrences never overlap
      {u"abc", u"b", u"bb", u"abbc"},     // a replacement is not searched again
      {u"a.b.c", u".", u"", u"abc"},
      {u"xyz", u"q", u"r", u"xyz"},       // nothing found
      {u"abc", u"", u"x", u"abc"},        // empty search
      {u"abc", nullptr, u"x", u"abc"},
      {u"abc", u"b", nullptr, u"abc"},
      {u"ab", u"ab", u"abab", u"abab"},
      {nullptr, u"a", u"b", u""},
  };
  for (const auto& c : cases) {
    const std::u16string expected = c.expected;
    EXPECT_EQ(StringReplace(c.text, c.search, c.replacement), expected) << lvtest::Utf8(c.text ? c.text : u"(null)");
    std::u16string inPlace = c.text ? c.text : u"";
    StringReplace(inPlace, c.search, c.replacement);
    EXPECT_EQ(inPlace, expected);
  }

  std::string bytes = "a\xC3\xA9-\xC3\xA9";
  StringReplace(bytes, "\xC3\xA9", "e");
  EXPECT_EQ(bytes, "ae-e");
  StringReplace(bytes, nullptr, "x");
  StringReplace(bytes, "", "x");
  EXPECT_EQ(bytes, "ae-e");
}

TEST(StringUtil, SplitFollowsItsEmptyTokenAndQuoteRules) {
  struct Case {
    const char16_t* text;
    const char16_t* separators;
    bool skipEmpty;
    char16_t quote;
    Tokens expected;
  } cases[] = {
      {u",a,,b,", u",", false, 0, {u"", u"a", u"", u"b"}},  // a trailing separator adds nothing
      {u",a,,b,", u",", true, 0, {u"", u"a", u"b"}},        // the leading empty token stays
      {u"a", nullptr, true, 0, {u"a"}},
      {u"a b", nullptr, true, 0, {u"a b"}},
      {u"name = 'x y'", u" ", true, u'\'', {u"name", u"=", u"x y"}},
      {u"ab'c d'e", u" ", true, u'\'', {u"abc de"}},        // quotes open and close inside a token
      {u"a 'b c", u" ", true, u'\'', {u"a", u"b c"}},       // an unclosed quote keeps the rest
      {u"x,'a,b',y", u",", true, u'\'', {u"x", u"a,b", u"y"}},
      {u"a,'',b", u",", true, u'\'', {u"a", u"b"}},          // an empty quoted token is an empty token
      {u"a#b=c", u"#=", false, 0, {u"a", u"b", u"c"}},       // each character separates by itself
      {u"k==v", u"=", false, 0, {u"k", u"", u"v"}},
      {u"", u",", false, 0, {}},
      {u"'a,b'", u",", true, 0, {u"'a", u"b'"}},             // quote 0: quotes are ordinary
  };
  for (const auto& c : cases) {
    Tokens tokens;
    Split(c.text, tokens, c.separators, c.skipEmpty, c.quote);
    EXPECT_EQ(tokens, c.expected) << lvtest::Utf8(c.text);
  }

  Tokens kept = {u"old"};
  Split(u"a,b", kept, u",", true, 0);
  Split(nullptr, kept, u",", true, 0);
  EXPECT_EQ(kept, (Tokens{u"old", u"a", u"b"}));  // appended, never cleared
}

TEST(StringUtil, SplitQuotedStringsTakesEveryStretchBetweenQuotes) {
  struct Case {
    const char16_t* text;
    Tokens expected;
  } cases[] = {
      {u"\"http://x/\",\"Title\"", {u"http://x/", u"Title"}},
      {u"\"a\", \"b\"", {u"a", u", ", u"b"}},  // only the separator itself is dropped
      {u"\"a\"", {u"a"}},
      {u"\"\",\"b\"", {u"", u"b"}},
      {u"no quotes", {}},
      {u"\"unclosed", {}},
      {u"\"", {}},
      {nullptr, {}},
  };
  for (const auto& c : cases) {
    Tokens values;
    SplitQuotedStrings(c.text, values, u",");
    EXPECT_EQ(values, c.expected) << lvtest::Utf8(c.text ? c.text : u"(null)");
  }
}

TEST(StringUtil, UnicodeConvertCarriesTextBothWays) {
  {
    const _UNICODECONVERT fromWide(u"\u00e9");
    const char* utf8 = fromWide;
    ASSERT_NE(utf8, nullptr);
    EXPECT_EQ(std::string(utf8, 3), std::string("\xC3\xA9\0", 3));
    EXPECT_EQ(static_cast<const char*>(fromWide), utf8);  // converted once, same pointer
    EXPECT_EQ(static_cast<const void*>(static_cast<const unsigned char*>(fromWide)), utf8);
    const char16_t* wide = fromWide;
    EXPECT_EQ(std::u16string(wide), u"\u00e9");  // the source itself
  }
  {
    const unsigned char bytes[] = {0xC3, 0xA9, 0};
    const _UNICODECONVERT fromBytes(bytes);
    const char16_t* wide = fromBytes;
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide[0], u'\u00e9');
    EXPECT_EQ(wide[1], u'\0');
    EXPECT_EQ(static_cast<const char16_t*>(fromBytes), wide);
    EXPECT_EQ(static_cast<const void*>(static_cast<const char*>(fromBytes)), bytes);
  }
  {
    const _UNICODECONVERT bad("a\xFF");
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(bad)), u"a\uFFFD");
  }
  const _UNICODECONVERT nullWide(static_cast<const char16_t*>(nullptr));
  const _UNICODECONVERT nullNarrow(static_cast<const char*>(nullptr));
  EXPECT_EQ(static_cast<const char*>(nullWide), nullptr);
  EXPECT_EQ(static_cast<const char16_t*>(nullWide), nullptr);
  EXPECT_EQ(static_cast<const unsigned char*>(nullNarrow), nullptr);
  EXPECT_EQ(static_cast<const char16_t*>(nullNarrow), nullptr);
}
