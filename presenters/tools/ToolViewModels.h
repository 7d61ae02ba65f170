#pragma once
// The tool view models of both editions, one class template per tool over the edition;
// CTraditional<Tool>ViewModel and CTessarin<Tool>ViewModel name its two instances. Each
// owns its task-pane view models, its commands and (document tools) its resolver
// collection; every resolver and every dependency handed to a command is borrowed.
//
// The document tools make their save-as command on the first GetSaveAsCommand that finds
// the view's save-as callback and document interface in the collection (a null answer
// leaves nothing behind); the data and list tools ask the view's resolver once, in the
// constructor, and keep a null command for good when an answer is missing. The server
// edition uploads a document tool as a template; the desktop edition's command is never
// enabled.

#include <memory>
#include <string>
#include <type_traits>

#include "presenters/application/DependencyResolver.h"
#include "presenters/application/Edition.h"
#include "presenters/application/ProductNameProvider.h"
#include "presenters/commands/Command.h"
#include "presenters/commands/DataSaveAsCommands.h"
#include "presenters/commands/SaveAsCommands.h"
#include "presenters/commands/ToolCommands.h"
#include "presenters/tools/TaskPaneViewModels.h"
#include "presenters/tools/ToolViewModel.h"

namespace presenters {

// The class of edition `E` among a desktop and a server class.
template <ESKUType E, class Desktop, class Server>
using ByEdition = std::conditional_t<E == skuTraditional, Desktop, Server>;

// A pane of the help table in edition `E`.
template <class Interface, EPaneKind Kind, ESKUType E>
using TablePane = CTableHelpTaskPaneViewModel<Interface, Kind, E>;

// Shows the text of a template upload's result, when there is one, in the main window's
// message box; throws "Cannot resolve dependency" without the window's message handler.
void ReportTemplateUpload(IDependencyResolver* resolver, int textId);

// What the document tools share: the resolver collection, the save-as command made on
// demand from (IToolSaveAsCallback, Document), the save-as-template command of the
// edition and the product name the application view model gives.
template <class Interface, ESKUType E, class SaveAsCommand, class Document>
class CDocumentToolViewModel : public Interface {
 public:
  explicit CDocumentToolViewModel(IDependencyResolver* resolver);
  CDocumentToolViewModel(const CDocumentToolViewModel&) = delete;
  CDocumentToolViewModel& operator=(const CDocumentToolViewModel&) = delete;

  ICommand* GetSaveAsCommand() override;
  void AddDependencyResolver(IDependencyResolver* resolver) override { m_resolvers.AddDependencyResolver(resolver); }
  // Throws "Cannot resolve dependency" when no resolver answers IProductNameProvider.
  const char16_t* GetProductName() override;
  // Desktop: 0, nothing done. Server: the result of the template uploader.
  int UploadTemplate() override;
  ICommand* GetSaveAsTemplateCommand() override { return m_saveAsTemplateCommand.get(); }

 protected:
  CDependencyResolverCollection m_resolvers;

 private:
  void OnSaveAsTemplate(ICommandArg* arg);

  std::unique_ptr<ICommand> m_saveAsCommand;
  std::unique_ptr<ICommand> m_saveAsTemplateCommand;
};

template <ESKUType E>
class CBallotViewModel
    : public CDocumentToolViewModel<IBallotViewModel, E,
                                    ByEdition<E, CTraditionalBallotSaveAsCommand, CTessarinBallotSaveAsCommand>,
                                    INameProvider> {
 public:
  explicit CBallotViewModel(IDependencyResolver* resolver);
  IBallotCommentsTaskPaneViewModel* GetCommentsTaskPaneViewModel() override { return m_comments.get(); }
  IBallotTasksTaskPaneViewModel* GetTasksTaskPaneViewModel() override { return m_tasks.get(); }
  IBallotThresholdTaskPaneViewModel* GetThresholdTaskPaneViewModel() override { return m_threshold.get(); }

 private:
  std::unique_ptr<IBallotCommentsTaskPaneViewModel> m_comments;
  std::unique_ptr<IBallotTasksTaskPaneViewModel> m_tasks;
  std::unique_ptr<IBallotThresholdTaskPaneViewModel> m_threshold;
};

// The panes follow the diagram's kind, read from the view's document on the first
// request of each; without the document's IBrainstormTypeProvider a getter makes nothing
// and answers null (the brainstorm view answers it for its document's whole life).
template <ESKUType E>
class CBrainstormViewModel
    : public CDocumentToolViewModel<IBrainstormViewModel, E,
                                    ByEdition<E, CTraditionalBrainstormSaveAsCommand, CTessarinBrainstormSaveAsCommand>,
                                    IBrainstormTypeProvider> {
 public:
  explicit CBrainstormViewModel(IDependencyResolver* resolver);
  IBrainstormListTaskPaneViewModel* GetListTaskPaneViewModel() override;
  IBrainTaskPaneViewModel* GetBrainTaskPaneViewModel() override;
  IBrainstormPropertiesTaskPaneViewModel* GetPropertiesTaskPaneViewModel() override;

 private:
  template <class Pane, class Interface>
  Interface* MakeOnce(std::unique_ptr<Interface>& pane);

  std::unique_ptr<IBrainstormListTaskPaneViewModel> m_list;
  std::unique_ptr<IBrainTaskPaneViewModel> m_brain;
  std::unique_ptr<IBrainstormPropertiesTaskPaneViewModel> m_properties;
};

// Before the first SetFormMode the form is in fill-out mode.
template <ESKUType E>
class CFormToolViewModel
    : public CDocumentToolViewModel<
          CFormViewModel, E, ByEdition<E, CTraditionalFormSaveAsCommand, CTessarinFormSaveAsCommand>, INameProvider> {
 public:
  explicit CFormToolViewModel(IDependencyResolver* resolver);
  IFormTasksTaskPaneViewModel* GetFormTasksTaskPaneViewModel() override;
  IFormControlSummaryTaskPaneViewModel* GetControlSummaryTaskPaneViewModel() override { return m_summary.get(); }
  IFormInsertControlsTaskPaneViewModel* GetInsertControlsTaskPaneViewModel() override { return m_insert.get(); }
  IFormProtectDocumentTaskPaneViewModel* GetProtectDocumentTaskPaneViewModel() override { return m_protect.get(); }
  void SetFormMode(int mode) override { m_formMode = mode; }

 private:
  std::unique_ptr<IFormControlSummaryTaskPaneViewModel> m_summary;
  std::unique_ptr<IFormInsertControlsTaskPaneViewModel> m_insert;
  std::unique_ptr<IFormProtectDocumentTaskPaneViewModel> m_protect;
  std::unique_ptr<IFormTasksTaskPaneViewModel> m_designTasks;
  std::unique_ptr<IFormTasksTaskPaneViewModel> m_filloutTasks;
  int m_formMode = fmFillOut;
};

template <ESKUType E>
class CPresentationViewModel
    : public CDocumentToolViewModel<
          IPresentationViewModel, E,
          ByEdition<E, CTraditionalPresentationSaveAsCommand, CTessarinPresentationSaveAsCommand>, INameProvider> {
 public:
  explicit CPresentationViewModel(IDependencyResolver* resolver);
  IPresentationTasksTaskPaneViewModel* GetTasksTaskPaneViewModel() override { return m_tasks.get(); }
  IPresentationListTaskPaneViewModel* GetListTaskPaneViewModel() override { return m_list.get(); }
  IPresentationPageLayoutTaskPaneViewModel* GetPageLayoutTaskPaneViewModel() override { return m_pageLayout.get(); }

 private:
  std::unique_ptr<IPresentationTasksTaskPaneViewModel> m_tasks;
  std::unique_ptr<IPresentationListTaskPaneViewModel> m_list;
  std::unique_ptr<IPresentationPageLayoutTaskPaneViewModel> m_pageLayout;
};

template <ESKUType E>
class CProcessMapViewModel
    : public CDocumentToolViewModel<IProcessMapViewModel, E,
                                    ByEdition<E, CTraditionalProcessMapSaveAsCommand, CTessarinProcessMapSaveAsCommand>,
                                    INameProvider> {
 public:
  explicit CProcessMapViewModel(IDependencyResolver* resolver);
  IProcessMapInsertTaskPaneViewModel* GetInsertTaskPaneViewModel() override { return m_insert.get(); }
  IProcessMapLayoutTaskPaneViewModel* GetLayoutTaskPaneViewModel() override { return m_layout.get(); }
  IProcessMapLeanTaskPaneViewModel* GetLeanTaskPaneViewModel() override { return m_lean.get(); }
  IProcessMapProcessTaskPaneViewModel* GetProcessTaskPaneViewModel() override { return m_process.get(); }
  IProcessMapTasksTaskPaneViewModel* GetTasksTaskPaneViewModel() override { return m_tasks.get(); }
  IProcessMapVariableTaskPaneViewModel* GetVariableTaskPaneViewModel() override { return m_variable.get(); }
  IProcessMapVariableListTaskPaneViewModel* GetVariableListTaskPaneViewModel() override { return m_variableList.get(); }

 private:
  std::unique_ptr<IProcessMapInsertTaskPaneViewModel> m_insert;
  std::unique_ptr<IProcessMapLayoutTaskPaneViewModel> m_layout;
  std::unique_ptr<IProcessMapLeanTaskPaneViewModel> m_lean;
  std::unique_ptr<IProcessMapProcessTaskPaneViewModel> m_process;
  std::unique_ptr<IProcessMapTasksTaskPaneViewModel> m_tasks;
  std::unique_ptr<IProcessMapVariableTaskPaneViewModel> m_variable;
  std::unique_ptr<IProcessMapVariableListTaskPaneViewModel> m_variableList;
};

template <ESKUType E>
class CValueStreamMapViewModel
    : public CDocumentToolViewModel<IValueStreamMapViewModel, E,
                                    ByEdition<E, CTraditionalVsmSaveAsCommand, CTessarinVsmSaveAsCommand>,
                                    INameProvider> {
 public:
  explicit CValueStreamMapViewModel(IDependencyResolver* resolver);
  IValueStreamMapTasksTaskPaneViewModel* GetTasksTaskPaneViewModel() override { return m_tasks.get(); }
  IValueStreamMapMapDataTaskPaneViewModel* GetMapDataTaskPaneViewModel() override { return m_mapData.get(); }
  IValueStreamMapShapeDataTaskPaneViewModel* GetShapeDataTaskPaneViewModel() override { return m_shapeData.get(); }
  IValueStreamMapInsertTaskPaneViewModel* GetInsertTaskPaneViewModel() override { return m_insert.get(); }
  IValueStreamMapLayoutTaskPaneViewModel* GetLayoutTaskPaneViewModel() override { return m_layout.get(); }

 private:
  std::unique_ptr<IValueStreamMapTasksTaskPaneViewModel> m_tasks;
  std::unique_ptr<IValueStreamMapMapDataTaskPaneViewModel> m_mapData;
  std::unique_ptr<IValueStreamMapShapeDataTaskPaneViewModel> m_shapeData;
  std::unique_ptr<IValueStreamMapInsertTaskPaneViewModel> m_insert;
  std::unique_ptr<IValueStreamMapLayoutTaskPaneViewModel> m_layout;
};

// The multi-value, single-value and project data tools: the save-as command, then the
// main pane, in the constructor; the product name of the edition.
template <ESKUType E, class SaveAsCommand, EPaneKind MainPane>
class CCustomDataViewModel : public IMultiValueDataViewModel {
 public:
  explicit CCustomDataViewModel(IDependencyResolver* viewResolver);
  ICommand* GetSaveAsCommand() override { return m_saveAsCommand.get(); }
  ICustomDataMainTaskPaneViewModel* GetMainTaskPaneViewModel() override { return m_main.get(); }
  const char16_t* GetProductName() override { return m_productName.GetProductName(); }

 private:
  std::unique_ptr<ICommand> m_saveAsCommand;
  std::unique_ptr<ICustomDataMainTaskPaneViewModel> m_main;
  CProductNameProvider m_productName{E};
};

template <ESKUType E>
using CMultiValueDataViewModel =
    CCustomDataViewModel<E, ByEdition<E, CTraditionalMultiValueDataSaveAsCommand, CTessarinMultiValueDataSaveAsCommand>,
                         EPaneKind::kMultiValueDataMain>;
template <ESKUType E>
using CSingleValueDataViewModel =
    CCustomDataViewModel<E,
                         ByEdition<E, CTraditionalSingleValueDataSaveAsCommand, CTessarinSingleValueDataSaveAsCommand>,
                         EPaneKind::kSingleValueDataMain>;
template <ESKUType E>
using CProjectDataViewModel =
    CCustomDataViewModel<E, ByEdition<E, CTraditionalProjectDataSaveAsCommand, CTessarinProjectDataSaveAsCommand>,
                         EPaneKind::kProjectDataMain>;

template <ESKUType E>
class CProcessMapDataViewModel : public IProcessMapDataViewModel {
 public:
  explicit CProcessMapDataViewModel(IDependencyResolver* viewResolver);
  ICommand* GetSaveAsCommand() override { return m_saveAsCommand.get(); }
  IProcessMapDataTasksTaskPaneViewModel* GetTasksTaskPaneViewModel() override { return m_tasks.get(); }
  IProcessMapDataCommentsTaskPaneViewModel* GetCommentsTaskPaneViewModel() override { return m_comments.get(); }

 private:
  std::unique_ptr<IProcessMapDataTasksTaskPaneViewModel> m_tasks;
  std::unique_ptr<IProcessMapDataCommentsTaskPaneViewModel> m_comments;
  std::unique_ptr<ICommand> m_saveAsCommand;
};

// The notify-assignee command is made first, because the tasks pane reads it once when
// it is made; the panes, declared after it, are destroyed before it.
template <ESKUType E>
class CTasksViewModel : public ITasksViewModel, public virtual ITasksCommandProvider {
 public:
  explicit CTasksViewModel(IDependencyResolver* viewResolver);
  ICommand* GetSaveAsCommand() override { return m_saveAsCommand.get(); }
  ITasksTaskPaneViewModel* GetTasksTaskPaneViewModel() override { return m_tasks.get(); }
  ITasksAdditionalDataTaskPaneViewModel* GetAdditionalDataTaskPaneViewModel() override {
    return m_additionalData.get();
  }
  ICommand* GetNotifyAssigneeCommand() override { return m_notifyAssigneeCommand.get(); }

 private:
  std::unique_ptr<ICommand> m_notifyAssigneeCommand;
  std::unique_ptr<ITasksTaskPaneViewModel> m_tasks;
  std::unique_ptr<ITasksAdditionalDataTaskPaneViewModel> m_additionalData;
  std::unique_ptr<ICommand> m_saveAsCommand;
};

// The add-from-file command throws "Cannot resolve dependency IAddFromFileCallback."
// when the team view gives no IAddFromFileCallback, and so does the constructor.
template <ESKUType E>
class CTeamViewModel : public ITeamViewModel {
 public:
  explicit CTeamViewModel(IDependencyResolver* viewResolver);
  ICommand* GetSaveAsCommand() override { return m_saveAsCommand.get(); }
  ITeamTaskPaneViewModel* GetTeamTaskPaneViewModel() override { return m_team.get(); }
  ITeamAdditionalDataTaskPaneViewModel* GetAdditionalDataTaskPaneViewModel() override { return m_additionalData.get(); }
  ICommand* GetAddFromFileCommand() override { return m_addFromFileCommand.get(); }
  std::u16string GetAddressBookNotFoundMessage() override;

 private:
  std::unique_ptr<ITeamAdditionalDataTaskPaneViewModel> m_additionalData;
  std::unique_ptr<ITeamTaskPaneViewModel> m_team;
  std::unique_ptr<ICommand> m_saveAsCommand;
  std::unique_ptr<ICommand> m_addFromFileCommand;
};

template <ESKUType E>
class CYMetricsViewModel : public IYMetricsViewModel {
 public:
  CYMetricsViewModel();
  IYMetricsMainTaskPaneViewModel* GetMainTaskPaneViewModel() override { return m_main.get(); }
  IYMetricsDisplayTaskPaneViewModel* GetDisplayTaskPaneViewModel() override { return m_display.get(); }
  const char16_t* GetProductName() override { return m_productName.GetProductName(); }

 private:
  std::unique_ptr<IYMetricsMainTaskPaneViewModel> m_main;
  std::unique_ptr<IYMetricsDisplayTaskPaneViewModel> m_display;
  CProductNameProvider m_productName{E};
};

// The two classes of each tool.
#define LV_TOOL_VIEW_MODELS(Tool, Template)                       \
  using CTraditional##Tool##ViewModel = Template<skuTraditional>; \
  using CTessarin##Tool##ViewModel = Template<skuTessarin>

LV_TOOL_VIEW_MODELS(Ballot, CBallotViewModel);
LV_TOOL_VIEW_MODELS(Brainstorm, CBrainstormViewModel);
LV_TOOL_VIEW_MODELS(Form, CFormToolViewModel);
LV_TOOL_VIEW_MODELS(MultiValueData, CMultiValueDataViewModel);
LV_TOOL_VIEW_MODELS(SingleValueData, CSingleValueDataViewModel);
LV_TOOL_VIEW_MODELS(ProjectData, CProjectDataViewModel);
LV_TOOL_VIEW_MODELS(Presentation, CPresentationViewModel);
LV_TOOL_VIEW_MODELS(ProcessMapData, CProcessMapDataViewModel);
LV_TOOL_VIEW_MODELS(ProcessMap, CProcessMapViewModel);
LV_TOOL_VIEW_MODELS(Tasks, CTasksViewModel);
LV_TOOL_VIEW_MODELS(Team, CTeamViewModel);
LV_TOOL_VIEW_MODELS(ValueStreamMap, CValueStreamMapViewModel);
LV_TOOL_VIEW_MODELS(YMetrics, CYMetricsViewModel);

#undef LV_TOOL_VIEW_MODELS

}  // namespace presenters
