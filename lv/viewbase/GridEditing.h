#pragma once
// Grid editing that the grid views share (the custom data grid, tasks, team and process
// data): the replay of one step of the history, the field-change group, and the row
// commands Delete, Paste and Cut as skeletons whose view-specific steps are hooks. The
// entries are those of lv/viewbase/GridUndo.h.
//
// Undo rule: a command that changes several objects leaves one step, a TUndoGroup
// (lv/viewbase/UndoRedoManager.h).
//
// Replay rule (ReplayUndoStep): a group is applied whole, its members newest first for undo
// and oldest first for redo. A member the stack does not hold is skipped and still counted;
// a marker met among the members is the group's other end, taken and not applied, so a
// group that holds fewer entries than it counts never reaches into the step below it.
//
// Open edit rule (CommitCellEdit): what the cell shows is what the document holds when the
// view commits. The typed text is kept as Enter keeps it; an ending commit (a save, a closing
// view, an export) leaves the editor closed, and one that keeps the edit going (the auto-save)
// opens it again on the same cell with the user's text and caret, so the typing goes on.
// Delete and Paste inside an open editor are the editor's (DeleteInCellEditor,
// PasteIntoCellEditor): they change its text and no row.
//
// The row commands read the selected rows whole before any row goes (SelectedGridRows),
// record each object before it leaves and after it arrives, and close their group before
// they return. User-interface thread only; nothing here owns a grid, a document or an entry
// it has pushed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lv/viewbase/GridUndo.h"
#include "lv/viewbase/GridUtil.h"
#include "lv/viewbase/UndoRedoManager.h"

class CDataItem;
enum class ECommitEdits;  // lv/viewbase/BaseView.h
namespace vcl {
class TNextGrid;
}  // namespace vcl

// Adds the field-change group's entries: the catalog entry, the rows' entries in row order,
// then the catalog entry's twin, so that each direction meets the catalog first (only to
// learn that the rows are not refreshed one by one) and applies it last. Nothing without a
// catalog entry.
template <class Entry>
void AddFieldChange(TUndoGroup<Entry>& group, std::unique_ptr<Entry> catalog,
                    std::vector<std::unique_ptr<Entry>> rows) {
  if (!catalog) return;
  std::unique_ptr<Entry> twin = catalog->MakeTwin();
  group.Add(std::move(catalog));
  for (std::unique_ptr<Entry>& row : rows) group.Add(std::move(row));
  group.Add(std::move(twin));
}

// What a view does with the entries of one step.
template <class Entry>
struct TUndoReplayHooks {
  // Applies one entry that is no marker (required).
  std::function<void(Entry&)> apply;
  // With the step's first entry taken (a marker or the single entry), before anything is
  // applied (optional).
  std::function<void(Entry&)> first;
  // Whether the entry is the catalog entry of a field-change group (optional: none is).
  std::function<bool(const Entry&)> isCatalog;
  // Called when the step is a field change, before its rows are applied (optional).
  std::function<void()> fieldChange;
};

// Takes one step off the undo stack (kUndo) or the redo stack, moving each entry to the
// other stack, and applies it (see the replay rule above). Answers the step's first entry,
// null when the stack was empty.
template <class Entry>
Entry* ReplayUndoStep(CUndoRedoManager<Entry>& undo, EUndoDirection direction, const TUndoReplayHooks<Entry>& hooks) {
  auto take = [&] { return direction == EUndoDirection::kUndo ? undo.Undo() : undo.Redo(); };
  Entry* top = take();
  if (!top) return nullptr;
  if (hooks.first) hooks.first(*top);
  if (!top->IsGroupMarker()) {
    hooks.apply(*top);
    return top;
  }
  const int32_t count = top->GetCount();
  for (int32_t i = 0; i < count; ++i) {
    Entry* member = take();
    if (!member) continue;
    if (member->IsGroupMarker()) return top;
    if (i == 0 && hooks.isCatalog && hooks.isCatalog(*member)) {
      if (hooks.fieldChange) hooks.fieldChange();
      continue;
    }
    hooks.apply(*member);
  }
  take();  // the group's other marker
  return top;
}

// An entry of the data item's state now (a task, a team member, a data item of a grid).
template <class Entry, class... Extra>
std::unique_ptr<Entry> MakeDataItemEntry(int32_t kind, CDataItem* item, Extra... extra) {
  CDataUndoItem payload(item);
  return std::make_unique<Entry>(kind, &payload, extra...);
}

// The steps of the row commands that are the view's own.
template <class Entry, class Object>
struct TGridRowHooks {
  // The object a row shows; null for a row without one (required).
  std::function<Object*(int row)> object;
  // An entry of the object's state now (required).
  std::function<std::unique_ptr<Entry>(int32_t kind, Object& object)> record;
  // Delete: takes the object out of its document; its row goes with it.
  std::function<void(Object& object)> remove;
  // Paste: the objects the clipboard's text holds, not yet in the document.
  std::function<std::vector<std::unique_ptr<Object>>(std::string_view text)> read;
  // Paste: puts the object into the document (its row comes with it); the object kept.
  std::function<Object*(std::unique_ptr<Object> object)> adopt;
};

// Deletes the objects of the selected rows into the group, each recorded (ukDeleted) before
// it goes, and closes the group. Answers the first row deleted, -1 when no selected row
// showed an object.
template <class Entry, class Object>
int DeleteSelectedRows(vcl::TNextGrid* grid, TUndoGroup<Entry>& group, const TGridRowHooks<Entry, Object>& hooks) {
  int first = -1;
  std::vector<Object*> objects;
  for (int row : SelectedGridRows(grid))
    if (Object* object = hooks.object(row)) {
      if (first < 0) first = row;
      objects.push_back(object);
    }
  for (Object* object : objects) {
    group.Add(hooks.record(ukDeleted, *object));
    hooks.remove(*object);
  }
  group.Close();
  return first;
}

// The open cell edit at a commit of the view (the rule above). `rowObject` answers the
// object a row shows, so that the edit reopens on its row after the grid sorted again; null
// keeps the row's number. Nothing when no editor is open.
void CommitCellEdit(vcl::TNextGrid* grid, ECommitEdits commit,
                    const std::function<const void*(int row)>& rowObject = nullptr);
// Delete in the open cell editor: its selection goes, or the character after the caret when
// nothing is selected; false when no editor is open.
bool DeleteInCellEditor(vcl::TNextGrid* grid);
// The open cell editor pastes the clipboard's text; false when no editor is open.
bool PasteIntoCellEditor(vcl::TNextGrid* grid);
// The clipboard's data under the format; empty when it has none.
std::string GridClipboardText(unsigned int format);
// Holds and resumes the grid's painting (a null grid does nothing).
void BeginGridUpdate(vcl::TNextGrid* grid);
void EndGridUpdate(vcl::TNextGrid* grid);

// Paste: with a cell editor open, the clipboard's text into it; otherwise the objects that
// the clipboard holds under `format`, each adopted with the grid's painting held and
// recorded (ukAdded) after it arrives, into the group, which is closed. Answers the number
// of objects pasted.
template <class Entry, class Object>
std::size_t PasteRows(vcl::TNextGrid* grid, unsigned int format, TUndoGroup<Entry>& group,
                      const TGridRowHooks<Entry, Object>& hooks) {
  if (PasteIntoCellEditor(grid)) return 0;
  const std::string text = GridClipboardText(format);
  std::vector<std::unique_ptr<Object>> pasted = text.empty() ? decltype(pasted)() : hooks.read(text);
  if (pasted.empty()) return 0;
  BeginGridUpdate(grid);
  for (std::unique_ptr<Object>& object : pasted)
    if (Object* added = hooks.adopt(std::move(object))) group.Add(hooks.record(ukAdded, *added));
  EndGridUpdate(grid);
  group.Close();
  return pasted.size();
}

// Cut: the open cell editor's selected text, or else the rows: copy, then delete.
void CutGridSelection(vcl::TNextGrid* grid, const std::function<void()>& copyRows,
                      const std::function<void()>& deleteRows);
