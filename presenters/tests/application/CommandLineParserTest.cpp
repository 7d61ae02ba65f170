// The command line split into switches and positional arguments, and the joined form of
// argv, held against python3's subprocess.list2cmdline, which writes the same rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "presenters/application/CommandLineParser.h"
#include "presenters/tests/FakeMainWindow.h"

namespace presenters {
namespace {

using Tokens = std::vector<std::u16string>;

TEST(CommandLineParserTest, SplitsByTheRulesOfWindowsCommandLines) {
  struct Case {
    const char16_t* line;
    Tokens tokens;
  };
  const Case cases[] = {
      {u"", {}},
      {u"lv", {u"lv"}},
      {u"\"/opt/My Apps/lv\" \"/home/u/My Project.lvp\"", {u"/opt/My Apps/lv", u"/home/u/My Project.lvp"}},
      {u"lv  a\t b ", {u"lv", u"a", u"b"}},
      {u"lv \"\"", {u"lv", u""}},
      {u"lv a\"b c\"d", {u"lv", u"ab cd"}},
      {u"lv a\\\\b", {u"lv", u"a\\\\b"}},                  // backslashes not before a quote stay
      {u"lv a\\\"b", {u"lv", u"a\"b"}},                    // 1 backslash + quote: a literal quote
      {u"lv \"a\\\\\" b", {u"lv", u"a\\", u"b"}},          // 2 backslashes + quote: one, and the group closes
      {u"lv \"a\\\\\\\"b\"", {u"lv", u"a\\\"b"}},          // 3 backslashes + quote
      {u"lv \"say \"\"hi\"\"\"", {u"lv", u"say \"hi\""}},  // two quotes inside a group
      {u"lv \"open", {u"lv", u"open"}},                    // a group left open ends with the line
      {u"\"C:\\Program Files\\lv.exe\"x y", {u"C:\\Program Files\\lv.exe", u"x", u"y"}},
      {u"C:\\dir\\lv.exe\\\" y", {u"C:\\dir\\lv.exe\\\"", u"y"}},  // the program knows no backslash rule
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CCommandLineParser::Split(c.line), c.tokens) << test::U8(c.line);
  }
}

TEST(CommandLineParserTest, QuotedProgramAndPathGiveTwoArgumentsAndNoSwitch) {
  CCommandLineParser parser(u"\"/opt/Lumi vane/lv\" \"/home/u/Line 4.lvp\"");
  EXPECT_EQ(parser.GetArguments(), (Tokens{u"/opt/Lumi vane/lv", u"/home/u/Line 4.lvp"}));
  EXPECT_FALSE(parser.HasSwitch(u""));
}

TEST(CommandLineParserTest, SwitchesAreNamedExactlyAndArgumentsKeepTheirOrder) {
  CCommandLineParser parser(u"lv first -RecoverDocument second /EditDocument - -a=b third /x:y -RecoverDocument");
  EXPECT_TRUE(parser.HasSwitch(u"RecoverDocument"));
  EXPECT_TRUE(parser.HasSwitch(u"EditDocument"));
  EXPECT_FALSE(parser.HasSwitch(u"recoverdocument"));
  EXPECT_FALSE(parser.HasSwitch(u"a"));
  EXPECT_TRUE(parser.HasSwitch(u"a=b"));
  EXPECT_TRUE(parser.HasSwitch(u"x:y"));
  EXPECT_TRUE(parser.HasSwitch(u""));  // "-" alone
  EXPECT_FALSE(parser.HasSwitch(nullptr));
  EXPECT_EQ(parser.GetArguments(), (Tokens{u"lv", u"first", u"second", u"third"}));
  // A quoted switch is a switch too: the quotes are gone before the token is classified.
  EXPECT_TRUE(CCommandLineParser(u"lv \"-Recover Document\"").HasSwitch(u"Recover Document"));
  EXPECT_TRUE(CCommandLineParser(nullptr).GetArguments().empty());
  // An absolute path is an argument; the program never counts as a switch.
  CCommandLineParser paths(u"-lv /home/u/a.lvp /RecoverDocument");
  EXPECT_EQ(paths.GetArguments(), (Tokens{u"-lv", u"/home/u/a.lvp"}));
  EXPECT_TRUE(paths.HasSwitch(u"RecoverDocument"));
  EXPECT_FALSE(paths.HasSwitch(u"lv"));
}

TEST(CommandLineParserTest, JoinWritesWhatSplitReadsBack) {
  const Tokens arguments = {u"/opt/My Apps/lv", u"-RecoverDocument", u"/tmp/as 12.lvp", u"",         u"a\"b",
                            u"dir\\",           u"dir with blank\\", u"\\\\\"",         u"tab\there"};
  const std::u16string line = JoinCommandLine(arguments);
  EXPECT_EQ(line,
            u"\"/opt/My Apps/lv\" -RecoverDocument \"/tmp/as 12.lvp\" \"\" a\\\"b dir\\ "
            u"\"dir with blank\\\\\" \\\\\\\\\\\" \"tab\there\"");
  EXPECT_EQ(CCommandLineParser::Split(line), arguments);
  const char* argv[] = {"/usr/bin/lv", "/home/u/Zürich plan.lvp"};
  EXPECT_EQ(JoinCommandLine(2, argv), u"/usr/bin/lv \"/home/u/Zürich plan.lvp\"");
}

// python3 draws argument lists from blanks, quotes, backslashes and letters (the program
// without quotes) and prints each list with list2cmdline's text. Records are separated
// by \x1e, fields by \x1f; the last field is the text.
constexpr char kList2CmdLine[] = R"PY(
import random, subprocess, sys
random.seed(int(sys.argv[1]))
alphabet = ['a', 'b', ' ', '\t', '"', '\\', '\\\\', 'ü', '-', '/']
records = []
for _ in range(500):
    program = ''.join(random.choice(['p', ' ', 'ü', '/', 'x']) for _ in range(random.randint(1, 6)))
    args = [program] + [''.join(random.choice(alphabet) for _ in range(random.randint(0, 7)))
                        for _ in range(random.randint(0, 5))]
    records.append('\x1f'.join(args + [subprocess.list2cmdline(args)]))
sys.stdout.buffer.write('\x1e'.join(records).encode('utf-8'))
)PY";

std::vector<std::u16string> SplitOn(const std::u16string& text, char16_t separator) {
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::u16string::npos; start = at + 1)
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

TEST(CommandLineParserTest, AgreesWithPythonsList2CmdLine) {
  const std::string output = test::RunPythonOn(kList2CmdLine, "20261228");
  if (output.empty()) GTEST_SKIP() << "python3 is missing";
  int checked = 0;
  for (const std::u16string& record : SplitOn(platform::FromUtf8(output), u'\x1e')) {
    Tokens fields = SplitOn(record, u'\x1f');
    const std::u16string text = fields.back();
    fields.pop_back();
    // A program that ends with blanks is quoted by list2cmdline, and its blanks then stay.
    EXPECT_EQ(JoinCommandLine(fields), text) << test::U8(text);
    EXPECT_EQ(CCommandLineParser::Split(text), fields) << test::U8(text);
    ++checked;
  }
  EXPECT_EQ(checked, 500);
}

}  // namespace
}  // namespace presenters
