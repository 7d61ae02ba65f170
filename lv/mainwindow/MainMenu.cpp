// The main window's menu bar and the commands it runs: File (New, open, save, save as,
// the active tool's save as, printing, the recent files, exit), Edit and View > Zoom (over
// the command table, MainCommands.cpp), View (Go To, the two panels, the active view's own
// items, Coach), Window, Tools and Help, each an action of aclMain. The active view's
// "main" menus are linked in between Edit and Window, its "view" items into View. The menu
// bar is the first row of the top dock, whose menu shows and hides the toolbars.

#include <string>

#include "core/globaldata/DataDocument.h"
#include "core/metrics/MetricDocument.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "lv/ViewGuids.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/MainFrmParts.h"
#include "lv/mainwindow/PaneMgr.h"
#include "lv/mainwindow/Toolbars.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/TaskPane.h"
#include "lv/viewbase/TaskPaneService.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolWin.h"
#include "presenters/application/ApplicationViewModel.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/commands/Command.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

using namespace vcl;
using mainframe::DoubledAmpersands;

namespace {

using Handler = void (TMainForm::*)(TObject*);

struct ActionRow {
  TAction* TMainForm::*field;
  const char16_t* name;
  const char16_t* caption;
  const char16_t* shortCut;  // empty: none
};

// clang-format off
constexpr ActionRow kActions[] = {
    {&TMainForm::actFileOpen,                  u"actFileOpen",                  u"&Open...",                    u"Ctrl+O"},
    {&TMainForm::actFileSave,                  u"actFileSave",                  u"&Save",                       u"Ctrl+S"},
    {&TMainForm::actFileSaveAs,                u"actFileSaveAs",                u"Save &As...",                 u""},
    {&TMainForm::actFileSaveProjectAsTemplate, u"actFileSaveProjectAsTemplate", u"Save Project As Te&mplate...", u""},
    {&TMainForm::actFilePageSetup,             u"actFilePageSetup",             u"Page Set&up...",              u""},
    {&TMainForm::actFilePrintPreview,          u"actFilePrintPreview",          u"Print Pre&view",              u"Ctrl+F2"},
    {&TMainForm::actFileExit,                  u"actFileExit",                  u"E&xit",                       u""},
    {&TMainForm::actEditFind,                  u"actEditFind",                  u"&Find...",                    u"Ctrl+F"},
    {&TMainForm::actEditReplace,               u"actEditReplace",               u"R&eplace...",                 u"Ctrl+H"},
    {&TMainForm::actViewProject,               u"actViewProject",               u"Project &Manager",            u"Ctrl+J"},
    {&TMainForm::actViewPane,                  u"actViewPane",                  u"Tas&k Pane",                  u"Ctrl+F1"},
    {&TMainForm::actViewCoach,                 u"actViewCoach",                 u"&Coach",                      u""},
    {&TMainForm::actWindowRestore,             u"actWindowRestore",             u"&Restore All",                u""},
    {&TMainForm::actWindowCloseAll,            u"actWindowCloseAll",            u"C&lose All",                  u""},
    {&TMainForm::actToolsSpelling,             u"actToolsSpelling",             u"&Spelling...",                u"F7"},
    {&TMainForm::actToolsInstall,              u"actToolsInstall",              u"&Install Templates...",       u""},
    {&TMainForm::actToolsOptions,              u"actToolsOptions",              u"&Options...",                 u""},
    {&TMainForm::actHelpMain,                  u"actHelpMain",                  u"&Lumivane Help",              u"F1"},
    {&TMainForm::actHelpContents,              u"actHelpContents",              u"&Contents",                   u""},
    {&TMainForm::actHelpTutorials,             u"actHelpTutorials",             u"Lumivane &Demos",             u""},
    {&TMainForm::actHelpOnTheWeb,              u"actHelpOnTheWeb",              u"&Lumivane Online",            u""},
    {&TMainForm::actHelpFeedback,              u"actHelpFeedback",              u"Send &Feedback...",           u""},
    {&TMainForm::actHelpCheckForUpdates,       u"actHelpCheckForUpdates",       u"Check for &Updates",          u""},
    {&TMainForm::actHelpAbout,                 u"actHelpAbout",                 u"&About",                      u""},
};

// File > New: each action's template type, which the view model's New command takes; the
// tag of an action is its row, counted from 1. Phase and Related Document go to the tree.
struct NewToolRow {
  const char16_t* name;
  const char16_t* caption;
  const char16_t* templateType;  // null: the tree's own command
};
constexpr NewToolRow kNewTools[] = {
    {u"actToolkitProject",         u"&Project...",            u"Project"},
    {u"actToolkitProcessMap",      u"Process &Map",           u"Process Map"},
    {u"actToolkitForm",            u"&Form",                  u"Form"},
    {u"actToolkitAnalysisCapture", u"&Analysis Capture",      u"Form\\Analysis Capture"},
    {u"actToolkitIdeaMap",         u"&Idea Map",              u"Brainstorm\\Idea Map"},
    {u"actToolkitFishbone",        u"Fish&bone",              u"Brainstorm\\Fishbone"},
    {u"actToolkitCTTree",          u"&CT Tree",               u"Brainstorm\\CT Tree"},
    {u"actToolkitBallot",          u"&Ballot",                u"Ballot"},
    {u"actToolkitPresentation",    u"Pre&sentation",          u"Presentation"},
    {u"actToolkitVsm",             u"&Value Stream Map",      u"Value Stream Map"},
    {u"actToolkitUserDefinedTool", u"&User Defined Tool...",  u"User Defined"},
    {u"actToolkitPhase",           u"P&hase",                 nullptr},
    {u"actToolkitRelatedDocument", u"&Related Document...",   nullptr},
};

// View > Go To, by tag.
constexpr const char16_t* kGoTo[][2] = {
    {u"actViewGoToHome",        u"&Project Today"},
    {u"actViewGoToTeam",        u"&Team Members"},
    {u"actViewGoToTasks",       u"T&asks"},
    {u"actViewGoToProcessData", u"Process &Map Data"},
    {u"actViewGoToMetrics",     u"&Y Metrics"},
    {u"actViewGoToProjectData", u"P&roject Data"},
    {u"actViewGoToFinancial",   u"&Financial Data"},
};
// clang-format on
constexpr int kRecentItems = 5;

TTBXSubmenuItem* AddSubmenu(TMainForm* form, TMenuItem* parent, const char16_t* name, const char16_t* caption) {
  auto* submenu = new TTBXSubmenuItem(form);
  submenu->SetName(name);
  submenu->SetCaption(caption);
  parent->Add(submenu);
  return submenu;
}

TMenuItem* AddActionItem(TMainForm* form, TMenuItem* submenu, const std::u16string& name, TAction* action,
                         const char16_t* caption = nullptr) {
  auto* item = new TTBXItem(form);
  item->SetName(name);
  item->SetAction(action);
  if (caption) item->SetCaption(caption);
  submenu->Add(item);
  return item;
}

TMenuItem* AddClickItem(TMainForm* form, TMenuItem* submenu, const char16_t* name, const char16_t* caption,
                        TNotifyEvent onClick) {
  auto* item = new TTBXItem(form);
  item->SetName(name);
  item->SetCaption(caption);
  item->OnClick = std::move(onClick);
  submenu->Add(item);
  return item;
}

void AddSeparator(TMainForm* form, TMenuItem* submenu) { submenu->Add(new TTBXSeparatorItem(form)); }

TMenuItem* AddGroup(TMainForm* form, TMenuItem* submenu, const char16_t* name) {
  auto* group = new TTBGroupItem(form);
  group->SetName(name);
  submenu->Add(group);
  return group;
}

// "actFilePrint" gives "miFilePrint".
std::u16string ItemName(const TAction* action) { return u"mi" + action->Name().substr(3); }

}  // namespace

void TMainForm::CreateMainMenu() {
  aclMain = new TActionList(this);
  aclMain->SetName(u"aclMain");
  for (const ActionRow& row : kActions) {
    auto* action = new TAction(this);
    action->SetName(row.name);
    action->SetCaption(row.caption);
    if (*row.shortCut) action->SetShortCut(TextToShortCut(row.shortCut));
    action->SetActionList(aclMain);
    this->*row.field = action;
  }
  const std::pair<TAction*, Handler> handlers[] = {
      {actFileOpen, &TMainForm::OnFileOpenExecute},
      {actFileSave, &TMainForm::OnFileSaveExecute},
      {actFileSaveAs, &TMainForm::OnFileSaveAsExecute},
      {actFilePageSetup, &TMainForm::OnPageSetupExecute},
      {actFilePrintPreview, &TMainForm::OnFilePrintPreviewExecute},
      {actFileExit, &TMainForm::OnFileExitExecute},
      {actViewProject, &TMainForm::OnViewRoadmapExecute},
      {actViewPane, &TMainForm::OnViewPaneExecute},
      {actViewCoach, &TMainForm::OnViewMenuCoachExecute},
      {actWindowRestore, &TMainForm::OnWindowRestoreExecute},
      {actWindowCloseAll, &TMainForm::OnWindowCloseAllExecute},
      {actToolsSpelling, &TMainForm::OnToolsSpellingExecute},
      {actToolsOptions, &TMainForm::OnToolsOptionsExecute},
  };
  for (const auto& [action, handler] : handlers)
    action->OnExecute = [this, handler = handler](TObject* s) { (this->*handler)(s); };
  actEditFind->OnExecute = [this](TObject*) { OnEditFindExecute(0); };
  actEditReplace->OnExecute = [this](TObject*) { OnEditFindExecute(1); };
  // Until the idle pass has looked at the active view, the commands it decides are off.
  for (TAction* action : {actFilePageSetup, actFilePrintPreview, actEditFind, actEditReplace, actToolsSpelling,
                          actWindowRestore, actWindowCloseAll})
    action->SetEnabled(false);
  actViewCoach->SetHint(u"Coach");
  actViewCoach->OnUpdate = [this](TObject*) { OnViewCoachUpdate(); };
  auto runCommand = [this](presenters::ICommand* (presenters::IApplicationViewModel::*command)()) {
    return [this, command](TObject*) {
      if (m_pAppViewModel) RunViewModelCommand((m_pAppViewModel.get()->*command)());
    };
  };
  using presenters::IApplicationViewModel;
  actFileSaveProjectAsTemplate->OnExecute = [this](TObject*) {
    if (m_pAppViewModel && m_pAppViewModel->GetSaveProjectAsTemplateCommand())
      m_pAppViewModel->GetSaveProjectAsTemplateCommand()->Execute(nullptr);
  };
  actToolsInstall->OnExecute = runCommand(&IApplicationViewModel::GetInstallTemplatesCommand);
  actHelpMain->OnExecute = runCommand(&IApplicationViewModel::GetHelpCommand);
  actHelpContents->OnExecute = runCommand(&IApplicationViewModel::GetContentsCommand);
  actHelpTutorials->OnExecute = runCommand(&IApplicationViewModel::GetWebcastsCommand);
  actHelpOnTheWeb->OnExecute = runCommand(&IApplicationViewModel::GetOnTheWebCommand);
  actHelpFeedback->OnExecute = runCommand(&IApplicationViewModel::GetFeedbackCommand);
  actHelpCheckForUpdates->OnExecute = runCommand(&IApplicationViewModel::GetCheckForUpdatesCommand);
  actHelpAbout->OnExecute = runCommand(&IApplicationViewModel::GetAboutCommand);

  CreateCommandTable();

  tlbMainMenu = new TTBXToolbar(this);
  tlbMainMenu->SetName(u"tlbMainMenu");
  tlbMainMenu->SetCaption(u"Menu");
  tlbMainMenu->SetMenuBar(true);
  tlbMainMenu->SetDockRow(0);
  tlbMainMenu->SetCurrentDock(tbxDockMain);
  miFile = AddSubmenu(this, tlbMainMenu->Items(), u"miFile", u"&File");
  CreateFileMenuItems();
  CreateCommandMenus();
  // The active view's own menus (Insert, Format, Actions...) sit between Edit and Window.
  tbiChildMenus = AddGroup(this, tlbMainMenu->Items(), u"tbiChildMenus");
  auto* goTo = new TTBXSubmenuItem(this);
  goTo->SetName(u"miViewGoTo");
  goTo->SetCaption(u"&Go To");
  miView->Insert(0, goTo);
  for (int tag = 0; tag < static_cast<int>(std::size(kGoTo)); ++tag) {
    auto* action = new TAction(this);
    action->SetName(kGoTo[tag][0]);
    action->SetCaption(kGoTo[tag][1]);
    action->SetTag(tag);
    action->SetActionList(aclMain);
    action->OnExecute = [this](TObject* s) { OnViewGoToExecute(s); };
    action->OnUpdate = [this, action](TObject*) {
      action->SetEnabled(m_pProjectService && m_pProjectService->GetProjectDoc());
    };
    AddActionItem(this, goTo, ItemName(action), action);
  }
  miView->Insert(1, new TTBXSeparatorItem(this));
  miView->Insert(2, new TTBXItem(this));
  miView->Items(2)->SetName(u"miViewProject");
  miView->Items(2)->SetAction(actViewProject);
  miView->Insert(3, new TTBXItem(this));
  miView->Items(3)->SetName(u"miViewPane");
  miView->Items(3)->SetAction(actViewPane);
  auto* toolbars = new TTBXSubmenuItem(this);
  toolbars->SetName(u"miViewToolbars");
  toolbars->SetCaption(u"&Toolbars");
  miView->Insert(4, toolbars);
  miView->Insert(5, new TTBXSeparatorItem(this));
  tbiViewItems = new TTBGroupItem(this);
  tbiViewItems->SetName(u"tbiViewItems");
  miView->Insert(6, tbiViewItems);
  miView->Insert(7, new TTBXSeparatorItem(this));
  AddActionItem(this, miView, u"miViewCoach", actViewCoach);
  CreateWindowMenu();
  miWindow->Insert(0, new TTBXSeparatorItem(this));
  miWindow->Insert(0, new TTBXItem(this));
  miWindow->Items(0)->SetName(u"miWindowCloseAll");
  miWindow->Items(0)->SetAction(actWindowCloseAll);
  miWindow->Insert(0, new TTBXItem(this));
  miWindow->Items(0)->SetName(u"miWindowRestore");
  miWindow->Items(0)->SetAction(actWindowRestore);
  miWindow->Insert(0, new TTBXSeparatorItem(this));
  miWindow->Insert(0, new TTBXItem(this));
  miWindow->Items(0)->SetName(u"miWindowTile");
  miWindow->Items(0)->SetCaption(u"&Tile");
  miWindow->Items(0)->OnClick = [this](TObject*) { Tile(); };
  miWindow->Insert(0, new TTBXItem(this));
  miWindow->Items(0)->SetName(u"miWindowCascade");
  miWindow->Items(0)->SetCaption(u"&Cascade");
  miWindow->Items(0)->OnClick = [this](TObject*) { Cascade(); };
  miTools = AddSubmenu(this, tlbMainMenu->Items(), u"miTools", u"&Tools");
  AddActionItem(this, miTools, u"miToolsSpelling", actToolsSpelling);
  AddActionItem(this, miTools, u"miToolsProtect", CommandAction(u"actToolsProtect"));
  AddSeparator(this, miTools);
  tbiCustomGlobalData = AddClickItem(this, miTools, u"tbiCustomGlobalData", u"&Customize Data...",
                                     [this](TObject* s) { OnCustomGlobalDataClick(s); });
  AddActionItem(this, miTools, u"miToolsInstall", actToolsInstall);
  AddSeparator(this, miTools);
  AddActionItem(this, miTools, u"miToolsOptions", actToolsOptions);
  miHelp = AddSubmenu(this, tlbMainMenu->Items(), u"miHelp", u"&Help");
  AddActionItem(this, miHelp, u"miHelpMain", actHelpMain, u"&Help");
  AddActionItem(this, miHelp, u"miHelpContents", actHelpContents);
  miGettingStarted = AddClickItem(this, miHelp, u"miGettingStarted", u"&Getting Started",
                                  runCommand(&IApplicationViewModel::GetGetStartedCommand));
  AddSeparator(this, miHelp);
  AddActionItem(this, miHelp, u"miHelpTutorials", actHelpTutorials, u"View &Webcasts");
  AddActionItem(this, miHelp, u"miHelpOnTheWeb", actHelpOnTheWeb, u"Lumivane &on the Web");
  AddClickItem(this, miHelp, u"miHelpAnswersBase", u"&Knowledge Base",
               runCommand(&IApplicationViewModel::GetKnowledgebaseCommand));
  AddClickItem(this, miHelp, u"miHelpTechnicalSupport", u"&Technical Support",
               runCommand(&IApplicationViewModel::GetTechnicalSupportCommand));
  AddClickItem(this, miHelp, u"miHelpContactUs", u"Contact &Us",
               runCommand(&IApplicationViewModel::GetContactUsCommand));
  AddSeparator(this, miHelp);
  AddActionItem(this, miHelp, u"miHelpFeedback", actHelpFeedback);
  AddActionItem(this, miHelp, u"miHelpCheckForUpdates", actHelpCheckForUpdates);
  AddSeparator(this, miHelp);
  AddActionItem(this, miHelp, u"miHelpAbout", actHelpAbout);
  CreateToolbarsMenu();
}

// File: New, Open, the project's saves, the active tool's saves, printing, the recent
// files and Exit (File > Import joins above printing, WindowMenu.cpp).
void TMainForm::CreateFileMenuItems() {
  miFileNew = AddSubmenu(this, miFile, u"miFileNew", u"&New");
  for (std::size_t i = 0; i < std::size(kNewTools); ++i) {
    const NewToolRow& row = kNewTools[i];
    auto* action = new TAction(this);
    action->SetName(row.name);
    action->SetCaption(row.caption);
    action->SetTag(static_cast<std::intptr_t>(i + 1));
    action->SetActionList(aclMain);
    action->OnExecute = [this](TObject* s) { OnNewToolExecute(s); };
    // A project can always be made; a tool only inside an open project.
    if (i > 0)
      action->OnUpdate = [this, action](TObject*) {
        action->SetEnabled(m_pProjectService && m_pProjectService->GetProjectDoc());
      };
    if (row.templateType == nullptr && miFileNew->Count() && !miFileNew->Items(miFileNew->Count() - 1)->IsSeparator())
      AddSeparator(this, miFileNew);
    AddActionItem(this, miFileNew, ItemName(action), action);
  }
  AddActionItem(this, miFile, u"miFileOpen", actFileOpen);
  AddSeparator(this, miFile);
  AddActionItem(this, miFile, u"miFileSave", actFileSave);
  AddActionItem(this, miFile, u"miFileSaveAs", actFileSaveAs);
  AddActionItem(this, miFile, u"miFileSaveProjectAsTemplate", actFileSaveProjectAsTemplate);
  AddSeparator(this, miFile);
  AddActionItem(this, miFile, u"miFileSaveAsTool", CommandAction(u"actFileSaveAsTool"));
  AddActionItem(this, miFile, u"miFileSaveToolAsTemplate", CommandAction(u"actFileSaveToolAsTemplate"));
  AddSeparator(this, miFile);
  AddActionItem(this, miFile, u"miFilePageSetup", actFilePageSetup);
  AddActionItem(this, miFile, u"miFilePrintPreview", actFilePrintPreview);
  AddActionItem(this, miFile, u"miFilePrint", CommandAction(u"actFilePrint"));
  AddSeparator(this, miFile);
  for (int i = 0; i < kRecentItems; ++i) {
    const std::u16string number(1, static_cast<char16_t>(u'1' + i));
    auto* item = new TTBXItem(this);
    item->SetName(u"miFileMru" + number);
    item->SetTag(i + 1);
    item->SetVisible(false);
    item->OnClick = [this](TObject* s) { OnFileRecentClick(s); };
    miFile->Add(item);
    miFileMru[i] = item;
  }
  auto* beforeExit = new TTBXSeparatorItem(this);
  beforeExit->SetName(u"miFileMruSeparator");
  beforeExit->SetVisible(false);
  miFile->Add(beforeExit);
  AddActionItem(this, miFile, u"miFileExit", actFileExit);
}

// The recent files the list holds, as "&1: path"; the items beyond it hide.
void TMainForm::ShowRecentFileItems() {
  for (int i = 0; i < kRecentItems; ++i) {
    const bool shown = i < static_cast<int>(m_recentFiles.size());
    miFileMru[i]->SetVisible(shown);
    miFileMru[i]->SetCaption(shown ? u"&" + std::u16string(1, static_cast<char16_t>(u'1' + i)) + u": " +
                                         DoubledAmpersands(m_recentFiles[i])
                                   : std::u16string());
  }
  if (TMenuItem* separator = miFile->Find(u"miFileMruSeparator")) separator->SetVisible(!m_recentFiles.empty());
}

void TMainForm::OnFileRecentClick(TObject* sender) {
  auto* item = dynamic_cast<TComponent*>(sender);
  presenters::IRecentFilesViewModel* recent = m_pAppViewModel ? m_pAppViewModel->GetRecentFilesViewModel() : nullptr;
  if (!item || !recent || item->Tag() < 1) return;
  TCursorGuard hourglass;
  if (presenters::ICommand* command = recent->GetCommand(static_cast<int>(item->Tag() - 1))) command->Execute(nullptr);
}

void TMainForm::OnNewToolExecute(TObject* sender) {
  auto* action = dynamic_cast<TComponent*>(sender);
  const std::intptr_t row = action ? action->Tag() : 0;
  if (row < 1 || row > static_cast<std::intptr_t>(std::size(kNewTools))) return;
  const NewToolRow& tool = kNewTools[row - 1];
  if (!tool.templateType) {
    if (!ActiveViewMayBeLeft() || !m_pProjectManager) return;
    if (tool.name == std::u16string_view(u"actToolkitPhase")) {
      m_pProjectManager->OnNewPhaseClick(sender);
    } else if (!m_bBusy) {
      CBusyHelper busy;
      m_pProjectManager->OnNewRelatedDocumentClick(sender);
    }
    return;
  }
  presenters::ICommand* command = m_pAppViewModel ? m_pAppViewModel->GetNewTemplateCommand() : nullptr;
  if (!command) return;
  presenters::CNewTemplateCommandArgs args(tool.templateType);
  command->Execute(&args);
}

void TMainForm::OnViewGoToExecute(TObject* sender) {
  auto* action = dynamic_cast<TComponent*>(sender);
  CProjectDocument* project = m_pProjectService ? m_pProjectService->GetProjectDoc() : nullptr;
  if (!action || !project || !m_pViewService || !ActiveViewMayBeLeft()) return;
  switch (action->Tag()) {
    case 0: m_pViewService->OpenView(project, CLSID_THomeView, u""); break;
    case 1: m_pViewService->OpenView(project->GetTeamDoc(), GUID_NULL, u""); break;
    case 2: m_pViewService->OpenView(project->GetTaskDoc(), GUID_NULL, u""); break;
    case 3: m_pViewService->OpenView(project->GetDataDoc(), GUID_NULL, u""); break;
    case 4: m_pViewService->OpenView(project->GetMetricDoc(), GUID_NULL, u""); break;
    case 5: m_pViewService->OpenView(project, CLSID_TProjectView, u"project"); break;
    case 6: m_pViewService->OpenView(project, CLSID_TProjectView, u"financial"); break;
    default: break;
  }
}

void TMainForm::OnViewRoadmapExecute(TObject*) {
  pnlDockLeft->SetVisible(!pnlDockLeft->Visible());
  actViewProject->SetChecked(pnlDockLeft->Visible());
  // The keys typed into the tree go on to the view once the tree is hidden.
  if (!pnlDockLeft->Visible() && m_pActiveView && IsFocusInProjectTree()) m_pActiveView->SetFocus();
}

void TMainForm::OnViewPaneExecute(TObject*) {
  auto* panes = servicehub::FindService<ITaskPaneService>(servicehub::kTaskPaneServiceGuid);
  if (!pnlDockRight->Visible()) {
    actViewPane->SetChecked(true);
    pnlDockRight->SetVisible(true);
    if (ITaskPane* active = panes ? panes->GetActivePane() : nullptr) panes->ShowPane(active, spShow | spReload);
    return;
  }
  ITaskPane* active = panes ? panes->GetActivePane() : nullptr;
  if (active && !active->CanLeave()) return;
  pnlDockRight->SetVisible(false);
  actViewPane->SetChecked(false);
}

void TMainForm::OnWindowRestoreExecute(TObject*) {
  for (int i = 0; i < MDIChildCount(); ++i)
    if (MDIChildren(i)->WindowState() == wsMinimized) MDIChildren(i)->SetWindowState(wsNormal);
}

void TMainForm::OnWindowCloseAllExecute(TObject*) {
  if (ActiveViewMayBeLeft()) CloseAllChildren();
}

// The top dock's menu lists the toolbars of the window, each checked while it shows; a
// click shows or hides it.
void TMainForm::CreateToolbarsMenu() {
  pmToolbars = new TPopupMenu(this);
  pmToolbars->SetName(u"pmToolbars");
  pmToolbars->OnPopup = [this](TObject* s) { OnLoadToolbarsMenu(s); };
  tbxDockMain->SetPopupMenu(pmToolbars);
  // View > Toolbars shows the same items.
  if (TMenuItem* toolbars = miView->Find(u"miViewToolbars")) {
    toolbars->SetLinkSubitems(pmToolbars->Items());
    toolbars->OnPopup = [this](TObject* s) { OnLoadToolbarsMenu(s); };
  }
}

void TMainForm::OnLoadToolbarsMenu(TObject*) {
  pmToolbars->Items()->Clear();
  std::vector<TTBXToolbar*> bars;
  if (m_pToolbars && m_pToolbars->tlbStandard) bars.push_back(m_pToolbars->tlbStandard);
  for (TTBXToolbar* bar : m_toolbars)
    if (bar) bars.push_back(bar);
  for (TTBXToolbar* bar : bars) {
    auto* item = new TTBXItem(pmToolbars);
    item->SetName(u"miToolbar" + bar->Name().substr(3));
    item->SetCaption(bar->Caption());
    item->SetChecked(bar->Visible());
    item->OnClick = [bar](TObject*) { bar->SetVisible(!bar->Visible()); };
    pmToolbars->Items()->Add(item);
  }
}

bool TMainForm::ActiveViewMayBeLeft() {
  auto* view = dynamic_cast<TBaseView*>(ActiveMDIChild());
  return !view || view->CanLeaveView();
}

// Menu commands first ask the active view whether it may be left.
void TMainForm::RunViewModelCommand(presenters::ICommand* command) {
  if (command && ActiveViewMayBeLeft()) command->Execute(nullptr);
}

void TMainForm::OnFileOpenExecute(TObject*) {
  if (m_pAppViewModel) RunViewModelCommand(m_pAppViewModel->GetOpenCommand());
}

void TMainForm::OnFileSaveExecute(TObject*) {
  if (ActiveViewMayBeLeft()) SaveProjectFromWindow(presenters::ESaveKind::kSave);
}

void TMainForm::OnFileSaveAsExecute(TObject*) {
  if (ActiveViewMayBeLeft()) SaveProjectFromWindow(presenters::ESaveKind::kSaveAs);
}

void TMainForm::OnFileExitExecute(TObject*) { Close(); }
