#include "lv/mainwindow/MainFrm.h"

#include <memory>

#include "core/model/RuntimeManager.h"
#include "lv/LvStrings.h"
#include "lv/diagram/VersionData.h"
#include "lv/dialogs/OptionsDialog.h"
#include "lv/mainwindow/HelpRequests.h"
#include "lv/mainwindow/HomePane.h"
#include "lv/mainwindow/PaneMgr.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "lv/mainwindow/Splash.h"
#include "lv/mainwindow/Toolbars.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/services/ServiceRegistration.h"
#include "lv/startpage/TaskPropertyEditor.h"
#include "lv/taskview/TaskPropertyDialog.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/EventSinks.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/FullScreenView.h"
#include "lv/viewbase/ServiceInterfaces.h"
#include "lv/viewbase/TaskPane.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/Timers.h"
#include "platform/vcl/ToolWin.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/ApplicationViewModel.h"
#include "presenters/application/ConfigurationService.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/TemplateService.h"

using namespace vcl;

TMainForm* MainForm = nullptr;

// Forwards the project service's events to the window while it is bound.
class TMainForm::CProjectEvents : public IProjectEvents {
 public:
  explicit CProjectEvents(TMainForm* window) : m_window(window) {}
  bool SupportsService(const GUID&, int) override { return false; }
  void OnProjectOpened(CProjectDocument* project, const char16_t* path) override {
    if (m_window) m_window->OnProjectOpened(project, path);
  }
  void OnProjectEvent(CProjectDocument*) override {}
  void OnProjectClosed(CProjectDocument* project) override {
    if (m_window) m_window->OnProjectClosed(project);
  }

 private:
  TMainForm* m_window;
};

namespace {

int g_busyCount = 0;

struct ToolbarRow {
  EViewToolbarType kind;
  const char16_t* name;
  const char16_t* caption;
  TTBXToolbar* TMainForm::*field;
};

// clang-format off
constexpr ToolbarRow kToolbars[] = {
    {EViewToolbarType::vtBrainstorm,     u"tlbBrainstorm", u"Brainstorm",       &TMainForm::tlbBrainstorm},
    {EViewToolbarType::vtProcessMap,     u"tlbFlowchart",  u"Process Map",      &TMainForm::tlbFlowchart},
    {EViewToolbarType::vtForm,           u"tlbForm",       u"Form",             &TMainForm::tlbForm},
    {EViewToolbarType::vtYMetrics,       u"tlbMetrics",    u"Y Metrics",        &TMainForm::tlbMetrics},
    {EViewToolbarType::vtPresentation,   u"tlbSlides",     u"Presentation",     &TMainForm::tlbSlides},
    {EViewToolbarType::vtValueStreamMap, u"tlbVsm",        u"Value Stream Map", &TMainForm::tlbVsm},
    {EViewToolbarType::vtExport,         u"tlbExport",     u"Export",           &TMainForm::tlbExport},
    {EViewToolbarType::vtFormatting,     u"tlbFormatting", u"Formatting",       &TMainForm::tlbFormatting},
};
// clang-format on

constexpr unsigned kInitAppDelay = 300;  // ms
constexpr int kClientWidth = 933;
constexpr int kClientHeight = 669;
constexpr int kTaskPaneWidth = 200;
constexpr int kTaskPaneDockedWidth = 196;
constexpr int kProjectPanelWidth = 220;

// The splash window's view model lives as long as the process may show one.
std::unique_ptr<presenters::ISplashScreenViewModel> g_splashViewModel;

// The start-up delay counts from the program's start, so that the time the libraries took
// to load and the window to be made and shown is not waited for again; 1 ms once it has
// passed (an interval of 0 would stop the timer). A window that a test made itself waits the
// whole delay from its show.
unsigned InitAppDelayLeft() {
  const std::optional<std::uint64_t> start = ProgramStartTime();
  if (!start) return kInitAppDelay;
  const std::uint64_t now = vcl::TimerClock().Now();
  const std::uint64_t passed = now > *start ? now - *start : 0;
  return passed >= kInitAppDelay ? 1 : unsigned(kInitAppDelay - passed);
}

bool IsToolKind(EViewToolbarType kind) {
  return kind >= EViewToolbarType::vtBrainstorm && kind <= EViewToolbarType::vtFormatting;
}

TTBXDock* MakeDock(TMainForm* form, const char16_t* name, TTBDockPosition position) {
  auto* dock = new TTBXDock(form);
  dock->SetName(name);
  dock->SetPosition(position);
  dock->SetParent(form);
  return dock;
}

TTBXDockablePanel* MakePanel(TMainForm* form, const char16_t* name, const char16_t* caption, TTBXDock* dock,
                             int width) {
  auto* panel = new TTBXDockablePanel(form);
  panel->SetName(name);
  panel->SetCaption(caption);
  panel->SetDockedWidth(width);
  panel->SetCurrentDock(dock);
  return panel;
}

}  // namespace

TMainForm::TMainForm(TComponent* owner, EMainWindowSetup setup) : TTntForm(owner), m_setup(setup) {
  SetName(u"MainForm");
  SetFormStyle(fsMDIForm);
  SetCaption(u"Lumivane");
  SetBounds(0, 0, kMainWindowWidth96, kMainWindowHeight96);
  MainForm = this;
  RegisterMainWindowHost(this);
  m_pDataObserver = std::make_unique<CObserverHelper<CDataDocument, TMainForm>>();
  m_pDataObserver->SetOwner(this);
  if (IsProgram()) RegisterServices();
  if (IsProgram()) SetTaskPropertyEditor(&TaskPropertyDialogEditor());
  m_edition = ReadProgramEdition();
  tbxDockMain = MakeDock(this, u"tbxDockMain", dpTop);
  if (IsProgram()) CreateProgramParts();
  CreateToolbars();
  m_pToolbars = std::make_unique<CMainToolbars>(*this);
  DescribeCommands();
  tmrInitApp = new TTimer(this);
  tmrInitApp->SetName(u"tmrInitApp");
  tmrInitApp->SetEnabled(false);
  tmrInitApp->SetInterval(kInitAppDelay);
  tmrInitApp->OnTimer = [this](TObject* s) { OnInitApp(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  ShowSplash();
  if (!IsProgram()) return;
  ConnectServices();
  m_pProjectManager = new TProjectManager(this);
  m_pProjectManager->miNewUserDefinedTool->SetAction(CommandAction(u"actToolkitUserDefinedTool"));
  m_pProjectManager->SetParent(pnlDockLeft);
  m_pProjectManager->SetAlign(TAlign::alClient);
  m_pPaneManager = new TPaneManager(this);
  m_pPaneManager->SetParent(pnlDockRight);
  m_pPaneManager->SetAlign(TAlign::alClient);
  CreateHomePane();
  m_pRecentFilesHost = std::make_unique<presenters::CRecentFilesUIHost>();
  m_pRecentFilesHost->AddCallback(this);
}

// The caption of the edition, the menu bar, the side and bottom docks with their panels, the
// status bar, the file dialogs, the application events and the close handlers.
void TMainForm::CreateProgramParts() {
  // The program's version record, which the feedback dialog and the module list read.
  RegisterProgramVersionRecord();
  SetPosition(TPosition::poDefault);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  auto* configuration =
      servicehub::FindService<presenters::IConfigurationService>(servicehub::kConfigurationServiceGuid);
  if (configuration) {
    configuration->Initialize(m_edition, this);
    SetCaption(configuration->GetInitialMainWindowCaption(m_edition));
    Application->SetTitle(Caption());
  }
  CreateMainMenu();
  CreateDocks();
  CreateStatusBar();
  dlgOpen = new TOpenDialog(this);
  dlgOpen->SetName(u"dlgOpen");
  dlgOpen->Options = ofHideReadOnly | ofPathMustExist | ofFileMustExist | ofEnableSizing;
  dlgSaveAs = new TSaveDialog(this);
  dlgSaveAs->SetName(u"dlgSaveAs");
  dlgSaveAs->Options = ofOverwritePrompt | ofHideReadOnly | ofPathMustExist | ofEnableSizing;
  aeMain = new TApplicationEvents(this);
  aeMain->SetName(u"aeMain");
  aeMain->OnIdle = [this](TObject* s, bool& done) { OnAppIdle(s, done); };
  aeMain->OnMessage = [this](TMsg& message, bool& handled) { OnAppMessage(message, handled); };
  aeMain->OnHint = [this](TObject* s) { OnAppHint(s); };
  // The toolbars, the tree and the panes show their hints as tooltips.
  SetShowHint(true);
  OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
  OnClose = [this](TObject* s, TCloseAction& action) { FormClose(s, action); };
}

void TMainForm::CreateDocks() {
  tbxDockLeft = MakeDock(this, u"tbxDockLeft", dpLeft);
  tbxDockRight = MakeDock(this, u"tbxDockRight", dpRight);
  tbxDockRight->SetWidth(kTaskPaneWidth);
  tbxDockBottom = MakeDock(this, u"tbxDockBottom", dpBottom);
  pnlDockLeft = MakePanel(this, u"pnlDockLeft", u"Project Manager", tbxDockLeft, kProjectPanelWidth);
  pnlDockRight = MakePanel(this, u"pnlDockRight", u"Task Pane", tbxDockRight, kTaskPaneDockedWidth);
  pnlDockRight->SetDockableTo(dkLeft | dkRight);
  pnlDockRight->SetCanFloat(false);
}

void TMainForm::CreateStatusBar() {
  sbMain = new TSpTBXStatusBar(this);
  sbMain->SetName(u"sbMain");
  sbMain->SetAlign(TAlign::alBottom);
  sbMain->SetParent(this);
  sbiMain = new TSpTBXLabelItem(this);
  sbiMain->SetName(u"sbiMain");
  sbMain->Items()->Add(sbiMain);
  sbMain->Items()->Add(new TSpTBXRightAlignSpacerItem(this));
  const char16_t* names[] = {u"tbiStatusPanel1", u"tbiStatusPanel2", u"tbiStatusPanel3", u"tbiStatusPanel4"};
  for (int i = 0; i < 4; ++i) {
    if (i > 0) sbMain->Items()->Add(new TSpTBXSeparatorItem(this));
    auto* item = new TSpTBXLabelItem(this);
    item->SetName(names[i]);
    item->SetMinWidth(30);
    item->SetAlignment(TAlignment::taCenter);
    sbMain->Items()->Add(item);
    tbiStatusPanels[i] = item;
  }
}

// The project, spell-check, view and print services take the window as their handler.
void TMainForm::ConnectServices() {
  m_pProjectEvents = std::make_unique<CProjectEvents>(this);
  m_pProjectService = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  if (m_pProjectService) {
    m_pProjectService->SetUIHandler(this);
    m_pProjectService->Advise(m_pProjectEvents.get());
  }
  if (auto* spelling = servicehub::FindService<ISpellCheckService>(servicehub::kSpellCheckServiceGuid))
    spelling->SetUIHandler(this);
  m_pViewService = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  if (m_pViewService) m_pViewService->SetUIHandler(this);
  if (auto* printing = servicehub::FindService<IPrintService>(servicehub::kPrintServiceGuid))
    printing->SetUIHandler(this);
  auto* configuration =
      servicehub::FindService<presenters::IConfigurationService>(servicehub::kConfigurationServiceGuid);
  if (auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid)) {
    settings->OpenSettings(configuration ? configuration->GetSharedSettingsLocation(m_edition).c_str() : u"");
    WriteSettingsDefaults(*settings);
  }
  auto* local = servicehub::FindService<IRegistryService>(servicehub::kLocalRegistryServiceGuid);
  if (local && configuration) local->OpenSettings(configuration->GetLocalSettingsLocation(m_edition).c_str());
}

// Shown unless the command line says "nosplash" or the edition is unknown; it needs the
// configuration service for its view model.
void TMainForm::ShowSplash() {
  if (HasCommandLineSwitch(ProgramCommandLine(), u"nosplash")) return;
  auto* configuration =
      servicehub::FindService<presenters::IConfigurationService>(servicehub::kConfigurationServiceGuid);
  if (!configuration || m_edition == presenters::skuUnknown) return;
  g_splashViewModel.reset(configuration->CreateSplashScreenViewModel(m_edition));
  m_pSplash = new TSplash(Application, g_splashViewModel.get());
  m_pSplash->Show();
  Application->ProcessMessages();
}

void TMainForm::FormShow(TObject*) {
  if (m_pSplash) {
    TSplash* splash = m_pSplash;
    m_pSplash = nullptr;
    splash->Close();
    delete splash;
  }
  if (IsProgram()) {
    RestorePlacement();
    m_pToolbars->LoadToolbarPositions();
  }
  // A show once started waits the whole delay, as every show did.
  tmrInitApp->SetInterval(m_bStarted ? kInitAppDelay : InitAppDelayLeft());
  tmrInitApp->SetEnabled(true);
}

void TMainForm::OnInitApp(TObject*) {
  tmrInitApp->SetEnabled(false);
  if (m_bBusy) return;
  CBusyHelper busy;
  if (IsProgram()) {
    AddHomePane();
    SetAsideOldProjectTemplate();
    HideInactiveToolbars();
    m_pToolbars->FillFontLists(EFontSizes::kShort);
  }
  ReleaseStartupMutex();
  m_bStarted = true;
  if (!IsProgram()) return;
  CreateHelpProvider();
  BindApplicationViewModel();
  // Without a view model (the sign-in was left) the program ends.
  if (!m_pAppViewModel) {
    Application->Terminate();
    return;
  }
  RunStartupCommands();
}

// Exit, the window's close and a quit request: the views are asked before the window's own
// question, and a value a field refuses holds none of them up.
bool TMainForm::CloseQuery() {
  if (!m_bBusy) GiveUpRefusedEdits();
  return TTntForm::CloseQuery();
}

void TMainForm::FormCloseQuery(TObject*, bool& canClose) {
  canClose = false;
  if (m_bBusy) return;
  auto* printing = servicehub::FindService<IPrintService>(servicehub::kPrintServiceGuid);
  if (printing && printing->IsPrinting()) return;
  // A close request during a slide show only ends the show (the show's own full-screen
  // command, as F5 runs it); the next one closes.
  if (m_pToolbars->ScreenMode() != EScreenMode::kNormal) {
    if (auto* show = dynamic_cast<IFullScreenView*>(ActiveMDIChild()))
      show->OnFullScreenClick(this);
    else
      CEventHandler::Instance().Execute(cmd::kFullScreen, this);
    // Without a show to end, the window's own layout comes back.
    m_pToolbars->SetFullScreenMode(EScreenMode::kNormal);
    return;
  }
  if (!m_pAppViewModel || !m_pAppViewModel->GetCloseProjectCommand()) return;
  presenters::CCloseProjectCommandArgs args;
  m_pAppViewModel->GetCloseProjectCommand()->Execute(&args);
  canClose = args.GetSucceeded();
}

void TMainForm::FormClose(TObject*, TCloseAction&) {
  m_pToolbars->SetFullScreenMode(EScreenMode::kNormal);
  CloseAllChildren();
  SavePlacement();
  m_pToolbars->SaveToolbarPositions();
  RemoveHomePane();
  auto* templates = servicehub::FindService<ITemplateService>(servicehub::kTemplateServiceGuid);
  if (templates && templates->IsAvailable()) templates->SaveCachedTemplateMetadata();
}

// One idle pass: the active view (and the typing not yet stored in it, which marks the
// project changed), the clipboard commands while the project tree has the focus, the
// auto-save that was asked for, the pending view updates (once asked for, every
// pass runs them; none when nothing is queued) and the workgroup templates after the
// options changed their folder. While a modal box owns the input, the window behind it
// runs no command update: its commands wait as they were until the box has gone (brought
// up to date by each pass they would flip between what the view offers and what the box's
// focused field allows, and repaint the toolbars at every pass).
void TMainForm::OnAppIdle(TObject*, bool&) {
  const bool modal = IsModalFormOpen();
  if (!modal) {
    FollowActiveView();
    if (m_pActiveView) m_pActiveView->NoteTypedEdit();
    UpdateViewCommands();
    UpdateServiceCommands();
    m_pToolbars->UpdateBoxes();
  }
  if (m_bAutoSaveRequested && !modal) ServeAutoSave();
  if (m_bIdleUpdateRequested && m_pViewService) m_pViewService->RunPendingUpdates();
  if (m_bWorkgroupSyncRequested) SyncWorkgroupTemplates();
}

// Without the template service the request waits for the next pass.
void TMainForm::SyncWorkgroupTemplates() {
  auto* templates = servicehub::FindService<ITemplateService>(servicehub::kTemplateServiceGuid);
  if (!templates) return;
  m_bWorkgroupSyncRequested = false;
  templates->SynchWorkgroupFolders();
  UpdateUserDefinedToolAction();
}

void TMainForm::FollowActiveView() {
  auto* view = dynamic_cast<TBaseView*>(ActiveMDIChild());
  if (view == m_pActiveView) return;
  // The view activated last may have closed since.
  bool open = false;
  for (int i = 0; i < MDIChildCount() && !open; ++i) open = MDIChildren(i) == m_pActiveView;
  if (open) {
    // A pane that refuses to be left (a value it cannot take) keeps its view in front.
    ITaskPaneService* panes = TaskPanes();
    ITaskPane* pane = panes ? panes->GetActivePane() : nullptr;
    if (pane && !pane->CanLeave()) {
      static_cast<TCustomForm*>(m_pActiveView)->Activate();
      return;
    }
    m_pActiveView->Deactivate();
  }
  m_pActiveView = view;
  if (view) view->Activate();
  if (m_pHelp) m_pHelp->ViewChanged(view ? view->HelpContext() : 0);
  // The tree follows a newly active view once, so that a click back into it stays.
  if (m_pProjectManager) m_pProjectManager->SelectViewNode(view);
  MergeViewMenus();
}

void TMainForm::UpdateViewCommands() {
  auto* view = dynamic_cast<TBaseView*>(ActiveMDIChild());
  CEventHandler& router = CEventHandler::Instance();
  if (IsFocusInProjectTree()) {
    if (view) view->LoseFocus();
    UpdateTreeClipboardCommands();
    // The tree undoes nothing.
    DisableUndoCommands();
    return;
  }
  if (!view) {
    if (EditTarget() == EEditTarget::kControl) FollowFocusedControl();
    return;
  }
  view->GainFocus();
  if (Application->Active()) view->UpdateCommandState();
  for (int id : {cmd::kCut, cmd::kCopy, cmd::kPaste, cmd::kDelete, cmd::kProperties})
    if (!router.IsHandledByActiveView(id)) router.EnableCommand(id, false);
  // A field, a pane page or a rename box takes the edit commands while it has the focus.
  if (EditTarget() == EEditTarget::kControl) FollowFocusedControl();
}

bool TMainForm::IsModalFormOpen() const {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i)->IsModal()) return true;
  return false;
}

// The recovery file is written with the views' edits committed. An edit in progress goes
// on: the auto-save comes at an idle moment, which may fall between two keys the user types,
// so the open edit's text is copied and its control keeps the keyboard focus, the caret and
// the selection. The window stays enabled meanwhile: disabling it would take the focus from
// the control being typed in, which ends its edit (a page's field loses its caret, a shape's
// editor its keys), and nothing the commit and the write run delivers input, so no key can
// come in between.
void TMainForm::ServeAutoSave() {
  m_bAutoSaveRequested = false;
  WriteRecoveryCopy();
}

void TMainForm::WriteRecoveryCopy() {
  {
    if (m_pViewService) m_pViewService->SetStatusText(LoadStringResource(IDS_SAVING_RECOVERY_FILE), 0);
    const TCursorGuard hourglass;
    CommitAllViews(ECommitEdits::kKeepEditing);
    if (m_pAppViewModel && m_pAppViewModel->GetAutoSaveCommand())
      m_pAppViewModel->GetAutoSaveCommand()->Execute(nullptr);
  }
  if (m_pViewService) m_pViewService->SetStatusText(u"", 0);
}

void TMainForm::WriteRecoveryCopyOfChanges() {
  if (!m_pProjectService || !m_pProjectService->GetProjectDoc()) return;
  // The typing not yet noted by an idle pass counts: the request may come between two keys.
  if (m_pActiveView) m_pActiveView->NoteTypedEdit();
  const CRuntimeManager* runtime = CRuntimeManager::Existing();
  if (runtime && runtime->IsDirty()) WriteRecoveryCopy();
}

// The view model goes before the services it uses, and the configuration service goes
// last of all (UnregisterServices keeps that order).
TMainForm::~TMainForm() {
  if (MainForm == this) MainForm = nullptr;
  UnregisterMainWindowHost(this);
  m_pDataObserver.reset();
  if (!IsProgram()) return;
  SetTaskPropertyEditor(nullptr);
  // The views go first, while the documents and services they use are still there.
  FreeAllViews();
  RemoveCommandTable();
  RemoveHomePane();
  OnCloseQuery = nullptr;
  OnClose = nullptr;
  m_pRecentFilesHost.reset();
  // The services are asked for again: whoever registered them may have taken them back.
  auto* projects = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  if (projects == m_pProjectService && projects) {
    projects->Unadvise(m_pProjectEvents.get());
    projects->SetUIHandler(nullptr);
  }
  m_pProjectEvents.reset();
  SetOptionsDialogFactory(nullptr);  // the factory goes with the view model
  TakeBackFindReplaceViewModel();
  m_pAppViewModel.reset();
  m_pServerSettings.reset();
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  if (views == m_pViewService && views) views->SetUIHandler(nullptr);
  UnregisterServices();
}

void TMainForm::FreeAllViews() {
  auto* active = dynamic_cast<TBaseView*>(ActiveMDIChild());
  // A closed view no longer answers as the active child, and may still be the one active.
  for (int i = 0; i < MDIChildCount() && !active; ++i)
    if (MDIChildren(i) == m_pActiveView) active = m_pActiveView;
  if (active) active->Deactivate();
  while (MDIChildCount() > 0) {
    TCustomForm* child = MDIChildren(MDIChildCount() - 1);
    // A view freed without its close tells nobody: the tree lets go of it first, and the
    // window forgets it as a closed view's message would have it (the pointer is only
    // compared there).
    auto* view = dynamic_cast<TBaseView*>(child);
    if (view && m_pProjectManager) m_pProjectManager->DetachView(view);
    delete child;
    if (view) OnViewClosed(view);
  }
}

// The main menu has row 0 and the Standard toolbar row 1. A view shows one toolbar of its
// own, so the views' toolbars share row 2 (Export beside them) and Formatting has row 3:
// each view needs at most two rows under the Standard toolbar. The top dock is as high as
// the rows that show, so a view with fewer toolbars leaves no empty band under them.
namespace {
int DefaultDockRow(EViewToolbarType kind) { return kind == EViewToolbarType::vtFormatting ? 3 : 2; }
}  // namespace

void TMainForm::CreateToolbars() {
  for (const ToolbarRow& entry : kToolbars) {
    auto* toolbar = new TTBXToolbar(this);
    toolbar->SetName(entry.name);
    toolbar->SetCaption(entry.caption);
    toolbar->SetDockRow(DefaultDockRow(entry.kind));
    toolbar->SetCurrentDock(tbxDockMain);
    this->*entry.field = toolbar;
    m_toolbars[entry.kind - EViewToolbarType::vtBrainstorm] = toolbar;
  }
}

void TMainForm::SetBusy(bool busy) { m_bBusy = busy; }

presenters::CTessarinApplicationSettings* TMainForm::GetTessarinApplicationSettings() {
  if (!m_pServerSettings) m_pServerSettings = std::make_unique<presenters::CTessarinApplicationSettings>();
  return m_pServerSettings.get();
}

TTBXToolbar* TMainForm::GetToolbar(EViewToolbarType kind) const {
  return IsToolKind(kind) ? m_toolbars[kind - EViewToolbarType::vtBrainstorm] : nullptr;
}

bool TMainForm::IsToolbarDocked(EViewToolbarType kind) const {
  TTBXToolbar* toolbar = GetToolbar(kind);
  return toolbar && toolbar->CurrentDock() != nullptr;
}

void TMainForm::SetToolbarVisible(EViewToolbarType kind, bool visible) {
  if (TTBXToolbar* toolbar = GetToolbar(kind)) toolbar->SetVisible(visible);
}

CBusyHelper::CBusyHelper() {
  ++g_busyCount;
  if (MainForm) MainForm->SetBusy(true);
}

CBusyHelper::~CBusyHelper() {
  if (g_busyCount-- == 1 && MainForm) MainForm->SetBusy(false);
}

int CBusyHelper::Count() { return g_busyCount; }
