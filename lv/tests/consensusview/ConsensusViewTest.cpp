// The consensus view: registration, the page of each voting state, the page links, the
// set-up's commits on close, the voters' names on the page, the set-up frame's wheel and
// pictures of the set-up frame.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "core/ballots/ConsensusXMLHelper.h"
#include "core/document/PropertyMap.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/ViewGuids.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/consensusview/ConsensusVwUtil.h"
#include "lv/projecttree/ViewFactory.h"
#include "lv/tests/consensusview/ConsensusViewFixture.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "lv/tests/services/ServiceTestSupport.h"
#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/Timers.h"
#include "platform/vcl/testkit/GridTestKit.h"
#include "testkit/TestFiles.h"
#include "webtext/dom/HtmlAttributes.h"

using namespace vcl;

namespace {

using lvtest::ConsensusResultsTest;
using lvtest::ConsensusViewTest;

TEST_F(ConsensusViewTest, TheProjectTreeOpensBallotsInTheConsensusView) {
  ViewConstructor construct = nullptr;
  ViewFollowUp followUp = nullptr;
  ASSERT_TRUE(FindViewClass(CLSID_TConsensusView, construct, followUp));
  // The constructor checks the document's type and gives null for one it can't show, here the team
  // document.
  EXPECT_EQ(construct(Application, nullptr, project.GetTeamDoc()), nullptr) << "not a ballot";
  OpenView();
  GUID type{};
  view->GetViewTypeId(type);
  EXPECT_TRUE(type == CLSID_TConsensusView);
  EXPECT_EQ(view->Caption(), u"Consensus");
  EXPECT_EQ(view->HelpContext(), 160);
  // Resolve hands out an untyped pointer, so the cast has to name the very interface whose id was
  // asked for.
  void* out = nullptr;
  ASSERT_TRUE(view->Resolve(IID_INameProvider, &out));
  EXPECT_EQ(std::u16string(static_cast<INameProvider*>(out)->GetName()), u"Pick a fix");
  // out still holds the name provider from the call above. A refused id must reset it to null and
  // not leave the old pointer behind.
  EXPECT_FALSE(view->Resolve(CLSID_TConsensusView, &out));
  EXPECT_EQ(out, nullptr);
}

TEST_F(ConsensusViewTest, ANewBallotOpensTheSetupAndWritesTheViewSettingsDefaults) {
  OpenView();
  EXPECT_TRUE(view->pnlBallot->Visible());
  ASSERT_NE(view->BallotPage->WorkingCopy(), nullptr);
  EXPECT_FALSE(view->SupportsService(ParseClassGuid("81B77659-6E77-491B-9F7E-158142021F0E"), 0));
  CPropertyMap* map = ballot->GetPropertyMap();
  struct Key {
    const char16_t* key;
    const char16_t* value;
  };
  // The defaults are in the map as soon as the view is open, before any option is touched. "-1"
  // stands for on and "0" for off. A sort stores the kind 1 for ascending or 2 for descending, so
  // 0 means that no sort has been stored.
  for (const Key& k : {Key{u"\\View\\Graph", u"-1"}, Key{u"\\View\\Comments", u"0"}, Key{u"\\View\\Breakdown", u"-1"},
                       Key{u"\\View\\RotateLabels", u"-1"}, Key{u"\\Sort\\Kind", u"0"}, Key{u"\\Sort\\Column", u"0"}})
    EXPECT_EQ(std::u16string(map->GetValue(k.key)), k.value) << platform::ToUtf8(k.key);
}

TEST_F(ConsensusViewTest, StoredSettingsAreReadBack) {
  // Each value differs from the default a new ballot gets: graph on, comments off, column 0. A
  // view that ignored the map would fail here. They are set before OpenView because the settings
  // are read while the view opens.
  ballot->GetPropertyMap()->SetValue(u"\\View\\Graph", u"0");
  ballot->GetPropertyMap()->SetValue(u"\\View\\Comments", u"-1");
  ballot->GetPropertyMap()->SetValue(u"\\Sort\\Column", u"3");
  OpenView();
  EXPECT_FALSE(view->ShowCharts());
  EXPECT_TRUE(view->ShowComments());
  EXPECT_EQ(view->SortColumn(), 3u);
}

TEST_F(ConsensusViewTest, FinishingAMultiVoteSetupShowsTheVoterSelection) {
  Fill(CConsensusDocument::btMultiVote);
  OpenView();
  // Calls the handler behind the set-up's finish button directly. It ends the set-up, hides its
  // frame and moves the ballot on to the next state.
  view->BallotPage->OnFinishedClick();
  EXPECT_EQ(ballot->GetVotingState(), vsVoterSelection);
  EXPECT_FALSE(view->pnlBallot->Visible());
  CRespondent* ann = ballot->GetRespondents()->GetAt(0);
  EXPECT_EQ(Text(Guid(ann).c_str()), u"Ann");
  EXPECT_EQ(Text(u"central_issue"), u"Which fix first?");
  // A voter's new name reaches the page at once.
  ann->SetName(u"Annie");
  EXPECT_EQ(Text(Guid(ann).c_str()), u"Annie");
  // Text reads the inner text. Had the name been inserted as markup, the tags would be gone and
  // the text would be just "Ann".
  ann->SetName(u"<b>Ann</b>");
  EXPECT_EQ(Text(Guid(ann).c_str()), u"<b>Ann</b>") << "a name is text, never markup";
}

TEST_F(ConsensusViewTest, ActivationGoesWhereTheBallotTypeAndTheVotersSay) {
  struct Case {
    const char* what;
    CConsensusDocument::CBallotType type;
    bool allFinished;
    EVotingState expected;
    bool firstVoterCurrent;
  };
  // A multi-vote ballot stops at the voter selection. A group ballot has nobody to select and goes
  // straight to voting with its first voter current. Finished voters lead to the complete state.
  const Case cases[] = {
      {"multi-vote", CConsensusDocument::btMultiVote, false, vsVoterSelection, false},
      {"group multi-vote", CConsensusDocument::btGroupMultiVote, false, vsVoting, true},
      {"every voter has cast", CConsensusDocument::btRatingVote, true, vsComplete, false},
  };
  for (const Case& c : cases) {
    // Every case gets a new ballot, so that no finished flag or state is carried over from the
    // case before. The view goes first because it was built on the ballot being removed.
    delete view;
    view = nullptr;
    project.GetDocs()->Remove(ballot);
    ballot = new CConsensusDocument(&project);
    project.GetDocs()->Add(ballot);
    Fill(c.type);
    if (c.allFinished)
      for (uint32_t i = 0; CRespondent* r = ballot->GetRespondents()->GetAt(i); ++i) r->SetFinished(true);
    // Each case starts from the set-up state, so the state found afterwards is the work of opening
    // and activating the view.
    ballot->SetVotingState(vsSetup);
    OpenView();
    view->OnBallotActivated();
    EXPECT_EQ(ballot->GetVotingState(), c.expected) << c.what;
    EXPECT_EQ(view->CurrentVoter() == ballot->GetRespondents()->GetAt(0), c.firstVoterCurrent) << c.what;
  }
}

TEST_F(ConsensusViewTest, AMultiVoterBallotSavedOnABallotPageOpensOnTheVoterSelection) {
  Fill(CConsensusDocument::btMultiVote);
  // The saved state says that someone was voting but names no voter. With several voters the view
  // can't tell whose page to show, so it goes back to the selection.
  ballot->SetVotingState(vsVoting);
  OpenView();
  EXPECT_EQ(ballot->GetVotingState(), vsVoterSelection);
  EXPECT_EQ(view->CurrentVoter(), nullptr);
}

TEST_F(ConsensusViewTest, PageLinksBecomeStateChangesInTheirOrder) {
  Fill(CConsensusDocument::btMultiVote);
  ballot->SetVotingState(vsVoterSelection);
  OpenView();
  CRespondent* ann = ballot->GetRespondents()->GetAt(0);
  CRespondent* dee = ballot->GetRespondents()->GetAt(1);
  struct Case {
    std::u16string url;
    bool cancel;
    EVotingState state;
    CRespondent* voter;
  };
  // The cases run in sequence, each from the state the one before has left. Looking at the results
  // keeps Dee as the current voter although the link carries Ann's guid, and continue clears the
  // voter. Of two guids after "voter:" the second counts. An address the view doesn't know changes
  // nothing.
  const Case cases[] = {
      {u"voter:" + Guid(dee), true, vsVoting, dee},
      {u"consensus:ViewResults" + Guid(ann), true, vsViewResults, dee},
      {u"button:continue", true, vsVoterSelection, nullptr},
      {u"voter:" + Guid(dee) + Guid(ann), true, vsVoting, ann},
      {u"https://example.org/", false, vsVoting, ann},
  };
  for (const Case& c : cases) {
    // The view sets cancel when it has acted on a link itself, which stops the browser from
    // loading the address as a page. It stays false for an ordinary web address.
    bool cancel = false;
    view->DoBeforeNavigate(c.url, cancel);
    EXPECT_EQ(cancel, c.cancel) << platform::ToUtf8(c.url);
    EXPECT_EQ(ballot->GetVotingState(), c.state) << platform::ToUtf8(c.url);
    EXPECT_EQ(view->CurrentVoter(), c.voter) << platform::ToUtf8(c.url);
  }
  EXPECT_EQ(Text(u"current_voter"), u"Ann");
  // Enter on a link follows it as a click does.
  html::EventInfo enter;
  enter.type = u"onkeydown";
  enter.keyCode = VK_RETURN;
  // The event goes to the document node behind the COM interface, so the page's own key handling
  // is tested and not a method of the view.
  html::DispatchEvent(*html::NodeFromInterface(ById(view, u"button_continue").get()), enter);
  EXPECT_EQ(ballot->GetVotingState(), vsVoterSelection);
  EXPECT_EQ(view->CurrentVoter(), nullptr);
  // The voter links of the page reach the view.
  view->wbBrowser->Browser().Click(ById(view, Guid(dee).c_str()).get());
  EXPECT_EQ(ballot->GetVotingState(), vsVoting);
  EXPECT_EQ(view->CurrentVoter(), dee);
  // Elements are looked up again for each click, since the page has changed with the voting state
  // and an element of the page before is no longer on it.
  view->wbBrowser->Browser().Click(ById(view, u"view_results").get());
  EXPECT_EQ(ballot->GetVotingState(), vsViewResults);
}

TEST_F(ConsensusViewTest, RefusingToCommitOnCloseSkipsExactlyTheNextCommit) {
  Fill(CConsensusDocument::btMultiVote);
  ballot->SetVotingState(vsSetup);
  OpenView();
  // Stands for typing: text set from code is marked as modified by hand, and the exit handler then
  // takes it over into the set-up, which counts as modified from there on.
  view->BallotPage->ebCentralIssue->SetText(u"Another issue");
  view->BallotPage->ebCentralIssue->SetModified(true);
  view->BallotPage->OnCentralIssueExit();
  ASSERT_TRUE(view->BallotPage->IsModified());
  std::vector<std::u16string> shown;
  lvtest::AnswerMessageBox(mrNo, shown);
  // Answering No refuses the commit but not the closing, so the result is still true.
  EXPECT_TRUE(view->OnCanClose());
  // The two escapes are Unicode's first strong isolate and its closing mark. They keep a ballot
  // name written from right to left from reordering the sentence around it.
  EXPECT_EQ(shown, std::vector<std::u16string>{u"Commit changes to '\u2068Pick a fix\u2069'?"});
  // The refusal covers this one commit, so the caption keeps its old text. The edit itself isn't
  // thrown away: the second commit below writes it to the ballot.
  view->OnCommitEdits(ECommitEdits::kEndEditing);
  EXPECT_EQ(std::u16string(ballot->GetSections()->GetAt(0)->GetCaption()), u"Which fix first?");
  view->OnCommitEdits(ECommitEdits::kEndEditing);
  EXPECT_EQ(std::u16string(ballot->GetSections()->GetAt(0)->GetCaption()), u"Another issue");
}

// The wheel once scrolled the frame down for every delta but exactly 120.
TEST_F(ConsensusViewTest, TheWheelScrollsTheSetupFrameTheWayItTurns) {
  OpenView();
  // At 300 pixels the set-up frame is higher than the view, which gives it the scroll bar the
  // wheel needs.
  view->SetBounds(0, 0, 760, 300);
  TControlScrollBar& bar = view->pnlBallot->VertScrollBar();
  // Starts in the middle so that both directions have room. A wheel notch is 120 and moves the bar
  // by 50: 240 goes up by 100 to 50, then -120 goes down to 100.
  view->pnlBallot->SetVertPosition(150);
  ASSERT_TRUE(view->ScrollSetupByWheel(240));
  EXPECT_EQ(bar.Position, 50);
  ASSERT_TRUE(view->ScrollSetupByWheel(-120));
  EXPECT_EQ(bar.Position, 100);
  // A tenth of a notch still moves a full step of 50 downwards, from 100 to 150, so small deltas
  // of a fine wheel aren't lost.
  ASSERT_TRUE(view->ScrollSetupByWheel(-12));
  EXPECT_EQ(bar.Position, 150);
  // Ten notches up would be 500 from position 150; the bar stops at 0.
  ASSERT_TRUE(view->ScrollSetupByWheel(1200));
  EXPECT_EQ(bar.Position, 0);
  ASSERT_TRUE(view->ScrollSetupByWheel(-12000));
  EXPECT_GT(bar.Position, 150) << "down to the end of the frame";
  view->SetBounds(0, 0, 760, 900);
  // False tells the caller that the frame had nothing to scroll.
  EXPECT_FALSE(view->ScrollSetupByWheel(-120)) << "no bar while the frame fits";
}

// The page build against xsltproc applying the same stylesheet to the same decorated XML.
TEST_F(ConsensusViewTest, EveryPageBodyIsWhatItsStylesheetMakes) {
  // Without the tool there is nothing to compare with, so the test ends here early. The next check
  // does the same for the Python module.
  if (!lvtest::RequireTool("xsltproc")) return;
  if (lvtest::RunCommand("/usr/bin/python3 -c 'import html5lib'").status != 0)
    return lvtest::ReportMissingTool("python3 with html5lib (python3-html5lib)");
  Fill(CConsensusDocument::btRatingVote);
  AddCriterion(u"Cost", 3);
  // One voter has finished and one hasn't, so the pages are built for a ballot that is half voted.
  ballot->GetRespondents()->GetAt(0)->SetFinished(true);
  ballot->SetVotingState(vsVoterSelection);
  OpenView();
  const std::string folder = lvtest::FreshFolder("consensus-pages");
  // A small Python script that parses both files into HTML trees and compares the trees written
  // out again. Differences in notation that parse to the same tree don't count. It prints both
  // when they differ, and its exit status carries the verdict.
  const std::string compare =
      std::string("import sys,html5lib\n") +
      "t=lambda p: html5lib.serialize(html5lib.parseFragment(open(p,'rb').read().decode('utf-8'),"
      "namespaceHTMLElements=False))\n"
      "a,b=t(sys.argv[1]),t(sys.argv[2])\n"
      "print(a if a==b else a+'\\n---\\n'+b)\n"
      "sys.exit(0 if a==b else 1)\n";
  // One view goes through the states in this order. Voting is reached through Dee's link, which
  // makes her the current voter; the complete state is set on the ballot directly, so the page has
  // to be asked for with ShowBallotOrResults.
  for (EVotingState state : {vsVoterSelection, vsVoting, vsComplete}) {
    if (state == vsVoting) {
      bool cancel = false;
      view->DoBeforeNavigate(u"voter:" + Guid(ballot->GetRespondents()->GetAt(1)), cancel);
    } else if (state == vsComplete) {
      ballot->SetVotingState(vsComplete);
      view->ShowBallotOrResults();
    }
    ASSERT_EQ(ballot->GetVotingState(), state);
    ASSERT_FALSE(view->LastBuiltBody().empty()) << state;
    // The same decoration the view made, written for xsltproc.
    const std::string text = ballot->GetXML();
    _xmlDoc* xml = ParseXML(text.c_str(), -1);
    CConsensusXMLHelper helper(ballot, xml);
    // The helper gets the current voter and the browser's width before PreprocessDoc, the same
    // inputs the view has. With others the XML could differ from what the view's page was built
    // from.
    helper.SetCurrentVoter(view->CurrentVoter());
    helper.SetWorkspaceWidth(view->wbBrowser->Width());
    helper.PreprocessDoc();
    const std::string input = folder + "state" + std::to_string(state) + ".xml";
    // The stream is a temporary, so it is closed at the end of this statement and the file is
    // complete when xsltproc reads it. The same holds for the built page below.
    std::ofstream(input) << GetXML(xml);
    FreeXMLDoc(xml);
    const std::string built = folder + "built" + std::to_string(state) + ".htm";
    std::ofstream(built) << platform::ToUtf8(view->LastBuiltBody());
    // Asked for in each round, because it has to be the stylesheet of the state now shown.
    const std::string stylesheet = view->GetStylesheetPath();
    const std::string made = folder + "xsltproc" + std::to_string(state) + ".htm";
    ASSERT_EQ(lvtest::RunCommand("xsltproc -o " + lvtest::ShellQuoted(made) + " " + lvtest::ShellQuoted(stylesheet) +
                                 " " + lvtest::ShellQuoted(input))
                  .status,
              0);
    const lvtest::CommandResult same = lvtest::RunCommand("/usr/bin/python3 -c " + lvtest::ShellQuoted(compare) + " " +
                                                          lvtest::ShellQuoted(built) + " " + lvtest::ShellQuoted(made));
    EXPECT_EQ(same.status, 0) << "state " << state << ": " << same.output;
  }
}

// A multi-vote ballot voted by keys: each box checked with Space where the page's focus is
// counts as a box checked by the mouse, and the cast takes the three votes without a word.
TEST_F(ConsensusViewTest, BoxesCheckedBySpaceAreCountedAsVotes) {
  Fill(CConsensusDocument::btMultiVote);
  // Fill gives two candidates. The third is needed because the ballot asks for three votes and a
  // box counts once.
  auto* item = new CMatrixItem(Matrix());
  item->SetCaption(u"C");
  Matrix()->GetItems()->Add(item);
  ballot->SetVotesPerVoter(3);
  ballot->SetVotingState(vsSetup);
  OpenView();
  view->BallotPage->OnFinishedClick();
  CRespondent* dee = ballot->GetRespondents()->GetAt(1);
  bool cancel = false;
  view->DoBeforeNavigate(u"voter:" + Guid(dee), cancel);
  for (int candidate : {0, 1, 2}) {
    const std::u16string id = u"check_" + BallotGuidText(Matrix()->GetItems()->GetAt(candidate)->GetPersistID());
    // The focus method belongs to IHTMLElement2, so the element is queried for that interface.
    auto box = webtext::QueryAs<IHTMLElement2>(ById(view, id.c_str()).get(), IID_IHTMLElement2);
    ASSERT_TRUE(box) << "a box for candidate " << candidate;
    // The browser control takes the focus first and the box inside its page second. The key goes
    // to the control, which passes it to the element focused in the page.
    view->wbBrowser->SetFocus();
    box->focus();
    vcltest::FocusKey(*view->wbBrowser, VK_SPACE);
  }
  EXPECT_TRUE(view->EntryChanged());
  view->OnCastBallotClick();  // a message ("Please choose 3 candidate(s).") would fail the test
  EXPECT_TRUE(dee->GetFinished());
}

// Multi-vote with three votes per voter: the check of the ballot by the voter's Can
// Abstain flag, then the cast of each voter.
TEST_F(ConsensusViewTest, AMultiVoteBallotIsCastWithTheNumberOfVotesItAsksFor) {
  Fill(CConsensusDocument::btMultiVote);
  // With Patch and Rewrite this makes four candidates, one more than the votes allowed, so a voter
  // can also choose too many.
  for (const char16_t* caption : {u"C", u"D"}) {
    auto* item = new CMatrixItem(Matrix());
    item->SetCaption(caption);
    Matrix()->GetItems()->Add(item);
  }
  ballot->SetVotesPerVoter(3);
  // Ann may skip and Dee may not: the same incomplete ballot is a question to Ann and a refusal to
  // Dee.
  ballot->GetRespondents()->GetAt(0)->SetAllowSkip(true);
  ballot->SetVotingState(vsSetup);
  OpenView();
  view->BallotPage->OnFinishedClick();
  ASSERT_EQ(ballot->GetVotingState(), vsVoterSelection);
  CRespondent* ann = ballot->GetRespondents()->GetAt(0);
  CRespondent* dee = ballot->GetRespondents()->GetAt(1);
  auto open = [&](CRespondent* voter) {
    bool cancel = false;
    view->DoBeforeNavigate(u"voter:" + Guid(voter), cancel);
  };
  // A click switches the box, so a second tick of the same candidate takes the vote back.
  auto tick = [&](int candidate) {
    view->OnBallotElementClick(u"check_" + BallotGuidText(Matrix()->GetItems()->GetAt(candidate)->GetPersistID()));
  };
  std::vector<std::u16string> shown;
  open(ann);  // may abstain
  // Four votes where three are allowed. The limit holds for Ann too, who may give fewer but not
  // more.
  for (int c : {0, 1, 2, 3}) tick(c);
  EXPECT_TRUE(view->EntryChanged());
  lvtest::AnswerMessageBox(mrOk, shown);
  view->OnCastBallotClick();
  EXPECT_EQ(shown.back(), u"Please choose up to 3 candidate(s).");
  // Unticks two of the four boxes and leaves the votes for candidates 0 and 1. Two are fewer than
  // three, which Ann may cast after confirming.
  tick(3);
  tick(2);
  lvtest::AnswerMessageBox(mrCancel, shown);
  view->OnCastBallotClick();
  EXPECT_EQ(shown.back(), u"Your ballot is incomplete.  Continue?");
  EXPECT_FALSE(ann->GetFinished()) << "Cancel keeps the ballot open";
  // The same ballot is cast again without new ticks: the votes have survived the cancelled
  // attempt.
  lvtest::AnswerMessageBox(mrOk, shown);
  view->OnCastBallotClick();
  EXPECT_TRUE(ann->GetFinished());
  EXPECT_EQ(ann->GetRespondentData()->GetCount(), 2) << "the two votes are stored";
  EXPECT_EQ(ballot->GetVotingState(), vsVoterSelection);
  open(dee);  // may not abstain
  // Two votes again, but Dee is told to choose exactly three and isn't offered a way to go on.
  tick(0);
  tick(1);
  lvtest::AnswerMessageBox(mrOk, shown);
  view->OnCastBallotClick();
  EXPECT_EQ(shown.back(), u"Please choose 3 candidate(s).");
  // The two votes from before the message still count, so this one makes three and the ballot is
  // complete.
  tick(3);
  bool cancel = false;
  // The finished link of the page casts the ballot as OnCastBallotClick does, and it is cancelled
  // as a navigation.
  view->DoBeforeNavigate(u"button:finished", cancel);
  EXPECT_TRUE(cancel);
  EXPECT_TRUE(dee->GetFinished());
  EXPECT_EQ(ballot->GetVotingState(), vsComplete) << "the last voter has cast";
  // One message for too many votes, two for the incomplete ballot, one for too few. Dee's complete
  // ballot was cast without a fifth.
  EXPECT_EQ(shown.size(), 4u);
}

TEST_F(ConsensusViewTest, AnUnansweredRatingCellIsMarkedAndTheBallotStaysOpen) {
  Fill(CConsensusDocument::btRatingVote);
  // One criterion and two candidates give two cells to answer. The test answers Patch's and leaves
  // Rewrite's open.
  CChoiceQuestion* criterion = AddCriterion(u"Cost", 3);
  ballot->SetVotingState(vsVoterSelection);
  OpenView();
  CRespondent* ann = ballot->GetRespondents()->GetAt(0);
  bool cancel = false;
  view->DoBeforeNavigate(u"voter:" + Guid(ann), cancel);
  CMatrixItem* patch = Matrix()->GetItems()->GetAt(0);
  CMatrixItem* rewrite = Matrix()->GetItems()->GetAt(1);
  const std::u16string cell = BallotGuidText(criterion->GetPersistID());
  // The id of a radio button joins three guids: candidate, criterion and choice. Index 1 is the
  // middle one of the three points.
  view->OnBallotElementClick(u"radio_" + BallotGuidText(patch->GetPersistID()) + u"_" + cell + u"_" +
                             BallotGuidText(criterion->GetChoiceItems()->GetAt(1)->GetPersistID()));
  view->OnCastBallotClick();  // no message: Ann may not abstain
  EXPECT_FALSE(ann->GetFinished());
  // The cell around a candidate's radio buttons has its own id, made of the candidate's and the
  // criterion's guid. The mark for an unanswered cell is its bgcolor attribute.
  auto colour = [&](CMatrixItem* candidate) {
    return GetHTMLNodeAttributeText(
        ById(view, (u"votecell_" + BallotGuidText(candidate->GetPersistID()) + u"_" + cell).c_str()).get(), u"bgcolor");
  };
  // Only the open cell gets the colour. Patch has an answer, so its cell has no bgcolor at all.
  EXPECT_EQ(platform::ToUtf8(colour(rewrite)), "#FFFFCC");
  EXPECT_EQ(colour(patch), u"");
  // The answer given so far stays for the voter to go on.
  CChoiceResponse* given = criterion->GetChoiceItems()->GetAt(1)->GetResponse(patch->GetKey(), false);
  ASSERT_NE(given, nullptr);
  EXPECT_EQ(given->GetValue(), 1);
  // Until the cast an answer lives in the criterion's choice items. The voter's own data is filled
  // when the ballot is cast, so a refused cast leaves it empty.
  EXPECT_EQ(ann->GetRespondentData()->GetCount(), 0) << "nothing stored";
}

// A group ballot's one voter is the hidden stand-in of the group: its page, and so every
// page saved of it, names the group, never that voter.
TEST_F(ConsensusViewTest, AGroupBallotsPageNamesTheGroupNotItsHiddenVoter) {
  Fill(CConsensusDocument::btGroupMultiVote);
  OpenView();
  view->BallotPage->OnFinishedClick();
  // A group ballot has no voter selection: finishing the set-up leads directly to the ballot page.
  ASSERT_EQ(ballot->GetVotingState(), vsVoting);
  EXPECT_EQ(Text(u"current_voter"), u"the group");
  // Searches the whole text of the ballot, since the internal name could also turn up away from
  // the current_voter element.
  EXPECT_EQ(Text(u"ballot").find(u"#GroupRespondent#"), std::u16string::npos) << platform::ToUtf8(Text(u"ballot"));
}

TEST_F(ConsensusViewTest, AGroupBallotTakesTheVotesTypedIntoItsFields) {
  Fill(CConsensusDocument::btGroupMultiVote);
  OpenView();
  view->BallotPage->OnFinishedClick();
  ASSERT_EQ(ballot->GetVotingState(), vsVoting);
  // Fill added Ann and Dee, yet one voter is left once the group's set-up is finished.
  ASSERT_EQ(ballot->GetRespondents()->GetCount(), 1);
  std::vector<std::u16string> shown;
  // No field has been filled in, so the cast is refused with a plain message and the state doesn't
  // change.
  lvtest::AnswerMessageBox(mrOk, shown);
  view->OnCastBallotClick();
  EXPECT_EQ(shown, std::vector<std::u16string>{u"Your ballot is incomplete."});
  CMatrixItem* patch = Matrix()->GetItems()->GetAt(0);
  // A vote field has the bare guid of its candidate as its id, without a prefix like the ones of
  // check boxes and radio buttons.
  auto field = webtext::QueryAs<IHTMLInputElement>(ById(view, BallotGuidText(patch->GetPersistID()).c_str()).get(),
                                                   IID_IHTMLInputElement);
  ASSERT_TRUE(field);
  // The field takes digits only, eight at most.
  auto press = [&](char16_t key) {
    html::EventInfo event;
    event.type = u"onkeypress";
    event.keyCode = key;
    auto element = ById(view, BallotGuidText(patch->GetPersistID()).c_str());
    // The result tells whether the page let the key through: false means that the key handler has
    // cancelled it.
    return html::DispatchEvent(*html::NodeFromInterface(element.get()), event);
  };
  EXPECT_FALSE(press(u'a'));
  EXPECT_TRUE(press(u'5'));
  // Filled to the limit of eight characters, so the 9 is refused for the length although 5, a
  // digit too, was accepted before.
  field->put_value(ATL::CComBSTR(u"12345678"));
  EXPECT_FALSE(press(u'9'));
  // Replaces the long number. Rewrite's field stays empty, and that doesn't hold up the cast: one
  // number is enough.
  field->put_value(ATL::CComBSTR(u"7"));
  view->OnCastBallotClick();
  EXPECT_EQ(ballot->GetVotingState(), vsComplete);
  EXPECT_TRUE(ballot->GetRespondents()->GetAt(0)->GetFinished());
  // The number is stored as the text that was typed, and the first entry belongs to Patch.
  EXPECT_EQ(std::u16string(ballot->GetRespondents()->GetAt(0)->GetRespondentData()->GetAt(0)->GetResponse()), u"7");
}

TEST_F(ConsensusViewTest, PicturesOfTheSetupFrame) {
  Fill(CConsensusDocument::btRatingVote);
  for (const char16_t* caption : {u"Cost", u"Risk"}) AddCriterion(caption, 5);
  ballot->SetVotingState(vsSetup);
  // Ann counts as having voted, so the change of the scale further down meets a ballot that
  // already has a vote.
  ballot->GetRespondents()->GetAt(0)->SetFinished(true);
  OpenView();
  TBallotPage& page = *view->BallotPage;
  // The states of the controls are brought up to date by hand before the picture is taken, here
  // and after each change of page below.
  view->OnUpdateCommands();
  // The pictures are for looking at. The test checks that each one was saved, not what it shows.
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "consensus_setup_general.png").empty());
  page.GoToPage(TBallotPage::kVoters);
  view->OnUpdateCommands();
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "consensus_setup_voters.png").empty());
  page.GoToPage(TBallotPage::kCandidates);
  view->OnUpdateCommands();
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "consensus_setup_candidates.png").empty());
  page.GoToPage(TBallotPage::kCriteria);
  page.cbScale->SetItemIndex(4);  // "1...7": a revote warning shows above the pages
  // The handler is called by hand, since the index was set from code and not by a user's choice in
  // the list.
  page.OnScaleChange();
  view->OnUpdateCommands();
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "consensus_setup_criteria.png").empty());
  page.OnFinishedClick();
  ASSERT_EQ(ballot->GetVotingState(), vsVoterSelection);
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "consensus_voter_selection.png").empty());
  bool cancel = false;
  view->DoBeforeNavigate(u"voter:" + Guid(ballot->GetRespondents()->GetAt(1)), cancel);
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "consensus_ballot_page.png").empty());
  ballot->SetVotingState(vsViewResults);
  // SetVotingState changes the ballot; this call then builds the page of the new state, which the
  // last picture needs.
  view->ShowBallotOrResults();
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "consensus_results_page.png").empty());
}

// ---- The results page: graph tabs, comment icons, threshold colouring, sorting and the
// view options, all patched into the loaded page ----

TEST_F(ConsensusResultsTest, GraphTabsShowOneGraphAndRotatingLabelsStartsAgainAtTheFirst) {
  // One criterion is enough here: the page has its two graphs, graph:0 and graph:1, with a tab for
  // each.
  VotedRatingBallot({u"Cost"});
  EXPECT_EQ(view->GetActiveGraphTab(), u"tab:0");
  EXPECT_EQ(Style(u"graph:0", "display"), u"block");
  EXPECT_EQ(Style(u"graph:1", "display"), u"none");
  EXPECT_NE(Attribute(u"graph:0", u"class"), u"") << "the graph helper's markup replaced the empty slot";
  // ClassOf gives an empty string for a missing tab as well, so the tab is checked first;
  // otherwise the inactive state could be expected of nothing.
  ASSERT_TRUE(ById(view, u"tab:1"));
  Fire(ById(view, u"tab:1").get(), u"onclick");
  EXPECT_EQ(ClassOf(u"tab:1"), u"active");
  EXPECT_EQ(ClassOf(u"tab:0"), u"");
  EXPECT_EQ(Style(u"graph:1", "display"), u"block");
  EXPECT_EQ(Style(u"graph:0", "display"), u"none");
  // A tab id of another shape deactivates every tab and hides both graphs.
  view->ShowGraphTab(u"tab:1:2");
  EXPECT_EQ(view->GetActiveGraphTab(), u"");
  EXPECT_EQ(Style(u"graph:1", "display"), u"none");
  // Goes to the second tab first, so that the return to tab:0 after the rotation is a visible
  // change.
  view->ShowGraphTab(u"tab:1");
  // Read and not assumed, so the test holds for either starting value. The first click stores the
  // opposite and the second the value it began with.
  const bool rotated = view->RotateLabels();
  view->OnRotateLabelsClick();
  EXPECT_EQ(view->GetActiveGraphTab(), u"tab:0");
  EXPECT_EQ(Setting(u"\\View\\RotateLabels"), rotated ? u"0" : u"-1");
  view->OnRotateLabelsClick();
  EXPECT_EQ(Setting(u"\\View\\RotateLabels"), rotated ? u"-1" : u"0");
}

// The measure is the spread of the votes against the widest possible spread: Rewrite's
// votes at both ends of the scale reach 100 percent, Patch's equal votes 0.
TEST_F(ConsensusResultsTest, ScoreCellsAtTheThresholdTurnRedAndSwitchingOffRestoresThem) {
  VotedRatingBallot({u"Cost", u"Risk"});
  // Rewrite's measure is 100 and Patch's is 0, so a threshold of 70 lies clearly between them.
  // Setting it colours nothing yet, since the display is still switched off.
  ballot->SetConsensusThreshold(70);
  // The cells are Patch on Cost and Rewrite on Risk, so they differ in row and in column. The two
  // rows have different stripes: #ffffff for the first and #eef3fa for the second.
  const std::u16string agreed = ScoreId(0, 0), divided = ScoreId(1, 1);
  EXPECT_EQ(Style(divided.c_str(), "background"), u"") << "nothing coloured while the switch is off";
  view->SetShowThreshold(true);
  EXPECT_EQ(Setting(u"\\Results\\Threshold"), u"-1");
  EXPECT_EQ(Style(divided.c_str(), "background"), u"red");
  EXPECT_EQ(Style(ScoreId(1, 0).c_str(), "background"), u"red");
  // Put into lower case because the comparison is about the colour and not about how the page
  // spells its hex digits.
  EXPECT_EQ(platform::AsciiLower(Style(agreed.c_str(), "background")), u"#ffffff") << "the row's stripe";
  EXPECT_EQ(Style(divided.c_str(), "color"), u"windowtext");
  EXPECT_EQ(Style(u"threshold", "display"), u"block");
  EXPECT_EQ(Text(u"threshold_value"), u"Consensus threshold: 70");
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "consensus_results_threshold.png").empty());
  // Off: every cell takes its row's stripe again and the notice goes.
  view->SetShowThreshold(false);
  EXPECT_EQ(Setting(u"\\Results\\Threshold"), u"0");
  EXPECT_EQ(platform::AsciiLower(Style(divided.c_str(), "background")), u"#eef3fa");
  EXPECT_EQ(Style(u"threshold", "display"), u"none");
  EXPECT_EQ(Text(u"threshold_value"), u"");
  // At exactly the threshold a cell is red; above every measure none is.
  ballot->SetConsensusThreshold(100);
  // The measure is 100 and so is the threshold: the comparison includes equality. With 101 further
  // down, Rewrite's cell falls below it and loses its red.
  view->SetShowThreshold(true);
  EXPECT_EQ(Style(divided.c_str(), "background"), u"red");
  // Threshold changes from the pane wait for a pause of half a second.
  ballot->SetConsensusThreshold(101);
  // The test clock is moved by hand. 499 ms after the first start nothing has happened; the
  // restart begins a new 500 ms, so after another 499 the cell is still red. The last millisecond
  // completes the wait.
  view->RestartThresholdTimer();
  vcltest::Advance(499);
  EXPECT_EQ(Style(divided.c_str(), "background"), u"red");
  view->RestartThresholdTimer();
  vcltest::Advance(499);
  EXPECT_EQ(Style(divided.c_str(), "background"), u"red") << "a further change starts the wait again";
  vcltest::Advance(1);
  EXPECT_EQ(platform::AsciiLower(Style(divided.c_str(), "background")), u"#eef3fa");
  // The timer runs once and then switches itself off, so the colouring isn't repeated every half
  // second.
  EXPECT_FALSE(view->tmrThreshold->Enabled());
}

TEST_F(ConsensusResultsTest, AMultiVoteBallotIsNeverColoured) {
  Fill(CConsensusDocument::btMultiVote);
  AddCriterion(u"Votes", 1);
  for (int v = 0; v < 2; ++v) ballot->GetRespondents()->GetAt(v)->SetFinished(true);
  ballot->SetVotingState(vsComplete);
  OpenView();
  // Even a measure of 0 would reach this threshold, since equality counts. That no notice appears
  // is therefore due to the type of the ballot and not to the numbers.
  ballot->SetConsensusThreshold(0);
  view->SetShowThreshold(true);
  EXPECT_EQ(Style(u"threshold", "display"), u"none");
  EXPECT_EQ(Text(u"threshold_value"), u"");
}

TEST_F(ConsensusResultsTest, HeaderCellsOfARatingBallotMapTwoToACriterion) {
  VotedRatingBallot({u"Cost", u"Risk", u"Time"});
  auto header = ById(view, u"criteriaLabels");
  ASSERT_TRUE(header);
  auto row = webtext::QueryAs<IHTMLTableRow>(header.get(), IID_IHTMLTableRow);
  IHTMLElementCollection* raw = nullptr;
  ASSERT_TRUE(row && SUCCEEDED(row->get_cells(&raw)) && raw);
  auto cells = platform::ComPtr<IHTMLElementCollection>::Adopt(raw);
  LONG count = 0;
  cells->get_length(&count);
  ASSERT_EQ(count, 9);
  // From the third header cell on the column is i / 2 + 1 in whole numbers: cells 2 and 3 give 2,
  // cells 4 and 5 give 3, cells 6 and 7 give 4, and cell 8 gives 5. A body row has one score cell
  // for a criterion, so there the third criterion is simply index 4.
  const int expected[] = {0, 1, 2, 2, 3, 3, 4, 4, 5};
  for (LONG i = 0; i < count; ++i) {
    auto cell = Item(cells.get(), i);
    ASSERT_TRUE(cell);
    EXPECT_EQ(view->GetCriterionColumn(cell.get()), expected[i]) << "header cell " << i;
  }
  // Body cells keep their index; no cell is -1.
  EXPECT_EQ(view->GetCriterionColumn(ById(view, ScoreId(0, 2).c_str()).get()), 4);
  EXPECT_EQ(view->GetCriterionColumn(nullptr), -1);
}

// The sort works on any table body the context cell lies in: a small table shows the keys.
TEST_F(ConsensusResultsTest, SortingMovesRowsByNumberOrTextAndRestripesThem) {
  VotedRatingBallot({u"Cost"});
  struct Case {
    std::vector<const char16_t*> values;
    bool descending;
    std::vector<const char16_t*> order;
  };
  // Numbers compare by value and equal ones stay next to each other. Text ignores case: with
  // capitals first, Gamma would come before beta. Empty cells come before the numbers in an
  // ascending sort.
  const Case cases[] = {
      {{u"3.5", u"2", u"3.5", u"1"}, true, {u"3.5", u"3.5", u"2", u"1"}},
      {{u"beta", u"Gamma", u"Alpha"}, false, {u"Alpha", u"beta", u"Gamma"}},
      {{u"", u"5", u"", u"2"}, false, {u"", u"", u"2", u"5"}},
  };
  for (const Case& c : cases) {
    // This table replaces the whole body of the page. The first column holds a fixed "r" and the
    // second the sort key, which is why column 1 is expected in the settings. The stripes
    // alternate from #eef3fa in row 0.
    std::string html = "<table id=\"sorted\"><tbody>";
    for (size_t i = 0; i < c.values.size(); ++i)
      html += "<tr id=\"row" + std::to_string(i) + "\" style=\"background-color: " + (i % 2 ? "#ffffff" : "#eef3fa") +
              "\"><td id=\"name" + std::to_string(i) + "\">r</td><td id=\"key" + std::to_string(i) + "\">" +
              platform::ToUtf8(c.values[i]) + "</td></tr>";
    html += "</tbody></table>";
    platform::ComPtr<IHTMLDocument2> body = view->Document();
    IHTMLElement* element = nullptr;
    ASSERT_TRUE(SUCCEEDED(body->get_body(&element)) && element);
    element->put_innerHTML(ATL::CComBSTR(platform::FromUtf8(html).c_str()));
    // get_body hands over a reference in a raw pointer, so it is released by hand once the new
    // markup is in.
    element->Release();
    // The cell names both the table to sort and the column to sort by; any cell of the key column
    // would do.
    view->SortResults(ById(view, u"key0").get(), c.descending);
    auto table = webtext::QueryAs<IHTMLTable>(ById(view, u"sorted").get(), IID_IHTMLTable);
    IHTMLElementCollection* raw = nullptr;
    ASSERT_TRUE(SUCCEEDED(table->get_rows(&raw)) && raw);
    auto rows = platform::ComPtr<IHTMLElementCollection>::Adopt(raw);
    std::vector<std::u16string> order;
    for (LONG i = 0; i < static_cast<LONG>(c.order.size()); ++i) {
      auto row = Item(rows.get(), i);
      ASSERT_TRUE(row);
      ATL::CComBSTR text;
      row->get_innerText(&text.m_str);
      std::u16string line = text.m_str ? std::u16string(text.m_str) : u"";
      // The row's text begins with the "r" of its first column. Cutting behind it leaves the key
      // and whatever separates the two cells, which the loop below strips.
      order.push_back(line.substr(line.find(u'r') + 1));
      IHTMLStyle* style = nullptr;
      row->get_style(&style);
      VARIANT colour;
      colour.vt = VT_EMPTY;
      style->get_backgroundColor(&colour);
      style->Release();
      // The stripe belongs to the position and not to the row: after the sort row 0 must have
      // #eef3fa whichever row has moved there.
      EXPECT_EQ(platform::AsciiLower(std::u16string(colour.bstrVal)), i % 2 ? u"#ffffff" : u"#eef3fa") << i;
      platform::VariantClear(&colour);
    }
    for (size_t i = 0; i < order.size(); ++i) {
      std::u16string got = order[i];
      while (!got.empty() && (got.front() == u' ' || got.front() == u'\t')) got.erase(0, 1);
      EXPECT_EQ(platform::ToUtf8(got), platform::ToUtf8(c.order[i])) << "row " << i;
    }
    // Ascending is stored as 1 and descending as 2.
    EXPECT_EQ(Setting(u"\\Sort\\Kind"), c.descending ? u"2" : u"1");
    EXPECT_EQ(Setting(u"\\Sort\\Column"), u"1");
  }
  // Without a cell nothing moves, yet the order is stored.
  view->SortResults(nullptr, false);
  EXPECT_EQ(Setting(u"\\Sort\\Kind"), u"1");
}

TEST_F(ConsensusResultsTest, CommentIconsFollowTheCommentsAndAClickTargetsTheItem) {
  VotedRatingBallot({u"Cost"});
  CMatrixItem* patch = Matrix()->GetItems()->GetAt(0);
  auto* cost = dynamic_cast<CChoiceQuestion*>(Matrix()->GetQuestions()->GetAt(0));
  const std::u16string icon = u"img_comments_" + BallotGuidText(patch->GetPersistID());
  const std::u16string outer = u"comments_outer_" + BallotGuidText(patch->GetPersistID());
  // Finds the image inside the container with the given id. It is asked again after each update,
  // so the check always sees the image that is on the page now.
  auto image = [&](const std::u16string& id) {
    auto container = ById(view, id.c_str());
    IHTMLElementCollection* raw = nullptr;
    auto element2 = webtext::QueryAs<IHTMLElement2>(container.get(), IID_IHTMLElement2);
    if (!element2 || FAILED(element2->getElementsByTagName(ATL::CComBSTR(u"img"), &raw)) || !raw)
      return platform::ComPtr<IHTMLElement>();
    auto images = platform::ComPtr<IHTMLElementCollection>::Adopt(raw);
    return Item(images.get(), 0);
  };
  ASSERT_TRUE(image(icon));
  struct Case {
    std::u16string comments;
    std::u16string tooltip;
    const char* picture;
    const char16_t* shown;
  };
  // The picture and the tooltip follow different rules. Three blanks count as a comment for the
  // picture and the block, but the trimmed text is empty and the tooltip still offers to insert
  // one. Longer text is cut after 200 characters: 250 become 200 and three dots.
  const Case cases[] = {
      {u"", u"Insert Comments", "comment_insert.gif", u"none"},
      {u"   ", u"Insert Comments", "comment_edit.gif", u"block"},
      {u"  Too costly\n", u"Too costly", "comment_edit.gif", u"block"},
      {std::u16string(250, u'x'), std::u16string(200, u'x') + u"...", "comment_edit.gif", u"block"},
  };
  for (const Case& c : cases) {
    view->UpdateItemComments(c.comments, patch->GetPersistID());
    auto img = image(icon);
    EXPECT_EQ(GetHTMLNodeAttributeText(img.get(), u"title"), c.tooltip);
    const std::string source = platform::ToUtf8(GetHTMLNodeAttributeText(img.get(), u"src"));
    // The source may carry a folder in front, so the file name is searched for within it.
    EXPECT_NE(source.find(c.picture), std::string::npos) << source;
    EXPECT_EQ(Style(outer.c_str(), "display"), c.shown);
  }
  // A click on the criterion's icon makes the criterion the pane's item.
  cost->SetComments(u"Hard to know");
  // Fired on the image itself, as a user's click would be. The view must find the item from the
  // icon and load its caption and comments into the target.
  Fire(image(u"img_comments_" + BallotGuidText(cost->GetPersistID())).get(), u"onclick");
  EXPECT_EQ(view->CommentTarget().kind, CCommentsHelper::kCriterion);
  EXPECT_EQ(view->CommentTarget().caption, u"Cost");
  EXPECT_EQ(view->CommentTarget().comments, u"Hard to know");
  // Comments saved from the pane on the results page go to the item and its icon.
  CCommentsHelper saved = view->CommentTarget();
  // A copy of the target with the text alone replaced. It still says which criterion is meant, so
  // SaveComments can find both the item and its icon.
  saved.comments = u"Cheap enough";
  view->SaveComments(saved);
  EXPECT_EQ(std::u16string(cost->GetComments()), u"Cheap enough");
  EXPECT_EQ(GetHTMLNodeAttributeText(image(u"img_comments_" + BallotGuidText(cost->GetPersistID())).get(), u"title"),
            u"Cheap enough");
}

TEST_F(ConsensusResultsTest, ViewOptionsSwitchTheirPartsOfThePageAndAreStored) {
  VotedRatingBallot({u"Cost"});
  // Pointers to members pair each menu handler with the getter of its option, so one loop can test
  // the three options alike. The breakdown has two elements to switch, the others one.
  struct Case {
    void (TConsensusView::*toggle)();
    bool (TConsensusView::*value)() const;
    const char16_t* key;
    std::vector<const char16_t*> elements;
  };
  const Case cases[] = {
      {&TConsensusView::OnShowChartsClick, &TConsensusView::ShowCharts, u"\\View\\Graph", {u"graph-block"}},
      {&TConsensusView::OnShowIndividualResultsClick,
       &TConsensusView::ShowBreakdown,
       u"\\View\\Breakdown",
       {u"breakdown_block", u"breakdown"}},
      {&TConsensusView::OnShowCommentsClick, &TConsensusView::ShowComments, u"\\View\\Comments", {u"comments_block"}},
  };
  for (const Case& c : cases) {
    // Two rounds take each option through both of its values and back, whatever it was at the
    // start.
    for (int round = 0; round < 2; ++round) {
      (view->*c.toggle)();
      const bool on = (view->*c.value)();
      EXPECT_EQ(Setting(c.key), on ? u"-1" : u"0");
      for (const char16_t* id : c.elements)
        EXPECT_EQ(Style(id, "display"), on ? u"block" : u"none") << platform::ToUtf8(id);
    }
  }
}

// ---- Menus and their states ----

TEST_F(ConsensusResultsTest, ThePopupOffersWhatLiesUnderTheClick) {
  VotedRatingBallot({u"Cost", u"Risk"});
  // The popup menu is attached to the browser while the commands are updated, so this call has to
  // come before the menu is looked at.
  view->OnUpdateCommands();
  EXPECT_EQ(view->wbBrowser->PopupMenu(), view->pmMain);
  struct Case {
    std::u16string id;
    bool sort, select, table, graph, selectAllRoot;
  };
  // Sorting needs a criterion's column, so the candidates' header cell offers the table commands
  // without it. A place that is neither in the table nor on a graph gets just the plain Select
  // All.
  const Case cases[] = {
      {u"header_candidate", false, true, true, false, false}, {ScoreId(0, 1), true, true, true, false, false},
      {u"criterion0", true, true, true, false, false},        {u"graph:0", false, true, false, true, false},
      {u"central_issue", false, false, false, false, true},
  };
  for (const Case& c : cases) {
    auto element = ById(view, c.id.c_str());
    ASSERT_TRUE(element) << platform::ToUtf8(c.id);
    // Prepares the menu as if the click had been on this element. It also sets the context cell or
    // context graph, which later commands such as the sort work on.
    view->OnMainPopupAt(element.get());
    const std::string at = platform::ToUtf8(c.id);
    EXPECT_EQ(view->miSort->Enabled(), c.sort) << at;
    EXPECT_EQ(view->miSelect->Visible(), c.select) << at;
    EXPECT_EQ(view->miSelectRow->Visible(), c.table) << at;
    EXPECT_EQ(view->miSelectGraph->Visible(), c.graph) << at;
    EXPECT_EQ(view->miRotateLabels->Visible(), c.graph) << at;
    EXPECT_EQ(view->miOpenChartInWindow->Visible(), c.graph) << at;
    EXPECT_EQ(view->miSelectAllRoot->Visible(), c.selectAllRoot) << at;
    EXPECT_EQ(view->ContextCell() != nullptr, c.table) << at;
    EXPECT_EQ(view->ContextGraph() != nullptr, c.graph) << at;
  }
  EXPECT_EQ(view->miCopy->Caption(), u"&Copy Results");
  EXPECT_TRUE(view->miSort->Visible());
  // Sorting from the popup of a criterion's header cell sorts that criterion's scores.
  view->OnMainPopupAt(ById(view, u"criterion0").get());
  // The menu item passed as the sender tells the direction. The column comes from the context cell
  // set above: two columns stand before the first criterion, so it is column 2.
  view->OnSortClick(view->miSortDescending);
  EXPECT_EQ(Setting(u"\\Sort\\Kind"), u"2");
  EXPECT_EQ(Setting(u"\\Sort\\Column"), u"2");
  // Names are matched without regard to case, and a name that belongs to no menu of the view gives
  // null.
  EXPECT_EQ(view->GetMenuContainer(u"MAIN"), view->tbiMain);
  EXPECT_EQ(view->GetMenuContainer(u"view"), view->tbiView);
  EXPECT_EQ(view->GetMenuContainer(u"popup"), nullptr);
}

TEST_F(ConsensusResultsTest, MenuStatesFollowTheVotingStateAndTheBallot) {
  // Builds the ballot by hand, because VotedRatingBallot would run through to the end and the
  // states on the way are what is tested here.
  Fill(CConsensusDocument::btRatingVote);
  AddCriterion(u"Cost", 3);
  ballot->SetAnonymous(true);
  // Stored as switched on, so that the unticked item at the end can be put down to the anonymous
  // ballot and not to the option.
  ballot->GetPropertyMap()->SetValue(u"\\View\\Breakdown", u"-1");
  ballot->SetVotingState(vsVoterSelection);
  OpenView();
  view->OnUpdateCommands();
  EXPECT_FALSE(view->miActionsSetConsensusThreshold->Enabled());
  EXPECT_TRUE(view->miActionsSetupBallot->Enabled());
  EXPECT_FALSE(view->miActionsActivateBallot->Enabled());
  EXPECT_FALSE(view->miActionsRevote->Enabled()) << "nobody has voted";
  // Null stands for a click that hit no element; the root Select All is still offered.
  view->OnMainPopupAt(nullptr);
  EXPECT_TRUE(view->miSelectAllRoot->Visible());
  EXPECT_FALSE(view->miSelect->Visible()) << "never the Select submenu on the voter selection";
  bool cancel = false;
  CRespondent* ann = ballot->GetRespondents()->GetAt(0);
  view->DoBeforeNavigate(u"voter:" + Guid(ann), cancel);
  // Menu states are worked out when this is called, so it is repeated after each change to the
  // ballot.
  view->OnUpdateCommands();
  EXPECT_EQ(view->miCopy->Caption(), u"&Copy Ballot");
  EXPECT_TRUE(view->miActionsSubmitBallot->Enabled());
  EXPECT_FALSE(view->miActionsSetConsensusThreshold->Enabled()) << "Ann has not voted";
  // Sets the flag on the voter directly, without a cast. The voting state stays as it was, so the
  // difference below comes from the flag alone.
  ann->SetFinished(true);
  view->OnUpdateCommands();
  EXPECT_TRUE(view->miActionsSetConsensusThreshold->Enabled()) << "a voter who has finished may see it";
  EXPECT_TRUE(view->miActionsRevote->Enabled());
  ballot->SetVotingState(vsViewResults);
  view->ShowBallotOrResults();
  view->OnUpdateCommands();
  EXPECT_TRUE(view->miViewShowIndividualResults->Visible());
  EXPECT_FALSE(view->miViewShowIndividualResults->Enabled()) << "an anonymous ballot";
  EXPECT_FALSE(view->miViewShowIndividualResults->Checked()) << "whatever the saved option";
  EXPECT_TRUE(view->miActionsSetConsensusThreshold->Enabled());
  // A multi-vote ballot never offers the threshold.
  ballot->SetBallotType(CConsensusDocument::btMultiVote);
  view->OnUpdateCommands();
  EXPECT_FALSE(view->miActionsSetConsensusThreshold->Enabled());
}

TEST_F(ConsensusResultsTest, ABallotWithoutCandidatesHasNoPopupMenu) {
  ballot->SetBallotType(CConsensusDocument::btMultiVote);
  // A voter is added so that the candidates are what the ballot lacks. Without them there is
  // nothing to vote on, copy or comment.
  AddVoter(u"Ann");
  ballot->SetVotingState(vsVoterSelection);
  OpenView();
  view->OnUpdateCommands();
  EXPECT_EQ(view->wbBrowser->PopupMenu(), nullptr);
  EXPECT_FALSE(view->miActionsEditComments->Visible());
}

}  // namespace
