#include "presenters/tools/ToolViewModels.h"

#include "presenters/PresentersStrings.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/tools/TemplateUploader.h"

namespace presenters {
namespace {

template <class Document>
constexpr const GUID& DocumentIid() {
  if constexpr (std::is_same_v<Document, IBrainstormTypeProvider>) {
    return IID_IBrainstormTypeProvider;
  } else {
    return IID_INameProvider;
  }
}

// The save-as command of a data or list tool, made only when the view's resolver answers
// every dependency, asked in the order of the command's arguments.
template <class Command>
std::unique_ptr<ICommand> MakeWithCallback(IDependencyResolver* resolver) {
  auto* callback = ResolveOptional<IToolSaveAsCallback>(resolver, IID_IToolSaveAsCallback);
  if (!callback) return nullptr;
  return std::make_unique<Command>(callback);
}

template <class Command>
std::unique_ptr<ICommand> MakeWithProject(IDependencyResolver* resolver) {
  auto* callback = ResolveOptional<IToolSaveAsCallback>(resolver, IID_IToolSaveAsCallback);
  if (!callback) return nullptr;
  auto* project = ResolveOptional<ISupportsCustomProperties>(resolver, IID_ISupportsCustomProperties);
  if (!project) return nullptr;
  return std::make_unique<Command>(callback, project);
}

template <class Command>
std::unique_ptr<ICommand> MakeWithNameAndProject(IDependencyResolver* resolver) {
  auto* callback = ResolveOptional<IToolSaveAsCallback>(resolver, IID_IToolSaveAsCallback);
  if (!callback) return nullptr;
  auto* name = ResolveOptional<INameProvider>(resolver, IID_INameProvider);
  if (!name) return nullptr;
  auto* project = ResolveOptional<ISupportsCustomProperties>(resolver, IID_ISupportsCustomProperties);
  if (!project) return nullptr;
  return std::make_unique<Command>(callback, name, project);
}

template <class Command>
std::unique_ptr<ICommand> MakeDataSaveAs(IDependencyResolver* resolver) {
  if constexpr (std::is_base_of_v<CMultiValueDataSaveAsCommand, Command>) {
    return MakeWithCallback<Command>(resolver);
  } else {
    return MakeWithProject<Command>(resolver);
  }
}

}  // namespace

void ReportTemplateUpload(IDependencyResolver* resolver, int textId) {
  if (textId == 0) return;
  const std::u16string text = LoadPresentersString(textId);
  if (text.empty()) return;
  const std::u16string caption = LoadPresentersString(IDS_ERROR_CAPTION);
  auto* handler = ResolveRequired<IMessageUIHandler>(resolver, IID_IMessageUIHandler);
  handler->ShowMessage(caption.c_str(), text.c_str(), mbOk);
}

CFormViewModel::CFormViewModel() = default;
CFormViewModel::~CFormViewModel() = default;

// ---- Document tools ----

template <class Interface, ESKUType E, class SaveAsCommand, class Document>
CDocumentToolViewModel<Interface, E, SaveAsCommand, Document>::CDocumentToolViewModel(IDependencyResolver* resolver)
    : m_resolvers(resolver) {
  if constexpr (E == skuTessarin) {
    using Self = CDocumentToolViewModel<Interface, E, SaveAsCommand, Document>;
    m_saveAsTemplateCommand =
        std::make_unique<CRelayCommand>(new CDelegate2<Self, void, ICommandArg*>(this, &Self::OnSaveAsTemplate));
  } else {
    m_saveAsTemplateCommand = std::make_unique<CDisabledCommand>();
  }
}

template <class Interface, ESKUType E, class SaveAsCommand, class Document>
ICommand* CDocumentToolViewModel<Interface, E, SaveAsCommand, Document>::GetSaveAsCommand() {
  if (m_saveAsCommand) return m_saveAsCommand.get();
  auto* callback = ResolveOptional<IToolSaveAsCallback>(&m_resolvers, IID_IToolSaveAsCallback);
  if (!callback) return nullptr;
  auto* document = ResolveOptional<Document>(&m_resolvers, DocumentIid<Document>());
  if (!document) return nullptr;
  m_saveAsCommand = std::make_unique<SaveAsCommand>(callback, document);
  return m_saveAsCommand.get();
}

template <class Interface, ESKUType E, class SaveAsCommand, class Document>
const char16_t* CDocumentToolViewModel<Interface, E, SaveAsCommand, Document>::GetProductName() {
  return ResolveRequired<IProductNameProvider>(&m_resolvers, IID_IProductNameProvider)->GetProductName();
}

template <class Interface, ESKUType E, class SaveAsCommand, class Document>
int CDocumentToolViewModel<Interface, E, SaveAsCommand, Document>::UploadTemplate() {
  if constexpr (E == skuTessarin) {
    return CTemplateUploader(&m_resolvers).Upload();
  } else {
    return 0;
  }
}

template <class Interface, ESKUType E, class SaveAsCommand, class Document>
void CDocumentToolViewModel<Interface, E, SaveAsCommand, Document>::OnSaveAsTemplate(ICommandArg*) {
  ReportTemplateUpload(&m_resolvers, UploadTemplate());
}

template <ESKUType E>
CBallotViewModel<E>::CBallotViewModel(IDependencyResolver* resolver)
    : CBallotViewModel::CDocumentToolViewModel(resolver),
      m_comments(std::make_unique<TablePane<IBallotCommentsTaskPaneViewModel, EPaneKind::kBallotComments, E>>()),
      m_tasks(std::make_unique<TablePane<IBallotTasksTaskPaneViewModel, EPaneKind::kBallotTasks, E>>()),
      m_threshold(std::make_unique<TablePane<IBallotThresholdTaskPaneViewModel, EPaneKind::kBallotThreshold, E>>()) {}

template <ESKUType E>
CBrainstormViewModel<E>::CBrainstormViewModel(IDependencyResolver* resolver)
    : CBrainstormViewModel::CDocumentToolViewModel(resolver) {}

template <ESKUType E>
template <class Pane, class Interface>
Interface* CBrainstormViewModel<E>::MakeOnce(std::unique_ptr<Interface>& pane) {
  if (pane) return pane.get();
  auto* document = ResolveOptional<IBrainstormTypeProvider>(&this->m_resolvers, IID_IBrainstormTypeProvider);
  if (document) pane = std::make_unique<Pane>(static_cast<int>(document->GetType()));
  return pane.get();
}

template <ESKUType E>
IBrainstormListTaskPaneViewModel* CBrainstormViewModel<E>::GetListTaskPaneViewModel() {
  return MakeOnce<CBrainstormHelpTaskPaneViewModel<IBrainstormListTaskPaneViewModel, EPaneKind::kBrainstormList, E>>(
      m_list);
}

template <ESKUType E>
IBrainTaskPaneViewModel* CBrainstormViewModel<E>::GetBrainTaskPaneViewModel() {
  return MakeOnce<CBrainstormHelpTaskPaneViewModel<IBrainTaskPaneViewModel, EPaneKind::kBrain, E>>(m_brain);
}

template <ESKUType E>
IBrainstormPropertiesTaskPaneViewModel* CBrainstormViewModel<E>::GetPropertiesTaskPaneViewModel() {
  return MakeOnce<
      CBrainstormHelpTaskPaneViewModel<IBrainstormPropertiesTaskPaneViewModel, EPaneKind::kBrainstormProperties, E>>(
      m_properties);
}

template <ESKUType E>
CFormToolViewModel<E>::CFormToolViewModel(IDependencyResolver* resolver)
    : CFormToolViewModel::CDocumentToolViewModel(resolver),
      m_summary(std::make_unique<TablePane<IFormControlSummaryTaskPaneViewModel, EPaneKind::kFormControlSummary, E>>()),
      m_insert(std::make_unique<TablePane<IFormInsertControlsTaskPaneViewModel, EPaneKind::kFormInsertControls, E>>()),
      m_protect(
          std::make_unique<TablePane<IFormProtectDocumentTaskPaneViewModel, EPaneKind::kFormProtectDocument, E>>()) {
  m_filloutTasks = std::make_unique<TablePane<IFormTasksTaskPaneViewModel, EPaneKind::kFormFilloutTasks, E>>();
  m_designTasks = std::make_unique<TablePane<IFormTasksTaskPaneViewModel, EPaneKind::kFormDesignTasks, E>>();
}

template <ESKUType E>
IFormTasksTaskPaneViewModel* CFormToolViewModel<E>::GetFormTasksTaskPaneViewModel() {
  if (m_formMode == fmFillOut) return m_filloutTasks.get();
  if (m_formMode == fmDesign) return m_designTasks.get();
  return nullptr;
}

template <ESKUType E>
CPresentationViewModel<E>::CPresentationViewModel(IDependencyResolver* resolver)
    : CPresentationViewModel::CDocumentToolViewModel(resolver),
      m_tasks(std::make_unique<TablePane<IPresentationTasksTaskPaneViewModel, EPaneKind::kPresentationTasks, E>>()),
      m_list(std::make_unique<TablePane<IPresentationListTaskPaneViewModel, EPaneKind::kPresentationList, E>>()),
      m_pageLayout(std::make_unique<
                   TablePane<IPresentationPageLayoutTaskPaneViewModel, EPaneKind::kPresentationPageLayout, E>>()) {}

template <ESKUType E>
CProcessMapViewModel<E>::CProcessMapViewModel(IDependencyResolver* resolver)
    : CProcessMapViewModel::CDocumentToolViewModel(resolver),
      m_insert(std::make_unique<TablePane<IProcessMapInsertTaskPaneViewModel, EPaneKind::kProcessMapInsert, E>>()),
      m_layout(std::make_unique<TablePane<IProcessMapLayoutTaskPaneViewModel, EPaneKind::kProcessMapLayout, E>>()),
      m_lean(std::make_unique<TablePane<IProcessMapLeanTaskPaneViewModel, EPaneKind::kProcessMapLean, E>>()),
      m_process(std::make_unique<TablePane<IProcessMapProcessTaskPaneViewModel, EPaneKind::kProcessMapProcess, E>>()),
      m_tasks(std::make_unique<CProcessMapTasksHelpTaskPaneViewModel<E>>()),
      m_variable(std::make_unique<ByEdition<E, CTraditionalProcessMapVariableTaskPaneViewModel,
                                            CTessarinProcessMapVariableTaskPaneViewModel>>()),
      m_variableList(std::make_unique<
                     TablePane<IProcessMapVariableListTaskPaneViewModel, EPaneKind::kProcessMapVariableList, E>>()) {}

template <ESKUType E>
CValueStreamMapViewModel<E>::CValueStreamMapViewModel(IDependencyResolver* resolver)
    : CValueStreamMapViewModel::CDocumentToolViewModel(resolver),
      m_tasks(std::make_unique<TablePane<IValueStreamMapTasksTaskPaneViewModel, EPaneKind::kValueStreamMapTasks, E>>()),
      m_mapData(std::make_unique<CValueStreamMapMapDataHelpTaskPaneViewModel<E>>()),
      m_shapeData(std::make_unique<
                  TablePane<IValueStreamMapShapeDataTaskPaneViewModel, EPaneKind::kValueStreamMapShapeData, E>>()),
      m_insert(
          std::make_unique<TablePane<IValueStreamMapInsertTaskPaneViewModel, EPaneKind::kValueStreamMapInsert, E>>()),
      m_layout(
          std::make_unique<TablePane<IValueStreamMapLayoutTaskPaneViewModel, EPaneKind::kValueStreamMapLayout, E>>()) {}

// ---- Data and list tools ----

template <ESKUType E, class SaveAsCommand, EPaneKind MainPane>
CCustomDataViewModel<E, SaveAsCommand, MainPane>::CCustomDataViewModel(IDependencyResolver* viewResolver)
    : m_saveAsCommand(MakeDataSaveAs<SaveAsCommand>(viewResolver)),
      m_main(std::make_unique<TablePane<ICustomDataMainTaskPaneViewModel, MainPane, E>>()) {}

template <ESKUType E>
CProcessMapDataViewModel<E>::CProcessMapDataViewModel(IDependencyResolver* viewResolver)
    : m_tasks(std::make_unique<TablePane<IProcessMapDataTasksTaskPaneViewModel, EPaneKind::kProcessMapDataTasks, E>>()),
      m_comments(std::make_unique<
                 TablePane<IProcessMapDataCommentsTaskPaneViewModel, EPaneKind::kProcessMapDataComments, E>>()),
      m_saveAsCommand(
          MakeWithProject<ByEdition<E, CTraditionalProcessDataSaveAsCommand, CTessarinProcessDataSaveAsCommand>>(
              viewResolver)) {}

template <ESKUType E>
CTasksViewModel<E>::CTasksViewModel(IDependencyResolver* viewResolver) {
  if constexpr (E == skuTraditional) {
    if (auto* callback = ResolveOptional<INotifyAssigneeCallback>(viewResolver, IID_INotifyAssigneeCallback)) {
      m_notifyAssigneeCommand = std::make_unique<CTraditionalNotifyAssigneeCommand>(callback);
    }
  } else {
    m_notifyAssigneeCommand = std::make_unique<CTessarinNotifyAssigneeCommand>();
  }
  m_tasks = std::make_unique<CTasksHelpTaskPaneViewModel<E>>(this);
  m_additionalData =
      std::make_unique<TablePane<ITasksAdditionalDataTaskPaneViewModel, EPaneKind::kTasksAdditionalData, E>>();
  m_saveAsCommand =
      MakeWithNameAndProject<ByEdition<E, CTraditionalTaskSaveAsCommand, CTessarinTaskSaveAsCommand>>(viewResolver);
}

template <ESKUType E>
CTeamViewModel<E>::CTeamViewModel(IDependencyResolver* viewResolver) {
  m_team = std::make_unique<TablePane<ITeamTaskPaneViewModel, EPaneKind::kTeam, E>>();
  m_additionalData =
      std::make_unique<TablePane<ITeamAdditionalDataTaskPaneViewModel, EPaneKind::kTeamAdditionalData, E>>();
  m_saveAsCommand =
      MakeWithNameAndProject<ByEdition<E, CTraditionalTeamSaveAsCommand, CTessarinTeamSaveAsCommand>>(viewResolver);
  m_addFromFileCommand =
      std::make_unique<ByEdition<E, CTraditionalAddFromFileCommand, CTessarinAddFromFileCommand>>(viewResolver);
}

template <ESKUType E>
std::u16string CTeamViewModel<E>::GetAddressBookNotFoundMessage() {
  return LoadPresentersString(E == skuTraditional ? IDS_ADDRESS_BOOK_NOT_FOUND_DESKTOP
                                                  : IDS_ADDRESS_BOOK_NOT_FOUND_SERVER);
}

template <ESKUType E>
CYMetricsViewModel<E>::CYMetricsViewModel()
    : m_main(std::make_unique<TablePane<IYMetricsMainTaskPaneViewModel, EPaneKind::kYMetricsMain, E>>()),
      m_display(std::make_unique<TablePane<IYMetricsDisplayTaskPaneViewModel, EPaneKind::kYMetricsDisplay, E>>()) {}

// Both editions of every tool.
#define LV_INSTANTIATE_TOOL_VIEW_MODELS(Template) \
  template class Template<skuTraditional>;        \
  template class Template<skuTessarin>

LV_INSTANTIATE_TOOL_VIEW_MODELS(CBallotViewModel);
LV_INSTANTIATE_TOOL_VIEW_MODELS(CBrainstormViewModel);
LV_INSTANTIATE_TOOL_VIEW_MODELS(CFormToolViewModel);
template class CCustomDataViewModel<skuTraditional, CTraditionalMultiValueDataSaveAsCommand,
                                    EPaneKind::kMultiValueDataMain>;
template class CCustomDataViewModel<skuTessarin, CTessarinMultiValueDataSaveAsCommand, EPaneKind::kMultiValueDataMain>;
template class CCustomDataViewModel<skuTraditional, CTraditionalSingleValueDataSaveAsCommand,
                                    EPaneKind::kSingleValueDataMain>;
template class CCustomDataViewModel<skuTessarin, CTessarinSingleValueDataSaveAsCommand,
                                    EPaneKind::kSingleValueDataMain>;
template class CCustomDataViewModel<skuTraditional, CTraditionalProjectDataSaveAsCommand, EPaneKind::kProjectDataMain>;
template class CCustomDataViewModel<skuTessarin, CTessarinProjectDataSaveAsCommand, EPaneKind::kProjectDataMain>;
LV_INSTANTIATE_TOOL_VIEW_MODELS(CPresentationViewModel);
LV_INSTANTIATE_TOOL_VIEW_MODELS(CProcessMapDataViewModel);
LV_INSTANTIATE_TOOL_VIEW_MODELS(CProcessMapViewModel);
LV_INSTANTIATE_TOOL_VIEW_MODELS(CTasksViewModel);
LV_INSTANTIATE_TOOL_VIEW_MODELS(CTeamViewModel);
LV_INSTANTIATE_TOOL_VIEW_MODELS(CValueStreamMapViewModel);
LV_INSTANTIATE_TOOL_VIEW_MODELS(CYMetricsViewModel);

#undef LV_INSTANTIATE_TOOL_VIEW_MODELS

}  // namespace presenters
