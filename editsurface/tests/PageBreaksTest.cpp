// The page break behaviour and the page painter on laid-out pages: the break lists with
// forced breaks, what is drawn per mode, and page sizes below a pixel.

#include "editsurface/PageBreakBehavior.h"
#include "editsurface/tests/LaidOutPage.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/vcl/Forms.h"

namespace {

using namespace designertest;
using editsurface::PageBreak;
using editsurface::TPagePainterImpl;

// A page 1000 pixels high; each number is the middle of a 20-pixel page-break element.
std::string BrokenPage(const std::vector<int>& breaks, int margin = 0) {
  std::string body = "<body style='margin:" + std::to_string(margin) + "px'>";
  int at = 0;
  for (int middle : breaks) {
    body += "<div style='height:" + std::to_string(middle - 10 - at) + "px'></div>";
    body += "<div clv:control=pagebreak contenteditable=false style='height:20px'></div>";
    at = middle + 10;
  }
  return body + "<div style='height:" + std::to_string(1000 - at) + "px'></div></body>";
}

class PageBreaks : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLibrary();
    vcl::Screen->SetPixelsPerInch(96);
  }
  static TPagePainterImpl* PagePainterOf(LaidOutPage& page) {
    page.AttachBehaviors(nullptr);
    for (IHTMLPainter* painter : html::PaintersOf(*page.Dom().Body()))
      if (auto self = Query<IPagePainter>(painter, IID_IPagePainter)) return static_cast<TPagePainterImpl*>(painter);
    ADD_FAILURE() << "no page painter";
    return nullptr;
  }
  // Page size in pixels at 96 dpi (15 twips a pixel), the default pen.
  static void SetPage(TPagePainterImpl* painter, int width, int height) {
    painter->SetBreakInfo(PAGEBREAKINFO{width * 15, height * 15, 2, 0x808080, 1});
  }
  // The y of every horizontal line across the page drawn in the break pen.
  static std::vector<double> Lines(const std::vector<gfx::RecordedCommand>& all) {
    std::vector<double> ys;
    for (const auto& c : all)
      if (c.kind == gfx::CommandKind::Stroke && c.Shape().stroke.color == gfx::Color(128, 128, 128)) {
        const gfx::RectD box = gfx::FiguresBounds(c.Shape().logical);
        if (box.top == box.bottom && box.Width() >= 390) ys.push_back(box.top);
      }
    return ys;
  }
  std::vector<std::u16string> log;
  StandIns standIns{{{&CLSID_TableBorderPainter, u"BORDERS"}}, log};
};

// Horizontal breaks at every page height or at a forced break, whichever comes first; a
// forced break exactly a page below the previous one counts as a computed one; two
// page-break elements closer than a page both break. Design mode leaves the forced ones
// to the page break behaviour.
TEST_F(PageBreaks, BreakListsWithForcedBreaks) {
  struct Case {
    std::vector<int> elements;
    std::vector<PageBreak> breaks;
  };
  const Case cases[] = {
      {{}, {{300, false}, {600, false}, {900, false}}},
      {{150}, {{150, true}, {450, false}, {750, false}}},
      {{300}, {{300, false}, {600, false}, {900, false}}},
      {{100, 200}, {{100, true}, {200, true}, {500, false}, {800, false}}},
  };
  for (const Case& c : cases) {
    for (const bool design : {false, true}) {
      LaidOutPage page(BrokenPage(c.elements), design, 400, 1000);
      TPagePainterImpl* painter = PagePainterOf(page);
      ASSERT_TRUE(painter);
      SetPage(painter, 150, 300);
      painter->SetShowBreaks(VARIANT_TRUE);
      const auto lines = Lines(page.Paint());
      EXPECT_EQ(painter->HorizontalBreaks(), c.breaks) << c.elements.size();
      EXPECT_EQ(painter->VerticalBreaks(), (std::vector<PageBreak>{{150, false}, {300, false}}));
      std::vector<double> expected;
      for (const PageBreak& b : c.breaks)
        if (!(design && b.forced)) expected.push_back(b.offset);
      EXPECT_EQ(lines, expected) << "design " << design;
    }
  }
}

// With a margin around the body the lines are counted from the body's top, the forced
// one at its element's middle as laid out (20 + 150).
TEST_F(PageBreaks, ForcedBreakWithTheBodysMargin) {
  LaidOutPage page(BrokenPage({150}, 20), /*design=*/false, 440, 1040);
  TPagePainterImpl* painter = PagePainterOf(page);
  ASSERT_TRUE(painter);
  SetPage(painter, 150, 300);
  painter->SetShowBreaks(VARIANT_TRUE);
  EXPECT_EQ(Lines(page.Paint()), (std::vector<double>{170, 470, 770}));
  EXPECT_EQ(painter->HorizontalBreaks(), (std::vector<PageBreak>{{150, true}, {450, false}, {750, false}}));
}

// The page size is kept in pixels: 8.5 inches at 96 dpi are 816. Lines show only while
// the switch is exactly VARIANT_TRUE.
TEST_F(PageBreaks, BreakInfoInPixelsAndTheSwitch) {
  LaidOutPage page(BrokenPage({}), /*design=*/false, 400, 1000);
  TPagePainterImpl* painter = PagePainterOf(page);
  ASSERT_TRUE(painter);
  PAGEBREAKINFO info{};
  EXPECT_EQ(painter->GetBreakInfo(&info), S_OK);
  EXPECT_EQ(info.dwWidth, 100);
  EXPECT_EQ(info.dwLineStyle, 2);
  EXPECT_EQ(info.dwLineColor, 0x808080);
  EXPECT_EQ(painter->SetBreakInfo(PAGEBREAKINFO{12240, 15840, 0, 0x0000FF, 2}), S_OK);
  painter->GetBreakInfo(&info);
  EXPECT_EQ(info.dwWidth, 816);
  EXPECT_EQ(info.dwHeight, 1056);
  EXPECT_EQ(info.dwLineColor, 0x0000FF);
  painter->SetShowBreaks(1);
  VARIANT_BOOL show = 0;
  painter->GetShowBreaks(&show);
  EXPECT_EQ(show, 1);
  SetPage(painter, 150, 300);
  EXPECT_TRUE(Lines(page.Paint()).empty());
  HTML_PAINTER_INFO painterInfo{};
  EXPECT_EQ(painter->GetPainterInfo(&painterInfo), S_OK);
  EXPECT_EQ(painterInfo.lFlags, 0x2);
  BOOL hit = FALSE;
  LONG part = 0;
  EXPECT_EQ(painter->HitTestPoint(POINT{1, 1}, &hit, &part), E_NOTIMPL);
  EXPECT_EQ(painter->HitTestPoint(POINT{1, 1}, nullptr, &part), E_POINTER);
}

// A page width or height below a pixel's worth of twips (0, negative, 14) draws no lines
// in that direction; GetBreakInfo still reports it, and the other direction keeps its lines.
TEST_F(PageBreaks, PageSizesBelowAPixelDrawNoLines) {
  struct Case {
    int widthTwips, heightTwips;
    size_t vertical, horizontal;
  };
  for (const Case& c : {Case{0, 4500, 0, 3}, Case{2250, -15, 2, 0}, Case{14, 14, 0, 0}}) {
    LaidOutPage page(BrokenPage({150}), /*design=*/false, 400, 1000);
    TPagePainterImpl* painter = PagePainterOf(page);
    ASSERT_TRUE(painter);
    painter->SetBreakInfo(PAGEBREAKINFO{c.widthTwips, c.heightTwips, 2, 0x808080, 1});
    painter->SetShowBreaks(VARIANT_TRUE);
    page.Paint();
    EXPECT_EQ(painter->VerticalBreaks().size(), c.vertical) << c.widthTwips;
    EXPECT_EQ(painter->HorizontalBreaks().size(), c.horizontal) << c.heightTwips;
    PAGEBREAKINFO info{};
    painter->GetBreakInfo(&info);
    EXPECT_EQ(info.dwWidth, c.widthTwips / 15);
    EXPECT_EQ(info.dwHeight, c.heightTwips / 15);
  }
}

// In design mode the page-break element is a white box with a dotted grey rule either side
// of its centred caption; outside design mode nothing, and hit tests are never answered.
TEST_F(PageBreaks, PageBreakElementInDesignMode) {
  for (const bool design : {true, false}) {
    designertest::Page markup("<body><div id=p clv:control=pagebreak>x</div></body>", design);
    auto factory = Create<IBehaviorFactory>(CLSID_BehaviorFactory, IID_IBehaviorFactory);
    factory->SetElement(markup.ById(u"p").get());
    std::vector<IHTMLPainter*> painters = html::PaintersOf(markup.Node(u"p"));
    ASSERT_EQ(painters.size(), 1u);
    gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(400, 100));
    gfx::DeviceContext dc(surface);
    const RECT bounds{10, 20, 310, 40};
    painters[0]->Draw(bounds, bounds, 0, &dc, nullptr);
    const auto& all = surface.Commands();
    BOOL hit = FALSE;
    LONG part = 0;
    EXPECT_EQ(painters[0]->HitTestPoint(POINT{5, 5}, &hit, &part), E_NOTIMPL);
    EXPECT_TRUE(hit);
    if (!design) {
      EXPECT_TRUE(all.empty());
      continue;
    }
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].Shape().stroke.color, gfx::Color(255, 255, 255));
    for (int i : {1, 2}) {
      EXPECT_EQ(all[i].Shape().stroke.color, gfx::Color(128, 128, 128));
      EXPECT_FALSE(all[i].Shape().stroke.dashPattern.empty());
      const gfx::RectD line = gfx::FiguresBounds(all[i].Shape().logical);
      EXPECT_EQ(line.top, 30);
    }
    EXPECT_EQ(gfx::FiguresBounds(all[1].Shape().logical).left, 10);
    EXPECT_EQ(gfx::FiguresBounds(all[2].Shape().logical).right, 310);
    EXPECT_EQ(all[3].Text().run.text, u"Page Break");
    // The caption is centred; the rules stop 5 pixels short of it on both sides.
    double width = 0;
    for (double advance : all[3].Text().advances) width += advance;
    EXPECT_NEAR(all[3].Text().deviceOrigin.x + width / 2, 160, 1);
    EXPECT_NEAR(gfx::FiguresBounds(all[1].Shape().logical).right, 10 + (300 - width - 10) / 2, 1);
  }
}

}  // namespace
