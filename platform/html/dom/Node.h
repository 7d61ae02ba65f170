#pragma once
// The document model: reference-counted nodes in UTF-16. A node lives while anything
// references it: its parent holds a reference to each child, callers hold their own. The
// document object stays alive while any of its nodes does; when the last outside
// reference to the document goes, it lets go of its tree (nodes still referenced from
// outside live on, detached).
//
// Every node carries a 32-bit serial number, never 0, that identifies it for callers that
// key objects by identity. Changes of the tree go through the few mutating operations
// below, each reported to the document's mutation observers.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/base/Ascii.h"
#include "platform/base/ComPtr.h"
#include "platform/base/WinTypes.h"

namespace html {

// The owning pointer for the intrusive reference count of nodes and other engine objects.
template <class T>
using Ref = platform::ComPtr<T>;

// A new object (whose count starts at 0) held by its first reference.
template <class T, class... Args>
Ref<T> MakeRef(Args&&... args) {
  return Ref<T>(new T(std::forward<Args>(args)...));
}

enum class NodeType : uint8_t { Element = 1, Attribute = 2, Text = 3, Comment = 8, Document = 9 };

// The element kinds the engine gives behaviour to; everything else is Other.
enum class Tag : uint8_t {
  // clang-format off
  Other, Html, Head, Body, Title, Meta, Link, Style, Script, Div, Span, P, Br, Hr, Img,
  Input, Select, Option, TextArea, Button, Form, Label, A, Table, Caption, ColGroup, Col,
  THead, TBody, TFoot, Tr, Td, Th, Object, Embed, IFrame, Font, B, I, U, Ul, Ol, Li,
  // clang-format on
};

class Document;
class Element;
class Attr;
class Text;

// Room on every node for the interface layer (mshtml/) to keep its per-node objects: the
// interface tear-offs, event handlers, style objects. Destroyed with the node (for the
// document: when its last outside reference goes).
class NodeExtension {
 public:
  virtual ~NodeExtension() = default;
};

class Node {
 public:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  ULONG AddRef() noexcept { return ++refs_; }
  ULONG Release() noexcept;
  ULONG RefCount() const noexcept { return refs_; }

  NodeType Type() const { return type_; }
  bool IsElement() const { return type_ == NodeType::Element; }
  uint32_t Serial() const { return serial_; }
  // The document that made the node (the document itself for a document).
  Document& OwnerDocument() const { return *doc_; }

  Node* Parent() const { return parent_; }
  const std::vector<Ref<Node>>& Children() const { return children_; }
  Node* FirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
  Node* LastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
  Node* PreviousSibling() const;
  Node* NextSibling() const;
  // Position among the parent's children; -1 without a parent.
  int IndexInParent() const;
  // The nearest ancestor that is an element.
  Element* ParentElement() const;
  // True when `other` is this node or lies below it.
  bool Contains(const Node* other) const;

  // Tree changes. Insert before `before` (a child of this node, or null to append); the
  // node is first taken out of its old place. False, with nothing changed, when the new
  // child is an ancestor of this node (or this node), belongs to another document, or is
  // a kind that cannot be a child (a document, an attribute), or `before` is not a child.
  bool InsertBefore(Node& child, Node* before);
  bool AppendChild(Node& child) { return InsertBefore(child, nullptr); }
  // False when `child` is not a child of this node.
  bool RemoveChild(Node& child);
  // Takes this node out of its parent (nothing without one).
  void Remove();
  void RemoveAllChildren();
  // A copy of this node (and its subtree with `deep`) in the same document, detached.
  Ref<Node> Clone(bool deep) const;

  // For builders of new, detached subtrees (the parser): link without telling the
  // observers. The child must have no parent and belong to this node's document.
  void BuildAppend(Ref<Node> child);
  // Room for `count` children to be built in (a parser that knows how many are coming).
  void BuildReserve(size_t count) { children_.reserve(count); }
  std::vector<Ref<Node>> BuildTakeChildren();

  // The first element below this node (document order) with this id.
  Element* FindById(std::u16string_view id) const;

  // The concatenated text of all descendant text nodes, in document order.
  std::u16string TextContent() const;

  std::unique_ptr<NodeExtension> extension;  // owned by the interface layer

 protected:
  Node(NodeType type, Document* doc);
  virtual ~Node();
  virtual Ref<Node> CloneSelf() const = 0;

 private:
  friend class Document;
  void DetachChildren();

  // Laid out small: a long page holds hundreds of thousands of nodes.
  std::atomic<ULONG> refs_{0};
  uint32_t serial_;
  Document* doc_;
  Node* parent_ = nullptr;
  std::vector<Ref<Node>> children_;
  // Where the node last stood among its siblings: looked at first, then outward from it (the
  // insertions and removals before it shift it by their number), so that walking siblings
  // stays linear.
  mutable uint32_t indexHint_ = 0;
  NodeType type_;
};

// Character data: text and comments.
class CharacterData : public Node {
 public:
  const std::u16string& Data() const { return data_; }
  void SetData(std::u16string data);
  // Replaces `count` units from `offset` (both clamped to the data) with `text`; reported
  // with the place of the change, so that observers can follow it exactly.
  void ReplaceData(size_t offset, size_t count, std::u16string_view text);

 protected:
  CharacterData(NodeType type, Document* doc, std::u16string data) : Node(type, doc), data_(std::move(data)) {}

 private:
  std::u16string data_;
};

class Text final : public CharacterData {
 public:
  Text(Document* doc, std::u16string data) : CharacterData(NodeType::Text, doc, std::move(data)) {}

 private:
  Ref<Node> CloneSelf() const override;
};

class Comment final : public CharacterData {
 public:
  Comment(Document* doc, std::u16string data) : CharacterData(NodeType::Comment, doc, std::move(data)) {}

 private:
  Ref<Node> CloneSelf() const override;
};

// An attribute node: a name (lower case) and a value, attached to at most one element. The
// name is the document's one copy of it (Document::NameOf).
class Attr final : public Node {
 public:
  Attr(Document* doc, std::u16string name, std::u16string value);
  const std::u16string& Name() const { return *name_; }
  const std::u16string& Value() const { return value_; }
  // Sets the value, reported as an attribute change of the owning element.
  void SetValue(std::u16string value);
  Element* OwnerElement() const { return owner_; }

 private:
  friend class Element;
  Ref<Node> CloneSelf() const override;
  const std::u16string* name_;  // the document's
  std::u16string value_;
  Element* owner_ = nullptr;
};

class Element final : public Node {
 public:
  // `name` as the tag name reports it: upper case for HTML elements, prefixed names as
  // written.
  Element(Document* doc, std::u16string name);

  const std::u16string& TagName() const { return *name_; }
  Tag Kind() const { return kind_; }
  bool Is(Tag t) const { return kind_ == t; }
  // True for a name with a namespace prefix ("v:group").
  bool IsPrefixed() const { return prefixed_; }

  // Attributes, in the order they were set. Names compare without regard to case.
  const std::vector<Ref<Attr>>& Attributes() const { return attrs_; }
  Attr* GetAttributeNode(std::u16string_view name) const;
  const std::u16string* GetAttribute(std::u16string_view name) const;
  bool HasAttribute(std::u16string_view name) const { return GetAttributeNode(name) != nullptr; }
  void SetAttribute(std::u16string_view name, std::u16string value);
  // False when absent.
  bool RemoveAttribute(std::u16string_view name);
  // Attaches an attribute node, replacing (and returning) one of the same name. Fails
  // (null, nothing changed, `ok` false) when the node belongs to another element or
  // another document.
  Ref<Attr> SetAttributeNode(Attr& attr, bool* ok = nullptr);
  bool RemoveAttributeNode(Attr& attr);
  // For the parser: adds an attribute to a new element without telling the observers.
  void BuildAttribute(std::u16string name, std::u16string value);

  // The style that is never written into the markup (property name to value, in the
  // order set).
  const std::vector<std::pair<std::u16string, std::u16string>>& RuntimeStyle() const { return runtime_; }
  void SetRuntimeStyle(std::u16string_view property, std::u16string value);

 private:
  friend class Attr;
  Ref<Node> CloneSelf() const override;
  size_t FindAttr(std::u16string_view name) const;
  const std::u16string* name_;  // the document's (Document::NameOf)
  Tag kind_;
  bool prefixed_;
  std::vector<Ref<Attr>> attrs_;
  std::vector<std::pair<std::u16string, std::u16string>> runtime_;
  friend class Document;
  mutable long sourceIndex_ = -1;
  mutable uint64_t sourceGeneration_ = 0;
};

// One change of the tree, as the mutation observers see it.
struct Mutation {
  enum Kind { Inserted, Removed, Attribute, CharacterData, RuntimeStyle };
  Kind kind;
  Node* target;                              // the parent (Inserted, Removed), the element, or the text node
  Node* child = nullptr;                     // the node inserted or removed
  std::u16string_view name = {};             // attribute or style property
  const std::u16string* oldValue = nullptr;  // the value before (null when there was none)
  Node* before = nullptr;                    // Removed: the sibling the child stood before (null: it was last)
  // CharacterData from ReplaceData: the place and size of the change (offset -1: unknown,
  // the whole data may have changed, and `oldValue` holds the whole text before). A splice
  // carries only the units it removed, never the whole old text (`OldCharacterData` puts
  // that together for an observer that wants it).
  long spliceOffset = -1;
  long spliceRemoved = 0;
  long spliceInserted = 0;
  std::u16string_view spliceRemovedText = {};
};

// The whole text of a CharacterData change's target before the change, while the
// mutation is being reported.
std::u16string OldCharacterData(const Mutation& m);

class MutationObserver {
 public:
  virtual void OnMutation(const Mutation& m) = 0;

 protected:
  ~MutationObserver() = default;
};

class Document final : public Node {
 public:
  static Ref<Document> Create();

  // The root element (HTML), the body and the head; null when missing.
  Element* DocumentElement() const;
  Element* Body() const;
  Element* Head() const;

  Ref<Element> CreateElement(std::u16string_view name);
  Ref<Text> CreateText(std::u16string data);
  Ref<Comment> CreateComment(std::u16string data);
  Ref<Attr> CreateAttribute(std::u16string_view name, std::u16string value = {});

  // The document's one copy of a tag or attribute name, as given: the thousands of elements
  // and attributes of a long page share a few names. Kept for the document's life, which
  // lasts as long as any of its nodes.
  const std::u16string& NameOf(std::u16string name);
  size_t NamesHeld() const { return names_.size(); }

  // Design mode makes every element of the body editable.
  bool DesignMode() const { return designMode_; }
  void SetDesignMode(bool on) { designMode_ = on; }

  void AddObserver(MutationObserver* o);
  void RemoveObserver(MutationObserver* o);
  void Notify(const Mutation& m) const;

  // Elements in source order (document order), the position of each being its source
  // index. Rebuilt lazily after a change of the tree.
  const std::vector<Element*>& AllElements() const;
  // -1 for an element not in the document's tree.
  long SourceIndex(const Element& e) const;

  // Called by nodes: counts of nodes that keep the document object alive.
  void NodeCreated() noexcept { ++nodes_; }
  void NodeDestroyed() noexcept;
  void TreeChanged() noexcept { ++generation_; }
  // Changes with every change of the tree (for caches of live collections).
  uint64_t Generation() const noexcept { return generation_; }
  // The outside count reached 0: release the tree. Returns true when the object may go.
  bool OnLastRelease();

 private:
  Document();
  // The interface layer's state goes first: its observers leave the list while it exists.
  ~Document() override;
  Ref<Node> CloneSelf() const override;

  std::atomic<ULONG> nodes_{0};
  bool released_ = false;
  bool designMode_ = false;
  std::vector<MutationObserver*> observers_;
  std::unordered_set<std::u16string> names_;
  mutable std::vector<Element*> all_;
  uint64_t generation_ = 1;
  mutable uint64_t allGeneration_ = 0;
};

// Calls f(node) for every node below `root` in document order (not for `root` itself),
// without recursion, so that deep trees are walked safely. An f that returns bool ends the
// walk by returning false.
template <class F>
void ForEachDescendant(const Node& root, F&& f) {
  std::vector<const Node*> stack;
  for (auto it = root.Children().rbegin(); it != root.Children().rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    const Node* n = stack.back();
    stack.pop_back();
    if constexpr (std::is_same_v<std::invoke_result_t<F&, const Node&>, bool>) {
      if (!f(*n)) return;
    } else {
      f(*n);
    }
    for (auto it = n->Children().rbegin(); it != n->Children().rend(); ++it) stack.push_back(it->get());
  }
}

// Kind of an element name (upper case or as written), Other for unknown names.
Tag TagFromName(std::u16string_view name);
// Elements that have no content and no end tag (BR, IMG, INPUT, COL, ...).
bool IsVoidElement(Tag t);

// Names of attributes and tags are ASCII-case-insensitive.
using platform::AsciiLower;
using platform::AsciiUpper;
inline bool EqualsNoCase(std::u16string_view a, std::u16string_view b) { return platform::EqualsNoCaseAscii(a, b); }

// The serial numbers of new nodes continue from `next` (tests only; 0 is skipped).
void ResetSerialNumbers(uint32_t next);

template <class T>
T* As(Node* n);
template <>
inline Element* As<Element>(Node* n) {
  return n && n->Type() == NodeType::Element ? static_cast<Element*>(n) : nullptr;
}
template <>
inline Text* As<Text>(Node* n) {
  return n && n->Type() == NodeType::Text ? static_cast<Text*>(n) : nullptr;
}
template <>
inline Attr* As<Attr>(Node* n) {
  return n && n->Type() == NodeType::Attribute ? static_cast<Attr*>(n) : nullptr;
}
template <>
inline Document* As<Document>(Node* n) {
  return n && n->Type() == NodeType::Document ? static_cast<Document*>(n) : nullptr;
}

}  // namespace html
