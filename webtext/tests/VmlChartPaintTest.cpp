// A chart as the VML writer writes it, painted by the page's layout: one polyline per
// series through the points the writer wrote, and a marker of its shape type at each point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/charts/VMLHelper.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/layout/LitehtmlLayout.h"

namespace {

// The writer's shape types and a top group with id "g" holding `content`, in a box of
// the size given, laid out and painted on the recording surface.
struct PaintedChart {
  PaintedChart(const std::string& content, int width, int height, const std::string& coordsize)
      : doc(html::ParseDocument("<body style='margin:0'>" + CVMLHelper::CreateShapeTypeList() +
                                "<div style=\"width:" + std::to_string(width) + "px;height:" + std::to_string(height) +
                                "px\"><v:group id=g style=\"width: 100%; height: 100%;\" coordsize=\"" + coordsize +
                                "\">" + content + "</v:group></div></body>")),
        surface(gfx::DeviceInfo::Plain(width + 100, height + 100)),
        layout(*doc, surface, width + 100, height + 100) {
    layout.PaintContent(html::layout::PaintCanvas(surface, gfx::Matrix()), {0, 0, width + 100.0, height + 100.0});
    EXPECT_TRUE(layout.BoundingBox(*doc->FindById(u"g"), box));
  }
  html::Ref<html::Document> doc;
  gfx::RecordingSurface surface;
  html::LitehtmlLayout layout;
  html::LayoutRect box;
};

TEST(VmlChartPaint, OnePolylinePerSeriesWithTheWritersPoints) {
  const std::vector<std::vector<std::pair<int, int>>> series = {{{0, 100}, {50, 40}, {100, 70}, {150, 10}},
                                                                {{0, 20}, {75, 90}, {150, 60}}};
  std::string chart;
  for (size_t s = 0; s < series.size(); ++s) {
    chart += CVMLHelper::CreatePolyline(series[s], 2, CVMLHelper::GetMarkerColor(int(s)).c_str(),
                                        CVMLHelper::GetLineStyle(int(s)), 100);
    for (auto [x, y] : series[s])
      chart += CVMLHelper::CreateShape(x, y, CVMLHelper::GetMarkerType(int(s)).c_str(),
                                       CVMLHelper::GetMarkerColor(int(s)).c_str(), 6, nullptr);
  }
  PaintedChart p(chart, 300, 200, "150,100");
  const html::LayoutRect& box = p.box;
  std::vector<const gfx::RecordedCommand*> lines;
  size_t markers = 0;
  for (const auto& c : p.surface.Commands()) {
    if (c.kind == gfx::CommandKind::Stroke && !c.Shape().device.empty() && !c.Shape().device[0].closed)
      lines.push_back(&c);
    if (c.kind == gfx::CommandKind::Fill) ++markers;
  }
  ASSERT_EQ(lines.size(), series.size());
  for (size_t s = 0; s < series.size(); ++s) {
    SCOPED_TRACE(s);
    const auto& pts = lines[s]->Shape().device[0].points;
    ASSERT_EQ(pts.size(), series[s].size());
    for (size_t i = 0; i < pts.size(); ++i) {
      // The group's 150 x 100 units over its 300 x 200 pixels.
      EXPECT_NEAR(pts[i].x, box.left + series[s][i].first * 2, 0.01);
      EXPECT_NEAR(pts[i].y, box.top + series[s][i].second * 2, 0.01);
    }
  }
  EXPECT_EQ(lines[0]->Shape().stroke.color, gfx::Color(0, 0, 0xFF));  // the first marker colour
  EXPECT_TRUE(lines[0]->Shape().stroke.dashPattern.empty());          // solid
  EXPECT_FALSE(lines[1]->Shape().stroke.dashPattern.empty());         // short dash
  EXPECT_EQ(markers, series[0].size() + series[1].size());
}

// Each of the writer's ten marker types draws its shape: a closed, filled figure of the
// type's path in the marker's box.
TEST(VmlChartPaint, EveryMarkerTypeDrawsItsShape) {
  std::string chart;
  for (int i = 0; i < 10; ++i)
    chart += CVMLHelper::CreateShape(50 + 100 * i, 50, CVMLHelper::GetMarkerType(i).c_str(), "#FF0000", 40, nullptr);
  PaintedChart p(chart, 1000, 100, "1000,100");
  const html::LayoutRect& box = p.box;
  std::vector<const gfx::RecordedCommand*> fills;
  for (const auto& c : p.surface.Commands())
    if (c.kind == gfx::CommandKind::Fill) fills.push_back(&c);
  ASSERT_EQ(fills.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(CVMLHelper::GetMarkerType(i));
    const auto& pts = fills[size_t(i)]->Shape().device[0].points;
    EXPECT_GE(pts.size(), 3u);
    for (const auto& p : pts) {  // inside the marker's 40 x 40 box around its centre
      EXPECT_GE(p.x, box.left + 30 + 100 * i - 0.01);
      EXPECT_LE(p.x, box.left + 70 + 100 * i + 0.01);
      EXPECT_GE(p.y, box.top + 30 - 0.01);
      EXPECT_LE(p.y, box.top + 70 + 0.01);
    }
  }
}

}  // namespace
