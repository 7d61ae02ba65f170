#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/document/DocumentSchedule.h"
#include "core/project/StatusLogic.h"
#include "core/tests/ContentsXml.h"
#include "groundwork/DateUtil.h"
#include "platform/base/DateTime.h"
#include "testkit/TestDateTime.h"

namespace {

using L = CStatusLogic;

// The four progress values of a schedule.
struct Progress {
  int status;
  double percent;
  double completion = 0;
  double actualStart = 0;
};

// The stored text of a whole-day date; an empty element for 0.
std::string DateElement(const char* name, double date) {
  const std::string tag(name);
  if (date == 0) return "<" + tag + "/>";
  SYSTEMTIME t{};
  EXPECT_TRUE(platform::VariantTimeToSystemTime(date, &t));
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d 00:00:00", t.wYear, t.wMonth, t.wDay);
  return "<" + tag + ">" + text + "</" + tag + ">";
}

void Replace(std::string& xml, const std::string& from, const std::string& to) {
  const std::size_t at = xml.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  xml.replace(at, from.size(), to);
}

// Counts the property notifications of a schedule.
class ChangeCounter : public CObserver<CDocumentSchedule> {
 public:
  void OnNotify(CDocumentSchedule*, int kind, std::intptr_t) override {
    if (kind == 0) ++changes;
  }
  int changes = 0;
};

class StatusCascadeTest : public ::testing::Test {
 protected:
  // Puts the schedule into the state as a load does, without running any rule, so that
  // states the rules would never leave behind can be started from too.
  void Load(CDocumentSchedule& schedule, const Progress& p) {
    CDocumentSchedule blank;
    std::string xml = SaveToContentsXml(blank);
    Replace(xml, "<ActualStart/>", DateElement("ActualStart", p.actualStart));
    Replace(xml, "<Completion/>", DateElement("Completion", p.completion));
    Replace(xml, "<Status>-2</Status>", "<Status>" + std::to_string(p.status) + "</Status>");
    char percent[32];
    std::snprintf(percent, sizeof percent, "%g", p.percent);
    Replace(xml, "<PercentComplete>0</PercentComplete>",
            std::string("<PercentComplete>") + percent + "</PercentComplete>");
    ASSERT_TRUE(LoadFromContentsXml(schedule, xml));
    ASSERT_EQ(schedule.GetStatus(), p.status);
    ASSERT_EQ(schedule.GetPercentComplete(), p.percent);
    ASSERT_EQ(schedule.GetCompletionDate(), p.completion);
    ASSERT_EQ(schedule.GetActualStartDate(), p.actualStart);
  }

  // Late in the day: "today" is the date with the time of day zero.
  lvtest::ScopedLocalTime clock{lvtest::MakeSystemTime(2026, 3, 10, 23, 59, 30)};
  const double today = groundwork::GetCurrentDate();
};

TEST_F(StatusCascadeTest, TodayIsTheInjectedDateAtMidnight) {
  SYSTEMTIME t{};
  ASSERT_TRUE(platform::VariantTimeToSystemTime(today, &t));
  EXPECT_EQ(today, static_cast<double>(static_cast<long long>(today)));
  EXPECT_EQ(t.wYear, 2026);
  EXPECT_EQ(t.wMonth, 3);
  EXPECT_EQ(t.wDay, 10);
}

// Each case: the values before, one change through the schedule's setter, and the values
// at the end of the whole cascade.
TEST_F(StatusCascadeTest, CascadesEndInLine) {
  enum Setter { kPercent, kStatus, kCompletion };
  const double d = today - 7;  // an earlier completion date
  struct Case {
    const char* name;
    Progress before;
    Setter setter;
    double value;
    Progress after;
  };
  const Case cases[] = {
      {"not started, percent 1", {-2, 0}, kPercent, 1, {-4, 1, today}},
      {"not started, percent half", {-2, 0}, kPercent, 0.5, {-3, 0.5}},
      {"percent 1 clears a later start", {-3, 0.5, 0, today + 5}, kPercent, 1, {-4, 1, today}},
      {"percent 1 keeps a start of today", {-3, 0.5, 0, today}, kPercent, 1, {-4, 1, today, today}},
      {"completed, percent half", {-4, 1, d}, kPercent, 0.5, {-3, 0.5}},
      {"completed, percent 0", {-4, 1, d}, kPercent, 0, {-2, 0}},
      {"in progress, percent 0", {-3, 0.5}, kPercent, 0, {-3, 0}},
      {"waiting, percent 0", {-5, 0.5}, kPercent, 0, {-5, 0}},
      {"deferred, percent 0", {-6, 0.5}, kPercent, 0, {-6, 0}},
      {"percent above 1", {-3, 0.5}, kPercent, 1.5, {-3, 1.5}},
      {"percent below 0", {-6, 0.5}, kPercent, -0.1, {-6, -0.1}},
      {"percent below 0 when completed", {-4, 1, d}, kPercent, -0.1, {-4, -0.1, d}},
      {"status completed", {-3, 0.5}, kStatus, -4, {-4, 1, today}},
      {"status completed clears a later start", {-3, 0.5, 0, today + 1}, kStatus, -4, {-4, 1, today}},
      {"status completed keeps a start of today", {-3, 0.5, 0, today}, kStatus, -4, {-4, 1, today, today}},
      {"completed to in progress", {-4, 1, d}, kStatus, -3, {-3, 0}},
      {"completed to waiting", {-4, 1, d}, kStatus, -5, {-5, 0}},
      {"completed to deferred", {-4, 1, d}, kStatus, -6, {-6, 0}},
      {"in progress to not started", {-3, 0.5, 0, d}, kStatus, -2, {-2, 0, 0, d}},
      {"in progress to deferred", {-3, 0.5}, kStatus, -6, {-6, 0.5}},
      {"unknown status code at 1", {-6, 1, d}, kStatus, 7, {7, 0}},
      {"completion date set", {-3, 0.5}, kCompletion, d, {-4, 1, d}},
      {"completion date set, later start restored", {-3, 0.5, 0, today + 5}, kCompletion, d, {-4, 1, d, today + 5}},
      {"completion date cleared when completed", {-4, 1, d}, kCompletion, 0, {-3, 0}},
      {"completion date cleared in progress", {-3, 0.5, d}, kCompletion, 0, {-3, 0.5}},
      {"completion date cleared at 1", {-5, 1, d}, kCompletion, 0, {-3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDocumentSchedule schedule;
    Load(schedule, c.before);
    switch (c.setter) {
      case kPercent: schedule.SetPercentComplete(c.value); break;
      case kStatus: schedule.SetStatus(static_cast<int>(c.value)); break;
      case kCompletion: schedule.SetCompletionDate(c.value); break;
    }
    EXPECT_EQ(schedule.GetStatus(), c.after.status);
    EXPECT_EQ(schedule.GetPercentComplete(), c.after.percent);
    EXPECT_EQ(schedule.GetCompletionDate(), c.after.completion);
    EXPECT_EQ(schedule.GetActualStartDate(), c.after.actualStart);
  }
}

// A value set to what it already is runs no rule, even from a state the rules disagree with.
TEST_F(StatusCascadeTest, UnchangedValueRunsNoRule) {
  CDocumentSchedule schedule;
  Load(schedule, {-4, 0.5, today - 2});
  ChangeCounter counter;
  schedule.Attach(&counter);
  schedule.SetStatus(-4);
  schedule.SetPercentComplete(0.5);
  schedule.SetCompletionDate(today - 2);
  EXPECT_EQ(counter.changes, 0);
  EXPECT_EQ(schedule.GetStatus(), -4);
  EXPECT_EQ(schedule.GetPercentComplete(), 0.5);
  schedule.Detach(&counter);
}

// The rules on their own read today from the injected clock, as a dialog running them on
// its edit fields would.
TEST_F(StatusCascadeTest, RulesUseTheInjectedToday) {
  double start = today + 1, completion = 0, percent = 1;
  L::CStatusLevel status = L::slWaiting;
  CPercentCompleteChange().OnStatusChange(start, completion, percent, status);
  EXPECT_EQ(completion, today);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(status, L::slCompleted);

  clock.Set(lvtest::MakeSystemTime(2026, 3, 11, 0, 0, 1));
  start = today + 1;
  status = L::slCompleted;
  CStatusChange().OnStatusChange(start, completion, percent, status);
  EXPECT_EQ(completion, today + 1);
  EXPECT_EQ(start, today + 1);
}

}  // namespace
