#pragma once
// What every task pane asks its view model: which help the pane's help link opens and
// its text, and the interface of each kind of pane. The tool view models own the pane
// view models (TaskPaneViewModels.h); a pane only borrows its own.

namespace presenters {

class ICommand;

// The help command codes of the help link.
enum EHelpCommand : int { hcHelpContext = 1, hcHelpFinder = 11 };

class IHelpTaskPane {
 public:
  virtual int GetHelpCommand() = 0;
  // 0 with hcHelpFinder.
  virtual int GetHelpContext() = 0;
  // Owned by the view model, valid while it lives.
  virtual const char16_t* GetHelpText() = 0;

 protected:
  ~IHelpTaskPane() = default;
};

// The interface of a pane kind that asks nothing beyond its help.
#define LV_HELP_PANE_INTERFACE(Name)  \
  class Name : public IHelpTaskPane { \
   public:                            \
    virtual ~Name() = default;        \
  }

LV_HELP_PANE_INTERFACE(IBallotCommentsTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IBallotTasksTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IBallotThresholdTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IBrainstormListTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IBrainstormPropertiesTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IBrainTaskPaneViewModel);
// The main panes of the multi-value, single-value and project data tools.
LV_HELP_PANE_INTERFACE(ICustomDataMainTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IFormControlSummaryTaskPaneViewModel);
// The form's design-tasks and fill-out-tasks panes.
LV_HELP_PANE_INTERFACE(IFormTasksTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IFormInsertControlsTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IFormProtectDocumentTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IPresentationListTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IPresentationPageLayoutTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IPresentationTasksTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IProcessMapDataCommentsTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IProcessMapDataTasksTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IProcessMapInsertTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IProcessMapLayoutTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IProcessMapLeanTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IProcessMapProcessTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IProcessMapVariableListTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(ITasksAdditionalDataTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(ITeamAdditionalDataTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(ITeamTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IValueStreamMapInsertTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IValueStreamMapLayoutTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IValueStreamMapShapeDataTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IValueStreamMapTasksTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IYMetricsDisplayTaskPaneViewModel);
LV_HELP_PANE_INTERFACE(IYMetricsMainTaskPaneViewModel);

#undef LV_HELP_PANE_INTERFACE

class IProcessMapTasksTaskPaneViewModel : public IHelpTaskPane {
 public:
  virtual ~IProcessMapTasksTaskPaneViewModel() = default;
  // Whether the pane shows its element "visio_help"; when not, it hides it.
  virtual bool IsVisioHelpVisible() = 0;
};

class IValueStreamMapMapDataTaskPaneViewModel : public IHelpTaskPane {
 public:
  virtual ~IValueStreamMapMapDataTaskPaneViewModel() = default;
  // Whether the map-calculations pane shows its element "timelinehelp".
  virtual bool IsTimelineHelpVisible() = 0;
};

class ITasksTaskPaneViewModel : public IHelpTaskPane {
 public:
  virtual ~ITasksTaskPaneViewModel() = default;
  // The command behind the pane's "notify" link; borrowed, may be null.
  virtual ICommand* GetNotifyAssigneeCommand() = 0;
};

// The variable pane of the process map asks help for a kind of variable ("xvariable",
// "yvariable"); it is no IHelpTaskPane.
class IProcessMapVariableTaskPaneViewModel {
 public:
  virtual ~IProcessMapVariableTaskPaneViewModel() = default;
  virtual int GetHelpContext(const char16_t* variableKind) = 0;
  virtual const char16_t* GetHelpText() = 0;
  virtual int GetHelpCommand() = 0;
};

// Gives the tasks pane view model its notify-assignee command, read once when the pane
// view model is made. Implemented by the task-list view models.
class ITasksCommandProvider {
 public:
  // Borrowed; may be null.
  virtual ICommand* GetNotifyAssigneeCommand() = 0;

 protected:
  ~ITasksCommandProvider() = default;
};

}  // namespace presenters
