// The main window's menu bar and the commands it runs: File (New, open, save, save as,
// the active tool's save as, printing, the recent files, exit), Edit and View > Zoom (over
// the command table, MainCommands.cpp), View (Go To, the two panels, the active view's own
// items, Coach), Window, Tools and Help, each an action of aclMain. The active view's
// "main" menus are linked in between Edit and Window, its "view" items into View. The menu
// bar is the first row of the top dock, whose menu shows and hides the toolbars.

#include <span>
#include <string>
#include <utility>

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
#include "lv/viewbase/MenuTable.h"
#include "lv/viewbase/TaskPane.h"
#include "lv/viewbase/TaskPaneService.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolWin.h"
#include "presenters/application/ApplicationViewModel.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/commands/Command.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

using namespace vcl;
using mainframe::DoubledAmpersands;

namespace {

using Handler = void (TMainForm::*)(TObject*);

// One action of aclMain. CreateMainMenu makes the action, stores it through field and gives it
// name, the text by which CommandAction and the menu bar rows refer to it. A changed name has to
// be changed in those tables too.
struct ActionRow {
  TAction* TMainForm::*field;
  const char16_t* name;
  const char16_t* caption;
  const char16_t* shortCut;  // empty: none
};

// clang-format off
constexpr ActionRow kActions[] = {
    {&TMainForm::actFileOpen,                  u"actFileOpen",                  u"Op&en...",                    u"Ctrl+O"},
    {&TMainForm::actFileSave,                  u"actFileSave",                  u"&Save",                       u"Ctrl+S"},
    {&TMainForm::actFileSaveAs,                u"actFileSaveAs",                u"Sav&e As...",                 u""},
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
    {&TMainForm::actHelpFeedback,              u"actHelpFeedback",              u"&Feedback",                   u""},
    {&TMainForm::actHelpCheckForUpdates,       u"actHelpCheckForUpdates",       u"Check for Up&dates",          u""},
    {&TMainForm::actHelpAbout,                 u"actHelpAbout",                 u"&About Lumivane",             u""},
};

// File > New: each action's template type, which the view model's New command takes; the
// tag of an action is its row, counted from 1. Phase and Related Document go to the tree.
struct NewToolRow {
  const char16_t* name;
  const char16_t* caption;
  const char16_t* templateType;  // null: the tree's own command
};
// Project has to stay the first row, because CreateNewToolActions leaves row 0 enabled without an
// open project. The other rows can move freely: the tag is taken from the position when the action
// is made, and OnNewToolExecute reads the row back from the tag.
constexpr NewToolRow kNewTools[] = {
    {u"actToolkitProject",         u"&Project...",            u"Project"},
    {u"actToolkitProcessMap",      u"Process &Map",           u"Process Map"},
    {u"actToolkitForm",            u"&Form",                  u"Form"},
    {u"actToolkitAnalysisCapture", u"&Analysis Capture",      u"Form\\Analysis Capture"},
    {u"actToolkitIdeaMap",         u"&Idea Map",              u"Brainstorm\\Idea Map"},
    {u"actToolkitFishbone",        u"Fishb&one",              u"Brainstorm\\Fishbone"},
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

// What a row of the menu bar makes: an item, a submenu, a separator, or a group where the
// active view's items are linked in.
enum class EBarItem { kItem, kSubmenu, kSeparator, kGroup };

// A menu row together with the class of item it makes. AddMenuBarRows picks the class by item and
// passes row on to CMenuItems. The helpers below fill both, so a line of the table names just what
// differs.
struct TBarRow {
  EBarItem item;
  TMenuRow<TMainForm> row;
};

using Click = TMenuClick<TMainForm>;

constexpr TBarRow Sub(int depth, const char16_t* name, const char16_t* caption) {
  return {EBarItem::kSubmenu, {depth, name, caption}};
}
// An item that follows the action; it shows the action's caption unless it has its own.
constexpr TBarRow Act(int depth, const char16_t* name, const char16_t* action, const char16_t* caption = u"") {
  // The fields are filled by position, so the action comes last, after placeholders for the fields
  // that an item with an action does not use. If the order of TMenuRow's fields changes, the
  // helpers here have to follow.
  return {EBarItem::kItem, {depth, name, caption, 0, {}, 0, EMenuRow::kItem, action}};
}
// An item with a handler of its own and no action. The tag tells apart items that share a handler,
// as with the recent files, and kHidden is for items that stay out of sight until there is
// something to list.
constexpr TBarRow Run(int depth, const char16_t* name, const char16_t* caption, Click click, int tag = 0,
                      EMenuRow kind = EMenuRow::kItem) {
  return {EBarItem::kItem, {depth, name, caption, tag, click, 0, kind}};
}
// A separator needs a name only if code looks it up later, as ShowRecentFileItems does with
// miFileMruSeparator.
constexpr TBarRow Sep(int depth, const char16_t* name = nullptr, EMenuRow kind = EMenuRow::kItem) {
  return {EBarItem::kSeparator, {depth, name, u"", 0, {}, 0, kind}};
}
// A group has no items of its own in the table; CreateMainMenu keeps the two groups in
// tbiChildMenus and tbiViewItems.
constexpr TBarRow Group(int depth, const char16_t* name) { return {EBarItem::kGroup, {depth, name, u""}}; }

constexpr EMenuRow kHidden = EMenuRow::kHidden;

// Declared here because CreateMainMenu calls it ahead of its definition. The definition stands in
// a later unnamed namespace of the same source file, which is the same namespace, so both declare
// one function.
void AddMenuBarRows(TMainForm& form, TMenuItem& root, std::span<const TBarRow> rows);

}  // namespace

// The menu bar, depth first. The recent files, the window list and More Windows show when
// there is something to list; the groups take the active view's menus and View items.
struct CMenuBarRows {
  // Click accepts handlers of different shapes: OnFileRecentClick takes a TObject*,
  // OnHelpItemClick a TComponent*, and OnWindowCascadeClick nothing. These three have names
  // because several rows share each of them.
  static constexpr Click kRecent{&TMainForm::OnFileRecentClick};
  static constexpr Click kWindowList{&TMainForm::OnWindowListClick};
  static constexpr Click kHelp{&TMainForm::OnHelpItemClick};
  // clang-format off
  static constexpr TBarRow kRows[] = {
      Sub(0, u"miFile", u"&File"),
        Sub(1, u"miFileNew", u"&New"),
          Act(2, u"miToolkitProject", u"actToolkitProject"),
          Act(2, u"miToolkitProcessMap", u"actToolkitProcessMap"),
          Act(2, u"miToolkitForm", u"actToolkitForm"),
          Act(2, u"miToolkitAnalysisCapture", u"actToolkitAnalysisCapture"),
          Act(2, u"miToolkitIdeaMap", u"actToolkitIdeaMap"),
          Act(2, u"miToolkitFishbone", u"actToolkitFishbone"),
          Act(2, u"miToolkitCTTree", u"actToolkitCTTree"),
          Act(2, u"miToolkitBallot", u"actToolkitBallot"),
          Act(2, u"miToolkitPresentation", u"actToolkitPresentation"),
          Act(2, u"miToolkitVsm", u"actToolkitVsm"),
          Act(2, u"miToolkitUserDefinedTool", u"actToolkitUserDefinedTool"),
          Sep(2),
          Act(2, u"miToolkitPhase", u"actToolkitPhase"),
          Sep(2),
          Act(2, u"miToolkitRelatedDocument", u"actToolkitRelatedDocument"),
        Act(1, u"miFileOpen", u"actFileOpen"),
        Sep(1),
        Act(1, u"miFileSave", u"actFileSave"),
        Act(1, u"miFileSaveAs", u"actFileSaveAs"),
        Act(1, u"miFileSaveProjectAsTemplate", u"actFileSaveProjectAsTemplate"),
        Sep(1),
        Act(1, u"miFileSaveAsTool", u"actFileSaveAsTool"),
        Act(1, u"miFileSaveToolAsTemplate", u"actFileSaveToolAsTemplate"),
        Sep(1),
        Act(1, u"miFileRealImport", u"actFileImport", u"&Import Visio..."),
        Sep(1),
        Act(1, u"miFilePageSetup", u"actFilePageSetup"),
        Act(1, u"miFilePrintPreview", u"actFilePrintPreview"),
        Act(1, u"miFilePrint", u"actFilePrint"),
        Sep(1),
        Run(1, u"miFileMru1", u"", kRecent, 1, kHidden),
        Run(1, u"miFileMru2", u"", kRecent, 2, kHidden),
        Run(1, u"miFileMru3", u"", kRecent, 3, kHidden),
        Run(1, u"miFileMru4", u"", kRecent, 4, kHidden),
        Run(1, u"miFileMru5", u"", kRecent, 5, kHidden),
        Sep(1, u"miFileMruSeparator", kHidden),
        Act(1, u"miFileExit", u"actFileExit"),
      Sub(0, u"miEdit", u"&Edit"),
        Act(1, u"miEditNew", u"actEditNew"),
        Sep(1),
        Act(1, u"miEditUndo", u"actEditUndo"),
        Act(1, u"miEditRedo", u"actEditRedo"),
        Sep(1),
        Act(1, u"miEditCut", u"actEditCut"),
        Act(1, u"miEditCopy", u"actEditCopy"),
        Act(1, u"miEditPaste", u"actEditPaste"),
        Act(1, u"miEditPasteSpecial", u"actEditPasteSpecial"),
        Act(1, u"miEditDelete", u"actEditDelete"),
        Sep(1),
        Act(1, u"miEditSelectAll", u"actEditSelectAll"),
        Sep(1),
        Act(1, u"miEditFind", u"actEditFind"),
        Act(1, u"miEditReplace", u"actEditReplace"),
        Sep(1),
        Act(1, u"miEditProperties", u"actEditProperties"),
      Sub(0, u"miView", u"&View"),
        Sub(1, u"miViewGoTo", u"&Go To"),
          Act(2, u"miViewGoToHome", u"actViewGoToHome"),
          Act(2, u"miViewGoToTeam", u"actViewGoToTeam"),
          Act(2, u"miViewGoToTasks", u"actViewGoToTasks"),
          Act(2, u"miViewGoToProcessData", u"actViewGoToProcessData"),
          Act(2, u"miViewGoToMetrics", u"actViewGoToMetrics"),
          Act(2, u"miViewGoToProjectData", u"actViewGoToProjectData"),
          Act(2, u"miViewGoToFinancial", u"actViewGoToFinancial"),
        Sep(1),
        Act(1, u"miViewProject", u"actViewProject"),
        Act(1, u"miViewPane", u"actViewPane"),
        Sub(1, u"miViewToolbars", u"&Toolbars"),
        Sep(1),
        Group(1, u"tbiViewItems"),
        Sep(1),
        Sub(1, u"miViewZoomMenu", u"&Zoom"),
          Act(2, u"miViewZoom400", u"actViewZoom400"),
          Act(2, u"miViewZoom200", u"actViewZoom200"),
          Act(2, u"miViewZoom150", u"actViewZoom150"),
          Act(2, u"miViewZoom100", u"actViewZoom100"),
          Act(2, u"miViewZoom75", u"actViewZoom75"),
          Act(2, u"miViewZoom50", u"actViewZoom50"),
          Sep(2),
          Act(2, u"miViewZoomPageWidth", u"actViewZoomPageWidth"),
          Act(2, u"miViewZoomWholePage", u"actViewZoomWholePage"),
          Sep(2),
          Act(2, u"miViewZoomZoom", u"actViewZoomZoom"),
        Act(1, u"miViewCoach", u"actViewCoach"),
      Group(0, u"tbiChildMenus"),
      Sub(0, u"miWindow", u"&Window"),
        Run(1, u"miWindowCascade", u"&Cascade", Click(&TMainForm::OnWindowCascadeClick)),
        Run(1, u"miWindowTile", u"&Tile", Click(&TMainForm::OnWindowTileClick)),
        Act(1, u"miWindowArrange", u"actWindowArrange"),
        Sep(1),
        Act(1, u"miWindowMinimizeAll", u"actWindowMinimizeAll"),
        Act(1, u"miWindowRestore", u"actWindowRestore"),
        Sep(1),
        Act(1, u"miWindowClose", u"actWindowClose"),
        Act(1, u"miWindowCloseAll", u"actWindowCloseAll"),
        Sep(1),
        Run(1, u"miWindow1", u"&1", kWindowList, 0, kHidden),
        Run(1, u"miWindow2", u"&2", kWindowList, 0, kHidden),
        Run(1, u"miWindow3", u"&3", kWindowList, 0, kHidden),
        Run(1, u"miWindow4", u"&4", kWindowList, 0, kHidden),
        Run(1, u"miWindow5", u"&5", kWindowList, 0, kHidden),
        Run(1, u"miWindow6", u"&6", kWindowList, 0, kHidden),
        Run(1, u"miWindow7", u"&7", kWindowList, 0, kHidden),
        Run(1, u"miWindow8", u"&8", kWindowList, 0, kHidden),
        Run(1, u"miWindow9", u"&9", kWindowList, 0, kHidden),
        Run(1, u"miMoreWindows", u"&More Windows...", Click(&TMainForm::OnMoreWindowsClick), 0, kHidden),
      Sub(0, u"miTools", u"&Tools"),
        Act(1, u"miToolsSpelling", u"actToolsSpelling"),
        Act(1, u"miToolsProtect", u"actToolsProtect"),
        Sep(1),
        Run(1, u"tbiCustomGlobalData", u"&Customize Data...", Click(&TMainForm::OnCustomGlobalDataClick)),
        Act(1, u"miToolsInstall", u"actToolsInstall"),
        Act(1, u"miLaunchDashboard", u"actLaunchDashboard"),
        Sep(1),
        Act(1, u"miToolsOptions", u"actToolsOptions"),
      Sub(0, u"miHelp", u"&Help"),
        Act(1, u"miHelpMain", u"actHelpMain", u"&Help"),
        Act(1, u"miHelpContents", u"actHelpContents"),
        Run(1, u"miGettingStarted", u"&Getting Started", kHelp),
        Sep(1),
        Act(1, u"miHelpTutorials", u"actHelpTutorials", u"View &Webcasts"),
        Act(1, u"miHelpOnTheWeb", u"actHelpOnTheWeb", u"Lumivane &on the Web"),
        Run(1, u"miHelpAnswersBase", u"&Knowledge Base", kHelp),
        Run(1, u"miHelpTechnicalSupport", u"&Technical Support", kHelp),
        Run(1, u"miHelpContactUs", u"Contact &Us", kHelp),
        Sep(1),
        Act(1, u"miHelpFeedback", u"actHelpFeedback"),
        Act(1, u"miHelpCheckForUpdates", u"actHelpCheckForUpdates"),
        Sep(1),
        Act(1, u"miHelpAbout", u"actHelpAbout"),
  };
  // clang-format on
};

// What the main commands do, as the status bar says it while the pointer is over one of
// their buttons or menu items; the tooltip keeps the short hint (the command's own hint, or
// its caption). The commands whose hint is given elsewhere keep it as it is: Coach, Import
// and the tool's Save As, whose hint is its caption, which the views change.
// clang-format off
constexpr std::pair<const char16_t*, const char16_t*> kCommandDescriptions[] = {
    {u"actFileOpen",                  u"Opens a project, a template or a tool file"},
    {u"actFileSave",                  u"Saves the project"},
    {u"actFileSaveAs",                u"Saves the project under another name"},
    {u"actFileSaveProjectAsTemplate", u"Saves the project as a template for new projects"},
    {u"actFilePageSetup",             u"Sets the paper, the margins and the header and footer of the pages"},
    {u"actFilePrintPreview",          u"Shows the pages of the active view as they print"},
    {u"actFilePrint",                 u"Prints the active view"},
    {u"actFileExit",                  u"Closes the project and ends the program"},
    {u"actEditUndo",                  u"Takes back the last change"},
    {u"actEditRedo",                  u"Makes the change that was taken back again"},
    {u"actEditCut",                   u"Moves the selection to the clipboard"},
    {u"actEditCopy",                  u"Copies the selection to the clipboard"},
    {u"actEditPaste",                 u"Inserts what the clipboard holds"},
    {u"actEditDelete",                u"Deletes the selection"},
    {u"actEditSelectAll",             u"Selects everything in the active view"},
    {u"actEditFind",                  u"Finds a text in the active view"},
    {u"actEditReplace",               u"Finds a text and replaces it"},
    {u"actViewProject",               u"Shows or hides the Project Manager"},
    {u"actViewPane",                  u"Shows or hides the task pane"},
    {u"actViewBirdsEye",              u"Shows the whole diagram in a small window, to move about it"},
    {u"actViewZoom",                  u"Shows the view larger or smaller"},
    {u"actSlidesAutoPan",             u"Scrolls the view as the pointer moves"},
    {u"actFormatBold",                u"Makes the selected text bold"},
    {u"actFormatItalic",              u"Makes the selected text italic"},
    {u"actFormatUnderline",           u"Underlines the selected text"},
    {u"actFormatAlignLeft",           u"Aligns the text on the left"},
    {u"actFormatAlignCenter",         u"Centres the text"},
    {u"actFormatAlignRight",          u"Aligns the text on the right"},
    {u"actFormatListNumber",          u"Numbers the paragraphs"},
    {u"actFormatListBullet",          u"Puts a bullet before each paragraph"},
    {u"actFormatIndentDecrease",      u"Moves the paragraphs to the left"},
    {u"actFormatIndentIncrease",      u"Moves the paragraphs to the right"},
    {u"actToolsSpelling",             u"Checks the spelling in the active view"},
    {u"actToolsOptions",              u"Sets the program's options"},
};
// clang-format on

void TMainForm::DescribeCommands() {
  // The actions must exist already; a name without an action is skipped. A hint has its short text
  // before the bar and its long text after it. If actFileOpen has no hint yet, its caption
  // "Op&en..." becomes "Open..." and the hint "Open...|Opens a project, a template or a tool
  // file". A second run gives the same hint, since GetShortHint takes the part before the bar.
  for (const auto& [name, description] : kCommandDescriptions) {
    TAction* action = CommandAction(name);
    if (!action) continue;
    const std::u16string shortHint =
        action->Hint().empty() ? StripHotkey(action->Caption()) : GetShortHint(action->Hint());
    action->SetHint(shortHint + u"|" + description);
  }
}

// Builds in the order the later steps need: the actions with their handlers, then the menu bar,
// whose rows look those actions up by name, then the fields that point at single items, and last
// the toolbars menu, which goes through miView.
void TMainForm::CreateMainMenu() {
  aclMain = new TActionList(this);
  aclMain->SetName(u"aclMain");
  for (const ActionRow& row : kActions) {
    // The window owns the action, while the action list groups it. The member pointer sets the
    // matching field, such as actFileOpen, which the code below then uses directly.
    auto* action = new TAction(this);
    action->SetName(row.name);
    action->SetCaption(row.caption);
    if (*row.shortCut) action->SetShortCut(TextToShortCut(row.shortCut));
    action->SetActionList(aclMain);
    this->*row.field = action;
  }
  // Has to come after the loop above has set the fields, since the table copies their pointers.
  // Other actions get their handler further down: Find and Replace need a mode, and the help
  // commands go to the view model.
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
  // The handler is copied into the closure, because the table is a local that is gone by the time
  // an action fires.
  for (const auto& [action, handler] : handlers)
    action->OnExecute = [this, handler = handler](TObject* s) { (this->*handler)(s); };
  // The number picks the mode, 0 for Find and 1 for Replace; OnEditFindExecute passes it on to the
  // active view.
  actEditFind->OnExecute = [this](TObject*) { OnEditFindExecute(0); };
  actEditReplace->OnExecute = [this](TObject*) { OnEditFindExecute(1); };
  // Until the idle pass has looked at the active view, the commands it decides are off.
  for (TAction* action : {actFilePageSetup, actFilePrintPreview, actEditFind, actEditReplace, actToolsSpelling,
                          actWindowRestore, actWindowCloseAll})
    action->SetEnabled(false);
  actViewCoach->SetHint(u"Coach|Opens the coach of the item selected in the project tree");
  actViewCoach->OnUpdate = [this](TObject*) { OnViewCoachUpdate(); };
  // Returns a handler for one getter of the view model. m_pAppViewModel is looked at when the
  // command runs and not here, because the view model is bound later than the menu is made; until
  // then such a command does nothing. The getter is captured by value, as the parameter is gone by
  // then.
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

  actTessarinActions = new TActionList(this);
  actTessarinActions->SetName(u"actTessarinActions");
  // Made on its own because it goes into the second list. ShowCommandItems later sets its
  // visibility and caption from the view model's command.
  actLaunchDashboard = new TAction(this);
  actLaunchDashboard->SetName(u"actLaunchDashboard");
  actLaunchDashboard->SetCaption(u"Launch &Dashboard");
  actLaunchDashboard->SetActionList(actTessarinActions);
  // Shown once the view model offers it (the server edition).
  actLaunchDashboard->SetVisible(false);
  actLaunchDashboard->OnExecute = [this](TObject* s) { OnLaunchDashboard(s); };

  // These calls must come before AddMenuBarRows: the rows name the actions made here, such as
  // actToolkitForm or actViewGoToTeam, and a row is tied to its action at the moment it is built.
  CreateCommandTable();
  CreateNewToolActions();
  CreateGoToActions();
  CreateWindowActions();

  tlbMainMenu = new TTBXToolbar(this);
  tlbMainMenu->SetName(u"tlbMainMenu");
  tlbMainMenu->SetCaption(u"Menu");
  tlbMainMenu->SetMenuBar(true);
  tlbMainMenu->SetDockRow(0);
  tlbMainMenu->SetCurrentDock(tbxDockMain);
  mdiMain = new TTBXMDIHandler(this);
  mdiMain->SetName(u"mdiMain");
  mdiMain->SetToolbar(tlbMainMenu);
  AddMenuBarRows(*this, *tlbMainMenu->Items(), CMenuBarRows::kRows);
  // Both lookups give null for a name that is not there or belongs to another class, so a row
  // renamed in kRows ends up as a null field here. miView and miWindow are used straight away and
  // must be found.
  auto submenu = [this](const char16_t* name) { return dynamic_cast<TTBXSubmenuItem*>(FindComponent(name)); };
  auto item = [this](std::u16string_view name) { return dynamic_cast<TMenuItem*>(FindComponent(name)); };
  miFile = submenu(u"miFile");
  miFileNew = submenu(u"miFileNew");
  miEdit = submenu(u"miEdit");
  miView = submenu(u"miView");
  miWindow = submenu(u"miWindow");
  miTools = submenu(u"miTools");
  miHelp = submenu(u"miHelp");
  miGettingStarted = item(u"miGettingStarted");
  tbiCustomGlobalData = item(u"tbiCustomGlobalData");
  miMoreWindows = item(u"miMoreWindows");
  tbiChildMenus = item(u"tbiChildMenus");
  tbiViewItems = item(u"tbiViewItems");
  // The name is put together from one digit: i = 0 gives miFileMru1 and i = 4 gives miFileMru5.
  // One digit allows for no more than nine items. kRecentItems must match the rows in the table,
  // as ShowRecentFileItems relies on these pointers being set.
  for (int i = 0; i < kRecentItems; ++i) miFileMru[i] = item(u"miFileMru" + std::u16string(1, char16_t(u'1' + i)));
  // The size of miWindowList decides how many names are asked for; the table has nine rows,
  // miWindow1 to miWindow9.
  for (int i = 0; i < static_cast<int>(miWindowList.size()); ++i)
    miWindowList[i] = item(u"miWindow" + std::u16string(1, char16_t(u'1' + i)));
  miWindow->OnPopup = [this](TObject* s) { OnLoadWindowMenu(s); };
  CreateToolbarsMenu();
}

namespace {

// Each row's item of its class under the last row a level up; an item that follows an
// action shows the action's caption unless the row gives its own.
void AddMenuBarRows(TMainForm& form, TMenuItem& root, std::span<const TBarRow> rows) {
  // parents[d] is the item that a row of depth d goes into. miFile at depth 0 goes into root and
  // becomes parents[1]; miFileNew goes into it and becomes parents[2], which takes the New items;
  // miFileOpen at depth 1 then goes into parents[1], still miFile. A row may be at most one level
  // deeper than the row before it, or it would land in a null or an old parent.
  CMenuItems items;
  TMenuItem* parents[CMenuItems::kMaxDepth] = {&root};
  for (const TBarRow& bar : rows) {
    const TMenuRow<TMainForm>& row = bar.row;
    TMenuItem& parent = *parents[row.depth];
    TMenuItem* item = nullptr;
    // The four cases cover EBarItem. A new kind without a case would leave item null for the lines
    // below.
    switch (bar.item) {
      case EBarItem::kItem: item = items.AddItem<TTBXItem>(form, parent, row); break;
      case EBarItem::kSubmenu: item = items.AddItem<TTBXSubmenuItem>(form, parent, row); break;
      case EBarItem::kSeparator: item = items.AddItem<TTBXSeparatorItem>(form, parent, row); break;
      case EBarItem::kGroup: item = items.AddItem<TTBGroupItem>(form, parent, row); break;
    }
    if (row.action) {
      item->SetAction(form.CommandAction(row.action));
      // Set after the action, because SetAction brings the action's caption along. miHelpMain thus
      // reads "&Help" although actHelpMain is made with "&Lumivane Help".
      if (*row.caption) item->SetCaption(row.caption);
    }
    // A row on the deepest level cannot have children, and the test keeps the write inside the
    // array.
    if (row.depth + 1 < CMenuItems::kMaxDepth) parents[row.depth + 1] = item;
  }
}

}  // namespace

// File > New: one action per row of kNewTools, its tag the row counted from 1.
void TMainForm::CreateNewToolActions() {
  for (std::size_t i = 0; i < std::size(kNewTools); ++i) {
    const NewToolRow& row = kNewTools[i];
    auto* action = new TAction(this);
    action->SetName(row.name);
    action->SetCaption(row.caption);
    // Counting from 1 keeps 0 free for a sender without a row, which OnNewToolExecute turns away.
    // actToolkitProject gets 1 and actToolkitRelatedDocument 13.
    action->SetTag(static_cast<std::intptr_t>(i + 1));
    action->SetActionList(aclMain);
    action->OnExecute = [this](TObject* s) { OnNewToolExecute(s); };
    // A project can always be made; a tool only inside an open project.
    if (i > 0)
      action->OnUpdate = [this, action](TObject*) {
        // Asked anew at each update, so opening or closing a project needs no extra call to switch
        // the tools on or off. The closure belongs to the very action it points to, so the pointer
        // stays good.
        action->SetEnabled(m_pProjectService && m_pProjectService->GetProjectDoc());
      };
  }
}

// View > Go To, by tag: on while a project is open.
void TMainForm::CreateGoToActions() {
  for (int tag = 0; tag < static_cast<int>(std::size(kGoTo)); ++tag) {
    auto* action = new TAction(this);
    action->SetName(kGoTo[tag][0]);
    action->SetCaption(kGoTo[tag][1]);
    // The tag is the row counted from 0, unlike the New actions, and OnViewGoToExecute switches on
    // it. Moving a row of kGoTo therefore means renumbering the cases there.
    action->SetTag(tag);
    action->SetActionList(aclMain);
    action->OnExecute = [this](TObject* s) { OnViewGoToExecute(s); };
    action->OnUpdate = [this, action](TObject*) {
      action->SetEnabled(m_pProjectService && m_pProjectService->GetProjectDoc());
    };
  }
}

// Four menu items share this handler, so the command is found by the item's name. The names must
// be the same as in the menu bar rows; an unknown name or a null item runs nothing, and so does a
// getter that returns null.
void TMainForm::OnHelpItemClick(TComponent* item) {
  using presenters::IApplicationViewModel;
  struct HelpRow {
    const char16_t* item;
    presenters::ICommand* (IApplicationViewModel::*command)();
  };
  static constexpr HelpRow kHelpRows[] = {
      {u"miGettingStarted", &IApplicationViewModel::GetGetStartedCommand},
      {u"miHelpAnswersBase", &IApplicationViewModel::GetKnowledgebaseCommand},
      {u"miHelpTechnicalSupport", &IApplicationViewModel::GetTechnicalSupportCommand},
      {u"miHelpContactUs", &IApplicationViewModel::GetContactUsCommand},
  };
  for (const HelpRow& row : kHelpRows)
    if (m_pAppViewModel && item && item->Name() == row.item)
      RunViewModelCommand((m_pAppViewModel.get()->*row.command)());
}

void TMainForm::OnWindowCascadeClick() { Cascade(); }
void TMainForm::OnWindowTileClick() { Tile(); }

// The recent files the list holds, as "&1: path"; the items beyond it hide.
void TMainForm::ShowRecentFileItems() {
  // Shows the first kRecentItems entries of m_recentFiles: a longer list is cut, a shorter one
  // leaves the other items hidden with an empty caption. For i = 0 and the path R&D.lvt the
  // caption is "&1: R&&D.lvt", so that 1 is the access key and the doubled sign shows as a single
  // one.
  for (int i = 0; i < kRecentItems; ++i) {
    const bool shown = i < static_cast<int>(m_recentFiles.size());
    miFileMru[i]->SetVisible(shown);
    miFileMru[i]->SetCaption(shown ? u"&" + std::u16string(1, static_cast<char16_t>(u'1' + i)) + u": " +
                                         DoubledAmpersands(m_recentFiles[i])
                                   : std::u16string());
  }
  // Another separator stands above the recent items, so with an empty list this one would directly
  // follow it.
  if (TMenuItem* separator = miFile->Find(u"miFileMruSeparator")) separator->SetVisible(!m_recentFiles.empty());
}

void TMainForm::OnFileRecentClick(TObject* sender) {
  auto* item = dynamic_cast<TComponent*>(sender);
  presenters::IRecentFilesViewModel* recent = m_pAppViewModel ? m_pAppViewModel->GetRecentFilesViewModel() : nullptr;
  // The rows carry the tags 1 to 5 while the commands are counted from 0, so miFileMru1 asks for
  // command 0. A tag below 1 means the sender is no recent item.
  if (!item || !recent || item->Tag() < 1) return;
  TCursorGuard hourglass;
  if (presenters::ICommand* command = recent->GetCommand(static_cast<int>(item->Tag() - 1))) command->Execute(nullptr);
}

// Serves the whole New menu. Rows with a template type go to the view model's New command; the two
// without one are commands of the project tree. The row comes from the sender's tag, and a sender
// that is no component gives 0 and ends at the range test.
void TMainForm::OnNewToolExecute(TObject* sender) {
  auto* action = dynamic_cast<TComponent*>(sender);
  const std::intptr_t row = action ? action->Tag() : 0;
  if (row < 1 || row > static_cast<std::intptr_t>(std::size(kNewTools))) return;
  const NewToolRow& tool = kNewTools[row - 1];
  if (!tool.templateType) {
    if (!ActiveViewMayBeLeft() || !m_pProjectManager) return;
    // Wrapping one side in a string_view makes this compare the text; two bare pointers would be
    // compared by address.
    if (tool.name == std::u16string_view(u"actToolkitPhase")) {
      m_pProjectManager->OnNewPhaseClick(sender);
    } else if (!m_bBusy) {
      // Held until the tree's command returns. A request that arrives while m_bBusy is set is
      // dropped, not queued.
      CBusyHelper busy;
      m_pProjectManager->OnNewRelatedDocumentClick(sender);
    }
    return;
  }
  presenters::ICommand* command = m_pAppViewModel ? m_pAppViewModel->GetNewTemplateCommand() : nullptr;
  if (!command) return;
  // The arguments live on the stack and are passed by pointer, so they are valid until Execute
  // returns and no longer.
  presenters::CNewTemplateCommandArgs args(tool.templateType);
  command->Execute(&args);
}

void TMainForm::OnViewGoToExecute(TObject* sender) {
  auto* action = dynamic_cast<TComponent*>(sender);
  CProjectDocument* project = m_pProjectService ? m_pProjectService->GetProjectDoc() : nullptr;
  // The active view is asked last, so it is not troubled when there is no project or view service
  // to carry out the jump.
  if (!action || !project || !m_pViewService || !ActiveViewMayBeLeft()) return;
  // The cases follow the order of kGoTo. The team, task, data and metric documents are opened as
  // themselves, with GUID_NULL in place of a view class; home, project data and financial data are
  // views of the project document. Cases 5 and 6 open the same view class and differ in the last
  // argument.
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
  // Read back from the panel after the switch, so that the check mark and the panel agree.
  actViewProject->SetChecked(pnlDockLeft->Visible());
  // A shown tree takes the keys; those typed into it go on to the view once it is hidden.
  if (pnlDockLeft->Visible()) {
    // CanFocus is tested first because in VCL setting the focus to a hidden or disabled control
    // raises an exception.
    if (m_pProjectManager && m_pProjectManager->NodeTree()->CanFocus()) m_pProjectManager->NodeTree()->SetFocus();
  } else if (m_pActiveView && IsFocusInProjectTree()) {
    m_pActiveView->SetFocus();
  }
}

// Works as a switch. Showing asks nobody and has the active pane shown again with spReload; hiding
// asks the pane first. Without the service or an active pane the panel still opens and closes.
void TMainForm::OnViewPaneExecute(TObject*) {
  auto* panes = servicehub::FindService<ITaskPaneService>(servicehub::kTaskPaneServiceGuid);
  if (!pnlDockRight->Visible()) {
    actViewPane->SetChecked(true);
    pnlDockRight->SetVisible(true);
    if (ITaskPane* active = panes ? panes->GetActivePane() : nullptr) panes->ShowPane(active, spShow | spReload);
    return;
  }
  ITaskPane* active = panes ? panes->GetActivePane() : nullptr;
  // Asked before the panel or the check mark is touched, so a refusal leaves both as they were.
  if (active && !active->CanLeave()) return;
  pnlDockRight->SetVisible(false);
  actViewPane->SetChecked(false);
}

void TMainForm::OnWindowRestoreExecute(TObject*) {
  // Windows in other states, such as maximized ones, are left alone.
  for (int i = 0; i < MDIChildCount(); ++i)
    if (MDIChildren(i)->WindowState() == wsMinimized) MDIChildren(i)->SetWindowState(wsNormal);
}

void TMainForm::OnWindowCloseAllExecute(TObject*) {
  // Just the active view is asked here; the other windows are left to CloseAllChildren.
  if (ActiveViewMayBeLeft()) CloseAllChildren();
}

// The top dock's menu lists the toolbars of the window, each checked while it shows; a
// click shows or hides it.
void TMainForm::CreateToolbarsMenu() {
  // The menu is made empty and filled by OnLoadToolbarsMenu when it opens, so toolbars created
  // after this call appear in it too.
  pmToolbars = new TPopupMenu(this);
  pmToolbars->SetName(u"pmToolbars");
  pmToolbars->OnPopup = [this](TObject* s) { OnLoadToolbarsMenu(s); };
  tbxDockMain->SetPopupMenu(pmToolbars);
  // View > Toolbars shows the same items.
  if (TMenuItem* toolbars = miView->Find(u"miViewToolbars")) {
    // The submenu links to the items of pmToolbars instead of holding copies. It needs its own
    // OnPopup, since opening it from the View menu does not open pmToolbars and the list would
    // stay as it last was.
    toolbars->SetLinkSubitems(pmToolbars->Items());
    toolbars->OnPopup = [this](TObject* s) { OnLoadToolbarsMenu(s); };
  }
}

void TMainForm::OnLoadToolbarsMenu(TObject*) {
  // Clearing comes first because the new items get the same names as the old ones, and VCL does
  // not let two components of one owner share a name. The toolbars are then collected afresh, the
  // Standard toolbar first, and empty places in m_toolbars are passed over.
  pmToolbars->Items()->Clear();
  std::vector<TTBXToolbar*> bars;
  if (m_pToolbars && m_pToolbars->tlbStandard) bars.push_back(m_pToolbars->tlbStandard);
  for (TTBXToolbar* bar : m_toolbars)
    if (bar) bars.push_back(bar);
  for (TTBXToolbar* bar : bars) {
    auto* item = new TTBXItem(pmToolbars);
    // Drops the three letters of the prefix: a bar named tlbMainMenu would give miToolbarMainMenu.
    // A name shorter than three characters would make substr throw.
    item->SetName(u"miToolbar" + bar->Name().substr(3));
    item->SetCaption(bar->Caption());
    item->SetChecked(bar->Visible());
    // The item keeps a plain pointer to its toolbar, so the toolbar must live at least as long as
    // the item, which is until the menu is next filled. The check mark is not changed here; it is
    // read from the toolbar when the menu opens again.
    item->OnClick = [bar](TObject*) { bar->SetVisible(!bar->Visible()); };
    pmToolbars->Items()->Add(item);
  }
}

// Looks at the active MDI child and not at m_pActiveView. No child, or a child that is no
// TBaseView, counts as free to leave. On false the calling handler has to stop without changing
// anything.
bool TMainForm::ActiveViewMayBeLeft() {
  auto* view = dynamic_cast<TBaseView*>(ActiveMDIChild());
  return !view || view->CanLeaveView();
}

// Menu commands first ask the active view whether it may be left.
void TMainForm::RunViewModelCommand(presenters::ICommand* command) {
  // A null command is accepted, so callers can pass a getter's result straight on. It is tested
  // first, so the view is not asked when there is nothing to run.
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

// Goes through the form's Close, so the window's close query still decides whether the program
// ends.
void TMainForm::OnFileExitExecute(TObject*) { Close(); }

// With none of the project's own views kept both Go To menus are off and their items stay
// as they were; otherwise each item shows while its view is kept.
void TMainForm::ShowGoToItems(const presenters::ProjectManagerState& state) {
  const bool any = state.ProjectToday || state.Team || state.Tasks || state.Financial || state.ProcessMap ||
                   state.YMetrics || state.ProjectData || state.ProjectSummary || state.CapabilityMetrics;
  // Either menu may be missing: the lookup by name can give null, and the toolbars need not have
  // been made yet. The casts bring both to one type for the list.
  for (TMenuItem* menu : {dynamic_cast<TMenuItem*>(FindComponent(u"miViewGoTo")),
                          m_pToolbars ? static_cast<TMenuItem*>(m_pToolbars->tbiGoTo) : nullptr})
    if (menu) menu->SetEnabled(any);
  if (!any) return;
  // Visibility is set on the action, so the menu item that follows it changes with it. Whether the
  // action is enabled is a separate matter, settled by the OnUpdate from CreateGoToActions.
  const std::pair<const char16_t*, bool> shown[] = {
      {u"actViewGoToHome", state.ProjectToday},   {u"actViewGoToProjectData", state.ProjectData},
      {u"actViewGoToTeam", state.Team},           {u"actViewGoToTasks", state.Tasks},
      {u"actViewGoToFinancial", state.Financial}, {u"actViewGoToProcessData", state.ProcessMap},
      {u"actViewGoToMetrics", state.YMetrics},
  };
  for (const auto& [name, visible] : shown)
    if (TAction* action = CommandAction(name)) action->SetVisible(visible);
}
