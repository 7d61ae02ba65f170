// The Brainstorm List pane on its own page in the headless browser, called back through
// window.external as the page does: listing, typed and edited rows, the context menus and
// their commands, copy and paste of rows, and a drag from the list onto the diagram.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "groundwork/EncodingUtil.h"
#include "groundwork/ResourceUtil.h"
#include "lv/brainstormview/BrainstormListTaskPane.h"
#include "lv/brainstormview/IdeaClipboard.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "lv/viewbase/TaskPaneService.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/vcl/Clipbrd.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

using namespace vcl;

namespace {

// Drives the list pane from both ends: through the page, by evaluating its script functions and
// window.external calls, and directly, by calling the pane's methods with row ids. Results are
// checked in the places that must agree: the rows on the page, the ideas in the document, the list
// of unassigned ids kept on the central question's node, and the clipboard. The page and the menus
// are also given to the command-line programs tidy and xmllint, which must be installed. Tests
// that use rows call Show() first, since the page fills its list while loading.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // The exit status is dropped: callers get whatever text the command wrote, or an empty string
    // if it could not be started.
    pclose(pipe);
  }
  return out;
}

}  // namespace

// Effect with the affinity People placed; Loose and Spare are unassigned.
class BrainstormListTaskPaneTest : public BrainstormViewTest {
 protected:
  void SetUp() override {
    BrainstormViewTest::SetUp();
    view = MakeBrainstormView();
    cq = Idea(u"Effect", nullptr, CIdea::itCentralQuestion);
    people = Idea(u"People", cq, CIdea::itAffinity);
    // Created without a parent, Loose and Spare stay outside the tree added below, which is what
    // puts them on the list.
    loose = Idea(u"Loose");
    spare = Idea(u"Spare");
    view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    view->LayoutDiagram();
    pane = view->ListPane();
  }
  // The page holds the pane as its external object: it goes before the view does.
  void TearDown() override {
    browser.reset();
    BrainstormViewTest::TearDown();
  }
  std::string Show() { return panetest::ShowPage(*browser, *pane, *pane); }
  std::string Eval(const std::u16string& expression) { return panetest::Eval(*browser, expression); }
  // The rows' captions and ids, as the page shows them.
  std::string Rows() {
    return Eval(
        u"(function () { var r = rows(), t = []; for (var i = 0; i < r.length; i++) t.push(r[i].innerText); "
        u"return t.join('|'); })()");
  }
  // Written without braces, the form in which the ids stand in the list of unassigned ideas, so
  // the two can be compared as text.
  static std::string Guid(const CIdea* idea) {
    return platform::ToUtf8(groundwork::GUIDToString(idea->GetPersistID(), /*withoutBraces=*/true));
  }
  // Gives the ids joined by commas, in list order, and an empty string when no idea is unassigned.
  // The central question must have its node.
  std::string Unassigned() { return view->FindIdeaNode(cq)->GetProperty(kUnassignedListProperty); }
  // "id:enabled" of each item of the menu the pane gives for the element.
  std::string Menu(const char16_t* elementId) {
    const std::string folder = lvtest::FreshFolder("brainstorm-list-menu");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // xmllint opens it.
    std::ofstream(folder + "menu.xml") << platform::ToUtf8(pane->ContextMenuXml(elementId));
    // An empty menu text is not well-formed XML either, so "<invalid>" also stands for an element
    // that has no menu.
    if (std::system(("xmllint --noout '" + folder + "menu.xml' 2>/dev/null").c_str()) != 0) return "<invalid>";
    // The item with id 3 is the separator; it is left out so that each remaining digit is a
    // command.
    const std::string flags = Output("xmllint --xpath \"//MenuItem[@id!=3]/@enabled\" '" + folder + "menu.xml'");
    std::string compact;
    // enabled=" has nine characters, so the character at offset 9 is the first of the value:
    // "true" gives 1, anything else 0. Two items with true and false become "10".
    for (size_t at = 0; (at = flags.find("enabled=\"", at)) != std::string::npos; at += 9)
      compact += flags[at + 9] == 't' ? '1' : '0';
    return compact;
  }
  TBrainstormView* view = nullptr;
  CBrainstormListTaskPane* pane = nullptr;
  CIdea *cq, *people, *loose, *spare;
  std::unique_ptr<html::browser::HtmlBrowser> browser = std::make_unique<html::browser::HtmlBrowser>();
};

TEST_F(BrainstormListTaskPaneTest, ThePaneNamesItsPageAndTheHostRecord) {
  TaskPaneInfo info{};
  pane->GetInfo(&info);
  EXPECT_EQ(std::u16string(info.title), u"Brainstorm List");
  EXPECT_EQ(info.kind, 2);
  EXPECT_EQ(info.flags, 4);
  EXPECT_EQ(info.paneId, kBrainstormListPaneId);
  const std::string folder = platform::ToUtf8(groundwork::GetLocaleResourcePath(true));
  EXPECT_EQ(panetest::PagePath(*pane), folder + "panes/brainstorm_list.htm");
  // An outside checker reads the page with warnings at most.
  const int status = std::system(("tidy -q -e '" + folder + "panes/brainstorm_list.htm' > /dev/null 2>&1").c_str());
  // The exit code is meaningful only if the shell ended normally. tidy returns 0 for a faultless
  // page, 1 for warnings and 2 for errors; a missing tidy gives 127 and fails as well.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_LT(WEXITSTATUS(status), 2);
  int events = 0;
  pane->GetElementEvents(u"help", &events);
  EXPECT_EQ(events, teClick);
  // Reset, so that the 0 expected for the text element cannot be hidden by the click left from the
  // call before.
  events = 0;
  pane->GetElementEvents(u"ideatext", &events);
  EXPECT_EQ(events, 0);
}

TEST_F(BrainstormListTaskPaneTest, LoadingListsTheUnassignedIdeasAndDropsTheEmptyOnes) {
  CIdea* empty1 = Idea(u"");
  Idea(u"", nullptr);
  Idea(u"<b onclick=alert(1)>Bold</b>");
  (void)empty1;
  // Counted before the page loads, because loading is what removes the two ideas with empty
  // captions from the document.
  const int before = brainstorm.GetIdeas()->GetCount();
  ASSERT_FALSE(Show().empty());
  EXPECT_EQ(Rows(), "Loose|Spare|<b onclick=alert(1)>Bold</b>") << "the central question is never listed";
  EXPECT_EQ(brainstorm.GetIdeas()->GetCount(), before - 2) << "both empty ideas went";
  // As HTML the caption would create a b element and lose its tags in the row's text.
  EXPECT_EQ(Eval(u"String(byId('ideatable').getElementsByTagName('b').length)"), "0") << "captions are text";
  EXPECT_EQ(Eval(u"rows()[0].id"), platform::ToUtf8(IdeaRowId(*loose)));
}

// Undo and redo change which ideas are unassigned: the list on show is read again, and
// a list that is not on show is left alone.
TEST_F(BrainstormListTaskPaneTest, UndoAndRedoHaveTheShownListReadAgain) {
  auto* host = new CServiceObject<panetest::FakeTaskPanes>();
  GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, host);
  ASSERT_FALSE(Show().empty());
  // Unassigning People gives undo a step that changes the list; its node disappears from the
  // diagram.
  view->Flow()->Selection().Add(view->FindIdeaNode(people));
  view->OnDiagramUnassignClick();
  ASSERT_EQ(view->FindIdeaNode(people), nullptr);
  // Made active only now, so the host's records concern undo and redo alone.
  host->active = pane;
  // Redo comes second because it needs the undone step; the records are cleared before each, so
  // each must ask for its own reload.
  for (auto step : {&TBrainstormView::OnEditUndo, &TBrainstormView::OnEditRedo}) {
    host->showing.clear();
    host->shown.clear();
    (view->*step)();
    EXPECT_EQ(host->showing, std::vector<ITaskPane*>{pane});
    EXPECT_EQ(host->shown, std::vector<int>{spReload});
  }
  // With no active pane the same undo must not bring the list to the front.
  host->active = nullptr;
  host->showing.clear();
  view->OnEditUndo();
  EXPECT_TRUE(host->showing.empty());
  // The broker outlives this test, so the host is taken out again before other tests ask for the
  // service.
  GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
}

TEST_F(BrainstormListTaskPaneTest, AnEmptyListStillLoads) {
  brainstorm.GetIdeas()->Remove(loose);
  brainstorm.GetIdeas()->Remove(spare);
  ASSERT_FALSE(Show().empty());
  EXPECT_EQ(Rows(), "");
  EXPECT_EQ(Eval(u"String(RowsExist())"), "false");
}

TEST_F(BrainstormListTaskPaneTest, ATypedIdeaGetsARowIdThatEveryRowMethodAccepts) {
  Show();
  const std::string rowId = Eval(u"window.external.AddUnassignIdea('Typed')");
  // Searching backwards from position 0 can match only at the start, so this checks the prefix.
  ASSERT_EQ(rowId.rfind("idea:", 0), 0u);
  CIdea* typed = IdeaOfRowId(&brainstorm, platform::FromUtf8(rowId));
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->GetType(), CIdea::itIdea);
  EXPECT_EQ(typed->GetStyle(), brainstorm.GetDefaultStyle(CIdea::itIdea));
  EXPECT_NE(Unassigned().find(Guid(typed)), std::string::npos);
  Eval(u"window.external.UpdateIdea('" + platform::FromUtf8(rowId) + u"', 'Retyped')");
  EXPECT_EQ(std::u16string(typed->GetCaption()), u"Retyped");
  // Copying takes two steps: CopyIdea collects a row, and CopyIdeas puts what was collected on the
  // clipboard.
  Eval(u"window.external.CopyIdea('" + platform::FromUtf8(rowId) + u"'); window.external.CopyIdeas()");
  EXPECT_EQ(Clipboard().AsText(), u"Retyped");
  Eval(u"window.external.DeleteIdea('" + platform::FromUtf8(rowId) + u"')");
  EXPECT_EQ(IdeaOfRowId(&brainstorm, platform::FromUtf8(rowId)), nullptr);
  // The typed idea's id must go from the stored list together with the idea, leaving the two
  // original ids in their order.
  EXPECT_EQ(Unassigned(), Guid(loose) + "," + Guid(spare));
}

TEST_F(BrainstormListTaskPaneTest, RowIdsThatNameNoIdeaAreIgnored) {
  // The id is taken while the idea still exists; afterwards it is well formed but names nothing.
  const std::u16string gone = IdeaRowId(*spare);
  brainstorm.GetIdeas()->Remove(spare);
  // Besides the removed idea: no number, a trailing letter, a negative number, a wrong prefix, and
  // a number too large for 64 bits.
  for (const std::u16string& id :
       {gone, std::u16string(u"idea:"), std::u16string(u"idea:12x"), std::u16string(u"idea:-1"), std::u16string(u"x:1"),
        std::u16string(u"idea:99999999999999999999")}) {
    EXPECT_EQ(IdeaOfRowId(&brainstorm, id), nullptr) << platform::ToUtf8(id);
    pane->UpdateIdea(id, u"changed");
    pane->CopyIdea(id);
    pane->AddTaskPaneIdea(id);
    pane->DeleteIdea(id);
  }
  EXPECT_EQ(std::u16string(loose->GetCaption()), u"Loose");
  Clipboard().Clear();
  // The ignored CopyIdea calls must have collected nothing, so the cleared clipboard stays without
  // text.
  pane->CopyIdeas();
  EXPECT_FALSE(Clipboard().HasFormat(CF_UNICODETEXT)) << "an empty copy list puts no text";
  // Effect, People and Loose remain; a bad id deletes no other idea.
  EXPECT_EQ(brainstorm.GetIdeas()->GetCount(), 3);
}

TEST_F(BrainstormListTaskPaneTest, TheMenusEnableTheirItemsByWhereTheMouseIs) {
  Show();
  // Without clipboard text the paste digit, the third, is 0 until the text is set further down.
  Clipboard().Clear();
  // Items in menu order without the separator: cut copy paste delete select-all
  // [edit-text import-x import-y].
  EXPECT_EQ(Menu(u"IdeaText"), "00001") << "the edit line without selected text or clipboard text";
  Eval(u"selectRow(rows()[0], false)");
  const std::u16string row = IdeaRowId(*loose);
  // All but paste is enabled. With two rows and clipboard text, paste turns to 1 and Edit Text,
  // the sixth digit, to 0.
  EXPECT_EQ(Menu(row.c_str()), "11011111") << "one row selected";
  Eval(u"SelectAll()");
  Clipboard().SetAsText(u"pasted");
  EXPECT_EQ(Menu(row.c_str()), "11111011") << "two rows: no Edit Text";
  // Over the list area, cut, copy and delete are off even with both rows selected; paste,
  // select-all and the two imports stay on.
  EXPECT_EQ(Menu(u"ideatablediv"), "00101011");
  // While Spare is in edit mode, the menu of another row keeps just paste and select-all. The
  // empty id below ends edit mode.
  pane->SetElementInEditMode(IdeaRowId(*spare));
  EXPECT_EQ(Menu(row.c_str()), "00101000") << "another row is being edited";
  pane->SetElementInEditMode(u"");
  EXPECT_EQ(Menu(u"elsewhere"), "<invalid>") << "no menu";
  EXPECT_TRUE(pane->ContextMenuXml(u"").empty());
}

TEST_F(BrainstormListTaskPaneTest, AnEmptyListAreaOffersNoSelectAll) {
  brainstorm.GetIdeas()->Remove(loose);
  brainstorm.GetIdeas()->Remove(spare);
  Show();
  Clipboard().Clear();
  // With neither rows nor clipboard text, the two imports are all that is left.
  EXPECT_EQ(Menu(u"ideatablediv"), "00000011");
}

TEST_F(BrainstormListTaskPaneTest, PastingCellsInsertsOneRowPerCellThatIsNotEmpty) {
  Show();
  // Tab and line break both separate cells, so this text makes three rows, and the document grows
  // from four ideas to seven.
  Clipboard().SetAsText(u"a\tb\r\nc");
  pane->OnContextMenuCommand(u"ideatablediv", nullptr, lmPaste);
  EXPECT_EQ(Rows(), "Loose|Spare|a|b|c");
  EXPECT_EQ(brainstorm.GetIdeas()->GetCount(), 7);
}

TEST_F(BrainstormListTaskPaneTest, CutCopiesTheSelectedRowsAndTakesThemOut) {
  Show();
  Eval(u"SelectAll()");
  // The command is given for the row of Loose but acts on the whole selection, so Spare is cut
  // too.
  pane->OnContextMenuCommand(IdeaRowId(*loose).c_str(), nullptr, lmCut);
  // The captions are joined by CR LF with none after the last. The ideas also go on the clipboard
  // in their own format.
  EXPECT_EQ(Clipboard().AsText(), u"Loose\r\nSpare");
  EXPECT_TRUE(Clipboard().HasFormat(RegisterClipboardFormat(kIdeaFormatName)));
  EXPECT_EQ(Rows(), "");
  EXPECT_EQ(brainstorm.GetIdeas()->GetCount(), 2) << "the central question and People stay";
  EXPECT_EQ(Unassigned(), "");
}

TEST_F(BrainstormListTaskPaneTest, ADragFromTheListPlacesTheRowsAndTakesThemOffTheList) {
  Show();
  view->Flow()->Selection().Clear();
  view->Flow()->Selection().Add(view->FindIdeaNode(people));
  // Row 1 is Spare. startDrag() is the page's own function, so the drag takes the same way into
  // the pane as one by mouse.
  Eval(u"selectRow(rows()[1], false); startDrag()");
  EXPECT_TRUE(view->ListDragActive());
  EXPECT_EQ(pane->SavedSelection(), std::vector<TFlowNode*>{view->FindIdeaNode(people)});
  EXPECT_EQ(view->Flow()->Selection().GetCount(), 0) << "the chart's selection is cleared for the drag";
  // The middle of People's box is the drop point, which makes People the new parent of Spare.
  const TRect box = view->FindIdeaNode(people)->GetBoundsRect();
  view->OnDiagramDragDrop({(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2});
  // The drop has already been handled by the call above, so the chart's drag is ended without
  // another one before the view cleans up.
  view->Flow()->EndDrag(/*Drop=*/false);
  view->OnDiagramEndDrag();
  EXPECT_FALSE(view->ListDragActive());
  EXPECT_EQ(spare->GetParent(), people);
  ASSERT_NE(view->FindIdeaNode(spare), nullptr) << "the dropped idea got its node";
  EXPECT_EQ(Rows(), "Loose");
  EXPECT_EQ(Unassigned(), Guid(loose));
}

TEST_F(BrainstormListTaskPaneTest, ADragWithoutADropGivesTheDiagramItsSelectionBack) {
  Show();
  view->Flow()->Selection().Clear();
  view->Flow()->Selection().Add(view->FindIdeaNode(people));
  Eval(u"selectRow(rows()[0], false); startDrag()");
  // No OnDiagramDragDrop came before, so this is a cancelled drag: the view must restore the
  // selection it saved and leave Loose unassigned.
  view->Flow()->EndDrag(/*Drop=*/false);
  view->OnDiagramEndDrag();
  EXPECT_EQ(view->Flow()->Selection().GetCount(), 1);
  EXPECT_TRUE(view->Flow()->Selection().Contains(view->FindIdeaNode(people)));
  EXPECT_EQ(Rows(), "Loose|Spare");
  EXPECT_EQ(loose->GetParent(), nullptr);
  EXPECT_EQ(Eval(u"String(dragging)"), "false") << "the page cleaned up";
}
