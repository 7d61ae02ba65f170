#include <gtest/gtest.h>

#include "platform/base/CodePage.h"

TEST(CodePage, Windows1252ToUtf16) {
  EXPECT_EQ(platform::AnsiToUtf16("caf\xE9 \x80 \x93q\x94 \x9F\xFF"), u"caf\u00e9 \u20ac \u201cq\u201d \u0178\u00ff");
  // Unassigned bytes pass through as the C1 controls of the same number.
  EXPECT_EQ(platform::AnsiToUtf16("\x81\x8D\x8F\x90\x9D"), u"\u0081\u008d\u008f\u0090\u009d");
  EXPECT_EQ(platform::AnsiToUtf16(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
  EXPECT_EQ(platform::AnsiToUtf16(""), u"");
}

// Valid sequences stay; each byte of a broken, overlong or surrogate sequence is read as
// Windows-1252 on its own.
TEST(CodePage, Utf8OrAnsiKeepsValidSequencesAndReadsTheRestAsWindows1252) {
  struct Case {
    const char* in;
    const char* out;
    bool valid;
  };
  for (const Case& c : {
           Case{"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
           Case{"caf\xE9", "caf\xC3\xA9", false},
           Case{"\x80\x93q\x94", "\xE2\x82\xAC\xE2\x80\x9Cq\xE2\x80\x9D", false},
           Case{"\xC3", "\xC3\x83", false},                                              // cut short
           Case{"\xC0\xAF", "\xC3\x80\xC2\xAF", false},                                  // overlong
           Case{"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC", false},                  // a surrogate
           Case{"\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC", false},  // above U+10FFFF
           Case{"\xC3\xA9\xE9", "\xC3\xA9\xC3\xA9", false},
           Case{"", "", true},
       }) {
    EXPECT_EQ(platform::Utf8OrAnsi(c.in), c.out) << c.in;
    EXPECT_EQ(platform::IsValidUtf8(c.in), c.valid) << c.in;
    EXPECT_TRUE(platform::IsValidUtf8(platform::Utf8OrAnsi(c.in))) << c.in;
  }
}

// Character sets by the names mail and vCards give them; a name no set has gives nothing.
TEST(CodePage, CharsetsByName) {
  EXPECT_EQ(platform::CharsetToUtf16("\xA3\xF3"
                                     "d\xBC",
                                     "ISO-8859-2"),
            u"\u0141\u00f3d\u017a");
  EXPECT_EQ(platform::CharsetToUtf16("\x93\xFA\x96\x7B", "Shift_JIS"), u"\u65e5\u672c");
  EXPECT_EQ(platform::CharsetToUtf16("\xF0\xD2\xC9", "koi8-r"), u"\u041f\u0440\u0438");
  EXPECT_EQ(platform::CharsetToUtf16("", "ISO-8859-2"), u"");
  EXPECT_EQ(platform::CharsetToUtf16("abc", "X-NO-SUCH-SET"), std::nullopt);
  EXPECT_EQ(platform::CharsetToUtf16("abc", ""), std::nullopt);
}
