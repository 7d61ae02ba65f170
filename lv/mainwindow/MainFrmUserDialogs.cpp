// The window's sign-in and feedback dialogs.

#include <memory>

#include "core/document/Document.h"
#include "lv/dialogs/FeedbackDialog.h"
#include "lv/dialogs/SignInDialog.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/viewbase/BaseView.h"

using namespace vcl;

// True exactly when the user signed in.
bool TMainForm::ShowSignInDialog(presenters::CDashboardAuthenticationViewModel* viewModel) {
  if (!viewModel) return false;
  std::unique_ptr<TDashboardAuthenticationDialog> dialog(new TDashboardAuthenticationDialog(this, viewModel));
  return dialog->ShowModal() == mrOk;
}

// The context names the active tool's template, and the project tree when it has the focus.
void TMainForm::ShowFeedback() {
  std::unique_ptr<TFeedbackDialog> dialog(new TFeedbackDialog(this));
  CDocument* document = m_pActiveView ? m_pActiveView->GetDocument() : nullptr;
  std::u16string context = document ? std::u16string(document->GetTemplateKey()) : u"unknown";
  if (IsFocusInProjectTree()) context += u" / projectmanager";
  dialog->SetContext(context);
  dialog->ShowModal();
}
