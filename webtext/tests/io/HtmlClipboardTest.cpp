// The HTML clipboard: the blocks' offsets judged by python, the fragment markers, private
// and foreign pastes with what they leave on the clipboard, the clean-up of foreign
// markup, and pasted tables.
#include <gtest/gtest.h>

#include "platform/vcl/Clipbrd.h"
#include "webtext/io/HtmlClipboard.h"
#include "webtext/tests/ClipboardBridge.h"
#include "webtext/tests/OutsideTools.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using namespace webtexttest;

TEST(HtmlClipboardBlockTest, OffsetsPointAtTheDoctypeTheFragmentAndTheEnd) {
  // The return comes before any block is built, so without html5lib even the plain string checks
  // below are skipped.
  if (!HaveHtml5lib()) return;
  const std::string body = "\xEF\xBB\xBF<html><body class=x><p>caf\xC3\xA9 <b>bold</b></p></body></html>";
  // Offsets of 0 and 0 let the function choose the fragment: the content of BODY when there is
  // one, otherwise the whole text. In the third block "<div>" ends at 5 and "<i>one</i>" is 10
  // characters long, so 5 to 15 selects just the first child. The accented letter and the euro
  // sign take more than one byte, which shows up offsets counted in the wrong unit.
  const std::string blocks[] = {
      MakeHtmlFormatBlock(body, 0, 0), MakeHtmlFormatBlock("<p>no body \xE2\x82\xAC</p>", 0, 0),
      MakeHtmlFormatBlock("<div><i>one</i><u>two</u></div>", 5, 15),  // characters, not bytes
  };
  for (const std::string& block : blocks) {
    // The terminating null is part of the string itself, so the block's size includes it.
    EXPECT_EQ(block.back(), '\0');
    // 23 is the length of the compared prefix: 13 for the version line with its line break and 10
    // for "StartHTML:".
    EXPECT_EQ(block.substr(0, 23), "Version:0.9\r\nStartHTML:");
  }
  // The body began with a byte order mark, which must not end up in the middle of the block behind
  // the header.
  EXPECT_EQ(blocks[0].find("\xEF\xBB\xBF"), std::string::npos);
  auto result = RunHtml5lib("html_format_check.py", {blocks[0], blocks[1], blocks[2]});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output,
            "ok '<p>café <b>bold</b></p>' ['p', 'b']\n"
            "ok '<p>no body €</p>' ['p']\n"
            "ok '<i>one</i>' ['i']\n");
}

TEST(HtmlClipboardBlockTest, TheFragmentLiesBetweenTheFirstMarkers) {
  struct Case {
    std::u16string text, fragment;
  };
  // The fragment ends at the first end marker, so the text "b" and the second marker are ignored.
  // A missing marker, or an end marker before the start marker, gives an empty string and not the
  // rest of the text.
  const Case cases[] = {
      {u"a<!--StartFragment-->frag<!--EndFragment-->b<!--EndFragment-->", u"frag"},
      {u"<!--StartFragment--><!--EndFragment-->", u""},
      {u"no start<!--EndFragment-->", u""},
      {u"<!--EndFragment--><!--StartFragment-->x", u""},
      {u"<!--StartFragment-->no end", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtractHtmlFromClipFmtHtml(c.text), c.fragment);
}

TEST(HtmlClipboardBlockTest, ForeignCleanUpTakesWholeTagNamesAndEachShapeTypeAlone) {
  struct Case {
    const char* what;
    std::string in, out;
  };
  // The pairs fix how far each rule reaches. Matching only the letter "a" would eat abbr, address,
  // area and aside. Running to the last closing shapetype would swallow "keep". Removed attributes
  // leave their separating blanks behind, hence the two blanks in "<p  >". Image data turns into
  // an IMG that keeps its source, while the shape around it disappears.
  const Case cases[] = {
      {"office tags go, their content stays", "<o:p>x</o:p><st1:place>y</st1:place>", "xy"},
      {"links go, their text stays", "<a href=\"u\">t</a><a>u</a>", "tu"},
      {"other tags starting with a stay", "<abbr>A</abbr><address>B</address><area><aside>C</aside>",
       "<abbr>A</abbr><address>B</address><area><aside>C</aside>"},
      {"xml declaration", "<?xml version=\"1.0\">z", "z"},
      {"scripts with content, either spelling", "<script>a()</script>k<SCRIPT>b()</script>", "k"},
      {"namespace and xd: attributes", "<p xmlns:o=\"urn\" xd:x=\"1\">q</p>", "<p  >q</p>"},
      {"each shape type up to its own end", "<v:shapetype id=a>1</v:shapetype>keep<v:shapetype>2</v:shapetype>",
       "keep"},
      {"shapes and image data", "<v:shape o:href=\"h\"><v:imagedata src=\"p.png\"></v:imagedata></v:shape>",
       "<img src=\"p.png\">"},
      {"an unclosed tag stays", "text <o:p never closed", "text <o:p never closed"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanForeignPasteText(c.in), c.out) << c.what;
}

// Adds nothing to ClipboardTest. It gives these tests a suite name of their own, which TEST_F
// takes from the fixture class.
class HtmlClipboardTest : public ClipboardTest {};

TEST_F(HtmlClipboardTest, CopyPutsTheBlockUnderHtmlFormat) {
  HtmlCopyToClipboard("<html><body><p>x</p></body></html>", 0, 0);
  // The whole block is compared, so header, offsets and terminating null must reach the clipboard
  // unchanged.
  std::string expected = MakeHtmlFormatBlock("<html><body><p>x</p></body></html>", 0, 0);
  EXPECT_EQ(Block(u"HTML Format"), expected);
}

TEST_F(HtmlClipboardTest, CopyWithSelectionLetsTheBrowserCopyTheRenamedElement) {
  HtmlCopyToClipboardWithSelection("<p id=a>first</p><p id=b>second</p>", u"b", u"copied");
  EXPECT_EQ(vcl::Clipboard().AsText(), u"second");
  EXPECT_NE(Block(u"HTML Format").find("second"), std::string::npos);
  // The count is taken after the first copy. An id that is not in the markup must add no change,
  // so what was copied before stays on the clipboard.
  const int before = changes;
  HtmlCopyToClipboardWithSelection("<p id=a>first</p>", u"missing", u"x");
  EXPECT_EQ(changes, before);
}

TEST_F(HtmlClipboardTest, AForeignPasteIsCleanedAndLeavesTheClipboardAlone) {
  // One page carries everything the cleaning must handle: a class, a style, a link, an input, a
  // script and an ABBR that only looks like a link tag. The result keeps the link's text and the
  // ABBR, turns the input into a blank and loses the rest.
  SetBlock(u"HTML Format",
           MakeHtmlFormatBlock("<html><body><p class=c style='color:red'><a href='http://x/'>link</a> "
                               "<input value='v'><script>bad()</script><abbr>ab</abbr></p></body></html>",
                               0, 0));
  const auto itemsBefore = m_store.Types();
  const int before = changes;
  std::string stream;
  HtmlPasteFromClipboard(stream);
  EXPECT_EQ(stream, "<P>link &nbsp;<ABBR>ab</ABBR></P>");  // the box shows as its blank
  // Pasting is a read. Both the change count and the list of stored types must be the same as
  // before it.
  EXPECT_EQ(changes, before);
  EXPECT_EQ(m_store.Types(), itemsBefore);
}

TEST_F(HtmlClipboardTest, APrivatePasteTakesThePrivateBlockWithoutWritingTheClipboard) {
  vcl::TClipboard& clipboard = vcl::Clipboard();
  // Open and Close bracket the three writes, so that the private block, the public block and the
  // plain text lie on the clipboard together and the paste has a real choice.
  clipboard.Open();
  SetBlock(kPrivateHtmlFormat, MakeHtmlFormatBlock("<p><input value=kept class=k> private</p>", 0, 0));
  SetBlock(u"HTML Format", MakeHtmlFormatBlock("<p>foreign</p>", 0, 0));
  clipboard.SetAsText(u"plain");
  clipboard.Close();
  // The snapshots are taken after the set-up, so its own writes are not counted against the paste.
  const std::string privateBefore = Block(kPrivateHtmlFormat), htmlBefore = Block(u"HTML Format");
  const auto typesBefore = m_store.Types();
  const int before = changes;

  std::string stream;
  HtmlPasteFromClipboard(stream);
  // The private block wins over the foreign one. Its input and class survive, where a foreign
  // paste would have lost both.
  EXPECT_EQ(stream, "<P><INPUT value=\"kept\" class=\"k\"> private</P>");  // not cleaned
  EXPECT_EQ(changes, before);  // never written, so no other program's copy can interleave
  EXPECT_EQ(m_store.Types(), typesBefore);
  EXPECT_EQ(Block(kPrivateHtmlFormat), privateBefore);
  EXPECT_EQ(Block(u"HTML Format"), htmlBefore);
  EXPECT_EQ(clipboard.AsText(), u"plain");
}

TEST(NormalizePastedTableTest, ColumnsGetOneColEachAndShortRowsGetCells) {
  Page page(
      "<table id=t width=300 cellpadding=2><colgroup><col span=2 width=90><col style='width:33px'></colgroup>"
      "<tr><td id=a>a</td><td id=b>b</td><td id=c>c</td></tr><tr><td id=d>d</td></tr></table>");
  // The boxes supply the measured widths. The first column holds 90 and 70 and becomes 70px. The
  // second measures 80 but stays at the 33px of its COL. The third has no COL and gets 40px from
  // its only measured cell.
  BoxLayout layout(page,
                   {{u"a", {0, 0, 90, 10}}, {u"b", {0, 0, 80, 10}}, {u"c", {0, 0, 40, 10}}, {u"d", {0, 0, 70, 10}}});
  auto table = page.ById<IHTMLTable>(u"t", IID_IHTMLTable);
  NormalizePastedTable(table.get());
  // COL elements count one each whatever their span: the first column takes the narrowest
  // of its cells, the second keeps the second COL's width, the third gets a COL of its
  // narrowest cell (the empty slot of the second row is not measured).
  EXPECT_EQ(
      Outer(page.ById(u"t").get()),
      u"<TABLE id=\"t\" width=\"\" cellpadding=\"2\" style=\"width: auto; table-layout: fixed\"><COLGROUP>"
      u"<COL span=\"1\" style=\"width: 70px\"><COL style=\"width: 33px\" span=\"1\"><COL style=\"width: 40px\">"
      u"</COLGROUP><TBODY><TR><TD id=\"a\">a</TD><TD id=\"b\">b</TD><TD id=\"c\">c</TD></TR><TR><TD id=\"d\">d</TD>"
      u"<TD></TD><TD></TD></TR></TBODY></TABLE>");
}

}  // namespace

namespace {

// A hidden cell takes no slot of the grid: its row gets a cell for the empty slot, and each
// column a COL of its measured width (at least the narrowest a COL is written).
TEST(NormalizePastedTableTest, AHiddenCellsSlotGetsANewCellAndEveryColumnACol) {
  webtexttest::Page page(
      "<table id=t><tr><td>a</td><td style='display:none'>h</td></tr><tr><td>b</td><td>c</td></tr></table>");
  auto table = page.ById<IHTMLTable>(u"t", IID_IHTMLTable);
  NormalizePastedTable(table.get());
  // The first row ends with three TD elements for two columns, because the hidden one stays in
  // place without counting. The page had no COLGROUP, so a new one is added, and it stands after
  // the TBODY.
  EXPECT_EQ(webtexttest::Outer(page.ById(u"t").get()),
            u"<TABLE id=\"t\" style=\"width: auto; table-layout: fixed\"><TBODY><TR><TD>a</TD>"
            u"<TD style=\"display:none\">h</TD><TD></TD></TR><TR><TD>b</TD><TD>c</TD></TR></TBODY><COLGROUP>"
            u"<COL style=\"width: 20px\"><COL style=\"width: 20px\"></COLGROUP></TABLE>");
}

}  // namespace
