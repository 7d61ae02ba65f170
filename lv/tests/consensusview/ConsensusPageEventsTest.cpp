// The consensus view's page events: the handlers hooked on a page's anchors and inputs,
// a focused input scrolled into view, a group vote taken when its field is left, the
// comments pane brought forward and focused after a comment click, the set-up frame's
// undo and redo as the view's commands, its revote through the revoting dialog, and the
// navigation pictures.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/survey/ChoiceQuestion.h"
#include "core/survey/InputQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "core/survey/Respondent.h"
#include "groundwork/NumberUtil.h"
#include "lv/ViewGuids.h"
#include "lv/consensusview/ConsensusPageEvents.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/consensusview/RevotingDialog.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/projecttree/ViewFactory.h"
#include "lv/tests/consensusview/ConsensusViewFixture.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/tables/HtmlTable.h"

using namespace vcl;

namespace {

// Records which of its handlers ran, for which element.
struct HookRecorder {
  // One entry per handler run, in order, as element id and event name, such as "text blur".
  std::vector<std::string> calls;
  void Record(int id, IDispatch* element) {
    // Indexed by the id passed to the handler, so the ids have to be 0 to 3 in the order of the
    // members of Bindings.
    static const char* kNames[] = {"keydown", "keypress", "blur", "focus"};
    ATL::CComBSTR name;
    // The id is written straight into the empty wrapper, which then frees the string. An element
    // without an id may leave it null, hence the test in the next line.
    if (auto e = webtext::QueryAs<IHTMLElement>(element, IID_IHTMLElement)) e->get_id(&name.m_str);
    calls.push_back(platform::ToUtf8(std::u16string(name.m_str ? name.m_str : u"")) + " " + kNames[id]);
  }
  // These four share the signature that Bindings expects. The name they record follows from the id
  // they are given, not from which of them ran.
  void KeyDown(int id, IDispatch* element, VARIANT*) { Record(id, element); }
  void KeyPress(int id, IDispatch* element, VARIANT*) { Record(id, element); }
  void Blur(int id, IDispatch* element, VARIANT*) { Record(id, element); }
  void Focus(int id, IDispatch* element, VARIANT*) { Record(id, element); }
};

class ConsensusPageEventsTest : public lvtest::ConsensusPanesTest {
 protected:
  void SetUp() override {
    // The base comes first, because it makes the ballot that the next line changes.
    ConsensusPanesTest::SetUp();
    ballot->GetSections()->GetAt(0)->SetCaption(u"Which fix first?");
  }
  // A rating ballot of two candidates and `criteria` criteria of five points.
  void RatingBallot(int criteria) {
    ballot->SetBallotType(CConsensusDocument::btRatingVote);
    for (const char16_t* caption : {u"Patch", u"Rewrite"}) {
      // The matrix is passed as parent, and the item counts as a candidate only once it is added
      // to the collection.
      auto* item = new CMatrixItem(Matrix());
      item->SetCaption(caption);
      Matrix()->GetItems()->Add(item);
    }
    for (int c = 0; c < criteria; ++c) {
      auto* criterion = new CChoiceQuestion(Matrix());
      // Captions count from 1 while the indexes count from 0: criterion 0 is "Criterion number 1",
      // the text that the comment test expects.
      criterion->SetCaption((u"Criterion number " + groundwork::BaseIntToStr(c + 1, 10)).c_str());
      Matrix()->GetQuestions()->Add(criterion);
      // Keys run from "1" to "5", so the point at index 4 has the key "5".
      for (int n = 1; n <= 5; ++n) {
        auto* point = new CChoiceItem(criterion);
        point->SetKey(groundwork::BaseIntToStr(n, 10).c_str());
        criterion->GetChoiceItems()->Add(point);
      }
    }
  }
  // The ballot page of the voter, reached through its link on the voter selection page.
  void OpenBallotPage(CRespondent* voter, int width = 760) {
    // Set before the view opens, so that it opens on the voter selection page, whose link is
    // followed below.
    ballot->SetVotingState(vsVoterSelection);
    OpenView(width);
    bool cancel = false;
    // Stands in for a click on the voter's link: the view reads the GUID out of the address and
    // moves the ballot on to voting.
    view->DoBeforeNavigate(u"voter:" + BallotGuidText(voter->GetPersistID()), cancel);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(ballot->GetVotingState(), vsVoting);
  }
  // The id joins the GUIDs of candidate, criterion and point with underscores. The arguments are
  // indexes from 0: RadioId(1, 1, 4) is the second candidate, second criterion, fifth point.
  std::u16string RadioId(int candidate, int criterion, int point) {
    // The criterion must exist and be a choice question, as those of RatingBallot are; the result
    // of the cast is used without a check.
    auto* question = dynamic_cast<CChoiceQuestion*>(Matrix()->GetQuestions()->GetAt(criterion));
    return u"radio_" + BallotGuidText(Matrix()->GetItems()->GetAt(candidate)->GetPersistID()) + u"_" +
           BallotGuidText(question->GetPersistID()) + u"_" +
           BallotGuidText(question->GetChoiceItems()->GetAt(point)->GetPersistID());
  }
};

TEST_F(ConsensusPageEventsTest, AnchorsAndInputsGetTheirHandlersAndNothingElseDoes) {
  TRecordingHtmlView* page = Open("hooks");
  ShowPage(page,
           "<html><body><a id='link' href='#'>go</a><input type='text' id='text'>"
           "<input type='image' id='image' src=''><input type='checkbox' id='check'>"
           "<input type='radio' id='radio'><span id='span'>s</span></body></html>");
  // Declared before the attach handler, which keeps a pointer to it, so the recorder outlives it.
  HookRecorder recorder;
  CBallotAttachEventHandler<HookRecorder>::Bindings bindings{&HookRecorder::KeyDown, &HookRecorder::KeyPress,
                                                             &HookRecorder::Blur, &HookRecorder::Focus};
  CBallotAttachEventHandler<HookRecorder> attach(&recorder, page->Document().get(), bindings);
  // Walks the elements of the page and offers them to the attach handler, which picks the events
  // to hook by kind of element.
  IterateHtmlDoc(page->Document().get(), &attach);
  struct Case {
    const char16_t* id;
    std::vector<std::string> heard;  // after onkeydown, onkeypress, onblur and onfocus
  };
  // Links and image inputs hear keydown, as they are activated by key; the text field hears
  // keypress and blur, where its text is typed and left. All inputs and the link hear focus, the
  // span nothing.
  const Case cases[] = {
      {u"link", {"link keydown", "link focus"}},
      {u"text", {"text keypress", "text blur", "text focus"}},
      {u"image", {"image keydown", "image focus"}},
      {u"check", {"check focus"}},
      {u"radio", {"radio focus"}},
      {u"span", {}},
  };
  for (const Case& c : cases) {
    recorder.calls.clear();
    // All four events go to each element, so a handler hooked where it does not belong shows up as
    // an extra entry.
    for (const char16_t* event : {u"onkeydown", u"onkeypress", u"onblur", u"onfocus"})
      Fire(ById(page, c.id).get(), event);
    EXPECT_EQ(recorder.calls, c.heard) << platform::ToUtf8(c.id);
  }
  // The handlers go with their page.
  recorder.calls.clear();
  ShowPage(page, "<html><body><a id='link' href='#'>go</a></body></html>");
  // The new link has the old one's id, but nothing was attached to this page, so a recorded call
  // could only come from a handler that outlived its page.
  Fire(ById(page, u"link").get(), u"onfocus");
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(ConsensusPageEventsTest, ACommentIconInATableCellSelectsTheCell) {
  TRecordingHtmlView* page = Open("cells");
  ShowPage(page,
           "<html><body><table id='t'><tr><td id='cell'><img id='in'></td><td id='other'>x</td></tr></table>"
           "<p id='para'><img id='out'></p></body></html>");
  auto highlight = [&](const char16_t* id) {
    auto cell = webtext::QueryAs<IHTMLElement2>(ById(page, id).get(), IID_IHTMLElement2);
    IHTMLStyle* raw = nullptr;
    if (!cell || FAILED(cell->get_runtimeStyle(&raw)) || !raw) return std::u16string(u"<none>");
    // The getter returned a reference that the caller owns; Adopt takes it over without adding
    // another.
    auto style = platform::ComPtr<IHTMLStyle>::Adopt(raw);
    VARIANT colour;
    colour.vt = VT_EMPTY;
    style->get_backgroundColor(&colour);
    std::u16string text = colour.vt == VT_BSTR && colour.bstrVal ? std::u16string(colour.bstrVal) : u"";
    // Frees the string in the variant, which is possible only after the text has been copied out.
    platform::VariantClear(&colour);
    return text;
  };
  // The paragraph lies in no table cell, so nothing may be highlighted. It runs first, while the
  // cell is still without a colour.
  SelectCommentIconCell(ById(page, u"para").get());
  EXPECT_EQ(highlight(u"cell"), u"");
  SelectCommentIconCell(ById(page, u"cell").get());
  EXPECT_EQ(highlight(u"cell"), u"highlight");
  EXPECT_EQ(highlight(u"other"), u"");
  // A null element must be accepted and do nothing.
  SelectCommentIconCell(nullptr);
}

TEST_F(ConsensusPageEventsTest, AFocusedInputOutsideTheViewIsScrolledIntoIt) {
  RatingBallot(2);
  CRespondent* ann = AddVoter(u"Ann", false);
  // At a width of 200 the two criteria do not fit side by side, which leaves something to scroll
  // to.
  OpenBallotPage(ann, 200);
  // The fifth point of the second criterion stands furthest to the right.
  auto last = ById(view, RadioId(1, 1, 4).c_str());
  ASSERT_TRUE(last);
  // The check after the event proves scrolling only if the view starts at its left edge.
  ASSERT_EQ(view->GetScrollPosition().X, 0);
  Fire(last.get(), u"onfocus");
  EXPECT_GT(view->GetScrollPosition().X, 0) << "the last criterion lies to the right of the view";
  const int scrolled = view->GetScrollPosition().X;
  EXPECT_EQ(view->scbHorz->Position() > 0, true) << "the bar follows";
  Fire(last.get(), u"onfocus");
  // Focusing the element again must not scroll further, or the page would creep with each focus
  // event.
  EXPECT_EQ(view->GetScrollPosition().X, scrolled) << "an element in view stays where it is";
}

TEST_F(ConsensusPageEventsTest, AMatchOfFindOutsideTheViewIsScrolledIntoIt) {
  RatingBallot(1);
  // The long caption widens the page, so that the text searched for lies outside the narrow view.
  // It is set before the page is built from the ballot.
  Matrix()->GetItems()->GetAt(1)->SetCaption(u"Rewrite the whole import module from scratch");
  OpenBallotPage(AddVoter(u"Ann", false), 200);
  // The second argument asks for find with 0 and for replace with 1.
  ASSERT_TRUE(view->SupportsService(servicehub::kFindReplaceServiceGuid, 0));
  EXPECT_FALSE(view->SupportsService(servicehub::kFindReplaceServiceGuid, 1)) << "the pages offer no replace";
  void* find = nullptr;
  int scope = 0;
  char16_t selection[256] = {};
  // Hands out the state of the search, which FindNext takes and EndFind gives back at the end.
  view->BeginFind(selection, &scope, &find);
  ASSERT_NE(find, nullptr);
  FINDREPLACEINFO info{};
  info.bSearchDown = 1;
  // The page opened on its first option button, scrolled to it: back to the page's left.
  view->ScrollTo(0, 0);
  ASSERT_EQ(view->GetScrollPosition().X, 0);
  // The searched text comes from the scale shown on the ballot page, not from a caption set here.
  EXPECT_TRUE(view->FindNext(u"1 to 5", &info, find));
  EXPECT_GT(view->GetScrollPosition().X, 0);
  view->EndFind(find);
}

TEST_F(ConsensusPageEventsTest, AGroupVoteIsTakenWhenItsFieldIsLeft) {
  ballot->SetBallotType(CConsensusDocument::btGroupMultiVote);
  auto* added = new CMatrixItem(Matrix());
  added->SetCaption(u"Patch");
  Matrix()->GetItems()->Add(added);
  OpenView();
  // Leaves the set-up and opens the voting page, where a group vote is typed into text fields.
  view->BallotPage->OnFinishedClick();
  ASSERT_EQ(ballot->GetVotingState(), vsVoting);
  // Finishing the set-up reads the ballot anew: the item is the one now in the matrix.
  CMatrixItem* item = nullptr;
  // The pointer from before Finish is not used again; the item is looked up by its caption
  // instead.
  for (int32_t i = 0; i < Matrix()->GetItems()->GetCount(); ++i)
    if (std::u16string(Matrix()->GetItems()->GetAt(i)->GetCaption()) == u"Patch") item = Matrix()->GetItems()->GetAt(i);
  ASSERT_NE(item, nullptr);
  // The id of a group vote's field is the candidate's GUID text alone, without the prefix that the
  // option buttons have.
  const std::u16string id = BallotGuidText(item->GetPersistID());
  auto field = webtext::QueryAs<IHTMLInputElement>(ById(view, id.c_str()).get(), IID_IHTMLInputElement);
  ASSERT_TRUE(field);
  EXPECT_FALSE(view->EntryChanged());
  // Setting the value from code takes no vote; that happens in the blur handler fired next.
  field->put_value(ATL::CComBSTR(u"4"));
  Fire(ById(view, id.c_str()).get(), u"onblur");
  EXPECT_TRUE(view->EntryChanged());
  // A group ballot keeps its votes in one input question, with a response per candidate under the
  // candidate's key.
  auto* votes = dynamic_cast<CInputQuestion*>(Matrix()->GetQuestions()->GetAt(0));
  ASSERT_NE(votes, nullptr);
  ASSERT_NE(votes->GetResponse(item->GetKey(), false), nullptr);
  EXPECT_EQ(std::u16string(votes->GetResponse(item->GetKey(), false)->GetValue()), u"4");
  // Leaving it with the same text changes nothing; emptied, the answer goes.
  view->SetEntryChanged(false);
  // The field still reads "4", the same as the stored response, so the flag cleared above must
  // stay clear.
  Fire(ById(view, id.c_str()).get(), u"onblur");
  EXPECT_FALSE(view->EntryChanged());
  field->put_value(ATL::CComBSTR(u""));
  Fire(ById(view, id.c_str()).get(), u"onblur");
  EXPECT_TRUE(view->EntryChanged());
  // An empty field removes the response rather than storing an empty one. The false keeps the
  // look-up from creating the response it asks for.
  EXPECT_EQ(votes->GetResponse(item->GetKey(), false), nullptr);
}

TEST_F(ConsensusPageEventsTest, ACommentClickShowsTheItemAndTheCommentsPaneTakesTheFocusAfterIt) {
  RatingBallot(1);
  auto* cost = dynamic_cast<CChoiceQuestion*>(Matrix()->GetQuestions()->GetAt(0));
  // Set before the page opens; the same text must turn up in the pane's input at the end.
  cost->SetComments(u"Hard to know");
  OpenBallotPage(AddVoter(u"Ann", false));
  // The comments pane's page, in a browser of its own as the task-pane host has it.
  auto* host = New<TForm>(Application);
  host->SetBounds(0, 0, 260, 400);
  auto* browser = new TCppWebBrowser(host);
  browser->SetParent(host);
  browser->SetAlign(alClient);
  host->Show();
  ASSERT_FALSE(panetest::ShowPage(browser->Browser(), *view->CommentsPane(), *view->CommentsPane()).empty());
  // Makes the comments pane the active one, as it would be in the task-pane host.
  panes->active = view->CommentsPane();
  const std::u16string icon = u"img_comments_" + BallotGuidText(cost->GetPersistID());
  IHTMLElementCollection* raw = nullptr;
  auto container = webtext::QueryAs<IHTMLElement2>(ById(view, icon.c_str()).get(), IID_IHTMLElement2);
  // The id belongs to the element around the picture, so the picture to click is looked up inside
  // it.
  ASSERT_TRUE(container && SUCCEEDED(container->getElementsByTagName(ATL::CComBSTR(u"img"), &raw)) && raw);
  auto images = platform::ComPtr<IHTMLElementCollection>::Adopt(raw);
  VARIANT at, none;
  // The collection takes its index as a variant: a number for the position, and an empty second
  // argument where no sub-index is meant.
  at.vt = VT_I4;
  at.lVal = 0;
  none.vt = VT_EMPTY;
  IDispatch* first = nullptr;
  ASSERT_TRUE(SUCCEEDED(images->item(at, none, &first)) && first);
  // The item came with a reference of its own, which Adopt holds until the end of this statement;
  // the query result keeps its own.
  auto image = webtext::QueryAs<IHTMLElement>(platform::ComPtr<IDispatch>::Adopt(first).get(), IID_IHTMLElement);
  Fire(image.get(), u"onclick");
  // The click has already set the target, at once and before any message is processed.
  EXPECT_EQ(view->CommentTarget().kind, CCommentsHelper::kCriterion);
  EXPECT_EQ(view->CommentTarget().caption, u"Criterion number 1");
  ASSERT_FALSE(panes->showing.empty());
  EXPECT_EQ(panes->showing.back(), view->CommentsPane());
  EXPECT_EQ(panes->shown.back(), spOpenDock);
  EXPECT_EQ(panetest::Eval(browser->Browser(), u"document.activeElement ? document.activeElement.id : ''"), "")
      << "the focus moves only once the click is done";
  // The focus change waits in the message queue. Taken during the click, it could be lost again to
  // the page that was clicked.
  Application->ProcessMessages();
  EXPECT_EQ(panetest::Eval(browser->Browser(), u"document.activeElement ? document.activeElement.id : ''"), "comments");
  EXPECT_EQ(panetest::Eval(browser->Browser(), u"document.getElementById('comments').value"), "Hard to know");
  // The Edit Comments items open the pane the same way, the focus following.
  panetest::Eval(browser->Browser(), u"document.activeElement.blur(); ''");
  for (TMenuItem* item : {view->miEditComments, view->miActionsEditComments}) {
    // Emptied for each item, so that the entry checked below comes from this click and not from an
    // earlier one.
    panes->shown.clear();
    item->OnClick(item);
    ASSERT_FALSE(panes->shown.empty());
    EXPECT_EQ(panes->shown.back(), spOpenDock);
    Application->ProcessMessages();
    EXPECT_EQ(panetest::Eval(browser->Browser(), u"document.activeElement ? document.activeElement.id : ''"),
              "comments");
  }
  // The host owns the browser, so this frees both; otherwise they would stay with Application
  // after the test.
  delete host;
}

// Text typed into the shown comments pane belongs to the candidate it was typed for, even
// when another row is chosen before the pane lost the focus.
TEST_F(ConsensusPageEventsTest, ChoosingAnotherCandidateKeepsTheTextTypedForTheFirst) {
  for (const char16_t* caption : {u"Patch", u"Rewrite"}) {
    auto* item = new CMatrixItem(Matrix());
    item->SetCaption(caption);
    Matrix()->GetItems()->Add(item);
  }
  // Opened after the candidates are added, so that the set-up's working copy contains them.
  OpenView();
  auto* host = New<TForm>(Application);
  auto* browser = new TCppWebBrowser(host);
  browser->SetParent(host);
  host->Show();
  ASSERT_FALSE(panetest::ShowPage(browser->Browser(), *view->CommentsPane(), *view->CommentsPane()).empty());
  TBallotPage* setup = view->BallotPage;
  setup->GoToPage(TBallotPage::kCandidates);
  // The arguments are column and row: row 0 is Patch.
  setup->gvCandidates->SelectCell(1, 0);
  ASSERT_EQ(view->CommentsPane()->CommentsText(), u"");
  // Typed by script, so the input gets the text without ever losing the focus. The change of row
  // has to collect it.
  panetest::Eval(browser->Browser(), u"document.getElementById('comments').value = 'Quick to ship'");
  // Only the pane that is shown gives its text.
  setup->gvCandidates->SelectCell(1, 1);
  // Taken from the working copy, which is what the set-up edits. No undo follows here that could
  // replace it, so the pointer may be kept.
  CMatrixItem* patch = setup->WorkingCopy()->GetMatrixQuestion()->GetItems()->GetAt(0);
  EXPECT_EQ(std::u16string(patch->GetComments()), u"");
  setup->gvCandidates->SelectCell(1, 0);
  // The same steps again with one difference, the pane now being the active one, so this alone
  // decides whether the text is kept.
  panes->active = view->CommentsPane();
  panetest::Eval(browser->Browser(), u"document.getElementById('comments').value = 'Quick to ship'");
  // The text has to be stored for the old row before the pane turns to the new one, or it would be
  // lost or end up with Rewrite.
  setup->gvCandidates->SelectCell(1, 1);
  EXPECT_EQ(std::u16string(patch->GetComments()), u"Quick to ship");
  EXPECT_EQ(std::u16string(Matrix()->GetItems()->GetAt(0)->GetComments()), u"") << "the view's ballot waits";
  EXPECT_EQ(view->CommentsPane()->TargetId(),
            setup->WorkingCopy()->GetMatrixQuestion()->GetItems()->GetAt(1)->GetPersistID());
  // A click on the row's comments picture brings the pane up and, after the click, into
  // the keyboard focus.
  setup->gvCandidates->OnCellClick(setup->gvCandidates, 0, 1);
  EXPECT_EQ(panes->showing.back(), view->CommentsPane());
  EXPECT_EQ(panes->shown.back(), spOpenDock);
  Application->ProcessMessages();
  EXPECT_EQ(panetest::Eval(browser->Browser(), u"document.activeElement ? document.activeElement.id : ''"), "comments");
  delete host;
}

TEST_F(ConsensusPageEventsTest, UndoAndRedoOfTheViewStepThroughTheSetup) {
  CEventHandler& router = CEventHandler::Instance();
  auto* list = new TActionList(Application);
  std::map<int, TAction*> actions;
  for (int id : {cmd::kUndo, cmd::kRedo}) {
    actions[id] = new TAction(list);
    actions[id]->SetActionList(list);
    // Ties the command id to the action, so that the router can enable it and pass its execution
    // on to the active view.
    router.AddItem(id, actions[id], cmKeepExecute);
  }
  OpenView();
  router.SetActiveView(view);
  // The enabled states are refreshed by this call. Nothing has been changed yet, so both commands
  // must be off.
  view->OnUpdateCommands();
  EXPECT_FALSE(actions[cmd::kUndo]->Enabled());
  EXPECT_FALSE(actions[cmd::kRedo]->Enabled());
  view->BallotPage->rbRating->SetChecked(true);
  // Calls the handler directly after ticking the button, so the change of type, and with it the
  // undo step, is made here.
  view->BallotPage->OnBallotTypeChange(view->BallotPage->rbRating);
  ASSERT_EQ(view->BallotPage->WorkingCopy()->GetBallotType(), CConsensusDocument::btRatingVote);
  view->OnUpdateCommands();
  EXPECT_TRUE(actions[cmd::kUndo]->Enabled());
  EXPECT_FALSE(actions[cmd::kRedo]->Enabled());
  // Goes through the router as a menu or key would, not straight to the page's Undo.
  router.Execute(cmd::kUndo, view);
  EXPECT_EQ(view->BallotPage->WorkingCopy()->GetBallotType(), CConsensusDocument::btMultiVote);
  // Already enabled without another call of OnUpdateCommands, so executing a command refreshes the
  // states too.
  EXPECT_TRUE(actions[cmd::kRedo]->Enabled());
  router.Execute(cmd::kRedo, view);
  EXPECT_EQ(view->BallotPage->WorkingCopy()->GetBallotType(), CConsensusDocument::btRatingVote);
  EXPECT_EQ(ballot->GetBallotType(), CConsensusDocument::btMultiVote) << "the view's ballot waits for a commit";
  // The router is a single instance shared by the tests and must not keep a pointer to a view that
  // goes with this fixture.
  router.SetActiveView(nullptr);
  delete list;
}

TEST_F(ConsensusPageEventsTest, TheSetupsRevoteGoesThroughTheDialogIntoTheWorkingCopy) {
  ballot->SetBallotType(CConsensusDocument::btMultiVote);
  CRespondent* ann = AddVoter(u"Ann", true);
  CRespondent* dee = AddVoter(u"Dee", true);
  // Both voters get one answer, so that erasing Ann's can be told apart from erasing everyone's.
  for (CRespondent* voter : {ann, dee}) {
    auto* datum = new CRespondentDatum(voter);
    datum->SetKey(u"1");
    voter->GetRespondentData()->Add(datum);
  }
  auto* item = new CMatrixItem(Matrix());
  item->SetCaption(u"Patch");
  Matrix()->GetItems()->Add(item);
  ballot->SetVotingState(vsSetup);
  OpenView();
  TBallotPage* setup = view->BallotPage;
  // OK without a ticked voter: no undo step, no notice.
  vcltest::ExpectModal(u"RevotingDialog", [](TCustomForm& form) {
    auto& dialog = static_cast<TRevotingDialog&>(form);
    EXPECT_EQ(dialog.gvVoters->RowCount(), 2);
    dialog.btnOk->Click();
    vcltest::TryCloseModal(form);
  });
  view->miActionsRevote->Click();
  // No script left over proves that the dialog did open and that the checks inside it ran.
  EXPECT_EQ(vcltest::PendingScripts(), 0);
  EXPECT_FALSE(setup->CanUndo());
  EXPECT_EQ(setup->Warnings().GetCount(), 0);
  // Ann ticked, her answers erased.
  vcltest::ExpectModal(u"RevotingDialog", [](TCustomForm& form) {
    auto& dialog = static_cast<TRevotingDialog&>(form);
    // The first column holds the tick box; row 0 is Ann.
    dialog.gvVoters->Cell(0, 0).SetAsBoolean(true);
    dialog.rbEraseVotes->SetChecked(true);
    dialog.btnOk->Click();
    vcltest::TryCloseModal(form);
  });
  view->miActionsRevote->Click();
  // The working copy has voters of its own, in the order of the ballot, so index 0 is the copy of
  // Ann.
  CRespondent* copied = setup->WorkingCopy()->GetRespondents()->GetAt(0);
  EXPECT_FALSE(copied->GetFinished());
  EXPECT_EQ(copied->GetRespondentData()->GetCount(), 0);
  EXPECT_TRUE(setup->WorkingCopy()->GetRespondents()->GetAt(1)->GetFinished());
  EXPECT_TRUE(ann->GetFinished()) << "the view's ballot changes only at Finish";
  EXPECT_EQ(ann->GetRespondentData()->GetCount(), 1);
  // Column 2 of the grid shows whether the voter has finished; it must follow the copy at once.
  EXPECT_EQ(setup->gvVoters->Cells(2, 0), u"No");
  EXPECT_EQ(setup->gvVoters->Cells(2, 1), u"Yes");
  EXPECT_TRUE(setup->pnlWarningText->Visible());
  EXPECT_NE(setup->reWarningText->Text().find(u"Ballot data will be lost."), std::u16string::npos);
  // One undo step takes it back.
  setup->Undo();
  // Looked up again, because undo replaces the content of the working copy and the earlier pointer
  // may no longer be valid.
  copied = setup->WorkingCopy()->GetRespondents()->GetAt(0);
  EXPECT_TRUE(copied->GetFinished());
  EXPECT_EQ(copied->GetRespondentData()->GetCount(), 1);
  EXPECT_EQ(setup->Warnings().GetCount(), 0);
  // Redone, the notice is back, and Finish sends Ann alone to vote again: Dee keeps her
  // cast ballot.
  setup->Redo();
  EXPECT_NE(setup->reWarningText->Text().find(u"Ballot data will be lost."), std::u16string::npos);
  // A level such as rlAllRevoteErase would take Dee's vote as well when the set-up is finished.
  EXPECT_EQ(setup->Warnings().GetMaxLevel(), rlInform) << "a revote notice makes no one else revote";
  // Finish carries the working copy over into the view's ballot and moves on to voter selection.
  setup->OnFinishedClick();
  ASSERT_EQ(ballot->GetVotingState(), vsVoterSelection);
  // Read through the ballot and not through ann, whose object may have been replaced by the
  // commit.
  EXPECT_FALSE(ballot->GetRespondents()->GetAt(0)->GetFinished());
  EXPECT_EQ(ballot->GetRespondents()->GetAt(0)->GetRespondentData()->GetCount(), 0);
  EXPECT_TRUE(ballot->GetRespondents()->GetAt(1)->GetFinished());
  // Dee's flag and answer came through the commit unchanged, so the revote reached only the ticked
  // voter.
  EXPECT_EQ(ballot->GetRespondents()->GetAt(1)->GetRespondentData()->GetCount(), 1);
}

TEST_F(ConsensusPageEventsTest, NavigationEntriesShowTheirPagesState) {
  OpenView();
  // A pixel inside the ring: grey, amber, green.
  auto inside = [](const TGraphic* picture) {
    auto* bitmap = dynamic_cast<const TBitmap*>(picture);
    // The mask drops the alpha byte, leaving 24 bits to compare. A picture that is missing or not
    // 16 wide gives 0, which matches none of the expected colours.
    return bitmap && bitmap->Width() == 16 ? bitmap->Image().GetPixel(4, 5).GetValue() & 0xFFFFFF : 0u;
  };
  struct Case {
    bool visited, complete;
    TConsensusView::ENavigationPicture picture;
    uint32_t rgb;
  };
  // Complete outranks visited: a page that is complete shows green even if it was never opened, as
  // the last case has it.
  const Case cases[] = {
      {false, false, TConsensusView::npNotVisited, 0xCDCDCD},
      {true, false, TConsensusView::npVisited, 0xF0A028},
      {true, true, TConsensusView::npComplete, 0x46AF50},
      {false, true, TConsensusView::npComplete, 0x46AF50},
  };
  for (const Case& c : cases) {
    view->SetPageIcon(TBallotPage::kCandidates, c.visited, c.complete);
    EXPECT_EQ(inside(view->imgCandidates->Picture().Graphic()), c.rgb) << c.visited << c.complete;
    // The picture fetched by its name must have the same colour as the one the entry shows.
    EXPECT_EQ(inside(view->NavigationPicture(c.picture)), c.rgb);
  }
  // Puts the three states side by side for the screenshot: complete, visited and not visited.
  view->SetPageIcon(TBallotPage::kGeneral, true, true);
  view->SetPageIcon(TBallotPage::kVoters, true, false);
  view->SetPageIcon(TBallotPage::kCandidates, false, false);
  // Lets pending paint messages run first, so that the screenshot shows the new pictures.
  Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "consensus_navigation_pictures.png").empty());
}

}  // namespace
