// Menus come up where the user asked for them: a page link's menu at the link, a context
// menu at the click, with the main window anywhere on the screen.

#include <gtest/gtest.h>

#include <cstdlib>

#include "lv/diagram/FlowChart.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/DiagramVw.h"
#include "platform/webctl/CppWebBrowser.h"

namespace {

class PagePopups : public e2e::E2eTest {
 protected:
  // As on a desktop: the window away from the screen's corner.
  void StartAwayFromTheCorner() {
    Start();
    Main().SetBounds(300, 150, Main().Width(), Main().Height());
    Pump();
  }
};

// Project Today's "Add a Tool" opens the list of tools below the link, at its left edge.
TEST_F(PagePopups, AddAToolOpensItsMenuBelowTheLink) {
  StartAwayFromTheCorner();
  DoubleClickTreeNode(u"Project Today");
  auto* today = dynamic_cast<THtmlView*>(ActiveView());
  ASSERT_NE(today, nullptr);
  const vcl::TRect link = PageElementOnScreen(*today->wbBrowser, u"AddTool");
  vcl::TPoint at{};
  bool opened = false;
  ExpectMenu(u"pmTools", {}, at, opened);
  ClickPageElement(*today->wbBrowser, u"AddTool");
  ASSERT_TRUE(opened) << "the tools menu did not open";
  EXPECT_LE(std::abs(at.X - link.Left), 2) << "menu at x " << at.X << ", the link at " << link.Left;
  EXPECT_LE(std::abs(at.Y - link.Bottom), 2) << "menu at y " << at.Y << ", the link ends at " << link.Bottom;
}

// A right click on a process map opens its context menu under the pointer.
TEST_F(PagePopups, AContextMenuOpensWhereTheRightClickWas) {
  StartAwayFromTheCorner();
  DoubleClickTreeNode(u"Current Process");
  auto* view = dynamic_cast<TDiagramView*>(ActiveView());
  ASSERT_NE(view, nullptr);
  TFlowChart& chart = *view->Flow();
  const vcl::TPoint click{chart.ClientWidth() / 2, chart.ClientHeight() / 2};
  const vcl::TPoint screen = ShownOnScreen(chart, click);
  vcl::TPoint at{};
  bool opened = false;
  ExpectMenu(u"pmView", {}, at, opened);
  RightClickAt(chart, click);
  Pump();
  ASSERT_TRUE(opened) << "no context menu opened";
  EXPECT_LE(std::abs(at.X - screen.X), 2) << "menu at x " << at.X << ", the click at " << screen.X;
  EXPECT_LE(std::abs(at.Y - screen.Y), 2) << "menu at y " << at.Y << ", the click at " << screen.Y;
}

}  // namespace
