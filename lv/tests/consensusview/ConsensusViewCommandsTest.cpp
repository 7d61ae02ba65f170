// The consensus view's page commands: copy and select all through the router with their
// captions by selection, the table and graph selections of the popup, the comment target,
// the chart window and the second graph following a clicked cell, Clear Entry on the
// ballot pages, the tool properties and the sync items' captions.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/forms/FormDoc.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/InputQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "core/survey/Respondent.h"
#include "lv/chartdialogs/GraphViewer.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/consensusview/ConsensusVwUtil.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/tests/consensusview/ConsensusViewFixture.h"
#include "lv/tests/viewbase/MenuDump.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

using namespace vcl;

namespace {

// Drives a consensus view over a prepared ballot and reads back what each command leaves in the
// menu captions, the clipboard, the HTML page and the ballot's questions. A test brings the ballot
// to a voting state, imitates the user with a popup, a fired event or a menu handler, and then
// checks the result. Captions and enabled states are refreshed by OnUpdateCommands, so that pass
// has to run between a change and the check of a router action. Popup commands work in two steps:
// OnMainPopupAt records the target, and the command uses it and forgets it. The sync caption tests
// have a fixture of their own, because the ballot and its source form must share a project.
class ConsensusCommandsTest : public lvtest::ConsensusResultsTest {
 protected:
  // An action of the router for the command id, as the main window makes them.
  TAction* RouterAction(int id) {
    // The list is made on the first call and reused by later ones, so the actions of one test
    // share a single list.
    if (!actions) actions = New<TActionList>(Application);
    // The list owns the action and frees it; callers keep only a borrowed pointer.
    auto* action = new TAction(actions);
    action->SetActionList(actions);
    // Registering the action under its id is what lets the view's command pass reach it; the tests
    // then read the caption and enabled state off the returned action.
    CEventHandler::Instance().AddItem(id, action, 0);
    return action;
  }
  // Counts afresh in the live document on each call, so the result reflects the selection at that
  // moment and not what the view remembers.
  size_t SelectedCells() {
    TReleasedList<IHTMLTableCell> cells;
    GetSelectedTableCells(cells.items, view->Document().get(), TCaretCell::kIgnore, TElementCells::kCellsOnly);
    return cells.items.size();
  }
  // The left (1) or right (2) button pressed on the element, as the browser reports it.
  void MouseDown(IHTMLElement* element, LONG button) {
    // Only the press is dispatched. No onclick follows by itself, so a test that needs the whole
    // click fires that event separately.
    html::EventInfo event;
    event.type = u"onmousedown";
    event.button = button;
    html::DispatchEvent(*html::NodeFromInterface(element), event);
  }
  std::u16string OuterHtml(IHTMLElement* element) {
    ATL::CComBSTR html;
    // A missing element gives an empty string. A check that some text is absent would therefore
    // also pass without the element, so its presence has to be proved first.
    if (element) element->get_outerHTML(&html.m_str);
    return webtext::BstrText(html);
  }
  // Searches the application's components and not the view, so it can still be asked after the
  // view has been deleted.
  static std::vector<TGraphViewer*> ChartWindows() {
    std::vector<TGraphViewer*> windows;
    // Components of other kinds fail the cast and are skipped.
    for (int i = 0; i < Application->ComponentCount(); ++i)
      if (auto* viewer = dynamic_cast<TGraphViewer*>(Application->Components(i))) windows.push_back(viewer);
    return windows;
  }
  TActionList* actions = nullptr;
};

TEST_F(ConsensusCommandsTest, CopyAndSelectAllFollowTheSelectionAndTheState) {
  VotedRatingBallot({u"Cost", u"Risk"});
  TAction* copy = RouterAction(cmd::kCopy);
  TAction* selectAll = RouterAction(cmd::kSelectAll);
  TAction* properties = RouterAction(cmd::kProperties);
  TAction* saveAs = RouterAction(cmd::kSaveToolAs);
  view->OnUpdateCommands();
  EXPECT_TRUE(copy->Enabled());
  EXPECT_EQ(copy->Caption(), u"&Copy Results");
  EXPECT_EQ(view->miCopy->Caption(), u"&Copy Results");
  EXPECT_EQ(saveAs->Caption(), u"Save Results &As...");
  EXPECT_FALSE(saveAs->Enabled()) << "no view model, no save-as command";
  EXPECT_TRUE(selectAll->Enabled());
  EXPECT_TRUE(properties->Enabled());
  EXPECT_FALSE(view->HasSelectedCells());
  EXPECT_FALSE(view->HasSelectedText());

  // Nothing selected: the whole results page is copied.
  CEventHandler::Instance().SetActiveView(view);
  CEventHandler::Instance().Execute(113, view);
  // The question's text lies outside the table cells, so finding it tells a copy of the page from
  // a copy of one cell.
  EXPECT_NE(Clipboard().AsText().find(u"Which fix first?"), std::u16string::npos);

  // A cell selected from the popup: only the cell.
  view->OnMainPopupAt(ById(view, ScoreId(1, 0).c_str()).get());
  view->OnTableCommandClick(view->miSelectCell);
  ASSERT_TRUE(view->HasSelectedCells());
  // The actions keep the captions of the last pass; without a new one, Copy would still read as it
  // did with nothing selected.
  view->OnUpdateCommands();
  EXPECT_EQ(copy->Caption(), u"&Copy");
  EXPECT_EQ(view->miCopy->Caption(), u"&Copy");
  CEventHandler::Instance().Execute(113, view);
  EXPECT_EQ(Clipboard().AsText().find(u"Which fix first?"), std::u16string::npos)
      << platform::ToUtf8(Clipboard().AsText());

  // Select All from the router selects the page's text.
  CEventHandler::Instance().Execute(118, view);
  EXPECT_FALSE(view->HasSelectedCells()) << "select all clears the cells";
  EXPECT_TRUE(view->HasSelectedText());
  view->OnUpdateCommands();
  // Selected text gives the short caption just as selected cells do; only an empty selection names
  // the results or the ballot.
  EXPECT_EQ(copy->Caption(), u"&Copy");

  // On a ballot page with nothing selected it is the ballot that is copied.
  bool cancel = false;
  ballot->SetVotingState(vsVoterSelection);
  view->ShowVoterSelection();
  // Following a voter's link is how the page opens that voter's ballot. The guid picks the
  // respondent, here the first one.
  view->DoBeforeNavigate(u"voter:" + Guid(ballot->GetRespondents()->GetAt(0)), cancel);
  view->OnUpdateCommands();
  EXPECT_EQ(copy->Caption(), u"&Copy Ballot");
  EXPECT_EQ(saveAs->Caption(), u"Save Ballot &As...");
  // In the set-up nothing of the page can be copied or selected.
  view->OnSetupBallotClick();
  ASSERT_EQ(ballot->GetVotingState(), vsSetup);
  view->OnUpdateCommands();
  EXPECT_FALSE(copy->Enabled());
  EXPECT_FALSE(selectAll->Enabled());
}

TEST_F(ConsensusCommandsTest, TableCommandsSelectAroundTheCellUnderThePopup) {
  VotedRatingBallot({u"Cost", u"Risk"});
  // The results table: a header row whose criteria labels are its only data cells, and
  // two rows of 5 (a score cell spans its criterion's label and icon columns).
  struct Case {
    // Pointers to members let the table name the menu items without a view; each is resolved
    // against the open view inside the loop.
    TMenuItem* TConsensusView::*item;
    size_t selected;
  };
  // The whole table counts 2 header labels + 5 + 5 = 12 cells. A row counts 5, and a column counts
  // 1 label + 2 scores = 3.
  const Case cases[] = {
      {&TConsensusView::miSelectTable, 12},
      {&TConsensusView::miSelectRow, 5},
      {&TConsensusView::miSelectColumn, 3},  // the label and both scores of the criterion
      {&TConsensusView::miSelectCell, 1},
  };
  for (const Case& c : cases) {
    // Each case must start without selected cells, because a popup inside a selection acts on all
    // of it. The 12 cells left by the table case would otherwise make the row case select 12
    // instead of 5.
    ClearTableSelection(view->Document().get());
    // The popup is repeated for each case, since the command before it dropped the recorded cell.
    view->OnMainPopupAt(ById(view, ScoreId(0, 1).c_str()).get());
    ASSERT_TRUE(view->ContextCell());
    view->OnTableCommandClick(view->*c.item);
    EXPECT_EQ(SelectedCells(), c.selected) << platform::ToUtf8((view->*c.item)->Name());
    EXPECT_EQ(view->ContextCell(), nullptr) << "the popup's cell is forgotten";
  }
  // A right click inside the selected cells works on all of them: the rows of a column.
  view->OnMainPopupAt(ById(view, ScoreId(0, 1).c_str()).get());
  view->OnTableCommandClick(view->miSelectColumn);
  view->OnMainPopupAt(ById(view, ScoreId(1, 1).c_str()).get());
  view->OnTableCommandClick(view->miSelectRow);
  // The column's 3 cells touch the header and both score rows, which gives 2 + 5 + 5 = 12.
  EXPECT_EQ(SelectedCells(), 12u) << "the three rows the column's cells lie in";
  // Outside them it works on the cell clicked.
  view->OnMainPopupAt(ById(view, u"candidate1").get());
  view->OnTableCommandClick(view->miSelectCell);
  EXPECT_EQ(SelectedCells(), 1u);
  // On a fresh page, without a selection or a popup cell, nothing is selected.
  view->ShowBallotOrResults();
  view->OnTableCommandClick(view->miSelectTable);
  EXPECT_EQ(SelectedCells(), 0u);
}

TEST_F(ConsensusCommandsTest, CommentsCanBeEditedForOneSelectedLabelOfTheBallot) {
  VotedRatingBallot({u"Cost", u"Risk"});
  struct Case {
    const char16_t* cell;
    TMenuItem* TConsensusView::*select;
    bool target;
  };
  const Case cases[] = {
      {u"candidate0", &TConsensusView::miSelectCell, true},  {u"candidate1", &TConsensusView::miSelectCell, true},
      {u"criterion1", &TConsensusView::miSelectCell, true},  {u"score", &TConsensusView::miSelectCell, false},
      {u"candidate0", &TConsensusView::miSelectRow, false},   // more than one cell
      {u"candidate9", &TConsensusView::miSelectCell, false},  // a label past the candidates
  };
  // The selection is not cleared between cases. That works because each popup lands outside the
  // cells selected by the case before it; a new case has to keep to this or clear the selection
  // first.
  for (const Case& c : cases) {
    // Score cells have ids that are built at run time, so the table holds the word "score" and the
    // real id is put in here.
    const std::u16string id = std::u16string(c.cell) == u"score" ? ScoreId(0, 0) : c.cell;
    // The label is renamed on the live page and stays so until the page is shown again. This case
    // therefore comes last: after it, candidate1 can no longer be found.
    if (std::u16string(c.cell) == u"candidate9") ById(view, u"candidate1")->put_id(ATL::CComBSTR(u"candidate9"));
    view->OnMainPopupAt(ById(view, id.c_str()).get());
    view->OnTableCommandClick(view->*c.select);
    view->OnUpdateCommands();
    const std::string what = platform::ToUtf8(c.cell);
    EXPECT_EQ(view->HasCommentTarget(), c.target) << what;
    EXPECT_EQ(view->miEditComments->Enabled(), c.target) << what;
    EXPECT_EQ(view->miActionsEditComments->Enabled(), c.target) << what;
  }
  // Nothing selected on a fresh page: no target.
  view->ShowBallotOrResults();
  view->OnUpdateCommands();
  EXPECT_FALSE(view->HasCommentTarget());
  EXPECT_FALSE(view->miEditComments->Enabled());
}

TEST_F(ConsensusCommandsTest, SelectGraphSelectsTheGraphUnderThePopup) {
  VotedRatingBallot({u"Cost"});
  auto selectedHtml = [&] {
    IHTMLTxtRange* raw = nullptr;
    view->QuerySelection(nullptr, &raw);
    // QuerySelection hands over a reference, and Adopt takes it without adding another, so it is
    // released once.
    auto range = platform::ComPtr<IHTMLTxtRange>::Adopt(raw);
    ATL::CComBSTR html;
    // Without a range the text stays empty, so the checks that the graph is absent also hold when
    // nothing at all is selected.
    if (range) range->get_htmlText(&html.m_str);
    return webtext::BstrText(html);
  };
  view->OnSelectGraphClick();
  EXPECT_EQ(selectedHtml().find(u"graph:0"), std::u16string::npos) << "no graph under a popup yet";
  view->OnMainPopupAt(ById(view, u"graph:0").get());
  ASSERT_TRUE(view->ContextGraph());
  view->OnSelectGraphClick();
  EXPECT_NE(selectedHtml().find(u"graph:0"), std::u16string::npos);
  EXPECT_EQ(view->ContextGraph(), nullptr);
  // A left click on a graph selects it as well, whatever was selected before.
  SelectElementText(ById(view, u"candidate0").get());
  ASSERT_EQ(selectedHtml().find(u"graph:0"), std::u16string::npos);
  Fire(ById(view, u"graph:0").get(), u"onclick");
  EXPECT_NE(selectedHtml().find(u"graph:0"), std::u16string::npos) << "the click left the selection as it was";
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "consensus_results_graph_selected.png").empty());
  view->OnUpdateCommands();
  EXPECT_EQ(view->miCopy->Caption(), u"&Copy");
  // A selection whose text lies inside a graph counts as a selected graph.
  EXPECT_FALSE(view->IsGraphSelected());
  auto graph = ById(view, u"graph:0");
  // This replaces the graph's content on the page, so checks that need the drawn graph have to
  // come before it.
  graph->put_innerText(ATL::CComBSTR(u"Scores"));
  SelectElementText(graph.get());
  EXPECT_TRUE(view->IsGraphSelected());
}

TEST_F(ConsensusCommandsTest, TheChartWindowOpensOnceAndClosesWithTheView) {
  VotedRatingBallot({u"Cost", u"Risk"});
  Fire(ById(view, u"candidate0").get(), u"ondblclick");
  EXPECT_TRUE(ChartWindows().empty()) << "a double click off the graphs opens nothing";
  Fire(ById(view, u"graph:0").get(), u"ondblclick");
  ASSERT_EQ(ChartWindows().size(), 1u);
  TGraphViewer* window = ChartWindows().front();
  // The view finds its window again by this id, which lets the menu item below reuse the window
  // instead of making a second one.
  EXPECT_EQ(view->ChartWindows()->GetViewer(TConsensusView::kChartWindowId), window);
  EXPECT_TRUE(window->Visible());
  window->SetBounds(40, 40, 660, 520);
  EXPECT_FALSE(vcltest::SaveScreenshot(*window, "consensus_chart_window.png").empty());
  // The menu item brings the same window up again.
  view->OnOpenChartInWindowClick();
  EXPECT_EQ(ChartWindows().size(), 1u);
  // The local window pointer dangles from here on, so the last check goes by the application's
  // component list. The view pointer is cleared so that nothing uses the deleted view.
  delete view;
  view = nullptr;
  EXPECT_TRUE(ChartWindows().empty()) << "the chart window goes with its view";
}

TEST_F(ConsensusCommandsTest, ALeftPressOnACellShowsItsBreakdownInTheSecondGraph) {
  VotedRatingBallot({u"Cost", u"Risk"});
  // The cell is looked up anew on every use, so no element pointer is held across changes to the
  // page.
  auto cell = [&] { return ById(view, ScoreId(1, 0).c_str()); };
  // Kept as a whole element, since it is written back into the chart window later to reset its
  // second graph.
  const std::u16string blank = OuterHtml(ById(view, u"graph:1").get());
  auto isBlank = [&] {
    return OuterHtml(ById(view, u"graph:1").get()).find(u"Please click on a cell") != std::u16string::npos;
  };
  ASSERT_TRUE(isBlank());
  // While the first tab is active the second graph stays as it is.
  MouseDown(cell().get(), 1);
  EXPECT_FALSE(view->GraphsBuilt());
  EXPECT_TRUE(isBlank());
  // From here the page's second tab is active, so the two presses that follow differ only in the
  // button.
  Fire(ById(view, u"tab:1").get(), u"onclick");
  MouseDown(cell().get(), 2);
  EXPECT_TRUE(isBlank()) << "the right button builds nothing";
  MouseDown(cell().get(), 1);
  EXPECT_TRUE(view->GraphsBuilt());
  const std::u16string breakdown = OuterHtml(ById(view, u"graph:1").get());
  EXPECT_FALSE(isBlank());
  EXPECT_NE(breakdown.find(u"display:block"), std::u16string::npos);
  // The click that follows selects the cell.
  Fire(cell().get(), u"onclick");
  EXPECT_EQ(SelectedCells(), 1u);
  EXPECT_TRUE(view->HasSelectedCells());
  // An open chart window gets the same graph, shown while its own second tab is.
  view->OnOpenChartInWindowClick();
  ASSERT_EQ(ChartWindows().size(), 1u);
  TGraphViewer* window = ChartWindows().front();
  auto windowElement = [&](const char16_t* id) {
    IHTMLElement* raw = nullptr;
    if (window->Page()) window->Page()->getElementById(ATL::CComBSTR(id), &raw);
    return platform::ComPtr<IHTMLElement>::Adopt(raw);
  };
  auto windowGraph = [&] { return OuterHtml(windowElement(u"graph:1").get()); };
  // A missing graph or style would read as shown, because an empty display value is not "none".
  // The check for a non-empty graph below rules out a missing element.
  auto windowGraphShown = [&] {
    platform::ComPtr<IHTMLStyle> style;
    if (auto graph = windowElement(u"graph:1")) graph->get_style(ComOut(style));
    ATL::CComBSTR display;
    if (style) style->get_display(&display.m_str);
    return webtext::BstrText(display) != u"none";
  };
  // Needed before the searches for the prompt text below, which would succeed on an empty string
  // as well.
  ASSERT_NE(windowGraph(), u"");
  EXPECT_EQ(window->GetCurrentTab(), 1) << "the window opens on the page's tab";
  Fire(windowElement(u"tab:0").get(), u"onclick");
  // The prompt is put back so that its absence after the press proves that this press wrote a new
  // graph into the window.
  window->SetElementOuterHtml(u"graph:1", blank);
  MouseDown(ById(view, ScoreId(0, 1).c_str()).get(), 1);
  EXPECT_EQ(windowGraph().find(u"Please click on a cell"), std::u16string::npos);
  // The graph is replaced although the window is on its first tab, since the page's second tab is
  // active; it has to stay hidden there.
  EXPECT_FALSE(windowGraphShown()) << "the window shows its first tab";
  // The window's second tab alone is reason enough, with the page on its first.
  Fire(windowElement(u"tab:1").get(), u"onclick");
  ASSERT_EQ(window->GetCurrentTab(), 1);
  // With the page back on its first tab, only the window's tab can cause the build. The same press
  // without a window built nothing at the start of this test.
  view->ShowGraphTab(u"tab:0");
  window->SetElementOuterHtml(u"graph:1", blank);
  MouseDown(ById(view, ScoreId(1, 1).c_str()).get(), 1);
  EXPECT_TRUE(view->GraphsBuilt());
  EXPECT_EQ(windowGraph().find(u"Please click on a cell"), std::u16string::npos);
  EXPECT_TRUE(windowGraphShown());
  window->SetBounds(40, 40, 660, 520);
  EXPECT_FALSE(vcltest::SaveScreenshot(*window, "consensus_chart_window_cell.png").empty());
}

TEST_F(ConsensusCommandsTest, AMultiVoteBallotsResultsBuildNoCellGraph) {
  Fill(CConsensusDocument::btMultiVote);
  AddCriterion(u"Votes", 1);
  // The results are opened with both voters finished, so the missing cell graph is not down to
  // open ballots.
  for (int v = 0; v < 2; ++v) ballot->GetRespondents()->GetAt(v)->SetFinished(true);
  ballot->SetVotingState(vsComplete);
  OpenView();
  // The second tab is opened first; otherwise the inactive tab alone would explain why the press
  // builds nothing.
  Fire(ById(view, u"tab:1").get(), u"onclick");
  const std::u16string before = OuterHtml(ById(view, u"graph:1").get());
  MouseDown(ById(view, u"candidate0").get(), 1);
  EXPECT_FALSE(view->GraphsBuilt());
  EXPECT_EQ(OuterHtml(ById(view, u"graph:1").get()), before);
}

// ---- Clear Entry ----

TEST_F(ConsensusCommandsTest, ClearEntryTakesBackTheFocusedAnswer) {
  Fill(CConsensusDocument::btRatingVote);
  CChoiceQuestion* cost = AddCriterion(u"Cost", 3);
  ballot->SetUseWeighting(true);
  // Clear Entry is offered only to a voter who may abstain, so this has to be set for the item to
  // show at all.
  ballot->GetRespondents()->GetAt(0)->SetAllowSkip(true);
  ballot->SetVotingState(vsVoterSelection);
  OpenView();
  bool cancel = false;
  view->DoBeforeNavigate(u"voter:" + Guid(ballot->GetRespondents()->GetAt(0)), cancel);
  ASSERT_EQ(ballot->GetVotingState(), vsVoting);
  CMatrixItem* patch = Matrix()->GetItems()->GetAt(0);
  CChoiceItem* two = cost->GetChoiceItems()->GetAt(1);
  // The id of a rating's radio button joins three guids in a fixed order: the candidate, the
  // criterion and the choice. A change to that order on the page breaks this lookup.
  const std::u16string radio = u"radio_" + BallotGuidText(patch->GetPersistID()) + u"_" +
                               BallotGuidText(cost->GetPersistID()) + u"_" + BallotGuidText(two->GetPersistID());
  // Focus decides which answer Clear Entry acts on, so the helper sets it and returns the same
  // element as an input, ready to be checked or read.
  auto focus = [&](const std::u16string& id) {
    auto element = ById(view, id.c_str());
    webtext::QueryAs<IHTMLElement2>(element.get(), IID_IHTMLElement2)->focus();
    return webtext::QueryAs<IHTMLInputElement>(element.get(), IID_IHTMLInputElement);
  };
  // Nothing focused: the item shows but cannot be used.
  view->OnUpdateCommands();
  EXPECT_TRUE(view->miActionsClearEntry->Visible());
  EXPECT_FALSE(view->miActionsClearEntry->Enabled());
  // Calling the handler directly goes past the disabled item; with no answer focused it has to
  // come through without harm.
  view->OnClearEntryClick();
  // The rating of a cell.
  Fire(ById(view, radio.c_str()).get(), u"onclick");
  auto input = focus(radio);
  ASSERT_TRUE(input);
  // The fired click records the response and the mark is set by hand, so clearing has to undo both
  // the ballot's value and the input's state.
  input->put_checked(VARIANT_TRUE);
  ASSERT_EQ(two->GetResponse(patch->GetKey(), false)->GetValue(), 1);
  // Reset here so that the flag found set later can only come from the clearing.
  view->SetEntryChanged(false);
  view->OnUpdateCommands();
  EXPECT_TRUE(view->miActionsClearEntry->Enabled());
  // A popup over no element leaves the focus on the radio button, so its Clear Entry item still
  // refers to that rating.
  view->OnMainPopupAt(nullptr);
  EXPECT_TRUE(view->miClearEntry->Visible());
  EXPECT_TRUE(view->miClearEntry->Enabled());
  view->miClearEntry->Click();
  EXPECT_EQ(two->GetResponse(patch->GetKey(), false)->GetValue(), 0);
  VARIANT_BOOL checked = VARIANT_TRUE;
  input->get_checked(&checked);
  EXPECT_EQ(checked, VARIANT_FALSE);
  EXPECT_TRUE(view->EntryChanged()) << "a cleared answer is a change to the ballot";
  view->OnUpdateCommands();
  EXPECT_FALSE(view->miActionsClearEntry->Enabled()) << "nothing left to clear";
  // A criterion's weight.
  const std::u16string weight = u"weight_" + BallotGuidText(cost->GetPersistID()) + u"_3";
  ASSERT_TRUE(ById(view, weight.c_str())) << "the page offers weights";
  Fire(ById(view, weight.c_str()).get(), u"onclick");
  ASSERT_EQ(cost->GetWeight(), 3);
  focus(weight)->put_checked(VARIANT_TRUE);
  view->OnClearEntryClick();
  EXPECT_EQ(cost->GetWeight(), 0);
  // The popup gives the focus to the input clicked, so that Clear Entry acts on it.
  view->OnMainPopupAt(ById(view, radio.c_str()).get());
  IHTMLElement* raw = nullptr;
  ASSERT_TRUE(SUCCEEDED(view->Document()->get_activeElement(&raw)) && raw);
  auto active = platform::ComPtr<IHTMLElement>::Adopt(raw);
  BSTR id = nullptr;
  active->get_id(&id);
  // An element without an id can return a null string, which must not reach the string
  // constructor.
  EXPECT_EQ(std::u16string(id ? id : u""), radio);
  platform::SysFreeString(id);
  // A voter who may not abstain is not offered the item.
  ballot->GetRespondents()->GetAt(0)->SetAllowSkip(false);
  view->OnUpdateCommands();
  EXPECT_FALSE(view->miActionsClearEntry->Visible());
}

TEST_F(ConsensusCommandsTest, ClearEntryEmptiesAVoteOrAGroupsField) {
  struct Case {
    CConsensusDocument::CBallotType type;
  };
  for (const auto type : {CConsensusDocument::btMultiVote, CConsensusDocument::btGroupMultiVote}) {
    // The view goes before the ballot it was opened on. In the first round there may be no view
    // yet, and deleting a null pointer does nothing.
    delete view;
    view = nullptr;
    project.GetDocs()->Remove(ballot);
    ballot = new CConsensusDocument(&project);
    project.GetDocs()->Add(ballot);
    Fill(type);
    ballot->SetVotesPerVoter(1);
    ballot->SetVotingState(vsSetup);
    OpenView();
    view->BallotPage->OnFinishedClick();
    // Finishing the set-up of a group ballot leads straight to voting, while a multi-vote ballot
    // needs a voter to be chosen first.
    if (type == CConsensusDocument::btMultiVote) {
      bool cancel = false;
      view->DoBeforeNavigate(u"voter:" + Guid(ballot->GetRespondents()->GetAt(0)), cancel);
    }
    ASSERT_EQ(ballot->GetVotingState(), vsVoting);
    CMatrixItem* patch = Matrix()->GetItems()->GetAt(0);
    const std::u16string guid = BallotGuidText(patch->GetPersistID());
    // A voter's check box carries the prefix "check_" before the candidate's guid; the group's
    // field uses the bare guid.
    const std::u16string id = type == CConsensusDocument::btMultiVote ? u"check_" + guid : guid;
    auto element = ById(view, id.c_str());
    ASSERT_TRUE(element) << type;
    auto input = webtext::QueryAs<IHTMLInputElement>(element.get(), IID_IHTMLInputElement);
    webtext::QueryAs<IHTMLElement2>(element.get(), IID_IHTMLElement2)->focus();
    if (type == CConsensusDocument::btMultiVote) {
      Fire(element.get(), u"onclick");
      input->put_checked(VARIANT_TRUE);
    } else {
      input->put_value(ATL::CComBSTR(u"4"));
      // The field's text and the stored votes are set separately, so the checks below can tell
      // whether clearing emptied both.
      ASSERT_TRUE(ApplyGroupVote(ballot, patch->GetPersistID(), u"4"));
    }
    EXPECT_TRUE(view->CanClearEntry()) << type;
    view->OnClearEntryClick();
    auto* first = Matrix()->GetQuestions()->GetAt(0);
    if (type == CConsensusDocument::btMultiVote) {
      auto* votes = dynamic_cast<CChoiceQuestion*>(first);
      ASSERT_TRUE(votes);
      // The two ballot types clear differently: a voter's response stays and drops to 0, whereas
      // the group's response is removed and the lookup returns null.
      EXPECT_EQ(votes->GetChoiceItems()->GetAt(0)->GetResponse(patch->GetKey(), false)->GetValue(), 0);
      EXPECT_FALSE(view->CanClearEntry());
    } else {
      auto* votes = dynamic_cast<CInputQuestion*>(first);
      ASSERT_TRUE(votes);
      EXPECT_EQ(votes->GetResponse(patch->GetKey(), false), nullptr) << "the group's votes for Patch went";
      ATL::CComBSTR value;
      input->get_value(&value.m_str);
      EXPECT_EQ(webtext::BstrText(value), u"");
    }
    EXPECT_TRUE(view->EntryChanged()) << type;
  }
}

TEST_F(ConsensusCommandsTest, PropertiesOpenTheToolPropertiesOnTheirFirstPage) {
  VotedRatingBallot({u"Cost"});
  CEventHandler::Instance().SetActiveView(view);
  int shown = 0;
  // The handler has to be in place before the command runs, because a modal dialog does not return
  // until it is closed; cancelling it here lets Execute finish.
  vcltest::ExpectModal(u"TDocumentPropertyDialog", [&shown](TCustomForm& form) {
    ++shown;
    form.SetModalResult(mrCancel);
  });
  CEventHandler::Instance().Execute(121, view);
  // The counter shows that the dialog really opened, and did so exactly once.
  EXPECT_EQ(shown, 1);
}

// ---- The sync items: a ballot made from a form of the open project ----

class ConsensusSyncCaptionTest : public HtmlViewTest {
 protected:
  void SetUp() override {
    HtmlViewTest::SetUp();
    services = std::make_unique<lvtest::CServicesProject>(lvtest::FreshPath("consensus-commands-settings.xml"));
    ASSERT_NE(services->Project(), nullptr);
  }
  void TearDown() override {
    // The view shows a ballot of the services' project, so it has to go before the services do.
    delete view;
    view = nullptr;
    services.reset();
    HtmlViewTest::TearDown();
  }
  std::unique_ptr<lvtest::CServicesProject> services;
  TConsensusView* view = nullptr;
};

TEST_F(ConsensusSyncCaptionTest, TheSyncItemsNameTheSourceFormOfARatingBallotsResults) {
  CProjectDocument* plan = services->Project();
  auto* form = new CFormDocument();
  // The ampersand in the name is deliberate: a menu takes a single one as the mark of a shortcut
  // key, so the caption has to double it to "R&&D".
  form->SetName(u"R&D options");
  plan->GetDocs()->Add(form);
  plan->GetProjectDocs()->Add(form);
  auto* ballot = new CConsensusDocument(plan);
  plan->GetDocs()->Add(ballot);
  plan->GetProjectDocs()->Add(ballot);
  ballot->SetBallotType(CConsensusDocument::btRatingVote);
  auto* voter = new CRespondent(ballot);
  voter->SetName(u"Ann");
  voter->SetFinished(true);
  ballot->GetRespondents()->Add(voter);
  auto* item = new CMatrixItem(ballot->GetMatrixQuestion());
  item->SetCaption(u"Patch");
  ballot->GetMatrixQuestion()->GetItems()->Add(item);
  ballot->SetVotingState(vsComplete);
  // Application owns the view, but TearDown deletes it earlier so that it does not outlive the
  // project.
  view = static_cast<TConsensusView*>(CreateConsensusView(Application, nullptr, ballot));
  view->SetBounds(0, 0, 760, 560);
  view->Show();
  view->InitView();
  view->OnUpdateCommands();
  EXPECT_FALSE(view->miActionsSyncBallot->Visible()) << "no source";
  // The source begins with the form's guid, by which the caption finds the form's name. It is set
  // only after the first pass, which had to see a ballot without one.
  ballot->SetSource((BallotGuidText(form->GetPersistID()) + u":F1:1").c_str());
  view->OnUpdateCommands();
  EXPECT_TRUE(view->miActionsSyncBallot->Visible());
  EXPECT_TRUE(view->miSyncBallot->Visible());
  EXPECT_EQ(view->miActionsSyncBallot->Caption(), u"&Update 'R&&D options' With Results");
  EXPECT_EQ(view->miSyncBallot->Caption(), u"&Update 'R&&D options' With Results");
  // The source stays set while the type changes, so the type alone accounts for the hidden item.
  ballot->SetBallotType(CConsensusDocument::btMultiVote);
  view->OnUpdateCommands();
  EXPECT_FALSE(view->miSyncBallot->Visible()) << "only rating ballots write results back";
}

// Every item of the containers and the pop-ups as built, with the states of a command pass.
TEST_F(ConsensusCommandsTest, TheMenusAreAsKept) {
  VotedRatingBallot({u"Cost", u"Risk"});
  // The pass comes before both comparisons, since the captions and states they look at are the
  // ones it sets.
  view->OnUpdateCommands();
  lvtest::ExpectMenusAsKept(*view, "consensus");
  lvtest::ExpectCommandsAsKept(view, "consensus");
}

}  // namespace
