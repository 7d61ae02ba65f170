/*
 * Answers questions about elements for input handling, reads and changes the choice in a SELECT,
 * and reshapes edited blocks around a point. State lives in the DOM itself: a choice is the
 * "selected" attribute of the options, and each call walks the tree afresh. SelectedIndex,
 * SelectOption and SelectionState share the option order that OptionsOf gives, so their indexes
 * agree. SplitBlock and WrapLineOf move existing nodes instead of rebuilding them.
 */
#include "platform/html/browser/EditControllerParts.h"

#include <algorithm>
#include <cstdlib>

#include "platform/html/dom/Editing.h"
#include "platform/html/mshtml/EditEngine.h"

namespace html::browser::editing {

bool Has(unsigned modifiers, unsigned m) { return (modifiers & m) != 0; }

std::u16string AttrOf(const Element& e, std::u16string_view name) {
  const std::u16string* v = e.GetAttribute(name);
  return v ? *v : std::u16string();
}

bool TypeIs(const Element& e, std::u16string_view type) {
  return e.Is(Tag::Input) && platform::EqualsNoCaseAscii(AttrOf(e, u"type"), type);
}

bool IsFormControl(const Element& e) {
  return e.Is(Tag::Input) || e.Is(Tag::Select) || e.Is(Tag::TextArea) || e.Is(Tag::Button);
}

bool IsDropDown(const Element& e) {
  if (!e.Is(Tag::Select) || e.HasAttribute(u"multiple")) return false;
  return detail::ParseLong(AttrOf(e, u"size"), 1) <= 1;
}

std::vector<Element*> OptionsOf(Element& select) {
  std::vector<Element*> out;
  // The walk covers descendants at any depth, so options nested in a group are counted in the same
  // run of indexes.
  EachElementIn(select, [&](Element& e) {
    if (e.Is(Tag::Option)) out.push_back(&e);
  });
  return out;
}

int SelectedIndex(Element& select) {
  auto options = OptionsOf(select);
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i]->HasAttribute(u"selected")) return int(i);
  // The fallback 0 marks nothing: SelectionState still gives '0' for that option.
  return options.empty() || select.HasAttribute(u"multiple") ? -1 : 0;
}

void SelectOption(Element& select, int index, bool add) {
  auto options = OptionsOf(select);
  for (size_t i = 0; i < options.size(); ++i) {
    // With options 0 and 2 marked and index 2, `add` clears 2 and keeps 0; without `add` only 2
    // stays marked. Index -1 without `add` clears all of them.
    bool on = int(i) == index ? (add ? !options[i]->HasAttribute(u"selected") : true)
                              : add && options[i]->HasAttribute(u"selected");
    if (on && !options[i]->HasAttribute(u"selected")) options[i]->SetAttribute(u"selected", std::u16string());
    if (!on && options[i]->HasAttribute(u"selected")) options[i]->RemoveAttribute(u"selected");
  }
}

std::u16string SelectionState(Element& select) {
  std::u16string state;
  for (Element* o : OptionsOf(select)) state.push_back(o->HasAttribute(u"selected") ? u'1' : u'0');
  return state;
}

bool Disabled(const Element& e) { return e.HasAttribute(u"disabled"); }

bool Undisplayed(Element& e) {
  ILayoutProvider* layout = LayoutProviderOf(e.OwnerDocument());
  return layout && layout->Undisplayed(e);
}

Element* FocusableOf(Element* e) {
  Element* editable = nullptr;
  for (Element* p = e; p; p = p->ParentElement()) {
    // The nearest form control ends the walk even when it can't take the focus, so a disabled
    // button inside a link gives null, not the link.
    if (IsFormControl(*p)) return Disabled(*p) || TypeIs(*p, u"hidden") ? nullptr : p;
    if ((p->Is(Tag::A) && p->HasAttribute(u"href")) || p->HasAttribute(u"tabindex")) return p;
    // The walk goes on after a match, so an outer editable element replaces an inner one, and a
    // link or tab index further out wins over both.
    if (const std::u16string* v = p->GetAttribute(u"contenteditable"))
      if (v->empty() || platform::EqualsNoCaseAscii(*v, u"true")) editable = p;
  }
  return editable;
}

Element* FieldOf(Document* doc, Node* node) {
  if (!doc || doc->DesignMode()) return nullptr;
  Element* field = nullptr;
  for (Node* n = node; n; n = n->Parent())
    if (Element* e = As<Element>(n)) {
      const std::u16string* v = e->GetAttribute(u"contenteditable");
      if (!v) continue;
      // "false" cuts off what lies outside it: for true > false > true > node, the innermost
      // "true" element is the field.
      if (platform::EqualsNoCaseAscii(*v, u"false")) break;
      if (v->empty() || platform::EqualsNoCaseAscii(*v, u"true")) field = e;
    }
  return field;
}

Element* BlockOf(Node* n, Node* scope) {
  for (; n && n != scope; n = n->Parent()) {
    Element* e = As<Element>(n);
    if (!e || !IsBlockElement(*e)) continue;
    switch (e->Kind()) {
      case Tag::Body:
      case Tag::Td:
      case Tag::Th:
      case Tag::Tr:
      case Tag::Table:
      case Tag::Form:
      case Tag::Ul:
      case Tag::Ol:
      // These end the search instead of being skipped, so a point in a cell never yields a DIV
      // around the table.
      case Tag::Hr: return nullptr;
      default: return e;
    }
  }
  return nullptr;
}

// `block` must be at.node or an ancestor of it; otherwise ancestors up to the root are split
// before null comes back. For "ab|cd" in a B in a DIV, the text becomes "ab" and "cd", a new B
// takes "cd", and a new DIV takes that B.
Element* SplitBlock(Point at, Element& block) {
  Document& doc = block.OwnerDocument();
  Node* parent = at.node;
  Ref<Node> after;
  if (Text* t = As<Text>(at.node)) {
    parent = t->Parent();
    size_t off = size_t(std::max(at.offset, 0));
    if (off == 0) {
      after = t;
    } else if (off >= t->Data().size()) {
      after = t->NextSibling();
    } else {
      Ref<Text> tail = doc.CreateText(t->Data().substr(off));
      t->ReplaceData(off, t->Data().size() - off, u"");
      parent->InsertBefore(*tail, t->NextSibling());
      after = tail;
    }
  } else if (size_t(at.offset) < parent->Children().size()) {
    // An offset past the last child leaves `after` null, so the copy starts empty.
    after = parent->Children()[size_t(at.offset)];
  }
  while (parent && parent->Parent()) {
    Ref<Node> copy = parent->Clone(false);
    if (Element* ce = As<Element>(copy.get())) ce->RemoveAttribute(u"id");  // ids stay unique
    parent->Parent()->InsertBefore(*copy, parent->NextSibling());
    for (Ref<Node> n = after; n;) {
      // Read before the move, since AppendChild gives the node new siblings.
      Ref<Node> next = n->NextSibling();
      copy->AppendChild(*n);
      n = next;
    }
    if (parent == &block) return As<Element>(copy.get());
    // One level up, the copy is the first node to move, followed by its later siblings.
    after = copy;
    parent = parent->Parent();
  }
  return nullptr;
}

void KeepEmptyLine(Element& block) {
  std::vector<Node*> todo(1, &block);
  while (!todo.empty()) {
    Node* n = todo.back();
    todo.pop_back();
    if (Text* t = As<Text>(n); t && !IsCollapsibleWhite(t->Data())) return;
    Element* e = As<Element>(n);
    if (!e) continue;
    if (e != &block && (e->Is(Tag::Br) || IsReplacedElement(*e))) return;
    for (const Ref<Node>& c : e->Children()) todo.push_back(c.get());
  }
  block.AppendChild(*block.OwnerDocument().CreateElement(u"BR"));
}

Element* WrapLineOf(Point& at, Element& field) {
  // The field's child that holds the point, or the child the point stands before.
  auto& kids = field.Children();
  size_t index = kids.size();
  if (at.node == &field) {
    index = std::min(size_t(std::max(at.offset, 0)), kids.size());
  } else {
    for (size_t i = 0; i < kids.size(); ++i)
      if (kids[i].get() == at.node || kids[i]->Contains(at.node)) index = i;
  }
  auto inline_ = [&](size_t i) {
    const Element* e = As<Element>(kids[i].get());
    return !e || !IsBlockElement(*e);
  };
  size_t first = index, last = index;  // the run is [first, last)
  while (first > 0 && inline_(first - 1)) --first;
  while (last < kids.size() && inline_(last)) ++last;
  Ref<Element> line = field.OwnerDocument().CreateElement(u"DIV");
  // `kids` refers to the field's own child list, which the insertions below change, so the run is
  // copied first.
  std::vector<Ref<Node>> run(kids.begin() + std::ptrdiff_t(first), kids.begin() + std::ptrdiff_t(last));
  field.InsertBefore(*line, first < kids.size() ? kids[first].get() : nullptr);
  for (const Ref<Node>& n : run) line->AppendChild(*n);
  // With first 1, field offset 3 becomes offset 2 in the DIV. A point inside a moved node needs no
  // change.
  if (at.node == &field) at = Point{line.get(), int(index - first)};
  return line.get();
}

double ParseZoom(std::u16string_view v) {
  std::string s = platform::ToUtf8(v);
  char* end = nullptr;
  double z = std::strtod(s.c_str(), &end);
  // Written as !(z > 0) so that NaN is turned away along with zero and negatives.
  if (!end || end == s.c_str() || !(z > 0)) return 1;
  if (*end == '%') z /= 100;
  // "150%" gives 1.5, while "1%" gives 0.01 and is raised to 0.05.
  return std::clamp(z, 0.05, 20.0);
}

}  // namespace html::browser::editing
