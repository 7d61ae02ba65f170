// The field block of the Customize Data clipboard: what is written, what an outside
// program may put there, and a reader of the block's rules that is not ours.

#include <gtest/gtest.h>

#include <string>

#include "lv/customdata/FieldClipboard.h"
#include "platform/base/Utf.h"
#include "testkit/TestFiles.h"

namespace {

// Writes and reads the field block: UTF-8 text behind a byte-order mark, its fields divided by
// carets and closed by a zero byte, with a percent sign before each percent or caret that belongs
// to a field. Sample() supplies texts with both signs and a character outside ASCII; fields it
// does not set stay empty. The block is read back by its own reader, by a separate script, and
// from bytes written by hand.
FieldBlock Sample() {
  FieldBlock fields;
  fields[fbKey] = u"_cost";
  fields[fbDisplayName] = u"Cost 100% ^ more";
  fields[fbLongName] = u"Cost \u20ac";
  fields[fbDataFormat] = u"2";
  fields[fbControlType] = u"2";
  fields[fbListValues] = u"Low|1,High /| x|2";
  fields[fbFormula] = u"%%^^";
  return fields;
}

TEST(FieldClipboard, TheBlockEscapesPercentAndCaretAndReadsBackUnchanged) {
  const std::string block = WriteFieldBlock(Sample());
  ASSERT_EQ(block.substr(0, 3), "\xEF\xBB\xBF");
  ASSERT_EQ(block.back(), '\0');
  EXPECT_NE(block.find("^Cost 100%% %^ more^"), std::string::npos);
  // The length 10 is given because the pattern ends in a zero byte, which would otherwise cut it
  // short. The formula "%%^^" is written as "%%%%%^%^", with a bare caret before it.
  EXPECT_NE(block.find("^%%%%%^%^\0", 0, 10), std::string::npos) << "the formula is the last text";
  const auto read = ReadFieldBlock(block);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, Sample());
}

TEST(FieldClipboard, OutsideBlocksAreReadByTheRulesOrRefused) {
  struct Case {
    const char* what;
    std::string bytes;
    bool read;
    const char16_t* key;
    const char16_t* name;
    const char16_t* formula;
  };
  // Texts missing at the end read as empty, surplus ones after the twelfth are dropped, and so is
  // a final percent with nothing to escape. An empty key refuses the block even if a name follows.
  // The length 17 keeps the bytes behind the embedded zero in the string.
  const Case cases[] = {
      {"no byte-order mark", std::string("_a^A"), true, u"_a", u"A", u""},
      {"bytes past the zero byte", std::string("_a^A\0^^^^^^^^^^zz", 17), true, u"_a", u"A", u""},
      {"surplus fields", "k^n^^^^^^^^^^f^x^y", true, u"k", u"n", u"f"},
      {"a lone final percent", "k^n%", true, u"k", u"n", u""},
      {"an empty key", "^name", false, u"", u"", u""},
      {"nothing", "", false, u"", u"", u""},
      {"only the mark", "\xEF\xBB\xBF", false, u"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto read = ReadFieldBlock(c.bytes);
    ASSERT_EQ(read.has_value(), c.read);
    if (!read) continue;
    EXPECT_EQ((*read)[fbKey], c.key);
    EXPECT_EQ((*read)[fbDisplayName], c.name);
    EXPECT_EQ((*read)[fbFormula], c.formula);
  }
}

TEST(FieldClipboard, ABlockPastTheBoundIsRefused) {
  std::string block = "k^";
  // Together with "k^" the block is two bytes over the bound. Its key is valid, so only the size
  // can be the reason for refusal.
  block.append(kMaxFieldBlockBytes, 'x');
  EXPECT_FALSE(ReadFieldBlock(block).has_value());
}

// A reader written from the block's rules alone splits the written block into the twelve
// texts that went in.
TEST(FieldClipboard, AnOutsideReaderSplitsTheBlockIntoTheTwelveTexts) {
  if (!lvtest::RequireTool("python3")) return;
  const std::string path = lvtest::FreshPath("field.block");
  lvtest::WriteAll(path, WriteFieldBlock(Sample()));
  // The script cuts at the first zero byte and drops the mark. A percent takes the next character
  // as it is, and a bare caret starts a new text.
  const std::string script =
      "import sys\n"
      "b=open(sys.argv[1],'rb').read().split(b'\\0')[0]\n"
      "t=b[3:].decode('utf-8') if b.startswith(b'\\xef\\xbb\\xbf') else b.decode('utf-8')\n"
      "f=['']; i=0\n"
      "while i < len(t):\n"
      "  c=t[i]\n"
      "  if c=='%': i+=1; f[-1]+=t[i]\n"
      "  elif c=='^': f.append('')\n"
      "  else: f[-1]+=c\n"
      "  i+=1\n"
      "sys.stdout.buffer.write('\\n'.join(f).encode('utf-8'))\n";
  std::string expected;
  for (int position = 0; position < kFieldBlockSize; ++position)
    expected += (position ? "\n" : "") + platform::ToUtf8(Sample()[position]);
  EXPECT_EQ(lvtest::RunTool("python3 -c " + lvtest::ShellQuoted(script) + " " + lvtest::ShellQuoted(path)), expected);
}

}  // namespace
