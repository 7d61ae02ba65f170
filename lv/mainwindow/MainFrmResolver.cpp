// The main window as the root resolver of the view models, and the binding of the
// application view model once the start-up timer has fired.

#include "core/document/PropertyMap.h"
#include "core/project/ProjectDocument.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/OptionsDialog.h"
#include "lv/mainwindow/HomePane.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/ServiceInterfaces.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/ApplicationViewModel.h"
#include "presenters/application/ConfigurationService.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/commands/Command.h"
#include "presenters/dialogs/ApplicationDialogFactory.h"
#include "presenters/dialogs/FindReplaceDialogViewModel.h"
#include "presenters/tools/GettingStartedTaskPaneViewModel.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/TemplateService.h"

using namespace presenters;

namespace {

template <class I>
bool Answer(I* part, void** out) {
  *out = static_cast<void*>(part);
  return part != nullptr;
}

using WindowAnswer = bool (*)(TMainForm& window, void** out);

// Made once per interface so that its address fits WindowAnswer. The conversion of &window to I*
// happens at compile time, so a row for an interface the window does not implement fails to build.
template <class I>
bool WindowPart(TMainForm& window, void** out) {
  return Answer<I>(&window, out);
}

// The iid and the template argument of the answer must name the same interface. The compiler
// cannot check this, and a mismatch would hand the caller a pointer to the wrong base.
struct ResolverRow {
  GUID iid;
  WindowAnswer answer;
};

// The callbacks the window itself implements; the rows that need more than a cast are in
// Resolve.
// clang-format off
const ResolverRow kWindowRows[] = {
    {IID_ITessarinOpenUICallback,               WindowPart<ITessarinOpenUICallback>},
    {IID_ITraditionalOpenUICallback,            WindowPart<ITraditionalOpenUICallback>},
    {IID_IMessageUIHandler,                     WindowPart<IMessageUIHandler>},
    {IID_IInstallTemplatesCallback,             WindowPart<IInstallTemplatesCallback>},
    {IID_INewTemplateCallback,                  WindowPart<INewTemplateCallback>},
    {IID_ITessarinSignInUICallback,             WindowPart<ITessarinSignInUICallback>},
    {IID_ISaveUICallback,                       WindowPart<ISaveUICallback>},
    {IID_IConfirmationCallback,                 WindowPart<IConfirmationCallback>},
    {IID_ITessarinShowHomeCallback,             WindowPart<ITessarinShowHomeCallback>},
    {IID_ITraditionalShowHomeCallback,          WindowPart<ITraditionalShowHomeCallback>},
    {IID_IShowContentsCallback,                 WindowPart<IShowContentsCallback>},
    {IID_IShowAboutDialogCallback,              WindowPart<IShowAboutDialogCallback>},
    {IID_IShowFeedbackCallback,                 WindowPart<IShowFeedbackCallback>},
    {IID_ICheckForUpdatesCallback,              WindowPart<ICheckForUpdatesCallback>},
    {IID_IUpdateProjectManagerCallback,         WindowPart<IUpdateProjectManagerCallback>},
    {IID_IScreenInfoProvider,                   WindowPart<IScreenInfoProvider>},
    {IID_IViewCloseQueryCallback,               WindowPart<IViewCloseQueryCallback>},
    {IID_IProgressDialogCallback,               WindowPart<IProgressDialogCallback>},
    {IID_ISaveProjectDecisionCallback,          WindowPart<ISaveProjectDecisionCallback>},
    {IID_IRelatedDocumentCurrentlyOpenCallback, WindowPart<IRelatedDocumentCurrentlyOpenCallback>},
    {IID_IOpenRecoveryFileCallback,             WindowPart<IOpenRecoveryFileCallback>},
    {IID_IOpenProjectReadOnlyCallback,          WindowPart<IOpenProjectReadOnlyCallback>},
    {IID_INotifyProjectInfoChangedCallback,     WindowPart<INotifyProjectInfoChangedCallback>},
    {IID_ICustomDataImportCallback,             WindowPart<ICustomDataImportCallback>},
};
// clang-format on

// The settings services are asked for anew each time; a missing one answers false.
template <class I>
bool AnswerService(const GUID& guid, void** out) {
  return Answer<I>(servicehub::FindService<I>(guid), out);
}

}  // namespace

// Looks in three places in turn: the parts the window holds, the services, then kWindowRows. The
// caller must pass a valid out; it is cleared first, so an unknown iid leaves null together with
// false. Parts such as m_pHomePane are passed by get(), so the window goes on owning them.
bool TMainForm::Resolve(const GUID& iid, void** out) {
  *out = nullptr;
  if (iid == IID_IRecentFilesUICallback) return Answer<IRecentFilesUICallback>(m_pRecentFilesHost.get(), out);
  // The home pane answers these two; the frame alone has none and opens web pages itself.
  if (iid == IID_IMainTaskPaneUpdateRecentFilesCallback)
    return Answer<IMainTaskPaneUpdateRecentFilesCallback>(m_pHomePane.get(), out);
  if (iid == IID_IShowWebpageCallback)
    return m_pHomePane ? Answer<IShowWebpageCallback>(m_pHomePane.get(), out) : Answer<IShowWebpageCallback>(this, out);
  if (iid == IID_ITessarinApplicationSettings)
    return Answer<ITessarinApplicationSettings>(GetTessarinApplicationSettings(), out);
  if (iid == IID_IDashboardUrlProvider) return Answer<IDashboardUrlProvider>(GetTessarinApplicationSettings(), out);
  // False here means either that the iid is no service or that the service is missing. In the
  // second case the search goes on, but kWindowRows has no row for those iids, so the result is
  // still false.
  if (ResolveService(iid, out)) return true;
  for (const ResolverRow& row : kWindowRows)
    if (row.iid == iid) return row.answer(*this, out);
  return false;
}

bool TMainForm::ResolveService(const GUID& iid, void** out) {
  if (iid == servicehub::kRegistryServiceGuid) return AnswerService<IRegistryService>(iid, out);
  if (iid == servicehub::kLocalRegistryServiceGuid) return AnswerService<ILocalRegistryService>(iid, out);
  if (iid == servicehub::kProjectServiceGuid) return AnswerService<IProjectService>(iid, out);
  if (iid == servicehub::kViewServiceGuid) return AnswerService<IViewService>(iid, out);
  // The template service is found under its own guid and handed out as one of its bases, which is
  // why this does not go through AnswerService.
  if (iid == IID_ITraditionalTemplateProvider) {
    auto* templates = servicehub::FindService<ITemplateService>(servicehub::kTemplateServiceGuid);
    return Answer<ITraditionalTemplateProvider>(templates, out);
  }
  // The map is that of the project open at the moment of the call. With no project service or no
  // open project the answer is null and false.
  if (iid == IID_IPropertyMap) {
    CProjectDocument* project = m_pProjectService ? m_pProjectService->GetProjectDoc() : nullptr;
    return Answer<IPropertyMap>(project ? project->GetPropertyMap() : nullptr, out);
  }
  return false;
}

// The view model is stored in m_pAppViewModel first, because the later steps read it from there.
// If there is no configuration service, or it creates nothing, those steps are left out.
// m_pRecentFilesHost and m_pProjectManager must exist by now.
void TMainForm::BindApplicationViewModel() {
  auto* configuration = servicehub::FindService<IConfigurationService>(servicehub::kConfigurationServiceGuid);
  if (!configuration) return;
  m_pAppViewModel.reset(configuration->CreateApplicationViewModel());
  if (!m_pAppViewModel) return;
  BindHomePane();
  if (auto* recent = dynamic_cast<IRecentFilesUICallback*>(m_pAppViewModel->GetGettingStartedViewModel()))
    m_pRecentFilesHost->AddCallback(recent);
  // The spelling options open Tools > Options with the view model's dialogs.
  SetOptionsDialogFactory(m_pAppViewModel->GetDialogFactory());
  ShowCommandItems();
  // Comes after the getting-started callback was added to the host, so a list announced during
  // Initialize can reach it.
  if (IRecentFilesViewModel* recentFiles = m_pAppViewModel->GetRecentFilesViewModel()) recentFiles->Initialize();
  m_pProjectManager->SetViewModel(m_pAppViewModel->GetProjectManagerViewModel());
  UpdateUserDefinedToolAction();
}

// Without the command or the action the visibility stays as it was. It runs when the view model is
// bound and again after the workgroup folders are synchronized, as the answer can differ by then.
void TMainForm::UpdateUserDefinedToolAction() {
  ICommand* command = m_pAppViewModel ? m_pAppViewModel->GetNewTemplateCommand() : nullptr;
  auto* action = CommandAction(u"actToolkitUserDefinedTool");
  if (!command || !action) return;
  // The same text as the templateType of actToolkitUserDefinedTool in the File > New table, so the
  // question is about the very command the menu item runs.
  presenters::CNewTemplateCommandArgs userDefined(u"User Defined");
  action->SetVisible(command->IsAvailable(&userDefined));
}

void TMainForm::OnLaunchDashboard(vcl::TObject*) {
  if (ICommand* dashboard = m_pAppViewModel ? m_pAppViewModel->GetLaunchDashboardCommand() : nullptr)
    dashboard->Execute(nullptr);
}

// An item whose command is not available stays hidden for the run.
void TMainForm::ShowCommandItems() {
  // A row ties a getter of the view model to a component name. The name is looked up both as an
  // action and as a menu item, so actHelpMain and miHelpContactUs can stand in one table.
  struct Row {
    ICommand* (IApplicationViewModel::*command)();
    const char16_t* item;  // an action or a menu item of the window
  };
  const Row rows[] = {
      {&IApplicationViewModel::GetSaveProjectAsTemplateCommand, u"actFileSaveProjectAsTemplate"},
      {&IApplicationViewModel::GetSaveToolAsTemplateCommand, u"actFileSaveToolAsTemplate"},
      {&IApplicationViewModel::GetHelpCommand, u"actHelpMain"},
      {&IApplicationViewModel::GetContentsCommand, u"actHelpContents"},
      {&IApplicationViewModel::GetWebcastsCommand, u"actHelpTutorials"},
      {&IApplicationViewModel::GetKnowledgebaseCommand, u"miHelpAnswersBase"},
      {&IApplicationViewModel::GetTechnicalSupportCommand, u"miHelpTechnicalSupport"},
      {&IApplicationViewModel::GetOnTheWebCommand, u"actHelpOnTheWeb"},
      {&IApplicationViewModel::GetContactUsCommand, u"miHelpContactUs"},
      {&IApplicationViewModel::GetAboutCommand, u"actHelpAbout"},
      {&IApplicationViewModel::GetFeedbackCommand, u"actHelpFeedback"},
      {&IApplicationViewModel::GetCheckForUpdatesCommand, u"actHelpCheckForUpdates"},
      {&IApplicationViewModel::GetInstallTemplatesCommand, u"actToolsInstall"},
      {&IApplicationViewModel::GetLaunchDashboardCommand, u"actLaunchDashboard"},
  };
  for (const Row& row : rows) {
    ICommand* command = (m_pAppViewModel.get()->*row.command)();
    // A getter that returns null counts as not available, so its item is hidden too.
    const bool available = command && command->IsAvailable(nullptr);
    if (auto* action = dynamic_cast<vcl::TCustomAction*>(FindComponent(row.item))) action->SetVisible(available);
    if (auto* item = dynamic_cast<vcl::TMenuItem*>(FindComponent(row.item))) item->SetVisible(available);
  }
  if (ICommand* about = m_pAppViewModel->GetAboutCommand()) actHelpAbout->SetCaption(about->GetCaption());
  if (ICommand* dashboard = m_pAppViewModel->GetLaunchDashboardCommand())
    actLaunchDashboard->SetCaption(dashboard->GetCaption());
  if (ICommand* started = m_pAppViewModel->GetGetStartedCommand())
    miGettingStarted->SetVisible(started->IsAvailable(nullptr));
}

// The caption, the command line and the start-up command; then the workgroup folders.
void TMainForm::RunStartupCommands() {
  // The caption goes first because the application title is read back from it. m_pAppViewModel
  // must be bound before this runs.
  SetCaption(m_pAppViewModel->GetProductName());
  vcl::Application->SetTitle(Caption());
  m_pAppViewModel->ProcessCommandLine(ProgramCommandLine().c_str());
  if (ICommand* startup = m_pAppViewModel->GetStartupCommand()) startup->Execute(nullptr);
  // SetTemplateFolders sets one of the two flags when the settings name a workgroup folder: this
  // one if the folder exists, the other if not. Each flag is cleared before its work, so the work
  // is not repeated if this runs again.
  if (m_bWorkgroupAvailable) {
    m_bWorkgroupAvailable = false;
    if (auto* templates = servicehub::FindService<ITemplateService>(servicehub::kTemplateServiceGuid))
      templates->SynchWorkgroupFolders();
    UpdateUserDefinedToolAction();
  }
  if (m_bWorkgroupMissing) {
    m_bWorkgroupMissing = false;
    ShowMessage(nullptr, LoadStringResource(::IDS_WORKGROUP_MISSING).c_str(), mbOk);
  }
  LendFindReplaceViewModel();
}

// The window keeps the ownership and the service gets a bare pointer, so
// TakeBackFindReplaceViewModel has to run before m_pFindReplaceViewModel goes. Without a factory
// or a service nothing is lent.
void TMainForm::LendFindReplaceViewModel() {
  IDialogFactory* factory = m_pAppViewModel->GetDialogFactory();
  auto* service = servicehub::FindService<IFindReplaceService>(servicehub::kFindReplaceServiceGuid);
  if (!factory || !service) return;
  m_pFindReplaceViewModel.reset(factory->CreateDialogViewModel(kFindReplaceDialogId));
  // Without it the dialog's end-of-search message would be an empty box.
  service->SetDialogViewModel(dynamic_cast<IFindReplaceDialogViewModel*>(m_pFindReplaceViewModel.get()));
}

void TMainForm::TakeBackFindReplaceViewModel() {
  if (!m_pFindReplaceViewModel) return;
  // The service drops its pointer before the view model is freed; the other way round it would
  // hold a dangling pointer in between.
  if (auto* service = servicehub::FindService<IFindReplaceService>(servicehub::kFindReplaceServiceGuid))
    service->SetDialogViewModel(nullptr);
  m_pFindReplaceViewModel.reset();
}
