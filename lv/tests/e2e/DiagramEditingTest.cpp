// A value stream map edited as a user edits it: shapes from the toolbar placed with a
// click, two of them joined by a connector dragged from one to the other, each step
// undone again from the Edit menu and with Ctrl+Z.

#include <gtest/gtest.h>

#include "lv/diagram/FlowChart.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/DiagramVw.h"

namespace {

class DiagramEditing : public e2e::E2eTest {
 protected:
  TFlowChart& Chart() {
    auto* view = dynamic_cast<TDiagramView*>(ActiveView());
    if (!view) throw vcltest::FindError("the active view is no diagram");
    return *view->Flow();
  }
  int Items() { return Chart().Items().GetCount(); }
};

TEST_F(DiagramEditing, ValueStreamMapShapesAndAConnectorAreAddedAndUndoneStepByStep) {
  Start();
  DoubleClickTreeNode(u"Order Value Stream");
  const int before = Items();
  TFlowChart& chart = Chart();
  const vcl::TPoint first{chart.ClientWidth() - 260, chart.ClientHeight() - 90};
  const vcl::TPoint second{chart.ClientWidth() - 90, chart.ClientHeight() - 90};
  ClickToolButton(u"Process");
  ClickAt(chart, first);
  Pump();
  ASSERT_EQ(Items(), before + 1) << "a click on the map places the shape";
  ClickToolButton(u"Kaizen Burst");
  ClickAt(chart, second);
  Pump();
  ASSERT_EQ(Items(), before + 2);
  ClickToolButton(u"Insert VSM Connector");
  DragAt(chart, first, second);
  EXPECT_EQ(Items(), before + 3) << "the drag joins the two shapes";
  Screenshot("added");

  ClickMenu(u"Edit", u"Undo");
  EXPECT_EQ(Items(), before + 2) << "Edit > Undo takes the connector away";
  PressKey('Z', vcl::ssCtrl);
  EXPECT_EQ(Items(), before + 1) << "Ctrl+Z the second shape";
  ClickMenu(u"Edit", u"Undo");
  EXPECT_EQ(Items(), before);
  Screenshot("undone");
  ClickMenu(u"Edit", u"Redo");
  EXPECT_EQ(Items(), before + 1);
}

}  // namespace
