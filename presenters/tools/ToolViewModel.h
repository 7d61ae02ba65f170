#pragma once
// The interfaces of the tool view models: what each tool view asks its one view model,
// whichever edition made it (ToolViewModelFactory.h). A view owns its view model and
// deletes it through the interface; everything a getter returns stays the view model's
// and lives until the view model ends.

#include <string>

#include "presenters/application/ApplicationViewModel.h"
#include "presenters/tools/TaskPaneViewModel.h"

namespace presenters {

class ICommand;
class IDependencyResolver;

// The tool's save-as command; null while it cannot be made.
class ISupportsSaveToolAs {
 public:
  virtual ICommand* GetSaveAsCommand() = 0;
  virtual ~ISupportsSaveToolAs() = default;
};

// The form view hands the form view model under this interface to its form task pane.
class IFormTasksTaskPaneViewModelProvider {
 public:
  // The fill-out tasks pane in mode 0, the design tasks pane in mode 1, else null.
  virtual IFormTasksTaskPaneViewModel* GetFormTasksTaskPaneViewModel() = 0;

 protected:
  ~IFormTasksTaskPaneViewModelProvider() = default;
};

// The document tools (ballot, brainstorm, form, presentation, process map, value stream
// map) ask the view first: the view adds its own resolver in front of the application's.
// Their save-as-template command runs with a null argument; UploadTemplate answers the
// id of a presenters text to report, 0 for none.

class IBallotViewModel : public ISupportsSaveToolAs, public ISupportsSaveAsTemplate {
 public:
  virtual IBallotCommentsTaskPaneViewModel* GetCommentsTaskPaneViewModel() = 0;
  virtual IBallotTasksTaskPaneViewModel* GetTasksTaskPaneViewModel() = 0;
  virtual IBallotThresholdTaskPaneViewModel* GetThresholdTaskPaneViewModel() = 0;
  // Borrowed; asked before every resolver added earlier.
  virtual void AddDependencyResolver(IDependencyResolver* resolver) = 0;
  virtual const char16_t* GetProductName() = 0;
};

class IBrainstormViewModel : public ISupportsSaveToolAs, public ISupportsSaveAsTemplate {
 public:
  // Made on the first call with the diagram's kind then; later calls return the same.
  virtual IBrainstormListTaskPaneViewModel* GetListTaskPaneViewModel() = 0;
  virtual IBrainTaskPaneViewModel* GetBrainTaskPaneViewModel() = 0;
  virtual IBrainstormPropertiesTaskPaneViewModel* GetPropertiesTaskPaneViewModel() = 0;
  virtual void AddDependencyResolver(IDependencyResolver* resolver) = 0;
  virtual const char16_t* GetProductName() = 0;
};

// The form modes of SetFormMode.
enum EFormMode : int { fmFillOut = 0, fmDesign = 1 };

class CFormViewModel : public IFormTasksTaskPaneViewModelProvider,
                       public ISupportsSaveToolAs,
                       public ISupportsSaveAsTemplate {
 public:
  CFormViewModel();
  ~CFormViewModel() override;
  virtual IFormControlSummaryTaskPaneViewModel* GetControlSummaryTaskPaneViewModel() = 0;
  virtual IFormInsertControlsTaskPaneViewModel* GetInsertControlsTaskPaneViewModel() = 0;
  virtual IFormProtectDocumentTaskPaneViewModel* GetProtectDocumentTaskPaneViewModel() = 0;
  virtual void SetFormMode(int mode) = 0;
  virtual void AddDependencyResolver(IDependencyResolver* resolver) = 0;
  virtual const char16_t* GetProductName() = 0;
};

// The multi-value, single-value and project data tools.
class IMultiValueDataViewModel : public ISupportsSaveToolAs {
 public:
  virtual ICustomDataMainTaskPaneViewModel* GetMainTaskPaneViewModel() = 0;
  virtual const char16_t* GetProductName() = 0;
};

class IPresentationViewModel : public ISupportsSaveToolAs, public ISupportsSaveAsTemplate {
 public:
  virtual IPresentationTasksTaskPaneViewModel* GetTasksTaskPaneViewModel() = 0;
  virtual IPresentationListTaskPaneViewModel* GetListTaskPaneViewModel() = 0;
  virtual IPresentationPageLayoutTaskPaneViewModel* GetPageLayoutTaskPaneViewModel() = 0;
  virtual void AddDependencyResolver(IDependencyResolver* resolver) = 0;
  virtual const char16_t* GetProductName() = 0;
};

class IProcessMapDataViewModel : public ISupportsSaveToolAs {
 public:
  virtual IProcessMapDataTasksTaskPaneViewModel* GetTasksTaskPaneViewModel() = 0;
  virtual IProcessMapDataCommentsTaskPaneViewModel* GetCommentsTaskPaneViewModel() = 0;
};

class IProcessMapViewModel : public ISupportsSaveToolAs, public ISupportsSaveAsTemplate {
 public:
  virtual IProcessMapInsertTaskPaneViewModel* GetInsertTaskPaneViewModel() = 0;
  virtual IProcessMapLayoutTaskPaneViewModel* GetLayoutTaskPaneViewModel() = 0;
  virtual IProcessMapLeanTaskPaneViewModel* GetLeanTaskPaneViewModel() = 0;
  virtual IProcessMapProcessTaskPaneViewModel* GetProcessTaskPaneViewModel() = 0;
  virtual IProcessMapTasksTaskPaneViewModel* GetTasksTaskPaneViewModel() = 0;
  virtual IProcessMapVariableTaskPaneViewModel* GetVariableTaskPaneViewModel() = 0;
  virtual IProcessMapVariableListTaskPaneViewModel* GetVariableListTaskPaneViewModel() = 0;
  virtual void AddDependencyResolver(IDependencyResolver* resolver) = 0;
  virtual const char16_t* GetProductName() = 0;
};

class ITasksViewModel : public ISupportsSaveToolAs {
 public:
  virtual ITasksTaskPaneViewModel* GetTasksTaskPaneViewModel() = 0;
  virtual ITasksAdditionalDataTaskPaneViewModel* GetAdditionalDataTaskPaneViewModel() = 0;
  // Null in the desktop edition when the task view gives no INotifyAssigneeCallback.
  virtual ICommand* GetNotifyAssigneeCommand() = 0;
};

class ITeamViewModel : public ISupportsSaveToolAs {
 public:
  virtual ITeamTaskPaneViewModel* GetTeamTaskPaneViewModel() = 0;
  virtual ITeamAdditionalDataTaskPaneViewModel* GetAdditionalDataTaskPaneViewModel() = 0;
  virtual ICommand* GetAddFromFileCommand() = 0;
  // What the team view shows when it cannot open the user's address book.
  virtual std::u16string GetAddressBookNotFoundMessage() = 0;
};

class IValueStreamMapViewModel : public ISupportsSaveToolAs, public ISupportsSaveAsTemplate {
 public:
  virtual IValueStreamMapTasksTaskPaneViewModel* GetTasksTaskPaneViewModel() = 0;
  virtual IValueStreamMapMapDataTaskPaneViewModel* GetMapDataTaskPaneViewModel() = 0;
  virtual IValueStreamMapShapeDataTaskPaneViewModel* GetShapeDataTaskPaneViewModel() = 0;
  virtual IValueStreamMapInsertTaskPaneViewModel* GetInsertTaskPaneViewModel() = 0;
  virtual IValueStreamMapLayoutTaskPaneViewModel* GetLayoutTaskPaneViewModel() = 0;
  virtual void AddDependencyResolver(IDependencyResolver* resolver) = 0;
  virtual const char16_t* GetProductName() = 0;
};

class IYMetricsViewModel {
 public:
  virtual ~IYMetricsViewModel() = default;
  virtual IYMetricsMainTaskPaneViewModel* GetMainTaskPaneViewModel() = 0;
  virtual IYMetricsDisplayTaskPaneViewModel* GetDisplayTaskPaneViewModel() = 0;
  virtual const char16_t* GetProductName() = 0;
};

}  // namespace presenters
