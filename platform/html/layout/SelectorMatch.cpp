#include "platform/html/layout/SelectorMatch.h"

#include <cstddef>
#include <string>
#include <vector>

namespace html::layout {

namespace lh = litehtml;

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The elements of the tree in document order, each with its parent and the element
// before it among its parent's children (texts are not siblings to a selector).
struct CTree {
  std::vector<lh::element*> elements;
  std::vector<std::size_t> parent;
  std::vector<std::size_t> previous;
};

CTree FlattenTree(lh::element& root) {
  CTree tree;
  struct Item {
    lh::element* el;
    std::size_t parent;
  };
  std::vector<Item> stack{{&root, kNone}};
  std::vector<std::size_t> lastChild{kNone};  // per element: its last child so far
  while (!stack.empty()) {
    const Item item = stack.back();
    stack.pop_back();
    const std::size_t index = tree.elements.size();
    tree.elements.push_back(item.el);
    tree.parent.push_back(item.parent);
    lastChild.push_back(kNone);
    std::size_t& sibling = item.parent == kNone ? lastChild.front() : lastChild[item.parent + 1];
    tree.previous.push_back(item.parent == kNone ? kNone : sibling);
    sibling = index;
    for (std::size_t i = item.el->get_children_count(); i-- > 0;) {
      lh::element::ptr child = item.el->get_child(int(i));
      if (child && child->get_display() != lh::display_inline_text) stack.push_back({child.get(), index});
    }
  }
  return tree;
}

bool Backtracks(lh::css_combinator c) { return c == lh::combinator_descendant || c == lh::combinator_general_sibling; }

bool NeedsPrematch(const lh::css_selector& sel) {
  for (const lh::css_selector* s = &sel; s->m_left; s = s->m_left.get())
    if (Backtracks(s->m_combinator)) return true;
  return false;
}

// Which elements the left part matches, through the combinator: those with such an
// element as parent, ancestor, element before or any earlier sibling. (Elements come in
// document order, so parents and earlier siblings come first.)
std::vector<char> Related(const CTree& tree, const std::vector<char>& left, lh::css_combinator combinator) {
  std::vector<char> out(tree.elements.size(), 0);
  for (std::size_t e = 0; e < out.size(); ++e) {
    const std::size_t p = tree.parent[e], b = tree.previous[e];
    switch (combinator) {
      case lh::combinator_descendant:
        out[e] = p != kNone && (left[p] || out[p]);
        break;
      case lh::combinator_child:
        out[e] = p != kNone && left[p];
        break;
      case lh::combinator_adjacent_sibling:
        out[e] = b != kNone && left[b];
        break;
      case lh::combinator_general_sibling:
        out[e] = b != kNone && (left[b] || out[b]);
        break;
    }
  }
  return out;
}

// The elements the whole selector matches: its compounds from the left, each over the
// elements the part before it reached. The last compound is tried as litehtml first tries
// it, pseudo-classes counted as possible; litehtml itself decides the rest.
std::vector<char> MatchSelector(const CTree& tree, const lh::css_selector& sel) {
  std::vector<const lh::css_selector*> chain;
  for (const lh::css_selector* s = &sel; s; s = s->m_left.get()) chain.push_back(s);
  std::vector<char> matched(tree.elements.size(), 1);
  for (std::size_t k = chain.size(); k-- > 0;) {
    const lh::css_selector& s = *chain[k];
    const bool last = k == 0;
    for (std::size_t e = 0; e < matched.size(); ++e)
      matched[e] = matched[e] && tree.elements[e]->select(s.m_right, /*apply_pseudo=*/!last) != lh::select_no_match;
    if (!last) matched = Related(tree, matched, chain[k - 1]->m_combinator);
  }
  return matched;
}

}  // namespace

void PrematchSelectors(const lh::css& sheet, lh::element& root) {
  const CTree tree = FlattenTree(root);
  std::size_t marks = 0;
  for (const lh::css_selector::ptr& sel : sheet.selectors()) {
    if (!sel || !NeedsPrematch(*sel)) continue;
    const std::vector<char> matched = MatchSelector(tree, *sel);
    // A space starts no attribute name of a page.
    const std::string mark = " matched " + std::to_string(marks++);
    for (std::size_t e = 0; e < matched.size(); ++e)
      if (matched[e]) tree.elements[e]->set_attr(mark.c_str(), "");
    lh::css_attribute_selector condition;
    condition.attribute = mark;
    condition.condition = lh::select_exists;
    sel->m_right.m_attrs.push_back(condition);
    sel->m_left = nullptr;
  }
}

}  // namespace html::layout
