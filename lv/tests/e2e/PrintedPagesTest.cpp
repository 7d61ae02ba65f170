// What comes out of the printer when a user prints a view with File > Print: as many sheets
// as the Print dialog said, none of them blank, none holding only a sliver of the view (an
// edge cut off the page before it). The printer is the test kit's: its jobs keep every
// page, and each page is looked at as a picture of the sheet.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lv/services/PrintDialog.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace printed_pages {

using e2e::Utf8;
using namespace vcl;

constexpr int kDpi = 60;  // of the sheets' pictures

class PrintedPages : public e2e::E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    vcltest::FakePrinterSpec office;
    office.name = u"Office";
    printers.Add(office);
    previous = SetPrintSystem(&printers);
  }
  void TearDown() override {
    E2eTest::TearDown();
    SetPrintSystem(previous);
  }

  // File > Print... on the open view, OK in the dialog; the pages the dialog offered.
  int PrintFromTheMenu() {
    int offered = 0;
    vcltest::ExpectModal(u"TCustomPrintDialog", [&](TCustomForm& form) {
      auto& dialog = static_cast<TCustomPrintDialog&>(form);
      offered = static_cast<int>(dialog.seToPage->Value());
      vcltest::Click(*dialog.btnOk);
    });
    ClickMenu(u"File", u"Print...");
    Pump();
    return offered;
  }

  // Each sheet of the last job has something printed in its content area (the paper less
  // the page setup's margins, where the header and footer are not) that is more than an
  // edge: a tenth of the area's width and a hundredth of its height at least; and nothing
  // on it runs off the area's right edge, cut there for the next sheet to go on.
  void ExpectWholeSheets(const std::string& view) {
    ASSERT_FALSE(printers.Jobs().empty()) << view << ": nothing was printed";
    const vcltest::FakePrintJob& job = printers.Jobs().back();
    EXPECT_TRUE(job.finished) << view;
    const int inch = kDpi;
    for (std::size_t page = 0; page < job.pages.size(); ++page) {
      const std::string name = view + " page " + std::to_string(page + 1) + " of " + std::to_string(job.pages.size());
      const gfx::Bitmap sheet = vcltest::PagePicture(job, page, kDpi);
      vcltest::SavePagePicture(job, page, "e2e-printed-" + view + "-" + std::to_string(page + 1) + ".png", kDpi);
      // The default margins: three quarters of an inch at the sides, an inch above and below.
      const gfx::Rect area{inch * 3 / 4, inch, sheet.Width() - inch * 3 / 4, sheet.Height() - inch};
      const gfx::Rect ink = vcltest::InkBounds(sheet, area);
      ASSERT_FALSE(ink.IsEmpty()) << name << " is blank";
      EXPECT_GT(ink.Width(), area.Width() / 10) << name << " holds a sliver " << ink.Width() << " wide";
      EXPECT_GT(ink.Height(), area.Height() / 100) << name << " holds a sliver " << ink.Height() << " high";
      EXPECT_LT(ink.right, area.right) << name << " is cut off at its right edge";
    }
  }

  vcltest::FakePrintSystem printers;
  IPrintSystem* previous = nullptr;
};

// The HTML pages print as one picture a page wide, cut between lines, without a blank last
// sheet; the dialog counts the sheets on the paper the page setup gives.
TEST_F(PrintedPages, EachPageViewPrintsTheSheetsTheDialogCountsAndNoneIsBlankOrASliver) {
  Start();
  for (const char16_t* view : {u"Project Today", u"Y Metrics", u"Choose a Solution"}) {
    DoubleClickTreeNode(view);
    Pump();
    const std::size_t jobs = printers.Jobs().size();
    const int offered = PrintFromTheMenu();
    ASSERT_EQ(printers.Jobs().size(), jobs + 1) << Utf8(view) << ": one job";
    EXPECT_EQ(static_cast<int>(printers.Jobs().back().pages.size()), offered)
        << Utf8(view) << ": the dialog's count is the count printed";
    ExpectWholeSheets(Utf8(view));
  }
}

// The process map at the page setup's scale (100 %) keeps its scale; no sheet holds only
// the edge of a shape cut off the one before.
TEST_F(PrintedPages, TheProcessMapPrintsWholeSheetsAtItsScale) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  Pump();
  const int offered = PrintFromTheMenu();
  ASSERT_FALSE(printers.Jobs().empty());
  EXPECT_EQ(static_cast<int>(printers.Jobs().back().pages.size()), offered);
  ExpectWholeSheets("Current Process");
}

// The print queue names each job by the view printed and the project's file, as the
// desktop's programs name theirs, not by the program.
TEST_F(PrintedPages, EachJobIsTitledByItsViewAndTheProjectsFile) {
  Start();
  const std::string file = std::filesystem::path(project).filename().string();
  for (const char16_t* view : {u"Order Risks", u"Current Process", u"Y Metrics"}) {
    DoubleClickTreeNode(view);
    Pump();
    PrintFromTheMenu();
    ASSERT_FALSE(printers.Jobs().empty()) << Utf8(view);
    EXPECT_EQ(Utf8(printers.Jobs().back().title), Utf8(view) + " - " + file);
  }
}

}  // namespace printed_pages
