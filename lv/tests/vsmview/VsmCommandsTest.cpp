// The value stream map view's registered commands and the states it derives from the
// selection: the menu rules as a table over the facts, and the router's states read back
// from actions.
#include <gtest/gtest.h>

#include <map>

#include "core/document/Style.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowLink.h"
#include "lv/tests/vsmview/VsmViewFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/vsmview/VsmCommands.h"
#include "platform/vcl/ActnList.h"

namespace {

// Checks command states in two ways: a table feeds selection facts straight into MenuStatesFor
// with no view open, and fixture tests open a view, change its selection or mode and read the
// outcome back. In the fixture part the actions are registered with the shared CEventHandler
// before the view opens, and the router is the link between the two. A test changes something,
// calls OnUpdateCommands and then reads Enabled, Checked or Caption from the action, or a value
// from the router. The menu rules are also read directly from the view through MenuStates.
struct TMenuCase {
  const char* what;
  // Filled by position: two counts first, then flags. Two swapped flags still compile, so a change
  // to the field order must be carried into the rows by hand.
  TVsmSelectionFacts facts;
  TVsmMenuStates states;
};

// Facts: selected, nodes, editing, editorText, shape, fixedTextShape, group, connector,
// canGroup, firstTextLocked, linkTarget, linkInUse.
// States: editText, align, spaceEvenly, fitToText, group, ungroup, rotate, rotateText,
// changeShape, positionLabel, formatItems, quickFormat, hyperlink, hyperlinkInUse.
const TMenuCase kMenuCases[] = {
    {"nothing selected",
     {0, 0, false, false, false, false, false, false, false, false, false, false},
     {false, false, false, false, false, false, false, false, false, false, false, true, false, false}},
    {"one process shape with a link in use",
     {1, 1, false, false, true, false, false, false, false, false, true, true},
     {true, false, false, true, false, false, true, true, true, false, true, true, true, true}},
    {"one inventory shape: text locked and upright",
     {1, 1, false, false, true, true, false, false, false, true, true, false},
     {false, false, false, true, false, false, true, false, true, false, true, true, true, false}},
    {"two shapes that group",
     {2, 2, false, false, true, false, false, false, true, false, false, false},
     {false, true, false, true, true, false, true, true, true, false, true, true, false, false}},
    {"three shapes space evenly",
     {3, 3, false, false, true, false, false, false, true, false, false, false},
     {false, true, true, true, true, false, true, true, true, false, true, true, false, false}},
    {"a group alone",
     {1, 1, false, false, false, false, true, false, false, false, false, false},
     {true, false, false, true, false, true, false, false, true, false, true, true, false, false}},
    {"a connector alone",
     {1, 0, false, false, false, false, false, true, false, false, false, false},
     {true, false, false, false, false, false, false, false, false, true, true, true, false, false}},
    {"editing a shape's text",
     {1, 1, true, true, true, false, false, false, false, false, true, false},
     {true, false, false, false, false, false, false, false, false, false, true, false, false, false}},
    {"editing within a group",
     {3, 3, true, false, true, false, true, false, true, false, false, false},
     {false, false, false, false, false, false, false, false, true, false, true, false, false, false}},
};

// Compares field by field, so a state added to TVsmMenuStates goes untested until it is added here
// too. The operator sits in this unnamed namespace, where gtest's own templates would not find it
// by argument lookup; that is why the table test writes == inside EXPECT_TRUE.
bool operator==(const TVsmMenuStates& a, const TVsmMenuStates& b) {
  return a.editText == b.editText && a.align == b.align && a.spaceEvenly == b.spaceEvenly &&
         a.fitToText == b.fitToText && a.group == b.group && a.ungroup == b.ungroup && a.rotate == b.rotate &&
         a.rotateText == b.rotateText && a.changeShape == b.changeShape && a.positionLabel == b.positionLabel &&
         a.formatItems == b.formatItems && a.quickFormat == b.quickFormat && a.hyperlink == b.hyperlink &&
         a.hyperlinkInUse == b.hyperlinkInUse;
}

// The rows work in pairs: two nodes give align without spaceEvenly, three give both. Editing a
// shape's text leaves hyperlink off even though linkTarget is true, and it turns quickFormat off,
// which is on even with nothing selected.
TEST(VsmMenuStatesTest, EachMenuRuleFollowsTheSelectionFacts) {
  // EXPECT rather than ASSERT lets the remaining rows run after a failure. The message names the
  // row but not the state that differs.
  for (const TMenuCase& row : kMenuCases) EXPECT_TRUE(MenuStatesFor(row.facts) == row.states) << row.what;
}

class VsmCommandsTest : public VsmViewTest {
 protected:
  void SetUp() override {
    VsmViewTest::SetUp();
    // The application owns the list and the list owns the actions, so the fixture holds plain
    // pointers and deletes nothing.
    list = new vcl::TActionList(vcl::Application);
    for (int id :
         {cmd::kCopy, cmd::kCut, cmd::kDelete, cmd::kPaste, cmd::kPasteSpecial, cmd::kBold, cmd::kAlignCenter,
          cmd::kFontName, cmd::kFormatPainter, cmd::kVsmInsertShape, cmd::kVsmInsertConnector, cmd::kVsmSelectMode,
          cmd::kVsmMultiInsert, cmd::kVsmShowTimeline, cmd::kVsmShowGrid, cmd::kAutoPan, cmd::kUndo})
      actions[id] = MakeAction(id);
    // Opened last, so the actions are already in the router when the view comes up.
    view = Open();
  }
  // The list is passed twice with different effects: as the constructor's owner it decides
  // lifetime, while SetActionList makes the action a member. AddItem then ties it to the command
  // id, which is how the view's states reach it.
  vcl::TAction* MakeAction(int id) {
    auto* action = new vcl::TAction(list);
    action->SetActionList(list);
    CEventHandler::Instance().AddItem(id, action, cmKeepExecute);
    return action;
  }
  // Replaces the selection rather than adding to it, so an empty list means nothing selected. The
  // refresh at the end belongs to the helper: without it the actions would still show the previous
  // selection.
  void Select(std::initializer_list<TFlowItem*> items) {
    view->fcFlow->Selection().Clear();
    for (TFlowItem* item : items) view->fcFlow->Selection().Add(item);
    view->OnUpdateCommands();
  }
  // The mask names bold as the one attribute being set, so the temporary style's other values stay
  // out of it. There is no refresh here; a caller that reads actions afterwards must call
  // OnUpdateCommands or Select.
  void SetBold(TFlowItem* item) {
    CStyle style;
    style.SetBold(true);
    style.SetMask(CStyle::mskBold);
    view->ApplyStyle(&style, item);
  }
  // Uses at(), which throws for an id that SetUp did not register, instead of adding a null action
  // as operator[] would.
  bool Enabled(int id) { return actions.at(id)->Enabled(); }
  bool Checked(int id) { return actions.at(id)->Checked(); }

  vcl::TActionList* list = nullptr;
  std::map<int, vcl::TAction*> actions;
  TVsmView* view = nullptr;
};

TEST_F(VsmCommandsTest, TheViewServesItsTableOfCommands) {
  // Some of these ids, such as kRedo and kZoom, have no action in SetUp, so the answer has to come
  // from the view's own table and not from the registered actions.
  for (int id : {cmd::kDelete, cmd::kUndo, cmd::kRedo, cmd::kSelectAll, cmd::kZoom, cmd::kVsmShowGrid,
                 cmd::kVsmShowTimeline, cmd::kVsmInsertShape, cmd::kVsmInsertConnector, cmd::kVsmSelectMode,
                 cmd::kVsmMultiInsert, cmd::kVsmInsertTextBox, cmd::kFormatPainter, cmd::kAutoPan})
    EXPECT_TRUE(CEventHandler::Instance().IsHandledByActiveView(id)) << id;
}

TEST_F(VsmCommandsTest, CopyNamesTheWholeMapWhenNothingIsSelected) {
  view->OnUpdateCommands();
  EXPECT_FALSE(Enabled(cmd::kCopy)) << "an empty map has nothing to copy";
  TFlowShape* shape = AddShape(view, ntVsmProcess, "Cut");
  // Empties the selection and refreshes, so the copy state below comes from the map having a
  // shape, not from a selected one.
  Select({});
  EXPECT_TRUE(Enabled(cmd::kCopy));
  EXPECT_EQ(actions[cmd::kCopy]->Caption(), u"&Copy Value Stream Map");
  EXPECT_FALSE(Enabled(cmd::kCut));
  EXPECT_FALSE(Enabled(cmd::kDelete));
  EXPECT_FALSE(Enabled(cmd::kBold));
  Select({shape});
  EXPECT_EQ(actions[cmd::kCopy]->Caption(), u"&Copy");
  EXPECT_TRUE(Enabled(cmd::kCut));
  EXPECT_TRUE(Enabled(cmd::kDelete));
  EXPECT_TRUE(Enabled(cmd::kBold));
  EXPECT_TRUE(Enabled(cmd::kFormatPainter));
}

TEST_F(VsmCommandsTest, TheSelectionDecidesTheMenuRules) {
  TFlowShape* inventory = AddShape(view, ntVsmInventory, "");
  TFlowShape* a = AddShape(view, ntVsmProcess, "A", 4320);
  TFlowShape* b = AddShape(view, ntVsmProcess, "B", 7200);
  Select({inventory});
  EXPECT_FALSE(view->MenuStates().editText) << "an inventory's text is not editable";
  EXPECT_FALSE(view->MenuStates().rotateText);
  Select({a});
  EXPECT_TRUE(view->MenuStates().editText);
  EXPECT_TRUE(view->MenuStates().hyperlink) << "one shape with an activity";
  EXPECT_FALSE(view->MenuStates().hyperlinkInUse);
  Select({a, b});
  EXPECT_TRUE(view->MenuStates().align);
  EXPECT_FALSE(view->MenuStates().spaceEvenly) << "space evenly needs three";
  // Read from the action, unlike the neighbouring rules taken from MenuStates, so this also covers
  // the way through the router.
  EXPECT_FALSE(Enabled(cmd::kFormatPainter)) << "the painter takes one node";
  // Three nodes are enough for even spacing, but a single inventory among them turns rotateText
  // off for the whole selection.
  Select({a, b, inventory});
  EXPECT_TRUE(view->MenuStates().spaceEvenly);
  EXPECT_FALSE(view->MenuStates().rotateText) << "the inventory keeps its text upright";
}

TEST_F(VsmCommandsTest, FormatStatesShowTheMergedStyle) {
  TFlowShape* a = AddShape(view, ntVsmProcess, "A");
  TFlowShape* b = AddShape(view, ntVsmProcess, "B", 4320);
  SetBold(a);
  Select({a});
  EXPECT_TRUE(Checked(cmd::kBold));
  Select({a, b});
  EXPECT_FALSE(Checked(cmd::kBold)) << "mixed reads as not bold";
  SetBold(b);
  // The selection is unchanged but b's style is not, so the states have to be derived again before
  // the button can read as bold.
  view->OnUpdateCommands();
  EXPECT_TRUE(Checked(cmd::kBold));
  EXPECT_FALSE(CEventHandler::Instance().GetText(cmd::kFontName).empty()) << "both share the default font";
}

TEST_F(VsmCommandsTest, ModesAndTogglesAreChecked) {
  view->OnUpdateCommands();
  EXPECT_TRUE(Checked(cmd::kVsmSelectMode));
  EXPECT_TRUE(Checked(cmd::kVsmShowTimeline)) << "the timeline shows by default";
  EXPECT_TRUE(Enabled(cmd::kVsmMultiInsert));
  // Setting a shape mode swaps the checked command from select to insert, and the router's value
  // for the insert command then carries the chosen shape type.
  view->SetShapeMode(ntVsmKaizenBurst);
  view->OnUpdateCommands();
  EXPECT_TRUE(Checked(cmd::kVsmInsertShape));
  EXPECT_FALSE(Checked(cmd::kVsmSelectMode));
  EXPECT_EQ(CEventHandler::Instance().GetValue(cmd::kVsmInsertShape), ntVsmKaizenBurst);
  Run(cmd::kVsmShowTimeline);
  Run(cmd::kAutoPan);
  // Read before the toggle so the test holds for either starting state: a visible grid ends
  // unchecked and stored as 0, a hidden one ends checked and stored as -1.
  const bool grid = view->fcFlow->Grid().Visible();
  Run(cmd::kVsmShowGrid);
  view->OnUpdateCommands();
  EXPECT_FALSE(Checked(cmd::kVsmShowTimeline));
  // Toggles are stored in the map as text, -1 for on and 0 for off.
  EXPECT_EQ(Value(kViewTimelineKey), u"0");
  EXPECT_TRUE(Checked(cmd::kAutoPan));
  EXPECT_EQ(Checked(cmd::kVsmShowGrid), !grid);
  EXPECT_EQ(Value(kViewGridKey), grid ? u"0" : u"-1");
}

}  // namespace
