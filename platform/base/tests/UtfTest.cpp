#include <gtest/gtest.h>

#include "platform/base/Utf.h"

using platform::FromUtf8;
using platform::ToUtf8;

TEST(Utf, RoundTripsEveryPlane) {
  const std::u16string text = u"a\u00e9\u20ac\U0001F600z";
  const std::string bytes = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
  EXPECT_EQ(ToUtf8(text), bytes);
  EXPECT_EQ(FromUtf8(bytes), text);
  EXPECT_EQ(ToUtf8(u""), "");
}

TEST(Utf, MalformedInputBecomesReplacement) {
  struct Case {
    std::string bytes;
    std::u16string expected;
  } cases[] = {
      {"\xFF", u"\uFFFD"},              // never a lead byte
      {"a\xC3", u"a\uFFFD"},            // cut short at the end
      {"\xC3x", u"\uFFFDx"},            // broken continuation resumes at x
      {"\xC0\xAF", u"\uFFFD\uFFFD"},    // overlong two-byte form
      {"\xED\xA0\x80", u"\uFFFD"},      // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD"},  // beyond U+10FFFF
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(FromUtf8(c.bytes), c.expected) << c.bytes;
}

TEST(Utf, UnpairedSurrogatesBecomeReplacement) {
  EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

// Runs of ASCII are converted in one step: runs at either end, between other characters
// and after text already in the output keep their place.
TEST(Utf, AsciiRunsKeepTheirPlaceAmongOtherCharacters) {
  const std::u16string text =
      u"<v:line from=\"1,2\">\u00e9t\u00e9 \U0001F600</v:line>\u20ac" + std::u16string(300, u'x');
  const std::string bytes =
      "<v:line from=\"1,2\">\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80</v:line>\xE2\x82\xAC" + std::string(300, 'x');
  EXPECT_EQ(ToUtf8(text), bytes);
  EXPECT_EQ(FromUtf8(bytes), text);
  std::string appended = "ab";
  platform::AppendUtf8(appended, u"cd\u00e9");
  EXPECT_EQ(appended, "abcd\xC3\xA9");
  std::u16string widened = u"ab";
  platform::AppendUtf16(widened,
                        "cd\xC3\xA9"
                        "e");
  EXPECT_EQ(widened, u"abcd\u00e9e");
}
