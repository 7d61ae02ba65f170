// The format painter armed on a process map and then left for another command: the command
// ends it, so that the next click on a shape does not take the painted look unasked.

#include <gtest/gtest.h>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowNode.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/DiagramVw.h"
#include "platform/vcl/ActnList.h"

namespace {

class FormatPainterEnd : public e2e::E2eTest {
 protected:
  TFlowChart& Chart() {
    auto* view = dynamic_cast<TDiagramView*>(ActiveView());
    if (!view) throw vcltest::FindError("the active view is no diagram");
    return *view->Flow();
  }
  vcl::TPoint Middle(TFlowNode& node) {
    vcl::TPoint at{node.GetBoundsRect().Left + node.GetBoundsRect().Width() / 2,
                   node.GetBoundsRect().Top + node.GetBoundsRect().Height() / 2};
    Chart().PageToClient(at);
    return at;
  }
  TFlowNode& FirstShape() {
    for (int i = 0; i < Chart().Nodes().GetCount(); ++i)
      if (auto* node = dynamic_cast<TFlowNode*>(Chart().Nodes().GetItem(i))) return *node;
    throw vcltest::FindError("the map has no shape");
  }
};

// Armed from the toolbar, the painter ends when Edit > Select All runs: its button is no
// longer down.
TEST_F(FormatPainterEnd, AnotherCommandEndsTheArmedFormatPainter) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  ClickAt(Chart(), Middle(FirstShape()));
  Pump();
  vcl::TAction* painter = Main().CommandAction(u"actFormatPainter");
  ASSERT_NE(painter, nullptr);
  ClickToolButton(u"Format Painter");
  Pump();
  ASSERT_TRUE(painter->Checked()) << "the painter did not arm";
  Screenshot("armed");
  ClickMenu(u"Edit", u"Select All");
  Pump();
  EXPECT_FALSE(painter->Checked()) << "the painter is still armed after another command";
  Screenshot("ended");
}

}  // namespace
