// The chart sources over form data tables, on a hand-made form data document
// (tests/data/charts/chart_tables.xml). Displayed labels and dates are expected as the
// number and date utilities give them in the running locale.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/charts/FormChartDataSource.h"
#include "groundwork/DateUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "testkit/TestFiles.h"

namespace {

using XY = IXYDataSrc::CXYData;
using Bar = IBarDataSrc::CBarData;

double Date(const char16_t* text) {
  double d = 0;
  EXPECT_TRUE(groundwork::ConvertStrToDate(text, &d, LOCALE_USER_DEFAULT)) << lvtest::Utf8(text);
  return d;
}

std::string UserNumber(const char16_t* raw) {
  std::u16string out;
  EXPECT_TRUE(groundwork::RawToUser(raw, out));
  return groundwork::ToUtf8(out);
}

std::string ShortDate(const char16_t* text) {
  std::u16string out;
  EXPECT_TRUE(groundwork::ConvertDateFormat(text, out, u"ddddd", LOCALE_USER_DEFAULT));
  return groundwork::ToUtf8(out);
}

class FormChartSources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (lvtest::HaveTool("xmllint")) {
      EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + lvtest::DataFile("charts/chart_tables.xml")).status, 0);
    }
    s_doc = LoadXML(groundwork::FromUtf8(lvtest::DataFile("charts/chart_tables.xml")).c_str());
    ASSERT_NE(s_doc, nullptr);
  }
  static void TearDownTestSuite() {
    FreeXMLDoc(s_doc);
    s_doc = nullptr;
  }
  void SetUp() override {
    xy.SetFormData(s_doc);
    bars.SetFormData(s_doc);
    gantt.SetFormData(s_doc);
  }
  std::vector<XY> Points(const char* table, const char* x, const char* y, const char* label = "") {
    std::vector<XY> points;
    xy.GetSeriesData(table, x, y, label, points);
    return points;
  }
  std::vector<Bar> Bars(const char* table, const std::vector<std::string>& fields, const char* category, int flags) {
    std::vector<Bar> out;
    bars.GetBarData(table, fields, category, flags, out);
    return out;
  }

  static _xmlDoc* s_doc;
  CXYDataSrcForm xy;
  CBarDataSrcForm bars;
  CGanttDataSrcForm gantt;
};

_xmlDoc* FormChartSources::s_doc = nullptr;

void ExpectPoints(const std::vector<XY>& got, const std::vector<XY>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_DOUBLE_EQ(got[i].m_dX, want[i].m_dX) << i;
    EXPECT_DOUBLE_EQ(got[i].m_dY, want[i].m_dY) << i;
    EXPECT_EQ(got[i].m_sLabel, want[i].m_sLabel) << i;
  }
}

void ExpectBars(const std::vector<Bar>& got, const std::vector<Bar>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].m_sCategory, want[i].m_sCategory) << i;
    EXPECT_EQ(got[i].m_vValues, want[i].m_vValues) << got[i].m_sCategory;
  }
}

TEST(ChartNumberReading, LongestLeadingNumber) {
  struct {
    const char* text;
    std::optional<double> value;
    // clang-format off
  } cases[] = {{"12", 12},     {"  -3.5e2kg", -350}, {"+6", 6},    {".5", 0.5},  {"-.25x", -0.25}, {"5.", 5},
               {"1e", 1},      {"2e+x", 2},          {"abc", 0},   {"", 0},      {"-", 0},         {".", 0},
               {"1e999", std::nullopt},              {"-1e999", std::nullopt},  {"1e-999", 0}, {"1,5", 1}};
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(ReadLeadingNumber(c.text), c.value) << c.text;
  EXPECT_EQ(ReadLeadingNumber(nullptr), 0.0);
}

TEST_F(FormChartSources, ScatterPointsSkipMissingAndUnreadableValues) {
  // "*" and empty texts give no point; "1e999" does not fit a double, so neither does its
  // row; "abc" reads as 0. Labels follow their own datatype and run out after row 3.
  ExpectPoints(Points("Points", "X", "Y", "L"), {{1, 10, UserNumber(u"1.5")}, {35, -0.5, "third"}, {6, 6, ""}});
  bool xDate = true, yDate = true;
  xy.GetAxisDateData("Points", "X", "Y", xDate, yDate);
  EXPECT_FALSE(xDate || yDate);

  // 3 x cells and 2 y cells: nothing at all, and no date flags.
  std::vector<XY> kept{{9, 9, "kept"}};
  xy.GetSeriesData("Short", "X", "Y", "", kept);
  EXPECT_EQ(kept.size(), 1u);
  xy.GetAxisDateData("Short", "X", "Y", xDate, yDate);
  EXPECT_FALSE(xDate || yDate);
  EXPECT_TRUE(Points("Nowhere", "X", "Y").empty());
}

TEST_F(FormChartSources, FirstCellDecidesDatesAndUnreadableDatesDropTheirPoint) {
  bool xDate = false, yDate = true;
  xy.GetAxisDateData("Dates", "Day", "V", xDate, yDate);
  EXPECT_TRUE(xDate);
  EXPECT_FALSE(yDate);
  // The second cell is of datatype text but read as a date too; "no date" drops its row.
  ExpectPoints(Points("Dates", "Day", "V", "When"),
               {{Date(u"2026-03-02"), 1, ShortDate(u"2026-03-02")}, {Date(u"2026-03-05"), 2, "never"}});
  // The same date field on the y axis.
  const std::vector<XY> flipped = Points("Dates", "V", "Day");
  ASSERT_EQ(flipped.size(), 2u);
  EXPECT_DOUBLE_EQ(flipped[1].m_dY, Date(u"2026-03-05"));
}

TEST_F(FormChartSources, ReferenceLinesKeepLabelsPairedByPosition) {
  CRefLineList lines{{"old", "1"}};
  xy.GetRefLineData("Points", "LimitLabel", "Limit", lines);
  EXPECT_EQ(lines, (CRefLineList{{"Low", "7"}, {"High", "9.5"}}));
  // Without a table name, fields inside and outside the tables are all found.
  gantt.GetRefLineData("", "LimitLabel", "Limit", lines);
  EXPECT_EQ(lines, (CRefLineList{{"Top", "42"}, {"Low", "7"}, {"High", "9.5"}}));
}

TEST_F(FormChartSources, CountModeCountsEveryTextPerField) {
  // Sorted as bytes: "*" (counted, unlike empty cells), "Z" before "a".
  ExpectBars(Bars("Counts", {"A", "B"}, "ignored", IBarDataSrc::kCountMode | 4),
             {{{0, 1}, "*"}, {{1, 0}, "Z"}, {{0, 1}, "a"}, {{2, 0}, "x"}, {{1, 1}, "y"}});
  // A field that is not text shows its categories as numbers of the user's format.
  ExpectBars(Bars("Counts", {"N"}, "", 1), {{{2}, UserNumber(u"1.5")}, {{1}, "2"}});
  bars.SetPareto(true);  // not used in count mode
  EXPECT_EQ(Bars("Counts", {"A", "B"}, "", 1).size(), 5u);
}

TEST_F(FormChartSources, ValueModeRowsEndWithTheShortestField) {
  ExpectBars(Bars("Values", {"V1"}, "Cat", 0), {{{1}, "a"}, {{2}, "*"}, {{0}, "c"}});
  // "1e999" is no value, like an empty cell.
  ExpectBars(Bars("Values", {"V1", "V2"}, "Cat", 0), {{{1, 5}, "a"}, {{2, 0}, "*"}});
  // Without categories a row needs a present value.
  ExpectBars(Bars("Values", {"P"}, "", 0), {{{-3}, ""}, {{0}, ""}, {{4}, ""}});
}

TEST_F(FormChartSources, ParetoRuleDropsRowsWithoutAPositiveValue) {
  bars.SetPareto(true);
  ExpectBars(Bars("Values", {"P"}, "Cat", 0), {{{4}, "d"}});
  ExpectBars(Bars("Values", {"P", "V1"}, "Cat", 0), {{{0, 1}, "a"}, {{-3, 2}, "*"}});
}

TEST_F(FormChartSources, GanttTasksKeepEveryRow) {
  std::vector<IGanttDataSrc::CGanttData> rows{{1, 2, 3, "old"}};
  gantt.GetGanttData("Plan", "Begin", "End", "Done", "Task", rows);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_DOUBLE_EQ(rows[0].m_dBegin, Date(u"2026-03-02"));
  EXPECT_DOUBLE_EQ(rows[0].m_dEnd, Date(u"2026-03-09"));
  EXPECT_DOUBLE_EQ(rows[0].m_dProgress, 0.25);
  EXPECT_EQ(rows[0].m_sLabel, "Measure");
  EXPECT_EQ(rows[1].m_dBegin, 0);  // empty and unreadable dates are 0, the row stays
  EXPECT_EQ(rows[1].m_dEnd, 0);
  EXPECT_EQ(rows[1].m_dProgress, 0);  // an empty progress cell
  EXPECT_EQ(rows[2].m_dProgress, 1);  // not a number
  EXPECT_EQ(rows[2].m_sLabel, "");
  EXPECT_EQ(rows[3].m_dProgress, 1);  // no progress cell

  // Fewer end cells than begin cells: nothing, and the vector is left as it was.
  gantt.GetGanttData("Plan", "Begin", "Done", "", "", rows);
  EXPECT_EQ(rows.size(), 4u);
  // No begin and no end cells: the vector is emptied.
  gantt.GetGanttData("Plan", "None", "Neither", "", "", rows);
  EXPECT_TRUE(rows.empty());
}

TEST_F(FormChartSources, NamesAreQuotedInTheQueries) {
  ExpectPoints(Points("Bob's", "It's", "Y"), {{1, 2, ""}});
  // A crafted name finds only a field of its own name, never another one.
  EXPECT_TRUE(Points("Bob's", "It's", "x'] | //Field[@name='Secret").empty());
  EXPECT_TRUE(Points("x'] | //DataTable[@name='Bob's", "It's", "Y").empty());
  EXPECT_TRUE(Points("Bob's", "It's", "Y\"'").empty());
  CRefLineList lines;
  xy.GetRefLineData("", "", "Limit'] | //Field[@name='Secret", lines);
  EXPECT_TRUE(lines.empty());
}

TEST(FormChartSourcesNoDocument, GiveNothingAndTouchNothing) {
  CXYDataSrcForm xy;
  CBarDataSrcForm bars;
  CGanttDataSrcForm gantt;
  std::vector<XY> points{{1, 1, ""}};
  xy.GetSeriesData("T", "X", "Y", "", points);
  EXPECT_EQ(points.size(), 1u);
  bool xDate = true, yDate = true;
  xy.GetAxisDateData("T", "X", "Y", xDate, yDate);
  EXPECT_FALSE(xDate || yDate);
  CRefLineList lines{{"a", "1"}};
  xy.GetRefLineData("", "L", "V", lines);
  EXPECT_EQ(lines.size(), 1u);
  std::vector<Bar> out;
  bars.GetBarData("T", {"A"}, "", 1, out);
  EXPECT_TRUE(out.empty());
  std::vector<IGanttDataSrc::CGanttData> rows{{}};
  gantt.GetGanttData("T", "B", "E", "P", "L", rows);
  EXPECT_EQ(rows.size(), 1u);
}

}  // namespace
