/*
 * Runs a modal wait over an operation that is already under way: RunWithProgressDialog builds the
 * state and view model on its stack, and the resolved callback's dialog works through them until
 * the operation reports completion.
 */
#include "presenters/dialogs/IndeterminateProgressDialog.h"

#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/UICallbacks.h"

namespace presenters {

void CIndeterminateProgressDialogViewModel::Initialize(IIndeterminateProgressDialogView* view) {
  m_view = view;
  m_view->SetTitle(m_state->GetTitle());
  m_view->SetMessage(m_state->GetMessage());
}

// A tick that arrives before Initialize finds no view and does nothing.
void CIndeterminateProgressDialogViewModel::CheckCompletion() {
  if (m_view && m_state->IsComplete()) m_view->Close();
}

void RunWithProgressDialog(IDependencyResolver* resolver, ICheckComplete* operation, const char16_t* title,
                           const char16_t* message) {
  // The view model keeps a bare pointer to the state, so the state is declared first and destroyed
  // last.
  CIndeterminateProgressDialogState state(operation, title, message);
  CIndeterminateProgressDialogViewModel viewModel(&state);
  ResolveRequired<IProgressDialogCallback>(resolver, IID_IProgressDialogCallback)->ShowProgressDialog(&viewModel);
}

}  // namespace presenters
