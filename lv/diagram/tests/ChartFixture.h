#pragma once
// A test fixture with one diagram control at 15 twips per pixel and the grid not snapping,
// as most diagram tests want it.

#include <memory>

#include "lv/diagram/FlowChart.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace lvdiagram_test {

class ChartTest : public vcltest::VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    SetTwipsPerPixel(15, 15);
    chart = std::make_unique<TFlowChart>(nullptr);
    chart->Grid().SetSnap(false);
  }
  void TearDown() override {
    chart.reset();
    VclTest::TearDown();
  }
  std::unique_ptr<TFlowChart> chart;
};

}  // namespace lvdiagram_test
