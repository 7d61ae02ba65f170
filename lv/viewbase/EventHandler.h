#pragma once
// The command router between the main window's actions and the tool views. The main
// window registers one item per action under its command id and its global handlers;
// each view registers the handlers it serves. Activating a view disables every action,
// enables those with a global handler, then enables and binds those the view serves. The
// items double as a small store of per-command state (value, text, choices, a menu)
// through which the views and the toolbar boxes exchange values. One router per process;
// user-interface thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Classes.h"

namespace vcl {
class TCustomAction;
}
class TBaseView;

// Mode bits of an item.
enum ECommandMode : int {
  cmKeepExecute = 0,   // the action keeps the execute event the main window gave it
  cmBindExecute = 1,   // the router binds the execute event to the registered handler
  cmFixedCaption = 2,  // SetCaption leaves the caption
};

struct CResponseItem {
  int id = 0;
  vcl::TNotifyEvent handler;
};

struct CEventItem {
  // A null action makes a pure state holder. The action's tag and caption are kept; with
  // mode 0 its automatic disabling without an execute handler is switched off.
  CEventItem(int id, vcl::TComponent* action, int mode);
  int id;
  vcl::TComponent* action;
  vcl::TCustomAction* customAction;  // null: caption, tag, enabled and checked are left alone
  int mode;
  std::intptr_t savedTag = 0;
  std::u16string savedCaption;
  int value = 0;
  std::u16string text;
  std::u16string items;
  vcl::TComponent* itemContainer = nullptr;
};

class CEventHandler {
 public:
  static CEventHandler& Instance();

  // Filled by the main window while it is made.
  void AddItem(int id, vcl::TComponent* action, int mode) { m_items.emplace_back(id, action, mode); }
  void AddGlobalHandler(int id, vcl::TNotifyEvent handler) { m_globalHandlers.push_back({id, std::move(handler)}); }
  // An empty handler list for the view, replacing one kept for the same pointer.
  void RegisterView(TBaseView* view) { m_viewHandlers[view].clear(); }
  void RegisterHandler(TBaseView* view, int id, vcl::TNotifyEvent handler);
  // Forgets the view's handlers (the view is going).
  void UnregisterView(TBaseView* view);

  void ResetActions();
  void EnableGlobalHandlers();
  void SetActiveView(TBaseView* view);
  TBaseView* ActiveView() const { return m_activeView; }

  // Without a sender: the enabled action of the first item with the id runs (and nothing
  // else). With a sender, or without such an item: the active view's first handler.
  void Execute(int id, vcl::TObject* sender);
  bool IsHandledByActiveView(int id) const;
  // The ids the view serves, in the order it registered them.
  std::vector<int> ViewCommands(TBaseView* view) const;
  // The tag an action had when its item was made; 0 when it has no item.
  std::intptr_t GetActionTag(const vcl::TComponent* action) const;

  void EnableCommand(int id, bool enabled);
  void CheckCommand(int id, bool checked);
  void SetCaption(int id, const std::u16string& caption);
  void SetValue(int id, int value);
  int GetValue(int id) const;  // -1 without an item
  void SetText(int id, const std::u16string& text);
  std::u16string GetText(int id) const;
  void SetItems(int id, const std::u16string& items);
  std::u16string GetItems(int id) const;
  void SetItemContainer(int id, vcl::TComponent* container);
  vcl::TComponent* GetItemContainer(int id) const;

  // The main window's end: its items and global handlers go, the views' handlers stay.
  void ClearCommands();
  // Tests start from an empty router.
  void ClearForTesting();

 private:
  CEventHandler() = default;
  const CEventItem* First(int id) const;
  template <class F>
  void Each(int id, F f);
  void Bind(const std::vector<CResponseItem>& handlers, bool enableKeepExecute);

  TBaseView* m_activeView = nullptr;
  std::vector<CEventItem> m_items;
  std::vector<CResponseItem> m_globalHandlers;
  std::map<TBaseView*, std::vector<CResponseItem>> m_viewHandlers;
};
