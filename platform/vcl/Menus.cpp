/*
 * Holds the menu tree, its shortcuts and the popup menus that show it, with the edit, list and
 * palette items built on TMenuItem. A parent item owns the items in its list, and each item takes
 * itself out of its parent when destroyed, which the clean-up loops depend on. Actions push their
 * state into items through ActionChanged, and a setter that alters what is seen reports to one
 * hook with the root of the tree. Popup and HandleMenuShortCut both refresh the action first and
 * then end in Click.
 */
#include "platform/vcl/Menus.h"

#include <algorithm>
#include <array>

#include "platform/base/Ascii.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/PeerApi.h"

namespace vcl {

namespace {

struct KeyName {
  WORD key;
  const char16_t* name;
};
constexpr std::array<KeyName, 15> kKeyNames{{{VK_BACK, u"BkSp"},
                                             {VK_TAB, u"Tab"},
                                             {VK_RETURN, u"Enter"},
                                             {VK_ESCAPE, u"Esc"},
                                             {VK_SPACE, u"Space"},
                                             {VK_PRIOR, u"PgUp"},
                                             {VK_NEXT, u"PgDn"},
                                             {VK_END, u"End"},
                                             {VK_HOME, u"Home"},
                                             {VK_LEFT, u"Left"},
                                             {VK_UP, u"Up"},
                                             {VK_RIGHT, u"Right"},
                                             {VK_DOWN, u"Down"},
                                             {VK_INSERT, u"Ins"},
                                             {VK_DELETE, u"Del"}}};

// Gives the empty string for a key without a name, which both conversions below take to mean that
// no such shortcut exists.
std::u16string KeyText(WORD key) {
  for (const KeyName& k : kKeyNames)
    if (k.key == key) return k.name;
  // F10 shows how the digits are made: key - VK_F1 is 9, so a "1" is put in front and (9 + 1) % 10
  // gives "0". For F9 there is no "1" and the digit is 9.
  if (key >= VK_F1 && key <= VK_F12)
    return u"F" + std::u16string(key - VK_F1 >= 9 ? u"1" : u"") + static_cast<char16_t>(u'0' + (key - VK_F1 + 1) % 10);
  // The virtual key codes of letters and digits equal their capital ASCII codes. Lower case codes
  // must not pass here, as they stand for other keys: 'p' has the value of VK_F1.
  if (platform::IsAsciiUpper(key) || platform::IsAsciiDigit(key)) return std::u16string(1, static_cast<char16_t>(key));
  return {};
}

bool SameText(std::u16string_view a, std::u16string_view b) { return platform::EqualsNoCaseAscii(a, b); }

}  // namespace

// The low byte is the key and the bits above it are the modifiers, written in a fixed order: Ctrl
// and Shift with S gives "Shift+Ctrl+S". Modifiers on a key without a name give an empty text.
std::u16string ShortCutToText(TShortCut shortCut) {
  std::u16string key = KeyText(static_cast<WORD>(shortCut & 0xFF));
  if (key.empty()) return {};
  std::u16string text;
  if (shortCut & scShift) text += u"Shift+";
  if (shortCut & scCtrl) text += u"Ctrl+";
  if (shortCut & scAlt) text += u"Alt+";
  return text + key;
}

// Takes the modifiers in any order and any case. An unknown modifier or key name gives 0, the
// value for no shortcut.
TShortCut TextToShortCut(std::u16string_view text) {
  // Bounded: a text longer than any shortcut's names no shortcut.
  if (text.empty() || text.size() > 32) return 0;
  TShortCut modifiers = 0;
  for (;;) {
    size_t plus = text.find(u'+');
    // Without a plus, or with one at the very end, what is left is taken as the key name. "Ctrl+"
    // therefore looks for a key called "Ctrl+", finds none and gives 0.
    if (plus == std::u16string_view::npos || plus + 1 == text.size()) break;
    std::u16string_view mod = text.substr(0, plus);
    if (SameText(mod, u"Shift"))
      modifiers |= scShift;
    else if (SameText(mod, u"Ctrl"))
      modifiers |= scCtrl;
    else if (SameText(mod, u"Alt"))
      modifiers |= scAlt;
    else
      return 0;
    text.remove_prefix(plus + 1);
  }
  // Searches through KeyText instead of a second table, so the names read here are the very names
  // ShortCutToText writes.
  for (WORD key = 1; key < 0xFF; ++key)
    if (std::u16string name = KeyText(key); !name.empty() && SameText(name, text))
      return static_cast<TShortCut>(key | modifiers);
  return 0;
}

// --- TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// The link to the action goes first, so that no change of the action reaches an item that is half
// gone. Each deleted child calls Remove on this item and so shortens m_items; without that the
// loop would delete the same child again. The last two calls withdraw the free notifications.
TMenuItem::~TMenuItem() {
  SetDestroying();
  m_actionLink.reset();
  while (!m_items.empty()) delete m_items.back();
  if (m_parent) m_parent->Remove(this);
  SetLinkSubitems(nullptr);
  SetSubMenuImages(nullptr);
}

namespace {
// One hook for the whole program; while it is null, changes are not reported.
void (*g_shownChangeHook)(TMenuItem& root) = nullptr;
}  // namespace

void TMenuItem::SetShownChangeHook(void (*hook)(TMenuItem& root)) { g_shownChangeHook = hook; }

// Hands over the root and not the item, since a change deep in a submenu concerns whoever shows
// the whole tree. The setters call this only after a real change, so setting the same value again
// costs nothing.
void TMenuItem::ShownChanged() {
  if (!g_shownChangeHook) return;
  TMenuItem* root = this;
  while (root->m_parent) root = root->m_parent;
  g_shownChangeHook(*root);
}

void TMenuItem::SetCaption(std::u16string_view caption) {
  if (caption == m_caption) return;
  m_caption = caption;
  ShownChanged();
}
void TMenuItem::SetShortCut(TShortCut shortCut) { m_shortCut = shortCut; }
void TMenuItem::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  ShownChanged();
}
void TMenuItem::SetVisible(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  ShownChanged();
}
void TMenuItem::SetImageIndex(int index) {
  if (index == m_imageIndex) return;
  m_imageIndex = index;
  ShownChanged();
}
void TMenuItem::SetHint(std::u16string_view hint) { m_hint = hint; }

// Checking a radio item unchecks the other radio items of the same group index under the same
// parent. Their flags are written directly, so that a switch from one to another makes a single
// report. An item without a parent has no siblings to uncheck yet.
void TMenuItem::SetChecked(bool checked) {
  bool changed = checked != m_checked;
  m_checked = checked;
  if (checked && m_radioItem && m_parent)
    for (TMenuItem* sibling : m_parent->m_items)
      if (sibling != this && sibling->m_radioItem && sibling->m_groupIndex == m_groupIndex) {
        // Counts a sibling that loses its check as a change, even when this item was checked
        // before.
        changed = changed || sibling->m_checked;
        sibling->m_checked = false;
      }
  if (changed) ShownChanged();
}

// The free notification lets Notification clear the pointer if the image list is destroyed first.
// The old list must be released before the new one is stored.
void TMenuItem::SetSubMenuImages(TCustomImageList* images) {
  if (images == m_images) return;
  if (m_images) m_images->RemoveFreeNotification(this);
  m_images = images;
  if (m_images) m_images->FreeNotification(this);
}

// Starts at the parent because an item's own list serves the items below it; the nearest ancestor
// that has one wins.
TCustomImageList* TMenuItem::EffectiveImages() const {
  for (const TMenuItem* item = m_parent; item; item = item->m_parent)
    if (item->m_images) return item->m_images;
  return nullptr;
}

TBasicAction* TMenuItem::Action() const { return m_actionLink ? m_actionLink->Action() : nullptr; }

void TMenuItem::SetAction(TBasicAction* action) {
  // Forgetting the source makes the next ActionChanged count as a new link, so that everything is
  // copied, even when the same action is set again.
  m_copied.from = nullptr;
  TBasicActionLink::Link(m_actionLink, action, [this](const TBasicAction& a) { ActionChanged(a); });
}

namespace {
// Copies one property of the action: all of them when the link is new, else a changed one
// to an item that still shows what it copied before.
template <class T, class Setter>
void Follow(const T& now, T& copied, const T& shown, bool fresh, Setter set) {
  // Say "Open" was copied and the item was then renamed "Open file" by hand. When the action
  // changes to "Load", shown differs from copied and the item keeps its own text. Had it still
  // shown "Open", it would now show "Load".
  if (fresh || (now != copied && shown == copied)) set(now);
  copied = now;
}
}  // namespace

void TMenuItem::ActionChanged(const TBasicAction& action) {
  const TCustomAction* state = ActionState(action);
  if (!state) return;
  // Must be read before the next line overwrites the source, or no link would ever look new.
  bool fresh = m_copied.from != &action;
  m_copied.from = &action;
  CopiedState& c = m_copied;
  Follow(state->Caption(), c.caption, m_caption, fresh, [this](const auto& v) { SetCaption(v); });
  Follow(state->Hint(), c.hint, m_hint, fresh, [this](const auto& v) { SetHint(v); });
  Follow(state->ShortCut(), c.shortCut, m_shortCut, fresh, [this](auto v) { SetShortCut(v); });
  Follow(state->ImageIndex(), c.imageIndex, m_imageIndex, fresh, [this](auto v) { SetImageIndex(v); });
  Follow(state->Checked(), c.checked, m_checked, fresh, [this](auto v) { SetChecked(v); });
  Follow(state->Enabled(), c.enabled, m_enabled, fresh, [this](auto v) { SetEnabled(v); });
  Follow(state->Visible(), c.visible, m_visible, fresh, [this](auto v) { SetVisible(v); });
  Follow(state->HelpContext(), c.helpContext, m_helpContext, fresh, [this](auto v) { SetHelpContext(v); });
}

TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError(u"Menu index out of range");
  return m_items[static_cast<size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

// A null item is ignored; the other bad calls throw before anything is changed. An item belongs to
// one parent at most, because the parent deletes it. The walk starts at this item itself and
// refuses an ancestor too, since a loop would make the climb to the root endless. An index equal
// to Count() appends.
void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item) return;
  if (item->m_parent) throw EInvalidOperation(u"Menu inserted twice");
  for (const TMenuItem* p = this; p; p = p->m_parent)
    if (p == item) throw EInvalidOperation(u"Menu inserted into itself");
  if (index < 0 || index > Count()) throw EListError(u"Menu index out of range");
  m_items.insert(m_items.begin() + index, item);
  item->m_parent = this;
}

// Takes the item out without destroying it, unlike Clear: the caller may insert it elsewhere,
// since its parent is null again. Items throws on a bad index before the list is touched.
void TMenuItem::Delete(int index) {
  TMenuItem* item = Items(index);
  m_items.erase(m_items.begin() + index);
  item->m_parent = nullptr;
}

void TMenuItem::Remove(TMenuItem* item) {
  int index = IndexOf(item);
  if (index >= 0) Delete(index);
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(m_items.begin(), m_items.end(), item);
  return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

void TMenuItem::Clear() {
  while (!m_items.empty()) delete m_items.back();
}

// Looks at the direct children only and ignores the case of ASCII letters.
TMenuItem* TMenuItem::Find(std::u16string_view name) const {
  for (TMenuItem* item : m_items)
    if (SameText(item->Name(), name)) return item;
  return nullptr;
}

void TMenuItem::SetLinkSubitems(TMenuItem* item) {
  if (item == m_link) return;
  if (m_link) m_link->RemoveFreeNotification(this);
  m_link = item;
  if (m_link) m_link->FreeNotification(this);
}

// Runs when a linked item or an image list is destroyed, and drops the pointer before anything can
// follow it.
void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == m_link) m_link = nullptr;
  if (AComponent == m_images) m_images = nullptr;
}

// Replaces a group by its contents and adds the linked item's children after its own: A, a group
// of B and C, then D comes out as A, B, C, D. An invisible group hides all that is in it.
void TMenuItem::GatherShown(std::vector<TMenuItem*>& out, int depth) const {
  // Insert refuses loops between parents, but links can still form one; this limit ends the
  // recursion.
  if (depth >= kMaxItemNesting) return;
  auto take = [&](const std::vector<TMenuItem*>& items) {
    for (TMenuItem* item : items) {
      if (!item->m_visible) continue;
      if (item->IsGroup())
        item->GatherShown(out, depth + 1);
      else
        out.push_back(item);
    }
  };
  take(m_items);
  if (m_link && m_link != this) m_link->GatherShown(out, depth + 1);
}

std::vector<TMenuItem*> TMenuItem::ShownItems() const {
  std::vector<TMenuItem*> out;
  GatherShown(out, 0);
  return out;
}

std::u16string TMenuItem::DisplayCaption() const { return StripHotkey(m_caption); }

void TMenuItem::Click() {
  if (!m_enabled) return;
  // The check flips before OnClick runs, so the handler sees the new state. An item with an action
  // leaves its check to the action.
  if (m_autoCheck && !Action()) SetChecked(!m_checked);
  // A handler on the item takes the place of the action's own execution; the two do not both run.
  if (OnClick)
    OnClick(this);
  else if (m_actionLink)
    m_actionLink->Execute(this);
}

void TMenuItem::DoPopup() {
  if (OnPopup) OnPopup(this);
}

TMenuItem* TMenuItem::FindShortCutItem(TShortCut shortCut) {
  // Zero stands for no shortcut, and would otherwise match the first item that has none.
  if (shortCut == 0) return nullptr;
  // Breadth of the tree is bounded by the items themselves, depth by the nesting limit.
  std::function<TMenuItem*(TMenuItem&, int)> search = [&](TMenuItem& menu, int depth) -> TMenuItem* {
    if (depth >= kMaxItemNesting) return nullptr;
    // Goes depth first over the shown items, so hidden ones never answer. Disabled ones do, and
    // HandleMenuShortCut turns those down.
    for (TMenuItem* item : menu.ShownItems()) {
      if (item->m_shortCut == shortCut && !item->IsSeparator()) return item;
      if (item->Count() > 0 || item->m_link)
        if (TMenuItem* found = search(*item, depth + 1)) return found;
    }
    return nullptr;
  };
  return search(*this, 0);
}

// --- containers and menus

TTBItemContainer::TTBItemContainer(TComponent* AOwner) : TComponent(AOwner), m_root(new TMenuItem(nullptr)) {}
TTBItemContainer::~TTBItemContainer() { delete m_root; }

TTBXEditItem::TTBXEditItem(TComponent* AOwner) : TMenuItem(AOwner) {}
TTBXEditItem::~TTBXEditItem() = default;

// The handler gets a copy that it may alter or refuse. A refusal leaves the former text in place.
bool TTBXEditItem::AcceptText(std::u16string_view text) {
  if (!Enabled()) return false;
  std::u16string newText(text);
  bool accept = true;
  if (OnAcceptText) OnAcceptText(this, newText, accept);
  if (accept) m_text = newText;
  return accept;
}

TTBXComboBoxItem::TTBXComboBoxItem(TComponent* AOwner) : TTBXEditItem(AOwner), m_strings(new TStringList) {}
TTBXComboBoxItem::~TTBXComboBoxItem() = default;

void TTBXComboBoxItem::SetItemIndex(int index) {
  // An index outside the list becomes -1, which means no entry is chosen and leaves the text
  // alone.
  if (index < -1 || index >= m_strings->Count()) index = -1;
  m_itemIndex = index;
  if (index >= 0) SetText(m_strings->Strings(index));
}

// Acts as a choice by the user and so calls OnClick, which SetItemIndex does not.
void TTBXComboBoxItem::ChooseEntry(int index) {
  if (!Enabled() || index < 0 || index >= m_strings->Count()) return;
  SetItemIndex(index);
  if (OnClick) OnClick(this);
}

// Compares the entries with Text() and not with the argument, because the handler may have altered
// what was typed. The first match wins; a text that is not in the list leaves the index at -1.
bool TTBXComboBoxItem::AcceptText(std::u16string_view text) {
  if (!TTBXEditItem::AcceptText(text)) return false;
  m_itemIndex = -1;
  for (int i = 0; i < m_strings->Count(); ++i)
    if (SameText(m_strings->Strings(i), Text())) {
      m_itemIndex = i;
      break;
    }
  return true;
}

void TTBXColorPalette::SetColor(TColor color) {
  if (color == m_color) return;
  m_color = color;
  if (OnChange) OnChange(this);
}

namespace {
// Red goes in the lowest byte: Rgb(255, 153, 0) is 0x0099FF.
constexpr TColor Rgb(int r, int g, int b) { return r | g << 8 | b << 16; }
}  // namespace

// Built at the first call and kept until the program ends, so the reference stays valid.
const std::vector<TColor>& TTBXColorPalette::PaletteColors() {
  // Five rows of eight: greys and the pure colours, then lighter tints.
  static const std::vector<TColor> colors = {
      Rgb(0, 0, 0),       Rgb(153, 51, 0),    Rgb(51, 51, 0),     Rgb(0, 51, 0),      Rgb(0, 51, 102),
      Rgb(0, 0, 128),     Rgb(51, 51, 153),   Rgb(51, 51, 51),    Rgb(128, 0, 0),     Rgb(255, 102, 0),
      Rgb(128, 128, 0),   Rgb(0, 128, 0),     Rgb(0, 128, 128),   Rgb(0, 0, 255),     Rgb(102, 102, 153),
      Rgb(128, 128, 128), Rgb(255, 0, 0),     Rgb(255, 153, 0),   Rgb(153, 204, 0),   Rgb(51, 153, 102),
      Rgb(51, 204, 204),  Rgb(51, 102, 255),  Rgb(128, 0, 128),   Rgb(153, 153, 153), Rgb(255, 0, 255),
      Rgb(255, 204, 0),   Rgb(255, 255, 0),   Rgb(0, 255, 0),     Rgb(0, 255, 255),   Rgb(0, 204, 255),
      Rgb(153, 51, 102),  Rgb(192, 192, 192), Rgb(255, 153, 204), Rgb(255, 204, 153), Rgb(255, 255, 153),
      Rgb(204, 255, 204), Rgb(204, 255, 255), Rgb(153, 204, 255), Rgb(204, 153, 255), Rgb(255, 255, 255)};
  return colors;
}

void TTBXColorSet::GetColorInfo(int col, int row, std::u16string& name, TColor& color) {
  // Both results are reset first, so a cell outside the grid, or a missing handler, gives an empty
  // name and clNone.
  name.clear();
  color = clNone;
  if (col < 0 || row < 0 || col >= m_colCount || row >= m_rowCount || !OnGetColorInfo) return;
  OnGetColorInfo(this, col, name, color, row);
}

void TTBXColorPalette::Click() {
  if (!Enabled()) return;
  TColor picked = m_picked;
  // The pick is used up before any handler runs, so that it cannot count for a later click;
  // clDefault marks that there is none. The colour is set ahead of the base Click, and OnClick
  // therefore sees the new one.
  m_picked = clDefault;
  if (picked != clDefault) SetColor(picked);
  TMenuItem::Click();
}

void TTBXToolPalette::Click() {
  if (!Enabled()) return;
  int row = m_pickedRow, column = m_pickedColumn;
  m_pickedRow = m_pickedColumn = -1;
  if (row >= 0) ClickCell(row, column);
  TMenuItem::Click();
}

// Answers false for a disabled item or a cell outside the grid. Without a handler a valid cell is
// accepted.
bool TTBXToolPalette::ClickCell(int row, int column) {
  if (!Enabled() || row < 0 || column < 0 || row >= m_rowCount || column >= m_colCount) return false;
  bool accept = true;
  if (OnCellClick) OnCellClick(this, row, column, accept);
  return accept;
}

bool HandleMenuShortCut(TMenuItem& root, TShortCut shortCut) {
  TMenuItem* item = root.FindShortCutItem(shortCut);
  if (!item) return false;
  // The action may have changed its mind since the menu was last shown, so Enabled is trusted only
  // after this. A disabled item answers false and the key is left to others.
  if (TBasicAction* action = item->Action()) action->Update();
  if (!item->Enabled()) return false;
  item->Click();
  return true;
}

TMainMenu::TMainMenu(TComponent* AOwner) : TComponent(AOwner), m_root(new TMenuItem(nullptr)) {
  // The first main menu a form gets serves its shortcuts; later ones do not push it out.
  if (auto* form = dynamic_cast<TCustomForm*>(AOwner); form && !form->MenuShortCuts()) form->SetMenuShortCuts(this);
}

TMainMenu::~TMainMenu() {
  // Withdraws only if this menu is the one in use, so that another menu's shortcuts go on working.
  if (auto* form = dynamic_cast<TCustomForm*>(Owner()); form && form->MenuShortCuts() == this)
    form->SetMenuShortCuts(nullptr);
  delete m_root;
}

bool TMainMenu::HandleShortCut(TShortCut shortCut) { return HandleMenuShortCut(*m_root, shortCut); }

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), m_root(new TMenuItem(nullptr)) {}

TPopupMenu::~TPopupMenu() {
  SetDestroying();
  SetPopupComponent(nullptr);
  delete m_root;
}

void TPopupMenu::SetPopupComponent(TComponent* component) {
  if (component == m_popupComponent) return;
  if (m_popupComponent) m_popupComponent->RemoveFreeNotification(this);
  m_popupComponent = component;
  if (m_popupComponent) m_popupComponent->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == m_popupComponent) m_popupComponent = nullptr;
  if (Operation == TOperation::opRemove && AComponent == m_chosen) m_chosen = nullptr;
}

// Answers true only when an item was chosen and its Click was called. The handlers come first
// because they may change the items, then the actions are refreshed, and only then is the menu
// shown.
bool TPopupMenu::Popup(int x, int y) {
  m_popupPoint = TPoint{x, y};
  m_chosen = nullptr;
  m_neighbour = TNeighbour::kNone;
  if (OnPopup) OnPopup(this);
  if (OnInitPopup) OnInitPopup(this);
  m_root->DoPopup();
  // The items follow their actions' state before they show.
  for (TMenuItem* item : m_root->ShownItems())
    if (TBasicAction* action = item->Action()) action->Update();
  bool chose = ModalDriver().Execute(*this, [this] {
    m_chosen = peer::RunPopupMenu(
        *this, TPoint{TControl::ScaleToPixels(m_popupPoint.X), TControl::ScaleToPixels(m_popupPoint.Y)});
    return m_chosen != nullptr;
  });
  // The choice moves into a local and the member is cleared before Click, whose handlers may open
  // this menu again.
  TMenuItem* chosen = chose ? m_chosen : nullptr;
  m_chosen = nullptr;
  // The keys held since the item was chosen go on once its command is done.
  struct GiveHeldKeys {
    // As a destructor this runs on every way out: nothing chosen, after Click, or when Click
    // throws. It must be declared before Click is called.
    ~GiveHeldKeys() { peer::GiveKeysHeldForMenuCommand(); }
  } giveHeldKeys;
  if (!chosen || !chosen->Enabled()) return false;
  chosen->Click();
  return true;
}

// Climbs from the control to its parents until one of them deals with the request. The point is
// kept in screen units because each ancestor needs it in its own client units.
bool ContextPopup(TControl& control, TPoint clientPoint) {
  TPoint screen = control.ClientToScreen(clientPoint);
  for (TControl* c = &control; c; c = c->Parent()) {
    bool handled = false;
    c->DoContextPopup(c->ScreenToClient(screen), handled);
    if (handled) return true;
    if (c->OnContextPopup) {
      c->OnContextPopup(c, c->ScreenToClient(screen), handled);
      if (handled) return true;
    }
    if (auto* menu = dynamic_cast<TPopupMenu*>(c->PopupMenuAt(c->ScreenToClient(screen)))) {
      // The component recorded is the control where the request began, even when the menu belongs
      // to an ancestor. The answer is true once a menu was shown, whether or not an item was
      // chosen.
      menu->SetPopupComponent(&control);
      menu->Popup(screen.X, screen.Y);
      return true;
    }
  }
  return false;
}

}  // namespace vcl
