#include "platform/base/ThreadTimers.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/base/Diagnostics.h"

namespace platform {

namespace {

// The default service: timers ordered by nothing but a list, which stays short (a handful
// of timers per process).
class CClockTimerQueue final : public IThreadTimerService {
 public:
  ThreadTimerId SetTimer(uint32_t ms, ThreadTimerCallback callback) override {
    if (++m_lastId == 0) ++m_lastId;
    const uint32_t interval = std::max<uint32_t>(ms, 1);
    m_timers.push_back(
        std::make_shared<Timer>(Timer{m_lastId, interval, TimeGetTime() + interval, std::move(callback)}));
    return m_lastId;
  }

  void KillTimer(ThreadTimerId id) override {
    std::erase_if(m_timers, [id](const std::shared_ptr<Timer>& t) {
      if (t->id != id) return false;
      t->killed = true;
      return true;
    });
  }

  void RunDue() {
    const uint32_t now = TimeGetTime();
    // The timers due now, earliest first; a callback may kill any of them, itself
    // included, or start new ones, which wait for the next call.
    std::vector<std::shared_ptr<Timer>> due;
    for (const std::shared_ptr<Timer>& t : m_timers)
      if (IsDue(t->due, now)) due.push_back(t);
    std::stable_sort(due.begin(), due.end(), [now](const auto& a, const auto& b) {
      return static_cast<int32_t>(a->due - now) < static_cast<int32_t>(b->due - now);
    });
    for (const std::shared_ptr<Timer>& t : due) {
      if (t->killed) continue;
      t->due = now + t->interval;
      // A copy: the callback may kill the timer, which drops its callback.
      const ThreadTimerCallback callback = t->callback;
      if (callback) callback();
    }
  }

  std::size_t Count() const { return m_timers.size(); }

 private:
  struct Timer {
    ThreadTimerId id;
    uint32_t interval;
    uint32_t due;
    ThreadTimerCallback callback;
    bool killed = false;
  };

  // The clock wraps at 2^32: due times are compared as differences.
  static bool IsDue(uint32_t due, uint32_t now) { return static_cast<int32_t>(now - due) >= 0; }

  std::vector<std::shared_ptr<Timer>> m_timers;
  ThreadTimerId m_lastId = 0;
};

// Never destroyed: owners of timers that live until exit (process-wide singletons) may
// still kill theirs from their destructors.
CClockTimerQueue& DefaultQueue() {
  static auto* queue = new CClockTimerQueue();
  return *queue;
}

IThreadTimerService*& InstalledService() {
  static IThreadTimerService* service = nullptr;
  return service;
}

IThreadTimerService& Service() {
  IThreadTimerService* service = InstalledService();
  return service ? *service : DefaultQueue();
}

}  // namespace

ThreadTimerId SetThreadTimer(uint32_t ms, ThreadTimerCallback callback) {
  return Service().SetTimer(ms, std::move(callback));
}

void KillThreadTimer(ThreadTimerId id) {
  if (id != 0) Service().KillTimer(id);
}

IThreadTimerService* SetThreadTimerService(IThreadTimerService* service) {
  IThreadTimerService* previous = InstalledService();
  InstalledService() = service;
  return previous;
}

void RunDueThreadTimers() { DefaultQueue().RunDue(); }

std::size_t PendingThreadTimerCount() { return DefaultQueue().Count(); }

}  // namespace platform
