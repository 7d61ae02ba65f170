// The Pareto chart dialog: the columns each data arrangement offers and the choices it
// gets back, the cumulative percent and comparison colour that follow the comparison
// column, the defaults of a new chart, and every option surviving OK and loading again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/charts/GraphCtrl.h"
#include "lv/chartdialogs/ParetoChartDialog.h"
#include "lv/htmlview/Charts.h"
#include "lv/tests/chartdialogs/ChartDialogFixture.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace pareto_chart_dialog_test {

using namespace vcl;
using chartdialogtest::Inner;
using chartdialogtest::Items;
using chartdialogtest::OpeningAttributes;
using formviewtest::N;
using vcltest::Choose;
using vcltest::Click;
using Dialog = TParetoChartPropertyDialog;
using ParetoChartDialogTest = chartdialogtest::ChartDialogTest<Dialog>;
using List = std::vector<std::u16string>;

// Walks raw, summary, raw, summary within one showing of the dialog, so the choices that come back
// were held by the dialog itself and not reloaded from a written chart. In Sales, Region is the
// text column, while Units and Target are numeric.
TEST_F(ParetoChartDialogTest, EachArrangementOffersItsColumnsAndGetsBackItsChoices) {
  Make();
  Show([](Dialog& d) {
    Choose(*d.cbDataSource, u"Sales");
    EXPECT_FALSE(d.SummaryData());
    EXPECT_EQ(Items(*d.cbDataValues), (List{u"Region", u"Units", u"Target"})) << "raw data: text counts too";
    EXPECT_EQ(Items(*d.cbCompDataValues), (List{u"(None)", u"Region", u"Units", u"Target"}));
    EXPECT_FALSE(d.cbXLabels->Enabled());
    EXPECT_TRUE(d.imgPrevCounts->Visible());
    EXPECT_FALSE(d.imgPrevNumeric->Visible());
    EXPECT_EQ(d.lblDataTypeHint->Caption(), u"Numeric and text data values are allowed.");
    // Neither choice is the first entry of its list (Region and "(None)"), so finding them again
    // after the switches cannot be mistaken for a reset to the first entries.
    Choose(*d.cbDataValues, u"Target");
    Choose(*d.cbCompDataValues, u"Units");

    Choose(*d.cbDataType, u"Data are arranged as summary data");
    EXPECT_TRUE(d.SummaryData());
    EXPECT_EQ(Items(*d.cbDataValues), (List{u"Units", u"Target"})) << "summary data: numbers only";
    EXPECT_EQ(Items(*d.cbXLabels), (List{u"(None)", u"Region", u"Units", u"Target"}));
    EXPECT_TRUE(d.cbXLabels->Enabled());
    EXPECT_TRUE(d.imgPrevNumeric->Visible());
    EXPECT_EQ(d.lblDataTypeHint->Caption(), u"Only numeric data values are allowed.");
    EXPECT_EQ(d.cbDataValues->ItemIndex(), 0) << "the first switch takes the first entries";
    EXPECT_EQ(d.cbCompDataValues->ItemIndex(), 0);
    // Target is entry 2 in the raw list but entry 1 here, where Region is left out. A position
    // carried over from one arrangement to the other would therefore name the wrong column or
    // none.
    Choose(*d.cbDataValues, u"Target");
    Choose(*d.cbXLabels, u"Region");

    Choose(*d.cbDataType, u"Data are arranged as raw unprocessed data");
    EXPECT_EQ(d.cbDataValues->Text(), u"Target");
    EXPECT_EQ(d.cbCompDataValues->Text(), u"Units");
    Choose(*d.cbDataType, u"Data are arranged as summary data");
    EXPECT_EQ(d.cbDataValues->Text(), u"Target");
    EXPECT_EQ(d.cbXLabels->Text(), u"Region");
  });
}

// The link runs one way: choosing a comparison unticks and disables the cumulative percent, and
// dropping the comparison only enables the box again. The earlier tick is not remembered.
TEST_F(ParetoChartDialogTest, AComparisonColumnClearsTheCumulativePercentAndEnablesItsColour) {
  Make();
  Show([](Dialog& d) {
    Choose(*d.cbDataSource, u"Sales");
    EXPECT_TRUE(d.xbChartCumulative->Enabled());
    EXPECT_TRUE(d.xbChartCumulative->Checked());
    EXPECT_FALSE(d.cpCompDataBarColor->Enabled());
    Choose(*d.cbCompDataValues, u"Units");
    EXPECT_FALSE(d.xbChartCumulative->Enabled());
    EXPECT_FALSE(d.xbChartCumulative->Checked());
    EXPECT_TRUE(d.cpCompDataBarColor->Enabled());
    Choose(*d.cbCompDataValues, u"(None)");
    EXPECT_TRUE(d.xbChartCumulative->Enabled());
    EXPECT_FALSE(d.xbChartCumulative->Checked()) << "enabled again, still cleared";
    // A comparison has to be in force before the table changes, otherwise the checks after the
    // switch to Costs would pass without any reset having happened.
    Choose(*d.cbCompDataValues, u"Target");
    Choose(*d.cbDataSource, u"Costs");
    EXPECT_EQ(d.cbCompDataValues->ItemIndex(), 0) << "a new table resets the comparison";
    EXPECT_TRUE(d.xbChartCumulative->Enabled());
    EXPECT_FALSE(d.xbChartCumulative->Checked());
    EXPECT_FALSE(d.cpCompDataBarColor->Enabled());
  });
}

// Nothing is chosen in the dialog before OK, so each value read back is one the dialog supplied.
// The chart is read through its HTML: the id from the opening tag finds the element in the page,
// and the options inside it are loaded into a fresh model.
TEST_F(ParetoChartDialogTest, ANewChartHoldsTheDefaults) {
  Make().SetGraphName(u"Graph3");
  ASSERT_EQ(PressOk(), mrOk);
  const auto attributes = OpeningAttributes(dialog->GetGraphHtml());
  // Stops the test on a wrong count, because entries 0 (the id) and 6 (the chart type) are indexed
  // below.
  ASSERT_EQ(attributes.size(), 7u);
  EXPECT_EQ(attributes[6].second, "pareto-chart");
  const auto page = PageOf(dialog->GetGraphHtml());
  CParetoChartProxy model;
  model.LoadOptions(GraphXmlOf(Inner(page->ById(platform::FromUtf8(attributes[0].second).c_str()).get())).c_str());
  EXPECT_TRUE(model.GetUseCateVariable()) << "raw data";
  EXPECT_EQ(model.GetTitle(), "Pareto Chart");
  EXPECT_EQ(model.GetYAxisLabel(), "Count");
  EXPECT_EQ(model.GetXAxisLabel(), "");
  EXPECT_EQ(model.GetDataSource(), "Costs");
  // Must hold before GetSeries(0) is asked for.
  ASSERT_EQ(model.GetNumberOfSeries(), 1);
  EXPECT_EQ(model.GetSeries(0), "Amount");
  EXPECT_EQ(model.GetShowCategoriesUpTo(), 95);
  EXPECT_TRUE(model.GetShowOtherCate());
  EXPECT_TRUE(model.GetShowCumuPercent());
  EXPECT_EQ(model.GetXScaleTickLabelAngle(/*primary=*/true), 0);
  EXPECT_FALSE(model.GetShowLegendBelowGraph());
  EXPECT_EQ(model.GetBarColors(), (std::vector<std::string>{"#00FF00", "#0000FF"}));
}

// Each row fills in the dialog, presses OK, reloads the written chart and compares every control.
// Cumulative is true only in the row without a comparison, since the dialog clears the box for the
// other two. The raw row expects "(None)" for labels, as that list is disabled there.
TEST_F(ParetoChartDialogTest, EveryOptionTheDialogShowsSurvivesOkAndLoadingAgain) {
  const struct {
    int arrangement;
    const char16_t *values, *comparison, *labels;
    int upTo;
    bool others, cumulative;
    // Colours are in VCL order, blue-green-red, while the model holds #RRGGBB text: 0x123456 is
    // #563412. Values that differ in each byte reveal red and blue being swapped on only one of
    // the two ways.
    int angleIndex, legend;
    TColor main, comp;
  } cases[] = {
      {Dialog::kSummaryData, u"Target", u"(None)", u"Region", 80, false, true, 2, 1, TColor(0x123456),
       TColor(0xABCDEF)},
      {Dialog::kRawData, u"Region", u"Units", u"(None)", 100, true, false, 6, 0, TColor(0x000000), TColor(0xFFFFFF)},
      {Dialog::kSummaryData, u"Units", u"Target", u"(None)", 1, true, false, 0, 1, TColor(0x0000FF), TColor(0x00FF00)},
  };
  for (const auto& c : cases) {
    Make().SetGraphName(u"Pareto");
    const int result = Show([&](Dialog& d) {
      Choose(*d.cbDataSource, u"Sales");
      // The handler is called directly after the index is set, so that the column lists are
      // refilled for the arrangement before columns are chosen from them by name.
      d.cbDataType->SetItemIndex(c.arrangement);
      d.OnDataTypeChange(d.cbDataType);
      Choose(*d.cbDataValues, c.values);
      Choose(*d.cbCompDataValues, c.comparison);
      if (d.cbXLabels->Enabled()) Choose(*d.cbXLabels, c.labels);
      d.seCategoriesUpTo->SetValue(c.upTo);
      d.xbDisplayOther->SetChecked(c.others);
      // Set after the comparison column, because choosing one clears this box.
      d.xbChartCumulative->SetChecked(c.cumulative);
      d.cbBarLabelAngle->SetItemIndex(c.angleIndex);
      d.cbLegendPos->SetItemIndex(c.legend);
      d.cpMainDataBarColor->SetSelectedColor(c.main);
      d.cpCompDataBarColor->SetSelectedColor(c.comp);
      // The ampersand and the quotes have meaning in markup, so this label comes back unchanged
      // only if writing and reading agree on escaping.
      d.ebXAxisLabel->SetText(u"Causes & \"kinds\"");
      Click(*d.btnOk);
    });
    // A failure here ends the whole test, including the remaining rows, since there would be no
    // accepted chart to reload.
    ASSERT_EQ(result, mrOk);
    std::u16string id;
    // Also fills in the id, which the last check of the round uses to find the chart in this page.
    const auto page = ReloadWritten(id);
    const std::string what = N(c.values) + "/" + N(c.comparison);
    EXPECT_EQ(dialog->cbDataType->ItemIndex(), c.arrangement) << what;
    EXPECT_EQ(dialog->SummaryData(), c.arrangement == Dialog::kSummaryData) << what;
    EXPECT_EQ(dialog->cbDataValues->Text(), c.values) << what;
    EXPECT_EQ(dialog->cbCompDataValues->Text(), c.comparison) << what;
    EXPECT_EQ(dialog->cbXLabels->Text(), c.labels) << what;
    EXPECT_EQ(dialog->seCategoriesUpTo->Value(), c.upTo) << what;
    EXPECT_EQ(dialog->xbDisplayOther->Checked(), c.others) << what;
    EXPECT_EQ(dialog->xbChartCumulative->Checked(), c.cumulative) << what;
    EXPECT_EQ(dialog->cbBarLabelAngle->ItemIndex(), c.angleIndex) << what;
    EXPECT_EQ(dialog->cbLegendPos->ItemIndex(), c.legend) << what;
    EXPECT_EQ(dialog->cpMainDataBarColor->SelectedColor(), c.main) << what;
    EXPECT_EQ(dialog->cpCompDataBarColor->SelectedColor(), c.comp) << what;
    EXPECT_EQ(dialog->ebXAxisLabel->Text(), u"Causes & \"kinds\"") << what;
    EXPECT_EQ(OptionsChangedByOk(*page, id), "True []\n") << what;
  }
}

// The model names three columns that Sales does not offer. The lost names must neither remain
// selected nor be written back by OK, while the table, the arrangement and the chart type stay
// usable.
TEST_F(ParetoChartDialogTest, ColumnsTheFormNoLongerHasDropOut) {
  CParetoChartProxy model;
  model.SetDataSource("Sales");
  model.SetUseCateVariable(false);
  model.AddSeries("Gone");
  model.AddSeries("Lost");
  model.SetXLabel("Missing");
  // The tick can stay although the model has two series: the comparison falls back to "(None)",
  // and only a comparison in force clears the box.
  model.SetShowCumuPercent(true);
  auto page = PageOfModel(model, u"Old", EChartKind::kPareto);
  Make().LoadFromElement(page->ById(u"k").get());
  // This list has no "(None)" entry, so a lost column leaves nothing selected, whereas the two
  // lists below fall back to their entry 0.
  EXPECT_EQ(dialog->cbDataValues->ItemIndex(), -1);
  EXPECT_EQ(dialog->cbCompDataValues->ItemIndex(), 0);
  EXPECT_EQ(dialog->cbXLabels->ItemIndex(), 0);
  EXPECT_TRUE(dialog->xbChartCumulative->Checked());
  // OK is accepted even with no data column selected, and the chart is then written with no
  // series.
  ASSERT_EQ(PressOk(), mrOk);
  CParetoChartProxy reread;
  // Reads the same element the dialog was loaded from, so OK has to have written its result back
  // into this page.
  reread.LoadOptions(GraphXmlOf(Inner(page->ById(u"k").get())).c_str());
  EXPECT_EQ(reread.GetNumberOfSeries(), 0);
  EXPECT_EQ(reread.GetXLabel(), "");
  // False is the telling value here, since a new chart starts with true.
  EXPECT_FALSE(reread.GetUseCateVariable());
  EXPECT_EQ(Attribute(page->ById(u"k").get(), u"clv:graphtype"), u"pareto-chart");
}

TEST_F(ParetoChartDialogTest, Pictures) {
  Make().SetGraphName(u"Graph3");
  Show([](Dialog& d) {
    Choose(*d.cbDataSource, u"Sales");
    lvtest::Picture(d, "pareto_chart_dialog_raw.png");
    Choose(*d.cbDataType, u"Data are arranged as summary data");
    lvtest::Picture(d, "pareto_chart_dialog_summary.png");
    // The options are on a page of their own, which has to be the active one before the picture is
    // taken.
    d.pcPages->SetActivePage(d.tsOptions);
    lvtest::Picture(d, "pareto_chart_dialog_options.png");
  });
}

}  // namespace pareto_chart_dialog_test
