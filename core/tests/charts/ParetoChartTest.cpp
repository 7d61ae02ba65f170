// The Pareto chart: its options and their round trip through chart XML, the data step
// (order, cut, "Others", count axis) and the drawing of bars, cumulative line and table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/charts/GraphCtrl.h"
#include "core/tests/charts/ChartXmlTesting.h"
#include "testkit/TestLocale.h"

namespace pareto_chart_test {

using Bars = std::vector<IBarDataSrc::CBarData>;

class Probe : public CParetoChartProxy {
 public:
  using CParetoChartProxy::CreateMainOptions;
};

Bars Values(const std::vector<std::pair<std::string, std::vector<double>>>& entries) {
  Bars bars;
  for (const auto& [name, values] : entries) bars.push_back({values, name});
  return bars;
}

std::string Chart(const std::string& topAttributes, const std::string& inner) {
  return charttest::WrapDialog("<v:group " + topAttributes + ">" + inner + "</v:group>");
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The drawn texts in document order, joined with "|".
std::string Texts(const std::string& xml) {
  std::string out;
  const std::string key = " string=\"";
  for (std::size_t at = xml.find(key); at != std::string::npos; at = xml.find(key, at + 1)) {
    const std::size_t from = at + key.size();
    out += xml.substr(from, xml.find('"', from) - from) + "|";
  }
  return out;
}

std::string Order(const CParetoChartProxy& proxy) {
  std::string out;
  for (const auto& bar : proxy.GetBars()) {
    out += bar.m_sCategory + ":";
    for (double v : bar.m_vValues) out += std::to_string(static_cast<int>(v)) + ";";
    out += ",";
  }
  return out;
}

TEST(ParetoChartOptions, FreshProxyAndAccessors) {
  Probe proxy;
  EXPECT_EQ(proxy.CreateMainOptions(),
            "clv:data-source=\"\" clv:x-label=\"\" clv:use-category-variable=\"false\" "
            "clv:show-categories-up-to=\"100\" clv:display-other-category=\"false\" "
            "clv:display-cumulative-percent=\"false\" clv:bar-colors=\"\" ");
  proxy.AddSeries("s");
  EXPECT_EQ(proxy.GetSeries(-1), "");
  EXPECT_EQ(proxy.GetSeries(proxy.GetNumberOfSeries()), "");
  proxy.SetDataSource(nullptr);
  proxy.SetXLabel(nullptr);
  EXPECT_EQ(proxy.GetDataSource() + proxy.GetXLabel(), "");
}

TEST(ParetoChartOptions, AttributeReadings) {
  struct Case {
    const char* attributes;
    int upTo;
    bool useCategory, others, cumulative;
    std::size_t colors;
  } cases[] = {
      {"clv:show-categories-up-to=\"95\" clv:use-category-variable=\"true\" "
       "clv:display-other-category=\"true\" clv:display-cumulative-percent=\"true\" clv:bar-colors=\"red; blue; \"",
       95, true, true, true, 2},
      {"clv:show-categories-up-to=\"95.7\" clv:use-category-variable=\"True\" clv:bar-colors=\";; red ;\"", 95, false,
       false, false, 1},
      {"clv:show-categories-up-to=\"\"", 0, false, false, false, 0},
      {"clv:show-categories-up-to=\"many\"", 0, false, false, false, 0},
      {"", 0, false, false, false, 0},  // every option missing: a limit of 0 (no cut)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    CParetoChartProxy proxy;
    proxy.LoadOptions(Chart(c.attributes, "").c_str());
    EXPECT_EQ(proxy.GetShowCategoriesUpTo(), c.upTo);
    EXPECT_EQ(proxy.GetUseCateVariable(), c.useCategory);
    EXPECT_EQ(proxy.GetShowOtherCate(), c.others);
    EXPECT_EQ(proxy.GetShowCumuPercent(), c.cumulative);
    EXPECT_EQ(proxy.GetBarColors().size(), c.colors);
  }
}

TEST(ParetoChartOptions, RoundTripWithHostileNames) {
  CParetoChartProxy proxy;
  proxy.SetDataSource("T&\"1\" <x>");
  proxy.SetXLabel("lab<&>");
  proxy.AddSeries("s&\"q\"");
  proxy.AddSeries("<second>");
  proxy.SetShowCategoriesUpTo(80);
  proxy.SetShowOtherCate(true);
  proxy.SetShowCumuPercent(true);
  proxy.SetBarColors({"red", "#0000ff"});
  const std::string design = proxy.CreateGraph(/*designMode=*/true, nullptr);
  EXPECT_TRUE(charttest::PassesXmllint(design, "pareto_design"));
  EXPECT_EQ(Count(design, "clv:bar-colors=\"red; #0000ff; \""), 1);

  CParetoChartProxy back;
  back.LoadOptions(charttest::WrapDialog(design).c_str());
  EXPECT_EQ(back.GetDataSource(), "T&\"1\" <x>");
  EXPECT_EQ(back.GetXLabel(), "lab<&>");
  ASSERT_EQ(back.GetNumberOfSeries(), 2);
  EXPECT_EQ(back.GetSeries(0), "s&\"q\"");
  EXPECT_EQ(back.GetSeries(1), "<second>");
  EXPECT_EQ(back.GetShowCategoriesUpTo(), 80);
  EXPECT_TRUE(back.GetShowOtherCate() && back.GetShowCumuPercent());
  EXPECT_EQ(back.GetBarColors(), (std::vector<std::string>{"red", "#0000ff"}));
  // A second load appends the series again.
  back.LoadOptions(charttest::WrapDialog(design).c_str());
  EXPECT_EQ(back.GetNumberOfSeries(), 4);
  // Text that does not parse changes nothing and is no failed check; a chart without its
  // top group reads only the series.
  {
    lvtest::ScopedMessageBoxAnswer answer(IDNO);
    back.LoadOptions("<Graph><v:group");
    EXPECT_TRUE(answer.shown().empty());
  }
  back.LoadOptions(charttest::WrapDialog("<v:shape clv:show-categories-up-to=\"5\"/>").c_str());
  EXPECT_EQ(back.GetShowCategoriesUpTo(), 80);
  EXPECT_EQ(back.GetNumberOfSeries(), 4);
}

TEST(ParetoChartData, OrderByDescendingCountThenLabel) {
  struct Case {
    Bars data;
    const char* order;
  } cases[] = {
      {Values({{"B", {5}}, {"A", {9}}, {"a", {5}}, {"C", {5}}}), "A:9;,a:5;,B:5;,C:5;,"},
      {Values({{"10", {2}}, {"9", {2}}, {"x", {3}}}), "x:3;,9:2;,10:2;,"},
      // Same label and count: both stay, in data order (told apart by their second value).
      {Values({{"d", {4, 1}}, {"d", {4, 2}}}), "d:4;1;,d:4;2;,"},
      // Negative and missing values are 0; a longer category is cut to the first one's count.
      {Values({{"p", {3, 1}}, {"q", {-2}}, {"r", {1, 7, 9}}}), "p:3;1;,r:1;7;,q:0;0;,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    CParetoChartProxy proxy;
    proxy.SetData(c.data, {"s", "t"});
    proxy.GetDataFromSource();
    EXPECT_EQ(Order(proxy), c.order);
  }
}

TEST(ParetoChartData, CutAndOthers) {
  struct Case {
    int limit;
    bool others;
    const char* shown;
  } cases[] = {
      {80, true, "a:50;,b:30;,Others:20;,"},
      {80, false, "a:50;,b:30;,"},
      {95, true, "a:50;,b:30;,c:15;,Others:5;,"},
      {100, false, "a:50;,b:30;,c:15;,d:5;,z:0;,"},
      {100, true, "a:50;,b:30;,c:15;,d:5;,Others:0;,"},  // the zero counts after the total
      {0, true, "a:50;,b:30;,c:15;,d:5;,z:0;,"},
      {-5, false, "a:50;,b:30;,c:15;,d:5;,z:0;,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    CParetoChartProxy proxy;
    proxy.SetData(Values({{"c", {15}}, {"z", {0}}, {"a", {50}}, {"d", {5}}, {"b", {30}}}), {"s"});
    proxy.SetShowCategoriesUpTo(c.limit);
    proxy.SetShowOtherCate(c.others);
    proxy.GetDataFromSource();
    EXPECT_EQ(Order(proxy), c.shown);
    // Percentages stay those of the whole data.
    EXPECT_EQ(proxy.GetSeriesTotals(), std::vector<double>{100});
  }
}

TEST(ParetoChartData, CountAxis) {
  CParetoChartProxy proxy;
  proxy.SetData(Values({{"a", {40, 5}}, {"b", {30, 7}}}), {"s", "t"});
  proxy.GetDataFromSource();
  EXPECT_GE(proxy.GetYScaleMax(), 40);
  EXPECT_LT(proxy.GetYScaleMax(), 70);
  EXPECT_FALSE(proxy.GetYTicks().empty());
  EXPECT_EQ(proxy.GetYTicks().front(), 0);

  proxy.SetShowCumuPercent(true);  // the line needs the first series' total
  proxy.GetDataFromSource();
  EXPECT_GE(proxy.GetYScaleMax(), 70);

  // No positive count: no count axis, and nothing is placed by a zero scale.
  for (bool cumulative : {false, true}) {
    CParetoChartProxy zero;
    zero.SetData(Values({{"a", {0}}, {"b", {-1}}}), {"s"});
    zero.SetShowCumuPercent(cumulative);
    const std::string xml = zero.CreateGraph(/*designMode=*/false, nullptr);
    EXPECT_TRUE(zero.GetYTicks().empty());
    EXPECT_EQ(zero.GetYScaleMax(), 0);
    EXPECT_EQ(zero.GetYPercentile(5), 0);
    EXPECT_EQ(xml.find("nan"), std::string::npos);
    EXPECT_EQ(xml.find("inf"), std::string::npos);
    EXPECT_TRUE(charttest::PassesXmllint(xml, "pareto_zero"));
  }
}

TEST(ParetoChartDrawing, CumulativeLineAndTable) {
  lvtest::ScopedUserLocale locale("en-US");
  CParetoChartProxy proxy;
  proxy.SetData(Values({{"b", {30}}, {"a", {50}}, {"c&<", {20}}, {"n", {0}}}), {"only"});
  proxy.SetShowCumuPercent(true);
  const std::string xml = proxy.CreateGraph(/*designMode=*/false, nullptr);
  EXPECT_TRUE(charttest::PassesXmllint(xml, "pareto_cumulative"));
  EXPECT_EQ(Count(xml, "type=\"#Circle\""), 4);  // at 50, 80, 100 and 100 again
  EXPECT_EQ(Count(xml, "<v:polyline"), 1);
  EXPECT_EQ(Count(xml, "dashstyle=\"dash\""), 6);  // the percent grid
  EXPECT_EQ(Count(xml, "<v:group clv:component=\"series\""), 1);
  const std::string texts = Texts(xml);
  // The zero category gets no bar but its cells: 0, 0 and the unchanged running percentage.
  EXPECT_NE(texts.find("Data values|Percent|Cum %|a|50|50|50|b|30|30|80|c&amp;&lt;|20|20|100|n|0|0|100|"),
            std::string::npos)
      << texts;
  EXPECT_NE(texts.find("|0|20|40|60|80|100|"), std::string::npos) << texts;

  CParetoChartProxy thirds;
  thirds.SetData(Values({{"x", {1}}, {"y", {1}}, {"z", {1}}}), {"s"});
  EXPECT_NE(Texts(thirds.CreateGraph(false, nullptr)).find("x|1|33.3|33.3|y|1|33.3|66.7|z|1|33.3|100|"),
            std::string::npos);
}

TEST(ParetoChartDrawing, SeveralSeriesRaggedAndEmpty) {
  CParetoChartProxy proxy;
  // The second category lacks its second value: it counts 0 and the chart still draws.
  proxy.SetData(Values({{"a", {5, 2, 1}}, {"b", {3}}}), {"s1", "s<2>", "s3"});
  proxy.SetBarColors({"#111111", "#222222"});
  proxy.SetShowCumuPercent(true);
  const std::string xml = proxy.CreateGraph(/*designMode=*/false, nullptr);
  EXPECT_TRUE(charttest::PassesXmllint(xml, "pareto_series"));
  EXPECT_EQ(Count(xml, "<v:polyline"), 0);  // no line with several series
  // Bars 5, 3 and 1 of the first colour (the third series wraps), 2 of the second; plus the legend boxes.
  EXPECT_EQ(Count(xml, "fill color=\"#111111\""), 3 + 2);
  EXPECT_EQ(Count(xml, "fill color=\"#222222\""), 1 + 1);
  EXPECT_NE(Texts(xml).find("s&lt;2&gt;"), std::string::npos);

  CParetoChartProxy empty;
  empty.AddSeries("s");
  const std::string none = empty.CreateGraph(/*designMode=*/false, nullptr);
  EXPECT_TRUE(charttest::PassesXmllint(none, "pareto_empty"));
  EXPECT_EQ(Count(none, "<v:rect"), Count(CParetoChartProxy().CreateGraph(false, nullptr), "<v:rect"));
  EXPECT_NE(Texts(none).find("Data values|Percent|Cum %|"), std::string::npos);
  EXPECT_EQ(Count(none, "<v:group clv:component=\"series\""), 1);

  const std::string design = proxy.CreateGraph(/*designMode=*/true, nullptr);
  EXPECT_EQ(Count(design, "fill color=\"#111111\""), 0);
  EXPECT_EQ(Count(design, "<v:group clv:component=\"series\""), 3);
}

// The table's percentages, recomputed exactly with python3's fractions and rounded half-up to
// one decimal, match the drawn cells.
TEST(ParetoChartOutside, PythonRecomputesTheTable) {
  if (!lvtest::RequireTool("python3")) return;
  lvtest::ScopedUserLocale locale("en-US");
  const std::vector<int> counts = {7, 3, 11, 5, 1, 2, 13, 4};
  Bars bars;
  std::string args;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    bars.push_back({{static_cast<double>(counts[i])}, "c" + std::to_string(i)});
    args += " " + std::to_string(counts[i]);
  }
  CParetoChartProxy proxy;
  proxy.SetData(bars, {"s"});
  std::string cells = Texts(proxy.CreateGraph(/*designMode=*/false, nullptr));
  cells = cells.substr(cells.find("Cum %|") + 6);
  std::string numbers;  // the cells without the category labels
  for (std::size_t at = 0, bar; (bar = cells.find('|', at)) != std::string::npos; at = bar + 1)
    if (cells[at] != 'c') numbers += cells.substr(at, bar - at) + " ";

  const std::string script = lvtest::Scratch("pareto_table.py");
  lvtest::WriteAll(script,
                   "import sys\n"
                   "from fractions import Fraction as F\n"
                   "from decimal import Decimal, ROUND_HALF_UP\n"
                   "v = sorted((int(a) for a in sys.argv[1:]), reverse=True)\n"
                   "t = sum(v); run = F(0); out = []\n"
                   "def r(x):\n"
                   "    d = (Decimal(x.numerator) / Decimal(x.denominator)).quantize(Decimal('0.1'), ROUND_HALF_UP)\n"
                   "    return str(int(d)) if d == d.to_integral() else str(d)\n"
                   "for c in v:\n"
                   "    p = F(c * 100, t); run += p\n"
                   "    out += [str(c), r(p), r(run)]\n"
                   "print(' '.join(out) + ' ', end='')\n");
  EXPECT_EQ(numbers, lvtest::RunTool("python3 " + script + args));
}

}  // namespace pareto_chart_test
