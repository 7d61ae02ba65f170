// The keyboard focus shows: every Tab after start moves a visible mark, the control the
// focus leaves the project tree for shows one, and the field of a page that has the focus
// has a dotted line round it. Checked on the pictures of the window.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QWidget>
#include <string>
#include <vector>

#include "lv/htmlview/HtmlView.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"

namespace {

using namespace vcl;

// The charter's team table: a member's name and the role beside it.
constexpr char16_t kMemberNameField[] = u"2CFDC1A8-59A5-55FB-835A-C9527B58AC3D";
constexpr char16_t kMemberRoleField[] = u"002767BE-2BD5-5644-98FF-B57C2EC3AB2E";

class FocusMark : public e2e::E2eTest {
 protected:
  QImage Picture() {
    Pump();
    return peer::WidgetOf(Main())->grab().toImage();
  }
  static std::string FocusedName() {
    TWinControl& target = vcltest::KeyTarget();
    return e2e::Utf8(target.Name()) + " (" + vcltest::DescribeClass(target) + ")";
  }
  // How many pixels of the rectangle's edge (window pixels) have the text colour.
  static int MarkPixels(const QImage& picture, const QRect& edge, QColor ink) {
    int count = 0;
    for (int x = edge.left(); x <= edge.right(); ++x)
      for (int y : {edge.top(), edge.bottom()})
        if (picture.valid(x, y) && picture.pixelColor(x, y) == ink) ++count;
    for (int y = edge.top(); y <= edge.bottom(); ++y)
      for (int x : {edge.left(), edge.right()})
        if (picture.valid(x, y) && picture.pixelColor(x, y) == ink) ++count;
    return count;
  }
};

// Five Tabs after start: each moves the mark, so each changes the picture.
TEST_F(FocusMark, EachTabAfterStartMovesAVisibleMark) {
  Start();
  QImage before = Picture();
  for (int tab = 1; tab <= 5; ++tab) {
    PressKey(VK_TAB);
    const QImage after = Picture();
    Screenshot("tab" + std::to_string(tab));
    EXPECT_NE(after, before) << "Tab " << tab << " changed nothing visible; the focus is on " << FocusedName();
    before = after;
  }
}

// A Tab out of the project tree: the control that takes the focus marks it.
TEST_F(FocusMark, TheControlATabOutOfTheTreeGoesToShowsTheMark) {
  Start();
  TTreeNode* first = Tree().tvProject->Items().GetFirstNode();
  ASSERT_NE(first, nullptr);
  ClickTreeNode(first->Text());
  ASSERT_EQ(&vcltest::KeyTarget(), static_cast<TWinControl*>(Tree().tvProject));
  PressKey(VK_TAB);
  TWinControl& now = vcltest::KeyTarget();
  ASSERT_NE(&now, static_cast<TWinControl*>(Tree().tvProject)) << "the Tab stayed in the tree";
  QWidget* widget = peer::WidgetOf(now);
  const QImage focused = widget->grab().toImage();
  ASSERT_NE(focused.width(), 0);
  // The same control without the focus (the tree takes it back) looks otherwise.
  Tree().tvProject->SetFocus();
  Pump();
  EXPECT_NE(widget->grab().toImage(), focused) << "the focus on " << FocusedName() << " showed no mark";
}

// Tab from one field of a form page to the next: the field that has the focus has a
// dotted line round it (over its grey border).
TEST_F(FocusMark, TheFocusedFieldOfAFormPageHasADottedLineRoundIt) {
  Start();
  THtmlView& view = OpenPageView(u"Project Charter");
  TCppWebBrowser& page = *view.wbBrowser;
  ClickPageElement(page, kMemberNameField);
  PressKey(VK_TAB);
  const TRect shown = PageElementOnScreen(page, kMemberRoleField);
  QWidget* window = peer::WidgetOf(Main());
  const QPoint origin = window->mapToGlobal(QPoint(0, 0));
  const QRect edge(QPoint(shown.Left - origin.x(), shown.Top - origin.y()),
                   QPoint(shown.Right - origin.x() - 1, shown.Bottom - origin.y() - 1));
  const QImage picture = Picture();
  Screenshot("field");
  const QColor ink = peer::WidgetOf(*page.ServerWindow())->palette().color(QPalette::WindowText);
  const int perimeter = 2 * (edge.width() + edge.height());
  // A dotted line: about every other pixel of the edge.
  EXPECT_GT(MarkPixels(picture, edge, ink), perimeter / 4)
      << "the field's edge at " << edge.x() << "," << edge.y() << " " << edge.width() << "x" << edge.height();
}

}  // namespace
