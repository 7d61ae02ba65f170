#pragma once
// The tree one layout pass works on: every visible node reachable from a root through
// connectors that leave it, each node once. Connectors drawn by hand or read from a file
// may close cycles or give a node two parents; a node reached before counts as no child
// of a later parent, so a pass always sees a tree and visits each node once. Built
// without recursion, so a long chain costs no stack.

#include <cstddef>
#include <unordered_map>
#include <vector>

class TFlowChart;
class TFlowLayout;
class TFlowNode;

// One update of the chart's items for the guard's life: a pass changes many items and the
// chart hears of them once, also when the pass fails.
class TItemsUpdate {
 public:
  explicit TItemsUpdate(TFlowChart& chart);
  ~TItemsUpdate();
  TItemsUpdate(const TItemsUpdate&) = delete;
  TItemsUpdate& operator=(const TItemsUpdate&) = delete;

 private:
  TFlowChart& m_chart;
};

// Node positions a layout writes stay this near the origin, so that a node's far edge
// still fits an int however far the arithmetic would send it (a radial chain doubles its
// circle at every level).
inline constexpr long long kLayoutLimit = 1 << 29;
inline int LayoutPosition(long long value) {
  return static_cast<int>(value < -kLayoutLimit ? -kLayoutLimit : value > kLayoutLimit ? kLayoutLimit : value);
}

class TLayoutTree {
 public:
  // The children are the layout's (its visible ends of outgoing connectors, in connector
  // order). A null root gives an empty tree.
  TLayoutTree(const TFlowLayout& layout, TFlowNode* root);

  // Nodes in pre-order; index 0 is the root.
  int Count() const { return static_cast<int>(m_nodes.size()); }
  TFlowNode* Node(int index) const { return m_nodes[static_cast<size_t>(index)]; }
  const std::vector<int>& Children(int index) const { return m_children[static_cast<size_t>(index)]; }
  // The parent's index, -1 for the root.
  int Parent(int index) const { return m_parents[static_cast<size_t>(index)]; }
  // Steps from the root.
  int Depth(int index) const { return m_depths[static_cast<size_t>(index)]; }
  // -1 for a node outside the tree.
  int IndexOf(const TFlowNode* node) const;
  std::vector<TFlowNode*> ChildNodes(int index) const;

 private:
  std::vector<TFlowNode*> m_nodes;
  std::vector<std::vector<int>> m_children;
  std::vector<int> m_parents;
  std::vector<int> m_depths;
  std::unordered_map<const TFlowNode*, int> m_index;
};
