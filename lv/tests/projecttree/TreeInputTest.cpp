// The project tree's mouse, keys and drag and drop: moves of phases and tools in the tree
// and in the project's collections, the right click's node, and the expansion guard.

#include "core/document/RelatedDocument.h"
#include "lv/tests/projecttree/ProjectTreeFixture.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/DragInput.h"
#include "platform/vcl/SystemFacts.h"

using namespace vcl;
using namespace vcltest;

namespace projecttree_test {
namespace {

constexpr WORD kF2 = 113;

// Fixture that drives the tree with simulated mouse and keys. Children reads the captions in the
// tree, while PhaseNames and ToolNames read the project's collections; tests compare both, because
// a move has to change the two in the same way.
class TreeInput : public ProjectTree {
 protected:
  void SetUp() override {
    ProjectTree::SetUp();
    tree->SetProject(&project);
    // Everything is expanded because the mouse tests aim at the rows of nodes, and a node inside a
    // collapsed phase has no row on screen.
    tree->ProjectNode()->Expand(/*recurse=*/true);
  }
  Captions PhaseNames() {
    Captions names;
    for (int i = 0; i < project.GetPhases()->GetCount(); ++i) names.push_back(project.GetPhases()->GetAt(i)->GetName());
    return names;
  }
  static Captions ToolNames(CPhase* phase) {
    Captions names;
    for (int i = 0; i < phase->GetDocs()->GetCount(); ++i) names.push_back(phase->GetDocs()->GetAt(i)->GetName());
    return names;
  }
  // The centre of the node's label.
  TPoint At(TTreeNode* node) {
    // The label's rectangle is used and not the whole row, so the point falls on the text. A label
    // from 40 to 100 across and 20 to 38 down gives (70, 29).
    const TRect r = node->DisplayRect(/*textOnly=*/true);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // Counts on the expanded tree being short enough to leave the last 30 pixels of the client area
  // free of nodes.
  TPoint BelowTheLastNode() { return {40, Tree().ClientRect().Bottom - 30}; }
  void DragTo(TTreeNode* from, TPoint to) { Drag(Tree(), At(from), Tree(), to); }
};

TEST_F(TreeInput, APhaseDraggedOntoAToolOfAnotherPhaseGoesBeforeThatPhase) {
  // A phase cannot go inside another phase, so the tool under the mouse stands for its phase:
  // Analyze lands before Define, not before Current Process.
  DragTo(Node(u"Analyze"), At(Node(u"Current Process")));
  EXPECT_EQ(Children(tree->RoadmapNode()), (Captions{u"Analyze", u"Define", u"Measure"}));
  EXPECT_EQ(PhaseNames(), (Captions{u"Analyze", u"Define", u"Measure"}));
}

TEST_F(TreeInput, AToolMovesBeforeAToolOfAnotherPhaseAndOntoAPhase) {
  DragTo(Node(u"Causes"), At(Node(u"Future Process")));
  EXPECT_EQ(Children(Node(u"Analyze")), (Captions{u"Causes", u"Future Process"}));
  EXPECT_EQ(ToolNames(analyze), (Captions{u"Causes", u"Future Process"}));
  // The phase the tool came from must lose it, otherwise the document would be listed in two
  // phases.
  EXPECT_EQ(ToolNames(define), (Captions{u"Current Process"}));

  DragTo(Node(u"Future Process"), At(Node(u"Measure")));
  EXPECT_EQ(Children(Node(u"Measure")), (Captions{u"Future Process"}));
  EXPECT_EQ(ToolNames(measure), (Captions{u"Future Process"}));
  // Measure had no tools before; it opens after the drop so that the moved tool can be seen.
  EXPECT_TRUE(Node(u"Measure")->Expanded());
}

TEST_F(TreeInput, DroppingOnEmptySpaceMovesAToolIntoTheLastPhaseAndPhasesToTheEnd) {
  DragTo(Node(u"Current Process"), BelowTheLastNode());
  EXPECT_EQ(ToolNames(analyze), (Captions{u"Future Process", u"Current Process"}));
  EXPECT_EQ(Children(Node(u"Analyze")), (Captions{u"Future Process", u"Current Process"}));

  // Both phases go to the end in their own order: Define, Measure, Analyze becomes Analyze,
  // Define, Measure.
  ClickNode(Tree(), *Node(u"Define"));
  ClickNode(Tree(), *Node(u"Measure"), ssCtrl);
  ASSERT_EQ(Tree().SelectionCount(), 2);
  const TPoint below = BelowTheLastNode();
  Tree().OnDragDrop(&Tree(), &Tree(), below.X, below.Y);  // the drop of a drag that kept both
  EXPECT_EQ(PhaseNames(), (Captions{u"Analyze", u"Define", u"Measure"}));
  EXPECT_EQ(Children(tree->RoadmapNode()), (Captions{u"Analyze", u"Define", u"Measure"}));
}

TEST_F(TreeInput, OnlyARelatedDocumentMovesIntoTheRelatedDocumentsGroup) {
  auto* link = new CRelatedDocument(&project);
  link->SetName(u"Charter");
  project.GetDocs()->Add(link);
  // The document is put in Define and not among the project's related documents, so its node
  // starts under the phase.
  define->GetDocs()->Add(link);
  tree->SetProject(&project);
  tree->ProjectNode()->Expand(/*recurse=*/true);

  // The refused move changes neither side: Causes keeps its place in Define and the group stays
  // empty.
  tree->MoveNode(Node(u"Causes"), tree->RelatedDocumentsNode());
  EXPECT_EQ(ToolNames(define), (Captions{u"Current Process", u"Causes", u"Charter"}));
  EXPECT_TRUE(Children(tree->RelatedDocumentsNode()).empty());

  tree->MoveNode(Node(u"Charter"), tree->RelatedDocumentsNode());
  EXPECT_EQ(Children(tree->RelatedDocumentsNode()), (Captions{u"Charter"}));
  EXPECT_EQ(ToolNames(define), (Captions{u"Current Process", u"Causes"}));
  ASSERT_EQ(project.GetProjectDocs()->GetCount(), 1);
  // Comparing pointers shows that the same document was moved, not a copy of it.
  EXPECT_EQ(project.GetProjectDocs()->GetAt(0), link);
}

TEST_F(TreeInput, ADragOverTheRelatedDocumentsGroupIsRefusedForOtherTools) {
  // The button stays down, so the cursor can be read in the middle of the drag. Any cursor other
  // than the tree's own drag cursor means that the drop is refused here.
  Drag(Tree(), At(Node(u"Causes")), Tree(), At(tree->RelatedDocumentsNode()), 4, /*release=*/false);
  EXPECT_NE(DragCursor(), Tree().DragCursor());
  // The refusal holds only for that target: over a tool the normal cursor returns, and the release
  // then completes the move.
  DragMove(Tree(), At(Node(u"Future Process")));
  EXPECT_EQ(DragCursor(), Tree().DragCursor());
  DragRelease(Tree(), At(Node(u"Future Process")));
  EXPECT_EQ(Children(Node(u"Analyze")), (Captions{u"Causes", u"Future Process"}));
}

TEST_F(TreeInput, ShiftHeldDuringTheDropMovesNothing) {
  {
    // The scope object holds Shift down until the closing brace. The same move is repeated after
    // it and succeeds, which shows that Shift alone had stopped the first one.
    drag::EventShiftScope shift(ssShift);
    tree->MoveNode(Node(u"Analyze"), Node(u"Define"));
  }
  EXPECT_EQ(PhaseNames(), (Captions{u"Define", u"Measure", u"Analyze"}));
  tree->MoveNode(Node(u"Analyze"), Node(u"Define"));
  EXPECT_EQ(PhaseNames(), (Captions{u"Analyze", u"Define", u"Measure"}));
}

TEST_F(TreeInput, ARightClickBelowTheNodesPicksTheLastToolOfAnExpandedLastPhase) {
  // The answer to the popup menu is prepared before the click that opens it, and again for the
  // second right click.
  ExpectDialog(u"pmManager", [](TComponent&) { return false; });
  MouseDown(Tree(), BelowTheLastNode(), TMouseButton::mbRight);
  MouseUp(Tree(), BelowTheLastNode(), TMouseButton::mbRight);
  EXPECT_EQ(tree->ContextNode(), Node(u"Future Process"));
  // Right after a click the first collapse away from a button is refused; the second goes.
  Node(u"Analyze")->Collapse(/*recurse=*/false);
  Node(u"Analyze")->Collapse(/*recurse=*/false);
  ExpectDialog(u"pmManager", [](TComponent&) { return false; });
  MouseDown(Tree(), BelowTheLastNode(), TMouseButton::mbRight);
  MouseUp(Tree(), BelowTheLastNode(), TMouseButton::mbRight);
  // With Analyze collapsed its tools no longer show, so the phase itself is the last node and the
  // one picked. The right click also selects it.
  EXPECT_EQ(tree->ContextNode(), Node(u"Analyze"));
  EXPECT_EQ(Tree().Selected(), Node(u"Analyze"));
}

TEST_F(TreeInput, AfterAClickTheFirstExpansionAwayFromAButtonIsRefused) {
  TTreeNode* measure = Node(u"Define");
  // This collapse comes before any click, so nothing refuses it. The click below arms the guard,
  // the first Expand uses it up without effect, and the second one works.
  measure->Collapse(/*recurse=*/false);
  MouseDown(Tree(), BelowTheLastNode());
  MouseUp(Tree(), BelowTheLastNode());
  measure->Expand(/*recurse=*/false);
  EXPECT_FALSE(measure->Expanded());
  measure->Expand(/*recurse=*/false);
  EXPECT_TRUE(measure->Expanded());
}

TEST_F(TreeInput, EnterOpensTheSelectedToolAndF2StartsRenaming) {
  // The click selects the tool and gives the tree the focus, which the key presses need to reach
  // it.
  ClickNode(Tree(), *Node(u"Current Process"));
  PressKey(VK_RETURN);
  ASSERT_EQ(views->views.size(), 1u);
  PressKey(kF2);
  EXPECT_TRUE(Tree().IsEditing());
}

TEST_F(TreeInput, EscapeUnmarksTheCutNodes) {
  // This fixture does not replace the clipboard store as the clipboard tests do, so the test
  // brings its own for the cut.
  TMemoryClipboardStore store;
  IClipboardStore* previous = SetClipboardStore(&store);
  ClickNode(Tree(), *Node(u"Causes"));
  // The idle pass comes before the command, as it would when a user picks Cut from the menu.
  tree->OnFormIdle(nullptr);
  tree->OnCutToolClick(nullptr);
  ASSERT_EQ(tree->CutNodes().size(), 1u);
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(tree->CutNodes().empty());
  SetClipboardStore(previous);
}

}  // namespace
}  // namespace projecttree_test
