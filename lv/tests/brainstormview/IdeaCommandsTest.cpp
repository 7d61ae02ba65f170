// The idea commands on a small tree: delete with the sub-level question, insert and type
// as one undo step, the keys, expand and collapse, selection by level, unassign, the
// central question and switch sides.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/RuntimeManager.h"
#include "groundwork/EncodingUtil.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

// Effect: People (Training (Manuals), Shifts), Methods (Checklist).
class IdeaCommandsTest : public BrainstormViewTest {
 protected:
  // The seven ideas are linked in the document first, and the one AddIdeaNode call names the
  // central question alone; the tests then look up nodes for its descendants as well. Later counts
  // build on this state: GetCount() is 7 and there is nothing to undo.
  void SetUp() override {
    BrainstormViewTest::SetUp();
    view = MakeBrainstormView();
    cq = Idea(u"Effect", nullptr, CIdea::itCentralQuestion);
    people = Idea(u"People", cq, CIdea::itAffinity);
    training = Idea(u"Training", people);
    manuals = Idea(u"Manuals", training);
    shifts = Idea(u"Shifts", people);
    methods = Idea(u"Methods", cq, CIdea::itAffinity);
    checklist = Idea(u"Checklist", methods);
    view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    view->LayoutDiagram();
  }
  // Looked up again on every call, so a node that a command removed or rebuilt is never held on
  // to. The result is nullptr for an idea without a node, which the unassign test relies on.
  TFlowShape* Node(const CIdea* idea) { return view->FindIdeaNode(idea); }
  // Replaces the selection, keeping the order given; an empty list just clears it. The ideas
  // passed must have nodes, as the lookup result goes to Add unchecked.
  void Select(std::initializer_list<const CIdea*> ideas) {
    view->Flow()->Selection().Clear();
    for (const CIdea* idea : ideas) view->Flow()->Selection().Add(Node(idea));
  }
  // Reads the document's order of sub-ideas. ChildNodes reads the diagram's order, and tests
  // compare the two to show that a command kept them in step.
  std::vector<std::u16string> Children(const CIdea* idea) {
    std::vector<std::u16string> captions;
    for (int i = 0; i < idea->GetSubIdeas()->GetCount(); ++i)
      captions.push_back(idea->GetSubIdeas()->GetAt(i)->GetCaption());
    return captions;
  }
  // The captions of the nodes the parent's connectors lead to, in their order.
  std::vector<std::u16string> ChildNodes(const CIdea* idea) {
    std::vector<std::u16string> captions;
    TNodeLinks& links = Node(idea)->Links();
    for (int i = 0; i < links.GetCount(); ++i) {
      auto* link = static_cast<TFlowLink*>(links.GetItem(i));
      // A node's links include the one arriving from its own parent, so only those that begin here
      // count. For People the link from Effect is skipped and those to Training and Shifts are
      // kept.
      if (link->GetBeginNode() == Node(idea)) captions.push_back(link->GetEndNode()->GetPlainText());
    }
    return captions;
  }
  TBrainstormView* view = nullptr;
  // Set in SetUp. Tests that delete an idea check for it by caption and read these pointers only
  // for ideas that survive.
  CIdea *cq, *people, *training, *manuals, *shifts, *methods, *checklist;
};

// No answer is scripted for a message box, since Checklist has no sub-ideas to ask about.
TEST_F(IdeaCommandsTest, DeletingALeafAsksNothing) {
  Select({checklist});
  view->OnEditDeleteClick();
  EXPECT_EQ(brainstorm.GetIdea(u"Checklist"), nullptr);
  EXPECT_TRUE(Children(methods).empty());
  EXPECT_TRUE(view->UndoManager().CanUndo());
  // Whatever the command does with the item-changed events on its way, they have to be on when it
  // returns.
  EXPECT_TRUE(view->ItemChangedEventsOn());
}

TEST_F(IdeaCommandsTest, DeletingABranchWithUnselectedSubLevelsAsks) {
  // The answer has to be scripted beforehand, because the box opens inside OnEditDeleteClick and
  // is closed before that call returns.
  ExpectModalResult(u"TMessageForm", mrYes);
  Select({people});
  view->OnEditDeleteClick();
  for (const char16_t* gone : {u"People", u"Training", u"Manuals", u"Shifts"})
    EXPECT_EQ(brainstorm.GetIdea(gone), nullptr) << platform::ToUtf8(gone);
  EXPECT_EQ(Children(cq), (std::vector<std::u16string>{u"Methods"}));
  // Of the seven ideas, People, Training, Manuals and Shifts are gone; Effect, Methods and
  // Checklist remain.
  EXPECT_EQ(brainstorm.GetIdeas()->GetCount(), 3);
}

// Answering No deletes People alone. Training and Shifts take its place before Methods instead of
// being appended, and Manuals stays under Training.
TEST_F(IdeaCommandsTest, AnsweringNoMovesTheSubIdeasIntoTheDeletedIdeasPlace) {
  ExpectModalResult(u"TMessageForm", mrNo);
  Select({people});
  view->OnEditDeleteClick();
  EXPECT_EQ(brainstorm.GetIdea(u"People"), nullptr);
  EXPECT_EQ(training->GetParent(), cq);
  EXPECT_EQ(manuals->GetParent(), training) << "the sub-ideas keep their own sub-ideas";
  // Now directly below the central question, Training has to become an affinity; an idea's type
  // follows its level.
  EXPECT_EQ(training->GetType(), CIdea::itAffinity);
  EXPECT_EQ(ChildNodes(cq), (std::vector<std::u16string>{u"Training", u"Shifts", u"Methods"}));
  EXPECT_EQ(Children(cq), ChildNodes(cq)) << "the document keeps the diagram's order";
}

TEST_F(IdeaCommandsTest, CancelChangesNothingAndRecordsNothing) {
  ExpectModalResult(u"TMessageForm", mrCancel);
  Select({people});
  view->OnEditDeleteClick();
  EXPECT_EQ(brainstorm.GetIdeas()->GetCount(), 7);
  EXPECT_FALSE(view->UndoManager().CanUndo());
}

TEST_F(IdeaCommandsTest, SelectedSubIdeasAreDeletedDeepestFirstWithoutAQuestion) {
  view->NewTitle();
  // Manuals is the only sub-idea of Training and is selected too, so no unselected sub-level is
  // left to ask about. The parent comes first in the selection, so the command can't simply delete
  // in selection order if it is to go deepest first.
  Select({training, manuals});
  view->Flow()->Selection().Add(view->TitleNode());
  view->OnEditDeleteClick();
  EXPECT_EQ(brainstorm.GetIdea(u"Training"), nullptr);
  EXPECT_EQ(brainstorm.GetIdea(u"Manuals"), nullptr);
  EXPECT_EQ(view->TitleNode(), nullptr);
  // Deleting the title node must also empty the title in the document, not just remove the shape.
  EXPECT_EQ(std::u16string(brainstorm.GetTitle()), u"");
}

TEST_F(IdeaCommandsTest, ADoubleClickOnTheEmptyPageTypesANewAffinityWhereTheLayoutPutsIt) {
  TFlowChart* flow = view->Flow();
  // A point 20 pixels in from the bottom right corner of the client area, where the small tree has
  // no node.
  vcltest::PhysicalDoubleClick(*flow, vcl::TPoint(flow->ClientWidth() - 20, flow->ClientHeight() - 20));
  ASSERT_TRUE(flow->IsEditing());
  TFlowNode* fresh = flow->EditNode();
  // A node's Data holds its idea, so the test can reach the new idea without knowing its caption.
  const auto* idea = static_cast<const CIdea*>(fresh->Data);
  ASSERT_NE(idea, nullptr);
  EXPECT_EQ(idea->GetParent(), cq);
  EXPECT_EQ(idea->GetType(), CIdea::itAffinity);
  // The editor opens on the node in its place among the categories, not at the origin.
  const vcl::TRect placed = fresh->GetBoundsRect();
  EXPECT_NE(placed.Left, 0);
  // A second layout must leave the node where it was, which shows that the first position was
  // already the laid-out one.
  view->LayoutDiagram();
  EXPECT_EQ(fresh->GetBoundsRect(), placed);
  // The editor is closed before the undo, so that insertion and edit are both complete when the
  // single step is taken back.
  flow->EndEdit();
  view->OnEditUndo();
  EXPECT_EQ(Children(cq), (std::vector<std::u16string>{u"People", u"Methods"})) << "one step undoes it";
}

TEST_F(IdeaCommandsTest, InsertingAnIdeaAndTypingItsTextIsOneUndoStep) {
  Select({methods});
  view->OnInsertIdeaClick();
  ASSERT_TRUE(view->Flow()->IsEditing());
  EXPECT_EQ(view->Flow()->EditNode()->GetPlainText(), u"Cause");
  // SetSelText replaces only what is selected. The idea is later found as exactly "No audit", so
  // the editor has to open with the whole of "Cause" selected.
  view->Flow()->Editor().SetSelText(u"No audit");
  view->Flow()->EndEdit();
  CIdea* typed = brainstorm.GetIdea(u"No audit");
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->GetParent(), methods);
  EXPECT_EQ(typed->GetStyle(), brainstorm.GetDefaultStyle(CIdea::itIdea));
  // One undo has to take back the text and the idea together; with two steps the idea would still
  // be there, captioned "Cause".
  view->OnEditUndo();
  EXPECT_EQ(brainstorm.GetIdea(u"No audit"), nullptr);
  EXPECT_EQ(brainstorm.GetIdeas()->GetCount(), 7);
  EXPECT_FALSE(view->UndoManager().CanUndo()) << "one step for the insertion and the typing";
}

TEST_F(IdeaCommandsTest, InsertTitleOpensItsEditorAndTypingItIsOneUndoStep) {
  // The new title starts out with the document's name, so a name is set first to have something to
  // compare with.
  brainstorm.SetName(u"Causes");
  view->OnNewTitleClick();
  ASSERT_NE(view->TitleNode(), nullptr);
  ASSERT_TRUE(view->Flow()->IsEditing());
  EXPECT_EQ(view->Flow()->EditNode(), view->TitleNode());
  EXPECT_EQ(view->TitleNode()->GetPlainText(), u"Causes");
  // Selects the whole prefilled "Causes", so that the next line replaces it instead of adding to
  // it.
  view->Flow()->Editor().SelectAll();
  view->Flow()->Editor().SetSelText(u"Why deliveries are late");
  view->Flow()->EndEdit();
  EXPECT_EQ(std::u16string(brainstorm.GetTitle()), u"Why deliveries are late");
  // With a title present the command opens no editor. The undo check below also shows that it
  // recorded no step: a single undo empties the history.
  view->OnNewTitleClick();
  EXPECT_FALSE(view->Flow()->IsEditing()) << "one title only";
  view->OnEditUndo();
  EXPECT_EQ(view->TitleNode(), nullptr);
  EXPECT_EQ(std::u16string(brainstorm.GetTitle()), u"");
  EXPECT_FALSE(view->UndoManager().CanUndo()) << "one step for the title and its text";
}

// Tries the command with two ideas selected and then with none; in both cases there is no single
// parent for a new idea, so nothing is added or recorded.
TEST_F(IdeaCommandsTest, InsertIdeaNeedsExactlyOneSelectedIdea) {
  Select({people, methods});
  view->OnInsertIdeaClick();
  Select({});
  view->OnInsertIdeaClick();
  EXPECT_EQ(brainstorm.GetIdeas()->GetCount(), 7);
  EXPECT_FALSE(view->UndoManager().CanUndo());
}

TEST_F(IdeaCommandsTest, KeysActOnIdeas) {
  Select({cq});
  WORD enter = 13;
  // Enter counts as handled on the central question, yet opens no editor.
  EXPECT_TRUE(view->OnDiagramKeyDown(enter));
  EXPECT_FALSE(view->Flow()->IsEditing());
  view->OnDiagramKeyDown(46);  // Delete: the central question stays
  EXPECT_EQ(brainstorm.GetCQ(), cq);
  view->OnDiagramKeyDown(45);  // Insert: a new affinity under the central question
  ASSERT_TRUE(view->Flow()->IsEditing());
  // Nothing is typed, so the new idea keeps its default caption, "Affinity".
  view->Flow()->EndEdit();
  EXPECT_EQ(Children(cq).back(), u"Affinity");
  // Index 2, because the new affinity goes after People (0) and Methods (1).
  EXPECT_EQ(cq->GetSubIdeas()->GetAt(2)->GetType(), CIdea::itAffinity);
  // False means the key was not used, leaving an ordinary letter to others.
  EXPECT_FALSE(view->OnDiagramKeyDown('A'));
}

TEST_F(IdeaCommandsTest, CollapsingHidesTheBranchAndExpandingKeepsNestedCollapses) {
  // The inner branch is collapsed before the outer one, so that Training has a collapsed state of
  // its own for kKeep to preserve when People is opened.
  view->CollapseNode(Node(training));
  view->CollapseNode(Node(people));
  EXPECT_TRUE(Node(people)->GetVisible());
  EXPECT_FALSE(Node(training)->GetVisible());
  EXPECT_FALSE(Node(manuals)->GetVisible());
  view->ExpandNode(Node(people), ENestedCollapses::kKeep);
  EXPECT_TRUE(Node(training)->GetVisible());
  EXPECT_FALSE(Node(manuals)->GetVisible()) << "Training stays collapsed";
  view->CollapseNode(Node(shifts));
  EXPECT_TRUE(Node(shifts)->IsExpanded()) << "a leaf has nothing to collapse";
  // Unlike ExpandNode with kKeep, this command also opens the nested collapse at Training, which
  // makes Manuals visible.
  view->OnActionsExpandClick(2);
  EXPECT_TRUE(Node(manuals)->GetVisible());
  EXPECT_TRUE(Node(training)->IsExpanded());
}

TEST_F(IdeaCommandsTest, SelectionByLevelSkipsHiddenNodes) {
  struct Case {
    int tag;
    std::vector<std::u16string> selected;
  };
  // Checklist sits on level 2 beside Training and Shifts; with Methods collapsed it is hidden and
  // must be missing from case 2.
  view->CollapseNode(Node(methods));
  // The tag is the level below the central question: 1 gives the affinities and 3 gives Manuals.
  // The tree has no level 4, so that selection is empty.
  const Case cases[] = {{1, {u"People", u"Methods"}}, {2, {u"Training", u"Shifts"}}, {3, {u"Manuals"}}, {4, {}}};
  for (const Case& c : cases) {
    // Each click replaces the selection of the one before; otherwise case 2 would still contain
    // People and Methods.
    view->OnDiagramSelectClick(c.tag);
    std::vector<std::u16string> selected;
    TFlowItems& selection = view->Flow()->Selection();
    for (int i = 0; i < selection.GetCount(); ++i)
      selected.push_back(static_cast<TFlowNode*>(selection.GetItem(i))->GetPlainText());
    EXPECT_EQ(selected, c.selected) << c.tag;
  }
}

// Yes takes the whole branch off the diagram. Its ideas lose their parents but stay in the
// document, so the count remains 7, where deleting would leave 3.
TEST_F(IdeaCommandsTest, UnassignKeepsTheIdeasInTheDocumentAndListsThem) {
  ExpectModalResult(u"TMessageForm", mrYes);
  Select({people});
  view->OnDiagramUnassignClick();
  EXPECT_EQ(people->GetParent(), nullptr);
  EXPECT_EQ(training->GetParent(), nullptr);
  EXPECT_EQ(brainstorm.GetIdeas()->GetCount(), 7);
  EXPECT_EQ(Node(people), nullptr);
  // The unassigned ideas are recorded as a property of the central question's node, by persistent
  // ID in GUID text form. The loop checks that all four IDs occur, not their order.
  const std::string list = Node(cq)->GetProperty(kUnassignedListProperty);
  for (const CIdea* idea : {people, training, manuals, shifts})
    EXPECT_NE(list.find(platform::ToUtf8(groundwork::GUIDToString(idea->GetPersistID(), true))), std::string::npos);
  // Undo brings the branch back; the restored list no longer names it.
  view->OnEditUndo();
  // Both ideas are looked up by caption after the undo instead of through the fixture's pointers.
  EXPECT_EQ(brainstorm.GetIdea(u"Training")->GetParent(), brainstorm.GetIdea(u"People"));
}

// The counterpart of deleting with No: Training and Shifts move up into the place of People, but
// People itself stays in the document without a parent.
TEST_F(IdeaCommandsTest, UnassignAnsweredNoLiftsTheSubIdeasIntoTheIdeasPlace) {
  ExpectModalResult(u"TMessageForm", mrNo);
  Select({people});
  view->OnDiagramUnassignClick();
  EXPECT_EQ(people->GetParent(), nullptr);
  EXPECT_EQ(Children(cq), (std::vector<std::u16string>{u"Training", u"Shifts", u"Methods"}));
  EXPECT_EQ(ChildNodes(cq), Children(cq));
}

TEST_F(IdeaCommandsTest, SwitchSidesTwiceRestoresEverySide) {
  // The two start on opposite sides, so a command that merely put the selection on one side would
  // fail.
  Node(people)->LayoutGroupingHint = lgHead;
  Node(methods)->LayoutGroupingHint = lgTail;
  Select({people, methods});
  view->OnDiagramSwitchSidesClick();
  EXPECT_EQ(Node(people)->LayoutGroupingHint, lgTail);
  EXPECT_EQ(Node(methods)->LayoutGroupingHint, lgHead);
  EXPECT_TRUE(view->UndoManager().CanUndo());
  view->OnDiagramSwitchSidesClick();
  EXPECT_EQ(Node(people)->LayoutGroupingHint, lgHead);
  EXPECT_EQ(Node(methods)->LayoutGroupingHint, lgTail);
}

TEST_F(BrainstormViewTest, SwitchSidesWithNothingSelectedRecordsNothingButMarksTheProject) {
  TBrainstormView* view = MakeBrainstormView();
  // The runtime manager is shared, so the flag is cleared after the view is made; otherwise the
  // check below could pass on an earlier change.
  CRuntimeManager::Instance().SetDirty(false);
  view->OnDiagramSwitchSidesClick();
  EXPECT_FALSE(view->UndoManager().CanUndo());
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
}

TEST_F(BrainstormViewTest, TheCentralQuestionTakesTheStyleNamedLikeItsCaption) {
  auto* effect = new CStyle();
  effect->SetName(u"Effect");
  // The style must be in the document before the command runs, since the new central question is
  // matched to it by its caption, "Effect".
  brainstorm.GetStyles()->Add(effect);
  TBrainstormView* view = MakeBrainstormView();
  view->OnInsertCentralQuestionClick();
  ASSERT_NE(brainstorm.GetCQ(), nullptr);
  EXPECT_EQ(std::u16string(brainstorm.GetCQ()->GetCaption()), u"Effect");
  EXPECT_EQ(brainstorm.GetCQ()->GetStyle(), effect);
  // With a central question present the command adds nothing, so the document still holds one
  // idea.
  view->OnInsertCentralQuestionClick();
  EXPECT_EQ(brainstorm.GetIdeas()->GetCount(), 1) << "only one central question";
}

TEST_F(BrainstormViewTest, WithoutAStyleOfItsNameTheCentralQuestionGetsANewOne) {
  brainstorm.SetType(btIdeaMap);
  TBrainstormView* view = MakeBrainstormView();
  // Counted once the view exists, so that only styles added by the command make a difference.
  const int styles = brainstorm.GetStyles()->GetCount();
  // Emptied so that a message found afterwards must come from this command.
  main->styleMessages.clear();
  view->OnInsertCentralQuestionClick();
  EXPECT_EQ(std::u16string(brainstorm.GetCQ()->GetCaption()), u"Central Question");
  // In an idea map the caption is "Central Question"; no style has that name, so exactly one is
  // added.
  EXPECT_EQ(brainstorm.GetStyles()->GetCount(), styles + 1);
  EXPECT_FALSE(main->styleMessages.empty());
}
