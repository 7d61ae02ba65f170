#include "platform/vcl/Timers.h"

#include <algorithm>
#include <vector>

#include "platform/vcl/PeerApi.h"

namespace vcl {

namespace {

struct Scheduler {
  std::vector<TTimer*> running;
  std::uint64_t nextSequence = 1;
  TTimerClock* clock = nullptr;

  TTimerClock& Clock() { return clock ? *clock : peer::SystemClock(); }

  TTimer* NextDue() const {
    TTimer* best = nullptr;
    for (TTimer* t : running)
      if (!best || t->DueTime() < best->DueTime() ||
          (t->DueTime() == best->DueTime() && t->StartSequence() < best->StartSequence()))
        best = t;
    return best;
  }
};

Scheduler& TheScheduler() {
  static Scheduler scheduler;
  return scheduler;
}

}  // namespace

TTimerClock::~TTimerClock() = default;

TTimerClock& TimerClock() { return TheScheduler().Clock(); }

TTimerClock* SetTimerClock(TTimerClock* clock) {
  Scheduler& s = TheScheduler();
  TTimerClock* previous = s.clock;
  std::uint64_t oldNow = s.Clock().Now();
  s.clock = clock;
  std::uint64_t newNow = s.Clock().Now();
  // Running timers keep the time they had left.
  for (TTimer* t : s.running) t->SetDueTime(newNow + (t->DueTime() > oldNow ? t->DueTime() - oldNow : 0));
  if (TTimer* next = s.NextDue()) s.Clock().WakeAt(next->DueTime());
  return previous;
}

void RunDueTimers() {
  Scheduler& s = TheScheduler();
  std::uint64_t now = s.Clock().Now();
  // Each timer fires at most once per call, so a handler slower than its interval
  // cannot keep this loop going.
  std::vector<TTimer*> fired;
  while (TTimer* t = s.NextDue()) {
    if (t->DueTime() > now || std::find(fired.begin(), fired.end(), t) != fired.end()) break;
    fired.push_back(t);
    t->Fire();
  }
  if (TTimer* next = s.NextDue()) s.Clock().WakeAt(next->DueTime());
}

bool NextTimerDue(std::uint64_t& due) {
  const TTimer* next = TheScheduler().NextDue();
  if (next) due = next->DueTime();
  return next != nullptr;
}

void TVirtualClock::Advance(std::uint32_t ms) {
  std::uint64_t target = m_now + ms;
  Scheduler& s = TheScheduler();
  while (TTimer* t = s.NextDue()) {
    if (t->DueTime() > target) break;
    m_now = std::max(m_now, t->DueTime());
    t->Fire();
  }
  m_now = target;
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) { Restart(); }

TTimer::~TTimer() {
  auto& running = TheScheduler().running;
  running.erase(std::remove(running.begin(), running.end(), this), running.end());
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  Restart();
}

void TTimer::SetInterval(std::uint32_t ms) {
  // The same interval again leaves a running countdown alone.
  if (ms == m_interval) return;
  m_interval = ms;
  Restart();
}

void TTimer::Restart() {
  Scheduler& s = TheScheduler();
  auto& running = s.running;
  running.erase(std::remove(running.begin(), running.end(), this), running.end());
  if (!m_enabled || m_interval == 0) return;
  m_due = s.Clock().Now() + m_interval;
  m_sequence = s.nextSequence++;
  running.push_back(this);
  s.Clock().WakeAt(m_due);
}

void TTimer::Fire() {
  // The next period counts from this one's due time; a timer that fired late does not
  // fire again at once to catch up.
  std::uint64_t now = TheScheduler().Clock().Now();
  m_due += m_interval;
  if (m_due <= now) m_due = now + m_interval;
  // A copy, since the handler may free the timer.
  if (TNotifyEvent handler = OnTimer) handler(this);
}

}  // namespace vcl
