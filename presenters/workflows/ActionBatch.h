#pragma once
// The one action batch: its delegates run one after the other on a worker thread of its
// own while the user-interface thread shows the modal progress dialog, which asks
// IsComplete on every tick. The first delegate that returns a code other than 0 stops the
// run and its code is the result.
//
// Threads: the result is written before the done flag (release) and read after it
// (acquire); the delegates and the context belong to the worker until IsComplete is
// true. A batch is started once; the destructor waits for a started worker to end. The
// worker has no handler of its own: delegates let no exception escape (one that does
// ends the program).

#include <atomic>
#include <thread>
#include <vector>

#include "presenters/workflows/Action.h"

namespace presenters {

class CProgressDialogActionBatch : public IActionBatch {
 public:
  explicit CProgressDialogActionBatch(IActionContext* context) : m_context(context) {}
  ~CProgressDialogActionBatch() override;
  CProgressDialogActionBatch(const CProgressDialogActionBatch&) = delete;
  CProgressDialogActionBatch& operator=(const CProgressDialogActionBatch&) = delete;

  bool IsComplete() override { return m_done.load(std::memory_order_acquire); }
  // Refused (nothing happens) once started.
  void Start() override;
  int GetResult() override { return m_result; }
  void AddDelegate(IJobDelegate* delegate) override { m_delegates.push_back(delegate); }

 private:
  void Run();

  std::vector<IJobDelegate*> m_delegates;  // not owned
  std::atomic<bool> m_done{false};
  int m_result = 0;
  IActionContext* m_context;  // not owned
  std::thread m_worker;
};

}  // namespace presenters
