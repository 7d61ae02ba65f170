#pragma once
// The undo and redo history of a view: two stacks of owned items and a suspend counter.
// The manager only decides when an item is recorded, which stack it sits on and when it is
// deleted; what an item means is the view's. The item type offers IsSame(const Item*),
// which tells whether two items describe the same state. User-interface thread only.
//
// The history is bounded: at most kMaxSteps steps and, for items that tell their size
// (std::size_t ByteSize() const), kMaxBytes of them. Past either bound the oldest steps are
// dropped first, never the newest. A group - an opening marker, its entries and a closing
// marker, the markers telling themselves by bool IsGroupMarker() const - is one step and
// is dropped whole; a group still open is never dropped.
//
// A command that changes several objects leaves one step, an opening marker, its entries
// and a closing marker, both markers counting the entries. A TUndoGroup holds its entries
// until it closes and then pushes the whole step at once, so nothing another handler
// records meanwhile lands inside the group, a suspended manager drops it whole, and no
// marker stays open when a command leaves early. A group that took no entry leaves no
// step: an Undo that changes nothing would only cost the user a key press.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class Item>
class CUndoRedoManager {
 public:
  static constexpr std::size_t kMaxSteps = 1000;
  static constexpr std::size_t kMaxBytes = std::size_t{128} << 20;  // 128 MiB

  CUndoRedoManager() = default;
  // The undo stack's items go first, then the redo stack's.
  ~CUndoRedoManager() {
    m_undo.clear();
    m_redo.clear();
  }
  CUndoRedoManager(const CUndoRedoManager&) = delete;
  CUndoRedoManager& operator=(const CUndoRedoManager&) = delete;

  // Takes the item. It is dropped while suspended or when it is the same as the top of the
  // undo stack; else it goes on top, the redo stack is emptied and the oldest steps past
  // the bounds are dropped.
  void Add(Item* item) {
    std::unique_ptr<Item> owned(item);
    if (m_suspended > 0 || !owned) return;
    if (!m_undo.empty() && owned->IsSame(m_undo.back().get())) return;
    m_undo.push_back(std::move(owned));
    m_redo.clear();
    Trim();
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
  // The number of items on the undo stack (markers included).
  std::size_t UndoCount() const { return m_undo.size(); }
  // The item Undo would take next, still on its stack; null when there is none.
  Item* NextUndo() const { return m_undo.empty() ? nullptr : m_undo.back().get(); }

 private:
  using Stack = std::deque<std::unique_ptr<Item>>;

  static bool IsMarker(const Item& item) {
    if constexpr (requires { item.IsGroupMarker(); })
      return item.IsGroupMarker();
    else
      return false;
  }
  static std::size_t SizeOf(const Item& item) {
    if constexpr (requires { item.ByteSize(); })
      return item.ByteSize();
    else
      return 0;
  }
  // The number of items of the step that starts at `at`; 0 when it is a group not yet closed.
  std::size_t StepLength(std::size_t at) const {
    if (!IsMarker(*m_undo[at])) return 1;
    for (std::size_t end = at + 1; end < m_undo.size(); ++end)
      if (IsMarker(*m_undo[end])) return end - at + 1;
    return 0;
  }
  // Drops the oldest whole steps while the history is past a bound, keeping the newest.
  void Trim() {
    std::size_t bytes = 0;
    for (const auto& item : m_undo) bytes += SizeOf(*item);
    if (m_undo.size() <= kMaxSteps && bytes <= kMaxBytes) return;  // no more steps than items
    std::size_t steps = 0;
    for (std::size_t at = 0; at < m_undo.size(); ++steps) {
      const std::size_t length = StepLength(at);
      at += length ? length : m_undo.size() - at;
    }
    while (steps > 1 && (steps > kMaxSteps || bytes > kMaxBytes)) {
      const std::size_t length = StepLength(0);
      if (length == 0) return;  // the oldest step is the open group
      for (std::size_t i = 0; i < length; ++i) {
        bytes -= SizeOf(*m_undo.front());
        m_undo.pop_front();
      }
      --steps;
    }
  }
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

// One undo step of several entries, open for the object's scope (or until Close).
template <class Entry>
class TUndoGroup {
 public:
  using MarkerFactory = std::function<std::unique_ptr<Entry>()>;

  // The markers come from `marker`; by default from Entry::NewMarker().
  explicit TUndoGroup(CUndoRedoManager<Entry>& undo, MarkerFactory marker = &DefaultMarker)
      : m_undo(&undo), m_marker(std::move(marker)) {}
  ~TUndoGroup() { Close(); }
  TUndoGroup(const TUndoGroup&) = delete;
  TUndoGroup& operator=(const TUndoGroup&) = delete;

  // Takes the entry into the group; a null entry, or one given after Close, is dropped.
  void Add(std::unique_ptr<Entry> entry) {
    if (entry && m_undo) m_entries.push_back(std::move(entry));
  }
  std::size_t Size() const { return m_entries.size(); }
  // Pushes the step (nothing for an empty group); later calls do nothing.
  void Close() {
    CUndoRedoManager<Entry>* undo = std::exchange(m_undo, nullptr);
    if (!undo || m_entries.empty()) return;
    const auto count = static_cast<int32_t>(m_entries.size());
    std::unique_ptr<Entry> opening = m_marker();
    std::unique_ptr<Entry> closing = m_marker();
    opening->SetCount(count);
    closing->SetCount(count);
    undo->Add(opening.release());
    for (std::unique_ptr<Entry>& entry : m_entries) undo->Add(entry.release());
    undo->Add(closing.release());
    m_entries.clear();
  }
  // Frees the entries taken so far and pushes nothing.
  void Discard() {
    m_entries.clear();
    m_undo = nullptr;
  }

 private:
  static std::unique_ptr<Entry> DefaultMarker() { return Entry::NewMarker(); }

  CUndoRedoManager<Entry>* m_undo;  // null once closed or discarded
  MarkerFactory m_marker;
  std::vector<std::unique_ptr<Entry>> m_entries;
};
