#pragma once
// The modal progress dialog that waits for a repository transfer: a title, a one-line
// message and an endless animation, closed as soon as the operation reports that it is
// complete. The operation runs on its own thread and sets its completion there; the
// dialog, the view model and the state live on the user-interface thread, which asks
// IsComplete on every tick of the dialog's timer. The view model sets no time limit of
// its own: ending a transfer that does not finish is the operation's task.

#include <string>

#include "dashlink/RepositoryResponses.h"
#include "presenters/dialogs/GenericDialogViewModel.h"

namespace presenters {

class IDependencyResolver;

// What the dialog shows and what it waits for; on the asker's stack.
class CIndeterminateProgressDialogState {
 public:
  CIndeterminateProgressDialogState(ICheckComplete* operation, const char16_t* title, const char16_t* message)
      : m_operation(operation), m_title(title), m_message(message) {}
  bool IsComplete() const { return m_operation->IsComplete(); }
  const char16_t* GetTitle() const { return m_title.c_str(); }
  const char16_t* GetMessage() const { return m_message.c_str(); }

 private:
  ICheckComplete* m_operation;  // not owned
  std::u16string m_title;
  std::u16string m_message;
};

// Implemented by the progress dialog of the main program.
class IIndeterminateProgressDialogView {
 public:
  virtual void SetMessage(const char16_t* message) = 0;
  virtual void SetTitle(const char16_t* title) = 0;
  // Ends the modal dialog with OK.
  virtual void Close() = 0;

 protected:
  ~IIndeterminateProgressDialogView() = default;
};

class IIndeterminateProgressDialogViewModel : public virtual IGenericDialogViewModel {
 public:
  // The dialog hands itself over when it is shown, and calls CheckCompletion on every
  // tick of its timer.
  virtual void Initialize(IIndeterminateProgressDialogView* view) = 0;
  virtual void CheckCompletion() = 0;
  ~IIndeterminateProgressDialogViewModel() override = default;
};

class CIndeterminateProgressDialogViewModel : public IIndeterminateProgressDialogViewModel,
                                              public CTessarinGenericDialogViewModel {
 public:
  explicit CIndeterminateProgressDialogViewModel(CIndeterminateProgressDialogState* state) : m_state(state) {}

  // Remembers the view, then sets its title and message.
  void Initialize(IIndeterminateProgressDialogView* view) override;
  // Closes the view once the operation is complete.
  void CheckCompletion() override;

 private:
  CIndeterminateProgressDialogState* m_state;          // not owned
  IIndeterminateProgressDialogView* m_view = nullptr;  // not owned; set by Initialize
};

// Shows the modal progress dialog over the already started operation and returns when it
// has closed. Throws "Cannot resolve dependency" without an IProgressDialogCallback.
void RunWithProgressDialog(IDependencyResolver* resolver, ICheckComplete* operation, const char16_t* title,
                           const char16_t* message);

}  // namespace presenters
