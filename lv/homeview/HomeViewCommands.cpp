// The home view's commands: copy and select all of the page, whose copy caption tells
// whether a selection or the whole page is copied, and Save Project Today As.
#include "lv/LvStrings.h"
#include "lv/homeview/HomeView.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/MenuTable.h"
#include "lv/viewbase/StandardCommands.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolWin.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

// clang-format off
constexpr TMenuRow<THomeView> kViewRows[] = {
    {0, u"miViewCustomize", u"C&ustomize...", 0, &THomeView::ShowCustomizeDialog},
};
// clang-format on

}  // namespace

// Builds two separate menus, the browser's pop-up and the tbiView container that GetMenuContainer
// hands out by name. Customize is in both, and both run ShowCustomizeDialog.
void THomeView::CreateViewMenu() {
  pmView = MakeMenu<TPopupMenu>(*this, u"pmView");
  // A null name leaves the item unnamed, as for the separator. The new item is returned so that
  // the caller can keep it or hook its click.
  auto add = [this](const char16_t* name, const std::u16string& caption, int tag) {
    auto* item = New<TMenuItem>(this);
    if (name) item->SetName(name);
    item->SetCaption(caption);
    item->SetTag(tag);
    pmView->Items()->Add(item);
    return item;
  };
  miCopy = add(u"miCopy", LoadLvString(IDS_HOME_COPY_PAGE), cmd::kCopy);
  miSelectAll = add(u"miSelectAll", StandardCommand(cmd::kSelectAll).caption, cmd::kSelectAll);
  // One handler serves both items because the command is read from the sender's tag, so an item
  // added here without its command id as tag would not work.
  miCopy->OnClick = miSelectAll->OnClick = [this](TObject* sender) { OnEditEvent(sender); };
  add(nullptr, u"-", 0);
  add(u"miCustomize", u"Cu&stomize", 0)->OnClick = [this](TObject*) { ShowCustomizeDialog(); };
  wbBrowser->SetPopupMenu(pmView);
  CMenuItems items;
  tbiView = items.AddMenu<TTBItemContainer>(*this, u"tbiView", kViewRows);
}

TComponent* THomeView::GetMenuContainer(const std::u16string& name) {
  return NamedMenuContainer(name, nullptr, tbiView);
}

void THomeView::RegisterCommands() {
  using V = THomeView;
  // The rows hold member pointers rather than addresses inside one view, so a single constant
  // table serves every instance; RegisterCommandRows receives the view itself.
  static constexpr TCommandRow<V> kRows[] = {
      {cmd::kUndo, &V::OnEditUndoClick},
      {cmd::kRedo, &V::OnEditRedoClick},
      {cmd::kSaveToolAs, &V::OnFileExport},
      // Run as clicks on the pop-up's items, which carry their ids as tags.
      {cmd::kCopy, &V::OnEditEvent, &V::miCopy},
      {cmd::kSelectAll, &V::OnEditEvent, &V::miSelectAll},
  };
  RegisterCommandRows(*this, kRows);
}

void THomeView::OnActivate() {
  THtmlView::OnActivate();
  CEventHandler::Instance().SetCaption(cmd::kSaveToolAs, LoadLvString(IDS_HOME_SAVE_AS_COMMAND));
}

void THomeView::OnUpdateCommands() {
  // Worked out afresh at each update, since the selection can come and go between two of them. The
  // router's command and the pop-up's item get the same text.
  const std::u16string copy = LoadLvString(HasSelection() ? IDS_HOME_COPY_SELECTION : IDS_HOME_COPY_PAGE);
  CEventHandler& router = CEventHandler::Instance();
  EnableUndoCommands();
  router.EnableCommand(cmd::kCopy, true);
  router.EnableCommand(cmd::kSaveToolAs, true);
  router.SetCaption(cmd::kCopy, copy);
  // Needs the item made by CreateViewMenu, so that must have run before the first command update.
  miCopy->SetCaption(copy);
  THtmlView::OnUpdateCommands();
}

void THomeView::OnEditUndoClick() {
  // The step is applied to the project, and the undo and redo commands are then brought in line
  // with what the history still holds.
  m_undo.Step(EHomeUndoStep::kUndo, m_project);
  EnableUndoCommands();
}

void THomeView::OnEditRedoClick() {
  m_undo.Step(EHomeUndoStep::kRedo, m_project);
  EnableUndoCommands();
}

void THomeView::EnableUndoCommands() { FollowUndoManager(m_undo); }

// Finding text and printing are the page's; the page is not spell-checked.
bool THomeView::SupportsService(const GUID& service, int mode) {
  // Find is offered in mode 0 alone, while printing below is offered whatever the mode.
  if (service == servicehub::kFindReplaceServiceGuid) return mode == 0;
  return service == servicehub::kPrintServiceGuid;
}
