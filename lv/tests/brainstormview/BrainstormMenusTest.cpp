// The brainstorm view's menus: the containers the main window merges, the states of the
// items for the selections of the command-state table, the captions by kind, and items
// that run their commands, also from the diagram's context menu.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "lv/tests/viewbase/MenuDump.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Effect: People (Training), with a title.
class BrainstormMenusTest : public BrainstormViewTest {
 protected:
  // The ideas are linked into one tree before the single AddIdeaNode call. Adding the node of the
  // central question brings the nodes of its sub-ideas along, which is why Node(people) and
  // Node(training) resolve later. The layout runs last so that it takes in the title too.
  void SetUp() override {
    BrainstormViewTest::SetUp();
    brainstorm.SetType(btIdeaMap);
    brainstorm.SetName(u"Causes");
    view = MakeBrainstormView();
    cq = Idea(u"Effect", nullptr, CIdea::itCentralQuestion);
    people = Idea(u"People", cq, CIdea::itAffinity);
    training = Idea(u"Training", people);
    view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    view->NewTitle();
    view->LayoutDiagram();
  }
  // Replaces the whole selection and then runs the command pass, since the checks read the item
  // states as that pass leaves them. An empty list is valid and means nothing is selected.
  void Select(std::initializer_list<TFlowItem*> items) {
    view->Flow()->Selection().Clear();
    for (TFlowItem* item : items) view->Flow()->Selection().Add(item);
    view->OnUpdateCommands();
  }
  // The item is dereferenced unchecked, so the name has to be one the view knows.
  bool Enabled(const char16_t* name) { return view->MenuItem(name)->Enabled(); }
  std::u16string Caption(const char16_t* name) { return view->MenuItem(name)->Caption(); }
  TFlowShape* Node(const CIdea* idea) { return view->FindIdeaNode(idea); }
  TBrainstormView* view = nullptr;
  CIdea *cq, *people, *training;
};

TEST_F(BrainstormMenusTest, TheMainWindowMergesTheMainAndViewContainers) {
  EXPECT_EQ(view->GetMenuContainer(u"MAIN"), view->tbiMain);
  // Container names match without regard to case, while a name that has no container, such as
  // "format" below, gives null.
  EXPECT_EQ(view->GetMenuContainer(u"main"), view->tbiMain);
  EXPECT_EQ(view->GetMenuContainer(u"View"), view->tbiView);
  EXPECT_EQ(view->GetMenuContainer(u"format"), nullptr);
  EXPECT_EQ(view->Flow()->PopupMenu(), view->pmDiagram);
  EXPECT_EQ(view->MenuItem(u"miViewBirdsEyeView")->Action(), view->actBirdsEyeView);
  EXPECT_EQ(view->MenuItem(u"miFormatLayout")->Action(), view->actLayout);
}

// The rows of the command-state table's edge cases, item by item.
TEST_F(BrainstormMenusTest, TheItemsFollowTheSelection) {
  struct Case {
    const char* what;
    std::vector<TFlowItem*> selection;
    std::vector<const char16_t*> enabled, disabled;
  };
  // The nodes are looked up while this table is built, so the diagram must keep them until the
  // loop below ends; nothing in the loop adds or removes one. With an empty selection Copy stays
  // on because it then stands for the whole map, as its caption shows further down.
  const Case cases[] = {
      {"nothing selected",
       {},
       {u"miDiagramCopy", u"miInsertAffinity", u"miDiagramSelectAll"},
       {u"miDiagramCut", u"miDiagramPaste", u"miDiagramDelete", u"miInsertIdea", u"miInsertComments",
        u"miDiagramEditText", u"miDiagramUnassign", u"miActionsVariablesMakeX"}},
      {"the central question",
       {Node(cq)},
       {u"miInsertAffinity", u"miDiagramInsertAffinity", u"miDiagramCopy", u"miActionsVariablesMakeX",
        u"miDiagramMakeYVariables", u"miInsertPicture", u"miDiagramEditText"},
       {u"miInsertIdea", u"miDiagramInsertIdea", u"miDiagramCut", u"miDiagramDelete", u"miActionsUnassign",
        u"miDiagramUnassign", u"miDiagramSwitchSides"}},
      {"the title",
       {view->TitleNode()},
       {u"miDiagramDelete"},
       {u"miDiagramPaste", u"miDiagramCut", u"miDiagramCopy", u"miInsertComments", u"miInsertPriority",
        u"miInsertPicture", u"miInsertHyperlink", u"miDiagramHyperlink", u"miInsertTitle"}},
      {"an idea under an affinity of the tree (the idea map's layout)",
       {Node(training)},
       {u"miInsertIdea", u"miDiagramCut", u"miDiagramDelete", u"miActionsUnassign", u"miInsertComments",
        u"miDiagramInsertPicture", u"miDiagramHyperlink"},
       {u"miFormatPictureLayoutRemove", u"miDiagramSwitchSides"}},
      {"an affinity of the tree laid out from the centre", {Node(people)}, {u"miDiagramSwitchSides"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Repeats the steps of Select by hand, because that helper takes an initializer list and a
    // case holds a vector. Clearing first keeps the nodes of the previous case out of this one.
    view->Flow()->Selection().Clear();
    for (TFlowItem* item : c.selection) view->Flow()->Selection().Add(item);
    view->OnUpdateCommands();
    for (const char16_t* name : c.enabled) EXPECT_TRUE(Enabled(name)) << platform::ToUtf8(name);
    for (const char16_t* name : c.disabled) EXPECT_FALSE(Enabled(name)) << platform::ToUtf8(name);
  }
  Select({});
  EXPECT_EQ(Caption(u"miDiagramCopy"), u"&Copy Idea Map");
  Select({Node(people)});
  EXPECT_EQ(Caption(u"miDiagramCopy"), u"&Copy");
  // These two items are hidden, not just greyed, so the checks ask for Visible instead of Enabled.
  EXPECT_FALSE(view->MenuItem(u"miInsertCentralQuestion")->Visible()) << "the document has one";
  EXPECT_FALSE(view->MenuItem(u"miDiagramOpenHyperlink")->Visible()) << "the idea has no link";
  // Editing: the Edit Text item ends the edit.
  Select({Node(people)});
  Node(people)->EditText();
  // The pass after EditText lets the items take up the running edit. The one item then works both
  // ways: clicked during an edit, it ends it.
  view->OnUpdateCommands();
  EXPECT_EQ(Caption(u"miDiagramEditText"), u"Exit &Edit Text");
  EXPECT_FALSE(Enabled(u"miActionsSelectAffinities"));
  ClickItem(*view, u"miDiagramEditText");
  EXPECT_FALSE(view->Flow()->IsEditing());
}

TEST_F(BrainstormMenusTest, TheLevelItemsFollowWhatIsCollapsedAndShownAndTheKindsCaptions) {
  view->OnUpdateCommands();
  EXPECT_FALSE(Enabled(u"miActionsExpandAffinities")) << "nothing is collapsed";
  EXPECT_TRUE(Enabled(u"miActionsCollapseAffinities"));
  EXPECT_TRUE(Enabled(u"miActionsSelectLevel2"));
  // Training, under the affinity People, is a level-2 idea and has nothing below it, so level 2
  // can be selected and level 3 cannot. The captions follow the kind of document, not its ideas:
  // level 3 has its caption although the item is off.
  EXPECT_FALSE(Enabled(u"miDiagramSelectLevel3")) << "no idea that deep";
  EXPECT_EQ(Caption(u"miActionsExpandLevel2"), u"I&deas");
  EXPECT_EQ(Caption(u"miDiagramSelectLevel3"), u"&Subideas");
  EXPECT_EQ(Caption(u"miInsertIdea"), u"&Idea");
  ClickItem(*view, u"miActionsCollapseAffinities");
  EXPECT_FALSE(Node(people)->IsExpanded());
  // Collapsing hides Training but keeps its node, so the lookup still finds one to ask. Selecting
  // level 2 depends on visible nodes, which is why it turns off although the idea is still in the
  // document.
  EXPECT_FALSE(Node(training)->GetVisible());
  view->OnUpdateCommands();
  EXPECT_TRUE(Enabled(u"miActionsExpandAffinities"));
  EXPECT_FALSE(Enabled(u"miActionsSelectLevel2")) << "the level-2 ideas are hidden";

  struct Kind {
    EBrainstormTypes kind;
    const char16_t *idea, *level2, *level3;
  };
  for (const Kind& k :
       {Kind{btCTTree, u"&Input", u"I&nputs", u"&Subinputs"}, Kind{btFishbone, u"Ca&use", u"Ca&uses", u"&Subcauses"}}) {
    // This document has no ideas, so the item for inserting a central question is visible here.
    // The document is local to the loop body, so the view has to be deleted before the pass ends
    // or it would outlive what it shows.
    CBrainstormDocument doc;
    doc.SetType(k.kind);
    TBrainstormView* other = MakeBrainstormView(&doc);
    other->OnUpdateCommands();
    EXPECT_EQ(other->MenuItem(u"miDiagramInsertIdea")->Caption(), k.idea);
    EXPECT_EQ(other->MenuItem(u"miActionsCollapseLevel2")->Caption(), k.level2);
    EXPECT_EQ(other->MenuItem(u"miActionsSelectLevel3")->Caption(), k.level3);
    EXPECT_TRUE(other->MenuItem(u"miInsertCentralQuestion")->Visible());
    delete other;
  }
}

TEST_F(BrainstormMenusTest, ItemsRunTheirCommandsAndTheContextMenuShowsTheStatesItOpensOn) {
  Select({Node(people)});
  // With People selected, the new affinity becomes its sibling under the central question, not its
  // child: the count there goes from 1 to 2. The command leaves the new node in its text editor,
  // so the test ends that edit before going on.
  ClickItem(*view, u"miInsertAffinity");
  ASSERT_TRUE(view->Flow()->IsEditing());
  view->Flow()->EndEdit();
  EXPECT_EQ(cq->GetSubIdeas()->GetCount(), 2);
  // The context menu opens on the single selected idea: Insert > Idea is offered and runs.
  Select({Node(training)});
  view->Flow()->Selection().Clear();
  view->Flow()->Selection().Add(Node(training));
  // The choice has to be registered before Popup opens the menu, because it is what answers it.
  // Delete takes away the node and also the idea behind it: People goes from one sub-idea to none.
  ExpectPopup(u"pmDiagram", u"miDiagramDelete");
  view->pmDiagram->Popup(10, 10);
  EXPECT_EQ(view->FindIdeaNode(training), nullptr);
  EXPECT_EQ(people->GetSubIdeas()->GetCount(), 0);
  ClickItem(*view, u"miViewIconsPriority");
  EXPECT_FALSE(view->Options().priorityMarkers);
  // The option has already changed with the click; the check mark is read after a command pass.
  // Ruler is still checked, so the click left the other view item alone.
  view->OnUpdateCommands();
  EXPECT_FALSE(view->MenuItem(u"miViewIconsPriority")->Checked());
  EXPECT_TRUE(view->MenuItem(u"miViewRuler")->Checked());
}

// Every item of the containers and the pop-up as built, with the states a pass over one
// idea leaves them in.
TEST_F(BrainstormMenusTest, TheMenusAreAsKept) {
  vcl::Clipboard().Clear();  // Paste follows what earlier tests left there
  // Select follows the clearing because its command pass has to see the empty clipboard. The kept
  // states belong to this selection, so choosing another node here can change what both
  // comparisons find.
  Select({Node(training)});
  lvtest::ExpectMenusAsKept(*view, "brainstorm");
  lvtest::ExpectCommandsAsKept(view, "brainstorm");
}

}  // namespace
