// The pictures of the Word and PowerPoint exports: which ideas each kind draws (the
// overview, a branch as shown, a branch expanded), that the layout, the expansion, the
// markers and the selection are as before after every picture, the remembered selection
// of an export section, and the layout switches.

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "lv/brainstormview/BrainstormExportPictures.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/TreeLayout.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;

namespace {

// What a temporary change could leave behind on an item.
struct TItemState {
  // Left as an empty rectangle for a hidden item, whose position is not part of the comparison.
  TRect bounds;
  bool visible = false, expanded = false, selected = false;
  // Stay at -1 for items that are not links, so they differ from a stored arrow type only where a
  // link is involved.
  int beginArrow = -1, endArrow = -1;
  // The defaulted comparison covers each field, so a field added later is compared without further
  // work; PrintTo has to be extended by hand.
  friend bool operator==(const TItemState&, const TItemState&) = default;
};

// GoogleTest finds this overload through the argument's type, so it must stay in the same
// namespace as the struct. Without it a failed comparison would print raw bytes.
void PrintTo(const TItemState& s, std::ostream* out) {
  *out << "[" << s.bounds.Left << "," << s.bounds.Top << "," << s.bounds.Right << "," << s.bounds.Bottom
       << (s.visible ? " visible" : "") << (s.expanded ? " expanded" : "") << (s.selected ? " selected" : "")
       << " arrows " << s.beginArrow << "/" << s.endArrow << "]";
}

struct TDiagramState {
  std::vector<TItemState> items;
  std::vector<TFlowItem*> selection;  // in the order of the chart's selection
  friend bool operator==(const TDiagramState&, const TDiagramState&) = default;
};

void PrintTo(const TDiagramState& s, std::ostream* out) {
  for (const TItemState& item : s.items) {
    *out << "\n  ";
    PrintTo(item, out);
  }
  *out << "\n  selection of " << s.selection.size();
}

// Takes the items in chart order, so two states are equal only if the chart has as many items in
// the same order, each unchanged. The selection is kept as pointers and compared by identity and
// order.
TDiagramState StateOf(TFlowChart& chart) {
  TDiagramState state;
  TFlowItems& items = chart.Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    TFlowItem* item = items.GetItem(i);
    TItemState s{item->GetVisible() ? item->GetBoundsRect() : TRect{}, item->GetVisible(), false,
                 chart.Selection().Contains(item)};
    // Only nodes can be expanded; for other items the flag stays false.
    if (auto* node = dynamic_cast<TFlowNode*>(item)) s.expanded = node->IsExpanded();
    if (auto* link = dynamic_cast<TFlowLink*>(item))
      s.beginArrow = link->BeginArrow().Type(), s.endArrow = link->EndArrow().Type();
    state.items.push_back(s);
  }
  for (int i = 0; i < chart.Selection().GetCount(); ++i) state.selection.push_back(chart.Selection().GetItem(i));
  return state;
}

// The words the picture draws.
std::set<std::u16string> WordsOf(const TMetafile& metafile) {
  // A set drops order and repetition: the tests ask which captions were drawn, not where or how
  // often. Each text command counts as one entry, so the one-word captions used here are found
  // whole.
  std::set<std::u16string> words;
  // A metafile that recorded nothing gives an empty set, which makes the comparison fail with a
  // readable difference instead of a crash.
  if (!metafile.Recording()) return words;
  for (const gfx::RecordedCommand& command : metafile.Recording()->Commands())
    if (command.kind == gfx::CommandKind::Text && !command.Text().run.text.empty())
      words.insert(command.Text().run.text);
  return words;
}

}  // namespace

// Effect: People (Training (Manuals), Shifts), Methods (Checklist), with a title; Training
// and Methods collapsed.
class ExportPicturesTest : public BrainstormViewTest, public ::testing::WithParamInterface<const char16_t*> {
 protected:
  void SetUp() override {
    BrainstormViewTest::SetUp();
    // Stored before the view is made, so that the view starts in the layout of this run.
    shown->GetPropertyMap()->SetValue(u"\\Layout\\Type", GetParam());
    view = MakeBrainstormView();
    cq = Idea(u"Effect", nullptr, CIdea::itCentralQuestion);
    people = Idea(u"People", cq, CIdea::itAffinity);
    training = Idea(u"Training", people);
    manuals = Idea(u"Manuals", training);
    shifts = Idea(u"Shifts", people);
    methods = Idea(u"Methods", cq, CIdea::itAffinity);
    checklist = Idea(u"Checklist", methods);
    // Adding the central question places the whole tree below it, so the ideas must be linked
    // before this line and their nodes can be looked up only after it.
    view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    // Named before the title is made: the title shows this name, which the web export expects
    // among its words.
    shown->SetName(u"Deliveries");
    view->NewTitle();
    view->CollapseNode(Node(training));
    view->CollapseNode(Node(methods));
    // Laid out last, after both branches are collapsed, so that the states captured by the tests
    // start from settled positions. Manuals and Checklist are hidden from here on.
    view->LayoutDiagram();
  }
  TFlowShape* Node(const CIdea* idea) { return view->FindIdeaNode(idea); }
  // Keeps the order of the list, which matters because TDiagramState compares the selection in
  // order.
  void Select(std::initializer_list<TFlowItem*> items) {
    view->Flow()->SetSelected(nullptr);
    for (TFlowItem* item : items) view->Flow()->Selection().Add(item);
  }
  // A picture inside an export section: the selection remembered, the section's own
  // selection made, the picture drawn, the remembered selection restored.
  std::set<std::u16string> Picture(EExportPictureMode mode, CIdea* root, TFlowItem* sectionSelection = nullptr) {
    // Must be constructed before the section's selection replaces the user's, or Restore() would
    // bring back the wrong one.
    TExportSelection remembered(*view);
    view->Flow()->SetSelected(sectionSelection);
    TMetafile metafile;
    // The last argument tells the renderer whether the section made a selection of its own.
    RenderExportPicture(*view, metafile, mode, root, sectionSelection != nullptr);
    EXPECT_GT(metafile.Width(), 0);
    remembered.Restore();
    return WordsOf(metafile);
  }
  TBrainstormView* view = nullptr;
  CIdea *cq, *people, *training, *manuals, *shifts, *methods, *checklist;
};

// The suffixes stand in for the raw parameters and must be letters, digits or underscores, as
// GoogleTest requires of test names. Each TEST_P below runs once for the fishbone and once for the
// tree.
INSTANTIATE_TEST_SUITE_P(Layouts, ExportPicturesTest, ::testing::Values(u"0", u"1"),
                         [](const auto& info) { return std::u16string(info.param) == u"0" ? "Fishbone" : "Tree"; });

TEST_P(ExportPicturesTest, EveryPictureDrawsItsIdeasAndLeavesTheDiagramAsItWas) {
  using TWords = std::set<std::u16string>;
  // Training is collapsed, so People as shown stops at Training and Shifts, and only the expanded
  // picture adds Manuals. In the same way Checklist appears only with the whole tree expanded. The
  // title "Deliveries" belongs to none of these pictures.
  struct TCase {
    const char* name;
    EExportPictureMode mode;
    CIdea* root;
    CIdea* selected;  // the section's selection
    TWords words;
  } const cases[] = {
      {"overview", epmOverview, cq, nullptr, {u"Effect", u"People", u"Methods"}},
      {"people as shown", epmAsShown, people, nullptr, {u"People", u"Training", u"Shifts"}},
      {"collapsed affinity as shown", epmAsShown, methods, nullptr, {u"Methods"}},
      {"people expanded", epmExpanded, people, people, {u"People", u"Training", u"Manuals", u"Shifts"}},
      {"whole tree expanded",
       epmExpanded,
       cq,
       nullptr,
       {u"Effect", u"People", u"Training", u"Manuals", u"Shifts", u"Methods", u"Checklist"}},
  };
  // The user's selection, a hidden idea among it, and the title; in the order a section
  // gives it back.
  Select({Node(manuals), Node(shifts), view->TitleNode()});
  // Taken once, ahead of the loop: each picture is compared with this first state, so small
  // changes cannot add up unnoticed over the cases.
  const TDiagramState before = StateOf(*view->Flow());
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Picture(c.mode, c.root, c.selected ? Node(c.selected) : nullptr), c.words);
    EXPECT_EQ(StateOf(*view->Flow()), before);
    // The cache of node states must be empty again after each picture; an entry left behind could
    // be applied to the next one.
    EXPECT_TRUE(view->NodeStateCache().Empty());
  }
}

TEST_P(ExportPicturesTest, ACollapsedCentralQuestionOpensForThePictureOnly) {
  // With the question collapsed the affinities are hidden in the diagram, yet the overview has to
  // draw them, and the picture of People has to draw a branch that is not on show.
  view->CollapseNode(Node(cq));
  Select({Node(cq)});
  const TDiagramState before = StateOf(*view->Flow());
  EXPECT_EQ(Picture(epmOverview, cq), (std::set<std::u16string>{u"Effect", u"People", u"Methods"}));
  EXPECT_EQ(StateOf(*view->Flow()), before);
  EXPECT_EQ(Picture(epmAsShown, people), (std::set<std::u16string>{u"People", u"Training", u"Shifts"}));
  EXPECT_EQ(StateOf(*view->Flow()), before);
  // StateOf already covers both facts; naming them gives a clearer message when the question stays
  // open or loses its selection.
  EXPECT_FALSE(Node(cq)->IsExpanded());
  EXPECT_TRUE(view->Flow()->Selection().Contains(Node(cq)));
}

TEST_P(ExportPicturesTest, TheOverviewOfAQuestionWithoutChildrenIsTheQuestionAlone) {
  // A document of its own, since the fixture's tree already has affinities; it takes the same
  // layout parameter.
  CBrainstormDocument single;
  single.GetPropertyMap()->SetValue(u"\\Layout\\Type", GetParam());
  TBrainstormView* alone = MakeBrainstormView(&single);
  auto* question = new CIdea(&single);
  question->SetCaption(u"Why");
  question->SetType(CIdea::itCentralQuestion);
  alone->AddIdeaNode(nullptr, question, EPlace::kAfter, nullptr);
  alone->LayoutDiagram();
  TMetafile metafile;
  // Called on the view directly, without the remembering of a selection that surrounds the other
  // pictures.
  alone->RenderOverviewPicture(&metafile);
  EXPECT_EQ(WordsOf(metafile), std::set<std::u16string>{u"Why"});
}

TEST_P(ExportPicturesTest, TheRememberedSelectionIsTheTreeInPreorderThenTheTitle) {
  // Selected out of order on purpose: the remembered list follows the tree from the top, Effect,
  // Training, Shifts, and puts the title behind it, although it was selected first.
  Select({view->TitleNode(), Node(shifts), Node(cq), Node(training)});
  TExportSelection remembered(*view);
  const std::vector<TFlowItem*> expected = {Node(cq), Node(training), Node(shifts), view->TitleNode()};
  EXPECT_EQ(remembered.Items(), expected);
  // Another node is selected in between, so Restore() has to replace the selection and not just
  // add to it.
  view->Flow()->SetSelected(Node(methods));
  remembered.Restore();
  EXPECT_EQ(StateOf(*view->Flow()).selection, expected);
}

TEST_F(BrainstormViewTest, TheExportLayoutSwitchesStoreTheirTypeAndOnlyAutomaticLayoutsComeBack) {
  // Type 2 is the free layout, which neither of the export's switches produces.
  brainstorm.GetPropertyMap()->SetValue(u"\\Layout\\Type", u"2");
  TBrainstormView* view = MakeBrainstormView();
  CIdea* cq = Idea(u"Effect", nullptr, CIdea::itCentralQuestion);
  Idea(u"People", cq, CIdea::itAffinity);
  view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
  view->ApplyTreeLayout(nullptr);
  EXPECT_EQ(Key(u"\\Layout\\Type"), u"1");
  EXPECT_EQ(view->Options().layoutType, blTree);
  // The cast brings both sides to the base type, so the same object is compared even if the base
  // is not at its start.
  EXPECT_EQ(view->Flow()->Layout(), static_cast<TFlowLayout*>(view->TreeLayout()));
  // The first argument is the layout type from before the export. For 2 nothing is switched back
  // and the key stays at "1"; for blTree below, the type returns to "1" from the fishbone's "0",
  // together with direction 3.
  view->RestoreExportLayout(2, 3);
  EXPECT_EQ(Key(u"\\Layout\\Type"), u"1") << "a free layout keeps the export's";
  view->ApplyFishboneLayout(nullptr);
  EXPECT_EQ(Key(u"\\Layout\\Type"), u"0");
  view->RestoreExportLayout(blTree, 3);
  EXPECT_EQ(Key(u"\\Layout\\Type"), u"1");
  EXPECT_EQ(view->Options().layoutDirection, 3);
}

// The web export's one picture: the diagram as shown with its title, or the selection.
TEST_P(ExportPicturesTest, TheWebExportHasOnePictureNamedFlowchart) {
  Select({Node(shifts)});
  const TDiagramState before = StateOf(*view->Flow());
  TDiagramView::TMetafiles metafiles;
  std::vector<std::u16string> names;
  // Shifts is selected, but eiAll still draws the whole diagram. Manuals and Checklist are missing
  // from its words because their branches are collapsed.
  view->GetExportMetafiles(metafiles, names, eiAll);
  // Appends to the same two lists, so the picture of the selection is the second entry, under the
  // same name as the first.
  view->GetExportMetafiles(metafiles, names, eiSelection);
  ASSERT_EQ(metafiles.size(), 2u);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"flowchart", u"flowchart"}));
  EXPECT_EQ(WordsOf(*metafiles[0]),
            (std::set<std::u16string>{u"Deliveries", u"Effect", u"People", u"Training", u"Shifts", u"Methods"}));
  EXPECT_EQ(WordsOf(*metafiles[1]), std::set<std::u16string>{u"Shifts"});
  EXPECT_EQ(StateOf(*view->Flow()), before);
}

// The export pictures on a form among the screenshots, for a person to look at.
TEST_P(ExportPicturesTest, PicturesForAPersonToLookAt) {
  const std::string layout = std::u16string(GetParam()) == u"0" ? "fishbone" : "tree";
  const struct {
    const char* name;
    EExportPictureMode mode;
    CIdea* root;
  } pictures[] = {{"overview", epmOverview, cq}, {"shown", epmAsShown, people}, {"collapsed", epmAsShown, methods}};
  for (const auto& p : pictures) {
    const TExportSelection remembered(*view);
    view->Flow()->SetSelected(nullptr);
    TMetafile metafile;
    RenderExportPicture(*view, metafile, p.mode, p.root, false);
    TForm* form = New<TForm>(Application);
    // The 40 extra pixels leave a margin of 20 on each side of the image placed at 20, 20.
    form->SetBounds(0, 0, metafile.Width() + 40, metafile.Height() + 40);
    form->SetColor(clWhite);
    auto* image = New<TImage>(form);
    image->SetParent(form);
    image->SetBounds(20, 20, metafile.Width(), metafile.Height());
    image->Picture().Assign(metafile);
    form->Show();
    // The file name carries layout and picture, so the six screenshots of the two runs do not
    // overwrite each other.
    EXPECT_FALSE(vcltest::SaveScreenshot(*form, "brainstorm_export_" + layout + "_" + p.name + ".png").empty());
    // The form owns the image, which goes with it; deleting it here keeps one picture's window out
    // of the next screenshot.
    delete form;
  }
}
