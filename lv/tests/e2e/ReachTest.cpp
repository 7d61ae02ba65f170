// Commands reached where a user reaches them, each checked for what it does: the edit keys
// act on the control with the keyboard focus (a pane field, the tree's rename box, the
// tree itself) and not on the view behind it; a maximised view's window buttons; the value
// stream map's format painter and its Ctrl-held inserts; Edit > New where a view has
// nothing to make.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "core/vsm/VsmDocument.h"
#include "core/vsm/VsmMapData.h"
#include "lv/diagram/FlowAttributes.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowShape.h"
#include "lv/dialogs/ToolHyperlinkDialog.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/taskview/TaskPropertyDialog.h"
#include "lv/taskview/TaskView.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/DiagramVw.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/ToolWin.h"

namespace {

using e2e::Utf8;

class Reach : public e2e::E2eTest {
 protected:
  TFlowChart& Chart() {
    auto* view = dynamic_cast<TDiagramView*>(ActiveView());
    if (!view) throw vcltest::FindError("the active view is no diagram");
    return *view->Flow();
  }
  // The shapes whose middle shows in the chart, in the chart's order.
  std::vector<TFlowShape*> ShownShapes() {
    TFlowChart& chart = Chart();
    std::vector<TFlowShape*> shapes;
    for (int i = 0; i < chart.Items().GetCount(); ++i)
      if (auto* shape = dynamic_cast<TFlowShape*>(chart.Items().GetItem(i)))
        if (vcl::Rect(8, 8, chart.ClientWidth() - 8, chart.ClientHeight() - 8).Contains(Middle(*shape)))
          shapes.push_back(shape);
    return shapes;
  }
  // Where the shape's middle shows, in the chart's client units.
  vcl::TPoint Middle(const TFlowShape& shape) {
    const vcl::TRect box = shape.GetBoundsRect();
    vcl::TPoint middle{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
    Chart().PageToClient(middle);
    return middle;
  }
  void ClickShape(TFlowShape& shape) {
    ClickAt(Chart(), Middle(shape));
    Pump();
  }
  static bool Bold(TFlowShape& shape) { return shape.GetAttributes().GetFont().Style() & vcl::fsBold; }
};

// A value typed into a Map Calculations field over Ctrl+A is the map's: the key selected
// the field's text, not every shape of the map.
TEST_F(Reach, CtrlAInAPaneFieldSelectsTheFieldAndTheTypedValueIsKept) {
  Start();
  DoubleClickTreeNode(u"Order Value Stream");
  const std::vector<TFlowShape*> shapes = ShownShapes();
  ASSERT_FALSE(shapes.empty());
  ClickShape(*shapes.front());
  ASSERT_EQ(Chart().Selection().GetCount(), 1);
  ClickMenu(u"Insert", u"Map Calculations");
  Wait(200);
  ClickPageElement(u"hourspershift");
  PressKey('A', vcl::ssCtrl);
  TypeText(u"7");
  PressKey(vcl::VK_TAB);
  Screenshot("typed");
  EXPECT_EQ(Chart().Selection().GetCount(), 1) << "Ctrl+A left the map's selection alone";
  // A click on the map commits what was typed.
  ClickAt(Chart(), {Chart().ClientWidth() - 20, 20});
  Pump();
  auto* map = dynamic_cast<CVsmDocument*>(dynamic_cast<TBaseView*>(ActiveView())->GetDocument());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(std::u16string(map->GetMapData()->GetHoursPerShift()), u"7");
}

// The rename box takes Ctrl+A while a process map is open: the typed name replaces the old
// one, and the map's shapes stay unselected.
TEST_F(Reach, CtrlAInTheTreesRenameBoxSelectsTheName) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  ASSERT_EQ(Chart().Selection().GetCount(), 0);
  ClickTreeNode(u"Current Process");
  PressKey(vcl::VK_F2);
  PressKey(vcl::VK_END);
  PressKey('A', vcl::ssCtrl);
  TypeText(u"As Is");
  PressKey(vcl::VK_RETURN);
  EXPECT_NE(Tree().FindNodeByText(u"As Is"), nullptr) << "the name typed over the selected name";
  EXPECT_EQ(Chart().Selection().GetCount(), 0) << "the map's shapes were not selected";
  Screenshot("renamed");
}

// Del with the keyboard focus in the tree deletes the selected tool, after the question,
// even while the map behind it has a deletable selection; the map keeps its shapes.
TEST_F(Reach, DelInTheTreeDeletesTheToolWhileTheMapHasASelectedShape) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  const std::vector<TFlowShape*> shapes = ShownShapes();
  ASSERT_FALSE(shapes.empty());
  ClickShape(*shapes.front());
  ASSERT_EQ(Chart().Selection().GetCount(), 1);
  const int items = Chart().Items().GetCount();
  ClickTreeNode(u"Causes");
  std::u16string asked;
  vcltest::ExpectModal(u"TMessageForm", [&](vcl::TCustomForm& form) {
    asked = form.Caption();
    form.SetModalResult(vcl::mrYes);
  });
  PressKey(vcl::VK_DELETE);
  EXPECT_FALSE(asked.empty()) << "Del asked first";
  EXPECT_EQ(Tree().FindNodeByText(u"Causes"), nullptr) << "the tool went";
  EXPECT_EQ(Chart().Items().GetCount(), items) << "the map kept its shapes";
  Screenshot("deleted");
}

// A maximised view shows the system menu at the menu bar's start and its three buttons at
// the window's right edge, also once the window is made wider; Restore and Close work from
// there.
TEST_F(Reach, AMaximisedViewShowsItsWindowButtonsAndClosesByItsCloseButton) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  vcl::TTBXToolbar& bar = *Main().tlbMainMenu;
  vcl::TTBXMDIHandler& buttons = *Main().mdiMain;
  ASSERT_EQ(ActiveView()->WindowState(), vcl::wsMaximized);
  ASSERT_TRUE(buttons.ButtonsShown());
  const std::vector<vcl::TMenuItem*> shown = bar.Items()->ShownItems();
  EXPECT_EQ(shown.front(), buttons.SystemMenuItem());
  EXPECT_EQ(shown.back(), buttons.CloseItem());
  auto click = [&](vcl::TMenuItem* item) {
    const vcl::TRect r = bar.ItemRect(item);
    ASSERT_GT(r.Width(), 0) << Utf8(item->Name()) << " shows";
    ClickAt(bar, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    Pump();
  };
  // Where an item of the bar lies on the screen, and how far the window's right edge is.
  auto onScreen = [&](vcl::TMenuItem* item) {
    const vcl::TRect r = bar.ItemRect(item);
    const vcl::TPoint topLeft = ShownOnScreen(bar, {r.Left, r.Top});
    const vcl::TPoint bottomRight = ShownOnScreen(bar, {r.Right, r.Bottom});
    return vcl::Rect(topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y);
  };
  auto windowRight = [&] { return ShownOnScreen(Main(), {Main().ClientWidth(), 0}).X; };
  vcl::TMenuItem* help = nullptr;
  for (vcl::TMenuItem* item : shown)
    if (item->Caption() == u"&Help") help = item;
  ASSERT_NE(help, nullptr);
  for (int wider : {0, 240}) {
    SCOPED_TRACE(wider);
    Main().SetWidth(Main().Width() + wider);
    Pump();
    const vcl::TRect close = onScreen(buttons.CloseItem());
    EXPECT_LE(windowRight() - close.Right, 8) << "Close sits at the window's right edge";
    EXPECT_LE(onScreen(buttons.RestoreItem()).Right, close.Left);
    EXPECT_LE(onScreen(buttons.MinimizeItem()).Right, onScreen(buttons.RestoreItem()).Left);
    EXPECT_GT(onScreen(buttons.MinimizeItem()).Left - onScreen(help).Right, 100) << "not right after Help";
  }
  Screenshot("maximised");
  click(buttons.RestoreItem());
  EXPECT_EQ(ActiveView()->WindowState(), vcl::wsNormal);
  EXPECT_FALSE(buttons.ButtonsShown());
  ActiveView()->SetWindowState(vcl::wsMaximized);
  Pump();
  ASSERT_TRUE(buttons.ButtonsShown());
  click(buttons.CloseItem());
  EXPECT_TRUE(ViewCaptions().empty()) << "the view closed";
  EXPECT_FALSE(buttons.ButtonsShown());
}

// The painter takes the selected shape's format and gives it to the shape clicked next, as
// one undo step; then it is off.
TEST_F(Reach, TheValueStreamMapsPainterFormatsTheClickedShape) {
  Start();
  DoubleClickTreeNode(u"Order Value Stream");
  const std::vector<TFlowShape*> shapes = ShownShapes();
  ASSERT_GE(shapes.size(), 2u);
  // Undo loads the diagram anew: the shapes are found again by their place in the chart.
  const int fromAt = Chart().Items().IndexOf(shapes[0]), toAt = Chart().Items().IndexOf(shapes[1]);
  auto shape = [&](int at) -> TFlowShape& { return *static_cast<TFlowShape*>(Chart().Items().GetItem(at)); };
  TFlowShape& from = shape(fromAt);
  TFlowShape& to = shape(toAt);
  ASSERT_FALSE(Bold(to));
  ClickShape(from);
  if (!Bold(from)) PressKey('B', vcl::ssCtrl);
  ASSERT_TRUE(Bold(from));
  ClickToolButton(u"Format Painter");
  ClickShape(to);
  Screenshot("painted");
  EXPECT_TRUE(Bold(to)) << "the clicked shape took the format";
  EXPECT_FALSE(Main().CommandAction(u"actFormatPainter")->Checked()) << "the painter went off";
  ClickMenu(u"Edit", u"Undo");
  EXPECT_FALSE(Bold(shape(toAt))) << "one undo step takes it back";
  EXPECT_TRUE(Bold(shape(fromAt)));
}

// Ctrl held in an insert mode keeps the mode for the next insert; letting Ctrl go ends it.
TEST_F(Reach, CtrlHeldDuringValueStreamMapInsertsKeepsTheMode) {
  Start();
  DoubleClickTreeNode(u"Order Value Stream");
  TFlowChart& chart = Chart();
  const vcl::TPoint first{chart.ClientWidth() - 260, chart.ClientHeight() - 90};
  const vcl::TPoint second{chart.ClientWidth() - 90, chart.ClientHeight() - 90};
  chart.SetFocus();
  const int before = chart.Items().GetCount();
  ClickToolButton(u"Process");
  vcltest::PhysicalKeyDown(vcltest::KeyTarget(), vcl::VK_CONTROL, vcl::ssCtrl);
  ClickAt(chart, first);
  Pump();
  EXPECT_EQ(chart.Mode(), mmShape) << "the mode stays while Ctrl is held";
  ClickAt(chart, second);
  Pump();
  EXPECT_EQ(chart.Items().GetCount(), before + 2);
  vcltest::PhysicalKeyUp(vcltest::KeyTarget(), vcl::VK_CONTROL);
  Pump();
  EXPECT_EQ(chart.Mode(), mmSelect) << "letting Ctrl go ends the mode";
}

// The process data grids make their rows in their own new-row lines: Edit > New is off.
TEST_F(Reach, EditNewIsOffInTheProcessDataView) {
  Start();
  DoubleClickTreeNode(u"Process Map Data");
  EXPECT_FALSE(MenuItemEnabled(u"Edit", u"New"));
}

// New Task gives the new task its tool: the dialog's "Change tool link" button sets it from
// "Browse Tools".
TEST_F(Reach, NewTaskGivesTheTaskTheToolChosenInBrowseTools) {
  Start();
  DoubleClickTreeNode(u"Tasks");
  auto* tasks = dynamic_cast<CTaskDocument*>(dynamic_cast<TBaseView*>(ActiveView())->GetDocument());
  ASSERT_NE(tasks, nullptr);
  const int before = tasks->GetTasks()->GetCount();
  std::u16string shown;
  vcltest::ExpectModal(u"TTaskPropertyDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TTaskPropertyDialog&>(form);
    dialog.ebSubject->SetText(u"Check the causes");
    vcltest::ExpectModal(u"TToolHyperlinkDialog", [](vcl::TCustomForm& browse) {
      auto& tools = static_cast<TToolHyperlinkDialog&>(browse);
      for (int i = 0; i < tools.tvTools->Items().Count(); ++i)
        if (tools.tvTools->Items().Item(i)->Text() == u"Causes")
          tools.tvTools->SetSelected(tools.tvTools->Items().Item(i));
      tools.OnOkClick(nullptr);
    });
    vcltest::Click(*dialog.btnToolLink);
    shown = dialog.ebToolLink->Text();
    dialog.OnOkClick(nullptr);
    if (form.ModalResult() == vcl::mrNone) form.SetModalResult(vcl::mrOk);
  });
  ClickMenu(u"Actions", u"New Task");
  EXPECT_EQ(shown, u"Causes");
  ASSERT_EQ(tasks->GetTasks()->GetCount(), before + 1);
  EXPECT_NE(tasks->GetTasks()->GetAt(before)->GetToolGUID(), GUID_NULL) << "the new task links the chosen tool";
}

// The form's tasks pane offers no "Data sharing summary": the link had nothing to show.
TEST_F(Reach, TheFormTasksPaneHidesTheDataSharingSummaryLink) {
  Start();
  DoubleClickTreeNode(u"Project Charter");
  Wait(200);
  ASSERT_NE(PaneElement(u"insertcontrols"), nullptr) << "the form's tasks pane shows";
  EXPECT_THROW(ClickPaneLink(u"datasharesummary"), vcltest::FindError) << "the link is not offered";
}

// The Window menu names each view as the tree does (a form by its tool's name, not
// "Form View"), and the Standard toolbar's Go To menu opens the project's own views.
TEST_F(Reach, TheWindowMenuNamesViewsByTheirToolsAndGoToOpensAView) {
  Start();
  DoubleClickTreeNode(u"Project Charter");
  const std::vector<std::u16string> listed = MenuCaptions(u"Window");
  EXPECT_NE(std::find(listed.begin(), listed.end(), u"1: Project Charter"), listed.end());
  vcl::TMenuItem* goTo = FindToolButton(u"Go To");
  ASSERT_NE(goTo, nullptr);
  vcltest::ClickItem(Main(), u"tbiGoToTeam");
  Pump();
  EXPECT_EQ(ActiveView()->Caption(), u"Team Members");
}

}  // namespace
