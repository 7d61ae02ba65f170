/*
 * Checks a type-aware printf for UTF-16 and UTF-8 patterns. Where C defines the result, snprintf
 * supplies the expected text, and patterns are crossed with edge values. Where C leaves it
 * undefined, as with mismatched or missing arguments, tables of literal results set the rules.
 * Comparison is done on UTF-8 text, so failures print readably.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "groundwork/Format.h"
#include "testkit/TestKit.h"

using groundwork::Format;
using groundwork::FormatNarrow;

namespace {

// Both texts are owned, and the calls run while a table is being built, so all formatting is over
// before the first comparison.
struct Case {
  std::u16string got;
  std::u16string want;
};

void ExpectAll(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c)
    EXPECT_EQ(lvtest::Utf8(c->got), lvtest::Utf8(c->want)) << "case " << (c - begin);
}

template <size_t N>
void ExpectAll(const Case (&cases)[N]) {
  // Takes the length from the array type, so a table can grow without a count to maintain. Two
  // pointers select the other overload, so this isn't recursion.
  ExpectAll(cases, cases + N);
}

// The C library in the "C" locale is the reference for the directives both understand.
template <class T>
std::string Reference(const char* pattern, T value) {
  // Must hold the longest reference, as snprintf cuts silently: 1e300 under %f needs 301 digits, a
  // point and six decimals.
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

}  // namespace

TEST(Format, IntegerDirectivesMatchTheCLibrary) {
  // clang-format off
  const char* patterns[] = {"%d",   "%i",   "%5d",  "%-5d|", "%05d", "%+d",   "% d",  "%.3d", "%8.3d", "%-+6d|",
                            "%.0d", "%+.0d", "%x",  "%X",   "%#x",  "%#X",   "%08x", "%#010x", "%o",  "%#o",
                            "%#.0o", "%u",  "%+u",  "% 05d", "%#.0x"};
  // clang-format on
  const int values[] = {0, 1, -1, 7, 42, -12345, 255, INT_MAX, INT_MIN};
  for (const char* pattern : patterns) {
    for (int v : values) {
      const std::string_view text(pattern);
      const std::u16string pattern16(text.begin(), text.end());
      // Some patterns end in a bar that makes padding on the right visible; the conversion is the
      // last character before it.
      const char conv = text[text.find_last_not_of('|')];
      // snprintf needs an unsigned argument for these conversions, whereas Format gets the plain
      // int and has to reach the same digits, such as ffffffff for -1 under %x.
      const std::string want = conv == 'u' || conv == 'x' || conv == 'X' || conv == 'o'
                                   ? Reference(pattern, static_cast<unsigned>(v))
                                   : Reference(pattern, v);
      EXPECT_EQ(lvtest::Utf8(Format(pattern16.c_str(), v)), want) << pattern << " of " << v;
    }
  }
}

TEST(Format, FloatingDirectivesMatchTheCLibrary) {
  // clang-format off
  const char* patterns[] = {"%f",     "%.0f",   "%#.0f",  "%.2f",  "%10.3f", "%-10.3f|", "%+f",  "% f",  "%010.2f",
                            "%e",     "%.0e",   "%#.0e",  "%E",    "%+.3e",  "%12.4E",   "%g",   "%G",   "%.10g",
                            "%#g",    "%.0g",   "%-10g|", "%012g", "%.3g",   "%#.3g",    "%.15g", "%.17g", "%F"};
  // Holds exact ties, which round to even: under %.0f both 1.5 and 2.5 give 2, and under %.2f
  // 0.125 gives 0.12. Signed zero, the smallest denormal, infinities and NaN cover the special
  // paths.
  const double values[] = {0.0,     -0.0,    0.5,     1.5,     2.5,    0.125,  0.375,   1e-5,   0.0001,
                           123456.0, 1234567.0, 99999.95, -3.14159, 1e300, 1e-300, 0.1,    2.0 / 3.0,
                           5e-324,  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           // clang-format on
                           std::numeric_limits<double>::quiet_NaN()};
  for (const char* pattern : patterns) {
    for (double v : values) {
      const std::string_view text(pattern);
      const std::u16string pattern16(text.begin(), text.end());
      EXPECT_EQ(lvtest::Utf8(Format(pattern16.c_str(), v)), Reference(pattern, v)) << pattern << " of " << v;
    }
  }
}

TEST(Format, TextsCharactersAndWidths) {
  const std::u16string wide = u"caf\u00e9";
  const std::string narrow = "caf\xC3\xA9";
  // Typed null pointers, so that Format sees a text argument and writes (null).
  const char16_t* nullWide = nullptr;
  const char* nullNarrow = nullptr;
  // Width and precision count UTF-16 units, so the two-unit emoji needs a precision of 2 and
  // vanishes at 1. Signedness and size come from the argument's type, which is why %d prints the
  // largest uint64_t in full.
  const Case cases[] = {
      {Format(u"[%s]", u"abc"), u"[abc]"},
      {Format(u"[%s]", wide), u"[caf\u00e9]"},
      {Format(u"[%s]", std::u16string_view(wide).substr(1)), u"[af\u00e9]"},
      {Format(u"[%s]", narrow), u"[caf\u00e9]"},  // UTF-8 arguments are converted
      {Format(u"[%s]", narrow.c_str()), u"[caf\u00e9]"},
      {Format(u"[%ls|%S]", u"x", "y"), u"[x|y]"},
      {Format(u"[%6s][%-6s][%.2s]", wide, wide, wide), u"[  caf\u00e9][caf\u00e9  ][ca]"},
      {Format(u"[%*s][%-*s][%.*s]", 4, u"a", 4, u"b", 1, u"cd"), u"[   a][b   ][c]"},
      {Format(u"[%*s]", -3, u"a"), u"[a  ]"},      // a negative '*' width justifies left
      {Format(u"[%.*s]", -1, u"abc"), u"[abc]"},   // a negative '*' precision is none
      {Format(u"[%.1s]", u"\U0001F600x"), u"[]"},  // never half a surrogate pair
      {Format(u"[%.2s]", u"\U0001F600x"), u"[\U0001F600]"},
      {Format(u"[%s][%s]", nullWide, nullNarrow), u"[(null)][(null)]"},
      {Format(u"[%c%c%c]", u'\u00e9', 'x', 0x1F600), u"[\u00e9x\U0001F600]"},
      {Format(u"[%3c][%-3c]", u'a', u'b'), u"[  a][b  ]"},
      {Format(u"[%C]", u'z'), u"[z]"},
      {Format(u"100%% of %d%%", 5), u"100% of 5%"},
      {Format(u"%s=%d, %s=%.1f", u"n", 3, std::u16string(u"r"), 0.25), u"n=3, r=0.2"},
      {Format(u"no directives"), u"no directives"},
      {Format(nullptr, 1), u""},
      {Format(u"%d %u %d %u", true, uint8_t(200), int16_t(-5), uint64_t(18446744073709551615ull)),
       u"1 200 -5 18446744073709551615"},
      {Format(u"%lld %d", std::numeric_limits<long long>::min(), static_cast<long>(1) << 40),
       u"-9223372036854775808 1099511627776"},
      {Format(u"%p %p", nullptr, reinterpret_cast<const void*>(uintptr_t(0xbeef))), u"0x0 0xbeef"},
  };
  ExpectAll(cases);

  // A scoped enum doesn't convert to int by itself, so Format has to take its underlying value.
  enum class Colour : int { kRed = 2 };
  EXPECT_EQ(Format(u"%d", Colour::kRed), u"2");
  char16_t buffer[16] = u"buf";
  EXPECT_EQ(Format(u"%s", buffer), u"buf");  // a character array is a text to its terminator
}

TEST(Format, MismatchedArgumentsAreFormattedSensibly) {
  // The argument's type wins over the directive. Under %u and %x a negative number shows its bits
  // in its own width: -1 gives 4294967295 as an int but sixteen f digits as an int64_t. In "[%*d]"
  // the star uses up the single argument, so the directive is kept as text. An unknown conversion
  // uses none, so the 3 still reaches %d.
  const Case cases[] = {
      {Format(u"%d", 2.7), u"2"},  // toward zero, as a cast
      {Format(u"%d", -2.7), u"-2"},
      {Format(u"%d", 1e300), u"9223372036854775807"},  // saturating
      {Format(u"%d", std::nan("")), u"0"},
      {Format(u"%x", 255.9), u"ff"},
      {Format(u"%f", 3), u"3.000000"},  // integers under floating directives
      {Format(u"%.1e", -1500), u"-1.5e+03"},
      {Format(u"%g", uint64_t(1) << 60), u"1.15292e+18"},
      {Format(u"[%5d]", u"ab"), u"[   ab]"},  // texts stay texts
      {Format(u"[%-5.1f]", "ab"), u"[ab   ]"},
      {Format(u"%s|%s|%s|%s", 42, 7u, 1.5, u'q'), u"42|7|1.5|q"},
      {Format(u"%s", -1e-7), u"-1e-07"},
      {Format(u"%u %x", -1, int64_t(-1)), u"4294967295 ffffffffffffffff"},  // bits in the argument's width
      {Format(u"%x %o", int8_t(-1), int16_t(-1)), u"ff 177777"},
      {Format(u"%d", 'A'), u"65"},
      {Format(u"%c", -5), u"\uFFFD"},
      {Format(u"[%d %s]", 1), u"[1 %s]"},  // a directive without its argument is kept
      {Format(u"[%*d]", 5), u"[%*d]"},
      {Format(u"[%k %5y %d]", 3), u"[%k %5y 3]"},  // unknown conversions are kept
      {Format(u"[%n]", 3), u"[%n]"},               // %n is never honoured
      {Format(u"[%d]", 1, 2, 3), u"[1]"},          // surplus arguments are ignored
      {Format(u"ends in %", 1), u"ends in %"},
      {Format(u"ends in %-0", 1), u"ends in %-0"},
      {Format(u"%hd %hhd %I64d %zu %jd", 70000, 300, 5, size_t(6), 7), u"70000 300 5 6 7"},  // lengths ignored
  };
  ExpectAll(cases);
}

TEST(Format, NarrowPatterns) {
  EXPECT_EQ(FormatNarrow("%s=%d", u"caf\u00e9", 5), "caf\xC3\xA9=5");
  // Here precision counts bytes. The accented letter takes bytes 4 and 5, so a limit of 4 drops it
  // whole and leaves three.
  EXPECT_EQ(FormatNarrow("[%.4s]", "caf\xC3\xA9"), "[caf]");  // never half a UTF-8 sequence
  EXPECT_EQ(FormatNarrow("[%c][%5.2f]", u'\u20ac', 2.345), "[\xE2\x82\xAC][ 2.35]");
  EXPECT_EQ(FormatNarrow(nullptr), "");
}
