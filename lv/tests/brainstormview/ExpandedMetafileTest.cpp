// The diagram drawn expanded for a moment: what the picture takes (collapsed branches
// opened or not, minus markers left out, plus markers kept) and that the layout, the
// expansion, the markers, the selection and the changed flags are as before afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/RuntimeManager.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Everything of an item that a temporary change could leave behind. Hidden items keep
// where the moment's layout put them: nothing shows them, and the next expansion lays
// them out again.
struct TItemState {
  TRect bounds;
  bool visible = false, expanded = false, selected = false;
  int beginArrow = -1, endArrow = -1;
  friend bool operator==(const TItemState&, const TItemState&) = default;
};

std::vector<TItemState> StateOf(TFlowChart& chart) {
  std::vector<TItemState> states;
  TFlowItems& items = chart.Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    TFlowItem* item = items.GetItem(i);
    TItemState state{item->GetVisible() ? item->GetBoundsRect() : TRect{}, item->GetVisible(), false,
                     chart.Selection().Contains(item)};
    if (auto* node = dynamic_cast<TFlowNode*>(item)) state.expanded = node->IsExpanded();
    if (auto* link = dynamic_cast<TFlowLink*>(item))
      state.beginArrow = link->BeginArrow().Type(), state.endArrow = link->EndArrow().Type();
    states.push_back(state);
  }
  return states;
}

std::vector<TFlowItem*> SelectionOf(TFlowChart& chart) {
  std::vector<TFlowItem*> items;
  for (int i = 0; i < chart.Selection().GetCount(); ++i) items.push_back(chart.Selection().GetItem(i));
  return items;
}

}  // namespace

// Effect: People (Training (Manuals), Shifts), Methods (Checklist), with a title; Methods
// and Training collapsed.
class ExpandedMetafileTest : public BrainstormViewTest, public ::testing::WithParamInterface<const char16_t*> {
 protected:
  void SetUp() override {
    BrainstormViewTest::SetUp();
    shown->GetPropertyMap()->SetValue(u"\\Layout\\Type", GetParam());
    view = MakeBrainstormView();
    cq = Idea(u"Effect", nullptr, CIdea::itCentralQuestion);
    people = Idea(u"People", cq, CIdea::itAffinity);
    training = Idea(u"Training", people);
    manuals = Idea(u"Manuals", training);
    shifts = Idea(u"Shifts", people);
    methods = Idea(u"Methods", cq, CIdea::itAffinity);
    checklist = Idea(u"Checklist", methods);
    view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    shown->SetName(u"Late deliveries");
    view->NewTitle();
    view->CollapseNode(Node(training));
    view->CollapseNode(Node(methods));
    view->LayoutDiagram();
    view->StoreDiagram();
    shown->CPersist<CBrainstormDocument>::SetDirty(false);
    CRuntimeManager::Instance().SetDirty(false);
  }
  TFlowShape* Node(const CIdea* idea) { return view->FindIdeaNode(idea); }
  TFlowLink* LinkTo(const CIdea* idea) {
    TNodeLinks& links = Node(idea)->Links();
    for (int i = 0; i < links.GetCount(); ++i)
      if (auto* link = static_cast<TFlowLink*>(links.GetItem(i)); link->GetEndNode() == Node(idea)) return link;
    return nullptr;
  }
  void Select(std::initializer_list<TFlowItem*> items) {
    view->Flow()->Selection().Clear();
    for (TFlowItem* item : items) view->Flow()->Selection().Add(item);
  }
  // The picture on a form among the screenshots, for a person to look at.
  void SavePicture(TMetafile& metafile, const std::string& name) {
    TForm* form = New<TForm>(Application);
    form->SetBounds(0, 0, metafile.Width() + 40, metafile.Height() + 40);
    form->SetColor(clWhite);
    auto* image = New<TImage>(form);
    image->SetParent(form);
    image->SetBounds(20, 20, metafile.Width(), metafile.Height());
    image->Picture().Assign(metafile);
    form->Show();
    EXPECT_FALSE(SaveScreenshot(*form, name).empty()) << name;
    delete form;
  }
  TBrainstormView* view = nullptr;
  CIdea *cq, *people, *training, *manuals, *shifts, *methods, *checklist;
};

INSTANTIATE_TEST_SUITE_P(Layouts, ExpandedMetafileTest, ::testing::Values(u"0", u"1"),
                         [](const auto& info) { return std::u16string(info.param) == u"0" ? "Fishbone" : "Tree"; });

TEST_P(ExpandedMetafileTest, PreparingOpensTheBranchesAsAskedAndRestoringPutsEverythingBack) {
  TFlowChart& chart = *view->Flow();
  Select({Node(shifts)});
  const std::vector<TItemState> before = StateOf(chart);
  struct Case {
    EPictureBranches branches;
    bool manualsShown;
  };
  for (const Case& c : {Case{EPictureBranches::kVisible, false}, Case{EPictureBranches::kAll, true}}) {
    const bool all = c.branches == EPictureBranches::kAll;
    chart.Selection().Clear();
    view->PrepareExpandedBranches({Node(cq)}, c.branches);
    EXPECT_EQ(Node(manuals)->GetVisible(), c.manualsShown) << all;
    EXPECT_EQ(Node(checklist)->GetVisible(), c.manualsShown) << all;
    EXPECT_EQ(chart.Selection().Contains(Node(manuals)), c.manualsShown) << all;
    EXPECT_TRUE(chart.Selection().Contains(Node(people)) && chart.Selection().Contains(LinkTo(people))) << all;
    // No minus marker shows; the plus markers of branches that stay shut are drawn.
    TFlowItems& links = chart.Links();
    for (int i = 0; i < links.GetCount(); ++i) {
      auto* link = static_cast<TFlowLink*>(links.GetItem(i));
      EXPECT_NE(link->BeginArrow().Type(), atMinusCircle) << all;
      if (link->BeginArrow().Type() == atPlusCircle) {
        EXPECT_TRUE(chart.Selection().Contains(link)) << all;
      }
    }
    EXPECT_FALSE(view->NodeStateCache().Empty());
    view->RestoreNodeStates();
    EXPECT_TRUE(view->NodeStateCache().Empty());
    Select({Node(shifts)});
    EXPECT_EQ(StateOf(chart), before) << all;
  }
}

TEST_P(ExpandedMetafileTest, APictureLeavesTheDiagramTheDocumentAndTheUndoStackAsTheyWere) {
  TFlowChart& chart = *view->Flow();
  // A hidden node in the selection: its collapsed parent opens for the picture only.
  Select({Node(shifts), Node(manuals), view->TitleNode()});
  const std::vector<TItemState> before = StateOf(chart);
  const std::vector<TFlowItem*> selected = SelectionOf(chart);
  const bool couldUndo = view->UndoManager().CanUndo();
  struct Case {
    EPictureBranches branches;
    EPictureScope scope;
    EPictureTitle title;
    const char* file;
  };
  const Case cases[] = {
      {EPictureBranches::kVisible, EPictureScope::kTree, EPictureTitle::kWith, "brainstorm_picture_shown.png"},
      {EPictureBranches::kAll, EPictureScope::kTree, EPictureTitle::kWithout, "brainstorm_picture_expanded.png"},
      {EPictureBranches::kAll, EPictureScope::kSelection, EPictureTitle::kWithout, "brainstorm_picture_branch.png"},
  };
  std::vector<int> heights;
  for (const Case& c : cases) {
    TMetafile metafile;
    view->RenderExpandedMetafile(&metafile, c.branches, c.scope, c.title);
    EXPECT_GT(metafile.Width(), 0) << c.file;
    heights.push_back(metafile.Height());
    SavePicture(metafile, (std::u16string(GetParam()) == u"0" ? "fishbone_" : "tree_") + std::string(c.file));
    EXPECT_EQ(StateOf(chart), before) << c.file;
    EXPECT_EQ(SelectionOf(chart), selected) << c.file;
    EXPECT_FALSE(CRuntimeManager::Instance().IsDirty()) << c.file;
    EXPECT_FALSE(shown->CPersist<CBrainstormDocument>::IsDirty()) << c.file;
    EXPECT_EQ(view->UndoManager().CanUndo(), couldUndo) << c.file;
    EXPECT_TRUE(view->NodeStateCache().Empty()) << c.file;
  }
  // The whole tree opened is larger than the tree as shown without its title.
  EXPECT_NE(heights[0], heights[1]);
}

TEST_P(ExpandedMetafileTest, WithoutASelectionTheSelectionScopeDrawsTheCentralQuestionsTree) {
  view->Flow()->Selection().Clear();
  TMetafile tree, selection;
  view->RenderExpandedMetafile(&tree, EPictureBranches::kAll, EPictureScope::kTree, EPictureTitle::kWithout);
  view->RenderExpandedMetafile(&selection, EPictureBranches::kAll, EPictureScope::kSelection, EPictureTitle::kWithout);
  EXPECT_EQ(selection.Width(), tree.Width());
  EXPECT_EQ(selection.Height(), tree.Height());
  EXPECT_EQ(view->Flow()->Selection().GetCount(), 0);
  // A view without a central question draws nothing and changes nothing.
  CBrainstormDocument empty;
  TBrainstormView* bare = MakeBrainstormView(&empty);
  TMetafile none;
  bare->RenderExpandedMetafile(&none, EPictureBranches::kAll, EPictureScope::kTree, EPictureTitle::kWith);
  EXPECT_EQ(bare->Flow()->Items().GetCount(), 0);
}

// A picture taken while a node's text is edited ends the edit first (one undo step, as any
// end of an edit); the picture itself changes nothing, and the handler is on afterwards.
TEST_P(ExpandedMetafileTest, APictureDuringAnEditEndsTheEditFirst) {
  Select({Node(shifts)});
  Node(shifts)->EditText();
  ASSERT_TRUE(view->Flow()->IsEditing());
  view->Flow()->Editor().SelectAll();
  view->Flow()->Editor().SetSelText(u"Night shifts");
  TMetafile metafile;
  view->RenderExpandedMetafile(&metafile, EPictureBranches::kAll, EPictureScope::kTree, EPictureTitle::kWith);
  EXPECT_FALSE(view->Flow()->IsEditing());
  EXPECT_EQ(std::u16string(shifts->GetCaption()), u"Night shifts");
  EXPECT_TRUE(view->ItemChangedEventsOn());
  EXPECT_TRUE(view->UndoManager().CanUndo());
  EXPECT_FALSE(Node(manuals)->GetVisible()) << "Training is collapsed again";
}

// A selected idea deep inside collapsed branches: its collapsed parent opens for the
// picture, and afterwards the parent is hidden again under its own collapsed parent.
TEST_P(ExpandedMetafileTest, APictureOfAnIdeaInsideCollapsedBranchesLeavesItsParentHidden) {
  view->CollapseNode(Node(people));
  ASSERT_FALSE(Node(training)->GetVisible());
  Select({Node(manuals)});
  const std::vector<TItemState> before = StateOf(*view->Flow());
  TMetafile metafile;
  view->RenderExpandedMetafile(&metafile, EPictureBranches::kVisible, EPictureScope::kSelection,
                               EPictureTitle::kWithout);
  EXPECT_GT(metafile.Width(), 0);
  EXPECT_FALSE(Node(training)->GetVisible());
  EXPECT_EQ(StateOf(*view->Flow()), before);
}
