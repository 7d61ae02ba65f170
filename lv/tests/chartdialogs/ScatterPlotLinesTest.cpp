// The scatterplot dialog's calculated and reference lines: lines written with their
// complete points and read back, the input rows' checks, the X type switching the X
// columns, the reference lines taken from the form's fields, the label checks at OK and
// while the line selection changes.

#include <gtest/gtest.h>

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
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace scatter_plot_lines_test {

using namespace vcl;
using formviewtest::N;
using vcltest::Check;
using vcltest::Choose;
using vcltest::Click;
using Dialog = TScatterPlotPropertyDialog;
using Strings = std::vector<std::u16string>;

// Box and grid texts are in the user format, while the written chart holds plain numbers such as
// "2.5". Expectations on controls go through this function, those on the model use literals.
std::u16string User(double value) { return groundwork::DoubleToStr(value, groundwork::eUserFormat); }

std::u16string ShortDate(double date) {
  std::u16string text;
  groundwork::ConvertDateToStr(date, u"ddddd", text, LOCALE_USER_DEFAULT);
  return text;
}

// Lists what a grid column offers for choice. The cast is unchecked, so the column must be a combo
// box column, such as the value and label columns of the grids that take lines from fields.
Strings ColumnItems(TNextGrid& grid, int column) {
  Strings items;
  auto& list = static_cast<TNxComboBoxColumn*>(grid.Columns()[column])->Items();
  for (int i = 0; i < list.Count(); ++i) items.push_back(list.Strings(i));
  return items;
}

// Reads the confirmed rows from top to bottom. What is typed in the input row is not a row yet and
// does not appear here. Note that Cells takes the column first.
Strings Column(TNextGrid& grid, int column) {
  Strings cells;
  for (int row = 0; row < grid.RowCount(); ++row) cells.push_back(grid.Cells(column, row));
  return cells;
}

// The fixture's tables, and fields of the form outside them: "Goal" (a number),
// "Deadline" (a date) and "Note" (a text).
class ScatterPlotLinesTest : public chartdialogtest::ChartDialogTest<Dialog> {
 protected:
  // The three fields go in front of the graph's div and so lie in no data table, which makes their
  // data source the empty text. As insert throws on npos, the div must be present in kFormHtml.
  std::string FormBody() const override {
    std::string body = chartdialogtest::kFormHtml;
    body.insert(body.find("<div id=g"),
                "<span id=gl clv:control=text clv:controlname=Goal clv:datatype=decimal></span>"
                "<span id=dl clv:control=text clv:controlname=Deadline clv:datatype=date></span>"
                "<span id=nt clv:control=text clv:controlname=Note clv:datatype=text></span>");
    return body;
  }
  static std::unique_ptr<CScatterplotProxy> ModelOf(const std::u16string& html) {
    return chartdialogtest::ModelOfElement<CScatterplotProxy>(html);
  }
  // A new calculated line with that name, selected and loaded into its controls.
  static TListItem* AddCalcLine(Dialog& d, const std::u16string& name) {
    d.pcPages->SetActivePage(d.tsCalcLines);
    Click(*d.btnAddCalcLine);
    TListItem* item = d.lvCalcLines->Items().Item(d.lvCalcLines->Items().Count() - 1);
    item->CancelEdit();
    item->SetCaption(name);
    d.lvCalcLines->SetSelected(item);
    // The dialog answers a change of selection through the message queue. Without running it, the
    // controls could still belong to the line selected before.
    Application->ProcessMessages();
    // The item is returned even if the dialog refused to leave the former line, so a caller can
    // test which of the two is selected.
    return item;
  }
  // Writes a confirmed row straight into the grid, past the checks of the input row. This is how a
  // test gets an incomplete row such as a Y without an X into a line.
  static void AddRow(TNextGrid& grid, const Strings& cells) {
    const int row = grid.RowCount();
    grid.AddRow();
    for (size_t column = 0; column < cells.size(); ++column)
      grid.SetCells(static_cast<int>(column), row, cells[column]);
  }
  // Goes the way of a user: fills the input row and asks the grid to accept it, which runs the
  // dialog's checks. Columns beyond the given inputs keep what they held.
  static bool TypeInput(TNextGrid& grid, const Strings& inputs) {
    for (size_t column = 0; column < inputs.size(); ++column)
      grid.Columns()[static_cast<int>(column)]->SetInputValue(inputs[column]);
    return grid.AcceptInput();
  }
  // Type 0 goes with a typed value such as "10", type 1 with the name of a field such as "Goal".
  // The fixed colour can be recognised when a chart is read back.
  static CScatterplotProxy::CRefLineData RefLine(const std::string& value, const std::string& label, int type) {
    CScatterplotProxy::CRefLineData line;
    line.value = value;
    line.label = label;
    line.color = "#00FF00";
    line.type = type;
    return line;
  }
};

TEST_F(ScatterPlotLinesTest, CalculatedLinesKeepTheirCompletePointsAndReadBackUnchanged) {
  Make().SetGraphName(u"Plot");
  const int result = Show([&](Dialog& d) {
    d.lvLines->Items().Item(0)->CancelEdit();
    d.pcPages->SetActivePage(d.tsCalcLines);
    AddCalcLine(d, u"Trend");
    EXPECT_TRUE(d.gvCalcLines->Enabled());
    // The grid's cells are Y, then X, while the model's points are X, then Y: this row becomes the
    // point {"2", "1.5"}.
    AddRow(*d.gvCalcLines, {User(1.5), User(2)});
    // Typed into the input row, never confirmed.
    d.gvCalcLines->Columns()[Dialog::kColCalcY]->SetInputValue(User(3));
    d.gvCalcLines->Columns()[Dialog::kColCalcX]->SetInputValue(User(4));
    Check(*d.xbShowCalcLineName);
    // The boxes depend on each other in steps: showing the name allows a position to be specified,
    // and specifying one enables its boxes.
    EXPECT_TRUE(d.xbSpecifyLabelPos->Enabled());
    EXPECT_FALSE(d.ebLabelPosX->Enabled());
    Check(*d.xbSpecifyLabelPos);
    EXPECT_TRUE(d.ebLabelPosX->Enabled());
    d.ebLabelPosX->SetText(User(2.5));
    d.ebLabelPosY->SetText(User(7));
    d.cpCalcLineColor->SetSelectedColor(clBlue);
    // A line without a complete point, selected last: storing it takes the first one's
    // controls into the first record.
    AddCalcLine(d, u"Half");
    EXPECT_EQ(d.gvCalcLines->RowCount(), 0) << "the grid shows the selected line";
    EXPECT_FALSE(d.xbShowCalcLineName->Checked());
    // The row has a Y but no X, so the line ends up without a single complete point.
    AddRow(*d.gvCalcLines, {User(9), u""});
    Click(*d.btnOk);
  });
  ASSERT_EQ(result, mrOk);
  const auto written = ModelOf(dialog->GetGraphHtml());
  ASSERT_EQ(written->GetNumberOfCalcLines(), 1) << "a line without a complete point is dropped";
  CScatterplotProxy::CCalcLineData line;
  written->GetCalcLine(0, line);
  EXPECT_EQ(line.label, "Trend");
  EXPECT_TRUE(line.bShowName);
  EXPECT_TRUE(line.bLabelPosSpecified);
  EXPECT_EQ(line.labelPosX, "2.5");
  EXPECT_EQ(line.labelPosY, "7");
  EXPECT_EQ(line.color, "#0000FF");
  // The second point was typed into the input row and never confirmed. It survives because
  // changing the selected line stores the input row too, if it makes a complete point.
  EXPECT_EQ(line.points, (std::vector<std::pair<std::string, std::string>>{{"2", "1.5"}, {"4", "3"}}));

  std::u16string id;
  const auto page = ReloadWritten(id);
  ASSERT_EQ(dialog->lvCalcLines->Items().Count(), 1);
  // Reads the record behind the list item, not the controls, so the check does not depend on which
  // line is selected.
  const Dialog::CCalcLineData* record = dialog->CalcLineOf(dialog->lvCalcLines->Items().Item(0));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->labelXNumber, User(2.5));
  ASSERT_EQ(record->points.size(), 2u);
  EXPECT_EQ(record->points[0].y, User(1.5));
  EXPECT_EQ(record->points[1].xNumber, User(4));
  EXPECT_EQ(OptionsChangedByOk(*page, id), "True []\n");
}

TEST_F(ScatterPlotLinesTest, TheInputRowsRefuseWhatIsNoPointOrLineAndRestartWhereToFix) {
  // These texts must outlive the table below, which holds pointers to them; a null pointer there
  // stands for no balloon.
  const std::u16string number = LoadLvString(IDS_ENTER_NUMBER), date = LoadLvString(IDS_ENTER_DATE);
  enum Grid { kCalc, kYRef, kXRef };
  // The caret column matters for a line without a label. With 5 and an empty label, accepting in
  // the value column adds nothing and moves on to the label; accepting again in the label column
  // adds the line. With a label already typed, the value column is enough. A refused row restarts
  // at the cell to be filled, an accepted one at the first visible cell.
  const struct {
    Grid grid;
    bool dates;
    Strings inputs;
    int caretColumn;
    bool added;
    const std::u16string* balloon;
    int restartColumn;
  } cases[] = {
      {kCalc, false, {u"", User(2)}, 0, false, nullptr, Dialog::kColCalcY},
      {kCalc, false, {u"abc", User(2)}, 0, false, nullptr, Dialog::kColCalcY},
      {kCalc, false, {User(1), u""}, 0, false, nullptr, Dialog::kColCalcX},
      {kCalc, false, {User(1), User(2)}, 1, true, nullptr, Dialog::kColCalcY},
      {kCalc, true, {User(1), u"", u"no date"}, 0, false, nullptr, Dialog::kColCalcXDate},
      {kCalc, true, {User(1), u"", ShortDate(45000)}, 0, true, nullptr, Dialog::kColCalcY},
      {kYRef, false, {u"", u""}, 0, false, nullptr, Dialog::kColRefValue},
      {kYRef, false, {u"", u"Goal"}, 0, false, &number, Dialog::kColRefValue},
      {kYRef, false, {User(5), u""}, 0, false, nullptr, Dialog::kColRefLabel},
      {kYRef, false, {User(5), u""}, 1, true, nullptr, Dialog::kColRefValue},
      {kYRef, false, {u"5x", u"L"}, 0, false, &number, Dialog::kColRefValue},
      {kXRef, false, {User(2), u"", u"Start"}, 0, true, nullptr, Dialog::kColXRefValue},
      {kXRef, true, {u"", u"", u"Start"}, 1, false, &date, Dialog::kColXRefDate},
      {kXRef, true, {u"", u"no date", u"Start"}, 1, false, &date, Dialog::kColXRefDate},
      {kXRef, true, {u"", ShortDate(45000), u"Start"}, 1, true, nullptr, Dialog::kColXRefDate},
  };
  Make();
  Show([&](Dialog& d) {
    d.lvLines->Items().Item(0)->CancelEdit();
    AddCalcLine(d, u"Line");
    // The cases share one dialog, so accepted rows pile up and each case compares with the row
    // count it found.
    for (const auto& c : cases) {
      const std::string what = N(c.inputs[0]) + "/" + N(c.inputs[1]);
      d.pcPages->SetActivePage(d.tsGeneral);
      // The X type is set before the rows are counted, since it decides which X column the grid
      // shows and checks.
      Choose(*d.cbXVarDataType, c.dates ? u"Plot date values on X-axis" : u"Plot numeric values on X-axis");
      TNextGrid& grid = c.grid == kCalc ? *d.gvCalcLines : c.grid == kYRef ? *d.gvYRefLines : *d.gvXRefLines;
      d.pcPages->SetActivePage(c.grid == kCalc ? d.tsCalcLines : d.tsRefLines);
      CloseBalloons();
      grid.EndEditing();
      const int before = grid.RowCount();
      // Sets the column the caret is taken to stand in when the row is accepted; this alone
      // separates the two cases with 5 and an empty label.
      grid.SetSelectedColumn(c.caretColumn);
      EXPECT_EQ(TypeInput(grid, c.inputs), c.added) << what;
      EXPECT_EQ(grid.RowCount(), before + (c.added ? 1 : 0)) << what;
      EXPECT_EQ(Balloons(), c.balloon ? Strings{*c.balloon} : Strings{}) << what;
      // Editing is restarted through the message queue, so the queue has to run before the editing
      // state is read.
      Application->ProcessMessages();
      EXPECT_TRUE(grid.Editing()) << what;
      EXPECT_EQ(grid.EditingColumn(), c.restartColumn) << what;
      grid.EndEditing();
      // A refused row leaves its texts in the input row. Clearing every column keeps them out of
      // the next case, which may fill fewer columns.
      for (int column = 0; column < grid.Columns().Count(); ++column) grid.Columns()[column]->SetInputValue(u"");
    }
  });
}

// Numbers to dates: line positions typed for numbers no longer hold, points and typed X
// lines keep their number texts but write nothing until dates are typed, X lines taken from
// fields go; Y lines stay.
TEST_F(ScatterPlotLinesTest, SwitchingXToDatesKeepsWhatWasTypedButWritesOnlyDates) {
  CScatterplotProxy model;
  model.SetDataSource("Sales");
  CScatterplotProxy::CCalcLineData line;
  line.label = "Trend";
  line.bShowName = line.bLabelPosSpecified = true;
  line.labelPosX = "1";
  line.labelPosY = "2";
  line.points = {{"1", "2"}, {"3", "4"}};
  model.AddCalcLine(line);
  model.AddRefLine(CScatterplotProxy::rldX, RefLine("10", "Ten", 0));
  model.AddRefLine(CScatterplotProxy::rldY, RefLine("Goal", "", 1));
  auto page = PageOfModel(model, u"Lines", EChartKind::kScatter);
  Make().LoadFromElement(page->ById(u"k").get());
  EXPECT_EQ(Column(*dialog->gvXRefLines, Dialog::kColXRefValue), Strings{User(10)});
  // The stored line is of type 1, so the option opens on fields instead of typed values, and its
  // empty label is shown as "(None)".
  EXPECT_EQ(dialog->cbYRefLineDataOption->ItemIndex(), Dialog::kRefFromControls);
  EXPECT_EQ(Column(*dialog->gvYRefLinesDataSrc, Dialog::kColRefLabel), Strings{u"(None)"});
  const int result = Show([&](Dialog& d) {
    // The first line is selected by a message sent on showing, so the queue is run before the
    // selection is read.
    Application->ProcessMessages();
    ASSERT_EQ(d.lvCalcLines->Selected(), d.lvCalcLines->Items().Item(0)) << "the first line is selected on showing";
    EXPECT_EQ(d.ebLabelPosX->Text(), User(1));
    d.cbXRefLineDataOption->SetItemIndex(Dialog::kRefFromControls);
    // Setting ItemIndex in code does not raise OnChange in the VCL, so the handler is called by
    // hand.
    d.cbXRefLineDataOption->OnChange(d.cbXRefLineDataOption);
    AddRow(*d.gvXRefLinesDataSrc, {u"Goal", u"Note"});
    // Goes back to typed lines, so the row taken from a field sits in a grid that is not in use.
    // The change to dates must empty that grid all the same.
    d.cbXRefLineDataOption->SetItemIndex(Dialog::kRefManual);
    d.cbXRefLineDataOption->OnChange(d.cbXRefLineDataOption);
    Choose(*d.cbXVarDataType, u"Plot date values on X-axis");
    EXPECT_FALSE(d.CalcLineOf(d.lvCalcLines->Items().Item(0))->manualPosition);
    EXPECT_FALSE(d.xbSpecifyLabelPos->Checked());
    EXPECT_TRUE(d.dpLabelPosX->Visible());
    EXPECT_FALSE(d.gvCalcLines->Columns()[Dialog::kColCalcX]->Visible());
    // The number column is merely hidden; its texts stay in the rows.
    EXPECT_EQ(Column(*d.gvCalcLines, Dialog::kColCalcX), (Strings{User(1), User(3)}));
    // The typed line is still there, but its date cell is empty: the number 10 is not turned into
    // a date.
    EXPECT_EQ(Column(*d.gvXRefLines, Dialog::kColXRefDate), Strings{u""});
    EXPECT_EQ(d.gvXRefLinesDataSrc->RowCount(), 0);
    EXPECT_EQ(d.gvYRefLinesDataSrc->RowCount(), 1);
    // With dates on X the fields offered are date fields, and "Deadline" is the one such field of
    // this form.
    EXPECT_EQ(ColumnItems(*d.gvXRefLinesDataSrc, Dialog::kColRefValue), Strings{u"Deadline"});
    Click(*d.btnOk);
  });
  ASSERT_EQ(result, mrOk);
  const auto written = ModelOf(dialog->GetGraphHtml());
  EXPECT_EQ(written->GetNumberOfCalcLines(), 0) << "points need date X texts";
  EXPECT_EQ(written->GetNumberOfRefLines(CScatterplotProxy::rldX), 0);
  ASSERT_EQ(written->GetNumberOfRefLines(CScatterplotProxy::rldY), 1);
  CScatterplotProxy::CRefLineData y;
  written->GetRefLine(CScatterplotProxy::rldY, 0, y);
  EXPECT_EQ(y.value, "Goal");
  EXPECT_EQ(y.label, "");
  EXPECT_EQ(y.type, 1);
  EXPECT_EQ(y.color, "#00FF00");
}

TEST_F(ScatterPlotLinesTest, LinesFromFieldsOfferEachFieldOnceAndLabelsOfTheValuesSource) {
  Make().SetGraphName(u"Plot");
  TNextGrid& y = *dialog->gvYRefLinesDataSrc;
  // Number fields of the tables and of the form itself, in alphabetical order. "Deadline" and
  // "Note" are missing because they are no numbers.
  EXPECT_EQ(ColumnItems(y, Dialog::kColRefValue), (Strings{u"Amount", u"Goal", u"Target", u"Units"}));
  EXPECT_EQ(dialog->DataSourceOfField(u"Units"), u"Sales");
  EXPECT_EQ(dialog->DataSourceOfField(u"Goal"), u"");
  const int result = Show([&](Dialog& d) {
    d.lvLines->Items().Item(0)->CancelEdit();
    d.pcPages->SetActivePage(d.tsRefLines);
    d.cbYRefLineDataOption->SetItemIndex(Dialog::kRefFromControls);
    d.cbYRefLineDataOption->OnChange(d.cbYRefLineDataOption);
    EXPECT_TRUE(d.pnlYRefLineDataSrc->Visible());
    EXPECT_FALSE(d.pnlYRefLineGrid->Visible());
    y.Columns()[Dialog::kColRefValue]->SetInputValue(u"Units");
    // The label list is filled when a label cell is about to be edited, from the source of the
    // value in the same row. "Units" belongs to Sales, so the columns of Sales are offered.
    ASSERT_TRUE(y.EditCell(Dialog::kColRefLabel, kNxInputRow));
    EXPECT_EQ(ColumnItems(y, Dialog::kColRefLabel), (Strings{u"(None)", u"Region", u"Target", u"Units"}));
    y.EndEditing();
    EXPECT_TRUE(TypeInput(y, {u"Units", u"Region"}));
    // "Target" comes from Sales and "Goal" from outside the tables. The row is accepted, but its
    // label is replaced by "(None)".
    EXPECT_TRUE(TypeInput(y, {u"Target", u"Goal"})) << "a label of another source";
    EXPECT_FALSE(TypeInput(y, {u"", u"Region"}));
    EXPECT_EQ(Column(y, Dialog::kColRefLabel), (Strings{u"Region", u"(None)"}));
    y.SetCells(Dialog::kColRefValue, 0, u"Goal");
    // Setting a cell in code does not tell the dialog, so the handler that adjusts the label is
    // called with the column and row of the change.
    y.OnChange(&y, Dialog::kColRefValue, 0);
    EXPECT_EQ(y.Cells(Dialog::kColRefLabel, 0), u"(None)") << "the label followed the value's source";
    ASSERT_TRUE(y.EditCell(Dialog::kColRefLabel, 0));
    // For a value outside the tables the labels are the form's other loose fields, whatever their
    // data type, and the value's own field.
    EXPECT_EQ(ColumnItems(y, Dialog::kColRefLabel), (Strings{u"(None)", u"Deadline", u"Goal", u"Note"}));
    y.EndEditing();
    Click(*d.btnOk);
  });
  ASSERT_EQ(result, mrOk);
  const auto written = ModelOf(dialog->GetGraphHtml());
  ASSERT_EQ(written->GetNumberOfRefLines(CScatterplotProxy::rldY), 2);
  CScatterplotProxy::CRefLineData line;
  written->GetRefLine(CScatterplotProxy::rldY, 1, line);
  EXPECT_EQ(line.value, "Target");
  EXPECT_EQ(line.label, "") << "\"(None)\" is written as no label";
  EXPECT_EQ(line.type, 1);
}

TEST_F(ScatterPlotLinesTest, TypedReferenceLinesTheAngleAndTheLineListWidth) {
  CScatterplotProxy model;
  model.AddRefLine(CScatterplotProxy::rldY, RefLine("12.5", "Target", 0));
  model.AddRefLine(CScatterplotProxy::rldY, RefLine("not a number", "Gone", 0));
  model.SetXScaleTickLabelAngle(/*primary=*/false, 20);
  auto page = PageOfModel(model, u"Angles", EChartKind::kScatter);
  Make().LoadFromElement(page->ById(u"k").get());
  EXPECT_EQ(Column(*dialog->gvYRefLines, Dialog::kColRefValue), Strings{User(12.5)})
      << "a value that is none is left out";
  // The colour picker takes its colour from the stored lines.
  EXPECT_EQ(ChartColorText(dialog->cpYRefLineColor->SelectedColor()), "#00FF00");
  EXPECT_EQ(dialog->cbXRefLineLabelAngle->Text(), u"0") << "20 is not an angle of the list";
  const int result = Show([&](Dialog& d) {
    d.pcPages->SetActivePage(d.tsCalcLines);
    // Measured while the list is empty, as the width to compare with once the scroll bar has
    // appeared.
    const int wide = d.lvCalcLines->Column(0)->Width();
    // Twenty-one lines are more than the list can show at once. The vertical scroll bar then takes
    // its width from the column, which keeps the captions from needing a horizontal one.
    for (int i = 0; i < 21; ++i) {
      Click(*d.btnAddCalcLine);
      d.lvCalcLines->Items().Item(i)->CancelEdit();
    }
    EXPECT_EQ(d.lvCalcLines->Column(0)->Width(), wide - GetSystemMetrics(SM_CXVSCROLL));
    d.pcPages->SetActivePage(d.tsRefLines);
    Choose(*d.cbXRefLineLabelAngle, u"90");
    d.gvYRefLines->Columns()[Dialog::kColRefValue]->SetInputValue(User(-3));
    Click(*d.btnOk);
  });
  ASSERT_EQ(result, mrOk);
  const auto written = ModelOf(dialog->GetGraphHtml());
  EXPECT_EQ(written->GetXScaleTickLabelAngle(false), 90);
  // The 21 lines have no points, so none of them is written.
  EXPECT_EQ(written->GetNumberOfCalcLines(), 0);
  // The stored 12.5 comes first and the -3 from the input row second; the stored text that is no
  // number is gone.
  ASSERT_EQ(written->GetNumberOfRefLines(CScatterplotProxy::rldY), 2) << "the unconfirmed input row counts";
  CScatterplotProxy::CRefLineData line;
  written->GetRefLine(CScatterplotProxy::rldY, 1, line);
  EXPECT_EQ(line.value, "-3");
  EXPECT_EQ(line.type, 0);
}

// An invalid label position keeps its line selected; at OK a line whose stored position is
// missing is selected again and its box shows why, on the Calculated Lines page.
TEST_F(ScatterPlotLinesTest, LabelPositionsAreCheckedWhenTheLineChangesAndAtOk) {
  Make().SetGraphName(u"Plot");
  // Both presses must be counted at the end, which proves that the callback was not left before
  // the second OK.
  int presses = 0;
  const int result = Show([&](Dialog& d) {
    d.lvLines->Items().Item(0)->CancelEdit();
    d.pcPages->SetActivePage(d.tsCalcLines);
    TListItem* first = AddCalcLine(d, u"First");
    AddRow(*d.gvCalcLines, {User(1), User(1)});
    Check(*d.xbShowCalcLineName);
    Check(*d.xbSpecifyLabelPos);
    // The text begins with digits but is no number as a whole, so reading just its start would
    // wrongly let it pass.
    d.ebLabelPosX->SetText(u"12abc");
    TListItem* second = AddCalcLine(d, u"Second");
    EXPECT_EQ(d.lvCalcLines->Selected(), first) << "refused while the position is no number";
    // An empty box lets the user leave the line, so the missing position is stored and has to be
    // caught at OK instead.
    d.ebLabelPosX->SetText(u"");
    d.lvCalcLines->SetSelected(second);
    Application->ProcessMessages();
    EXPECT_EQ(d.lvCalcLines->Selected(), second) << "an empty box does not hold the line";
    // Moves to another page with the other line selected, so OK must change both the page and the
    // selection to show the fault.
    d.pcPages->SetActivePage(d.tsGeneral);
    CloseBalloons();
    Click(*d.btnOk);
    ++presses;
    EXPECT_EQ(d.ModalResult(), mrNone);
    EXPECT_EQ(d.pcPages->ActivePage(), d.tsCalcLines);
    EXPECT_EQ(d.lvCalcLines->Selected(), first);
    EXPECT_TRUE(d.ebLabelPosX->Enabled());
    EXPECT_EQ(Balloons(), Strings{LoadLvString(IDS_ENTER_NUMBER)});
    // Runs what the new selection left in the queue before typing, so that nothing pending can
    // touch the boxes afterwards.
    Application->ProcessMessages();
    d.ebLabelPosX->SetText(User(3));
    d.ebLabelPosY->SetText(User(4));
    // The second OK finds a complete position, 3 and 4, and closes the dialog, although the second
    // line has no points at all.
    CloseBalloons();
    Click(*d.btnOk);
    ++presses;
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(presses, 2);
}

// Saves pictures of the two line pages without comparing them. The rows are put straight into the
// grids, so no input check or message gets into the picture.
TEST_F(ScatterPlotLinesTest, Pictures) {
  Make().SetGraphName(u"Plot1");
  Show([&](Dialog& d) {
    d.lvLines->Items().Item(0)->CancelEdit();
    d.pcPages->SetActivePage(d.tsCalcLines);
    AddCalcLine(d, u"Trend");
    AddRow(*d.gvCalcLines, {User(1.5), User(2)});
    AddRow(*d.gvCalcLines, {User(3), User(4)});
    AddCalcLine(d, u"Limit");
    Check(*d.xbShowCalcLineName);
    lvtest::Picture(d, "scatter_plot_dialog_tsCalcLines.png");
    d.pcPages->SetActivePage(d.tsRefLines);
    // The cells are value, date and label. The date stays empty because X holds numbers here.
    AddRow(*d.gvXRefLines, {User(10), u"", u"Start"});
    d.cbYRefLineDataOption->SetItemIndex(Dialog::kRefFromControls);
    d.cbYRefLineDataOption->OnChange(d.cbYRefLineDataOption);
    AddRow(*d.gvYRefLinesDataSrc, {u"Goal", u"(None)"});
    lvtest::Picture(d, "scatter_plot_dialog_tsRefLines.png");
  });
}

}  // namespace scatter_plot_lines_test
