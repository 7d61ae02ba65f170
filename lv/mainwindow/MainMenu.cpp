// The main window's menu bar and the commands it runs: File (open, save, save as, exit),
// Edit and View > Zoom (over the command table, MainCommands.cpp), View > Coach,
// Tools (install templates, options) and Help, each an action of aclMain. The menu bar is the first row of the top
// dock.

#include "lv/mainwindow/MainFrm.h"
#include "lv/viewbase/BaseView.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolWin.h"
#include "presenters/application/ApplicationViewModel.h"
#include "presenters/commands/Command.h"

using namespace vcl;

namespace {

struct ActionRow {
  TAction* TMainForm::*field;
  const char16_t* name;
  const char16_t* caption;
  const char16_t* shortCut;  // empty: none
};

// clang-format off
constexpr ActionRow kActions[] = {
    {&TMainForm::actFileOpen,            u"actFileOpen",            u"&Open...",             u"Ctrl+O"},
    {&TMainForm::actFileSave,            u"actFileSave",            u"&Save",                u"Ctrl+S"},
    {&TMainForm::actFileSaveAs,          u"actFileSaveAs",          u"Save &As...",          u""},
    {&TMainForm::actFileExit,            u"actFileExit",            u"E&xit",                u""},
    {&TMainForm::actViewCoach,           u"actViewCoach",           u"&Coach",               u""},
    {&TMainForm::actToolsInstall,        u"actToolsInstall",        u"&Install Templates...", u""},
    {&TMainForm::actToolsOptions,        u"actToolsOptions",        u"&Options...",          u""},
    {&TMainForm::actHelpFeedback,        u"actHelpFeedback",        u"Send &Feedback...",    u""},
    {&TMainForm::actHelpCheckForUpdates, u"actHelpCheckForUpdates", u"Check for &Updates",   u""},
    {&TMainForm::actHelpAbout,           u"actHelpAbout",           u"&About",               u""},
};
// clang-format on

TTBXSubmenuItem* AddSubmenu(TMainForm* form, TTBXToolbar* bar, const char16_t* name, const char16_t* caption) {
  auto* submenu = new TTBXSubmenuItem(form);
  submenu->SetName(name);
  submenu->SetCaption(caption);
  bar->Items()->Add(submenu);
  return submenu;
}

void AddActionItem(TMainForm* form, TMenuItem* submenu, const char16_t* name, TAction* action) {
  auto* item = new TTBXItem(form);
  item->SetName(name);
  item->SetAction(action);
  submenu->Add(item);
}

void AddSeparator(TMainForm* form, TMenuItem* submenu) { submenu->Add(new TTBXSeparatorItem(form)); }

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
  actFileOpen->OnExecute = [this](TObject* s) { OnFileOpenExecute(s); };
  actFileSave->OnExecute = [this](TObject* s) { OnFileSaveExecute(s); };
  actFileSaveAs->OnExecute = [this](TObject* s) { OnFileSaveAsExecute(s); };
  actFileExit->OnExecute = [this](TObject* s) { OnFileExitExecute(s); };
  actToolsOptions->OnExecute = [this](TObject* s) { OnToolsOptionsExecute(s); };
  actViewCoach->SetHint(u"Coach");
  actViewCoach->OnExecute = [this](TObject* s) { OnViewMenuCoachExecute(s); };
  actViewCoach->OnUpdate = [this](TObject*) { OnViewCoachUpdate(); };
  auto runCommand = [this](presenters::ICommand* (presenters::IApplicationViewModel::*command)()) {
    return [this, command](TObject*) {
      if (m_pAppViewModel) RunViewModelCommand((m_pAppViewModel.get()->*command)());
    };
  };
  actToolsInstall->OnExecute = runCommand(&presenters::IApplicationViewModel::GetInstallTemplatesCommand);
  actHelpFeedback->OnExecute = runCommand(&presenters::IApplicationViewModel::GetFeedbackCommand);
  actHelpCheckForUpdates->OnExecute = runCommand(&presenters::IApplicationViewModel::GetCheckForUpdatesCommand);
  actHelpAbout->OnExecute = runCommand(&presenters::IApplicationViewModel::GetAboutCommand);

  CreateCommandTable();

  tlbMainMenu = new TTBXToolbar(this);
  tlbMainMenu->SetName(u"tlbMainMenu");
  tlbMainMenu->SetCaption(u"Menu");
  tlbMainMenu->SetMenuBar(true);
  tlbMainMenu->SetDockRow(0);
  tlbMainMenu->SetCurrentDock(tbxDockMain);
  miFile = AddSubmenu(this, tlbMainMenu, u"miFile", u"&File");
  AddActionItem(this, miFile, u"miFileOpen", actFileOpen);
  AddActionItem(this, miFile, u"miFileSave", actFileSave);
  AddActionItem(this, miFile, u"miFileSaveAs", actFileSaveAs);
  AddSeparator(this, miFile);
  AddActionItem(this, miFile, u"miFileExit", actFileExit);
  CreateCommandMenus();
  AddActionItem(this, miView, u"miViewCoach", actViewCoach);
  CreateWindowMenu();
  miTools = AddSubmenu(this, tlbMainMenu, u"miTools", u"&Tools");
  tbiCustomGlobalData = new TTBXItem(this);
  tbiCustomGlobalData->SetName(u"tbiCustomGlobalData");
  tbiCustomGlobalData->SetCaption(u"&Customize Data...");
  tbiCustomGlobalData->OnClick = [this](TObject* s) { OnCustomGlobalDataClick(s); };
  miTools->Add(tbiCustomGlobalData);
  AddActionItem(this, miTools, u"miToolsInstall", actToolsInstall);
  AddSeparator(this, miTools);
  AddActionItem(this, miTools, u"miToolsOptions", actToolsOptions);
  miHelp = AddSubmenu(this, tlbMainMenu, u"miHelp", u"&Help");
  miGettingStarted = new TTBXItem(this);
  miGettingStarted->SetName(u"miGettingStarted");
  miGettingStarted->SetCaption(u"&Getting Started");
  miGettingStarted->OnClick = runCommand(&presenters::IApplicationViewModel::GetGetStartedCommand);
  miHelp->Add(miGettingStarted);
  AddActionItem(this, miHelp, u"miHelpFeedback", actHelpFeedback);
  AddActionItem(this, miHelp, u"miHelpCheckForUpdates", actHelpCheckForUpdates);
  AddSeparator(this, miHelp);
  AddActionItem(this, miHelp, u"miHelpAbout", actHelpAbout);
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
