#pragma once
// Commands as data. A view lists the router's command ids it serves in a table, each row
// the id and the member that executes it, of any kind a menu row's click takes (MenuTable.h):
// given the sender, nothing, the row's command id, or the sender as a component. A row may
// name one of the view's menu items instead of the router's sender: the command then runs as
// a click on that item (a member that reads what to do from the item it is given), the item
// read when the command runs.
// RegisterCommands walks the table, so that what a view serves stands in one place. The states stay the update pass's:
// it reads what they follow (the selection, the mode) once and sets them together. The router's dispatch
// (CEventHandler) is unchanged: only the registration is written once.
//
// Undo and Redo are set in one place (FollowUndoStates), from the view's undo manager
// (FollowUndoManager, for every manager that answers CanUndo and CanRedo) or from another
// source the view chooses, such as an editor's own history.

#include <span>

#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/MenuTable.h"
#include "platform/vcl/Classes.h"

class TBaseView;

template <class V>
struct TCommandRow {
  int id;
  TMenuClick<V> execute;
  // The view's item the member is given in place of the router's sender; none passes the sender.
  vcl::TMenuItem* V::*asItem = nullptr;
};

// Registers each row's execute member for the view with the router.
template <class V>
void RegisterCommandRows(V& view, std::span<const TCommandRow<V>> rows) {
  CEventHandler& router = CEventHandler::Instance();
  V* self = &view;
  for (const TCommandRow<V>& row : rows) {
    const TMenuClick<V>& click = row.execute;
    // The sender the member is given: the router's, or the view's item the row names.
    auto given = [self, asItem = row.asItem](vcl::TObject* sender) -> vcl::TObject* {
      return asItem ? self->*asItem : sender;
    };
    if (auto run = click.sender)
      router.RegisterHandler(self, row.id, [self, run, given](vcl::TObject* sender) { (self->*run)(given(sender)); });
    else if (auto run = click.plain)
      router.RegisterHandler(self, row.id, [self, run](vcl::TObject*) { (self->*run)(); });
    else if (auto run = click.tagged)
      router.RegisterHandler(self, row.id, [self, run, id = row.id](vcl::TObject*) { (self->*run)(id); });
    else if (auto run = click.item)
      router.RegisterHandler(self, row.id, [self, run, given](vcl::TObject* sender) {
        (self->*run)(dynamic_cast<vcl::TComponent*>(given(sender)));
      });
  }
}
template <class V, size_t N>
void RegisterCommandRows(V& view, const TCommandRow<V> (&rows)[N]) {
  RegisterCommandRows(view, std::span<const TCommandRow<V>>(rows));
}

// The formatting commands of the Formatting toolbar that a diagram view applies to its
// selection: style, font, size, bold to centre, the lists and the three colours.
inline constexpr int kSelectionFormatCommands[] = {
    cmd::kQuickFormat,  cmd::kFontName,  cmd::kFontSize,   cmd::kBold,        cmd::kItalic,
    cmd::kUnderline,    cmd::kAlignLeft, cmd::kAlignRight, cmd::kAlignCenter, cmd::kNumberedList,
    cmd::kBulletedList, cmd::kFontColor, cmd::kLineColor,  cmd::kFillColor};

// Binds each formatting command to `format` given its id: the router's sender carries none.
template <class V>
void RegisterFormatCommands(V& view, void (V::*format)(int)) {
  CEventHandler& router = CEventHandler::Instance();
  V* self = &view;
  for (int id : kSelectionFormatCommands)
    router.RegisterHandler(self, id, [self, format, id](vcl::TObject*) { (self->*format)(id); });
}

// Whether a step can be undone and one redone now.
struct TUndoStates {
  bool canUndo = false;
  bool canRedo = false;
};

// What an undo manager allows.
template <class TUndo>
TUndoStates UndoStatesOf(const TUndo& undo) {
  return {undo.CanUndo(), undo.CanRedo()};
}

// Undo and Redo enabled as `states` say.
inline void FollowUndoStates(TUndoStates states) {
  CEventHandler& router = CEventHandler::Instance();
  router.EnableCommand(cmd::kUndo, states.canUndo);
  router.EnableCommand(cmd::kRedo, states.canRedo);
}

// Undo and Redo as the manager allows them; `allowed` false disables both (a mode of the
// view in which nothing is undone, or a group of changes being recorded).
template <class TUndo>
void FollowUndoManager(const TUndo& undo, bool allowed = true) {
  FollowUndoStates(allowed ? UndoStatesOf(undo) : TUndoStates{});
}

// Undo and Redo off while a group of changes is recorded or no view answers them.
inline void DisableUndoCommands() { FollowUndoStates({}); }
