#pragma once
// The thread timers of platform/base run by TTimer on the component model's clock: the
// program installs one for the life of its event loop, so that core's timers fire from it
// (and, in tests, from the virtual clock).

#include <map>
#include <memory>

#include "platform/base/ThreadTimers.h"
#include "platform/vcl/Timers.h"

namespace vcl {

class TThreadTimerService final : public platform::IThreadTimerService {
 public:
  TThreadTimerService();
  // Stops every timer it still runs.
  ~TThreadTimerService() override;
  TThreadTimerService(const TThreadTimerService&) = delete;
  TThreadTimerService& operator=(const TThreadTimerService&) = delete;

  platform::ThreadTimerId SetTimer(uint32_t ms, platform::ThreadTimerCallback callback) override;
  void KillTimer(platform::ThreadTimerId id) override;
  std::size_t Count() const { return m_timers.size(); }

 private:
  std::map<platform::ThreadTimerId, std::unique_ptr<TTimer>> m_timers;
  platform::ThreadTimerId m_lastId = 0;
};

// Installs a service for its lifetime and puts back the previous one.
class TScopedThreadTimerService {
 public:
  TScopedThreadTimerService() : m_previous(platform::SetThreadTimerService(&m_service)) {}
  ~TScopedThreadTimerService() { platform::SetThreadTimerService(m_previous); }
  TScopedThreadTimerService(const TScopedThreadTimerService&) = delete;
  TScopedThreadTimerService& operator=(const TScopedThreadTimerService&) = delete;
  TThreadTimerService& Service() { return m_service; }

 private:
  TThreadTimerService m_service;
  platform::IThreadTimerService* m_previous;
};

}  // namespace vcl
