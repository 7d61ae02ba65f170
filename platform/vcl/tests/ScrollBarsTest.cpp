// The shared scroll bars: shown by content, taken off the client rectangle, drawn by the
// style, and the mouse on them sending the scroll messages (the track repeating on the
// virtual clock); a tree of 10,000 nodes scrolled by its thumb.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/RichEdit.h"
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

  // The wheel scrolls a control that shows its vertical bar, by lines.
  lines->codes.clear();
  form->Show();
  PhysicalWheel(*lines, {40, 40}, -WHEEL_DELTA);
  EXPECT_EQ(lines->codes, (std::vector<WPARAM>(kWheelScrollLines, SB_LINEDOWN)));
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

// Controls that scroll, each with more content than room.
struct Scroller {
  const char* name;
  std::function<TWinControl*(TForm*)> make;
  // Whether the end of the content shows, once the thumb was dragged to the end.
  std::function<bool(TWinControl*)> endShown;
};

TWinControl* Placed(TWinControl* control, TForm* form) {
  control->SetParent(form);
  control->SetBounds(0, 0, 200, 150);
  return control;
}

std::u16string Numbered(int i) { return u"Line " + std::u16string(1, char16_t(u'0' + i % 10)); }

const Scroller kScrollers[] = {
    {"list view",
     [](TForm* f) {
       auto* list = new TListView(f);
       list->SetViewStyle(vsReport);
       list->AddColumn()->SetWidth(120);
       for (int i = 0; i < 100; ++i) list->Items().Add()->SetCaption(Numbered(i));
       return Placed(list, f);
     },
     [](TWinControl* c) {
       auto* list = static_cast<TListView*>(c);
       return list->GetItemAt(5, list->ClientRect().Bottom - 3) == list->Items().Item(99);
     }},
    {"memo",
     [](TForm* f) {
       auto* memo = new TMemo(f);
       memo->SetScrollBars(ssVertical);
       for (int i = 0; i < 100; ++i) memo->Lines().Add(Numbered(i));
       return Placed(memo, f);
     },
     [](TWinControl* c) {
       auto* memo = static_cast<TMemo*>(c);
       return memo->TopLine() + int(memo->TWinControl::ScrollBars()->Info(SB_VERT).nPage) == 100;
     }},
    {"rich edit",
     [](TForm* f) {
       auto* rich = new TRichEdit(f);
       rich->SetScrollBars(ssVertical);
       std::u16string text;
       for (int i = 0; i < 100; ++i) text += Numbered(i) + u"\r";
       rich->SetText(text);
       return Placed(rich, f);
     },
     [](TWinControl* c) {
       auto* rich = static_cast<TRichEdit*>(c);
       SCROLLINFO info = rich->TWinControl::ScrollBars()->Info(SB_VERT);
       return rich->ScrollTop() > 0 && rich->ScrollTop() == info.nMax - int(info.nPage) + 1;
     }},
    {"scroll box",
     [](TForm* f) {
       auto* box = new TScrollBox(f);
       auto* inner = new TPanel(f);
       inner->SetParent(box);
       inner->SetBounds(0, 0, 150, 600);
       return Placed(box, f);
     },
     [](TWinControl* c) {
       TControl* inner = c->Controls(0);
       return inner->Top() + inner->Height() == c->ClientRect().Bottom;
     }},
    {"string grid",
     [](TForm* f) {
       auto* grid = new TStringGrid(f);
       grid->SetRowCount(50);
       grid->SetColCount(2);
       return Placed(grid, f);
     },
     [](TWinControl* c) {
       auto* grid = static_cast<TStringGrid*>(c);
       TRect last = grid->CellRect(1, 49);
       return last.Bottom > last.Top && last.Bottom <= grid->ClientHeight();
     }},
};

TEST_F(ScrollBars, ListsMemosRichEditsScrollBoxesAndStringGridsScrollByTheirBars) {
  const int extent = GetSystemMetrics(SM_CXVSCROLL);
  for (const Scroller& k : kScrollers) {
    SCOPED_TRACE(k.name);
    auto* form = new TForm(Application);
    form->SetBounds(0, 0, 260, 200);
    TWinControl* control = k.make(form);
    form->Show();
    control->UpdateScrollBars();
    TControlScrollBars& bars = *control->ScrollBars();
    const TRect area = control->ScrollBarArea();
    ASSERT_TRUE(bars.Visible(SB_VERT));
    EXPECT_FALSE(bars.Visible(SB_HORZ));
    EXPECT_EQ(control->ClientRect().Right, area.Right - extent);
    EXPECT_FALSE(k.endShown(control));

    // The thumb dragged past the end of the track: the last page shows.
    const TRect thumb = bars.ThumbRect(SB_VERT, area);
    const int x = (thumb.Left + thumb.Right) / 2;
    MouseDown(*control, {x, (thumb.Top + thumb.Bottom) / 2});
    MouseMove(*control, {x, area.Bottom + 60});
    MouseUp(*control, {x, area.Bottom + 60});
    control->UpdateScrollBars();
    const SCROLLINFO info = bars.Info(SB_VERT);
    EXPECT_EQ(info.nPos, info.nMax - int(info.nPage) + 1);
    EXPECT_TRUE(k.endShown(control));
    delete form;
  }
}

// The memo's bars follow its ScrollBars, shown greyed while the text fits, as the window
// system's edit shows them; a list view lays its items out in the room the bar leaves and
// Home scrolls back to the first.
TEST_F(ScrollBars, AMemoShowsTheBarsItNamesAndAListKeepsItsFocusedItemInView) {
  auto* form = new TForm(Application);
  TMemo* memo = static_cast<TMemo*>(Placed(new TMemo(form), form));
  memo->SetText(u"short");
  memo->UpdateScrollBars();
  EXPECT_FALSE(memo->TWinControl::ScrollBars()->Visible(SB_VERT));
  EXPECT_EQ(memo->ClientWidth(), 200 - 4);
  memo->SetScrollBars(ssBoth);
  memo->UpdateScrollBars();
  EXPECT_TRUE(memo->TWinControl::ScrollBars()->Visible(SB_VERT));
  EXPECT_TRUE(memo->TWinControl::ScrollBars()->Visible(SB_HORZ));
  EXPECT_EQ(memo->ClientWidth(), 200 - 4 - GetSystemMetrics(SM_CXVSCROLL));

  auto* list = static_cast<TListView*>(kScrollers[0].make(form));
  form->Show();
  list->SetFocus();
  list->SetItemIndex(0);
  PressKey(VK_END);
  EXPECT_TRUE(kScrollers[0].endShown(list));
  PressKey(VK_HOME);
  EXPECT_EQ(list->ScrollY(), 0);
  EXPECT_EQ(list->GetItemAt(5, list->HeaderHeight() + 2), list->Items().Item(0));
  delete form;
}

// A picture of a memo, a list view, a string grid and a scroll box with their bars, side by
// side: each bar is drawn inside the control's border.
TEST_F(ScrollBars, APictureOfTheOtherControlsWithTheirBars) {
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 860, 170);
  for (int i = 0; i < 4; ++i) {
    const Scroller& k = kScrollers[i == 3 ? 4 : i == 2 ? 3 : i];
    TWinControl* control = k.make(form);
    control->SetLeft(8 + i * 212);
    control->SetTop(8);
  }
  static_cast<TMemo*>(form->Controls(1))->SetScrollBars(ssBoth);
  form->Show();
  std::string path = SaveScreenshot(*form, "bars_controls.png");
  QImage image(QString::fromStdString(path));
  ASSERT_FALSE(image.isNull());
  for (int i = 0; i < form->ControlCount(); ++i) {
    auto* control = static_cast<TWinControl*>(form->Controls(i));
    SCOPED_TRACE(i);
    const TRect bar = control->ScrollBars()->BarRect(SB_VERT, control->ScrollBarArea());
    ASSERT_GT(bar.Width(), 0);
    EXPECT_NE(image.pixel(control->Left() + bar.Left + bar.Width() / 2, control->Top() + bar.Bottom - 4),
              image.pixel(control->Left() + bar.Left - 4, control->Top() + bar.Bottom - 4))
        << "the bar's arrow differs from the content beside it";
  }
  delete form;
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

// A rich edit that does not wrap scrolls sideways by its horizontal bar while a line is
// wider than the view; wrapped text, or text that fits, has no such bar.
TEST_F(ScrollBars, ARichEditThatDoesNotWrapScrollsSideways) {
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 260, 200);
  auto* rich = static_cast<TRichEdit*>(Placed(new TRichEdit(form), form));
  rich->SetScrollBars(ssBoth);
  rich->SetWordWrap(false);
  rich->SetText(u"short\r" + std::u16string(200, u'w') + u"\rend");
  form->Show();
  rich->UpdateScrollBars();
  TControlScrollBars& bars = *rich->TWinControl::ScrollBars();
  const TRect area = rich->ScrollBarArea();
  ASSERT_TRUE(bars.Visible(SB_HORZ));
  EXPECT_FALSE(bars.Visible(SB_VERT)) << "three lines fit even above the bar";
  EXPECT_EQ(rich->ClientRect().Bottom, 150 - GetSystemMetrics(SM_CYHSCROLL) - 2);

  const TRect thumb = bars.ThumbRect(SB_HORZ, area);
  const int y = (thumb.Top + thumb.Bottom) / 2;
  MouseDown(*rich, {(thumb.Left + thumb.Right) / 2, y});
  MouseMove(*rich, {area.Right + 60, y});
  MouseUp(*rich, {area.Right + 60, y});
  rich->UpdateScrollBars();
  const SCROLLINFO info = bars.Info(SB_HORZ);
  EXPECT_GT(rich->ScrollLeft(), 0);
  EXPECT_EQ(rich->ScrollLeft(), info.nMax - int(info.nPage) + 1);
  EXPECT_FALSE(SaveScreenshot(*form, "rich-edit-scrolled-sideways.png").empty());

  rich->SetWordWrap(true);
  rich->UpdateScrollBars();
  EXPECT_FALSE(bars.Visible(SB_HORZ));
  EXPECT_EQ(rich->ScrollLeft(), 0);
  rich->SetWordWrap(false);
  rich->SetText(u"fits");
  rich->UpdateScrollBars();
  EXPECT_FALSE(bars.Visible(SB_HORZ));
  delete form;
}
