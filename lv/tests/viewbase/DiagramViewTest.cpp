// The diagram view base: the view state in the document's property map, zoom, units,
// rulers, scroll bars and page breaks from the page setup.

#include <gtest/gtest.h>

#include <string>

#include "core/document/Document.h"
#include "core/document/PageSetup.h"
#include "core/document/PropertyMap.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowRuler.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/viewbase/DiagramViewFixture.h"
#include "lv/viewbase/DiagramVw.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ScrollBars.h"

using namespace vcl;
using namespace vcltest;

namespace {

// A Letter page with margins of an inch: 6.5 by 9 inches of content.
constexpr int kContentWidth = 9360, kContentHeight = 12960;

// One page setup and the break size it must give. The workspace matters to the fit scaling, which
// divides it by the page counts; the adjust scaling works from the page content and the
// percentage.
struct PageBreakCase {
  const char* what;
  CPageSetup::CScaling scaling;
  int adjust, wide, tall;
  TRect workspace;
  TPoint expected;
};

// Leaves the scaling to the caller. The paper is 12240 by 15840, so two margins of 1440 leave the
// 9360 by 12960 of the constants above.
void MakeLetter(CPageSetup& setup) {
  setup.SetPaperSize(DMPAPER_LETTER);
  setup.SetOrientation(CPageSetup::orPortrait);
  setup.SetLeftMargin(1440), setup.SetRightMargin(1440), setup.SetTopMargin(1440), setup.SetBottomMargin(1440);
}

}  // namespace

// Adjusting divides the content by the percentage: at 50 % a printed page holds 9360 * 100 / 50 =
// 18720 of the diagram's width. Fitting splits the workspace instead: 20000 over 2 pages wide is
// 10000, and 30000 over 1 page tall stays 30000. A percentage or count of 0 must not reach a
// division, so it is taken as 100 or 1.
TEST(DiagramPageBreaks, FollowTheScalingOfThePageSetup) {
  // clang-format off
  const PageBreakCase cases[] = {
      {"100 %",                 CPageSetup::scAdjust, 100, 1, 1, {}, {kContentWidth, kContentHeight}},
      {"50 % doubles the page", CPageSetup::scAdjust, 50, 1, 1, {}, {2 * kContentWidth, 2 * kContentHeight}},
      {"0 % counts as 100 %",   CPageSetup::scAdjust, 0, 1, 1, {}, {kContentWidth, kContentHeight}},
      {"2 wide and 1 tall",     CPageSetup::scFit, 100, 2, 1, {0, 0, 20000, 30000}, {10000, 30000}},
      {"a count of 0 is 1",     CPageSetup::scFit, 100, 0, 0, {0, 0, 20000, 30000}, {20000, 30000}},
      {"an empty workspace keeps the page", CPageSetup::scFit, 100, 2, 2, {}, {kContentWidth, kContentHeight}},
  };
  // clang-format on
  for (const PageBreakCase& c : cases) {
    // A fresh setup for each row, so that no setting of the row before carries over.
    CPageSetup setup;
    MakeLetter(setup);
    setup.SetScaling(c.scaling);
    setup.SetAdjustSize(c.adjust);
    setup.SetFitWide(c.wide);
    setup.SetFitTall(c.tall);
    const TPoint size = PageBreakSize(setup, c.workspace);
    EXPECT_EQ(size.X, c.expected.X) << c.what;
    EXPECT_EQ(size.Y, c.expected.Y) << c.what;
  }
}

TEST(DiagramPageBreaks, LandscapeTurnsTheContent) {
  CPageSetup setup;
  MakeLetter(setup);
  setup.SetOrientation(CPageSetup::orLandscape);
  const TPoint size = PageContentSize(setup);
  // The paper's sides are exchanged before the margins come off: 12960 by 9360, the portrait
  // content turned round.
  EXPECT_EQ(size.X, 15840 - 2880);
  EXPECT_EQ(size.Y, 12240 - 2880);
}

// Nothing is put into the map here, so the values found after Activate are those the view wrote
// from its controls.
TEST_F(DiagramViewTest, AFreshDocumentGetsTheControlsStateWrittenOnFirstInitialisation) {
  TDiagramView* view = MakeView();
  view->Activate();
  EXPECT_EQ(Value(kViewZoomKey), u"100");
  EXPECT_EQ(Value(kViewScrollXKey), u"0");
  EXPECT_EQ(Value(kViewScrollYKey), u"0");
  EXPECT_EQ(view->fcFlow->PageBreaks().Width(), kContentWidth) << "page breaks from the page setup";
}

// The values go into the map before Activate, which is where the view reads them. What it reads
// has to reach the chart and the rulers alike, or the rulers would measure another part of the
// diagram than the one shown.
TEST_F(DiagramViewTest, StoredStateIsReadBackAndUnparsableValuesFallBack) {
  Map().SetValue(kViewZoomKey, u"150");
  Map().SetValue(kViewScrollXKey, u"720");
  Map().SetValue(kViewScrollYKey, u"1440");
  TDiagramView* view = MakeView();
  view->Activate();
  EXPECT_EQ(view->fcFlow->ZoomLevel(), 150);
  EXPECT_EQ(view->fcFlow->ScrollX(), 720);
  EXPECT_EQ(view->fcFlow->ScrollY(), 1440);
  EXPECT_EQ(view->rulHorz->Zoom(), 150) << "the rulers follow";
  EXPECT_EQ(view->rulHorz->Scroll(), 720);

  CDocument other;
  other.GetPropertyMap()->SetValue(kViewZoomKey, u"huge");
  // A number followed by other text is refused as a whole: the scroll position becomes 0, not 12.
  other.GetPropertyMap()->SetValue(kViewScrollXKey, u"12px");
  TDiagramView* second = MakeView(&other);
  second->Activate();
  EXPECT_EQ(second->fcFlow->ZoomLevel(), 100);
  EXPECT_EQ(second->fcFlow->ScrollX(), 0);
}

TEST_F(DiagramViewTest, ZoomingAndScrollingWriteTheStateAtOnce) {
  TDiagramView* view = MakeView();
  view->Activate();
  view->SetZoom(200);
  EXPECT_EQ(Value(kViewZoomKey), u"200");
  // The chart is scrolled directly, not through the view, so this also checks that the view hears
  // of the chart's own scrolling, stores it and moves the ruler along.
  view->fcFlow->SetScrollX(2880);
  view->fcFlow->SetScrollY(1440);
  EXPECT_EQ(Value(kViewScrollXKey), u"2880");
  EXPECT_EQ(Value(kViewScrollYKey), u"1440");
  EXPECT_EQ(view->rulVert->Scroll(), 1440);
}

// The range is 10 to 400 with both ends included, which is why 9 and 401 stand beside them. Of the
// values below it, -2 and -3 are taken as fit levels, while 0 and -1 are refused like any other
// value out of range.
TEST_F(DiagramViewTest, SetZoomTakesOnlyItsRangeAndTheFitLevels) {
  TDiagramView* view = MakeView();
  view->Activate();
  const struct {
    int zoom;
    int expected;
  } cases[] = {{9, 100}, {401, 100}, {0, 100}, {-1, 100}, {10, 10}, {400, 400}, {-2, -2}, {-3, -3}};
  for (const auto& c : cases) {
    // Set on the chart itself, so each row starts from 100 and a refused zoom shows as 100 and not
    // as what the row before left.
    view->fcFlow->SetZoom(100);
    view->SetZoom(c.zoom);
    EXPECT_EQ(view->fcFlow->ZoomLevel(), c.expected) << c.zoom;
  }
}

// A centimetre is about 567 units (1440 / 2.54). The spacings use 568 because it divides evenly: 2
// * 284, 4 * 142 and 8 * 71, so that ticks, labels and grid lines fall on each other. In inches
// the major grid step of 180 is an eighth of 1440.
TEST_F(DiagramViewTest, DisplayUnitsSetRulersGridAndCorner) {
  TDiagramView* view = MakeView();
  view->SetDisplayUnits(duCentimetres);
  EXPECT_EQ(view->pnlCorner->Caption(), u"cm");
  EXPECT_EQ(view->rulHorz->TickSpacing(), 284);
  EXPECT_EQ(view->rulVert->LabelSpacing(), 568);
  EXPECT_EQ(view->fcFlow->Grid().MajorWidth(), 142);
  EXPECT_EQ(view->fcFlow->Grid().MinorHeight(), 71);
  EXPECT_EQ(view->fcFlow->Grid().TickWidth(), 568);
  view->SetDisplayUnits(2);
  EXPECT_EQ(view->pnlCorner->Caption(), u"cm") << "an unknown unit changes nothing";
  view->SetDisplayUnits(duInches);
  EXPECT_EQ(view->pnlCorner->Caption(), u"in");
  EXPECT_EQ(view->fcFlow->Grid().MajorHeight(), 180);
}

TEST_F(DiagramViewTest, RulersAndPageBreaksToggle) {
  TDiagramView* view = MakeView();
  view->ToggleRulers();
  EXPECT_FALSE(view->pnlTop->Visible());
  EXPECT_FALSE(view->pnlLeft->Visible());
  view->ToggleRulers();
  EXPECT_TRUE(view->pnlTop->Visible());
  // The state is read first and compared with its opposite, so the test does not depend on whether
  // page breaks start out shown.
  const bool shown = view->fcFlow->PageBreaks().Visible();
  view->TogglePageBreaks();
  EXPECT_NE(view->fcFlow->PageBreaks().Visible(), shown);
}

TEST_F(DiagramViewTest, ScrollBarsFollowThePageAndDisableWhenAllIsVisible) {
  TDiagramView* view = MakeView();
  view->Activate();
  EXPECT_TRUE(view->scbHorz->Enabled()) << "a page of 60 inches scrolls";
  // The last bar position puts the page's right edge at the view's right edge, hence the zoomed
  // page less the part in view.
  EXPECT_EQ(view->scbHorz->Max(), view->fcFlow->ZoomedPageX() - view->fcFlow->ViewWidth());
  // A page exactly as wide as the view leaves a scroll range of 0, the edge at which the bar has
  // to be disabled.
  view->fcFlow->SetPageX(view->fcFlow->ViewWidth());
  view->UpdateScrollBars(view->scbHorz, view->scbVert);
  EXPECT_EQ(view->fcFlow->ZoomedPageX(), view->fcFlow->ViewWidth());
  EXPECT_FALSE(view->scbHorz->Enabled());
  view->scbVert->SetPosition(500);
  EXPECT_EQ(view->fcFlow->ScrollY(), 500) << "moving a bar scrolls the diagram";
  // The view's bars are the only ones: the chart inside shows none of its own.
  view->fcFlow->SetPageX(100 * view->fcFlow->ViewWidth());
  // With a page a hundred views wide the chart would have reason to show a bar of its own. Having
  // no scroll bar object and having one with both bars hidden are equally right.
  view->fcFlow->UpdateScrollBars();
  const TControlScrollBars* own = view->fcFlow->ScrollBars();
  EXPECT_TRUE(!own || (!own->Visible(SB_HORZ) && !own->Visible(SB_VERT)));
}

TEST_F(DiagramViewTest, PanToCentresTheViewOnTheDiagramPoint) {
  TDiagramView* view = MakeView();
  view->Activate();
  view->PanTo(1000, 1800);
  // PanTo takes its point in pixels at 96 to the inch, while scroll positions count 1440 to the
  // inch, so a pixel is 15 units: 1000 becomes 15000 and 1800 becomes 27000. Half the view is then
  // taken off to bring the point to the middle.
  const int tpp = 1440 / 96;
  EXPECT_EQ(view->fcFlow->ScrollX(), 1000 * tpp - view->fcFlow->ViewWidth() / 2);
  EXPECT_EQ(view->fcFlow->ScrollY(), 1800 * tpp - view->fcFlow->ViewHeight() / 2);
  // The mode is set by hand so that EndAutoPan has a pan to end.
  view->fcFlow->SetMode(mmAutoPan);
  view->EndAutoPan();
  EXPECT_EQ(view->fcFlow->Mode(), mmSelect);
}

TEST_F(DiagramViewTest, APageSetupChangeMovesThePageBreaks) {
  TDiagramView* view = MakeView();
  view->Activate();
  document.GetPageSetup()->SetAdjustSize(0);
  // The test delivers the notification itself. The view then works out the breaks anew from the
  // setup, and with 0 % it must come to the same 9360 as with 100 %.
  view->OnPageSetupNotify(document.GetPageSetup(), 0, 0);
  EXPECT_EQ(view->fcFlow->PageBreaks().Width(), kContentWidth) << "0 % counts as 100 %";
  GUID type{};
  view->GetViewTypeId(type);
  EXPECT_EQ(type, TDiagramView::kViewTypeId);
}

// A zoom that fits the page changes with the page setup: the rulers show the zoom the
// diagram is drawn at, not the one of the page before. A fixed zoom stays as it was.
TEST_F(DiagramViewTest, TheRulersFollowAFittedZoomAfterAPageSetupChange) {
  TDiagramView* view = MakeView();
  view->Activate();
  view->OnInitialize();
  struct Case {
    const char* name;
    int zoom;
  };
  for (const Case& c : {Case{"page width", -2}, Case{"whole page", -3}, Case{"fixed", 150}}) {
    SCOPED_TRACE(c.name);
    // The round before ended in landscape, so the page is turned back and the view told before the
    // zoom is set.
    document.GetPageSetup()->SetOrientation(CPageSetup::orPortrait);
    view->OnPageSetupNotify(document.GetPageSetup(), 0, 0);
    view->SetZoom(c.zoom);
    // ZoomLevel gives back the -2 or -3 that was set, whereas GetZoom gives the percentage that
    // results from it. The rulers need the latter.
    const int before = view->fcFlow->GetZoom();
    // Later comparisons mean something only if rulers and chart agree before the page is turned.
    ASSERT_EQ(view->rulHorz->Zoom(), before);
    document.GetPageSetup()->SetOrientation(CPageSetup::orLandscape);
    view->OnPageSetupNotify(document.GetPageSetup(), 0, 0);
    EXPECT_EQ(view->rulHorz->Zoom(), view->fcFlow->GetZoom());
    EXPECT_EQ(view->rulVert->Zoom(), view->fcFlow->GetZoom());
    // Without this check the rulers could match the chart simply because neither had moved.
    if (c.zoom < 0) {
      EXPECT_NE(view->fcFlow->GetZoom(), before) << "the fitted zoom follows the wider page";
    }
    if (c.zoom > 0) {
      EXPECT_EQ(view->rulHorz->Zoom(), c.zoom);
    }
  }
}
