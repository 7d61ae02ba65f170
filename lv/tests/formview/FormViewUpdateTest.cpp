// The fill-out update: requests wait for a quiet period and end in one run, the interval
// follows how long runs take, and design mode keeps the pending work.

#include "lv/tests/formview/FormViewFixture.h"
#include "platform/vcl/Timers.h"

namespace form_view_update_test {

using platform::ComPtr;
using Run = TFormView::ERun;
using Paths = TFormView::ERebuildPaths;

// Runs the fill-out update timer by hand: requests go in through ScheduleFillOutUpdate,
// vcltest::Advance moves the time on, and FillOutRunCount shows whether a run took place. Counts
// are compared with a baseline read after OpenForm, because opening a form may already have
// counted runs. The interval in force depends on what came before: the first request, a queued
// table or a finished run.
TEST_F(FormViewTest, TheIntervalFollowsHowLongTheLastRunTook) {
  struct Case {
    unsigned elapsed;
    unsigned interval;
  };
  for (const Case& c : {Case{0, 100}, Case{500, 100}, Case{501, 2000}, Case{600, 2000}})
    EXPECT_EQ(TFormView::NextUpdateInterval(c.elapsed), c.interval) << c.elapsed;
}

TEST_F(FormViewTest, RequestsInAQuickSuccessionGiveOneRunAfterTheLast) {
  TFormView* view = OpenForm();
  view->ScheduleFillOutUpdate(Paths::kNo, nullptr, Run::kNow);
  ASSERT_EQ(view->tFillOutUpdateTimer->Interval(), TFormView::kQuickUpdateInterval);
  const int runs = view->FillOutRunCount();
  // Requests lie 5 apart and restart the wait. After the loop 5 of the last wait have passed, so
  // advancing by the interval minus 6 leaves 1 to go, and the next step of 1 fires the run.
  for (int i = 0; i < 10; ++i) {
    view->ScheduleFillOutUpdate(Paths::kNo, nullptr, Run::kLater);
    vcltest::Advance(5);
  }
  EXPECT_EQ(view->FillOutRunCount(), runs);
  vcltest::Advance(TFormView::kQuickUpdateInterval - 6);
  EXPECT_EQ(view->FillOutRunCount(), runs);
  vcltest::Advance(1);
  EXPECT_EQ(view->FillOutRunCount(), runs + 1);
  vcltest::Advance(1000);
  EXPECT_EQ(view->FillOutRunCount(), runs + 1);
}

TEST_F(FormViewTest, TheFirstRequestRunsAtOnceUnlessATableWasQueuedFirst) {
  TFormView* quick = OpenForm();
  EXPECT_EQ(quick->tFillOutUpdateTimer->Interval(), TFormView::kFirstUpdateInterval);
  const int runs = quick->FillOutRunCount();
  quick->ScheduleFillOutUpdate(Paths::kNo, nullptr, Run::kLater);
  vcltest::Advance(1);
  EXPECT_EQ(quick->FillOutRunCount(), runs + 1);
  EXPECT_FALSE(quick->WasBusyDuringLastRun());

  TFormView* slow = OpenForm();
  ComPtr<IHTMLElement> table = ById(slow, u"D1");
  ASSERT_TRUE(table);
  slow->ScheduleFillOutUpdate(Paths::kNo, table.get(), Run::kLater);
  slow->ScheduleFillOutUpdate(Paths::kNo, table.get(), Run::kLater);  // queued once
  EXPECT_EQ(slow->tFillOutUpdateTimer->Interval(), TFormView::kSlowUpdateInterval);
  vcltest::Advance(TFormView::kSlowUpdateInterval - 1);
  // The baseline read from the first view serves here too, which relies on both forms having the
  // same count after opening.
  EXPECT_EQ(slow->FillOutRunCount(), runs);
  vcltest::Advance(1);
  EXPECT_EQ(slow->FillOutRunCount(), runs + 1);
  EXPECT_TRUE(slow->WasBusyDuringLastRun());
  EXPECT_EQ(slow->tFillOutUpdateTimer->Interval(), TFormView::kQuickUpdateInterval);
}

TEST_F(FormViewTest, ARequestInDesignModeOnlyStopsTheTimer) {
  TFormView* view = OpenForm(formviewtest::kFormHtml, u"-1");
  const int runs = view->FillOutRunCount();
  // The later request arms the timer even in design mode; it takes the immediate one to stop it,
  // and that one adds no run.
  view->ScheduleFillOutUpdate(Paths::kYes, nullptr, Run::kLater);
  EXPECT_TRUE(view->tFillOutUpdateTimer->Enabled());
  view->ScheduleFillOutUpdate(Paths::kNo, nullptr, Run::kNow);
  EXPECT_FALSE(view->tFillOutUpdateTimer->Enabled());
  EXPECT_EQ(view->FillOutRunCount(), runs);
}

}  // namespace form_view_update_test
