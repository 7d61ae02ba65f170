#include "platform/vcl/ActnList.h"

#include <algorithm>

#include "platform/vcl/ImgList.h"

namespace vcl {

TBasicActionLink::TBasicActionLink(std::function<void(const TBasicAction&)> changed) : m_changed(std::move(changed)) {}

TBasicActionLink::~TBasicActionLink() { SetAction(nullptr); }

void TBasicActionLink::SetAction(TBasicAction* action) {
  if (action == m_action) return;
  if (m_action) m_action->UnRegisterChanges(this);
  m_action = action;
  if (m_action) {
    m_action->RegisterChanges(this);
    Changed();
  }
}

void TBasicActionLink::Link(std::unique_ptr<TBasicActionLink>& link, TBasicAction* action,
                            std::function<void(const TBasicAction&)> changed) {
  if (!action) {
    link.reset();
    return;
  }
  if (!link) link = std::make_unique<TBasicActionLink>(std::move(changed));
  link->SetAction(action);
}

bool TBasicActionLink::Execute(TComponent* component) {
  if (!m_action) return false;
  TBasicAction* action = m_action;
  action->SetActionComponent(component);
  bool handled = action->Execute();
  // The handler may have freed the action (and this link with its client).
  if (m_action == action) action->SetActionComponent(nullptr);
  return handled;
}

void TBasicActionLink::Changed() {
  if (m_action && m_changed) m_changed(*m_action);
}

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction() {
  SetDestroying();
  for (TBasicActionLink* link : m_clients) link->ActionGone();
  m_clients.clear();
  SetActionComponent(nullptr);
}

bool TBasicAction::Execute() {
  if (!OnExecute) return false;
  OnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!OnUpdate) return false;
  OnUpdate(this);
  return true;
}

void TBasicAction::SetActionComponent(TComponent* component) {
  if (component == m_actionComponent) return;
  if (m_actionComponent) m_actionComponent->RemoveFreeNotification(this);
  m_actionComponent = component;
  if (m_actionComponent) m_actionComponent->FreeNotification(this);
}

void TBasicAction::RegisterChanges(TBasicActionLink* link) { m_clients.push_back(link); }

void TBasicAction::UnRegisterChanges(TBasicActionLink* link) {
  m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), link), m_clients.end());
}

void TBasicAction::Change() {
  // A copy: a client may unlink itself while it follows the change.
  for (TBasicActionLink* link : std::vector<TBasicActionLink*>(m_clients))
    if (std::find(m_clients.begin(), m_clients.end(), link) != m_clients.end()) link->Changed();
}

void TBasicAction::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == m_actionComponent) m_actionComponent = nullptr;
}

TContainedAction::TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}

TContainedAction::~TContainedAction() { SetActionList(nullptr); }

void TContainedAction::SetActionList(TCustomActionList* list) {
  if (list == m_actionList) return;
  if (m_actionList) {
    auto& v = m_actionList->m_actions;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  m_actionList = list;
  if (m_actionList) m_actionList->m_actions.push_back(this);
}

int TContainedAction::Index() const {
  if (!m_actionList) return -1;
  auto& v = m_actionList->m_actions;
  return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

bool TContainedAction::Execute() {
  bool handled = false;
  if (m_actionList && m_actionList->OnExecute) m_actionList->OnExecute(this, handled);
  return handled || TBasicAction::Execute();
}

bool TContainedAction::Update() {
  bool handled = false;
  if (m_actionList && m_actionList->OnUpdate) m_actionList->OnUpdate(this, handled);
  return handled || TBasicAction::Update();
}

TCustomAction::TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

void TCustomAction::SetCaption(std::u16string_view caption) {
  if (caption == m_caption) return;
  m_caption = caption;
  Change();
}

void TCustomAction::SetHint(std::u16string_view hint) {
  if (hint == m_hint) return;
  m_hint = hint;
  Change();
}

void TCustomAction::SetShortCut(TShortCut shortCut) {
  if (shortCut == m_shortCut) return;
  m_shortCut = shortCut;
  Change();
}

void TCustomAction::SetImageIndex(int index) {
  if (index == m_imageIndex) return;
  m_imageIndex = index;
  Change();
}

void TCustomAction::SetChecked(bool checked) {
  if (checked == m_checked) return;
  m_checked = checked;
  if (checked && m_groupIndex > 0 && ActionList()) {
    for (int i = 0; i < ActionList()->ActionCount(); ++i) {
      auto* other = dynamic_cast<TCustomAction*>(ActionList()->Actions(i));
      if (other && other != this && other->m_groupIndex == m_groupIndex) other->SetChecked(false);
    }
  }
  Change();
}

void TCustomAction::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  Change();
}

void TCustomAction::SetVisible(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  Change();
}

void TCustomAction::SetHelpContext(int context) {
  if (context == m_helpContext) return;
  m_helpContext = context;
  Change();
}

bool TCustomAction::Execute() {
  Update();
  if (!m_enabled || Destroying()) return false;
  if (m_autoCheck) SetChecked(!m_checked);
  return TContainedAction::Execute();
}

bool TCustomAction::Update() {
  bool handled = TContainedAction::Update();
  // The automatic rule only takes away: an action that code disabled stays disabled.
  if (!handled && m_disableIfNoHandler && !OnExecute) SetEnabled(false);
  return handled;
}

bool TCustomAction::HasShortCut(TShortCut shortCut) const {
  if (shortCut == 0) return false;
  return m_shortCut == shortCut || std::find(m_secondary.begin(), m_secondary.end(), shortCut) != m_secondary.end();
}

TCustomActionList::TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomActionList::~TCustomActionList() {
  SetDestroying();
  for (TContainedAction* action : m_actions) action->m_actionList = nullptr;
  m_actions.clear();
  SetImages(nullptr);
}

TContainedAction* TCustomActionList::Actions(int index) const {
  if (index < 0 || index >= ActionCount()) throw EListError(u"List index out of bounds");
  return m_actions[static_cast<size_t>(index)];
}

void TCustomActionList::SetImages(TCustomImageList* images) {
  if (images == m_images) return;
  if (m_images) m_images->RemoveFreeNotification(this);
  m_images = images;
  if (m_images) m_images->FreeNotification(this);
  if (OnChange) OnChange(this);
}

bool TCustomActionList::HandleShortCut(TShortCut shortCut) {
  if (shortCut == 0) return false;
  for (TContainedAction* contained : m_actions) {
    auto* action = dynamic_cast<TCustomAction*>(contained);
    if (action && action->HasShortCut(shortCut)) return action->Execute();
  }
  return false;
}

void TCustomActionList::UpdateActions() {
  // By index, checking the bound each time: an update may free actions.
  for (size_t i = 0; i < m_actions.size(); ++i) m_actions[i]->Update();
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == m_images) m_images = nullptr;
}

const TCustomAction* ActionState(const TBasicAction& action) { return dynamic_cast<const TCustomAction*>(&action); }

}  // namespace vcl
