#pragma once
// A chart for tests of the diagram: 15 twips to the pixel, no grid snapping, and nodes and
// connectors added to it in one line each.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace lvdiagram_test {

// The pictures also go to LV_PICTURES_DIR when it is set, for a person to look at.
inline void Keep(const std::string& path) {
  if (const char* folder = std::getenv("LV_PICTURES_DIR")) {
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(path, std::string(folder) + "/" + std::filesystem::path(path).filename().string(),
                               std::filesystem::copy_options::overwrite_existing);
  }
}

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
  // A rectangle node with its outline.
  TFlowNode* Node(TRect bounds) {
    auto* node = new TFlowNode(chart.get(), ntRectangle, bounds);
    node->UpdatePolygon();
    chart->Items().Add(node);
    return node;
  }
  // A straight connector from the right side of one node to the left side of the other.
  TFlowLink* Link(TFlowNode* from, TFlowNode* to) {
    auto* link = new TFlowLink(chart.get(), ltLine, from, hfRight, to, hfLeft, false);
    chart->Items().Add(link);
    return link;
  }

  std::unique_ptr<TFlowChart> chart;
};

}  // namespace lvdiagram_test
