/*
 * Starts the count over on each start and advances it one step at a time.
 */
#include "servicehub/AutoSaveWatch.h"

#include "core/model/RuntimeManager.h"
#include "servicehub/IProjectService.h"

void CAutoSaveWatch::Start(int seconds) {
  StartThread([&] {
    m_period = seconds;
    m_counter = 0;
  });
}

void CAutoSaveWatch::OnStep() {
  // Only seconds with unsaved changes count.
  if (!CRuntimeManager::Instance().IsDirty()) return;
  // With a period of 3, the third dirty step asks; without a service nothing is reset.
  if (++m_counter >= m_period && m_service) {
    m_service->PrepareAutoSave();
    m_counter = 0;
  }
}

void StopAutoSaveWatch(CAutoSaveWatch* watch, const std::u16string&) {
  if (watch) watch->Stop();
}
