// The thread timers of platform/base running on the component model's timers.

#include <gtest/gtest.h>

#include "platform/vcl/ThreadTimerService.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

class ThreadTimerServiceTest : public VclTest {};

TEST_F(ThreadTimerServiceTest, TimersFireOnTheVirtualClockUntilKilled) {
  TScopedThreadTimerService installed;
  int fired = 0;
  platform::ThreadTimerId id = 0;
  id = platform::SetThreadTimer(1500, [&] {
    ++fired;
    platform::KillThreadTimer(id);  // a one-shot: killed inside its own callback
  });
  EXPECT_NE(id, 0u);
  EXPECT_EQ(installed.Service().Count(), 1u);
  Advance(1499);
  EXPECT_EQ(fired, 0);
  Advance(1);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(installed.Service().Count(), 0u);
  Advance(5000);
  EXPECT_EQ(fired, 1);

  // A periodic timer, then one left running when the service goes.
  int ticks = 0;
  const platform::ThreadTimerId periodic = platform::SetThreadTimer(100, [&] { ++ticks; });
  Advance(300);
  EXPECT_EQ(ticks, 3);
  platform::KillThreadTimer(periodic);
  platform::SetThreadTimer(100, [&] { ++ticks; });
}

TEST_F(ThreadTimerServiceTest, ServiceGoneStopsItsTimers) {
  int fired = 0;
  {
    TScopedThreadTimerService installed;
    platform::SetThreadTimer(10, [&] { ++fired; });
  }
  Advance(100);
  EXPECT_EQ(fired, 0);
}

}  // namespace
