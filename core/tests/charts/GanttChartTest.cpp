// The Gantt chart: its options and their round trip through chart XML, the ordering of the
// tasks, the time axis and the drawing of bars, reference lines and today.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/charts/GraphCtrl.h"
#include "core/tests/charts/ChartXmlTesting.h"
#include "groundwork/DateUtil.h"
#include "testkit/TestLocale.h"

namespace gantt_chart_test {

using Tasks = std::vector<IGanttDataSrc::CGanttData>;

// The using-declaration puts CreateMainOptions in the public section, so a test can compare the
// option text itself without drawing a chart.
class Probe : public CGanttChartProxy {
 public:
  using CGanttChartProxy::CreateMainOptions;
};

// Reference lines from a fixed list, and the tasks of a fixed list.
class FixedSource : public IGanttDataSrc {
 public:
  Tasks tasks;
  CRefLineList lines;
  // The table and field names are ignored, so a proxy with no names set still receives the tasks.
  // The assignment replaces whatever rows held before.
  void GetGanttData(const char*, const char*, const char*, const char*, const char*, Tasks& rows) override {
    rows = tasks;
  }
  void GetRefLineData(const char*, const char*, const char*, CRefLineList& out) override { out = lines; }
};

// The search resumes one character after the start of each match, so overlapping matches count
// too: "aa" is found twice in "aaa".
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Joins the labels in the proxy's current order, each followed by a comma, so that one string
// comparison checks the whole order. It reads what GetDataFromSource left, so call that first.
std::string Names(const CGanttChartProxy& proxy) {
  std::string out;
  for (const auto& t : proxy.GetTasks()) out += t.m_sLabel + ",";
  return out;
}

TEST(GanttChartOptions, FreshOptionsAndLoadingRules) {
  Probe fresh;
  // The comparison is exact: it pins the order of the attributes, the defaults and the space after
  // the last one. A new option has to be added here as well.
  EXPECT_EQ(fresh.CreateMainOptions(),
            "clv:data-source=\"\" clv:begin-date=\"\" clv:end-date=\"\" clv:task-name=\"\" clv:progress=\"\" "
            "clv:refline-data-source=\"\" clv:refline-value=\"\" clv:refline-label=\"\" "
            "clv:task-sortorder=\"begin-date\" clv:show-today=\"true\" clv:bar-colors=\"#8080ff\" ");

  // A missing "show-today" switches today off, an empty colour keeps the colour, and an order
  // written with a capital keeps the order.
  CGanttChartProxy proxy;
  // An order other than the default begin-date is set first. Otherwise an order that was kept
  // could not be told from one reset to the default.
  proxy.SetLabelSortOrder(CGanttChartProxy::lsoEndDate);
  proxy.LoadOptions(
      charttest::WrapDialog("<v:group clv:bar-colors=\"\" clv:task-sortorder=\"Alphanumeric\"></v:group>").c_str());
  EXPECT_FALSE(proxy.GetShowToday());
  EXPECT_EQ(proxy.GetBarColor(), "#8080ff");
  EXPECT_EQ(proxy.GetLabelSortOrder(), CGanttChartProxy::lsoEndDate);
  // The same proxy is loaded again, now with usable values for the three options, so each has to
  // change from what the first load left.
  proxy.LoadOptions(charttest::WrapDialog("<v:group clv:show-today=\"true\" clv:task-sortorder=\"alphanumeric\" "
                                          "clv:bar-colors=\"green\"></v:group>")
                        .c_str());
  EXPECT_TRUE(proxy.GetShowToday());
  EXPECT_EQ(proxy.GetBarColor(), "green");
  EXPECT_EQ(proxy.GetLabelSortOrder(), CGanttChartProxy::lsoAlphanumeric);

  // Text that does not parse (a damaged stored chart) changes nothing and is no failed check.
  lvtest::ScopedMessageBoxAnswer answer(IDNO);
  // The proxy still holds "green" from the load before. A load that reset the options ahead of
  // parsing would bring back "#8080ff" and fail here.
  proxy.LoadOptions("<Graph><v:group");
  EXPECT_TRUE(answer.shown().empty());
  EXPECT_EQ(proxy.GetBarColor(), "green");
}

TEST(GanttChartOptions, RoundTripWithHostileNames) {
  CGanttChartProxy proxy;
  // Each name holds a character that XML must escape. "r&amp;" already looks escaped and has to
  // come back with all its characters, so the writer must escape its ampersand again and not pass
  // it through.
  const char* names[] = {"T&\"1\" <x>", "b&", "e\"", "p<", "n>", "r&amp;", "v\"&\"", "l<>"};
  proxy.SetDataSource(names[0]);
  proxy.SetBeginDate(names[1]);
  proxy.SetEndDate(names[2]);
  proxy.SetProgress(names[3]);
  proxy.SetLabel(names[4]);
  proxy.SetRefLineDataSource(names[5]);
  proxy.SetRefLineValue(names[6]);
  proxy.SetRefLineLabel(names[7]);
  // The order and the colour differ from a fresh proxy's begin-date and "#8080ff", so an attribute
  // lost on the way would show up in the comparison below.
  proxy.SetLabelSortOrder(CGanttChartProxy::lsoAsAppeared);
  proxy.SetShowToday(false);
  proxy.SetBarColor("#ff0000");
  const std::string design = proxy.CreateGraph(/*designMode=*/true, nullptr);
  EXPECT_TRUE(charttest::PassesXmllint(design, "gantt_design"));
  // The search is case-sensitive, so the attribute clv:show-today in the same markup does not
  // match.
  EXPECT_EQ(design.find("Today"), std::string::npos);

  // A second, fresh proxy does the reading, so the values compared below can come only from the
  // markup or from its defaults.
  CGanttChartProxy back;
  back.LoadOptions(charttest::WrapDialog(design).c_str());
  EXPECT_EQ(back.GetDataSource(), names[0]);
  EXPECT_EQ(back.GetBeginDate(), names[1]);
  EXPECT_EQ(back.GetEndDate(), names[2]);
  EXPECT_EQ(back.GetProgress(), names[3]);
  EXPECT_EQ(back.GetLabel(), names[4]);
  EXPECT_EQ(back.GetRefLineDataSource(), names[5]);
  EXPECT_EQ(back.GetRefLineValue(), names[6]);
  EXPECT_EQ(back.GetRefLineLabel(), names[7]);
  EXPECT_EQ(back.GetLabelSortOrder(), CGanttChartProxy::lsoAsAppeared);
  EXPECT_FALSE(back.GetShowToday());
  EXPECT_EQ(back.GetBarColor(), "#ff0000");
}

TEST(GanttChartData, TaskOrders) {
  // By end date the rows are 45015, 45020, 45025 and 45030, which gives a, Task 10, b, Task 9. In
  // the alphanumeric order Task 9 stands before Task 10, because the digits compare as numbers and
  // not character by character.
  const Tasks tasks = {
      {45010, 45020, 0, "Task 10"}, {45000, 45030, 0, "Task 9"}, {45005, 45015, 0, "a"}, {45000, 45025, 0, "b"}};
  struct Case {
    CGanttChartProxy::ELabelSortOrder order;
    const char* expected;
  } cases[] = {
      {CGanttChartProxy::lsoBeginDate, "Task 9,b,a,Task 10,"},  // equal begin dates keep the data order
      {CGanttChartProxy::lsoEndDate, "a,Task 10,b,Task 9,"},
      {CGanttChartProxy::lsoAsAppeared, "Task 10,Task 9,a,b,"},
      {CGanttChartProxy::lsoAlphanumeric, "a,b,Task 9,Task 10,"},
  };
  for (const Case& c : cases) {
    CGanttChartProxy proxy;
    proxy.SetShowToday(false);
    proxy.SetLabelSortOrder(c.order);
    proxy.SetData(tasks);
    // The rows given to SetData are sorted in this call, so the order must be set before it and
    // the tasks read after it.
    proxy.GetDataFromSource();
    EXPECT_EQ(Names(proxy), c.expected) << c.order;
  }

  // Dates that are no number sort first and keep their data order; the sort reads only the rows.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Tasks odd;
  // Rows 0, 3, 6 and so on to 39 have a date, 45000 - i; the other 26 are NaN. NaN compares false
  // with everything, so a plain less-than would break the strict weak ordering that the standard
  // sorts require. Row 0 has the latest date and must end up last.
  for (int i = 0; i < 40; ++i) odd.push_back({i % 3 ? nan : 45000.0 - i, 45040, 0, std::to_string(i)});
  CGanttChartProxy proxy;
  proxy.SetShowToday(false);
  proxy.SetData(odd);
  proxy.GetDataFromSource();
  ASSERT_EQ(proxy.GetTasks().size(), 40u);
  EXPECT_EQ(proxy.GetTasks()[0].m_sLabel, "1");
  EXPECT_EQ(proxy.GetTasks()[1].m_sLabel, "2");
  EXPECT_EQ(proxy.GetTasks().back().m_sLabel, "0");
}

TEST(GanttChartData, TimeAxis) {
  // The reference date "3/1/2023" below is read in the user's locale. Under a day-first locale it
  // would be 3 January, and the bound for 1 March would not fit.
  lvtest::ScopedUserLocale locale("en-US");
  // A nine-day range gives four ticks three days apart; a one-day task reaches a day past its end.
  {
    CGanttChartProxy proxy;
    proxy.SetShowToday(false);
    // The undated row has an end of 45100 that must not count, or the axis would run far past
    // 45009. The dated range is 9 days, and a tenth of it, 0.9, is added on either side.
    proxy.SetData({{45000, 45009, 0.5, "a"}, {0, 45100, 1, "undated"}});
    proxy.GetDataFromSource();
    EXPECT_EQ(proxy.GetTicks(), (std::vector<double>{45000, 45003, 45006, 45009}));
    double lo = 0, hi = 0;
    proxy.GetAxisRange(lo, hi);
    EXPECT_DOUBLE_EQ(lo, 45000 - 0.9);
    EXPECT_DOUBLE_EQ(hi, 45000 + 9.9);
  }
  {
    CGanttChartProxy proxy;
    proxy.SetShowToday(false);
    // Begin and end are equal, so without the extra day the range would have no length to divide
    // into ticks.
    proxy.SetData({{45000, 45000, 1, "a"}});
    proxy.GetDataFromSource();
    EXPECT_EQ(proxy.GetTicks(), (std::vector<double>{45000, 45001}));
  }
  // Reference dates widen the range; today, when shown, is always on the axis.
  {
    // The proxy gets only the address of the source. Declared first, the source is destroyed last
    // and outlives it.
    FixedSource source;
    source.tasks = {{45000, 45001, 1, "a"}};
    source.lines = {{"Start", "3/1/2023"}, {"Bad", "not a date"}};
    CGanttChartProxy proxy;
    proxy.SetDataSrc(&source);
    proxy.GetDataFromSource();
    double lo = 0, hi = 0;
    proxy.GetAxisRange(lo, hi);
    const double today = groundwork::GetCurrentDate();
    EXPECT_LE(lo, 44986);  // 1 March 2023
    EXPECT_GE(hi, today);
    // Both lines stay in the list, including the one whose date cannot be read; only the drawing
    // leaves that one out.
    ASSERT_EQ(proxy.GetRefLines().size(), 2u);
    const std::string xml = proxy.CreateGraph(/*designMode=*/false, nullptr);
    EXPECT_TRUE(charttest::PassesXmllint(xml, "gantt_reflines"));
    EXPECT_EQ(Count(xml, "Start"), 1);
    EXPECT_EQ(Count(xml, "Bad"), 0);
    EXPECT_EQ(Count(xml, "Today"), 1);
    EXPECT_EQ(Count(xml, "#ff4500"), 1);
  }
}

TEST(GanttChartData, NoDatesAndTodayOffGiveNoTimeAxis) {
  CGanttChartProxy proxy;
  proxy.SetShowToday(false);
  // Neither task has both dates: 0 stands for a missing one, so the second row's begin of 45000
  // alone gives no axis.
  proxy.SetData({{0, 0, 1, "undated"}, {45000, 0, 1, "half"}});
  const std::string xml = proxy.CreateGraph(/*designMode=*/false, nullptr);
  // Starting at 1 shows that GetAxisRange really writes 0 and does not just leave its arguments
  // alone.
  double lo = 1, hi = 1;
  proxy.GetAxisRange(lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  EXPECT_TRUE(proxy.GetTicks().empty());
  // With an empty range the position is 0 for any date, not the result of a division by zero.
  EXPECT_EQ(proxy.GetXPercentile(45000), 0);
  // The names still label their rows; no bar is drawn.
  EXPECT_EQ(Count(xml, "undated"), 1);
  // The count looks for the whole fill element, since the bar colour also stands in the chart's
  // option attribute.
  EXPECT_EQ(Count(xml, "<v:fill color=\"#8080ff\""), 0);
  EXPECT_EQ(Count(xml, "<v:fill color=\"#f0f0f0\""), 0);
  EXPECT_TRUE(charttest::PassesXmllint(xml, "gantt_nodates"));
}

TEST(GanttChartDrawing, ProgressParts) {
  struct Case {
    double progress;
    // The expected numbers of grey and coloured fills. Progress is held between 0 and 1, so 2
    // draws like 1 and -1 like 0; a part of no length is left out, and 0.25 gives both.
    int grey, coloured;
  } cases[] = {{1, 0, 1}, {2, 0, 1}, {0, 1, 0}, {-1, 1, 0}, {0.25, 1, 1}};
  for (const Case& c : cases) {
    CGanttChartProxy proxy;
    proxy.SetShowToday(false);
    proxy.SetBarColor("teal");
    proxy.SetData({{45000, 45009, c.progress, "a<&>"}});
    const std::string xml = proxy.CreateGraph(/*designMode=*/false, nullptr);
    EXPECT_EQ(Count(xml, "<v:fill color=\"#f0f0f0\""), c.grey) << c.progress;
    EXPECT_EQ(Count(xml, "<v:fill color=\"teal\""), c.coloured) << c.progress;
    EXPECT_EQ(Count(xml, "a&lt;&amp;&gt;"), 1) << c.progress;
  }
}

TEST(GanttChartDrawing, DesignModeHasNoToday) {
  CGanttChartProxy proxy;
  // Today is left at its default, which is on, so its absence below comes from design mode alone.
  proxy.SetData({{45000, 45009, 0.5, "a"}});
  const std::string xml = proxy.CreateGraph(/*designMode=*/true, nullptr);
  EXPECT_EQ(xml.find("Today"), std::string::npos);
  EXPECT_EQ(xml.find("#ff4500"), std::string::npos);
}

}  // namespace gantt_chart_test
