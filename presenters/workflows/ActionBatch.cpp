/*
 * Runs the delegates on a std::thread whose joinable state, kept until the destructor joins it,
 * marks the batch as started.
 */
#include "presenters/workflows/ActionBatch.h"

namespace presenters {

CProgressDialogActionBatch::~CProgressDialogActionBatch() {
  if (m_worker.joinable()) m_worker.join();
}

void CProgressDialogActionBatch::Start() {
  if (m_worker.joinable() || IsComplete()) return;
  m_worker = std::thread(&CProgressDialogActionBatch::Run, this);
}

void CProgressDialogActionBatch::Run() {
  int result = 0;
  for (IJobDelegate* delegate : m_delegates) {
    result = delegate->Invoke(m_context);
    // Codes 0, 7, 0 skip the third delegate and give 7.
    if (result != 0) break;
  }
  m_result = result;
  m_done.store(true, std::memory_order_release);
}

}  // namespace presenters
