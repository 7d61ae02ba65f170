// Printing a presentation through its print job: three slides, the second two pages
// wide, printed to PDF (the outside reader counts the pages and reads the page numbers),
// the current slide alone, and the dialog's choices.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/slideview/SlidePrint.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

using namespace vcltest;

namespace {

using namespace slideview;

// A slide of one labelled box at the left; when `wide`, a second box far to its right,
// beyond the first page's width.
std::string SlideDrawing(const char* label, bool wide) {
  TFlowChart chart(nullptr);
  auto* box = new TFlowShape(&chart, ntRectangle, {720, 720, 3600, 2160});
  box->SetText(label);
  chart.Items().Add(box);
  if (wide) chart.Items().Add(new TFlowShape(&chart, ntRectangle, {13000, 720, 15880, 2160}));
  std::string text;
  chart.Items().SaveToXml(text, false);
  return text;
}

class SlidePrintTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    slides = {SlideDrawing("First", false), SlideDrawing("Second", true), SlideDrawing("Third", false)};
  }
  TSlideDrawings Drawings() {
    return {[this] { return static_cast<int>(slides.size()); },
            [this](int index) -> std::optional<std::string> { return slides[index]; }};
  }
  // Prints the range of the job into a PDF; its page count as pdfinfo tells it, and the
  // text of every page.
  std::string PrintToPdf(int range, int current, const std::string& name, int* pdfPages) {
    FakePrintSystem printers;
    FakePrinterSpec office;
    office.name = u"Office";
    const std::string pdf = lvtest::FreshPath(name);
    office.pdfPath = pdf;
    printers.Add(office);
    vcl::SetPrintSystem(&printers);
    CSlidePrintJob job(nullptr, nullptr, Drawings());
    PRINTJOBINFO settings = MakePrintJobInfo(EPrintJobCreator::kPrintService, u"Talk", 0);
    job.GetPrintSettings(settings);
    settings.nRange = range;
    EXPECT_EQ(job.GetPageCount(settings, current), 4);
    vcl::TPrinter& printer = vcl::Printer();
    printer.BeginDoc();
    for (int page = settings.nFromPage; page <= settings.nToPage; ++page) {
      if (page > settings.nFromPage) printer.NewPage();
      job.PrintPage(&printer.Canvas(), page);
    }
    printer.EndDoc();
    vcl::SetPrintSystem(&vcltest::TestPrintSystem());
    const std::string info = lvtest::RunTool("pdfinfo " + lvtest::ShellQuoted(pdf));
    const std::size_t at = info.find("Pages:");
    *pdfPages = at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
    return lvtest::RunTool("pdftotext " + lvtest::ShellQuoted(pdf) + " -");
  }
  std::vector<std::optional<std::string>> slides;
};

TEST_F(SlidePrintTest, TheDialogCountsSlidesAndThePagesRunOnAcrossThem) {
  CSlidePrintJob job(nullptr, nullptr, Drawings());
  PRINTJOBINFO settings = MakePrintJobInfo(EPrintJobCreator::kPrintService, u"Talk", 0);
  job.GetPrintSettings(settings);
  EXPECT_EQ(settings.dwFlags, 3u);
  EXPECT_EQ(settings.nRange, prAll);
  EXPECT_EQ(std::u16string(settings.szSelectionCaption), u"Current &slide");
  EXPECT_EQ(std::u16string(settings.szPagesCaption), u"Sli&de(s)");
  EXPECT_EQ(settings.nFromPage, 1);
  EXPECT_EQ(settings.nToPage, 3);

  // Slides 2 to 3: pages 2 to 4.
  settings.nRange = prPages;
  settings.nFromPage = 2;
  settings.nToPage = 3;
  EXPECT_EQ(job.GetPageCount(settings, 0), 4);
  EXPECT_EQ(job.PageTable(), (std::vector<TSlidePages>{{1, 1}, {2, 2}, {4, 1}}));
  EXPECT_EQ(settings.nFromPage, 2);
  EXPECT_EQ(settings.nToPage, 4);
  EXPECT_EQ(job.RangePageCount(), 3);

  // A slide without readable text prints as an empty diagram of one page.
  slides[1] = std::nullopt;
  settings.nRange = prAll;
  EXPECT_EQ(job.GetPageCount(settings, 0), 3);
}

TEST_F(SlidePrintTest, AllSlidesPrintFourPagesAndTheCurrentSlideItsTwo) {
  if (!lvtest::RequireTool("pdfinfo")) return;
  int pages = 0;
  const std::string all = PrintToPdf(prAll, 0, "slides-all.pdf", &pages);
  EXPECT_EQ(pages, 4);
  EXPECT_LT(all.find("First"), all.find("Second"));
  EXPECT_LT(all.find("Second"), all.find("Third"));

  const std::string current = PrintToPdf(prSelection, 1, "slides-current.pdf", &pages);
  EXPECT_EQ(pages, 2);
  EXPECT_NE(current.find("Second"), std::string::npos);
  EXPECT_EQ(current.find("First"), std::string::npos);
  EXPECT_EQ(current.find("Third"), std::string::npos);
}

}  // namespace
