/*
 * Drives copying, pasting and picture insertion in the HTML view and checks what ends up on the
 * clipboard, in the page and in the project's storages. A test loads a body into a view, usually
 * selects an element by id, then either lets the view copy and reads the clipboard back, or fills
 * the clipboard and lets the view paste. The selection has to be set before the copy or paste,
 * since it decides what is copied and where pasted content lands. Pictures leave two traces that
 * are checked together: a storage in the project and a zid: address in the page.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/document/DataStorage.h"
#include "lv/htmlview/PastedPictures.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "lv/viewbase/BalloonHint.h"
#include "platform/base/Http.h"
#include "platform/base/Stream.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "testkit/TestFiles.h"
#include "webtext/io/HtmlClipboard.h"
#include "webtext/io/HtmlUtil.h"

namespace {

// Encodes a blank 4 by 3 bitmap, so that tests have the bytes of a genuine PNG both for files on
// disk and for the body of an HTTP answer.
std::string PngBytes() {
  gfx::Bitmap bitmap(4, 3);
  const std::vector<uint8_t> png = bitmap.Encode(gfx::ImageFormat::Png);
  return {png.begin(), png.end()};
}

class HtmlViewClipboardTest : public HtmlViewTest {
 protected:
  void SetUp() override {
    HtmlViewTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folder.
    // Tests within one process reuse the name, which works because TearDown removes the folder
    // after each of them.
    folder = std::filesystem::temp_directory_path() / ("lv_paste_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    // An empty source takes away the canned HTTP answer a test may have installed, so it does not
    // carry over into the next test.
    platform::SetHttpWireSource({});
    std::filesystem::remove_all(folder);
    HtmlViewTest::TearDown();
  }
  // Hides the base fixture's ShowPage, hence the qualified call below. The mode is set before the
  // page is loaded, so the body is loaded into a view that is already in design or fill-out mode.
  TRecordingHtmlView* ShowPage(const std::string& body, EHtmlPageMode mode) {
    TRecordingHtmlView* view = Open("A");
    view->SetPageMode(mode);
    HtmlViewTest::ShowPage(view, "<html><body>" + body + "</body></html>");
    return view;
  }
  // Selects the text of the element with this id. CreateTxtRange hands over a reference in a raw
  // pointer, so the range is released here by hand once the selection is made.
  static void Select(THtmlView* view, const char16_t* id) {
    IHTMLTxtRange* range = nullptr;
    CreateTxtRange(ById(view, id).get(), &range);
    range->select();
    range->Release();
  }
  static std::u16string Inner(THtmlView* view, const char16_t* id) {
    ATL::CComBSTR html;
    ById(view, id)->get_innerHTML(&html.m_str);
    // An empty element may give a null BSTR, from which a string must not be built; it is reported
    // as empty text.
    return html.m_str ? std::u16string(html.m_str) : u"";
  }
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = folder / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before a caller passes its path on. An existing file of that name is
    // overwritten, as happens to block.bin from case to case.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  int StorageCount() { return project.GetStorages()->GetCount(); }

  std::filesystem::path folder;
};

TEST_F(HtmlViewClipboardTest, CopyWritesThePrivateFormatInDesignModeOnly) {
  const UINT html = vcl::RegisterClipboardFormat(u"HTML Format");
  const UINT lvHtml = vcl::RegisterClipboardFormat(u"LV HTML Format");
  // Fill-out comes first, so that the private format expected to be absent there cannot be a
  // leftover of the design copy in this loop.
  for (EHtmlPageMode mode : {EHtmlPageMode::kFillOut, EHtmlPageMode::kDesign}) {
    SCOPED_TRACE(mode == EHtmlPageMode::kDesign ? "design" : "fill-out");
    TRecordingHtmlView* view = ShowPage("<p id=\"p\">copied words</p>", mode);
    Select(view, u"p");
    view->CopySelection();
    EXPECT_TRUE(vcl::Clipboard().HasFormat(html));
    EXPECT_EQ(vcl::Clipboard().HasFormat(lvHtml), mode == EHtmlPageMode::kDesign);
    EXPECT_NE(vcl::Clipboard().AsText().find(u"copied words"), std::u16string::npos);
  }
}

TEST_F(HtmlViewClipboardTest, DocumentStreamsHoldTheSelectionOrTheWholePageFromTheirStart) {
  TRecordingHtmlView* view = ShowPage("<p id=\"p\">chosen</p><p>other</p>", EHtmlPageMode::kDesign);
  Select(view, u"p");
  for (auto kind : {THtmlView::ERenderScope::kSelection, THtmlView::ERenderScope::kPage}) {
    platform::ComPtr<IStream> stream = THtmlView::CreateDocumentStream(view, kind);
    ASSERT_TRUE(stream);
    std::string bytes;
    ASSERT_TRUE(platform::ReadRest(stream.get(), bytes, 1 << 20));
    EXPECT_NE(bytes.find("chosen"), std::string::npos);
    // Compares two truths: the second paragraph must be missing for the selection and present for
    // the page. A plain check for absence would fail the page scope.
    EXPECT_EQ(bytes.find("other") == std::string::npos, kind == THtmlView::ERenderScope::kSelection) << bytes;
  }
  std::string empty;
  // Without a view the read still succeeds and yields no bytes.
  EXPECT_TRUE(
      platform::ReadRest(THtmlView::CreateDocumentStream(nullptr, THtmlView::ERenderScope::kPage).get(), empty, 16));
  EXPECT_TRUE(empty.empty());
}

// An outside reader finds the copied fragment by the header's byte offsets and parses it
// as HTML. A view that renders selections copies the selection alone; one that does not
// copies the whole page and leaves nothing selected, in a design page as in a fill-out
// page, which has no editable area. Either way a picture goes with it.
TEST_F(HtmlViewClipboardTest, TheCopiedHtmlBlockReadsByItsOffsetsAsAFragment) {
  // The system's interpreter, which has the distribution's html5lib.
  if (!lvtest::RequireTool("python3")) return;
  const std::string python = "/usr/bin/python3";
  // Cuts the block by the byte offsets of its header before decoding, because the offsets count
  // UTF-8 bytes, not characters. It prints the number of parse errors and the tags, leaving out
  // the root that the parser adds, then the text with each run of white space reduced to one
  // blank.
  const std::string program = WriteFile("fragment.py",
                                        "import re, sys, html5lib\n"
                                        "data = open(sys.argv[1], 'rb').read()\n"
                                        "start = int(re.search(rb'StartFragment:(\\d+)', data).group(1))\n"
                                        "end = int(re.search(rb'EndFragment:(\\d+)', data).group(1))\n"
                                        "parser = html5lib.HTMLParser(strict=False, namespaceHTMLElements=False)\n"
                                        "fragment = parser.parseFragment(data[start:end].decode('utf-8'))\n"
                                        "print(len(parser.errors), [e.tag for e in fragment.iter()][1:])\n"
                                        "print(' '.join(''.join(fragment.itertext()).split()))\n");
  struct Case {
    const char* what;
    int renderFlags;
    std::string body;
    std::string parsed;
  };
  // With flag 0 the whole page is copied, so the paragraph tags are there, and "chosen" and
  // "after" join to "chosenafter" because the text of neighbouring elements is put together
  // without a separator. With flag 1 the range covers the inside of the paragraph: "copied
  // <b>bold</b> words" gives the tag b alone, with no p around it.
  const Case cases[] = {
      {"the page", 0, "<p id=\"p\">copied <b>bold</b> words</p>", "0 ['p', 'b']\ncopied bold words\n"},
      {"the page of two paragraphs", 0, "<p id=\"p\">chosen</p><p>after</p>", "0 ['p', 'p']\nchosenafter\n"},
      {"the first of two paragraphs", 1, "<p id=\"p\">chosen</p><p>after</p>", "0 []\nchosen\n"},
      {"bold words of a paragraph", 1, "<p id=\"p\">copied <b>bold</b> words</p><p>after</p>",
       "0 ['b']\ncopied bold words\n"},
  };
  for (EHtmlPageMode mode : {EHtmlPageMode::kDesign, EHtmlPageMode::kFillOut}) {
    for (const Case& test : cases) {
      SCOPED_TRACE(std::string(mode == EHtmlPageMode::kDesign ? "design: " : "fill-out: ") + test.what);
      TRecordingHtmlView* view = ShowPage(test.body, mode);
      view->renderFlags = test.renderFlags;
      Select(view, u"p");
      view->CopySelection();
      const auto block = vcl::Clipboard().GetBuffer(vcl::RegisterClipboardFormat(u"HTML Format"));
      ASSERT_TRUE(block);
      const std::string blockFile = WriteFile("block.bin", std::string(block->begin(), block->end()));
      EXPECT_EQ(lvtest::RunTool(python + " " + program + " " + blockFile), test.parsed);
      EXPECT_EQ(view->HasSelection(), test.renderFlags == 1);
      EXPECT_TRUE(vcl::Clipboard().HasFormat(vcl::CF_BITMAP));  // the selection's picture or the window's
    }
  }
}

TEST_F(HtmlViewClipboardTest, AFillOutFieldTakesOnlyTextWithItsLineBreaksAsBlanks) {
  TRecordingHtmlView* view = ShowPage("<span id=\"f\" contenteditable=\"true\">[]</span>", EHtmlPageMode::kFillOut);
  Select(view, u"f");
  // Both formats are put in between one Open and Close, so the paste finds plain text and HTML
  // side by side and has to choose. The result shows the choice: "one\r\ntwo" becomes "one two",
  // the line break pair turning into a single blank, and nothing of the bold HTML arrives.
  vcl::Clipboard().Open();
  vcl::Clipboard().SetAsText(u"one\r\ntwo");
  const std::string block = MakeHtmlFormatBlock("<html><body><b>bold</b></body></html>", 0, 0);
  vcl::Clipboard().SetBuffer(vcl::RegisterClipboardFormat(u"HTML Format"), {block.begin(), block.end()});
  vcl::Clipboard().Close();
  view->Paste();
  EXPECT_EQ(Inner(view, u"f"), u"one two");
}

// A copy that brought formatted text alone (a spreadsheet's or a browser's table) is no text
// for a field: the field keeps what it held and a balloon says why.
TEST_F(HtmlViewClipboardTest, AFillOutFieldRefusesFormattedTextAloneWithABalloon) {
  TRecordingHtmlView* view = ShowPage("<span id=\"f\" contenteditable=\"true\">kept</span>", EHtmlPageMode::kFillOut);
  Select(view, u"f");
  vcl::Clipboard().Open();
  // Empties the clipboard first, so that no plain text from an earlier copy is left for the field
  // to take.
  vcl::Clipboard().Clear();
  const std::string block =
      MakeHtmlFormatBlock("<html><body><table><tr><td>1</td><td>2</td></tr></table></body></html>", 0, 0);
  vcl::Clipboard().SetBuffer(vcl::RegisterClipboardFormat(u"HTML Format"), {block.begin(), block.end()});
  vcl::Clipboard().Close();
  view->Paste();
  EXPECT_EQ(Inner(view, u"f"), u"kept");
  std::vector<std::u16string> shown;
  // The balloon is a form of its own and is found among the screen's forms. Exactly one is
  // expected, so a refusal that shows none or several fails.
  for (int i = 0; i < vcl::Screen->FormCount(); ++i)
    if (auto* balloon = dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i)))
      shown.push_back(balloon->lblMessage->DisplayText());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(u"formatted text only"), std::u16string::npos) << platform::ToUtf8(shown[0]);
}

TEST_F(HtmlViewClipboardTest, TheSessionFormatKeepsBlanksAndEscapesDashes) {
  struct Case {
    const char* what;
    bool session;
    std::u16string html;
  };
  // Both cases paste the same text and differ in whether the session format lies beside it. With
  // it, the first two of the three blanks become &nbsp; and the last stays an ordinary blank,
  // while the hyphen becomes the minus sign U+2212. Without it the text arrives unchanged.
  const Case cases[] = {
      {"from a session", true, u"a&nbsp;&nbsp; b\u2212c"},
      {"from elsewhere", false, u"a   b-c"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    TRecordingHtmlView* view = ShowPage("<p id=\"p\">x</p>", EHtmlPageMode::kDesign);
    Select(view, u"p");
    vcl::Clipboard().Open();
    vcl::Clipboard().SetAsText(u"a   b-c");
    if (test.session)
      vcl::Clipboard().SetBuffer(vcl::RegisterClipboardFormat(u"Corvanta Session Clipboard Format 3"), {1});
    vcl::Clipboard().Close();
    view->Paste();
    EXPECT_EQ(Inner(view, u"p"), test.html);
  }
}

TEST_F(HtmlViewClipboardTest, OfficeClipImagesAreFetchedAsTheNextGif) {
  struct Case {
    const char16_t* src;
    const char16_t* fetched;
  };
  // The number goes up by one, keeps its three digits and the extension becomes gif: 009 gives
  // 010, and 099 carries over to 100. The extension matches in either case. A single digit,
  // letters in place of digits or another file name leave the source as it is.
  const Case cases[] = {
      {u"file:///tmp/x/clip_image009.wmz", u"file:///tmp/x/clip_image010.gif"},
      {u"C:\\t\\clip_image099.WMZ", u"C:\\t\\clip_image100.gif"},
      {u"/tmp/clip_image9.wmz", u"/tmp/clip_image9.wmz"},
      {u"/tmp/clip_imageabc.wmz", u"/tmp/clip_imageabc.wmz"},
      {u"/tmp/picture009.wmz", u"/tmp/picture009.wmz"},
  };
  for (const Case& test : cases) EXPECT_EQ(ClipImageSource(test.src), test.fetched) << platform::ToUtf8(test.src);
  // The scheme is written in capitals here because it has to be recognised regardless of case.
  EXPECT_EQ(ClassifyPastedSource(u"ZID://picture/x"), EPastedSource::kKeep);
  EXPECT_EQ(ClassifyPastedSource(u"res://lv/x.png"), EPastedSource::kKeep);
  EXPECT_EQ(ClassifyPastedSource(u"about:blank"), EPastedSource::kRemove);
  EXPECT_EQ(ClassifyPastedSource(u"http://example.org/a.png"), EPastedSource::kFetch);
}

// A paste may name anything: only pictures are read and stored, each source once.
TEST_F(HtmlViewClipboardTest, PastedPicturesAreReadOnlyAsPictures) {
  const std::string png = WriteFile("a.png", PngBytes());
  const std::string text = WriteFile("secret.txt", "not a picture");
  // Answers every request with the same PNG, so the http picture needs no network. The length is
  // taken from the body, which keeps header and content in step.
  platform::SetHttpWireSource([](const platform::HttpRequest&) {
    const std::string body = PngBytes();
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  });
  // Sources a and c are the same path and share one storage; b names the same file as a file: URL
  // and counts as a source of its own; h comes over HTTP. That makes three storages. g already
  // points into the project and adds none, and d, e, f and i are dropped. /dev/zero never ends, so
  // reading it to its end would hang the paste.
  const std::string page = "<img id=\"a\" src=\"" + png + "\"><img id=\"b\" src=\"file://" + png +
                           "\"><img id=\"c\" src=\"" + png + "\"><img id=\"d\" src=\"" + text +
                           "\"><img id=\"e\" src=\"/dev/zero\"><img id=\"f\" src=\"about:blank\">"
                           "<img id=\"g\" src=\"zid://picture/kept\"><img id=\"h\" src=\"http://pictures.test/p.png\">"
                           "<img id=\"i\" src=\"https://pictures.test/p.png\">";
  TRecordingHtmlView* view = ShowPage("<p id=\"p\">x</p>", EHtmlPageMode::kDesign);
  Select(view, u"p");
  const std::string block = MakeHtmlFormatBlock("<html><body>" + page + "</body></html>", 0, 0);
  vcl::Clipboard().SetBuffer(vcl::RegisterClipboardFormat(u"HTML Format"), {block.begin(), block.end()});
  ASSERT_TRUE(view->PasteHtml());
  // Tells an image that was taken out of the page from one that is still there with an empty
  // source.
  auto src = [view](const char16_t* id) -> std::u16string {
    auto element = ById(view, id);
    if (!element) return u"<removed>";
    ATL::CComBSTR value;
    webtext::QueryAs<IHTMLImgElement>(element.get(), IID_IHTMLImgElement)->get_src(&value.m_str);
    return value.m_str ? std::u16string(value.m_str) : u"";
  };
  EXPECT_EQ(StorageCount(), 3) << "the path, the file: URL and the http picture";
  EXPECT_TRUE(src(u"a").starts_with(u"zid://picture/"));
  EXPECT_EQ(src(u"a"), src(u"c")) << "one storage per distinct source";
  EXPECT_TRUE(src(u"b").starts_with(u"zid://picture/"));
  EXPECT_EQ(src(u"d"), u"<removed>") << "a file that is no picture";
  EXPECT_EQ(src(u"e"), u"<removed>") << "a device";
  EXPECT_EQ(src(u"f"), u"<removed>");
  EXPECT_EQ(src(u"g"), u"zid://picture/kept");
  EXPECT_TRUE(src(u"h").starts_with(u"zid://picture/"));
  EXPECT_EQ(src(u"i"), u"<removed>") << "https that cannot be verified";
}

TEST_F(HtmlViewClipboardTest, AnInsertedPictureIsStoredAndShownThroughThePageProtocol) {
  TRecordingHtmlView* view = ShowPage("<p id=\"p\">x</p>", EHtmlPageMode::kDesign);
  Select(view, u"p");
  view->InsertPictureFile(platform::FromUtf8(WriteFile("b.png", PngBytes())));
  // Has to stop the test on failure, since the next line fetches the storage at index 0.
  ASSERT_EQ(StorageCount(), 1);
  const CDataStorage* storage = project.GetStorages()->GetAt(0);
  // The page refers to the picture by the storage's name, so the two have to agree for the picture
  // to be found.
  EXPECT_NE(Inner(view, u"p").find(u"zid://picture/" + std::u16string(storage->GetName())), std::u16string::npos);
  // A file whose content is no picture is refused by an exception despite its png name, and the
  // count below shows that the failed insertion leaves no storage behind.
  EXPECT_THROW(view->InsertPictureFile(platform::FromUtf8(WriteFile("c.png", "text"))), vcl::EInvalidGraphic);
  EXPECT_EQ(StorageCount(), 1);
}

}  // namespace
