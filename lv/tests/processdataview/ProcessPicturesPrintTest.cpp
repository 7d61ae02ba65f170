// The process data view's outputs drawn from the grid's page: the clipboard's HTML block
// and text, the pictures a slide receives tab by tab, and the printed pages with their
// range, tool name and page count, checked in a PDF by poppler's tools.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/document/PageSetup.h"
#include "lv/processdataview/ProcessGridHtml.h"
#include "lv/services/PageProducer.h"
#include "lv/tests/processdataview/ProcessOutputFixture.h"
#include "lv/viewbase/PageExport.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "platform/base/Utf.h"
#include "platform/gfx/Image.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

namespace lvtest {
namespace {

// Runs the process data view's copy, picture and print operations and judges the result where a
// user would receive it. Each test fills the project, opens the view and calls the view's own
// entry points, then reads the clipboard, the pictures or a PDF written by a fake printer.
// GetPageCount comes before any measuring or printing of a job, because it lays out the page
// producer's content for the given settings. Outside tools do part of the checking, and a test
// ends early where its tool is missing.
PRINTPAGEINFO LetterPaper() { return PRINTPAGEINFO{0, 12240, 15840}; }

using ProcessPicturesPrintTest = ProcessOutputFixture;

// The block's offsets delimit its fragment, which holds the selected rows only.
TEST_F(ProcessPicturesPrintTest, CopyPutsTheSelectedRowsPageWithFragmentOffsetsAndItsText) {
  Add(u"yvariable", u"Yield <A&B>");
  Add(u"yvariable", u"Scrap rate");
  Open();
  view->SetActiveTab(ptOutput);
  vcl::TNextGrid* grid = view->gvOutput;
  grid->ClearSelection();
  grid->SetSelected(0, true);
  // The names are read back from the grid because its sorting, not the order of adding, decides
  // which item stands in row 0.
  const std::u16string selected = grid->Cells(ocName, 0);
  const std::u16string other = grid->Cells(ocName, 1);
  view->OnEditCopyClick();
  vcl::TClipboard& clipboard = vcl::Clipboard();
  const std::optional<std::vector<std::uint8_t>> html =
      clipboard.GetBuffer(vcl::RegisterClipboardFormat(u"HTML Format"));
  ASSERT_TRUE(html.has_value());
  const std::string path = FreshPath("process-clipboard.txt");
  {
    // Binary mode keeps the bytes as they were on the clipboard; the fragment offsets count bytes
    // and would be wrong after any conversion.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(html->data(), 1, html->size(), file);
    std::fclose(file);
  }
  const std::u16string text = clipboard.AsText();
  EXPECT_NE(text.find(selected), std::u16string::npos) << platform::ToUtf8(text);
  EXPECT_EQ(text.find(other), std::u16string::npos);
  if (RunCommand("/usr/bin/python3 -c 'import html5lib'").status != 0)
    return ReportMissingTool("python3 with html5lib (python3-html5lib)");
  // The script cuts the fragment out of the raw bytes and decodes it afterwards. Decoding first
  // would shift the offsets after any character that takes several bytes in UTF-8.
  const std::string cells = RunTool(
      "/usr/bin/python3 -c " +
      ShellQuoted(
          "import sys,re,html5lib\n"
          "b=open(sys.argv[1],'rb').read()\n"
          "s=int(re.search(rb'StartFragment:(\\d+)',b).group(1));e=int(re.search(rb'EndFragment:(\\d+)',b).group(1))\n"
          "f=html5lib.parseFragment(b[s:e].decode('utf-8'),namespaceHTMLElements=False)\n"
          "print('|'.join(''.join(c.itertext()) for c in f.iter('td')))\n") +
      " " + ShellQuoted(path));
  // The parser has undone the escaping, so a name like "Yield <A&B>" is compared as plain text.
  EXPECT_NE(cells.find(platform::ToUtf8(selected)), std::string::npos) << cells;
  EXPECT_EQ(cells.find(platform::ToUtf8(other)), std::string::npos) << cells;
}

TEST_F(ProcessPicturesPrintTest, ASlideFromStateThreeReceivesProcessDataThenLeanDataAndTheTabStays) {
  AddActivity(u"Drill");
  Open();
  view->SetActiveTab(ptOutput);
  // The state goes in and out: it selects the picture to draw and comes back as the state for the
  // next call, or -1 after the last. From 3 the loop therefore runs twice.
  int state = 3;
  std::vector<int> widths;
  while (state != -1) {
    vcl::TPicture picture;
    ASSERT_TRUE(view->RenderToPicture(&picture, &state));
    widths.push_back(picture.Width());
  }
  EXPECT_EQ(widths.size(), 2u);
  for (int width : widths) EXPECT_GE(width, kProcessPageWidth);
  EXPECT_EQ(view->GetActiveTab(), ptOutput) << "the tab shown before";
  // A call without a picture draws nothing, returns false and still sets -1, so a caller looping
  // until -1 comes to an end.
  state = 4;
  EXPECT_FALSE(view->RenderToPicture(nullptr, &state));
  EXPECT_EQ(state, -1);
}

TEST_F(ProcessPicturesPrintTest, TheSelectionIsOfferedFromTwoSelectedRowsAndPrintsOnlyThem) {
  for (int i = 0; i < 6; ++i) Add(u"xvariable", (u"Var " + platform::FromUtf8(std::to_string(i))).c_str());
  Open();
  vcl::TNextGrid* grid = view->gvInput;
  struct Case {
    int selected;
    std::int32_t range;
    std::uint32_t flags;
  };
  // With no selected row the selection flag is removed and all rows print. One row keeps the flag
  // but leaves the range on all; from two rows on, the selection is also the preset range.
  for (const Case& c : {Case{0, ::prAll, pjfBase}, Case{1, ::prAll, pjfBase | pjfSelection},
                        Case{2, ::prSelection, pjfBase | pjfSelection}}) {
    grid->ClearSelection();
    for (int row = 0; row < c.selected; ++row) grid->SetSelected(row, true);
    PRINTJOBINFO settings{};
    // Both flags are set beforehand, so the case without selected rows shows that GetPrintSettings
    // clears the selection flag rather than merely leaving it unset.
    settings.dwFlags = pjfBase | pjfSelection;
    view->GetPrintSettings(&settings);
    EXPECT_EQ(settings.nRange, c.range) << c.selected;
    EXPECT_EQ(settings.dwFlags, c.flags) << c.selected;
    EXPECT_EQ(settings.nFromPage, 1);
  }
  ASSERT_NE(view->PageProducer(), nullptr);
  // Measured before GetPageCount, which rebuilds the content for the selection. The last pass of
  // the loop has left rows 0 and 1 selected.
  const int allHeight = view->PageProducer()->Content().Height();
  PRINTJOBINFO settings{};
  settings.nRange = ::prSelection;
  PRINTPAGEINFO pages = LetterPaper();
  view->GetPageCount(&pages, &settings);
  EXPECT_LT(view->PageProducer()->Content().Height(), allHeight) << "two of six rows";
  EXPECT_EQ(view->PageProducer()->Tool, u"Process Map Data");
}

// 120 rows printed through a printer that writes a PDF: as many pages as counted, the
// tool's name in the footer of a document without a name.
TEST_F(ProcessPicturesPrintTest, APdfOf120RowsHasThePagesCountedAndTheToolNameInItsFooter) {
  for (int i = 0; i < 120; ++i) Add(u"xvariable", (u"Variable " + platform::FromUtf8(std::to_string(i))).c_str());
  vcltest::FakePrintSystem printers;
  vcltest::FakePrinterSpec office;
  office.name = u"Office";
  const std::string pdf = FreshPath("process-pages.pdf");
  office.pdfPath = pdf;
  printers.Add(office);
  // The fake print system is a local object installed globally, so the previous one is kept and
  // put back before this test returns.
  vcl::IPrintSystem* previous = vcl::SetPrintSystem(&printers);
  Open();
  project.GetDataDoc()->SetName(u"");
  project.GetDataDoc()->GetPageSetup()->SetFooter(u"&[l]&[tool]&[c]&[r]&[page] of &[pages]");
  PRINTJOBINFO settings = MakePrintJobInfo(EPrintJobCreator::kPrintService, u"Process", 0);
  PRINTPAGEINFO query = LetterPaper();
  view->GetPageCount(&query, &settings);
  // With at least two pages the loop below also goes through NewPage.
  ASSERT_GE(query.nPages, 2);
  vcl::TPrinter& printer = vcl::Printer();
  printer.BeginDoc();
  for (int page = 1; page <= query.nPages; ++page) {
    // BeginDoc has already opened page 1, so NewPage is called from page 2 on; calling it for page
    // 1 as well would add a page and break the comparison with the count.
    if (page > 1) printer.NewPage();
    view->PrintPage(&printer.Canvas(), page);
  }
  printer.EndDoc();
  // Restored ahead of the tool checks, because a missing tool returns from the test there.
  vcl::SetPrintSystem(previous);
  if (!RequireTool("pdfinfo") || !RequireTool("pdftotext")) return;
  const std::string info = RunTool("pdfinfo " + ShellQuoted(pdf));
  const std::size_t at = info.find("Pages:");
  ASSERT_NE(at, std::string::npos) << info;
  // "Pages:" is six characters long, and stoi skips the blanks between it and the number.
  EXPECT_EQ(std::stoi(info.substr(at + 6)), query.nPages) << info;
  EXPECT_NE(RunTool("pdftotext " + ShellQuoted(pdf) + " -").find("Process Map Data"), std::string::npos);
}

// The Process Data page with a broken rule and the Lean Data grid beside it, for a person
// to look at: written next to the view's screenshot.
TEST_F(ProcessPicturesPrintTest, PicturesOfTheProcessDataPageAndTheLeanGrid) {
  CDataItem* drill = AddActivity(u"Drill");
  // Scrap and rework of 0.6 and 0.5 come to 110 percent and break the rule; 0.2 and 0.3 on the
  // other activity come to 50 percent and keep it.
  drill->SetProperty(u"scrap", u"0.6");
  drill->SetProperty(u"rework", u"0.5");
  drill->SetProperty(u"dpmo", u"1200");
  CDataItem* paint = AddActivity(u"Paint & Dry");
  paint->SetProperty(u"scrap", u"0.2");
  paint->SetProperty(u"rework", u"0.3");
  Open();
  view->SetActiveTab(ptLean);
  const std::string shot = vcltest::SaveScreenshot(*view, "process_lean_grid.png");
  ASSERT_FALSE(shot.empty());
  // The grid is passed explicitly, so the Process Data page can be written while the Lean Data tab
  // is the one shown.
  const std::string page = CProcessGridHtml(*view).WriteGridHtml(false, u"Table", -1, false, view->gvProcess);
  // Everything up to and including the last slash of the screenshot's path is kept, which puts
  // both pictures in the same folder.
  const std::string picture = shot.substr(0, shot.rfind('/') + 1) + "process_data_page.png";
  SaveHtmlAsPicture(page, kProcessPageWidth, platform::FromUtf8(picture), EPagePicture::kPng);
  EXPECT_TRUE(std::filesystem::exists(picture));
}

}  // namespace
}  // namespace lvtest
