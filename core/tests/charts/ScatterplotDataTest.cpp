// The scatterplot's data fetch: series points per record, fixed ranges as the least
// extent, value and reference lines resolved, a second drawing starting afresh, and the
// legend and region choices that follow from the data.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/charts/ScatterplotProxy.h"
#include "core/tests/charts/ChartXmlTesting.h"
#include "groundwork/StringUtil.h"
#include "groundwork/TextExtent.h"

namespace scatterplot_data_test {

using SP = CScatterplotProxy;

// Series by x field, reference pairs by value field; counts the calls.
class FakeSource : public IXYDataSrc {
 public:
  std::map<std::string, std::vector<CXYData>> series;
  std::map<std::string, CRefLineList> refs;
  int refCalls = 0;

  void GetAxisDateData(const char*, const char*, const char*, bool& x, bool& y) override { x = y = false; }
  void GetSeriesData(const char*, const char* xField, const char*, const char*, std::vector<CXYData>& out) override {
    auto it = series.find(xField);
    if (it != series.end()) out = it->second;
  }
  void GetRefLineData(const char* table, const char*, const char* valueField, CRefLineList& out) override {
    ++refCalls;
    EXPECT_STREQ(table, "");
    auto it = refs.find(valueField);
    if (it != refs.end()) out = it->second;
  }
};

SP::CRefLineData Line(const char* value, const char* label, int type) {
  SP::CRefLineData line;
  line.value = value;
  line.label = label;
  line.type = type;
  return line;
}

TEST(ScatterplotData, NothingToFetch) {
  SP proxy;
  proxy.GetDataFromSource();
  double x0 = 1, x1 = 1, y0 = 1, y1 = 1;
  proxy.GetAxisRange(x0, x1, y0, y1);
  EXPECT_TRUE(x0 == 0 && x1 == 0 && y0 == 0 && y1 == 0);
  EXPECT_TRUE(proxy.GetXTickValues().empty() && proxy.GetYTickValues().empty());
}

TEST(ScatterplotData, RangesSeriesAndLines) {
  FakeSource source;
  source.series["a"] = {{2, 1, "p"}, {5, 3, "q"}};
  source.refs["F"] = {{"Target", "12"}, {"bad", "x"}};
  SP proxy;
  proxy.SetDataSrc(&source);
  proxy.AddSeries({"empty", "y", "none", "", "", ""});
  proxy.AddSeries({"A", "y", "a", "", "", ""});
  proxy.SetXScaleRange(0, 10);
  proxy.AddRefLine(SP::rldY, Line("F", "L", 1));
  SP::CCalcLineData calc;
  calc.points = {{"", "500"}, {"z", "2"}};
  proxy.AddCalcLine(calc);
  proxy.GetDataFromSource();

  ASSERT_EQ(proxy.GetSeriesPoints().size(), 2u);
  EXPECT_TRUE(proxy.GetSeriesPoints()[0].empty());
  EXPECT_EQ(proxy.GetSeriesPoints()[1].size(), 2u);
  double x0, x1, y0, y1;
  proxy.GetAxisRange(x0, x1, y0, y1);
  EXPECT_LE(x0, 0);
  EXPECT_GE(x1, 10);
  // The reference value widens Y; the pair with an empty x never reaches the bounds.
  EXPECT_GE(y1, 12);
  EXPECT_LT(y1, 500);
  SP::CRefLineData resolved;
  proxy.GetRefLine(SP::rldY, 0, resolved);
  ASSERT_EQ(resolved.resolvedValues.size(), 1u);
  EXPECT_EQ(resolved.resolvedValues[0], (std::pair<double, std::string>(12, "Target")));
  EXPECT_FALSE(proxy.GetXTickValues().empty());

  // A second drawing lists each value once.
  const std::vector<double> ticks = proxy.GetYTickValues();
  proxy.GetDataFromSource();
  proxy.GetRefLine(SP::rldY, 0, resolved);
  EXPECT_EQ(resolved.resolvedValues.size(), 1u);
  EXPECT_EQ(proxy.GetYTickValues(), ticks);
  EXPECT_EQ(proxy.GetSeriesPoints().size(), 2u);
}

TEST(ScatterplotData, ValueLinesAndLinesWithoutSource) {
  SP proxy;
  proxy.AddRefLine(SP::rldX, Line("7", "seven", 0));
  // A line over a field with no source to ask resolves to nothing.
  proxy.AddRefLine(SP::rldX, Line("F", "L", 1));
  proxy.GetDataFromSource();
  SP::CRefLineData line;
  proxy.GetRefLine(SP::rldX, 0, line);
  EXPECT_EQ(line.resolvedValues, (std::vector<std::pair<double, std::string>>{{7, "seven"}}));
  proxy.GetRefLine(SP::rldX, 1, line);
  EXPECT_TRUE(line.resolvedValues.empty());
  double x0, x1, y0, y1;
  proxy.GetAxisRange(x0, x1, y0, y1);
  EXPECT_TRUE(x0 <= 7 && x1 >= 7);
  EXPECT_TRUE(proxy.GetYTickValues().empty());

  // Drawn with data, the resolved label reaches the chart's secondary scale.
  FakeSource source;
  source.refs["F"] = {{"R&D", "3"}};
  proxy.SetDataSrc(&source);
  proxy.CreateGraph(/*designMode=*/false, nullptr);
  proxy.GetRefLine(SP::rldX, 1, line);
  EXPECT_EQ(line.resolvedValues.size(), 1u);
  EXPECT_EQ(source.refCalls, 1);
}

TEST(ScatterplotData, LegendFollowsSeriesCountAndForce) {
  auto dataWidth = [](int series, bool force, bool below) {
    SP proxy;
    for (int i = 0; i < series; ++i) proxy.AddSeries({"s" + std::to_string(i), "y", "x", "", "", ""});
    proxy.SetForceLegend(force);
    proxy.SetShowLegendBelowGraph(below);
    proxy.CreateGraph(/*designMode=*/false, nullptr);
    Corvanta::Rect<int> data;
    proxy.GetLayoutManager()->GetDataRect(data);
    return std::pair<int, int>(data.right - data.left, data.bottom - data.top);
  };
  const auto single = dataWidth(1, false, false);
  EXPECT_LT(dataWidth(2, false, false).first, single.first);
  EXPECT_LT(dataWidth(1, true, false).first, single.first);
  // Below the graph the legend takes height instead of width.
  const auto wide = dataWidth(2, false, true);
  EXPECT_LT(wide.second, dataWidth(1, false, true).second);
}

}  // namespace scatterplot_data_test

namespace scatterplot_data_test {

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

TEST(ScatterplotDrawing, ScalesReferenceLabelsAndLegend) {
  FakeSource source;
  source.series["a"] = {{1, 10, ""}, {4, 20, ""}};
  source.series["b"] = {{2, 15, ""}};
  // Many labels at nearly one value: they are pushed apart, within the data area.
  for (int i = 0; i < 40; ++i) source.refs["F"].emplace_back("R&D <" + std::to_string(i) + ">", "15");
  SP proxy;
  proxy.SetDataSrc(&source);
  proxy.SetLegendTitleText("Legend & \"title\"");
  proxy.AddSeries({"A & B", "y", "a", "", "", ""});
  proxy.AddSeries({"b", "y", "b", "", "Circle", "#123456"});
  proxy.AddRefLine(SP::rldY, Line("F", "L", 1));
  proxy.AddRefLine(SP::rldX, Line("3", "x <3>", 0));
  proxy.SetConnectPoints(true);
  const std::string xml = proxy.CreateGraph(/*designMode=*/false, nullptr);
  EXPECT_TRUE(charttest::PassesXmllint(xml, "scatter-drawing"));

  // One tick line per tick value of each primary scale (the data region adds none yet).
  const int ticks = static_cast<int>(proxy.GetXTickValues().size() + proxy.GetYTickValues().size());
  EXPECT_GE(Count(xml, "<v:line from="), ticks);
  EXPECT_EQ(Count(xml, "string=\"R&amp;D &lt;"), 40);
  EXPECT_EQ(Count(xml, "string=\"x &lt;3&gt;\""), 1);
  EXPECT_NE(xml.find("string=\"Legend &amp; &quot;title&quot;\""), std::string::npos);
  EXPECT_NE(xml.find("string=\"A &amp; B\""), std::string::npos);
  EXPECT_NE(xml.find("type=\"#Circle\""), std::string::npos) << xml.substr(xml.size() - 1500);

  // The nudged labels lie inside the chart, between its top and the data area's bottom.
  Corvanta::Rect<int> data;
  proxy.GetLayoutManager()->GetDataRect(data);
  std::vector<int> ys;
  for (auto at = xml.find("string=\"R&amp;D &lt;"); at != std::string::npos;
       at = xml.find("string=\"R&amp;D &lt;", at + 1)) {
    const auto from = xml.rfind("<v:line from=\"", at);
    const auto comma = xml.find(',', from);
    ys.push_back(std::stoi(xml.substr(comma + 1)));
  }
  ASSERT_EQ(ys.size(), 40u);
  std::sort(ys.begin(), ys.end());
  EXPECT_GE(ys.front(), 0);
  EXPECT_LE(ys.back(), data.bottom);
  EXPECT_GT(ys.back() - ys.front(), 100);

  // Design mode draws none of it.
  const std::string design = proxy.CreateGraph(/*designMode=*/true, nullptr);
  EXPECT_EQ(design.find("R&amp;D &lt;"), std::string::npos);
  EXPECT_TRUE(charttest::PassesXmllint(design, "scatter-design"));
}

}  // namespace scatterplot_data_test

namespace scatterplot_data_test {

// Draws the data region over axes 0 to 100 on both sides, so that values are percentages.
class RegionProxy : public CScatterplotProxy {
 public:
  explicit RegionProxy(FakeSource& source) { SetDataSrc(&source); }
  std::string Region() {
    CreateGraph(/*designMode=*/false, nullptr);
    GetDataFromSource();
    m_dXMin = m_dYMin = 0;
    m_dXMax = m_dYMax = 100;
    return CreateDataRegionData();
  }
  void Point(double x, double y, int& X, int& Y) { m_pLayout->GetDataPoint(x, y, X, Y); }
  int DataFontSize() { return m_pLayout->GetFontSize(u"DATA"); }
  // A text of the data region as the drawing writes it.
  std::string DataText(const char* text, const Corvanta::Rect<int>& baseline, CVMLHelper::ETextAlign align) {
    const std::string escaped = CVMLHelper::EscapeAttribute(text);
    return CVMLHelper::CreateText(escaped.c_str(), m_pLayout->GetFontSize(u"DATA"), "tahoma", "black", baseline, align,
                                  nullptr);
  }
};

std::string Points(const std::vector<std::pair<int, int>>& points) {
  std::string out = "points=\"";
  for (std::size_t i = 0; i < points.size(); ++i)
    out += (i ? "," : "") + std::to_string(points[i].first) + ',' + std::to_string(points[i].second);
  return out + "\"";
}

TEST(ScatterplotRegion, ConnectLinesAndDefaultMarkers) {
  FakeSource source;
  source.series["a"] = {{30, 10, ""}, {10, 50, ""}, {10, 20, ""}, {30, 10, ""}};
  RegionProxy proxy(source);
  proxy.SetConnectPoints(true);
  proxy.SetShowDataLabelOnGraph(false);
  proxy.AddSeries({"A", "y", "a", "", "", ""});
  const std::string region = proxy.Region();
  int x1, y1, x2, y2, x3, y3;
  proxy.Point(10, 20, x1, y1);
  proxy.Point(10, 50, x2, y2);
  proxy.Point(30, 10, x3, y3);
  EXPECT_NE(region.find(Points({{x1, y1}, {x2, y2}, {x3, y3}})), std::string::npos) << region;
  EXPECT_EQ(region.find("<v:line"), std::string::npos);
  EXPECT_NE(region.find("type=\"#TriangleUp\" fillcolor=\"#0000FF\""), std::string::npos);
}

TEST(ScatterplotRegion, LabelSidesAndTooltips) {
  struct Case {
    double px;
    const char* label;
    bool right;
  } cases[] = {{60, "abcde", true}, {95, "abcde", false}, {95, "a", true}, {50, "a long label here", true},
               {89, "a<b", false},  {89, "abc", true}};
  for (const Case& c : cases) {
    FakeSource source;
    source.series["a"] = {{c.px, 50, c.label}};
    RegionProxy proxy(source);
    proxy.SetShowDataLabelWithTooltip(true);
    proxy.AddSeries({"A", "y", "a", "L", "", ""});
    const std::string region = proxy.Region();
    int X, Y;
    proxy.Point(c.px, 50, X, Y);
    const std::string text = c.right ? proxy.DataText(c.label, {X + 10, X + 50, Y, Y}, CVMLHelper::taLeft)
                                     : proxy.DataText(c.label, {X - 50, X - 10, Y, Y}, CVMLHelper::taRight);
    EXPECT_NE(region.find(text), std::string::npos) << c.px << ' ' << c.label << region;
    const std::string escaped = CVMLHelper::EscapeAttribute(c.label);
    EXPECT_NE(region.find("title=\"" + escaped + "\"></v:shape>"), std::string::npos) << region;
    // The label comes before its marker.
    EXPECT_LT(region.find(text), region.find("<v:shape style"));
  }

  FakeSource source;
  source.series["a"] = {{20, 20, ""}};
  RegionProxy proxy(source);
  proxy.SetShowDataLabelOnGraph(false);
  proxy.AddSeries({"A", "y", "a", "", "", ""});
  const std::string region = proxy.Region();
  EXPECT_EQ(region.find("<v:line"), std::string::npos);
  EXPECT_EQ(region.find("title="), std::string::npos);
}

// Data labels never draw over one another: of many points close together only labels
// clear of those already placed show, and a lone point keeps its label.
TEST(ScatterplotRegion, DataLabelsThatWouldOverlapAreLeftOut) {
  FakeSource source;
  constexpr int kPoints = 40;
  for (int i = 0; i < kPoints; ++i) source.series["a"].push_back({i * 2.0, 50, "12.345"});
  RegionProxy proxy(source);
  proxy.AddSeries({"A", "y", "a", "L", "", ""});
  const std::string region = proxy.Region();
  std::vector<int> shown;
  for (int i = 0; i < kPoints; ++i) {
    int X, Y;
    proxy.Point(i * 2.0, 50, X, Y);
    const bool right = i * 2.0 <= 50 || i * 2.0 < 100 - 0.2 * 10 * 6;
    const std::string text = right ? proxy.DataText("12.345", {X + 10, X + 50, Y, Y}, CVMLHelper::taLeft)
                                   : proxy.DataText("12.345", {X - 50, X - 10, Y, Y}, CVMLHelper::taRight);
    if (region.find(text) != std::string::npos) shown.push_back(X);
  }
  ASSERT_GT(shown.size(), 1u);
  EXPECT_LT(shown.size(), size_t(kPoints));
  // Kept labels of six letters stand further apart than the width of three.
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(std::abs(shown[i] - shown[i - 1]), 20) << i;

  FakeSource lone;
  lone.series["a"] = {{40, 50, "12.345"}};
  RegionProxy one(lone);
  one.AddSeries({"A", "y", "a", "L", "", ""});
  EXPECT_NE(one.Region().find("string=\"12.345\""), std::string::npos);
}

// What the page covers with each data label it draws: the text measured in its font, from
// the line's start (left aligned) or up to its end (right aligned), centred on the line.
struct DrawnLabel {
  int left, right, top, bottom;
};

std::vector<DrawnLabel> DrawnLabels(const std::string& region, int fontPoints) {
  std::vector<DrawnLabel> drawn;
  for (std::size_t at = region.find("<v:line from=\""); at != std::string::npos;
       at = region.find("<v:line from=\"", at + 1)) {
    const std::size_t end = region.find("</v:line>", at);
    const std::string line = region.substr(at, end - at);
    const std::size_t string = line.find("string=\"");
    if (string == std::string::npos) continue;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::sscanf(line.c_str(), "<v:line from=\"%d,%d\" to=\"%d,%d\"", &x1, &y1, &x2, &y2);
    const std::string text = line.substr(string + 8, line.find('"', string + 8) - string - 8);
    SIZE extent{};
    groundwork::GetTextExtent(groundwork::FromUtf8(text).c_str(), fontPoints, u"tahoma", &extent);
    const bool right = line.find("v-text-align:right") != std::string::npos;
    const int left = right ? x2 - extent.cx : x1;
    drawn.push_back({left, left + static_cast<int>(extent.cx), y1 - static_cast<int>(extent.cy) / 2,
                     y1 + static_cast<int>(extent.cy + 1) / 2});
  }
  return drawn;
}

// A steep rise of many points: the labels that show cover no part of one another, read
// as the page draws them.
TEST(ScatterplotRegion, DataLabelsOfASteepRiseNeverTouch) {
  FakeSource source;
  constexpr int kPoints = 39;
  for (int i = 0; i < kPoints; ++i) {
    const double y = i < 20 ? 10 + i * 0.5 : 20 + (i - 20) * 4.0;
    char label[16];
    std::snprintf(label, sizeof label, "%.1f", y * 1.05);
    source.series["a"].push_back({i * 2.5, y, label});
  }
  RegionProxy proxy(source);
  proxy.AddSeries({"A", "y", "a", "L", "", ""});
  const std::string region = proxy.Region();
  const std::vector<DrawnLabel> labels = DrawnLabels(region, proxy.DataFontSize());
  ASSERT_GT(labels.size(), 5u) << region;
  for (std::size_t i = 0; i < labels.size(); ++i)
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      const DrawnLabel &a = labels[i], &b = labels[j];
      const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
      EXPECT_TRUE(apart) << "label " << i << " (" << a.left << ',' << a.top << '-' << a.right << ',' << a.bottom
                         << ") covers label " << j << " (" << b.left << ',' << b.top << '-' << b.right << ','
                         << b.bottom << ')';
    }
}

TEST(ScatterplotRegion, CalculatedLinesAndReferenceLines) {
  FakeSource source;
  RegionProxy proxy(source);
  SP::CCalcLineData calc;
  calc.label = "fit & go";
  calc.bShowName = true;
  calc.points = {{"10", "20"}, {"", "5"}, {"30", "40"}};
  proxy.AddCalcLine(calc);
  SP::CCalcLineData single;
  single.label = "alone";
  single.bShowName = true;
  single.points = {{"1", "1"}};
  proxy.AddCalcLine(single);
  SP::CRefLineData ref = Line("50", "half", 0);
  ref.color = "green";
  ref.lineStyle = CVMLHelper::lsDash;
  proxy.AddRefLine(SP::rldX, ref);
  const std::string region = proxy.Region();
  int x1, y1, x2, y2;
  proxy.Point(10, 20, x1, y1);
  proxy.Point(30, 40, x2, y2);
  EXPECT_NE(region.find(Points({{x1, y1}, {x2, y2}})), std::string::npos) << region;
  EXPECT_NE(region.find("color=\"#FF0000\""), std::string::npos);
  // The name stands 10 pixels above the later middle point.
  EXPECT_NE(region.find(proxy.DataText("fit & go", {x2 - 10, x2 + 10, y2 - 10, y2 - 10}, CVMLHelper::taCenter)),
            std::string::npos)
      << region;
  EXPECT_EQ(region.find("alone\"></v:textpath>"), std::string::npos);
  EXPECT_NE(region.find("clv:label=\"alone\""), std::string::npos);
  EXPECT_NE(region.find("color=\"green\""), std::string::npos);
}

}  // namespace scatterplot_data_test

namespace scatterplot_data_test {

TEST(ScatterplotData, DateAxesAndLoadedInvertedRange) {
  FakeSource source;
  source.series["a"] = {{36526, 3, ""}, {36560, 4, ""}};
  SP proxy;
  proxy.SetDataSrc(&source);
  proxy.SetPlotDateOnX(true);
  proxy.AddSeries({"A", "y", "a", "", "", ""});
  proxy.AddRefLine(SP::rldX, Line("2000-03-01", "March", 0));
  proxy.GetDataFromSource();
  double x0, x1, y0, y1;
  proxy.GetAxisRange(x0, x1, y0, y1);
  // The date line widens the axis to 1 March 2000 (day 36586); ticks fall on whole days.
  EXPECT_LE(x0, 36526);
  EXPECT_GE(x1, 36586);
  ASSERT_FALSE(proxy.GetXTickValues().empty());
  for (double t : proxy.GetXTickValues()) EXPECT_EQ(t, static_cast<long long>(t));

  // A stored range with min above max is kept; the data widen it as usual.
  SP loaded;
  loaded.LoadOptions(charttest::WrapDialog("<v:group clv:yscale-min=\"50\" clv:yscale-max=\"10\"></v:group>").c_str());
  loaded.SetDataSrc(&source);
  loaded.AddSeries({"A", "y", "a", "", "", ""});
  loaded.GetDataFromSource();
  loaded.GetAxisRange(x0, x1, y0, y1);
  EXPECT_LE(y0, 3);
  EXPECT_GE(y1, 10);
  EXPECT_TRUE(std::isfinite(loaded.GetYPercentile(4)));
}

}  // namespace scatterplot_data_test
