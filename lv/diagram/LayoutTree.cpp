#include "lv/diagram/LayoutTree.h"

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLayout.h"

TItemsUpdate::TItemsUpdate(TFlowChart& chart) : m_chart(chart) { m_chart.Items().BeginUpdate(); }

TItemsUpdate::~TItemsUpdate() { m_chart.Items().EndUpdate(); }

TLayoutTree::TLayoutTree(const TFlowLayout& layout, TFlowNode* root) {
  if (!root) return;
  struct TFrame {
    int index;
    std::vector<TFlowNode*> candidates;
    size_t next = 0;
  };
  auto visit = [&](TFlowNode* node, int parent) {
    const int index = Count();
    m_index.emplace(node, index);
    m_nodes.push_back(node);
    m_children.emplace_back();
    m_parents.push_back(parent);
    m_depths.push_back(parent < 0 ? 0 : m_depths[static_cast<size_t>(parent)] + 1);
    if (parent >= 0) m_children[static_cast<size_t>(parent)].push_back(index);
    TFrame frame{index, {}};
    layout.GetChildNodes(node, frame.candidates);
    return frame;
  };
  // Depth first, claiming a child when the walk enters it, so that a node shared by two
  // parents goes to the one met first in pre-order.
  std::vector<TFrame> stack;
  stack.push_back(visit(root, -1));
  while (!stack.empty()) {
    TFrame& top = stack.back();
    if (top.next == top.candidates.size()) {
      stack.pop_back();
      continue;
    }
    TFlowNode* child = top.candidates[top.next++];
    if (m_index.contains(child)) continue;
    const int parent = top.index;
    stack.push_back(visit(child, parent));  // may move `top`
  }
}

int TLayoutTree::IndexOf(const TFlowNode* node) const {
  const auto found = m_index.find(node);
  return found == m_index.end() ? -1 : found->second;
}

std::vector<TFlowNode*> TLayoutTree::ChildNodes(int index) const {
  std::vector<TFlowNode*> nodes;
  for (int child : Children(index)) nodes.push_back(Node(child));
  return nodes;
}
