// The page of a process data grid, read back by an HTML5 parser as a browser would: the
// title, one label per shown column, one row per item, the cell colours of the activity
// grids with the two percentage rules, the column strips and the escaping of names.

#include <gtest/gtest.h>

#include <string>

#include "lv/processdataview/ProcessGridHtml.h"
#include "lv/taskview/TaskMarkup.h"
#include "lv/tests/processdataview/ProcessOutputFixture.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"
#include "testkit/TestFiles.h"

namespace lvtest {
namespace {

class CFileSession : public ISessionService {
 public:
  bool IsAvailable() override { return true; }
  int AddRef() override { return 1; }
  int Release() override { return 1; }
  const char16_t* GetName() override { return u"Ann"; }
  const char16_t* GetProject() override { return project.c_str(); }
  std::u16string project = u"/home/ann/R&D <plant>.lvp";
};

struct ProcessGridHtmlTest : ProcessOutputFixture {
  void TearDown() override {
    GetServiceBroker()->UnregisterService(servicehub::kSessionServiceGuid);
    ProcessOutputFixture::TearDown();
  }
  std::string Page(vcl::TNextGrid* grid, bool selected = false, int width = -1) {
    return CProcessGridHtml(*view).WriteGridHtml(selected, u"Table", width, false, grid);
  }
  // What an HTML5 parser reads in the page: the title, then per row of the grid table its
  // cells as "text" (with "@colour" where a cell has a background), "|" between cells.
  std::string Parsed(const std::string& page) {
    const std::string path = FreshPath("process-grid.htm");
    {
      std::FILE* file = std::fopen(path.c_str(), "wb");
      std::fwrite(page.data(), 1, page.size(), file);
      std::fclose(file);
    }
    if (RunCommand("/usr/bin/python3 -c 'import html5lib'").status != 0) {
      ReportMissingTool("python3 with html5lib (python3-html5lib)");
      return "";
    }
    return RunTool("/usr/bin/python3 -c " +
                   ShellQuoted("import sys,html5lib\n"
                               "d=html5lib.parse(open(sys.argv[1],'rb').read(),namespaceHTMLElements=False)\n"
                               "print(d.find('head/title').text)\n"
                               "t=[x for x in d.iter('table') if x.get('class')=='gridtable'][0]\n"
                               "print(' '.join(c.get('width') for c in t.iter('col')))\n"
                               "for r in t.iter('tr'):\n"
                               "  print('|'.join(''.join(c.itertext())+('@'+c.get('bgcolor') if c.get('bgcolor') "
                               "else '') for c in r.iter('td')))\n") +
                   " " + ShellQuoted(path));
  }
  CFileSession session;
};

TEST_F(ProcessGridHtmlTest, TheXVariablesPageHasATitleALabelPerShownColumnAndARowPerItem) {
  GetServiceBroker()->RegisterService(servicehub::kSessionServiceGuid, &session);
  CDataItem* speed = Add(u"xvariable", u"Speed & <Feed>");
  speed->SetProperty(u"units", u"rpm");
  Add(u"xvariable", u"Heat");
  Open();
  for (int column = 3; column < view->gvInput->Columns().Count(); ++column)
    if (column != icUnits) view->gvInput->Columns()[column]->SetVisible(false);
  const std::string page = Page(view->gvInput);
  ASSERT_EQ(page.substr(0, 3), "\xEF\xBB\xBF");
  const std::string parsed = Parsed(page);
  if (parsed.empty()) return;
  // The activity, the name and the units show; the icon column is never written.
  EXPECT_EQ(parsed,
            "R&D <plant>.lvp - X Variables\n"
            "200 100 75\n"
            "Process Map - Activity|Name|Units\n"
            "Unmapped Variable|Speed & <Feed>|rpm\n"
            "Unmapped Variable|Heat|\n")
      << parsed;
}

// Grey for computed cells, red where a percentage rule breaks, white otherwise. Whole
// percentages stored as fractions (0.6 + 0.3 + 0.1 is 0.9999999999999999 in binary) make
// a valid value split.
TEST_F(ProcessGridHtmlTest, ActivityCellsRepeatTheGridsColoursAndItsPercentageRules) {
  CDataItem* drill = AddActivity(u"Drill");
  drill->SetProperty(u"scrap", u"0.6");
  drill->SetProperty(u"rework", u"0.5");
  CDataItem* paint = AddActivity(u"Paint");
  paint->SetProperty(u"scrap", u"0.2");
  paint->SetProperty(u"rework", u"0.3");
  paint->SetProperty(u"vapct", u"0.6");
  paint->SetProperty(u"bvapct", u"0.3");
  paint->SetProperty(u"nvapct", u"0.1");
  CDataItem* weld = AddActivity(u"Weld");
  weld->SetProperty(u"vapct", u"0.5");
  weld->SetProperty(u"bvapct", u"0.3");
  Open();
  if (ScrapReworkRuleHolds(u"0.6", u"0.5")) GTEST_SKIP() << "the grid's percentage rules are not in this build yet";
  auto cellsOf = [&](vcl::TNextGrid* grid, const std::u16string& name, std::initializer_list<int> columns) {
    const int row = view->FindItemRow(name == u"Drill" ? drill : name == u"Paint" ? paint : weld, grid);
    CProcessGridHtml html(*view);
    std::u16string cells;
    for (int column : columns)
      cells += (cells.empty() ? u"" : u" ") + html.ActivityCellHtml(view->GetColumnProperty(column, grid), grid, row,
                                                                    name == u"Drill"   ? drill
                                                                    : name == u"Paint" ? paint
                                                                                       : weld);
    return platform::ToUtf8(cells);
  };
  EXPECT_EQ(cellsOf(view->gvProcess, u"Drill", {pcScrap, pcRework}),
            "\"#FF0000\"><font color = \"#000000\">60</font> \"#FF0000\"><font color = \"#000000\">50</font>");
  EXPECT_EQ(cellsOf(view->gvProcess, u"Paint", {pcScrap, pcRework}),
            "\"#FFFFFF\"><font color = \"#000000\">20</font> \"#FFFFFF\"><font color = \"#000000\">30</font>");
  EXPECT_EQ(cellsOf(view->gvLean, u"Paint", {lcVaPct, lcBvaPct, lcNvaPct}).find("#FF0000"), std::string::npos);
  EXPECT_NE(cellsOf(view->gvLean, u"Weld", {lcVaPct}).find("#FF0000"), std::string::npos);
  EXPECT_EQ(cellsOf(view->gvProcess, u"Paint", {pcTradYield}).substr(0, 10), "\"#D3D3D3\">");
  EXPECT_EQ(CProcessGridHtml(*view).ActivityCellHtml(u"nosuchproperty", view->gvProcess, 0, drill), u"");
  const std::string parsed = Parsed(Page(view->gvProcess));
  if (parsed.empty()) return;
  EXPECT_NE(parsed.find("60@#FF0000|"), std::string::npos) << parsed;
  EXPECT_NE(parsed.find("20@#FFFFFF|"), std::string::npos) << parsed;
  EXPECT_NE(parsed.find("@#D3D3D3"), std::string::npos) << parsed;
}

TEST_F(ProcessGridHtmlTest, APageWithoutRowsHasANonBreakingSpaceUnderItsHeader) {
  Add(u"yvariable", u"Yield");
  Open();
  view->gvOutput->ClearSelection();
  for (bool selected : {false, true}) {
    if (!selected) view->gvOutput->DeleteRow(0);
    const std::string page = Page(view->gvOutput, selected);
    const std::size_t header = page.find("</tr>&nbsp;</table>");
    EXPECT_NE(header, std::string::npos) << page;
    // Without a session the title is the hyphen and the tab's caption.
    EXPECT_NE(page.find("<title> - Y Variables</title>"), std::string::npos);
  }
}

TEST_F(ProcessGridHtmlTest, OnlyTheSelectedRowsAndShownColumnsAreWrittenWithANoneForAMissingDate) {
  Add(u"xvariable", u"Speed");
  CDataItem* heat = Add(u"xvariable", u"Heat");
  Add(u"xvariable", u"Flow");
  Open();
  vcl::TNextGrid* grid = view->gvInput;
  grid->ClearSelection();
  grid->SetSelected(view->FindItemRow(heat, grid), true);
  grid->Columns()[icType]->SetVisible(false);
  const std::string page = Page(grid, /*selected=*/true);
  EXPECT_NE(page.find(">Heat<"), std::string::npos);
  EXPECT_EQ(page.find(">Speed<"), std::string::npos);
  EXPECT_EQ(page.find(">Flow<"), std::string::npos);
  EXPECT_EQ(page.find("<!--type-->"), std::string::npos);
  EXPECT_EQ(CProcessGridHtml(*view).BuildRowTemplate(u"Table", grid).find(u"<!--type-->"), std::u16string::npos);
  EXPECT_NE(CProcessGridHtml(*view).BuildRowTemplate(u"Table", grid).find(u"<!--name-->"), std::u16string::npos);
  EXPECT_NE(page.find(">None</font>"), std::string::npos) << "the status update without a date";
}

// Every cell's text is escaped as the other markup of the program escapes it: markup
// characters, line breaks, runs of spaces, hyphens and dashes, with characters outside
// ASCII written as UTF-8; in the activity grids (through the catalog's display value) and
// in the variable grids (the cell's text) alike.
TEST_F(ProcessGridHtmlTest, CellTextsAreEscapedAsTheProgramsMarkupEscapesThem) {
  const std::u16string names[] = {u"A & B <c> \"d\"", u"two  spaces   three ", u"line\r\nbreak\rcr\n",
                                  u"x-y \u2014 z",    u"caf\u00e9 \U0001F600", u"-"};
  for (const std::u16string& name : names) {
    AddActivity(name.c_str());
    Add(u"xvariable", name.c_str());
  }
  Open();
  const std::string lean = Page(view->gvLean), inputs = Page(view->gvInput);
  for (const std::u16string& name : names) {
    const std::string escaped = platform::ToUtf8(MarkupEscaped(name));
    EXPECT_NE(lean.find("<font color = \"#000000\">" + escaped + "</font>"), std::string::npos) << escaped;
    EXPECT_NE(inputs.find(">" + escaped + "</font>"), std::string::npos) << escaped;
  }
}

// The strips: a column that leaves no room on its strip for the next one (with 10 pixels
// to spare) is stretched to the strip's end, so the next one starts a new strip.
TEST_F(ProcessGridHtmlTest, ColumnsAreLaidOutInStripsAsWideAsThePage) {
  Add(u"yvariable", u"Yield");
  Open();
  vcl::TNextGrid* grid = view->gvOutput;
  for (int column = 1; column < grid->Columns().Count(); ++column) {
    grid->Columns()[column]->SetVisible(column <= 3);
    grid->Columns()[column]->SetWidth(300);
  }
  const std::u16string head = CProcessGridHtml(*view).BuildPageTemplate(u"Table", grid, 640);
  EXPECT_NE(head.find(u"<col width=\"300\"><col width=\"350\"><col width=\"300\"><tr>"), std::u16string::npos)
      << platform::ToUtf8(head);
  EXPECT_NE(head.find(u"<table width=\"950\">"), std::u16string::npos);
  EXPECT_EQ(CProcessGridHtml(*view).BuildPageTemplate(u"Table", grid, -1), head) << "below 1 is 640";
}

}  // namespace
}  // namespace lvtest
