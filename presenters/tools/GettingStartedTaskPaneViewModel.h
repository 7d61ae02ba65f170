#pragma once
// The home task pane of the main window: help, samples, templates, online resources and
// the recent files. Declared ahead of its two edition classes, which the application view
// model creates and owns.

#include <string>

#include "presenters/tools/TaskPaneViewModel.h"

namespace presenters {

class ICommand;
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

}  // namespace presenters
