// The chart answers input that comes through Qt's own events (test events on the shown
// window) as it answers the direct calls the other tests make: the same events in the same
// order, the same selection, moves and zoom.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/tests/ChartTest.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

// What one way of giving input does: a click, a Shift-click, a drag and a Ctrl+wheel turn.
struct TInput {
  std::function<void(TPoint, vcl::TShiftState)> click;
  std::function<void(TPoint, TPoint)> drag;
  std::function<void(TPoint, int, vcl::TShiftState)> wheel;
};

class ChartPhysicalInput : public lvdiagram_test::ChartOnForm {
 protected:
  struct TOutcome {
    std::vector<std::string> log;
    std::vector<TRect> bounds;
    int zoom = 0;
    bool operator==(const TOutcome&) const = default;
  };

  TOutcome Run(const TInput& input) {
    chart->Clear();
    chart->SetZoom(100);
    chart->SetSelectionOptions(soMultiSelect);
    TFlowNode* a = Node({1500, 1500, 3000, 3000});
    TFlowNode* b = Node({4500, 1500, 6000, 3000});
    TOutcome outcome;
    const auto name = [&](TFlowItem* item) { return std::string(item == a ? "a" : item == b ? "b" : "?"); };
    chart->OnItemSelected = [&](TFlowChart*, TFlowItem* item, bool on) {
      outcome.log.push_back((on ? "select " : "deselect ") + name(item));
    };
    chart->OnItemResizeStart = [&](TFlowChart*, TFlowItem* item, THandleFlag) {
      outcome.log.push_back("start " + name(item));
    };
    chart->OnItemResizeEnd = [&](TFlowChart*, TFlowItem* item, THandleFlag) {
      outcome.log.push_back("end " + name(item));
    };
    chart->OnZoomChanged = [&](TFlowChart*) { outcome.log.push_back("zoom"); };

    input.click({150, 150}, 0);
    input.click({350, 150}, vcl::ssShift);
    input.drag({150, 150}, {250, 200});
    input.wheel({400, 300}, -120, vcl::ssCtrl);
    outcome.bounds = {a->GetBoundsRect(), b->GetBoundsRect()};
    outcome.zoom = chart->GetZoom();
    chart->OnItemSelected = nullptr;
    chart->OnItemResizeStart = nullptr;
    chart->OnItemResizeEnd = nullptr;
    chart->OnZoomChanged = nullptr;
    return outcome;
  }
};

TEST_F(ChartPhysicalInput, QtEventsGiveTheEventsAndResultsOfTheDirectCalls) {
  const TInput direct{
      [&](TPoint at, vcl::TShiftState shift) {
        Press(at, shift);
        Release(at, shift);
      },
      [&](TPoint from, TPoint to) {
        Press(from);
        for (int i = 1; i <= 4; ++i) Move({from.X + (to.X - from.X) * i / 4, from.Y + (to.Y - from.Y) * i / 4});
        Release(to);
      },
      [&](TPoint at, int delta, vcl::TShiftState shift) { vcl::input::MouseWheel(*chart, shift, delta, at); }};
  const TInput physical{
      [&](TPoint at, vcl::TShiftState shift) { vcltest::PhysicalClick(*chart, at, shift); },
      [&](TPoint from, TPoint to) { vcltest::PhysicalDrag(*chart, from, to, 4); },
      [&](TPoint at, int delta, vcl::TShiftState shift) { vcltest::PhysicalWheel(*chart, at, delta, shift); }};

  const TOutcome expected = Run(direct);
  // The drag moved both selected nodes by 100 and 50 pixels; the wheel zoomed out a step.
  ASSERT_EQ(expected.bounds, (std::vector<TRect>{{3000, 2250, 4500, 3750}, {6000, 2250, 7500, 3750}}));
  EXPECT_EQ(expected.zoom, 90);
  ASSERT_EQ(expected.log.front(), "select a");
  const TOutcome got = Run(physical);
  EXPECT_EQ(got.log, expected.log);
  EXPECT_EQ(got.bounds, expected.bounds);
  EXPECT_EQ(got.zoom, expected.zoom);
}

TEST_F(ChartPhysicalInput, AShapeDraggedByItsCentreStopsAtThePageOriginLikeItsBody) {
  TFlowNode* a = Node({300, 1500, 1800, 3000});
  ASSERT_EQ(a->HandleTest({1050, 2250}), hfDeadCenter);
  // 30 pixels left would put the left edge at -150 twips: that axis stops, the other moves.
  vcltest::PhysicalDrag(*chart, {70, 150}, {40, 170}, 1);
  EXPECT_EQ(a->GetBoundsRect(), (TRect{300, 1800, 1800, 3300}));
  // Selected, the centre still moves the body, and up to the origin itself.
  vcltest::PhysicalDrag(*chart, {70, 170}, {50, 50}, 1);
  EXPECT_EQ(a->GetBoundsRect(), (TRect{0, 0, 1500, 1500}));
}

TEST_F(ChartPhysicalInput, TheRightButtonsBandShowsTheContextMenuOnceAndOnlyWhenItNeverGrew) {
  TFlowNode* a = Node({1500, 1500, 3000, 3000});
  chart->SetSelectionOptions(soMultiSelect);
  int menus = 0;
  chart->OnContextPopup = [&](vcl::TObject*, TPoint, bool& handled) {
    ++menus;
    handled = true;
  };
  // Around the shape: it is selected and no menu follows.
  vcltest::PhysicalDrag(*chart, {50, 50}, {300, 300}, 4, vcl::TMouseButton::mbRight);
  EXPECT_EQ(Selected(), (std::vector<TFlowItem*>{a}));
  EXPECT_EQ(menus, 0);
  // Any band that grew, even around nothing, shows none either.
  vcltest::PhysicalDrag(*chart, {400, 400}, {500, 500}, 4, vcl::TMouseButton::mbRight);
  EXPECT_EQ(menus, 0);
  // A right click on the empty page (a band that never grew): one menu.
  vcltest::PhysicalDrag(*chart, {600, 400}, {600, 400}, 1, vcl::TMouseButton::mbRight);
  EXPECT_EQ(menus, 1);
  // The menu key in the middle of such a band, then its release: still one menu.
  Press({400, 400}, 0, vcl::TMouseButton::mbRight);
  EXPECT_TRUE(vcl::ContextPopup(*chart, {400, 400}));
  Release({400, 400}, 0, vcl::TMouseButton::mbRight);
  EXPECT_EQ(menus, 2);
  chart->OnContextPopup = nullptr;
}

}  // namespace
