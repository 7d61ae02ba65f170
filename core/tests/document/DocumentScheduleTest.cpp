/*
 * Tests the rules that tie a schedule's status, percent complete, completion date and actual start
 * together. Setting one of the first three runs a rule that may change the others, and those
 * changes go through setters that notify and can run rules of their own. The recorder therefore
 * compares the exact order of the keys, not just the final values. Loaded values are taken as
 * stored, and the last test runs the rule classes alone on plain variables. In the schedule -2 is
 * not started, -3 in progress and -4 completed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/document/DocumentSchedule.h"
#include "core/model/RuntimeManager.h"
#include "core/project/StatusLogic.h"
#include "core/tests/ContentsXml.h"
#include "groundwork/DateUtil.h"
#include "testkit/TestDateTime.h"

namespace {

// Keeps the keys of the property changes in the order they arrive.
class KeyRecorder : public CObserver<CDocumentSchedule> {
 public:
  void OnNotify(CDocumentSchedule*, int kind, std::intptr_t data) override {
    // For kind 0 the data is a pointer to the key text, which is copied into a string here so that
    // the record does not depend on the pointer later.
    if (kind == 0) keys.push_back(data ? reinterpret_cast<const char16_t*>(data) : u"<null>");
  }
  std::vector<std::u16string> keys;
};

using Keys = std::vector<std::u16string>;

class DocumentScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override { schedule.Attach(&recorder); }
  void TearDown() override { schedule.Detach(&recorder); }
  // Puts the schedule into a state without running rules (rules run, then keys cleared).
  void Start(int status, double percent, double completion = 0, double actualStart = 0) {
    // Each of the first three setters can overwrite what an earlier one set, so the values are
    // checked afterwards. The actual start comes last because setting it runs no rule.
    schedule.SetStatus(status);
    schedule.SetPercentComplete(percent);
    schedule.SetCompletionDate(completion);
    schedule.SetActualStartDate(actualStart);
    ASSERT_EQ(schedule.GetStatus(), status);
    ASSERT_EQ(schedule.GetPercentComplete(), percent);
    ASSERT_EQ(schedule.GetCompletionDate(), completion);
    recorder.keys.clear();
  }

  // A fixed day, so that no test meets midnight.
  lvtest::ScopedLocalTime clock{lvtest::MakeSystemTime(2026, 3, 10, 12)};
  // Members are initialised in the order they are declared, so the clock is already fixed when
  // this is read. Moved above the clock, it would take the real day.
  const double today = groundwork::GetCurrentDate();
  CDocumentSchedule schedule;
  KeyRecorder recorder;
};

TEST_F(DocumentScheduleTest, NewScheduleIsNotStarted) {
  EXPECT_EQ(schedule.GetStatus(), -2);
  EXPECT_EQ(schedule.GetPercentComplete(), 0);
  EXPECT_FALSE(schedule.GetFinished());
  EXPECT_FALSE(schedule.IsDirty());
}

TEST_F(DocumentScheduleTest, PlainSettersNotifyTheirKeyOnceAndRunNoRule) {
  schedule.SetAssigned(u"Ann");
  schedule.SetAssigned(u"Ann");
  schedule.SetStartDate(45000);
  schedule.SetEndDate(45100);
  schedule.SetActualStartDate(45001);
  schedule.SetActualStartDate(45001);
  // Six calls give four keys, since the second Ann and the second 45001 change nothing.
  EXPECT_EQ(recorder.keys, (Keys{u"assignedto", u"startdate", u"enddate", u"actualstartdate"}));
  EXPECT_TRUE(schedule.IsDirty());
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
  EXPECT_EQ(schedule.GetStatus(), -2);
}

TEST_F(DocumentScheduleTest, PercentCompleteCascades) {
  schedule.SetPercentComplete(0.5);
  EXPECT_EQ(recorder.keys, (Keys{u"percentcomplete", u"status"}));
  EXPECT_EQ(schedule.GetStatus(), -3);
  EXPECT_EQ(schedule.GetCompletionDate(), 0);

  recorder.keys.clear();
  // An actual start ten days ahead cannot stand once the work is completed today, so reaching 1
  // clears it and adds the fourth key below.
  schedule.SetActualStartDate(today + 10);
  recorder.keys.clear();
  schedule.SetPercentComplete(1);
  EXPECT_EQ(recorder.keys, (Keys{u"percentcomplete", u"status", u"completiondate", u"actualstartdate"}));
  EXPECT_EQ(schedule.GetStatus(), -4);
  EXPECT_EQ(schedule.GetCompletionDate(), today);
  EXPECT_EQ(schedule.GetActualStartDate(), 0);
  EXPECT_TRUE(schedule.GetFinished());
}

TEST_F(DocumentScheduleTest, PercentCompleteLeavesOtherStatusesAlone) {
  Start(-6, 0);
  schedule.SetPercentComplete(0.5);
  EXPECT_EQ(schedule.GetStatus(), -6);
  // 1.5 is stored as given: the setter does not clamp it, and with this status neither value moves
  // the status.
  schedule.SetPercentComplete(1.5);
  EXPECT_EQ(schedule.GetPercentComplete(), 1.5);
  EXPECT_EQ(schedule.GetStatus(), -6);
  EXPECT_EQ(recorder.keys, (Keys{u"percentcomplete", u"percentcomplete"}));
}

TEST_F(DocumentScheduleTest, StatusCascades) {
  Start(-3, 0.5);
  schedule.SetStatus(-4);
  EXPECT_EQ(recorder.keys, (Keys{u"status", u"percentcomplete", u"completiondate"}));
  EXPECT_EQ(schedule.GetPercentComplete(), 1);
  EXPECT_EQ(schedule.GetCompletionDate(), today);

  for (int status : {-3, -5}) {
    SCOPED_TRACE(status);
    // Completed three days ago is the starting point, so leaving that status must undo both the 1
    // and the date. With the percentage already below 1 there would be nothing to reset.
    Start(-4, 1, today - 3);
    schedule.SetStatus(status);
    EXPECT_EQ(recorder.keys, (Keys{u"status", u"percentcomplete", u"completiondate"}));
    EXPECT_EQ(schedule.GetStatus(), status);
    EXPECT_EQ(schedule.GetPercentComplete(), 0);
    EXPECT_EQ(schedule.GetCompletionDate(), 0);
  }
}

// The nested rules set today's date; the outer write-back restores the date passed, and
// an actual start after today is cleared and restored on the way.
TEST_F(DocumentScheduleTest, CompletionDateCascadesThroughIntermediateStates) {
  const double d = today - 7;
  Start(-3, 0.5);
  schedule.SetCompletionDate(d);
  // The keys trace the nesting: the date becomes d, the status -4, and the status rule sets the
  // percentage to 1 and the date to today. The outer call then writes d back, which is the second
  // completion date in a row.
  EXPECT_EQ(recorder.keys,
            (Keys{u"completiondate", u"status", u"percentcomplete", u"completiondate", u"completiondate"}));
  EXPECT_EQ(schedule.GetStatus(), -4);
  EXPECT_EQ(schedule.GetPercentComplete(), 1);
  EXPECT_EQ(schedule.GetCompletionDate(), d);

  Start(-3, 0.5, 0, today + 5);
  schedule.SetCompletionDate(d);
  // Here the nested step with today's date also clears the start at today + 5. The outer call
  // still holds the old start and restores it after the date, which makes seven keys.
  EXPECT_EQ(recorder.keys, (Keys{u"completiondate", u"status", u"percentcomplete", u"completiondate",
                                 u"actualstartdate", u"completiondate", u"actualstartdate"}));
  EXPECT_EQ(schedule.GetCompletionDate(), d);
  EXPECT_EQ(schedule.GetActualStartDate(), today + 5);

  // Clearing the date at 1 returns the work to in progress at 0, not to the 0.5 it had before.
  schedule.SetCompletionDate(0);
  EXPECT_EQ(schedule.GetStatus(), -3);
  EXPECT_EQ(schedule.GetPercentComplete(), 0);
}

// NaN is unequal to itself: taken as a change it would run the rules again and again.
TEST_F(DocumentScheduleTest, NanCountsAsUnchanged) {
  Start(-3, 0.5);
  schedule.SetPercentComplete(std::nan(""));
  schedule.SetCompletionDate(std::nan(""));
  EXPECT_TRUE(recorder.keys.empty());
  EXPECT_EQ(schedule.GetPercentComplete(), 0.5);
  EXPECT_EQ(schedule.GetCompletionDate(), 0);
}

// A stored schedule keeps values that disagree with the rules, and the rules apply from
// there on the next change. A stored NaN percent complete does not start an endless
// cascade when the status changes.
TEST(DocumentSchedulePersistTest, LoadedValuesStandUntilTheNextChange) {
  CDocumentSchedule saved;
  saved.SetAssigned(u"Ann");
  saved.SetStartDate(45000);
  // Setting the status to completed raises the percentage to 1 by its rule, which is why the saved
  // text holds the element that is replaced below.
  saved.SetStatus(-4);
  const std::string xml = SaveToContentsXml(saved);
  std::string inconsistent = xml;
  const std::string full = "<PercentComplete>1</PercentComplete>";
  const std::size_t at = inconsistent.find(full);
  ASSERT_NE(at, std::string::npos) << xml;
  inconsistent.replace(at, full.size(), "<PercentComplete>0</PercentComplete>");

  CDocumentSchedule loaded;
  ASSERT_TRUE(LoadFromContentsXml(loaded, inconsistent));
  EXPECT_EQ(loaded.GetStatus(), -4);
  EXPECT_EQ(loaded.GetPercentComplete(), 0);
  EXPECT_EQ(std::u16string(loaded.GetAssigned()), u"Ann");
  EXPECT_EQ(loaded.GetStartDate(), 45000);
  EXPECT_FALSE(loaded.IsDirty());
  // The stored pair, completed at 0, was left alone on loading; this change runs the rule, which
  // moves the status to in progress and clears the date.
  loaded.SetPercentComplete(0.5);
  EXPECT_EQ(loaded.GetStatus(), -3);
  EXPECT_EQ(loaded.GetCompletionDate(), 0);

  std::string withNan = xml;
  withNan.replace(withNan.find(full), full.size(), "<PercentComplete>nan</PercentComplete>");
  CDocumentSchedule nanLoaded;
  ASSERT_TRUE(LoadFromContentsXml(nanLoaded, withNan));
  // Simply returning is the main check here: a NaN compared as a change at each step would keep
  // the cascade going.
  nanLoaded.SetStatus(-6);
  EXPECT_EQ(nanLoaded.GetStatus(), -6);
}

// The rules on their own, as the property dialogs run them on their edit fields.
TEST(StatusLogicTest, RulesAdjustTheFourValues) {
  using L = CStatusLogic;
  const double today = groundwork::GetCurrentDate();
  struct Case {
    const char* name;
    // The number is an index into the array of rules below, so the order there must stay the same.
    int rule;  // 0 percent complete, 1 status, 2 completion date
    double start, completion, percent;
    L::CStatusLevel status;
    double endStart, endCompletion, endPercent;
    L::CStatusLevel endStatus;
  };
  // Some rows mark the limits of a rule. A percentage below 0 changes nothing even when completed,
  // deferring resets the values at 1 but not at 0.3, and clearing the date resets at 1 but leaves
  // 0.4 and its status alone.
  const Case cases[] = {
      {"pc 1, start before today", 0, today - 1, 0, 1, L::slInProgress, today - 1, today, 1, L::slCompleted},
      {"pc 1, start after today", 0, today + 1, 0, 1, L::slInProgress, 0, today, 1, L::slCompleted},
      {"pc half from completed", 0, 0, today, 0.5, L::slCompleted, 0, 0, 0.5, L::slInProgress},
      {"pc half while waiting", 0, 0, 0, 0.5, L::slWaiting, 0, 0, 0.5, L::slWaiting},
      {"pc 0 from completed", 0, 0, today, 0, L::slCompleted, 0, 0, 0, L::slNotStarted},
      {"pc below 0", 0, 0, 5, -1, L::slCompleted, 0, 5, -1, L::slCompleted},
      {"status not started", 1, 3, 4, 0.7, L::slNotStarted, 3, 0, 0, L::slNotStarted},
      {"status completed", 1, today + 2, 0, 0.2, L::slCompleted, 0, today, 1, L::slCompleted},
      {"status deferred at 1", 1, 3, 4, 1, L::slDeferred, 3, 0, 0, L::slDeferred},
      {"status deferred below 1", 1, 3, 4, 0.3, L::slDeferred, 3, 4, 0.3, L::slDeferred},
      {"date set", 2, today + 9, 7, 0.1, L::slNotStarted, today + 9, 7, 1, L::slCompleted},
      {"date cleared at 1", 2, 3, 0, 1, L::slWaiting, 3, 0, 0, L::slInProgress},
      {"date cleared otherwise", 2, 3, 0, 0.4, L::slWaiting, 3, 0, 0.4, L::slWaiting},
  };
  CPercentCompleteChange percentRule;
  CStatusChange statusRule;
  CCompletionDateChange dateRule;
  CStatusLogic* rules[] = {&percentRule, &statusRule, &dateRule};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double start = c.start, completion = c.completion, percent = c.percent;
    L::CStatusLevel status = c.status;
    // The four values are passed as variables and adjusted in place, so the copies made above keep
    // the table unchanged for the comparison.
    rules[c.rule]->OnStatusChange(start, completion, percent, status);
    EXPECT_EQ(start, c.endStart);
    EXPECT_EQ(completion, c.endCompletion);
    EXPECT_EQ(percent, c.endPercent);
    EXPECT_EQ(status, c.endStatus);
  }
}

}  // namespace
