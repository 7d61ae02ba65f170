/*
 * Keeps an editor's state in step with a document that changes under it. A mutation reported to
 * the EditContext first settles whether the cached text map is still good, then moves the live
 * points, then goes to the undo history, and last drops element segments whose element was taken
 * out. Selection ends and the caret are live points, registered in the context by the node they
 * lie in, so a change touches only the points of the nodes involved. Undo and redo change the tree
 * through its ordinary methods, so their changes come back through the same observer and move
 * points as well, but a flag keeps them from being recorded again.
 */
#include "platform/html/dom/Editing.h"

#include <algorithm>

namespace html {

// ---- Live points ----

LivePoint::LivePoint(EditContext& ctx) : ctx_(ctx) {}
LivePoint::LivePoint(EditContext& ctx, const Point& p) : LivePoint(ctx) { Set(p); }
// Moving to a null node takes the point out of the context's index, which holds bare pointers to
// points. The context must therefore outlive its points.
LivePoint::~LivePoint() { ctx_.MovePoint(*this, nullptr, 0); }
void LivePoint::Set(const Point& p) { ctx_.MovePoint(*this, p.node, p.offset); }

// Keeps two rules: a point with a node is listed under exactly that node, and a node without
// points has no entry. The old entry goes before p.node_ is reassigned, because that assignment
// may drop the last reference to the old node and leave a dangling key.
void EditContext::MovePoint(LivePoint& p, Node* node, int offset) {
  if (p.node_.get() != node) {
    if (auto it = points_.find(p.node_.get()); it != points_.end()) {
      it->second.erase(&p);
      if (it->second.empty()) points_.erase(it);
    }
    if (node) points_[node].insert(&p);
    p.node_ = node;
  }
  p.offset_ = offset;
}

// Returns a copy, since callers move points while looping, and MovePoint changes the very set the
// points came from.
std::vector<LivePoint*> EditContext::PointsAt(const Node* n) const {
  auto it = points_.find(n);
  return it == points_.end() ? std::vector<LivePoint*>()
                             : std::vector<LivePoint*>(it->second.begin(), it->second.end());
}

// ---- Undo ----

UndoManager::Unit UndoManager::Opened(std::u16string title) const {
  Unit u;
  u.title = std::move(title);
  u.before = Saved();
  return u;
}

// Only the outermost call reads the selection and opens a unit; an inner title is dropped.
void UndoManager::Begin(std::u16string title) {
  if (depth_++ == 0) open_ = Opened(std::move(title));
}

bool UndoManager::End() {
  if (depth_ == 0) return false;
  if (--depth_ == 0 && open_) {
    Unit u = std::move(*open_);
    open_.reset();
    // A unit without changes vanishes here, so an empty Begin and End pair adds no undo step and
    // leaves the redo stack alone.
    if (!u.changes.empty()) {
      Push(undo_, std::move(u));
      redo_ = {};
    }
  }
  return true;
}

// The popped unit keeps its title and its `before` selection, so a later undo goes back to where
// the first change began. Depth becomes 1 as after Begin, so the caller owes one End, which pushes
// the unit back.
bool UndoManager::Reopen() {
  if (depth_ != 0 || undo_.units.empty()) return false;
  open_ = Pop(undo_);
  depth_ = 1;
  return true;
}

void UndoManager::Push(Stack& stack, Unit unit) {
  ++version_;
  stack.bytes += unit.bytes;
  stack.units.push_back(std::move(unit));
  // The size test keeps the newest unit even when it alone exceeds kMaxBytes; otherwise the step
  // just made could not be undone.
  while (stack.units.size() > 1 && (stack.units.size() > kMaxUnits || stack.bytes > kMaxBytes)) {
    stack.bytes -= stack.units.front().bytes;
    stack.units.pop_front();
  }
}

// The stack must not be empty; Undo, Redo and Reopen test that first. The version stays as it is,
// as only Push and Clear move it.
UndoManager::Unit UndoManager::Pop(Stack& stack) {
  Unit unit = std::move(stack.units.back());
  stack.units.pop_back();
  stack.bytes -= unit.bytes;
  return unit;
}

void UndoManager::Clear() {
  ++version_;
  undo_ = {};
  redo_ = {};
}

size_t UndoManager::ValueBytes(const Values& v) {
  return (v.name.size() + (v.oldValue ? v.oldValue->size() : 0) + (v.newValue ? v.newValue->size() : 0)) *
         sizeof(char16_t);
}

void UndoManager::AddChange(Unit& unit, Change c) {
  // Only changes with values can merge, and only with the unit's last change: folding across a
  // change in between would break the order of replay.
  if (c.values && !unit.changes.empty()) {
    Change& last = unit.changes.back();
    if (last.kind == c.kind && last.target.get() == c.target.get() && last.values &&
        last.values->name == c.values->name) {
      // Measured before the merge, since the merge rewrites these strings; unit.bytes then swaps
      // the old size for the new one. When MergeText returns false it has altered nothing, so the
      // change can still be added on its own below.
      const size_t before = ValueBytes(*last.values);
      bool merged = true;
      if (c.kind == Mutation::CharacterData)
        merged = MergeText(*last.values, *c.values);
      else
        last.values->newValue = std::move(c.values->newValue);  // the first old value stays
      if (merged) {
        unit.bytes = unit.bytes - before + ValueBytes(*last.values);
        return;
      }
    }
  }
  if (c.values) unit.bytes += ValueBytes(*c.values);
  unit.changes.push_back(std::move(c));
}

bool UndoManager::MergeText(Values& last, Values& next) {
  std::u16string& lastOld = *last.oldValue;
  std::u16string& lastNew = *last.newValue;
  const std::u16string& nextOld = *next.oldValue;
  const std::u16string& nextNew = *next.newValue;
  if (next.offset < 0) {
    // A whole new text: the change becomes whole, the text before `last` put together from
    // the one before `next`.
    if (last.offset >= 0) {
      // The text `last` inserted must lie within the whole text `next` replaced; if not, the two
      // don't describe one sequence and stay apart.
      if (size_t(last.offset) + lastNew.size() > nextOld.size()) return false;
      std::u16string first = nextOld;
      first.replace(size_t(last.offset), lastNew.size(), lastOld);
      lastOld = std::move(first);
      last.offset = -1;
    }
    lastNew = nextNew;
    return true;
  }
  // `last` holds a whole text, so the splice is carried out on its new value, and its old value
  // stays the text before both.
  if (last.offset < 0) {
    if (size_t(next.offset) + nextOld.size() > lastNew.size()) return false;
    lastNew.replace(size_t(next.offset), nextOld.size(), nextNew);
    return true;
  }
  // Two splices, placed on the text between them: `last` inserted [o1, e1), `next` replaced
  // [o2, e2). They become one when they meet or overlap.
  const size_t o1 = size_t(last.offset), e1 = o1 + lastNew.size();
  const size_t o2 = size_t(next.offset), e2 = o2 + nextOld.size();
  // Touching counts as meeting. Backspace over "bc" first removes "c" at 5 and then "b" at 4: o1 =
  // e1 = 5, o2 = 4, e2 = 5, which merges into "bc" removed at 4.
  if (o2 > e1 || e2 < o1) return false;
  if (o2 >= o1 && e2 <= e1) {
    // Inside what `last` inserted (typing on, or taking back what was just typed): in place.
    lastNew.replace(o2 - o1, nextOld.size(), nextNew);
    return true;
  }
  // The units `next` removed outside `last`'s insertion were there before `last` too; the
  // units `last` inserted outside `next`'s range are still there after it.
  std::u16string removed = nextOld.substr(0, o2 < o1 ? o1 - o2 : 0);
  removed += lastOld;
  if (e2 > e1) removed.append(nextOld, e1 - o2, std::u16string::npos);
  std::u16string inserted = lastNew.substr(0, o1 < o2 ? o2 - o1 : 0);
  inserted += nextNew;
  if (e1 > e2) inserted.append(lastNew, e2 - o1, std::u16string::npos);
  last.offset = long(std::min(o1, o2));
  lastOld = std::move(removed);
  lastNew = std::move(inserted);
  return true;
}

void UndoManager::Record(const Mutation& m) {
  // Replay's own changes arrive here too and must not become new history.
  if (replaying_ || paused_ > 0 || m.kind == Mutation::RuntimeStyle) return;
  // Changes of nodes outside the document's tree (markup being prepared) are not history.
  Document& doc = m.target->OwnerDocument();
  if (!doc.Contains(m.target)) return;
  Change c{m.kind, m.target, m.child, nullptr, nullptr};
  switch (m.kind) {
    // The sibling after the child tells redo where to put it back; null means at the end.
    case Mutation::Inserted: c.before = m.child->NextSibling(); break;
    case Mutation::Removed: c.before = m.before; break;
    case Mutation::Attribute:
    case Mutation::CharacterData:
      c.values = std::make_unique<Values>();
      c.values->name = m.name;
      if (m.kind == Mutation::CharacterData && m.spliceOffset >= 0) {
        // Only the spliced units: a copy of the whole text for every key made typing quadratic.
        const std::u16string& data = static_cast<CharacterData*>(m.target)->Data();
        c.values->offset = m.spliceOffset;
        c.values->oldValue = std::u16string(m.spliceRemovedText);
        c.values->newValue = data.substr(size_t(m.spliceOffset), size_t(m.spliceInserted));
        break;
      }
      // A text change gets both values set, because MergeText and Apply dereference them
      // unchecked. For an attribute an unset value means that the attribute did not exist, which
      // differs from an empty one.
      if (m.kind == Mutation::CharacterData)
        c.values->oldValue = m.oldValue ? *m.oldValue : std::u16string();
      else if (m.oldValue)
        c.values->oldValue = *m.oldValue;
      if (m.kind == Mutation::CharacterData)
        c.values->newValue = static_cast<CharacterData*>(m.target)->Data();
      else if (const std::u16string* v = static_cast<Element*>(m.target)->GetAttribute(m.name))
        c.values->newValue = *v;
      break;
    default: break;
  }
  if (open_) {
    AddChange(*open_, std::move(c));
  } else {
    // Outside Begin and End a change becomes an untitled unit of its own.
    Unit u = Opened(u"");
    AddChange(u, std::move(c));
    Push(undo_, std::move(u));
  }
  // A new change makes the undone units unusable, as they were recorded against a tree that no
  // longer comes about.
  redo_ = {};
}

void UndoManager::Apply(const Change& c, bool undo) {
  // Undoing an insertion removes and undoing a removal inserts, so the two kinds share one branch.
  bool insert = (c.kind == Mutation::Inserted) != undo;
  switch (c.kind) {
    case Mutation::Inserted:
    case Mutation::Removed:
      if (insert) {
        // Falls back to appending when the kept sibling is no longer a child of the target, since
        // InsertBefore would refuse it and the node would stay out.
        Node* before = c.before && c.before->Parent() == c.target.get() ? c.before.get() : nullptr;
        c.target->InsertBefore(*c.child, before);
      } else {
        c.target->RemoveChild(*c.child);
      }
      break;
    case Mutation::Attribute: {
      auto* e = static_cast<Element*>(c.target.get());
      const auto& v = undo ? c.values->oldValue : c.values->newValue;
      if (v)
        e->SetAttribute(c.values->name, *v);
      else
        e->RemoveAttribute(c.values->name);
      break;
    }
    case Mutation::CharacterData: {
      auto* text = static_cast<CharacterData*>(c.target.get());
      // `from` is what the text holds now, and its length says how much to replace. With offset 3,
      // old "ab" and new "xyz", undo replaces 3 units at 3 by "ab" and redo 2 units by "xyz".
      const std::u16string& from = undo ? *c.values->newValue : *c.values->oldValue;
      const std::u16string& to = undo ? *c.values->oldValue : *c.values->newValue;
      if (c.values->offset >= 0)
        text->ReplaceData(size_t(c.values->offset), from.size(), to);
      else
        text->SetData(to);
      break;
    }
    default: break;
  }
}

// Undo runs backwards because each change was recorded on the tree its predecessors left. The
// selection comes last, when the nodes it names are back in place.
void UndoManager::Replay(Unit& u, bool undo) {
  replaying_ = true;
  if (undo)
    for (auto it = u.changes.rbegin(); it != u.changes.rend(); ++it) Apply(*it, true);
  else
    for (const Change& c : u.changes) Apply(c, false);
  replaying_ = false;
  if (keeper_.restore) keeper_.restore(undo ? u.before : u.after);
}

// Refused while a unit is open, whose changes build on the state that undoing would take away.
bool UndoManager::Undo() {
  if (undo_.units.empty() || depth_ > 0) return false;
  Unit u = Pop(undo_);
  u.after = Saved();  // the selection the unit left, or where it was moved since
  Replay(u, true);
  Push(redo_, std::move(u));
  return true;
}

bool UndoManager::Redo() {
  if (redo_.units.empty() || depth_ > 0) return false;
  Unit u = Pop(redo_);
  Replay(u, false);
  Push(undo_, std::move(u));
  return true;
}

// ---- The context ----

EditContext::EditContext(Document& doc) : doc_(doc), caret_(*this) {
  doc_.AddObserver(this);
  undo_.SetSelectionKeeper(
      {[this] { return SaveSelection(); }, [this](const SavedSelection& s) { RestoreSelection(s); }});
}

// Copies places, not live points: the saved offsets do not follow later changes, so they fit only
// when the tree is back in the same shape.
SavedSelection EditContext::SaveSelection() const {
  SavedSelection saved;
  for (const Segment& s : segments_) {
    Point a = s.start->Get(), b = s.end->Get();
    saved.pieces.push_back({s.element, a.node, b.node, a.offset, b.offset});
  }
  Point c = caret_.Get();
  saved.caretNode = c.node;
  saved.caretOffset = c.offset;
  return saved;
}

namespace {

bool InDocument(const Document& doc, const Node* n, int offset) {
  return n && doc.Contains(n) && offset >= 0 && offset <= EndOf(const_cast<Node&>(*n)).offset;
}

}  // namespace

void EditContext::RestoreSelection(const SavedSelection& saved) {
  // Every point is tested before anything is cleared, so a selection that cannot be put back
  // leaves the present one whole.
  for (const SavedSelection::Piece& p : saved.pieces)
    if (!InDocument(doc_, p.startNode.get(), p.startOffset) || !InDocument(doc_, p.endNode.get(), p.endOffset)) return;
  if (saved.caretNode && !InDocument(doc_, saved.caretNode.get(), saved.caretOffset)) return;
  segments_.clear();
  for (const SavedSelection::Piece& p : saved.pieces) {
    if (p.element) {
      SelectElement(*p.element, true);
      continue;
    }
    Segment s;
    s.start = std::make_shared<LivePoint>(*this, Point{p.startNode.get(), p.startOffset});
    s.end = std::make_shared<LivePoint>(*this, Point{p.endNode.get(), p.endOffset});
    segments_.push_back(std::move(s));
  }
  caret_.Set({saved.caretNode.get(), saved.caretOffset});
}

// The segments' points unregister themselves through this context, so they go while its index
// still exists.
EditContext::~EditContext() {
  segments_.clear();
  doc_.RemoveObserver(this);
}

Node* EditContext::TextScope() const {
  if (Element* b = doc_.Body()) return b;
  return doc_.DocumentElement();
}

// The reference lasts until a call that builds a new map, which destroys this one. A map one text
// splice behind is patched in place; a different scope or any other text-affecting change costs a
// rebuild.
const TextMap& EditContext::MapOf(Node& scope) {
  if (map_ && &map_->Scope() == &scope) {
    if (mapVersion_ == version_) return *map_;
    if (const TextChange* c = mapChange_ && mapChangeVersion_ == version_ ? &*mapChange_ : nullptr;
        c && map_->FollowTextChange(*c->node, size_t(c->offset), size_t(c->removed), size_t(c->inserted))) {
      mapVersion_ = version_;
      mapChange_.reset();
      return *map_;
    }
  }
  map_ = std::make_unique<TextMap>(scope);
  mapVersion_ = version_;
  mapChange_.reset();
  return *map_;
}

// Called before the version moves on. Several changes of the same node merge into one
// splice that covers them all: its stretch of the data in between holds both changed
// stretches, so it maps back to the data before the first and on to the data after the
// second.
void EditContext::NoteChangeForMap(const Mutation& m) {
  const bool splice = m.kind == Mutation::CharacterData && m.spliceOffset >= 0;
  if (splice && map_ && mapVersion_ == version_) {
    mapChange_ = TextChange{m.target, m.spliceOffset, m.spliceRemoved, m.spliceInserted};
  } else if (splice && mapChange_ && mapChangeVersion_ == version_ && mapChange_->node == m.target) {
    TextChange& c = *mapChange_;
    const long lo = std::min(c.offset, m.spliceOffset);
    const long hi = std::max(c.offset + c.inserted, m.spliceOffset + m.spliceRemoved);
    // `hi` is a place in the text between the two changes. After {offset 2, removed 1, inserted
    // 3}, a splice at 4 removing 2 and inserting 1 gives lo 2 and hi 6, hence removed 6 - 3 + 1 -
    // 2 = 2 and inserted 6 + 1 - 2 - 2 = 3.
    c = TextChange{m.target, lo, hi - c.inserted + c.removed - lo, hi + m.spliceInserted - m.spliceRemoved - lo};
  } else {
    mapChange_.reset();
    return;
  }
  mapChangeVersion_ = version_ + 1;
}

EditContext::SelectionType EditContext::Type() const {
  if (segments_.empty()) return SelectionType::None;
  if (segments_.front().element) return SelectionType::Control;
  Point a = segments_.front().start->Get(), b = segments_.front().end->Get();
  // A single collapsed segment counts as None although segments_ is not empty, so an empty list
  // and None are not the same thing.
  return a == b && segments_.size() == 1 ? SelectionType::None : SelectionType::Text;
}

namespace {

// The outermost element around the node that is selected as one piece.
Element* AtomicAround(Node* n) {
  Element* found = nullptr;
  for (; n; n = n->Parent())
    if (Element* e = As<Element>(n))
      if (const std::u16string* v = e->GetAttribute(u"atomicselection"); v && EqualsNoCase(*v, u"true")) found = e;
  return found;
}

}  // namespace

void EditContext::SelectText(const Point& a, const Point& b, bool add) {
  // Text and element segments do not mix: adding text to a control selection replaces it, and
  // SelectElement does the reverse.
  if (!add || Type() == SelectionType::Control) segments_.clear();
  Segment s;
  Point from = a, to = b;
  if (atomicSelection) {
    if (Element* e = AtomicAround(from.node)) from = PointBefore(*e);
    if (Element* e = AtomicAround(to.node)) to = PointAfter(*e);
  }
  s.start = std::make_shared<LivePoint>(*this, from);
  s.end = std::make_shared<LivePoint>(*this, to);
  segments_.push_back(std::move(s));
  // The caret takes the end after it was moved out of an atomic element, not the point passed in.
  caret_.Set(to);
}

void EditContext::SelectElement(Element& e, bool add) {
  if (!add || Type() != SelectionType::Control) segments_.clear();
  // An element already selected is not added twice. The caret stays where it was in either case.
  for (const auto& s : segments_)
    if (s.element.get() == &e) return;
  Segment s;
  s.element = &e;
  s.start = std::make_shared<LivePoint>(*this, PointBefore(e));
  s.end = std::make_shared<LivePoint>(*this, PointAfter(e));
  segments_.push_back(std::move(s));
}

bool EditContext::RemoveSegment(size_t index) {
  if (index >= segments_.size()) return false;
  segments_.erase(segments_.begin() + long(index));
  return true;
}

void EditContext::ClearSelection() { segments_.clear(); }

void EditContext::OnMutation(const Mutation& m) {
  // The rendered text is made of the tree and its texts (and a field's value): another
  // attribute or a style leaves the map of it, or the text change it is to follow, as it is.
  const Element* target = As<Element>(m.target);
  // Nor does any change inside a drawing, which shows none of the page's text.
  const auto insideDrawing = [&] {
    for (const Node* n = m.target; n; n = n->Parent())
      if (const Element* e = As<Element>(const_cast<Node*>(n)); e && IsDrawingElement(*e)) return true;
    return false;
  };
  if (((m.kind == Mutation::Attribute || m.kind == Mutation::RuntimeStyle) && target && !target->Is(Tag::Input)) ||
      insideDrawing()) {
    // Both are read before the version moves, as they compare with the old one; the map or pending
    // change that was current is then carried to the new version.
    const bool current = map_ && mapVersion_ == version_;
    const bool following = mapChange_ && mapChangeVersion_ == version_;
    ++version_;
    if (current) mapVersion_ = version_;
    if (following) mapChangeVersion_ = version_;
  } else {
    NoteChangeForMap(m);
    ++version_;
  }
  Adjust(m);
  undo_.Record(m);
  // An element segment whose element left the document goes with it.
  if (m.kind == Mutation::Removed && !segments_.empty()) {
    // The segment holds its element by reference, so without this a removed element would stay
    // selected. Text segments stay, their ends already moved by Adjust.
    RemovedNodes removed(*m.child);
    segments_.erase(std::remove_if(segments_.begin(), segments_.end(),
                                   [&](const Segment& s) { return s.element && removed.Holds(s.element.get()); }),
                    segments_.end());
    checks_ += removed.Steps();
  }
}

// The set is gathered once and not refreshed, so the subtree must not change between questions.
bool RemovedNodes::Holds(const Node* n) {
  ++steps_;
  if (root_.Children().empty()) return n == &root_;
  if (!gathered_) {
    gathered_ = true;
    std::vector<const Node*> stack{&root_};
    while (!stack.empty()) {
      const Node* at = stack.back();
      stack.pop_back();
      ++steps_;
      nodes_.insert(at);
      for (const Ref<Node>& c : at->Children()) stack.push_back(c.get());
    }
  }
  return nodes_.count(n) > 0;
}

void EditContext::Adjust(const Mutation& m) {
  switch (m.kind) {
    case Mutation::Inserted: {
      int idx = m.child->IndexInParent();
      // A point exactly at the insertion place stays before the new node. After an insertion at 2,
      // offset 2 stays and offset 3 becomes 4.
      for (LivePoint* p : PointsAt(m.target))
        if (p->offset_ > idx) ++p->offset_;
      ++checks_;
      break;
    }
    case Mutation::Removed: {
      // The child is already out, so its old place is read from the sibling that followed it, or
      // from the child count when it was last.
      int idx = m.before ? m.before->IndexInParent() : int(m.target->Children().size());
      for (LivePoint* p : PointsAt(m.target))
        if (p->offset_ > idx) --p->offset_;
      // The points inside the removed nodes move to where they stood.
      std::vector<const Node*> stack{m.child};
      while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        ++checks_;
        for (LivePoint* p : PointsAt(n)) MovePoint(*p, m.target, idx);
        for (const Ref<Node>& c : n->Children()) stack.push_back(c.get());
      }
      break;
    }
    case Mutation::CharacterData: {
      auto len = long(static_cast<CharacterData*>(m.target)->Data().size());
      for (LivePoint* p : PointsAt(m.target)) {
        long off = p->offset_;
        if (m.spliceOffset >= 0) {
          // With 2 units at 3 replaced by 4, a point at 6 moves to 8, while points at 4 and 5 fall
          // back to 3. A point at 3 stays, even when text is typed right there. A whole new text
          // has no splice and only clamps.
          if (off > m.spliceOffset + m.spliceRemoved)
            off += m.spliceInserted - m.spliceRemoved;
          else if (off > m.spliceOffset)
            off = m.spliceOffset;
        }
        p->offset_ = int(std::clamp(off, 0L, len));
      }
      break;
    }
    case Mutation::Attribute: {
      auto* e = static_cast<Element*>(m.target);
      // Points in an input count units of its value, so a shorter or missing value pulls them back
      // to its end.
      if (!e->Is(Tag::Input) || !EqualsNoCase(m.name, u"value")) break;
      const std::u16string* v = e->GetAttribute(u"value");
      int len = v ? int(v->size()) : 0;
      for (LivePoint* p : PointsAt(m.target)) p->offset_ = std::min(p->offset_, len);
      break;
    }
    default: break;
  }
}

}  // namespace html
