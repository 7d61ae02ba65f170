// The consensus view's task panes on their pages in the headless browser: which task
// blocks each voting state and ballot type shows, the coach and sync texts, the comment
// target and its saving, the threshold page; the page contract (ids and script functions
// the panes use, tidy); and pictures of the three panes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/CustomHelp.h"
#include "groundwork/ResourceUtil.h"
#include "lv/consensusview/ConsensusTaskPanes.h"
#include "lv/tests/consensusview/BallotFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/vcl/Forms.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace lvtest {
namespace {

// {11111111-2222-3333-4444-555555555555}
constexpr char16_t kFormSource[] = u"{11111111-2222-3333-4444-555555555555}:Table1";

// Plays the view for all three panes. Tests set the answers in its fields before showing a page
// and afterwards read what the panes asked for. The threshold flag works both ways, so a pane's
// change can be read back.
struct FakePaneHost : IConsensusPaneHost {
  CConsensusDocument* PaneBallot() override { return ballot; }
  bool PaneCanRevote() override { return canRevote; }
  std::u16string PaneSourceFormName() override { return formName; }
  void RunPaneTask(ETask task) override { tasks.push_back(task); }
  // Stores a copy, so a later change of the pane's target leaves earlier entries as they were.
  void SaveComments(const CCommentsHelper& comments) override { saved.push_back(comments); }
  bool PaneShowThreshold() override { return showThreshold; }
  void SetPaneShowThreshold(bool show) override { showThreshold = show; }
  void RestartPaneThresholdTimer() override { ++timerRestarts; }
  CConsensusDocument* ballot = nullptr;
  bool canRevote = false, showThreshold = false;
  std::u16string formName;
  std::vector<ETask> tasks;
  std::vector<CCommentsHelper> saved;
  int timerRestarts = 0;
};

// Each test gets a fresh browser, host and set of panes. The ballot comes from the base fixture
// and the host only borrows it, so a test can set view.ballot to null to play a view without a
// ballot while the real one lives on.
struct ConsensusTaskPanesTest : BallotFixture {
  void SetUp() override {
    // The base must run first, as it makes the ballot that view.ballot points to below.
    BallotFixture::SetUp();
    panes = new CServiceObject<panetest::FakeTaskPanes>();
    GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, panes);
    view.ballot = ballot.get();
  }
  void TearDown() override {
    // The browser is closed first, while the pane service and the ballot that its page can reach
    // through a pane still exist.
    browser.reset();
    GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
    BallotFixture::TearDown();
  }
  // A failed ASSERT leaves only this helper, not the calling test, so the checks after a failed
  // Show still run and fail as well.
  template <class Pane>
  void Show(Pane& pane) {
    ASSERT_FALSE(panetest::ShowPage(*browser, pane, pane).empty());
  }
  // Results are compared as text. That is why callers wrap booleans and numbers in String(...) and
  // end scripts run only for their effect with an empty string.
  std::string Eval(const std::u16string& expression) { return panetest::Eval(*browser, expression); }
  // Reads the inline style alone, not the computed one: an empty result means that no inline
  // display is set and the page's own styles decide.
  std::string Display(const std::u16string& id) {
    return Eval(u"document.getElementById('" + id + u"').style.display");
  }
  std::string Text(const std::u16string& id) { return Eval(u"document.getElementById('" + id + u"').innerText"); }

  // Declared before the panes because they take its address when constructed; members are
  // destroyed in reverse order, so it also outlives them.
  FakePaneHost view;
  CConsensusTaskPane tasks{&view};
  CConsensusCommentsTaskPane comments{&view};
  CConsensusThresholdTaskPane threshold{&view};
  panetest::FakeTaskPanes* panes = nullptr;  // owned by the broker
  std::unique_ptr<html::browser::HtmlBrowser> browser = std::make_unique<html::browser::HtmlBrowser>();
};

TEST_F(ConsensusTaskPanesTest, TheTasksPageShowsTheBlocksOfTheVotingStateAndBallotType) {
  using B = CConsensusDocument;
  // One row is one page load. State 5 with a rating vote, revote allowed and a source gives
  // "tcbmrs"; without the source the s goes. A multi-vote in state 5 shows no sync block even with
  // a source, and no threshold block. In state 3 the voters block appears for btMultiVote but not
  // for btGroupMultiVote.
  struct Case {
    int state;
    B::CBallotType type;
    // The two flags take different routes: canRevote is the host's answer, while source decides
    // whether the ballot itself gets a source text.
    bool canRevote, source;
    const char* shown;  // t threshold, c chart, v voters, b ballot, m comments, r revote, s sync
  } cases[] = {
      {0, B::btRatingVote, true, true, ""},        {1, B::btRatingVote, true, true, "r"},
      {2, B::btMultiVote, false, false, "b"},      {3, B::btGroupMultiVote, true, false, "bmr"},
      {3, B::btMultiVote, false, false, "vbm"},    {4, B::btMultiVote, false, false, "cvbm"},
      {4, B::btRatingVote, false, false, "tcvbm"}, {5, B::btRatingVote, true, true, "tcbmrs"},
      {5, B::btRatingVote, true, false, "tcbmr"},  {5, B::btMultiVote, false, true, "cbm"},
  };
  // Maps the letters used in the rows to element ids. Every id has a twin ending in _blurb that
  // must be shown and hidden together with it, for example sync and sync_blurb.
  const std::pair<char, const char16_t*> blocks[] = {{'t', u"threshold"}, {'c', u"chart"},    {'v', u"voters"},
                                                     {'b', u"ballot"},    {'m', u"comments"}, {'r', u"revote"},
                                                     {'s', u"sync"}};
  for (const Case& c : cases) {
    // All rows share one ballot and one host, so each row writes every input again, including the
    // empty source; otherwise a value from the row before would leak in. The page is shown after
    // that, so that it is filled from the new values.
    ballot->SetBallotType(c.type);
    ballot->SetVotingState(static_cast<EVotingState>(c.state));
    ballot->SetSource(c.source ? kFormSource : u"");
    view.canRevote = c.canRevote;
    Show(tasks);
    const std::string shown = c.shown;
    for (const auto& [letter, id] : blocks) {
      const bool on = shown.find(letter) != std::string::npos;
      // Shown comments blocks keep the display of their own markup.
      const std::string expected = !on ? "none" : letter == 'm' ? "" : "block";
      const std::u16string twin = std::u16string(id) + u"_blurb";
      EXPECT_EQ(Display(id), expected) << "state " << c.state << " type " << c.type << " block " << letter;
      EXPECT_EQ(Display(twin), expected) << "state " << c.state << " blurb " << letter;
    }
  }
  // No ballot: only the ballot blocks.
  view.ballot = nullptr;
  // The last row showed the chart, so "none" below can only come from the page being filled again
  // without a ballot.
  Show(tasks);
  EXPECT_EQ(Display(u"ballot"), "block");
  EXPECT_EQ(Display(u"chart"), "none");
}

TEST_F(ConsensusTaskPanesTest, TheCoachAndSyncTextsAndTheLinksReachTheView) {
  ballot->SetBallotType(CConsensusDocument::btRatingVote);
  // The state, type and source together are those for which the sync block is shown, so its text
  // matters here.
  ballot->SetVotingState(static_cast<EVotingState>(5));
  ballot->SetSource(kFormSource);
  Show(tasks);
  EXPECT_EQ(Text(u"coach_text"), "Add a Coach");
  EXPECT_EQ(Text(u"coach_blurb"), "Add a coach to the tool.");
  EXPECT_EQ(Text(u"sync_text"), "Update the Source Form With Results") << "without a source form the page's text stays";
  // The name holds characters that HTML treats as markup. It must arrive as text: the whole name
  // is readable in sync_text and the element has no children, which a parsed tag would have added.
  view.formName = u"Audit <Q&A>";
  CCustomHelp* coach = ballot->GetCustomHelp();
  ASSERT_NE(coach, nullptr);
  // A coach counts as enabled once it has a title and a location; the title shows as text.
  coach->SetTitle(u"Q&A <b>now</b>");
  coach->SetLocation(u"https://example.org/coach.htm");
  // The page is loaded again to pick up the form name and the coach set since the first load.
  Show(tasks);
  EXPECT_EQ(Text(u"sync_text"), "Update 'Audit <Q&A>' With Results");
  EXPECT_EQ(Eval(u"String(document.getElementById('sync_text').children.length)"), "0");
  EXPECT_EQ(Text(u"coach_text"), "Coach (Q&A <b>now</b>)");
  EXPECT_EQ(Text(u"coach_blurb"), "View coach information associated with the tool.");
  const std::pair<const char16_t*, IConsensusPaneHost::ETask> links[] = {
      {u"showBallot", IConsensusPaneHost::kSetupBallot},      {u"showVoters", IConsensusPaneHost::kChooseVoter},
      {u"showThreshold", IConsensusPaneHost::kShowThreshold}, {u"showComments", IConsensusPaneHost::kShowComments},
      {u"showChart", IConsensusPaneHost::kShowCharts},        {u"doRevote", IConsensusPaneHost::kRevote},
      {u"doSync", IConsensusPaneHost::kSyncBallot},           {u"showProperties", IConsensusPaneHost::kProperties},
  };
  // The list is cleared in each round, so the size check proves that one click on a link gives
  // exactly one task. It is an ASSERT because the next line reads the first entry.
  for (const auto& [method, task] : links) {
    view.tasks.clear();
    Eval(u"window.external." + std::u16string(method) + u"(); ''");
    ASSERT_EQ(view.tasks.size(), 1u) << platform::ToUtf8(method);
    EXPECT_EQ(view.tasks[0], task);
  }
  // No ballot: the coach link opens the properties on the coach page.
  view.ballot = nullptr;
  view.tasks.clear();
  // Called on the pane itself, since the loaded page was filled while there still was a ballot.
  tasks.showCoach();
  ASSERT_EQ(view.tasks.size(), 1u);
  EXPECT_EQ(view.tasks[0], IConsensusPaneHost::kCoachProperties);
  // The same structure serves all three panes. A pane that failed to write its title or id would
  // leave the previous pane's value and fail the comparison. The titles are turned into strings so
  // that their text is compared, not their addresses.
  TaskPaneInfo info{};
  tasks.GetInfo(&info);
  EXPECT_EQ(std::u16string(info.title), u"Ballot Tasks");
  EXPECT_EQ(info.paneId, kBallotTasksPaneId);
  EXPECT_EQ(info.kind, 2);
  comments.GetInfo(&info);
  EXPECT_EQ(std::u16string(info.title), u"Comments");
  EXPECT_EQ(info.paneId, kBallotCommentsPaneId);
  threshold.GetInfo(&info);
  EXPECT_EQ(std::u16string(info.title), u"Consensus Threshold");
  EXPECT_EQ(info.paneId, kBallotThresholdPaneId);
}

// Makes a target whose GUID differs only in its first field: id 2 gives
// {00000002-0000-0000-0000-000000000000}. Equal ids therefore mean the same target, and id 0 gives
// the null GUID used for no selection.
CCommentsHelper Target(CCommentsHelper::EKind kind, uint32_t id, const char16_t* text, const char16_t* name) {
  CCommentsHelper target;
  target.kind = kind;
  target.id = GUID{id, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
  target.comments = text;
  target.caption = name;
  return target;
}

// Follows one comments page through a series of targets, so the order matters: each step relies on
// the text, target and number of saves left by the step before.
TEST_F(ConsensusTaskPanesTest, TheCommentTargetFillsThePageOnlyOnAChangeAndTypedTextIsSaved) {
  // As the active pane, it writes a new target straight into the loaded page. When it is not
  // active it only asks for a reload, as the last step checks.
  panes->active = &comments;
  Show(comments);
  EXPECT_EQ(Eval(u"String(document.getElementById('comments').disabled)"), "true");
  comments.SetCommentTarget(Target(CCommentsHelper::kCandidate, 1, u"Cheap", u"Patch"));
  EXPECT_EQ(Text(u"typeLabel"), "Candidate:");
  EXPECT_EQ(Text(u"name"), "Patch");
  EXPECT_EQ(Eval(u"document.getElementById('comments').value"), "Cheap");
  EXPECT_EQ(Eval(u"String(document.getElementById('comments').disabled)"), "false");
  EXPECT_EQ(Eval(u"document.getElementById('comments').style.backgroundColor"), "white");
  // The same target again: the page is not filled again (the typed text stays).
  Eval(u"document.getElementById('comments').value = 'typed'; ''");
  comments.SetCommentTarget(Target(CCommentsHelper::kCandidate, 1, u"Cheap", u"Patch"));
  EXPECT_EQ(Eval(u"document.getElementById('comments').value"), "typed");
  // Leaving the pane stores the typed text as the target's comments.
  comments.SaveState("");
  ASSERT_EQ(view.saved.size(), 1u);
  // The save takes the text from the page but the kind, id and caption from the target, so the
  // host can tell what the comment belongs to.
  EXPECT_EQ(view.saved[0].comments, u"typed");
  EXPECT_EQ(view.saved[0].kind, CCommentsHelper::kCandidate);
  EXPECT_EQ(view.saved[0].caption, u"Patch");
  // The pane's own copy of the target is updated too, not just the host's.
  EXPECT_EQ(comments.CommentsText(), u"typed");
  // Another GUID with the same text refreshes, and the label follows the kind.
  comments.SetCommentTarget(Target(CCommentsHelper::kCriterion, 2, u"typed", u"Cost"));
  EXPECT_EQ(Text(u"typeLabel"), "Criterion:");
  EXPECT_EQ(Text(u"name"), "Cost");
  // Nothing selected: disabled, grey, empty, and the hint shows.
  comments.SetCommentTarget(
      Target(CCommentsHelper::kNone, 0, u"Select a single candidate or criterion to enter comments.", u""));
  EXPECT_EQ(Eval(u"String(document.getElementById('comments').disabled)"), "true");
  EXPECT_EQ(Eval(u"document.getElementById('comments').style.backgroundColor"), "lightgrey");
  // For kNone the target's comments hold the hint. It goes into the message element and not into
  // the text box, where it could be taken for a typed comment.
  EXPECT_EQ(Eval(u"document.getElementById('comments').value"), "");
  EXPECT_EQ(Text(u"name"), "");
  EXPECT_EQ(Eval(u"document.getElementById('message').textContent"),
            "Select a single candidate or criterion to enter comments.");
  // Disabled, or an id without an element: nothing is saved.
  comments.doSaveText(u"comments");
  // A real target enables the box again, so the next call is turned down for its unknown id alone;
  // the call before it was turned down because the box was disabled.
  comments.SetCommentTarget(Target(CCommentsHelper::kCandidate, 3, u"x", u"Rewrite"));
  comments.doSaveText(u"no_such_element");
  // Still only the save made on leaving the pane.
  EXPECT_EQ(view.saved.size(), 1u);
  // Not the pane on show: the host is asked to reload it instead.
  panes->active = nullptr;
  // Drops the requests recorded so far, so the one counted below comes from this target.
  panes->shown.clear();
  comments.SetCommentTarget(Target(CCommentsHelper::kCandidate, 4, u"y", u"Other"));
  ASSERT_EQ(panes->shown.size(), 1u);
  EXPECT_EQ(panes->shown[0], spReload);
}

// Takes the value from ballot to page, from page to ballot, and then through the pane's methods
// without a page.
TEST_F(ConsensusTaskPanesTest, TheThresholdPageReadsAndSetsTheBallotsThreshold) {
  ballot->SetConsensusThreshold(12);
  view.showThreshold = true;
  Show(threshold);
  EXPECT_EQ(Eval(u"document.getElementById('threshold').value"), "12");
  EXPECT_EQ(Eval(u"String(document.getElementById('show_threshold').checked)"), "true");
  // Setting a value from script fires no change event, so the page's handler is called by hand,
  // here and for the check box below.
  Eval(u"document.getElementById('threshold').value = '20'; onThresholdChange(); ''");
  EXPECT_EQ(ballot->GetConsensusThreshold(), 20);
  EXPECT_EQ(view.timerRestarts, 1);
  threshold.SetThreshold(20);
  EXPECT_EQ(view.timerRestarts, 2) << "the same value still restarts the timer";
  Eval(u"document.getElementById('show_threshold').checked = false; onShowChange(); ''");
  EXPECT_FALSE(view.showThreshold);
  // The pane keeps no flag of its own here; it reports what the host now holds.
  EXPECT_FALSE(threshold.getEnableThreshold());
  view.ballot = nullptr;
  // Without a ballot reading gives 0, and setting does nothing: the timer count stays at 2.
  EXPECT_EQ(threshold.GetThreshold(), 0);
  threshold.SetThreshold(5);
  EXPECT_EQ(view.timerRestarts, 2);
}

// The folder path must already end in a separator, as "panes/" is appended directly. A file that
// cannot be opened gives an empty string, which the caller checks for. Binary mode keeps the bytes
// as they are on disk.
std::string PageText(const char* page) {
  std::ifstream in(platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "panes/" + page, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every id the panes fill and every script function they run is on its page; the pages
// call only the methods the panes offer, and an outside checker reads them without errors.
TEST_F(ConsensusTaskPanesTest, ThePagesHoldTheIdsAndFunctionsThePanesUseAndPassTidy) {
  // The ids and functions are names the panes rely on in the page; the methods are names the page
  // calls on the pane. Renaming one on either side means changing it here as well.
  struct Case {
    const char* page;
    std::vector<std::string> ids, functions, methods;
  } cases[] = {
      {"consensus_tasks.htm",
       {"threshold", "chart", "voters", "ballot", "comments", "revote", "sync", "threshold_blurb", "chart_blurb",
        "voters_blurb", "ballot_blurb", "comments_blurb", "revote_blurb", "sync_blurb", "coach_text", "coach_blurb",
        "sync_text", "help_text"},
       {},
       {"showBallot", "showVoters", "showThreshold", "showComments", "showChart", "doRevote", "doSync",
        "showProperties", "showHelp", "showCoach"}},
      {"consensus_comments.htm",
       {"typeLabel", "comments", "name", "help_text"},
       {"setErrorMessage", "setFocus", "savePaneState"},
       {"doSaveText", "showHelp"}},
      {"ballot_threshold.htm",
       {"help_text"},
       {"InitializeThreshold"},
       {"GetThreshold", "SetThreshold", "setEnableThreshold", "getEnableThreshold", "showHelp"}},
  };
  const std::string folder = platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "panes/";
  for (const Case& c : cases) {
    const std::string html = PageText(c.page);
    ASSERT_FALSE(html.empty()) << c.page;
    // These searches look at the raw text and depend on its spelling: ids in double quotes, and no
    // space between a function's name and its parenthesis.
    for (const std::string& id : c.ids)
      EXPECT_NE(html.find("id=\"" + id + "\""), std::string::npos) << c.page << " " << id;
    for (const std::string& f : c.functions)
      EXPECT_NE(html.find("function " + f + "("), std::string::npos) << c.page << " " << f;
    for (const std::string& m : c.methods)
      EXPECT_NE(html.find("window.external." + m + "("), std::string::npos) << c.page << " " << m;
    // An HTML5 parser finds the same ids as elements and the functions in the scripts.
    if (lvtest::RunCommand("/usr/bin/python3 -c 'import html5lib'").status == 0) {
      // The names go to the script as plain arguments such as "id:sync" or "fn:setFocus". They are
      // not quoted for the shell, so the lists may hold only simple identifiers.
      std::string args;
      for (const std::string& id : c.ids) args += " id:" + id;
      for (const std::string& f : c.functions) args += " fn:" + f;
      // Prints the arguments it cannot find, separated by spaces. A page with everything in place
      // prints an empty list, which leaves just the newline expected below; a lost sync element
      // would print "id:sync".
      const std::string check =
          "import sys,re,html5lib\n"
          "d=html5lib.parse(open(sys.argv[1],'rb').read().decode('utf-8'),namespaceHTMLElements=False)\n"
          "ids={e.get('id') for e in d.iter() if e.get('id')}\n"
          "js=' '.join(e.text or '' for e in d.iter('script'))\n"
          "bad=[a for a in sys.argv[2:] if (a[:3]=='id:' and a[3:] not in ids) or "
          "(a[:3]=='fn:' and not re.search(r'function\\s+'+a[3:]+r'\\s*\\(',js))]\n"
          "print(' '.join(bad))\n";
      const auto result = lvtest::RunCommand("/usr/bin/python3 -c " + lvtest::ShellQuoted(check) + " " +
                                             lvtest::ShellQuoted(folder + c.page) + args);
      EXPECT_EQ(result.status, 0) << c.page;
      EXPECT_EQ(result.output, "\n") << c.page << " misses:" << result.output;
    }
    // Only the exit status counts: tidy gives 0 for no findings, 1 for warnings and 2 for errors.
    // Unlike html5lib, tidy is required here, since the shell returns 127 for a command it cannot
    // find and that fails the check too.
    const int status = std::system(("tidy -q -e '" + folder + c.page + "' > /dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.page;
    EXPECT_LT(WEXITSTATUS(status), 2) << c.page;  // 1: warnings only
  }
}

// Uses a browser control on a visible form in place of the fixture's browser, because the
// screenshot is taken of the form. The three pages are loaded into the same control one after the
// other.
TEST_F(ConsensusTaskPanesTest, PicturesOfTheThreePanes) {
  FillBallot(CConsensusDocument::btRatingVote);
  ballot->SetVotingState(static_cast<EVotingState>(5));
  ballot->SetSource(kFormSource);
  view.formName = u"Supplier Audit";
  view.canRevote = true;
  auto* form = vcl::New<vcl::TForm>(vcl::Application);
  form->SetBounds(0, 0, 260, 520);
  auto* pane = new vcl::TCppWebBrowser(form);
  pane->SetParent(form);
  pane->SetAlign(vcl::alClient);
  form->Show();
  ASSERT_FALSE(panetest::ShowPage(pane->Browser(), tasks, tasks).empty());
  // Handles the waiting messages, so that the form can paint the new page before the picture is
  // taken.
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*form, "consensus_tasks_pane.png").empty());
  // Must be set before the target is, or the pane would ask for a reload and the picture would
  // lack the comment.
  panes->active = &comments;
  ASSERT_FALSE(panetest::ShowPage(pane->Browser(), comments, comments).empty());
  comments.SetCommentTarget(Target(CCommentsHelper::kCandidate, 1, u"Quick to ship, but fragile.", u"Patch"));
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*form, "consensus_comments_pane.png").empty());
  // Set before the page is shown, because the page takes both values when it loads.
  ballot->SetConsensusThreshold(15);
  view.showThreshold = true;
  ASSERT_FALSE(panetest::ShowPage(pane->Browser(), threshold, threshold).empty());
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*form, "consensus_threshold_pane.png").empty());
  // The browser control was created with the form as its owner and is not deleted separately. The
  // form goes before TearDown releases the service and the ballot.
  delete form;
}

}  // namespace
}  // namespace lvtest
