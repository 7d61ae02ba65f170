#include <gtest/gtest.h>

#include "platform/base/CodePage.h"

TEST(CodePage, Windows1252ToUtf16) {
  EXPECT_EQ(platform::AnsiToUtf16("caf\xE9 \x80 \x93q\x94 \x9F\xFF"), u"caf\u00e9 \u20ac \u201cq\u201d \u0178\u00ff");
  // Unassigned bytes pass through as the C1 controls of the same number.
  EXPECT_EQ(platform::AnsiToUtf16("\x81\x8D\x8F\x90\x9D"), u"\u0081\u008d\u008f\u0090\u009d");
  EXPECT_EQ(platform::AnsiToUtf16(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
  EXPECT_EQ(platform::AnsiToUtf16(""), u"");
}
