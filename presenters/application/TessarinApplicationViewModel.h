#pragma once
// The application view model of the server edition, which keeps its projects as files of
// the dashboard repository and works on local copies. The configuration service creates
// it after the user signed in; the main window drives it through IApplicationViewModel.
//
// It assembles the edition's commands, recent files, getting-started pane, factories,
// phase coach and project manager, keeps the current project record (one object for the
// whole run; records are copied into it), and is the resolver of everything below it:
// its creator is asked first, then it answers thirteen interfaces of its own, through
// which the workflows find the current record, the proxy factory, the corrupt-file
// handler and the recent files. The project commands run the workflow sequences over a
// copy of the current record and show the message of the code they leave
// (TessarinProjectCommands.cpp); start-up, the command line and the recovery of projects
// left by runs that ended abnormally are in TessarinStartup.cpp. Only the recovery
// question's Delete button deletes those projects: a question closed otherwise keeps
// every record for the next start, and a recovered copy that will not open is first
// copied to the support folder.
//
// Failure model: a collaborator it cannot work without raises "Cannot resolve
// dependency" in the constructor or when it is first used; the help and web callbacks
// may be missing; the five replaceable collaborators (proxy factory, action batch
// factory, process checker, corrupt-file handler, runtime manager) are made here when
// the creator has none. User-interface thread only.

#include <memory>
#include <string>
#include <vector>

#include "presenters/application/ApplicationViewModel.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/TemplateUploader.h"
#include "presenters/workflows/ProjectStateHolder.h"

class ICheckComplete;
class IProcessChecker;
class IProxyFactory;
class IRegistryService;

namespace presenters {

class CActionBatchFactory;
class CDisplaySystemInfoCallback;
class CTessarinPhaseCoachViewModel;
class CTessarinProjectInfo;
class CTessarinRecentFilesViewModel;
class IActionBatchFactory;
class ICommandArg;
class ICorruptFileHandler;
class IIdentityProvider;
class IProjectRuntimeManager;
class IResultInfo;
class ITessarinApplicationSettings;

// The project commands of the server edition; each result is the caller's.
class ITessarinApplicationViewModel {
 public:
  virtual ~ITessarinApplicationViewModel() = default;
  // Adds a tool made from the repository template to the open project.
  virtual std::unique_ptr<IResultInfo> OpenToolTemplate(const std::u16string& templateId) = 0;
  // A CCloseProjectResultInfo.
  virtual std::unique_ptr<IResultInfo> NewProjectFromTemplate(const std::u16string& templateId) = 0;
  // A CCloseProjectResultInfo.
  virtual std::unique_ptr<IResultInfo> OpenProject(const std::u16string& repositoryId) = 0;
  virtual std::unique_ptr<IResultInfo> SaveProject(ESaveKind kind) = 0;
  // A CCloseProjectResultInfo.
  virtual std::unique_ptr<IResultInfo> CloseProject() = 0;
};

// What the command line asked of this process (ProcessCommandLine), for the start-up
// command.
enum ETessarinStartMode : int {
  smNormal = 0,
  smProjectId = 1,  // a repository id: every recovery record goes to a new process
  smRecovery = 2,   // "-RecoverDocument": this process offers no recovery
};

class CTessarinApplicationViewModel : public CApplicationViewModel,
                                      public ITessarinApplicationViewModel,
                                      public IDependencyResolver,
                                      public ISaveAsTemplateCallback,
                                      public IProjectStateHolder {
 public:
  // `userRole` is the signed-in user's (1 may publish project templates); `resolver` is
  // the creator's; `identity` (borrowed, may be null) names the signed-in user for the
  // default user name and signs the user out when the view model goes.
  CTessarinApplicationViewModel(int userRole, IDependencyResolver* resolver, IIdentityProvider* identity = nullptr);
  ~CTessarinApplicationViewModel() override;

  IProjectInfo* GetProjectInfo() override;
  void ProcessCommandLine(const char16_t* commandLine) override;
  // The template uploader's code, 0 on success or when the user cancelled.
  int UploadTemplate() override;
  bool Resolve(const GUID& iid, void** out) override;

  std::unique_ptr<IResultInfo> OpenToolTemplate(const std::u16string& templateId) override;
  std::unique_ptr<IResultInfo> NewProjectFromTemplate(const std::u16string& templateId) override;
  std::unique_ptr<IResultInfo> OpenProject(const std::u16string& repositoryId) override;
  std::unique_ptr<IResultInfo> SaveProject(ESaveKind kind) override;
  std::unique_ptr<IResultInfo> CloseProject() override;

  // Writes the open project as a template file; true when it was written.
  bool SaveAsTemplate(const char16_t* path) override;
  // Null clears the current record; a record equal to the current one changes nothing.
  void SetProjectInfo(CTessarinProjectInfo* record) override;
  // Removes the current record's registration and local copy, then (for a record) copies
  // it into the current one, tells the main window its caption and registers it. The
  // record stays the caller's.
  void SetCurrentProjectInfo(const CTessarinProjectInfo* record);

  // ---- Behind the commands; the argument may be null or of another class ----
  void OnNew(ICommandArg* arg);
  void OnOpen(ICommandArg* arg);
  void OnSave(ICommandArg* arg);
  void OnAutoSave(ICommandArg* arg);
  void OnStartup(ICommandArg* arg);
  void OnCloseProject(ICommandArg* arg);
  void OnSaveProjectAsTemplate(ICommandArg* arg);
  bool CanSaveProjectAsTemplate(ICommandArg* arg);

  // ---- Start-up ----
  void CreateBlankProject();
  // Writes the empty project package of the server edition; true when all of it was written.
  static bool WriteBlankProject(const std::u16string& path);
  bool OpenRecoveryRecord(const std::u16string& recordId);
  bool OpenRecoveredProject(CTessarinProjectInfo& record);

  ETessarinStartMode GetStartMode() const { return m_startMode; }
  int GetUserRole() const { return m_userRole; }

 private:
  void CreateCommands();
  // Steps that need the creator's resolver: the collaborators, the template commands,
  // the recent files and the getting-started pane.
  void CreateResolvedObjects(int userRole, IIdentityProvider* identity);
  void ResolveOrCreateCollaborators();
  void FillDefaultUserName(IIdentityProvider* identity);
  void CreateHelpCommands();
  // A copy of the current record for a workflow run.
  std::unique_ptr<CTessarinProjectInfo> CopyOfCurrent() const;
  std::u16string ShowOpenDialog();
  void ShowWaitDialog(ICheckComplete* reply, const std::u16string& title, const std::u16string& message);
  std::u16string GetFailureFolder(const std::u16string& path);
  // Offers the recovery records found; the user's answer decides.
  void OpenRecoveryRecords(std::vector<std::unique_ptr<CTessarinProjectInfo>>& records);
  // Copies the record's folder to the support folder, then forgets the record and its
  // local copy.
  void SetAsideUnopenableRecord(const CTessarinProjectInfo& record);

  IDependencyResolver* m_resolver;                     // not owned: the creator's
  IIdentityProvider* m_identity;                       // not owned; may be null
  ITessarinApplicationSettings* m_settings = nullptr;  // not owned
  IRegistryService* m_settingsStore = nullptr;         // not owned: the shared settings
  std::unique_ptr<CTessarinProjectInfo> m_current;
  std::unique_ptr<CDisplaySystemInfoCallback> m_systemInfoCallback;
  std::unique_ptr<CTessarinPhaseCoachViewModel> m_phaseCoach;
  // Each collaborator is the creator's or, when the creator had none, the owned one.
  IProxyFactory* m_proxyFactory = nullptr;
  std::unique_ptr<IProxyFactory> m_ownProxyFactory;
  IActionBatchFactory* m_batchFactory = nullptr;
  std::unique_ptr<CActionBatchFactory> m_ownBatchFactory;
  IProcessChecker* m_processChecker = nullptr;
  std::unique_ptr<IProcessChecker> m_ownProcessChecker;
  ICorruptFileHandler* m_corruptFiles = nullptr;
  std::unique_ptr<ICorruptFileHandler> m_ownCorruptFiles;
  IProjectRuntimeManager* m_runtime = nullptr;
  std::unique_ptr<IProjectRuntimeManager> m_ownRuntime;
  // The recent files are the base's; this is the same object in its own class.
  CTessarinRecentFilesViewModel* m_recentFiles = nullptr;
  int m_userRole = 0;
  ETessarinStartMode m_startMode = smNormal;
  bool m_recoveryCopyFailing = false;  // the last recovery copy could not be written
};

}  // namespace presenters
