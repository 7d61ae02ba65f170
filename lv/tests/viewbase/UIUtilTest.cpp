// The shared routines of numbers, dates, texts, rich text, the clipboard table and the
// dialogs' read-only and enabled states. Numbers and tables are held against python3.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lv/viewbase/UIUtil.h"
#include "platform/base/Locale.h"
#include "platform/base/Utf.h"
#include "platform/gfx/Image.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"
#include "webtext/io/SharedUtil.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Holds the routines of UIUtil.h against fixed values and, where python3 can be run, against
// Python's answers to the same input. For the latter a test hands its texts to PythonLines, which
// writes them to a file, runs a short script on it and returns the printed lines. Answers are
// matched to inputs by index, so those tests first assert that both counts agree. The remaining
// tests build small forms or bitmaps and look at the state a routine leaves behind.
std::u16string U(const std::string& text) { return platform::FromUtf8(text); }

// Takes the first character of the user's decimal separator, or a point when the platform reports
// none. Tests that use the user format build their texts with it, so they hold under a comma
// locale too.
char16_t UserDecimal() { return platform::GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL).value_or(u".")[0]; }

// The lines python prints for a script run on a file of input lines.
std::vector<std::string> PythonLines(const std::string& script, const std::vector<std::string>& input) {
  // The path is the same for each call, so a new input replaces the one before it.
  const std::string path = lvtest::HomeDir() + "/python-input.txt";
  // The stream is a temporary that closes at the end of this statement, so the whole text is on
  // disk before python opens the file.
  std::ofstream(path) << [&] {
    std::string all;
    // Each text ends in a line feed, so an empty text still makes a line of its own. A text that
    // held a line feed itself would count as two and shift the answers after it, which is why some
    // tests send hex.
    for (const std::string& line : input) all += line + "\n";
    return all;
  }();
  std::istringstream out(lvtest::RunTool("python3 -c " + lvtest::ShellQuoted(script) + " " + path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  return lines;
}

class UIUtil : public VclTest {};

}  // namespace

// The reader has to refuse what Python refuses, and also results that are infinite or too small
// for a normal double. "1e309" becomes infinity and "1e-320" a subnormal, so both are "no", while
// "1e-400" rounds to zero and is accepted.
TEST_F(UIUtil, FixedFormatParsesAsPythonsFloatWithinTheNormalRange) {
  if (!lvtest::RequireTool("python3")) return;
  const std::vector<std::string> texts = {"1.5",
                                          "0",
                                          "-0",
                                          "abc",
                                          "",
                                          " 2.25 ",
                                          "+3",
                                          "-.5",
                                          "5.",
                                          "1e5",
                                          "1E-3",
                                          "1e",
                                          "1,5",
                                          "1e-320",
                                          "1e-400",
                                          "1e309",
                                          "-1e309",
                                          "1.7976931348623157e308",
                                          "1.7976931348623159e308",
                                          "2.2250738585072014e-308",
                                          "2.2250738585072011e-308",
                                          "4.9e-324",
                                          "0x10",
                                          "12abc",
                                          "--1",
                                          "1.2.3",
                                          "123456789012345678901234567890"};
  // The script splits at line feeds and drops only the piece after the last one, so the empty text
  // in the list keeps its place and gets its own "no".
  const std::vector<std::string> python = PythonLines(
      "import sys, math\n"
      "for t in open(sys.argv[1]).read().split('\\n')[:-1]:\n"
      "  try:\n"
      "    v = float(t)\n"
      "    ok = math.isfinite(v) and (v == 0 or abs(v) >= 2.2250738585072014e-308)\n"
      "    print(repr(v) if ok else 'no')\n"
      "  except ValueError:\n"
      "    print('no')\n",
      texts);
  ASSERT_EQ(python.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    double value = 0;
    const bool parsed = TryParseDouble(U(texts[i]), &value, /*userFormat=*/false);
    EXPECT_EQ(parsed, python[i] != "no") << texts[i];
    if (parsed && python[i] != "no") {
      // Python's repr gives enough digits to restore the same double, so exact equality is right
      // here. Zero and minus zero compare equal, so the sign of "-0" is not checked.
      EXPECT_EQ(value, std::stod(python[i])) << texts[i];
    }
  }
}

TEST_F(UIUtil, FixedFormatWritesAsPythonsFifteenDigitGeneralFormat) {
  if (!lvtest::RequireTool("python3")) return;
  // The fixed seed repeats the same random sequence, so a failure can be run again.
  std::mt19937_64 random(37118);
  std::vector<double> values = {1, 0.1, 1e15, 1e-5, 0.0001, 123456789012345678.0, 1e300, -2.5, 5e-324};
  while (values.size() < 10000) {
    double value = 0;
    // The parity of the count picks the source: raw bit patterns at an odd count, scaled integers
    // at an even one. A rejected value leaves the count as it was, so the same source is tried
    // again.
    if (values.size() % 2) {
      // Raw bits spread over the whole exponent range, including subnormals, but also hit NaN and
      // infinity, which the test below filters out.
      const std::uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);
    } else {
      // The shift leaves 53 bits, which a double holds exactly, and the exponent runs from -90 to
      // 29, so these values stay at more everyday sizes.
      value = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 120) - 90);
    }
    // Minus zero is left out along with NaN and the infinities, so the comparison with Python says
    // nothing about how it is written.
    if (std::isfinite(value) && !(value == 0 && std::signbit(value))) values.push_back(value);
  }
  std::vector<std::string> hex;
  for (double value : values) {
    char buffer[64];
    // Hexadecimal notation carries the double without rounding, so Python formats exactly the
    // value that FormatDouble gets.
    std::snprintf(buffer, sizeof buffer, "%a", value);
    hex.emplace_back(buffer);
  }
  const std::vector<std::string> python = PythonLines(
      "import sys\n"
      "for t in open(sys.argv[1]).read().split():\n"
      "  print('%.15g' % float.fromhex(t))\n",
      hex);
  ASSERT_EQ(python.size(), values.size());
  int wrong = 0;
  for (size_t i = 0; i < values.size(); ++i)
    if (lvtest::Utf8(FormatDouble(values[i], /*userFormat=*/false)) != python[i] && ++wrong < 5)
      ADD_FAILURE() << hex[i] << " gives " << lvtest::Utf8(FormatDouble(values[i], false)) << ", python " << python[i];
  EXPECT_EQ(wrong, 0);
  // Values that are not finite never enter the list above, so their spelling is checked here.
  EXPECT_EQ(FormatDouble(NAN, false), u"nan");
  EXPECT_EQ(FormatDouble(-INFINITY, false), u"-inf");
}

TEST_F(UIUtil, UserFormatUsesTheLocalesSeparator) {
  const char16_t sep = UserDecimal();
  const std::u16string oneAndHalf = std::u16string(u"1") + sep + u"5";
  double value = 0;
  EXPECT_TRUE(TryParseDouble(oneAndHalf, &value, /*userFormat=*/true));
  EXPECT_EQ(value, 1.5);
  EXPECT_EQ(FormatDouble(1.5, /*userFormat=*/true), oneAndHalf);
  EXPECT_EQ(FormatDouble(1.5, /*userFormat=*/false), u"1.5");
  // A fraction of zero still counts as an integer, so "3.0" passes in the user's notation and
  // "3.25" does not.
  EXPECT_TRUE(IsIntegerText(std::u16string(u"3") + sep + u"0"));
  EXPECT_FALSE(IsIntegerText(std::u16string(u"3") + sep + u"25"));
  EXPECT_FALSE(IsDoubleText(u"abc", true));
  // The result pointer may be null when only the yes or no is wanted.
  EXPECT_TRUE(TryParseDouble(u"0", nullptr, true));
}

// A number the reader accepts is written so that the reader accepts it again: next to the
// largest value, 15 digits rounded up would overflow, so the exact digits are written.
TEST_F(UIUtil, TheLargestNumbersReadBackAfterTheyAreWritten) {
  // At 15 digits the largest double, 1.7976931348623157e308, would become 1.79769313486232e+308,
  // which lies above it and could not be read back.
  const double largest = std::numeric_limits<double>::max();
  for (const bool user : {false, true})
    for (double value : {largest, -largest, std::nextafter(largest, 0.0), 1.797693134862315e308}) {
      const std::u16string text = FormatDouble(value, user);
      double back = 0;
      EXPECT_TRUE(TryParseDouble(text, &back, user)) << lvtest::Utf8(text);
      // Compares the ratio, since an absolute tolerance means nothing at this size. It also fails
      // if the sign is lost, because the ratio would then be near -1.
      EXPECT_NEAR(back / value, 1.0, 1e-14) << lvtest::Utf8(text);
    }
  EXPECT_EQ(FormatDouble(1e300, false), u"1e+300") << "others keep their 15 digits";
}

TEST_F(UIUtil, DatesGoThroughTheUsersLocale) {
  std::u16string text;
  // The whole part counts days, with 45000 being 15 March 2023, and the fraction is the part of
  // the day: 0.75 of 24 hours is 18:00.
  ASSERT_TRUE(FormatDate(45000.75, u"yyyy-MM-dd", text));
  EXPECT_EQ(text, u"2023-03-15");
  ASSERT_TRUE(FormatTime(45000.75, u"HH:mm", text));
  EXPECT_EQ(text, u"18:00");
  ASSERT_TRUE(FormatDate(45000, nullptr, text));  // the locale's short date reads back
  double date = 0;
  ASSERT_TRUE(TryParseDate(text.c_str(), date));
  EXPECT_EQ(date, 45000);
  // The two named forms of the basic date formatting: "dddddd" is the long date, which
  // names the year, not the bare day name a picture "dddd" would give.
  ASSERT_TRUE(FormatDate(45000, u"dddddd", text));
  EXPECT_NE(text.find(u"2023"), std::u16string::npos) << platform::ToUtf8(text);
  std::u16string shortDate;
  // Five letters ask for the short date, the same text that a null picture gives.
  ASSERT_TRUE(FormatDate(45000, u"ddddd", shortDate));
  ASSERT_TRUE(FormatDate(45000, nullptr, text));
  EXPECT_EQ(text, shortDate);
  // A marker value: a failed parse must leave the caller's date alone, so 7 has to survive both
  // calls.
  date = 7;
  EXPECT_FALSE(TryParseDate(nullptr, date));
  EXPECT_FALSE(TryParseDate(u"no date", date));
  EXPECT_EQ(date, 7);
}

// The filter answers through the key itself: an allowed key stays as it was and a refused one
// becomes 0. It judges the text as it would be after the selection is replaced, not just the
// character typed.
TEST_F(UIUtil, TheNumericKeyFilter) {
  const char16_t sep = UserDecimal();
  const std::u16string oneAndHalf = std::u16string(u"1") + sep + u"5";
  struct Case {
    char16_t key;
    std::u16string text;
    int selStart, selEnd;
    bool noDecimals, noNegatives, allowed;
  };
  // The selection decides several pairs. A second separator is refused at the end of "1.5", but
  // allowed when positions 0 to 3 are selected, because the old separator goes away. Backspace and
  // the codes 3, 22 and 24 pass even with decimals and negatives both forbidden.
  const Case cases[] = {
      {u'7', u"12", 2, 2, false, false, true},
      {u'7', u"-12", 0, 0, false, false, false},  // no digit before the sign
      {u'7', u"-12", 1, 1, false, false, true},
      {u'-', u"12", 0, 0, false, false, true},
      {u'-', u"12", 0, 0, false, true, false},
      {u'-', u"12", 1, 1, false, false, false},
      {u'-', u"-12", 0, 0, false, false, false},
      {u'-', u"-12", 0, 1, false, false, true},  // the selection covers the sign
      {sep, u"15", 1, 1, false, false, true},
      {sep, u"15", 1, 1, true, false, false},
      {sep, u"-15", 0, 0, false, false, false},
      {sep, oneAndHalf, 3, 3, false, false, false},
      {sep, oneAndHalf, 0, 3, false, false, true},
      {u'\b', u"1", 1, 1, true, true, true},
      {3, u"1", 0, 1, true, true, true},
      {22, u"1", 0, 1, true, true, true},
      {24, u"1", 0, 1, true, true, true},
      {u'a', u"1", 1, 1, false, false, false},
      {u' ', u"1", 1, 1, false, false, false},
  };
  for (const Case& c : cases) {
    // Works on a copy, because the filter overwrites the key and the original is needed for the
    // comparison.
    char16_t key = c.key;
    IsNumericKeyAllowed(key, c.text, c.selStart, c.selEnd, c.noDecimals, c.noNegatives);
    EXPECT_EQ(key, c.allowed ? c.key : 0)
        << static_cast<int>(c.key) << " into " << lvtest::Utf8(c.text) << " at " << c.selStart;
  }
}

// A leading delimiter yields an empty first piece, but a trailing one adds nothing: ",a" gives two
// pieces and "a," only one. Quotes keep a delimiter inside a piece and stay part of its text.
TEST_F(UIUtil, SplittingKeepsEmptyPiecesUnlessMergedAndQuotesHoldDelimiters) {
  struct Case {
    std::u16string text;
    bool merge;
    std::vector<std::u16string> pieces;
  };
  const Case cases[] = {
      {u"a,,b", false, {u"a", u"", u"b"}},
      {u"a,,b", true, {u"a", u"b"}},
      {u",a", false, {u"", u"a"}},
      {u"a,", false, {u"a"}},
      {u"", false, {}},
      {u"\"x,y\",z", false, {u"\"x,y\"", u"z"}},
      {u"a, b;c", true, {u"a", u"b", u"c"}},
  };
  for (const Case& c : cases) {
    // The old entry must be gone afterwards, which shows that the list is replaced and not added
    // to.
    std::vector<std::u16string> pieces = {u"old"};
    // Only the text with a semicolon is split at blanks as well. In "a, b;c" the comma and the
    // blank after it would leave an empty piece between them, which merging removes.
    const std::u16string delimiters = c.text.find(u';') != std::u16string::npos ? u", ;" : u",";
    EXPECT_TRUE(SplitDelimitedText(&pieces, c.text, delimiters, c.merge, u'"'));
    EXPECT_EQ(pieces, c.pieces) << lvtest::Utf8(c.text);
  }
  EXPECT_FALSE(SplitDelimitedText(nullptr, u"a", u",", false, u'"'));
  // Each ampersand is doubled on its own, so a pair that is already there turns into four.
  EXPECT_EQ(EscapeMenuAmpersands(u"R&D && more"), u"R&&D &&&& more");
}

TEST_F(UIUtil, RichTextInAndOutOfEditsAndStreams) {
  auto* form = New<TForm>(Application);
  auto* edit = new TRichEdit(form);
  edit->SetParent(form);
  // Text that begins as RTF is read as RTF, and other text goes in literally. Lines().Text() ends
  // the line with a line break even though the input had none.
  SetEditTextOrRtf("{\\rtf1\\ansi {\\b Bold} text}", *edit);
  EXPECT_EQ(edit->Lines().Text(), u"Bold text\r\n");
  const std::string rtf = GetRichEditRtf(edit);
  EXPECT_NE(rtf.find("\\b"), std::string::npos);
  SetEditTextOrRtf("Grüße – ☃", *edit);  // UTF-8 outside any 8-bit code page
  EXPECT_EQ(edit->Lines().Text(), u"Grüße – ☃\r\n");

  std::stringstream stream;
  ASSERT_TRUE(SaveRichEditToStream(*edit, stream));
  // Empties the edit between saving and loading, so the text found afterwards can only have come
  // from the stream.
  SetEditTextOrRtf("", *edit);
  // An empty edit gives an empty string, not the bare frame of an RTF document.
  EXPECT_EQ(GetRichEditRtf(edit), "");
  ASSERT_TRUE(LoadRichEditFromStream(*edit, stream));
  EXPECT_EQ(edit->Lines().Text(), u"Grüße – ☃\r\n");

  // A missing closing brace does not make loading fail.
  std::istringstream broken("{\\rtf1 unclosed");
  EXPECT_TRUE(LoadRichEditFromStream(*edit, broken));
  EXPECT_EQ(GetRichEditRtf(nullptr), "");
}

TEST_F(UIUtil, AClipboardTableIsReadAsPythonsCsvReaderReadsItPadded) {
  // The blank line is dropped, and the short row "c" is filled with an empty cell up to the width
  // of the widest row.
  Clipboard().SetAsText(u"a\tb\r\nc\r\n\r\n");
  std::vector<std::vector<std::u16string>> rows;
  ReadClipboardTable(rows, /*trimCells=*/false);
  EXPECT_EQ(rows, (std::vector<std::vector<std::u16string>>{{u"a", u"b"}, {u"c", u""}}));
  Clipboard().SetAsText(u"  x \t y\n");
  rows.clear();
  ReadClipboardTable(rows, /*trimCells=*/true);
  EXPECT_EQ(rows, (std::vector<std::vector<std::u16string>>{{u"x", u"y"}}));

  if (!lvtest::RequireTool("python3")) return;
  // Texts and rows travel as hex, cells joined by ",", rows by ";", one text a line.
  auto hex = [](const std::u16string& text) {
    std::string out;
    // The byte is taken as unsigned so that both indexes stay within 0 to 15; é, which is C3 A9 in
    // UTF-8, becomes "c3a9".
    for (unsigned char c : lvtest::Utf8(text)) out += "0123456789abcdef"[c >> 4], out += "0123456789abcdef"[c & 15];
    return out;
  };
  std::mt19937 random(2611);
  // Ten characters, with tab and line feed listed twice so that cells and rows turn up often. The
  // carriage return is drawn by itself, so many stand alone and not before a line feed.
  const char16_t alphabet[] = u"ab \t\t\n\r\nx\u00e9";
  std::vector<std::string> texts, ours;
  for (int round = 0; round < 300; ++round) {
    std::u16string text;
    // The length is drawn once, from 0 to 59, so empty texts occur too. The index stops at 9 and
    // never reaches the literal's closing null.
    for (int i = static_cast<int>(random() % 60); i > 0; --i) text += alphabet[random() % 10];
    Clipboard().Clear();
    Clipboard().SetAsText(text);
    rows.clear();
    ReadClipboardTable(rows, false);
    std::string encoded;
    for (const auto& row : rows) {
      if (!encoded.empty()) encoded += ";";
      for (size_t i = 0; i < row.size(); ++i) encoded += (i ? "," : "") + hex(row[i]);
    }
    // The "h" keeps an empty text from becoming a blank line, which the script's split() would
    // skip, putting the later answers out of step. The script cuts it off again.
    texts.push_back("h" + hex(text));
    ours.push_back(encoded);
  }
  // A lone carriage return is data to the routine but a line end to Python's reader, so the script
  // swaps it for \x01 before reading and back again in each cell. Rows without cells are dropped
  // and the rest padded to the widest.
  const std::vector<std::string> python = PythonLines(
      "import sys, csv\n"
      "for line in open(sys.argv[1]).read().split():\n"
      "  text = bytes.fromhex(line[1:]).decode().replace('\\r\\n', '\\n').replace('\\r', '\\x01')\n"
      "  rows = [r for r in csv.reader(text.split('\\n'), delimiter='\\t', quoting=csv.QUOTE_NONE) if r]\n"
      "  width = max([len(r) for r in rows] + [0])\n"
      "  cell = lambda c: c.replace('\\x01', '\\r').encode().hex()\n"
      "  print(';'.join(','.join(cell(c) for c in r + [''] * (width - len(r))) for r in rows) or '-')\n",
      texts);
  ASSERT_EQ(python.size(), texts.size());
  // The script prints "-" for a text without rows, so an empty result on this side is matched to
  // that.
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(ours[i].empty() ? "-" : ours[i], python[i]) << texts[i];
}

TEST_F(UIUtil, AReadOnlyFormLeavesOnlyCloseAndHelp) {
  auto* form = New<TForm>(Application);
  // One helper serves buttons and the check box: the modal result is set only where the control's
  // type has such a setter, decided at compile time.
  auto make = [form](auto* control, std::u16string_view caption, TModalResult result = mrNone) {
    control->SetParent(form);
    control->SetCaption(caption);
    if constexpr (requires { control->SetModalResult(result); }) control->SetModalResult(result);
    return control;
  };
  auto* ok = make(new TButton(form), u"OK", mrOk);
  auto* cancel = make(new TButton(form), u"Cancel", mrCancel);
  // Help and Apply are both made without a modal result, yet only Help may stay usable, so the
  // modal result alone cannot decide which buttons to disable.
  auto* help = make(new TButton(form), u"Help");
  auto* apply = make(new TButton(form), u"Apply");
  auto* check = make(new TCheckBox(form), u"Option");
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  auto* list = new TListBox(form);
  list->SetParent(form);
  SetFormReadOnly(*form);
  // The OK button disappears instead of turning grey, and Cancel stays usable under the caption
  // "Close", since nothing is left to cancel.
  EXPECT_FALSE(ok->Visible());
  EXPECT_EQ(cancel->Caption(), u"Close");
  EXPECT_TRUE(cancel->Enabled());
  EXPECT_TRUE(help->Enabled());
  EXPECT_FALSE(apply->Enabled());
  EXPECT_FALSE(check->Enabled());
  EXPECT_FALSE(edit->Enabled());
  EXPECT_EQ(edit->Color(), clBtnFace);
  EXPECT_FALSE(list->Enabled());
}

TEST_F(UIUtil, EnablingATreeReachesFocusControlsAndChildren) {
  auto* form = New<TForm>(Application);
  auto* group = new TGroupBox(form);
  group->SetParent(form);
  auto* edit = new TEdit(form);
  edit->SetParent(group);
  auto* button = new TButton(form);
  button->SetParent(group);
  auto* label = new TLabel(form);
  label->SetParent(form);
  auto* target = new TEdit(form);
  target->SetParent(form);
  label->SetFocusControl(target);

  // With children set, the call goes down into the group; the edit also takes the face colour of a
  // button, so that it looks disabled.
  EnableControlTree(group, /*enable=*/false, /*children=*/true);
  EXPECT_FALSE(group->Enabled());
  EXPECT_FALSE(edit->Enabled());
  EXPECT_EQ(edit->Color(), clBtnFace);
  EXPECT_FALSE(button->Enabled());
  // Without children only the group itself changes, so the edit stays disabled from the call
  // before.
  EnableControlTree(group, true, /*children=*/false);
  EXPECT_TRUE(group->Enabled());
  EXPECT_FALSE(edit->Enabled());
  // A label passes the state on to its focus control even when children are not asked for.
  EnableControlTree(label, false, false);
  EXPECT_FALSE(target->Enabled());
  EXPECT_EQ(target->Color(), clBtnFace);
  // A null control is accepted and nothing happens.
  EnableControlTree(nullptr, true, true);
}

TEST_F(UIUtil, TreeNodesSortByTheirIndexAmongSiblings) {
  auto* form = New<TForm>(Application);
  auto* tree = new TTreeView(form);
  tree->SetParent(form);
  TTreeNode* first = tree->Items().Add(nullptr, u"first");
  TTreeNode* second = tree->Items().Add(nullptr, u"second");
  EXPECT_EQ(CompareTreeNodesByIndex(first, second), -1);
  EXPECT_EQ(CompareTreeNodesByIndex(second, first), 1);
  EXPECT_EQ(CompareTreeNodesByIndex(first, first), 0);
  // A missing node compares as equal, so the comparison can be called with null.
  EXPECT_EQ(CompareTreeNodesByIndex(nullptr, first), 0);
}

TEST_F(UIUtil, HtmlMarkersTakeTheValueOrTheFallback) {
  const std::u16string page = u"<p><!--Body--></p><p><!--Body--></p>";
  // The value replaces the marker, and the text after it is the fallback for an empty value.
  EXPECT_EQ(ReplaceHtmlMarker(page, u"<!--Body-->", u"Scrap down 12%", u"(none)", Corvanta::rfReplaceAll, false),
            u"<p>Scrap down 12%</p><p>Scrap down 12%</p>");
  EXPECT_EQ(ReplaceHtmlMarker(page, u"<!--Body-->", u"", u"(none)", 0, false), u"<p>(none)</p><p><!--Body--></p>")
      << "without rfReplaceAll only the first";
  EXPECT_EQ(ReplaceHtmlMarker(u"<!--body-->", u"<!--Body-->", u"x", u"", Corvanta::rfIgnoreCase, false), u"x");
  // The marker stands directly between the letters a and b, so the whole-word search does not
  // count it as a match and the page comes back unchanged.
  EXPECT_EQ(ReplaceHtmlMarker(u"a<!--Body-->b", u"<!--Body-->", u"x", u"", Corvanta::rfReplaceAll, true),
            u"a<!--Body-->b")
      << "a whole-word marker needs a boundary";
}

TEST_F(UIUtil, AResizableDialogScalesItsSizeAndLimitsAndKeepsItsGripAtTheRight) {
  auto* dialog = New<TForm>(Application);
  dialog->SetBounds(0, 0, 300, 200);
  // The first two numbers are the least width and height. They must grow by the same factor as the
  // dialog, or the user could shrink it below its scaled layout.
  dialog->SetConstraints({300, 200, 0, 0});
  auto* list = new TListBox(dialog);
  list->SetParent(dialog);
  list->SetBounds(10, 10, 280, 150);
  list->SetAnchors(akLeft | akTop | akRight | akBottom);
  auto* grip = new TPaintBox(dialog);
  grip->SetParent(dialog);
  grip->SetBounds(dialog->ClientWidth() - 14, dialog->ClientHeight() - 14, 14, 14);
  grip->SetAnchors(akRight | akBottom);
  // The factor applies to the size passed in: 300 by 200 times 1.5 gives 450 by 300.
  CResizeDialog(dialog).Resize(300, 200, 1.5);
  EXPECT_EQ(dialog->Width(), 450);
  EXPECT_EQ(dialog->Height(), 300);
  EXPECT_EQ(dialog->Constraints().MinWidth, 450);
  EXPECT_EQ(dialog->Constraints().MinHeight, 300);
  // The list is anchored on all four sides and would normally stretch with the dialog. Its bounds
  // stay at 10 + 280 = 290 and 10 + 150 = 160, and its anchors are intact afterwards.
  EXPECT_EQ(list->BoundsRect(), Rect(10, 10, 290, 160)) << "nothing moved with the change";
  EXPECT_EQ(list->Anchors(), akLeft | akTop | akRight | akBottom);
  // The grip, unlike the list, does move: it sits 14 pixels from the new right edge.
  EXPECT_EQ(grip->Left(), dialog->ClientWidth() - 14);
  // Going from 450 to 600 adds 150, and the list must take up all of it.
  dialog->SetWidth(600);
  EXPECT_EQ(list->Width(), 280 + 150) << "the anchors work again afterwards";
  CResizeDialog(nullptr).Resize(1, 1, 2.0);  // nothing
}

TEST_F(UIUtil, TheSizeGripIsDrawnIntoItsRectangle) {
  TBitmap bitmap;
  bitmap.SetSize(20, 20);
  bitmap.Canvas().Brush().SetColor(clWhite);
  bitmap.Canvas().FillRect(Rect(0, 0, 20, 20));
  // The reference is read back from the bitmap itself, so the comparison does not depend on how
  // the image stores white.
  const gfx::Color white = bitmap.Image().GetPixel(0, 0);
  DrawSizeGrip(bitmap.Canvas(), 4, 4, 20, 20);
  const gfx::Bitmap image = bitmap.Image();
  int marked = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      if (image.GetPixel(x, y).GetValue() != white.GetValue()) {
        ++marked;
        // Only the left and top limits need checking, because the rectangle ends at the bitmap's
        // own right and bottom edges.
        EXPECT_TRUE(x >= 4 && y >= 4) << x << "," << y;
      }
  EXPECT_GT(marked, 0);
}

TEST_F(UIUtil, ARichEditRendersIntoABitmapThroughTheDiagramLibrarysRoutine) {
  auto* form = New<TForm>(Application);
  auto* edit = new TRichEdit(form);
  edit->SetParent(form);
  edit->SetBounds(0, 0, 200, 80);
  SetEditTextOrRtf("Two words", *edit);
  TBitmap bitmap;
  // Goes in as pixels and is changed by the call, so a caller who needs the pixel size afterwards
  // has to keep a copy.
  TRect rect = Rect(0, 0, 200, 60);
  RenderRichEditToBitmap(edit, rect, &bitmap);
  // The bitmap was never given a size here, so the routine sets it, with the width taken from the
  // rectangle.
  EXPECT_EQ(bitmap.Width(), 200);
  EXPECT_GT(bitmap.Height(), 5);
  // At 96 dots per inch a pixel is 1440 / 96 = 15 twips, so 200 pixels come back as 3000.
  EXPECT_EQ(rect.Width(), 200 * 15) << "the rectangle comes back in twips";
  RenderRichEditToBitmap(nullptr, rect, &bitmap);  // nothing
}
