// The process-map view behind the find/replace, spelling and print services, the icon
// tooltips and double clicks, the Delete key and the pane commands.

#include <string>
#include <vector>

#include "core/document/Hyperlink.h"
#include "core/document/PageSetup.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowSettings.h"
#include "lv/processmap/ProcessDataPanes.h"
#include "lv/processmap/VariablePanes.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace {

// The view is driven through the calls that the find, spelling, print and pane services would
// make, without their dialogs. Find and spelling run as sessions: a Begin call hands out a
// context, the calls between pass it back, and an End call closes it. What a session changed is
// judged by the shapes' texts and by the number of undo steps it left. A fake task pane host,
// registered before the view opens, records the panes that the commands ask for.
class FlowSinksTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    host = new CServiceObject<panetest::FakeTaskPanes>();
    GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, host);
    view = Open();
  }
  void TearDown() override {
    GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
    FlowViewTest::TearDown();
  }
  // The steps are counted by undoing them, which takes the changes back: texts have to be read
  // before this is called. Called at the start of a test, it clears earlier steps so that only
  // later ones count.
  int UndoSteps() {
    int steps = 0;
    while (view->UndoRedo().CanUndo()) view->UndoRedo().Undo(), ++steps;
    return steps;
  }
  static std::string Text(TFlowShape* shape) { return platform::ToUtf8(shape->GetPlainText()); }

  panetest::FakeTaskPanes* host = nullptr;
  TFlowView* view = nullptr;
};

TEST_F(FlowSinksTest, TheViewAnswersFindInTwoModesAndSpellingAndPrintingInAny) {
  // Modes 7 and 3 are arbitrary numbers, chosen to show that spelling and printing ignore the
  // mode, while find accepts 0 and 1 and refuses 2.
  struct Case {
    GUID service;
    int mode;
    bool supported;
  } cases[] = {
      {servicehub::kFindReplaceServiceGuid, 0, true},  {servicehub::kFindReplaceServiceGuid, 1, true},
      {servicehub::kFindReplaceServiceGuid, 2, false}, {servicehub::kSpellCheckServiceGuid, 7, true},
      {servicehub::kPrintServiceGuid, 3, true},        {servicehub::kTaskPaneServiceGuid, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(view->SupportsService(c.service, c.mode), c.supported) << c.mode;
}

TEST_F(FlowSinksTest, ReplaceTakesAMatchDifferingInCaseAndEachReplaceIsOneUndoStep) {
  TFlowShape* drill = AddShape(view, ntRectangle, "Drill the drill hole");
  TFlowShape* weld = AddShape(view, ntRectangle, "Weld", 4320);
  UndoSteps();
  // The extra element is room for the closing zero after a selection of the greatest length.
  char16_t selection[kFindSelectionMax + 1] = {};
  int scope = fsDirection;
  void* context = nullptr;
  view->BeginFind(selection, &scope, &context);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(scope, fsDirection);
  const FINDREPLACEINFO whole{/*bWholeWord=*/1, /*bMatchCase=*/0, /*bSearchDown=*/0, 0};
  // Nothing matched yet: the first call only finds.
  EXPECT_TRUE(view->ReplaceNext(u"drill", u"bore", &whole, false, context));
  EXPECT_EQ(Text(drill), "Drill the drill hole");
  // The match "Drill" equals the find text "DRILL" but for case: it is replaced.
  EXPECT_TRUE(view->ReplaceNext(u"DRILL", u"bore", &whole, false, context));
  // One call does two things: it replaces the match found before and moves on to the next. It
  // returns true here because the second "drill" was found.
  EXPECT_EQ(Text(drill), "bore the drill hole");
  // False means that no further match follows, not that nothing was done: the second "drill" is
  // replaced by this very call, as the text below shows.
  EXPECT_FALSE(view->ReplaceNext(u"DRILL", u"bore", &whole, false, context));
  view->EndFind(context);
  EXPECT_EQ(Text(drill), "bore the bore hole");
  EXPECT_EQ(Text(weld), "Weld");
  // Each of the two replacements is a step of its own; the first call, which only found, adds
  // none.
  EXPECT_EQ(UndoSteps(), 2);
}

TEST_F(FlowSinksTest, FindSelectsTheMatchAndTwoSelectedItemsSearchTheSelection) {
  TFlowShape* a = AddShape(view, ntRectangle, "Cut");
  TFlowShape* b = AddShape(view, ntRectangle, "Cut twice", 4320);
  view->fcFlow->Selection().Add(a);
  view->fcFlow->Selection().Add(b);
  char16_t selection[kFindSelectionMax + 1] = {};
  int scope = fsDirection;
  void* context = nullptr;
  view->BeginFind(selection, &scope, &context);
  // The scope goes in as fsDirection and is changed by BeginFind because two items are selected.
  EXPECT_EQ(scope, fsSelection);
  const FINDREPLACEINFO whole{1, 0, 1, 0};
  EXPECT_TRUE(view->FindNext(u"twice", &whole, context));
  EXPECT_TRUE(view->fcFlow->IsEditing());
  EXPECT_EQ(platform::ToUtf8(view->fcFlow->Editor().SelText()), "twice");
  EXPECT_FALSE(view->FindNext(u"twic", &whole, context));  // whole words only
  view->EndFind(context);
  // Without a context there is no session to search in, so the answer is false even though a
  // shape's text holds the word.
  EXPECT_FALSE(view->FindNext(u"Cut", &whole, nullptr));
}

TEST_F(FlowSinksTest, TheEditorsSelectionReachesFindCutAtACodePoint) {
  const std::string pair = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units
  // The length is counted in UTF-16 units. After 1023 letters the pair would end at 1025, past the
  // 1024 that fit, so it is left out whole and 1023 remain; after 1022 letters it ends exactly at
  // 1024 and is kept.
  struct Case {
    std::string text;
    size_t length;
  } cases[] = {
      {std::string(2000, 'a'), 1024},
      {std::string(1023, 'a') + pair + std::string(976, 'b'), 1023},  // the pair would be split
      {std::string(1022, 'a') + pair + "b", 1024},
  };
  for (const Case& c : cases) {
    TFlowShape* shape = AddShape(view, ntRectangle, c.text);
    view->fcFlow->Selection().Clear();
    view->fcFlow->Selection().Add(shape);
    view->fcFlow->StartEdit();
    view->fcFlow->Editor().SelectAll();
    char16_t selection[kFindSelectionMax + 1];
    // Filling the buffer with a visible character means that the closing zero must come from
    // BeginFind; a zeroed buffer would hide a missing one.
    std::fill(std::begin(selection), std::end(selection), u'#');
    int scope = fsDirection;
    void* context = nullptr;
    view->BeginFind(selection, &scope, &context);
    view->EndFind(context);
    view->fcFlow->EndEdit();
    EXPECT_EQ(scope, fsSelection);
    const std::u16string got(selection);
    EXPECT_EQ(got.size(), c.length);
    EXPECT_EQ(got, platform::FromUtf8(c.text).substr(0, c.length));
  }
}

TEST_F(FlowSinksTest, SpellingWalksTheWordsAndReplaceAllIsOneUndoStep) {
  // The 300 letters at the end make a word longer than the caller's buffer can hold.
  TFlowShape* shape = AddShape(view, ntRectangle, "Teh part, teh end " + std::string(300, 'x'));
  UndoSteps();
  void* context = nullptr;
  view->BeginSpellCheck(&context);
  char16_t word[kSpellWordMax + 1] = {};
  ASSERT_TRUE(view->GetNextWord(word, context));
  EXPECT_EQ(std::u16string(word), u"Teh");
  view->ReplaceWord(u"The", /*all=*/false, context);
  // The walk goes on after the replacement and does not offer "The" again: this call gives "part"
  // and the next one "teh".
  ASSERT_TRUE(view->GetNextWord(word, context));
  ASSERT_TRUE(view->GetNextWord(word, context));
  EXPECT_EQ(std::u16string(word), u"teh");
  view->ReplaceWord(u"the", /*all=*/true, context);
  ASSERT_TRUE(view->GetNextWord(word, context));
  ASSERT_TRUE(view->GetNextWord(word, context));
  EXPECT_EQ(std::u16string(word), std::u16string(kSpellWordMax - 1, u'x'));  // 255 and the zero
  // The long word is offered once, cut to 255 letters; the 45 left over do not come back as a word
  // of their own.
  EXPECT_FALSE(view->GetNextWord(word, context));
  view->EndSpellCheck(context);
  EXPECT_EQ(Text(shape).substr(0, 17), "The part, the end");
  // The single replacement is one step and the replacement of all is the other.
  EXPECT_EQ(UndoSteps(), 2);
}

TEST_F(FlowSinksTest, ThePrintDialogOpensOnTheSelectionWithTheWholeDiagramsPages) {
  TFlowShape* a = AddShape(view, ntRectangle, "A");
  // The second shape lies far enough away that the whole diagram needs more than one page, so its
  // page count differs from that of a small selection.
  TFlowShape* far = AddShape(view, ntRectangle, "B", 40000, 40000);
  PRINTJOBINFO job{};
  view->GetPrintSettings(&job);
  EXPECT_EQ(job.dwFlags, 1u);
  EXPECT_EQ(job.nRange, 0);
  const int all = job.nToPage;
  EXPECT_GT(all, 1);
  view->fcFlow->Selection().Add(a);
  view->GetPrintSettings(&job);
  EXPECT_EQ(job.dwFlags, 3u);
  // One selected shape changes the flags from 1 to 3 but leaves the range at 0; only with the
  // second shape selected does the range become 1.
  EXPECT_EQ(job.nRange, 0);
  view->fcFlow->Selection().Add(far);
  view->GetPrintSettings(&job);
  EXPECT_EQ(job.nRange, 1);
  EXPECT_EQ(job.nFromPage, 1);
  // The last page is still that of the whole diagram, even when the range is the selection.
  EXPECT_EQ(job.nToPage, all);
  // Filling in the dialog must not leave the chart set to print its selection; that happens only
  // in GetPageCount, which acts on the job's range.
  EXPECT_FALSE(view->fcFlow->PrintSettings().Selection);  // counted for the dialog
  PRINTPAGEINFO pages{};
  view->GetPageCount(&pages, &job);
  EXPECT_TRUE(view->fcFlow->PrintSettings().Selection);
  const std::vector<std::u16string>& fields = view->fcFlow->PrintSettings().Fields;
  EXPECT_NE(std::find(fields.begin(), fields.end(), u"tool=Unnamed"), fields.end());
}

// At the page setup's 100 % a page that would end through a shape ends before it, and the
// shape prints whole on the next page; a map that ends short of the page's edge is one page
// (its margin of a pixel beyond the edge makes no blank page).
TEST_F(FlowSinksTest, PrintedPagesEndBetweenShapesAndNoneIsLeftBlank) {
  PRINTJOBINFO job{};
  PRINTPAGEINFO pages{};
  TFlowChart& chart = *view->fcFlow;
  // A count is made on the empty map before the print area is read, and the shapes are then placed
  // by that width.
  view->GetPageCount(&pages, &job);
  const int width = chart.PrintSettings().GetPrintAreaSize().X;
  ASSERT_GT(width, 2 * 1440);
  AddShape(view, ntRectangle, "A", 0, 0);
  // The shape is 1440 wide, so it ends 30 units short of the page's edge.
  TFlowShape* last = AddShape(view, ntRectangle, "B", width - 1440 - 30, 0);
  view->GetPageCount(&pages, &job);
  EXPECT_EQ(pages.nPages, 1) << "nothing beyond the page's edge but the margin";

  // The shape now reaches from 720 before the edge to 720 beyond it, so a page ending at the edge
  // would cut it in half.
  last->SetLeft(width - 720);
  view->GetPageCount(&pages, &job);
  ASSERT_EQ(pages.nPages, 2);
  EXPECT_EQ(chart.PreviewPageRect(1).Right, width - 720) << "the first page ends before the shape";
  EXPECT_EQ(chart.PreviewPageRect(2).Left, width - 720);
  EXPECT_GE(chart.PreviewPageRect(2).Right, width + 720) << "the second page holds it whole";
}

TEST_F(FlowSinksTest, IconHintsFollowTheirSwitchesAndDeleteIsTakenOnlyOnAnEditableChart) {
  TFlowShape* shape = AddShape(view, ntRectangle, "Drill");
  CFlowActivity* activity = ActivityOf(shape);
  activity->SetProperty(u"comments", u"Check the bit");
  activity->GetHyperlink()->SetLink(u"drawings/12.pdf");
  activity->GetHyperlink()->SetDisplay(u"Drawing 12");
  vcl::TCustomImageList icons(nullptr);
  icons.SetWidth(16);
  icons.SetHeight(16);
  vcl::TBitmap strip;
  // The strip is two icons of 16 by 16 side by side, giving the image list index 0 for the comment
  // and 1 for the hyperlink.
  strip.SetSize(32, 16);
  icons.Add(&strip, nullptr);  // the comment and hyperlink icons
  view->fcFlow->SetImages(&icons);
  const TRect comment = shape->GetImageRect(0), hyperlink = shape->GetImageRect(1);
  struct Case {
    TRect icon;
    bool shown;
    // In the last case the hyperlink icon is switched off, so the hint must come back with the
    // text it was given.
    std::string hint;
  } cases[] = {{comment, true, "Check the bit"}, {hyperlink, true, "Drawing 12"}, {hyperlink, false, "kept"}};
  for (const Case& c : cases) {
    // The switch is turned and the icons follow.
    if (view->ShowHyperlinkIcons() != c.shown) view->OnViewHyperlinkIconsClick(nullptr);
    // Two clicks leave the comment switch as it was, so the comment icon's state is the same for
    // each case.
    view->OnViewCommentIconsClick(nullptr), view->OnViewCommentIconsClick(nullptr);
    std::u16string hint = u"kept";
    view->OnFlowHint(c.icon.Left + 1, c.icon.Top + 1, shape, hint);
    EXPECT_EQ(platform::ToUtf8(hint), c.hint);
  }
  view->fcFlow->SetReadOnly(true);
  WORD key = 46;
  view->OnFlowDeleteKey(key);
  // The key is passed by reference and set to zero when the view takes it; here it stays 46, so
  // the key remains for others to handle.
  EXPECT_EQ(key, 46);
  view->fcFlow->SetReadOnly(false);
  view->fcFlow->Selection().Add(shape);  // a read-only chart lets go of its selection
  view->OnFlowDeleteKey(key);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 0);
  // The image list is local to this test, so the chart must let go of it before it is destroyed.
  view->fcFlow->SetImages(nullptr);
}

TEST_F(FlowSinksTest, ThePaneCommandsOpenTheDockOnTheirPane) {
  // The records are emptied so that only the two commands below are compared.
  host->showing.clear();
  host->shown.clear();
  view->OnInsertComments(nullptr);
  view->OnInsertProcessData(nullptr);
  // The comments command leads to the process data pane, and the process data command to the
  // variables pane.
  EXPECT_EQ(host->showing, (std::vector<ITaskPane*>{&view->ProcessDataPane(), &view->VariablesPane()}));
  EXPECT_EQ(host->shown, (std::vector<int>{spOpenDock, spOpenDock}));
}

}  // namespace
