// The bar chart: its options and their round trip through chart XML, the data step (axis
// range, category order) and the drawing of bars, reference lines and legend.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/charts/GraphCtrl.h"
#include "core/tests/charts/ChartXmlTesting.h"

namespace bar_chart_test {

using Bars = std::vector<IBarDataSrc::CBarData>;

// Puts the main options where LoadOptions looks for them, as attributes of a v:group; inner
// becomes the content of that group.
std::string Chart(const std::string& topAttributes, const std::string& inner) {
  return charttest::WrapDialog("<v:group " + topAttributes + ">" + inner + "</v:group>");
}

// Exposes the hooks that CreateGraph drives.
class Probe : public CBarChartProxy {
 public:
  using CBarChartProxy::CreateMainOptions;
  using CBarChartProxy::OnGraphCreate;
};

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa". Pass a part long enough not to turn up inside unrelated markup.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(BarChartOptions, FreshProxyAndAccessors) {
  Probe proxy;
  EXPECT_EQ(proxy.CreateMainOptions(),
            "clv:data-source=\"\" clv:x-label=\"\" clv:use-category-variable=\"false\" "
            "clv:sort-order=\"alphanumeric\" clv:bar-colors=\"\" ");
  EXPECT_EQ(proxy.GetSeries(-1), "");
  EXPECT_EQ(proxy.GetSeries(0), "");
  double lo = -7, hi = -7;
  // A range without extent counts as none: the getter returns false and leaves both outputs at -7.
  proxy.SetYScaleRange(3, 3);
  EXPECT_FALSE(proxy.GetYScaleRange(&lo, &hi));
  EXPECT_EQ(lo, -7);
  proxy.SetYScaleRange(0, 100);
  EXPECT_TRUE(proxy.GetYScaleRange(&lo, &hi));
  EXPECT_TRUE(lo == 0 && hi == 100);
  CBarChartProxy::CRefLineData untouched{"u", "u", "u"};
  // There is no line at index 0 yet, and an index out of range must leave the caller's struct as
  // it was.
  proxy.GetRefLine(0, untouched);
  EXPECT_EQ(untouched.m_sValue, "u");
  // Null is accepted and stored as empty text.
  proxy.SetDataSource(nullptr);
  proxy.SetXLabel(nullptr);
  EXPECT_EQ(proxy.GetDataSource() + proxy.GetXLabel(), "");
}

TEST(BarChartOptions, AttributeReadingTable) {
  struct Case {
    const char* attributes;
    bool useCategory;
    CBarChartProxy::EXLabelOrder order;
    std::vector<std::string> colors;
  };
  // Matching is exact. The order is recognised in the spelling "as-appearred", and "as-appeared"
  // or other capitals fall back to alphanumeric; likewise "TRUE" does not count as true. Colours
  // are split at semicolons, trimmed, and dropped when blank, so "red;; #00ff00 ;  " gives two.
  const Case cases[] = {
      {"clv:sort-order=\"as-appearred\" clv:use-category-variable=\"true\"", true, CBarChartProxy::xloAsAppeared, {}},
      {"clv:sort-order=\"as-appeared\" clv:use-category-variable=\"TRUE\"", false, CBarChartProxy::xloAlphanumeric, {}},
      {"clv:sort-order=\"As-Appearred\"", false, CBarChartProxy::xloAlphanumeric, {}},
      {"clv:bar-colors=\"red; blue; \"", false, CBarChartProxy::xloAlphanumeric, {"red", "blue"}},
      {"clv:bar-colors=\"red;; #00ff00 ;  \"", false, CBarChartProxy::xloAlphanumeric, {"red", "#00ff00"}},
      {"clv:bar-colors=\"\"", false, CBarChartProxy::xloAlphanumeric, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    Probe proxy;
    // Loading has to replace the colours, not add to them. The stale entry must vanish even in the
    // rows that have no bar-colors attribute at all.
    proxy.SetBarColors({"stale"});
    proxy.LoadOptions(Chart(c.attributes, "").c_str());
    EXPECT_EQ(proxy.GetUseCateVariable(), c.useCategory);
    EXPECT_EQ(proxy.GetXLabelOrder(), c.order);
    EXPECT_EQ(proxy.GetBarColors(), c.colors);
  }
}

TEST(BarChartOptions, RoundTripKeepsHostileTexts) {
  Probe proxy;
  proxy.SetDataSource("T&\"<1>");
  proxy.SetXLabel("x \" & <y>");
  proxy.SetUseCateVariable(true);
  proxy.SetXLabelOrder(CBarChartProxy::xloAsAppeared);
  proxy.SetBarColors({"red", "a\"b&<c>"});
  proxy.AddSeries("s&1");
  proxy.AddSeries("s\"<2>");
  proxy.AddRefLine({"12.5", "goal & \"max\"", "#ff0000"});
  proxy.SetTitle("t");
  // The options must survive in both forms of the markup, since either one may be loaded again.
  for (bool design : {true, false}) {
    const std::string xml = proxy.CreateGraph(design, nullptr);
    EXPECT_TRUE(charttest::PassesXmllint(xml, "bar_round_trip"));
    // A new proxy for each pass makes sure that every value compared below came out of the markup
    // just written.
    Probe back;
    back.LoadOptions(charttest::WrapForm(xml).c_str());
    EXPECT_EQ(back.GetDataSource(), proxy.GetDataSource());
    EXPECT_EQ(back.GetXLabel(), proxy.GetXLabel());
    EXPECT_TRUE(back.GetUseCateVariable());
    EXPECT_EQ(back.GetXLabelOrder(), CBarChartProxy::xloAsAppeared);
    EXPECT_EQ(back.GetBarColors(), proxy.GetBarColors());
    ASSERT_EQ(back.GetNumberOfSeries(), 2);
    EXPECT_EQ(back.GetSeries(1), "s\"<2>");
    ASSERT_EQ(back.GetNumberOfRefLines(), 1);
    CBarChartProxy::CRefLineData line;
    back.GetRefLine(0, line);
    EXPECT_TRUE(line.m_sValue == "12.5" && line.m_sLabel == "goal & \"max\"" && line.m_sColor == "#ff0000");
    EXPECT_EQ(back.CreateMainOptions(), proxy.CreateMainOptions());
  }
}

TEST(BarChartOptions, BrokenOrGrouplessChartChangesNothing) {
  Probe proxy;
  proxy.SetDataSource("keep");
  {
    lvtest::ScopedMessageBoxAnswer answer(IDNO);
    proxy.LoadOptions("<Graph><v:group");
    EXPECT_TRUE(answer.shown().empty()) << "a damaged stored chart is no failed check";
  }
  // The data source sits on a v:shape here. Without a v:group the options are not read, so "keep"
  // stays.
  proxy.LoadOptions(charttest::WrapDialog("<v:shape clv:data-source=\"x\"/>").c_str());
  EXPECT_EQ(proxy.GetDataSource(), "keep");
  EXPECT_EQ(proxy.GetNumberOfSeries() + proxy.GetNumberOfRefLines(), 0);
}

// Lets the tests write the category name first; CBarData itself takes the values first.
Bars Values(const std::vector<std::pair<std::string, std::vector<double>>>& entries) {
  Bars bars;
  for (const auto& [name, values] : entries) bars.push_back({values, name});
  return bars;
}

TEST(BarChartData, AxisRangeAlwaysHoldsZeroValuesAndLines) {
  struct Case {
    std::vector<double> values;
    const char* refLine;  // null: none
    bool callerRange;
    bool minZero, maxZero;
    double atLeast, atMost;  // the axis covers [atMost, atLeast]
  };
  // The axis takes in zero, the values and numeric reference lines: values 1 and 10 with a line at
  // 50 need a top of at least 50. A caller's range is a minimum, not a clip: 0 to 100 grows to
  // hold 140. A line value that is not a number is ignored, which leaves the last row with nothing
  // but zeros.
  const Case cases[] = {
      {{3, 7, 12}, nullptr, false, true, false, 12, 0},  {{-5, -2}, nullptr, false, false, true, 0, -5},
      {{-4, 6}, nullptr, false, false, false, 6, -4},    {{1, 10}, "50", false, true, false, 50, 0},
      {{10, 40}, nullptr, true, true, false, 100, 0},    {{10, 140}, nullptr, true, true, false, 140, 0},
      {{0, 0}, "not a number", false, true, true, 0, 0},
  };
  for (const Case& c : cases) {
    Probe proxy;
    Bars bars;
    // Each value becomes a category of its own with one entry, to match the single series "s".
    for (double v : c.values) bars.push_back({{v}, "c"});
    proxy.SetData(bars, {"s"});
    if (c.refLine) proxy.AddRefLine({c.refLine, "l", "red"});
    if (c.callerRange) proxy.SetYScaleRange(0, 100);
    // Range and ticks are worked out in this step, so data, reference lines and the caller's range
    // must all be set before it.
    proxy.GetDataFromSource();
    double lo = 0, hi = 0;
    proxy.GetAxisRange(lo, hi);
    EXPECT_EQ(lo == 0, c.minZero) << lo;
    EXPECT_EQ(hi == 0, c.maxZero) << hi;
    // One-sided bounds: the axis may reach beyond the data but must not cut any of it off.
    EXPECT_TRUE(lo <= c.atMost && hi >= c.atLeast) << lo << ' ' << hi;
    // An axis that is zero at both ends has no extent to divide, so it gets no ticks.
    EXPECT_EQ(proxy.GetYTicks().empty(), c.minZero && c.maxZero);
  }
}

TEST(BarChartData, CategoryOrders) {
  // The numeric names show that numbers sort by value: as plain text "10" would come before "9".
  const Bars data = Values({{"B", {1}}, {"a", {2}}, {"10", {3}}, {"", {4}}, {"9", {5}}, {"A", {6}}});
  Probe proxy;
  proxy.SetData(data, {"s"});
  proxy.GetDataFromSource();
  std::string order;
  for (const auto& bar : proxy.GetBars()) order += (bar.m_sCategory.empty() ? "_" : bar.m_sCategory) + ",";
  // Equal names in other letter case keep their data order; unnamed categories go last.
  EXPECT_EQ(order, "9,10,a,A,B,_,");

  proxy.SetXLabelOrder(CBarChartProxy::xloAsAppeared);
  proxy.GetDataFromSource();  // starts afresh
  // Bars added on top of the first run would make twelve here instead of six.
  ASSERT_EQ(proxy.GetBars().size(), data.size());
  EXPECT_EQ(proxy.GetBars()[3].m_sCategory, "");
  EXPECT_EQ(proxy.GetBars()[0].m_sCategory, "B");
}

TEST(BarChartData, NoSourceGivesNothing) {
  Probe proxy;
  proxy.AddRefLine({"5", "l", "red"});
  proxy.GetDataFromSource();
  double lo = 1, hi = 1;
  proxy.GetAxisRange(lo, hi);
  EXPECT_TRUE(proxy.GetBars().empty() && proxy.GetYTicks().empty());
  // Without data the range is reset to zero, although a reference line at 5 is set.
  EXPECT_TRUE(lo == 0 && hi == 0);
  const std::string xml = proxy.CreateGraph(/*designMode=*/false, nullptr);
  EXPECT_TRUE(charttest::PassesXmllint(xml, "bar_no_source"));
  // The reference line is still drawn, once, when there are no bars.
  EXPECT_EQ(Count(xml, "dashstyle=\"longdash\""), 1);
}

TEST(BarChartDrawing, BarsColoursAndLegend) {
  Probe proxy;
  // Three series against two user colours; the second category is ragged (one value
  // missing counts as 0, so it draws no bar but keeps its place).
  proxy.SetData(Values({{"x &<\"1\">", {5, -3, 2}}, {"y", {0, 4}}}), {"s1", "s&2", "s3"});
  // Colours repeat when the series outnumber them: s1 and s3 share the first, s&2 gets the second.
  proxy.SetBarColors({"#111111", "#222222"});
  const std::string xml = proxy.CreateGraph(/*designMode=*/false, nullptr);
  EXPECT_TRUE(charttest::PassesXmllint(xml, "bar_drawing"));
  // Bars: 5, -3, 2 and 4 (0 and the missing value draw none); legend boxes: 3.
  EXPECT_EQ(Count(xml, "fill color=\"#111111\""), 2 + 2);
  // The second colour fills the bars for -3 and 4 and one legend box. The first fills the bars for
  // 5 and 2 and the boxes of s1 and s3.
  EXPECT_EQ(Count(xml, "fill color=\"#222222\""), 2 + 1);

  Probe single;
  single.SetData(Values({{"x", {5}}}), {"only"});
  const std::string one = single.CreateGraph(/*designMode=*/false, nullptr);
  EXPECT_EQ(Count(one, "only"), 1);  // the series marker; no legend entry
  EXPECT_EQ(Count(one, "clv:component=\"series\""), 1);

  const std::string design = proxy.CreateGraph(/*designMode=*/true, nullptr);
  // Design mode draws no bars or legend boxes in the series colours, but still writes one marker
  // per series, which LoadOptions needs to restore them.
  EXPECT_EQ(Count(design, "fill color=\"#111111\""), 0);
  EXPECT_EQ(Count(design, "clv:component=\"series\""), 3);
}

}  // namespace bar_chart_test
