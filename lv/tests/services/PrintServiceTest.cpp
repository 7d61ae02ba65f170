// The print service and the print preview on the fake printer, and print runs into PDF
// files that pdfinfo and pdftotext read.

#include <gtest/gtest.h>

#include "lv/services/PrintDialog.h"
#include "lv/services/PrintPreview.h"
#include "lv/services/PrintService.h"
#include "lv/tests/services/PrintTestSupport.h"
#include "lv/tests/services/ServiceTestSupport.h"
#include "platform/base/Diagnostics.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

using namespace vcl;
using namespace vcltest;
using Log = std::vector<std::string>;

namespace {

// Runs the print service on the fixture's fake printers and checks the traces a run leaves: the
// source's call log, the handler's counters, the recorded jobs, the message texts, the written PDF
// and the floating point control word. Book comes before a run, as it builds the source the
// service will call back. Print and PrintPreview return only when their forms have closed, so a
// test announces every form it expects before the call that opens it.
class PrintServiceTest : public lvtest::PrintFixture {
 protected:
  // Looks at the last job only, so it belongs after the run it measures. The -1 keeps "no document
  // was started" apart from a document that holds no pages.
  int PagesPrinted() const {
    return printers.Jobs().empty() ? -1 : static_cast<int>(printers.Jobs().back().pages.size());
  }
};

}  // namespace

// The page setup goes to the printer before the settings are asked for, so that the pages
// the dialog offers are counted on the paper they print on, and again after the dialog.
TEST_F(PrintServiceTest, PrintingWithoutTheDialogPrintsOneCopyOfAllPages) {
  lvtest::CBookSource& source = Book(3);
  // Handler and source write into one log, which is how the place of "apply" among the source's
  // calls can be checked. The pointer leads into the fixture's book, so another call of Book would
  // need it set again.
  handler.log = &source.log;
  // Left at 4 on the printer beforehand, so that the 1 in the finished job shows the run setting
  // its own number of copies.
  Printer().DeviceMode().copies = 4;
  EXPECT_TRUE(service.IsAvailable());
  service.Print(/*showDialog=*/false);
  EXPECT_EQ(source.log, (Log{"begin", "apply", "settings", "apply", "count", "page 1", "page 2", "page 3", "end"}));
  EXPECT_EQ(handler.dialogs, 0);
  EXPECT_EQ(handler.applied, 2);
  ASSERT_EQ(printers.Jobs().size(), 1u);
  EXPECT_TRUE(printers.Jobs()[0].finished);
  EXPECT_EQ(printers.Jobs()[0].mode.copies, 1);
  EXPECT_EQ(PagesPrinted(), 3);
  EXPECT_FALSE(service.IsPrinting());
}

TEST_F(PrintServiceTest, CancellingTheDialogOrHavingNoPagesPrintsNothing) {
  lvtest::CBookSource& source = Book(3);
  handler.confirm = false;
  service.Print(/*showDialog=*/true);
  // The source is asked for its settings before the dialog shows. A refusal skips the count and
  // the pages but still sends "end". No "apply" appears because handler.log is not set here.
  EXPECT_EQ(source.log, (Log{"begin", "settings", "end"}));
  // Book destroys the three-page source, so `source` must not be read from here on.
  lvtest::CBookSource& empty = Book(0);
  service.Print(/*showDialog=*/false);
  EXPECT_EQ(empty.log, (Log{"begin", "settings", "count", "end"}));
  EXPECT_TRUE(printers.Jobs().empty()) << "no document was started";
}

TEST_F(PrintServiceTest, APageRangeIsCutAtTheLastPageAndARangeBeyondPrintsNothing) {
  struct Case {
    int from, to, printed;
  };
  // With three pages, 2 to 99 is cut to 2 to 3 and prints two, 4 to 9 starts behind the last page
  // and starts no job, and 2 to 2 prints one.
  for (const Case& c : {Case{2, 99, 2}, Case{4, 9, -1}, Case{2, 2, 1}}) {
    lvtest::CBookSource& source = Book(3);
    source.range = true;
    source.from = c.from;
    source.to = c.to;
    // Jobs pile up over the cases, so each case compares with the number before its own run.
    const std::size_t before = printers.Jobs().size();
    service.Print(/*showDialog=*/false);
    EXPECT_EQ(c.printed < 0 ? before : before + 1, printers.Jobs().size()) << c.from;
    if (c.printed > 0) {
      EXPECT_EQ(PagesPrinted(), c.printed) << c.from;
    }
  }
}

TEST_F(PrintServiceTest, AFailingPrinterIsReportedAndEndsTheRun) {
  printers.Spec(u"Office").refuses = true;
  lvtest::CBookSource& source = Book(2);
  std::vector<std::u16string> shown;
  lvtest::AnswerMessageBox(mrOk, shown);
  service.Print(/*showDialog=*/false);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"Select a default printer in the system's printer settings.");
  EXPECT_FALSE(service.IsPrinting());
  // The source hears no "end" when the printer refuses, although the service is free for the next
  // run.
  EXPECT_EQ(std::count(source.log.begin(), source.log.end(), "end"), 0);
}

TEST_F(PrintServiceTest, ThePreviewsPrintButtonClosesItAndOpensThePrintDialog) {
  lvtest::CBookSource& source = Book(2);
  ExpectModal(u"PrintPreviewForm", [this](TCustomForm& form) {
    auto& preview = static_cast<TPrintPreviewForm&>(form);
    EXPECT_TRUE(service.IsPrinting());
    EXPECT_FALSE(service.IsAvailable());
    service.Print(/*showDialog=*/false);  // nothing while the preview runs
    EXPECT_EQ(preview.PageCount(), 2);
    Click(*preview.tbiPrint);
  });
  // Announced second because it opens second: the print dialog comes up only after the click has
  // closed the preview.
  ExpectModalResult(u"CustomPrintDialog", mrOk);
  service.PrintPreview();
  EXPECT_EQ(handler.dialogs, 1);
  EXPECT_EQ(PagesPrinted(), 2);
  EXPECT_EQ(source.log.front(), "begin");
  EXPECT_FALSE(service.IsPrinting());
}

// The footers expanded on every page, as a reader of the file finds them.
TEST_F(PrintServiceTest, APdfRunHoldsEveryPageWithItsFooterAndHeader) {
  const std::string pdf = lvtest::FreshPath("print-service.pdf");
  printers.Spec(u"Office").pdfPath = pdf;
  Book(3);
  service.Print(/*showDialog=*/false);
  const std::string info = lvtest::RunTool("pdfinfo " + lvtest::ShellQuoted(pdf));
  const std::size_t at = info.find("Pages:");
  ASSERT_NE(at, std::string::npos) << info;
  // "Pages:" is six characters long, and std::stoi skips the blanks between it and the number.
  EXPECT_EQ(std::stoi(info.substr(at + 6)), 3) << info;
  for (int page = 1; page <= 3; ++page) {
    // The same number for first and last page limits the text to one page, so a footer cannot be
    // found on the wrong one.
    const std::string text = lvtest::RunTool("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                             " " + lvtest::ShellQuoted(pdf) + " -");
    EXPECT_NE(text.find(std::to_string(page) + " of 3"), std::string::npos) << page << ": " << text;
    EXPECT_NE(text.find("Charter"), std::string::npos) << page << ": " << text;
  }
}

TEST_F(PrintServiceTest, ARunPutsTheFloatingPointUnitBackAsTheProgramsArithmeticExpects) {
  Book(2);
  const std::uint16_t before = platform::GetFpuControlWord();
  for (const bool showDialog : {false, true}) {
    platform::SetFpuControlWord(0x0400, 0x0C00);  // rounding downwards, as a driver might leave it
    if (showDialog) vcltest::ExpectModalResult(u"CustomPrintDialog", vcl::mrCancel);  // a cancelled run too
    service.Print(showDialog);
    // The mask leaves 0x133F to compare: all six exceptions masked, extended precision and
    // rounding to nearest. The 0x0400 set above would show up as a difference.
    EXPECT_EQ(platform::GetFpuControlWord() & 0x1F3F, 0x137F & 0x1F3F) << "showDialog " << showDialog;
  }
  // The control word belongs to the thread and would otherwise carry over into later tests.
  // Nothing above leaves the test early, so this line is reached after a failed check too.
  platform::SetFpuControlWord(before, 0xFFFF);
}
