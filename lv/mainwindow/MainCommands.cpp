// The main window's command table: one action per command that the tool views share, each
// registered with the command router under its command id, in table order; the window's
// own handlers of cut, copy, paste, delete and properties; and the Edit menu and the View
// menu's zoom items over those actions. Until a view is activated every action is off.

#include <string>

#include "lv/mainwindow/MainFrm.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/office/PowerPoint.h"
#include "platform/office/Word.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolWin.h"

using namespace vcl;

namespace {

struct CommandRow {
  int id;
  const char16_t* name;  // the action's name; null for a command that only holds a value
  const char16_t* caption;
  int mode;                  // ECommandMode bits
  const char16_t* shortCut;  // empty: none
  int tag;                   // the zoom actions' zoom; 0 for the others
};

constexpr int kKeep = cmKeepExecute, kBind = cmBindExecute, kFixed = cmFixedCaption;

// clang-format off
constexpr CommandRow kCommands[] = {
    {107, u"actFileSaveAsTool",              u"Save &As...",                     kBind,  u"", 0},
    {110, u"actFileSaveToolAsTemplate",      u"Save As &Template...",            kBind,  u"", 0},
    {111, u"actEditUndo",                    u"&Undo",                           kBind,  u"Ctrl+Z", 0},
    {112, u"actEditRedo",                    u"&Redo",                           kBind,  u"Ctrl+Y", 0},
    {113, u"actEditCopy",                    u"&Copy",                           kKeep,  u"Ctrl+C", 0},
    {114, u"actEditCut",                     u"Cu&t",                            kKeep,  u"Ctrl+X", 0},
    {115, u"actEditPaste",                   u"&Paste",                          kKeep,  u"Ctrl+V", 0},
    {116, u"actEditPasteSpecial",            u"Paste &Special...",               kBind,  u"", 0},
    {117, u"actEditDelete",                  u"&Delete",                         kKeep,  u"Del", 0},
    {118, u"actEditSelectAll",               u"Select &All",                     kBind,  u"Ctrl+A", 0},
    {121, u"actEditProperties",              u"Pr&operties",                     kKeep,  u"", 0},
    {122, u"actEditNew",                     u"New",                             kBind,  u"", 0},
    {142, u"actFormatPainter",               u"Format &Painter",                 kBind,  u"", 0},
    {104, u"actFilePrint",                   u"&Print...",                       kKeep,  u"Ctrl+P", 0},
    {169, u"actToolsProtect",                u"Protect &Document...",            kBind,  u"", 0},
    {125, u"actFormatStyleName",             u"&Quick Format",                   kBind,  u"", 0},
    {126, u"actFormatFontName",              u"&Font",                           kBind,  u"", 0},
    {127, u"actFormatFontSize",              u"Font &Size",                      kBind,  u"", 0},
    {128, u"actFormatBold",                  u"&Bold",                           kBind,  u"Ctrl+B", 0},
    {129, u"actFormatItalic",                u"&Italic",                         kBind,  u"Ctrl+I", 0},
    {130, u"actFormatUnderline",             u"&Underline",                      kBind,  u"Ctrl+U", 0},
    {131, u"actFormatAlignLeft",             u"&Left",                           kBind,  u"Ctrl+L", 0},
    {132, u"actFormatAlignRight",            u"&Right",                          kBind,  u"Ctrl+R", 0},
    {133, u"actFormatAlignCenter",           u"&Center",                         kBind,  u"Ctrl+E", 0},
    {135, u"actFormatIndentIncrease",        u"&Increase",                       kBind,  u"", 0},
    {136, u"actFormatIndentDecrease",        u"&Decrease",                       kBind,  u"", 0},
    {137, u"actFormatListNumber",            u"&Numbers",                        kBind,  u"", 0},
    {138, u"actFormatListBullet",            u"&Bullets",                        kBind,  u"", 0},
    {139, u"actFormatFontColor",             u"Font Color",                      kKeep,  u"", 0},
    {140, u"actFormatLineColor",             u"Line Color",                      kKeep,  u"", 0},
    {141, u"actFormatFillColor",             u"Fill Color",                      kKeep,  u"", 0},
    {143, u"actFormatSetBorder",             u"Set Border",                      kKeep,  u"", 0},
    {150, u"actViewZoomWholePage",           u"&Whole Page",                     kFixed, u"", kZoomWholePage},
    {150, u"actViewZoomPageWidth",           u"&Page Width",                     kFixed, u"", kZoomPageWidth},
    {150, u"actViewZoom400",                 u"&400%",                           kFixed, u"", 400},
    {150, u"actViewZoom200",                 u"&200%",                           kFixed, u"", 200},
    {150, u"actViewZoom150",                 u"15&0%",                           kFixed, u"", 150},
    {150, u"actViewZoom100",                 u"&100%",                           kFixed, u"", 100},
    {150, u"actViewZoom75",                  u"&75%",                            kFixed, u"", 75},
    {150, u"actViewZoom50",                  u"&50%",                            kFixed, u"", 50},
    {150, u"actViewZoom",                    u"Zoom",                            kBind,  u"", 0},
    {151, nullptr,                           nullptr,                            kKeep,  u"", 0},
    {159, u"actViewBirdsEye",                u"Pa&n Window",                     kBind,  u"", 0},
    {170, u"actFlowShowGrid",                u"Show &Grid",                      kBind,  u"", 0},
    {172, u"actFlowSelect",                  u"&Select Mode",                    kBind,  u"", 0},
    {173, u"actFlowLock",                    u"&Multi-Insert Mode",              kBind,  u"Ctrl+M", 0},
    {179, u"actFlowInsertShape",             u"&Insert Shape",                   kKeep,  u"", 0},
    {180, u"actFlowInsertConnector",         u"I&nsert Connector",               kKeep,  u"", 0},
    {181, u"actFlowInsertText",              u"Insert &Text Box",                kBind,  u"", 0},
    {183, u"actFlowInsertDepartment",        u"Insert Department",               kBind,  u"", 0},
    {184, u"actFlowInsertPhase",             u"Insert Phase",                    kBind,  u"", 0},
    {174, u"actFormDesign",                  u"Design",                          kBind,  u"", 0},
    {175, u"actFormFillOut",                 u"Fill Out",                        kBind,  u"", 0},
    {176, u"actFormToggleDesignFilloutMode", u"Toggle Design and Fill Out Mode", kBind,  u"Ctrl+M", 0},
    {185, u"actFormInsertControl",           u"Insert Control",                  kKeep,  u"", 0},
    {186, u"actFormInsertHyperlink",         u"Insert Hyperlink",                kBind,  u"Ctrl+K", 0},
    {177, u"actFormInsertLayoutTable",       u"Insert Layout Table",             kBind,  u"", 0},
    {178, u"actFormInsertDataTable",         u"Insert Data Table",               kBind,  u"", 0},
    {123, u"actMetricsEditMetrics",          u"Metrics",                         kBind,  u"", 0},
    {124, u"actMetricsEditMilestones",       u"Milestones",                      kBind,  u"", 0},
    {154, u"actMetricsSelectedMetric",       u"Selected Metric",                 kBind,  u"", 0},
    {156, u"actMetricsYVariables",           u"Y Variables",                     kBind,  u"", 0},
    {157, u"actSlidesFullScreen",            u"Full Screen",                     kBind,  u"", 0},
    {158, u"actSlidesAutoPan",               u"Auto Scro&ll",                    kBind,  u"", 0},
    {187, u"actSlidesInsertPicture",         u"&Picture...",                     kBind,  u"", 0},
    {190, u"actSlidesInsertBlankPage",       u"Ne&w Slide",                      kBind,  u"Ctrl+Enter", 0},
    {160, u"actSlidesFirstPage",             u"First Slide",                     kBind,  u"", 0},
    {161, u"actSlidesPrevPage",              u"Prev Slide",                      kBind,  u"", 0},
    {162, u"actSlidesNextPage",              u"Next Slide",                      kBind,  u"", 0},
    {163, u"actSlidesLastPage",              u"Last Slide",                      kBind,  u"", 0},
    {164, u"actSlidesSelectPage",            u"Select Slide",                    kBind,  u"", 0},
    {182, u"actSlidesInsertAnnotation",      u"Text &Box",                       kBind,  u"", 0},
    {191, u"actSlidesInsertTool",            u"&Tool",                           kBind,  u"", 0},
    {193, u"actSlidesInsertShape",           u"S&hape",                          kBind,  u"", 0},
    {192, u"actSlidesInsertLine",            u"Li&ne",                           kBind,  u"", 0},
    {194, u"actSlidesDrawFreehand",          u"Draw Free&hand",                  kBind,  u"", 0},
    {195, u"actSlidesSelectMode",            u"Select &Mode",                    kBind,  u"", 0},
    {196, u"actSlidesMultiInsertMode",       u"M&ulti-Insert Mode",              kBind,  u"Ctrl+M", 0},
    {206, u"actBrainstormInsertIdea",        u"Insert Idea",                     kBind,  u"", 0},
    {207, u"actBrainstormInsertAffinity",    u"Insert Affinity",                 kBind,  u"", 0},
    {197, u"actVsmInsertShape",              u"&Insert VSM Shape",               kKeep,  u"", 0},
    {198, u"actVsmInsertConnector",          u"Insert VSM &Connector",           kKeep,  u"", 0},
    {199, u"actVsmInsertTextBox",            u"Insert &Text Box",                kBind,  u"", 0},
    {200, u"actVsmSelectMode",               u"Select &Mode",                    kBind,  u"", 0},
    {201, u"actVsmMultiInsertMode",          u"M&ulti-Insert Mode",              kBind,  u"Ctrl+M", 0},
    {202, u"actVsmShowGrid",                 u"Show Grid",                       kBind,  u"", 0},
    {203, u"actVsmShowTimeline",             u"Show Timeline",                   kBind,  u"", 0},
    {kExportWordCommand,       u"actExportWord",       u"&Word",       kBind, u"", 0},
    {kExportPowerPointCommand, u"actExportPowerPoint", u"&PowerPoint", kBind, u"", 0},
};

// The Edit menu, in order; null for a separator.
constexpr const char16_t* kEditMenu[] = {
    u"actEditUndo", u"actEditRedo", nullptr, u"actEditCut", u"actEditCopy", u"actEditPaste",
    u"actEditPasteSpecial", u"actEditDelete", nullptr, u"actEditSelectAll", nullptr, u"actEditProperties",
};
constexpr const char16_t* kZoomMenu[] = {
    u"actViewZoom400", u"actViewZoom200", u"actViewZoom150", u"actViewZoom100", u"actViewZoom75",
    u"actViewZoom50", nullptr, u"actViewZoomPageWidth", u"actViewZoomWholePage", nullptr, u"actViewZoom",
};
// clang-format on

// "actEditUndo" gives "miEditUndo".
std::u16string MenuItemName(const char16_t* actionName) { return u"mi" + std::u16string(actionName + 3); }

}  // namespace

TAction* TMainForm::CommandAction(std::u16string_view name) const {
  return dynamic_cast<TAction*>(FindComponent(name));
}

void TMainForm::CreateCommandTable() {
  CEventHandler& router = CEventHandler::Instance();
  for (const CommandRow& row : kCommands) {
    TAction* action = nullptr;
    if (row.name) {
      action = new TAction(this);
      action->SetName(row.name);
      action->SetCaption(row.caption);
      action->SetTag(row.tag);
      if (*row.shortCut) action->SetShortCut(TextToShortCut(row.shortCut));
      action->SetActionList(aclMain);
    }
    router.AddItem(row.id, action, row.mode);
  }
  CommandAction(u"actEditCut")->OnExecute = [this](TObject* s) { OnEditCommandExecute(kCutCommand, s); };
  CommandAction(u"actEditCopy")->OnExecute = [this](TObject* s) { OnEditCommandExecute(kCopyCommand, s); };
  CommandAction(u"actEditPaste")->OnExecute = [this](TObject* s) { OnEditCommandExecute(kPasteCommand, s); };
  CommandAction(u"actEditDelete")->OnExecute = [this](TObject* s) { OnEditCommandExecute(kDeleteCommand, s); };
  CommandAction(u"actEditProperties")->OnExecute = [this](TObject* s) { OnPropertiesExecute(s); };
  // The router keeps these apart from any view; their actions keep their own handlers.
  for (int id : {kCutCommand, kCopyCommand, kPasteCommand, kDeleteCommand})
    router.AddGlobalHandler(id, [this, id](TObject* s) { OnEditCommandExecute(id, s); });
  router.AddGlobalHandler(kPropertiesCommand, [this](TObject* s) { OnPropertiesExecute(s); });
  // The exports write their documents themselves (platform/office): always available.
  router.SetValue(kExportWordCommand, office::IsWordAvailable() ? 1 : 0);
  router.SetValue(kExportPowerPointCommand, office::IsPowerPointAvailable() ? 1 : 0);
  router.ResetActions();
}

void TMainForm::CreateCommandMenus() {
  auto addItems = [this](TMenuItem* menu, const auto& names) {
    for (const char16_t* name : names) {
      if (!name) {
        menu->Add(new TTBXSeparatorItem(this));
        continue;
      }
      auto* item = new TTBXItem(this);
      item->SetName(MenuItemName(name));
      item->SetAction(CommandAction(name));
      menu->Add(item);
    }
  };
  miEdit = new TTBXSubmenuItem(this);
  miEdit->SetName(u"miEdit");
  miEdit->SetCaption(u"&Edit");
  tlbMainMenu->Items()->Add(miEdit);
  addItems(miEdit, kEditMenu);
  miView = new TTBXSubmenuItem(this);
  miView->SetName(u"miView");
  miView->SetCaption(u"&View");
  tlbMainMenu->Items()->Add(miView);
  auto* zoom = new TTBXSubmenuItem(this);
  zoom->SetName(u"miViewZoomMenu");
  zoom->SetCaption(u"&Zoom");
  miView->Add(zoom);
  addItems(zoom, kZoomMenu);
}

// Outside the project tree the active view serves the command; inside it the tree's own
// clipboard commands do (it has no delete of its own here).
void TMainForm::OnEditCommandExecute(int id, TObject* sender) {
  if (!IsFocusInProjectTree()) {
    CEventHandler::Instance().Execute(id, sender);
    return;
  }
  if (id == kCutCommand) m_pProjectManager->OnCutToolClick(sender);
  if (id == kCopyCommand) m_pProjectManager->OnCopyToolClick(sender);
  if (id == kPasteCommand) m_pProjectManager->OnPasteToolClick(sender);
}

// While the tree has the focus its own menu items say what the clipboard commands can do.
void TMainForm::UpdateTreeClipboardCommands() {
  if (!IsFocusInProjectTree()) return;
  CommandAction(u"actEditCut")->SetEnabled(m_pProjectManager->miCut->Enabled());
  CommandAction(u"actEditCopy")->SetEnabled(m_pProjectManager->miCopy->Enabled());
  CommandAction(u"actEditPaste")->SetEnabled(m_pProjectManager->miPaste->Enabled());
}

// The window's end takes its actions out of the router; the views have gone before.
void TMainForm::RemoveCommandTable() { CEventHandler::Instance().ClearCommands(); }

void TMainForm::OnPropertiesExecute(TObject* sender) {
  if (!ActiveViewMayBeLeft()) return;
  if (IsFocusInProjectTree())
    m_pProjectManager->OnPropertiesClick(sender);
  else
    CEventHandler::Instance().Execute(kPropertiesCommand, sender);
}

// The control that has the keyboard focus, not the frame's own active control: that one
// stays on the tree while a view's control holds the focus.
bool TMainForm::IsFocusInProjectTree() const {
  const TWinControl* focused = Screen->ActiveControl();
  for (; focused && m_pProjectManager; focused = focused->Parent())
    if (focused == m_pProjectManager) return true;
  return false;
}
