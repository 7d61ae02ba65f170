// The in-memory chart sources behind the three data-source interfaces.

#include <gtest/gtest.h>

#include <memory>

#include "core/charts/ChartDataSource.h"

namespace {

using XY = IXYDataSrc::CXYData;

TEST(InMemoryChartSources, SeriesAreFoundByExactName) {
  CXYDataSrc source;
  source.SetData({{"North", {{1, 2, "a"}}}, {"North", {{9, 9, "dup"}}}, {"South", {{3, 4, ""}, {5, 6, "b"}}}});
  std::vector<XY> points;
  source.GetSeriesData("ignored", "North", "y", "label", points);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].m_sLabel, "a");  // the first of two series of one name

  source.GetSeriesData("", "South", "", "", points);
  ASSERT_EQ(points.size(), 2u);  // replaced, not appended
  EXPECT_EQ(points[1].m_dY, 6);

  // No match (case differs): the vector stays as it is, empty or not.
  source.GetSeriesData("", "south", "", "", points);
  EXPECT_EQ(points.size(), 2u);
  std::vector<XY> empty;
  source.GetSeriesData("", "West", "", "", empty);
  EXPECT_TRUE(empty.empty());

  bool xDate = true, yDate = true;
  source.GetAxisDateData("t", "North", "y", xDate, yDate);
  EXPECT_FALSE(xDate);
  EXPECT_FALSE(yDate);
  CRefLineList lines;
  source.GetRefLineData("t", "l", "v", lines);
  EXPECT_TRUE(lines.empty());

  // A later SetData replaces everything.
  source.SetData({});
  std::vector<XY> none;
  source.GetSeriesData("", "North", "", "", none);
  EXPECT_TRUE(none.empty());
}

TEST(InMemoryChartSources, BarsAndTasksComeBackWhateverIsAsked) {
  // Owned through the interface: the destructor is virtual.
  std::unique_ptr<IBarDataSrc> bars = std::make_unique<CBarDataSrc>();
  static_cast<CBarDataSrc*>(bars.get())->SetData({{{1, 2}, "a"}, {{3, 4}, "b"}});
  for (int flags : {0, IBarDataSrc::kCountMode, 6}) {
    std::vector<IBarDataSrc::CBarData> out;
    bars->GetBarData("t", {"x"}, "c", flags, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].m_sCategory, "b");
    EXPECT_EQ(out[1].m_vValues, (std::vector<double>{3, 4}));
  }
  static_cast<CBarDataSrc*>(bars.get())->SetData({});
  std::vector<IBarDataSrc::CBarData> out{{{1}, "left over"}};
  bars->GetBarData("t", {}, "", 0, out);
  EXPECT_TRUE(out.empty());

  std::unique_ptr<IGanttDataSrc> tasks = std::make_unique<CGanttDataSrc>();
  static_cast<CGanttDataSrc*>(tasks.get())->SetData({{45000, 45010, 0.5, "Plan"}});
  std::vector<IGanttDataSrc::CGanttData> rows;
  tasks->GetGanttData("t", "b", "e", "p", "l", rows);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].m_sLabel, "Plan");
  EXPECT_EQ(rows[0].m_dEnd, 45010);
  CRefLineList lines;
  tasks->GetRefLineData("t", "l", "v", lines);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
