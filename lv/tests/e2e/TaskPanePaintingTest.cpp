// The task pane shows the page of the view that has just become active, as the window
// system shows it: what the screen holds of the pane is what a fresh paint of its page
// draws, with no part of the previous view's page left under the new title, and a box
// ticked by keys keeps no focus frame once the focus goes on. On a display only (the
// window system's pixels are read back, the keys go in through the X server).

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QString>
#include <string>

#include "lv/tests/e2e/E2eFixture.h"
#include "platform/base/ComPtr.h"
#include "platform/vcl/testkit/DisplayTestKit.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlQuery.h"

namespace {

using e2e::Utf8;

class TaskPanePaintingOnDisplay : public e2e::E2eTest {
 protected:
  void SetUp() override {
    LV_SKIP_OFF_REAL_DISPLAY();
    E2eTest::SetUp();
  }
  // The rows of the screen's pane that differ from a fresh paint of its page.
  int RowsUnlikeAFreshPaint(const std::string& step) {
    Pump();
    const QImage shown = ScreenPixelsOf(PaneBrowser());
    PaneBrowser().Repaint();
    Pump();
    const QImage fresh = ScreenPixelsOf(PaneBrowser());
    const int rows = RowsThatDiffer(shown, fresh);
    if (rows) {
      shown.save(QString::fromStdString(folder + "/pane-" + step + "-shown.png"));
      fresh.save(QString::fromStdString(folder + "/pane-" + step + "-fresh.png"));
    }
    return rows;
  }
  // The pane's part round the element (with the room its frame takes) as the screen shows
  // it, and as a fresh paint of the page draws it.
  void ShownAndFresh(std::u16string_view id, QImage& shown, QImage& fresh) {
    const vcl::TRect box = PageElementOnScreen(PaneBrowser(), id);
    const vcl::TPoint corner = ShownOnScreen(PaneBrowser(), {0, 0});
    const QRect around(box.Left - corner.X - 4, box.Top - corner.Y - 4, box.Width() + 8, box.Height() + 8);
    Pump();
    shown = ScreenPixelsOf(PaneBrowser()).copy(around);
    // The page painted again there, not the widget shown again from the page's buffer.
    PaneBrowser().InvalidateArea(vcl::Rect(0, 0, PaneBrowser().ClientWidth(), PaneBrowser().ClientHeight()));
    Pump();
    fresh = ScreenPixelsOf(PaneBrowser()).copy(around);
  }
  // The id of the pane's element with the keys.
  std::u16string PaneActiveId() {
    auto document = webtext::QueryAs<IHTMLDocument2>(PaneBrowser().Document(), IID_IHTMLDocument2);
    IHTMLElement* raw = nullptr;
    if (!document || FAILED(document->get_activeElement(&raw)) || !raw) return u"(none)";
    return webtext::ElementId(platform::ComPtr<IHTMLElement>::Adopt(raw).get());
  }
  void Keys(const char* names) {
    ASSERT_TRUE(vcltest::TypeWhileDelivering(vcltest::ScreenTypist(0).Key(names))) << names;
  }
};

// Views opened one after another from the tree, each with a pane of its own: the pane
// shows each one's page at once, while the keys stay in the tree.
TEST_F(TaskPanePaintingOnDisplay, EachViewsPaneShowsItsOwnPageAtOnce) {
  Start();
  for (const char16_t* node :
       {u"Team Members", u"Tasks", u"Process Map Data", u"Current Process", u"Project Charter", u"Choose a Solution"}) {
    DoubleClickTreeNode(node);
    Wait(300);
    EXPECT_EQ(RowsUnlikeAFreshPaint(Utf8(node)), 0)
        << Utf8(node) << ": the screen's pane differs from its page under \"" << Utf8(PaneCaption()) << "\"";
  }
}

// The value stream map's calculations pane: Tab to its check box, Space ticks it, Tab goes
// on. The box showed its dotted frame while it had the focus, and what the screen shows of
// it then is what a fresh paint draws: no frame left behind; the same for Space again.
TEST_F(TaskPanePaintingOnDisplay, ABoxTickedBySpaceKeepsNoFocusFrameOnceTheFocusGoesOn) {
  constexpr char16_t kBox[] = u"togglecustomerdemandbox";
  Start();
  DoubleClickTreeNode(u"Order Value Stream");
  Wait(300);
  ClickPaneLink(u"Map calculations");
  Wait(300);
  ClickPageElement(PaneBrowser(), u"dayspermonth");
  for (int tab = 0; tab < 6 && PaneActiveId() != kBox; ++tab) Keys("Tab");
  ASSERT_EQ(Utf8(PaneActiveId()), Utf8(kBox)) << "Tab did not reach the box";
  for (const char* round : {"ticked", "cleared"}) {
    SCOPED_TRACE(round);
    Keys("space");
    QImage focused, focusedFresh;
    ShownAndFresh(kBox, focused, focusedFresh);
    EXPECT_EQ(RowsThatDiffer(focused, focusedFresh), 0) << "the box with the focus";
    Keys("Tab");
    ASSERT_NE(Utf8(PaneActiveId()), Utf8(kBox)) << "Tab stayed on the box";
    QImage shown, fresh;
    ShownAndFresh(kBox, shown, fresh);
    EXPECT_NE(shown, focused) << "the focus frame did not go with the focus";
    if (RowsThatDiffer(shown, fresh) != 0) {
      shown.save(QString::fromStdString(folder + "/box-" + round + "-shown.png"));
      fresh.save(QString::fromStdString(folder + "/box-" + round + "-fresh.png"));
    }
    EXPECT_EQ(RowsThatDiffer(shown, fresh), 0) << "the screen's box differs from a fresh paint";
    Keys("shift+Tab");
    ASSERT_EQ(Utf8(PaneActiveId()), Utf8(kBox)) << "Shift+Tab did not come back to the box";
  }
}

}  // namespace
