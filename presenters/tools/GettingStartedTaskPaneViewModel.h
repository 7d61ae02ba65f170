#pragma once
// The home task pane of the main window: help, samples, templates, online resources and
// the recent files. The application view model creates one view model of its edition per
// run and owns it; the main window registers it with the recent-files host, so every
// change of the list rebuilds its recent-files HTML.
//
// Names and paths (recent files, in the server edition repository paths that other users
// chose, and sample files) come from outside: they are escaped before they enter the
// pane's HTML, whose scripts call the pane's methods.

#include <string>
#include <vector>

#include "presenters/application/UICallbacks.h"
#include "presenters/tools/TaskPaneViewModel.h"

namespace presenters {

class ICommand;
class IDependencyResolver;
class IRecentFilesViewModel;

class IGettingStartedTaskPaneViewModel : public IHelpTaskPane {
 public:
  virtual ~IGettingStartedTaskPaneViewModel() = default;
  virtual bool ShowsSamples() = 0;
  virtual bool ShowsTemplates() = 0;
  // The pane's HTML fragments, owned by the view model.
  virtual const char16_t* GetOnlineResourcesHtml() = 0;
  virtual const char16_t* GetSamplesHtml() = 0;
  virtual const char16_t* GetRecentFilesHtml() = 0;
  virtual void ShowDashboard() = 0;
  virtual void ShowWebcasts() = 0;
  virtual void ShowGuide() = 0;
  // Borrowed from the application view model.
  virtual ICommand* GetOpenCommand() = 0;
  virtual IRecentFilesViewModel* GetRecentFilesViewModel() = 0;
  virtual std::u16string GetViewerHelpText() = 0;
};

// What both editions share: the help, the borrowed open command and recent-files view
// model, the pane's refresh and web-page callbacks (each null when the resolver does not
// give it, and then skipped) and the recent-files HTML.
// What tells the editions' panes apart besides their HTML.
struct GettingStartedEdition {
  int helpCommand;
  int helpContext;
  unsigned int helpTextId;
  const char16_t* recentFilePicture;  // the recent-file item's list-style picture
};

class CGettingStartedTaskPaneViewModel : public IGettingStartedTaskPaneViewModel, public IRecentFilesUICallback {
 public:
  int GetHelpCommand() override { return m_helpCommand; }
  int GetHelpContext() override { return m_helpContext; }
  const char16_t* GetHelpText() override { return m_helpText.c_str(); }
  const char16_t* GetOnlineResourcesHtml() override { return m_onlineResourcesHtml.c_str(); }
  const char16_t* GetRecentFilesHtml() override { return m_recentFilesHtml.c_str(); }
  ICommand* GetOpenCommand() override { return m_openCommand; }
  IRecentFilesViewModel* GetRecentFilesViewModel() override { return m_recentFiles; }

  // Rebuilds the recent-files items, most recent first, and asks the pane to refresh.
  void UpdateRecentFilesList(const std::vector<IRecentFileInfo*>& files) override;
  // The main window shows that message itself.
  bool ShowFileNotFoundError(const char16_t*) override { return false; }

 protected:
  CGettingStartedTaskPaneViewModel(const GettingStartedEdition& edition, IRecentFilesViewModel* recentFiles,
                                   IDependencyResolver* resolver, ICommand* openCommand);
  void ShowWebpage(const std::u16string& address);

  std::u16string m_onlineResourcesHtml;

 private:
  int m_helpContext;
  int m_helpCommand;
  std::u16string m_helpText;
  const char16_t* m_recentFilePicture;
  std::u16string m_recentFilesHtml;
  IRecentFilesViewModel* m_recentFiles;                             // not owned
  ICommand* m_openCommand;                                          // not owned
  IMainTaskPaneUpdateRecentFilesCallback* m_paneRefresh = nullptr;  // not owned; may be null
  IShowWebpageCallback* m_webpage = nullptr;                        // not owned; may be null
};

// The desktop edition: samples, templates, online resources (webcasts, the guide, help).
// The samples are the "*.lvp" files (any letter case) of the locale's "samples/" folder,
// read once, in the collator's order; a name whose second character is '~' is skipped.
class CTraditionalGettingStartedTaskPaneViewModel : public CGettingStartedTaskPaneViewModel {
 public:
  // `samplesFolder` (ending in '/') in place of the locale's, for tests.
  CTraditionalGettingStartedTaskPaneViewModel(IRecentFilesViewModel* recentFiles, IDependencyResolver* resolver,
                                              ICommand* openCommand, const std::u16string& samplesFolder = u"");
  bool ShowsSamples() override { return true; }
  bool ShowsTemplates() override { return true; }
  const char16_t* GetSamplesHtml() override { return m_samplesHtml.c_str(); }
  void ShowDashboard() override {}
  void ShowWebcasts() override;
  void ShowGuide() override;
  std::u16string GetViewerHelpText() override;

 private:
  std::u16string m_samplesHtml;
};

// The server edition: no samples or templates; the dashboard link and help.
class CTessarinGettingStartedTaskPaneViewModel : public CGettingStartedTaskPaneViewModel {
 public:
  CTessarinGettingStartedTaskPaneViewModel(IRecentFilesViewModel* recentFiles, IDependencyResolver* resolver,
                                           ICommand* openCommand, const char16_t* dashboardAddress);
  bool ShowsSamples() override { return false; }
  bool ShowsTemplates() override { return false; }
  const char16_t* GetSamplesHtml() override { return u""; }
  // Opens the dashboard address given at construction.
  void ShowDashboard() override;
  void ShowWebcasts() override {}
  void ShowGuide() override {}
  std::u16string GetViewerHelpText() override;

 private:
  std::u16string m_dashboardAddress;
};

}  // namespace presenters
