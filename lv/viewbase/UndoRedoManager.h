#pragma once
// The undo and redo history of a view: two stacks of owned items and a suspend counter.
// The manager only decides when an item is recorded, which stack it sits on and when it is
// deleted; what an item means is the view's. The item type offers IsSame(const Item*),
// which tells whether two items describe the same state. User-interface thread only.

#include <memory>
#include <utility>
#include <vector>

template <class Item>
class CUndoRedoManager {
 public:
  CUndoRedoManager() = default;
  // The undo stack's items go first, then the redo stack's.
  ~CUndoRedoManager() {
    m_undo.clear();
    m_redo.clear();
  }
  CUndoRedoManager(const CUndoRedoManager&) = delete;
  CUndoRedoManager& operator=(const CUndoRedoManager&) = delete;

  // Takes the item. It is dropped while suspended or when it is the same as the top of the
  // undo stack; else it goes on top and the redo stack is emptied.
  void Add(Item* item) {
    std::unique_ptr<Item> owned(item);
    if (m_suspended > 0 || !owned) return;
    if (!m_undo.empty() && owned->IsSame(m_undo.back().get())) return;
    m_undo.push_back(std::move(owned));
    m_redo.clear();
  }
  // The item moved to the other stack (still owned here), or null when there is none.
  Item* Undo() { return Move(m_undo, m_redo); }
  Item* Redo() { return Move(m_redo, m_undo); }
  bool CanUndo() const { return !m_undo.empty(); }
  bool CanRedo() const { return !m_redo.empty(); }
  // Suspends recording (nested); Resume never goes below zero.
  void Suspend() { ++m_suspended; }
  void Resume() {
    if (m_suspended > 0) --m_suspended;
  }
  // Whether Add drops what it is given, so that a caller can skip making it.
  bool IsSuspended() const { return m_suspended > 0; }

 private:
  using Stack = std::vector<std::unique_ptr<Item>>;
  static Item* Move(Stack& from, Stack& to) {
    if (from.empty()) return nullptr;
    to.push_back(std::move(from.back()));
    from.pop_back();
    return to.back().get();
  }

  Stack m_undo;  // the top is the last element
  Stack m_redo;
  int m_suspended = 0;
};

// Suspends the recording of a manager for its scope.
template <class Item>
class TUndoSuspension {
 public:
  explicit TUndoSuspension(CUndoRedoManager<Item>& undo) : m_undo(undo) { m_undo.Suspend(); }
  ~TUndoSuspension() { m_undo.Resume(); }
  TUndoSuspension(const TUndoSuspension&) = delete;
  TUndoSuspension& operator=(const TUndoSuspension&) = delete;

 private:
  CUndoRedoManager<Item>& m_undo;
};

// One suspension that an event starts and a later event ends: a press and its release, a
// resize's start and its end, an in-place edit's start and its end. Begin suspends once
// however often it runs; End resumes only what this token's Begin suspended, so an end
// event raised without its start (or twice) leaves every other suspension as it is.
class CUndoSuspendToken {
 public:
  template <class Item>
  void Begin(CUndoRedoManager<Item>& undo) {
    if (std::exchange(m_held, true)) return;
    undo.Suspend();
  }
  template <class Item>
  void End(CUndoRedoManager<Item>& undo) {
    if (std::exchange(m_held, false)) undo.Resume();
  }
  bool IsHeld() const { return m_held; }

 private:
  bool m_held = false;
};
