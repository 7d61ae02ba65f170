#include <gtest/gtest.h>

#include "platform/base/Ascii.h"

using namespace platform;

// The two white-space sets differ only in the vertical tab; neither takes non-ASCII spaces.
TEST(Ascii, SpaceSets) {
  for (char c : std::string_view(" \t\n\f\r")) {
    EXPECT_TRUE(IsAsciiSpace(c)) << int(c);
    EXPECT_TRUE(IsHtmlSpace(c)) << int(c);
  }
  EXPECT_TRUE(IsAsciiSpace('\v'));
  EXPECT_FALSE(IsHtmlSpace('\v'));
  EXPECT_TRUE(IsAsciiSpace(u'\v'));
  EXPECT_FALSE(IsHtmlSpace(u'\v'));
  for (char16_t c : std::u16string_view(u"\u00A0\u2009\u0085\u3000\b\x0E")) {
    EXPECT_FALSE(IsAsciiSpace(c)) << int(c);
    EXPECT_FALSE(IsHtmlSpace(c)) << int(c);
  }
  EXPECT_FALSE(IsAsciiSpace(std::char_traits<char>::eof()));
  EXPECT_FALSE(IsAsciiSpace(static_cast<char>(0xA0)));  // a UTF-8 byte, negative as char
}

// Only A-Z and a-z fold; letters that Unicode folds to ASCII or from ASCII stay as they are.
TEST(Ascii, CaseFoldingLeavesNonAsciiAlone) {
  EXPECT_EQ(AsciiLower(u"Ab-Z\u00C4\u0130\u212A"), u"ab-z\u00C4\u0130\u212A");
  EXPECT_EQ(AsciiUpper(u"ab-z\u00E4\u0131\u017F"), u"AB-Z\u00E4\u0131\u017F");
  EXPECT_EQ(AsciiLower("@AZ[`az{\xC3\x84"), "@az[`az{\xC3\x84");
  EXPECT_EQ(AsciiUpper("@AZ[`az{\xC3\xA4"), "@AZ[`AZ{\xC3\xA4");
  EXPECT_FALSE(IsAsciiLetter(u'\u00C4'));
  EXPECT_FALSE(IsAsciiLetter(static_cast<char>(0xC4)));
  EXPECT_TRUE(IsAsciiHexDigit('f') && IsAsciiHexDigit(u'F') && !IsAsciiHexDigit('g'));
  EXPECT_TRUE(IsAsciiAlnum(u'7') && !IsAsciiAlnum(u'\u0667'));  // an Arabic-Indic digit is no ASCII digit
}

TEST(Ascii, CaseBlindComparison) {
  EXPECT_TRUE(EqualsNoCaseAscii("Core.DLL", "core.dll"));
  EXPECT_FALSE(EqualsNoCaseAscii("core.dll", "core.dl"));
  EXPECT_FALSE(EqualsNoCaseAscii("[", "{"));  // one bit apart, yet no letters
  EXPECT_TRUE(EqualsNoCaseAscii(u"Arial", u"ARIAL"));
  EXPECT_FALSE(EqualsNoCaseAscii(u"\u00C4", u"\u00E4"));
  EXPECT_TRUE(StartsWithNoCaseAscii("SCRIPT type", "script"));
  EXPECT_TRUE(StartsWithNoCaseAscii("x", ""));
  EXPECT_FALSE(StartsWithNoCaseAscii("scr", "script"));
}
