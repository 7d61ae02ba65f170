#pragma once
// The editing state of one document: live points that follow the changes of the tree,
// the undo history, the selection with its caret, and the document's editing switches.
// One EditContext observes one document's mutations; it holds the document by a plain
// pointer (the document owns it through the interface layer) and its nodes by reference.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/html/dom/Range.h"

namespace html {

class EditContext;

// A node that a document's editing state keeps: held by reference, but a document by a
// plain pointer. The editing state lives inside its document and goes with it, and a
// reference to the document from inside would keep it from ever going (a caret or an undo
// step left on the document when its whole content was replaced).
class KeptNode {
 public:
  KeptNode() = default;
  KeptNode(Node* node) { *this = node; }
  KeptNode& operator=(Node* node) {
    node_ = node;
    held_ = node && node->Type() == NodeType::Document ? nullptr : node;
    return *this;
  }
  Node* get() const { return node_; }
  Node* operator->() const { return node_; }
  explicit operator bool() const { return node_ != nullptr; }

 private:
  Node* node_ = nullptr;
  Ref<Node> held_;
};

// A point that mutations adjust: it stays at the same place of the content while nodes
// are inserted and removed around it, and moves to where a removed subtree stood.
class LivePoint {
 public:
  explicit LivePoint(EditContext& ctx);
  LivePoint(EditContext& ctx, const Point& p);
  ~LivePoint();
  LivePoint(const LivePoint&) = delete;
  LivePoint& operator=(const LivePoint&) = delete;

  Point Get() const { return {node_.get(), offset_}; }
  void Set(const Point& p);
  bool IsSet() const { return bool(node_); }

 private:
  friend class EditContext;
  EditContext& ctx_;
  KeptNode node_;
  int offset_ = 0;
};

// The selection as an undo unit keeps it: each segment's ends (or its element) and the caret.
struct SavedSelection {
  struct Piece {
    Ref<Element> element;
    KeptNode startNode, endNode;
    int startOffset = 0, endOffset = 0;
  };
  std::vector<Piece> pieces;
  KeptNode caretNode;
  int caretOffset = 0;
};

// The undo history: units of recorded changes with their inverses, each with the selection
// before it (read when it opens) and after it (read when it is undone), which undo and redo
// put back.
class UndoManager {
 public:
  // Where the selection is read and put back (the edit context's own selection).
  struct SelectionKeeper {
    std::function<SavedSelection()> save;
    std::function<void(const SavedSelection&)> restore;
  };
  void SetSelectionKeeper(SelectionKeeper keeper) { keeper_ = std::move(keeper); }

  // Bounds of each stack: units, and the bytes their kept texts hold (the oldest units go
  // first; the newest unit stays whatever its size). Consecutive changes of one text or
  // attribute inside a unit are one change from the first old value to the last new one,
  // so a run of typing keeps its node's text twice, not twice per key.
  static constexpr size_t kMaxUnits = 1000;
  static constexpr size_t kMaxBytes = size_t(64) << 20;

  // Units nest; the outermost title names the unit. False from End without a Begin.
  void Begin(std::u16string title);
  bool End();
  int Depth() const { return depth_; }

  bool CanUndo() const { return !undo_.units.empty(); }
  bool CanRedo() const { return !redo_.units.empty(); }
  // Each replays exactly one unit; false on an empty stack.
  bool Undo();
  bool Redo();
  // Null on an empty stack.
  const std::u16string* LastUndoTitle() const { return undo_.units.empty() ? nullptr : &undo_.units.back().title; }
  const std::u16string* LastRedoTitle() const { return redo_.units.empty() ? nullptr : &redo_.units.back().title; }
  // The bytes the undo stack's kept texts hold (what the budget counts).
  size_t UndoBytes() const { return undo_.bytes; }
  void Clear();

  void Record(const Mutation& m);
  bool Replaying() const { return replaying_; }
  // While paused (pauses nest), changes are not kept and the kept steps stay: for markup
  // the host writes from a model of its own, which has its own undo.
  void Pause() { ++paused_; }
  void Resume() {
    if (paused_ > 0) --paused_;
  }

  // Opens the last unit again, so that the changes that follow join it (a run of typing
  // that goes on); false while a unit is open or when there is none.
  bool Reopen();
  // Changes whenever a unit is added to either stack, or the history is cleared: a run of
  // typing goes on only while the history is as the run's last step left it.
  uint64_t Version() const { return version_; }

 private:
  // The values of an attribute or text change, kept apart: most changes of an editing
  // command are insertions and removals, and a unit holds many of them.
  // A text change from a splice keeps only the spliced units: at `offset`, `oldValue` (the
  // units removed) gave way to `newValue` (the units inserted); offset -1 keeps whole
  // values, as an attribute change does.
  struct Values {
    std::u16string name;
    std::optional<std::u16string> oldValue, newValue;
    long offset = -1;
  };
  struct Change {
    Mutation::Kind kind;
    KeptNode target;
    Ref<Node> child, before;
    std::unique_ptr<Values> values;
  };
  struct Unit {
    std::u16string title;
    std::vector<Change> changes;
    SavedSelection before, after;
    size_t bytes = 0;  // of the values its changes keep
  };
  struct Stack {
    std::deque<Unit> units;
    size_t bytes = 0;
  };
  static size_t ValueBytes(const Values& v);
  // Adds the change to the open unit, as one with the unit's last change when both change
  // the same text or attribute.
  static void AddChange(Unit& unit, Change c);
  // Folds the text change `next` into `last` (both of one node, `next` after `last`); false
  // when the two cannot be one change (splices apart from each other).
  static bool MergeText(Values& last, Values& next);
  void Push(Stack& stack, Unit unit);
  static Unit Pop(Stack& stack);
  Unit Opened(std::u16string title) const;
  SavedSelection Saved() const { return keeper_.save ? keeper_.save() : SavedSelection{}; }
  void Replay(Unit& unit, bool undo);
  static void Apply(const Change& c, bool undo);

  // Deques: a full stack drops its oldest unit without moving the others.
  Stack undo_, redo_;
  std::optional<Unit> open_;
  SelectionKeeper keeper_;
  int depth_ = 0;
  bool replaying_ = false;
  int paused_ = 0;
  uint64_t version_ = 0;
};

// One piece of the selection: an element (a control selection) or a span of text.
struct Segment {
  Ref<Element> element;  // set for an element segment
  std::shared_ptr<LivePoint> start, end;
};

class EditContext final : public MutationObserver {
 public:
  explicit EditContext(Document& doc);
  ~EditContext();
  EditContext(const EditContext&) = delete;
  EditContext& operator=(const EditContext&) = delete;

  Document& Doc() const { return doc_; }
  UndoManager& Undo() { return undo_; }

  // The text map of a scope, kept until the next change of the tree. Changes of one text
  // node's data since the map was built are followed in place where they stay inside it.
  const TextMap& MapOf(Node& scope);
  // The scope of text ranges: the body (or, without one, the document element).
  Node* TextScope() const;

  // ---- Selection ----
  enum class SelectionType { None, Text, Control };
  SelectionType Type() const;
  const std::vector<Segment>& Segments() const { return segments_; }
  // Selects the text between two points (alone, or added as one more text segment with
  // `add` while the selection is a text selection). With atomic selection on, an end that
  // lies inside an element marked atomicselection="true" moves out of it, so that such an
  // element is selected whole or not at all.
  void SelectText(const Point& a, const Point& b, bool add = false);
  // Selects an element: added to a control selection with `add`, else alone.
  void SelectElement(Element& e, bool add);
  bool RemoveSegment(size_t index);
  void ClearSelection();
  // The selection and caret as they stand, and put back (nothing when one of the kept
  // nodes has left the document): for commands that move the selected nodes around.
  SavedSelection SaveSelection() const;
  void RestoreSelection(const SavedSelection& saved);
  // The caret: a point kept with the selection (the end of a text selection).
  LivePoint& Caret() { return caret_; }
  bool caretVisible = false;

  // Switches of the document's editing.
  bool multipleSelection = false;
  bool atomicSelection = false;
  bool keepSelection = false;
  bool showZeroBorders = false;
  bool disableEditFocusUi = false;

  void OnMutation(const Mutation& m) override;
  // The checks made so far of live points and segments against the nodes changes took out
  // (RemovedNodes): for each removal, those of its nodes and one for each point and segment.
  size_t MutationChecks() const { return checks_; }

 private:
  friend class LivePoint;

  // The changes of one text node's data since the map was built, as one splice over its
  // data then.
  struct TextChange {
    Node* node;
    long offset, removed, inserted;
  };
  void Adjust(const Mutation& m);
  void NoteChangeForMap(const Mutation& m);
  Document& doc_;
  UndoManager undo_;
  // The live points by the node they lie in: a change looks at the points of the nodes it
  // changes, not at every point of the page.
  void MovePoint(LivePoint& p, Node* node, int offset);
  std::vector<LivePoint*> PointsAt(const Node* n) const;
  std::unordered_map<const Node*, std::unordered_set<LivePoint*>> points_;
  std::vector<Segment> segments_;
  LivePoint caret_;
  std::unique_ptr<TextMap> map_;
  uint64_t mapVersion_ = 0;
  std::optional<TextChange> mapChange_;  // valid while mapChangeVersion_ == version_
  uint64_t mapChangeVersion_ = 0;
  uint64_t version_ = 1;
  size_t checks_ = 0;
};

// The nodes of a subtree just taken out of the document, asked of one node after another:
// a subtree of one node answers by itself, a larger one by the set of its nodes, made the
// first time it is asked. A removal then costs its own nodes and one step for each node
// asked, not the depth of each node asked.
class RemovedNodes {
 public:
  explicit RemovedNodes(const Node& root) : root_(root) {}
  bool Holds(const Node* n);
  // The nodes gathered and asked so far.
  size_t Steps() const { return steps_; }

 private:
  const Node& root_;
  std::unordered_set<const Node*> nodes_;
  bool gathered_ = false;
  size_t steps_ = 0;
};

}  // namespace html
