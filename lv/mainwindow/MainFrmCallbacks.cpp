// The view models' callbacks that the main window answers: the questions of saving,
// opening and recovery in the program's message box, the open and save dialogs, the caption,
// the recovery instance and the notices. A callback whose window the program does not have
// yet answers as a user who closed it would (false, nothing chosen).

#include <memory>
#include <string>
#include <vector>

#include "core/document/LinkOpener.h"
#include "core/model/RuntimeManager.h"
#include "groundwork/FileUtil.h"
#include "lv/LvStrings.h"
#include "lv/MainWindowStrings.h"
#include "lv/ViewGuids.h"
#include "lv/dialogs/IndeterminateProgressDialog.h"
#include "lv/dialogs/InstallTemplatesDialog.h"
#include "lv/dialogs/OverwriteSaveAsMessageDialog.h"
#include "lv/dialogs/TessarinFileDlg.h"
#include "lv/dialogs/TessarinNewTemplateDialog.h"
#include "lv/mainwindow/HelpRequests.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/MainFrmParts.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/projecttree/ProjectVw.h"
#include "lv/viewbase/AboutDialog.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/ShellUtil.h"
#include "platform/base/Launch.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "presenters/application/ApplicationViewModel.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/dialogs/ApplicationDialogFactory.h"
#include "presenters/dialogs/MessageBoxStates.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"
#include "presenters/dialogs/ResultInfo.h"
#include "presenters/dialogs/TessarinOpenDialog.h"
#include "presenters/dialogs/TessarinSaveDialog.h"

using namespace vcl;
using mainframe::Text;
using namespace presenters;

namespace {

TMsgDlgType DialogTypeOf(EMessageBoxType type) {
  switch (type) {
    case mbtWarning: return mtWarning;
    case mbtError: return mtError;
    case mbtConfirmation: return mtConfirmation;
    default: return mtInformation;
  }
}

EDialogAnswer AskYesNo(const CBaseMessageBoxState& state, TMsgDlgButtons buttons) {
  const int result = ShowMessageBox(state.GetDisplayMessage(), mtConfirmation, buttons);
  switch (result) {
    case 6: return daYes;
    case 7: return daNo;
    default: return daCancel;
  }
}

}  // namespace

// The two-button question of a state: the first answer on the OK button, the second on
// the Cancel button. True only for the OK button.
bool TMainForm::AskWithState(const CBaseMessageBoxState& state, const std::u16string& first,
                             const std::u16string& second) {
  Corvanta::MessageBoxButtonNames names;
  names.OK = first;
  names.Cancel = second;
  const int result =
      ShowMessageBoxEx(state.GetTitle(), state.GetDisplayMessage(), DialogTypeOf(state.GetMessageBoxType()),
                       MsgDlgSet({mbOK, mbCancel}), names, 0, nullptr);
  return result == 1;
}

EDialogAnswer TMainForm::ShowMessage(const char16_t*, const char16_t* message, EMessageButtons buttons) {
  return static_cast<EDialogAnswer>(ShowProductMessageBox(Text(message), mikWarning, buttons));
}

void TMainForm::UpdateRecentFilesList(const std::vector<IRecentFileInfo*>& files) {
  m_recentFiles.clear();
  for (IRecentFileInfo* file : files)
    if (file) m_recentFiles.push_back(file->GetPath());
  ShowRecentFileItems();
}

bool TMainForm::ShowFileNotFoundError(const char16_t* path) {
  ShowProductMessageBox(FormatMessageResource(IDS_RECENT_FILE_MISSING, {Text(path)}), mikWarning, mbkOk);
  return true;
}

bool TMainForm::ShowOpenDialog(CTraditionalOpenDialogState* state) {
  if (!state || !ActiveViewMayBeLeft()) return false;
  dlgOpen->Title = LoadStringResource(::IDS_OPEN_TITLE);
  dlgOpen->Filter = LoadStringResource(IDS_OPEN_FILTER);
  dlgOpen->FilterIndex = 1;
  dlgOpen->FileName.clear();
  InitFileDialog(*dlgOpen, nullptr);
  const TCursorGuard arrow(crDefault);  // whatever the caller shows while it opens
  const bool chosen = dlgOpen->Execute();
  if (chosen) {
    StoreFileDialogFolder(*dlgOpen);
    state->SetFilePath(dlgOpen->FileName);
  }
  FreeFileDialogEvents(*dlgOpen);
  return chosen;
}

bool TMainForm::GetSaveFileName(const char16_t* title, const char16_t* filter, int& filterIndex,
                                std::u16string& fileName) {
  dlgSaveAs->Title = Text(title);
  dlgSaveAs->Filter = Text(filter);
  dlgSaveAs->FilterIndex = filterIndex;
  dlgSaveAs->FileName = fileName;
  InitFileDialog(*dlgSaveAs, nullptr);
  // The dialog starts in the folder the dialogs last showed, but a recovered copy, which lies
  // in the program's temporary folder, is saved beside the file the recovery question named.
  const char16_t* open = m_pProjectService ? m_pProjectService->GetProjectFile() : nullptr;
  if (open && InProgramTemporaryFolder(open)) StartInFolderOf(*dlgSaveAs, fileName);
  const TCursorGuard arrow(crDefault);  // the save shows the hourglass around the dialog
  const bool chosen = dlgSaveAs->Execute();
  if (chosen) {
    StoreFileDialogFolder(*dlgSaveAs);
    fileName = dlgSaveAs->FileName;
    filterIndex = dlgSaveAs->FilterIndex;
  }
  FreeFileDialogEvents(*dlgSaveAs);
  return chosen;
}

void TMainForm::TerminateApplication() { Application->Terminate(); }

EUpgradedFileAnswer TMainForm::AskOverwriteUpgradedFile(const char16_t* fileName) {
  // The file's name alone: the folder says nothing the user needs here.
  const std::u16string question =
      FormatMessageResource(IDS_OVERWRITE_UPGRADED, {groundwork::ExtractFileName(Text(fileName))});
  auto dialog = std::make_unique<TOverwriteSaveAsMessageDialog>(Application);
  dialog->Setup(question, /*iconKind=*/3);
  switch (TOverwriteSaveAsMessageDialog::AnswerOf(dialog->ShowModal())) {
    case oaOverwrite: return ufOverwrite;
    case oaSaveAs: return ufSaveAs;
    default: return ufCancel;
  }
}

void TMainForm::ShowCheckedOutMessage(CSaveAsMessageBoxState& state) {
  const bool first = AskWithState(state, state.GetSaveAsButtonText(), state.GetDiscardButtonText());
  state.SetSaveAs(first);
  state.SetDiscardChanges(!first);
}

void TMainForm::ShowItemDeletedMessage(CSaveAsMessageBoxState& state) { ShowCheckedOutMessage(state); }

void TMainForm::ShowDuplicateDataMessage(CDuplicateDataMessageBoxState& state) {
  const bool first = AskWithState(state, state.GetContinueButtonText(), state.GetCancelButtonText());
  state.SetContinue(first);
  state.SetCancel(!first);
}

void TMainForm::ShowLostConnectionMessage(CLostConnectionMessageBoxState& state) {
  const bool first = AskWithState(state, state.GetSaveButtonText(), state.GetTryAgainButtonText());
  state.SetSaveRecoveryFile(first);
  state.SetTryAgain(!first);
}

// Only the delete button deletes: Escape and the close box keep the recovery files.
void TMainForm::ShowRecoverFileMessage(CRecoverFileMessageBoxState& state) {
  Corvanta::MessageBoxButtonNames names;
  names.Yes = state.GetOpenButtonText();
  names.No = state.GetDeleteButtonText();
  const int result =
      ShowMessageBoxEx(state.GetTitle(), state.GetDisplayMessage(), DialogTypeOf(state.GetMessageBoxType()),
                       MsgDlgSet({mbYes, mbNo}), names, 0, nullptr, Corvanta::EEscapeKey::kClosesOnly);
  state.SetOpen(result == 6);
  state.SetDelete(result == 7);
}

void TMainForm::ShowConfirmation(CConfirmMessageBoxState& state) {
  Corvanta::MessageBoxButtonNames names;
  names.OK = state.GetConfirmButtonText();
  ShowMessageBoxEx(state.GetTitle(), state.GetDisplayMessage(), DialogTypeOf(state.GetMessageBoxType()),
                   MsgDlgSet({mbOK}), names, 0, nullptr);
}

EDialogAnswer TMainForm::AskSaveProject(CBaseMessageBoxState& state) {
  return AskYesNo(state, MsgDlgSet({mbYes, mbNo, mbCancel}));
}

EDialogAnswer TMainForm::AskContinue(CBaseMessageBoxState& state) {
  return AskYesNo(state, MsgDlgSet({mbYes, mbNo})) == daYes ? daYes : daNo;
}

EDialogAnswer TMainForm::AskOpenReadOnly(CBaseMessageBoxState& state) { return AskContinue(state); }

// The recovery copy starts as a program of its own, its path one argument however many
// blanks or quotes it holds.
void TMainForm::OpenRecoveryFile(const char16_t* programPath, const char16_t* argument) {
  if (!programPath || !argument) return;
  platform::LaunchDetached({platform::ToUtf8(programPath), "-RecoverDocument", platform::ToUtf8(argument)});
}

void TMainForm::NotifyProjectInfoChanged(const char16_t* fileName, EReadOnlyState readOnly) {
  UpdateMainCaption(Text(fileName), readOnly);
}

void TMainForm::UpdateMainCaption(const std::u16string& fileName, EReadOnlyState readOnly) {
  const std::u16string name = fileName.empty() ? LoadStringResource(::IDS_UNTITLED) : fileName;
  const unsigned id = readOnly == EReadOnlyState::kReadOnly ? IDS_CAPTION_READ_ONLY : IDS_CAPTION_WITH_FILE;
  SetCaption(FormatStringResource(id, {name, GetProductName()}));
}

void TMainForm::ShowWebpage(const char16_t* address) { OpenWebPage(address); }

// The view models size windows and their fonts by this. The forms are laid out in 96-dpi
// units, which the window layer scales to the screen's pixels per inch, so the windows
// already see a screen of 96.
double TMainForm::GetPixelsPerInch() { return 96; }

// In child order; the first view that refuses ends the round, and windows that are no
// views are not asked. The project closes (the commands that close it on a user's request
// ask the active view first), so a value a field refuses gives way to the stored one.
void TMainForm::GiveUpRefusedEdits() {
  for (int i = 0; i < MDIChildCount(); ++i)
    if (auto* view = dynamic_cast<TBaseView*>(MDIChildren(i))) view->GiveUpRefusedEdit();
}

bool TMainForm::CanCloseAllViews() {
  GiveUpRefusedEdits();
  for (int i = 0; i < MDIChildCount(); ++i)
    if (auto* view = dynamic_cast<TBaseView*>(MDIChildren(i)); view && !view->CanCloseView()) return false;
  return true;
}

void TMainForm::ShowInstallTemplatesDialog() {
  std::unique_ptr<TInstallTemplatesDialog> dialog(New<TInstallTemplatesDialog>(this));
  dialog->ShowModal();
}

// The repository browser over the open or save view model of the state; the view model
// stores the choice in the state.
bool TMainForm::ShowOpenDialog(CTessarinOpenDialogState* state) {
  if (!state) return false;
  presenters::CTessarinOpenDialogViewModel model(state);
  std::unique_ptr<TTessarinFileDlg> dialog(New<TTessarinFileDlg>(this, &model));
  return dialog->ShowModal() == mrOk;
}

bool TMainForm::ShowTessarinSaveDialog(CTessarinSaveDialogState* state) {
  if (!state) return false;
  presenters::CTessarinSaveDialogViewModel model(state);
  std::unique_ptr<TTessarinFileDlg> dialog(New<TTessarinFileDlg>(this, &model));
  return dialog->ShowModal() == mrOk;
}

// The help viewer of the edition shows its home page or contents.
void TMainForm::ShowHome() {
  if (m_pHelp) m_pHelp->ShowHome();
}
void TMainForm::ShowContents() {
  if (m_pHelp) m_pHelp->ShowContents();
}

// The program has no update service of its own: the user is told where updates come from.
void TMainForm::CheckForUpdates() {
  ShowProductMessageBox(LoadStringResource(IDS_UPDATES_BY_SYSTEM), mikInformation, mbkOk);
}

void TMainForm::UpdateProjectManager(ProjectManagerState* state) {
  if (!state) return;
  ApplyProjectManagerState(*state);
  if (m_pProjectService && m_pProjectService->GetProjectDoc()) CRuntimeManager::Instance().SetDirty(true);
}

void TMainForm::ApplyProjectManagerState(const ProjectManagerState& state) {
  if (m_pProjectManager) m_pProjectManager->ApplyProjectManagerState(state);
  ShowGoToItems(state);
  for (int i = 0; i < MDIChildCount(); ++i) {
    auto* view = dynamic_cast<TBaseView*>(MDIChildren(i));
    if (auto* project = dynamic_cast<TProjectView*>(view)) project->ApplyProjectManagerState(state);
    GUID type = GUID_NULL;
    if (view) view->GetViewTypeId(type);
    if (view && type == CLSID_THomeView) view->RefreshView();
  }
}

// The view model closes the dialog when its operation has ended.
void TMainForm::ShowProgressDialog(IIndeterminateProgressDialogViewModel* viewModel) {
  if (!viewModel) return;
  TIndeterminateProgressDialog dialog(this, viewModel);
  dialog.ShowModal();
}

bool TMainForm::ShowTessarinNewTemplateDialog(CTessarinNewTemplateDialogState* state) {
  if (!state) return false;
  std::unique_ptr<TTessarinNewTemplateDialog> dialog(New<TTessarinNewTemplateDialog>(this, state));
  return dialog->ShowModal() == mrOk;
}

void TMainForm::ShowAboutDialog() {
  IDialogFactory* factory = m_pAppViewModel ? m_pAppViewModel->GetDialogFactory() : nullptr;
  if (!factory) return;
  std::unique_ptr<IGenericDialogViewModel> made(factory->CreateDialogViewModel(kAboutDialogId));
  auto* viewModel = dynamic_cast<IAboutDialogViewModel*>(made.get());
  if (!viewModel) return;
  std::unique_ptr<TAboutDialog> dialog(new TAboutDialog(Application, viewModel));
  dialog->ShowModal();
}
