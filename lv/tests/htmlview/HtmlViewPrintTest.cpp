// Find, spell check and printing of an HTML view: the service answers, the engines'
// contexts and the idle flag, the page count and its page breaks, a page too large for a
// picture, and charts drawn as pictures for the hidden page.

#include <gtest/gtest.h>

#include <string>

#include "core/document/Document.h"
#include "core/document/PageSetup.h"
#include "lv/htmlview/HtmlToBitmapCallback.h"
#include "lv/services/PageProducer.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "lv/viewbase/EventSinks.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "platform/gfx/Image.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/webctl/HtmlPictures.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"
#include "webtext/dom/HtmlWalkers.h"

namespace {

// US Letter in twips, 1440 to the inch: 8.5 x 1440 = 12240 and 11 x 1440 = 15840. The count starts
// at 0 and GetPageCount fills it in, so a test that counts twice takes a fresh value for the
// second count.
PRINTPAGEINFO LetterPaper() { return PRINTPAGEINFO{0, 12240, 15840}; }

TEST_F(HtmlViewTest, ServicesAnsweredByFindModeSpellCheckAndPrint) {
  TRecordingHtmlView* view = Open("A");
  struct Case {
    GUID service;
    int mode;
    bool supported;
  };
  // An arbitrary id that matches none of the services above, for the refusal case.
  const GUID other{0x01020304, 0x0506, 0x0708, {1, 2, 3, 4, 5, 6, 7, 8}};
  // The find service depends on the mode: 0 and 1 are accepted, 2 is not. The spell checker is
  // asked with mode 7, outside the range find accepts, and still answers yes.
  for (const Case& c :
       {Case{servicehub::kFindReplaceServiceGuid, 0, true}, Case{servicehub::kFindReplaceServiceGuid, 1, true},
        Case{servicehub::kFindReplaceServiceGuid, 2, false}, Case{servicehub::kSpellCheckServiceGuid, 7, true},
        Case{servicehub::kPrintServiceGuid, 0, true}, Case{other, 0, false}})
    EXPECT_EQ(view->SupportsService(c.service, c.mode), c.supported) << c.mode;
}

TEST_F(HtmlViewTest, FindGivesNoContextBeforeTheViewIsInitialised) {
  TRecordingHtmlView* view = Open("A");
  ShowPage(view, "<html><body><p>needle</p></body></html>");
  char16_t selection[kFindSelectionMax + 1] = u"";
  int scope = 0;
  // Starts as a non-null pointer so that the null seen afterwards proves BeginFind wrote it,
  // rather than left it alone.
  void* context = &scope;
  view->BeginFind(selection, &scope, &context);
  EXPECT_EQ(context, nullptr);
  EXPECT_TRUE(view->FindSpellIdle());
  FINDREPLACEINFO options{0, 0, 1, 0};
  // Without a context the search reports nothing found, although the word is on the page.
  EXPECT_FALSE(view->FindNext(u"needle", &options, nullptr));

  view->InitView();
  view->BeginFind(selection, &scope, &context);
  ASSERT_NE(context, nullptr);
  // The view counts as busy from a BeginFind that gave a context until EndFind gets that context
  // back. The refused attempt above left it idle and needs no EndFind.
  EXPECT_FALSE(view->FindSpellIdle());
  EXPECT_TRUE(view->FindNext(u"needle", &options, context));
  view->EndFind(context);
  EXPECT_TRUE(view->FindSpellIdle());
}

TEST_F(HtmlViewTest, SpellCheckHandsOutAtMost255CharactersOfAWord) {
  TRecordingHtmlView* view = Open("A");
  ShowPage(view, "<html><body><p>" + std::string(300, 'w') + "</p></body></html>");
  view->Document()->put_designMode(ATL::CComBSTR(u"On"));
  void* context = nullptr;
  view->BeginSpellCheck(&context);
  ASSERT_NE(context, nullptr);
  EXPECT_FALSE(view->FindSpellIdle());
  char16_t word[kSpellWordMax];
  // The fill leaves no zero in the buffer, so the comparison below holds only if GetNextWord
  // writes the terminator itself, right after the 255th character.
  std::fill(std::begin(word), std::end(word), u'#');
  ASSERT_TRUE(view->GetNextWord(word, context));
  EXPECT_EQ(std::u16string(word), std::u16string(255, u'w'));
  // The remaining 300 - 255 = 45 characters are not handed out as a second word; the check moves
  // on past the whole word and finds the end of the page.
  EXPECT_FALSE(view->GetNextWord(word, context));
  view->EndSpellCheck(context);
  EXPECT_TRUE(view->FindSpellIdle());
  // A null context is answered with false, even after the check has ended.
  EXPECT_FALSE(view->GetNextWord(word, nullptr));
}

TEST_F(HtmlViewTest, PageBreaksAreTheMiddlesOfTheBreakElementsInOrder) {
  TRecordingHtmlView* view = Open("A");
  ShowPage(view,
           "<html><body style=\"margin:0\"><div style=\"height:100px\">a</div>"
           "<div clv:control=\"pagebreak\" style=\"height:10px\"></div><div style=\"height:200px\">b</div>"
           "<div clv:control=\"pagebreak\" style=\"height:21px\"></div></body></html>");
  // The stale 99 shows that the list is replaced, not appended to.
  std::vector<int> breaks{99};
  view->FindPageBreaks(breaks);
  // The first break starts at 100 and is 10 high: 100 + 5 = 105. The second starts at 100 + 10 +
  // 200 = 310 and is 21 high; half of that rounds down to 10, giving 320.
  EXPECT_EQ(breaks, (std::vector<int>{105, 320}));

  ShowPage(view, "<html><body><p>no breaks</p></body></html>");
  // The vector still holds 105 and 320 here, so a page without breaks has to empty it.
  view->FindPageBreaks(breaks);
  EXPECT_TRUE(breaks.empty());
}

TEST_F(HtmlViewTest, PrintingCountsPagesAtZoom100AndGivesTheZoomBack) {
  TRecordingHtmlView* view = Open("A");
  ShowPage(view,
           "<html><body><div style=\"height:3000px\">tall</div>"
           "<div clv:control=\"pagebreak\" style=\"height:4px\"></div><p>end</p></body></html>");
  view->SetZoom(150);
  PRINTJOBINFO settings = MakePrintJobInfo(EPrintJobCreator::kPrintService, u"Form", 0);
  // The range asks for the selection while nothing is selected; the content must still cover the
  // whole 3000-pixel block.
  settings.nRange = prSelection;
  PRINTPAGEINFO query = LetterPaper();
  view->GetPageCount(&query, &settings);
  EXPECT_GE(query.nPages, 2);
  // Counting lays the page out at 100 percent, so the user's 150 has to be back afterwards. The
  // page counts are lower bounds because margins and font heights add to the block's height.
  EXPECT_EQ(view->ZoomPercent(), 150);
  EXPECT_EQ(view->PageProducer()->GetPageCount(), query.nPages);
  EXPECT_GE(view->PageProducer()->Content().Height(), 3000);
}

// A page wider than the paper's content area prints one page wide, narrowed to that area,
// and not as a second column of pages holding its right edge; a narrow page keeps its size.
TEST_F(HtmlViewTest, APageWiderThanThePaperPrintsOnePageWide) {
  TRecordingHtmlView* view = Open("A");
  PRINTJOBINFO settings = MakePrintJobInfo(EPrintJobCreator::kPrintService, u"Form", 0);
  // The width in pixels that the page setup leaves on this paper. The assertion after it makes
  // sure that the 300-pixel case really is narrower than the paper.
  const int contentWidth = CBitmapPageProducer::ContentPixels(*view->GetDocument()->GetPageSetup(), 12240, 15840).first;
  ASSERT_GT(contentWidth, 300);
  for (const int width : {900, 300}) {
    ShowPage(view, "<html><body style=\"margin:0\"><div style=\"width:" + std::to_string(width) +
                       "px;height:1200px;background:#36c\">wide</div></body></html>");
    PRINTPAGEINFO query = LetterPaper();
    view->GetPageCount(&query, &settings);
    const CBitmapPageProducer& pages = *view->PageProducer();
    EXPECT_EQ(pages.ColumnSlices().size(), 1u) << width;
    // Both cases end at the same width: the 900-pixel page is narrowed to the content area, while
    // the 300-pixel block sits in a page that already fills it.
    EXPECT_EQ(pages.Content().Width(), contentWidth) << width;
    // With a single column, the number of pages is simply the number of row slices.
    EXPECT_EQ(query.nPages, static_cast<int>(pages.RowSlices().size())) << width;
  }
}

// A page beyond the canvas limit draws no picture: no pages, and a page asked for anyway
// draws nothing.
TEST_F(HtmlViewTest, PrintingAPageTooLargeForAPictureGivesNoPages) {
  TRecordingHtmlView* view = Open("A");
  ShowPage(view, "<html><body><p>small</p></body></html>");
  PRINTJOBINFO settings = MakePrintJobInfo(EPrintJobCreator::kPrintService, u"Form", 0);
  PRINTPAGEINFO query = LetterPaper();
  view->GetPageCount(&query, &settings);
  // The small page has to give pages first, so that the zero below shows an earlier result being
  // dropped and not merely a producer that was never filled.
  ASSERT_GE(query.nPages, 1);

  // At 600 pixels wide, this height gives 600 / 500 = 1.2 times the pixel limit, so the page is
  // over it whatever the limit's value.
  const int tall = static_cast<int>(gfx::kMaxBitmapPixels / 500);
  ShowPage(view, "<html><body><div style=\"width:600px;height:" + std::to_string(tall) + "px\">x</div></body></html>");
  query = LetterPaper();
  view->GetPageCount(&query, &settings);
  EXPECT_EQ(query.nPages, 0);
  EXPECT_EQ(view->PageProducer()->GetPageCount(), 0);
  vcl::TBitmap sheet;
  sheet.SetSize(100, 100);
  // No check follows: asking for page 1 of no pages just has to return.
  view->PrintPage(&sheet.Canvas(), 1);
}

TEST_F(HtmlViewTest, PrintSettingsOfferTheSelectionButNotInsideAnEditableField) {
  TRecordingHtmlView* view = Open("A");
  ShowPage(view,
           "<html><body><p id=\"plain\">plain words</p>"
           "<span id=\"field\" contenteditable=\"true\">field words</span></body></html>");
  struct Case {
    const char16_t* select;  // null: nothing selected
    std::uint32_t rangeOptions;
    std::int32_t range;
  };
  // A selection in plain text is both offered and preselected. Inside an editable field it is
  // still offered through the flag, but the range stays at all pages. With nothing selected the
  // flag is absent.
  for (const Case& c : {Case{nullptr, pjfBase, prAll}, Case{u"plain", pjfBase | pjfSelection, prSelection},
                        Case{u"field", pjfBase | pjfSelection, prAll}}) {
    auto document = view->Document();
    platform::ComPtr<IHTMLSelectionObject> selection;
    document->get_selection(ComOut(selection));
    // The cases share one page, so the selection of the case before must be dropped first.
    selection->empty();
    if (c.select) {
      platform::ComPtr<IHTMLElement> body;
      document->get_body(ComOut(body));
      auto text = webtext::QueryAs<IHTMLBodyElement>(body.get(), IID_IHTMLBodyElement);
      platform::ComPtr<IHTMLTxtRange> range;
      text->createTextRange(ComOut(range));
      range->moveToElementText(ById(view, c.select).get());
      range->select();
    }
    PRINTJOBINFO settings = MakePrintJobInfo(EPrintJobCreator::kPrintService, u"Form", 0);
    view->GetPrintSettings(&settings);
    // The mask leaves other option bits out of the comparison.
    EXPECT_EQ(settings.dwFlags & (pjfBase | pjfSelection), c.rangeOptions) << (c.select ? "selected" : "none");
    EXPECT_EQ(settings.nRange, c.range);
    EXPECT_EQ(settings.nFromPage, 1);
    EXPECT_EQ(settings.nToPage, view->PageProducer()->GetPageCount());
  }
}

// A chart of the hidden page becomes a picture of itself less its 1-pixel frame; a page
// without a body keeps its chart.
TEST_F(HtmlViewTest, ChartsOfThePrintedPageBecomePicturesLessTheirFrame) {
  TRecordingHtmlView* view = Open("A");
  ShowPage(view,
           "<html><body><div id=\"chart\" clv:control=\"graph\" "
           "style=\"width:100px;height:60px;background:#36c\"></div></body></html>");
  // Declared outside the block because the names are needed after the object that made the files
  // is gone.
  std::vector<std::u16string> files;
  {
    // Owns the temporary picture files and deletes them when it is destroyed, so it must live for
    // as long as the page shows the pictures.
    CHtmlMakeTempGraphImgs charts;
    IterateHtmlDoc(view->Document().get(), &charts);
    files = charts.TempFiles();
    ASSERT_EQ(files.size(), 1u);
    auto picture = gfx::Bitmap::Load(platform::ToUtf8(files[0]));
    ASSERT_TRUE(picture);
    // The element is 100 by 60; one pixel of frame off each side leaves 98 by 58.
    EXPECT_EQ(picture->Width(), 98);
    EXPECT_EQ(picture->Height(), 58);
    ATL::CComBSTR inner;
    // The picture tag is written inside the chart element, with its size in attributes that must
    // match the file's pixels.
    ById(view, u"chart")->get_innerHTML(&inner.m_str);
    const std::u16string html(inner.m_str, inner.Length());
    EXPECT_NE(html.find(u"height=\"" + platform::FromUtf8(std::to_string(picture->Height())) + u"px\""),
              std::u16string::npos)
        << platform::ToUtf8(html);
    EXPECT_NE(html.find(u"width=\"98px\""), std::u16string::npos);
  }
  // The block has ended, so the file is deleted and can no longer be loaded.
  EXPECT_FALSE(gfx::Bitmap::Load(platform::ToUtf8(files[0])));
}

// The pages the view counted, printed into a PDF file, as pdfinfo counts them.
TEST_F(HtmlViewTest, APdfOfThePrintedPagesHoldsThePagesCounted) {
  vcltest::FakePrintSystem printers;
  vcltest::FakePrinterSpec office;
  office.name = u"Office";
  const std::string pdf = lvtest::FreshPath("htmlview-pages.pdf");
  office.pdfPath = pdf;
  printers.Add(office);
  // The printer used below comes from whichever print system is set globally, so this must happen
  // before vcl::Printer() is called.
  vcl::SetPrintSystem(&printers);
  TRecordingHtmlView* view = Open("A");
  ShowPage(view,
           "<html><body><div style=\"height:2500px\">first</div>"
           "<div clv:control=\"pagebreak\" style=\"height:4px\"></div><p>last</p></body></html>");
  PRINTJOBINFO settings = MakePrintJobInfo(EPrintJobCreator::kPrintService, u"Form", 0);
  PRINTPAGEINFO query = LetterPaper();
  view->GetPageCount(&query, &settings);
  ASSERT_GE(query.nPages, 2);
  vcl::TPrinter& printer = vcl::Printer();
  printer.BeginDoc();
  for (int page = 1; page <= query.nPages; ++page) {
    // BeginDoc already opens the first page, so a new one is started just from the second on: two
    // counted pages need one NewPage.
    if (page > 1) printer.NewPage();
    view->PrintPage(&printer.Canvas(), page);
  }
  // The document must be ended before the tool reads the file.
  printer.EndDoc();
  // The fake print system is a local of this test, so the global pointer goes back to the shared
  // one before it is destroyed.
  vcl::SetPrintSystem(&vcltest::TestPrintSystem());
  const std::string info = lvtest::RunTool("pdfinfo " + lvtest::ShellQuoted(pdf));
  const std::size_t at = info.find("Pages:");
  ASSERT_NE(at, std::string::npos) << info;
  // "Pages:" is six characters long, and stoi skips the blanks between it and the number.
  EXPECT_EQ(std::stoi(info.substr(at + 6)), query.nPages) << info;
}

// The first printed page of a small page (text, a table, a date field, a chart drawn as a
// picture), for a person to look at.
TEST_F(HtmlViewTest, PictureOfAPrintedPage) {
  TRecordingHtmlView* view = Open("A");
  ShowPage(view,
           "<html><body style=\"font-family:Arial;font-size:10pt\"><h2>Line 3 changeover</h2>"
           "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\"><tr><th>Step</th><th>Before</th><th>After</th></tr>"
           "<tr><td>Remove dies</td><td>14</td><td>6</td></tr><tr><td>Clean</td><td>9</td><td>7</td></tr></table>"
           "<p>Trial date: <input clv:control=\"date\" value=\"12/03/2026\" style=\"width:120px\"></p>"
           "<div clv:control=\"pagebreak\" style=\"height:2px;background:#ccc\"></div><p>Second page.</p>"
           "</body></html>");
  PRINTJOBINFO settings = MakePrintJobInfo(EPrintJobCreator::kPrintService, u"Form", 0);
  PRINTPAGEINFO query = LetterPaper();
  view->GetPageCount(&query, &settings);
  ASSERT_GE(query.nPages, 2);
  // Where page 1 lands on the sheet. The bitmap is made 20 pixels larger than its right and bottom
  // edges and the form 40 larger, so the whole page shows with some room around it.
  const gfx::Rect page = view->PageProducer()->PlacementOf(1).destination;
  auto* form = vcl::New<vcl::TForm>(vcl::Application);
  form->SetBounds(0, 0, page.right + 40, page.bottom + 40);
  auto* image = new vcl::TImage(form);
  image->SetParent(form);
  image->SetBounds(0, 0, page.right + 20, page.bottom + 20);
  vcl::TBitmap sheet;
  sheet.SetSize(page.right + 20, page.bottom + 20);
  view->PrintPage(&sheet.Canvas(), 1);
  image->Picture().Assign(sheet);
  form->Show();
  EXPECT_NE(vcltest::SaveScreenshot(*form, "htmlview-printed-page.png"), "");
}

}  // namespace
