#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Collator.h"
#include "platform/base/Utf.h"
#include "testkit/TestLocale.h"

namespace {

struct Ordered {
  std::u16string a;
  std::u16string b;
  int expected;  // sign of the comparison of a with b
};

std::string Show(const Ordered& c) { return platform::ToUtf8(c.a) + " vs " + platform::ToUtf8(c.b); }

// Checks each pair both ways round: the comparison must be antisymmetric.
template <class Compare>
void ExpectOrder(const std::vector<Ordered>& cases, Compare compare) {
  for (const auto& c : cases) {
    EXPECT_EQ(compare(c.a, c.b), c.expected) << Show(c);
    EXPECT_EQ(compare(c.b, c.a), -c.expected) << Show(c) << " (reversed)";
  }
}

}  // namespace

TEST(Collator, LogicalOrderComparesDigitRunsByValueAndIgnoresCase) {
  lvtest::ScopedUserLocale locale("en-US");
  ExpectOrder(
      {
          {u"2", u"10", -1},
          {u"item9", u"item10", -1},
          {u"x2y", u"x10y", -1},
          {u"file 100 b", u"file 100 c", -1},
          {u"abc", u"ABC", 0},  // case alone never orders
          {u"abc", u"abc", 0},
          {u"a", u"B", -1},  // not by code unit: 'B' < 'a' there
          {u"abc", u"abd", -1},
          {u"e", u"\u00e9", -1},  // accents count
          {u"\u00e9", u"f", -1},  // ... after the letter itself
          {u"1", u"a", -1},       // digits before letters
          {u"", u"a", -1},
          {u"01", u"1", -1},      // equal collation, ordered by the case-folded code units
          {u"1.5", u"1.10", -1},  // the fraction is a digit run of its own
      },
      platform::StrCmpLogical);

  std::vector<std::u16string> list = {u"Item10", u"item9", u"ITEM1", u"item10b", u"alpha", u"10", u"9"};
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return platform::StrCmpLogical(a, b) < 0; });
  EXPECT_EQ(list, (std::vector<std::u16string>{u"9", u"10", u"alpha", u"ITEM1", u"item9", u"Item10", u"item10b"}));
}

TEST(Collator, LogicalOrderFollowsTheUserLocale) {
  // Swedish sorts 'ä' after 'z'; English sorts it with 'a'. The collators are rebuilt
  // when the locale changes.
  {
    lvtest::ScopedUserLocale locale("en-US");
    EXPECT_EQ(platform::StrCmpLogical(u"\u00e4", u"z"), -1);
  }
  {
    lvtest::ScopedUserLocale locale("sv-SE");
    EXPECT_EQ(platform::StrCmpLogical(u"\u00e4", u"z"), 1);
  }
}

TEST(Collator, LogicalOrderOfAsciiTextsIsTheCollatorsOwn) {
  // ASCII texts take a shortcut past ICU; a leading soft hyphen, which the collation
  // ignores, sends the same pair through ICU itself. Both must agree, in locales with and
  // without tailorings of ASCII ("ch" in Czech, "aa" in Danish).
  const char16_t alphabet[] = u"aAbBcChHzZ0001239 -_.,/\x01\t";
  std::mt19937 random(7);
  std::uniform_int_distribution<size_t> pick(0, std::size(alphabet) - 2);
  std::uniform_int_distribution<size_t> length(0, 7);
  const auto make = [&] {
    std::u16string s(length(random), u' ');
    for (char16_t& c : s) c = alphabet[pick(random)];
    return s;
  };
  for (const char* tag : {"en-US", "de-DE", "sv-SE", "cs-CZ", "da-DK", "ja-JP"}) {
    lvtest::ScopedUserLocale locale(tag);
    ASSERT_EQ(platform::CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE,
                                      u"\u00ad"
                                      u"ab",
                                      u"ab"),
              0)
        << tag;
    for (int n = 0; n < 20000; ++n) {
      const std::u16string a = make();
      const std::u16string b = make();
      ASSERT_EQ(platform::StrCmpLogical(a, b), platform::StrCmpLogical(u"\u00ad" + a, u"\u00ad" + b))
          << tag << ": " << platform::ToUtf8(a) << " vs " << platform::ToUtf8(b);
    }
  }
}

TEST(Collator, StrCmpIComparesFoldedCodeUnits) {
  ExpectOrder(
      {
          {u"abc", u"ABD", -1},
          {u"\u00c4B", u"\u00e4b", 0},
          {u"a", u"ab", -1},
          {u"_", u"A", -1},           // 'A' folds to 'a' (0x61) before comparing, above '_' (0x5F)
          {u"\u03a3", u"\u03c3", 0},  // Greek sigma
          {u"z", u"\u00e9", -1},      // ordinal, not linguistic
          {u"\U0001F600", u"\U0001F600", 0},
      },
      platform::StrCmpI);
}

TEST(Collator, CompareStringIgnoresCaseOnlyWhenAsked) {
  lvtest::ScopedUserLocale locale("en-US");
  const LCID locales[] = {LOCALE_USER_DEFAULT, 1031};
  for (LCID lcid : locales) {
    EXPECT_EQ(platform::CompareString(lcid, NORM_IGNORECASE, u"abc", u"ABC"), 0) << lcid;
    EXPECT_EQ(platform::CompareString(lcid, NORM_IGNORECASE, u"\u00c4RGER", u"\u00e4rger"), 0) << lcid;
    EXPECT_NE(platform::CompareString(lcid, NORM_IGNORECASE, u"e", u"\u00e9"), 0) << lcid;
    EXPECT_EQ(platform::CompareString(lcid, NORM_IGNORECASE, u"a", u"b"), -1) << lcid;
    EXPECT_NE(platform::CompareString(lcid, 0, u"abc", u"ABC"), 0) << lcid;
    EXPECT_EQ(platform::CompareString(lcid, 0, u"abc", u"abc"), 0) << lcid;
    EXPECT_EQ(platform::CompareString(lcid, 0, u"b", u"a"), 1) << lcid;
  }
}

TEST(Collator, CaseMappingKeepsEveryCodeUnitInPlace) {
  struct Case {
    char16_t in;
    char16_t upper;
    char16_t lower;
  } cases[] = {
      {u'a', u'A', u'a'},
      {u'Z', u'Z', u'z'},
      {u'\u00e9', u'\u00c9', u'\u00e9'},
      {u'\u00df', u'\u00df', u'\u00df'},  // sharp s has no single upper-case unit
      {u'\u0130', u'\u0130', u'i'},       // dotted capital I lowers to plain i
      {u'\u03c3', u'\u03a3', u'\u03c3'},
      {u'1', u'1', u'1'},
      {u'\xd801', u'\xd801', u'\xd801'},  // surrogates stay, even where the pair would map
      {u'\xdc28', u'\xdc28', u'\xdc28'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::CharUpper(c.in), c.upper) << int(c.in);
    EXPECT_EQ(platform::CharLower(c.in), c.lower) << int(c.in);
  }
  std::u16string text = u"Stra\u00dfe \U00010428x";
  platform::CharUpperBuff(text.data(), text.size());
  EXPECT_EQ(text, u"STRA\u00dfE \U00010428X");
  platform::CharLowerBuff(text.data(), 2);
  EXPECT_EQ(text, u"stRA\u00dfE \U00010428X");
}

TEST(Collator, ComparesFromSeveralThreadsAtOnce) {
  // The first comparisons of all threads race to build the collators.
  lvtest::ScopedUserLocale locale("de-DE");
  std::vector<std::u16string> list;
  for (int i = 0; i < 2000; ++i)
    list.push_back((i % 3 ? u"Posten " : u"\u00fcbertrag ") + platform::FromUtf8(std::to_string(i * 7919 % 1000)));
  const auto sorted = [&list] {
    auto copy = list;
    std::sort(copy.begin(), copy.end(), [](const auto& a, const auto& b) { return platform::StrCmpLogical(a, b) < 0; });
    return copy;
  };
  std::vector<std::vector<std::u16string>> results(4);
  std::vector<std::thread> threads;
  for (auto& r : results) threads.emplace_back([&r, &sorted] { r = sorted(); });
  for (auto& t : threads) t.join();
  const auto expected = sorted();
  for (const auto& r : results) EXPECT_EQ(r, expected);
  EXPECT_EQ(expected.front(), u"Posten 0");
}
