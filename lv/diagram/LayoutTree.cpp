#include "lv/diagram/LayoutTree.h"

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLayout.h"
#include "lv/diagram/FlowNode.h"

TItemsUpdate::TItemsUpdate(TFlowChart& chart) : m_chart(chart) { m_chart.Items().BeginUpdate(); }

TItemsUpdate::~TItemsUpdate() { m_chart.Items().EndUpdate(); }

TLayoutTree::TLayoutTree(const TFlowLayout& layout, TFlowNode* root) {
  if (!root) return;
  // The chart's nodes bound the tree: the lists are sized once.
  if (TFlowChart* chart = root->Chart()) {
    const auto most = static_cast<size_t>(chart->Nodes().GetCount());
    m_index.reserve(most);
    m_nodes.reserve(most);
    m_children.reserve(most);
    m_parents.reserve(most);
    m_depths.reserve(most);
  }
  struct TFrame {
    int index = 0;
    std::vector<TFlowNode*> candidates;
    size_t next = 0;
  };
  // The frames stay when the walk leaves them, and the next node at their depth takes
  // them over with their lists.
  std::vector<TFrame> stack;
  size_t depth = 0;
  auto visit = [&](TFlowNode* node, int parent) {
    const int index = Count();
    m_index.emplace(node, index);
    m_nodes.push_back(node);
    m_children.emplace_back();
    m_parents.push_back(parent);
    m_depths.push_back(parent < 0 ? 0 : m_depths[static_cast<size_t>(parent)] + 1);
    if (parent >= 0) m_children[static_cast<size_t>(parent)].push_back(index);
    if (depth == stack.size()) stack.emplace_back();
    TFrame& frame = stack[depth++];
    frame.index = index;
    frame.candidates.clear();
    frame.next = 0;
    layout.GetChildNodes(node, frame.candidates);
  };
  // Depth first, claiming a child when the walk enters it, so that a node shared by two
  // parents goes to the one met first in pre-order.
  visit(root, -1);
  while (depth > 0) {
    TFrame& top = stack[depth - 1];
    if (top.next == top.candidates.size()) {
      --depth;
      continue;
    }
    TFlowNode* child = top.candidates[top.next++];
    if (m_index.contains(child)) continue;
    visit(child, top.index);  // may move `top`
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
