// The Gantt chart dialog: the activity and milestone lists a form fills, the defaults of a
// new chart, every option surviving OK and loading again, and a stored chart whose
// columns the form no longer has.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/charts/GraphCtrl.h"
#include "lv/chartdialogs/GanttChartDialog.h"
#include "lv/htmlview/Charts.h"
#include "lv/tests/chartdialogs/ChartDialogFixture.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace gantt_chart_dialog_test {

using namespace vcl;
using chartdialogtest::Inner;
using chartdialogtest::Items;
using chartdialogtest::OpeningAttributes;
using formviewtest::N;
using vcltest::Choose;
using vcltest::Click;
using Dialog = TGanttChartPropertyDialog;
using List = std::vector<std::u16string>;

// "Plan" holds activities; "Steps" milestones with a text name and two date columns.
class GanttChartDialogTest : public chartdialogtest::ChartDialogTest<Dialog> {
 protected:
  // SetUp asks for this body when it builds the form. Plan has one column for each rule of the
  // lists: text, two dates, a decimal, and an integer that must not be offered as progress. The
  // form has no chart of its own, so the names given in these tests cannot clash with one.
  std::string FormBody() const override {
    return "<body><table id=P clv:datatable=table clv:controlname=Plan><tbody clv:datatable=body><tr>"
           "<td><span id=n clv:control=text clv:controlname=Task clv:datatype=text></span></td>"
           "<td><span id=s clv:control=text clv:controlname=Begin clv:datatype=date></span></td>"
           "<td><span id=e clv:control=text clv:controlname=Due clv:datatype=date></span></td>"
           "<td><span id=d clv:control=text clv:controlname=Done clv:datatype=decimal></span></td>"
           "<td><span id=c clv:control=text clv:controlname=Crew clv:datatype=integer></span></td>"
           "</tr></tbody></table>"
           "<table id=M clv:datatable=table clv:controlname=Steps><tbody clv:datatable=body><tr>"
           "<td><span id=mn clv:control=text clv:controlname=Step clv:datatype=text></span></td>"
           "<td><span id=md clv:control=text clv:controlname=When clv:datatype=date></span></td>"
           "<td><span id=mr clv:control=text clv:controlname=Review clv:datatype=date></span></td>"
           "</tr></tbody></table></body>";
  }
  // The model the dialog's element holds after OK.
  std::unique_ptr<CGanttChartProxy> Written() {
    // Needs a dialog that has been closed with OK. Before that its markup is empty, and there
    // would be no first attribute to take the id from.
    const auto page = PageOf(dialog->GetGraphHtml());
    const std::u16string id = platform::FromUtf8(OpeningAttributes(dialog->GetGraphHtml())[0].second);
    auto model = std::make_unique<CGanttChartProxy>();
    // The options are read from the element as the page holds it, so the markup passes through the
    // HTML parser on its way to the model.
    model->LoadOptions(GraphXmlOf(Inner(page->ById(id.c_str()).get())).c_str());
    return model;
  }
};

TEST_F(GanttChartDialogTest, TheFormsTablesFillTheActivityAndMilestoneLists) {
  Make();
  EXPECT_EQ(Items(*dialog->cbDataSource), (List{u"Plan", u"Steps"}));
  EXPECT_EQ(dialog->cbDataSource->Text(), u"Plan");
  EXPECT_EQ(Items(*dialog->cbStartDates), (List{u"Begin", u"Due"}));
  // The start and due lists take the date columns, here Begin and Due, in the order of the form.
  EXPECT_EQ(Items(*dialog->cbDueDates), (List{u"Begin", u"Due"}));
  EXPECT_EQ(dialog->cbStartDates->Text(), u"Begin");
  EXPECT_EQ(dialog->cbDueDates->Text(), u"Begin") << "both start as the first date column";
  // An activity can be named by a text, decimal or integer column, but the two date columns are
  // left out.
  EXPECT_EQ(Items(*dialog->cbActivityNames), (List{u"(None)", u"Task", u"Done", u"Crew"}));
  EXPECT_EQ(Items(*dialog->cbProgress), (List{u"(None)", u"Done"})) << "decimal columns only";
  EXPECT_EQ(dialog->cbActivityNames->ItemIndex(), 0);
  EXPECT_EQ(dialog->cbProgress->ItemIndex(), 0);
  EXPECT_EQ(Items(*dialog->cbRefLineDataSource), (List{u"(None)", u"Plan", u"Steps"}));
  EXPECT_EQ(dialog->cbRefLineDataSource->ItemIndex(), 0);
  // With "(None)" as the milestone table there are no columns to offer, and not even a "(None)"
  // entry appears in the two lists.
  EXPECT_TRUE(Items(*dialog->cbRefLineDates).empty());
  EXPECT_TRUE(Items(*dialog->cbRefLineNames).empty());
  Show([&](Dialog& d) {
    d.pcPages->SetActivePage(d.tsMilestones);
    Choose(*d.cbRefLineDataSource, u"Steps");
    EXPECT_EQ(Items(*d.cbRefLineDates), (List{u"When", u"Review"}));
    EXPECT_EQ(Items(*d.cbRefLineNames), (List{u"Step", u"When", u"Review"})) << "a name may be a date";
    EXPECT_EQ(d.cbRefLineDates->Text(), u"When");
    // The milestone lists have no "(None)", so a chosen table at once gives a date and a name: the
    // first entry of each list.
    EXPECT_EQ(d.cbRefLineNames->Text(), u"Step");
    Choose(*d.cbRefLineDataSource, u"(None)");
    EXPECT_TRUE(Items(*d.cbRefLineDates).empty());
    d.pcPages->SetActivePage(d.tsGeneral);
    Choose(*d.cbDataSource, u"Steps");
    // Steps has no decimal column, which leaves nothing but "(None)". Its two dates are likewise
    // missing from the activity names below.
    EXPECT_EQ(Items(*d.cbProgress), List{u"(None)"});
    EXPECT_EQ(Items(*d.cbActivityNames), (List{u"(None)", u"Step"}));
  });
}

TEST_F(GanttChartDialogTest, ANewChartHoldsTheDefaults) {
  Make().SetGraphName(u"Graph2");
  ASSERT_EQ(PressOk(), mrOk);
  const auto attributes = OpeningAttributes(dialog->GetGraphHtml());
  ASSERT_EQ(attributes.size(), 7u);
  EXPECT_EQ(attributes[4].second, "overflow:hidden; width:600; height:400; border:1px solid black;");
  EXPECT_EQ(attributes[6].second, "gantt-chart");
  // The pointer is kept in a variable because the reference below refers to the model it owns.
  const auto written = Written();
  const CGanttChartProxy& model = *written;
  EXPECT_EQ(model.GetTitle(), "Gantt Chart");
  EXPECT_EQ(model.GetYAxisLabel(), "Activity");
  EXPECT_EQ(model.GetXAxisLabel(), "Date");
  EXPECT_EQ(model.GetDataSource(), "Plan");
  EXPECT_EQ(model.GetBeginDate(), "Begin");
  // Both date lists start on their first entry, so an untouched new chart begins and ends on the
  // same column.
  EXPECT_EQ(model.GetEndDate(), "Begin");
  EXPECT_EQ(model.GetLabel(), "");
  EXPECT_EQ(model.GetProgress(), "");
  EXPECT_EQ(model.GetRefLineDataSource(), "") << "(None) writes no milestones";
  EXPECT_EQ(model.GetRefLineValue(), "");
  EXPECT_EQ(model.GetRefLineLabel(), "");
  EXPECT_FALSE(model.GetShowToday());
  EXPECT_EQ(model.GetLabelSortOrder(), CGanttChartProxy::lsoBeginDate);
  // The angle that the dialog offers belongs to the secondary scale, where the milestone labels
  // are.
  EXPECT_EQ(model.GetXScaleTickLabelAngle(/*primary=*/false), 0);
  // In a TColor this is 0xFF8080, since blue sits in the high byte there.
  EXPECT_EQ(model.GetBarColor(), "#8080FF");
}

TEST_F(GanttChartDialogTest, EveryOptionTheDialogShowsSurvivesOkAndLoadingAgain) {
  // The first row uses a second table for the milestones and names them by a date column. The
  // second has no milestones, so its two column names are empty. The third takes the milestones
  // from the activities' own table. Sorting by begin date has no row here; it is what a new chart
  // starts with.
  const struct {
    const char16_t *start, *due, *names, *progress, *milestones, *dates, *labels;
    bool today;
    int angleIndex;
    CGanttChartProxy::ELabelSortOrder order;
    TColor color;
  } cases[] = {
      {u"Begin", u"Due", u"Task", u"Done", u"Steps", u"Review", u"When", true, 4, CGanttChartProxy::lsoEndDate,
       TColor(0x123456)},
      {u"Due", u"Due", u"(None)", u"(None)", u"(None)", u"", u"", false, 6, CGanttChartProxy::lsoAlphanumeric,
       TColor(0x000000)},
      {u"Begin", u"Begin", u"Crew", u"(None)", u"Plan", u"Due", u"Task", false, 0, CGanttChartProxy::lsoAsAppeared,
       TColor(0xFFFFFF)},
  };
  for (const auto& c : cases) {
    Make().SetGraphName(u"Plan1");
    const int result = Show([&](Dialog& d) {
      Choose(*d.cbStartDates, c.start);
      Choose(*d.cbDueDates, c.due);
      Choose(*d.cbActivityNames, c.names);
      Choose(*d.cbProgress, c.progress);
      d.pcPages->SetActivePage(d.tsMilestones);
      // Has to come before the two column choices, because choosing the table is what fills their
      // lists.
      Choose(*d.cbRefLineDataSource, c.milestones);
      // An empty name stands for a list without entries, from which nothing could be chosen.
      if (*c.dates) Choose(*d.cbRefLineDates, c.dates);
      if (*c.labels) Choose(*d.cbRefLineNames, c.labels);
      d.xbShowToday->SetChecked(c.today);
      d.cbLabelAngle->SetItemIndex(c.angleIndex);
      (c.order == CGanttChartProxy::lsoEndDate        ? d.rbSortDueDate
       : c.order == CGanttChartProxy::lsoAlphanumeric ? d.rbSortAlphanumeric
                                                      : d.rbSortAsAppeared)
          ->SetChecked(true);
      d.cpBarColor->SetSelectedColor(c.color);
      d.ebTitle->SetText(u"Plan & <dates>");
      Click(*d.btnOk);
    });
    ASSERT_EQ(result, mrOk);
    // Has to run before the reload below, which puts a fresh dialog without written markup in this
    // one's place.
    const auto written = Written();
    // The entries of the angle list are 15 degrees apart: entry 4 is 60 degrees and entry 6 is 90.
    EXPECT_EQ(written->GetXScaleTickLabelAngle(/*primary=*/false), c.angleIndex * 15) << "the milestone labels";
    // The primary scale must keep the angle that a fresh model has, whatever was chosen for the
    // milestone labels.
    EXPECT_EQ(written->GetXScaleTickLabelAngle(/*primary=*/true), CGanttChartProxy().GetXScaleTickLabelAngle(true));
    std::u16string id;
    const auto page = ReloadWritten(id);
    const std::string what = N(c.start) + "/" + N(c.milestones);
    EXPECT_EQ(dialog->cbStartDates->Text(), c.start) << what;
    EXPECT_EQ(dialog->cbDueDates->Text(), c.due) << what;
    EXPECT_EQ(dialog->cbActivityNames->Text(), c.names) << what;
    EXPECT_EQ(dialog->cbProgress->Text(), c.progress) << what;
    EXPECT_EQ(dialog->cbRefLineDataSource->Text(), c.milestones) << what;
    // For the row without milestones this compares an empty list's text with an empty string.
    EXPECT_EQ(dialog->cbRefLineDates->Text(), c.dates) << what;
    EXPECT_EQ(dialog->cbRefLineNames->Text(), c.labels) << what;
    EXPECT_EQ(dialog->xbShowToday->Checked(), c.today) << what;
    EXPECT_EQ(dialog->cbLabelAngle->ItemIndex(), c.angleIndex) << what;
    EXPECT_TRUE((c.order == CGanttChartProxy::lsoEndDate        ? dialog->rbSortDueDate
                 : c.order == CGanttChartProxy::lsoAlphanumeric ? dialog->rbSortAlphanumeric
                                                                : dialog->rbSortAsAppeared)
                    ->Checked())
        << what;
    EXPECT_EQ(dialog->cpBarColor->SelectedColor(), c.color) << what;
    EXPECT_EQ(dialog->ebTitle->Text(), u"Plan & <dates>") << what;
    // Unchanged, OK writes the same options back.
    EXPECT_EQ(OptionsChangedByOk(*page, id), "True []\n") << what;
  }
}

TEST_F(GanttChartDialogTest, ColumnsTheFormNoLongerHasShowAsNothingOrNoneAndDropOut) {
  CGanttChartProxy model;
  model.SetDataSource("plan");  // found without regard to case
  model.SetBeginDate("Gone");
  model.SetEndDate("Due");
  model.SetLabel("Missing");
  model.SetProgress("");
  // When and Step do exist in the form, but in the table Steps. With the named table gone, they
  // cannot be kept either.
  model.SetRefLineDataSource("Vanished");
  model.SetRefLineValue("When");
  model.SetRefLineLabel("Step");
  // 9 is no order the dialog has a button for, so loading finds nothing to check.
  model.SetLabelSortOrder(static_cast<CGanttChartProxy::ELabelSortOrder>(9));
  // 20 lies between the 15-degree entries, so the list falls back to its first one.
  model.SetXScaleTickLabelAngle(/*primary=*/false, 20);
  model.SetBarColor("");
  auto page = PageOfModel(model, u"Old", EChartKind::kGantt);
  Make().LoadFromElement(page->ById(u"k").get());
  EXPECT_EQ(dialog->cbDataSource->Text(), u"Plan");
  // The date lists have no "(None)" entry to fall back on, so a missing column leaves them without
  // a selection. The activity and progress lists do have one, and show entry 0.
  EXPECT_EQ(dialog->cbStartDates->ItemIndex(), -1);
  EXPECT_EQ(dialog->cbDueDates->Text(), u"Due");
  EXPECT_EQ(dialog->cbActivityNames->ItemIndex(), 0);
  EXPECT_EQ(dialog->cbProgress->ItemIndex(), 0);
  EXPECT_EQ(dialog->cbRefLineDataSource->ItemIndex(), 0);
  EXPECT_TRUE(Items(*dialog->cbRefLineDates).empty());
  EXPECT_TRUE(dialog->rbSortStartDate->Checked()) << "an unknown order leaves the form's choice";
  EXPECT_EQ(dialog->cbLabelAngle->ItemIndex(), 0);
  EXPECT_EQ(dialog->cpBarColor->SelectedColor(), TColor(0xFF8080)) << "an empty colour keeps the default";
  ASSERT_EQ(PressOk(), mrOk);
  CGanttChartProxy reread;
  reread.LoadOptions(GraphXmlOf(Inner(page->ById(u"k").get())).c_str());
  // No selection is written as an empty column name, so Gone is dropped and not replaced by the
  // first date column.
  EXPECT_EQ(reread.GetBeginDate(), "");
  EXPECT_EQ(reread.GetEndDate(), "Due");
  EXPECT_EQ(reread.GetLabel(), "");
  EXPECT_EQ(reread.GetRefLineDataSource(), "");
  EXPECT_EQ(reread.GetRefLineValue(), "");
  // The unknown order has been replaced by that of the button that was left checked.
  EXPECT_EQ(reread.GetLabelSortOrder(), CGanttChartProxy::lsoBeginDate);
  EXPECT_EQ(Attribute(page->ById(u"k").get(), u"clv:graphtype"), u"gantt-chart");
}

TEST_F(GanttChartDialogTest, HelpFollowsThePage) {
  Make();
  EXPECT_EQ(dialog->HelpContext(), Dialog::kHelpGeneral);
  Show([](Dialog& d) {
    // The General page is checked above, before the dialog is shown; these are the pages reached
    // by choosing a tab.
    for (auto [caption, help] : {std::pair{u"Labels", Dialog::kHelpLabels},
                                 {u"Milestones", Dialog::kHelpMilestones},
                                 {u"Options", Dialog::kHelpOptions}}) {
      vcltest::ChooseTab(*d.pcPages, caption);
      EXPECT_EQ(d.HelpContext(), help) << N(caption);
    }
  });
}

TEST_F(GanttChartDialogTest, Pictures) {
  Make().SetGraphName(u"Graph2");
  Show([](Dialog& d) {
    d.pcPages->SetActivePage(d.tsMilestones);
    // The milestone lists are empty until a table is chosen, so this gives the picture of that
    // page something to show.
    Choose(*d.cbRefLineDataSource, u"Steps");
    for (TTabSheet* page : {d.tsGeneral, d.tsMilestones, d.tsOptions}) {
      d.pcPages->SetActivePage(page);
      lvtest::Picture(d, ("gantt_chart_dialog_" + N(page->Name()) + ".png").c_str());
    }
  });
}

}  // namespace gantt_chart_dialog_test
