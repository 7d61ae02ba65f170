#pragma once
// Commands as data. A view lists the router's command ids it serves in a table, each row
// the id, the member that executes it and, where the state is the view's to say alone, the
// member that answers whether it is enabled; RegisterCommands and OnUpdateCommands walk the
// table, so that what a view serves and what it enables stand in one place. The router's
// dispatch (CEventHandler) is unchanged: only the registration is written once.
//
// Undo and Redo follow the view's undo manager in one place (FollowUndoManager), for every
// manager that answers CanUndo and CanRedo.

#include <span>

#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/vcl/Classes.h"

class TBaseView;

template <class V>
struct TCommandRow {
  int id;
  void (V::*execute)(vcl::TObject*);
  // Null: the view's update pass sets the state (or the command is always enabled).
  bool (V::*enabled)() const = nullptr;
};

// Registers each row's execute member for the view with the router.
template <class V>
void RegisterCommandRows(V& view, std::span<const TCommandRow<V>> rows) {
  CEventHandler& router = CEventHandler::Instance();
  V* self = &view;
  for (const TCommandRow<V>& row : rows)
    router.RegisterHandler(self, row.id, [self, run = row.execute](vcl::TObject* sender) { (self->*run)(sender); });
}
template <class V, size_t N>
void RegisterCommandRows(V& view, const TCommandRow<V> (&rows)[N]) {
  RegisterCommandRows(view, std::span<const TCommandRow<V>>(rows));
}

// Sets the enabled state of each row that has a state member.
template <class V>
void UpdateCommandRows(const V& view, std::span<const TCommandRow<V>> rows) {
  CEventHandler& router = CEventHandler::Instance();
  for (const TCommandRow<V>& row : rows)
    if (row.enabled) router.EnableCommand(row.id, (view.*row.enabled)());
}
template <class V, size_t N>
void UpdateCommandRows(const V& view, const TCommandRow<V> (&rows)[N]) {
  UpdateCommandRows(view, std::span<const TCommandRow<V>>(rows));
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

// Undo and Redo as the manager allows them; `allowed` false disables both (a mode of the
// view in which nothing is undone, or a group of changes being recorded).
template <class TUndo>
void FollowUndoManager(const TUndo& undo, bool allowed = true) {
  CEventHandler& router = CEventHandler::Instance();
  router.EnableCommand(cmd::kUndo, allowed && undo.CanUndo());
  router.EnableCommand(cmd::kRedo, allowed && undo.CanRedo());
}

// Undo and Redo off while a group of changes is recorded or no view answers them.
inline void DisableUndoCommands() {
  CEventHandler& router = CEventHandler::Instance();
  router.EnableCommand(cmd::kUndo, false);
  router.EnableCommand(cmd::kRedo, false);
}
