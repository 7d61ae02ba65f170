// The main window's command table: one action per command that the tool views share, each
// registered with the command router under its command id, in table order; the window's
// own handlers of the edit commands, which follow the keyboard focus (the menu bar's rows
// that show these actions are in MainMenu.cpp). Until a view is activated every action is
// off.

#include <memory>
#include <string>
#include <utility>

#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/Toolbars.h"
#include "lv/mainwindow/ZoomDialog.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/ServiceInterfaces.h"
#include "lv/viewbase/StandardCommands.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "platform/office/PowerPoint.h"
#include "platform/office/Word.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolWin.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlQuery.h"

using namespace vcl;

namespace {

// One entry of the table below. CreateCommandTable turns a row with a name into an action of the
// window and registers the row with the router either way.
struct CommandRow {
  // Not unique among the rows: the eight fixed zooms and actViewZoom share cmd::kZoom, so the
  // router is given several actions for that one id.
  int id;
  const char16_t* name;  // the action's name; null for a command that only holds a value
  // Read only when the row has a name, so the nameless row may leave it null. An ampersand marks
  // the access key.
  const char16_t* caption;
  int mode;                  // ECommandMode bits
  // For a named row this must be a string, if need be an empty one, never null: its first
  // character is read without a test. Rows may share a key, as the four Ctrl+M rows of the
  // different tools do.
  const char16_t* shortCut;  // empty: none
  int tag;                   // the zoom actions' zoom; 0 for the others
};

constexpr int kKeep = cmKeepExecute, kBind = cmBindExecute, kFixed = cmFixedCaption;

// The row of a standard command, in the mode given (lv/viewbase/StandardCommands.h).
consteval CommandRow StandardRow(int id, int mode) {
  // Name, caption and key come from the shared standard row, so a change there reaches this table
  // without an edit here. The tag is 0 because no standard row used here is a fixed zoom.
  const SStandardCommand& row = StandardCommand(id);
  return {id, row.action, row.caption, mode, row.shortCut, 0};
}

// clang-format off
constexpr CommandRow kCommands[] = {
    StandardRow(cmd::kSaveToolAs, kBind),
    StandardRow(cmd::kSaveAsTemplate, kBind),
    StandardRow(cmd::kUndo, kKeep),
    StandardRow(cmd::kRedo, kKeep),
    StandardRow(cmd::kCopy, kKeep),
    StandardRow(cmd::kCut, kKeep),
    StandardRow(cmd::kPaste, kKeep),
    StandardRow(cmd::kPasteSpecial, kBind),
    StandardRow(cmd::kDelete, kKeep),
    StandardRow(cmd::kSelectAll, kKeep),
    StandardRow(cmd::kProperties, kKeep),
    {cmd::kNew,                 u"actEditNew",                     u"New",                             kBind,  u"",           0},
    {cmd::kFormatPainter,       u"actFormatPainter",               u"Format &Painter",                 kBind,  u"",           0},
    StandardRow(cmd::kPrint, kKeep),
    {cmd::kProtect,             u"actToolsProtect",                u"Protect &Document...",            kBind,  u"",           0},
    {cmd::kQuickFormat,         u"actFormatStyleName",             u"&Quick Format",                   kBind,  u"",           0},
    {cmd::kFontName,            u"actFormatFontName",              u"&Font",                           kBind,  u"",           0},
    {cmd::kFontSize,            u"actFormatFontSize",              u"Font &Size",                      kBind,  u"",           0},
    {cmd::kBold,                u"actFormatBold",                  u"&Bold",                           kBind,  u"Ctrl+B",     0},
    {cmd::kItalic,              u"actFormatItalic",                u"&Italic",                         kBind,  u"Ctrl+I",     0},
    {cmd::kUnderline,           u"actFormatUnderline",             u"&Underline",                      kBind,  u"Ctrl+U",     0},
    {cmd::kAlignLeft,           u"actFormatAlignLeft",             u"&Left",                           kBind,  u"Ctrl+L",     0},
    {cmd::kAlignRight,          u"actFormatAlignRight",            u"&Right",                          kBind,  u"Ctrl+R",     0},
    {cmd::kAlignCenter,         u"actFormatAlignCenter",           u"&Center",                         kBind,  u"Ctrl+E",     0},
    {cmd::kIndentIncrease,      u"actFormatIndentIncrease",        u"&Increase",                       kBind,  u"",           0},
    {cmd::kIndentDecrease,      u"actFormatIndentDecrease",        u"&Decrease",                       kBind,  u"",           0},
    {cmd::kNumberedList,        u"actFormatListNumber",            u"&Numbers",                        kBind,  u"",           0},
    {cmd::kBulletedList,        u"actFormatListBullet",            u"&Bullets",                        kBind,  u"",           0},
    {cmd::kFontColor,           u"actFormatFontColor",             u"Font Color",                      kKeep,  u"",           0},
    {cmd::kLineColor,           u"actFormatLineColor",             u"Line Color",                      kKeep,  u"",           0},
    {cmd::kFillColor,           u"actFormatFillColor",             u"Fill Color",                      kKeep,  u"",           0},
    {cmd::kSetBorder,           u"actFormatSetBorder",             u"Set Border",                      kKeep,  u"",           0},
    {cmd::kZoom,                u"actViewZoomWholePage",           u"&Whole Page",                     kFixed, u"",           kZoomWholePage},
    {cmd::kZoom,                u"actViewZoomPageWidth",           u"&Page Width",                     kFixed, u"",           kZoomPageWidth},
    {cmd::kZoom,                u"actViewZoom400",                 u"&400%",                           kFixed, u"",           400},
    {cmd::kZoom,                u"actViewZoom200",                 u"&200%",                           kFixed, u"",           200},
    {cmd::kZoom,                u"actViewZoom150",                 u"15&0%",                           kFixed, u"",           150},
    {cmd::kZoom,                u"actViewZoom100",                 u"&100%",                           kFixed, u"",           100},
    {cmd::kZoom,                u"actViewZoom75",                  u"&75%",                            kFixed, u"",           75},
    {cmd::kZoom,                u"actViewZoom50",                  u"&50%",                            kFixed, u"",           50},
    {cmd::kZoom,                u"actViewZoom",                    u"Zoom",                            kBind,  u"",           0},
    {cmd::kZoomPercent,         nullptr,                           nullptr,                            kKeep,  u"",           0},
    {cmd::kPanWindow,           u"actViewBirdsEye",                u"Pa&n Window",                     kBind,  u"",           0},
    {cmd::kShowGrid,            u"actFlowShowGrid",                u"Show &Grid",                      kBind,  u"",           0},
    {cmd::kFlowSelectMode,      u"actFlowSelect",                  u"&Select Mode",                    kBind,  u"",           0},
    {cmd::kFlowMultiInsert,     u"actFlowLock",                    u"&Multi-Insert Mode",              kBind,  u"Ctrl+M",     0},
    {cmd::kFlowInsertShape,     u"actFlowInsertShape",             u"&Insert Shape",                   kKeep,  u"",           0},
    {cmd::kFlowInsertConnector, u"actFlowInsertConnector",         u"I&nsert Connector",               kKeep,  u"",           0},
    {cmd::kFlowInsertText,      u"actFlowInsertText",              u"Insert &Text Box",                kBind,  u"",           0},
    {cmd::kInsertDepartment,    u"actFlowInsertDepartment",        u"Insert Department",               kBind,  u"",           0},
    {cmd::kInsertPhase,         u"actFlowInsertPhase",             u"Insert Phase",                    kBind,  u"",           0},
    {cmd::kFormDesign,          u"actFormDesign",                  u"Design",                          kBind,  u"",           0},
    {cmd::kFormFillOut,         u"actFormFillOut",                 u"Fill Out",                        kBind,  u"",           0},
    {cmd::kFormToggleMode,      u"actFormToggleDesignFilloutMode", u"Toggle Design and Fill Out Mode", kBind,  u"Ctrl+M",     0},
    {cmd::kFormInsertControl,   u"actFormInsertControl",           u"Insert Control",                  kKeep,  u"",           0},
    {cmd::kFormInsertHyperlink, u"actFormInsertHyperlink",         u"Insert Hyperlink",                kBind,  u"Ctrl+K",     0},
    {cmd::kInsertLayoutTable,   u"actFormInsertLayoutTable",       u"Insert Layout Table",             kBind,  u"",           0},
    {cmd::kInsertDataTable,     u"actFormInsertDataTable",         u"Insert Data Table",               kBind,  u"",           0},
    {cmd::kEditMetrics,         u"actMetricsEditMetrics",          u"Metrics",                         kBind,  u"",           0},
    {cmd::kEditMilestones,      u"actMetricsEditMilestones",       u"Milestones",                      kBind,  u"",           0},
    {cmd::kSelectedMetric,      u"actMetricsSelectedMetric",       u"Selected Metric",                 kBind,  u"",           0},
    {cmd::kYVariables,          u"actMetricsYVariables",           u"Y Variables",                     kBind,  u"",           0},
    {cmd::kFullScreen,          u"actSlidesFullScreen",            u"Full Screen",                     kBind,  u"",           0},
    {cmd::kAutoPan,             u"actSlidesAutoPan",               u"Auto Scro&ll",                    kBind,  u"",           0},
    {cmd::kSlideInsertPicture,  u"actSlidesInsertPicture",         u"&Picture...",                     kBind,  u"",           0},
    {cmd::kSlideNew,            u"actSlidesInsertBlankPage",       u"Ne&w Slide",                      kBind,  u"Ctrl+Enter", 0},
    {cmd::kFirstSlide,          u"actSlidesFirstPage",             u"First Slide",                     kBind,  u"",           0},
    {cmd::kPrevSlide,           u"actSlidesPrevPage",              u"Prev Slide",                      kBind,  u"",           0},
    {cmd::kNextSlide,           u"actSlidesNextPage",              u"Next Slide",                      kBind,  u"",           0},
    {cmd::kLastSlide,           u"actSlidesLastPage",              u"Last Slide",                      kBind,  u"",           0},
    {cmd::kSelectSlide,         u"actSlidesSelectPage",            u"Select Slide",                    kBind,  u"",           0},
    {cmd::kSlideInsertTextBox,  u"actSlidesInsertAnnotation",      u"Text &Box",                       kBind,  u"",           0},
    {cmd::kSlideInsertTool,     u"actSlidesInsertTool",            u"&Tool",                           kBind,  u"",           0},
    {cmd::kSlideInsertShape,    u"actSlidesInsertShape",           u"S&hape",                          kBind,  u"",           0},
    {cmd::kSlideInsertLine,     u"actSlidesInsertLine",            u"Li&ne",                           kBind,  u"",           0},
    {cmd::kSlideDrawFreehand,   u"actSlidesDrawFreehand",          u"Draw Free&hand",                  kBind,  u"",           0},
    {cmd::kSlideSelectMode,     u"actSlidesSelectMode",            u"Select &Mode",                    kBind,  u"",           0},
    {cmd::kSlideMultiInsert,    u"actSlidesMultiInsertMode",       u"M&ulti-Insert Mode",              kBind,  u"Ctrl+M",     0},
    {cmd::kInsertIdea,          u"actBrainstormInsertIdea",        u"Insert Idea",                     kBind,  u"",           0},
    {cmd::kInsertAffinity,      u"actBrainstormInsertAffinity",    u"Insert Affinity",                 kBind,  u"",           0},
    {cmd::kVsmInsertShape,      u"actVsmInsertShape",              u"&Insert VSM Shape",               kKeep,  u"",           0},
    {cmd::kVsmInsertConnector,  u"actVsmInsertConnector",          u"Insert VSM &Connector",           kKeep,  u"",           0},
    {cmd::kVsmInsertTextBox,    u"actVsmInsertTextBox",            u"Insert &Text Box",                kBind,  u"",           0},
    {cmd::kVsmSelectMode,       u"actVsmSelectMode",               u"Select &Mode",                    kBind,  u"",           0},
    {cmd::kVsmMultiInsert,      u"actVsmMultiInsertMode",          u"M&ulti-Insert Mode",              kBind,  u"Ctrl+M",     0},
    {cmd::kVsmShowGrid,         u"actVsmShowGrid",                 u"Show Grid",                       kBind,  u"",           0},
    {cmd::kVsmShowTimeline,     u"actVsmShowTimeline",             u"Show Timeline",                   kBind,  u"",           0},
    {cmd::kExportWord,       u"actExportWord",       u"&Word",       kBind, u"", 0},
    {cmd::kExportPowerPoint,    u"actExportPowerPoint",            u"&PowerPoint",                     kBind,  u"",           0},
};

// The zoom actions of fixed zooms (their tags are the zooms).
constexpr const char16_t* kZoomActions[] = {
    u"actViewZoomWholePage", u"actViewZoomPageWidth", u"actViewZoom400", u"actViewZoom200",
    u"actViewZoom150",       u"actViewZoom100",       u"actViewZoom75",  u"actViewZoom50",
};
// clang-format on

// The edit commands, each with the page command that does it in a browser control.
struct EditCommandRow {
  // Compared with the id that RunOnFocusedControl is given; an id without a row does nothing in a
  // browser control.
  int id;
  // A command number of the CGID_MSHTML group, the group that both Exec and QueryStatus are called
  // with below.
  DWORD pageCommand;
};
// The same rows serve two purposes: RunOnFocusedControl looks up the one command to run, and
// FollowFocusedControl walks them all to switch the commands on or off. A command added here
// therefore also needs its case in EditAllows and RunOnEdit, or it stays off in edit fields.
constexpr EditCommandRow kEditCommands[] = {
    {cmd::kUndo, IDM_UNDO},           {cmd::kRedo, IDM_REDO},   {cmd::kCut, IDM_CUT},
    {cmd::kCopy, IDM_COPY},           {cmd::kPaste, IDM_PASTE}, {cmd::kDelete, IDM_DELETE},
    {cmd::kSelectAll, IDM_SELECTALL},
};

// The browser control the focused control belongs to, or null.
TCppWebBrowser* BrowserOf(TWinControl* focused) {
  // Starts at the focused control itself and climbs its parents, so it finds the browser whether
  // it has the focus itself or a child of it has. With no focus the loop does not run and the
  // result is null.
  for (TWinControl* c = focused; c; c = c->Parent())
    if (auto* browser = dynamic_cast<TCppWebBrowser*>(c)) return browser;
  return nullptr;
}

// Asks for the document anew on each call, since a browser gets another document when it
// navigates; the result should not be kept. Both callers test it for null before they use it.
platform::ComPtr<IOleCommandTarget> PageCommands(TCppWebBrowser& browser) {
  return webtext::QueryAs<IOleCommandTarget>(browser.Document(), IID_IOleCommandTarget);
}

// Whether the edit command can run on the edit now.
bool EditAllows(const TCustomEdit& edit, int id) {
  // For example, a read-only field with three characters selected allows Copy and Select All but
  // refuses Cut, Delete and Paste.
  const bool selected = edit.SelLength() > 0, writable = !edit.ReadOnly() && edit.Enabled();
  switch (id) {
    case cmd::kCut:
    case cmd::kDelete: return selected && writable;
    case cmd::kCopy: return selected;
    // Looks only at the field, not at what the clipboard holds, so Paste is on in an empty
    // writable field too.
    case cmd::kPaste: return writable;
    case cmd::kSelectAll: return !edit.Text().empty();
    // Undo and Redo end here, so both are off, and do nothing, while an edit field is served
    // directly.
    default: return false;
  }
}

void RunOnEdit(TCustomEdit& edit, int id) {
  // Asks again at the moment of running: the state last shown by the menus can be older than the
  // field's present selection, and a key can arrive in between.
  if (!EditAllows(edit, id)) return;
  switch (id) {
    case cmd::kCut: edit.CutToClipboard(); break;
    case cmd::kCopy: edit.CopyToClipboard(); break;
    case cmd::kPaste: edit.PasteFromClipboard(); break;
    // Removes the selected text without touching the clipboard, which is what sets Delete apart
    // from Cut.
    case cmd::kDelete: edit.ClearSelection(); break;
    case cmd::kSelectAll: edit.SelectAll(); break;
    default: break;
  }
}

}  // namespace

// Finds an action by its component name, and gives null when no component has that name or the one
// found is not an action. Much of the code below uses the result untested, so a name changed in
// the table must be changed in those calls as well; the compiler does not notice a mismatch.
TAction* TMainForm::CommandAction(std::u16string_view name) const {
  return dynamic_cast<TAction*>(FindComponent(name));
}

// Works in a fixed order: the rows first create and register the actions, and only then can the
// handlers be attached by name. It needs aclMain to exist and is meant to run once for a window,
// because a second run would create components with names already taken.
void TMainForm::CreateCommandTable() {
  CEventHandler& router = CEventHandler::Instance();
  for (const CommandRow& row : kCommands) {
    // Stays null for a row without a name. The router still gets the id, so the command can hold a
    // value, as cmd::kZoomPercent does for the zoom dialog, though no action shows it.
    TAction* action = nullptr;
    if (row.name) {
      // The window is the owner: it frees the action at its own end, and CommandAction can find
      // the action among its components.
      action = new TAction(this);
      action->SetName(row.name);
      action->SetCaption(row.caption);
      // Carries the zoom for the fixed zoom rows, for example 150 for actViewZoom150. The zoom
      // handlers read it back through the router's GetActionTag.
      action->SetTag(row.tag);
      if (*row.shortCut) action->SetShortCut(TextToShortCut(row.shortCut));
      action->SetActionList(aclMain);
    }
    // Runs for nameless rows as well, so it stands outside the test above.
    router.AddItem(row.id, action, row.mode);
  }
  // The older clipboard keys of the desktop's edit fields run the same commands.
  CommandAction(u"actEditCopy")->SecondaryShortCuts().push_back(TextToShortCut(u"Ctrl+Ins"));
  // A secondary key is added beside the action's own shortcut and does not replace it.
  CommandAction(u"actEditPaste")->SecondaryShortCuts().push_back(TextToShortCut(u"Shift+Ins"));
  // The id is fixed in each handler because the sender does not tell which command is meant:
  // OnEditCommandExecute is shared by all the edit commands and is also reached from the router's
  // global handlers.
  CommandAction(u"actEditCut")->OnExecute = [this](TObject* s) { OnEditCommandExecute(cmd::kCut, s); };
  CommandAction(u"actEditCopy")->OnExecute = [this](TObject* s) { OnEditCommandExecute(cmd::kCopy, s); };
  CommandAction(u"actEditPaste")->OnExecute = [this](TObject* s) { OnEditCommandExecute(cmd::kPaste, s); };
  CommandAction(u"actEditDelete")->OnExecute = [this](TObject* s) { OnEditCommandExecute(cmd::kDelete, s); };
  // Undo, Redo and Select All get only an action handler; they are not in the list of global
  // handlers below. The id is copied into the handler, since the loop's variable is gone by the
  // time the action runs.
  for (auto [name, id] : {std::pair{u"actEditUndo", cmd::kUndo}, std::pair{u"actEditRedo", cmd::kRedo},
                          std::pair{u"actEditSelectAll", cmd::kSelectAll}})
    CommandAction(name)->OnExecute = [this, id = id](TObject* s) { OnEditCommandExecute(id, s); };
  // Properties has a method of its own, because it chooses between tree and view by a simpler test
  // than the edit commands do.
  CommandAction(u"actEditProperties")->OnExecute = [this](TObject* s) { OnPropertiesExecute(s); };
  // The router keeps these apart from any view; their actions keep their own handlers.
  for (int id : {cmd::kCut, cmd::kCopy, cmd::kPaste, cmd::kDelete})
    router.AddGlobalHandler(id, [this, id](TObject* s) { OnEditCommandExecute(id, s); });
  router.AddGlobalHandler(cmd::kProperties, [this](TObject* s) { OnPropertiesExecute(s); });
  // The fixed zooms keep handlers of their own: each sets the zoom to its tag and runs it.
  for (const char16_t* name : kZoomActions) {
    // One method serves all eight, as the zoom comes from the sender's tag. The names in
    // kZoomActions must match the rows of the table. actViewZoom is left out: its tag is 0, so it
    // stands for no fixed zoom.
    CommandAction(name)->OnExecute = [this](TObject* s) { OnZoomPercentExecute(s); };
    CommandAction(name)->OnUpdate = [this](TObject* s) { OnZoomUpdate(s); };
  }
  // Made by hand and not registered with the router, because it opens the dialog instead of
  // running a command with a value. It starts disabled and is switched on by its update handler.
  actViewZoomZoom = new TAction(this);
  actViewZoomZoom->SetName(u"actViewZoomZoom");
  actViewZoomZoom->SetCaption(u"&Zoom...");
  actViewZoomZoom->SetEnabled(false);
  actViewZoomZoom->SetActionList(aclMain);
  actViewZoomZoom->OnExecute = [this](TObject* s) { OnZoomExecute(s); };
  actViewZoomZoom->OnUpdate = [this](TObject* s) { OnZoomUpdate(s); };
  // Print keeps its own handler: the window hands the view to the print service.
  CommandAction(u"actFilePrint")->OnExecute = [this](TObject* s) { OnFilePrintExecute(s); };
  // The exports write their documents themselves (platform/office): always available.
  router.SetValue(cmd::kExportWord, office::IsWordAvailable() ? 1 : 0);
  router.SetValue(cmd::kExportPowerPoint, office::IsPowerPointAvailable() ? 1 : 0);
  router.ResetActions();
  // The list's handler is called before the action's own, so the format painter is put away before
  // the chosen command runs.
  aclMain->OnExecute = [this](TBasicAction* action, bool& handled) { OnExecuteAction(action, handled); };
}

// Inserting a text box keeps the painter armed: the box it draws takes the look.
void TMainForm::OnExecuteAction(TBasicAction* action, bool&) {
  TAction* painter = CommandAction(u"actFormatPainter");
  // Leaving when the action is the painter itself does two things: a click on the painter is not
  // undone at once, and the Execute below, which comes back through this handler, does not
  // recurse.
  if (!painter || action == painter || !painter->Enabled() || !painter->Checked()) return;
  if (action == CommandAction(u"actFlowInsertText")) return;
  painter->Execute();
  // Clears the check mark here as well, so the painter does not show as armed after another
  // command has been chosen.
  painter->SetChecked(false);
}

// The active view serves the command while it has the focus; the project tree its own
// clipboard commands and Delete; any other focused control does it to itself.
void TMainForm::OnEditCommandExecute(int id, TObject* sender) {
  // The target is worked out anew for each command. The view and control cases finish here; only
  // the tree case goes on to the tests below.
  switch (EditTarget()) {
    case EEditTarget::kView: CEventHandler::Instance().Execute(id, sender); return;
    case EEditTarget::kControl: RunOnFocusedControl(id); return;
    case EEditTarget::kTree: break;
  }
  if (id == cmd::kCut) m_pProjectManager->OnCutToolClick(sender);
  if (id == cmd::kCopy) m_pProjectManager->OnCopyToolClick(sender);
  if (id == cmd::kPaste) m_pProjectManager->OnPasteToolClick(sender);
  // Of the four tree commands only Delete first asks whether the active view may be left; a
  // refusal drops the command. Undo, Redo and Select All match none of these tests and so do
  // nothing on the tree.
  if (id == cmd::kDelete && ActiveViewMayBeLeft()) m_pProjectManager->OnDeleteToolClick(sender);
}

// While the tree has the focus its own menu items say what the edit commands can do;
// otherwise the active view has the focus and sets its commands and menu items (the merged
// menus show their states and their keys follow them).
void TMainForm::UpdateTreeClipboardCommands() {
  // Without an active view nothing is changed here. GainFocus and UpdateCommandState run on each
  // call, not just when the focus moves, so a view must bear being told repeatedly that it has the
  // focus.
  if (!IsFocusInProjectTree()) {
    if (!m_pActiveView) return;
    m_pActiveView->GainFocus();
    m_pActiveView->UpdateCommandState();
    return;
  }
  // The view gives up the focus before the tree's states are written, so that what it does to the
  // commands on losing it cannot overwrite them.
  if (m_pActiveView) m_pActiveView->LoseFocus();
  CEventHandler& router = CEventHandler::Instance();
  // The tree's menu items are the source and are only read here; they have to be up to date before
  // this call.
  router.EnableCommand(cmd::kCut, m_pProjectManager->miCut->Enabled());
  router.EnableCommand(cmd::kCopy, m_pProjectManager->miCopy->Enabled());
  router.EnableCommand(cmd::kPaste, m_pProjectManager->miPaste->Enabled());
  router.EnableCommand(cmd::kDelete, m_pProjectManager->miDelete->Enabled());
  router.EnableCommand(cmd::kProperties, m_pProjectManager->miProperties->Enabled());
  // The tree has no Select All, and OnEditCommandExecute does nothing for it there, so the command
  // is shown as off.
  router.EnableCommand(cmd::kSelectAll, false);
  // Returns Copy to its standard caption, whatever text it carried while a view had the focus.
  CommandAction(StandardCommand(cmd::kCopy).action)->SetCaption(StandardCommand(cmd::kCopy).caption);
}

// Decides who serves an edit command by climbing from the focused control to the window. The
// nearest match wins, so an edit field inside a view still counts as the view, and the view
// decides what to do with it.
TMainForm::EEditTarget TMainForm::EditTarget() const {
  TWinControl* focused = Screen ? Screen->ActiveControl() : nullptr;
  // No focused control, or only the window itself, counts as the view, so the commands keep
  // working when the focus rests on nothing in particular.
  if (!focused || focused == this) return EEditTarget::kView;
  for (const TWinControl* c = focused; c; c = c->Parent()) {
    if (dynamic_cast<const TBaseView*>(c)) return EEditTarget::kView;
    // An edit field inside the tree, such as one for typing a name, is served itself: Ctrl+C there
    // copies the selected text and not the selected tree item.
    if (m_pProjectManager && c == m_pProjectManager)
      return dynamic_cast<TCustomEdit*>(focused) ? EEditTarget::kControl : EEditTarget::kTree;
  }
  // Reached for a control that lies in neither a view nor the tree.
  return EEditTarget::kControl;
}

// Tries the focused control as an edit field first and then as part of a browser; for any other
// control nothing happens.
void TMainForm::RunOnFocusedControl(int id) {
  TWinControl* focused = Screen ? Screen->ActiveControl() : nullptr;
  if (auto* edit = dynamic_cast<TCustomEdit*>(focused)) return RunOnEdit(*edit, id);
  TCppWebBrowser* browser = BrowserOf(focused);
  auto commands = browser ? PageCommands(*browser) : platform::ComPtr<IOleCommandTarget>();
  // Covers a focus outside a browser as well as a page that offers no command interface.
  if (!commands) return;
  // The ids in the table are distinct, so at most one command is sent. The page is asked to run it
  // without prompting the user.
  for (const EditCommandRow& row : kEditCommands)
    if (row.id == id) commands->Exec(&CGID_MSHTML, row.pageCommand, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr);
}

// The edit commands follow what the focused control can do; the view's others stay.
void TMainForm::FollowFocusedControl() {
  TWinControl* focused = Screen ? Screen->ActiveControl() : nullptr;
  auto* edit = dynamic_cast<TCustomEdit*>(focused);
  // An edit field takes precedence, so the search for a browser is skipped for it; at most one of
  // the two pointers is set.
  TCppWebBrowser* browser = edit ? nullptr : BrowserOf(focused);
  auto commands = browser ? PageCommands(*browser) : platform::ComPtr<IOleCommandTarget>();
  CEventHandler& router = CEventHandler::Instance();
  for (const EditCommandRow& row : kEditCommands) {
    // The flags start at 0, so a command counts as off when there is no page to ask or the page
    // leaves the flags alone. Flags of 3, supported and enabled, switch it on; 1, supported only,
    // leaves it off.
    OLECMD state{row.pageCommand, 0};
    if (commands) commands->QueryStatus(&CGID_MSHTML, 1, &state, nullptr);
    // With neither an edit field nor a page in focus, all the commands of the table are switched
    // off.
    router.EnableCommand(row.id, edit ? EditAllows(*edit, row.id) : (state.cmdf & OLECMDF_ENABLED) != 0);
  }
  // Has no row in the table, as neither an edit field nor a page is asked for properties here.
  router.EnableCommand(cmd::kProperties, false);
}

// The window's end takes its actions out of the router; the views have gone before.
void TMainForm::RemoveCommandTable() { CEventHandler::Instance().ClearCommands(); }

void TMainForm::OnPropertiesExecute(TObject* sender) {
  // Asked for both branches, unlike in OnEditCommandExecute, where only the tree's Delete asks.
  if (!ActiveViewMayBeLeft()) return;
  // Tests for the tree directly and not through EditTarget, so an edit field inside the tree still
  // leads to the tree's properties.
  if (IsFocusInProjectTree())
    m_pProjectManager->OnPropertiesClick(sender);
  else
    CEventHandler::Instance().Execute(cmd::kProperties, sender);
}

// The control that has the keyboard focus, not the frame's own active control: that one
// stays on the tree while a view's control holds the focus.
bool TMainForm::IsFocusInProjectTree() const {
  const TWinControl* focused = Screen->ActiveControl();
  // The test of the tree pointer is part of the loop's condition: without a project tree the loop
  // never runs and the answer is false.
  for (; focused && m_pProjectManager; focused = focused->Parent())
    if (focused == m_pProjectManager) return true;
  return false;
}

// ---- Zoom

// On while the active view serves the zoom and the keys do not go to the project tree; a
// fixed zoom is checked while it is the view's.
void TMainForm::OnZoomUpdate(TObject* sender) {
  auto* action = dynamic_cast<TAction*>(sender);
  if (!action) return;
  CEventHandler& router = CEventHandler::Instance();
  // The tests run from left to right: with no active view the router is not asked at all.
  const bool enabled = m_pActiveView && router.IsHandledByActiveView(cmd::kZoom) && !IsFocusInProjectTree();
  action->SetEnabled(enabled);
  const std::intptr_t tag = router.GetActionTag(action);
  // With the view's zoom at 150, only the action with tag 150 is checked. A tag of 0 never counts
  // as a match, and the dialog's action is left out, since it stands for no one zoom.
  if (action != actViewZoomZoom) action->SetChecked(enabled && tag != 0 && router.GetValue(cmd::kZoom) == tag);
}

void TMainForm::OnZoomPercentExecute(TObject* sender) {
  // Any component will do as the sender, as only its tag is needed.
  auto* action = dynamic_cast<TComponent*>(sender);
  if (!action || !m_pActiveView) return;
  CEventHandler& router = CEventHandler::Instance();
  // The value is set before the command runs, so that whoever serves cmd::kZoom finds the new zoom
  // there: actViewZoom75 stores 75 and then executes.
  router.SetValue(cmd::kZoom, static_cast<int>(router.GetActionTag(action)));
  router.Execute(cmd::kZoom, sender);
}

// The zoom dialog starts at the view's zoom; OK zooms to the choice.
void TMainForm::OnZoomExecute(TObject* sender) {
  // The view is asked before the dialog opens, so a refusal costs the user no choice already made.
  if (!m_pActiveView || !ActiveViewMayBeLeft()) return;
  CEventHandler& router = CEventHandler::Instance();
  // The pointer frees the dialog on both ways out, after OK and after Cancel.
  std::unique_ptr<TZoomDialog> dialog(New<TZoomDialog>(Application));
  // Both values are passed because cmd::kZoom need not be a percentage: it can be kZoomWholePage
  // or kZoomPageWidth.
  dialog->SetZoom(router.GetValue(cmd::kZoomPercent), router.GetValue(cmd::kZoom));
  // Any other result leaves the router's zoom as it was and runs nothing.
  if (dialog->ShowModal() != mrOk) return;
  router.SetValue(cmd::kZoom, dialog->GetZoom());
  router.Execute(cmd::kZoom, sender);
}

// ---- The active view's menus

void TMainForm::MergeViewMenus() {
  // Gives null when there is no active view, when the view has no container of that name or when
  // it is of another type; the bar then simply shows no items in that place.
  auto items = [this](const char16_t* name) -> TMenuItem* {
    auto* container = m_pActiveView ? dynamic_cast<TTBItemContainer*>(m_pActiveView->GetMenuContainer(name)) : nullptr;
    return container ? container->Items() : nullptr;
  };
  // The frame of the views' tests has no menu bar.
  if (tbiChildMenus) {
    // Both links are cleared before either is set again, so the bar never links the items of two
    // different views at once.
    tbiChildMenus->SetLinkSubitems(nullptr);
    tbiViewItems->SetLinkSubitems(nullptr);
    tbiChildMenus->SetLinkSubitems(items(u"main"));
    tbiViewItems->SetLinkSubitems(items(u"view"));
    // The bar's length follows its items: every menu shows.
    tbxDockMain->ArrangeToolbars();
    tlbMainMenu->Invalidate();
  }
  // Stands outside the test for the menu bar, because the toolbars are a separate part that can
  // exist without it.
  if (m_pToolbars) m_pToolbars->RefreshStyleList();
}

// Find, replace, spelling and printing follow what the active view's sinks support and
// what the services can do now; the window commands follow the views that are open.
void TMainForm::UpdateServiceCommands() {
  // Stands for the whole set: until the window's own actions have been created there is nothing to
  // update, and the lines below use the others untested.
  if (!actEditFind) return;
  auto supports = [this](const GUID& sinkId, const GUID& service, int mode) {
    // A view without the sink, like no view at all, means that the service is not supported.
    auto* sink = m_pActiveView ? m_pActiveView->GetEventSink(sinkId) : nullptr;
    return sink && sink->SupportsService(service, mode);
  };
  actEditFind->SetEnabled(supports(IID_IFindReplaceEvents, servicehub::kFindReplaceServiceGuid, 0));
  // Find and Replace share one sink and one service; the last argument tells them apart, 0 for
  // Find and 1 for Replace.
  actEditReplace->SetEnabled(supports(IID_IFindReplaceEvents, servicehub::kFindReplaceServiceGuid, 1));
  actToolsSpelling->SetEnabled(supports(IID_ISpellCheckEvents, servicehub::kSpellCheckServiceGuid, 0));
  auto* printing = servicehub::FindService<IPrintService>(servicehub::kPrintServiceGuid);
  // With no print service this is false, but printing is still off, because the next test needs
  // the service itself.
  const bool busy = printing && printing->IsPrinting();
  // Without a printer the commands stay on: running them tells the user what is missing.
  const bool printable = printing && !busy && supports(IID_IPrintEvents, servicehub::kPrintServiceGuid, 0);
  CommandAction(u"actFilePrint")->SetEnabled(printable);
  actFilePrintPreview->SetEnabled(printable);
  // Needs no print sink, so page setup can be on for a view that cannot print; it is off only
  // without a view or during printing.
  actFilePageSetup->SetEnabled(m_pActiveView && !busy);
  actViewProject->SetChecked(pnlDockLeft && pnlDockLeft->Visible());
  actViewPane->SetChecked(pnlDockRight && pnlDockRight->Visible());
  // Counts open child windows, not the active view, so both window commands work even when no view
  // is active.
  actWindowRestore->SetEnabled(MDIChildCount() > 0);
  actWindowCloseAll->SetEnabled(MDIChildCount() > 0);
  TAction* saveAsTool = CommandAction(u"actFileSaveAsTool");
  // Taken from the caption on each update, so the hint follows a caption that changes. The
  // access-key mark is removed, as a hint would show it as a plain character.
  saveAsTool->SetHint(StripHotkey(saveAsTool->Caption()));
}
