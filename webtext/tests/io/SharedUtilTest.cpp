/*
 * Pins what the shared string, stream, clipboard, URL and resource-name helpers return for literal
 * input, edge cases included. The plain tests call a helper and compare its result at once. The
 * clipboard tests run in a fixture that puts an in-memory store in place before each test and the
 * former store back after it, so a test reads only what it copied itself. The resource name is
 * state that outlives a test, and the test that changes it has to put it back.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/vcl/Clipbrd.h"
#include "webtext/io/SharedUtil.h"

namespace {

using Corvanta::TWholeWord;

TEST(SharedUtilTest, EmptyWideTextHasOneStaticAddress) {
  // One string was never given text and the other was emptied after holding some. Both must yield
  // the same non-null pointer to a NUL, compared by address and not by content.
  std::u16string unassigned, cleared = u"x";
  cleared.clear();
  const char16_t* first = Corvanta::SafeWidePtr(unassigned);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, u'\0');
  EXPECT_EQ(Corvanta::SafeWidePtr(cleared), first);
  EXPECT_TRUE(Corvanta::SafeWideIsEmpty(unassigned));
  std::u16string text = u"ab";
  EXPECT_EQ(Corvanta::SafeWidePtr(text), text.c_str());
  EXPECT_FALSE(Corvanta::SafeWideIsEmpty(text));
}

TEST(SharedUtilTest, TheStringStreamIsTheClassLibrarys) {
  Corvanta::TStringStream stream("<p>");
  vcl::TStream& base = stream;
  // The write starts at the stream's position, so moving to the end first keeps "<p>" from being
  // overwritten: 3 + 8 = 11 characters. The base reference and the stream are one object and share
  // that position.
  base.Seek(0, vcl::TSeekOrigin::soEnd);
  stream.WriteString("text</p>");
  EXPECT_EQ(base.Size(), 11);
  EXPECT_EQ(stream.DataString(), "<p>text</p>");
  base.SetPosition(3);
  EXPECT_EQ(stream.ReadString(4), "text");
}

TEST(SharedUtilTest, IntToStrWritesPlainDecimal) {
  EXPECT_EQ(Corvanta::IntToStr(0), u"0");
  EXPECT_EQ(Corvanta::IntToStr(-42), u"-42");
  // INT_MIN has no positive counterpart in int, so a conversion that negated the number first
  // would overflow here.
  EXPECT_EQ(Corvanta::IntToStr(INT_MIN), u"-2147483648");
  EXPECT_EQ(Corvanta::IntToStr(1234567), u"1234567");
}

TEST(SharedUtilTest, WideStringReplaceFollowsFlagsAndWordBounds) {
  using Corvanta::rfIgnoreCase;
  using Corvanta::rfReplaceAll;
  // With flags 0 only the first accepted match is replaced and case counts. A whole word needs a
  // boundary on both sides, so the "cat" in "concat" stays. An empty search text returns the
  // source unchanged.
  struct Case {
    const char16_t *source, *from, *to;
    unsigned flags;
    TWholeWord word;
    const char16_t* expected;
  } cases[] = {
      {u"cat concat cat.", u"cat", u"X", rfReplaceAll, TWholeWord::kWholeWord, u"X concat X."},
      {u"cat concat cat.", u"cat", u"X", rfReplaceAll, TWholeWord::kAnywhere, u"X conX X."},
      {u"cat concat cat.", u"cat", u"X", 0, TWholeWord::kAnywhere, u"X concat cat."},
      // A match that is no whole word is passed over, and the next one replaced.
      {u"concat cat cat", u"cat", u"X", 0, TWholeWord::kWholeWord, u"concat X cat"},
      {u"abc", u"", u"X", rfReplaceAll, TWholeWord::kAnywhere, u"abc"},
      {u"xABy", u"ab", u"z", rfIgnoreCase, TWholeWord::kAnywhere, u"xzy"},
      {u"Ab aB", u"ab", u"-", rfIgnoreCase | rfReplaceAll, TWholeWord::kAnywhere, u"- -"},
      // Replaced text is not searched again; matches do not overlap.
      {u"aaa", u"aa", u"a", rfReplaceAll, TWholeWord::kAnywhere, u"aa"},
      // Before a match at the start of the rest stands the result's last character.
      {u"..", u".", u"x", rfReplaceAll, TWholeWord::kWholeWord, u"x."},
      {u"catcat", u"cat", u"X", rfReplaceAll, TWholeWord::kWholeWord, u"catcat"},
      {u"", u"a", u"b", rfReplaceAll, TWholeWord::kAnywhere, u""},
      {u"\u00e9t\u00e9", u"\u00c9", u"e", rfIgnoreCase | rfReplaceAll, TWholeWord::kAnywhere, u"ete"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Corvanta::WideStringReplace(c.source, c.from, c.to, c.flags, c.word), c.expected)
        << "case of source length " << std::char_traits<char16_t>::length(c.source);
  }
}

// The store is a member, so it dies with the test object. TearDown has to hand back the pointer
// SetUp saved, or the clipboard would go on using a destroyed store.
class SharedUtilClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override { m_previous = vcl::SetClipboardStore(&m_store); }
  void TearDown() override { vcl::SetClipboardStore(m_previous); }
  vcl::TMemoryClipboardStore m_store;
  vcl::IClipboardStore* m_previous = nullptr;
  const UINT m_format = vcl::RegisterClipboardFormat(u"LV Test Block");
};

TEST_F(SharedUtilClipboardTest, TextBlockEndsWithNulAndReadsBack) {
  Corvanta::CopyToClipboard(m_format, std::string("abc"));
  std::string block = Corvanta::PasteFromClipboard(m_format);
  // Three characters and the closing NUL make four bytes. Only a lower bound is asked for, and the
  // comparison below looks at just those four.
  ASSERT_GE(block.size(), 4u);
  EXPECT_EQ(block.substr(0, 4), std::string("abc\0", 4));
  EXPECT_STREQ(block.c_str(), "abc");
  // Text after an inner NUL is not copied; the block keeps its length in NULs.
  Corvanta::CopyToClipboard(m_format, std::string("ab\0cd", 5));
  // Five characters and the closing NUL give six bytes: "ab", then four NULs where the inner NUL,
  // "c", "d" and the end were.
  EXPECT_EQ(Corvanta::PasteFromClipboard(m_format), std::string("ab\0\0\0\0", 6));
}

TEST_F(SharedUtilClipboardTest, EmptyCopiesLeaveTheClipboardAlone) {
  Corvanta::CopyToClipboard(m_format, std::string("keep"));
  // An empty string, a zero length and a negative length must each return before the clipboard is
  // emptied; otherwise "keep" would be lost.
  Corvanta::CopyToClipboard(m_format, std::string());
  Corvanta::CopyToClipboard(m_format, "xy", 0);
  Corvanta::CopyToClipboard(m_format, "xy", -1);
  EXPECT_STREQ(Corvanta::PasteFromClipboard(m_format).c_str(), "keep");
}

TEST_F(SharedUtilClipboardTest, BytesKeepExactLengthAndBlocksInOneBracketStayTogether) {
  const UINT other = vcl::RegisterClipboardFormat(u"LV Test Other");
  // Between Open and Close the copies add up, so the second format does not push out the first.
  // The overload with a length stores exactly those 3 bytes, while the string overload adds a NUL,
  // which makes "z" two bytes.
  vcl::Clipboard().Open();
  Corvanta::CopyToClipboard(m_format, "a\0b", 3);
  Corvanta::CopyToClipboard(other, std::string("z"));
  vcl::Clipboard().Close();
  EXPECT_EQ(Corvanta::PasteFromClipboard(m_format), std::string("a\0b", 3));
  EXPECT_EQ(Corvanta::PasteFromClipboard(other), std::string("z\0", 2));
  // Outside a bracket a copy replaces the whole content.
  Corvanta::CopyToClipboard(other, std::string("y"));
  // The copy of the other format removed this one, and a format that is absent pastes as an empty
  // string.
  EXPECT_EQ(Corvanta::PasteFromClipboard(m_format), "");
}

TEST_F(SharedUtilClipboardTest, PasteIntoStreamAppendsOrLeavesItUntouched) {
  std::string stream = "head";
  // Nothing has been copied in this test yet, so the paste reports false and must not touch the
  // target. After a copy it appends behind "head" instead of replacing it.
  EXPECT_FALSE(Corvanta::PasteFromClipboard(m_format, stream));
  EXPECT_EQ(stream, "head");
  Corvanta::CopyToClipboard(m_format, "12", 2);
  EXPECT_TRUE(Corvanta::PasteFromClipboard(m_format, stream));
  EXPECT_EQ(stream, "head12");
}

TEST(SharedUtilTest, UrlSchemeNumbers) {
  EXPECT_EQ(GetUrlScheme(nullptr), -1);
  EXPECT_EQ(GetUrlScheme(u"ftp://host/x"), 1);
  EXPECT_EQ(GetUrlScheme(u"http://host/x"), 3);
  // The scheme is matched without regard to case. Null and text without a scheme both give -1.
  EXPECT_EQ(GetUrlScheme(u"HTTPS://host/x"), 4);
  EXPECT_EQ(GetUrlScheme(u"file:///tmp/a.htm"), 5);
  EXPECT_EQ(GetUrlScheme(u"not a url"), -1);
}

TEST(SharedUtilTest, ResourceInstanceStartsAtThisLibrary) {
  EXPECT_EQ(Corvanta::GetResourceInstance(), "webtext");
  EXPECT_EQ(Corvanta::SetResourceInstance("lv.exe"), "lv.exe");
  EXPECT_EQ(Corvanta::GetResourceInstance(), "lv.exe");
  // The first check expects the initial name, so leaving "lv.exe" behind would make a repeated run
  // in the same process fail.
  Corvanta::SetResourceInstance("webtext");
}

}  // namespace
