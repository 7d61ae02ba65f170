// The chart's keyboard and the rest of the pointer: Tab through the items, the scrolling
// keys, nudges by the grid, typing into the editor, the wheel's scroll and zoom, the double
// click, tooltips from OnHint and the context menu held back during a rubber band.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <string>
#include <vector>

#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowShape.h"
#include "lv/diagram/tests/ChartTest.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"

namespace {

class ChartKeys : public lvdiagram_test::ChartOnForm {
 protected:
  void SetUp() override {
    ChartOnForm::SetUp();
    chart->SetFocus();
  }
  void Key(WORD key, vcl::TShiftState shift = 0) { vcltest::PressKey(key, shift); }
  // A click, then the second press and its release.
  void DoubleClickAt(TPoint at) {
    Press(at);
    Release(at);
    vcl::input::DoubleClick(*chart, vcl::ssLeft, at);
    Release(at);
  }
  void Wheel(int delta, vcl::TShiftState shift = 0) { vcl::input::MouseWheel(*chart, shift, delta, {400, 300}); }
  // The form as the screen shows it, with the tooltip window drawn where it stands.
  void SaveWithTooltip(const std::string& name) {
    const std::string path = vcltest::SaveScreenshot(*form, name);
    ASSERT_FALSE(path.empty());
    QImage shot(QString::fromStdString(path));
    QPainter painter(&shot);
    const TPoint origin = form->ClientToScreen({0, 0});
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->inherits("QTipLabel"))
        painter.drawPixmap(w->pos() - QPoint(origin.X, origin.Y), w->grab());
    painter.end();
    ASSERT_TRUE(shot.save(QString::fromStdString(path)));
    lvdiagram_test::Keep(path);
  }
};

TEST_F(ChartKeys, TabWalksTheSelectableVisibleItemsAndWraps) {
  TFlowNode* a = Node({1500, 1500, 3000, 3000});
  TFlowNode* hidden = Node({4500, 1500, 6000, 3000});
  TFlowNode* c = Node({7500, 1500, 9000, 3000});
  TFlowNode* d = Node({1500, 4500, 3000, 6000});
  hidden->SetVisible(false);
  d->Selectable = false;
  // With no current item the walk starts after index 0.
  Key(vcl::VK_TAB);
  EXPECT_EQ(chart->SelectedItem(), c);
  Key(vcl::VK_TAB);
  EXPECT_EQ(chart->SelectedItem(), a) << "wraps past the end";
  Key(vcl::VK_TAB, vcl::ssShift);
  EXPECT_EQ(chart->SelectedItem(), c) << "Shift walks back, wrapping past the start";
  EXPECT_EQ(Selected(), (std::vector<TFlowItem*>{c}));
  chart->Selection().Clear();
  Key(vcl::VK_TAB, vcl::ssShift);
  EXPECT_EQ(chart->SelectedItem(), c) << "backwards from no item: the last that qualifies";
  // The only candidate already current: nothing changes.
  a->Selectable = false;
  int selections = 0;
  chart->OnItemSelected = [&](TFlowChart*, TFlowItem*, bool) { ++selections; };
  Key(vcl::VK_TAB);
  EXPECT_EQ(chart->SelectedItem(), c);
  EXPECT_EQ(selections, 0);
}

TEST_F(ChartKeys, ArrowsNudgeTheSelectionByTheGridAndReadOnlyOnlyScrolls) {
  TFlowNode* a = Node({1440, 1440, 2880, 2880});
  TFlowNode* b = Node({4320, 1440, 5760, 2880});
  chart->Selection().Add(a);
  chart->Selection().Add(b);
  struct Case {
    bool snap;
    vcl::TShiftState shift;
    int step;
  };
  // Snapping: the major grid, Ctrl the minor; without: the minor grid, Ctrl one pixel.
  const Case cases[] = {{true, 0, 180}, {true, vcl::ssCtrl, 90}, {false, 0, 90}, {false, vcl::ssCtrl, 15}};
  for (const Case& c : cases) {
    chart->Grid().SetSnap(c.snap);
    const int before = a->GetBoundsRect().Left, other = b->GetBoundsRect().Left;
    Key(vcl::VK_RIGHT, c.shift);
    EXPECT_EQ(a->GetBoundsRect().Left - before, c.step) << c.snap << c.shift;
    EXPECT_EQ(b->GetBoundsRect().Left - other, c.step) << "the whole selection moves";
  }
  chart->Grid().SetSnap(false);
  Key(vcl::VK_DOWN);
  EXPECT_EQ(a->GetBoundsRect().Top, 1530);
  // Up stops at the page origin.
  for (int i = 0; i < 20; ++i) Key(vcl::VK_UP);
  EXPECT_EQ(a->GetBoundsRect().Top, 1530 - 17 * 90);

  chart->SetReadOnly(true);
  chart->Selection().Add(a);
  chart->SetPageY(40000);
  const TRect kept = a->GetBoundsRect();
  Key(vcl::VK_LEFT);
  EXPECT_EQ(a->GetBoundsRect(), kept);
  Key(vcl::VK_NEXT);
  EXPECT_EQ(chart->ScrollY(), chart->ViewHeight());
  Key(vcl::VK_NEXT);
  Key(vcl::VK_PRIOR);
  EXPECT_EQ(chart->ScrollY(), chart->ViewHeight());
  Key(vcl::VK_HOME);
  EXPECT_EQ(chart->ScrollY(), 0);
}

TEST_F(ChartKeys, TypingOpensTheEditorWithTheCharacterAsItsText) {
  auto* shape = new TFlowShape(chart.get(), ntRectangle, {1500, 1500, 4500, 3000});
  chart->Items().Add(shape);
  shape->SetText("Old words");
  TFlowNode* other = Node({6000, 1500, 7500, 3000});
  // Two selected: nothing opens. Ctrl held: nothing.
  chart->Selection().Add(shape);
  chart->Selection().Add(other);
  vcltest::TypeText(*chart, u"x");
  EXPECT_FALSE(chart->IsEditing());
  chart->SetSelected(shape);
  Key('Y', vcl::ssCtrl);
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(chart->IsEditing());
  int keyPresses = 0;
  chart->OnKeyPress = [&](vcl::TObject*, char16_t&) { ++keyPresses; };
  vcltest::TypeText(*chart, u"\u00df");
  ASSERT_TRUE(chart->IsEditing());
  EXPECT_EQ(keyPresses, 0) << "the chart's own typing fires no key-press event";
  vcl::Application->ProcessMessages();
  chart->EndEdit();
  EXPECT_EQ(shape->GetPlainText(), u"\u00df");
}

TEST_F(ChartKeys, TheWheelScrollsAndCtrlZoomsWithinItsBounds) {
  chart->SetPageY(40000);
  Wheel(-120);
  EXPECT_EQ(chart->ScrollY(), 180);
  Wheel(120);
  EXPECT_EQ(chart->ScrollY(), 0);
  struct Case {
    int from, delta, to;
  };
  const Case cases[] = {{395, 120, 400}, {400, 120, 400}, {15, -120, 10}, {10, -120, 10}, {100, -120, 90}};
  for (const Case& c : cases) {
    chart->SetZoom(c.from);
    int changes = 0;
    chart->OnZoomChanged = [&](TFlowChart*) { ++changes; };
    Wheel(c.delta, vcl::ssCtrl);
    EXPECT_EQ(chart->GetZoom(), c.to) << c.from;
    EXPECT_EQ(changes, c.from == c.to ? 0 : 1) << c.from;
    chart->OnZoomChanged = nullptr;
  }
  // While editing the wheel does nothing.
  TFlowNode* node = Node({1500, 1500, 3000, 3000});
  chart->SetSelected(node);
  chart->StartEdit();
  const int y = chart->ScrollY(), zoom = chart->GetZoom();
  Wheel(-120);
  Wheel(-120, vcl::ssCtrl);
  EXPECT_EQ(chart->ScrollY(), y);
  EXPECT_EQ(chart->GetZoom(), zoom);
}

TEST_F(ChartKeys, ADoubleClickEditsASelectedItemButNotOnItsMarker) {
  TFlowNode* node = Node({1500, 1500, 4500, 3000});
  node->SetText("Text");
  int doubleClicks = 0;
  chart->OnDblClick = [&](vcl::TObject*) { ++doubleClicks; };
  chart->SetSelected(node);
  DoubleClickAt({200, 150});
  EXPECT_TRUE(chart->IsEditing());
  EXPECT_EQ(chart->DragState(), TFlowChart::TDragMode::kNone);
  chart->EndEdit();
  EXPECT_EQ(doubleClicks, 1);

  // On the node's marker icon: no editor, but the event.
  vcl::TCustomImageList images(nullptr);
  images.SetWidth(16);
  images.SetHeight(16);
  vcl::TBitmap icon;
  icon.SetSize(16, 16);
  images.Add(&icon, nullptr);
  chart->SetImages(&images);
  node->SetMarkerIndex(0, 0);
  const TRect marker = node->GetImageRect(0);
  TPoint onMarker{(marker.Left + marker.Right) / 2, (marker.Top + marker.Bottom) / 2};
  ASSERT_EQ(node->HitTest(onMarker), 4);
  chart->PageToClient(onMarker);
  DoubleClickAt(onMarker);
  EXPECT_FALSE(chart->IsEditing());
  EXPECT_EQ(doubleClicks, 2);
  chart->SetImages(nullptr);

  chart->MouseEdit = meSingleClick;
  vcl::input::DoubleClick(*chart, vcl::ssLeft, {200, 150});
  EXPECT_FALSE(chart->IsEditing()) << "single-click editing: a double click opens nothing";
  vcl::input::MouseUp(*chart, vcl::TMouseButton::mbLeft, 0, {200, 150});
  EXPECT_EQ(doubleClicks, 3);
}

TEST_F(ChartKeys, TooltipsComeFromOnHintForTheItemUnderThePointer) {
  TFlowNode* a = Node({1500, 1500, 3000, 3000});
  form->SetShowHint(true);
  std::vector<TFlowItem*> asked;
  chart->OnHint = [&](TFlowChart*, int, int, TFlowItem* item, std::u16string& hint) {
    asked.push_back(item);
    if (item == a) hint = u"Plan \u2013 Gr\u00f6\u00dfe";
  };
  Move({150, 150}, 0);
  const TPoint screen = chart->ClientToScreen({150, 150});
  QCursor::setPos(screen.X, screen.Y);  // where the tooltip shows
  chart->MouseEnter();
  vcltest::Advance(vcl::Application->HintPause());
  ASSERT_TRUE(vcl::Application->HintShowing());
  EXPECT_EQ(vcl::Application->HintWindowText(), u"Plan \u2013 Gr\u00f6\u00dfe");
  EXPECT_EQ(chart->Hint(), u"Plan \u2013 Gr\u00f6\u00dfe");
  SaveWithTooltip("keys_tooltip.png");
  // Within the node nothing is asked; off it the empty page refuses.
  Move({190, 190}, 0);
  EXPECT_EQ(asked.size(), 1u);
  Move({300, 300}, 0);
  EXPECT_FALSE(vcl::Application->HintShowing());
  vcltest::Advance(vcl::Application->HintPause());
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], nullptr);
  EXPECT_FALSE(vcl::Application->HintShowing()) << "an empty text shows no tooltip";
  // Without a handler the chart shows none.
  chart->OnHint = nullptr;
  EXPECT_FALSE(chart->HintsByPoint());
}

TEST_F(ChartKeys, TheContextMenuWaitsForTheRubberBandAndShowsOnlyIfItStayedEmpty) {
  Node({1500, 1500, 3000, 3000});
  chart->SetSelectionOptions(soMultiSelect);
  int menus = 0;
  chart->OnContextPopup = [&](vcl::TObject*, TPoint, bool& handled) {
    ++menus;
    handled = true;
  };
  // A band that grows: the menu asked for during it never shows.
  Press({300, 300});
  Move({400, 400});
  EXPECT_TRUE(vcl::ContextPopup(*chart, {400, 400}));
  EXPECT_EQ(menus, 0);
  Release({400, 400});
  EXPECT_EQ(menus, 0);
  // A band that never grew: the menu shows on the release.
  Press({300, 300});
  EXPECT_TRUE(vcl::ContextPopup(*chart, {300, 300}));
  EXPECT_EQ(menus, 0);
  Release({300, 300});
  EXPECT_EQ(menus, 1);
  // Without a band it shows at once.
  vcl::ContextPopup(*chart, {300, 300});
  EXPECT_EQ(menus, 2);
}

}  // namespace
