/*
 * Holds the document tree: nodes counted by reference, with child lists that own and parent
 * pointers that do not. The ordinary editing methods finish their change, mark the tree as changed
 * where its shape differs, and then tell the document's observers, who thus see the new state
 * together with a record of the old. The Build methods and Clone skip the telling. A document
 * counts its nodes and stays in memory until both its own references and its nodes are gone. Lists
 * of elements and sibling positions are cached and checked when read.
 */
#include "platform/html/dom/Node.h"

#include <algorithm>
#include <random>
#include <unordered_map>

#include "platform/html/dom/ToldMutation.h"

namespace html {

namespace {

// Starts at a random number other than 0, which NextSerial keeps out of use.
std::atomic<uint32_t> g_nextSerial{[] {
  std::random_device rd;
  uint32_t v = rd();
  return v ? v : 1u;
}()};

// Skips 0 when the 32-bit counter wraps. Relaxed order is enough, because callers need distinct
// numbers and no ordering of other memory.
uint32_t NextSerial() {
  uint32_t s = g_nextSerial.fetch_add(1, std::memory_order_relaxed);
  while (s == 0) s = g_nextSerial.fetch_add(1, std::memory_order_relaxed);
  return s;
}

}  // namespace

// Affects only nodes made afterwards; a `next` of 0 is taken as 1.
void ResetSerialNumbers(uint32_t next) { g_nextSerial.store(next ? next : 1u); }

Tag TagFromName(std::u16string_view name) {
  static const std::unordered_map<std::u16string, Tag> kTags = {
      // clang-format off
      {u"HTML", Tag::Html},     {u"HEAD", Tag::Head},       {u"BODY", Tag::Body},     {u"TITLE", Tag::Title},
      {u"META", Tag::Meta},     {u"LINK", Tag::Link},       {u"STYLE", Tag::Style},   {u"SCRIPT", Tag::Script},
      {u"DIV", Tag::Div},       {u"SPAN", Tag::Span},       {u"P", Tag::P},           {u"BR", Tag::Br},
      {u"HR", Tag::Hr},         {u"IMG", Tag::Img},         {u"INPUT", Tag::Input},   {u"SELECT", Tag::Select},
      {u"OPTION", Tag::Option}, {u"TEXTAREA", Tag::TextArea}, {u"BUTTON", Tag::Button}, {u"FORM", Tag::Form},
      {u"LABEL", Tag::Label},   {u"A", Tag::A},             {u"TABLE", Tag::Table},   {u"CAPTION", Tag::Caption},
      {u"COLGROUP", Tag::ColGroup}, {u"COL", Tag::Col},     {u"THEAD", Tag::THead},   {u"TBODY", Tag::TBody},
      {u"TFOOT", Tag::TFoot},   {u"TR", Tag::Tr},           {u"TD", Tag::Td},         {u"TH", Tag::Th},
      {u"OBJECT", Tag::Object}, {u"EMBED", Tag::Embed},     {u"IFRAME", Tag::IFrame}, {u"FONT", Tag::Font},
      {u"B", Tag::B},           {u"I", Tag::I},             {u"U", Tag::U},           {u"UL", Tag::Ul},
      {u"OL", Tag::Ol},         {u"LI", Tag::Li},
      // clang-format on
  };
  // The longest names in the table, COLGROUP and TEXTAREA, have 8 letters, so longer ones are
  // turned away without making an upper-case copy. Adding a longer name means raising this bound
  // too.
  if (name.size() > 8) return Tag::Other;
  auto it = kTags.find(AsciiUpper(name));
  return it == kTags.end() ? Tag::Other : it->second;
}

// HTML elements that have no content and no end tag, as far as the Tag list covers them; others,
// including Tag::Other, give false.
bool IsVoidElement(Tag t) {
  switch (t) {
    case Tag::Br:
    case Tag::Hr:
    case Tag::Img:
    case Tag::Input:
    case Tag::Meta:
    case Tag::Link:
    case Tag::Col:
    case Tag::Embed: return true;
    default: return false;
  }
}

// ---- Node ----------------------------------------------------------------------------

Node::Node(NodeType type, Document* doc) : serial_(NextSerial()), doc_(doc), type_(type) {
  // A document is left out of its own count; at this point its Document part is not even
  // constructed yet.
  if (type != NodeType::Document) doc_->NodeCreated();
}

Node::~Node() {
  // The extension goes first, while the children are still attached.
  extension.reset();
  DetachChildren();
  // Must come last: if this was the final node of a released document, the call deletes the
  // document, and doc_ dangles from then on.
  if (type_ != NodeType::Document) doc_->NodeDestroyed();
}

ULONG Node::Release() noexcept {
  // The count is copied because the object may be gone by the time it is returned.
  ULONG n = --refs_;
  if (n == 0) {
    if (type_ == NodeType::Document) {
      // A document goes at once only when none of its nodes is held elsewhere; otherwise
      // NodeDestroyed deletes it later.
      if (static_cast<Document*>(this)->OnLastRelease()) delete this;
    } else {
      delete this;
    }
  }
  return n;
}

// Lets go of the children without recursion, so that a deep tree cannot exhaust the stack:
// the children of a node about to die are taken over before it goes.
void Node::DetachChildren() {
  std::vector<Ref<Node>> work;
  work.swap(children_);
  for (auto& c : work) c->parent_ = nullptr;
  while (!work.empty()) {
    Ref<Node> n = std::move(work.back());
    work.pop_back();
    // A count of 1 means that only the work list holds the node, so it dies at the end of this
    // turn and its children are taken over first. A node held elsewhere keeps its subtree whole
    // and merely loses its parent.
    if (n->RefCount() == 1 && !n->children_.empty()) {
      for (auto& c : n->children_) {
        c->parent_ = nullptr;
        work.push_back(std::move(c));
      }
      n->children_.clear();
    }
  }
}

// The sibling found is told its place, so that a walk along the children costs one step a
// child.
Node* Node::PreviousSibling() const {
  int i = IndexInParent();
  if (i <= 0) return nullptr;
  Node* before = parent_->children_[i - 1].get();
  before->indexHint_ = uint32_t(i - 1);
  return before;
}

Node* Node::NextSibling() const {
  int i = IndexInParent();
  if (i < 0 || size_t(i + 1) >= parent_->children_.size()) return nullptr;
  Node* next = parent_->children_[i + 1].get();
  next->indexHint_ = uint32_t(i + 1);
  return next;
}

// Gives -1 for a node without a parent. The hint may be out of date, so it is tested before use
// and corrected when the node is found, even in this const method.
int Node::IndexInParent() const {
  if (!parent_) return -1;
  const auto& sib = parent_->children_;
  const size_t n = sib.size();
  if (n == 0) return -1;
  // A node's place moves by the siblings added or removed before it since it was last
  // known, so it is looked for outward from there.
  const size_t hint = indexHint_ < n ? indexHint_ : n - 1;
  // With hint 5 and one earlier sibling removed, the node is at 4: the loop tries 5, then 6, then
  // 4. It runs until both ends of the list are passed, so a wrong hint costs time but not the
  // answer.
  for (size_t step = 0; step <= hint || hint + step < n; ++step) {
    if (hint + step < n && sib[hint + step].get() == this) return int(indexHint_ = hint + step);
    if (step && step <= hint && sib[hint - step].get() == this) return int(indexHint_ = hint - step);
  }
  return -1;
}

Element* Node::ParentElement() const { return As<Element>(parent_); }

// A node contains itself; InsertBefore relies on that to refuse putting a node into itself. The
// cost is the depth of `other`.
bool Node::Contains(const Node* other) const {
  for (; other; other = other->parent_)
    if (other == this) return true;
  return false;
}

bool Node::InsertBefore(Node& child, Node* before) {
  if (child.type_ == NodeType::Document || child.type_ == NodeType::Attribute) return false;
  if (type_ != NodeType::Element && type_ != NodeType::Document) return false;
  // A child that contains this node would close a loop of parents, and the walks up the tree would
  // not end.
  if (child.doc_ != doc_ || child.Contains(this)) return false;
  if (before && before->parent_ != this) return false;
  if (before == &child) return true;
  // RemoveChild drops the old parent's reference, which may be the only one, so the child is held
  // across the move.
  Ref<Node> keep(&child);
  if (child.parent_) child.parent_->RemoveChild(child);
  // Worked out after the removal, which shifts places within the same parent. Moving A before C in
  // A B C leaves B C with C at 1, and inserting there gives B A C. Observers hear of a move as a
  // removal followed by an insertion.
  auto pos = before ? children_.begin() + before->IndexInParent() : children_.end();
  child.indexHint_ = uint32_t(pos - children_.begin());
  children_.insert(pos, keep);
  child.parent_ = this;
  // The generation must move before observers are told, or one that asks for AllElements would get
  // the old list.
  doc_->TreeChanged();
  doc_->Notify({Mutation::Inserted, this, &child});
  return true;
}

bool Node::RemoveChild(Node& child) {
  if (child.parent_ != this) return false;
  // Keeps the child alive until the observers have been told, even when the parent held the last
  // reference.
  Ref<Node> keep(&child);
  auto it = children_.erase(children_.begin() + child.IndexInParent());
  child.parent_ = nullptr;
  doc_->TreeChanged();
  // The record carries the sibling that now stands where the child was, null if it was last; with
  // the child gone from the list, observers need it to find the old place.
  doc_->Notify({Mutation::Removed, this, &child, {}, nullptr, it == children_.end() ? nullptr : it->get()});
  return true;
}

// Checks nothing and tells nobody: the caller must pass a child that has no parent and belongs to
// this document.
void Node::BuildAppend(Ref<Node> child) {
  child->parent_ = this;
  child->indexHint_ = uint32_t(children_.size());
  children_.push_back(std::move(child));
  doc_->TreeChanged();
}

// The counterpart of BuildAppend: the children leave without a report, so live points and undo
// history do not learn of it.
std::vector<Ref<Node>> Node::BuildTakeChildren() {
  std::vector<Ref<Node>> out;
  out.swap(children_);
  for (auto& c : out) c->parent_ = nullptr;
  doc_->TreeChanged();
  return out;
}

void Node::Remove() {
  // The parent may hold the last reference, so a caller who goes on using the node needs one of
  // its own.
  if (parent_) parent_->RemoveChild(*this);
}

void Node::RemoveAllChildren() {
  while (!children_.empty()) RemoveChild(*children_.back());
}

// The copy belongs to the same document but has no parent. A document ignores `deep` and yields an
// empty new document.
Ref<Node> Node::Clone(bool deep) const {
  Ref<Node> copy = CloneSelf();
  if (!deep || type_ == NodeType::Document) return copy;
  // Iterative, for deep trees: pairs of (original, copy) whose children are still to copy.
  std::vector<std::pair<const Node*, Node*>> work{{this, copy.get()}};
  while (!work.empty()) {
    auto [from, to] = work.back();
    work.pop_back();
    for (const auto& c : from->children_) {
      Ref<Node> cc = c->CloneSelf();
      // Links the copies directly, without reports, since nothing can observe a tree that is not
      // attached yet. The hint is set before the push, when the size is still the new child's
      // index.
      cc->parent_ = to;
      cc->indexHint_ = uint32_t(to->children_.size());
      to->children_.push_back(cc);
      if (!c->children_.empty()) work.emplace_back(c.get(), cc.get());
    }
  }
  return copy;
}

// Joins the data of the text nodes below; a comment adds nothing, and asking a comment node itself
// gives an empty string.
std::u16string Node::TextContent() const {
  if (type_ == NodeType::Text) return static_cast<const Text*>(this)->Data();
  std::u16string out;
  ForEachDescendant(*this, [&](const Node& n) {
    if (n.type_ == NodeType::Text) out += static_cast<const Text&>(n).Data();
  });
  return out;
}

// ---- Character data ------------------------------------------------------------------

void CharacterData::SetData(std::u16string data) {
  // The record points at this local string, so an observer that wants the old text later must copy
  // it during the call. Setting the same text again is still reported.
  std::u16string old = std::exchange(data_, std::move(data));
  OwnerDocument().Notify({Mutation::CharacterData, this, nullptr, {}, &old});
}

void CharacterData::ReplaceData(size_t offset, size_t count, std::u16string_view text) {
  // Clamped first, so that the record states what really happened: in a text of 5 units, offset 3
  // with count 10 removes 2, and an offset past the end appends.
  offset = std::min(offset, data_.size());
  count = std::min(count, data_.size() - offset);
  // Only the replaced units are kept for the record: a copy of the whole old text for every
  // keystroke made a run of typing quadratic.
  const std::u16string removed = data_.substr(offset, count);
  data_.replace(offset, count, text);
  Mutation m{Mutation::CharacterData, this, nullptr, {}, nullptr};
  m.spliceOffset = long(offset);
  m.spliceRemoved = long(count);
  m.spliceInserted = long(text.size());
  m.spliceRemovedText = removed;
  OwnerDocument().Notify(m);
}

// Holds only while the node's data is still as this change left it. With data "abXYf", a splice at
// 2 that inserted 2 units and removed "cde" gives back "abcdef".
std::u16string OldCharacterData(const Mutation& m) {
  if (m.kind != Mutation::CharacterData) return {};
  if (m.spliceOffset < 0) return m.oldValue ? *m.oldValue : std::u16string();
  std::u16string old = static_cast<const CharacterData*>(m.target)->Data();
  old.replace(size_t(m.spliceOffset), size_t(m.spliceInserted), m.spliceRemovedText);
  return old;
}

Ref<Node> Text::CloneSelf() const { return MakeRef<Text>(&OwnerDocument(), Data()); }
Ref<Node> Comment::CloneSelf() const { return MakeRef<Comment>(&OwnerDocument(), Data()); }

// ---- Attr ----------------------------------------------------------------------------

Attr::Attr(Document* doc, std::u16string name, std::u16string value)
    : Node(NodeType::Attribute, doc), name_(&doc->NameOf(AsciiLower(name))), value_(std::move(value)) {}

void Attr::SetValue(std::u16string value) {
  std::u16string old = std::exchange(value_, std::move(value));
  // The change is reported on the owning element, as observers watch elements; an attribute
  // without an owner changes silently.
  if (owner_) OwnerDocument().Notify({Mutation::Attribute, owner_, nullptr, *name_, &old});
}

Ref<Node> Attr::CloneSelf() const { return MakeRef<Attr>(&OwnerDocument(), *name_, value_); }

// ---- Element -------------------------------------------------------------------------

Element::Element(Document* doc, std::u16string name)
    : Node(NodeType::Element, doc),
      name_(&doc->NameOf(std::move(name))),
      kind_(TagFromName(*name_)),
      prefixed_(name_->find(u':') != std::u16string::npos) {}

// Returns the size of the list when nothing matches, which callers test for. Names compare without
// regard to case.
size_t Element::FindAttr(std::u16string_view name) const {
  for (size_t i = 0; i < attrs_.size(); ++i)
    if (EqualsNoCase(attrs_[i]->Name(), name)) return i;
  return attrs_.size();
}

Attr* Element::GetAttributeNode(std::u16string_view name) const {
  size_t i = FindAttr(name);
  return i < attrs_.size() ? attrs_[i].get() : nullptr;
}

// Null means absent, which differs from an empty value. The pointer leads into the attribute node
// and must not be kept past a change or removal of it.
const std::u16string* Element::GetAttribute(std::u16string_view name) const {
  Attr* a = GetAttributeNode(name);
  return a ? &a->Value() : nullptr;
}

void Element::SetAttribute(std::u16string_view name, std::u16string value) {
  if (Attr* a = GetAttributeNode(name)) {
    a->SetValue(std::move(value));
    return;
  }
  Ref<Attr> a = MakeRef<Attr>(&OwnerDocument(), std::u16string(name), std::move(value));
  a->owner_ = this;
  attrs_.push_back(a);
  // The null old value tells observers that the attribute is new; undo then removes it instead of
  // setting it to an empty string.
  OwnerDocument().Notify({Mutation::Attribute, this, nullptr, a->Name(), nullptr});
}

bool Element::RemoveAttribute(std::u16string_view name) {
  size_t i = FindAttr(name);
  if (i == attrs_.size()) return false;
  // The record refers to the name and value inside the attribute node, so it is held until Notify
  // returns.
  Ref<Attr> a = attrs_[i];
  attrs_.erase(attrs_.begin() + i);
  a->owner_ = nullptr;
  OwnerDocument().Notify({Mutation::Attribute, this, nullptr, a->Name(), &a->Value()});
  return true;
}

// An empty result has several meanings, which `ok` tells apart: false when the attribute belongs
// to another document or element, true when nothing was replaced or it was already here.
Ref<Attr> Element::SetAttributeNode(Attr& attr, bool* ok) {
  if (ok) *ok = false;
  if (&attr.OwnerDocument() != &OwnerDocument() || (attr.owner_ && attr.owner_ != this)) return {};
  if (ok) *ok = true;
  if (attr.owner_ == this) return {};
  Ref<Attr> replaced;
  std::u16string oldValue;
  bool hadOld = false;
  size_t i = FindAttr(attr.Name());
  if (i < attrs_.size()) {
    replaced = attrs_[i];
    replaced->owner_ = nullptr;
    oldValue = replaced->Value();
    hadOld = true;
    // The new attribute takes over the slot of the one with the same name, so the order of
    // attributes stays. The replaced one has no owner now and may be used elsewhere.
    attrs_[i] = Ref<Attr>(&attr);
  } else {
    attrs_.push_back(Ref<Attr>(&attr));
  }
  attr.owner_ = this;
  OwnerDocument().Notify({Mutation::Attribute, this, nullptr, attr.Name(), hadOld ? &oldValue : nullptr});
  return replaced;
}

// Appends without looking for an attribute of the same name and without a report; the caller sees
// to duplicates.
void Element::BuildAttribute(std::u16string name, std::u16string value) {
  Ref<Attr> a = MakeRef<Attr>(&OwnerDocument(), std::move(name), std::move(value));
  a->owner_ = this;
  attrs_.push_back(std::move(a));
}

bool Element::RemoveAttributeNode(Attr& attr) {
  if (attr.owner_ != this) return false;
  return RemoveAttribute(attr.Name());
}

// An empty value removes the property, and removing one that is not set is no change and goes
// unreported. The old value is copied out first, since the entry is overwritten or erased before
// observers read it.
void Element::SetRuntimeStyle(std::u16string_view property, std::u16string value) {
  std::u16string prop = AsciiLower(property);
  auto it = std::find_if(runtime_.begin(), runtime_.end(), [&](const auto& p) { return p.first == prop; });
  std::u16string old;
  const std::u16string* oldPtr = nullptr;
  if (it != runtime_.end()) {
    old = it->second;
    oldPtr = &old;
    if (value.empty())
      runtime_.erase(it);
    else
      it->second = std::move(value);
  } else if (!value.empty()) {
    runtime_.emplace_back(prop, std::move(value));
  } else {
    return;
  }
  OwnerDocument().Notify({Mutation::RuntimeStyle, this, nullptr, prop, oldPtr});
}

Element* Node::FindById(std::u16string_view id) const {
  const Element* found = nullptr;
  ForEachDescendant(*this, [&](const Node& n) {
    if (!n.IsElement()) return true;
    const std::u16string* v = static_cast<const Element&>(n).GetAttribute(u"id");
    if (v && *v == id) found = static_cast<const Element*>(&n);
    // Returning false ends the walk, so the first match wins. The comparison is case-sensitive,
    // unlike that of attribute names.
    return !found;
  });
  return const_cast<Element*>(found);
}

// Attributes are copied as new nodes, because an attribute has a single owner. Runtime styles are
// not carried over.
Ref<Node> Element::CloneSelf() const {
  Ref<Element> e = MakeRef<Element>(&OwnerDocument(), *name_);
  for (const auto& a : attrs_) {
    Ref<Attr> c = MakeRef<Attr>(&OwnerDocument(), a->Name(), a->Value());
    c->owner_ = e.get();
    e->attrs_.push_back(c);
  }
  return e;
}

// ---- Document ------------------------------------------------------------------------

Document::Document() : Node(NodeType::Document, this) {}

// Releases the extension while the Document's own members still exist; ~Node would do so only
// after they are destroyed.
Document::~Document() { extension.reset(); }

Ref<Document> Document::Create() { return Ref<Document>(new Document()); }

Ref<Node> Document::CloneSelf() const { return Document::Create(); }

void Document::NodeDestroyed() noexcept {
  // Reached with all three conditions met when a node outlived the last reference to its document;
  // that node's end deletes the document.
  if (--nodes_ == 0 && released_ && RefCount() == 0) delete this;
}

bool Document::OnLastRelease() {
  released_ = true;
  TreeChanged();
  extension.reset();
  // Without the extra count, the last child to die inside DetachChildren would make NodeDestroyed
  // delete the document in the middle of this method. If a caller still holds one node, the count
  // ends at 1, the result is false, and that node deletes the document later.
  ++nodes_;  // keeps this object while the tree goes
  DetachChildren();
  return --nodes_ == 0;
}

Element* Document::DocumentElement() const {
  for (const auto& c : Children())
    if (c->IsElement()) return static_cast<Element*>(c.get());
  return nullptr;
}

namespace {
Element* ChildOfKind(const Node* parent, Tag t) {
  if (!parent) return nullptr;
  for (const auto& c : parent->Children())
    if (c->IsElement() && static_cast<Element*>(c.get())->Is(t)) return static_cast<Element*>(c.get());
  return nullptr;
}
}  // namespace

// Looks only at direct children of the document element, so a body nested deeper is not found;
// null when there is no document element.
Element* Document::Body() const { return ChildOfKind(DocumentElement(), Tag::Body); }
Element* Document::Head() const { return ChildOfKind(DocumentElement(), Tag::Head); }

Ref<Element> Document::CreateElement(std::u16string_view name) {
  std::u16string n(name);
  // A name with a prefix keeps its case, and as no tag in the table contains a colon it maps to
  // Tag::Other.
  if (n.find(u':') == std::u16string::npos) n = AsciiUpper(n);
  return MakeRef<Element>(this, std::move(n));
}

Ref<Text> Document::CreateText(std::u16string data) { return MakeRef<Text>(this, std::move(data)); }
Ref<Comment> Document::CreateComment(std::u16string data) { return MakeRef<Comment>(this, std::move(data)); }
// Elements and attributes keep the address of the returned string, so entries must stay in the
// set, at the same address, as long as the document has nodes.
const std::u16string& Document::NameOf(std::u16string name) {
  auto it = names_.find(name);
  return it != names_.end() ? *it : *names_.insert(std::move(name)).first;
}

Ref<Attr> Document::CreateAttribute(std::u16string_view name, std::u16string value) {
  return MakeRef<Attr>(this, std::u16string(name), std::move(value));
}

// Null and repeated registrations are ignored, so an observer hears of a change once.
void Document::AddObserver(MutationObserver* o) {
  if (o && std::find(observers_.begin(), observers_.end(), o) == observers_.end()) observers_.push_back(o);
}

void Document::RemoveObserver(MutationObserver* o) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

namespace {

// The report being told (0 for none); a report told while another is restores the outer one.
uint64_t g_toldReport = 0;
// Only counts up, so two reports do not share a number and 0 stays free to mean none.
uint64_t g_reports = 0;

}  // namespace

uint64_t ToldMutation() { return g_toldReport; }

void Document::Notify(const Mutation& m) const {
  if (observers_.empty()) return;
  const uint64_t outer = g_toldReport;
  // An observer may change the tree while being told: inside report 7 the nested change runs as 8,
  // and Restore puts 7 back when it returns, also when an exception leaves the call.
  g_toldReport = ++g_reports;
  struct Restore {
    uint64_t value;
    ~Restore() { g_toldReport = value; }
  } restore{outer};
  // An observer may remove itself while being told: tell a copy of the list, kept on the
  // stack for the few observers a document has, since every change of the tree comes here.
  MutationObserver* few[4];
  std::vector<MutationObserver*> many;
  MutationObserver* const* list = few;
  if (observers_.size() <= std::size(few))
    std::copy(observers_.begin(), observers_.end(), few);
  else
    list = (many = observers_).data();
  // Looks each observer up in the live list first, because an earlier one may have removed and
  // destroyed it. Observers added during the report are not in the copy and first hear of the next
  // change.
  for (size_t i = 0, n = observers_.size(); i < n; ++i)
    if (std::find(observers_.begin(), observers_.end(), list[i]) != observers_.end()) list[i]->OnMutation(m);
}

const std::vector<Element*>& Document::AllElements() const {
  // Nothing is walked while the generation stands still. A later call after a change of the tree
  // refills the same vector, so a loop that changes the tree needs its own copy.
  if (allGeneration_ == generation_) return all_;
  all_.clear();
  ForEachDescendant(*this, [&](const Node& n) {
    if (!n.IsElement()) return;
    auto* e = const_cast<Element*>(static_cast<const Element*>(&n));
    e->sourceIndex_ = long(all_.size());
    e->sourceGeneration_ = generation_;
    all_.push_back(e);
  });
  allGeneration_ = generation_;
  return all_;
}

long Document::SourceIndex(const Element& e) const {
  // Called for its effect: it stamps the elements now in the tree with the current generation. One
  // that was taken out keeps an older stamp and gets -1.
  AllElements();
  return e.sourceGeneration_ == generation_ ? e.sourceIndex_ : -1;
}

}  // namespace html
