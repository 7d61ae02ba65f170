// Pages as text (controls as what they show, cells separated by tabs), the selection as
// HTML, and a picture through this library's names judged by pngcheck and PIL.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/vcl/Clipbrd.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"
#include "webtext/io/HtmlRendering.h"
#include "webtext/tables/HtmlTable.h"
#include "webtext/tests/ClipboardBridge.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using namespace webtexttest;

// Checks what a page gives as plain text, as saved selection markup and as a picture. HtmlToText
// replaces the markup in its stream by raw UTF-16 with a closing zero, and TextOf turns those
// bytes back into a string while it checks that form. The selection test goes from a caret to
// found text and on to a selected cell, since the same call writes something different for each.
// The picture is written to a file and measured by outside tools, not by the library that drew it.
std::u16string TextOf(const std::string& stream) {
  EXPECT_EQ(stream.size() % 2, 0u);
  std::u16string text(stream.size() / 2, u'\0');
  std::memcpy(text.data(), stream.data(), stream.size());
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.back(), u'\0');
  // The closing zero is part of the stream but not of the text; left in, it would spoil every
  // comparison with a literal.
  if (!text.empty()) text.pop_back();
  return text;
}

TEST(HtmlToTextTest, CellsAreSeparatedByOneTabAndNoLineEndsWithOne) {
  std::string stream =
      "<table><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td><a href='x'>link</a></td></tr></table>"
      "<p>after</p>";
  // The conversion works in place. After a failure the stream would still hold markup, so the test
  // stops here instead of reading that as text.
  ASSERT_TRUE(HtmlToText(stream, TTextSource::kStream));
  const std::u16string text = TextOf(stream);
  // Cells of a row are joined by a tab and rows by a line end, and a link gives its text without
  // its address.
  EXPECT_NE(text.find(u"a\tb\tc\r\nd\tlink"), std::u16string::npos) << platform::ToUtf8(text);
  EXPECT_EQ(text.find(u"\t\r\n"), std::u16string::npos);
  EXPECT_NE(text.back(), u'\t');
}

TEST(HtmlToTextTest, ACheckedBoxReadsAsACrossAndAnEmptyPageGivesNothing) {
  std::string stream = "<p><input type=checkbox checked>yes</p>";
  ASSERT_TRUE(HtmlToText(stream, TTextSource::kStream));
  // The cross and the word after it are joined by a no-break space, so a search with an ordinary
  // blank would not find them.
  EXPECT_NE(TextOf(stream).find(u"(x)\u00a0yes"), std::u16string::npos);

  std::string empty = "<p></p>";
  // A page without text answers false and keeps its markup, so callers must look at the result
  // before they read the stream.
  EXPECT_FALSE(HtmlToText(empty, TTextSource::kStream));
  EXPECT_EQ(empty, "<p></p>");
  EXPECT_EQ(HtmlToText(nullptr), u"");
}

class HtmlToTextClipboardTest : public ClipboardTest {};

TEST_F(HtmlToTextClipboardTest, TheClipboardsHtmlFormatIsReadWhenAsked) {
  // The content has to be wrapped in a full clipboard block. With kClipboard the stream's own
  // markup is not used and gets overwritten by the result.
  SetBlock(u"HTML Format", vcl::MakeHtmlFormatBlock("<b>from clipboard</b>"));
  std::string stream = "<p>ignored</p>";
  ASSERT_TRUE(HtmlToText(stream, TTextSource::kClipboard));
  EXPECT_EQ(TextOf(stream), u"from clipboard");
}

TEST(SaveSelectionToStreamTest, TheSelectionIsWrittenAsCellsControlOrText) {
  EditPage page(
      "<html><head><title>T</title></head><body><p id=p>one <b>two</b> three</p>"
      "<table id=t><tr><td id=a>x</td><td id=b>y</td></tr></table></body></html>");
  std::string out = "keep";
  EXPECT_FALSE(SaveSelectionToStream(page.doc.get(), out, TSelectionHead::kFragmentOnly));  // a caret
  EXPECT_FALSE(SaveSelectionToStream(nullptr, out, TSelectionHead::kFragmentOnly));
  EXPECT_EQ(out, "keep");

  IHTMLTxtRange* range = nullptr;
  CreateTxtRange(page.ById(u"p").get(), &range);
  auto text = ComPtr<IHTMLTxtRange>::Adopt(range);
  VARIANT_BOOL found = VARIANT_FALSE;
  // findText narrows the range to the match, which starts in plain text and ends inside the bold
  // element.
  text->findText(ATL::CComBSTR(u"one two"), 1, 0, &found);
  text->select();
  // Emptied before each save, so that what is compared comes from that save alone.
  out.clear();
  ASSERT_TRUE(SaveSelectionToStream(page.doc.get(), out, TSelectionHead::kFragmentOnly));
  // The selection ends inside the bold element, and its closing tag is still written. Tags come
  // out in capitals, as the browser gives them.
  EXPECT_EQ(out, "one <B>two</B>");
  out.clear();
  ASSERT_TRUE(SaveSelectionToStream(page.doc.get(), out, TSelectionHead::kWithHead));
  EXPECT_NE(out.find("<TITLE>T</TITLE>"), std::string::npos) << out;
  EXPECT_NE(out.find("one <B>two</B>"), std::string::npos);

  TABLECELL_VECTOR cells{page.ById<IHTMLTableCell>(u"b", IID_IHTMLTableCell).Detach()};
  // The selection is now the single cell b, so its neighbour a in the same row must not appear.
  SetSelectedTableCells(cells, page.doc.get());
  cells.front()->Release();
  out.clear();
  ASSERT_TRUE(SaveSelectionToStream(page.doc.get(), out, TSelectionHead::kFragmentOnly));
  EXPECT_NE(out.find("<TD id=\"b\">y</TD>"), std::string::npos) << out;
  EXPECT_EQ(out.find("id=\"a\""), std::string::npos);
}

TEST(HtmlPicturesTest, APageAtAMinimumWidthIsAValidPictureOfThatSize) {
  // The content is 300 pixels wide and the minimum 640, so the width comes from the minimum and
  // the height of 120 from the content.
  auto picture = HtmlToBitmap("<body style='margin:0'><div style='width:300px;height:120px'></div></body>", 640);
  ASSERT_TRUE(picture);
  const std::string path = lvtest::HomeDir() + "page.png";
  ASSERT_TRUE(picture->Image().Save(path, gfx::ImageFormat::Png));
  if (lvtest::RequireTool("pngcheck")) {
    EXPECT_NE(lvtest::RunTool("pngcheck '" + path + "'").find("OK"), std::string::npos);
  }
  auto size = lvtest::RunCommand(
      "/usr/bin/python3 -c \"import PIL.Image,sys; print(PIL.Image.open(sys.argv[1]).size)\" '" + path + "'");
  ASSERT_EQ(size.status, 0) << size.output;
  EXPECT_EQ(size.output, "(640, 120)\n");
  // The block opened with SCRIPT goes although its closing tag is in small letters; the one
  // spelled Script stays.
  EXPECT_EQ(HtmlRemoveScript("<SCRIPT>a()</script><Script>b()</Script>"), "<Script>b()</Script>");
}

}  // namespace
