// The metrics and milestones dialogs over the view's metric document: loading, the name
// and date checks, adding from the input row, removing, moving, and what OK writes (and
// Cancel does not), with ids from the file that hold an apostrophe.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/document/PropertyMap.h"
#include "groundwork/DateUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/metricsview/MetricsDialog.h"
#include "lv/metricsview/MilestonesDialog.h"
#include "lv/tests/metricsview/MetricsViewFixture.h"
#include "lv/tests/services/ServiceTestSupport.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

namespace metrics_dialogs_test {

using metricstest::MetricXml;

// The values come in document order, so comparing the list checks the order of the elements too.
// XML that does not parse gives an empty list, just like a path that matches nothing.
std::vector<std::string> Attributes(const std::string& xml, const std::string& path, const char* attribute) {
  groundwork::XmlDocHandle doc(ParseXML(xml.c_str(), -1));
  std::vector<_xmlNode*> nodes;
  if (doc) SimpleDoXPath(path.c_str(), doc.get(), nodes);
  std::vector<std::string> values;
  for (_xmlNode* node : nodes) values.push_back(GetNodeAttrib(node, attribute));
  return values;
}

// One value is pushed for each matched node, whatever its id holds, so the size is the number of
// elements, including those without an id.
int Count(const std::string& xml, const std::string& path) {
  return static_cast<int>(Attributes(xml, path, "id").size());
}

// The count an XPath gives over the stored XML as xmllint reads it; -1 without the tool.
int XmllintCount(const std::string& xml, const std::string& path) {
  if (!lvtest::RequireTool("xmllint")) return -1;
  const std::string file = lvtest::FreshFolder("metrics-dialogs") + "metrics.xml";
  // The stream is a temporary that closes at the end of this statement, so the whole text is in
  // the file before xmllint opens it.
  std::ofstream(file) << xml;
  const lvtest::CommandResult result = lvtest::RunCommand(
      "xmllint --xpath " + lvtest::ShellQuoted("count(" + path + ")") + " " + lvtest::ShellQuoted(file) + " 2>&1");
  // A failed run gives -2, which no count can equal, and the exit status is tested first because
  // stderr is merged into the output and stoi throws on text that does not start with a number.
  return result.status == 0 ? std::stoi(result.output) : -2;
}

// Formats with the user's locale, so the dates the tests type and expect follow the machine's
// settings instead of one fixed spelling.
std::u16string ShortDate(double date) {
  std::u16string text;
  groundwork::ConvertDateToStr(date, u"ddddd", text, LOCALE_USER_DEFAULT);
  return text;
}

// Runs each test on an open view over a two-metric document. As the tests read it, row 0 is DPMO
// (id A, active) and row 1 is Yield (id B, inactive), and the milestones are Kick-off (K1,
// displayed) and Hidden (not displayed).
class MetricsDialogsTest : public MetricsViewTest {
 protected:
  void SetUp() override {
    MetricsViewTest::SetUp();
    Fill(MetricXml(2));
    view = OpenView();
  }
  // Each call builds a new dialog that loads the document as it stands then, so a test that needs
  // other XML must call Fill first. The handlers are called directly and the dialog is never run
  // modally.
  std::unique_ptr<TMetricsDialog> Metrics() {
    auto dialog = std::make_unique<TMetricsDialog>(vcl::Application);
    dialog->Setup(view);
    return dialog;
  }
  std::unique_ptr<TMilestonesDialog> Milestones() {
    auto dialog = std::make_unique<TMilestonesDialog>(vcl::Application);
    dialog->Setup(view);
    return dialog;
  }
  // Types into a cell as the in-place editor does: the text, then the change.
  template <class Dialog>
  static void Edit(Dialog& dialog, int col, int row, const std::u16string& text) {
    dialog.Grid()->SetCells(col, row, text);
    // The handler is called by hand once the text is in the cell, because it judges what the grid
    // holds. Calling SetCells alone sets up a cell that has not been checked yet.
    dialog.Grid()->OnChange(dialog.Grid(), col, row);
  }
  // The input row's values as typed anew (a refusal leaves an input editor open).
  static bool AddMetric(TMetricsDialog& dialog, const std::u16string& name) {
    dialog.gvMetrics->EndEditing();
    dialog.gcMetric->SetInputValue(name);
    // False means the row was refused. The grid then gains no row and the input cells keep what
    // was typed.
    return dialog.gvMetrics->AcceptInput();
  }
  static bool AddMilestone(TMilestonesDialog& dialog, const std::u16string& name, const std::u16string& date) {
    dialog.gvMilestones->EndEditing();
    dialog.gcMilestone->SetInputValue(name);
    dialog.gcDate->SetInputValue(date);
    return dialog.gvMilestones->AcceptInput();
  }
  // Reads the cells from the top row down, so an expected list fixes the row order and the row
  // count as well as the texts.
  static std::vector<std::u16string> Column(vcl::TNextGrid* grid, int col) {
    std::vector<std::u16string> cells;
    for (int row = 0; row < grid->RowCount(); ++row) cells.push_back(grid->Cells(col, row));
    return cells;
  }

  TMetricsView* view = nullptr;
  // Collects the message box texts of the whole test in the order they appeared. It is not cleared
  // between steps, so the sizes the tests check are running totals.
  std::vector<std::u16string> shown;
};

using Texts = std::vector<std::u16string>;
using Strings = std::vector<std::string>;

TEST_F(MetricsDialogsTest, MetricsDialogLoadsTheMetricsAsStored) {
  auto dialog = Metrics();
  EXPECT_EQ(Column(dialog->gvMetrics, TMetricsDialog::kMetric), (Texts{u"DPMO", u"Yield"}));
  // The grid's check cells hold "True" and "False", while the records and the file use "true" and
  // "false".
  EXPECT_EQ(Column(dialog->gvMetrics, TMetricsDialog::kActive), (Texts{u"True", u"False"}));
  EXPECT_EQ(dialog->gcActive->Header().Caption(), u"Active");
  EXPECT_EQ(dialog->gcMetric->Header().Caption(), u"Metric Name");
  EXPECT_EQ(dialog->gvMetrics->InputCaption(), u"Click here to add a metric");
  EXPECT_EQ(dialog->HelpContext(), 1501);
  EXPECT_EQ(dialog->ClientWidth(), 354);
  ASSERT_EQ(dialog->Records().size(), 2u);
  EXPECT_EQ(dialog->Records()[0]->id, u"A");
}

TEST_F(MetricsDialogsTest, NewMetricGetsItsVariableReferenceRowsAndMeasurementsAtOk) {
  auto dialog = Metrics();
  ASSERT_TRUE(AddMetric(*dialog, u"Sales"));
  // The added metric starts inactive because DPMO is still the active one.
  EXPECT_EQ(Column(dialog->gvMetrics, TMetricsDialog::kActive), (Texts{u"True", u"False", u"False"}));
  dialog->OnOkClick(nullptr);
  EXPECT_EQ(dialog->ModalResult(), vcl::mrOk);
  const std::string xml = Stored();
  EXPECT_EQ(Attributes(xml, "/metrics/metric", "name"), (Strings{"DPMO", "Yield", "Sales"}));
  const std::string sales = "/metrics/metric[@name='Sales']";
  EXPECT_EQ(Attributes(xml, sales, "selected"), Strings{"false"});
  EXPECT_EQ(Attributes(xml, sales + "/variable", "name"), Strings{"Project Y"});
  EXPECT_EQ(Attributes(xml, sales + "/variable", "projecty"), Strings{"true"});
  // The reference rows take the names of the metric that was selected.
  EXPECT_EQ(Attributes(xml, sales + "/measurement[@type='static']", "name"),
            (Strings{"Baseline", "Goal", "Stretch Goal"}));
  EXPECT_EQ(Count(xml, sales + "/measurement[@type='dynamic']"), 5);
  // Three static and five dynamic measurements make eight, and each must hold exactly one item,
  // for the metric's single variable.
  EXPECT_EQ(Count(xml, sales + "/measurement[count(item)=1]"), 8);
  if (lvtest::RequireTool("xmllint")) {
    EXPECT_EQ(XmllintCount(xml, sales + "/measurement[@type='static'][count(item)=1]"), 3);
    EXPECT_EQ(XmllintCount(xml, sales + "/measurement[@type='dynamic'][count(item)=1]"), 5);
  }
  const std::string variableId = Attributes(xml, sales + "/variable", "id")[0];
  EXPECT_EQ(variableId.size(), 36u);
  // The id is made at OK and cannot be known beforehand, so it is read back from the variable. All
  // eight items must then refer to that same id.
  EXPECT_EQ(Attributes(xml, sales + "/measurement/item", "id"), Strings(8, variableId));
  // The call passes 0 and expects 1, so the result cannot be a mere echo of the argument. The new
  // variable must have been entered in the property map as displayed.
  EXPECT_EQ(
      metricsview::ReadDisplayValue(metrics.GetPropertyMap(), metricsview::VariableDisplayKey(variableId).c_str(), 0),
      1);
  EXPECT_TRUE(view->CanUndo());
}

TEST_F(MetricsDialogsTest, NameChecksAreExactAndRestoreTheOldName) {
  auto dialog = Metrics();
  lvtest::AnswerMessageBox(vcl::mrOk, shown);
  Edit(*dialog, TMetricsDialog::kMetric, 1, u"");
  lvtest::AnswerMessageBox(vcl::mrOk, shown);
  Edit(*dialog, TMetricsDialog::kMetric, 1, u"DPMO");
  EXPECT_EQ(shown, (Texts{u"Cannot enter blank metric.", u"Cannot have duplicate metrics."}));
  EXPECT_EQ(dialog->gvMetrics->Cells(TMetricsDialog::kMetric, 1), u"Yield");
  // Case counts, and a name cell of blanks is taken.
  Edit(*dialog, TMetricsDialog::kMetric, 1, u"dpmo");
  // "dpmo" differs from row 0's "DPMO" only in case and is accepted, so no message box answer is
  // prepared for this edit.
  EXPECT_EQ(dialog->Records()[1]->name, u"dpmo");
  Edit(*dialog, TMetricsDialog::kMetric, 1, u"  ");
  EXPECT_EQ(dialog->Records()[1]->name, u"  ");
  // The input row refuses blanks silently and an existing name with the message.
  EXPECT_FALSE(AddMetric(*dialog, u"   "));
  lvtest::AnswerMessageBox(vcl::mrOk, shown);
  EXPECT_FALSE(AddMetric(*dialog, u"DPMO"));
  // The three boxes are the blank cell, the duplicate cell and the duplicate input. The input of
  // blanks added none.
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_EQ(dialog->gcMetric->InputValue(), u"DPMO");
  EXPECT_EQ(dialog->gvMetrics->RowCount(), 2);
}

TEST_F(MetricsDialogsTest, OneMetricStaysActive) {
  auto dialog = Metrics();
  // Ticking row 1 must untick row 0 in the grid and also in its record, since exactly one metric
  // may be active.
  Edit(*dialog, TMetricsDialog::kActive, 1, u"True");
  EXPECT_EQ(Column(dialog->gvMetrics, TMetricsDialog::kActive), (Texts{u"False", u"True"}));
  EXPECT_EQ(dialog->Records()[0]->selected, u"false");
  // Clearing the active box moves activity to row 0.
  Edit(*dialog, TMetricsDialog::kActive, 1, u"False");
  EXPECT_EQ(Column(dialog->gvMetrics, TMetricsDialog::kActive), (Texts{u"True", u"False"}));
  // Row 0 is both the active row and the one activity falls back to, so clearing it simply ticks
  // it again.
  Edit(*dialog, TMetricsDialog::kActive, 0, u"False");
  EXPECT_EQ(Column(dialog->gvMetrics, TMetricsDialog::kActive), (Texts{u"True", u"False"}));
}

TEST_F(MetricsDialogsTest, RemovingTheActiveMetricActivatesTheFirstAndOkTakesItsData) {
  auto dialog = Metrics();
  dialog->gvMetrics->SetSelected(0, true);
  lvtest::AnswerMessageBox(vcl::mrNo, shown);
  dialog->OnRemoveMetricClick(nullptr);
  EXPECT_EQ(dialog->gvMetrics->RowCount(), 2);
  // Answering No kept the row and its selection, so the second click asks about the same metric
  // without selecting it again.
  lvtest::AnswerMessageBox(vcl::mrYes, shown);
  dialog->OnRemoveMetricClick(nullptr);
  EXPECT_EQ(Column(dialog->gvMetrics, TMetricsDialog::kMetric), Texts{u"Yield"});
  EXPECT_EQ(Column(dialog->gvMetrics, TMetricsDialog::kActive), Texts{u"True"});
  dialog->OnOkClick(nullptr);
  const std::string xml = Stored();
  EXPECT_EQ(Attributes(xml, "/metrics/metric", "id"), Strings{"B"});
  EXPECT_EQ(Attributes(xml, "/metrics/metric", "selected"), Strings{"true"});
  // The metric's measurements go with its element, while the milestones, which are siblings of the
  // metrics, stay.
  EXPECT_EQ(Count(xml, "//measurement[@id='S1']"), 0);
  EXPECT_EQ(Count(xml, "/metrics/milestone"), 2);
}

// A metric made active after the active one was removed stays the only selected one.
TEST_F(MetricsDialogsTest, ActivityChosenAfterRemovalIsKept) {
  auto dialog = Metrics();
  ASSERT_TRUE(AddMetric(*dialog, u"Sales"));
  dialog->gvMetrics->SetSelected(0, true);
  lvtest::AnswerMessageBox(vcl::mrYes, shown);
  dialog->OnRemoveMetricClick(nullptr);
  // With DPMO gone, Yield is row 0 and has become active, and Sales is row 1. Ticking Sales must
  // override that automatic choice, and OK must not bring it back.
  Edit(*dialog, TMetricsDialog::kActive, 1, u"True");
  dialog->OnOkClick(nullptr);
  EXPECT_EQ(Attributes(Stored(), "/metrics/metric", "name"), (Strings{"Yield", "Sales"}));
  EXPECT_EQ(Attributes(Stored(), "/metrics/metric", "selected"), (Strings{"false", "true"}));
}

TEST_F(MetricsDialogsTest, OkWithoutMetricsKeepsTheDialogOpenAndWritesNothing) {
  auto dialog = Metrics();
  const std::string before = Stored();
  for (int row = 0; row < 2; ++row) dialog->gvMetrics->SetSelected(row, true);
  // A single answer covers both rows, because the removal asks once for the whole selection.
  lvtest::AnswerMessageBox(vcl::mrYes, shown);
  dialog->OnRemoveMetricClick(nullptr);
  EXPECT_EQ(dialog->gvMetrics->RowCount(), 0);
  // The result is set to mrOk beforehand, so the mrNone expected below can only come from the
  // handler taking it back to keep the dialog open.
  dialog->SetModalResult(vcl::mrOk);
  dialog->OnOkClick(nullptr);
  EXPECT_EQ(dialog->ModalResult(), vcl::mrNone);
  EXPECT_EQ(Stored(), before);
  EXPECT_FALSE(view->CanUndo());
}

TEST_F(MetricsDialogsTest, MovingAndSortingSetTheOrderWrittenAtOk) {
  auto dialog = Metrics();
  dialog->gvMetrics->SetSelected(0, true);
  dialog->OnSelectDownClick(nullptr);
  EXPECT_EQ(Column(dialog->gvMetrics, TMetricsDialog::kMetric), (Texts{u"Yield", u"DPMO"}));
  EXPECT_EQ(dialog->GetSingleSelectedRow(), 1);
  EXPECT_FALSE(dialog->gvMetrics->OnEnter);
  bool done = false;
  // The button states and the hint are refreshed in the idle handler, so it is called by hand
  // before they are read. The moved metric is now the last of two rows, so it can go up but not
  // down.
  dialog->OnIdle(nullptr, done);
  EXPECT_TRUE(dialog->btnMetricsSelectUp->Enabled());
  EXPECT_FALSE(dialog->btnMetricsSelectDown->Enabled());
  EXPECT_EQ(dialog->btnRemoveMetric->Hint(), u"Remove metric");
  dialog->OnOkClick(nullptr);
  EXPECT_EQ(Attributes(Stored(), "/metrics/metric", "name"), (Strings{"Yield", "DPMO"}));
  // The path takes the last child of the root and keeps it only if it is a metric. A result of 1
  // therefore shows that the metrics are written after the milestones.
  EXPECT_EQ(Count(Stored(), "/metrics/*[last()][self::metric]"), 1);

  // This second dialog loads the order just written, Yield then DPMO, so the sorted result differs
  // from what it started with.
  auto sorted = Metrics();
  sorted->gvMetrics->ClickHeader(TMetricsDialog::kMetric);
  sorted->OnOkClick(nullptr);
  EXPECT_EQ(Attributes(Stored(), "/metrics/metric", "name"), (Strings{"DPMO", "Yield"}));
}

TEST_F(MetricsDialogsTest, CancelLeavesTheDocumentAlone) {
  const std::string before = Stored();
  {
    // The dialog is destroyed at the end of this block without its OK handler having run, which
    // stands for Cancel. An addition, a rename and a removal are all pending at that point.
    auto dialog = Metrics();
    AddMetric(*dialog, u"Sales");
    Edit(*dialog, TMetricsDialog::kMetric, 0, u"Renamed");
    dialog->gvMetrics->SetSelected(1, true);
    lvtest::AnswerMessageBox(vcl::mrYes, shown);
    dialog->OnRemoveMetricClick(nullptr);
  }
  EXPECT_EQ(Stored(), before);
  EXPECT_FALSE(view->CanUndo());
}

// An id of the file that holds an apostrophe addresses its own metric and no other.
TEST_F(MetricsDialogsTest, QuotedIdsFindTheirElements) {
  std::string xml = MetricXml(2);
  // The six characters of id='A' give way to a double-quoted id. Placed between single quotes in
  // an XPath, that id would read as @id='A' or '1'='1', which is true of every metric, so the test
  // expects Yield to keep its name.
  xml.replace(xml.find("id='A'"), 6, "id=\"A' or '1'='1\"");
  Fill(xml);
  auto dialog = Metrics();
  Edit(*dialog, TMetricsDialog::kMetric, 0, u"Renamed");
  dialog->OnOkClick(nullptr);
  EXPECT_EQ(Attributes(Stored(), "/metrics/metric", "name"), (Strings{"Renamed", "Yield"}));

  xml = MetricXml(2);
  xml.replace(xml.find("id='K1'"), 7, "id=\"K1' or '1'='1\"");
  Fill(xml);
  auto milestones = Milestones();
  Edit(*milestones, TMilestonesDialog::kMilestone, 0, u"Start");
  milestones->OnOkClick(nullptr);
  EXPECT_EQ(Attributes(Stored(), "/metrics/milestone", "name"), (Strings{"Start", "Hidden"}));
}

// Elements of the file without an id keep their place and data and are not written again
// as new elements.
TEST_F(MetricsDialogsTest, ElementsWithoutIdsAreNotDuplicated) {
  Fill(
      "<metrics><metric selected='true' name='NoId'><variable id='V' name='v'/></metric>"
      "<milestone name='Start' date='2011-01-01' display='true'/></metrics>");
  // Nothing is edited, so OK has only loaded records to write back. The milestones dialog then
  // loads the document as the metrics dialog left it.
  Metrics()->OnOkClick(nullptr);
  Milestones()->OnOkClick(nullptr);
  EXPECT_EQ(Attributes(Stored(), "/metrics/metric", "name"), Strings{"NoId"});
  EXPECT_EQ(Count(Stored(), "/metrics/metric/variable"), 1);
  EXPECT_EQ(Attributes(Stored(), "/metrics/milestone", "name"), Strings{"Start"});
}

// ---- Milestones ----

TEST_F(MetricsDialogsTest, MilestonesDialogLoadsNamesDatesAndDisplay) {
  std::string xml = MetricXml(2);
  // The extra milestone goes in just before the closing tag and so becomes row 2. Its date is no
  // date, and its display value is something other than "true", which loads as an unticked box.
  xml.insert(xml.find("</metrics>"), "<milestone id='K3' name='Undated' date='soon' display='yes'/>");
  Fill(xml);
  auto dialog = Milestones();
  EXPECT_EQ(Column(dialog->gvMilestones, TMilestonesDialog::kMilestone), (Texts{u"Kick-off", u"Hidden", u"Undated"}));
  EXPECT_EQ(Column(dialog->gvMilestones, TMilestonesDialog::kCheck), (Texts{u"True", u"False", u"False"}));
  double day = 0;
  ASSERT_TRUE(groundwork::ConvertStrToDate(u"2011-01-04", &day, LOCALE_USER_DEFAULT));
  EXPECT_EQ(dialog->gvMilestones->Cells(TMilestonesDialog::kDate, 0), ShortDate(day));
  EXPECT_EQ(dialog->gvMilestones->Cells(TMilestonesDialog::kDate, 2), u"");
  EXPECT_EQ(dialog->HelpContext(), 1502);
  // A milestone without a usable date is written as day 0.
  dialog->OnOkClick(nullptr);
  EXPECT_EQ(Attributes(Stored(), "//milestone[@id='K3']", "date"), Strings{"1899-12-30"});
  EXPECT_EQ(Attributes(Stored(), "//milestone[@id='K3']", "display"), Strings{"false"});
  // The grid shows the date in the user's short form, but the file must get back the same
  // year-month-day text it had.
  EXPECT_EQ(Attributes(Stored(), "//milestone[@id='K1']", "date"), Strings{"2011-01-04"});
}

TEST_F(MetricsDialogsTest, InputRowNeedsANewNameAndADate) {
  auto dialog = Milestones();
  double day = 0;
  ASSERT_TRUE(groundwork::ConvertStrToDate(u"2011-02-03", &day, LOCALE_USER_DEFAULT));
  // A blank name is refused without a message even though the date is good, so no answer is
  // prepared and the list of shown texts stays empty.
  EXPECT_FALSE(AddMilestone(*dialog, u" ", ShortDate(day)));
  EXPECT_TRUE(shown.empty());
  lvtest::AnswerMessageBox(vcl::mrOk, shown);
  EXPECT_FALSE(AddMilestone(*dialog, u"Kick-off", ShortDate(day)));
  lvtest::AnswerMessageBox(vcl::mrOk, shown);
  EXPECT_FALSE(AddMilestone(*dialog, u"Launch", u""));
  lvtest::AnswerMessageBox(vcl::mrOk, shown);
  EXPECT_FALSE(AddMilestone(*dialog, u"Launch", u"no date"));
  // This check stops the test on a wrong count, because the lines below index into the list. The
  // three boxes come from the duplicate name, the empty date and the unreadable date.
  ASSERT_EQ(shown.size(), 3u) << testing::PrintToString(shown);
  EXPECT_EQ(shown[0], u"Cannot have duplicate milestones.") << testing::PrintToString(shown);
  // Searching backwards from position 0 tests only whether the text starts this way. The rest of
  // the message names the format and is left unchecked.
  EXPECT_EQ(shown[1].rfind(u"Invalid date or date format, use format: ", 0), 0u) << testing::PrintToString(shown);
  EXPECT_EQ(dialog->gcDate->InputValue(), u"no date");
  EXPECT_EQ(dialog->gvMilestones->RowCount(), 2);

  ASSERT_TRUE(AddMilestone(*dialog, u"Launch", ShortDate(day)));
  // A milestone from the input row starts displayed, unlike a new metric, which starts inactive.
  EXPECT_EQ(Column(dialog->gvMilestones, TMilestonesDialog::kCheck), (Texts{u"True", u"False", u"True"}));
  dialog->OnOkClick(nullptr);
  const std::string xml = Stored();
  EXPECT_EQ(Attributes(xml, "/metrics/milestone", "name"), (Strings{"Kick-off", "Hidden", "Launch"}));
  EXPECT_EQ(Attributes(xml, "//milestone[@name='Launch']", "date"), Strings{"2011-02-03"});
  EXPECT_EQ(Attributes(xml, "//milestone[@name='Launch']", "display"), Strings{"true"});
  EXPECT_EQ(Attributes(xml, "//milestone[@name='Launch']", "id")[0].size(), 36u);
  EXPECT_TRUE(view->CanUndo());
}

TEST_F(MetricsDialogsTest, MilestoneCellChecksKeepTheRecord) {
  auto dialog = Milestones();
  lvtest::AnswerMessageBox(vcl::mrOk, shown);
  Edit(*dialog, TMilestonesDialog::kMilestone, 1, u"");
  // Toggling the box of a row whose name duplicates another's changes nothing.
  dialog->gvMilestones->SetCells(TMilestonesDialog::kMilestone, 1, u"Kick-off");
  lvtest::AnswerMessageBox(vcl::mrOk, shown);
  Edit(*dialog, TMilestonesDialog::kCheck, 1, u"True");
  lvtest::AnswerMessageBox(vcl::mrOk, shown);
  Edit(*dialog, TMilestonesDialog::kDate, 0, u"31.31.31x");
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], u"Cannot enter blank milestone.");
  EXPECT_EQ(shown[1], u"Cannot have duplicate milestones.");
  EXPECT_FALSE(dialog->Records()[1]->display);
  EXPECT_EQ(dialog->gvMilestones->Cells(TMilestonesDialog::kMilestone, 1), u"Hidden");
  // A date that cannot be read must leave the record's old date in place and not turn it into day
  // 0.
  EXPECT_NE(dialog->Records()[0]->date, 0);
  // An edited date can be changed but not cleared.
  std::u16string typed;
  // Starts as true, so the false expected below must be set by the handler, which is given an
  // empty text here.
  bool accept = true;
  lvtest::AnswerMessageBox(vcl::mrOk, shown);
  dialog->OnEditAcceptMilestone(nullptr, TMilestonesDialog::kDate, 0, typed, accept);
  EXPECT_FALSE(accept);
}

TEST_F(MetricsDialogsTest, RemovedMilestonesLeaveNoElement) {
  auto dialog = Milestones();
  double day = 0;
  ASSERT_TRUE(groundwork::ConvertStrToDate(u"2011-02-03", &day, LOCALE_USER_DEFAULT));
  ASSERT_TRUE(AddMilestone(*dialog, u"Launch", ShortDate(day)));
  for (int row = 0; row < 3; ++row) dialog->gvMilestones->SetSelected(row, true);
  // No answer is prepared, as removing milestones asks no question, unlike removing metrics.
  dialog->OnRemoveMilestoneClick(nullptr);
  EXPECT_EQ(dialog->gvMilestones->RowCount(), 0);
  dialog->OnOkClick(nullptr);
  // An empty list is accepted here, whereas the metrics dialog stays open when no metric is left.
  EXPECT_EQ(dialog->ModalResult(), vcl::mrOk);
  EXPECT_EQ(Count(Stored(), "//milestone"), 0);
  if (lvtest::RequireTool("xmllint")) {
    EXPECT_EQ(XmllintCount(Stored(), "//milestone"), 0);
  }
  EXPECT_EQ(Count(Stored(), "/metrics/metric"), 2);
}

TEST_F(MetricsDialogsTest, MilestoneOrderFollowsTheGrid) {
  auto dialog = Milestones();
  // Moving row 1 up swaps the two milestones, and OK must write them in the grid's order although
  // no name or date changed.
  dialog->gvMilestones->SetSelected(1, true);
  dialog->OnSelectUpClick(nullptr);
  dialog->OnOkClick(nullptr);
  EXPECT_EQ(Attributes(Stored(), "/metrics/milestone", "name"), (Strings{"Hidden", "Kick-off"}));
}

}  // namespace metrics_dialogs_test
