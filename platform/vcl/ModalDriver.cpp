#include "platform/vcl/ModalDriver.h"

#include <utility>
#include <vector>

#include "platform/base/AutoReset.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ModalEnding.h"
#include "platform/vcl/PeerApi.h"

namespace vcl {

namespace {

// The program's driver: a nested message loop until the form has a result that
// OnCloseQuery accepts; message boxes and dialogs for real.
class ProgramModalDriver : public TModalDriver {
 public:
  TModalResult RunModal(TCustomForm& form) override {
    for (;;) {
      Application->HandleMessage();
      if (Application->Terminated()) {
        form.SetModalResult(mrCancel);
        break;
      }
      if (form.ModalResult() != mrNone) {
        form.CloseModal();
        if (form.ModalResult() != mrNone) break;
      }
    }
    return form.ModalResult();
  }

  int MessageBox(std::u16string_view text, std::u16string_view caption, UINT flags) override {
    return peer::MessageBox(text, caption, flags);
  }

  bool Execute(TComponent&, const std::function<bool()>& interactive) override { return interactive(); }
};

ProgramModalDriver g_programDriver;
TModalDriver* g_driver = nullptr;

TModalDriver& DriverInUse() { return g_driver ? *g_driver : g_programDriver; }

// The modal loops that run, and the action that waits for them to end.
struct ModalState {
  int depth = 0;
  std::vector<TCustomForm*> forms;  // the modal forms running, innermost last
  std::function<void()> waiting;
  bool posted = false;   // a task that runs `waiting` is in the event queue
  bool running = false;  // `waiting` runs now
};
ModalState g_state;

void RunWaitingAction() {
  g_state.posted = false;
  // Still inside a modal loop (one started after the post): the last one to end posts again.
  if (g_state.depth > 0 || !g_state.waiting) return;
  std::function<void()> action = std::exchange(g_state.waiting, nullptr);
  peer::CancelPlatformModals(false);
  const platform::AutoReset running(g_state.running, true);
  action();
}

void PostWaitingAction() {
  if (!g_state.waiting || g_state.posted) return;
  g_state.posted = true;
  peer::PostTask(RunWaitingAction);
}

// One modal loop: counted while it runs; the last one to end hands a waiting action to the
// outer loop.
class ModalScope {
 public:
  explicit ModalScope(TCustomForm* form = nullptr) : m_form(form) {
    ++g_state.depth;
    if (form) g_state.forms.push_back(form);
  }
  ~ModalScope() {
    if (m_form) std::erase(g_state.forms, m_form);
    if (--g_state.depth == 0) PostWaitingAction();
  }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  TCustomForm* m_form;
};

// What every caller reaches through ModalDriver(): the count of modal loops around the
// driver in use, and a modal that starts while an action waits cancelled before it shows.
class ModalSeam : public TModalDriver {
 public:
  TModalResult RunModal(TCustomForm& form) override {
    const ModalScope scope(&form);
    if (g_state.waiting) {
      form.SetModalResult(mrCancel);
      form.CloseModal();
      // A form that refuses the cancel keeps running until it agrees to end.
      if (form.ModalResult() != mrNone) return form.ModalResult();
    }
    return DriverInUse().RunModal(form);
  }

  int MessageBox(std::u16string_view text, std::u16string_view caption, UINT flags) override {
    const ModalScope scope;
    if (g_state.waiting) return CancelAnswer(flags);
    return DriverInUse().MessageBox(text, caption, flags);
  }

  bool Execute(TComponent& dialog, const std::function<bool()>& interactive) override {
    const ModalScope scope;
    if (g_state.waiting) return false;
    return DriverInUse().Execute(dialog, interactive);
  }
};

ModalSeam g_seam;

}  // namespace

TModalDriver::~TModalDriver() = default;

TModalDriver& ModalDriver() { return g_seam; }

TModalDriver* SetModalDriver(TModalDriver* driver) {
  TModalDriver* previous = g_driver;
  g_driver = driver;
  return previous;
}

int ModalDepth() { return g_state.depth; }

TCustomForm* InnermostModalForm() { return g_state.forms.empty() ? nullptr : g_state.forms.back(); }

bool EndingModals() { return static_cast<bool>(g_state.waiting); }

void AfterEndingModals(std::function<void()> action) {
  if (!action || g_state.waiting || g_state.running) return;
  g_state.waiting = std::move(action);
  // Every loop gets its result now; each ends once the loops inside it have returned.
  for (auto form = g_state.forms.rbegin(); form != g_state.forms.rend(); ++form) (*form)->SetModalResult(mrCancel);
  peer::CancelPlatformModals(true);
  peer::WakeUp();
  if (g_state.depth == 0) PostWaitingAction();
}

int CancelAnswer(UINT flags) {
  switch (flags & 0x0F) {
    case 1:  // OK, Cancel
    case 3:  // Yes, No, Cancel
    case 5:  // Retry, Cancel
      return IDCANCEL;
    case 2: return IDABORT;  // Abort, Retry, Ignore
    case 4: return IDNO;     // Yes, No
    default: return IDOK;
  }
}

}  // namespace vcl
