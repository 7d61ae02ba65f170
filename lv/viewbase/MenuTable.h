#pragma once
// Menus as data. A view writes each of its menus (the "main" and "view" containers the main
// window merges, its pop-ups) as a table of rows, depth first; one builder makes the named
// menus and their items, binds the clicks to the view's members and keeps the items by name,
// so that the view's state pass finds them again. What an item does when clicked stays the
// view's own member.

#include <array>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Types.h"

namespace vcl {
class TBasicAction;
}

// How a row's item starts: shown, or hidden until the state pass shows it.
enum class EMenuRow { kItem, kHidden };

// What a click on an item runs: a member of the view given the sender, given nothing, given
// the item's Tag or given the item itself. None for a submenu, a separator and an item that
// follows an action.
template <class V>
struct TMenuClick {
  constexpr TMenuClick() = default;
  constexpr TMenuClick(void (V::*run)(vcl::TObject*)) : sender(run) {}
  constexpr TMenuClick(void (V::*run)()) : plain(run) {}
  constexpr TMenuClick(void (V::*run)(int)) : tagged(run) {}
  constexpr TMenuClick(void (V::*run)(vcl::TComponent*)) : item(run) {}
  explicit constexpr operator bool() const { return sender || plain || tagged || item; }

  void (V::*sender)(vcl::TObject*) = nullptr;
  void (V::*plain)() = nullptr;
  void (V::*tagged)(int) = nullptr;
  void (V::*item)(vcl::TComponent*) = nullptr;
};

// One item of a menu: its depth under the menu's root (a row's parent is the last row a
// level up), name (none for a separator nobody looks up), caption ("-" for a separator), Tag, click, shortcut, first
// state, and the name of the action it follows instead of a click.
template <class V>
struct TMenuRow {
  int depth = 0;
  const char16_t* name = nullptr;
  const char16_t* caption = nullptr;
  int tag = 0;
  TMenuClick<V> click = {};
  vcl::TShortCut shortCut = 0;
  EMenuRow kind = EMenuRow::kItem;
  const char16_t* action = nullptr;
};

// The container of the view's menus the main window merges: `main` for "main" (the view's
// own menus of the menu bar), `view` for "view" (its items of the View menu), the names
// compared without case; null for any other name.
vcl::TComponent* NamedMenuContainer(std::u16string_view name, vcl::TComponent* main, vcl::TComponent* view);

// One of the view's menus, owned by it and named: a container of items the main window
// merges (TTBItemContainer: "tbiMain", "tbiView" and the like) or a pop-up menu
// (TPopupMenu, TTBXPopupMenu).
template <class TMenu>
TMenu* MakeMenu(vcl::TComponent& owner, const char16_t* name) {
  TMenu* menu = vcl::New<TMenu>(&owner);
  menu->SetName(name);
  return menu;
}

// The items a view built from its tables, by name.
class CMenuItems {
 public:
  // Deepest nesting of a table: the root and three levels of submenus.
  static constexpr int kMaxDepth = 4;

  // Makes the rows' items under `root`, owned by `view` and of class `TItem`. A row naming
  // an action follows the one of that name among `actions`.
  template <class TItem = vcl::TMenuItem, class V>
  void AddRows(V& view, vcl::TMenuItem& root, std::span<const TMenuRow<V>> rows,
               std::initializer_list<vcl::TBasicAction*> actions = {}) {
    vcl::TMenuItem* parents[kMaxDepth] = {&root};
    for (const TMenuRow<V>& row : rows) {
      vcl::TMenuItem* item = AddItem<TItem>(view, *parents[row.depth], row, actions);
      if (row.depth + 1 < kMaxDepth) parents[row.depth + 1] = item;
    }
  }
  template <class TItem = vcl::TMenuItem, class V, size_t N>
  void AddRows(V& view, vcl::TMenuItem& root, const TMenuRow<V> (&rows)[N],
               std::initializer_list<vcl::TBasicAction*> actions = {}) {
    AddRows<TItem>(view, root, std::span<const TMenuRow<V>>(rows), actions);
  }
  template <class TItem = vcl::TMenuItem, class V, size_t N>
  void AddRows(V& view, vcl::TMenuItem& root, const std::array<TMenuRow<V>, N>& rows,
               std::initializer_list<vcl::TBasicAction*> actions = {}) {
    AddRows<TItem>(view, root, std::span<const TMenuRow<V>>(rows), actions);
  }

  // Makes the view's menu `name` (MakeMenu) with the rows' items.
  template <class TMenu, class TItem = vcl::TMenuItem, class V, class Rows>
  TMenu* AddMenu(V& view, const char16_t* name, const Rows& rows,
                 std::initializer_list<vcl::TBasicAction*> actions = {}) {
    TMenu* menu = MakeMenu<TMenu>(view, name);
    AddRows<TItem>(view, *menu->Items(), rows, actions);
    return menu;
  }

  // Makes one row's item as the last of `parent`'s.
  template <class TItem = vcl::TMenuItem, class V>
  vcl::TMenuItem* AddItem(V& view, vcl::TMenuItem& parent, const TMenuRow<V>& row,
                          std::initializer_list<vcl::TBasicAction*> actions = {}) {
    vcl::TMenuItem* item = vcl::New<TItem>(&view);
    Describe(*item, row.name, row.caption, row.tag, row.shortCut, row.kind);
    Bind(view, *item, row.click);
    if (row.action) Follow(*item, row.action, actions);
    parent.Add(item);
    if (row.name) m_items[row.name] = item;
    return item;
  }

  // The item of that name, or null.
  vcl::TMenuItem* Find(std::u16string_view name) const;

 private:
  static void Describe(vcl::TMenuItem& item, const char16_t* name, const char16_t* caption, int tag,
                       vcl::TShortCut shortCut, EMenuRow kind);
  static void Follow(vcl::TMenuItem& item, std::u16string_view action,
                     std::initializer_list<vcl::TBasicAction*> actions);
  template <class V>
  static void Bind(V& view, vcl::TMenuItem& item, const TMenuClick<V>& click) {
    V* self = &view;
    if (auto run = click.sender) item.OnClick = [self, run](vcl::TObject* sender) { (self->*run)(sender); };
    if (auto run = click.plain) item.OnClick = [self, run](vcl::TObject*) { (self->*run)(); };
    if (auto run = click.tagged)
      item.OnClick = [self, run, tag = static_cast<int>(item.Tag())](vcl::TObject*) { (self->*run)(tag); };
    if (auto run = click.item) item.OnClick = [self, run, made = &item](vcl::TObject*) { (self->*run)(made); };
  }

  std::map<std::u16string, vcl::TMenuItem*, std::less<>> m_items;
};
