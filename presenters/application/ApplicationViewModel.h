#pragma once
// The application view model: everything of the application that the main window
// reaches, through one interface. The main window owns one for the life of the process,
// asks it for its commands and sub-view models, and hands it the command line.
//
// CApplicationViewModel is the base of both editions: it holds the objects in fields and
// returns them; each edition's constructor fills the fields with its own classes. Every
// getter hands out a borrowed pointer, valid until the view model is destroyed.

#include <memory>
#include <string>

#include "presenters/application/ProductNameProvider.h"

namespace groundwork {
class CWindowsRegistryProxy;
}

namespace presenters {

class CProjectManagerViewModel;
class ICommand;
class IDialogFactory;
class IGettingStartedTaskPaneViewModel;
class IProjectInfo;
class IRecentFilesViewModel;
class IToolViewModelFactory;

// Whoever can make a new project or tool from a template.
class ICommandProvider {
 public:
  // Its argument is a CNewTemplateCommandArgs.
  virtual ICommand* GetNewTemplateCommand() = 0;

 protected:
  ~ICommandProvider() = default;
};

// The application and the document tools save themselves as templates.
class ISupportsSaveAsTemplate {
 public:
  // The id of a presenters text to report, 0 when there is nothing to report.
  virtual int UploadTemplate() = 0;
  virtual ICommand* GetSaveAsTemplateCommand() = 0;

 protected:
  ~ISupportsSaveAsTemplate() = default;
};

class IApplicationViewModel : public ICommandProvider, public IProductNameProvider, public ISupportsSaveAsTemplate {
 public:
  ICommand* GetNewTemplateCommand() override = 0;
  ~IApplicationViewModel() override = default;
  virtual ICommand* GetOpenCommand() = 0;
  virtual ICommand* GetSaveCommand() = 0;
  virtual ICommand* GetSaveProjectAsTemplateCommand() = 0;
  // A field neither edition fills: always null.
  virtual ICommand* GetReservedCommand() = 0;
  virtual ICommand* GetSaveToolAsTemplateCommand() = 0;
  virtual ICommand* GetAutoSaveCommand() = 0;
  // Run once, right after ProcessCommandLine.
  virtual ICommand* GetStartupCommand() = 0;
  virtual ICommand* GetGetStartedCommand() = 0;
  virtual ICommand* GetHelpCommand() = 0;
  virtual ICommand* GetContentsCommand() = 0;
  virtual ICommand* GetWebcastsCommand() = 0;
  virtual ICommand* GetKnowledgebaseCommand() = 0;
  virtual ICommand* GetCheckForUpdatesCommand() = 0;
  virtual ICommand* GetFeedbackCommand() = 0;
  virtual ICommand* GetTechnicalSupportCommand() = 0;
  virtual ICommand* GetOnTheWebCommand() = 0;
  virtual ICommand* GetContactUsCommand() = 0;
  virtual ICommand* GetAboutCommand() = 0;
  virtual ICommand* GetInstallTemplatesCommand() = 0;
  virtual ICommand* GetLaunchDashboardCommand() = 0;
  // The same object as GetSaveProjectAsTemplateCommand.
  ICommand* GetSaveAsTemplateCommand() override = 0;
  virtual ICommand* GetCloseProjectCommand() = 0;
  // The server edition's current project; null in the desktop edition.
  virtual IProjectInfo* GetProjectInfo() = 0;
  virtual IRecentFilesViewModel* GetRecentFilesViewModel() = 0;
  virtual IGettingStartedTaskPaneViewModel* GetGettingStartedViewModel() = 0;
  virtual IDialogFactory* GetDialogFactory() = 0;
  virtual IToolViewModelFactory* GetToolViewModelFactory() = 0;
  // The whole command line of the process, once.
  virtual void ProcessCommandLine(const char16_t* commandLine) = 0;
  virtual CProjectManagerViewModel* GetProjectManagerViewModel() = 0;
  int UploadTemplate() override = 0;
};

class CApplicationViewModel : public virtual IApplicationViewModel {
 public:
  CApplicationViewModel();
  // Destroys the project-manager view model first, then the commands, the recent-files
  // and getting-started view models, the two factories and the registry proxy last.
  // What an edition added is destroyed by the edition's destructor before this runs.
  ~CApplicationViewModel() override;
  CApplicationViewModel(const CApplicationViewModel&) = delete;
  CApplicationViewModel& operator=(const CApplicationViewModel&) = delete;

  const char16_t* GetProductName() override { return m_productName.c_str(); }
  ICommand* GetNewTemplateCommand() override { return m_newTemplateCommand.get(); }
  ICommand* GetOpenCommand() override { return m_openCommand.get(); }
  ICommand* GetSaveCommand() override { return m_saveCommand.get(); }
  ICommand* GetSaveProjectAsTemplateCommand() override { return m_saveProjectAsTemplateCommand.get(); }
  ICommand* GetReservedCommand() override { return m_reservedCommand.get(); }
  ICommand* GetSaveToolAsTemplateCommand() override { return m_saveToolAsTemplateCommand.get(); }
  ICommand* GetAutoSaveCommand() override { return m_autoSaveCommand.get(); }
  ICommand* GetStartupCommand() override { return m_startupCommand.get(); }
  ICommand* GetGetStartedCommand() override { return m_getStartedCommand.get(); }
  ICommand* GetHelpCommand() override { return m_helpCommand.get(); }
  ICommand* GetContentsCommand() override { return m_contentsCommand.get(); }
  ICommand* GetWebcastsCommand() override { return m_webcastsCommand.get(); }
  ICommand* GetKnowledgebaseCommand() override { return m_knowledgebaseCommand.get(); }
  ICommand* GetCheckForUpdatesCommand() override { return m_checkForUpdatesCommand.get(); }
  ICommand* GetFeedbackCommand() override { return m_feedbackCommand.get(); }
  ICommand* GetTechnicalSupportCommand() override { return m_technicalSupportCommand.get(); }
  ICommand* GetOnTheWebCommand() override { return m_onTheWebCommand.get(); }
  ICommand* GetContactUsCommand() override { return m_contactUsCommand.get(); }
  ICommand* GetAboutCommand() override { return m_aboutCommand.get(); }
  ICommand* GetInstallTemplatesCommand() override { return m_installTemplatesCommand.get(); }
  ICommand* GetLaunchDashboardCommand() override { return m_launchDashboardCommand.get(); }
  ICommand* GetSaveAsTemplateCommand() override { return m_saveProjectAsTemplateCommand.get(); }
  ICommand* GetCloseProjectCommand() override { return m_closeProjectCommand.get(); }
  IRecentFilesViewModel* GetRecentFilesViewModel() override { return m_recentFilesViewModel.get(); }
  IGettingStartedTaskPaneViewModel* GetGettingStartedViewModel() override { return m_gettingStartedViewModel.get(); }
  IDialogFactory* GetDialogFactory() override { return m_dialogFactory.get(); }
  IToolViewModelFactory* GetToolViewModelFactory() override { return m_toolViewModelFactory.get(); }
  CProjectManagerViewModel* GetProjectManagerViewModel() override { return m_projectManagerViewModel.get(); }
  // The desktop edition saves no templates to a server: nothing to report.
  int UploadTemplate() override { return 0; }

 protected:
  // The registry reader the edition's resolver hands out as IWindowsRegistryProxy.
  groundwork::CWindowsRegistryProxy* GetRegistryProxy() { return m_registryProxy.get(); }

  // Filled by the edition's constructor; all owned.
  std::unique_ptr<ICommand> m_openCommand;
  std::unique_ptr<ICommand> m_newTemplateCommand;
  std::unique_ptr<ICommand> m_saveCommand;
  std::unique_ptr<ICommand> m_saveProjectAsTemplateCommand;
  std::unique_ptr<ICommand> m_reservedCommand;
  std::unique_ptr<ICommand> m_saveToolAsTemplateCommand;
  std::unique_ptr<ICommand> m_autoSaveCommand;
  std::unique_ptr<ICommand> m_startupCommand;
  std::unique_ptr<ICommand> m_closeProjectCommand;
  std::unique_ptr<ICommand> m_getStartedCommand;
  std::unique_ptr<ICommand> m_helpCommand;
  std::unique_ptr<ICommand> m_contentsCommand;
  std::unique_ptr<ICommand> m_webcastsCommand;
  std::unique_ptr<ICommand> m_knowledgebaseCommand;
  std::unique_ptr<ICommand> m_checkForUpdatesCommand;
  std::unique_ptr<ICommand> m_feedbackCommand;
  std::unique_ptr<ICommand> m_technicalSupportCommand;
  std::unique_ptr<ICommand> m_onTheWebCommand;
  std::unique_ptr<ICommand> m_contactUsCommand;
  std::unique_ptr<ICommand> m_aboutCommand;
  std::unique_ptr<ICommand> m_installTemplatesCommand;
  std::unique_ptr<ICommand> m_launchDashboardCommand;
  std::unique_ptr<IRecentFilesViewModel> m_recentFilesViewModel;
  std::unique_ptr<IGettingStartedTaskPaneViewModel> m_gettingStartedViewModel;
  std::unique_ptr<IDialogFactory> m_dialogFactory;
  std::unique_ptr<IToolViewModelFactory> m_toolViewModelFactory;
  std::unique_ptr<CProjectManagerViewModel> m_projectManagerViewModel;
  std::u16string m_productName;

 private:
  std::unique_ptr<groundwork::CWindowsRegistryProxy> m_registryProxy;
};

}  // namespace presenters
