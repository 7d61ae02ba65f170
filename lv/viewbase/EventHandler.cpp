/*
 * Connects command ids to actions on one side and to handlers on the other. SetActiveView redoes
 * the whole connection at each switch: it resets the actions, binds the global handlers, then
 * binds the view's, so that the later binding wins. Several items may share an id; the setters
 * write to all of them, while the getters read the first. Values, texts, choices and containers
 * survive a switch, because a reset touches only the actions.
 */
#include "lv/viewbase/EventHandler.h"

#include "platform/vcl/ActnList.h"

using namespace vcl;

CEventItem::CEventItem(int id, TComponent* action, int mode)
    : id(id), action(action), customAction(dynamic_cast<TCustomAction*>(action)), mode(mode) {
  if (!customAction) return;
  // Tag and caption must be saved before the first Bind, which overwrites the tag with the command
  // id.
  savedTag = customAction->Tag();
  savedCaption = customAction->Caption();
  // cmKeepExecute is 0 and can't be tested as a bit, hence the comparison; an item with only
  // cmFixedCaption keeps its automatic disabling.
  if (mode == cmKeepExecute) customAction->SetDisableIfNoHandler(false);
}

CEventHandler& CEventHandler::Instance() {
  static CEventHandler router;
  return router;
}

void CEventHandler::RegisterHandler(TBaseView* view, int id, TNotifyEvent handler) {
  // A view that was not registered gets its list here, and a second handler for the same id is
  // added, not replaced.
  m_viewHandlers[view].push_back({id, std::move(handler)});
}

std::vector<int> CEventHandler::ViewCommands(TBaseView* view) const {
  std::vector<int> ids;
  if (auto found = m_viewHandlers.find(view); found != m_viewHandlers.end())
    for (const CResponseItem& handler : found->second) ids.push_back(handler.id);
  return ids;
}

void CEventHandler::UnregisterView(TBaseView* view) {
  m_viewHandlers.erase(view);
  // The active view is compared by address, so a pointer to a view that has gone must not stay
  // behind.
  if (m_activeView == view) m_activeView = nullptr;
}

// The result points into m_items and is valid only until an item is added or the items are
// cleared.
const CEventItem* CEventHandler::First(int id) const {
  for (const CEventItem& item : m_items)
    if (item.id == id) return &item;
  return nullptr;
}

template <class F>
void CEventHandler::Each(int id, F f) {
  for (CEventItem& item : m_items)
    if (item.id == id) f(item);
}

void CEventHandler::ResetActions() {
  m_activeView = nullptr;
  for (CEventItem& item : m_items) {
    if (!item.customAction) continue;
    // Only events the router bound itself are cleared; the others belong to the main window and
    // could not be restored from here.
    if (item.mode & cmBindExecute) item.customAction->OnExecute = nullptr;
    item.customAction->SetTag(item.savedTag);
    item.customAction->SetCaption(item.savedCaption);
    item.customAction->SetEnabled(false);
  }
}

// Binds and tags the actions of the handlers' ids; a global handler enables only items
// of a non-zero mode, a view's handler every item.
void CEventHandler::Bind(const std::vector<CResponseItem>& handlers, bool enableKeepExecute) {
  for (const CResponseItem& handler : handlers) {
    Each(handler.id, [&](CEventItem& item) {
      if (!item.customAction) return;
      // Binding overwrites what an earlier handler of the same id left, which is how a view
      // replaces a global handler.
      if (item.mode & cmBindExecute) item.customAction->OnExecute = handler.handler;
      item.customAction->SetTag(item.id);
      // For a global handler, mode 0 gives false and the action stays disabled, while mode 1 gives
      // true; for a view's handler both give true.
      item.customAction->SetEnabled(enableKeepExecute || item.mode != cmKeepExecute);
    });
  }
}

void CEventHandler::EnableGlobalHandlers() {
  m_activeView = nullptr;
  Bind(m_globalHandlers, /*enableKeepExecute=*/false);
}

void CEventHandler::SetActiveView(TBaseView* view) {
  // Without the reset, commands only the previous view serves would stay enabled and bound to it.
  ResetActions();
  EnableGlobalHandlers();
  if (!view) return;
  // Set after the two calls above, since both clear the active view. A null view leaves just the
  // global commands working.
  m_activeView = view;
  Bind(m_viewHandlers[view], /*enableKeepExecute=*/true);
}

void CEventHandler::Execute(int id, TObject* sender) {
  if (!sender) {
    if (const CEventItem* item = First(id)) {
      // A disabled action, or an item that only holds state, ends the command here; it does not
      // fall through to the view's handler.
      if (item->customAction && item->customAction->Enabled()) item->customAction->Execute();
      return;
    }
  }
  if (!m_activeView) return;
  auto found = m_viewHandlers.find(m_activeView);
  if (found == m_viewHandlers.end()) return;
  for (const CResponseItem& handler : found->second) {
    if (handler.id != id) continue;
    if (handler.handler) handler.handler(sender);
    return;
  }
}

// Global handlers don't count: a command the main window alone serves gives false.
bool CEventHandler::IsHandledByActiveView(int id) const {
  auto found = m_viewHandlers.find(m_activeView);
  if (!m_activeView || found == m_viewHandlers.end()) return false;
  for (const CResponseItem& handler : found->second)
    if (handler.id == id) return true;
  return false;
}

std::intptr_t CEventHandler::GetActionTag(const TComponent* action) const {
  // Answers from the saved tag because the action's current one may already be the command id.
  for (const CEventItem& item : m_items)
    if (item.action == action) return item.savedTag;
  return 0;
}

void CEventHandler::EnableCommand(int id, bool enabled) {
  Each(id, [&](CEventItem& item) {
    TCustomAction* action = item.customAction;
    if (!action || action->Enabled() == enabled) return;
    // An action with nothing to run is taken off again by its own update after this idle
    // pass: enabled here it would flip at every pass, and repaint its bars each time.
    if (enabled && action->DisableIfNoHandler() && !action->OnExecute) return;
    action->SetEnabled(enabled);
  });
}

void CEventHandler::CheckCommand(int id, bool checked) {
  Each(id, [&](CEventItem& item) {
    // Writing only on a change spares the action's controls needless updates when this is called
    // repeatedly.
    if (item.customAction && item.customAction->Checked() != checked) item.customAction->SetChecked(checked);
  });
}

// The caption lasts until the next reset puts the saved one back, so a view has to set its
// captions after it is activated.
void CEventHandler::SetCaption(int id, const std::u16string& caption) {
  Each(id, [&](CEventItem& item) {
    if (item.customAction && !(item.mode & cmFixedCaption)) item.customAction->SetCaption(caption);
  });
}

// Without an item for the id the value is dropped, and GetValue goes on answering -1; a stored -1
// looks the same to the reader.
void CEventHandler::SetValue(int id, int value) {
  Each(id, [&](CEventItem& item) { item.value = value; });
}

int CEventHandler::GetValue(int id) const {
  const CEventItem* item = First(id);
  return item ? item->value : -1;
}

void CEventHandler::SetText(int id, const std::u16string& text) {
  Each(id, [&](CEventItem& item) { item.text = text; });
}

std::u16string CEventHandler::GetText(int id) const {
  const CEventItem* item = First(id);
  return item ? item->text : std::u16string();
}

void CEventHandler::SetItems(int id, const std::u16string& items) {
  Each(id, [&](CEventItem& item) { item.items = items; });
}

std::u16string CEventHandler::GetItems(int id) const {
  const CEventItem* item = First(id);
  return item ? item->items : std::u16string();
}

void CEventHandler::SetItemContainer(int id, TComponent* container) {
  // Only the pointer is kept, and a change of view does not clear it.
  Each(id, [&](CEventItem& item) { item.itemContainer = container; });
}

TComponent* CEventHandler::GetItemContainer(int id) const {
  const CEventItem* item = First(id);
  return item ? item->itemContainer : nullptr;
}

// The items go because they hold bare pointers to the main window's actions. The actions
// themselves are not reset here.
void CEventHandler::ClearCommands() {
  m_activeView = nullptr;
  m_items.clear();
  m_globalHandlers.clear();
}

void CEventHandler::ClearForTesting() {
  m_activeView = nullptr;
  m_items.clear();
  m_globalHandlers.clear();
  m_viewHandlers.clear();
}
