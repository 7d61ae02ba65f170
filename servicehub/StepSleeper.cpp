/*
 * Runs a worker thread in steps: Run pauses in the sleeper, calls OnStep after a full pause and
 * reads its state again after each pause. Stop changes the state, wakes the sleeper and joins the
 * thread. The manual sleeper replaces real time by a handshake in which Step and Advance wait for
 * each other on one condition variable.
 */
#include "servicehub/StepSleeper.h"

#include <chrono>

namespace servicehub {

bool CStepSleeper::Step(int milliseconds) {
  std::unique_lock<std::mutex> lock(m_mutex);
  return !m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_woken; });
}

void CStepSleeper::Wake() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_woken = true;
  }
  m_changed.notify_all();
}

void CStepSleeper::Rearm() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_woken = false;
}

bool CManualStepSleeper::Step(int milliseconds) {
  std::unique_lock<std::mutex> lock(m_mutex);
  if (m_woken) return false;
  // With steps of 1000 from 0, Advance(2500) lets the deadlines 1000 and 2000 pass; the third
  // Step, due at 3000, waits, and Advance returns with the clock at 2000.
  m_deadline = m_now + milliseconds;
  m_waiting = true;
  m_changed.notify_all();
  m_changed.wait(lock, [this] { return m_woken || m_target >= m_deadline; });
  m_waiting = false;
  if (m_woken) return false;
  m_now = m_deadline;
  m_changed.notify_all();
  return true;
}

void CManualStepSleeper::Wake() { CStepSleeper::Wake(); }

void CManualStepSleeper::Rearm() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_woken = false;
  // Time given but not used up before the wake is dropped, so a restarted worker waits for a new
  // Advance.
  m_target = m_now;
}

void CManualStepSleeper::Advance(int64_t milliseconds) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_target += milliseconds;
  m_changed.notify_all();
  m_changed.wait(lock, [this] { return m_woken || (m_waiting && m_deadline > m_target); });
}

int64_t CManualStepSleeper::Now() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_now;
}

}  // namespace servicehub

namespace servicehub {

CSteppedThread::~CSteppedThread() { Join(); }

void CSteppedThread::Join() {
  Stop();
  if (m_thread.joinable()) m_thread.join();
}

void CSteppedThread::SetSleeper(std::shared_ptr<CStepSleeper> sleeper) {
  if (m_state.load() == 0 && sleeper) m_sleeper = std::move(sleeper);
}

void CSteppedThread::Stop() {
  int running = 1;
  if (!m_state.compare_exchange_strong(running, 2)) {
    // A thread that ended by itself is done with; the worker is idle again.
    int stopped = 3;
    if (m_state.compare_exchange_strong(stopped, 0) && m_thread.joinable()) m_thread.join();
    return;
  }
  // The state is 2 by now, so the woken Run leaves its loop instead of pausing again.
  m_sleeper->Wake();
  if (m_thread.joinable()) m_thread.join();
  // Only after the join: Run stores 3 on its way out and would overwrite an earlier 0.
  m_state.store(0);
}

void CSteppedThread::Run() {
  if (ShouldRun()) {
    while (m_state.load() == 1)
      if (m_sleeper->Step(m_stepMs)) OnStep();
  }
  m_state.store(3);
}

}  // namespace servicehub
