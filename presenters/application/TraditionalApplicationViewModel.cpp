/*
 * Builds the desktop edition's commands and helper objects in the constructor, then carries out
 * the project commands the user triggers. A command method casts its argument to the class it
 * expects, calls the project service proxy, and passes result codes to the message function and
 * the project's file name to the window caption. The helpers find their own dependencies through
 * Resolve, which asks the parent before offering this object's members. Save, AutoSave and
 * CloseProject share one recovery file name: auto-save writes that file, and a complete save or a
 * successful close deletes it.
 */
#include "presenters/application/TraditionalApplicationViewModel.h"

#include "core/model/RuntimeManager.h"
#include "groundwork/FileUtil.h"
#include "groundwork/ProcessChecker.h"
#include "groundwork/ResourceUtil.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/PhaseCoachViewModel.h"
#include "presenters/application/ProjectManagerViewModel.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/commands/Command.h"
#include "presenters/commands/HelpCommands.h"
#include "presenters/commands/ToolCommands.h"
#include "presenters/dialogs/AboutDialogViewModel.h"
#include "presenters/dialogs/ApplicationDialogFactory.h"
#include "presenters/dialogs/NewTemplateDialog.h"
#include "presenters/dialogs/ResultInfo.h"
#include "presenters/tools/GettingStartedTaskPaneViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"
#include "presenters/workflows/TraditionalProjectServiceProxy.h"
#include "presenters/workflows/TraditionalRecoveryFileLocator.h"
#include "presenters/workflows/ViewModelCodes.h"
#include "servicehub/IProjectService.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/TemplateService.h"
#include "servicehub/ViewService.h"

namespace presenters {
namespace {

using Self = CTraditionalApplicationViewModel;

// A relay command on a member of the view model.
std::unique_ptr<ICommand> Relay(Self* self, void (Self::*execute)(ICommandArg*)) {
  // The command calls back into self, so it can be executed only while the view model is alive.
  return std::make_unique<CRelayCommand>(new CDelegate2<Self, void, ICommandArg*>(self, execute));
}

constexpr unsigned int kRecentFilesLimit = 5;
constexpr char16_t kProjectTemplateType[] = u"Project";

}  // namespace

// The order of the steps matters because later objects receive raw pointers to earlier ones.
// CreateCommands comes first since CreateProjectObjects hands out m_openCommand, which would still
// be null otherwise.
CTraditionalApplicationViewModel::CTraditionalApplicationViewModel(IDependencyResolver* parent) : m_parent(parent) {
  CreateCommands();
  m_phaseCoach = std::make_unique<CTraditionalPhaseCoachViewModel>(this);
  m_toolViewModelFactory = std::make_unique<CTraditionalToolViewModelFactory>(
      static_cast<IDependencyResolver*>(this), static_cast<IApplicationViewModel*>(this));
  // Takes plain pointers to the factory and the phase coach, so both have to exist by now.
  m_projectManagerViewModel =
      std::make_unique<CProjectManagerViewModel>(m_toolViewModelFactory.get(), this, m_phaseCoach.get());
  m_productName = CProductNameProvider(skuTraditional).GetProductName();
  m_systemInfoCallback = std::make_unique<CDisplaySystemInfoCallback>();
  m_settings = std::make_unique<CTraditionalApplicationSettings>();
  CreateProjectObjects();
  CreateHelpCommands();
  m_dialogFactory = std::make_unique<CTraditionalApplicationDialogFactory>(static_cast<IDependencyResolver*>(this));
  // A checker from the parent is preferred and stays the parent's. Otherwise one is created and
  // owned here, and m_processChecker points to it, so the rest of the class uses that pointer
  // without caring who owns it.
  m_processChecker = ResolveOptional<IProcessChecker>(m_parent, IID_IProcessChecker);
  if (!m_processChecker) {
    m_ownProcessChecker = std::make_unique<groundwork::CProcessChecker>();
    m_processChecker = m_ownProcessChecker.get();
  }
  m_startupState = ssNothingOpened;
}

// Releases the members in an explicit order instead of the reverse order of declaration. The proxy
// goes first, while the recent files it was given, which the base class owns, still exist.
CTraditionalApplicationViewModel::~CTraditionalApplicationViewModel() {
  m_projectServiceProxy.reset();
  m_systemInfoCallback.reset();
  m_settings.reset();
  // This pointer is a member of the base class, so without the reset it would be destroyed after
  // the phase coach, to which it was given a plain pointer.
  m_projectManagerViewModel.reset();  // holds the phase coach
  m_phaseCoach.reset();
  m_ownProcessChecker.reset();
}

void CTraditionalApplicationViewModel::CreateCommands() {
  // This is the one command here with a second delegate, which decides whether it can run; the
  // others are built with an execute delegate alone.
  m_newTemplateCommand =
      std::make_unique<CRelayCommand>(new CDelegate2<Self, void, ICommandArg*>(this, &Self::CreateFromTemplate),
                                      new CDelegate2<Self, bool, ICommandArg*>(this, &Self::CanCreateFromTemplate));
  m_saveCommand = Relay(this, &Self::Save);
  m_openCommand = Relay(this, &Self::Open);
  m_autoSaveCommand = Relay(this, &Self::AutoSave);
  m_startupCommand = Relay(this, &Self::Startup);
  m_closeProjectCommand = Relay(this, &Self::CloseProject);
}

// All callbacks are resolved before the first command is built, so a missing one is noticed before
// any help command exists. Six of the commands share the single webpage callback.
void CTraditionalApplicationViewModel::CreateHelpCommands() {
  auto* home = ResolveRequired<ITraditionalShowHomeCallback>(m_parent, IID_ITraditionalShowHomeCallback);
  auto* webpage = ResolveRequired<IShowWebpageCallback>(m_parent, IID_IShowWebpageCallback);
  auto* contents = ResolveRequired<IShowContentsCallback>(m_parent, IID_IShowContentsCallback);
  auto* updates = ResolveRequired<ICheckForUpdatesCallback>(m_parent, IID_ICheckForUpdatesCallback);
  auto* feedback = ResolveRequired<IShowFeedbackCallback>(m_parent, IID_IShowFeedbackCallback);
  auto* about = ResolveRequired<IShowAboutDialogCallback>(m_parent, IID_IShowAboutDialogCallback);
  auto* templates = ResolveRequired<IInstallTemplatesCallback>(m_parent, IID_IInstallTemplatesCallback);
  m_helpCommand = std::make_unique<CTraditionalHelpCommand>(home);
  m_contentsCommand = std::make_unique<CTraditionalContentsCommand>(contents);
  m_webcastsCommand = std::make_unique<CTraditionalWebcastsCommand>(webpage);
  m_knowledgebaseCommand = std::make_unique<CTraditionalKnowledgebaseCommand>(webpage);
  m_technicalSupportCommand = std::make_unique<CTraditionalTechnicalSupportCommand>(webpage);
  m_onTheWebCommand = std::make_unique<CTraditionalLumivaneOnTheWebCommand>(webpage);
  m_contactUsCommand = std::make_unique<CTraditionalContactUsCommand>(webpage);
  m_getStartedCommand = std::make_unique<CTraditionalGetStartedCommand>(webpage);
  m_checkForUpdatesCommand = std::make_unique<CTraditionalCheckForUpdatesCommand>(updates);
  m_feedbackCommand = std::make_unique<CTraditionalFeedbackCommand>(feedback);
  m_aboutCommand = std::make_unique<CTraditionalAboutCommand>(about);
  m_installTemplatesCommand = std::make_unique<CTraditionalInstallTemplatesCommand>(templates);
  m_launchDashboardCommand = std::make_unique<CTraditionalLaunchDashboardCommand>();
}

// Needs m_openCommand from CreateCommands, because the recent files and the getting-started pane
// both open projects through it.
void CTraditionalApplicationViewModel::CreateProjectObjects() {
  auto* recentFilesUI = ResolveRequired<IRecentFilesUICallback>(m_parent, IID_IRecentFilesUICallback);
  auto* registry = ResolveRequired<IRegistryService>(m_parent, servicehub::kRegistryServiceGuid);
  m_projectService = ResolveRequired<IProjectService>(m_parent, servicehub::kProjectServiceGuid);
  m_viewService = ResolveRequired<IViewService>(m_parent, servicehub::kViewServiceGuid);
  auto recentFiles = std::make_unique<CTraditionalRecentFilesViewModel>(
      kRecentFilesLimit, m_openCommand.get(), new CTraditionalRecentFilesSerializer(registry), recentFilesUI);
  // The typed pointer has to be taken before the move on the next line, which leaves the local
  // pointer null. The base then owns the object, and m_recentFiles merely refers to it.
  m_recentFiles = recentFiles.get();
  m_recentFilesViewModel = std::move(recentFiles);
  m_gettingStartedViewModel =
      std::make_unique<CTraditionalGettingStartedTaskPaneViewModel>(m_recentFiles, m_parent, m_openCommand.get());
  m_projectServiceProxy =
      std::make_unique<CTraditionalProjectServiceProxy>(m_projectService, m_viewService, m_recentFiles, m_parent);
  m_saveProjectAsTemplateCommand = std::make_unique<CTraditionalSaveProjectAsTemplateCommand>();
  m_saveToolAsTemplateCommand = std::make_unique<CTraditionalSaveToolAsTemplateCommand>();
}

bool CTraditionalApplicationViewModel::Resolve(const GUID& iid, void** out) {
  *out = nullptr;
  // The parent's answer counts only when it returns true and also fills the pointer. Otherwise the
  // output is cleared again, so nothing left by a failed attempt reaches the caller.
  if (m_parent && m_parent->Resolve(iid, out) && *out) return true;
  *out = nullptr;
  // The casts to the interface matter because the result travels as a void pointer: with several
  // base classes, the address of the object and that of its interface part can differ.
  if (iid == IID_IDisplaySystemInfoCallback)
    *out = static_cast<IDisplaySystemInfoCallback*>(m_systemInfoCallback.get());
  else if (iid == IID_IApplicationSettings)
    *out = static_cast<IApplicationSettings*>(m_settings.get());
  else if (iid == IID_IProductNameProvider)
    *out = static_cast<IProductNameProvider*>(this);
  else if (iid == IID_IWindowsRegistryProxy)
    *out = static_cast<groundwork::IWindowsRegistryProxy*>(GetRegistryProxy());
  else if (iid == IID_IProcessChecker)
    *out = m_processChecker;
  // A member that is not built yet, or already released, gives null and so counts as not resolved.
  // This matters to objects that ask during construction or destruction.
  return *out != nullptr;
}

// The code goes to the message function whatever it is, success included, and is then returned, so
// a caller need not show it again.
int CTraditionalApplicationViewModel::NewProject(std::u16string templatePath) {
  const int code = m_projectServiceProxy->NewProject(std::move(templatePath));
  ShowResourceMessage(m_parent, code);
  return code;
}

int CTraditionalApplicationViewModel::NewTool(std::u16string templatePath) {
  const int code = m_projectServiceProxy->NewTool(std::move(templatePath));
  ShowResourceMessage(m_parent, code);
  return code;
}

int CTraditionalApplicationViewModel::OpenFile(std::u16string path) {
  const int code = m_projectServiceProxy->Open(path.c_str());
  // The caption changes only after a successful open; a failed one leaves it as it was. The name
  // comes from the proxy, which knows the project's file, and not from the path passed in.
  if (code == vmcSuccess) NotifyProjectInfo(m_projectServiceProxy->GetProjectFile(), groundwork::IsFileReadOnly(path));
  ShowResourceMessage(m_parent, code);
  return code;
}

std::vector<std::u16string> CTraditionalApplicationViewModel::FindTemplates(const std::u16string& type,
                                                                            const std::u16string& name) {
  auto* provider = ResolveRequired<ITraditionalTemplateProvider>(m_parent, IID_ITraditionalTemplateProvider);
  // An empty name must stay empty, since it asks for all templates of the type; adding the
  // extension would turn it into a pattern of its own.
  const std::u16string pattern = name.empty() ? name : groundwork::VerifyExt(name, u".lvt");
  std::vector<std::u16string> paths;
  provider->GetTemplates(type.c_str(), pattern.c_str(), &paths);
  return paths;
}

// Answers false in one case only: user-defined templates are asked for and none is found. A null
// argument or one of another class gives true, although CreateFromTemplate then does nothing. Each
// query for the user-defined type searches the templates anew.
bool CTraditionalApplicationViewModel::CanCreateFromTemplate(ICommandArg* arg) {
  auto* args = dynamic_cast<CNewTemplateCommandArgs*>(arg);
  if (!args || std::u16string_view(args->GetTemplateType()) != kUserDefinedTemplateType) return true;
  return !FindTemplates(kUserDefinedTemplateType, u"").empty();
}

void CTraditionalApplicationViewModel::CreateFromTemplate(ICommandArg* arg) {
  auto* args = dynamic_cast<CNewTemplateCommandArgs*>(arg);
  if (!args) return;
  const std::u16string type = args->GetTemplateType();
  const std::u16string name = args->GetTemplateName();
  const bool project = type == kProjectTemplateType;
  const std::vector<std::u16string> paths = FindTemplates(type, name);
  // Only a named template with exactly one match opens without the dialog. An empty name shows the
  // dialog even if a single template exists, and so does a name with no match or several; a
  // project template is always confirmed there.
  if (paths.size() == 1 && !name.empty() && !project) {
    NewTool(paths.front());
    args->SetSuccess(true);
    return;
  }
  auto* callback = ResolveRequired<INewTemplateCallback>(m_parent, IID_INewTemplateCallback);
  CTraditionalNewTemplateDialogState state(type, name, &paths, /*allowMultiSelect=*/!project);
  callback->ShowNewToolDialog(&state);
  // This reference points into the dialog state, which therefore has to live until the loop at the
  // end is done.
  const std::vector<std::u16string>& selected = state.GetSelectedTemplates();
  if (selected.empty()) return;
  // Success here means that the user chose something. The code of each open is shown by NewProject
  // or NewTool.
  args->SetSuccess(true);
  if (project) {
    // Multiple selection is switched off for projects, so the first entry is the one chosen.
    NewProject(selected.front());
    return;
  }
  for (const std::u16string& path : selected) NewTool(path);
}

// An argument that is null, of another class or without a path leads to the open dialog. If the
// path is still empty after that, the user cancelled and nothing is opened.
void CTraditionalApplicationViewModel::Open(ICommandArg* arg) {
  auto* args = dynamic_cast<COpenCommandArgs*>(arg);
  std::u16string path = args ? args->GetFilepath() : u"";
  if (path.empty()) path = AskOpenFileName();
  if (!path.empty()) OpenFile(path);
}

std::u16string CTraditionalApplicationViewModel::AskOpenFileName() {
  auto* callback = ResolveRequired<ITraditionalOpenUICallback>(m_parent, IID_ITraditionalOpenUICallback);
  CTraditionalOpenDialogState state;
  return callback->ShowOpenDialog(&state) ? state.GetFilePath() : std::u16string();
}

void CTraditionalApplicationViewModel::Save(ICommandArg* arg) {
  auto* args = dynamic_cast<CSaveCommandArgs*>(arg);
  // Without the expected argument there is nowhere to report the outcome, so nothing is saved.
  if (!args) return;
  const bool saved = m_projectServiceProxy->Save(args->GetSaveAs());
  // The file has just been written, so the caption shows it as writable. The name is read after
  // the save because saving under another name may have changed it.
  if (saved) NotifyProjectInfo(m_projectServiceProxy->GetProjectFile(), false);
  // A recovery copy holds work that is not saved: once the project's file holds all of it,
  // the copy (a recovered one this process took over, too) goes, so that a run ended by a
  // kill later offers nothing older than the file. A save that left changes (a template
  // written) keeps it.
  if (saved && !CRuntimeManager::Instance().IsDirty())
    CTraditionalRecoveryFileLocator::DeleteRecoveryFile(CTraditionalRecoveryFileLocator(this).GetRecoveryFileName());
  args->SetSaved(saved);
}

// Writes to the recovery file and not to the project's own file. The result goes to
// ReportRecoveryCopy together with m_recoveryCopyFailing, which lives in the object and so lasts
// from one auto-save to the next.
void CTraditionalApplicationViewModel::AutoSave(ICommandArg*) {
  CTraditionalRecoveryFileLocator locator(this);
  const int code = m_projectServiceProxy->SaveRecoveryFile(locator.GetRecoveryFileName());
  ReportRecoveryCopy(m_parent, code == vmcSuccess, m_recoveryCopyFailing);
}

// The recovery file is deleted only after the project has really closed. If the close does not go
// through, the project and its unsaved work are still there, and so is the copy.
void CTraditionalApplicationViewModel::CloseProject(ICommandArg* arg) {
  auto* args = dynamic_cast<CCloseProjectCommandArgs*>(arg);
  if (!args) return;
  const bool closed = m_projectServiceProxy->CloseProject();
  args->SetSucceeded(closed);
  if (closed)
    CTraditionalRecoveryFileLocator::DeleteRecoveryFile(CTraditionalRecoveryFileLocator(this).GetRecoveryFileName());
}

void CTraditionalApplicationViewModel::NotifyProjectInfo(const std::u16string& path, bool readOnly) {
  // Returning before the callback is resolved leaves the present caption alone when a project has
  // no file yet.
  if (path.empty()) return;
  auto* callback = ResolveRequired<INotifyProjectInfoChangedCallback>(m_parent, IID_INotifyProjectInfoChangedCallback);
  // Only the name without its folder is passed, so C:\Work\Plan.lvp appears as Plan.lvp. The text
  // belongs to a temporary string that ends with this call, so the receiver has to copy it to keep
  // it.
  callback->NotifyProjectInfoChanged(groundwork::ExtractFileName(path).c_str(),
                                     readOnly ? EReadOnlyState::kReadOnly : EReadOnlyState::kWritable);
}

}  // namespace presenters
