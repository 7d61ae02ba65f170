// The printer object on the fake print system: printers and the default, device modes,
// capabilities and information, the page's device context, jobs recorded and printed to
// PDF (checked with pdfinfo and pdftotext).

#include <gtest/gtest.h>

#include <QPageSize>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/base/Utf.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/QtSurface.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using vcltest::FakePrintSystem;

namespace {

// The tests drive TPrinter over an exchangeable print system. Most use a fake with two printers,
// which the fixture installs behind the global Printer() and takes away again; the last group uses
// the machine's real system and expects just what holds whatever is installed. A job runs in a
// fixed order: choose the printer, set its device mode, begin, draw page by page, then end or
// abort. Recorded jobs are checked command by command, PDF files by the text that outside tools
// print about them.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  // The exit status is dropped. Callers search the text, so a tool that fails shows up as an
  // expected phrase not found.
  pclose(pipe);
  return out;
}

vcltest::FakePrinterSpec Named(std::u16string name) {
  // Everything but the name keeps the default of FakePrinterSpec; several tests rely on those
  // defaults for Lab.
  vcltest::FakePrinterSpec spec;
  spec.name = std::move(name);
  return spec;
}

// Sets up two unlike printers: Office, with its own papers and status and no collating, and Lab,
// the default, at 300 dpi without margins. A test may change the fake while it runs, through Add
// and Spec.
class PrinterTest : public vcltest::VclTest {
 protected:
  void SetUp() override {
    vcltest::FakePrinterSpec office = Named(u"Office");
    // Office has no A4, and Letter comes first. The test of the device modes needs both, as it
    // expects this printer to start on Letter.
    office.papers = {*StandardPaper(DMPAPER_LETTER), *StandardPaper(DMPAPER_LEGAL)};
    office.status = PRINTER_STATUS_PRINTING;
    office.location = u"Floor 2";
    office.comment = u"Duplex";
    office.collate = false;
    system.Add(office);
    vcltest::FakePrinterSpec lab = Named(u"Lab");
    lab.dpi = 300;
    lab.marginMm = 0;
    system.Add(lab);
    // The default is the second printer, so a test can tell the default from index 0.
    system.SetDefault(1);
    // The call returns the system it replaces, which is kept for TearDown.
    m_previous = SetPrintSystem(&system);
  }
  void TearDown() override {
    // The fake is a member and dies with the fixture, so the global pointer has to be put back
    // before that.
    SetPrintSystem(m_previous);
    vcltest::VclTest::TearDown();
  }
  FakePrintSystem system;

 private:
  IPrintSystem* m_previous = nullptr;
};

TEST(PaperTable, StandardNumbersHaveTheirSizes) {
  struct Case {
    int number;
    const char16_t* name;
    // Sizes are in tenths of a millimetre: A4 is 2100 by 2970, and Letter's 8.5 inches are 215.9
    // mm, so 2159.
    int width, height;
    // clang-format off
  } cases[] = {{1, u"Letter", 2159, 2794},  {5, u"Legal", 2159, 3556}, {7, u"Executive", 1842, 2667},
               {9, u"A4", 2100, 2970},      {11, u"A5", 1480, 2100},   {13, u"B5 (JIS)", 1820, 2570},
               {8, u"A3", 2970, 4200},      {70, u"A6", 1050, 1480}};
  // clang-format on
  for (const Case& c : cases) {
    auto paper = StandardPaper(c.number);
    ASSERT_TRUE(paper) << c.number;
    EXPECT_EQ(paper->name, c.name);
    EXPECT_EQ(paper->width, c.width) << c.number;
    EXPECT_EQ(paper->height, c.height) << c.number;
  }
  // A number without a paper gives an empty result, not a paper of size zero.
  EXPECT_FALSE(StandardPaper(0));
  EXPECT_FALSE(StandardPaper(48)) << "48 and 49 are not used";
}

// The papers of the system's printers come from Qt's page sizes: a standard one is named as
// the desktop names it, not by Qt's name ("Letter / ANSI A"); sizes are the printer's.
TEST(PaperTable, SystemPapersOfAStandardNumberTakeTheStandardName) {
  struct Case {
    QPageSize::PageSizeId id;
    const char16_t* name;
  } cases[] = {{QPageSize::Letter, u"Letter"},   {QPageSize::Legal, u"Legal"},   {QPageSize::A4, u"A4"},
               {QPageSize::Tabloid, u"Tabloid"}, {QPageSize::Ledger, u"Ledger"}, {QPageSize::A5, u"A5"}};
  for (const Case& c : cases) {
    const QPageSize size(c.id);
    const QSizeF mm = size.size(QPageSize::Millimeter);
    // Qt gives fractional millimetres. Rounding after the multiplication keeps a value such as
    // 2158.9999 from being cut to 2158.
    const int width = int(std::lround(mm.width() * 10)), height = int(std::lround(mm.height() * 10));
    // Qt's own name goes in on purpose; the result must carry the standard name while the number
    // and sizes pass through as given.
    const TPaper paper = SystemPaper(size.windowsId(), size.name().toStdU16String(), width, height);
    SCOPED_TRACE(size.name().toStdString());
    EXPECT_EQ(paper.number, size.windowsId());
    EXPECT_EQ(paper.name, c.name);
    EXPECT_EQ(paper.width, width);
    EXPECT_EQ(paper.height, height);
  }
}

TEST_F(PrinterTest, PrintersTheDefaultAndTheirDeviceModes) {
  TPrinter& printer = Printer();
  ASSERT_TRUE(printer.HasPrinters());
  EXPECT_EQ(printer.Printers(), (std::vector<std::u16string>{u"Office", u"Lab"}));
  EXPECT_EQ(printer.PrinterIndex(), 1) << "the default at start";
  EXPECT_EQ(printer.DeviceName(), u"Lab");
  // Lab was added without papers of its own, so this is a paper of the fake's default set.
  EXPECT_EQ(printer.DeviceMode().paperSize, DMPAPER_A4);

  printer.SetPrinterIndex(0);
  EXPECT_EQ(printer.DeviceMode().paperSize, DMPAPER_LETTER) << "a printer without A4 starts on its first paper";
  // The mode is changed in place through the returned reference; there is no call to store it.
  printer.DeviceMode().orientation = DMORIENT_LANDSCAPE;
  printer.DeviceMode().copies = 3;
  // Index -1 selects the default printer, which is Lab. Its orientation must not have picked up
  // the landscape set on Office.
  printer.SetPrinterIndex(-1);
  EXPECT_EQ(printer.DeviceName(), u"Lab");
  EXPECT_EQ(printer.DeviceMode().orientation, DMORIENT_PORTRAIT);
  printer.SetPrinterIndex(0);
  EXPECT_EQ(printer.DeviceMode().copies, 3) << "each printer keeps its mode";
  EXPECT_THROW(printer.SetPrinterIndex(2), EPrinter);

  // A refresh keeps the current printer and the modes.
  system.Add(Named(u"New"));
  // Office is current but not the default, so a refresh that fell back to the default would give
  // Lab here.
  printer.Refresh();
  EXPECT_EQ(printer.Printers().size(), 3u);
  EXPECT_EQ(printer.DeviceName(), u"Office");
  EXPECT_EQ(printer.DeviceMode().orientation, DMORIENT_LANDSCAPE);
}

TEST_F(PrinterTest, CapabilitiesAndInformation) {
  TPrinter& printer = Printer();
  printer.SetPrinterIndex(0);
  auto info = printer.Information();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->status, PRINTER_STATUS_PRINTING);
  EXPECT_EQ(info->driverName, u"Fake Driver");
  EXPECT_EQ(info->location, u"Floor 2");
  EXPECT_EQ(info->comment, u"Duplex");
  EXPECT_FALSE(printer.CanCollate());
  ASSERT_EQ(printer.Papers().size(), 2u);
  EXPECT_EQ(printer.Papers()[1].number, DMPAPER_LEGAL);

  // Names longer than the 64-character slot lose their end.
  system.Spec(u"Lab").papers = {{256, std::u16string(100, u'x'), 1000, 1000}};
  // The paper's name has 100 characters. A slot of 64 needs one for the closing zero, which leaves
  // 63.
  printer.SetPrinterIndex(1);
  EXPECT_EQ(printer.Papers()[0].name.size(), 63u);
  EXPECT_EQ(printer.Information()->status, PRINTER_STATUS_READY);
  EXPECT_TRUE(printer.CanCollate());
}

TEST_F(PrinterTest, TheDeviceContextFollowsPaperAndOrientation) {
  TPrinter& printer = Printer();
  printer.SetPrinterIndex(0);  // 600 dpi, 5 mm margins, Letter
  gfx::DeviceContext* dc = printer.Handle();
  ASSERT_TRUE(dc);
  EXPECT_EQ(dc->GetDeviceCaps(gfx::LOGPIXELSX), 600);
  EXPECT_EQ(dc->GetDeviceCaps(gfx::PHYSICALWIDTH), 5100);  // 8.5 in
  EXPECT_EQ(dc->GetDeviceCaps(gfx::PHYSICALHEIGHT), 6600);
  // 5 mm at 600 dpi are 5 / 25.4 * 600 = 118.1, so 118 pixels. The page width leaves this out on
  // both sides: 5100 - 236 = 4864.
  EXPECT_EQ(dc->GetDeviceCaps(gfx::PHYSICALOFFSETX), 118);
  EXPECT_EQ(printer.PageWidth(), 5100 - 2 * 118);

  printer.DeviceMode().orientation = DMORIENT_LANDSCAPE;
  // Landscape swaps the sides of Letter, so the width is now 11 inches at 600 dpi. Handle is asked
  // anew after each change of the mode.
  EXPECT_EQ(printer.Handle()->GetDeviceCaps(gfx::PHYSICALWIDTH), 6600);
  printer.DeviceMode().paperSize = DMPAPER_LEGAL;
  // The orientation is still landscape, so Legal's long side is the width: 14 * 600 = 8400.
  EXPECT_EQ(printer.Handle()->GetDeviceCaps(gfx::PHYSICALWIDTH), 8400);  // 14 in
}

// The printer's page is asked for once per printer and mode, however often it is read.
TEST_F(PrinterTest, ThePageIsAskedForOncePerPrinterAndMode) {
  TPrinter& printer = Printer();
  printer.SetPrinterIndex(0);
  // Choosing a printer may already have asked for its page, so the test counts from here rather
  // than from zero.
  const int before = system.DeviceQueries();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(printer.Handle()->GetDeviceCaps(gfx::PHYSICALWIDTH), 5100);
  EXPECT_EQ(printer.PageWidth(), 5100 - 2 * 118);
  // Five handles and one page width together cost a single query.
  EXPECT_EQ(system.DeviceQueries(), before + 1);
  printer.DeviceMode().orientation = DMORIENT_LANDSCAPE;
  EXPECT_EQ(printer.Handle()->GetDeviceCaps(gfx::PHYSICALWIDTH), 6600);
  // In landscape the height is the short side, 5100 pixels less both margins. It is answered from
  // the query made for the handle.
  EXPECT_EQ(printer.PageHeight(), 5100 - 2 * 118);
  EXPECT_EQ(system.DeviceQueries(), before + 2) << "a changed mode asks again";
  printer.SetPrinterIndex(1);
  EXPECT_EQ(printer.Handle()->GetDeviceCaps(gfx::LOGPIXELSX), 300);
  printer.SetPrinterIndex(0);
  EXPECT_EQ(printer.Handle()->GetDeviceCaps(gfx::PHYSICALWIDTH), 6600) << "each printer keeps its mode";
  // Lab was the third query and the return to Office the fourth, although Office's mode had not
  // changed: one page is held at a time, while the modes are kept for each printer.
  EXPECT_EQ(system.DeviceQueries(), before + 4) << "another printer asks again";
}

TEST_F(PrinterTest, AJobRecordsItsPages) {
  TPrinter& printer = Printer();
  printer.SetTitle(u"Charter");
  printer.DeviceMode().copies = 2;
  // As in the Windows DEVMODE, a bit in fields marks a member as set. It is added with "or" so
  // that the other bits stay.
  printer.DeviceMode().fields |= DM_COPIES;
  // Outside a job there is no page to end and no document to close, so both calls raise.
  EXPECT_THROW(printer.NewPage(), EPrinter);
  EXPECT_THROW(printer.EndDoc(), EPrinter);

  printer.BeginDoc();
  EXPECT_TRUE(printer.Printing());
  EXPECT_THROW(printer.BeginDoc(), EPrinter);
  // The printer cannot be changed while a job is running, even to a valid index.
  EXPECT_THROW(printer.SetPrinterIndex(0), EPrinter);
  // The page's canvas draws through the same device context that Handle returns, not through one
  // of its own.
  EXPECT_EQ(printer.Canvas().Handle(), printer.Handle());
  printer.Canvas().TextOut(10, 10, u"page one");
  printer.NewPage();
  EXPECT_EQ(printer.PageNumber(), 2);
  printer.Canvas().Rectangle(0, 0, 300, 300);
  printer.Canvas().TextOut(10, 10, u"page two");
  printer.EndDoc();
  EXPECT_FALSE(printer.Printing());

  ASSERT_EQ(system.Jobs().size(), 1u);
  const auto& job = system.Jobs()[0];
  EXPECT_TRUE(job.finished);
  // No printer was chosen in this test, so the job goes to the default.
  EXPECT_EQ(job.printer, u"Lab");
  EXPECT_EQ(job.title, u"Charter");
  EXPECT_EQ(job.mode.copies, 2);
  ASSERT_EQ(job.pages.size(), 2u);
  ASSERT_EQ(job.pages[0].size(), 2u);  // the text's background and the text
  EXPECT_EQ(job.pages[0][1].Text().run.text, u"page one");
  // The rectangle was drawn first, so the text is the last command of this page.
  EXPECT_EQ(job.pages[1].back().Text().run.text, u"page two");

  // Aborting drops the job; a printer that refuses one raises.
  printer.BeginDoc();
  printer.Abort();
  EXPECT_FALSE(printer.Printing());
  EXPECT_TRUE(printer.Aborted());
  // The aborted job stays in the fake's list, marked as aborted, after the finished one at index
  // 0.
  EXPECT_TRUE(system.Jobs()[1].aborted);
  system.Spec(u"Lab").refuses = true;
  EXPECT_THROW(printer.BeginDoc(), EPrinter);
  // A refused start must leave the printer idle, or the next attempt would fail as a job already
  // running.
  EXPECT_FALSE(printer.Printing());
}

TEST(PrinterWithoutPrinters, HasNoneAndRefusesToPrint) {
  FakePrintSystem none;
  // This printer is built straight on an empty system and leaves the global one alone.
  TPrinter printer(none);
  EXPECT_FALSE(printer.HasPrinters());
  EXPECT_EQ(printer.PrinterIndex(), -1);
  // Asking for the index or the name is allowed without a printer and gives -1 and an empty name;
  // whatever needs a device raises.
  EXPECT_EQ(printer.DeviceName(), u"");
  EXPECT_THROW(printer.DeviceMode(), EPrinter);
  EXPECT_THROW(printer.Handle(), EPrinter);
  EXPECT_THROW(printer.BeginDoc(), EPrinter);
}

// A two-page job printed to PDF has two pages of the paper and each page's text.
TEST_F(PrinterTest, APdfJobHasThePagesOfThePaper) {
  std::string path = lvtest::HomeDir() + "job.pdf";
  TPrinter& printer = Printer();
  // With an output file set, the job is written there as a PDF.
  printer.SetOutputFile(path);
  printer.SetTitle(u"Two pages");
  // Letter is chosen because its size differs from the A4 that Lab starts with, so the check of
  // the page size shows that the mode was used.
  printer.DeviceMode().paperSize = DMPAPER_LETTER;
  printer.BeginDoc();
  printer.Canvas().Font().SetSize(24);
  printer.Canvas().TextOut(300, 300, u"First page");
  printer.NewPage();
  printer.Canvas().Font().SetSize(24);
  printer.Canvas().TextOut(300, 300, u"Second page");
  printer.EndDoc();
  ASSERT_TRUE(std::filesystem::exists(path));

  std::string info = Shell("pdfinfo '" + path + "'");
  // The run of spaces is pdfinfo's column layout and has to match exactly.
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  // PDF points are 1/72 inch: 8.5 * 72 = 612 and 11 * 72 = 792.
  EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Two pages"), std::string::npos) << info;
  // The two page options limit the text to one page, so a phrase printed on the wrong page is not
  // found. The closing dash sends the text to the standard output.
  EXPECT_NE(Shell("pdftotext -f 1 -l 1 '" + path + "' -").find("First page"), std::string::npos);
  EXPECT_NE(Shell("pdftotext -f 2 -l 2 '" + path + "' -").find("Second page"), std::string::npos);

  // An aborted job leaves the earlier file as it was.
  auto before = std::filesystem::file_size(path);
  // The output file is still set, so this job aims at the same path as the finished one.
  printer.BeginDoc();
  printer.Canvas().TextOut(0, 0, u"dropped");
  printer.Abort();
  EXPECT_EQ(std::filesystem::file_size(path), before);
}

}  // namespace

namespace {

// The print system of Qt (CUPS): whatever is installed, the printer object agrees with it.
TEST(SystemPrinters, ThePrinterObjectAgreesWithThePrintSystem) {
  // The system is declared before the printer that refers to it and is therefore destroyed after
  // it.
  auto system = CreateSystemPrintSystem();
  TPrinter printer(*system);
  EXPECT_EQ(printer.HasPrinters(), !system->PrinterNames().empty());
  if (!printer.HasPrinters()) {
    EXPECT_THROW(printer.BeginDoc(), EPrinter);
    return;
  }
  EXPECT_GE(printer.PrinterIndex(), 0);
  EXPECT_TRUE(printer.Information());
  EXPECT_GT(printer.Handle()->GetDeviceCaps(gfx::LOGPIXELSX), 0);
}

// Every destination says where it stands: the print system's location, else whether the
// queue is this computer's (a queue whose administrator named no place).
TEST(SystemPrinters, EveryDestinationSaysWhereItStands) {
  // A location given by the print system wins; the flag decides only when it is empty, with true
  // for a queue on another computer.
  EXPECT_EQ(PrinterPlace(u"Room 2.14", false), u"Room 2.14");
  EXPECT_EQ(PrinterPlace(u"", false), u"On this computer");
  EXPECT_EQ(PrinterPlace(u"", true), u"On another computer");
  auto system = CreateSystemPrintSystem();
  // This runs over the destinations really present, so the number of checks depends on the
  // machine.
  for (const std::u16string& name : system->PrinterNames())
    EXPECT_FALSE(system->Information(name)->location.empty()) << platform::ToUtf8(name);
}

// Whatever is installed, a PDF file is the last destination (the default without a
// printer): its page follows the device mode, and a job needs the file named first.
TEST(SystemPrinters, APdfFileIsAlwaysADestination) {
  auto system = CreateSystemPrintSystem();
  TPrinter printer(*system);
  ASSERT_TRUE(printer.HasPrinters());
  // The PDF destination is last, so its index is the count less one. On a machine without printers
  // that is 0, and it must then be the default as well.
  const int pdf = static_cast<int>(printer.Printers().size()) - 1;
  EXPECT_EQ(printer.Printers().back(), kPdfFileDestination);
  if (pdf == 0) {
    EXPECT_EQ(printer.PrinterIndex(), 0) << "the default without a printer";
  }
  printer.SetPrinterIndex(pdf);
  EXPECT_TRUE(printer.WritesFile());
  ASSERT_TRUE(printer.Information());
  EXPECT_FALSE(printer.Information()->location.empty());
  EXPECT_FALSE(printer.Papers().empty());
  printer.DeviceMode().paperSize = DMPAPER_LEGAL;
  EXPECT_GT(printer.PageWidth(), 0);
  // The orientation was left alone, so Legal stands upright and is narrower than it is high.
  EXPECT_LT(printer.PageWidth(), printer.PageHeight());
  // This destination can only write a file, so without a name the job is refused. The same call
  // succeeds below once SetOutputFile has been called.
  EXPECT_THROW(printer.BeginDoc(), EPrinter) << "no file named";

  const std::string path = lvtest::HomeDir() + "destination.pdf";
  printer.SetOutputFile(path);
  printer.BeginDoc();
  printer.Canvas().TextOut(100, 100, u"Page one");
  printer.EndDoc();
  // Legal is 8.5 by 14 inches: 612 by 14 * 72 = 1008 points.
  EXPECT_NE(Shell("pdfinfo '" + path + "'").find("612 x 1008 pts"), std::string::npos);
}

// Qt's printer surface prints the Windows paper number it is given.
TEST(SystemPrinters, APrinterSurfaceTakesThePaperNumber) {
  std::string path = lvtest::HomeDir() + "legal.pdf";
  gfx::PrinterSetup setup;
  setup.outputFile = path;
  // The setup is given the paper's number and no measurements, so the page size in the file must
  // come from the number.
  setup.paperNumber = DMPAPER_LEGAL;
  {
    gfx::PrinterSurface surface(setup);
    ASSERT_TRUE(surface.IsValid());
    // The document is finished, and the surface destroyed at the end of this block, before pdfinfo
    // opens the file; a half-written PDF could not be read.
    ASSERT_TRUE(surface.Finish());
  }
  EXPECT_NE(Shell("pdfinfo '" + path + "'").find("612 x 1008 pts"), std::string::npos);
}

}  // namespace
