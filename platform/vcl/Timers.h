#pragma once
// Timers on a clock. The program runs them on the system's steady clock, woken by the event
// loop; tests put a virtual clock in its place and move it with Advance, which fires the
// timers that come due, in the order they come due.

#include <cstdint>

#include "platform/vcl/Classes.h"

namespace vcl {

class TTimerClock {
 public:
  virtual ~TTimerClock();
  // Milliseconds since an arbitrary start.
  virtual std::uint64_t Now() const = 0;
  // Asks for RunDueTimers to be called no later than `due`.
  virtual void WakeAt(std::uint64_t due) = 0;
};

// The clock timers run on; SetTimerClock(nullptr) goes back to the system clock. Returns
// the clock that was in use. Timers that are running keep their remaining time.
TTimerClock& TimerClock();
TTimerClock* SetTimerClock(TTimerClock* clock);

// Fires every timer that is due on the current clock, earliest first (ties in the order
// the timers were started).
void RunDueTimers();
// The due time of the earliest running timer on the current clock; false when none runs.
bool NextTimerDue(std::uint64_t& due);

// A clock that moves only when told.
class TVirtualClock : public TTimerClock {
 public:
  explicit TVirtualClock(std::uint64_t start = 0) : m_now(start) {}
  std::uint64_t Now() const override { return m_now; }
  void WakeAt(std::uint64_t) override {}
  // Moves the clock on by `ms`, stopping at each due time to fire the timers due then.
  void Advance(std::uint32_t ms);

 private:
  std::uint64_t m_now;
};

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return m_enabled; }
  // Starting a timer (or setting another interval) counts the interval from now; setting
  // the interval it already has changes nothing.
  void SetEnabled(bool enabled);
  std::uint32_t Interval() const { return m_interval; }
  void SetInterval(std::uint32_t ms);

  // Fired each time the interval has passed while the timer is enabled.
  TNotifyEvent OnTimer;

  // Internal to the scheduler.
  std::uint64_t DueTime() const { return m_due; }
  std::uint64_t StartSequence() const { return m_sequence; }
  void Fire();
  void SetDueTime(std::uint64_t due) { m_due = due; }

 private:
  void Restart();

  bool m_enabled = true;
  std::uint32_t m_interval = 1000;
  std::uint64_t m_due = 0;
  std::uint64_t m_sequence = 0;
};

}  // namespace vcl
