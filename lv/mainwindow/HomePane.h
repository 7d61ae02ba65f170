#pragma once
// The "Getting Started" task pane: the locale's page "panes/home.htm", whose recent-files,
// samples, templates and online-resources sections the getting-started view model fills each
// time the page loads. The page's links call back through the pane's script methods
// ("openFile", "newProject", "showHelp", "showDemos", "showGuide", "showDashboard"). The pane
// also refreshes itself when the recent files change (only while it is the pane on show) and
// opens web pages for the view model. The main window owns it for its whole life; the view
// model is not owned. User-interface thread only.

#include <string>

#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/TaskPane.h"
#include "presenters/application/UICallbacks.h"

namespace presenters {
class IGettingStartedTaskPaneViewModel;
}

// {5DCD27A8-4830-4B5D-9CDE-51A5DAD70C3A}
inline constexpr GUID kHomePaneGuid = {0x5DCD27A8, 0x4830, 0x4B5D, {0x9C, 0xDE, 0x51, 0xA5, 0xDA, 0xD7, 0x0C, 0x3A}};
inline constexpr char16_t kHomePaneTitle[] = u"Getting Started";
// The link value that opens the edition's open dialog whatever the link's kind.
inline constexpr char16_t kBrowseMoreFiles[] = u"Browse more files";

class CHomeTaskPane : public CDataTaskPane,
                      public CDispatchImpl<CHomeTaskPane>,
                      public presenters::IMainTaskPaneUpdateRecentFilesCallback,
                      public presenters::IShowWebpageCallback {
 public:
  CHomeTaskPane() = default;
  virtual ~CHomeTaskPane() = default;
  void SetViewModel(presenters::IGettingStartedTaskPaneViewModel* viewModel) { m_viewModel = viewModel; }

  // ---- ITaskPane ----
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;

  // ---- Callbacks ----
  void UpdateRecentFiles() override;
  void ShowWebpage(const char16_t* address) override;

  // ---- Script methods ----
  void OpenFile(std::u16string kind, std::u16string value);
  void NewProject(std::u16string templateName);
  void ShowHelp();
  void ShowDemos();
  void ShowGuide();
  void ShowDashboard();
  static const CDispatchEntry<CHomeTaskPane>* DispatchTable();

 private:
  presenters::IGettingStartedTaskPaneViewModel* m_viewModel = nullptr;  // not owned
};
