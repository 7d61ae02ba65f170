#pragma once
// The main window: the MDI frame every tool view lives in, and the composition root of the
// program. Made for the program (EMainWindowSetup::kProgram), its construction registers the services, hands itself to
// them as their user-interface handler, writes the settings a first start lacks, tells the template service its folders
// and builds the project tree (left dock) and the task-pane host (right dock). The start-up timer then binds the
// application view model and hands it the command line; closing asks the view model to close the project, and the
// destruction frees the view model before the services go (the configuration service last).
//
// The window answers the view models' questions through its resolver (Resolve: a fixed table
// of interface ids) with the callbacks it implements; every pointer it hands out is a part
// of the window or of an object it owns, valid for the window's life and not counted.
// User-interface thread only.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lv/services/PrintUIHandler.h"
#include "lv/services/SpellCheck.h"
#include "lv/services/ViewUIHandler.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/MainWindowHost.h"
#include "platform/vcl/Dialogs.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/Edition.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/commands/Command.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ViewService.h"

namespace vcl {
class TAction;
class TActionList;
class TApplicationEvents;
class TMenuItem;
class TSpTBXLabelItem;
class TSpTBXStatusBar;
class TTBXDock;
class TTBXDockablePanel;
class TTBXMDIHandler;
class TTBXSubmenuItem;
class TTBXToolbar;
class TTimer;
class TPopupMenu;
}  // namespace vcl
namespace presenters {
class CRecentFilesUIHost;
class CTessarinApplicationSettings;
class IApplicationViewModel;
class IGenericDialogViewModel;
}  // namespace presenters
class CCustomHelp;
class CHomeTaskPane;
class IHelpProvider;
class IRegistryService;
class IViewService;
class CMainToolbars;
enum class EInactiveToolbars;
enum class ECommitEdits;  // lv/viewbase/BaseView.h
class TPaneManager;
class TProjectManager;
class TSplash;
class TImportProgressDialog;
namespace groundwork {
struct VisioImportResult;
}

// The zoom modes beside percentages (the tags of the page-width and whole-page actions).
inline constexpr int kZoomPageWidth = -2, kZoomWholePage = -3;

// The placement key of the main window in the shared settings.
inline constexpr char16_t kMainWindowKey[] = u"General\\Windows\\Main";
// The default size of the main window, in 96-dpi units.
inline constexpr int kMainWindowWidth96 = 1000;
inline constexpr int kMainWindowHeight96 = 700;

// What a main window is made with: the program's whole window, or the frame alone (its top
// dock with the tool toolbars, the start-up timer and the splash) that the tests of views
// and of the project tree put their own services and tree around.
enum class EMainWindowSetup { kFrameOnly, kProgram };

class CDataDocument;
template <class Subject, class Owner>
class CObserverHelper;

class TMainForm : public vcl::TTntForm,
                  public IPrintUIHandler,
                  public IProjectUIHandler,
                  public IViewUIHandler,
                  public ISpellCheckServiceUIHandler,
                  public presenters::INewTemplateCallback,
                  public presenters::IRecentFilesUICallback,
                  public presenters::ITessarinOpenUICallback,
                  public presenters::IMessageUIHandler,
                  public presenters::IInstallTemplatesCallback,
                  public presenters::IShowWebpageCallback,
                  public presenters::ITessarinShowHomeCallback,
                  public presenters::ITraditionalShowHomeCallback,
                  public presenters::IShowContentsCallback,
                  public presenters::IShowFeedbackCallback,
                  public presenters::IShowAboutDialogCallback,
                  public presenters::ICheckForUpdatesCallback,
                  public presenters::IDependencyResolver,
                  public presenters::ITessarinSignInUICallback,
                  public presenters::ISaveUICallback,
                  public presenters::IUpdateProjectManagerCallback,
                  public presenters::ICustomDataImportCallback,
                  public presenters::IScreenInfoProvider,
                  public presenters::IViewCloseQueryCallback,
                  public presenters::ITraditionalOpenUICallback,
                  public presenters::IProgressDialogCallback,
                  public presenters::ISaveProjectDecisionCallback,
                  public presenters::IRelatedDocumentCurrentlyOpenCallback,
                  public presenters::IOpenRecoveryFileCallback,
                  public presenters::IOpenProjectReadOnlyCallback,
                  public presenters::INotifyProjectInfoChangedCallback,
                  public presenters::IConfirmationCallback,
                  public IMainWindowHost {
 public:
  explicit TMainForm(vcl::TComponent* owner, EMainWindowSetup setup = EMainWindowSetup::kFrameOnly);
  ~TMainForm() override;
  bool IsProgram() const { return m_setup == EMainWindowSetup::kProgram; }

  // The flag that CBusyHelper raises while a long action runs; the project tree sets it
  // around its own. A write that changes nothing does nothing.
  void SetBusy(bool busy);
  bool IsBusy() const { return m_bBusy; }
  // Raised by the project tree while it opens a node.
  void SetOpeningNode(bool opening) override { m_bOpeningNode = opening; }
  bool IsOpeningNode() const override { return m_bOpeningNode; }
  // The project tree's coach pane with the document's coach, when that coach is on and
  // not meant for a window of its own; nothing without the task-pane service.
  void ShowCoachPane(CDocument* document) override;
  // The splash window until the main window shows; null otherwise.
  TSplash* GetSplash() const { return m_pSplash; }
  // Whether the start-up timer has run.
  bool IsStarted() const { return m_bStarted; }
  // The edition read once at construction.
  presenters::ESKUType Edition() const { return m_edition; }

  TProjectManager* GetProjectManager() const { return m_pProjectManager; }
  TPaneManager* GetPaneManager() const { return m_pPaneManager; }
  CHomeTaskPane* GetHomePane() const { return m_pHomePane.get(); }
  // Null until the start-up timer has bound it.
  presenters::IApplicationViewModel* GetApplicationViewModel() const { return m_pAppViewModel.get(); }
  // The server edition's settings, made on first request (in either edition).
  presenters::CTessarinApplicationSettings* GetTessarinApplicationSettings();

  // The toolbar of a kind, or null for a kind outside EViewToolbarType::vtBrainstorm..EViewToolbarType::vtFormatting.
  vcl::TTBXToolbar* GetToolbar(EViewToolbarType kind) const;
  // True when the kind's toolbar exists and sits in a dock (not floating).
  bool IsToolbarDocked(EViewToolbarType kind) const override;
  // Shows or hides the kind's toolbar; nothing for a kind without one.
  void SetToolbarVisible(EViewToolbarType kind, bool visible) override;

  // ---- Toolbars (Toolbars.cpp, ToolbarStates.cpp) ----
  // The items, boxes and states of the Standard and tool toolbars.
  CMainToolbars* Toolbars() const { return m_pToolbars.get(); }
  // Called by the options dialog once the settings are written: with kHide only the
  // active tool's toolbars show.
  void ApplyToolbarVisibility(EInactiveToolbars inactive);
  // The slide view's full-screen command (the view is not used).
  void SetFullScreenMode(TBaseView* view, EScreenMode mode) override;

  // The action of the command table with the name ("actFormatBold"), or null.
  vcl::TAction* CommandAction(std::u16string_view name) const;

  // Whether an auto-save has been asked for and waits for an idle moment without a dialog.
  bool IsAutoSaveRequested() const { return m_bAutoSaveRequested; }
  // A quit request from outside (SIGTERM, the session's end) may be followed by a kill: the
  // recovery copy of a changed project is written at once, with the edits in progress (and
  // left open), before anything is asked. Nothing for a project without changes.
  void WriteRecoveryCopyOfChanges();
  // Whether the workgroup templates wait for the next idle pass to be synchronised.
  bool IsWorkgroupSyncRequested() const { return m_bWorkgroupSyncRequested; }

  // Lets every open view commit its pending edits (BaseView.h says how each commit treats
  // an edit in progress); false when one refuses.
  bool CommitAllViews(ECommitEdits commit);
  // Saves the project through the view model's save command; false while busy (unless the
  // close question saves) or without a view model.
  bool SaveProjectFromWindow(presenters::ESaveKind kind);

  void Dispatch(vcl::TMessage& message) override;
  // Window menu and import (WindowMenu.cpp).
  void OnLoadWindowMenu(vcl::TObject* sender);
  void OnWindowListClick(vcl::TObject* sender);
  void OnMoreWindowsClick(vcl::TObject* sender);
  void OnFileImportExecute(vcl::TObject* sender);
  // Tools > Customize Data: the project's categories and fields, edited at once.
  void OnCustomGlobalDataClick(vcl::TObject* sender);
  // Every open view hears of the change; the project is marked modified.
  void BroadcastGlobalDataNotify(int hint, const char16_t* name);
  // Keys (MainFrmKeys.cpp): the shortcut test and the application's key hook.
  bool IsShortCut(vcl::TMsg& message) override;
  void OnAppMessage(vcl::TMsg& message, bool& handled);
  // Runs the enabled, shown action of aclMain that has the key; false when none has.
  bool RunEnabledShortCutAction(vcl::TShortCut key);
  // F6 and Shift+F6: the keys go to the next (the previous) shown region of the window, in
  // the order project tree, active view, task pane, round again. True when they moved.
  enum class ERegionStep { kNext, kPrevious };
  bool FocusNextRegion(ERegionStep step);

  // ---- IDependencyResolver ----
  bool Resolve(const GUID& iid, void** out) override;

  // ---- IPrintUIHandler ----
  bool ShowPrintDialog(PRINTJOBINFO* settings) override;
  bool ShowPageSetup(IPrintService* service) override;
  void ApplyPageSetupToPrinter(IPrintService* service) override;
  void GetWindowInfo(PRINTWINDOWINFO* info) override;

  // ---- IProjectUIHandler ----
  bool GetSaveFileName(std::u16string& path) override;
  void ShowErrorMessage(const char16_t* message) override;
  bool ConfirmFileInUse(const char16_t* file, const char16_t* user, const char16_t* detail1,
                        const char16_t* detail2) override;
  bool AskUserName(std::u16string& name) override;
  void ShowFileFormatError(int kind, const char16_t* file) override;
  void QuerySaveChanges(const char16_t* name, bool checkedOut, bool* answer) override;
  void RequestAutoSave(bool request) override;
  bool ConfirmReplaceData(const char16_t* name) override;
  void ShowImportSummary(CImportLVDSummary* summary, const char16_t* path) override;

  // ---- IViewUIHandler ----
  bool OpenView(const GUID& viewClass, CDocument* document, TBaseView** view, const std::u16string& hint) override;
  bool DeleteViewDocument(TBaseView* view) override;
  void SetStatusText(const std::u16string& text, int kind) override;
  void ClearStatusText() override;
  void SetStatusIndicator(int state, int indicator, const std::u16string& hint) override;
  void RequestIdleUpdate(bool request) override;

  // ---- ISpellCheckServiceUIHandler ----
  void ShowSpellCheckDialog(ISpellCheckEvents* sink) override;

  // ---- Project events (through the window's listener) ----
  void OnProjectOpened(CProjectDocument* project, const char16_t* path);
  // The views are closed and freed at once: their documents go when this returns.
  void OnProjectClosed(CProjectDocument* project);
  // Frees every view now, the active one deactivated first so that its task panes leave
  // the host before they go with it.
  void FreeAllViews();
  // The open project's data document told of a change (of its custom data definitions):
  // the tree's category nodes follow and every open view is told (hint 0). A document
  // about to go tells nothing.
  void OnDataDocumentNotify(CDataDocument* subject, int hint, std::intptr_t data);
  void OnSubjectNotify(CDataDocument* subject, int hint, std::intptr_t data) {
    OnDataDocumentNotify(subject, hint, data);
  }

  // ---- The view models' callbacks ----
  bool ShowNewToolDialog(presenters::CTraditionalNewTemplateDialogState* state) override;
  bool ShowTessarinNewTemplateDialog(presenters::CTessarinNewTemplateDialogState* state) override;
  void UpdateRecentFilesList(const std::vector<presenters::IRecentFileInfo*>& files) override;
  bool ShowFileNotFoundError(const char16_t* path) override;
  bool ShowOpenDialog(presenters::CTessarinOpenDialogState* state) override;
  bool ShowOpenDialog(presenters::CTraditionalOpenDialogState* state) override;
  presenters::EDialogAnswer ShowMessage(const char16_t* caption, const char16_t* message,
                                        presenters::EMessageButtons buttons) override;
  void ShowInstallTemplatesDialog() override;
  void ShowWebpage(const char16_t* address) override;
  void ShowHome() override;
  void ShowContents() override;
  void ShowFeedback() override;
  void ShowAboutDialog() override;
  void CheckForUpdates() override;
  bool ShowSignInDialog(presenters::CDashboardAuthenticationViewModel* viewModel) override;
  void TerminateApplication() override;
  presenters::EUpgradedFileAnswer AskOverwriteUpgradedFile(const char16_t* fileName) override;
  bool GetSaveFileName(const char16_t* title, const char16_t* filter, int& filterIndex,
                       std::u16string& fileName) override;
  bool ShowTessarinSaveDialog(presenters::CTessarinSaveDialogState* state) override;
  void ShowCheckedOutMessage(presenters::CSaveAsMessageBoxState& state) override;
  void ShowDuplicateDataMessage(presenters::CDuplicateDataMessageBoxState& state) override;
  void ShowItemDeletedMessage(presenters::CSaveAsMessageBoxState& state) override;
  void ShowLostConnectionMessage(presenters::CLostConnectionMessageBoxState& state) override;
  void ShowRecoverFileMessage(presenters::CRecoverFileMessageBoxState& state) override;
  // The Management items changed in the options: the window follows them and the project
  // is marked changed, so that they are saved with it.
  void UpdateProjectManager(presenters::ProjectManagerState* state) override;
  // The tree's Management nodes, the Go To items, the open Project Data views and Project
  // Today follow the state; the project stays as it is (an opened project shows its own).
  void ApplyProjectManagerState(const presenters::ProjectManagerState& state);
  void ShowImportSummary(presenters::CCustomDataImportSummaryState& state) override;
  double GetPixelsPerInch() override;
  bool CanCloseAllViews() override;
  bool CloseQuery() override;
  void ShowProgressDialog(presenters::IIndeterminateProgressDialogViewModel* viewModel) override;
  presenters::EDialogAnswer AskSaveProject(presenters::CBaseMessageBoxState& state) override;
  presenters::EDialogAnswer AskContinue(presenters::CBaseMessageBoxState& state) override;
  void OpenRecoveryFile(const char16_t* programPath, const char16_t* argument) override;
  presenters::EDialogAnswer AskOpenReadOnly(presenters::CBaseMessageBoxState& state) override;
  void NotifyProjectInfoChanged(const char16_t* fileName, presenters::EReadOnlyState readOnly) override;
  void ShowConfirmation(presenters::CConfirmMessageBoxState& state) override;

  // Form components, owned by the form.
  vcl::TTBXDock* tbxDockMain = nullptr;
  vcl::TTBXDock* tbxDockLeft = nullptr;
  vcl::TTBXDock* tbxDockRight = nullptr;
  vcl::TTBXDock* tbxDockBottom = nullptr;
  vcl::TTBXDockablePanel* pnlDockLeft = nullptr;   // "Project Manager"
  vcl::TTBXDockablePanel* pnlDockRight = nullptr;  // "Task Pane"
  vcl::TSpTBXStatusBar* sbMain = nullptr;
  vcl::TSpTBXLabelItem* sbiMain = nullptr;
  std::array<vcl::TSpTBXLabelItem*, 4> tbiStatusPanels{};
  vcl::TOpenDialog* dlgOpen = nullptr;
  vcl::TSaveDialog* dlgSaveAs = nullptr;
  vcl::TApplicationEvents* aeMain = nullptr;
  // Finishes the start-up once, 300 ms after the window first shows.
  vcl::TTimer* tmrInitApp = nullptr;
  vcl::TTBXToolbar* tlbMainMenu = nullptr;
  // A maximised view's system menu and its Minimize, Restore and Close buttons on the menu bar.
  vcl::TTBXMDIHandler* mdiMain = nullptr;
  vcl::TTBXToolbar* tlbBrainstorm = nullptr;
  vcl::TTBXToolbar* tlbFlowchart = nullptr;
  vcl::TTBXToolbar* tlbForm = nullptr;
  vcl::TTBXToolbar* tlbMetrics = nullptr;
  vcl::TTBXToolbar* tlbSlides = nullptr;
  vcl::TTBXToolbar* tlbVsm = nullptr;
  vcl::TTBXToolbar* tlbExport = nullptr;
  vcl::TTBXToolbar* tlbFormatting = nullptr;
  // The main menu's actions and items (MainMenu.cpp).
  vcl::TActionList* aclMain = nullptr;
  vcl::TAction *actFileOpen = nullptr, *actFileSave = nullptr, *actFileSaveAs = nullptr, *actFileExit = nullptr;
  vcl::TAction *actHelpAbout = nullptr, *actHelpFeedback = nullptr, *actHelpCheckForUpdates = nullptr;
  vcl::TAction *actToolsInstall = nullptr, *actToolsOptions = nullptr;
  // The server edition's own commands: the dashboard in the browser (hidden elsewhere).
  vcl::TActionList* actTessarinActions = nullptr;
  vcl::TAction* actLaunchDashboard = nullptr;
  vcl::TTBXSubmenuItem *miFile = nullptr, *miEdit = nullptr, *miView = nullptr, *miWindow = nullptr;
  vcl::TTBXSubmenuItem *miTools = nullptr, *miHelp = nullptr;
  vcl::TMenuItem* miGettingStarted = nullptr;
  // The Window menu's list of views and File > Import (WindowMenu.cpp).
  std::array<vcl::TMenuItem*, 9> miWindowList{};
  vcl::TMenuItem* miMoreWindows = nullptr;
  vcl::TMenuItem* tbiCustomGlobalData = nullptr;
  vcl::TAction* actFileImport = nullptr;
  // The process-map template File > Import fills: the one installed with the program
  // unless set.
  std::u16string visioTemplate;
  vcl::TAction* actViewCoach = nullptr;
  // File: printing, the project's template, the recent files and File > New.
  vcl::TAction *actFilePageSetup = nullptr, *actFilePrintPreview = nullptr;
  vcl::TAction* actFileSaveProjectAsTemplate = nullptr;
  std::array<vcl::TMenuItem*, 5> miFileMru{};
  vcl::TTBXSubmenuItem* miFileNew = nullptr;
  // Edit, View, Window and Tools commands of the window.
  vcl::TAction *actEditFind = nullptr, *actEditReplace = nullptr;
  vcl::TAction *actViewProject = nullptr, *actViewPane = nullptr, *actViewZoomZoom = nullptr;
  vcl::TAction *actWindowRestore = nullptr, *actWindowCloseAll = nullptr;
  // The standard window actions: the active view closed, every view minimised, the
  // minimised ones lined up.
  vcl::TAction *actWindowClose = nullptr, *actWindowMinimizeAll = nullptr, *actWindowArrange = nullptr;
  vcl::TAction* actToolsSpelling = nullptr;
  // Help.
  vcl::TAction *actHelpMain = nullptr, *actHelpContents = nullptr, *actHelpTutorials = nullptr;
  vcl::TAction* actHelpOnTheWeb = nullptr;
  // The places where the active view's "main" and "view" menus are linked in.
  vcl::TMenuItem* tbiChildMenus = nullptr;
  vcl::TMenuItem* tbiViewItems = nullptr;
  // The top dock's menu: one checked item per toolbar.
  vcl::TPopupMenu* pmToolbars = nullptr;

 private:
  class CProjectEvents;

  void CreateProgramParts();
  void CreateDocks();
  void CreateStatusBar();
  void CreateToolbars();
  void CreateMainMenu();
  // The status bar's hint of each main command: what the command does, after the short
  // hint that its tooltip shows.
  void DescribeCommands();
  void ConnectServices();
  void ShowSplash();
  void FormShow(vcl::TObject* sender);
  void OnInitApp(vcl::TObject* sender);
  void FormCloseQuery(vcl::TObject* sender, bool& canClose);
  // Every view's field that holds a refused value shows the stored one again.
  void GiveUpRefusedEdits();
  void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);
  void OnAppIdle(vcl::TObject* sender, bool& done);
  // The hint of what the mouse is over (a toolbar button, a menu item) shows in the status
  // bar over its status text, which comes back when the hint goes.
  void OnAppHint(vcl::TObject* sender);
  void ShowStatusLine();
  void FollowActiveView();
  // The idle pass's view commands: the active view keeps its edit and format commands up
  // to date while it has the focus; the project tree's menu serves them while it has it.
  void UpdateViewCommands();
  bool IsModalFormOpen() const;
  void ServeAutoSave();
  void WriteRecoveryCopy();
  void SyncWorkgroupTemplates();

  // Settings (MainFrmSettings.cpp).
  void WriteSettingsDefaults(IRegistryService& settings);
  void SetTemplateFolders(IRegistryService& settings, const std::u16string& personalDefault);
  void RestorePlacement();
  void SavePlacement();
  void SetAsideOldProjectTemplate();
  void HideInactiveToolbars();

  // Binding (MainFrmResolver.cpp).
  void BindApplicationViewModel();
  void ShowCommandItems();
  // File > New > User Defined Tool (and the tree's item) shows while the New command
  // offers a user-defined tool: the desktop edition while such a template exists, never in
  // the server edition.
  void UpdateUserDefinedToolAction();
  // Opens the dashboard through the view model's command.
  void OnLaunchDashboard(vcl::TObject* sender);
  bool ResolveService(const GUID& iid, void** out);
  void RunStartupCommands();
  // The find-and-replace service's end-of-search texts, lent to it until the window goes.
  void LendFindReplaceViewModel();
  void TakeBackFindReplaceViewModel();

  // The home pane, help requests and the coach (MainFrmPanes.cpp).
  void CreateHomePane();
  void AddHomePane();
  void BindHomePane();
  void ShowHomePane();
  void RemoveHomePane();
  void CreateHelpProvider();
  bool OnAppHelp(WORD command, std::intptr_t data, bool& callHelp);
  void ShowActiveViewCoach();
  // View > Coach: the coach of the project tree's selected item, opened when it is on (or
  // when there is none, which the tree then offers to add), else edited.
  void OnViewMenuCoachExecute(vcl::TObject* sender);
  void OnViewCoachUpdate();

  // Messages (MainFrmMessages.cpp).
  void OnSettingChange(const vcl::TMessage& message);
  void OnViewClosed(TBaseView* view);

  // The command table (MainCommands.cpp).
  void CreateCommandTable();
  void RemoveCommandTable();
  void OnEditCommandExecute(int id, vcl::TObject* sender);
  // Every action of aclMain runs through here first: another command ends an armed format
  // painter, so that the next click does not take the painted look unasked.
  void OnExecuteAction(vcl::TBasicAction* action, bool& handled);
  void OnPropertiesExecute(vcl::TObject* sender);
  bool IsFocusInProjectTree() const;
  void UpdateTreeClipboardCommands();
  // What the edit commands (undo, redo, cut, copy, paste, delete, select all, properties)
  // act on: the control with the keyboard focus. The active view serves them while the
  // focus is in it (or nowhere), the project tree while it is in the tree; any other
  // control (a task-pane page or field, the tree's rename box, a toolbar box) takes them
  // itself, keys and menu items alike.
  enum class EEditTarget { kView, kTree, kControl };
  EEditTarget EditTarget() const;
  // The edit command `id` run on the focused control, and the commands' states from it.
  void RunOnFocusedControl(int id);
  void FollowFocusedControl();

  // Window menu and import (WindowMenu.cpp).
  void CreateWindowActions();
  void ShowChildWindow(int position);
  bool OpenImportedPage(const std::u16string& path, bool showView);
  void AttachImportedPages(const groundwork::VisioImportResult& imported, TImportProgressDialog& progress,
                           std::vector<std::size_t>& leftOut);

  // Menu commands (MainMenu.cpp).
  friend struct CMenuBarRows;
  void CreateNewToolActions();
  void CreateGoToActions();
  // Help's items that run a command of the application's view model, by the item's name.
  void OnHelpItemClick(vcl::TComponent* item);
  void OnWindowCascadeClick();
  void OnWindowTileClick();
  void CreateToolbarsMenu();
  void OnLoadToolbarsMenu(vcl::TObject* sender);
  void OnNewToolExecute(vcl::TObject* sender);
  void OnFileRecentClick(vcl::TObject* sender);
  void ShowRecentFileItems();
  void OnViewGoToExecute(vcl::TObject* sender);
  // The Go To menus offer the views the options' Management items keep.
  void ShowGoToItems(const presenters::ProjectManagerState& state);
  void OnViewRoadmapExecute(vcl::TObject* sender);
  void OnViewPaneExecute(vcl::TObject* sender);
  void OnWindowRestoreExecute(vcl::TObject* sender);
  void OnWindowCloseAllExecute(vcl::TObject* sender);
  // Links the active view's menus into the menu bar and the View menu (unlinks them
  // without one) and refills the style list.
  void MergeViewMenus();
  // The idle pass's states of the commands that ask a service or the active view.
  void UpdateServiceCommands();
  // Printing, find and spelling (MainFrmPrinting.cpp).
  void OnPageSetupExecute(vcl::TObject* sender);
  void OnFilePrintPreviewExecute(vcl::TObject* sender);
  void OnFilePrintExecute(vcl::TObject* sender);
  void RunPrint(bool preview, bool showDialog);
  bool RunPageSetupDialog(TBaseView* view);
  void OnEditFindExecute(int mode);
  void OnToolsSpellingExecute(vcl::TObject* sender);
  // Zoom (MainCommands.cpp).
  void OnZoomPercentExecute(vcl::TObject* sender);
  void OnZoomUpdate(vcl::TObject* sender);
  void OnZoomExecute(vcl::TObject* sender);
  bool ActiveViewMayBeLeft();
  void OnFileOpenExecute(vcl::TObject* sender);
  void OnFileSaveExecute(vcl::TObject* sender);
  void OnFileSaveAsExecute(vcl::TObject* sender);
  void OnFileExitExecute(vcl::TObject* sender);
  void OnToolsOptionsExecute(vcl::TObject* sender);
  void RunViewModelCommand(presenters::ICommand* command);

  // Closing the project (MainFrmHandlers.cpp): the modal result and the check-in choice.
  struct SCloseAnswer {
    int result;
    int choice;
  };
  SCloseAnswer AskCloseProject(const std::u16string& name, bool checkedOut, bool dirty);
  void FinishCheckOut(const std::u16string& url, int choice);

  // Message boxes of the view models' states.
  bool AskWithState(const presenters::CBaseMessageBoxState& state, const std::u16string& first,
                    const std::u16string& second);
  void UpdateMainCaption(const std::u16string& fileName, presenters::EReadOnlyState readOnly);

  EMainWindowSetup m_setup;
  std::u16string m_statusText;  // what SetStatusText gave, shown while no hint is
  int m_statusKind = 0;
  bool m_bBusy = false;
  bool m_bOpeningNode = false;
  bool m_bStarted = false;
  bool m_bSavingOnClose = false;
  std::atomic<bool> m_bAutoSaveRequested{false};  // raised by the auto-save watch's thread
  bool m_bIdleUpdateRequested = false;
  bool m_bWorkgroupAvailable = false;
  bool m_bWorkgroupMissing = false;
  bool m_bWorkgroupSyncRequested = false;  // the options changed the workgroup folder
  presenters::ESKUType m_edition = presenters::skuUnknown;
  TSplash* m_pSplash = nullptr;
  TBaseView* m_pActiveView = nullptr;            // the view the last idle pass activated; not owned
  IProjectService* m_pProjectService = nullptr;  // not owned
  IViewService* m_pViewService = nullptr;        // not owned
  TProjectManager* m_pProjectManager = nullptr;  // owned by the form
  TPaneManager* m_pPaneManager = nullptr;        // owned by the form
  std::unique_ptr<CProjectEvents> m_pProjectEvents;
  // Observes the open project's data document; detached when the document goes.
  std::unique_ptr<CObserverHelper<CDataDocument, TMainForm>> m_pDataObserver;
  std::unique_ptr<CHomeTaskPane> m_pHomePane;  // removed from the host before it goes
  std::unique_ptr<IHelpProvider> m_pHelp;      // the edition's, made at start-up
  bool m_bInHelp = false;                      // one help request is being answered
  std::unique_ptr<presenters::CRecentFilesUIHost> m_pRecentFilesHost;
  std::unique_ptr<presenters::CTessarinApplicationSettings> m_pServerSettings;
  // Destroyed before the services are unregistered.
  std::unique_ptr<presenters::IApplicationViewModel> m_pAppViewModel;
  // Made by the view model's dialog factory; the find-and-replace service borrows it.
  std::unique_ptr<presenters::IGenericDialogViewModel> m_pFindReplaceViewModel;
  std::vector<std::u16string> m_recentFiles;
  // By kind, from EViewToolbarType::vtBrainstorm at index 0.
  std::array<vcl::TTBXToolbar*, EViewToolbarType::vtFormatting> m_toolbars{};
  std::unique_ptr<CMainToolbars> m_pToolbars;
};

// The main window of the process while one exists (set by its construction, cleared by
// its destruction); null otherwise.
extern TMainForm* MainForm;

// A scope guard on the main window's busy flag. A process-wide count of living guards:
// the first raises the flag, the last one going lowers it. Without a main window only the
// count moves. Commands that take a guard do nothing when the flag is raised already.
class CBusyHelper {
 public:
  CBusyHelper();
  ~CBusyHelper();
  CBusyHelper(const CBusyHelper&) = delete;
  CBusyHelper& operator=(const CBusyHelper&) = delete;
  // The number of living guards.
  static int Count();
};

// Placement: whether any corner of the placement stored under `key` (the form's own values
// for missing numbers, as stored, unscaled) lies on the desktop (right and bottom edges
// excluded); false without the settings service.
bool IsSavedPositionOnDesktop(vcl::TCustomForm& form, const std::u16string& key);
// The bounds moved and, where larger, cut to lie inside their monitor's work area: a
// stored placement never puts the title bar off the screen.
vcl::TRect InsideWorkArea(const vcl::TRect& bounds);
// Sizes the form to the 96-dpi size (no larger than the work area) and centres it on the
// work area of the monitor of the application's main form.
void CenterOnMainMonitor(vcl::TCustomForm& form, int width96, int height96);
