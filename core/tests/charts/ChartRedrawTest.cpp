// Every chart model drawn a second time from the same data gives the same markup, over
// data handed to the chart and over a form's data table: each drawing resolves its
// categories, tasks and ticks afresh.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/charts/FormChartDataSource.h"
#include "core/charts/GraphCtrl.h"
#include "core/charts/ScatterplotProxy.h"
#include "groundwork/XmlUtil.h"

namespace {

// Two rows: category, value, a task with its dates and progress, and a point.
constexpr char kFormData[] =
    "<Form><DataTable name=\"T\"><Body>"
    "<Row><Field name=\"Cat\" datatype=\"text\">a</Field><Field name=\"V\" datatype=\"decimal\">3</Field>"
    "<Field name=\"Begin\" datatype=\"date\">2026-03-02</Field><Field name=\"End\" datatype=\"date\">2026-03-11</Field>"
    "<Field name=\"Done\" datatype=\"decimal\">0.5</Field><Field name=\"Task\" datatype=\"text\">Measure</Field>"
    "<Field name=\"X\" datatype=\"decimal\">1</Field><Field name=\"Y\" datatype=\"decimal\">2</Field></Row>"
    "<Row><Field name=\"Cat\" datatype=\"text\">b</Field><Field name=\"V\" datatype=\"decimal\">1</Field>"
    "<Field name=\"Begin\" datatype=\"date\">2026-03-05</Field><Field name=\"End\" datatype=\"date\">2026-03-09</Field>"
    "<Field name=\"Done\" datatype=\"decimal\">1</Field><Field name=\"Task\" datatype=\"text\">Analyse</Field>"
    "<Field name=\"X\" datatype=\"decimal\">3</Field><Field name=\"Y\" datatype=\"decimal\">5</Field></Row>"
    "</Body></DataTable></Form>";

// The same categories and values as columns Cat and V of the form table, so both routes draw
// comparable charts.
const std::vector<IBarDataSrc::CBarData> kBars = {{{3}, "a"}, {{1}, "b"}};
// Dates are day numbers here. The spans agree with the table: 46083 to 46092 is nine days, like
// 2026-03-02 to 2026-03-11.
const std::vector<IGanttDataSrc::CGanttData> kTasks = {{46083, 46092, 0.5, "Measure"}, {46086, 46090, 1, "Analyse"}};

class ChartRedraw : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handle takes ownership of the parsed document; the sources below receive a plain pointer
    // to it.
    doc.reset(ParseXML(kFormData, -1));
    // A fatal check, so a failed parse ends SetUp before any source is given a null document.
    ASSERT_TRUE(doc);
    bars.SetFormData(doc.get());
    pareto.SetFormData(doc.get());
    // This setting is all that separates the two bar sources; they read the same document.
    pareto.SetPareto(true);
    gantt.SetFormData(doc.get());
    points.SetFormData(doc.get());
  }

  // Draws the chart twice and compares; the first drawing shows the data's labels.
  static void ExpectSameTwice(const char* what, CGraphProxy& chart, const std::vector<std::string>& shown) {
    // Both drawings use the same chart object on purpose. Categories or ticks left over from the
    // first would be added to again and make the second markup differ.
    const std::string first = chart.CreateGraph(/*designMode=*/false, nullptr);
    const std::string second = chart.CreateGraph(/*designMode=*/false, nullptr);
    // Markup this long is not worth printing; the sizes tell how much the second one grew.
    EXPECT_TRUE(first == second) << what << ": " << first.size() << " bytes drawn first, " << second.size() << " then";
    // Two empty charts would also be equal, so the labels prove that the data reached the drawing.
    for (const std::string& text : shown) EXPECT_NE(first.find(text), std::string::npos) << what << ": " << text;
  }

  // Runs one chart class over both routes: data set directly, then table and column names resolved
  // through a form source. The class must offer the setters used here.
  template <class CategoryChart>
  void ExpectCategoryChart(const char* name, CBarDataSrcForm& formSource) {
    CategoryChart given;
    given.SetData(kBars, {"V"});
    // The whole attribute is searched for, because a bare "a" or "b" would turn up anywhere in the
    // markup.
    ExpectSameTwice((std::string(name) + " over given data").c_str(), given, {"string=\"a\"", "string=\"b\""});

    CategoryChart form;
    form.SetDataSource("T");
    form.SetXLabel("Cat");
    form.AddSeries("V");
    // The chart fetches through this pointer when it draws, so the source must live until then.
    // The sources are fixture members and outlast the local charts.
    form.SetDataSrc(&formSource);
    ExpectSameTwice((std::string(name) + " over a form").c_str(), form, {"string=\"a\"", "string=\"b\""});
  }

  static void SetUpGantt(CGanttChartProxy& chart) {
    // A marker for today would tie the markup to the clock, and two drawings on either side of
    // midnight could differ.
    chart.SetShowToday(false);
    chart.SetDataSource("T");
    chart.SetBeginDate("Begin");
    chart.SetEndDate("End");
    chart.SetProgress("Done");
    chart.SetLabel("Task");
  }

  // Declared ahead of the sources because members are destroyed in reverse order: the document
  // then goes last, after everything that was given a pointer to it.
  groundwork::XmlDocHandle doc;
  CBarDataSrcForm bars;
  CBarDataSrcForm pareto;
  CGanttDataSrcForm gantt;
  CXYDataSrcForm points;
};

TEST_F(ChartRedraw, BarAndParetoChartsDrawTheirCategoriesOnce) {
  ExpectCategoryChart<CBarChartProxy>("bar chart", bars);
  ExpectCategoryChart<CParetoChartProxy>("Pareto chart", pareto);
}

TEST_F(ChartRedraw, GanttChartsDrawTheirTimeAxisOnce) {
  CGanttChartProxy given;
  SetUpGantt(given);
  given.SetData(kTasks);
  ExpectSameTwice("Gantt chart over given data", given, {"Measure", "Analyse"});

  CGanttChartProxy form;
  SetUpGantt(form);
  // Reference lines come from the same table as the tasks, one per row, placed by End and labelled
  // by Task.
  form.SetRefLineDataSource("T");
  form.SetRefLineValue("End");
  form.SetRefLineLabel("Task");
  form.SetDataSrc(&gantt);
  ExpectSameTwice("Gantt chart over a form", form, {"Measure", "Analyse"});
  // Checked after two drawings: tasks that piled up would number four, and so would the reference
  // lines below.
  EXPECT_EQ(form.GetTasks().size(), 2u);
  EXPECT_EQ(form.GetRefLines().size(), 2u);
}

TEST_F(ChartRedraw, ScatterplotsDrawTheirAxesOnce) {
  CScatterplotProxy given;
  // The same series definition serves both charts. Over the form, Y and X name columns of table T;
  // the data given directly is filed under "X".
  given.AddSeries({"s", "Y", "X", "", "", ""});
  given.SetData({{"X", {{1, 2, "p"}, {3, 5, "q"}}}});
  // No labels are listed, so this compares the two drawings without checking that the points
  // appear.
  ExpectSameTwice("scatterplot over given data", given, {});

  CScatterplotProxy form;
  form.SetDataSource("T");
  form.AddSeries({"s", "Y", "X", "", "", ""});
  form.SetDataSrc(&points);
  ExpectSameTwice("scatterplot over a form", form, {});
}

}  // namespace
