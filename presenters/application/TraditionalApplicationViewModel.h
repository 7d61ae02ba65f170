#pragma once
// The application view model of the desktop edition, which keeps projects and templates
// as files. The configuration service creates it; the main window drives it through
// IApplicationViewModel. It assembles the edition's commands, recent files, settings,
// dialog factory, phase coach and project manager, runs the project commands (new from
// template, open, save, auto-save, close) through the desktop project service proxy, and
// is the resolver of the objects it creates: its parent (the configuration service) is
// asked first, then it answers five interfaces of its own.
//
// Start-up (TraditionalStartup.cpp): ProcessCommandLine opens what the command line
// names (a project file, a recovery copy, a SharePoint document) or the most recent
// project or a blank one; the start-up command then offers the recovery files of runs
// that ended without closing their project. Only the recovery question's Delete button
// deletes them: a question closed otherwise keeps every file for the next start.
//
// Every collaborator it cannot work without raises "Cannot resolve dependency" when the
// parent cannot give it, in the constructor or when it is used. Result codes are shown
// through ShowResourceMessage. User-interface thread only.

#include <memory>
#include <string>
#include <vector>

#include "presenters/application/ApplicationViewModel.h"
#include "presenters/application/DependencyResolver.h"

class IProcessChecker;
class IProjectService;
class IRegistryService;
class IViewService;

namespace presenters {

class CDisplaySystemInfoCallback;
class CTraditionalApplicationSettings;
class CTraditionalPhaseCoachViewModel;
class CTraditionalProjectServiceProxy;
class CTraditionalRecentFilesViewModel;
class ICommandArg;

class ITraditionalApplicationViewModel : public virtual IApplicationViewModel {
 public:
  ~ITraditionalApplicationViewModel() override = default;
  // Each opens the file and shows the message of its code; 0 is success.
  virtual int NewProject(std::u16string templatePath) = 0;
  virtual int NewTool(std::u16string templatePath) = 0;
  virtual int OpenFile(std::u16string path) = 0;
};

// What the command line opened (ProcessCommandLine) for the start-up command.
enum EStartupState : int {
  ssNothingOpened = 0,
  ssFileOpened = 1,      // a project file or SharePoint document, opened or not
  ssRecoveryOpened = 2,  // a recovery copy: this instance offers no recovery files
};

// A recovery file is copied under at most this many names before it is left for the next
// start.
inline constexpr int kMaxRecoveryCopyAttempts = 100;

class CTraditionalApplicationViewModel : public CApplicationViewModel,
                                         public ITraditionalApplicationViewModel,
                                         public IDependencyResolver {
 public:
  explicit CTraditionalApplicationViewModel(IDependencyResolver* parent);
  ~CTraditionalApplicationViewModel() override;

  IProjectInfo* GetProjectInfo() override { return nullptr; }
  void ProcessCommandLine(const char16_t* commandLine) override;
  bool Resolve(const GUID& iid, void** out) override;

  int NewProject(std::u16string templatePath) override;
  int NewTool(std::u16string templatePath) override;
  int OpenFile(std::u16string path) override;

  // ---- Behind the commands; the argument may be null or of another class ----
  bool CanCreateFromTemplate(ICommandArg* arg);
  void CreateFromTemplate(ICommandArg* arg);
  void Open(ICommandArg* arg);
  void Save(ICommandArg* arg);
  void AutoSave(ICommandArg* arg);
  void Startup(ICommandArg* arg);
  void CloseProject(ICommandArg* arg);

  EStartupState GetStartupState() const { return m_startupState; }
  CTraditionalProjectServiceProxy* GetProjectServiceProxy() { return m_projectServiceProxy.get(); }

 private:
  void CreateCommands();
  // The services, the recent files, the proxy and the template commands.
  void CreateProjectObjects();
  // The help and web commands on the main window's callbacks.
  void CreateHelpCommands();
  std::u16string AskOpenFileName();
  // Sets the main window's caption; nothing for an empty path.
  void NotifyProjectInfo(const std::u16string& path, bool readOnly);
  // The paths of the templates of the type and name (an empty name: all of them).
  std::vector<std::u16string> FindTemplates(const std::u16string& type, const std::u16string& name);

  // ---- Start-up ----
  int OpenFromCommandLine(const std::vector<std::u16string>& arguments, bool recover);
  // "-EditDocument": a blank project, then the SharePoint document when a server version
  // is given.
  int OpenSharePointDocument(const std::u16string& url, const std::u16string& serverVersion);
  void OpenMostRecentOrBlank(IRegistryService* settings);
  // Copies the recovery files to the temporary folder (read-only) and deletes each one
  // copied; the copies' paths.
  std::vector<std::u16string> CopyRecoveryFiles(const std::vector<std::u16string>& files);
  void OpenRecoveryCopies(const std::vector<std::u16string>& copies);
  // The recovery file that the copy was made of becomes this process's own: it stays until
  // the project closes or the next auto-save replaces it, so recovered work outlives
  // another crash, and no other start offers it meanwhile.
  void ClaimRecoveryFile(const std::u16string& copy);
  std::u16string RecoveredProjectFile(const std::u16string& copy);

  IDependencyResolver* m_parent;  // not owned: the configuration service
  std::unique_ptr<CDisplaySystemInfoCallback> m_systemInfoCallback;
  std::unique_ptr<CTraditionalApplicationSettings> m_settings;
  std::unique_ptr<CTraditionalPhaseCoachViewModel> m_phaseCoach;
  IProcessChecker* m_processChecker = nullptr;  // owned through m_ownProcessChecker, or the parent's
  std::unique_ptr<IProcessChecker> m_ownProcessChecker;
  IProjectService* m_projectService = nullptr;  // not owned
  IViewService* m_viewService = nullptr;        // not owned
  // The recent files are the base's; this is the same object in its own class.
  CTraditionalRecentFilesViewModel* m_recentFiles = nullptr;
  std::unique_ptr<CTraditionalProjectServiceProxy> m_projectServiceProxy;
  EStartupState m_startupState = ssNothingOpened;
  bool m_recoveryCopyFailing = false;  // the last recovery copy could not be written
};

}  // namespace presenters
