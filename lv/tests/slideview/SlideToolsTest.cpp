// Tools on slides: the kinds of project tree nodes a slide takes and their pages, the
// bounded waits of a tool insertion, Insert > Tool through the tool dialog with its titles
// and one undo step, a view that never ends or cannot draw, the category hint, and tools
// dragged from the project tree. The tools' views are stand-ins that draw a picture per
// page; the slides are read as they are stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lv/dialogs/ToolHyperlinkDialog.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/slideview/SlideTools.h"
#include "lv/tests/slideview/SlideToolsFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"

namespace {

using namespace slidetools_test;

// The tool dialog's next showing chooses the node at the path (captions joined by "/").
void ChooseInToolDialog(const std::u16string& path) {
  // The handler is only registered here and runs when the dialog is shown, so a test must call
  // this before the command that opens it. The path is captured by value, because the string built
  // for the call is gone by the time the handler runs.
  ExpectModal(u"TToolHyperlinkDialog", [path](TCustomForm& form) {
    auto& dialog = static_cast<TToolHyperlinkDialog&>(form);
    TTreeNode* node = nullptr;
    for (std::size_t start = 0; start <= path.size();) {
      // `find` answers npos after the last slash, and `min` turns that into the path's length.
      // "Management/Team Members" has 23 characters: the first pass takes 0 to 10, the second 11
      // to 23, and then `start` is 24 and the loop ends.
      const std::size_t end = std::min(path.find(u'/', start), path.size());
      // The first caption is looked for among the top-level nodes, and each later one among the
      // children of the node found before it. The inner loop compares siblings only, so a caption
      // on another level does not match.
      node = node ? node->GetFirstChild() : dialog.tvTools->Items().GetFirstNode();
      while (node && node->Text() != path.substr(start, end - start)) node = node->GetNextSibling();
      // A null node has to stop the walk, because the next pass would take it as "not started" and
      // search from the top again. The assertion leaves only this handler, so the dialog is then
      // not answered with OK.
      ASSERT_NE(node, nullptr) << platform::ToUtf8(path);
      start = end + 1;
    }
    dialog.tvTools->Select(node);
    dialog.OnOkClick(nullptr);
  });
}

// ---- The kinds, their pages and the bounded wait -----------------------------------------

TEST(SlideToolKinds, WhichNodesASlideTakesAndFromWhichPage) {
  using namespace slideview;
  // The view class matters for `ntTool` only: the same kind is accepted with a flow view and
  // refused with a slide view or a related document. The other kinds are decided with GUID_NULL as
  // their class.
  struct Case {
    int kind;
    GUID viewClass;
    bool insertable;
  } kinds[] = {
      {ENodeType::ntProject, GUID_NULL, true},
      {ENodeType::ntTeam, GUID_NULL, true},
      {ENodeType::ntTasks, GUID_NULL, true},
      {ENodeType::ntProjectToday, GUID_NULL, true},
      {ENodeType::ntProcessMapData, GUID_NULL, true},
      {ENodeType::ntYMetrics, GUID_NULL, true},
      {ENodeType::ntFinancial, GUID_NULL, true},
      {ENodeType::ntCustomData, GUID_NULL, true},
      {ENodeType::ntCustomGrid, GUID_NULL, true},
      {ENodeType::ntTool, CLSID_TFlowView, true},
      {ENodeType::ntTool, CLSID_TSlideView, false},
      {ENodeType::ntTool, CLSID_RelatedDocument, false},
      {ENodeType::ntPhase, GUID_NULL, false},
      {ENodeType::ntRoadmap, GUID_NULL, false},
      {ENodeType::ntRelatedDocuments, GUID_NULL, false},
      {ENodeType::ntCustomCategories, GUID_NULL, false},
      {ENodeType::ntNone, GUID_NULL, false},
  };
  for (const Case& c : kinds) EXPECT_EQ(IsInsertableTool(c.kind, c.viewClass), c.insertable) << c.kind;

  // A hint counts only together with its kind. "Financial Data" starts at page 3 for the project
  // but at page 1 for a custom grid, and a hint the kind does not know falls back to page 1.
  // `ntFinancial` needs no hint to start at page 3, since it opens in the project's view.
  struct Page {
    int kind;
    const char16_t* hint;
    int first;
  } pages[] = {
      {ENodeType::ntProcessMapData, u"", 1},
      {ENodeType::ntProcessMapData, u"Lean Data", 4},
      {ENodeType::ntProcessMapData, u"Y Variables", 2},
      {ENodeType::ntProcessMapData, u"Unknown", 1},
      {ENodeType::ntProject, u"Financial Data", 3},
      {ENodeType::ntProject, u"Capability Metrics", 4},
      {ENodeType::ntProject, u"X Variables", 1},
      {ENodeType::ntFinancial, u"", 3},
      {ENodeType::ntTeam, u"Lean Data", 1},
      {ENodeType::ntCustomGrid, u"Financial Data", 1},
  };
  for (const Page& p : pages) EXPECT_EQ(FirstToolPage(p.kind, p.hint), p.first) << p.kind;
  // Page numbers start at 1. A number past the last page, such as 5 of the process data's four,
  // has an empty name, and so does the page of a tool without named pages.
  EXPECT_EQ(ToolPageName(ENodeType::ntProject, 2), u"Project Summary Data");
  EXPECT_EQ(ToolPageName(ENodeType::ntProcessMapData, 3), u"Process Data");
  EXPECT_EQ(ToolPageName(ENodeType::ntProcessMapData, 5), u"");
  EXPECT_EQ(ToolPageName(ENodeType::ntTeam, 1), u"");
  EXPECT_EQ(ToolViewClass(ENodeType::ntFinancial), CLSID_TProjectView);
  EXPECT_EQ(ToolViewClass(ENodeType::ntTool), GUID_NULL);
}

TEST(SlideToolKinds, TheWaitForAPageEndsWhenItHasLoadedOrAfterItsTime) {
  struct Case {
    int loadedAfterAsks;  // -1: never
    bool answer;
  } cases[] = {{0, true}, {3, true}, {-1, false}};
  for (const Case& c : cases) {
    // The counter goes up after the comparison, so with 3 the first three asks (0, 1, 2) answer
    // false and the fourth answers true. With -1 the left side is false at once and the page never
    // counts as loaded.
    int asks = 0;
    const std::uint64_t start = vcltest::Clock().Now();
    const bool loaded = slideview::WaitForPage([&] { return c.loadedAfterAsks >= 0 && asks++ >= c.loadedAfterAsks; },
                                               slideview::kPageLoadWaitMs);
    EXPECT_EQ(loaded, c.answer) << c.loadedAfterAsks;
    const std::uint64_t waited = vcltest::Clock().Now() - start;
    // A page that loads must end the wait early, in under 100 ms, while one that never loads must
    // use up the whole limit. The check after this one also allows at most 100 ms beyond the
    // limit, so a wait that overruns fails as well.
    if (c.answer)
      EXPECT_LT(waited, 100u);
    else
      EXPECT_GE(waited, slideview::kPageLoadWaitMs);
    EXPECT_LT(waited, slideview::kPageLoadWaitMs + 100);
  }
}

// ---- Tools ---------------------------------------------------------------------------------

TEST_F(SlideToolsTest, InsertToolMakesOneSlidePerChosenPageTitledByTheTool) {
  // A node with several pages gives a slide for each of them, and a node below it gives just its
  // own page. The title is the tool's name, followed by the page's name where it has one.
  struct Case {
    const char16_t* node;
    std::vector<std::u16string> titles;  // of the new slides
    std::vector<int> pages;              // the pages the tool's view was asked for
  } cases[] = {
      {u"Management/Process Map Data",
       {u"Process Map Data - X Variables", u"Process Map Data - Y Variables", u"Process Map Data - Process Data",
        u"Process Map Data - Lean Data"},
       {1, 2, 3, 4}},
      {u"Management/Process Map Data/Lean Data", {u"Process Map Data - Lean Data"}, {4}},
      {u"Management/Financial Data", {u"Financial Data"}, {3}},
      {u"Faster Invoicing/Project Summary Data", {u"Faster Invoicing - Project Summary Data"}, {2}},
      {u"Management/Team Members", {u"Team Members"}, {1}},
  };
  // The layout's "add title" text marks the first slide's drawing. Further down it shows that the
  // insertion neither replaced that drawing nor put a picture into it.
  const std::string first = Layout("Title.xml");
  TSlideView* view = Open(first.c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.node));
    // The three views serve all cases, so their page lists and the list of shown documents are
    // emptied first. Otherwise pages asked for in an earlier case would be counted again.
    for (TPagedToolView* tool : {processView, teamView, projectView}) tool->asked.clear();
    views.shown.clear();
    const std::vector<std::u16string> before = Titles();
    bool checkedWhileRendering = false;
    // The state is sampled while a page is being drawn, the only time the insertion is running.
    // Each page overwrites the flag, so the last one decides. The callback refers to a variable of
    // this pass and is therefore set again in each pass.
    for (TPagedToolView* tool : {processView, teamView, projectView})
      tool->onRender = [&] { checkedWhileRendering = view->ToolInsertRunning() && view->miSlideInsertTool->Checked(); };
    ChooseInToolDialog(c.node);
    CEventHandler::Instance().Execute(cmd::kSlideInsertTool, main);
    EXPECT_TRUE(checkedWhileRendering);
    EXPECT_FALSE(view->miSlideInsertTool->Checked());
    std::vector<std::u16string> added = Titles();
    // Dropping one title is enough because every case ends by undoing its insertion, which leaves
    // only the slide added by `Open`.
    added.erase(added.begin(), added.begin() + 1);  // the first slide stays first
    EXPECT_EQ(added, c.titles);
    // The pages of all three views are joined, so a request to the wrong tool's view shows up as
    // an extra number. For "Financial Data" the project view has four pages, yet the list must be
    // just 3.
    std::vector<int> asked;
    for (TPagedToolView* tool : {processView, teamView, projectView})
      asked.insert(asked.end(), tool->asked.begin(), tool->asked.end());
    EXPECT_EQ(asked, c.pages);
    EXPECT_EQ(view->ActiveSlide()->GetTitle(), c.titles.back()) << "the last new slide is shown";
    EXPECT_EQ(std::string(deck->GetSlides()->GetAt(0)->GetXml()->GetUTF8()).find("Image>"), std::string::npos)
        << "the slide that was shown keeps its own drawing";
    EXPECT_NE(std::string(deck->GetSlides()->GetAt(0)->GetXml()->GetUTF8()).find("add title"), std::string::npos);
    // The tool's window, then the presentation again.
    ASSERT_EQ(views.shown.size(), 2u);
    EXPECT_NE(views.shown[0].document, deck);
    EXPECT_EQ(views.shown[1].document, deck);
    EXPECT_EQ(views.shown[1].viewClass, GUID_NULL);
    // Each new slide holds its picture at the top left, sized to it.
    const TPoint size = Fitted(320, 220);
    // 320 by 220 is the size the test views draw by default. The expected size is computed from
    // the screen's DPI, so the stored numbers can differ from one screen to another.
    const std::string placed =
        "Left=\"0\" Top=\"0\" Width=\"" + std::to_string(size.X) + "\" Height=\"" + std::to_string(size.Y) + "\"";
    EXPECT_NE(std::string(view->ActiveSlide()->GetXml()->GetUTF8()).find(placed), std::string::npos);
    // One undo takes all of them away.
    view->OnEditUndoClick(nullptr);
    EXPECT_EQ(Titles(), before);
    view->OnEditRedoClick(nullptr);
    // Redo must bring back all the slides at once, as undo removed them. The undo that follows
    // returns the deck to its single slide for the next case.
    EXPECT_EQ(Titles().size(), before.size() + c.titles.size());
    view->OnEditUndoClick(nullptr);
  }
  // The list is emptied at the start of a case and not at its end, so it still holds the two
  // entries of the last one, the team list.
  EXPECT_EQ(views.shown[0].viewClass, GUID_NULL) << "the team list opens in its document's default view";
  EXPECT_EQ(views.shown[0].hint, u"");
  EXPECT_EQ(PendingScripts(), 0);
}

// A view that never says it drew its last page, or does not move on, cannot hang the
// program; a page that cannot be drawn is reported and makes no slide.
TEST_F(SlideToolsTest, ToolRenderingIsBoundedAndAFailedPageIsReported) {
  TSlideView* view = Open();
  CNodeData record;
  record.m_nType = ENodeType::ntTeam;
  record.m_guidView = CLSID_TTeamView;
  record.m_pDoc = project->GetTeamDoc();

  // With 0 pages the view moves the state on after each picture and never sets it to -1. Only the
  // limit `kMaxToolPages` ends the insertion, and the pictures drawn up to then stay as slides.
  teamView->pages = 0;  // endless
  EXPECT_EQ(view->InsertTool(record, true, nullptr), slideview::kMaxToolPages);
  EXPECT_EQ(teamView->asked.size(), static_cast<std::size_t>(slideview::kMaxToolPages));
  EXPECT_EQ(record.m_pView, teamView) << "the record keeps the view it opened";

  teamView->asked.clear();
  // The view draws page 1 but leaves the state at 1. The insertion takes a state that has not
  // moved as the end, keeps the one picture and does not ask again.
  teamView->stuck = true;
  EXPECT_EQ(view->InsertTool(record, true, nullptr), 1);
  EXPECT_EQ(teamView->asked, std::vector<int>{1});

  teamView->stuck = false;
  teamView->pages = 3;
  // The view moves the state on before it reports the failure, so page 3 is still asked for after
  // page 2 fails. Pages 1 and 3 make the two slides.
  teamView->failing = {2};
  std::u16string said;
  // The answer is prepared before the call, because the message box opens inside `InsertTool`.
  lvtest::AnswerMessageBox(mrOk, &said);
  EXPECT_EQ(view->InsertTool(record, true, nullptr), 2);
  // The name stands between the Unicode isolate marks U+2068 and U+2069, which do not show on
  // screen but are part of the text compared.
  EXPECT_EQ(said, u"'\u2068Team Members\u2069' image is not available");

  // Refused: a phase, a presentation, a record without a document; no view service.
  CNodeData phase;
  phase.m_nType = ENodeType::ntPhase;
  phase.m_pDoc = project;
  CNodeData slides;
  slides.m_nType = ENodeType::ntTool;
  slides.m_guidView = CLSID_TSlideView;
  slides.m_pDoc = deck;
  // The copy keeps the kind, the view class and the view already opened, so it is the missing
  // document alone that gets it refused.
  CNodeData empty = record;
  empty.m_pDoc = nullptr;
  const int count = static_cast<int>(Titles().size());
  for (CNodeData* refused : {&phase, &slides, &empty}) EXPECT_EQ(view->InsertTool(*refused, true, nullptr), 0);
  GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
  EXPECT_EQ(view->InsertTool(record, true, nullptr), 0);
  // The service is registered again before the test ends, because `TearDown` destroys the window
  // first and then unregisters the service itself.
  GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, &views);
  EXPECT_EQ(static_cast<int>(Titles().size()), count);
  EXPECT_EQ(PendingScripts(), 0);
}

TEST_F(SlideToolsTest, ACategoryHintBecomesTheCategorysType) {
  AddCategory(u"_risk", u"Risks");
  TSlideView* view = Open();
  CNodeData record;
  record.m_nType = ENodeType::ntCustomGrid;
  record.m_strName = u"Risks";
  // The record's name is replaced in place: the shown name "Risks" becomes the category's type
  // "_risk". An unknown name, or a record of another kind, comes back as it was.
  view->ResolveCategoryHint(record);
  EXPECT_EQ(record.m_strName, u"_risk");
  record.m_strName = u"Unknown";
  view->ResolveCategoryHint(record);
  EXPECT_EQ(record.m_strName, u"Unknown") << "no such category: the hint stays";
  record.m_nType = ENodeType::ntTeam;
  record.m_strName = u"Risks";
  view->ResolveCategoryHint(record);
  EXPECT_EQ(record.m_strName, u"Risks") << "only the custom categories";
}

// ---- Dragging tools from the project tree --------------------------------------------------

class SlideToolsDragTest : public SlideToolsTest {
 protected:
  // The base goes first, since it creates the window and the project the tree needs. Multiple
  // selection is switched on so that one drag can carry several tools.
  void SetUp() override {
    SlideToolsTest::SetUp();
    tree = New<TProjectManager>(main);
    tree->SetParent(main);
    tree->SetAlign(TAlign::alLeft);
    tree->SetWidth(240);
    tree->SetProject(project);
    tree->tvProject->SetMultiSelect(true);
  }
  // `GetNext` goes through the whole tree from top to bottom, children included, and the first
  // node with the caption wins. A missing caption fails the test and gives null.
  TTreeNode* NodeOf(const char16_t* caption) {
    for (TTreeNode* node = tree->tvProject->Items().GetFirstNode(); node; node = node->GetNext())
      if (node->Text() == caption) return node;
    ADD_FAILURE() << platform::ToUtf8(caption);
    return nullptr;
  }
  void SelectNodes(std::initializer_list<const char16_t*> captions) {
    tree->tvProject->ClearSelection();
    // `ssCtrl` adds a node to the selection instead of replacing it, so the nodes are selected in
    // the order the test lists them.
    for (const char16_t* caption : captions) tree->tvProject->Select(NodeOf(caption), ssCtrl);
  }
  bool Accepts(TSlideView* view, TObject* source) {
    // The flag starts as true, so a refusal shows only if the handler clears it itself.
    bool accept = true;
    view->OnSlideDragOver(Chart(view), source, 200, 200, dsDragMove, accept);
    return accept;
  }
  // The slide's chart, as the drag events name it.
  static TObject* Chart(TSlideView* view) { return &FindAny(*view, u"fcFlow"); }
  TProjectManager* tree = nullptr;
};

TEST_F(SlideToolsDragTest, DroppedToolsBecomeSlidesInTreeOrderAsOneUndoStep) {
  TSlideView* view = Open();
  // The tools are selected against the tree's order, so the order of the titles below can come
  // only from the tree.
  SelectNodes({u"Tasks", u"Team Members"});
  // The base sets up no view for the task document, so one is added before the drop asks for it.
  AddToolView(project->GetTaskDoc(), u"Tasks");
  ASSERT_TRUE(Accepts(view, tree->tvProject));
  view->OnSlideDragDrop(Chart(view), tree->tvProject, 200, 200);
  EXPECT_EQ(Titles(), (std::vector<std::u16string>{u"Agenda", u"Team Members", u"Tasks"}))
      << "in the tree's order, each after the one before";
  // The flag is raised and lowered once for the whole drop, not once for each tool.
  EXPECT_EQ(views.drops, (std::vector<bool>{true, false}));
  EXPECT_EQ(UndoDepth(view), 1);

  // "Process Map Data" gives all four pages, whatever the node's hint.
  SelectNodes({u"Process Map Data"});
  view->OnSlideDragDrop(Chart(view), tree->tvProject, 200, 200);
  // Three slides plus the four pages make seven. The whole drop is one more undo step, so a single
  // undo goes back to three.
  EXPECT_EQ(Titles().size(), 7u);
  EXPECT_EQ(Titles().back(), u"Process Map Data - Lean Data");
  EXPECT_EQ(UndoDepth(view), 2);
  view->OnEditUndoClick(nullptr);
  EXPECT_EQ(Titles().size(), 3u);
}

TEST_F(SlideToolsDragTest, APresentationAPhaseOrAnotherSourceIsRefused) {
  TSlideView* view = Open();
  SelectNodes({u"Review"});
  EXPECT_FALSE(Accepts(view, tree->tvProject)) << "a presentation";
  SelectNodes({u"Define"});
  EXPECT_FALSE(Accepts(view, tree->tvProject)) << "a phase";
  SelectNodes({u"Team Members"});
  EXPECT_TRUE(Accepts(view, tree->tvProject));
  EXPECT_FALSE(Accepts(view, main)) << "something dragged from elsewhere";
  view->miViewFullScreen->SetChecked(true);
  EXPECT_FALSE(Accepts(view, tree->tvProject)) << "the slide show takes nothing";
  view->miViewFullScreen->SetChecked(false);
  bool accept = true;
  view->OnSlideDragOver(main, tree->tvProject, 200, 200, dsDragMove, accept);
  EXPECT_FALSE(accept) << "only the slide takes the drop";
  // The drop handler is called directly, without a drag-over before it, so it has to check the
  // source itself. The deck keeps its one slide.
  view->OnSlideDragDrop(Chart(view), main, 200, 200);
  EXPECT_EQ(Titles().size(), 1u);
}

}  // namespace
