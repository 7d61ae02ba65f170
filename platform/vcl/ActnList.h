#pragma once
// Actions and action lists. An action holds a command's caption, hint, shortcut, image and
// state once; the menu items, toolbar items and controls linked to it follow each change
// at once. The lists a showing form owns update their actions at every idle pass and take
// the form's shortcuts before its menu bar.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Forms.h"

namespace vcl {

class TBasicAction;
class TCustomAction;
class TCustomActionList;
class TCustomImageList;

using TActionEvent = std::function<void(TBasicAction* Action, bool& Handled)>;

// The tie of a client (a menu item, a toolbar item, a control) to its action. The client
// gives the closure that copies the action's state; the link calls it when it is made and
// at every change of the action, and forgets an action that is freed.
class TBasicActionLink {
 public:
  explicit TBasicActionLink(std::function<void(const TBasicAction&)> changed);
  ~TBasicActionLink();
  TBasicActionLink(const TBasicActionLink&) = delete;
  TBasicActionLink& operator=(const TBasicActionLink&) = delete;

  TBasicAction* Action() const { return m_action; }
  void SetAction(TBasicAction* action);
  // Ties a client's link to `action` (made on first use with `changed`); null drops it.
  static void Link(std::unique_ptr<TBasicActionLink>& link, TBasicAction* action,
                   std::function<void(const TBasicAction&)> changed);
  // Runs the action with `component` as its ActionComponent; true when it was handled.
  bool Execute(TComponent* component);
  // Internal: the action changed or is going.
  void Changed();
  void ActionGone() { m_action = nullptr; }

 private:
  TBasicAction* m_action = nullptr;
  std::function<void(const TBasicAction&)> m_changed;
};

class TBasicAction : public TComponent {
 public:
  explicit TBasicAction(TComponent* AOwner);
  ~TBasicAction() override;

  // Runs the command; true when someone handled it.
  virtual bool Execute();
  // Asks for the state to be brought up to date; true when someone handled it.
  virtual bool Update();
  // The component that fired the action while it executes (a menu item, a toolbar item,
  // a button), else null.
  TComponent* ActionComponent() const { return m_actionComponent; }
  void SetActionComponent(TComponent* component);

  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;

  // Internal: the links of the clients.
  void RegisterChanges(TBasicActionLink* link);
  void UnRegisterChanges(TBasicActionLink* link);

 protected:
  // Tells every client that the action changed.
  void Change();
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TComponent* m_actionComponent = nullptr;
  std::vector<TBasicActionLink*> m_clients;
};

// An action that may belong to an action list, whose events come first.
class TContainedAction : public TBasicAction {
 public:
  explicit TContainedAction(TComponent* AOwner);
  ~TContainedAction() override;

  TCustomActionList* ActionList() const { return m_actionList; }
  void SetActionList(TCustomActionList* list);
  const std::u16string& Category() const { return m_category; }
  void SetCategory(std::u16string_view category) { m_category = category; }
  // The place in the action list, or -1.
  int Index() const;

  // The list's OnExecute, then the action's own.
  bool Execute() override;
  // The list's OnUpdate, then the action's own.
  bool Update() override;

 private:
  friend class TCustomActionList;
  TCustomActionList* m_actionList = nullptr;
  std::u16string m_category;
};

class TCustomAction : public TContainedAction {
 public:
  explicit TCustomAction(TComponent* AOwner);

  const std::u16string& Caption() const { return m_caption; }
  void SetCaption(std::u16string_view caption);
  // "short|long": controls and items show the short part, Application's OnHint the long.
  const std::u16string& Hint() const { return m_hint; }
  void SetHint(std::u16string_view hint);
  TShortCut ShortCut() const { return m_shortCut; }
  void SetShortCut(TShortCut shortCut);
  // Further shortcuts that run the action (not shown on its items).
  std::vector<TShortCut>& SecondaryShortCuts() { return m_secondary; }
  int ImageIndex() const { return m_imageIndex; }
  void SetImageIndex(int index);
  bool Checked() const { return m_checked; }
  // Checking an action of a group (GroupIndex > 0) unchecks the others of its list.
  void SetChecked(bool checked);
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  bool Visible() const { return m_visible; }
  void SetVisible(bool visible);
  int HelpContext() const { return m_helpContext; }
  void SetHelpContext(int context);
  int GroupIndex() const { return m_groupIndex; }
  void SetGroupIndex(int group) { m_groupIndex = group; }
  // Executing toggles Checked first.
  bool AutoCheck() const { return m_autoCheck; }
  void SetAutoCheck(bool autoCheck) { m_autoCheck = autoCheck; }
  // When true, an update that nobody handles disables an action without an OnExecute; it
  // never enables one. A command router that handles the list's OnExecute switches it off.
  bool DisableIfNoHandler() const { return m_disableIfNoHandler; }
  void SetDisableIfNoHandler(bool disable) { m_disableIfNoHandler = disable; }

  // Updates the action first; a disabled action runs nothing and answers false.
  bool Execute() override;
  bool Update() override;
  // True when `shortCut` is the action's shortcut or one of its secondary ones.
  bool HasShortCut(TShortCut shortCut) const;

 private:
  std::u16string m_caption;
  std::u16string m_hint;
  TShortCut m_shortCut = 0;
  std::vector<TShortCut> m_secondary;
  int m_imageIndex = -1;
  bool m_checked = false;
  bool m_enabled = true;
  bool m_visible = true;
  int m_helpContext = 0;
  int m_groupIndex = 0;
  bool m_autoCheck = false;
  bool m_disableIfNoHandler = true;
};

class TAction : public TCustomAction {
 public:
  explicit TAction(TComponent* AOwner) : TCustomAction(AOwner) {}
};

class TCustomActionList : public TComponent, public IFormActions {
 public:
  explicit TCustomActionList(TComponent* AOwner);
  ~TCustomActionList() override;

  int ActionCount() const { return static_cast<int>(m_actions.size()); }
  TContainedAction* Actions(int index) const;
  TCustomImageList* Images() const { return m_images; }
  void SetImages(TCustomImageList* images);

  // The first action of that shortcut, updated and run when enabled; true when it ran.
  bool HandleShortCut(TShortCut shortCut) override;
  // Updates every action of the list.
  void UpdateActions() override;

  // Fired before the action's own events; setting Handled stops them.
  TActionEvent OnExecute;
  TActionEvent OnUpdate;
  TNotifyEvent OnChange;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TContainedAction;
  std::vector<TContainedAction*> m_actions;
  TCustomImageList* m_images = nullptr;
};

class TActionList : public TCustomActionList {
 public:
  explicit TActionList(TComponent* AOwner) : TCustomActionList(AOwner) {}
};

// The state an action gives its clients: the action as a TCustomAction, or null for a
// basic action that has none.
const TCustomAction* ActionState(const TBasicAction& action);

}  // namespace vcl
