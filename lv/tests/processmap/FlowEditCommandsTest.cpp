// The process-map view's command states and its edit, format and view commands, read
// back from the router's actions.
#include <gtest/gtest.h>

#include <map>

#include "core/document/Style.h"
#include "core/globaldata/DataDocument.h"
#include "core/processmap/CatalogInputOutput.h"
#include "core/processmap/ProcessVariables.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowLink.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Types.h"

namespace {

using V = TFlowView;

// Registers an action for each command whose state is read, so that enabling, checks and captions
// can be looked up after the view has updated them. Commands go in through Run or a handler, and
// their effect is read from the actions, the router's values, the styles or the undo list.
class FlowEditCommandsTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    list = new vcl::TActionList(vcl::Application);
    // The actions are in the router before the view opens, so the states it sets from then on have
    // somewhere to land.
    for (int id :
         {cmd::kCopy, cmd::kCut, cmd::kDelete, cmd::kPaste, cmd::kBold, cmd::kFormatPainter, cmd::kFlowInsertShape,
          cmd::kInsertPhase, cmd::kInsertDepartment, cmd::kZoom, cmd::kZoomPercent, cmd::kUndo, cmd::kProperties})
      actions[id] = MakeAction(id);
    view = Open();
  }
  vcl::TAction* MakeAction(int id) {
    auto* action = new vcl::TAction(list);
    // Being owned by the list only settles who frees the action; it joins the list through this
    // call.
    action->SetActionList(list);
    CEventHandler::Instance().AddItem(id, action, cmKeepExecute);
    return action;
  }
  void Select(std::initializer_list<TFlowItem*> items) {
    view->fcFlow->Selection().Clear();
    for (TFlowItem* item : items) view->fcFlow->Selection().Add(item);
    // The states are worked out anew for the selection just made, as the tests read them straight
    // afterwards.
    view->OnUpdateCommands();
  }
  // Throws for an id that the set-up did not register. Reading through the index operator would
  // add a null action instead, so a new id belongs in the set-up's list first.
  bool Enabled(int id) { return actions.at(id)->Enabled(); }
  // A variable of the shape's activity, as the data panes add one.
  void AddVariable(TFlowShape* shape) {
    CDataDocument* data = project.GetDataDoc();
    auto* input = static_cast<CProcessInput*>(data->GetCatalogInput()->CreateNewItem());
    input->SetActivityGUID(ActivityOf(shape)->GetGUID());
    data->GetCatalogInput()->AddItemToCollection(input);
  }
  // Reads the item's style into a fresh object, so nothing is left over from an earlier read.
  bool Bold(TFlowItem* item) {
    CStyle style;
    view->ReadStyle(item, &style);
    return style.GetBold();
  }
  // Empties the undo list while counting, which takes the map back as well; a second call gives 0
  // unless something new was recorded.
  int UndoSteps() {
    int steps = 0;
    while (view->UndoRedo().CanUndo()) view->UndoRedo().Undo(), ++steps;
    return steps;
  }

  vcl::TActionList* list = nullptr;
  std::map<int, vcl::TAction*> actions;
  TFlowView* view = nullptr;
};

// Copy has three states: off on an empty map, the whole map when nothing is selected, and the
// selection otherwise, with the caption telling the last two apart. Delete has no whole-map form
// and goes off without a selection.
TEST_F(FlowEditCommandsTest, CopyCopiesTheWholeMapWhenNothingIsSelected) {
  view->OnUpdateCommands();
  EXPECT_FALSE(Enabled(cmd::kCopy)) << "an empty map has nothing to copy";
  TFlowShape* shape = AddShape(view, ntRectangle, "Cut");
  Select({});
  EXPECT_TRUE(Enabled(cmd::kCopy));
  EXPECT_EQ(actions[cmd::kCopy]->Caption(), u"&Copy Process Map");
  EXPECT_FALSE(Enabled(cmd::kDelete));
  Select({shape});
  EXPECT_EQ(actions[cmd::kCopy]->Caption(), u"&Copy");
  EXPECT_TRUE(Enabled(cmd::kDelete));
  EXPECT_TRUE(Enabled(cmd::kCut));
}

TEST_F(FlowEditCommandsTest, StatesFollowTheSelectionModeAndLanes) {
  TFlowShape* a = AddShape(view, ntRectangle, "A");
  TFlowShape* b = AddShape(view, ntRectangle, "B", 4320);
  auto* link = new TFlowLink(view->fcFlow, ltLine, a, hfRight, b, hfLeft, /*withCaption=*/false);
  view->fcFlow->Items().Add(link);
  // A link does not count as a node, so the painter still has exactly one shape to take its format
  // from.
  Select({a, link});
  EXPECT_TRUE(Enabled(cmd::kFormatPainter)) << "one node and no group";
  EXPECT_TRUE(Enabled(cmd::kBold));
  Select({a, b});
  EXPECT_FALSE(Enabled(cmd::kFormatPainter)) << "two nodes";
  EXPECT_FALSE(Enabled(cmd::kInsertPhase)) << "a phase needs a department";
  view->OnInsertDepartment(nullptr);
  view->OnUpdateCommands();
  EXPECT_TRUE(actions[cmd::kInsertDepartment]->Checked());
  view->SetShapeMode(ntDiamond);
  view->OnUpdateCommands();
  EXPECT_TRUE(actions[cmd::kFlowInsertShape]->Checked());
  EXPECT_EQ(CEventHandler::Instance().GetValue(cmd::kFlowInsertShape), ntDiamond);
  // One insert mode replaces the other: choosing a shape releases the department button, and the
  // router's value tells which shape is to be inserted.
  EXPECT_FALSE(actions[cmd::kInsertDepartment]->Checked());
}

// Each item is flipped from its own state, not set to one common value: the bold one turns plain
// and the plain one bold. The three steps are the italic, the first bold and the flip of both.
TEST_F(FlowEditCommandsTest, BoldFlipsEachItemByItsOwnStateInOneStep) {
  TFlowShape* a = AddShape(view, ntRectangle, "A");
  TFlowShape* b = AddShape(view, ntRectangle, "B", 4320);
  Select({b});
  Run(cmd::kItalic);  // b's own style, not bold
  Select({a});
  Run(cmd::kBold);
  ASSERT_TRUE(Bold(a));
  Select({a, b});
  EXPECT_FALSE(actions[cmd::kBold]->Checked()) << "mixed reads as not bold";
  Run(cmd::kBold);
  EXPECT_FALSE(Bold(a));
  EXPECT_TRUE(Bold(b));
  EXPECT_EQ(UndoSteps(), 3);
}

TEST_F(FlowEditCommandsTest, NumberingTurnsOffWhereItIsAndSetsLeftAlignmentElsewhere) {
  TFlowShape* a = AddShape(view, ntRectangle, "A");
  TFlowShape* b = AddShape(view, ntRectangle, "B", 4320);
  Select({a});
  Run(cmd::kAlignCenter);
  Run(cmd::kNumberedList);
  Select({b});
  // Centred beforehand, so that the left alignment found at the end can only come from the
  // numbering.
  Run(cmd::kAlignCenter);
  Select({a, b});
  Run(cmd::kNumberedList);
  CStyle style;
  view->ReadStyle(a, &style);
  EXPECT_EQ(style.GetNumbering(), CStyle::numNone);
  view->ReadStyle(b, &style);
  EXPECT_EQ(style.GetNumbering(), CStyle::numNumbers);
  EXPECT_EQ(style.GetTextAlign(), CStyle::txaLeft);
}

// Levels from 10 to 400 are taken as they are, so 50 passes while 5 and 500 are refused. Of the
// negative codes, -2 and -3 are accepted and -1 is not.
TEST_F(FlowEditCommandsTest, ZoomTakesTenToFourHundredAndTheTwoFittedLevels) {
  struct Case {
    int asked;
    bool applied;
  };
  for (const Case& c :
       {Case{50, true}, Case{5, false}, Case{500, false}, Case{-2, true}, Case{-3, true}, Case{-1, false}}) {
    SCOPED_TRACE(c.asked);
    // Back to 100 before each case, so a refused level shows as 100 and not as what the case
    // before it left.
    view->SetZoom(100);
    // The command takes its level from the router's value, which therefore has to be set before it
    // runs.
    CEventHandler::Instance().SetValue(cmd::kZoom, c.asked);
    Run(cmd::kZoom);
    EXPECT_EQ(view->fcFlow->ZoomLevel(), c.applied ? c.asked : 100);
    // The level may be a code such as -2, so the percentage shown is compared with the zoom
    // actually in force.
    EXPECT_EQ(CEventHandler::Instance().GetValue(cmd::kZoomPercent), view->fcFlow->GetZoom());
  }
}

TEST_F(FlowEditCommandsTest, DeleteAsksOnlyWhenAShapeHasVariablesAndNoKeepsEverything) {
  TFlowShape* plain = AddShape(view, ntRectangle, "Plain");
  TFlowShape* measured = AddShape(view, ntRectangle, "Measured", 4320);
  // The variable is tied to the shape's activity, and that is what makes the delete ask first.
  AddVariable(measured);
  Select({plain});
  Run(cmd::kDelete);  // no box is scripted: one would fail the test
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 1);
  UndoSteps();

  Select({measured});
  std::u16string asked;
  // The answer is laid ready before the command, which does not return until its box is closed;
  // the text of the question lands in the string.
  lvtest::AnswerMessageBox(vcl::mrNo, &asked);
  Run(cmd::kDelete);
  EXPECT_NE(asked.find(u"All X and Y variables"), std::u16string::npos);
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 1);
  EXPECT_FALSE(view->UndoRedo().CanUndo()) << "a refused delete takes no snapshot";
  lvtest::AnswerMessageBox(vcl::mrYes);
  Run(cmd::kDelete);
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 0);
  EXPECT_EQ(UndoSteps(), 1);
}

// Codes outside the options must be turned away before a snapshot is taken, or the user would get
// an undo step that changes nothing. The two valid commands at the end then account for both
// steps.
TEST_F(FlowEditCommandsTest, AlignAndSizeCodesOutsideTheirOptionsDoNothing) {
  TFlowShape* a = AddShape(view, ntRectangle, "A", 1440, 1440);
  TFlowShape* b = AddShape(view, ntRectangle, "B", 4320, 2880);
  Select({a, b});
  view->fcFlow->SetSelected(a);
  view->fcFlow->Selection().Add(b);
  view->AlignToSelectedNode(99);
  view->AlignToSelectedNode(-1);
  vcl::TComponent item(nullptr);
  item.SetTag(7);
  view->OnSizeEvent(&item);
  EXPECT_FALSE(view->UndoRedo().CanUndo());
  view->AlignToSelectedNode(static_cast<int>(TAlignOption::kTop));
  // The shapes are compared with each other, so the check holds whichever of them is the one
  // aligned to.
  EXPECT_EQ(a->GetTop(), b->GetTop());
  item.SetTag(static_cast<int>(TSizeOption::kWidth));
  // Made different on purpose: with equal widths the check below would pass even if the command
  // did nothing. Setting the width directly records no step.
  b->SetWidth(3000);
  view->OnSizeEvent(&item);
  EXPECT_EQ(a->GetWidth(), b->GetWidth());
  EXPECT_EQ(UndoSteps(), 2);
}

TEST_F(FlowEditCommandsTest, ToggledViewStatesAreWrittenOnlyWhileTheDocumentIsBound) {
  struct Case {
    const char16_t* key;
    // A pointer to the handler lets one loop drive all the toggles, each with its own key.
    void (TFlowView::*toggle)(vcl::TObject*);
  };
  for (const Case& c :
       {Case{kViewGridKey, &V::OnViewGridClick}, Case{kViewSnapToGridKey, &V::OnSnapToGridClick},
        Case{kViewRulerKey, &V::OnViewRulerClick}, Case{kViewPageBreaksKey, &V::OnViewPageBreakClick},
        Case{kViewDataKey, &V::OnViewProcessDataShowClick}, Case{kViewHyperlinkKey, &V::OnViewHyperlinkIconsClick}}) {
    SCOPED_TRACE(platform::ToUtf8(c.key));
    // The starting value is read, not assumed, so the test does not depend on a default: the first
    // toggle must change it and the second must bring it back.
    const std::u16string before = Value(c.key);
    (view->*c.toggle)(nullptr);
    EXPECT_NE(Value(c.key), before);
    (view->*c.toggle)(nullptr);
    EXPECT_EQ(Value(c.key), before);
  }
  TFlowShape* shape = AddShape(view, ntRectangle, "Noted");
  // The shape needs a comment, or it would have no icon whose marker could follow the toggle.
  ActivityOf(shape)->SetComments(u"Check the torque", /*rich=*/false);
  // Detaches the view from its document; from here on a toggle may change what is shown but not
  // what is stored.
  view->OnUninitialize();
  const std::u16string before = Value(kViewCommentsKey);
  view->OnViewCommentIconsClick(nullptr);
  EXPECT_EQ(Value(kViewCommentsKey), before) << "detached: no key";
  EXPECT_EQ(shape->GetMarkerIndex(0), view->ShowCommentIcons() ? 0 : -1) << "the icons still follow";
}

TEST_F(FlowEditCommandsTest, PropertiesOpensTheToolPropertiesOfTheMapOnTheirFirstPage) {
  view->OnUpdateCommands();
  EXPECT_TRUE(Enabled(cmd::kProperties));
  // Starts at a value that is no page, so the test fails if the dialog never comes up.
  int shownPage = -1;
  std::u16string shownName;
  // Set up before the command, because the dialog is modal and can only be looked at from inside
  // this callback. Page and name are copied out for the checks that follow, and the cancel result
  // closes it.
  vcltest::ExpectModal(u"DocumentPropertyDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TDocumentPropertyDialog&>(form);
    shownPage = dialog.pcPages->ActivePageIndex();
    shownName = dialog.ebName->Text();
    form.SetModalResult(vcl::mrCancel);
  });
  CEventHandler::Instance().Execute(cmd::kProperties,
                                    actions.at(cmd::kProperties));  // as the main window passes it on
  EXPECT_EQ(shownPage, TDocumentPropertyDialog::spGeneral);
  EXPECT_EQ(shownName, std::u16string(map.GetName()));
}

}  // namespace
