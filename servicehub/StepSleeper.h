#pragma once
// The pause between two steps of the service's worker threads (the lock-file refresher's
// 100 ms, the auto-save watch's 1 s). The product waits on a condition variable, so that
// Wake ends a pause at once; tests put in a manual clock that lets a 600-second period
// pass in milliseconds.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace servicehub {

class CStepSleeper {
 public:
  virtual ~CStepSleeper() = default;
  // Pauses for the step; false when woken instead (the caller then looks at its state).
  virtual bool Step(int milliseconds);
  // Ends the pause under way and every later one, until Rearm.
  virtual void Wake();
  // Pauses take their full time again (before a thread is started).
  virtual void Rearm();

 protected:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_woken = false;
};

// A clock that moves only when told: each Step waits until Advance has moved the clock
// past its end. Advance returns once the worker has used up the time given and waits in
// its next step (or was woken).
class CManualStepSleeper : public CStepSleeper {
 public:
  bool Step(int milliseconds) override;
  void Wake() override;
  void Rearm() override;
  void Advance(int64_t milliseconds);
  int64_t Now();

 private:
  int64_t m_now = 0;
  int64_t m_target = 0;
  int64_t m_deadline = 0;
  bool m_waiting = false;
};

}  // namespace servicehub

#include <atomic>
#include <thread>

namespace servicehub {

// A worker thread that runs one step after each pause while its state is 1. States: 0
// idle, 1 running, 2 stop requested, 3 stopped (set by the thread on its way out). Start is
// refused unless idle; Stop wakes the thread, waits for it and makes the worker idle.
class CSteppedThread {
 public:
  explicit CSteppedThread(int stepMs) : m_stepMs(stepMs), m_sleeper(std::make_shared<CStepSleeper>()) {}
  virtual ~CSteppedThread();
  CSteppedThread(const CSteppedThread&) = delete;
  CSteppedThread& operator=(const CSteppedThread&) = delete;

  void Stop();
  int GetState() const { return m_state.load(); }
  // Test seam: the pause between steps (only while idle).
  void SetSleeper(std::shared_ptr<CStepSleeper> sleeper);

 protected:
  // Starts the thread unless it runs; false when refused. `prepare` runs first, while no
  // thread runs.
  template <class Prepare>
  bool StartThread(Prepare prepare) {
    if (m_state.load() != 0) return false;
    if (m_thread.joinable()) m_thread.join();
    prepare();
    m_sleeper->Rearm();
    m_state.store(1);
    m_thread = std::thread(&CSteppedThread::Run, this);
    return true;
  }
  // Whether the thread steps at all (false ends it at once).
  virtual bool ShouldRun() { return true; }
  virtual void OnStep() = 0;
  // For the derived destructors: the thread must end before their members go.
  void Join();

 private:
  void Run();

  const int m_stepMs;
  std::atomic<int> m_state{0};
  std::shared_ptr<CStepSleeper> m_sleeper;
  std::thread m_thread;
};

}  // namespace servicehub
