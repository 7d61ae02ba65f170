#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "testkit/TestKit.h"
#include "testkit/TestLocale.h"

using groundwork::CompareStringA;
using groundwork::RemoveWhitespace;
using groundwork::Split;
using groundwork::SplitQuotedStrings;
using groundwork::StringReplace;
using groundwork::Trim;

using Tokens = std::vector<std::u16string>;

namespace {

struct Comparison {
  const char16_t* a;
  const char16_t* b;
  int expected;  // sign of CompareStringA(a, b)
};

int Sign(int v) { return (v > 0) - (v < 0); }

void ExpectComparisons(std::initializer_list<Comparison> cases) {
  for (const auto& c : cases) {
    const std::string shown = lvtest::Utf8(c.a ? c.a : u"(null)") + " vs " + lvtest::Utf8(c.b ? c.b : u"(null)");
    EXPECT_EQ(Sign(CompareStringA(c.a, c.b)), c.expected) << shown;
    EXPECT_EQ(Sign(CompareStringA(c.b, c.a)), -c.expected) << shown << " (reversed)";
  }
}

}  // namespace

TEST(CompareStringA, NumbersByValueOtherTextInNaturalOrderEnUs) {
  lvtest::ScopedUserLocale locale("en-US");
  ExpectComparisons({
      {u"2", u"10", -1},
      {u"1.0", u"1", 0},
      {u"1,000", u"999", 1},  // a number in this locale, unlike under de-DE
      {u"-5", u"3", -1},
      {u"1.5", u"1.25", 1},  // by value, where the natural order would say otherwise
      {u" 7 ", u"7", 0},
      {u"1e3", u"999", 1},
      {u"abc", u"ABC", 0},
      {u"item9", u"item10", -1},
      {u"10", u"9a", 1},   // one number only: natural order, 10 after 9
      {u"$5", u"10", -1},  // a currency amount is text, compared in natural order
      {u"", u"0", -1},
      {nullptr, u"", 0},
  });
  // The numeric path answers exactly -1, 0 or 1.
  EXPECT_EQ(CompareStringA(u"100", u"2"), 1);
  EXPECT_EQ(CompareStringA(u"-100", u"2"), -1);
}

TEST(CompareStringA, NumbersFollowTheUserLocaleDeDe) {
  lvtest::ScopedUserLocale locale("de-DE");
  ExpectComparisons({
      {u"1,0", u"1", 0},
      {u"1,5", u"1,25", 1},
      {u"1.000", u"999", 1},   // "." groups thousands here
      {u"1,000", u"999", -1},  // and "," is the decimal point: 1
      {u"item9", u"item10", -1},
  });
}

TEST(CompareStringA, NumbersCompareAsTheirParsedValues) {
  // Plain decimals take a shortcut past the number parser; the result must be the one of
  // the parsed values, near the 15-digit limit of the shortcut too.
  std::mt19937 random(11);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> length(0, 17);
  std::uniform_int_distribution<int> coin(0, 3);
  for (const char* tag : {"en-US", "de-DE"}) {
    lvtest::ScopedUserLocale locale(tag);
    const char16_t separator = std::string(tag) == "de-DE" ? u',' : u'.';
    const auto make = [&] {
      std::u16string s = coin(random) == 0 ? u"-" : u"";
      const int whole = 1 + length(random);
      for (int i = 0; i < whole; ++i) s += static_cast<char16_t>(u'0' + (coin(random) == 0 ? 0 : digit(random)));
      if (coin(random) != 0) {
        s += separator;
        const int fraction = 1 + length(random);
        for (int i = 0; i < fraction; ++i) s += static_cast<char16_t>(u'0' + (coin(random) == 0 ? 9 : digit(random)));
      }
      return s;
    };
    std::vector<std::u16string> texts = {u"0",
                                         u"-0",
                                         u"1",
                                         u"1.0",
                                         u"1,0",
                                         u"0.999999999999999",
                                         u"0,999999999999999",
                                         u"1.00000000000001",
                                         u"1,00000000000001"};
    for (int i = 0; i < 3000; ++i) texts.push_back(make());
    for (size_t i = 0; i + 1 < texts.size(); ++i) {
      for (size_t j : {i + 1, texts.size() - 1 - i}) {
        double x = 0;
        double y = 0;
        // Every plain decimal is a number; the others of the list ("1.0" in de-DE) are not.
        const bool plain = texts[i].find(separator == u',' ? u'.' : u',') == std::u16string::npos &&
                           texts[j].find(separator == u',' ? u'.' : u',') == std::u16string::npos;
        const bool parsed = groundwork::StrToDouble(texts[i].c_str(), &x, groundwork::eUserFormat) &&
                            groundwork::StrToDouble(texts[j].c_str(), &y, groundwork::eUserFormat);
        ASSERT_EQ(parsed, plain) << tag << ": " << lvtest::Utf8(texts[i]) << " vs " << lvtest::Utf8(texts[j]);
        if (!parsed) continue;
        const int expected = IsDoubleEqual(x, y) ? 0 : x > y ? 1 : -1;
        ASSERT_EQ(CompareStringA(texts[i].c_str(), texts[j].c_str()), expected)
            << tag << ": " << lvtest::Utf8(texts[i]) << " vs " << lvtest::Utf8(texts[j]);
      }
    }
  }
}

TEST(CompareStringA, PredicateSortsMixedLists) {
  lvtest::ScopedUserLocale locale("en-US");
  std::vector<std::u16string> list = {u"item10", u"10", u"Beta", u"item9", u"9.5", u"alpha", u"-1", u"1,000"};
  std::sort(list.begin(), list.end(), groundwork::CompareStringPredicate());
  EXPECT_EQ(list, (Tokens{u"-1", u"9.5", u"10", u"1,000", u"alpha", u"Beta", u"item9", u"item10"}));
}

TEST(CompareStringA, PreparedKeysGiveTheSameResults) {
  // Numbers, plain decimals, texts with digits and words, in both number forms.
  // clang-format off
  const std::vector<std::u16string> texts = {u"", u"0", u"-0", u"007", u"7", u" 7 ", u"1.5", u"1,5", u"1.25",
                                             u"1,000", u"1.000", u"1e3", u"-100", u"10.10a", u"item9",
                                             u"item10", u"Item9", u"abc", u"ABC", u"$5", u"\u00e4rger", u"Zeta",
                                             u"0.999999999999999", u"1.00000000000000001"};
  // clang-format on
  for (const char* tag : {"en-US", "de-DE"}) {
    lvtest::ScopedUserLocale locale(tag);
    std::vector<groundwork::CompareStringKey> keys;
    for (const std::u16string& t : texts) keys.emplace_back(t);
    for (size_t i = 0; i < texts.size(); ++i) {
      for (size_t j = 0; j < texts.size(); ++j) {
        EXPECT_EQ(Sign(groundwork::CompareStringKeys(keys[i], keys[j])),
                  Sign(CompareStringA(texts[i].c_str(), texts[j].c_str())))
            << tag << ": " << lvtest::Utf8(texts[i]) << " vs " << lvtest::Utf8(texts[j]);
      }
    }
    // A key moved into a vector that grows keeps reading its own digits.
    EXPECT_EQ(keys[3].Text(), u"007");
    EXPECT_EQ(groundwork::CompareStringKeys(keys[3], keys[4]), 0);
  }
}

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
      {u"aaa", u"aa", u"b", u"ba"},                                    // occurrences never overlap
      {u"abc", u"b", u"bb", u"abbc"},                                  // a replacement is not searched again
      {u"a.b.c", u".", u"", u"abc"},    {u"xyz", u"q", u"r", u"xyz"},  // nothing found
      {u"abc", u"", u"x", u"abc"},                                     // empty search
      {u"abc", nullptr, u"x", u"abc"},  {u"abc", u"b", nullptr, u"abc"},
      {u"ab", u"ab", u"abab", u"abab"}, {nullptr, u"a", u"b", u""},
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
      {u"ab'c d'e", u" ", true, u'\'', {u"abc de"}},   // quotes open and close inside a token
      {u"a 'b c", u" ", true, u'\'', {u"a", u"b c"}},  // an unclosed quote keeps the rest
      {u"x,'a,b',y", u",", true, u'\'', {u"x", u"a,b", u"y"}},
      {u"a,'',b", u",", true, u'\'', {u"a", u"b"}},     // an empty quoted token is an empty token
      {u"a#b=c", u"#=", false, 0, {u"a", u"b", u"c"}},  // each character separates by itself
      {u"k==v", u"=", false, 0, {u"k", u"", u"v"}},
      {u"", u",", false, 0, {}},
      {u"'a,b'", u",", true, 0, {u"'a", u"b'"}},  // quote 0: quotes are ordinary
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
