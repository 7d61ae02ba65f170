// The brainstorm view behind the find and replace, spelling and print services.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/document/CustomHelp.h"
#include "core/document/PageSetup.h"
#include "core/model/RuntimeManager.h"
#include "lv/brainstormview/BrainTaskPane.h"
#include "lv/brainstormview/BrainstormPictures.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowSettings.h"
#include "lv/services/PageProducer.h"
#include "lv/tests/brainstormview/BrainstormOutputFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "lv/viewbase/EventSinks.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "lv/viewbase/TaskPaneService.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/webctl/HtmlPictures.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace {

// Adds one more idea below "Too few drivers" to the output fixture's map and calls the view as the
// find, spelling and print services do. Selected and Markers take snapshots of the diagram, which
// the print tests compare before and after a call that may only borrow it.
class BrainstormSearchPrintTest : public BrainstormOutputTest {
 protected:
  void SetUp() override {
    BrainstormOutputTest::SetUp();
    view = MakeMap();
    sick = Idea(u"Drivers off sick", drivers);
    view->AddIdeaNode(NodeOf(view, drivers), sick, EPlace::kAfter, nullptr);
    view->LayoutDiagram();
    // Tests that count or compare selected nodes start from none.
    view->Flow()->Selection().Clear();
  }
  // Counts the steps by undoing to the start and redoing to the end, so the diagram ends where it
  // was. That holds only while no undone step is waiting: the second loop would redo that one too.
  int UndoDepth() {
    int steps = 0;
    while (view->UndoManager().Undo()) ++steps;
    while (view->UndoManager().Redo()) {
    }
    return steps;
  }
  std::string EditorSelection() { return platform::ToUtf8(view->Flow()->Editor().SelText()); }
  // Every connector's begin marker, in item order.
  std::vector<int> Markers() {
    std::vector<int> markers;
    TFlowItems& items = view->Flow()->Items();
    for (int i = 0; i < items.GetCount(); ++i)
      if (auto* link = dynamic_cast<TFlowLink*>(items.GetItem(i))) markers.push_back(link->BeginArrow().Type());
    return markers;
  }
  // Keeps the order of the selection, so comparing two results checks the same items in the same
  // order.
  std::vector<TFlowItem*> Selected() {
    std::vector<TFlowItem*> items;
    for (int i = 0; i < view->Flow()->Selection().GetCount(); ++i)
      items.push_back(view->Flow()->Selection().GetItem(i));
    return items;
  }
  // Two pages across, one down: the diagram prints on two pages.
  void TwoPagesWide() {
    CPageSetup* setup = brainstorm.GetPageSetup();
    setup->SetScaling(CPageSetup::scFit);
    setup->SetFitWide(2);
    setup->SetFitTall(1);
    // The tool's name in the header is what the PDF test searches for on the comments page.
    setup->SetHeader(u"&[l]&[tool]&[c]&[r]");
    setup->SetTopMargin(1440);
    // Half the top margin, which leaves the other 720 for the header's text above the page's
    // content.
    setup->SetHeaderMargin(720);
  }
  TBrainstormView* view = nullptr;
  CIdea* sick = nullptr;
  const FINDREPLACEINFO whole{1, 0, 1, 0};
};

TEST_F(BrainstormSearchPrintTest, TheViewAnswersFindInTwoModesSpellingAndPrinting) {
  struct Case {
    GUID service;
    int mode;
    bool supported;
  } cases[] = {
      {servicehub::kFindReplaceServiceGuid, 0, true},  {servicehub::kFindReplaceServiceGuid, 1, true},
      {servicehub::kFindReplaceServiceGuid, 2, false}, {servicehub::kSpellCheckServiceGuid, 0, true},
      {servicehub::kPrintServiceGuid, 0, true},        {servicehub::kTaskPaneServiceGuid, 0, false},
  };
  // The two refusals differ: mode 2 is unknown to a service the view does support, while the task
  // pane service is not supported in the first place.
  for (const Case& c : cases) EXPECT_EQ(view->SupportsService(c.service, c.mode), c.supported) << c.mode;
}

// "Drivers off sick" sits below "Too few drivers" below the collapsed "People": the find
// opens "People", shows "Too few drivers" collapsed and selects the word in its editor.
TEST_F(BrainstormSearchPrintTest, AFindInACollapsedBranchRevealsTheNodeCollapsed) {
  // Collapsed before its parent, so that opening "People" later shows a node which is itself still
  // closed.
  view->CollapseNode(NodeOf(view, drivers));
  view->CollapseNode(NodeOf(view, people));
  // Without a hidden node at the start, the checks for a revealed one would prove nothing.
  ASSERT_FALSE(NodeOf(view, drivers)->GetVisible());
  char16_t selection[kFindSelectionMax + 1] = {};
  int scope = fsDirection;
  void* context = nullptr;
  // The context filled in here goes to each later call of the search and ends with EndFind.
  view->BeginFind(selection, &scope, &context);
  ASSERT_TRUE(view->FindNext(u"few", &whole, context));
  EXPECT_TRUE(NodeOf(view, people)->IsExpanded());
  EXPECT_TRUE(NodeOf(view, staff)->GetVisible());
  EXPECT_TRUE(NodeOf(view, drivers)->GetVisible());
  // Only the branches above a match need opening; the matching node keeps its own state, and so
  // its child stays hidden.
  EXPECT_FALSE(NodeOf(view, drivers)->IsExpanded());
  EXPECT_FALSE(NodeOf(view, sick)->GetVisible());
  EXPECT_EQ(EditorSelection(), "few");
  // The match is selected in an open editor, which is closed before the search ends.
  view->Flow()->EndEdit();
  view->EndFind(context);
  EXPECT_TRUE(view->ItemChangedEventsOn());
}

// The first call finds, the second replaces a match that differs only in case; each
// replace is one step back, and the idea has the new caption.
TEST_F(BrainstormSearchPrintTest, ReplaceTakesAMatchDifferingInCaseAndReachesTheIdea) {
  char16_t selection[kFindSelectionMax + 1] = {};
  int scope = fsDirection;
  void* context = nullptr;
  view->BeginFind(selection, &scope, &context);
  EXPECT_TRUE(view->ReplaceNext(u"checklist", u"list", &whole, false, context));
  // Does the replacing, "No checklist" to "No list", although the search text is in capitals. The
  // result is false even though a replacement was made.
  EXPECT_FALSE(view->ReplaceNext(u"CHECKLIST", u"list", &whole, false, context));
  view->EndFind(context);
  EXPECT_EQ(std::u16string(checklist->GetCaption()), u"No list");
  EXPECT_FALSE(view->UndoManager().IsSuspended());
  EXPECT_TRUE(view->ItemChangedEventsOn());
  view->OnEditUndo();
  // Reads the captions from the brainstorm's list, so the check does not depend on the undo
  // keeping the same idea object.
  std::vector<std::u16string> captions;
  for (int i = 0; i < brainstorm.GetIdeas()->GetCount(); ++i)
    captions.push_back(brainstorm.GetIdeas()->GetAt(i)->GetCaption());
  EXPECT_NE(std::find(captions.begin(), captions.end(), u"No checklist"), captions.end()) << "one undo brings it back";
}

// Replace All in the spelling check is one step, and recording goes on afterwards.
TEST_F(BrainstormSearchPrintTest, SpellingReplaceAllIsOneUndoStepAndRecordingGoesOn) {
  // The two captions hold "Teh" twice and "teh" once: the first two must change and the third must
  // stay.
  CIdea* first = Idea(u"Teh drivers", methods);
  CIdea* second = Idea(u"Teh staff, teh rota", methods);
  for (CIdea* idea : {first, second}) view->AddIdeaNode(NodeOf(view, methods), idea, EPlace::kAfter, nullptr);
  // Counted after the ideas are on the diagram, so the difference at the end is the spelling
  // check's alone.
  const int before = UndoDepth();
  void* context = nullptr;
  view->BeginSpellCheck(&context);
  char16_t word[kSpellWordMax + 1] = {};
  // Skips the words of the other captions. The loop also stops when the words run out, and the
  // assertion after it catches that case.
  for (bool more = view->GetNextWord(word, context); more && std::u16string(word) != u"Teh";)
    more = view->GetNextWord(word, context);
  ASSERT_EQ(std::u16string(word), u"Teh");
  view->ReplaceWord(u"The", /*all=*/true, context);
  view->EndSpellCheck(context);
  EXPECT_EQ(std::u16string(first->GetCaption()), u"The drivers");
  EXPECT_EQ(std::u16string(second->GetCaption()), u"The staff, teh rota") << "whole word and case sensitive";
  // Two ideas have changed, but the depth grows by one.
  EXPECT_EQ(UndoDepth(), before + 1);
  EXPECT_FALSE(view->UndoManager().IsSuspended());
}

TEST_F(BrainstormSearchPrintTest, TheDialogOffersCommentsOnlyWhenAnIdeaHasSome) {
  // One selected node adds the selection flag but leaves the range at all; with two, the dialog
  // starts on the selection. The comments flag depends on the ideas alone, not on what is
  // selected.
  struct Case {
    bool comments;
    int selected;
    std::uint32_t flags;
    int range;
  } cases[] = {
      {true, 0, pjfBase | pjfCommentPage, prAll},
      {true, 1, pjfBase | pjfSelection | pjfCommentPage, prAll},
      {false, 2, pjfBase | pjfSelection, EPrintRange::prSelection},
  };
  for (const Case& c : cases) {
    // Removes the comments for good, so this case has to come last.
    if (!c.comments)
      for (CIdea* idea : {people, drivers, checklist}) idea->SetComments(u"");
    view->Flow()->Selection().Clear();
    if (c.selected > 0) view->Flow()->Selection().Add(NodeOf(view, drivers));
    if (c.selected > 1) view->Flow()->Selection().Add(NodeOf(view, checklist));
    const std::vector<TFlowItem*> selectedBefore = Selected();
    const std::vector<int> markersBefore = Markers();
    PRINTJOBINFO job = MakePrintJobInfo(EPrintJobCreator::kPrintService, u"Brainstorm", 0);
    view->GetPrintSettings(&job);
    EXPECT_EQ(job.dwFlags, c.flags) << c.selected;
    EXPECT_EQ(job.nRange, c.range);
    // The page count is already worked out when the dialog asks for its settings.
    EXPECT_GE(job.nToPage, 1);
    EXPECT_EQ(Selected(), selectedBefore) << "the dialog's preparation keeps the selection";
    EXPECT_EQ(Markers(), markersBefore);
    // Asking for the settings must not leave the diagram set to print its selection only.
    EXPECT_FALSE(view->Flow()->PrintSettings().Selection);
  }
}

// Two diagram pages and one comments page: page 3 is the first comments page, and a PDF
// of the run holds three pages with the header on the last.
TEST_F(BrainstormSearchPrintTest, TheCommentsPagesFollowTheDiagramPages) {
  // Fitting to two pages wide and one tall gives the two diagram pages expected below.
  TwoPagesWide();
  brainstorm.SetName(u"Deliveries");
  vcltest::FakePrintSystem printers;
  vcltest::FakePrinterSpec office;
  office.name = u"Office";
  const std::string pdf = lvtest::FreshPath("brainstorm-print.pdf");
  // The fake printer writes its run to this file, which the PDF tools read afterwards.
  office.pdfPath = pdf;
  printers.Add(office);
  vcl::SetPrintSystem(&printers);
  PRINTJOBINFO job = MakePrintJobInfo(EPrintJobCreator::kPrintService, u"Brainstorm", 0);
  job.bCommentPage = 1;
  // The page size goes in and the page count comes back in the first field, which starts at 0.
  PRINTPAGEINFO query{0, 12240, 15840};
  view->BeginPrint();
  // Lays out the diagram and, as the job asks for them, the comments pages; PrintPage relies on
  // that count, here 2 + 1 = 3.
  view->GetPageCount(&query, &job);
  ASSERT_EQ(view->DiagramPageCount(), 2);
  ASSERT_NE(view->CommentsPages(), nullptr);
  EXPECT_EQ(view->CommentsPages()->GetPageCount(), 1);
  ASSERT_EQ(query.nPages, 3);
  vcl::TPrinter& printer = vcl::Printer();
  printer.BeginDoc();
  for (int page = 1; page <= query.nPages; ++page) {
    // BeginDoc has already opened the first page, so a new one is needed only from the second on.
    if (page > 1) printer.NewPage();
    // Pages run through both parts in one numbering: 1 and 2 are the diagram, 3 is the first
    // comments page.
    view->PrintPage(&printer.Canvas(), page);
  }
  printer.EndDoc();
  view->EndPrint();
  // The fake print system is a local of this test, so the shared one is put back while the local
  // still exists.
  vcl::SetPrintSystem(&vcltest::TestPrintSystem());
  const std::string info = lvtest::RunTool("pdfinfo " + lvtest::ShellQuoted(pdf));
  const std::size_t at = info.find("Pages:");
  ASSERT_NE(at, std::string::npos) << info;
  // Skips the 6 characters of "Pages:"; stoi passes over the blanks before the number.
  EXPECT_EQ(std::stoi(info.substr(at + 6)), 3) << info;
  const std::string last = lvtest::RunTool("pdftotext -f 3 -l 3 " + lvtest::ShellQuoted(pdf) + " -");
  EXPECT_NE(last.find("Deliveries"), std::string::npos)
      << last << "|" << lvtest::RunTool("pdftotext " + lvtest::ShellQuoted(pdf) + " -");
}

// A job of the selection with comments: the branch of "Methods" is opened and printed
// alone, its comments only on the comments page; EndPrint puts the diagram back.
TEST_F(BrainstormSearchPrintTest, PrintingTheSelectionTakesItsBranchesAndPutsTheDiagramBack) {
  // Hides "No checklist", so the job has a closed branch to open and EndPrint has one to close
  // again.
  view->CollapseNode(NodeOf(view, methods));
  view->Flow()->Selection().Add(NodeOf(view, methods));
  view->Flow()->Selection().Add(NodeOf(view, people));
  const std::vector<TFlowItem*> selectedBefore = Selected();
  const std::vector<int> markersBefore = Markers();
  // Building and collapsing the map may have marked the project as changed; cleared here, the flag
  // checked at the end tells of the printout alone.
  CRuntimeManager::Instance().SetDirty(false);
  PRINTJOBINFO job = MakePrintJobInfo(EPrintJobCreator::kPrintService, u"Brainstorm", 0);
  job.nRange = EPrintRange::prSelection;
  job.bCommentPage = 1;
  PRINTPAGEINFO query{0, 12240, 15840};
  // Prepares the diagram for the job as well as counting: the selection setting goes on and the
  // selection grows.
  view->GetPageCount(&query, &job);
  EXPECT_TRUE(view->Flow()->PrintSettings().Selection);
  // Was not selected itself; it comes in as part of the branch of "People".
  EXPECT_TRUE(view->Flow()->Selection().Contains(NodeOf(view, drivers)));
  EXPECT_EQ(query.nPages, view->DiagramPageCount() + view->CommentsPages()->GetPageCount());
  // From here the selection, its order and the connectors' markers must equal the snapshots taken
  // before the job.
  view->EndPrint();
  EXPECT_EQ(Selected(), selectedBefore);
  EXPECT_EQ(Markers(), markersBefore);
  EXPECT_FALSE(NodeOf(view, methods)->IsExpanded());
  EXPECT_FALSE(NodeOf(view, checklist)->GetVisible());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty()) << "a printout changes nothing of the project";
}

}  // namespace

namespace {

// The rows of the picture that hold anything darker than light grey.
int InkedRows(const gfx::Bitmap& picture) {
  int rows = 0;
  // Looks at the low byte of each pixel, one colour channel, which is enough for dark text on a
  // light page.
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if ((picture.GetPixel(x, y).GetValue() & 0xFF) < 0xA0) {
        // One dark pixel settles the row, and the break keeps it from being counted again.
        ++rows;
        break;
      }
  return rows;
}

// A comment's text is a span of the shared ".text" rule, whose "overflow" the page
// renderer must not turn into a clip of the whole line.
TEST(BrainstormCommentsPage, ThePrintedPageShowsTheCommentsTextBelowItsLabel) {
  // Both pages carry this label and differ only in the comment's text, so additional inked rows
  // can come only from that text.
  const std::u16string label = u"<BR><SPAN class=\"commentlabel\">People</SPAN><BR>";
  const std::unique_ptr<vcl::TBitmap> alone = vcl::HtmlToBitmap(CommentsPageMarkup(label), 640);
  const std::unique_ptr<vcl::TBitmap> commented =
      vcl::HtmlToBitmap(CommentsPageMarkup(label + u"<SPAN class=\"text\">Shifts</SPAN><BR>"), 640);
  ASSERT_TRUE(alone && commented);
  // Asks for more than 4 additional rows: with 10 for the label alone, the commented page needs at
  // least 15. A clipped text would leave the counts about equal.
  EXPECT_GT(InkedRows(commented->Image()), InkedRows(alone->Image()) + 4);
}

}  // namespace

namespace {

// The coach pane comes with enabled coach content of the pane kind while the view is
// active, and goes again (handing the host back to the tasks pane) when the content does.
TEST_F(BrainstormOutputTest, TheCoachPaneFollowsTheDocumentsCoachContent) {
  // Registered before the view is made, so the view finds this host from the start.
  auto* host = new CServiceObject<panetest::FakeTaskPanes>();
  GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, host);
  TBrainstormView* view = MakeMap();
  CCustomHelp* coach = brainstorm.GetCustomHelp();
  ASSERT_NE(coach, nullptr);
  // Forgets what making the view recorded; the entries checked below then come from the coach
  // content.
  host->added.clear();
  host->shown.clear();
  coach->SetTitle(u"Fishbone coach");
  coach->SetLocation(u"https://example.org/coach.htm");
  ASSERT_NE(view->CoachPane(), nullptr);
  ASSERT_FALSE(host->added.empty());
  EXPECT_EQ(host->added.back(), std::make_pair(static_cast<ITaskPane*>(view->CoachPane()), false));
  EXPECT_EQ(view->CoachPane()->CustomHelp(), coach);
  // The coach pane is added to the host but not brought to the front: the tasks pane is still the
  // one showing.
  EXPECT_EQ(host->showing.back(), static_cast<ITaskPane*>(view->TasksPane()));
  EXPECT_EQ(host->shown.back(), spReload);
  // Plays a user who has the coach pane open, the case in which its removal must hand the host
  // back.
  host->active = view->CoachPane();
  // Content in a separate window is no longer of the pane kind, so the pane has to go although the
  // content is still there.
  coach->SetSeparateWindow(true);
  ASSERT_FALSE(host->removed.empty());
  EXPECT_EQ(host->removed.back(), static_cast<ITaskPane*>(view->CoachPane()));
  // Only the last two calls count here, since the earlier entries belong to the pane's arrival.
  const std::vector<int> tail(host->shown.end() - 2, host->shown.end());
  EXPECT_EQ(tail, (std::vector<int>{spShow, spReload})) << "the tasks pane shown, then its caption";
  // The view goes while the host is still registered, so a call it makes while closing still finds
  // the service.
  delete view;
  GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
}

}  // namespace
