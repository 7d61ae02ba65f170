// The shared scroll bars: shown by content, taken off the client rectangle, drawn by the
// style, and the mouse on them sending the scroll messages (the track repeating on the
// virtual clock); a tree of 10,000 nodes scrolled by its thumb.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <string>
#include <vector>

#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/ScrollBars.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/Themes.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

class ScrollBars : public VclTest {};

// A control of 100 lines, 10 to a page, that follows the scroll messages and notes them.
class TLines : public TCustomControl {
 public:
  explicit TLines(TComponent* owner) : TCustomControl(owner) {}
  TRect ClientRect() const override { return ScrollBars() ? ScrollBars()->Client(ScrollBarArea()) : ScrollBarArea(); }
  void WndProc(TMessage& m) override {
    if (m.Msg != WM_VSCROLL) return TCustomControl::WndProc(m);
    WPARAM code = m.WParam & 0xFFFF;
    codes.push_back(code);
    SCROLLINFO info = ScrollBars()->Info(SB_VERT);
    int pos = code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? info.nTrackPos
                                                                : ScrollRequestPosition(code, info.nPos, 1, 10);
    SCROLLINFO set;
    set.fMask = SIF_POS;
    set.nPos = pos;
    SetScrollInfo(Handle(), SB_VERT, set, /*redraw=*/true);
  }
  std::vector<WPARAM> codes;
};

TEST_F(ScrollBars, ABarShowsByContentAndNarrowsTheClient) {
  auto* form = new TForm(Application);
  auto* lines = new TLines(form);
  lines->SetParent(form);
  lines->SetBounds(0, 0, 120, 200);
  EXPECT_EQ(lines->ClientWidth(), 120);
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMax = 99;
  info.nPage = 10;
  info.nPos = 500;  // kept inside the range
  EXPECT_EQ(SetScrollInfo(lines->Handle(), SB_VERT, info, true), 90);
  const int extent = GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(lines->ClientWidth(), 120 - extent);
  EXPECT_EQ(lines->ClientHeight(), 200);
  SCROLLINFO got;
  got.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(lines->Handle(), SB_VERT, got));
  EXPECT_EQ(got.nMax, 99);
  EXPECT_EQ(got.nPage, 10u);
  EXPECT_EQ(got.nPos, 90);

  // The content shrinks to a page: the bar goes; ShowScrollBar brings it back.
  info.fMask = SIF_RANGE;
  info.nMax = 9;
  SetScrollInfo(lines->Handle(), SB_VERT, info, true);
  EXPECT_EQ(lines->ClientWidth(), 120);
  EXPECT_TRUE(ShowScrollBar(lines->Handle(), SB_VERT, true));
  EXPECT_EQ(lines->ClientWidth(), 120 - extent);
  EXPECT_FALSE(ShowScrollBar(0, SB_VERT, true));
}

TEST_F(ScrollBars, ArrowsTrackAndThumbSendTheScrollCodes) {
  auto* form = new TForm(Application);
  auto* lines = new TLines(form);
  lines->SetParent(form);
  lines->SetBounds(0, 0, 120, 200);
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMax = 99;
  info.nPage = 10;
  SetScrollInfo(lines->Handle(), SB_VERT, info, true);
  form->Show();
  TControlScrollBars& bars = *lines->ScrollBars();
  const TRect bar = bars.BarRect(SB_VERT, lines->ScrollBarArea());
  const int x = (bar.Left + bar.Right) / 2;

  // The down arrow: a line now, more while held, and the end of the scroll on release.
  MouseDown(*lines, {x, bar.Bottom - 3});
  EXPECT_EQ(lines->codes, (std::vector<WPARAM>{SB_LINEDOWN}));
  Advance(kScrollRepeatDelay);
  Advance(kScrollRepeatInterval);
  MouseUp(*lines, {x, bar.Bottom - 3});
  EXPECT_EQ(lines->codes, (std::vector<WPARAM>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
  EXPECT_EQ(bars.Info(SB_VERT).nPos, 3);

  // The track below the thumb pages until the thumb reaches the mouse.
  lines->codes.clear();
  const int y = bar.Top + bar.Height() * 3 / 4;
  MouseDown(*lines, {x, y});
  for (int i = 0; i < 20; ++i) Advance(kScrollRepeatDelay);
  MouseUp(*lines, {x, y});
  ASSERT_GE(lines->codes.size(), 3u);
  EXPECT_EQ(lines->codes.back(), SB_ENDSCROLL);
  EXPECT_EQ(std::count(lines->codes.begin(), lines->codes.end(), SB_PAGEDOWN), int(lines->codes.size()) - 1);
  TRect thumb = bars.ThumbRect(SB_VERT, lines->ScrollBarArea());
  EXPECT_LE(thumb.Top, y);
  EXPECT_GT(thumb.Bottom + bar.Height() / 10, y) << "stopped at the mouse";

  // The thumb dragged to the top: tracks, then the final position and the end.
  lines->codes.clear();
  MouseDown(*lines, {x, (thumb.Top + thumb.Bottom) / 2});
  MouseMove(*lines, {x, bar.Top - 50});
  MouseUp(*lines, {x, bar.Top - 50});
  EXPECT_EQ(lines->codes, (std::vector<WPARAM>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  EXPECT_EQ(bars.Info(SB_VERT).nPos, 0);
}

TEST_F(ScrollBars, ATreeOf10000NodesShowsItsShareAndReachesTheLastNodeByTheThumb) {
  auto* form = new TForm(Application);
  auto* tree = new TTreeView(form);
  tree->SetParent(form);
  tree->SetBounds(0, 0, 200, 164);  // 160 units inside the border: ten rows of 16
  constexpr int kNodes = 10000;
  // A thousand phases of nine tools each, all expanded.
  TTreeNode* last = nullptr;
  TTreeNode* phase = nullptr;
  tree->Items().BeginUpdate();
  for (int i = 0; i < kNodes; ++i)
    last = i % 10 == 0 ? (phase = tree->Items().Add(nullptr, u"Phase")) : tree->Items().AddChild(phase, u"Tool");
  tree->Items().EndUpdate();
  tree->FullExpand();
  form->Show();
  const int rows = 160 / TCustomTreeView::kItemHeight;
  EXPECT_EQ(tree->VisibleRowCount(), rows);
  EXPECT_EQ(tree->ClientWidth(), 196 - GetSystemMetrics(SM_CXVSCROLL));

  // Drawn by the style with the rows as its range: the last position is a page from the end.
  gfx::RecordingSurface s(gfx::DeviceInfo::Plain(200, 164));
  tree->PaintTo(s);
  std::vector<gfx::ElementInfo> elements = s.Elements();
  auto bar = std::find_if(elements.begin(), elements.end(), [](auto& e) { return e.kind == int(teScrollBarVert); });
  ASSERT_NE(bar, elements.end());
  EXPECT_EQ(bar->maximum, kNodes - rows);
  EXPECT_EQ(bar->page, rows);

  // The thumb's length is the visible share of the track (or the style's shortest thumb),
  // and its offset the share scrolled past.
  const TRect area = tree->ScrollBarArea();
  TControlScrollBars& bars = *tree->ScrollBars();
  const TRect barRect = bars.BarRect(SB_VERT, area);
  TThemedRange range{0, kNodes - rows, 0, rows};
  const TRect track = StyleServices().ScrollBarPartRect(teScrollBarVert, barRect, range, sbpTrack);
  auto thumbAt = [&](int top) {
    tree->Perform(WM_VSCROLL, SB_TOP);
    for (int i = 0; i < top; i += rows) tree->Perform(WM_VSCROLL, SB_PAGEDOWN);
    tree->UpdateScrollBars();
    return bars.ThumbRect(SB_VERT, area);
  };
  TRect thumb = thumbAt(0);
  const int expectedLength = std::max(StyleServices().Metric(tmThumbMinimum), track.Height() * rows / kNodes);
  EXPECT_NEAR(thumb.Height(), expectedLength, 1);
  EXPECT_EQ(thumb.Top, track.Top);
  thumb = thumbAt(kNodes / 2);
  const int top = tree->TopItem()->AbsoluteIndex();
  EXPECT_NEAR(thumb.Top - track.Top, (track.Height() - thumb.Height()) * double(top) / (kNodes - rows), 1);

  // Dragging the thumb to the end shows the last node.
  thumb = thumbAt(0);
  const int x = (thumb.Left + thumb.Right) / 2;
  MouseDown(*tree, {x, (thumb.Top + thumb.Bottom) / 2});
  MouseMove(*tree, {x, track.Bottom + 40});
  MouseUp(*tree, {x, track.Bottom + 40});
  EXPECT_EQ(tree->TopItem()->AbsoluteIndex(), kNodes - rows);
  EXPECT_EQ(tree->GetNodeAt(10, area.Top + (rows - 1) * TCustomTreeView::kItemHeight + 4), last);
}

// A grid of 10,000 rows and columns wider than itself: both bars, the corner between them,
// and the thumb dragged to the end showing the last row.
TNextGrid* MakeGrid(TForm* form, int rows) {
  auto* grid = new TNextGrid(form);
  grid->SetParent(form);
  grid->SetBounds(8, 8, 300, 200);
  for (int c = 0; c < 5; ++c) {
    auto* column = new TNxTextColumn(grid);
    column->SetWidth(90);
    column->Header().SetCaption(u"Column");
    grid->Columns().AddColumn(column);
  }
  grid->BeginUpdate();
  grid->AddRow(rows);
  for (int r = 0; r < rows; ++r) grid->Cell(0, r).SetAsString(u"Row");
  grid->EndUpdate();
  return grid;
}

TEST_F(ScrollBars, AGridScrollsItsRowsAndColumnsByItsBars) {
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 330, 230);
  TNextGrid* grid = MakeGrid(form, 10000);
  form->Show();
  const int extent = GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(grid->ClientWidth(), 300 - extent);
  EXPECT_EQ(grid->ClientHeight(), 200 - extent);
  grid->UpdateScrollBars();
  TControlScrollBars& bars = *grid->ScrollBars();
  const TRect area = grid->ScrollBarArea();
  EXPECT_TRUE(bars.Visible(SB_VERT));
  EXPECT_TRUE(bars.Visible(SB_HORZ));
  EXPECT_EQ(bars.Info(SB_HORZ).nMax, 5 * 90 - 1);

  TRect thumb = bars.ThumbRect(SB_VERT, area);
  const TRect bar = bars.BarRect(SB_VERT, area);
  const int x = (bar.Left + bar.Right) / 2;
  MouseDown(*grid, {x, (thumb.Top + thumb.Bottom) / 2});
  MouseMove(*grid, {x, bar.Bottom + 30});
  MouseUp(*grid, {x, bar.Bottom + 30});
  EXPECT_EQ(grid->TopRow(), 10000 - grid->VisibleRowCount());

  // The horizontal arrow moves the columns by a line; rows that fit need no bar.
  const TRect across = bars.BarRect(SB_HORZ, area);
  MouseDown(*grid, {across.Right - 3, (across.Top + across.Bottom) / 2});
  MouseUp(*grid, {across.Right - 3, (across.Top + across.Bottom) / 2});
  EXPECT_EQ(bars.Info(SB_HORZ).nPos, 8);
  TNextGrid* small = MakeGrid(form, 3);
  small->Columns().Item(4)->SetVisible(false);
  small->Columns().Item(3)->SetVisible(false);
  small->UpdateScrollBars();
  EXPECT_FALSE(small->ScrollBars()->Visible(SB_VERT));
  EXPECT_EQ(small->ClientWidth(), 300);
}

// Pictures of a tree and a grid with their bars, in the light and in a dark palette.
TEST_F(ScrollBars, PicturesOfATreeAndAGridWithTheirBars) {
  for (bool dark : {false, true}) {
    QPalette saved = QApplication::palette();
    if (dark) {
      QPalette p(QColor(53, 53, 53), QColor(42, 42, 42));
      p.setColor(QPalette::Base, QColor(30, 30, 30));
      for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(role, QColor(230, 230, 230));
      QApplication::setPalette(p);
    }
    auto* form = new TForm(Application);
    form->SetBounds(0, 0, 560, 230);
    auto* tree = new TTreeView(form);
    tree->SetParent(form);
    tree->SetBounds(8, 8, 220, 200);
    TTreeNode* phase = nullptr;
    for (int i = 0; i < 60; ++i)
      i % 6 == 0 ? (phase = tree->Items().Add(nullptr, u"Phase")) : tree->Items().AddChild(phase, u"Tool");
    tree->FullExpand();
    TNextGrid* grid = MakeGrid(form, 200);
    grid->SetLeft(240);
    form->Show();
    std::string path = SaveScreenshot(*form, dark ? "bars_dark.png" : "bars_light.png");
    QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    const TRect bar = tree->ScrollBars()->BarRect(SB_VERT, tree->ScrollBarArea());
    EXPECT_NE(image.pixel(8 + bar.Left + bar.Width() / 2, 8 + bar.Top + bar.Height() / 2),
              image.pixel(8 + 100, 8 + 195))
        << "the tree's bar is drawn beside its rows";
    delete form;
    QApplication::setPalette(saved);
  }
}

}  // namespace
