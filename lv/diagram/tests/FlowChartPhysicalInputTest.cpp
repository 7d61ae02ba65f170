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

}  // namespace
