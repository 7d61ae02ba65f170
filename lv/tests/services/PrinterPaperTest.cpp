// Papers and page geometry on the fake print system, and header and footer texts.

#include <gtest/gtest.h>

#include "core/document/PageSetup.h"
#include "lv/services/HeaderFooter.h"
#include "lv/services/PrinterPaper.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Checks how the papers of a print system and the margins of a page setup become sizes in twips,
// 1440 to the inch, and how header and footer texts are split, joined and filled in. The paper
// functions take no printer as an argument: they work on the print system installed with
// SetPrintSystem and on its current printer. A test therefore adds its printers to a fake system
// and installs that before it asks for sizes. Papers are also cached between calls, which ties the
// tests together unless the cache is dropped.
class PrinterPaperTest : public VclTest {
 protected:
  // Papers cached by an earlier test must not answer for the printers of this one.
  void SetUp() override { ReleasePaperCache(); }
  void TearDown() override {
    // `system` is a member and dies after TearDown, so the shared test system has to be installed
    // again while `system` still exists.
    SetPrintSystem(&vcltest::TestPrintSystem());
    ReleasePaperCache();
    VclTest::TearDown();
  }
  // Puts one printer "Office" with these papers in place. A TPaper holds number, name, width and
  // height, the lengths in tenths of a millimetre: Letter is 2159 by 2794.
  void Install(std::vector<TPaper> papers) {
    FakePrinterSpec spec;
    spec.name = u"Office";
    spec.papers = std::move(papers);
    system.Add(spec);
    SetPrintSystem(&system);
  }
  FakePrintSystem system;
};

// Counts how often the driver is asked for its papers.
class CountingPrintSystem : public FakePrintSystem {
 public:
  std::vector<TPaper> Papers(std::u16string_view printer) override {
    ++reads;
    return FakePrintSystem::Papers(printer);
  }
  int reads = 0;
};

}  // namespace

TEST_F(PrinterPaperTest, WithoutAPrinterTheBuiltInPapersServe) {
  SetPrintSystem(&system);
  EXPECT_FALSE(HasPrinters());
  std::vector<CPrinterPaperInfo> papers;
  GetPrinterPapers(papers, EPaperRefresh::kRefresh);
  EXPECT_EQ(papers, BuiltInPapers());
  ASSERT_EQ(papers.size(), 6u);
  EXPECT_EQ(papers[3], (CPrinterPaperInfo{9, u"A4", 11906, 16838}));
  // The built-in papers serve the list only. The size of the printer's own paper stays zero by
  // zero without a printer.
  EXPECT_EQ(GetPrinterPaperSize(), (TwipSize{0, 0}));
  PRINTERMETRICS metrics{};
  // A mark to show that a failing GetPrinterMargins leaves the caller's structure as it was.
  metrics.nDpiX = 77;
  EXPECT_FALSE(GetPrinterMargins(metrics));
  EXPECT_EQ(metrics.nDpiX, 77);
}

TEST_F(PrinterPaperTest, DriverPapersBecomeTwipsAndLongNamesAreCut) {
  const std::u16string longName(80, u'x');
  Install({{1, u"Letter", 2159, 2794}, {70, longName, 1000, 500}});
  std::vector<CPrinterPaperInfo> papers;
  GetPrinterPapers(papers, EPaperRefresh::kRefresh);
  ASSERT_EQ(papers.size(), 2u);
  // The expected numbers match 5.67 twips to a tenth of a millimetre, cut to whole twips: 2159
  // gives 12241.53 and so 12241, one more than the 12240 of the built-in Letter.
  EXPECT_EQ(papers[0], (CPrinterPaperInfo{1, u"Letter", 12241, 15841}));
  EXPECT_LE(papers[1].strName.size(), static_cast<std::size_t>(kPaperNameLength));
  EXPECT_EQ(papers[1].strName.substr(0, 60), longName.substr(0, 60));
  // A paper number the printer does not offer takes its first paper; the orientation turns it.
  EXPECT_EQ(GetPaperSizeById(poPortrait, 9), (TwipSize{12241, 15841}));
  // The driver lists this paper wider than tall, 1000 by 500. Portrait still puts the shorter side
  // first, so 500 becomes the width of 2835 and 1000 the height of 5670.
  EXPECT_EQ(GetPaperSizeById(poPortrait, 70), (TwipSize{2835, 5670}));
  EXPECT_EQ(GetPaperSizeById(poLandscape, 1), (TwipSize{15841, 12241}));
}

TEST_F(PrinterPaperTest, PapersAreReadOnceWithinHalfAMinute) {
  CountingPrintSystem counting;
  FakePrinterSpec spec;
  spec.name = u"Office";
  counting.Add(spec);
  SetPrintSystem(&counting);
  std::vector<CPrinterPaperInfo> papers;
  GetPrinterPapers(papers, EPaperRefresh::kCached);
  // Later counts are compared with this one, so the test does not depend on how many reads it
  // takes to fill the cache.
  const int first = counting.reads;
  GetPrinterPapers(papers, EPaperRefresh::kCached);
  EXPECT_EQ(counting.reads, first);
  // One millisecond past the limit, so the cached list has run out and the next cached request
  // must read again.
  Advance(kPaperCacheMs + 1);
  GetPrinterPapers(papers, EPaperRefresh::kCached);
  EXPECT_GT(counting.reads, first);
  const int second = counting.reads;
  // The list was read a moment ago and is still fresh, so only the refresh request can cause this
  // read.
  GetPrinterPapers(papers, EPaperRefresh::kRefresh);
  EXPECT_GT(counting.reads, second);
  // `counting` is a local and is gone before TearDown runs, so it has to be taken out of use here.
  SetPrintSystem(&vcltest::TestPrintSystem());
}

// Within the half minute, another print system or another current printer has its own
// papers: nothing read of the one before is kept for it.
TEST_F(PrinterPaperTest, AnotherPrinterOrPrintSystemReadsItsOwnPapers) {
  FakePrinterSpec a4;
  a4.name = u"A4 only";
  a4.papers = {{9, u"A4", 2100, 2970}};
  FakePrinterSpec letter;
  letter.name = u"Letter only";
  letter.papers = {{1, u"Letter", 2159, 2794}};
  system.Add(a4);
  system.Add(letter);
  SetPrintSystem(&system);
  // Paper 1 is not among this printer's papers, so its first paper answers: 2100 tenths of a
  // millimetre become 11907 twips.
  EXPECT_EQ(GetPaperSizeById(poPortrait, 1).first, 11907) << "A4, the first printer's only paper";
  Printer().SetPrinterIndex(1);
  EXPECT_EQ(GetPaperSizeById(poPortrait, 1).first, 12241) << "Letter, the chosen printer's";
  FakePrintSystem other;
  other.Add(a4);
  SetPrintSystem(&other);
  EXPECT_EQ(GetPaperSizeById(poPortrait, 1).first, 11907) << "the new print system's A4";
}

TEST_F(PrinterPaperTest, PageSetupSizesFollowOrientationAndMargins) {
  SetPrintSystem(&system);  // no printer: the built-in papers
  CPageSetup setup;
  setup.SetPaperSize(1);
  setup.SetOrientation(CPageSetup::orLandscape);
  EXPECT_EQ(GetPageSetupPaperSize(setup), (TwipSize{15840, 12240}));
  setup.SetOrientation(CPageSetup::orPortrait);
  setup.SetLeftMargin(1440.5);
  setup.SetRightMargin(1440);
  setup.SetTopMargin(720);
  setup.SetBottomMargin(720);
  // The width is 12240 - 1440.5 - 1440 = 9359.5, cut to 9359. The height is 15840 less twice 720.
  EXPECT_EQ(GetPageContentSize(setup), (TwipSize{9359, 14400}));
  Screen->SetPixelsPerInch(96);
  // At 96 pixels per inch a pixel is 15 twips: 9359 / 15 is cut to 623, and 14400 / 15 is exactly
  // 960.
  EXPECT_EQ(GetPageContentPixels(setup), (TwipSize{623, 960}));
  setup.SetLeftMargin(20000);
  // Margins wider than the paper give a negative width, here about -9200, and not zero. Callers
  // have to expect that.
  EXPECT_LT(GetPageContentSize(setup).first, 0);
}

TEST_F(PrinterPaperTest, ThePrinterPaperAndItsUnprintableStrips) {
  FakePrinterSpec spec;
  spec.name = u"Office";
  spec.dpi = 300;
  spec.marginMm = 5;
  system.Add(spec);
  SetPrintSystem(&system);
  Printer().DeviceMode().paperSize = DMPAPER_A4;
  Printer().DeviceMode().orientation = DMORIENT_LANDSCAPE;
  const TwipSize paper = GetPrinterPaperSize();
  EXPECT_GT(paper.first, paper.second);
  EXPECT_NEAR(paper.first, 16838, 10);
  PRINTERMETRICS m{};
  ASSERT_TRUE(GetPrinterMargins(m));
  EXPECT_EQ(m.nDpiX, 300);
  // 5 mm are 283.5 twips. A dot at 300 dpi is 4.8 twips wide, so the tolerance allows for about
  // one dot, and for two on the right strip.
  EXPECT_NEAR(m.nLeftStrip, 283, 6);  // 5 mm
  EXPECT_NEAR(m.nRightStrip, 283, 12);
  EXPECT_EQ(m.nPhysicalWidth, m.nPrintableWidth + m.nLeftStrip + m.nRightStrip);
}

TEST(HeaderFooterText, SplitsIntoItsThreeParts) {
  struct Case {
    std::u16string text, left, centre, right;
  };
  // The markers count only in the order left, centre, right. In "&[c]B&[l]A" the late &[l] is
  // therefore plain text of the centre part, and a text without markers yields three empty parts.
  const Case cases[] = {
      {u"&[l]A&[c]B&[r]C", u"A", u"B", u"C"}, {u"&[l]A&[r]C", u"A", u"", u"C"},    {u"no markers", u"", u"", u""},
      {u"&[c]B&[l]A", u"", u"B&[l]A", u""},   {kEmptyHeaderFooter, u"", u"", u""},
  };
  for (const Case& c : cases) {
    const HeaderFooterParts parts = SplitHeaderFooter(c.text);
    EXPECT_EQ(parts.left, c.left);
    EXPECT_EQ(parts.centre, c.centre);
    EXPECT_EQ(parts.right, c.right);
  }
  EXPECT_EQ(JoinHeaderFooter({u"A", u"B", u"C"}), u"&[l]A&[c]B&[r]C");
}

TEST(HeaderFooterText, SamplesReplaceEveryCodeInAnyCase) {
  const std::vector<std::u16string> fields = {u"page=2", u"pages=3", u"project=Kaizen"};
  // The closing bracket is part of a code, so "page" does not match inside &[pages]. The markers
  // of the three parts are no fields and stay in the sample.
  EXPECT_EQ(ExpandHeaderFooterSample(u"&[l]&[PAGE] of &[pages]&[c]&[Page]&[r]", fields), u"&[l]2 of 3&[c]2&[r]");
  EXPECT_EQ(ExpandHeaderFooterSample(kEmptyHeaderFooter, fields), u"(none)");
  EXPECT_EQ(ExpandHeaderFooterSample(u"&[l]&[c]&[r] ", fields), u"&[l]&[c]&[r]");
}

TEST_F(PrinterPaperTest, FieldCodesInARichEditAreReplacedAndAValueHoldingACodeEnds) {
  TForm* form = New<TForm>(Application);
  auto* edit = New<TRichEdit>(form);
  edit->SetParent(form);
  edit->SetText(u"Page &[page] of &[PAGES] - &[project] &[page]");
  // Inserted text is not searched again. The value of "page" holds its own code, which would never
  // come to an end otherwise, and the &[pages] that "project" brings in stays as it is.
  ReplaceFieldCodes(*edit, {u"page=&[page]", u"pages=3", u"project=&[pages]"});
  EXPECT_EQ(edit->Text(), u"Page &[page] of 3 - &[pages] &[page]");
}
