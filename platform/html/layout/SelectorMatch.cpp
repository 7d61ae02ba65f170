#include "platform/html/layout/SelectorMatch.h"

#include <algorithm>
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

// `expected`: about how many elements there are, for the lists to be made at that size.
CTree FlattenTree(lh::element& root, std::size_t expected) {
  CTree tree;
  tree.elements.reserve(expected);
  tree.parent.reserve(expected);
  tree.previous.reserve(expected);
  struct Item {
    lh::element* el;
    std::size_t parent;
  };
  std::vector<Item> stack{{&root, kNone}};
  std::vector<std::size_t> lastChild{kNone};  // per element: its last child so far
  lastChild.reserve(expected + 1);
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
      case lh::combinator_descendant: out[e] = p != kNone && (left[p] || out[p]); break;
      case lh::combinator_child: out[e] = p != kNone && left[p]; break;
      case lh::combinator_adjacent_sibling: out[e] = b != kNone && left[b]; break;
      case lh::combinator_general_sibling: out[e] = b != kNone && (left[b] || out[b]); break;
    }
  }
  return out;
}

// Which elements may stand for the left part of the combinator to one of `right`: the
// parent, ancestors, element before or earlier siblings of one. (Walked backwards, each
// element passes what it needs on to its parent or the sibling before it.)
std::vector<char> Needed(const CTree& tree, const std::vector<char>& right, lh::css_combinator combinator) {
  const std::size_t n = tree.elements.size();
  std::vector<char> out(n, 0), passed(n, 0);
  for (std::size_t e = n; e-- > 0;) {
    const std::size_t p = tree.parent[e], b = tree.previous[e];
    const bool wants = right[e] || passed[e];
    switch (combinator) {
      case lh::combinator_descendant:
        if (p != kNone && wants) out[p] = passed[p] = 1;
        break;
      case lh::combinator_child:
        if (p != kNone && right[e]) out[p] = 1;
        break;
      case lh::combinator_adjacent_sibling:
        if (b != kNone && right[e]) out[b] = 1;
        break;
      case lh::combinator_general_sibling:
        if (b != kNone && wants) out[b] = passed[b] = 1;
        break;
    }
  }
  return out;
}

// Marks in `matched` the elements the whole selector matches. From the right, the
// elements each compound may matter for; then from the left, each compound tried on those
// of them that the part before it reached. The last compound is tried as litehtml first
// tries it, pseudo-classes counted as possible; litehtml itself decides the rest. Each
// compound tried on an element costs one unit of `work`, and so do sixteen elements of a
// pass over the tree. False, with nothing marked, once the work is spent.
bool MatchSelector(const CTree& tree, const lh::css_selector& sel, std::size_t& work, std::vector<char>& matched) {
  const std::size_t n = tree.elements.size();
  matched.assign(n, 0);
  if (work == 0) return false;
  std::vector<const lh::css_selector*> chain;
  for (const lh::css_selector* s = &sel; s; s = s->m_left.get()) chain.push_back(s);
  std::vector<std::vector<char>> needed(chain.size(), std::vector<char>(n, 0));
  for (std::size_t e = 0; e < n; ++e)
    needed[0][e] = tree.elements[e]->select(sel.m_right, /*apply_pseudo=*/false) != lh::select_no_match;
  if (std::find(needed[0].begin(), needed[0].end(), 1) == needed[0].end()) return true;
  auto spend = [&work](std::size_t units) {
    const bool paid = units <= work;
    work = paid ? work - units : 0;
    return paid;
  };
  if (!spend(chain.size() * 2 * n / 16)) return false;
  for (std::size_t k = 1; k < chain.size(); ++k) needed[k] = Needed(tree, needed[k - 1], chain[k - 1]->m_combinator);
  matched = needed.back();
  for (std::size_t k = chain.size() - 1; k > 0; --k) {
    std::size_t tried = 0;
    for (std::size_t e = 0; e < n; ++e) {
      if (!matched[e]) continue;
      ++tried;
      matched[e] = tree.elements[e]->select(chain[k]->m_right) != lh::select_no_match;
    }
    if (!spend(tried)) {
      matched.assign(n, 0);
      return false;
    }
    matched = Related(tree, matched, chain[k - 1]->m_combinator);
    for (std::size_t e = 0; e < n; ++e) matched[e] = matched[e] && needed[k - 1][e];
  }
  return true;
}

}  // namespace

bool PrematchSelectors(const lh::css& sheet, lh::element& root, std::size_t elements) {
  // A sheet with no such selector leaves the tree unwalked.
  const auto& all = sheet.selectors();
  if (std::none_of(all.begin(), all.end(), [](const lh::css_selector::ptr& sel) { return sel && NeedsPrematch(*sel); }))
    return true;
  const CTree tree = FlattenTree(root, elements);
  std::size_t work = kMaxPrematchWork;
  bool complete = true;
  std::size_t marks = 0;
  std::vector<char> matched;
  for (const lh::css_selector::ptr& sel : sheet.selectors()) {
    if (!sel || !NeedsPrematch(*sel)) continue;
    if (!MatchSelector(tree, *sel, work, matched)) complete = false;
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
  return complete;
}

}  // namespace html::layout
