// A page view printed, read by pdftotext: into the PDF file destination the page is drawn
// with its text as text, so that the file can be searched and copied from; a printer gets
// the page's picture, made for printers, as before.

#include <gtest/gtest.h>

#include <string>

#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "testkit/TestFiles.h"

namespace {

// The text pdftotext reads from the view's pages, printed as the print service prints
// them onto the current printer, into `pdf`.
std::string PrintedText(THtmlView& view, const std::string& pdf) {
  PRINTJOBINFO settings = MakePrintJobInfo(EPrintJobCreator::kPrintService, u"Charter", 0);
  PRINTPAGEINFO letter{0, 12240, 15840};
  view.GetPageCount(&letter, &settings);
  EXPECT_GE(letter.nPages, 1);
  vcl::TPrinter& printer = vcl::Printer();
  printer.BeginDoc();
  for (int page = 1; page <= letter.nPages; ++page) {
    if (page > 1) printer.NewPage();
    view.PrintPage(&printer.Canvas(), page);
  }
  printer.EndDoc();
  return lvtest::RunTool("pdftotext -enc UTF-8 " + lvtest::ShellQuoted(pdf) + " -");
}

constexpr char kPage[] =
    "<html><body><h1>Charter of the receiving line</h1><p>Owner: Zo\xC3\xAB \xC3\x98"
    "deg\xC3\xA5rd</p>"
    "<table border=1><tr><td>Goal</td><td>Fewer late deliveries</td></tr></table>"
    "<div style=\"height:1400px\"></div><p>Signed at the end</p></body></html>";

TEST_F(HtmlViewTest, APageViewPrintsItsTextIntoAPdfFileAndItsPictureOnAPrinter) {
  if (!lvtest::RequireTool("pdftotext")) return;
  TRecordingHtmlView* view = Open("Charter");
  ShowPage(view, kPage);
  // The file destination, which the tests' print system always offers and selects.
  const std::string pdf = lvtest::FreshPath("charter.pdf");
  ASSERT_TRUE(vcl::Printer().WritesFile());
  vcl::Printer().SetOutputFile(pdf);
  const std::string text = PrintedText(*view, pdf);
  vcl::Printer().SetOutputFile("");
  for (const char* part : {"Charter of the receiving line",
                           "Owner: Zo\xC3\xAB \xC3\x98"
                           "deg\xC3\xA5rd",
                           "Fewer late deliveries", "Signed at the end"})
    EXPECT_NE(text.find(part), std::string::npos) << "lacks \"" << part << "\":\n" << text;

  // A printer (one that happens to hand its pages on as a PDF file) gets the picture.
  vcltest::FakePrintSystem printers;
  vcltest::FakePrinterSpec office;
  office.name = u"Office";
  office.pdfPath = lvtest::FreshPath("office.pdf");
  printers.Add(office);
  vcl::IPrintSystem* before = vcl::SetPrintSystem(&printers);
  ASSERT_FALSE(vcl::Printer().WritesFile());
  const std::string printed = PrintedText(*view, office.pdfPath);
  vcl::SetPrintSystem(before);
  EXPECT_EQ(printed.find("Charter"), std::string::npos) << printed;
}

}  // namespace
