#pragma once
// The depth-first walk over the child nodes below an element that the text reader and the
// DOM walker share. It keeps its own stack, one entry per open element, so that the order
// and the early stop are those of a recursive walk without its call depth: a page from a
// project file may nest as deep as it likes.

#include <utility>
#include <vector>

#include "webtext/dom/HtmlQuery.h"

namespace webtext {

enum class ChildStep { Stop, Next, Descend };

// Offers each child node below `start` in document order to `step` (IDispatch*), which
// answers Stop, Next or Descend (walk that child's own children next). False when `step`
// stopped the walk. It moves by first child and next sibling, keeping the open parents.
template <class Step>
bool WalkChildNodes(IUnknown* start, Step step) {
  using Node = platform::ComPtr<IHTMLDOMNode>;
  auto firstChild = [](IHTMLDOMNode* node) {
    IHTMLDOMNode* child = nullptr;
    if (FAILED(node->get_firstChild(&child))) child = nullptr;
    return Node::Adopt(child);
  };
  auto nextSibling = [](IHTMLDOMNode* node) {
    IHTMLDOMNode* next = nullptr;
    if (FAILED(node->get_nextSibling(&next))) next = nullptr;
    return Node::Adopt(next);
  };
  Node root = QueryAs<IHTMLDOMNode>(start, IID_IHTMLDOMNode);
  if (!root) return true;
  std::vector<Node> parents;
  Node current = firstChild(root.get());
  for (;;) {
    if (!current) {
      if (parents.empty()) return true;
      current = nextSibling(parents.back().get());
      parents.pop_back();
      continue;
    }
    ChildStep next = step(static_cast<IDispatch*>(current.get()));
    if (next == ChildStep::Stop) return false;
    if (next == ChildStep::Descend) {
      if (Node child = firstChild(current.get())) {
        parents.push_back(std::move(current));
        current = std::move(child);
        continue;
      }
    }
    current = nextSibling(current.get());
  }
}

}  // namespace webtext
