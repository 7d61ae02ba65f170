#include "platform/vcl/ThreadTimerService.h"

#include <algorithm>
#include <utility>

namespace vcl {

TThreadTimerService::TThreadTimerService() = default;

TThreadTimerService::~TThreadTimerService() = default;

platform::ThreadTimerId TThreadTimerService::SetTimer(uint32_t ms, platform::ThreadTimerCallback callback) {
  if (++m_lastId == 0) ++m_lastId;
  auto timer = std::make_unique<TTimer>(nullptr);
  timer->SetInterval(std::max<uint32_t>(ms, 1));
  // The timer fires a copy of its handler, so the callback may kill it (and free it).
  timer->OnTimer = [callback = std::move(callback)](TObject*) {
    if (callback) callback();
  };
  timer->SetEnabled(true);
  m_timers[m_lastId] = std::move(timer);
  return m_lastId;
}

void TThreadTimerService::KillTimer(platform::ThreadTimerId id) { m_timers.erase(id); }

}  // namespace vcl
