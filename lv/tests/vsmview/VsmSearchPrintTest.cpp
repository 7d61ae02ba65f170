// The value stream map view behind the find and replace, spelling and print services.

#include <algorithm>
#include <string>
#include <vector>

#include "core/vsm/VsmActivity.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowSettings.h"
#include "lv/tests/vsmview/VsmViewFixture.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "servicehub/ServiceGuids.h"

namespace {

// Calls the view's find, replace, spelling and print entry points directly, without the dialogs
// that normally stand in front of them. Find, replace and spelling share one pattern: a Begin call
// fills a context, the calls in between take it, and the End call gives it back. Printing has no
// context: GetPrintSettings fills a job, and GetPageCount then takes that job. The tests add
// shapes to a freshly opened view, make the calls in this order and read back shape text, activity
// names, undo depth or print settings.
class VsmSearchPrintTest : public VsmViewTest {
 protected:
  void SetUp() override {
    VsmViewTest::SetUp();
    view = Open();
  }
  static std::string Text(TFlowShape* shape) { return platform::ToUtf8(shape->GetPlainText()); }
  TVsmView* view = nullptr;
};

TEST_F(VsmSearchPrintTest, TheViewAnswersFindInTwoModesAndSpellingAndPrinting) {
  struct Case {
    GUID service;
    int mode;
    bool supported;
  } cases[] = {
      {servicehub::kFindReplaceServiceGuid, 0, true},  {servicehub::kFindReplaceServiceGuid, 1, true},
      {servicehub::kFindReplaceServiceGuid, 2, false}, {servicehub::kSpellCheckServiceGuid, 0, true},
      {servicehub::kPrintServiceGuid, 0, true},        {servicehub::kTaskPaneServiceGuid, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(view->SupportsService(c.service, c.mode), c.supported) << c.mode;
}

TEST_F(VsmSearchPrintTest, OneSelectedShapeKeepsTheWholeMapAndTwoSearchTheSelection) {
  TFlowShape* a = AddShape(view, ntVsmProcess, "Stamping");
  TFlowShape* b = AddShape(view, ntVsmProcess, "Welding", 4320);
  const FINDREPLACEINFO whole{1, 0, 1, 0};
  struct Case {
    std::initializer_list<TFlowItem*> selection;
    int scope;
  } cases[] = {{{a}, fsDirection}, {{a, b}, fsSelection}};
  for (const Case& c : cases) {
    Select(view, c.selection);
    char16_t selection[kFindSelectionMax + 1] = {};
    // Starts as fsDirection in both rounds, so the second case shows that BeginFind itself changes
    // it to fsSelection. In the first round "Welding" lies outside the one selected shape and must
    // still be found.
    int scope = fsDirection;
    void* context = nullptr;
    view->BeginFind(selection, &scope, &context);
    EXPECT_EQ(scope, c.scope);
    EXPECT_TRUE(view->FindNext(u"Welding", &whole, context));
    EXPECT_EQ(platform::ToUtf8(view->fcFlow->Editor().SelText()), "Welding");
    // FindNext leaves the match selected in the shape's text editor. The edit is closed before the
    // search ends, so the next round can set its selection on a diagram that is not being edited.
    view->fcFlow->EndEdit();
    view->EndFind(context);
  }
}

TEST_F(VsmSearchPrintTest, ReplaceTakesAMatchDifferingInCaseAndReachesTheActivity) {
  TFlowShape* shape = AddShape(view, ntVsmProcess, "Drill the drill hole");
  // Taken after the shape is added, so the count below covers the replacements alone.
  const int before = UndoDepth(view);
  char16_t selection[kFindSelectionMax + 1] = {};
  int scope = fsDirection;
  void* context = nullptr;
  view->BeginFind(selection, &scope, &context);
  const FINDREPLACEINFO whole{1, 0, 1, 0};
  EXPECT_TRUE(view->ReplaceNext(u"drill", u"bore", &whole, false, context));  // only finds
  // Replaces the "Drill" found by the call above and moves on to the second "drill", hence true.
  // The next call replaces that one and finds no further match: it returns false although it did
  // change the text.
  EXPECT_TRUE(view->ReplaceNext(u"DRILL", u"bore", &whole, false, context));
  EXPECT_FALSE(view->ReplaceNext(u"DRILL", u"bore", &whole, false, context));
  view->EndFind(context);
  EXPECT_EQ(Text(shape), "bore the bore hole");
  // The shape's text and the activity's name are held apart, so a replacement has to reach both.
  EXPECT_EQ(std::u16string(ActivityOf(shape)->GetName()), u"bore the bore hole");
  EXPECT_EQ(UndoDepth(view), before + 2);
}

TEST_F(VsmSearchPrintTest, SpellingReplaceAllIsOneUndoStep) {
  TFlowShape* first = AddShape(view, ntVsmProcess, "Teh press");
  TFlowShape* second = AddShape(view, ntVsmProcess, "teh oven, Teh line", 4320);
  const int before = UndoDepth(view);
  void* context = nullptr;
  view->BeginSpellCheck(&context);
  char16_t word[kSpellWordMax + 1] = {};
  ASSERT_TRUE(view->GetNextWord(word, context));
  EXPECT_EQ(std::u16string(word), u"Teh");
  // ReplaceWord is not told the old word. It works on the one GetNextWord reported last, here
  // "Teh", so GetNextWord has to come first.
  view->ReplaceWord(u"The", /*all=*/true, context);
  view->EndSpellCheck(context);
  EXPECT_EQ(Text(first), "The press");
  EXPECT_EQ(Text(second), "teh oven, The line") << "whole word and case sensitive";
  // Two shapes change, yet a single undo must take both back.
  EXPECT_EQ(UndoDepth(view), before + 1);
}

TEST_F(VsmSearchPrintTest, TheDialogCountsTheWholeMapAndTheJobTheChosenSelection) {
  TFlowShape* a = AddShape(view, ntVsmProcess, "A");
  // Placed far to the right so that the map needs more than one page.
  TFlowShape* far = AddShape(view, ntVsmProcess, "B", 200000, 1440);
  PRINTJOBINFO job{};
  view->GetPrintSettings(&job);
  EXPECT_EQ(job.dwFlags, 1u);
  const int all = job.nToPage;
  EXPECT_GT(all, 1);
  Select(view, {a, far});
  view->GetPrintSettings(&job);
  EXPECT_EQ(job.dwFlags, 3u);
  EXPECT_EQ(job.nRange, 1);
  // Selecting shapes adds a flag to the job but leaves the page count at that of the whole map.
  EXPECT_EQ(job.nToPage, all);
  // GetPrintSettings reports the selection in the job and leaves the diagram's own settings alone.
  // GetPageCount is what carries the job's choice over to them.
  EXPECT_FALSE(view->fcFlow->PrintSettings().Selection);
  PRINTPAGEINFO pages{};
  view->GetPageCount(&pages, &job);
  EXPECT_TRUE(view->fcFlow->PrintSettings().Selection);
  // A reference, not a copy: the check after the rename reads what the second GetPageCount put
  // into the same vector.
  const std::vector<std::u16string>& fields = view->fcFlow->PrintSettings().Fields;
  EXPECT_NE(std::find(fields.begin(), fields.end(), u"tool=Unnamed"), fields.end());
  map.SetName(u"Line 4");
  // The fields are filled again at each page count, so a new map name shows without a new job.
  view->GetPageCount(&pages, &job);
  EXPECT_NE(std::find(fields.begin(), fields.end(), u"tool=Line 4"), fields.end());
}

}  // namespace
