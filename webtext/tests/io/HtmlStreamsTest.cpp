// Pages in and out of streams and the hidden browser; the saved pages are judged by
// html5lib.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/EditEngine.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlStreams.h"
#include "webtext/tests/ClipboardBridge.h"
#include "webtext/tests/OutsideTools.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using namespace webtexttest;

// A missing document or body gives the marker "<no body>", which keeps it apart from a page whose
// body is there but empty and gives u"".
std::u16string BodyText(IHTMLDocument2* document) {
  IHTMLElement* body = nullptr;
  if (!document || FAILED(document->get_body(&body)) || !body) return u"<no body>";
  ATL::CComBSTR text;
  // get_body hands over a reference the caller owns. Adopt takes it, and the temporary releases it
  // at the end of this statement.
  ComPtr<IHTMLElement>::Adopt(body)->get_innerText(&text.m_str);
  return webtext::BstrText(text);
}

// The pointer returned carries no reference of its own, as the ComPtr behind it ends with the
// return. Callers must not release it, must keep the browser alive while they use it, and ask
// again after each load.
IHTMLDocument2* BrowserDocument(const TTempBrowser& browser) {
  return webtext::QueryAs<IHTMLDocument2>(browser.GetBrowser()->Document(), IID_IHTMLDocument2).get();
}

TEST(HtmlStreamsTest, SavedPageStartsWithTheMarkAndEndsAsAsked) {
  Page page("<p id=t>a&lt;b \xC3\xA9</p>");
  std::ostringstream plain, terminated;
  ASSERT_TRUE(SaveToStream(page.doc.get(), &plain, TSaveEnd::kNoTerminator));
  ASSERT_TRUE(SaveToStream(page.doc.get(), &terminated, TSaveEnd::kZeroByte));
  // The bytes without a terminator are the measure for the other two ways of saving below.
  const std::string bytes = plain.str();
  ASSERT_GT(bytes.size(), 3u);
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(bytes.back(), '>');
  // The zero byte is built by count, because a literal "\0" would convert to an empty string and
  // the comparison would miss it.
  EXPECT_EQ(terminated.str(), bytes + std::string(1, '\0'));

  // The string overload appends: the "xy" already there stays in front, and a refused null
  // document adds nothing.
  std::string appended = "xy";
  EXPECT_EQ(SaveToStream(page.doc.get(), appended, TSaveEnd::kNoTerminator), S_OK);
  EXPECT_EQ(appended, "xy" + bytes);
  EXPECT_EQ(SaveToStream(nullptr, appended, TSaveEnd::kNoTerminator), E_FAIL);
  EXPECT_EQ(appended, "xy" + bytes);

  // The saved bytes load back into a page of the same text.
  Page again("");
  // The bytes still begin with the mark. It is taken as encoding information and does not show up
  // as a character in the text.
  EXPECT_EQ(LoadFromStream(again.doc.get(), std::string_view(bytes)), S_OK);
  EXPECT_EQ(BodyText(again.doc.get()), u"a<b \u00e9");
}

TEST(HtmlStreamsTest, LoadsFromEveryStreamKindAndRefusesNulls) {
  Page page("<p>old</p>");
  std::istringstream input("<p>from istream</p>");
  // Position 5 is the "o" of "from", so a read from there would give "om istream".
  input.seekg(5);  // read from offset 0 whatever the position
  EXPECT_TRUE(LoadFromStreamAndWait(page.doc.get(), &input));
  EXPECT_EQ(BodyText(page.doc.get()), u"from istream");

  auto stream = ComPtr<IStream>::Adopt(platform::CreateMemoryStream("<p>from IStream</p>"));
  EXPECT_TRUE(LoadFromStream(page.doc.get(), stream.get()));
  EXPECT_EQ(BodyText(page.doc.get()), u"from IStream");

  // Empty input is a valid page and not an error: it replaces the text of the load before.
  EXPECT_EQ(LoadFromStream(page.doc.get(), std::string_view()), S_OK);  // an empty page
  EXPECT_EQ(BodyText(page.doc.get()), u"");

  EXPECT_EQ(LoadFromStream(nullptr, std::string_view("x")), E_FAIL);
  // The casts choose the overload, since a bare nullptr would fit both stream pointers.
  EXPECT_FALSE(LoadFromStream(page.doc.get(), static_cast<IStream*>(nullptr)));
  EXPECT_FALSE(LoadFromStream(page.doc.get(), static_cast<std::istream*>(nullptr)));
  EXPECT_FALSE(LoadFromStreamAndWait(nullptr, stream.get()));
  EXPECT_EQ(InternetSetFeatureEnabled(1, 2, 1), E_FAIL);
}

TEST(HtmlStreamsTest, PageWithHeadTakesTheOneHeadAndKeepsTheTail) {
  Page page("<html><head><title>T</title><style>p{}</style></head><body><p>x</p></body></html>");
  // The filler shows which bytes the call leaves alone, as the result is written over the start of
  // this string.
  std::string out(4096, '#');
  GetHtmlHead(page.doc.get(), "<p id=t>body a&amp;b</p>", out);
  ASSERT_EQ(out.substr(0, 3), "\xEF\xBB\xBF");
  const std::string end = "</body></html>";
  const std::size_t pageEnd = out.find(end) + end.size();
  // Comparing the whole tail proves two things: the string keeps its 4096 bytes, and no terminator
  // follows the page.
  EXPECT_EQ(out.substr(pageEnd), std::string(4096 - pageEnd, '#'));
  EXPECT_NE(out.find("<head><META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><TITLE>T</TITLE>"),
            std::string::npos);

  std::string untouched = "keep";
  GetHtmlHead(nullptr, "x", untouched);
  EXPECT_EQ(untouched, "keep");

  if (!HaveHtml5lib()) return;
  std::ostringstream saved;
  ASSERT_TRUE(SaveToStream(page.doc.get(), &saved, TSaveEnd::kNoTerminator));
  // Only the bytes up to the closing tag are parsed, since the filler would otherwise count as
  // body text.
  auto result = RunHtml5lib("html5lib_page.py", {out.substr(0, pageEnd), saved.str()});
  ASSERT_EQ(result.status, 0) << result.output;
  // The first page has the added meta and the body passed in; the second, saved directly, has no
  // meta and its own body 'x'.
  EXPECT_EQ(result.output,
            "bom\nhead ['meta', 'title', 'style']\nbody 'body a&b'\nt ['body a&b'] 1\n#end\n"
            "bom\nhead ['title', 'style']\nbody 'x'\n#end\n");
}

// The engine's paste reads the process clipboard, as the user-interface layer connects it.
class TempBrowserTest : public ClipboardTest {};

TEST_F(TempBrowserTest, HiddenBrowserIsLaidOutOffScreenAtItsWidth) {
  TTempBrowser browser(640);
  vcl::TCppWebBrowser* control = browser.GetBrowser();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->ClientWidth(), 640);
  EXPECT_EQ(control->Left(), TTempBrowser::kOffscreenLeft);
  // A height of 0 goes with the full width of 640.
  EXPECT_EQ(control->Height(), 0);
  EXPECT_EQ(control->LocationURL(), u"about:blank");

  browser.LoadData("");  // an empty stream still gives a body
  EXPECT_EQ(BodyText(BrowserDocument(browser)), u"");
  browser.LoadData("<p>loaded</p>");
  EXPECT_EQ(BodyText(BrowserDocument(browser)), u"loaded");
}

TEST_F(TempBrowserTest, ClipboardPasteTakesTheHeadOfTheHtmlFormat) {
  vcl::Clipboard().SetBuffer(vcl::RegisterClipboardFormat(u"HTML Format"), [] {
    std::string block = vcl::MakeHtmlFormatBlock("<b>pasted</b>");
    // The 6 is the length of "<html>", so the head lands right behind the opening tag.
    block.insert(block.find("<html>") + 6, "<head><title>Clip</title></head>");
    return std::vector<std::uint8_t>(block.begin(), block.end());
  }());
  TTempBrowser browser(640);
  browser.LoadDataFromClipboard();
  IHTMLDocument2* document = BrowserDocument(browser);
  // The body text comes through the paste, the title below from the head put into the block.
  EXPECT_EQ(BodyText(document), u"pasted");
  ATL::CComBSTR title;
  document->get_title(&title.m_str);
  EXPECT_EQ(webtext::BstrText(title), u"Clip");
}

TEST_F(TempBrowserTest, ClipboardWithoutHtmlFormatLeavesTheHeadEmpty) {
  // With text alone on the clipboard the paste still fills the body, but there is no head to take
  // a title from.
  vcl::Clipboard().SetAsText(u"plain words");
  TTempBrowser browser(640);
  browser.LoadDataFromClipboard();
  IHTMLDocument2* document = BrowserDocument(browser);
  EXPECT_EQ(BodyText(document), u"plain words");
  ATL::CComBSTR title;
  document->get_title(&title.m_str);
  EXPECT_EQ(webtext::BstrText(title), u"");
}

}  // namespace
