// The scatterplot dialog: a new chart's series and defaults, the marker table and the
// series list, loading a stored chart and writing every shown option back, the variables
// following the data source and the X type, the scale checks, and OK or Cancel while a
// series caption is being edited.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/charts/ScatterplotProxy.h"
#include "groundwork/DateUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/chartdialogs/ScatterPlotDialog.h"
#include "lv/htmlview/Charts.h"
#include "lv/tests/chartdialogs/ChartDialogFixture.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

namespace scatter_plot_dialog_test {

using namespace vcl;
using chartdialogtest::Inner;
using chartdialogtest::Items;
using chartdialogtest::OpeningAttributes;
using formviewtest::N;
using vcltest::Check;
using vcltest::Choose;
using vcltest::Click;
using Dialog = TScatterPlotPropertyDialog;

// The fixture's tables and "Visits", whose first body row holds two date columns, a
// number and a text.
class ScatterPlotDialogTest : public chartdialogtest::ChartDialogTest<Dialog> {
 protected:
  // Inserts the extra table in front of the graph's div, so the rest of the fixture's form keeps
  // its order. The search text has to occur in kFormHtml: find would otherwise give npos, and
  // insert throws std::out_of_range for that position.
  std::string FormBody() const override {
    std::string body = chartdialogtest::kFormHtml;
    body.insert(body.find("<div id=g"),
                "<table id=V clv:datatable=table clv:controlname=Visits><tbody clv:datatable=body><tr>"
                "<td><span id=d1 clv:control=text clv:controlname=Day clv:datatype=date></span></td>"
                "<td><span id=d2 clv:control=text clv:controlname=Due clv:datatype=date></span></td>"
                "<td><span id=n clv:control=text clv:controlname=Count clv:datatype=integer></span></td>"
                "<td><span id=w clv:control=text clv:controlname=Who clv:datatype=text></span></td>"
                "</tr></tbody></table>");
    return body;
  }
  // The written chart read back into a model.
  static std::unique_ptr<CScatterplotProxy> ModelOf(const std::u16string& html) {
    return chartdialogtest::ModelOfElement<CScatterplotProxy>(html);
  }
  // Looks the item up anew on each call and hands out the dialog's own record by reference, so a
  // check made after a click reads the current state. The index is the place in the list and must
  // belong to an existing item; after a deletion later series move down by one.
  Dialog::CVariableSelections& Series(int index) {
    Dialog::CVariableSelections* record = dialog->SelectionsOf(dialog->lvLines->Items().Item(index));
    EXPECT_NE(record, nullptr);
    return *record;
  }
};

// Formats a number in the user format, which is what the dialog's boxes show and accept. Expected
// box texts are built with it, because a literal such as "2.5" would tie the tests to one decimal
// separator.
std::u16string User(double value) { return groundwork::DoubleToStr(value, groundwork::eUserFormat); }

// Gives the date text in the user's locale, where "ddddd" asks for the short date format. Typed
// dates and expected dates both come from here, so the tests do not depend on the locale's date
// order.
std::u16string ShortDate(double date) {
  std::u16string text;
  groundwork::ConvertDateToStr(date, u"ddddd", text, LOCALE_USER_DEFAULT);
  return text;
}

TEST_F(ScatterPlotDialogTest, TheMarkerTableNamesTenSymbolsAndTheirColours) {
  // The rows take both ends of the table, 0 and 9, and the first index beyond each end, 10 and -1,
  // which must give empty texts.
  const struct {
    int index;
    const char *symbol, *color;
  } cases[] = {{0, "TriangleUp", "#0000FF"},
               {4, "Circle", "#FF8C00"},
               {7, "HourGlass", "#FF00FF"},
               {9, "TriangleRight", "#00FFFF"},
               {10, "", ""},
               {-1, "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(Dialog::MarkerSymbolName(c.index), c.symbol) << c.index;
    EXPECT_EQ(Dialog::MarkerDefaultColor(c.index), c.color) << c.index;
    // The way back from symbol to index is tested for real symbols alone: the empty symbol gives
    // 0, not the 10 or -1 it was read from.
    if (*c.symbol) {
      EXPECT_EQ(Dialog::MarkerIndexOfSymbol(c.symbol), c.index);
    }
  }
  EXPECT_EQ(Dialog::MarkerIndexOfSymbol("circle"), 0) << "symbols compare exactly";
  // An unknown or empty symbol gives 0, which is also the index of "TriangleUp". A result of 0
  // therefore does not tell whether the symbol was found.
  EXPECT_EQ(Dialog::MarkerIndexOfSymbol(""), 0);
}

// A new chart shows one series; after every ten series the colour shifts by one against
// the marker; a palette cell sets the selected series' marker.
TEST_F(ScatterPlotDialogTest, ANewChartHasOneSeriesAndAddedSeriesTakeTheTableInTurn) {
  Make().SetGraphName(u"Plot1");
  // Show runs the callback while the dialog is open and returns the modal result. A failed ASSERT
  // in the callback leaves the callback but not the test, so the result is asserted again
  // afterwards.
  const int result = Show([&](Dialog& d) {
    ASSERT_EQ(d.lvLines->Items().Count(), 1);
    EXPECT_EQ(d.lvLines->Items().Item(0)->Caption(), u"New Line");
    EXPECT_EQ(d.lvLines->Selected(), d.lvLines->Items().Item(0));
    EXPECT_EQ(d.ebTitle->Text(), u"Scatterplot");
    EXPECT_EQ(d.ebYAxisLabel->Text(), u"");
    EXPECT_FALSE(d.xbUseConnector->Checked());
    EXPECT_TRUE(d.xbShowDataLabelOnGraph->Checked());
    EXPECT_FALSE(d.xbShowDataLabelInTooltip->Checked());
    EXPECT_EQ(d.cbXVarDataType->ItemIndex(), Dialog::kXNumbers);
    EXPECT_EQ(d.cbDataSource->Text(), u"Costs");
    EXPECT_EQ(d.cbYVariable->Text(), u"Amount");
    EXPECT_EQ(d.cbDataLabels->Text(), u"(None)");
    // A new series starts with its caption in edit mode, and an OK pressed then would merely end
    // the editing. Cancelling it here and after each added series lets the single OK at the end
    // close the dialog.
    d.lvLines->Items().Item(0)->CancelEdit();
    for (int i = 1; i < 12; ++i) Click(*d.btnAdd), d.lvLines->Items().Item(i)->CancelEdit();
    // Marker and colour run through the same ten table entries, but the colour moves one further
    // after each full round. Series 10 has marker 10 % 10 = 0 and colour (10 + 1) % 10 = 1, the
    // "#008000" of series 1; series 11 has marker 1 and colour 2.
    const struct {
      int series, marker;
      const char* color;
    } cases[] = {{0, 0, "#0000FF"}, {1, 1, "#008000"}, {9, 9, "#00FFFF"}, {10, 0, "#008000"}, {11, 1, "#FF0000"}};
    for (const auto& c : cases) {
      EXPECT_EQ(Series(c.series).marker, c.marker) << c.series;
      EXPECT_EQ(ChartColorText(Series(c.series).color), c.color) << c.series;
    }
    // The series added last is the selected one, so the palette, the colour picker and the Delete
    // key below all act on series 11.
    EXPECT_EQ(d.lvLines->Selected(), d.lvLines->Items().Item(11));
    EXPECT_EQ(Series(11).yVariable, u"Amount") << "an added series takes the first entries";
    bool accept = true;
    // Calls the palette's handler directly. The cell at 4, 1 gives marker 9, which fits rows of
    // five cells: 1 * 5 + 4 = 9.
    d.tbxMarkers->OnCellClick(d.tbxMarkers, 4, 1, accept);
    EXPECT_EQ(Series(11).marker, 9);
    // The button's Tag carries the marker index of the selected series and has to follow the
    // palette.
    EXPECT_EQ(d.btnMarker->Tag(), 9);
    d.cpMarkerColor->SetSelectedColor(TColor(0x123456));
    EXPECT_EQ(Series(11).color, TColor(0x123456));
    // 46 is the virtual key code of Delete. The handler takes the key by reference, hence the
    // variable.
    WORD key = 46;
    d.lvLines->OnKeyDown(d.lvLines, key, 0);
    EXPECT_EQ(d.lvLines->Items().Count(), 11) << "Delete takes the selected series";
    EXPECT_FALSE(d.cbYVariable->Enabled()) << "no series selected";
    // OK is pressed with no series selected, so writing the chart must not depend on a selection.
    Click(*d.btnOk);
  });
  ASSERT_EQ(result, mrOk);
  const auto attributes = OpeningAttributes(dialog->GetGraphHtml());
  // Stops here if the count differs, since the next line reads the attribute at index 6.
  ASSERT_EQ(attributes.size(), 7u);
  EXPECT_EQ(attributes[6].second, "scatter-plot");
  const auto written = ModelOf(dialog->GetGraphHtml());
  ASSERT_EQ(written->GetNumberOfSeries(), 11);
  CScatterplotProxy::CSeriesData series;
  // Series 10 is the first whose marker and colour come from different table rows: "TriangleUp"
  // belongs to row 0 and "#008000" to row 1. Reading it back shows that the two are stored apart
  // from each other.
  written->GetSeries(10, series);
  EXPECT_EQ(series.name, "New Line");
  EXPECT_EQ(series.symbol, "TriangleUp");
  EXPECT_EQ(series.color, "#008000");
  EXPECT_EQ(series.yvariable, "Amount");
  EXPECT_EQ(series.xvariable, "Amount");
  // The box showed "(None)", but the chart stores an empty label.
  EXPECT_EQ(series.label, "");
  EXPECT_EQ(written->GetDataSource(), "Costs");
  EXPECT_FALSE(written->GetPlotDateOnX());
  // The chart's VML, wrapped as the dialogs wrap it, is well-formed for xmllint.
  const std::u16string html = dialog->GetGraphHtml();
  const std::string xmlFile = lvtest::FreshPath("chartdialogs/scatter.xml");
  // The substring drops the opening tag and the last six characters, the length of a closing div
  // tag. With the first '>' at 20 in a text of 100, it starts at 21 and takes 100 - 20 - 7 = 73
  // characters, up to 94. The unnamed stream is destroyed at the end of this statement, so the
  // file is written and closed before xmllint reads it.
  std::ofstream(xmlFile, std::ios::binary)
      << GraphXmlOf(html.substr(html.find(u'>') + 1, html.size() - html.find(u'>') - 7));
  EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + xmlFile).status, 0);
}

// A series' stored choices, a symbol outside the table, an empty symbol and colour, a
// label column the table lacks and a table that is found without regard to case.
TEST_F(ScatterPlotDialogTest, AStoredChartOpensWithItsSeriesAndOkOnItUnchangedKeepsItsOptions) {
  CScatterplotProxy model;
  model.SetDataSource("Sales");
  model.SetConnectPoints(true);
  model.SetShowDataLabelOnGraph(false);
  model.SetShowDataLabelWithTooltip(true);
  model.SetTitle("Units & \"targets\"");
  model.SetYAxisLabel("Units");
  model.SetXAxisLabel("Target");
  model.SetShowLegendBelowGraph(true);
  model.SetXScaleRange(-2.5, 40);
  model.SetYScaleRange(1, 1000);
  // The values stand in the order name, Y variable, X variable, label, symbol, colour, as the Y
  // box showing "Target" and the X box showing "Units" confirm further down.
  model.AddSeries({"First", "Target", "Units", "Region", "Diamond", "#112233"});
  model.AddSeries({"Second", "Units", "Target", "Gone", "", ""});
  // "Gone" stands in the Y place here, whereas in the second series it is the label. A missing Y
  // column is replaced by the table's first entry, a missing label by none.
  model.AddSeries({"Third", "Gone", "Units", "", "Star", "#abcdef"});
  auto page = PageOfModel(model, u"Stored", EChartKind::kScatter);
  Make().LoadFromElement(page->ById(u"k").get());
  EXPECT_EQ(dialog->cbDataSource->Text(), u"Sales");
  EXPECT_TRUE(dialog->xbUseConnector->Checked());
  EXPECT_FALSE(dialog->xbShowDataLabelOnGraph->Checked());
  EXPECT_TRUE(dialog->xbShowDataLabelInTooltip->Checked());
  EXPECT_EQ(dialog->ebTitle->Text(), u"Units & \"targets\"");
  EXPECT_EQ(dialog->cbLegendPos->ItemIndex(), 1);
  EXPECT_TRUE(dialog->xbXAxisScaleRange->Checked());
  EXPECT_EQ(dialog->ebXMin->Text(), User(-2.5));
  EXPECT_EQ(dialog->ebXMax->Text(), User(40));
  EXPECT_TRUE(dialog->xbYAxisScaleRange->Checked());
  EXPECT_EQ(dialog->ebYMax->Text(), User(1000));
  ASSERT_EQ(dialog->lvLines->Items().Count(), 3);
  EXPECT_EQ(dialog->lvLines->Selected(), dialog->lvLines->Items().Item(0)) << "the first series is selected";
  EXPECT_EQ(dialog->cbYVariable->Text(), u"Target");
  EXPECT_EQ(dialog->cbXVariable->Text(), u"Units");
  EXPECT_EQ(dialog->cbDataLabels->Text(), u"Region");
  EXPECT_EQ(Series(0).marker, 3);
  EXPECT_EQ(ChartColorText(Series(0).color), "#112233");
  EXPECT_EQ(Series(1).marker, 1) << "an empty symbol goes by the series' place";
  EXPECT_EQ(ChartColorText(Series(1).color), "#008000") << "so does an empty colour";
  EXPECT_EQ(Series(1).labelVariable, u"") << "a label column the table lacks";
  // The series stands at place 2, so marker 0 shows that an unknown symbol falls back to the first
  // table row and not, like an empty one, to the row of its place.
  EXPECT_EQ(Series(2).marker, 0) << "a symbol outside the table";
  EXPECT_EQ(Series(2).yVariable, u"Units") << "a missing column becomes the first entry";
  // The stored colour is in lower case; it passes through a TColor and comes back in capitals.
  EXPECT_EQ(ChartColorText(Series(2).color), "#ABCDEF");
  // The empty list is the expected outcome: OK on the loaded chart leaves no option changed.
  EXPECT_EQ(OptionsChangedByOk(*page, u"k"), "True []\n");
}

TEST_F(ScatterPlotDialogTest, EveryOptionTheDialogShowsSurvivesOkAndLoadingAgain) {
  // Where the table allows it, the variables are not the first of their list: "Target" comes after
  // "Units" in Sales, and "Due" after "Day" in Visits. A choice lost on the way would show up as
  // the first entry.
  const struct {
    const char16_t* source;
    bool dates, connect, onGraph, tooltip;
    int legend;
    const char16_t *y, *x, *label;
  } cases[] = {
      {u"Sales", false, true, false, true, 1, u"Target", u"Units", u"Region"},
      {u"Visits", true, false, true, false, 0, u"Count", u"Due", u"Who"},
      {u"Visits", false, true, true, true, 0, u"Count", u"Count", u"(None)"},
  };
  for (const auto& c : cases) {
    Make().SetGraphName(u"Points");
    const int result = Show([&](Dialog& d) {
      d.lvLines->Items().Item(0)->CancelEdit();
      // The order matters: the source decides which columns exist and the X type which of them are
      // offered for X. Changing either one later would replace variables already chosen.
      Choose(*d.cbDataSource, c.source);
      Choose(*d.cbXVarDataType, c.dates ? u"Plot date values on X-axis" : u"Plot numeric values on X-axis");
      Choose(*d.cbYVariable, c.y);
      Choose(*d.cbXVariable, c.x);
      Choose(*d.cbDataLabels, c.label);
      d.pcPages->SetActivePage(d.tsOptions);
      Check(*d.xbUseConnector, c.connect);
      Check(*d.xbShowDataLabelOnGraph, c.onGraph);
      Check(*d.xbShowDataLabelInTooltip, c.tooltip);
      d.cbLegendPos->SetItemIndex(c.legend);
      d.pcPages->SetActivePage(d.tsScales);
      // Each range is checked before its texts are set, because its boxes are enabled by the check
      // box.
      Check(*d.xbYAxisScaleRange);
      d.ebYMin->SetText(User(-1.5));
      d.ebYMax->SetText(User(9));
      Check(*d.xbXAxisScaleRange);
      // A date range is entered in the date boxes and a numeric one in the number boxes; the X
      // type chosen above decides which pair is shown. The lower value must be smaller than the
      // upper one, or OK refuses the range.
      if (c.dates) {
        d.dpXMin->SetText(ShortDate(45000));
        d.dpXMax->SetText(ShortDate(45100));
      } else {
        d.ebXMin->SetText(User(0.25));
        d.ebXMax->SetText(User(2));
      }
      Click(*d.btnOk);
    });
    ASSERT_EQ(result, mrOk) << N(c.source);
    std::u16string id;
    // From here on the dialog's controls show the chart as read back from what OK wrote, and id
    // names its element in the returned page.
    const auto page = ReloadWritten(id);
    const std::string what = N(c.source) + N(c.x);
    EXPECT_EQ(dialog->cbDataSource->Text(), c.source) << what;
    EXPECT_EQ(dialog->cbXVarDataType->ItemIndex(), c.dates ? 1 : 0) << what;
    EXPECT_EQ(dialog->cbYVariable->Text(), c.y) << what;
    EXPECT_EQ(dialog->cbXVariable->Text(), c.x) << what;
    EXPECT_EQ(dialog->cbDataLabels->Text(), c.label) << what;
    EXPECT_EQ(dialog->xbUseConnector->Checked(), c.connect) << what;
    EXPECT_EQ(dialog->xbShowDataLabelOnGraph->Checked(), c.onGraph) << what;
    EXPECT_EQ(dialog->xbShowDataLabelInTooltip->Checked(), c.tooltip) << what;
    EXPECT_EQ(dialog->cbLegendPos->ItemIndex(), c.legend) << what;
    EXPECT_EQ(dialog->ebYMin->Text(), User(-1.5)) << what;
    EXPECT_EQ(dialog->ebYMax->Text(), User(9)) << what;
    if (c.dates) {
      EXPECT_EQ(dialog->dpXMin->Text(), ShortDate(45000)) << what;
      EXPECT_EQ(dialog->dpXMax->Text(), ShortDate(45100)) << what;
    } else {
      EXPECT_EQ(dialog->ebXMin->Text(), User(0.25)) << what;
    }
    // A second OK on the reloaded chart must change nothing, which would catch a value that shifts
    // a little with every round of writing and loading.
    EXPECT_EQ(OptionsChangedByOk(*page, id), "True []\n") << what;
  }
}

// Dates on X: the X list holds the date columns, a series' X that is no date column
// becomes the first, and the fixed X range is unchecked; a date chart opens with each
// series' own X.
TEST_F(ScatterPlotDialogTest, TheXTypeDecidesTheXColumnsAndTheXRangeBoxes) {
  CScatterplotProxy model;
  model.SetDataSource("Visits");
  model.SetPlotDateOnX(true);
  model.AddSeries({"A", "Count", "Due", "", "", ""});
  model.AddSeries({"B", "Count", "Day", "", "", ""});
  auto page = PageOfModel(model, u"Dates", EChartKind::kScatter);
  Make().LoadFromElement(page->ById(u"k").get());
  // The list keeps the table's column order and leaves out "Count" and "Who", which are no dates.
  EXPECT_EQ(Items(*dialog->cbXVariable), (std::vector<std::u16string>{u"Day", u"Due"}));
  // "Due" is the second entry, so the stored choice has been kept and not replaced by the first
  // one.
  EXPECT_EQ(dialog->cbXVariable->Text(), u"Due");
  EXPECT_EQ(Series(1).xVariable, u"Day");
  Show([&](Dialog& d) {
    EXPECT_TRUE(d.dpXMin->Visible());
    EXPECT_FALSE(d.ebXMin->Visible());
    Choose(*d.cbXVarDataType, u"Plot numeric values on X-axis");
    EXPECT_EQ(Items(*d.cbXVariable), (std::vector<std::u16string>{u"Count"}));
    // Changing the X type reaches both series, not just the selected one whose variables are in
    // the boxes.
    EXPECT_EQ(Series(0).xVariable, u"Count");
    EXPECT_EQ(Series(1).xVariable, u"Count");
    EXPECT_TRUE(d.ebXMin->Visible());
    EXPECT_FALSE(d.ebXMin->Enabled()) << "the X range starts unchecked";
    d.pcPages->SetActivePage(d.tsScales);
    // Checks the range under numbers, so that its being unchecked after the next change of type is
    // a real effect and not the state it started in.
    Check(*d.xbXAxisScaleRange);
    EXPECT_TRUE(d.ebXMin->Enabled());
    d.pcPages->SetActivePage(d.tsGeneral);
    Choose(*d.cbXVarDataType, u"Plot date values on X-axis");
    EXPECT_FALSE(d.xbXAxisScaleRange->Checked());
    EXPECT_EQ(Series(1).xVariable, u"Day");
    Choose(*d.cbDataSource, u"Costs");
    EXPECT_TRUE(Items(*d.cbXVariable).empty()) << "a table without date columns";
    // With no date column to fall back on, the X variable becomes empty instead of keeping a
    // column of the former table, while Y takes the first number column of Costs.
    EXPECT_EQ(Series(0).xVariable, u"");
    EXPECT_EQ(Series(0).yVariable, u"Amount");
  });
}

TEST_F(ScatterPlotDialogTest, TheScaleChecksKeepTheDialogOpenWithABalloonAtTheEntry) {
  const std::u16string number = LoadLvString(IDS_ENTER_NUMBER);
  // The two axes have different messages, so the text of the balloon also tells which axis was
  // refused. Equal limits count as wrong: 5 and 5 is refused like 7 and 2.
  const struct {
    bool x, y;
    const char16_t *low, *high;
    std::u16string message;  // empty: accepted
  } cases[] = {
      {true, false, u"5", u"5", u"MIN must be < MAX"},
      {false, true, u"5", u"5", u"Maximum must be greater then minimum."},
      {false, true, u"7", u"2", u"Maximum must be greater then minimum."},
      {true, false, u"", u"5", number},
      {true, true, u"1", u"", number},
      {false, false, u"", u"", u""},  // unchecked ranges are not read
      {true, true, u"1", u"2", u""},
  };
  for (const auto& c : cases) {
    // Clears the balloons of the case before, so that the list compared below holds this case's
    // alone.
    CloseBalloons();
    Make().SetGraphName(u"Plot");
    const int result = Show([&](Dialog& d) {
      d.lvLines->Items().Item(0)->CancelEdit();
      d.pcPages->SetActivePage(d.tsScales);
      Check(*d.xbXAxisScaleRange, c.x);
      Check(*d.xbYAxisScaleRange, c.y);
      // Both axes get the same texts even if one of them is unchecked. In the first case Y holds 5
      // and 5 too, yet the X message alone may appear.
      for (TEdit* box : {d.ebXMin, d.ebYMin}) box->SetText(c.low);
      for (TEdit* box : {d.ebXMax, d.ebYMax}) box->SetText(c.high);
      // Leaves the Scales page before OK, so a refusal has to bring it back by itself.
      d.pcPages->SetActivePage(d.tsOptions);
      Click(*d.btnOk);
      if (d.ModalResult() == mrNone) {
        EXPECT_EQ(d.pcPages->ActivePage(), d.tsScales);
      }
    });
    const std::string what = N(c.low) + "/" + N(c.high);
    // A refused OK leaves the dialog open when the callback ends, and Show then reports mrCancel.
    EXPECT_EQ(result, c.message.empty() ? mrOk : mrCancel) << what;
    // A single balloon is expected even for 1 and an empty maximum on both axes: the checks stop
    // at the first entry that fails.
    EXPECT_EQ(Balloons(), c.message.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{c.message})
        << what;
  }
  // The validators return the message to show, and an empty text means that the entry is accepted.
  EXPECT_EQ(Dialog::ValidateNumberText(u"abc").empty(), false);
  EXPECT_EQ(Dialog::ValidateNumberText(User(-3.5)), u"");
  EXPECT_EQ(Dialog::ValidateDateText(u"no date"), u"Enter a date.");
  EXPECT_EQ(Dialog::ValidateDateText(ShortDate(45000)), u"");
}

// OK or Cancel while a series caption is being edited ends the editing and leaves the
// dialog open; the next OK closes it.
TEST_F(ScatterPlotDialogTest, OkOrCancelWhileACaptionIsEditedOnlyEndsTheEditing) {
  Make().SetGraphName(u"Plot");
  // Counts the OK presses to prove that the callback ran to its end: the ASSERT in the middle
  // would leave it early.
  int okPresses = 0;
  const int result = Show([&](Dialog& d) {
    TListItem* item = d.lvLines->Items().Item(0);
    // The first series may already be in edit mode when the dialog appears, so editing is started
    // just when it is not.
    if (!d.lvLines->IsEditing()) item->EditCaption();
    d.lvLines->EditControl()->SetText(u"Dropped");
    Click(*d.btnCancel);
    EXPECT_EQ(d.ModalResult(), mrNone);
    EXPECT_EQ(item->Caption(), u"New Line") << "Cancel gives the typed text up";
    ASSERT_TRUE(item->EditCaption());
    d.lvLines->EditControl()->SetText(u"Kept");
    Click(*d.btnOk);
    ++okPresses;
    EXPECT_EQ(d.ModalResult(), mrNone);
    EXPECT_EQ(item->Caption(), u"Kept");
    Click(*d.btnOk);
    ++okPresses;
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(okPresses, 2);
  CScatterplotProxy::CSeriesData series;
  ModelOf(dialog->GetGraphHtml())->GetSeries(0, series);
  EXPECT_EQ(series.name, "Kept");
}

// A form without data tables: nothing to choose, and OK still writes the series.
class ScatterPlotWithoutTablesTest : public ScatterPlotDialogTest {
 protected:
  // Replaces the whole form instead of adding to the base class's body, which would bring its
  // tables along.
  std::string FormBody() const override { return "<body><p>No tables</p></body>"; }
};

TEST_F(ScatterPlotWithoutTablesTest, OkWritesAnEmptyDataSourceAndEmptyVariables) {
  Make().SetGraphName(u"Plot");
  EXPECT_TRUE(Items(*dialog->cbDataSource).empty());
  const int result = Show([](Dialog& d) {
    Click(*d.btnOk);  // ends the first series' caption editing
    Click(*d.btnOk);
  });
  ASSERT_EQ(result, mrOk);
  const auto written = ModelOf(dialog->GetGraphHtml());
  // Missing choices are written as empty texts, and the series itself is still written.
  EXPECT_EQ(written->GetDataSource(), "");
  ASSERT_EQ(written->GetNumberOfSeries(), 1);
  CScatterplotProxy::CSeriesData series;
  written->GetSeries(0, series);
  EXPECT_EQ(series.yvariable, "");
  EXPECT_EQ(series.xvariable, "");
}

// Saves a picture of each of four pages and compares nothing. The source is chosen before the
// second series is added, so that series takes its variables from Sales.
TEST_F(ScatterPlotDialogTest, Pictures) {
  Make().SetGraphName(u"Plot1");
  Show([](Dialog& d) {
    d.lvLines->Items().Item(0)->CancelEdit();
    Choose(*d.cbDataSource, u"Sales");
    Click(*d.btnAdd);
    d.lvLines->Items().Item(1)->CancelEdit();
    for (TTabSheet* page : {d.tsGeneral, d.tsScales, d.tsLabels, d.tsOptions}) {
      d.pcPages->SetActivePage(page);
      lvtest::Picture(d, ("scatter_plot_dialog_" + N(page->Name()) + ".png").c_str());
    }
  });
}

}  // namespace scatter_plot_dialog_test
