// The main window's own dialogs over the shared ones: a file locked by someone else, the
// user's name, the summary of a data-definition import, the New dialog of the desktop
// edition and Tools > Options. Each dialog lives for one call.

#include <memory>
#include <string>

#include "core/catalog/ImportLVDSummary.h"
#include "groundwork/FileUtil.h"
#include "lv/dialogs/LVDImportResultDialog.h"
#include "lv/dialogs/NewViewDialog.h"
#include "lv/dialogs/OptionsDialog.h"
#include "lv/dialogs/UserInfoDialog.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/MainFrmParts.h"
#include "lv/mainwindow/Toolbars.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/MessageDialogs.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/Forms.h"
#include "presenters/application/ApplicationViewModel.h"
#include "presenters/dialogs/ApplicationDialogFactory.h"
#include "presenters/dialogs/MessageBoxStates.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"
#include "servicehub/IProjectService.h"

using namespace vcl;
using mainframe::Text;

namespace {

// The longest name the project service takes back from a dialog.
constexpr size_t kMaxAnsweredName = 1024;

// Whether an import summary is worth showing: always for a definitions file, else only
// when something clashed with the project.
bool ShowsImportSummary(const CImportLVDSummary& summary, const std::u16string& path) {
  if (platform::EqualsNoCaseAscii(groundwork::ExtractFileExt(path), u".lvd")) return true;
  return summary.GetCount(IImportLVDEventSink::itCategory, IImportLVDEventSink::irConflict) > 0 ||
         summary.GetCount(IImportLVDEventSink::itField, IImportLVDEventSink::irConflict) > 0;
}

}  // namespace

// True for "Read Only"; an own message replaces the lines about the file and its holder.
bool TMainForm::ConfirmFileInUse(const char16_t* file, const char16_t* user, const char16_t* message,
                                 const char16_t* caption) {
  std::unique_ptr<TFileInUseDialog> dialog(New<TFileInUseDialog>(Application));
  dialog->SetFileInfo(groundwork::ExtractFileName(Text(file)), Text(user), Text(caption), Text(message));
  return dialog->ShowModal() == mrOk;
}

// Whatever the dialog's result, a name entered there is the answer.
bool TMainForm::AskUserName(std::u16string& name) {
  if (!ActiveViewMayBeLeft()) return false;
  std::unique_ptr<TUserInfoDialog> dialog(New<TUserInfoDialog>(Application, EUserInfoCancel::Forbidden));
  dialog->ShowModal();
  const std::u16string entered = dialog->GetName();
  if (entered.empty()) return false;
  name = entered.substr(0, kMaxAnsweredName);
  return true;
}

void TMainForm::ShowImportSummary(CImportLVDSummary* summary, const char16_t* path) {
  if (!summary || !path || !ShowsImportSummary(*summary, path)) return;
  std::unique_ptr<TLVDImportResultDialog> dialog(New<TLVDImportResultDialog>(Application, *summary));
  dialog->ShowModal();
}

void TMainForm::ShowImportSummary(presenters::CCustomDataImportSummaryState& state) {
  ShowImportSummary(state.GetImportSummary(), state.GetFileName().c_str());
}

bool TMainForm::ShowNewToolDialog(presenters::CTraditionalNewTemplateDialogState* state) {
  if (!state || m_bBusy || !ActiveViewMayBeLeft()) return false;
  std::unique_ptr<TNewViewDialog> dialog(New<TNewViewDialog>(Application, state));
  dialog->Setup();
  return dialog->ShowModal() == mrOk;
}

// On OK every open view re-reads the options; a changed workgroup folder is synchronised
// by the next idle pass.
void TMainForm::OnToolsOptionsExecute(TObject*) {
  presenters::IDialogFactory* factory = m_pAppViewModel ? m_pAppViewModel->GetDialogFactory() : nullptr;
  if (!factory || !ActiveViewMayBeLeft()) return;
  std::unique_ptr<presenters::IGenericDialogViewModel> made(
      factory->CreateDialogViewModel(presenters::kOptionsDialogId));
  auto* viewModel = dynamic_cast<presenters::IOptionsDialogViewModel*>(made.get());
  if (!viewModel) return;
  std::unique_ptr<TOptionsDialog> dialog(New<TOptionsDialog>(Application, viewModel));
  dialog->Setup(m_pProjectService ? m_pProjectService->GetProjectDoc() : nullptr, TOptionsDialog::kGeneralPage);
  dialog->OnHideInactiveToolbars = [this](bool hide) {
    ApplyToolbarVisibility(hide ? EInactiveToolbars::kHide : EInactiveToolbars::kShow);
  };
  if (dialog->ShowModal() != mrOk) return;
  for (int i = 0; i < MDIChildCount(); ++i)
    if (auto* view = dynamic_cast<TBaseView*>(MDIChildren(i))) view->ApplyOptions();
  if (dialog->WorkgroupFolderChanged()) m_bWorkgroupSyncRequested = true;
  // The template folders may have changed.
  UpdateUserDefinedToolAction();
}
