#pragma once
// The standard File and Edit commands, one row each: the command id, the main window's
// action, the label, the standard shortcut and the item name the views' menus give it.
// The main window's command table and every view's menu take a standard row from here by
// id and name only what runs it, so that a label or a shortcut is written once.

#include <cstddef>
#include <iterator>

#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/MenuTable.h"

struct SStandardCommand {
  int id;
  const char16_t* action;    // the main window's action
  const char16_t* caption;   // the label, with its accelerator
  const char16_t* shortCut;  // the standard shortcut as the action shows it; empty: none
  const char16_t* item;      // the name of a view's menu item
};

// clang-format off
inline constexpr SStandardCommand kStandardCommandTable[] = {
    {cmd::kSaveToolAs,     u"actFileSaveAsTool",         u"Save &As...",          u"",       u"miSaveAs"},
    {cmd::kSaveAsTemplate, u"actFileSaveToolAsTemplate", u"Save As &Template...", u"",       u"miSaveAsTemplate"},
    {cmd::kPrint,          u"actFilePrint",              u"&Print...",            u"Ctrl+P", u"miPrint"},
    {cmd::kUndo,           u"actEditUndo",               u"&Undo",                u"Ctrl+Z", u"miUndo"},
    {cmd::kRedo,           u"actEditRedo",               u"&Redo",                u"Ctrl+Y", u"miRedo"},
    {cmd::kCopy,           u"actEditCopy",               u"&Copy",                u"Ctrl+C", u"miCopy"},
    {cmd::kCut,            u"actEditCut",                u"Cu&t",                 u"Ctrl+X", u"miCut"},
    {cmd::kPaste,          u"actEditPaste",              u"&Paste",               u"Ctrl+V", u"miPaste"},
    {cmd::kPasteSpecial,   u"actEditPasteSpecial",       u"Paste &Special...",    u"",       u"miPasteSpecial"},
    {cmd::kDelete,         u"actEditDelete",             u"&Delete",              u"Del",    u"miDelete"},
    {cmd::kSelectAll,      u"actEditSelectAll",          u"Select &All",          u"Ctrl+A", u"miSelectAll"},
    {cmd::kProperties,     u"actEditProperties",         u"Pr&operties",          u"",       u"miProperties"},
};
// clang-format on

// Each command has one row.
constexpr bool StandardCommandsAreDistinct() {
  for (std::size_t i = 0; i < std::size(kStandardCommandTable); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (kStandardCommandTable[i].id == kStandardCommandTable[j].id) return false;
  return true;
}
static_assert(StandardCommandsAreDistinct());

// The row of a standard command, looked up while compiling: an id that has none is a
// compile-time error (the throw cannot be evaluated), never a throw at run time.
consteval const SStandardCommand& StandardCommand(int id) {
  for (const SStandardCommand& row : kStandardCommandTable)
    if (row.id == id) return row;
  throw "no standard command of that id";
}

// A view's menu row of a standard command: its label from the table, under the item name
// of the table unless the view names it otherwise, clicked to `click`.
template <class V>
consteval TMenuRow<V> StandardMenuRow(int id, TMenuClick<V> click, const char16_t* item = nullptr, int depth = 0,
                                      int tag = 0) {
  const SStandardCommand& row = StandardCommand(id);
  return {depth, item ? item : row.item, row.caption, tag, click};
}

// The row of an item that runs its standard command: its Tag is the command's id, for the
// view's click (or, without one, the router) to read.
template <class V>
consteval TMenuRow<V> StandardCommandRow(int id, TMenuClick<V> click = {}, const char16_t* item = nullptr) {
  TMenuRow<V> row = StandardMenuRow<V>(id, click, item);
  row.tag = id;
  return row;
}
