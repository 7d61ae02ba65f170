#pragma once
// Timers of the calling thread without a window (SetTimer and KillTimer with a callback):
// a timer fires its callback every time its interval has passed, on the thread's event
// loop, until it is killed.
//
// The service behind them is replaceable: the program installs one over the event loop of
// its user interface; the default keeps a queue on the millisecond clock (TimeGetTime,
// which tests replace) that RunDueThreadTimers fires. Killing a timer inside its own
// callback, or any other timer there, is safe; so is killing an id that is gone.

#include <cstdint>
#include <functional>

namespace platform {

// A timer's id; never 0, so that 0 can stand for "no timer".
using ThreadTimerId = std::uintptr_t;
using ThreadTimerCallback = std::function<void()>;

class IThreadTimerService {
 public:
  virtual ~IThreadTimerService() = default;
  virtual ThreadTimerId SetTimer(uint32_t ms, ThreadTimerCallback callback) = 0;
  virtual void KillTimer(ThreadTimerId id) = 0;
};

// Starts a timer of `ms` milliseconds (0 counts as 1) and returns its id.
ThreadTimerId SetThreadTimer(uint32_t ms, ThreadTimerCallback callback);
void KillThreadTimer(ThreadTimerId id);

// Installs a service and returns the one in use before; null goes back to the default
// queue. Timers that the previous service runs stay with it.
IThreadTimerService* SetThreadTimerService(IThreadTimerService* service);

// The default queue: fires every timer that is due on the millisecond clock, earliest
// first (ties in the order they were started), each at most once per call; its next
// period counts from now. Timers started by a callback wait for the next call.
void RunDueThreadTimers();
// How many timers the default queue holds.
std::size_t PendingThreadTimerCount();

}  // namespace platform
