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

// The child nodes of an element, or null.
inline platform::ComPtr<IHTMLDOMChildrenCollection> ChildNodesOf(IUnknown* element) {
  platform::ComPtr<IHTMLDOMNode> node = QueryAs<IHTMLDOMNode>(element, IID_IHTMLDOMNode);
  IDispatch* children = nullptr;
  if (!node || FAILED(node->get_childNodes(&children)) || !children) return {};
  platform::ComPtr<IDispatch> held = platform::ComPtr<IDispatch>::Adopt(children);
  return QueryAs<IHTMLDOMChildrenCollection>(held.get(), IID_IHTMLDOMChildrenCollection);
}

// Offers each child node below `start` in document order to `step` (IDispatch*), which
// answers Stop, Next or Descend (walk that child's own children next). False when `step`
// stopped the walk.
template <class Step>
bool WalkChildNodes(IUnknown* start, Step step) {
  struct Level {
    platform::ComPtr<IHTMLDOMChildrenCollection> children;
    LONG length;
    LONG next;
  };
  std::vector<Level> stack;
  auto open = [&stack](IUnknown* element) {
    platform::ComPtr<IHTMLDOMChildrenCollection> children = ChildNodesOf(element);
    LONG length = 0;
    if (children && SUCCEEDED(children->get_length(&length)) && length > 0)
      stack.push_back({std::move(children), length, 0});
  };
  open(start);
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next >= level.length) {
      stack.pop_back();
      continue;
    }
    IDispatch* item = nullptr;
    if (FAILED(level.children->item(level.next++, &item)) || !item) continue;
    platform::ComPtr<IDispatch> child = platform::ComPtr<IDispatch>::Adopt(item);
    ChildStep next = step(child.get());
    if (next == ChildStep::Stop) return false;
    if (next == ChildStep::Descend) open(child.get());  // may move the stack: `level` is not used after this
  }
  return true;
}

}  // namespace webtext
