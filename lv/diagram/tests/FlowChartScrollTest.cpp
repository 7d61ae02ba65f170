// The chart's scroll bars: shown while the page at the zoom is larger than the view, taken
// off the client area; the thumb, the track, the arrows' requests, the wheel and the keys
// move the view, and the bars follow the offsets.
#include <gtest/gtest.h>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/tests/ChartTest.h"
#include "platform/vcl/ScrollBars.h"
#include "platform/vcl/Themes.h"

namespace {

class ChartScrollBars : public lvdiagram_test::ChartOnForm {
 protected:
  void SetUp() override {
    ChartOnForm::SetUp();
    extent = vcl::StyleServices().Metric(vcl::tmScrollBarExtent);
  }
  vcl::TControlScrollBars& Bars() { return *chart->ScrollBars(); }
  vcl::SCROLLINFO Info(int bar) { return Bars().Info(bar); }
  TPoint Centre(const TRect& r) const { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
  TRect Thumb(int bar) { return Bars().ThumbRect(bar, chart->ScrollBarArea()); }
  void Drag(TPoint from, TPoint to) {
    Press(from);
    Move({(from.X + to.X) / 2, (from.Y + to.Y) / 2});
    Move(to);
    Release(to);
  }

  int extent = 0;
};

TEST_F(ChartScrollBars, BarsShowWhileThePageAtTheZoomIsLargerThanTheView) {
  ASSERT_GT(extent, 0);
  EXPECT_FALSE(Bars().Visible(vcl::SB_VERT));
  EXPECT_FALSE(Bars().Visible(vcl::SB_HORZ));
  EXPECT_EQ(chart->ViewWidth(), 800 * 15);

  chart->SetPageY(24000);
  // The vertical bar narrows the view below the page's width, so the horizontal one follows.
  EXPECT_TRUE(Bars().Visible(vcl::SB_VERT));
  EXPECT_TRUE(Bars().Visible(vcl::SB_HORZ));
  EXPECT_EQ(chart->ClientWidth(), 800 - extent);
  EXPECT_EQ(chart->ClientHeight(), 600 - extent);
  EXPECT_EQ(chart->ViewHeight(), (600 - extent) * 15);
  const vcl::SCROLLINFO v = Info(vcl::SB_VERT);
  EXPECT_EQ(v.nMax, 24000 - 1);
  EXPECT_EQ(static_cast<int>(v.nPage), chart->ViewHeight());

  // At zoom 50 the view shows twice as much of the page; at 20 the whole page fits.
  chart->SetZoom(50);
  EXPECT_EQ(static_cast<int>(Info(vcl::SB_VERT).nPage), chart->ViewHeight() * 2);
  chart->SetZoom(20);
  EXPECT_FALSE(Bars().Visible(vcl::SB_VERT));
  EXPECT_FALSE(Bars().Visible(vcl::SB_HORZ));
  EXPECT_EQ(chart->ClientWidth(), 800);
}

TEST_F(ChartScrollBars, DraggingTheThumbsToTheEndShowsTheEndOfThePage) {
  chart->SetPageX(30000);
  chart->SetPageY(24000);
  TFlowNode* corner = Node({28500, 22500, 30000, 24000});
  corner->GetBackground().SetColor(static_cast<vcl::TColor>(0x0000FF));
  Drag(Centre(Thumb(vcl::SB_VERT)), {Centre(Thumb(vcl::SB_VERT)).X, 2000});
  Drag(Centre(Thumb(vcl::SB_HORZ)), {3000, Centre(Thumb(vcl::SB_HORZ)).Y});
  EXPECT_EQ(chart->ScrollY(), 24000 - chart->ViewHeight());
  EXPECT_EQ(chart->ScrollX(), 30000 - chart->ViewWidth());
  EXPECT_EQ(Info(vcl::SB_VERT).nPos, chart->ScrollY());

  // The page's bottom-right corner is the client's, beside the bars.
  TPoint end{30000, 24000};
  chart->PageToClient(end);
  EXPECT_EQ(end, (TPoint{chart->ClientWidth(), chart->ClientHeight()}));
  gfx::ImageSurface surface(800, 600, gfx::Color(255, 255, 255), 96);
  chart->PaintTo(surface);
  const gfx::Bitmap picture = surface.ToBitmap();
  lvdiagram_test::SavePicture(picture, "chart-scrolled-to-end");
  // The node fills the client up to its last pixels, beside the bars, unscaled.
  for (const TPoint at : {TPoint{end.X - 3, end.Y - 3}, TPoint{end.X - 97, end.Y - 97}})
    EXPECT_EQ(picture.GetPixel(at.X, at.Y), gfx::Color(255, 0, 0)) << at.X << "," << at.Y;
  EXPECT_NE(picture.GetPixel(end.X - 103, end.Y - 50), gfx::Color(255, 0, 0));
  EXPECT_NE(picture.GetPixel(end.X + 3, end.Y - 50), gfx::Color(255, 0, 0)) << "the bar lies beside the node";
}

TEST_F(ChartScrollBars, RequestsWheelAndKeysMoveTheViewWithinThePage) {
  chart->SetPageY(24000);
  const int page = chart->ViewHeight(), last = 24000 - page;
  struct Case {
    const char* what;
    WPARAM code;
    int from, to;
  };
  const Case cases[] = {
      {"line down", vcl::SB_LINEDOWN, 0, page / 10},
      {"line up at the top", vcl::SB_LINEUP, 0, 0},
      {"page down", vcl::SB_PAGEDOWN, 100, 100 + page},
      {"page down at the end", vcl::SB_PAGEDOWN, last - 5, last},
      {"bottom", vcl::SB_BOTTOM, 0, last},
      {"top", vcl::SB_TOP, 5000, 0},
      {"end of scrolling", vcl::SB_ENDSCROLL, 700, 700},
  };
  for (const Case& c : cases) {
    chart->SetScrollY(c.from);
    chart->Perform(vcl::WM_VSCROLL, c.code);
    EXPECT_EQ(chart->ScrollY(), c.to) << c.what;
    EXPECT_EQ(Info(vcl::SB_VERT).nPos, c.to) << c.what;
  }
  // A click on the track below the thumb pages down.
  chart->SetScrollY(0);
  const TRect thumb = Thumb(vcl::SB_VERT);
  Press({Centre(thumb).X, thumb.Bottom + 40});
  Release({Centre(thumb).X, thumb.Bottom + 40});
  EXPECT_EQ(chart->ScrollY(), page);

  // The wheel and the keys move the offsets; the bar follows.
  chart->SetFocus();
  vcltest::PressKey(vcl::VK_HOME);
  EXPECT_EQ(Info(vcl::SB_VERT).nPos, 0);
  vcltest::PressKey(vcl::VK_NEXT);
  EXPECT_EQ(Info(vcl::SB_VERT).nPos, page);
  vcl::input::MouseWheel(*chart, 0, -120, {100, 100});
  EXPECT_EQ(Info(vcl::SB_VERT).nPos, page + chart->Grid().MajorHeight());
}

}  // namespace
