#pragma once
// A chart for tests of the diagram: 15 twips to the pixel, no grid snapping, and nodes and
// connectors added to it in one line each.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "platform/gfx/QtSurface.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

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
  // The selection in its order.
  std::vector<TFlowItem*> Selected() const {
    std::vector<TFlowItem*> items;
    for (int i = 0; i < chart->Selection().GetCount(); ++i) items.push_back(chart->Selection().GetItem(i));
    return items;
  }

  std::unique_ptr<TFlowChart> chart;
};

// The chart's client area drawn as the window shows it.
inline gfx::Bitmap RenderChart(TFlowChart& chart, int dpi = 96) {
  gfx::ImageSurface surface(chart.ClientWidth() * dpi / 96, chart.ClientHeight() * dpi / 96, gfx::Color(255, 255, 255),
                            dpi);
  chart.RenderView(surface);
  return surface.ToBitmap();
}

// The pixels in which the picture drawn with the culling shortcuts differs from the one
// drawn without them; -1 when the sizes differ.
inline int CulledPixelsDiffering(TFlowChart& chart) {
  const gfx::Bitmap culled = RenderChart(chart);
  DiagramShortcuts() = false;
  const gfx::Bitmap plain = RenderChart(chart);
  DiagramShortcuts() = true;
  if (culled.Width() != plain.Width() || culled.Height() != plain.Height()) return -1;
  int differing = 0;
  for (int y = 0; y < plain.Height(); ++y)
    for (int x = 0; x < plain.Width(); ++x)
      differing += culled.GetPixel(x, y).GetValue() != plain.GetPixel(x, y).GetValue();
  return differing;
}

// The picture saved in the test HOME under `name` (with ".png"), and kept for looking at.
inline std::string SavePicture(const gfx::Bitmap& bitmap, const std::string& name) {
  const std::string path = lvtest::FreshPath(name + ".png");
  EXPECT_TRUE(bitmap.Save(path, gfx::ImageFormat::Png));
  Keep(path);
  return path;
}

// The chart of 800 × 600 pixels on a shown form, for input: pointer actions in client
// pixels with the keys held, and the view rendered as the screen shows it.
class ChartOnForm : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    form = new vcl::TForm(vcl::Application);
    form->SetBounds(0, 0, 820, 640);
    form->Show();
    chart->SetParent(form);
    chart->SetBounds(0, 0, 800, 600);
  }
  void TearDown() override {
    chart->SetParent(nullptr);
    ChartTest::TearDown();
  }
  void Press(TPoint at, vcl::TShiftState shift = 0, vcl::TMouseButton button = vcl::TMouseButton::mbLeft) {
    vcl::input::MouseDown(*chart, button, shift | ButtonState(button), at);
  }
  void Move(TPoint at, vcl::TShiftState shift = vcl::ssLeft) { vcl::input::MouseMove(*chart, shift, at); }
  void Release(TPoint at, vcl::TShiftState shift = 0, vcl::TMouseButton button = vcl::TMouseButton::mbLeft) {
    vcl::input::MouseUp(*chart, button, shift, at);
  }
  static vcl::TShiftState ButtonState(vcl::TMouseButton button) {
    return button == vcl::TMouseButton::mbLeft     ? vcl::ssLeft
           : button == vcl::TMouseButton::mbMiddle ? vcl::ssMiddle
                                                   : vcl::ssRight;
  }
  gfx::Bitmap Render() {
    gfx::ImageSurface surface(chart->ClientWidth(), chart->ClientHeight(), gfx::Color(255, 255, 255), 96);
    chart->RenderView(surface);
    return surface.ToBitmap();
  }

  vcl::TForm* form = nullptr;
};

}  // namespace lvdiagram_test
