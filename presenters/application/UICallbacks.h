#pragma once
// The callbacks through which view models reach the user interface. The main window
// implements the first group and hands each out through its resolver under the id of
// application/InterfaceIds.h; tool views implement the last two. Every call is
// synchronous and modal: it returns when the window it shows has closed. Texts passed in
// are borrowed for the call; states are the caller's, read back after the call.
//
// The implementing windows own these objects, so no destructor here is virtual.

#include <string>
#include <vector>

class CImportLVDSummary;

namespace presenters {

class CAddFromFileState;
class CBaseMessageBoxState;
class CConfirmMessageBoxState;
class CCustomDataImportSummaryState;
class CDashboardAuthenticationViewModel;
class CDuplicateDataMessageBoxState;
class CLostConnectionMessageBoxState;
class CRecoverFileMessageBoxState;
class CSaveAsMessageBoxState;
class CTessarinNewTemplateDialogState;
class CTessarinOpenDialogState;
class CTessarinSaveDialogState;
class CTraditionalNewTemplateDialogState;
class CTraditionalOpenDialogState;
class IIndeterminateProgressDialogViewModel;
class IRecentFileInfo;
class ProjectManagerState;

// The buttons of a message box, and the answers the boxes and questions give back.
enum EMessageButtons : int { mbOk = 0, mbOkCancel = 1, mbYesNoCancel = 3, mbYesNo = 4 };
enum EDialogAnswer : int { daOk = 1, daCancel = 2, daYes = 6, daNo = 7 };

class IMessageUIHandler {
 public:
  // Shows the message in the program's message box; the window's own box shows it under
  // the application's caption (the caption is for other implementations).
  virtual EDialogAnswer ShowMessage(const char16_t* caption, const char16_t* message, EMessageButtons buttons) = 0;

 protected:
  ~IMessageUIHandler() = default;
};

// The listeners of the recent-files list (the main window's menu, the home pane).
class IRecentFilesUICallback {
 public:
  // The whole list, most recent first; the pointers live for the call only.
  virtual void UpdateRecentFilesList(const std::vector<IRecentFileInfo*>& files) = 0;
  // Tells the user the file is gone; true when the message was shown.
  virtual bool ShowFileNotFoundError(const char16_t* path) = 0;

 protected:
  ~IRecentFilesUICallback() = default;
};

class ITraditionalOpenUICallback {
 public:
  // The standard open dialog for projects and templates: stores the chosen path and
  // answers true; false, the state unchanged, when cancelled or the active view refuses
  // to close.
  virtual bool ShowOpenDialog(CTraditionalOpenDialogState* state) = 0;

 protected:
  ~ITraditionalOpenUICallback() = default;
};

class ITessarinOpenUICallback {
 public:
  // The repository browser over the state; true when it closed with OK.
  virtual bool ShowOpenDialog(CTessarinOpenDialogState* state) = 0;

 protected:
  ~ITessarinOpenUICallback() = default;
};

class IShowWebpageCallback {
 public:
  // Opens the web address (or file) in the desktop's browser.
  virtual void ShowWebpage(const char16_t* address) = 0;

 protected:
  ~IShowWebpageCallback() = default;
};

class IInstallTemplatesCallback {
 public:
  virtual void ShowInstallTemplatesDialog() = 0;

 protected:
  ~IInstallTemplatesCallback() = default;
};

class INewTemplateCallback {
 public:
  // The new-tool dialog; false without a dialog while the window is busy or the active
  // view refuses to close; else whether the user confirmed.
  virtual bool ShowNewToolDialog(CTraditionalNewTemplateDialogState* state) = 0;
  // The server edition's new-from-template window; true when it closed with OK.
  virtual bool ShowTessarinNewTemplateDialog(CTessarinNewTemplateDialogState* state) = 0;

 protected:
  ~INewTemplateCallback() = default;
};

class ITessarinSignInUICallback {
 public:
  // The sign-in dialog over the view model; true when the user signed in.
  virtual bool ShowSignInDialog(CDashboardAuthenticationViewModel* viewModel) = 0;

 protected:
  ~ITessarinSignInUICallback() = default;
};

// The answers of AskOverwriteUpgradedFile.
enum EUpgradedFileAnswer : int { ufOverwrite = 0, ufSaveAs = 1, ufCancel = 2 };

// The questions and messages of saving. The five message operations show the state's
// title as caption, its message, the icon of its type (information for a type outside
// 0..3), an OK-role button with the first button text and a Cancel-role button with the
// second. The OK-role button sets the first flag true and the second false; any other
// outcome, closing the box included, sets the first false and the second true. The
// recovery question's second flag is its delete flag: only its second button sets it,
// so a box closed with Escape neither opens nor deletes the recovery files.
class ISaveUICallback {
 public:
  // Ends the program (the message loop quits): after a save that cannot be recovered.
  virtual void TerminateApplication() = 0;
  virtual void ShowErrorMessage(const char16_t* text) = 0;
  virtual EUpgradedFileAnswer AskOverwriteUpgradedFile(const char16_t* fileName) = 0;
  // The standard save dialog; true when the user chose a name.
  virtual bool GetSaveFileName(const char16_t* title, const char16_t* filter, int& filterIndex,
                               std::u16string& fileName) = 0;
  // The repository save dialog over the state; true when it closed with OK.
  virtual bool ShowTessarinSaveDialog(CTessarinSaveDialogState* state) = 0;
  virtual void ShowCheckedOutMessage(CSaveAsMessageBoxState& state) = 0;
  virtual void ShowDuplicateDataMessage(CDuplicateDataMessageBoxState& state) = 0;
  virtual void ShowItemDeletedMessage(CSaveAsMessageBoxState& state) = 0;
  virtual void ShowLostConnectionMessage(CLostConnectionMessageBoxState& state) = 0;
  virtual void ShowRecoverFileMessage(CRecoverFileMessageBoxState& state) = 0;

 protected:
  ~ISaveUICallback() = default;
};

class IConfirmationCallback {
 public:
  // Title, message, the type's icon and one OK button with the confirm text; nothing is
  // written back.
  virtual void ShowConfirmation(CConfirmMessageBoxState& state) = 0;

 protected:
  ~IConfirmationCallback() = default;
};

// The three questions use only the state's message, under the application's caption.
class ISaveProjectDecisionCallback {
 public:
  // Yes, No and Cancel: daYes, daNo or daCancel.
  virtual EDialogAnswer AskSaveProject(CBaseMessageBoxState& state) = 0;

 protected:
  ~ISaveProjectDecisionCallback() = default;
};

class IRelatedDocumentCurrentlyOpenCallback {
 public:
  // Yes and No: daYes or daNo.
  virtual EDialogAnswer AskContinue(CBaseMessageBoxState& state) = 0;

 protected:
  ~IRelatedDocumentCurrentlyOpenCallback() = default;
};

class IOpenProjectReadOnlyCallback {
 public:
  // Yes and No: daYes or daNo.
  virtual EDialogAnswer AskOpenReadOnly(CBaseMessageBoxState& state) = 0;

 protected:
  ~IOpenProjectReadOnlyCallback() = default;
};

class ITessarinShowHomeCallback {
 public:
  virtual void ShowHome() = 0;

 protected:
  ~ITessarinShowHomeCallback() = default;
};

class ITraditionalShowHomeCallback {
 public:
  virtual void ShowHome() = 0;

 protected:
  ~ITraditionalShowHomeCallback() = default;
};

class IShowContentsCallback {
 public:
  virtual void ShowContents() = 0;

 protected:
  ~IShowContentsCallback() = default;
};

class IShowAboutDialogCallback {
 public:
  virtual void ShowAboutDialog() = 0;

 protected:
  ~IShowAboutDialogCallback() = default;
};

class IShowFeedbackCallback {
 public:
  virtual void ShowFeedback() = 0;

 protected:
  ~IShowFeedbackCallback() = default;
};

class ICheckForUpdatesCallback {
 public:
  virtual void CheckForUpdates() = 0;

 protected:
  ~ICheckForUpdatesCallback() = default;
};

class IUpdateProjectManagerCallback {
 public:
  // Applies the state's flags to the project tree and the project views.
  virtual void UpdateProjectManager(ProjectManagerState* state) = 0;

 protected:
  ~IUpdateProjectManagerCallback() = default;
};

class IScreenInfoProvider {
 public:
  virtual double GetPixelsPerInch() = 0;

 protected:
  ~IScreenInfoProvider() = default;
};

class IViewCloseQueryCallback {
 public:
  // True when every open view agrees to close.
  virtual bool CanCloseAllViews() = 0;

 protected:
  ~IViewCloseQueryCallback() = default;
};

class IProgressDialogCallback {
 public:
  // The modal progress dialog over the view model, until the view model closes it; the
  // view model stays the caller's.
  virtual void ShowProgressDialog(IIndeterminateProgressDialogViewModel* viewModel) = 0;

 protected:
  ~IProgressDialogCallback() = default;
};

class IOpenRecoveryFileCallback {
 public:
  // Starts the program at `programPath` with "-RecoverDocument" and `argument` (a
  // recovery file's path, or a recovery record's id) as one argument.
  virtual void OpenRecoveryFile(const char16_t* programPath, const char16_t* argument) = 0;

 protected:
  ~IOpenRecoveryFileCallback() = default;
};

enum class EReadOnlyState { kWritable, kReadOnly };

class INotifyProjectInfoChangedCallback {
 public:
  // Sets the window's caption from the file name (the untitled text when empty).
  virtual void NotifyProjectInfoChanged(const char16_t* fileName, EReadOnlyState readOnly) = 0;

 protected:
  ~INotifyProjectInfoChangedCallback() = default;
};

class ICustomDataImportCallback {
 public:
  // The window's import-summary dialog over the state's summary and file name.
  virtual void ShowImportSummary(CCustomDataImportSummaryState& state) = 0;

 protected:
  ~ICustomDataImportCallback() = default;
};

class IMainTaskPaneUpdateRecentFilesCallback {
 public:
  // Refreshes the home pane when it is the pane on show.
  virtual void UpdateRecentFiles() = 0;

 protected:
  ~IMainTaskPaneUpdateRecentFilesCallback() = default;
};

// ---- Tool views ----

// The view of team members.
class IAddFromFileCallback {
 public:
  // The view's open dialog from the state; on OK the path is stored and true answered.
  virtual bool ShowOpenDialog(CAddFromFileState* state) = 0;
  // Adds the people of a vCard file, as one undoable step.
  virtual void ImportVCardFile(const char16_t* path) = 0;
  // Imports the members of a team file, as one undoable step.
  virtual void ImportProjectFile(const char16_t* path) = 0;

 protected:
  ~IAddFromFileCallback() = default;
};

// The task view.
class INotifyAssigneeCallback {
 public:
  // Mails the assignees of the selected tasks.
  virtual void NotifyAssignee() = 0;

 protected:
  ~INotifyAssigneeCallback() = default;
};

}  // namespace presenters
