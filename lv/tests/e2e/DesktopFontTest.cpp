// The program on a desktop whose font is larger than usual (16 points where 10 is the
// norm): the menu bar, the toolbars, the project tree's rows and the dialogs grow with
// it, fonts and layouts alike, nothing in a dialog is cut off, and pages keep their size.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QWidget>
#include <string>

#include "lv/diagram/FlowChart.h"
#include "lv/dialogs/OptionsDialog.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/DiagramVw.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace desktop_font {

using e2e::Utf8;

// What a user sees of the window's parts, in screen pixels.
struct Sizes {
  int menuBar = 0, toolbar = 0, treeRow = 0, optionsWidth = 0, optionsHeight = 0;
  int shapeWidth = 0;  // of the process map's first shape, at the view's zoom
};

// Every shown control of `parent` lies inside its parent's client area.
void ExpectInside(const vcl::TWinControl& parent) {
  const vcl::TRect client = parent.ClientRect();
  for (int i = 0; i < parent.ControlCount(); ++i) {
    vcl::TControl& control = *parent.Controls(i);
    if (!control.Visible()) continue;
    const vcl::TRect r = control.BoundsRect();
    EXPECT_TRUE(r.Left >= client.Left && r.Top >= client.Top && r.Right <= client.Right && r.Bottom <= client.Bottom)
        << Utf8(control.Name()) << " is cut at the edge of " << Utf8(parent.Name());
    if (auto* inner = dynamic_cast<vcl::TWinControl*>(&control)) ExpectInside(*inner);
  }
}

class DesktopFont : public e2e::E2eTest {
 protected:
  void TearDown() override {
    E2eTest::TearDown();
    QApplication::setFont(desk);
  }

  // Starts the program, measures what shows and opens Tools > Options on each page.
  Sizes Measure(const std::string& step) {
    Start();
    Sizes sizes;
    sizes.menuBar = vcl::peer::WidgetOf(*Main().tlbMainMenu)->height();
    vcl::TTBXToolbar* bar = vcl::ItemToolbar(vcltest::Find<vcl::TMenuItem>(Main(), u"tbiFileSave"));
    if (bar && bar->Showing()) sizes.toolbar = vcl::peer::WidgetOf(*bar)->height();
    vcl::TTreeView& tree = *Tree().tvProject;
    if (tree.Items().Count() > 0)
      sizes.treeRow = vcl::TControl::ScaleToPixels(tree.Items().Item(0)->DisplayRect(false).Height());
    DoubleClickTreeNode(u"Current Process");
    Pump();
    if (auto* view = dynamic_cast<TDiagramView*>(ActiveView()); view && view->Flow()->Nodes().GetCount() > 0) {
      TFlowChart& chart = *view->Flow();
      const vcl::TRect bounds = static_cast<TFlowItem*>(chart.Nodes().GetItem(0))->GetBoundsRect();
      vcl::TPoint left{bounds.Left, bounds.Top}, right{bounds.Right, bounds.Top};
      chart.PageToClient(left);
      chart.PageToClient(right);
      sizes.shapeWidth = vcl::TControl::ScaleToPixels(right.X - left.X);
    }
    Screenshot(step);
    vcltest::ExpectModal(u"TOptionsDialog", [&](vcl::TCustomForm& form) {
      auto& dialog = static_cast<TOptionsDialog&>(form);
      sizes.optionsWidth = vcl::peer::WidgetOf(form)->width();
      sizes.optionsHeight = vcl::peer::WidgetOf(form)->height();
      for (vcl::TTabSheet* page : {dialog.tsGeneral, dialog.tsFolders, dialog.tsSave, dialog.tsDisplay}) {
        SCOPED_TRACE(Utf8(page->Name()));
        dialog.pcPages->SetActivePage(page);
        Pump();
        ExpectInside(form);
      }
      dialog.pcPages->SetActivePage(dialog.tsGeneral);
      vcltest::SaveScreenshot(form, "e2e-DesktopFont-options-" + step + ".png");
      form.SetModalResult(vcl::mrCancel);
    });
    ClickMenu(u"Tools", u"Options...");
    Pump();
    EXPECT_TRUE(Exit());
    Stop();
    return sizes;
  }

  QFont desk = QApplication::font();
};

TEST_F(DesktopFont, TheMenuBarToolbarsTreeAndOptionsGrowWithASixteenPointFontAndPagesDoNot) {
  if (desk.pointSizeF() > 10) GTEST_SKIP() << "the desktop's font is large already";
  const Sizes usual = Measure("usual");
  QFont large = desk;
  large.setPointSizeF(16);
  QApplication::setFont(large);
  const Sizes grown = Measure("16pt");
  EXPECT_EQ(vcl::Screen->PixelsPerInch(), 154) << "96 pixels per inch grown by 16 / 10";

  struct Row {
    const char* what;
    int usual, grown;
  };
  const Row rows[] = {
      {"tool bar", usual.toolbar, grown.toolbar},
      {"tree row", usual.treeRow, grown.treeRow},
      {"options width", usual.optionsWidth, grown.optionsWidth},
      {"options height", usual.optionsHeight, grown.optionsHeight},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_GT(row.usual, 0);
    EXPECT_NEAR(double(row.grown) / row.usual, 1.6, 0.1) << row.usual << " -> " << row.grown;
  }
  // The page keeps its size: a shape of the process map shows as large as before.
  ASSERT_GT(usual.shapeWidth, 0);
  EXPECT_NEAR(double(grown.shapeWidth) / usual.shapeWidth, 1.0, 0.05) << usual.shapeWidth << " -> " << grown.shapeWidth;
  // The menu bar's row is the desktop font's own line: from the usual font's to 16 points.
  const double menuGrowth = double(grown.menuBar) / usual.menuBar;
  EXPECT_GT(menuGrowth, 1.45) << usual.menuBar << " -> " << grown.menuBar;
  EXPECT_LT(menuGrowth, 16.0 / desk.pointSizeF() + 0.15) << usual.menuBar << " -> " << grown.menuBar;
}

}  // namespace desktop_font
