// The consensus view's sync of results into the form a ballot came from, and the ballot
// saved as a tool file, a template (judged by unzip and xmllint), text, web page and web
// archive (judged by python's email parser), with a copy that cannot be written.

#include <gtest/gtest.h>

#include <filesystem>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/ballots/ConsensusDocument.h"
#include "core/forms/FormDoc.h"
#include "core/project/ProjectDocument.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "core/survey/Respondent.h"
#include "dashlink/CookieJar.h"
#include "groundwork/MessageText.h"
#include "groundwork/NumberUtil.h"
#include "lv/consensusview/ConsensusSaveAs.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/consensusview/ConsensusVwUtil.h"
#include "lv/htmlview/HtmlViewExport.h"
#include "lv/tests/consensusview/BallotServiceDoubles.h"
#include "lv/tests/consensusview/ConsensusSyncFixture.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/tests/htmlview/ChartsInBrowser.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "lv/tests/viewbase/ServerWindowDouble.h"
#include "lv/tests/viewbase/ViewServiceStub.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/tools/ToolViewModels.h"
#include "servicehub/BallotService.h"
#include "servicehub/ProjectService.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/DashboardTestServer.h"
#include "testkit/TestFiles.h"

namespace {

using lvtest::ShellQuoted;

TEST_F(ConsensusSyncTest, SyncWritesIntoTheSourceFormAndOpensItWhenAValueChanged) {
  FillVoted();
  ballot->SetSource((BallotGuidText(form->GetPersistID()) + u":F1:1").c_str());
  OpenView();
  EXPECT_EQ(view->FindSourceDocument(), form);
  view->OnSyncBallotClick(nullptr);
  EXPECT_EQ(ballots.synced, std::vector<GUID>{ballot->GetPersistID()});
  EXPECT_EQ(views.opened, std::vector<CDocument*>{form});
  EXPECT_EQ(views.status, (std::vector<std::string>{"Updating '\u2068Options\u2069'", ""}));
  // The results page's link syncs the same way.
  bool cancel = false;
  view->DoBeforeNavigate(u"about:button:sync", cancel);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(ballots.synced.size(), 2u);

  // Nothing changed: the form stays closed, the status text is cleared.
  ballots.changes = false;
  views.status.clear();
  view->OnSyncBallotClick(nullptr);
  EXPECT_EQ(views.opened.size(), 2u);
  EXPECT_EQ(views.status, (std::vector<std::string>{"Updating '\u2068Options\u2069'", ""}));
}

TEST_F(ConsensusSyncTest, SyncWithASourceNamingNoDocumentDoesNothing) {
  FillVoted();
  for (const char16_t* source : {u"", u"{00000000-0000-0000-0000-000000000001}:F1:1"}) {
    ballot->SetSource(source);
    if (!view) OpenView();
    EXPECT_EQ(view->FindSourceDocument(), nullptr);
    view->OnSyncBallotClick(nullptr);
  }
  EXPECT_TRUE(ballots.synced.empty());
  EXPECT_TRUE(views.status.empty());
}

TEST_F(ConsensusSyncTest, ATemplateKeepsTheBallotButNoVotes) {
  FillVoted();
  OpenView();
  const std::string tool = lvtest::FreshPath("ballots/Pick.lvf");
  const std::string plan = lvtest::FreshPath("ballots/Pick.lvt");
  std::filesystem::create_directories(std::filesystem::path(tool).parent_path());
  view->SaveAs().SaveToolFile(U(tool).c_str(), presenters::satAll);
  EXPECT_TRUE(view->SaveAs().SaveAsTemplate(U(plan).c_str()));
  // The open ballot keeps its votes.
  EXPECT_EQ(ballot->GetVotingState(), vsComplete);
  EXPECT_TRUE(ballot->GetRespondents()->GetAt(0)->GetFinished());
  if (!lvtest::RequireTool("unzip") || !lvtest::RequireTool("xmllint")) return;
  const char* kFinished = "count(//*[Finished='true' or Finished='1' or Finished='-1'])";
  EXPECT_EQ(Contents(tool, "string(//VotingState)"), "5\n");
  EXPECT_EQ(Contents(tool, "count(//Response)"), "4\n");
  EXPECT_EQ(Contents(tool, kFinished), "2\n");
  EXPECT_EQ(Contents(plan, "string(//VotingState)"), "0\n");
  EXPECT_EQ(Contents(plan, kFinished), "0\n");
  EXPECT_EQ(Contents(plan, "count(//Response)"), "0\n");
  EXPECT_EQ(Contents(plan, "count(//Name[.='Dee'])"), "1\n");
}

// A copy that cannot be written is reported with its path; the program and the open
// ballot go on, and nothing is left at the target.
TEST_F(ConsensusSyncTest, ACopyThatCannotBeWrittenIsReportedAndTheProgramGoesOn) {
  FillVoted();
  OpenView();
  const std::string missing = lvtest::Scratch("ballots/no such folder/Pick.lvf");
  std::u16string shown;
  lvtest::AnswerMessageBox(vcl::mrOk, &shown);
  EXPECT_FALSE(view->SaveBallotCopy(U(missing), TConsensusView::ECopyKind::kToolFile));
  EXPECT_EQ(shown, u"The ballot copy '" + groundwork::Isolated(U(missing)) +
                       u"' could not be saved. The open project has not changed.");
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(ballot->GetVotingState(), vsComplete);
}

TEST_F(ConsensusSyncTest, TheResultsPageAsTextWebPageAndArchive) {
  FillVoted();
  OpenView();
  const std::string text = lvtest::FreshPath("ballots/results.txt");
  const std::string page = lvtest::FreshPath("ballots/results.htm");
  const std::string archive = lvtest::FreshPath("ballots/results.mht");
  std::filesystem::create_directories(std::filesystem::path(text).parent_path());
  view->SaveAs().SaveTextFile(U(text).c_str(), presenters::satAll);
  view->SaveAs().SaveWebPage(U(page).c_str(), presenters::satAll, presenters::scNone);
  view->SaveAs().SaveWebArchive(U(archive).c_str(), presenters::satAll, presenters::scNone);
  const std::string bytes = lvtest::ReadAll(text);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  EXPECT_TRUE(std::filesystem::exists(page));
  if (!lvtest::RequireTool("python3")) return;
  EXPECT_EQ(lvtest::RunTool("/usr/bin/python3 -c " +
                            ShellQuoted("import sys; t=open(sys.argv[1],'rb').read()[2:].decode('utf-16-le');"
                                        "print('Patch' in t and 'Rewrite' in t)") +
                            " " + ShellQuoted(text)),
            "True\n");
  EXPECT_EQ(
      lvtest::RunTool("/usr/bin/python3 -c " +
                      ShellQuoted("import sys,email; m=email.message_from_bytes(open(sys.argv[1],'rb').read());"
                                  "h=[p for p in m.walk() if p.get_content_type()=='text/html'];"
                                  "print(m.is_multipart(), len(h)>0 and b'Patch' in h[0].get_payload(decode=True))") +
                      " " + ShellQuoted(archive)),
      "True True\n");
}

// Browsers draw no VML: the saved page and archive carry the results chart as a PNG
// picture, which Chromium draws; the page's PNG picture draws the chart and the comment
// icons too.
TEST_F(ConsensusSyncTest, TheResultsChartIsAPictureInTheSavedPageArchiveAndPicture) {
  FillVoted();
  OpenView();
  const std::string folder = lvtest::FreshFolder("ballot-chart");
  view->SaveAs().SaveWebPage(U(folder + "results.htm").c_str(), presenters::satAll, presenters::scNone);
  view->SaveAs().SaveWebArchive(U(folder + "results.mht").c_str(), presenters::satAll, presenters::scNone);
  view->SaveAs().SavePngPicture(U(folder + "results.png").c_str(), presenters::satAll);
  const std::string chart = folder + "results_files/Chart1.png";
  ASSERT_TRUE(std::filesystem::exists(chart));
  EXPECT_NE(lvtest::ReadAll(folder + "results.htm").find("results_files/Chart1.png"), std::string::npos);
  lvtest::ExpectBrowserDrawsChart("file://" + folder + "results.htm", chart);
  lvtest::ExpectBrowserDrawsChart("file://" + folder + "results.mht", chart);
  lvtest::ExpectPictureShowsChart(folder + "results.png", chart);
  if (!lvtest::RequireTool("python3")) return;
  EXPECT_EQ(
      lvtest::RunTool("/usr/bin/python3 -c " +
                      ShellQuoted("import sys; from PIL import Image;"
                                  "print(list(Image.open(sys.argv[1]).convert('RGB').getdata()).count((255,0,0)))") +
                      " " + ShellQuoted(folder + "results.png")),
      "0\n")
      << "the comment icons are drawn, not the red cross of a broken picture";
}

// The saved page is one a browser reads as the page the view shows: every rule of its
// style sheet, the first one too (an XHTML page read as HTML loses the rule after the
// opening of a CDATA section).
TEST_F(ConsensusSyncTest, ABrowserReadsEveryStyleRuleOfTheSavedPage) {
  FillVoted();
  OpenView();
  if (!lvtest::HaveChromium()) return;
  const std::string folder = lvtest::FreshFolder("ballot-rules");
  view->SaveAs().SaveWebPage(U(folder + "results.htm").c_str(), presenters::satAll, presenters::scNone);
  lvtest::WriteAll(folder + "shown.htm", SavedPageHtml(*view, false));
  const std::string shown = lvtest::ChromiumStyleRules(folder + "shown.htm");
  ASSERT_TRUE(shown.starts_with("body|h1|")) << shown;
  EXPECT_EQ(lvtest::ChromiumStyleRules(folder + "results.htm"), shown);
}

// In the set-up states the copy is the set-up frame's working copy, with the edits not
// committed yet; the page renders for a slide only once there is a page.
TEST_F(ConsensusSyncTest, SetupCopiesTheWorkingCopyAndRendersNoPicture) {
  OpenView();
  ASSERT_NE(view->BallotPage->WorkingCopy(), nullptr);
  view->BallotPage->WorkingCopy()->GetSections()->GetAt(0)->SetCaption(u"Not committed yet");
  EXPECT_EQ(view->BallotToCopy(), view->BallotPage->WorkingCopy());
  const std::string tool = lvtest::FreshPath("ballots/Setup.lvf");
  std::filesystem::create_directories(std::filesystem::path(tool).parent_path());
  view->SaveAs().SaveToolFile(U(tool).c_str(), presenters::satAll);
  vcl::TPicture picture;
  int state = 0;
  EXPECT_FALSE(view->RenderToPicture(&picture, &state));
  EXPECT_EQ(state, -1);
  if (!lvtest::RequireTool("unzip")) return;
  EXPECT_NE(lvtest::RunTool("unzip -p " + ShellQuoted(tool) + " Contents.xml").find("Not committed yet"),
            std::string::npos);
}

TEST_F(ConsensusSyncTest, TheResultsPageRendersAsPictures) {
  FillVoted();
  OpenView();
  vcl::TPicture picture;
  int state = 0;
  EXPECT_TRUE(view->RenderToPicture(&picture, &state));
  EXPECT_EQ(state, -1);
  EXPECT_GT(picture.Width(), 0);
  const std::string png = lvtest::FreshPath("ballots/results.png");
  std::filesystem::create_directories(std::filesystem::path(png).parent_path());
  view->SaveAs().SavePngPicture(U(png).c_str(), presenters::satAll);
  EXPECT_EQ(lvtest::ReadAll(png).substr(0, 4), "\x89PNG");
  EXPECT_NE(vcltest::SaveScreenshot(*view, "consensus_results.png"), "");
  if (!lvtest::RequireTool("python3")) return;
  EXPECT_EQ(lvtest::RunTool("/usr/bin/python3 -c " +
                            ShellQuoted("import sys; from PIL import Image; print(Image.open(sys.argv[1]).width > 0)") +
                            " " + ShellQuoted(png)),
            "True\n");
}

// The server edition's save-as-template command stores the ballot's template in the
// dashboard's repository: the file holds the ballot without its votes.
TEST_F(ConsensusSyncTest, TheServerEditionSavesTheTemplateInTheRepository) {
  FillVoted();
  OpenView();
  lvtest::DashboardTestServer server;
  lvtest::CServerWindow window;
  window.fileName = u"Pick.lvt";
  const lvtest::DashboardTestServer::Item stored =
      lvtest::SaveTemplateOnServer<presenters::CTessarinBallotViewModel>(server, window, view);
  EXPECT_EQ(stored.name, "Pick.lvt");
  ASSERT_FALSE(stored.content.empty()) << platform::ToUtf8(window.messages.empty() ? u"" : window.messages[0]);
  const std::string file = lvtest::FreshPath("ballots/stored.lvt");
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  ASSERT_TRUE(platform::WriteFileAtomically(file, stored.content));
  EXPECT_FALSE(window.terminated);
  EXPECT_TRUE(server.Violations().empty());
  if (!lvtest::RequireTool("unzip") || !lvtest::RequireTool("xmllint")) return;
  EXPECT_EQ(Contents(file, "string(//VotingState)"), "0\n");
  EXPECT_EQ(Contents(file, "count(//Response)"), "0\n");
}

}  // namespace
