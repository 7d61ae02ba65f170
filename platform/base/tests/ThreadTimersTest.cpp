/*
 * Drives the thread timer queue with a manually advanced clock: a test starts timers, moves the
 * clock, calls RunDueThreadTimers and then looks at what the callbacks recorded. The queue
 * outlives a single test, so the tests that start real timers also kill them; a leftover would
 * spoil the later checks for a pending count of zero. The last test puts a recording service in
 * place of the queue and takes it out again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/ThreadTimers.h"
#include "testkit/TestKit.h"

namespace {

using platform::KillThreadTimer;
using platform::RunDueThreadTimers;
using platform::SetThreadTimer;
using platform::ThreadTimerId;

TEST(ThreadTimersTest, FiresEachIntervalUntilKilled) {
  lvtest::ScopedManualClock clock(0xFFFFF000u);  // the clock wraps while the timer runs
  int fired = 0;
  const ThreadTimerId id = SetThreadTimer(1500, [&] { ++fired; });
  EXPECT_NE(id, 0u);
  // One millisecond short of the period. The Advance(1) below reaches exactly 1500, so a timer is
  // due at its interval and not only after it.
  clock.Advance(1499);
  RunDueThreadTimers();
  EXPECT_EQ(fired, 0);
  clock.Advance(1);
  RunDueThreadTimers();
  RunDueThreadTimers();  // once per period
  EXPECT_EQ(fired, 1);
  clock.Advance(1500);
  RunDueThreadTimers();
  EXPECT_EQ(fired, 2);
  KillThreadTimer(id);
  KillThreadTimer(id);  // gone already: harmless
  KillThreadTimer(0);
  // Long enough for three more periods of 1500, so a timer that survived the kill would raise the
  // count.
  clock.Advance(5000);
  RunDueThreadTimers();
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(platform::PendingThreadTimerCount(), 0u);
}

TEST(ThreadTimersTest, CallbacksMayKillTimersAndStartNewOnes) {
  lvtest::ScopedManualClock clock;
  std::vector<std::string> log;
  // Declared ahead of the lambdas, which capture them by reference: the first callback reads
  // second when it runs, after the assignment further down.
  ThreadTimerId first = 0, second = 0;
  first = SetThreadTimer(100, [&] {
    log.push_back("first");
    KillThreadTimer(first);   // itself
    KillThreadTimer(second);  // one that is due in the same call
    SetThreadTimer(10, [&] { log.push_back("third"); });
  });
  second = SetThreadTimer(100, [&] { log.push_back("second"); });
  EXPECT_NE(first, second);
  // Both timers are due at 100. The third starts while the clock stands at 200 and so is due at
  // 210; counted from 100 it would already fire in the next call.
  clock.Advance(200);
  RunDueThreadTimers();
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  RunDueThreadTimers();  // the new timer counts from its start
  EXPECT_EQ(log.size(), 1u);
  clock.Advance(10);
  RunDueThreadTimers();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
  // The remaining timer is killed from outside.
  ASSERT_EQ(platform::PendingThreadTimerCount(), 1u);
  // The callback dropped the third timer's id. This relies on ids being handed out consecutively:
  // with no timer started in between, last - 1 is the third.
  ThreadTimerId last = SetThreadTimer(1, [] {});
  KillThreadTimer(last);
  KillThreadTimer(last - 1);
  EXPECT_EQ(platform::PendingThreadTimerCount(), 0u);
}

TEST(ThreadTimersTest, EarliestDueFiresFirst) {
  lvtest::ScopedManualClock clock;
  std::vector<int> order;
  const ThreadTimerId late = SetThreadTimer(300, [&] { order.push_back(300); });
  const ThreadTimerId early = SetThreadTimer(100, [&] { order.push_back(100); });
  // The later timer was started first, so firing in order of creation would give 300, 100. The
  // early one has passed three periods by now but still fires once in the call.
  clock.Advance(300);
  RunDueThreadTimers();
  EXPECT_EQ(order, (std::vector<int>{100, 300}));
  KillThreadTimer(late);
  KillThreadTimer(early);
}

// An installed service takes the calls; null restores the queue.
class RecordingService : public platform::IThreadTimerService {
 public:
  // The callback is left unnamed and dropped, so it never runs; the fixed 7 lets the test
  // recognise the id that SetThreadTimer hands back.
  ThreadTimerId SetTimer(uint32_t ms, platform::ThreadTimerCallback) override {
    intervals.push_back(ms);
    return 7;
  }
  void KillTimer(ThreadTimerId id) override { killed.push_back(id); }
  std::vector<uint32_t> intervals;
  std::vector<ThreadTimerId> killed;
};

TEST(ThreadTimersTest, ServiceIsReplaceable) {
  RecordingService service;
  EXPECT_EQ(platform::SetThreadTimerService(&service), nullptr);
  EXPECT_EQ(SetThreadTimer(1500, [] {}), 7u);
  KillThreadTimer(7);
  // The service is a local of this test, so it has to be uninstalled before it goes out of scope;
  // the call returns the service it replaces.
  EXPECT_EQ(platform::SetThreadTimerService(nullptr), &service);
  EXPECT_EQ(service.intervals, (std::vector<uint32_t>{1500}));
  EXPECT_EQ(service.killed, (std::vector<ThreadTimerId>{7}));
  EXPECT_EQ(platform::PendingThreadTimerCount(), 0u);
}

}  // namespace
