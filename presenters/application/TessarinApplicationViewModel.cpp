/*
 * Builds the server edition's objects in the constructor, in dependency order, and afterwards
 * answers for them through Resolve. The project commands come first because the recent files and
 * the getting-started pane are given the open command's pointer, and the settings come before
 * whatever reads the dashboard address. Workflows receive a copy of the current record from
 * CopyOfCurrent and hand a new one back through SetProjectInfo. That method filters out null and
 * unchanged records, and SetCurrentProjectInfo then swaps the local copies and informs the main
 * window. Raw pointers among the members are borrowed, so the destructor takes some objects down
 * in a fixed order.
 */
#include "presenters/application/TessarinApplicationViewModel.h"

#include "dashlink/Proxies.h"
#include "groundwork/ProcessChecker.h"
#include "groundwork/ResourceUtil.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/PhaseCoachViewModel.h"
#include "presenters/application/ProjectManagerViewModel.h"
#include "presenters/application/ProjectRuntimeManager.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/commands/HelpCommands.h"
#include "presenters/commands/ToolCommands.h"
#include "presenters/dialogs/AboutDialogViewModel.h"
#include "presenters/dialogs/ApplicationDialogFactory.h"
#include "presenters/tools/GettingStartedTaskPaneViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"
#include "presenters/workflows/Action.h"
#include "presenters/workflows/CorruptFileHandler.h"
#include "presenters/workflows/IdentityProvider.h"
#include "presenters/workflows/LocalFileLocator.h"
#include "presenters/workflows/ProjectInfo.h"
#include "presenters/workflows/TessarinProjectServiceProxy.h"
#include "presenters/workflows/ViewModelCodes.h"
#include "servicehub/IProjectService.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

namespace presenters {
namespace {

using Self = CTessarinApplicationViewModel;

// Commands made here have no condition delegate, unlike the save-as-template command below. The
// delegate keeps the raw `self`, so a command must not be executed once the view model is gone.
std::unique_ptr<ICommand> Relay(Self* self, void (Self::*execute)(ICommandArg*)) {
  return std::make_unique<CRelayCommand>(new CDelegate2<Self, void, ICommandArg*>(self, execute));
}

// Every package this process writes carries it: the mark of a server edition's file.
constexpr char kServerPackageFileVersion[] = "{18729777-9BA9-407f-BB97-556C8A7BC22D}";
// With five entries listed, adding a sixth project drops the oldest.
constexpr unsigned int kRecentFilesLimit = 5;
constexpr char16_t kUserKey[] = u"\\User";
constexpr char16_t kUserNameItem[] = u"Name";

}  // namespace

CTessarinApplicationViewModel::CTessarinApplicationViewModel(int userRole, IDependencyResolver* resolver,
                                                             IIdentityProvider* identity)
    : m_resolver(resolver), m_identity(identity) {
  // A missing project service ends construction here, before a command or view model exists.
  ResolveRequired<IProjectService>(m_resolver, servicehub::kProjectServiceGuid, "IProjectService")
      ->SetPackageFileVersion(kServerPackageFileVersion);
  CreateCommands();
  // What is built below receives this object as its resolver, not the creator's, so its lookups
  // pass through Resolve and reach both the creator's objects and those held here.
  auto* self = static_cast<IDependencyResolver*>(this);
  m_phaseCoach = std::make_unique<CTessarinPhaseCoachViewModel>(this);
  m_toolViewModelFactory =
      std::make_unique<CTessarinToolViewModelFactory>(self, static_cast<IApplicationViewModel*>(this));
  // Takes the phase coach as a bare pointer, so the coach has to exist already and has to outlive
  // the project manager.
  m_projectManagerViewModel =
      std::make_unique<CProjectManagerViewModel>(m_toolViewModelFactory.get(), this, m_phaseCoach.get());
  m_productName = CProductNameProvider(skuTessarin).GetProductName();
  m_systemInfoCallback = std::make_unique<CDisplaySystemInfoCallback>();
  if (m_resolver) CreateResolvedObjects(userRole, identity);
  // GetProjectInfo returns null until this line, so an object made above must not rely on the
  // current record while it is being constructed.
  m_current = CTessarinProjectInfoFactory(self).CreateEmptyProjectInfo();
  m_startMode = smNormal;
}

// Signs out first, while the rest of the view model is still intact. The resets then replace the
// order in which the language would destroy the members.
CTessarinApplicationViewModel::~CTessarinApplicationViewModel() {
  if (m_identity) m_identity->SignOut();
  // This pointer belongs to the base class, whose members are destroyed after those of this class.
  // Without the reset the project manager would outlive m_phaseCoach and be left with a dangling
  // pointer to it.
  m_projectManagerViewModel.reset();  // holds the phase coach
  m_phaseCoach.reset();
  m_systemInfoCallback.reset();
  m_current.reset();
}

// Has to run before CreateResolvedObjects, which passes m_openCommand.get() on. Made later, the
// recent files and the getting-started pane would be given null.
void CTessarinApplicationViewModel::CreateCommands() {
  m_newTemplateCommand =
      std::make_unique<CTessarinNewTemplateCommand>(new CDelegate2<Self, void, ICommandArg*>(this, &Self::OnNew));
  m_saveCommand = Relay(this, &Self::OnSave);
  m_openCommand = Relay(this, &Self::OnOpen);
  m_autoSaveCommand = Relay(this, &Self::OnAutoSave);
  m_startupCommand = Relay(this, &Self::OnStartup);
  m_closeProjectCommand = Relay(this, &Self::OnCloseProject);
}

// The order matters: the settings store serves the recent files' serializer and the default user
// name, and m_settings is dereferenced for the getting-started pane and used again by
// CreateHelpCommands.
void CTessarinApplicationViewModel::CreateResolvedObjects(int userRole, IIdentityProvider* identity) {
  m_settingsStore = ResolveRequired<IRegistryService>(m_resolver, servicehub::kRegistryServiceGuid, "IRegistryService");
  ResolveOrCreateCollaborators();
  // Assigned before the tool template command is made, since that command receives the value in
  // its constructor. CanSaveProjectAsTemplate reads the member at every query instead.
  m_userRole = userRole;
  m_saveProjectAsTemplateCommand =
      std::make_unique<CRelayCommand>(new CDelegate2<Self, void, ICommandArg*>(this, &Self::OnSaveProjectAsTemplate),
                                      new CDelegate2<Self, bool, ICommandArg*>(this, &Self::CanSaveProjectAsTemplate));
  m_saveToolAsTemplateCommand = std::make_unique<CTessarinSaveToolAsTemplateCommand>(m_userRole);
  // The list takes ownership of the serializer allocated here, while the open command and the
  // callback stay borrowed.
  auto recentFiles = std::make_unique<CTessarinRecentFilesViewModel>(
      kRecentFilesLimit, m_openCommand.get(), new CTessarinRecentFilesSerializer(m_settingsStore),
      ResolveRequired<IRecentFilesUICallback>(m_resolver, IID_IRecentFilesUICallback));
  // Taken before the move, which leaves the local pointer null. The base's pointer owns the list;
  // this one gives Resolve the IUpdateRecentFiles side that the base's type does not show.
  m_recentFiles = recentFiles.get();
  m_recentFilesViewModel = std::move(recentFiles);
  FillDefaultUserName(identity);
  m_settings = ResolveRequired<ITessarinApplicationSettings>(m_resolver, IID_ITessarinApplicationSettings);
  m_gettingStartedViewModel = std::make_unique<CTessarinGettingStartedTaskPaneViewModel>(
      m_recentFiles, m_resolver, m_openCommand.get(), m_settings->GetDashboardUrl());
  CreateHelpCommands();
}

// Where the creator supplies a collaborator, the matching m_own pointer stays empty and the plain
// pointer is borrowed; otherwise both refer to the new object. The rest of the class uses the
// plain pointers and need not know which case applies. The settings are looked up as optional
// here, so the default corrupt-file handler can be given null.
void CTessarinApplicationViewModel::ResolveOrCreateCollaborators() {
  m_proxyFactory = ResolveOrMake<IProxyFactory, CProxyFactory>(m_resolver, IID_IProxyFactory, m_ownProxyFactory);
  m_batchFactory =
      ResolveOrMake<IActionBatchFactory, CActionBatchFactory>(m_resolver, IID_IActionBatchFactory, m_ownBatchFactory);
  m_processChecker =
      ResolveOrMake<IProcessChecker, groundwork::CProcessChecker>(m_resolver, IID_IProcessChecker, m_ownProcessChecker);
  // The default handler takes the download folder from the edition settings.
  m_corruptFiles = ResolveOrMake<ICorruptFileHandler, CCorruptFileHandler>(
      m_resolver, IID_ICorruptFileHandler, m_ownCorruptFiles,
      ResolveOptional<ITessarinApplicationSettings>(m_resolver, IID_ITessarinApplicationSettings));
  m_runtime = ResolveOrMake<IProjectRuntimeManager, CProjectRuntimeManager>(m_resolver, IID_IProjectRuntimeManager,
                                                                            m_ownRuntime);
}

// Writes only when the stored name is empty and an identity was given, so a name already stored
// survives later sign-ins, even by a different user.
void CTessarinApplicationViewModel::FillDefaultUserName(IIdentityProvider* identity) {
  const std::u16string name = m_settingsStore->GetString(kUserKey, kUserNameItem, u"");
  if (!name.empty() || !identity) return;
  m_settingsStore->SetString(kUserKey, kUserNameItem, identity->GetUsername());
}

// The four callbacks may be null and are passed on as they are. Call this after m_settings is set,
// because the dashboard command keeps that pointer.
void CTessarinApplicationViewModel::CreateHelpCommands() {
  auto* home = ResolveOptional<ITessarinShowHomeCallback>(m_resolver, IID_ITessarinShowHomeCallback);
  auto* webpage = ResolveOptional<IShowWebpageCallback>(m_resolver, IID_IShowWebpageCallback);
  auto* feedback = ResolveOptional<IShowFeedbackCallback>(m_resolver, IID_IShowFeedbackCallback);
  auto* about = ResolveOptional<IShowAboutDialogCallback>(m_resolver, IID_IShowAboutDialogCallback);
  m_helpCommand = std::make_unique<CTessarinHelpCommand>(home);
  m_contentsCommand = std::make_unique<CTessarinContentsCommand>();
  m_webcastsCommand = std::make_unique<CTessarinWebcastsCommand>();
  m_knowledgebaseCommand = std::make_unique<CTessarinKnowledgebaseCommand>(webpage);
  m_technicalSupportCommand = std::make_unique<CTessarinTechnicalSupportCommand>(webpage);
  m_onTheWebCommand = std::make_unique<CTessarinLumivaneOnTheWebCommand>();
  m_contactUsCommand = std::make_unique<CTessarinContactUsCommand>(webpage);
  m_getStartedCommand = std::make_unique<CTessarinGetStartedCommand>();
  m_checkForUpdatesCommand = std::make_unique<CTessarinCheckForUpdatesCommand>();
  m_feedbackCommand = std::make_unique<CTessarinFeedbackCommand>(feedback);
  m_aboutCommand = std::make_unique<CTessarinAboutCommand>(about);
  m_launchDashboardCommand =
      std::make_unique<CTessarinLaunchDashboardCommand>(webpage, static_cast<IDashboardUrlProvider*>(m_settings));
  m_dialogFactory = std::make_unique<CTessarinApplicationDialogFactory>(static_cast<IDependencyResolver*>(this));
  m_installTemplatesCommand = std::make_unique<CTessarinInstallTemplatesCommand>();
}

// The caller borrows the pointer. It stays valid for the view model's life, but its contents
// change whenever another record is copied in.
IProjectInfo* CTessarinApplicationViewModel::GetProjectInfo() { return m_current.get(); }

// The pointer handed out is borrowed. Each branch must store exactly the interface that was asked
// for: this class has several bases at different addresses, and a void pointer loses the type
// needed to adjust between them.
bool CTessarinApplicationViewModel::Resolve(const GUID& iid, void** out) {
  *out = nullptr;
  // A creator that reports success but leaves null counts as having no answer, and the search goes
  // on with this object's own interfaces.
  if (m_resolver && m_resolver->Resolve(iid, out) && *out) return true;
  *out = nullptr;
  if (iid == IID_IDashboardUrlProvider)
    *out = static_cast<IDashboardUrlProvider*>(m_settings);
  else if (iid == IID_IProxyFactory)
    *out = m_proxyFactory;
  else if (iid == IID_IDisplaySystemInfoCallback)
    *out = static_cast<IDisplaySystemInfoCallback*>(m_systemInfoCallback.get());
  else if (iid == IID_IApplicationSettings)
    *out = dynamic_cast<IApplicationSettings*>(m_settings);
  else if (iid == IID_IProductNameProvider)
    *out = static_cast<IProductNameProvider*>(this);
  else if (iid == IID_IWindowsRegistryProxy)
    *out = static_cast<groundwork::IWindowsRegistryProxy*>(GetRegistryProxy());
  else if (iid == IID_IProcessChecker)
    *out = m_processChecker;
  else if (iid == IID_ISaveAsTemplateCallback)
    *out = static_cast<ISaveAsTemplateCallback*>(this);
  else if (iid == IID_IActionBatchFactory)
    *out = m_batchFactory;
  else if (iid == IID_ICorruptFileHandler)
    *out = m_corruptFiles;
  else if (iid == IID_IProjectStateHolder)
    *out = static_cast<IProjectStateHolder*>(this);
  else if (iid == IID_IUpdateRecentFiles)
    *out = static_cast<IUpdateRecentFiles*>(m_recentFiles);
  else if (iid == IID_IProjectRuntimeManager)
    *out = m_runtime;
  // A recognised interface can still be null, for instance IUpdateRecentFiles before the recent
  // files are made. The caller is then told it was not found.
  return *out != nullptr;
}

void CTessarinApplicationViewModel::SetCurrentProjectInfo(const CTessarinProjectInfo* record) {
  CLocalFileLocator locator(this);
  // The same record with new values (a failed open of another item hands the open project's
  // record back) keeps its folder: that folder holds the project still open, with its changes.
  const bool sameRecord =
      record && m_current && !m_current->GetRecordId().empty() && record->GetRecordId() == m_current->GetRecordId();
  // Must precede CopyFrom, as m_current is the one place here that still names the old folder.
  // Going from record A to B removes A's copy; going from A to A with new values, or between
  // states of one record, removes nothing. A record without an id never counts as the same.
  if (m_current && !sameRecord) locator.RemoveProjectInfo(*m_current);
  // Null ends here, after the removal: nothing is copied, announced or registered.
  if (!record) return;
  m_current->CopyFrom(*record);
  auto* caption = ResolveRequired<INotifyProjectInfoChangedCallback>(m_resolver, IID_INotifyProjectInfoChangedCallback);
  caption->NotifyProjectInfoChanged(record->GetFileName().c_str(),
                                    record->GetReadOnly() ? EReadOnlyState::kReadOnly : EReadOnlyState::kWritable);
  locator.SaveProjectInfo(*record);
}

void CTessarinApplicationViewModel::SetProjectInfo(CTessarinProjectInfo* record) {
  if (!record) {
    if (m_current) SetCurrentProjectInfo(nullptr);
    return;
  }
  // Equality is tested before the call because an equal record with an empty id would not pass for
  // the same record there, and the open project's local copy would be removed.
  if (!m_current->IsEqual(*record)) SetCurrentProjectInfo(record);
}

// Reduces the service's code to yes or no; a caller of this method cannot tell one failure from
// another.
bool CTessarinApplicationViewModel::SaveAsTemplate(const char16_t* path) {
  return CTessarinProjectServiceProxy(this).SaveAsTemplate(path) == vmcSuccess;
}

int CTessarinApplicationViewModel::UploadTemplate() { return CTemplateUploader(this).Upload(); }

// Shows whatever code the uploader returns, including the 0 of a cancelled upload.
void CTessarinApplicationViewModel::OnSaveProjectAsTemplate(ICommandArg*) {
  ShowResourceMessage(m_resolver, UploadTemplate());
}

bool CTessarinApplicationViewModel::CanSaveProjectAsTemplate(ICommandArg*) { return m_userRole == kTemplateAuthorRole; }

// A run that fails halfway has altered its own copy, not m_current. The caller owns the result.
std::unique_ptr<CTessarinProjectInfo> CTessarinApplicationViewModel::CopyOfCurrent() const {
  auto copy = std::make_unique<CTessarinProjectInfo>();
  copy->CopyFrom(*m_current);
  return copy;
}

}  // namespace presenters
