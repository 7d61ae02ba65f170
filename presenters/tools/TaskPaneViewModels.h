#pragma once
// The task-pane view models of both editions: what each pane's help link says and which
// help it opens. Every kind of pane has one class per edition, named CTessarin or
// CTraditional, the pane's infix and TaskPaneViewModel; their help comes from one table
// (TaskPaneViewModels.cpp). A pane view model is immutable once made, except the
// desktop variable pane, which follows the last kind of variable asked for.

#include <string>

#include "presenters/PresentersStrings.h"
#include "presenters/application/Edition.h"
#include "presenters/tools/TaskPaneViewModel.h"

namespace presenters {

// The kinds of pane, one row each of the help table.
enum class EPaneKind {
  kBallotComments,
  kBallotTasks,
  kBallotThreshold,
  kBrainstormList,
  kBrainstormProperties,
  kBrain,
  kMultiValueDataMain,
  kSingleValueDataMain,
  kProjectDataMain,
  kFormControlSummary,
  kFormDesignTasks,
  kFormFilloutTasks,
  kFormInsertControls,
  kFormProtectDocument,
  kPresentationList,
  kPresentationPageLayout,
  kPresentationTasks,
  kProcessMapDataComments,
  kProcessMapDataTasks,
  kProcessMapInsert,
  kProcessMapLayout,
  kProcessMapLean,
  kProcessMapProcess,
  kProcessMapTasks,
  kProcessMapVariableList,
  kProcessMapVariable,
  kTasksAdditionalData,
  kTasks,
  kTeamAdditionalData,
  kTeam,
  kValueStreamMapInsert,
  kValueStreamMapLayout,
  kValueStreamMapMapData,
  kValueStreamMapShapeData,
  kValueStreamMapTasks,
  kYMetricsDisplay,
  kYMetricsMain,
};
inline constexpr int kPaneKindCount = static_cast<int>(EPaneKind::kYMetricsMain) + 1;

// The help of a pane: the help command code, the context number and the text's id.
struct PaneHelp {
  int command = hcHelpContext;
  int context = 0;
  unsigned int textId = 0;
};

// The row of `kind` for `edition` (skuTraditional or skuTessarin).
PaneHelp GetPaneHelp(EPaneKind kind, ESKUType edition);
// The brainstorm panes, whose help follows the kind of diagram (EBrainstormTypes) where
// the table says "by kind". A kind outside 0 to 2 gets no text and context 0.
PaneHelp GetBrainstormPaneHelp(EPaneKind kind, ESKUType edition, int brainstormType);

// The three values every pane view model holds.
template <class Interface>
class CHelpTaskPaneViewModel : public Interface {
 public:
  explicit CHelpTaskPaneViewModel(const PaneHelp& help)
      : m_context(help.context), m_command(help.command), m_text(LoadPresentersString(help.textId)) {}

  int GetHelpCommand() override { return m_command; }
  int GetHelpContext() override { return m_context; }
  const char16_t* GetHelpText() override { return m_text.c_str(); }

 private:
  int m_context;
  int m_command;
  std::u16string m_text;
};

// A pane whose help is its row of the table.
template <class Interface, EPaneKind Kind, ESKUType Edition>
class CTableHelpTaskPaneViewModel : public CHelpTaskPaneViewModel<Interface> {
 public:
  CTableHelpTaskPaneViewModel() : CHelpTaskPaneViewModel<Interface>(GetPaneHelp(Kind, Edition)) {}
};

// A brainstorm pane, given the kind of diagram (EBrainstormTypes as int).
template <class Interface, EPaneKind Kind, ESKUType Edition>
class CBrainstormHelpTaskPaneViewModel : public CHelpTaskPaneViewModel<Interface> {
 public:
  explicit CBrainstormHelpTaskPaneViewModel(int brainstormType)
      : CHelpTaskPaneViewModel<Interface>(GetBrainstormPaneHelp(Kind, Edition, brainstormType)) {}
};

// The process-map tasks pane: the desktop edition shows the Visio help, the server's not.
template <ESKUType Edition>
class CProcessMapTasksHelpTaskPaneViewModel
    : public CTableHelpTaskPaneViewModel<IProcessMapTasksTaskPaneViewModel, EPaneKind::kProcessMapTasks, Edition> {
 public:
  bool IsVisioHelpVisible() override { return Edition == skuTraditional; }
};

// The map-calculations pane: the desktop edition shows the timeline help, the server's not.
template <ESKUType Edition>
class CValueStreamMapMapDataHelpTaskPaneViewModel
    : public CTableHelpTaskPaneViewModel<IValueStreamMapMapDataTaskPaneViewModel, EPaneKind::kValueStreamMapMapData,
                                         Edition> {
 public:
  bool IsTimelineHelpVisible() override { return Edition == skuTraditional; }
};

// The tasks pane reads its notify-assignee command once, here; later changes of the
// provider are not seen.
template <ESKUType Edition>
class CTasksHelpTaskPaneViewModel
    : public CTableHelpTaskPaneViewModel<ITasksTaskPaneViewModel, EPaneKind::kTasks, Edition> {
 public:
  explicit CTasksHelpTaskPaneViewModel(ITasksCommandProvider* provider)
      : m_notifyAssignee(provider ? provider->GetNotifyAssigneeCommand() : nullptr) {}
  ICommand* GetNotifyAssigneeCommand() override { return m_notifyAssignee; }

 private:
  ICommand* m_notifyAssignee;  // not owned; may be null
};

// The variable pane's help values, of its edition's row of the table.
class CProcessMapVariableHelpTaskPaneViewModel : public IProcessMapVariableTaskPaneViewModel {
 public:
  const char16_t* GetHelpText() override { return m_text.c_str(); }
  int GetHelpCommand() override { return m_command; }

 protected:
  explicit CProcessMapVariableHelpTaskPaneViewModel(ESKUType edition);
  int m_context;

 private:
  int m_command;
  std::u16string m_text;
};

// The desktop variable pane: "xvariable" selects context 2004, "yvariable" 2003 (exact
// names); any other name answers the context last selected. It starts at 2004.
class CTraditionalProcessMapVariableTaskPaneViewModel : public CProcessMapVariableHelpTaskPaneViewModel {
 public:
  CTraditionalProcessMapVariableTaskPaneViewModel() : CProcessMapVariableHelpTaskPaneViewModel(skuTraditional) {}
  int GetHelpContext(const char16_t* variableKind) override;
};

// The server variable pane answers one context whatever the kind.
class CTessarinProcessMapVariableTaskPaneViewModel : public CProcessMapVariableHelpTaskPaneViewModel {
 public:
  CTessarinProcessMapVariableTaskPaneViewModel() : CProcessMapVariableHelpTaskPaneViewModel(skuTessarin) {}
  int GetHelpContext(const char16_t*) override { return m_context; }
};

// The two classes of a pane kind whose help is its row of the table.
#define LV_TABLE_HELP_PANES(Infix, Interface)                                   \
  using CTessarin##Infix##TaskPaneViewModel =                                   \
      CTableHelpTaskPaneViewModel<Interface, EPaneKind::k##Infix, skuTessarin>; \
  using CTraditional##Infix##TaskPaneViewModel =                                \
      CTableHelpTaskPaneViewModel<Interface, EPaneKind::k##Infix, skuTraditional>

LV_TABLE_HELP_PANES(BallotComments, IBallotCommentsTaskPaneViewModel);
LV_TABLE_HELP_PANES(BallotTasks, IBallotTasksTaskPaneViewModel);
LV_TABLE_HELP_PANES(BallotThreshold, IBallotThresholdTaskPaneViewModel);
LV_TABLE_HELP_PANES(MultiValueDataMain, ICustomDataMainTaskPaneViewModel);
LV_TABLE_HELP_PANES(SingleValueDataMain, ICustomDataMainTaskPaneViewModel);
LV_TABLE_HELP_PANES(ProjectDataMain, ICustomDataMainTaskPaneViewModel);
LV_TABLE_HELP_PANES(FormControlSummary, IFormControlSummaryTaskPaneViewModel);
LV_TABLE_HELP_PANES(FormDesignTasks, IFormTasksTaskPaneViewModel);
LV_TABLE_HELP_PANES(FormFilloutTasks, IFormTasksTaskPaneViewModel);
LV_TABLE_HELP_PANES(FormInsertControls, IFormInsertControlsTaskPaneViewModel);
LV_TABLE_HELP_PANES(FormProtectDocument, IFormProtectDocumentTaskPaneViewModel);
LV_TABLE_HELP_PANES(PresentationList, IPresentationListTaskPaneViewModel);
LV_TABLE_HELP_PANES(PresentationPageLayout, IPresentationPageLayoutTaskPaneViewModel);
LV_TABLE_HELP_PANES(PresentationTasks, IPresentationTasksTaskPaneViewModel);
LV_TABLE_HELP_PANES(ProcessMapDataComments, IProcessMapDataCommentsTaskPaneViewModel);
LV_TABLE_HELP_PANES(ProcessMapDataTasks, IProcessMapDataTasksTaskPaneViewModel);
LV_TABLE_HELP_PANES(ProcessMapInsert, IProcessMapInsertTaskPaneViewModel);
LV_TABLE_HELP_PANES(ProcessMapLayout, IProcessMapLayoutTaskPaneViewModel);
LV_TABLE_HELP_PANES(ProcessMapLean, IProcessMapLeanTaskPaneViewModel);
LV_TABLE_HELP_PANES(ProcessMapProcess, IProcessMapProcessTaskPaneViewModel);
LV_TABLE_HELP_PANES(ProcessMapVariableList, IProcessMapVariableListTaskPaneViewModel);
LV_TABLE_HELP_PANES(TasksAdditionalData, ITasksAdditionalDataTaskPaneViewModel);
LV_TABLE_HELP_PANES(TeamAdditionalData, ITeamAdditionalDataTaskPaneViewModel);
LV_TABLE_HELP_PANES(Team, ITeamTaskPaneViewModel);
LV_TABLE_HELP_PANES(ValueStreamMapInsert, IValueStreamMapInsertTaskPaneViewModel);
LV_TABLE_HELP_PANES(ValueStreamMapLayout, IValueStreamMapLayoutTaskPaneViewModel);
LV_TABLE_HELP_PANES(ValueStreamMapShapeData, IValueStreamMapShapeDataTaskPaneViewModel);
LV_TABLE_HELP_PANES(ValueStreamMapTasks, IValueStreamMapTasksTaskPaneViewModel);
LV_TABLE_HELP_PANES(YMetricsDisplay, IYMetricsDisplayTaskPaneViewModel);
LV_TABLE_HELP_PANES(YMetricsMain, IYMetricsMainTaskPaneViewModel);

#undef LV_TABLE_HELP_PANES

// The two classes of a brainstorm pane kind, given the kind of diagram.
#define LV_BRAINSTORM_HELP_PANES(Infix)                                                                \
  using CTessarin##Infix##TaskPaneViewModel =                                                          \
      CBrainstormHelpTaskPaneViewModel<I##Infix##TaskPaneViewModel, EPaneKind::k##Infix, skuTessarin>; \
  using CTraditional##Infix##TaskPaneViewModel =                                                       \
      CBrainstormHelpTaskPaneViewModel<I##Infix##TaskPaneViewModel, EPaneKind::k##Infix, skuTraditional>

LV_BRAINSTORM_HELP_PANES(BrainstormList);
LV_BRAINSTORM_HELP_PANES(BrainstormProperties);
LV_BRAINSTORM_HELP_PANES(Brain);

#undef LV_BRAINSTORM_HELP_PANES

using CTessarinProcessMapTasksTaskPaneViewModel = CProcessMapTasksHelpTaskPaneViewModel<skuTessarin>;
using CTraditionalProcessMapTasksTaskPaneViewModel = CProcessMapTasksHelpTaskPaneViewModel<skuTraditional>;
using CTessarinValueStreamMapMapDataTaskPaneViewModel = CValueStreamMapMapDataHelpTaskPaneViewModel<skuTessarin>;
using CTraditionalValueStreamMapMapDataTaskPaneViewModel = CValueStreamMapMapDataHelpTaskPaneViewModel<skuTraditional>;
using CTessarinTasksTaskPaneViewModel = CTasksHelpTaskPaneViewModel<skuTessarin>;
using CTraditionalTasksTaskPaneViewModel = CTasksHelpTaskPaneViewModel<skuTraditional>;

}  // namespace presenters
