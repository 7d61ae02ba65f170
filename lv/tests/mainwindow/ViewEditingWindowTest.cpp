// Editing the sample's tools in the program's window as a user does: the tool's toolbars
// show while it is active, a shape added from the toolbar and its typed text are one step
// that Ctrl+Z, Edit > Undo and the toolbar's arrow take back, and the command states
// follow each edit at once. Everything goes through input events at the place of the
// button, menu item or canvas point.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/model/RuntimeManager.h"
#include "groundwork/ResourceUtil.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowShape.h"
#include "lv/dialogs/UserInfoDialog.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "lv/mainwindow/Toolbars.h"
#include "lv/processmap/FlowView.h"
#include "lv/slideview/SlideView.h"
#include "lv/teamview/TeamView.h"
#include "lv/tests/mainwindow/SampleWindowFixture.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/GridTestKit.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/application/CommandLineParser.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

using namespace lvtest;
using ViewEditingWindow = lvtest::SampleProgramWindow;

// The process map shows the Process Map and Formatting toolbars, opened first or after
// another tool, and they go again for a tool that does not use them.
TEST_F(ViewEditingWindow, EachToolShowsItsOwnToolbars) {
  auto* map = OpenTool<TFlowView>(u"Current Process");
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(main->tlbFlowchart->Showing());
  EXPECT_TRUE(main->tlbFormatting->Showing());
  EXPECT_FALSE(main->tlbBrainstorm->Showing());
  EXPECT_FALSE(SaveScreenshot(*main, "view-editing-process-map-toolbars.png").empty());
  auto* causes = OpenTool<TBrainstormView>(u"Causes");
  ASSERT_NE(causes, nullptr);
  EXPECT_TRUE(main->tlbBrainstorm->Showing());
  EXPECT_TRUE(main->tlbExport->Showing());
  EXPECT_FALSE(main->tlbFlowchart->Showing());
  // Back to the map from the Window menu's list.
  map->BringToFront();
  map->SetFocus();
  Idle();
  ASSERT_EQ(main->ActiveMDIChild(), map);
  EXPECT_TRUE(main->tlbFlowchart->Showing());
  EXPECT_FALSE(main->tlbBrainstorm->Showing());
  // Keeping the command states current at idle changes nothing in the project.
  CRuntimeManager::Instance().SetDirty(false);
  Idle();
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
}

// A text box placed from the toolbar and typed into is one step: Ctrl+Z, Edit > Undo and the
// toolbar's arrow each take it back whole, and redo brings it back with its text.
TEST_F(ViewEditingWindow, ATypedTextBoxIsOneUndoStepFromTheKeysTheMenuAndTheToolbar) {
  auto* map = OpenTool<TFlowView>(u"Current Process");
  ASSERT_NE(map, nullptr);
  TFlowChart& chart = *map->fcFlow;
  const int before = NodeCount(chart);
  EXPECT_FALSE(ActionEnabled(u"actEditUndo"));
  ClickButton(*main->tlbFlowchart, u"tbiFlowInsertText");
  PhysicalClick(chart, TPoint{400, 420});
  Idle();
  ASSERT_TRUE(chart.IsEditing());
  TypeText(chart.Editor(), u"Waiting");
  PhysicalClick(chart, TPoint{700, 500});  // a press on the chart ends the edit
  Idle();
  ASSERT_EQ(NodeCount(chart), before + 1);
  EXPECT_EQ(ShapeTexts(chart).back(), u"Waiting");
  EXPECT_TRUE(ActionEnabled(u"actEditUndo")) << "the Edit menu follows the edit at once";
  EXPECT_FALSE(SaveScreenshot(*main, "view-editing-text-box.png").empty());

  CtrlKey(kKeyZ);
  EXPECT_EQ(NodeCount(chart), before) << "one undo takes the typed box away";
  EXPECT_TRUE(ActionEnabled(u"actEditRedo"));
  CtrlKey(kKeyY);
  ASSERT_EQ(NodeCount(chart), before + 1);
  EXPECT_EQ(ShapeTexts(chart).back(), u"Waiting");

  ClickItem(*main, u"miEditUndo");
  Idle();
  EXPECT_EQ(NodeCount(chart), before);
  ClickItem(*main, u"miEditRedo");
  Idle();
  EXPECT_EQ(NodeCount(chart), before + 1);

  ClickButton(*main->Toolbars()->tlbStandard, u"tbiEditUndo");
  EXPECT_EQ(NodeCount(chart), before);
  EXPECT_FALSE(ActionEnabled(u"actEditUndo"));
  ClickButton(*main->Toolbars()->tlbStandard, u"tbiEditRedo");
  EXPECT_EQ(NodeCount(chart), before + 1);
}

// A shape from the toolbar's Process button, placed by a click, and a shape deleted with
// the Delete key are each undone by Ctrl+Z.
TEST_F(ViewEditingWindow, AShapePlacedOrDeletedInTheProcessMapIsUndone) {
  auto* map = OpenTool<TFlowView>(u"Current Process");
  ASSERT_NE(map, nullptr);
  TFlowChart& chart = *map->fcFlow;
  const int before = NodeCount(chart);
  ClickButton(*main->tlbFlowchart, u"tbiFlowShapeProcess");
  PhysicalClick(chart, TPoint{400, 420});
  Idle();
  ASSERT_EQ(NodeCount(chart), before + 1);
  if (chart.IsEditing()) PhysicalClick(chart, TPoint{700, 500});
  Idle();
  CtrlKey(kKeyZ);
  EXPECT_EQ(NodeCount(chart), before);

  const std::vector<std::u16string> texts = ShapeTexts(chart);
  TFlowItem* first = chart.Items().GetItem(0);
  const TRect bounds = first->GetBoundsRect();
  TPoint centre{(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2};
  chart.PageToClient(centre);
  PhysicalClick(chart, centre);
  Idle();
  ASSERT_EQ(chart.Selection().GetCount(), 1);
  // The sample's steps carry process data: deleting one asks first.
  vcltest::ExpectModalResult(u"TMessageForm", vcl::mrYes);
  PhysicalKey(chart, VK_DELETE);
  Idle();
  EXPECT_EQ(NodeCount(chart), before - 1);
  CtrlKey(kKeyZ);
  EXPECT_EQ(ShapeTexts(chart), texts);
}

// The shape menu's Edit Text opens the editor on the shape it was opened on; Ctrl+C and
// Ctrl+V then copy the shape, and Ctrl+Z takes the copy back.
TEST_F(ViewEditingWindow, TheShapeMenuEditsTextAndTheKeysCopyAndPasteTheShape) {
  auto* map = OpenTool<TFlowView>(u"Current Process");
  ASSERT_NE(map, nullptr);
  TFlowChart& chart = *map->fcFlow;
  TFlowNode* shape = NodeWithText(chart, u"Check stock");
  ASSERT_NE(shape, nullptr);
  const TPoint at = CentreOf(chart, *shape);
  ExpectPopup(u"pmView", u"miEditText");
  MouseDown(chart, at, TMouseButton::mbRight);
  MouseUp(chart, at, TMouseButton::mbRight);
  Idle();
  ASSERT_EQ(PendingScripts(), 0) << "the shape menu opened";
  ASSERT_TRUE(chart.IsEditing());
  TypeText(chart.Editor(), u"Count stock");
  PhysicalClick(chart, TPoint{700, 500});
  Idle();
  ASSERT_NE(NodeWithText(chart, u"Count stock"), nullptr);

  const int before = NodeCount(chart);
  PhysicalClick(chart, CentreOf(chart, *NodeWithText(chart, u"Count stock")));
  Idle();
  CtrlKey('C');
  CtrlKey('V');
  EXPECT_EQ(NodeCount(chart), before + 1) << "the pasted copy";
  CtrlKey(kKeyZ);
  EXPECT_EQ(NodeCount(chart), before);
}

// An idea clicked in the brainstorm gives the Formatting toolbar its font and its buttons;
// Insert Affinity from the toolbar, typed into, is undone by Ctrl+Z and by Edit > Undo.
TEST_F(ViewEditingWindow, TheBrainstormFormatsTheSelectedIdeaAndUndoesAnInsertedCategory) {
  auto* causes = OpenTool<TBrainstormView>(u"Causes");
  ASSERT_NE(causes, nullptr);
  TFlowChart& chart = *causes->Flow();
  TFlowNode* idea = NodeWithText(chart, u"Scanner outages");
  ASSERT_NE(idea, nullptr);
  PhysicalClick(chart, CentreOf(chart, *idea));
  Idle();
  ASSERT_EQ(chart.Selection().GetCount(), 1);
  for (const char16_t* action : {u"actFormatBold", u"actFormatItalic", u"actFormatUnderline", u"actFormatAlignLeft",
                                 u"actFormatAlignCenter", u"actFormatAlignRight", u"actFormatFontName"})
    EXPECT_TRUE(ActionEnabled(action)) << platform::ToUtf8(action);
  EXPECT_FALSE(main->Toolbars()->cbFontName->Text().empty());
  EXPECT_FALSE(main->Toolbars()->cbFontSize->Text().empty());
  EXPECT_FALSE(SaveScreenshot(*main, "view-editing-brainstorm-formatting.png").empty());

  const int before = NodeCount(chart);
  ClickButton(*main->tlbBrainstorm, u"tbiBrainstormInsertAffinity");
  ASSERT_EQ(NodeCount(chart), before + 1);
  if (chart.IsEditing()) {
    TypeText(chart.Editor(), u"Suppliers");
    PressKey(VK_ESCAPE);  // the edit ends with the text typed
  }
  Idle();
  ASSERT_NE(NodeWithText(chart, u"Suppliers"), nullptr);
  ASSERT_TRUE(ActionEnabled(u"actEditUndo"));
  CtrlKey(kKeyZ);
  EXPECT_EQ(NodeCount(chart), before);
  EXPECT_EQ(NodeWithText(chart, u"Suppliers"), nullptr);
  ClickItem(*main, u"miEditRedo");
  Idle();
  EXPECT_NE(NodeWithText(chart, u"Suppliers"), nullptr);
  ClickItem(*main, u"miEditUndo");
  Idle();
  EXPECT_EQ(NodeWithText(chart, u"Suppliers"), nullptr);
}

// A text typed into a slide's box enables Edit > Undo at once, which takes it back.
TEST_F(ViewEditingWindow, ASlideEditEnablesUndoAtOnce) {
  auto* findings = OpenTool<TSlideView>(u"Findings");
  ASSERT_NE(findings, nullptr);
  TFlowChart& chart = *findings->Flow();
  EXPECT_TRUE(main->tlbSlides->Showing());
  TFlowNode* box = NodeWithText(chart, u"Measure phase, week 3");
  ASSERT_NE(box, nullptr);
  PhysicalDoubleClick(chart, CentreOf(chart, *box));
  Idle();
  ASSERT_TRUE(chart.IsEditing());
  PressKey(VK_END);
  TypeText(chart.Editor(), u" done");
  PressKey(VK_ESCAPE);
  Idle();
  ASSERT_NE(NodeWithText(chart, u"Measure phase, week 3 done"), nullptr);
  ASSERT_TRUE(ActionEnabled(u"actEditUndo")) << "the Edit menu shows the step right after the edit";
  ClickItem(*main, u"miEditUndo");
  Idle();
  EXPECT_NE(NodeWithText(chart, u"Measure phase, week 3"), nullptr);
}

// A member typed into the team grid's input row enables Edit > Undo, and Ctrl+Z takes the
// member away again.
TEST_F(ViewEditingWindow, AMemberAddedInTheTeamGridIsUndone) {
  auto* team = OpenTool<TTeamView>(u"Team Members");
  ASSERT_NE(team, nullptr);
  TNextGrid& grid = *team->Grid();
  const int before = grid.RowCount();
  ASSERT_TRUE(EnterInputRow(grid, {{TTeamView::kNameColumn, u"Cara Doe"}}));
  Idle();
  ASSERT_EQ(grid.RowCount(), before + 1);
  ASSERT_TRUE(ActionEnabled(u"actEditUndo"));
  CtrlKey(kKeyZ);
  EXPECT_EQ(grid.RowCount(), before);
  EXPECT_TRUE(ActionEnabled(u"actEditRedo"));
}

}  // namespace
